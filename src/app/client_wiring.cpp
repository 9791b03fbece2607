#include "app/client_wiring.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dialog/manual/manual_badge.hpp"
#include "event/event_badges.hpp"
#include "games/arcade/bunny_hit/bunny_hit_manager.hpp"
#include "games/arcade/hit_the_duck/hit_the_duck_manager.hpp"
#include "games/arcade/fish_scooping/fish_scooping_manager.hpp"
#include "games/arcade/meow_vs_bo/meow_vs_bo_manager.hpp"
#include "games/arcade/toss_the_goose/toss_the_goose_manager.hpp"
#include "games/arcade/circus_tao_kai/circus_tao_kai_manager.hpp"
#include "games/arcade/sample_arcade_game_launcher.hpp"
#include "games/party/external_game_root.hpp"
#include "games/board/board_game_collection_panel.hpp"
#include "games/board/board_game_match_controller.hpp"
#include "games/board/spyfall/spyfall_voice_mode.hpp"
#include "games/arcade/arcade_launcher_panel.hpp"
#include "mail/mail_town.hpp"
#include "quest/quest_badges.hpp"
#include "room/buildmode/purchase_furniture_item.hpp"
#include "social/club/club_badges.hpp"
#include "social/club/club_create.hpp"
#include "social/club/purchase_club_item.hpp"
#include "social/marriage/wedding_registration_panel.hpp"
#include "social/marriage/wedding_controller.hpp"
#include "social/marriage/wedding_invitations_panel.hpp"
#include "social/marriage/wedding_lobby_browse_panel.hpp"
#include "games/party/party_game_board.hpp"
#include "games/vuduvadido/kkr_character_manager.hpp"
#include "games/vuduvadido/kkr_game_root.hpp"
#include "games/rudirudivove/mtf_game_root.hpp"
#include "games/rudirudivove/mtf_scene.hpp"
#include "app/client_town.hpp"
#include "app/client_tutorial_reach.hpp"
#include "dialog/cutscene/cutscene_content.hpp"
#include "dialog/features/rename_player.hpp"
#include "app/client_environment.hpp"
#include "app/client_navigator_features.hpp"
#include "app/client_player_load_steps.hpp"
#include "app/client_scenes.hpp"
#include "app/client_slots.hpp"
#include "app/detail/common_detail_panel.hpp"
#include "app/game_database_app_hooks.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "app/hud/ui_channel_select_popup.hpp"
#include "app/radio/radio_panel.hpp"
#include "app/remote_config_manager.hpp"
#include "app/setting_manager.hpp"
#include "app/services/review_game.hpp"
#include "app/settings/setting_account.hpp"
#include "app/settings/setting_display.hpp"
#include "app/settings/setting_notice.hpp"
#include "app/settings/setting_notification.hpp"
#include "app/hud/megaphone_message_display.hpp"
#include "app/hud/ui_main_game.hpp"
#include "app/settings/setting_panel.hpp"
#include "app/settings/setting_redeem_code.hpp"
#include "app/settings/setting_sfx.hpp"
#include "app/settings/setting_systems.hpp"
#include "avatar/avatar_templates.hpp"
#include "avatar/emotes/emotional_panel.hpp"
#include "avatar/effects/avatar_vfx_data.hpp"
#include "avatar/ui/avatar_icon_manager.hpp"
#include "avatar/ui/mask_part_avatar.hpp"
#include "avatar/wardrobe/change_costume_panel.hpp"
#include "avatar/wardrobe/save_avatar_panel.hpp"
#include "room/board/graphic_board_placements.hpp"
#include "room/buildmode/room_editor.hpp"
#include "store/confirm_shop.hpp"
#include "store/store_town.hpp"
#include "store/shop/shop_panel.hpp"
#include "dialog/tutorial_controller.hpp"
#include "town/beginner_guide_events.hpp"
#include "event/daily_tarot.hpp"
#include "event/framework/event_page_templates.hpp"
#include "event/login_reward.hpp"
#include "event/leaderboard/leaderboard_panel.hpp"
#include "event/stickerbook/sticker_book_rules.hpp"
#include "mail/mail_panel.hpp"
#include "mail/mobile_schedule_notification.hpp"
#include "mail/noti_point_controller.hpp"
#include "mail/notice_banner_panel.hpp"
#include "room/interaction/editing_room.hpp"
#include "room/onsen/onsen_area.hpp"
#include "social/club/club_manager.hpp"
#include "social/profile/profile_collections.hpp"
#include "social/profile/profile_identity.hpp"
#include "social/profile/profile_avatar.hpp"
#include "social/profile/popular_selection.hpp"
#include "social/profile/profile_selections.hpp"
#include "social/profile/profile_look.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "social/profile/action_menus.hpp"
#include "social/profile/relationship_actions.hpp"
#include "social/profile/selection_popup.hpp"
#include "social/profile/selection_value_components.hpp"
#include "social/profile/user_profile_scene.hpp"
#include "social/profile/profile_editor.hpp"
#include "social/profile/status_components.hpp"
#include "store/iap_purchases.hpp"
#include "store/premium/gacha_guarantee.hpp"
#include "store/in_app_purchase_store.hpp"
#include "social/profile/character_data.hpp"
#include "work/career.hpp"
#include "work/career/career_panel.hpp"
#include "work/work_board.hpp"
#include "world/camera_follow.hpp"
#include "avatar/preview/avatar_color_button_controller.hpp"
#include "room/furniture/furniture_setup.hpp"
#include "room/grid/grid_object.hpp"
#include "world/level/area_spawner.hpp"
#include "world/managers/avatar_op_code_execute.hpp"
#include "world/player_character.hpp"
#include "world/photo/camera_mode.hpp"
#include "content/addressable_helper.hpp"
#include "content/in_game_color_const.hpp"
#include "core/config.hpp"
#include "core/content_hooks.hpp"
#include "core/main_game_message.hpp"
#include "core/ui_framework_hooks.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "core/web_request.hpp"
#include "data/game_database.hpp"
#include "data/json_conventions.hpp"
#include "data/masterdata_checker.hpp"
#include "social/chat/megaphone_handle.hpp"
#include "social/chat/voice_chat_manager.hpp"
#include "social/chat/voice_chat_service_manager.hpp"
#include "social/community/confirmation_notification_manager.hpp"
#include "social/community/psn_matching_manager.hpp"
#include "data/npc_data_container.hpp"
#include "data/interaction_records.hpp"
#include "data/player_asset_hooks.hpp"
#include "data/text_asset_loader.hpp"
#include "engine/debug.hpp"
#include "engine/file_io.hpp"
#include "engine/scene_manager.hpp"
#include "minigame/farming/farming_spot_kinds.hpp"
#include "minigame/farming/plant_execute.hpp"
#include "minigame/gathering/gathering_minigame.hpp"
#include "minigame/gathering/reward_popup.hpp"
#include "minigame/gathering/select_item_button.hpp"
#include "net/firebase_service.hpp"
#include "net/nakama_service.hpp"
#include "net/network_mail_server.hpp"
#include "net/network_environment.hpp"
#include "net/network_request_execute.hpp"
#include "net/network_player_server.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "net/realtime/match_dispatch_tables.hpp"
#include "net/realtime/network_service.hpp"
#include "net/social_server_installer.hpp"
#include "net/social_sign_in_managers.hpp"
#include "player/local_save_manager.hpp"
#include "player/mail.hpp"
#include "player/player_data.hpp"
#include "player/player_data_updater.hpp"
#include "player/player_hub.hpp"
#include "player/player_social.hpp"
#include "player/social_services.hpp"
#include "world/characters/character.hpp"
#include "data/sfx_data.hpp"
#include "player/reward_display.hpp"
#include "ui/effects/particle_factory.hpp"
#include "ui/effects/vfx_const.hpp"
#include "ui/sound/sound_manager.hpp"
#include "world/characters/main_character_control.hpp"
#include "ui_state/navigator_state.hpp"
#include "data/dialogue_data_container.hpp"
#include "data/quest_data_container.hpp"
#include "quest/achievement_progress.hpp"
#include "quest/npc_quest_refresh.hpp"
#include "quest/quest_manager.hpp"
#include "world/npc_character.hpp"
#include "localization/localization_system.hpp"
#include "work/effect_value.hpp"
#include "ui/items/shop_price_source.hpp"
#include "ui/effects/particle_factory.hpp"
#include "ui/items/item_display_panel.hpp"
#include "ui/widgets/reward_notify.hpp"
#include "ui/effects/vfx_templates.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/sound/sound_manager.hpp"
#include "world/input/character_control_panel.hpp"
#include "world/input/joy_stick_input.hpp"
#include "services/content/content_system.hpp"
#include "ui/widgets/base_hold_button.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui_state/notification_queue.hpp"
#include "social/chat/chat_manager.hpp"
#include "social/chat/main_game_chat_manager.hpp"
#include "social/community/community_panel.hpp"
#include "social/community/community_parts.hpp"
#include "inventory/gift_panel.hpp"
#include "inventory/bag_panel.hpp"
#include "inventory/craft/craft_panel.hpp"
#include "inventory/advance_craft_machine.hpp"
#include "inventory/craft_machine.hpp"
#include "inventory/exchange_shop.hpp"
#include "inventory/fusion_panel.hpp"
#include "quest/dailymission/daily_mission_panel.hpp"
#include "inventory/item_detail.hpp"
#include "social/profile/give_gift.hpp"
#include "social/profile/give_pop.hpp"
#include "social/profile/splash_water.hpp"
#include "dialog/dialog_manager.hpp"
#include "dialog/npc_dialog.hpp"
#include "dialog/relationship/npc_relationship.hpp"
#include "quest/ui/quest_panel.hpp"

