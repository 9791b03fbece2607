#pragma once
// The popups on a plain canvas object over the whole engine on a virtual clock, with the world's
// localization tables (assets/localization) in a language of the test's choosing, and the one-shot
// sounds played so far.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/localization_hooks.hpp"
#include "core/main_game_message.hpp"
#include "engine/audio.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/system_language.hpp"
#include "engine/ui/canvas.hpp"
#include "support/engine_fixture.hpp"
#include "ui/localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/state/navigator_state.hpp"
#include "ui/widgets/base_hold_button.hpp"

namespace Lumaville::test {

class PopupFixture : public lv::test::EngineFixture {
 protected:
  PopupFixture() {
    ResetState();
    LocalizationHooks::SetLanguageGetter([this] { return language; });
    LocalizationHooks::SetLanguageSetter([this](lv::engine::SystemLanguage l) { language = l; });
    LocalizationSystem::InstallHooks();
    auto* go = lv::engine::GameObject::Create("Canvas");
    canvasRect = go->AddComponent<lv::engine::RectTransform>();
    go->AddComponent<lv::engine::ui::Canvas>();
    lv::engine::ui::Canvas::ForceUpdateCanvases();
  }
  ~PopupFixture() override { ResetState(); }
  void TearDown() override {
    HoldButtonBehaviour::ResetForTests();
    NavigatorState::ResetForTests();
    EngineFixture::TearDown();
  }

  static void ResetState() {
    SceneNavigator::ResetForTests();
    MainGameMessageState::ResetForTests();
    LocalizationSystem::ResetForTests();
    LocalizationHooks::ResetForTests();
  }

  void UseLanguage(lv::engine::SystemLanguage l) { LocalizationSystem::SetSystemLanguage(l); }

  // The clips of the one-shot sounds played so far, in order.
  static std::vector<std::string> PlayedSounds() {
    std::vector<std::string> names;
    for (const auto* source : lv::engine::Object::FindObjectsOfType<lv::engine::AudioSource>(true)) {
      for (const auto& shot : source->oneShots()) names.push_back(shot.clip ? shot.clip->name : std::string());
    }
    return names;
  }

  lv::engine::SystemLanguage language = lv::engine::SystemLanguage::Thai;
  lv::engine::RectTransform* canvasRect = nullptr;
};

inline constexpr lv::engine::SystemLanguage kBothLanguages[] = {lv::engine::SystemLanguage::Thai,
                                                               lv::engine::SystemLanguage::English};

}  // namespace Lumaville::test
