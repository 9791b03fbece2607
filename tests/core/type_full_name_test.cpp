/*
 * Checks that SystemTypeName turns a demangled C++ name into its dotted form, dropping a leading
 * Lumaville:: and anonymous namespaces but keeping the prefix inside template arguments, as in
 * Box<Lumaville.Quest.Step>.
 */
#include "core/type_full_name.hpp"

#include <gtest/gtest.h>

namespace Lumaville {
namespace {

TEST(TypeFullName, SystemSpelling) {
  struct Case {
    const char* demangled;
    const char* expected;
  };
  const Case cases[] = {
      {"Lumaville::BoardGame::Spyfall::SpyfallAudioPlayer", "BoardGame.Spyfall.SpyfallAudioPlayer"},
      {"Lumaville::SoundManager", "SoundManager"},
      {"Lumaville::(anonymous namespace)::Helper", "Helper"},
      {"lv::engine::Transform", "lv.engine.Transform"},
      {"Lumaville::Box<Lumaville::Quest::Step>", "Box<Lumaville.Quest.Step>"},
      {"LumavilleX::Thing", "LumavilleX.Thing"},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemTypeName(c.demangled), c.expected) << c.demangled;
}

}  // namespace
}  // namespace Lumaville
