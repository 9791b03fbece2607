/*
 * Builds the client's slot list by passing one local SlotList through the AddSlots functions of
 * the layers, from texts and navigation through platform services, the game server's client,
 * master data and the player to the main scene and the store. The classes add their own entries,
 * so apart from the shader's entry this code only fixes which classes take part and in what order.
 * The finished list is returned by value and nothing is kept here, so a second call builds the
 * list anew.
 */
#include "app/client_slots.hpp"

#include "app/client_town.hpp"
#include "app/settings/setting_panel.hpp"
#include "avatar/ui/mask_part_avatar.hpp"
#include "core/config_storage.hpp"
#include "core/content_hooks.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "core/localization_hooks.hpp"
#include "core/main_game_message.hpp"
#include "core/navigation_hooks.hpp"
#include "core/ui_framework_hooks.hpp"
#include "data/game_database_hooks.hpp"
#include "data/interaction_records.hpp"
#include "data/masterdata_checker.hpp"
#include "data/player_asset_hooks.hpp"
#include "data/player_state_hooks.hpp"
#include "data/text_asset_loader.hpp"
#include "dialog/tutorial_controller.hpp"
#include "engine/graphics.hpp"
#include "mail/noti_point_kinds.hpp"
#include "net/firebase_service.hpp"
#include "net/network_environment.hpp"
#include "net/realtime/match_dispatch_tables.hpp"
#include "net/realtime/network_service.hpp"
#include "net/social_sign_in_managers.hpp"
#include "player/mail.hpp"
#include "player/player_hub.hpp"
#include "player/player_server.hpp"
#include "player/player_social.hpp"
#include "player/reward_display.hpp"
#include "player/social_services.hpp"
#include "social/chat/voice_chat_manager.hpp"
#include "social/chat/voice_chat_service_manager.hpp"
#include "social/profile/user_profile_scene.hpp"
#include "localization/localization_system.hpp"
#include "store/purchase/purchase_kinds.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/navigator_features.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/notification_queue.hpp"
#include "ui/widgets/base_hold_button.hpp"
#include "ui/items/shop_price_source.hpp"
#include "ui/widgets/noti_point.hpp"
#include "store/iap_purchases.hpp"

namespace Lumaville {

// A class whose AddSlots is not called here is absent from the list, so whatever walks the list
// neither checks nor resets its slots. A new owner of slots needs a line at the place that matches
// its turn in the wiring.
SlotList ClientSlots() {
  SlotList list;
  // The texts, the navigator and content.
  LocalizationHooks::AddSlots(list);
  NavigationHooks::AddSlots(list);
  SceneNavigator::AddSlots(list);
  SettingPanel::AddSlots(list);
  RewardSetDisplay::AddSlots(list);
  ContentHooks::AddSlots(list);
  UiFrameworkHooks::AddSlots(list);
  ShopPriceSource::AddSlots(list);
  PurchaseKinds::AddSlots(list);
  NotiPointKinds::AddSlots(list);
  Profile::UserProfileScene::AddSlots(list);
  HoldButtonBehaviour::AddSlots(list);
  NavigatorCanvas::AddSlots(list);
  // This entry is written out here instead of coming from an AddSlots function. Its check asks the
  // engine for a shader under the part's shader name, so it reads as filled as soon as the shader
  // is registered. The last argument, where other entries pass their reset, is empty: a reset has
  // nothing to undo for the shader.
  list.Add("`Graphics` avatar part blit shader", "engine",
           "`MaskPartAvatar::RegisterBlitShader();` (the mask-and-pattern blend of avatar part pictures)",
           [] { return lv::engine::Graphics::HasShader(::Orvenic::Hollowmere::Avatar::MaskPartAvatar::kBlitShaderName); },
           {});
  // The platform services of the sign-in and the reports.
  FirebasePlatform::AddSlots(list);
  AddSignInSlots(list);
  NetworkEnvironment::AddSlots(list);
  FirebaseAnalyticsManager::AddSlots(list);
  VoiceChat::VoiceServiceManager::AddSlots(list);
  VoiceChat::VoiceChatManager::AddSlots(list);
  // The game server's client, its session restore, the configuration reader, the relays.
  NetworkService::AddSlots(list);
  ConfigStorage::AddSlots(list);
  NotificationQueue::AddSlots(list);
  // The master data.
  MasterdataChecker::AddSlots(list);
  GameDatabaseHooks::AddSlots(list);
  LocalizationSystem::AddSlots(list);
  PlayerAssetHooks::AddSlots(list);
  GraphicBoardConst::AddSlots(list);
  TextAssets::AddSlots(list);
  // The player.
  PlayerServer::AddSlots(list);
  SocialServices::AddSlots(list);
  MailServer::AddSlots(list);
  PlayerStateHooks::AddSlots(list);
  PlayerSocial::AddSlots(list);
  PlayerHub::AddSlots(list);
  NotiPoint::AddSlots(list);
  // The main scene.
  MainGameMessageState::AddSlots(list);
  NavigatorFeatures::AddSlots(list);
  TutorialPanel::AddSlots(list);
  MatchDispatchTables::AddSlots(list);
  // Adds several entries in one call: one for each feature standing on the town, then the town's
  // overlays, the kinds and the doors.
  AddTownSlots(list);
  // The premium store's in-app purchases.
  IapPurchases::AddSlots(list);
  return list;
}

}  // namespace Lumaville
