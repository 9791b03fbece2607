/*
 * Sets up and takes down the shared surroundings of popup tests: language hooks, a canvas,
 * downloaded content, a save store and the sound prefabs. Much of this is static and outlives a
 * test, so the state is reset both before the setup and in the destructor. The catalog comes up
 * before the groups are downloaded, and the audio prefabs are registered after both.
 */
#include "popup_fixture.hpp"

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
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui/widgets/base_hold_button.hpp"

namespace Lumaville::test {

PopupFixture::PopupFixture() {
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

// The language hooks capture this fixture, so they must be dropped before it goes.
PopupFixture::~PopupFixture() { ResetState(); }

void PopupFixture::TearDown() {
  HoldButtonBehaviour::ResetForTests();
  NavigatorState::ResetForTests();
  // Released before the base class tears down, because the store was opened on dataDir's path.
  saveStore.reset();
  ContentPartsFixture::TearDown();
}

void PopupFixture::ResetState() {
  SceneNavigator::ResetForTests();
  MainGameMessageState::ResetForTests();
  LocalizationSystem::ResetForTests();
  LocalizationHooks::ResetForTests();
}

void PopupFixture::UseLanguage(lv::engine::SystemLanguage l) { LocalizationSystem::SetSystemLanguage(l); }

// Without a sound manager the list is empty. A clip playing on two sources appears twice, and one
// that has finished is missing.
std::vector<std::string> PopupFixture::PlayedSounds() {
  std::vector<std::string> names;
  SoundManager* sound = SoundManager::Instance();
  if (sound == nullptr) return names;
  for (const auto* source : sound->gameObject()->GetComponentsInChildren<lv::engine::AudioSource>()) {
    if (source->isPlaying() && source->clip) names.push_back(source->clip->name);
  }
  return names;
}

}  // namespace Lumaville::test
