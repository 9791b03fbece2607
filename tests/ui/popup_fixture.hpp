#pragma once
// The popups on a plain canvas object over the whole engine on a virtual clock, with the world's
// localization tables (assets/localization) in a language of the test's choosing, and the sound
// manager over the world's clips, so that a test reads the effects playing.
#include <gtest/gtest.h>

#include <optional>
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
#include "support/game/content_parts_fixture.hpp"
#include "support/game/local_save_store.hpp"
#include "ui/localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/state/navigator_state.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui/widgets/base_hold_button.hpp"

namespace Lumaville::test {

class PopupFixture : public lv::test::ContentPartsFixture {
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
    BringUpCatalog();
    Download("g_Audio");
    Download("g_Prefabs");
    saveStore.emplace(dataDir.Path());
    SoundManager::RegisterAudioPrefabs();
  }
  ~PopupFixture() override { ResetState(); }
  void TearDown() override {
    HoldButtonBehaviour::ResetForTests();
    NavigatorState::ResetForTests();
    saveStore.reset();
    ContentPartsFixture::TearDown();
  }

  static void ResetState() {
    SceneNavigator::ResetForTests();
    MainGameMessageState::ResetForTests();
    LocalizationSystem::ResetForTests();
    LocalizationHooks::ResetForTests();
  }

  void UseLanguage(lv::engine::SystemLanguage l) { LocalizationSystem::SetSystemLanguage(l); }

  // The clips of the sound effects playing, in the order of the sound manager's sources.
  static std::vector<std::string> PlayedSounds() {
    std::vector<std::string> names;
    SoundManager* sound = SoundManager::Instance();
    if (sound == nullptr) return names;
    for (const auto* source : sound->gameObject()->GetComponentsInChildren<lv::engine::AudioSource>()) {
      if (source->isPlaying() && source->clip) names.push_back(source->clip->name);
    }
    return names;
  }

  lv::engine::SystemLanguage language = lv::engine::SystemLanguage::Thai;
  lv::engine::RectTransform* canvasRect = nullptr;
  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
};

inline constexpr lv::engine::SystemLanguage kBothLanguages[] = {lv::engine::SystemLanguage::Thai,
                                                               lv::engine::SystemLanguage::English};

}  // namespace Lumaville::test