namespace Lumaville {

namespace {

// The master-data version (its hash) the remote configuration publishes for an application version.
std::optional<std::string> PublishedMasterdataVersion(const std::string& appVersion) {
  return RemoteConfigManager::Instance().FindMasterdataVersion(appVersion);
}

lv::engine::GameObject* LoadPrefabFromContent(std::string_view path, std::string_view key, bool keepHandle) {
  return AddressableHelper::LoadAssetSyncWithExtension<lv::engine::GameObject>(
      std::string(path), std::string(key), AddressableHelper::PrefabExtension, keepHandle);
}

// The display name stored with the NPC's current skin in the current language ("" for none).
std::string NpcSkinName(std::string_view npcId) {
  const NpcDataContainer& npcs = GameDatabase::Instance().NpcDataContainer();
  return npcs.GetNpcNameBySkin(npcs.GetcharacterSkinId(
      npcId, [](std::string_view questId) { return QuestManager::Instance().IsFinished(std::string(questId)); }));
}

// The quests read the master data's prototypes and dialogue lines, and the world's NPCs.
void InstallQuestHooks() {
  QuestManager::Hooks hooks;
  hooks.storageData = []() -> std::shared_ptr<const QuestManager::QuestPrototypeMap> {
    const auto& prototypes = GameDatabase::Instance().QuestDataContainer().QuestPrototypes();
    return prototypes ? std::make_shared<const QuestManager::QuestPrototypeMap>(*prototypes) : nullptr;
  };
  hooks.questDialogs = [](const std::string& questId) {
    std::vector<std::shared_ptr<DialogueMasterData>> lines;
    for (const auto& line : GameDatabase::Instance().DialogueDataContainer().DialogueList()) {
      if (line && line->questId == questId) lines.push_back(line);
    }
    return lines;
  };
  hooks.npcInCurrentMap = [](const std::string& npcId) { return NpcCharacter::IsNpcInCurrentMap(npcId, true); };
  hooks.npcQuestRefresh = &UpdateQuestIdsToInMatchNpcs;
  QuestManager::Instance().SetHooks(std::move(hooks));
}

// The in-game colours of the player tables, from the content system. A client that has not brought
// its content up yet loads nothing: the colours stay empty, with a warning, and the tables load.
lv::engine::Task<void> LoadInGameColors() {
  if (lv::services::content::ContentSystem::Current() == nullptr) {
    lv::engine::Debug::LogWarning("The in-game colours are not loaded: the content system is not running");
    co_return;
  }
  co_await InGameColor::InGameColorConst::LoadData();
}
// The avatar effect data of the player tables, from the content system; without one a warning and
// no effects.
lv::engine::Task<void> LoadAvatarVfx() {
  if (lv::services::content::ContentSystem::Current() == nullptr) {
    lv::engine::Debug::LogWarning("The avatar effect data is not loaded: the content system is not running");
    co_return;
  }
  co_await Avatar::Vfx::AvatarVfxConst::LoadData();
}
// The local data files of a folder over the shipped ones: a file the folder holds is read from
// it, every other from the shipped folder.
class OverlayTextAssetLoader final : public ITextAssetLoader {
 public:
  OverlayTextAssetLoader(std::filesystem::path overlay, std::filesystem::path shipped)
      : overlay_(std::move(overlay)), shipped_(std::move(shipped)) {}
  std::optional<std::string> LoadText(std::string_view address) override {
    const std::optional<std::filesystem::path> file = overlay_.FileOf(address);
    if (file && lv::engine::File::Exists(*file)) return overlay_.LoadText(address);
    return shipped_.LoadText(address);
  }

