#pragma once
// The popups on a plain canvas object over the whole engine on a virtual clock, with the world's
// localization tables (assets/localization) in a language of the test's choosing, and the sound
// manager over the world's clips, so that a test reads the effects playing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/system_language.hpp"
#include "support/game/content_parts_fixture.hpp"
#include "support/game/local_save_store.hpp"

namespace lv::engine {
class RectTransform;
}  // namespace lv::engine

namespace Lumaville::test {

class PopupFixture : public lv::test::ContentPartsFixture {
 protected:
  // In popup_fixture.cpp, which alone includes the canvas, the navigator and the sound manager.
  PopupFixture();
  ~PopupFixture() override;
  void TearDown() override;

  static void ResetState();

  void UseLanguage(lv::engine::SystemLanguage l);

  // The clips of the sound effects playing, in the order of the sound manager's sources.
  static std::vector<std::string> PlayedSounds();

  lv::engine::SystemLanguage language = lv::engine::SystemLanguage::Thai;
  lv::engine::RectTransform* canvasRect = nullptr;
  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
};

inline constexpr lv::engine::SystemLanguage kBothLanguages[] = {lv::engine::SystemLanguage::Thai,
                                                               lv::engine::SystemLanguage::English};

}  // namespace Lumaville::test
