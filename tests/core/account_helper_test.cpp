#include "core/account_helper.hpp"

#include <gtest/gtest.h>

#include <string>

namespace Lumaville {
namespace {

constexpr const char* kTooShort = "Name has to be longer than 4 letters";
constexpr const char* kBadCharacter = "Name has to be a-z,0-9";

TEST(AccountHelper, IsLegalUsername) {
  struct Case {
    const char* name;
    bool legal;
    const char* error;
  };
  const Case cases[] = {
      {"abcd", false, kTooShort},
      {"abcde", true, ""},
      {"Abc09", true, ""},
      {"abc_de", false, kBadCharacter},
      {"", false, kTooShort},
      {"ab_d", false, kTooShort},                        // length is tested first
      {"abcd\xE0\xB8\x81", false, kBadCharacter},        // four letters and a Thai letter: 5 characters
      {"\xE0\xB8\x81\xE0\xB8\x82\xE0\xB8\x84", false, kTooShort},  // 3 Thai letters are 9 bytes, 3 characters
      {"abc\xF0\x9F\x98\x80", false, kBadCharacter},     // an emoji counts 2 units: 5 in all
      {"ab\xF0\x9F\x98\x80", false, kTooShort},          // 4 units
      {"abcd\xFF", false, kBadCharacter},                 // a stray byte counts one
      {"abc de", false, kBadCharacter},
  };
  for (const Case& c : cases) {
    std::string error = "left over";
    EXPECT_EQ(AccountHelper::IsLegalUsername(c.name, error), c.legal) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

}  // namespace
}  // namespace Lumaville