 private:
  FolderTextAssetLoader overlay_;
  FolderTextAssetLoader shipped_;
};

// The restart marks the three achievement managers uninitialised: the next main scene rebuilds them.
lv::engine::Task<void> ResetAchievementManagers() {
  AchievementManager::Instance().Reset();
  AchievementManager::Server().Reset();
  AchievementManager::Event().Reset();
  co_return;
}

// The restart forgets the quests (and the achievements): the next main scene loads them afresh.
lv::engine::Task<void> ResetQuestManager() {
  DialogManager::Instance().CloseDialog();
  QuestManager::Instance().Reset();
  co_await ResetAchievementManagers();
}

// The restart forgets the tutorial that was running.
lv::engine::Task<void> ResetInitTutorial() {
  TutorialController::ResetInitTutorial();
  co_return;
}

// A restart forgets who was editing the club room.
lv::engine::Task<void> ResetClubRoomEditorInfo() {
  ClubManager::Instance().EditorInfo().ResetInfo();
  co_return;
}
// The navigator's calls and questions into the features above it.
const ClientNavigatorFeatures kClientNavigatorFeatures{};
// The match layer's way to the running external game's root (it keeps no state).
ExternalGamePassOn externalGamePassOn;
// The match layer's way to the board-game match controller (it keeps no state).
BoardGamePassOn boardGamePassOn;
// Whether the main scene's chat module holds lines the player has not read.
bool ChatHasUnreadLines() { return MainGameChatManager::Current() != nullptr && ChatMessageManager::HasUnreadChat(); }

// WireClient's steps, in their order. Each line fills the slot named in its comment; the slots are
// listed by ClientSlots (client_slots.cpp).
//
// The process-wide JSON rules, the texts, the navigator and content: everything after uses them.
void WireTextsNavigatorAndContent(const ClientEnvironment& env) {
  InitializeJsonConverter();                                                 // the JSON conventions
  if (!env.remoteConfigHost.empty()) {                                       // the remote configuration's host
    NakamaSettings settings = NakamaService::Settings();
    settings.remoteConfigHost = env.remoteConfigHost;
    settings.remoteConfigScheme = env.remoteConfigScheme;
    NakamaService::SetSettings(std::move(settings));
  }
  SettingManager::InstallHooks();                                            // LocalizationHooks language
  LocalizationSystem::InstallHooks();                                        // LocalizationHooks text lookup
  SceneNavigator::InstallHooks();                                            // NavigationHooks
  SceneNavigator::SetAnalytics(env.analytics);                               // SceneNavigator OpenNode sink
  RegisterNavigatorCanvasTemplate();                                         // the navigator canvas template
  SettingPanel::RegisterTemplate();                                          // the settings panel template
  SettingPanel::RegisterPage(SettingPanelType::NoticeA, &SettingPanel::BuildPage<SettingNoticeGroupA>);   // page
  SettingPanel::RegisterPage(SettingPanelType::NoticeB, &SettingPanel::BuildPage<SettingNoticeGroupB>);   // page
  SettingPanel::RegisterPage(SettingPanelType::Display, &SettingPanel::BuildPage<SettingDisplay>);        // page
  SettingPanel::RegisterPage(SettingPanelType::SFX, &SettingPanel::BuildPage<SettingSFX>);                // page
  SettingPanel::RegisterPage(SettingPanelType::Systems, &SettingPanel::BuildPage<SettingSystems>);        // page
  SettingPanel::RegisterPage(SettingPanelType::Notification, &SettingPanel::BuildPage<SettingNotification>);  // page
  SettingPanel::RegisterPage(SettingPanelType::Account, &SettingPanel::BuildPage<SettingAccount>);        // page
  SettingPanel::RegisterPage(SettingPanelType::RedeemCode, &SettingPanel::BuildPage<SettingRedeemCode>);  // page
  ReviewGame::RegisterTemplate();                                            // the review prompt's template
  RadioPanel::RegisterTemplate();                                            // the pub radio panel's template
  CommunityUI::CommunityPanel::RegisterTemplate();                           // the community panel's template
  MailPanel::RegisterTemplate();                                             // the mailbox panel's template
  EmotionalPanel::RegisterTemplate();                                        // the emote panel's template
  ChangeCostumePanel::RegisterTemplate();                                    // the wardrobe's template
  RoomEditor::RegisterTemplate();                                            // the build-mode panel's template
  ConfirmShop::RegisterTemplate();                                           // the confirm-purchase node's template
  ShopPanel::RegisterTemplate();                                             // the item shop's template
  InAppPurchaseStore::RegisterTemplate();                                    // the store node's template
  CraftMachine::RegisterTemplate();                                          // the machines' exchange panel template
  AdvanceCraftMachine::RegisterTemplate();                                   // the advanced craft panel's template
  SaveAvatarPanel::RegisterTemplate();  // the save-avatar panel's and its capture avatar's templates
  CommonDetailPanel::RegisterTemplate();                                     // the detail sheet's template
  CharacterData::RegisterTemplate();                                         // the character-data screen's template
  GiftPanel::RegisterTemplate();                                             // the gift screen's template
  NpcDialog::RegisterTemplate();                                             // the NPC conversation's panel
  NPCRelationship::RegisterTemplate();                                       // the NPC relationship screen
  QuestPanel::RegisterTemplate(QuestManager::Instance());                    // the quest screen
  ItemDetail::Register();  // NavigatorCanvas "ItemDetail" place, the item detail popup
  BagPanel::RegisterTemplate();                                              // the bag's template
  CraftPanel::RegisterTemplate();                                            // the craft panel's template
  ExchangeShop::RegisterTemplate();                                          // the NPC exchange shop's template
  FusionPanel::RegisterTemplate();                                           // the fusion panel's template
  Profile::GiveGift::Register();                                             // the profile's gift button
  Profile::GivePop::Register();                                              // the profile's popularity vote
  Profile::SplashWater::Register();                                          // the profile's water splash
  RewardNotify::RegisterTemplate();                                          // the reward notice's template
  PrivateGameBoardPanel::RegisterTemplate();                                 // the party-game board's template
  ArcadeGameLauncherPanel::RegisterTemplate();                               // the arcade launcher's template
  BoardGameCollectionPanel::RegisterTemplate();                              // node 50's template
  WeddingRegistrationPanel::RegisterTemplate();                              // the wedding-room ticket's panel
  WeddingCeremonyPanel::RegisterTemplate();                                  // the wedding ceremony's node
  WeddingInvitationsPanel::RegisterTemplate();                               // the wedding invitations' panel
  WeddingLobbyBrowsePanel::RegisterTemplate();                               // the wedding lobby
  ClubCreate::RegisterTemplate();                                            // the club creation panel
  RewardSetDisplay::SetDisplay(std::make_shared<RewardNotifyDisplay>());     // the reward popups' display
  ContentHooks::SetPrefabLoader(&LoadPrefabFromContent);                     // ContentHooks template loader
  ContentHooks::SetHandleReleaser([](std::string_view key) { AddressableHelper::Release(key); });  // releaser
  UiFrameworkHooks::SetParticleReturner(
      [](lv::engine::GameObject* particle, float delay) { ParticleFactory::ReturnParticle(particle, delay); });  // returner
  ShopPriceSource::Set([](const std::string& shopId, const std::string& itemId, CurrencyType& currency) {
    return EffectValue::GetFinalPriceDiscountApplied(shopId, itemId, currency);
  });  // the item tiles' shop prices with the player's discount
  StoreTown::Own().Set(ShopType::BuildModeShop, &PurchaseFurnitureItem::Make);  // the build-mode shop's purchases
  StoreTown::Own().Set(ShopType::ClubShop, &PurchaseClubItem::Make);            // the club shop's purchases
  StoreTown::Own().SetClubShare(&PurchaseClubItem::MergeClubShare);             // the club's share of an answer
  QuestBadges::HandTo(MailTown::Own());  // the badges of the quests, achievements and daily missions
  ClubBadges::HandTo(MailTown::Own());   // the badges of the club's requests and check-in
  EventBadges::HandTo(MailTown::Own());  // the badges of the event menu and the sticker book
  ManualBadge::HandTo(MailTown::Own());  // the manual's badge
  VfxTemplates::Register();  // the effect templates the content names
  SoundManager::RegisterAudioPrefabs();                                      // PrefabRegistry sound sources
  CutsceneContent::RegisterShippedTemplates();                               // PrefabRegistry cutscenes, NPC holder
  JoyStickInput::RegisterTemplate();                                         // PrefabRegistry joystick template
  CharacterControlPanel::RegisterTemplate();                                 // PrefabRegistry interaction pointer
  PublicMinigameSelectItemButton::RegisterTemplate();  // PrefabRegistry the gathering side panels' item button
  PublicMinigameRewardPopup::RegisterTemplates();  // PrefabRegistry the spots' reward popups and rod animation
  ItemDisplayPanel::RegisterTemplate();                                      // PrefabRegistry item display counter
  Profile::SelectionPopup::RegisterTemplates();                              // PrefabRegistry profile selection popup
  Profile::Avatar::RegisterTemplates();                                      // PrefabRegistry profile-frame effect
  Profile::SelectionPopupComponent::RegisterFields();                        // UserProfileScene value fields
  Profile::RegisterRelationshipActions();  // UserProfileScene follow, follower, block and chat
  Profile::RegisterIdentityComponents();   // UserProfileScene name, gender, badge and introduction
  Profile::RegisterLookComponents();       // UserProfileScene backgrounds, frames and header colours
  Profile::RegisterAvatarComponent();      // UserProfileScene posed avatar with its effect
  Profile::RegisterActionMenus();          // UserProfileScene travel, challenge and request menus
  Profile::RegisterCollectionComponents();  // UserProfileScene favourite items, trophies, close friends, donations
  Profile::RegisterSelectionTemplates();    // PrefabRegistry the collections' item, trophy and friend pickers
  Profile::PopularSelection::RegisterTemplates();  // PrefabRegistry the badge's popularity popup and its node
  Profile::RegisterStatusComponents();     // UserProfileScene level, VIP, marriage, club, wallet and page entries
  Profile::ProfileEditor::RegisterTemplates();                               // PrefabRegistry profile editor
  HoldButtonBehaviour::InstallDropdownHolds();  // TMP_DropdownCustom hold behaviour (OnHoldTargetMade)
  NavigatorCanvas::RegisterPopupPlace(NavigatorCanvas::kMegaphone, &MegaphoneMessageDisplay::Build);  // megaphone place
  ::Orvenic::Hollowmere::Avatar::MaskPartAvatar::RegisterBlitShader();  // Graphics avatar part blit shader
  ::Orvenic::Hollowmere::Avatar::AvatarTemplates::Register();  // PrefabRegistry avatar templates
  Avatar::AvatarColorButtonController::RegisterTemplate();     // PrefabRegistry avatar colour swatch
}

// The platform services of the sign-in and the reports.
void WirePlatformServices(const ClientEnvironment& env) {
  FirebasePlatform platform;
  platform.identity = env.identity;
  platform.functions = env.functions;
  platform.crashReporter = env.crashReporter.get();
  platform.deviceInfo = env.deviceInfo;
  FirebasePlatform::Install(platform);                      // FirebasePlatform
  FacebookManager::Instance().SetSdk(env.socialNetwork);    // FacebookManager social network
  GoogleSigninManager::SetWebClientId(env.deviceAccountClientId);  // GoogleSigninManager web client id
  GoogleSigninManager::Instance().SetSignIn(env.deviceAccount);    // GoogleSigninManager device account
  AppleSigninManager::Instance().SetPlatform(env.platformId);      // AppleSigninManager platform id
  AppleSigninManager::Instance().Initialized();
  NetworkEnvironment::SetReachability(env.reachability);    // NetworkEnvironment reachability
  NetworkEnvironment::SetCrashReporter(env.crashReporter);  // NetworkEnvironment crash reporter
  FirebaseAnalyticsManager::SetService(env.analytics);      // FirebaseAnalyticsManager service
  VoiceChat::VoiceServiceManager::SetService(env.voice);     // VoiceServiceManager voice service
  VoiceChat::VoiceChatManager::SetSettings(env.voiceSettings);  // VoiceChatManager settings
}

// The identity objects, the social sign-in helpers and the game server's client (its session
// holder reads the saved tokens from the local store). The start-up never waits: a failure is
// thrown here.
void WireGameServer(const ClientEnvironment& env) {
  LocalSaveManager::Instance().Initialize();
  lv::engine::Task<void> network = NetworkService::InitNetworkService(*env.gameServer);  // NakamaService client
  if (network.IsFaulted()) network.GetResult();
  NetworkService::nakamaService().requestExecute().InitializeJsonConverter();
  NetworkService::InstallSessionRestore();  // NetworkService session restorer
  NetworkService::InstallStorageHooks();    // ConfigStorage reader
  MegaphoneHandle::Install();               // the facade's notification relay: the megaphone
  NotificationQueue::SetSystemChatSink(&MainGameChatManager::SendSystemLine);  // NotificationQueue system chat
}

// The master data: the content host's address, the published version, the database's load.
void WireMasterData(const ClientEnvironment& env) {
  ConfigSettings settings = Config::Settings();
  settings.commonFileStorageUrl = env.contentUrl;
  Config::SetSettings(settings);  // Config content storage address
  RemoteConfigManager::Instance().SetDependencyService(env.remoteConfig);  // RemoteConfigManager device check
  RemoteConfigManager::Instance().SetDocumentUrl(NetworkService::RemoteConfigUrl());  // RemoteConfigManager document address
  WebRequest::SetInProcessHost(env.contentHost);  // the requests of the content host's addresses, in process
  MasterdataChecker::SetVersionLookup(&PublishedMasterdataVersion);  // version lookup
  GameDatabaseStorage::InstallHooks();           // GameDatabaseHooks storage reader
  GameDatabaseAppHooks::Install();               // GameDatabaseHooks progress, restart
  LocalizationSystem::SetNpcSkinNameLookup(&NpcSkinName);  // LocalizationSystem NPC skin name
  PlayerAssetHooks::SetInGameColorLoader(&LoadInGameColors);  // PlayerAssetHooks in-game colours
  PlayerAssetHooks::SetAvatarVfxLoader(&LoadAvatarVfx);       // PlayerAssetHooks avatar effect data
  GraphicBoardConst::SetPlacementLoader(&GraphicBoardPlacements::LoadFromContent);  // GraphicBoardConst placements
  if (!env.localDataOverlay.empty()) {  // TextAssets: the environment's local data files over the shipped ones
    TextAssets::SetLoader(std::make_shared<OverlayTextAssetLoader>(env.localDataOverlay, TextAssets::Folder()));
  }
}

// The level-up effect above the local character (when it shows) and the "levelUp" sound.
void ShowLevelUpEffect() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShotSFX(SfxData::GetSfxName(SfxEnum::levelUp));
  Character* character = MainCharacterControl::MainGameCharacter();
  if (!character) return;
  const lv::engine::Vector3 kOffset{0.0f, 2.3f, 0.0f};
  const lv::engine::Vector3 kScale{1.5f, 1.5f, 1.5f};
  ParticleFactory::GenerateParticle(VfxConst::LevelupVfxId, kOffset, character->transform(), kScale);
}

// What the player's state tells the player: the social toasts on the navigator's toasts, the local
// character's new pop icon above it, the social analytics events to the analytics, the level-ups
// of the reward sets as the level-up effect. The listeners go with the client (UnwireClient clears
// these events).
void WirePlayerEvents() {
  SocialEvents::OnToast.Add([](const std::string& text) { NavigatorState::ShowNotification(text); });
  SocialEvents::OnLocalCharacterPopImage.Add([](const std::string& name) {
    if (Character* character = MainCharacterControl::MainGameCharacter()) character->SetPopImage(name);
  });
  SocialEvents::OnAnalyticsEvent.Add([](const std::string& name) { FirebaseAnalyticsManager::LogEvent(name); });
  RewardSetDisplay::OnBaseLevelUp().Add(&ShowLevelUpEffect);
  RewardSetDisplay::OnJobLevelUp().Add(&ShowLevelUpEffect);
}

// The player: its servers, its state as the data layer reads it, and its load.
void WirePlayer() {
  PlayerServer::Set(std::make_shared<NetworkPlayerServer>());          // PlayerServer
  SocialServerInstaller::Install();                                    // SocialServices::Server
  MailServer::Set(std::make_shared<NetworkMailServer>());              // MailServer
  PlayerData::InstallPlayerStateHooks();                               // PlayerStateHooks
  CommunityParts::Install();                                           // SocialServices::CommunityParts
  PlayerSocial::Install();                                             // the player's social components
  WirePlayerEvents();  // SocialEvents: the toasts, the pop icon, the analytics; RewardSetDisplay: the level-ups
  PlayerHub::SetLoadStep("InitClub", &ClientPlayerLoadSteps::InitClub);                  // PlayerHub load step
  PlayerHub::SetLoadStep("InitMarriage", &MarriageManager::LoadCoupleRecord);            // PlayerHub load step
  PlayerHub::SetLoadStep("SubscribeRestart", &ClientPlayerLoadSteps::SubscribeRestart);  // PlayerHub load step
  PlayerHub::SetLoadStep("InitMatching", &Psn::PSNMatchingManager::InitMatching);         // PlayerHub load step
  Data::PlayerDataUpdater::SetWorkHooks(WorkPlayerHooks());  // PlayerDataUpdater work hooks: the career, the skills
  NotiPointController::Install();                                        // NotiPoint table, NotiPoint subscriptions
  NotiPoint::SetCategoryStatus(NotiCategory::chat, &ChatHasUnreadLines);  // NotiPoint table: chat
  PlayerHub::SetLoadStep("SetBadgeData", &NotiPointController::SetBadgeData);  // PlayerHub load step
  PlayerHub::SetLoadStep("InitMobileNotifications", &MobileScheduleNotification::InitMobileNotifications);  // PlayerHub load step
  MobileScheduleNotification::Instance().ListenToStamina();               // the stamina's full notice
}

// The main scene: its messages, the navigator's questions and restart steps, its panels.
void WireMainScene() {
  MainGameMessageState::SetForwarder(&MainGameController::SendMainGameMessage);  // MainGameMessageState forwarder
  NavigatorFeatures::Install(&kClientNavigatorFeatures);  // NavigatorFeatures: ClientNavigatorFeatures
  TutorialPanel::SetReach(ClientTutorialReach());         // TutorialPanel: guide maps, furniture, guides, locks, quests
  BeginnerGuideEvents::SetTutorialDoor([](std::string_view key) {  // a screen's message tutorial
    TutorialPanel::ShowTutorialMessage(key, nullptr, nullptr);
  });
  WireUiGuidePopup();                                     // UiGuidePopup: its place, the channel buttons
  HandClientTown();                                      // the features' towns: the main scene's doors
  RenamePlayer::RegisterTemplates();                     // the rename screens of the player and the club
  SceneNavigator::SetRestartStep(SceneNavigator::kForceLeaveAndDisconnect, &MainGameController::ForceLeaveAndDisconnect);
  SceneNavigator::SetRestartStep(SceneNavigator::kResetInitTutorial, &ResetInitTutorial);  // restart step
  SceneNavigator::SetRestartStep(SceneNavigator::kResetQuestManager, &ResetQuestManager);  // restart step
  InstallQuestHooks();  // QuestManager: master data, dialogue lines, NPCs of the room
  SceneNavigator::SetRestartStep(SceneNavigator::kResetClubRoomEditorInfo, &ResetClubRoomEditorInfo);  // restart step
  NoticeBannerPanel::RegisterTemplate();  // PrefabRegistry panel NoticeBanner
  DailyTarot::RegisterTemplate();         // PrefabRegistry panel DailyTarot
  LoginReward::RegisterTemplate();        // PrefabRegistry panel LoginReward
  Event::EventPageTemplates::RegisterAll();  // PrefabRegistry SubEvent/ and SectionEvent/ page templates
  LeaderboardPanel::RegisterTemplate();   // PrefabRegistry panel Leaderboard
  WorkBoard::RegisterTemplate();          // PrefabRegistry panel WorkBoard
  CareerPanel::RegisterTemplate();        // PrefabRegistry panel Career
  CameraMode::RegisterTemplate();         // PrefabRegistry panel CameraMode, the photo mode
  GatheringMinigamePanels::RegisterTemplates();  // PrefabRegistry panels of the ten gathering minigame nodes
  CameraFollow::RegisterTemplate();       // PrefabRegistry "Prefabs/CameraFollow"
  AreaSpawner::RegisterTemplate();        // PrefabRegistry "DefaultSegment", the world's one segment
  PlayerCharacterBuilder::RegisterMainGameTemplates();  // PrefabRegistry "Prefabs/CharacterBase/PlayerV2", "OnlinePlayerV2"
  KKRCharacterManager::RegisterTemplates();  // PrefabRegistry "Partygames/VuduvAdido/Prefabs/Characters/VuduvAdido*Player"
  PartyGame::RuDiruDivove::MTFScene::RegisterTemplates();  // PrefabRegistry "Partygames/MTF/Prefabs/Characters/MTF_*Player", the bush break effect
  VuduvAdidoRoomManager::RegisterTemplates();  // PrefabRegistry "Partygames/VuduvAdido/Prefabs/Rooms/Room<id>" of the house
  KKRMainGamePanel::RegisterTemplates();  // PrefabRegistry "Partygames/VuduvAdido/Prefabs/HUD/*PlayerHUD", the HUD's rows
  GridObject::RegisterTemplate();         // PrefabRegistry "Prefabs/Furniture/Grid", the room grid's cell
  FurnitureSetup::RegisterTemplates();    // PrefabRegistry "Prefabs/Furniture/Furniture*Prefab", "FunctionFurniture/..."
  // The channel-select popup in the canvas's "MatchSelect" place.
  UiChannelSelectPopup::Register();  // NavigatorCanvas "MatchSelect" place
}

// The match's receivers by kind and code, the room's one editor and the rejections addressed to the local player.
// The looks of the match: the local player's saved equipment and another player's new look.
void WireMatchReceivers() {
  MatchDispatchTables::SetServerReceiver(OpCodeType::ServerResponse, OpCodeConst::OpCodeUpdateEquipment,
                                         &AvatarOpCodeExecute::ExecuteApplyAvatarDataToMainPlayer);  // response 2
  MatchDispatchTables::SetServerReceiver(OpCodeType::ServerPush, OpCodeConst::OpCodeUpdateEquipment,
                                         &AvatarOpCodeExecute::ExcuteApplyAvatarDataToOtherPlayer);  // push 2
  // Another player's water or harvest machine: each plot of push 15 replaces the shown room's.
  MatchDispatchTables::SetServerReceiver(OpCodeType::ServerPush, OpCodeConst::OpCodePlantWaterAll,
                                         &PlantExecute::ExecutePlotPush);  // push 15
  // The plant pushes: the room's plants rewritten (1), a plot's change by another player or the
  // world (10, 11, 30), and the finished plots of the room (push and answer 31).
  MatchDispatchTables::SetServerReceiver(OpCodeType::ServerPush, OpCodeConst::OpCodeAreaInfo,
                                         &PlantExecute::ExecuteAreaInfoPush);  // push 1
  MatchDispatchTables::SetServerReceiver(OpCodeType::ServerPush, OpCodeConst::OpCodeAreaPlant,
                                         &PlantExecute::ExecutePlotPush);  // push 10
  MatchDispatchTables::SetServerReceiver(OpCodeType::ServerPush, OpCodeConst::OpCodePlantSeed,
                                         &PlantExecute::ExecutePlotPush);  // push 11
  MatchDispatchTables::SetServerReceiver(OpCodeType::ServerPush, OpCodeConst::OpCodePlantFinish,
                                         &PlantExecute::ExecutePlotPush);  // push 30
  MatchDispatchTables::SetServerReceiver(OpCodeType::ServerPush, OpCodeConst::OpCodePlantFinishAll,
                                         &PlantExecute::ExecuteFinishAll);  // push 31
  MatchDispatchTables::SetServerReceiver(OpCodeType::ServerResponse, OpCodeConst::OpCodePlantFinishAll,
                                         &PlantExecute::ExecuteFinishAll);  // response 31
  FarmingTemplates::RegisterTemplates();  // PrefabRegistry "FunctionFurniture/*FarmingFurniturePrefab", the spot kinds
  // The onsen's stay answers, normal and VIP.
  MatchDispatchTables::SetServerReceiver(OpCodeType::ServerResponse, OpCodeConst::OpCodeOnsen,
                                         &OnsenArea::ReceiveStayAnswer);  // response 301
  MatchDispatchTables::SetServerReceiver(OpCodeType::ServerResponse, OpCodeConst::OpCodeOnsenVip,
                                         &OnsenArea::ReceiveStayAnswer);  // response 305
  // The engagement request: another player's proposal received, and the answer to the own one.
  MatchDispatchTables::SetServerReceiver(OpCodeType::ServerPush, OpCodeConst::OpCodeMarryEngageRequest,
                                         &MarriageManager::OnEngageRequestReceived);  // push 401
  MatchDispatchTables::SetServerReceiver(OpCodeType::ServerResponse, OpCodeConst::OpCodeMarryEngageRequest,
                                         &MarriageManager::OnEngageRequestAnswered);  // response 401
  // The rest of the engagement and the registration: the partner's request, the answers to the own
  // request and to an acceptance, the requester's completions, a locked item's error, the wedding's
  // next step.
  MatchDispatchTables::SetServerReceiver(OpCodeType::ServerPush, OpCodeConst::OpCodeMarryRegisterRequest,
                                         &MarriageManager::OnMarryRegisRequestReceived);  // push 403
  MatchDispatchTables::SetServerReceiver(OpCodeType::ServerResponse, OpCodeConst::OpCodeMarryRegisterRequest,
                                         &MarriageManager::OnMarryRegisRequestAnswered);  // response 403
  for (const OpCodeConst accept : {OpCodeConst::OpCodeMarryEngageAccept, OpCodeConst::OpCodeMarryRegisterAccept}) {
    MatchDispatchTables::SetServerReceiver(OpCodeType::ServerResponse, accept,
                                           &MarriageManager::OnAcceptMarryRegisComplete);  // response 402, 404
    MatchDispatchTables::SetServerReceiver(OpCodeType::RpcError, accept,
                                           &MarriageManager::OnMarryAcceptError);  // error 402, 404
  }
  MatchDispatchTables::SetServerReceiver(OpCodeType::ServerPush, OpCodeConst::OpCodeMarryEngageAccept,
                                         &MarriageManager::OnEngageRequestAccepted);  // push 402
  MatchDispatchTables::SetServerReceiver(OpCodeType::ServerPush, OpCodeConst::OpCodeMarryRegisterAccept,
                                         &MarriageManager::OnMarryRegisRequestAccepted);  // push 404
  MatchDispatchTables::SetServerReceiver(OpCodeType::ServerPush, OpCodeConst::OpCodeWeddingRequest,
                                         &MarriageManager::OnReceiveRequestNextstepWedding);  // push 405
  // The wedding's way to its party: the party on its way, and its match named.
  MatchDispatchTables::SetServerReceiver(OpCodeType::ServerPush, OpCodeConst::OpCodeWeddingHostUpdateOffset,
                                         &MarriageManager::OnReceiveWeddingAccepted);  // push 407
  MatchDispatchTables::SetServerReceiver(OpCodeType::ServerPush, OpCodeConst::OpCodeWeddingAcceptedOffset,
                                         &MarriageManager::OnReceiveWeddingAcceptedOffset);  // push 408
  // The one editor of a club room or marital house.
  MatchDispatchTables::SetEditingRoomReceiver(&EditingRoom::Receive);  // EditingRoom step
  // The two rejections of player-to-player requests addressed to the local player.
  MatchDispatchTables::SetRejectionReceiver(MatchOperationCode::RejectConfirm,
                                            &ConfirmationNotificationManager::OnRejectConfirmMessage);  // 20
  MatchDispatchTables::SetRejectionReceiver(MatchOperationCode::RejectRequest,
                                            &ConfirmationNotificationManager::OnRejectRequestMessage);  // 28
}

// The external games: the match layer's messages to the running game's root, the party games' scenes.
void WireExternalGames() {
  MatchDispatchTables::SetPassOn(PassOnKind::ExternalGame, &externalGamePassOn);  // pass-on ExternalGame
  MatchDispatchTables::SetPassOn(PassOnKind::BoardGame, &boardGamePassOn);        // pass-on BoardGame
  if (auto* scenes = lv::engine::SceneManager::Current()) KKRGameRoot::RegisterScene(*scenes);  // VuduvAdido scene
  if (auto* scenes = lv::engine::SceneManager::Current()) MTFGameRoot::RegisterScene(*scenes);  // scene PartyGame/RuDiruDivove
  if (auto* scenes = lv::engine::SceneManager::Current()) BunnyHitManager::RegisterScene(*scenes);  // arcade scenes
  if (auto* scenes = lv::engine::SceneManager::Current()) HitTheDuckGameManager::RegisterScene(*scenes);  // arcade scenes
  if (auto* scenes = lv::engine::SceneManager::Current()) FishScoopingGameManager::RegisterScene(*scenes);  // arcade scenes
  if (auto* scenes = lv::engine::SceneManager::Current()) MeowVsBoGameManager::RegisterScene(*scenes);  // arcade scenes
  if (auto* scenes = lv::engine::SceneManager::Current()) TossTheGooseGameManager::RegisterScene(*scenes);  // arcade scenes
  if (auto* scenes = lv::engine::SceneManager::Current()) CircusTaoKaiGameManager::RegisterScene(*scenes);  // arcade scenes
  if (auto* scenes = lv::engine::SceneManager::Current()) SampleArcadeGameLauncher::RegisterScene(*scenes);  // arcade test scene
  if (auto* scenes = lv::engine::SceneManager::Current()) SpyfallGameManagerTextMode::RegisterScene(*scenes);  // scene BoardGame/SpyfallTextMode
  if (auto* scenes = lv::engine::SceneManager::Current()) SpyfallGameManagerVoiceMode::RegisterScene(*scenes);  // scene BoardGame/SpyfallVoiceMode
}

// The premium store: the wallet's "StorePanel" opener and the in-app store of this machine.
void WireStore() {
  InAppPurchaseStore::InstallOpeners();                              // NavigationHooks named opener "StorePanel"
  Store::GuaranteeDetail::RegisterTemplate();                        // the guarantee list's template
  Store::GuaranteeTargetNotice::RegisterTemplate();                  // the guarantee target's template
  IapPurchases::Instance().SetStore(IapPurchases::MakeLocalStore());  // IapPurchases in-app store
}

// The client's scenes: the road from the splash to the main scene.
void WireClientScenes() {
  if (auto* scenes = lv::engine::SceneManager::Current()) ClientScenes::Register(*scenes);  // SceneManager scenes

  // The daily-mission boards' screens.
  if (auto* scenes = lv::engine::SceneManager::Current()) DailyMissionPanel::RegisterScene(*scenes);  // node 69
  if (auto* scenes = lv::engine::SceneManager::Current()) HalloweenDailyMissionPanel::RegisterScene(*scenes);  // node 83
}

}  // namespace

// The steps above, in their order.
void WireClient(const ClientEnvironment& env) {
  WireTextsNavigatorAndContent(env);
  WirePlatformServices(env);
  WireGameServer(env);
  WireMasterData(env);
  WirePlayer();
  WireMainScene();
  WireMatchReceivers();
  WireExternalGames();
  WireStore();
  WireClientScenes();
}

void UnwireClient() {
  // Every slot of the list back to its default, the last filled first (the socket before the
  // game-server client, the client before the platform services it speaks through).
  ClientSlots().ResetAll();
  RemoteConfigManager::Instance().Reset();
  WebRequest::SetInProcessHost(nullptr);
  BaseHoldButton::CancelDelay();
  QuestManager::Instance().SetHooks({});
  SocialEvents::OnToast.Clear();
  SocialEvents::OnLocalCharacterPopImage.Clear();
  SocialEvents::OnAnalyticsEvent.Clear();
  RewardSetDisplay::OnBaseLevelUp().Clear();
  RewardSetDisplay::OnJobLevelUp().Clear();
}

}  // namespace Lumaville
