#include "app/client_scenes.hpp"

#include <string>

#include "app/client_town.hpp"
#include "app/game_database_app_hooks.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "app/splash_scene_manager.hpp"
#include "app/title_scene_manager.hpp"
#include "avatar/creation/create_character_panel.hpp"
#include "dialog/manual/manual_panel.hpp"
#include "engine/game_object.hpp"
#include "event/framework/event_menu_panel.hpp"
#include "event/stickerbook/sticker_book_panel.hpp"
#include "inventory/item_index.hpp"
#include "net/realtime/network_service.hpp"
#include "room/protection/tarn_security_house_panel.hpp"
#include "social/club/club_manager.hpp"
#include "social/club/club_panel.hpp"
#include "social/club/gacha_club.hpp"
#include "social/community/friend_suggestion.hpp"
#include "social/community/ring_bell_panel.hpp"
#include "social/profile/user_profile_scene.hpp"
#include "world/travel/multiverse_travel.hpp"

namespace Lumaville {

void ClientScenes::Register(lv::engine::SceneManager& scenes) {
  scenes.RegisterScene(GameDatabaseAppHooks::kSplashScene, [](lv::engine::Scene&) {
    // The navigator and its canvas live from the splash on: the splash's alerts (the download size,
    // the stopping checks) are presented by the canvas's alert popup. The features open their
    // screens through the one the town is handed here, and play their sounds through the sound
    // manager made with it.
    MakeClientNavigator();
    MakeClientSound();
    auto* splash = lv::engine::GameObject::Create("Splash")->AddComponent<SplashSceneManager>();
    splash->CreateSplash();
    splash->StartSplash(NetworkService::RemoteConfigUrl()).Forget();
  });
  scenes.RegisterScene(std::string(SplashSceneManager::StartSceneName), [](lv::engine::Scene&) {
    auto* title = lv::engine::GameObject::Create("Title")->AddComponent<TitleSceneManager>();
    title->CreateTitle();
    title->StartTitle();
  });
  scenes.RegisterScene(std::string(kCreationScene), [](lv::engine::Scene&) {
    lv::engine::GameObject::Create("CreateCharacter")->AddComponent<CreateCharacter::CreateCharacterPanel>();
  });
  scenes.RegisterScene(std::string(kMainScene), [](lv::engine::Scene&) {
    lv::engine::GameObject::Create("MainGame")->AddComponent<MainGameController>();
  });
  FriendSuggestion::RegisterScene(scenes);
  Travel::MultiverseTravel::RegisterScene(scenes);
  Profile::UserProfileScene::RegisterScene(scenes);
  RingBellPanel::RegisterScene(scenes);
  ManualPanel::RegisterScene(scenes);
  Club::ClubPanel::RegisterScene(scenes, ClubManager::Instance());
  GachaClub::RegisterScene(scenes);
  StickerBookPanel::RegisterScene(scenes);
  Event::EventMenuPanel::RegisterScene(scenes);
  IndexPanel::RegisterScene(scenes);
  TarnSecurity::TarnSecurityHousePanel::RegisterScene(scenes);
}

}  // namespace Lumaville
