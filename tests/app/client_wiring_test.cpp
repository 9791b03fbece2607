// The client wired as the application wires it: every slot and registry of the layers is filled,
// each by the filler the composition root names; a slot left at its default fails here.
#include "app/client_wiring.hpp"
#include "app/client_slots.hpp"
#include "core/source_tree.hpp"
#include "app/client_navigator_features.hpp"
#include "app/hud/ui_channel_select_popup.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "core/main_game_message.hpp"
#include "ui/navigation/navigator_features.hpp"
#include "world/camera_follow.hpp"
#include "world/input/character_control_panel.hpp"
#include "room/furniture/function/function_furniture_setup.hpp"
#include "room/furniture/furniture_setup.hpp"
#include "room/grid/grid_object.hpp"
#include "world/level/area_spawner.hpp"

#include <gtest/gtest.h>

#include "player/reward_display.hpp"
#include "net/social_sign_in_managers.hpp"
#include "net/realtime/match_dispatch_tables.hpp"
#include "ui_state/notification_queue.hpp"
#include "ui/navigation/loading_panel.hpp"
#include "base/format.hpp"

#include <boost/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <algorithm>
#include <memory>
#include <vector>
#include <string>
#include <string_view>
#include <utility>

#include "app/client_player_load_steps.hpp"
#include "app/hud/ui_channel_select_popup.hpp"
#include "app/hud/megaphone_message_display.hpp"
#include "inventory/item_detail.hpp"
#include "social/profile/user_profile_scene.hpp"
#include "social/profile/profile_editor.hpp"
#include "engine/ui/text.hpp"
#include "social/chat/megaphone_handle.hpp"
#include "app/remote_config_manager.hpp"
#include "server/local_world.hpp"
#include "app/setting_manager.hpp"
#include "app/settings/setting_panel.hpp"
#include "avatar/preview/avatar_color_button_controller.hpp"
#include "avatar/ui/mask_part_avatar.hpp"
#include "core/config.hpp"
#include "core/config_storage.hpp"
#include "core/content_hooks.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "core/localization_hooks.hpp"
#include "core/navigation_hooks.hpp"
#include "core/ui_framework_hooks.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/game_database_hooks.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "data/masterdata_checker.hpp"
#include "data/player_asset_hooks.hpp"
#include "data/player_state_hooks.hpp"
#include "engine/application.hpp"
#include "engine/game_object.hpp"
#include "engine/graphics.hpp"
#include "engine/prefab_registry.hpp"
#include "net/firebase_service.hpp"
#include "net/nakama_service.hpp"
#include "net/network_environment.hpp"
#include "net/realtime/network_service.hpp"
#include "player/local_save_manager.hpp"
#include "player/mail.hpp"
#include "player/player_data.hpp"
#include "quest/quest_manager.hpp"
#include "player/player_hub.hpp"
#include "player/player_server.hpp"
#include "player/player_social.hpp"
#include "player/social_services.hpp"
#include "services/analytics/local_analytics.hpp"
#include "services/remoteconfig/remote_config.hpp"
#include "social/chat/voice_chat_manager.hpp"
#include "social/chat/voice_chat_service_manager.hpp"
#include "social/community/community_parts.hpp"
#include "social/profile/popular_selection.hpp"
#include "social/profile/profile_collections.hpp"
#include "social/profile/profile_identity.hpp"
#include "social/profile/selection_popup.hpp"
#include "social/profile/selection_value_components.hpp"
#include "social/profile/user_profile_scene.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"
#include "ui/navigation/navigator_features.hpp"
#include "ui/effects/particle_factory.hpp"
#include "ui/effects/vfx_const.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/navigation_node.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/navigator_features.hpp"
#include "ui/items/item_display_panel.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/popups/notification_popups.hpp"
#include "ui/popups/ui_alert_popup.hpp"
#include "ui/popups/ui_detail_image_popup.hpp"
#include "ui/popups/value_popups.hpp"
#include "ui_state/navigator_state.hpp"
#include "app/main_scene/handle_on_pause.hpp"
#include "town/main_scene_pause.hpp"
#include "world/match/main_game_match_manager.hpp"
#include "core/tmp_dropdown_custom.hpp"
#include "town/beginner_guide_events.hpp"
#include "net/realtime/nakama_socket.hpp"
#include "player/club_records.hpp"
#include "player/inventory.hpp"
#include "player/level_and_exp.hpp"
#include "player/quest_records.hpp"
#include "player/stamina.hpp"
#include "player/wallet.hpp"
#include "room/layout/segment_spawner.hpp"
#include "social/chat/chat_manager.hpp"
#include "social/community/friend_request.hpp"
#include "world/photo/camera_mode.hpp"
#include <regex>
#include "ui/widgets/base_hold_button.hpp"
#include "ui/widgets/noti_point.hpp"
#include "data/interactable_object_data_container.hpp"
#include "data/interaction_records.hpp"
#include "data/text_asset_loader.hpp"
#include "engine/file_io.hpp"
#include "app/device_environment.hpp"
#include "services/crash/local_crash_reporter.hpp"
#include "services/device/reachability.hpp"

namespace Lumaville::client_wiring_test {
namespace {

// Wires the client against a local world and checks from outside that the links are there, lead
// where they should and are gone after unwiring. The fixture clears the process-wide state, builds
// world, device and environment in that order, and leaves WireClient to each test that needs it.
// Some tests ask the hooks, registries and tables directly or go through the slot list; others
// hold the wiring against what lies on disk, namely the docs page, the shipped bundles and the
// client's own sources. Much of the state is static, so a test depends on the clearing before and
// after it.
class ClientWiringTest : public lv::test::EngineFixture {
 protected:
  // The state is cleared first because an earlier test in the same process may have left hooks or
  // settings behind. Then each step feeds the next: the world is built from its settings, the
  // device from the world's services, the environment from both and from the fixture's analytics.
  // The world gets a folder under the test's data directory with persist off, and the voice server
  // set here is the address a later check expects from VoiceChatManager.
  ClientWiringTest() {
    ResetAll();
    lv::engine::Application::SetVersion("0.1.0");
    LocalSaveSettings save;
    save.iterations = 1000;
    LocalSaveManager::SetSettings(save);
    LocalWorldSettings settings;
    settings.folder = dataDir.Path() / "world";
    settings.persist = false;
    settings.voice.server = "https://voice.lumaville.test/api/wiring-issuer";
    settings.voice.issuer = "wiring-issuer";
    world = std::make_unique<LocalWorld>(settings);
    device = std::make_unique<DeviceEnvironment>(world->Services());
    environment = EnvironmentOf(world->Services(), *device, &analytics);
  }
  // Unwiring has to come first, while the objects the hooks point to still live. The device goes
  // before the world it was built from, and the second clearing leaves nothing for the next test.
  // UnwireClient also runs here after tests that did not wire the client, or that unwired it
  // themselves, so it must stand both.
  ~ClientWiringTest() override {
    UnwireClient();
    device.reset();
    world.reset();
    ResetAll();
  }

  // Runs before the world is built and after it is gone, so a reset in this list may not rely on a
  // wired client. Whatever process-wide slot the wiring starts to fill needs its line here too: a
  // value left behind could let the next test pass on the work of this one, or leave it with a
  // pointer into a world that no longer exists.
  static void ResetAll() {
    LocalizationHooks::ResetForTests();
    LocalizationSystem::ResetForTests();
    SceneNavigator::ResetForTests();
    lv::engine::PrefabRegistry::ClearForTests();
    NavigationHooks::ResetForTests();
    ContentHooks::ResetForTests();
    UiFrameworkHooks::ResetForTests();
    ParticleFactory::ResetForTests();
    NetworkEnvironment::ResetForTests();
    NetworkService::ResetRequestHooksForTests();
    NetworkService::SetSession(std::nullopt);
    NakamaService::Reset();
    FirebasePlatform::ResetForTests();
    FirebaseAnalyticsManager::SetService(nullptr);
    NetworkService::ResetFacadeForTests();
    ConfigStorage::SetReader(nullptr);
    Config::Reset();
    Config::SetSettings(ConfigSettings{});
    MasterdataChecker::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    PlayerServer::ResetForTests();
    PlayerStateHooks::ResetForTests();
    PlayerHub::ResetForTests();
    PlayerSocial::ResetForTests();
    PlayerData::ResetForTests();
    Mail::ResetForTests();
    MainGameMessageState::ResetForTests();
    NavigatorFeatures::Install(nullptr);
    UiChannelSelectPopup::ResetForTests();
    MainGameController::ResetForTests();
    ClientPlayerLoadSteps::ResetForTests();
    SettingManager::ResetForTests();
    PlayerAssetHooks::ResetForTests();
    lv::engine::PrefabRegistry::ClearForTests();
    SettingPanel::ClearRegisteredPages();
    LocalSaveManager::ResetSettings();
  }

  // The environment gets this by address, so it must outlive the environment. Members are
  // destroyed in the reverse of their declaration, and standing first makes it the last to go.
  lv::services::analytics::LocalAnalytics analytics;
  std::unique_ptr<LocalWorld> world;
  std::unique_ptr<DeviceEnvironment> device;
  ClientEnvironment environment;
};

// One wiring serves all the checks below, and some of them lean on what ran earlier: the restart
// leaves the main scene's message Unknown, the remote configuration has to be fetched before the
// master data version is looked up, and the open bag node is counted and then closed. Expectations
// let the walk go on past an empty slot, while assertions stand where later lines need the result.
TEST_F(ClientWiringTest, EverySlotIsFilledByItsFiller) {
  // The defaults that a filled slot replaces.
  const IPlayerServer* defaultPlayerServer = &PlayerServer::Get();
  // These addresses have to be read before WireClient. After it the getters give the client's own
  // objects, and the later comparisons would hold each object against itself.
  const ISocialServer* defaultSocialServer = &SocialServices::Server();
  const ICommunityParts* defaultCommunityParts = &SocialServices::CommunityParts();
  const IMailServer* defaultMailServer = &MailServer::Get();

  WireClient(environment);

  // Texts and the language: the localization system and the settings.
  LocalizationSystem::SetTable(lv::engine::SystemLanguage::Thai, {{"wiring_probe", "probe"}});
  LocalizationSystem::SetTable(lv::engine::SystemLanguage::English, {{"wiring_probe", "probe"}});
  EXPECT_EQ(LocalizationHooks::GetText("wiring_probe"), "probe") << "LocalizationHooks text lookup";
  EXPECT_EQ(LocalizationHooks::GetLanguage(), lv::engine::SystemLanguage::Thai) << "LocalizationHooks language getter";
  EXPECT_TRUE(LocalizationHooks::StoreLanguage(lv::engine::SystemLanguage::Thai)) << "LocalizationHooks language setter";

  // The navigator: its canvas made from the template, a node opened by name (OpenNode logged to
  // the analytics) and closed, the alerts, and the restart, which is its own.
  lv::engine::PrefabRegistry::Register("Prefabs/SceneNavigator/Panel/Bag", [] {
    lv::engine::GameObject* panel = lv::engine::GameObject::Create("Bag");
    panel->AddComponent<NavigationNode>();
    return panel;
  });
  // Opening by name goes through the hook into the navigator, which builds the panel from the
  // factory registered just above. The node stays open over the next checks, since its place on
  // the stack and its analytics event are counted further down.
  NavigationHooks::OpenNode("Bag");
  ASSERT_NE(SceneNavigator::Instance()->GetNavigatorCanvas(), nullptr) << "the navigator canvas template";
  NavigatorCanvas* canvas = SceneNavigator::Instance()->GetNavigatorCanvas();
  // The canvas offers each of these popups by two routes, a field and a key. The loop compares the
  // game objects at the end of both, so a template that put a popup under another one's key fails
  // even though neither route gives null. The assertion on the field comes first because the next
  // line reads through it.
  const std::pair<std::string_view, const BasePopup*> popups[] = {
      {NavigatorCanvas::kAlert, canvas->alertPopup.get()},        {NavigatorCanvas::kToolTip, canvas->toolTipPopup.get()},
      {NavigatorCanvas::kDetailImage, canvas->detailImagePopup.get()}, {NavigatorCanvas::kSlideValue, canvas->slideValuePopup.get()},
      {NavigatorCanvas::kMoreInfo, canvas->moreInfoPopup.get()},   {NavigatorCanvas::kInputField, canvas->inputFieldPopup.get()}};
  for (const auto& [key, popup] : popups) {
    ASSERT_NE(popup, nullptr) << key;
    EXPECT_EQ(canvas->GetPopupObjectByKey(key), popup->popupObject.Get()) << "the template's popup in its place " << key;
  }
  lv::engine::GameObject* detailPlace = canvas->GetPopupObjectByKey(NavigatorCanvas::kItemDetail);
  ASSERT_NE(detailPlace, nullptr);
  EXPECT_NE(detailPlace->GetComponent<ItemDetail>(), nullptr) << "NavigatorCanvas \"ItemDetail\" place";
  EXPECT_EQ(ItemDetail::Current(), detailPlace->GetComponent<ItemDetail>());
  // The navigator's features are the client's, each filled entry reaching its feature.
  ASSERT_NE(dynamic_cast<const ClientNavigatorFeatures*>(&NavigatorFeatures::Current()), nullptr)
      << "NavigatorFeatures: ClientNavigatorFeatures";
  const NavigatorFeatures& features = NavigatorFeatures::Current();
  {
    // The capture spans the whole block because the calls that have nothing to act on return
    // nothing that could be checked. What they leave is the log: the message about a feature not
    // being registered must not appear in it, which tells a call that found no HUD from one that
    // reached no feature.
    lv::test::LogCapture skipped;
    features.ShowItemDetailPopup("wiring_probe_item");
    EXPECT_TRUE(ItemDetail::Current()->IsShowing()) << "NavigatorFeatures item detail";
    EXPECT_EQ(ItemDetail::Current()->Showing().id, "wiring_probe_item");
    ItemDetail::Current()->Hide();
    EXPECT_FALSE(features.ChannelSelectOpen());
    UiChannelSelectPopup::Canvas()->ShowChannelsPopup("loc_wiring_probe", nullptr);  // a location without maps
    EXPECT_TRUE(features.ChannelSelectOpen()) << "NavigatorFeatures channel popup open";
    features.CloseChannelSelectPopup();
    EXPECT_FALSE(UiChannelSelectPopup::Canvas()->IsOpen()) << "NavigatorFeatures channel popup close";
    EXPECT_FALSE(features.ChannelSelectOpen());
    // Without a HUD or a main scene: nothing to open or refresh, no chat open, no controller.
    features.OpenMainGameUi();
    features.UpdateAllChatBoxes();
    features.ReleaseAllItemIconSkin();
    EXPECT_FALSE(features.IsChatOpen());
    EXPECT_FALSE(features.MainGameControllerExists());
    EXPECT_FALSE(features.MainGameInitialized());
    EXPECT_FALSE(skipped.Contains("No feature is registered for")) << "every filled call reaches its feature";
  }
  ASSERT_NE(UiChannelSelectPopup::Canvas(), nullptr) << "NavigatorCanvas \"MatchSelect\" place";
  EXPECT_EQ(canvas->GetPopupObjectByKey(NavigatorCanvas::kMatchSelect), UiChannelSelectPopup::Canvas()->popupObject.Get())
      << "the channel popup in its place";
  lv::engine::GameObject* megaphonePlace = canvas->GetPopupObjectByKey(NavigatorCanvas::kMegaphone);
  ASSERT_NE(megaphonePlace, nullptr);
  auto* banner = megaphonePlace->GetComponent<MegaphoneMessageDisplay>();
  ASSERT_NE(banner, nullptr) << "the megaphone place holds the banner";
  // The notification is built by hand and given to the facade as if it had arrived from the
  // server. Its code picks the megaphone, its content is the JSON with sender and message, and the
  // Message value, hello, must come out as the banner's text. The check thus covers relay, parsing
  // and display in one go, where a mere test for an installed handler would not.
  lv::services::gameserver::IApiNotification megaphone;
  megaphone.Code = MegaphoneHandle::ReceiveMegaphoneMessage;
  megaphone.Content = R"({"SenderUsername":"probe","SenderUserId":"u","Message":"hello"})";
  NetworkService::OnReceiveNotification(megaphone);
  EXPECT_EQ(banner->messageText->text(), "hello") << "the facade's notification relay: the megaphone";
  EXPECT_NE(canvas->notificationGroup, nullptr) << "the template's toasts";
  ASSERT_EQ(SceneNavigator::GetNodeStack().size(), 1u) << "NavigationHooks node opener";
  EXPECT_EQ(analytics.EventsNamed("OpenNode").size(), 1u) << "SceneNavigator OpenNode sink";
  NavigationHooks::CloseCurrentNode();
  EXPECT_TRUE(SceneNavigator::GetNodeStack().empty()) << "NavigationHooks node closer";
  UIAlertPopupData alert;
  alert.message = "probe";
  // The alert is followed through two layers: the hook must set the popup state, and the canvas's
  // widget must pick that state up and show its message. A check of the state alone would pass
  // with a canvas that draws nothing.
  NavigationHooks::ShowMessagePopup(alert);
  EXPECT_TRUE(NavigatorState::IsPopupShowing()) << "NavigationHooks message popup";
  EXPECT_TRUE(canvas->alertPopup->IsShowing()) << "the canvas's alert widget presents the alert state";
  EXPECT_EQ(canvas->alertPopup->message->text(), "probe");
  // The client's scenes, the road from the splash to the main scene.
  for (const char* scene : {"Splash", "StartGame", "CreateCharacter", "MainGame"}) {
    EXPECT_TRUE(Scenes().IsSceneRegistered(scene)) << "SceneManager scenes: " << scene;
  }
  // A stand-in splash keeps the real road from starting: the restart goes back to it.
  Scenes().RegisterScene("Splash", [](lv::engine::Scene&) {});
  // The restart is not finished when the call returns. IsRestarting is expected to be true right
  // after it, and TickUntil then runs the engine on until it turns false; the active scene is read
  // after that.
  NavigationHooks::RestartGame();
  EXPECT_TRUE(SceneNavigator::Instance()->IsRestarting()) << "NavigationHooks restarter";
  ASSERT_TRUE(TickUntil([] { return !SceneNavigator::Instance()->IsRestarting(); }));
  EXPECT_EQ(Scenes().GetActiveScene()->name(), "Splash") << "the restart goes back to the client's splash";

  // The NPC names of the master data's skins.
  EXPECT_TRUE(LocalizationSystem::HasNpcSkinNameLookup()) << "LocalizationSystem NPC skin name";

  // The drop-down's items get the hold behaviour; the bag's badge reads the bag's new items.
  EXPECT_TRUE(HoldButtonBehaviour::IsDropdownHoldsInstalled()) << "TMP_DropdownCustom hold behaviour";
  // HasCategoryStatus asks whether the bag has an entry in the table at all, HasNotification what
  // that entry answers. Both are needed, as a missing entry and an empty bag could each look like
  // no badge.
  EXPECT_TRUE(NotiPoint::HasCategoryStatus(NotiCategory::bag)) << "NotiPoint table: bag";
  EXPECT_TRUE(NotificationQueue::HasSystemChatSink()) << "NotificationQueue system chat";
  EXPECT_FALSE(NotiPoint::HasNotification(NotiCategory::bag)) << "nothing new in the bag";

  // Content: the content system loads and releases the templates.
  EXPECT_TRUE(ContentHooks::HasPrefabLoader());
  EXPECT_TRUE(ContentHooks::HasHandleReleaser());
  EXPECT_TRUE(UiFrameworkHooks::HasParticleReturner()) << "UiFrameworkHooks particle returner";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(std::string(ParticleFactory::ParticlePath) + VfxConst::LevelupVfxId))
      << "the effect templates";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains("Prefabs/Audio/bgmSource")) << "PrefabRegistry sound sources";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains("Prefabs/Audio/sfxSource")) << "PrefabRegistry sound sources";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains("Prefabs/SceneNavigator/Panel/Setting"))
      << "the settings panel template";
  for (SettingPanelType type : {SettingPanelType::NoticeA, SettingPanelType::NoticeB, SettingPanelType::Display,
                                SettingPanelType::SFX, SettingPanelType::Systems,
                                SettingPanelType::Notification, SettingPanelType::Account,
                                SettingPanelType::RedeemCode}) {
    EXPECT_TRUE(SettingPanel::HasRegisteredPage(type)) << "the settings page " << SettingPanelTypeName(type);
  }
  // Contains asks whether a factory is registered at an address and builds nothing, so these
  // checks stay cheap but say nothing about the panel a factory makes. PanelAddress derives the
  // address from the node, so each check uses the address that belongs to the node rather than a
  // copy of it as text.
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(PanelAddress(Node::ReviewGame))) << "the review prompt template";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(PanelAddress(Node::Radio))) << "the radio panel template";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(PanelAddress(Node::Community))) << "the community panel template";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(PanelAddress(Node::Emotional))) << "the emote panel template";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(PanelAddress(Node::Costume))) << "the wardrobe template";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(PanelAddress(Node::RoomEditor))) << "the build-mode panel template";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(PanelAddress(Node::ConfirmShop))) << "the confirm-purchase template";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(PanelAddress(Node::Shop))) << "the item shop's template";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(PanelAddress(Node::InAppPurchaseStore))) << "the store node's template";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(PanelAddress(Node::CraftMachine))) << "the machines' exchange panel";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(PanelAddress(Node::AdvanceCraftMachine))) << "the advanced craft panel";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(PanelAddress(Node::ExchangeShop))) << "the NPC exchange shop";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(PanelAddress(Node::FusionShop))) << "the fusion panel";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(PanelAddress(Node::SaveAvatar))) << "the save-avatar template";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains("Prefabs/CharacterAnimator/CustomSkeletonCapture"))
      << "the capture avatar template";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(PanelAddress(Node::CommonDetail))) << "the detail sheet template";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(PanelAddress(Node::CharacterData)))
      << "the character-data screen's template";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(PanelAddress(Node::Gift))) << "the gift screen's template";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(PanelAddress(Node::RewardNotify))) << "the reward notice template";
  EXPECT_TRUE(RewardSetDisplay::HasDisplay()) << "the reward popups' display";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(ItemDisplayPanel::ItemDisplayTemplate))
      << "PrefabRegistry item display counter";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(Profile::SelectionValue::SelectionNodeKey) &&
              lv::engine::PrefabRegistry::Contains(Profile::SelectionPopupComponent::ProfileSelectionPopupPath))
      << "PrefabRegistry profile selection popup";
  // A lower bound, so that a new component on the profile screen needs no change here. The message
  // lists the groups that make up the count, because a number below 40 does not tell which
  // registration was lost.
  EXPECT_GE(Profile::UserProfileScene::RegisteredComponentCount(), 40u)
      << "UserProfileScene value fields; follow, follower, block and chat; name, gender, badge and introduction; "
         "backgrounds, frames and header colours; gift, popularity and splash; the request menu; the collections; "
         "level, VIP, marriage, club, wallet and page entries";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(Profile::FavoriteItem::ProfileItemPopupPath) &&
              lv::engine::PrefabRegistry::Contains(Profile::TrophyItem::ProfileTrophyPopupPath) &&
              lv::engine::PrefabRegistry::Contains(Profile::CloseFriendItem::CloseFriendPopupKey))
      << "PrefabRegistry the collections' pickers";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(Profile::Popular::PopularSelectionKey) &&
              lv::engine::PrefabRegistry::Contains(Profile::PopularSelection::PopularNodeKey))
      << "PrefabRegistry the badge's popularity popup";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(Profile::ProfileEditor::ProfileEditorKey) &&
              lv::engine::PrefabRegistry::Contains(Profile::MenuToggles::EditMenuKey) &&
              lv::engine::PrefabRegistry::Contains(Profile::ItemNodes::EditNodeKey))
      << "PrefabRegistry profile editor";
  EXPECT_TRUE(PlayerAssetHooks::HasInGameColorLoader()) << "PlayerAssetHooks in-game colours";
  EXPECT_TRUE(PlayerAssetHooks::HasAvatarVfxLoader()) << "PlayerAssetHooks avatar effect data";
  EXPECT_TRUE(GraphicBoardConst::HasPlacementLoader()) << "GraphicBoardConst placements";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains("Prefabs/UI/MainGameUi/AvatarSkinBuilder")) << "the avatar skin loader template";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains("Prefabs/UI/SpineIcon/Icon_cos_hat")) << "the avatar templates";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(Avatar::AvatarColorButtonController::ColorPaletteButtonTemplate))
      << "the avatar colour swatch template";
  EXPECT_TRUE(lv::engine::Graphics::HasShader(::Orvenic::Hollowmere::Avatar::MaskPartAvatar::kBlitShaderName))
      << "Graphics avatar part blit shader";

  // The platform services of the environment.
  const FirebasePlatform platform = FirebasePlatform::Installed();
  // The installed platform is compared pointer by pointer with the environment. Non-null would not
  // be enough: a platform kept from an earlier wiring would pass that, yet point to services that
  // are gone.
  EXPECT_EQ(platform.identity, environment.identity);
  EXPECT_EQ(platform.functions, environment.functions);
  EXPECT_EQ(platform.crashReporter, environment.crashReporter.get());
  EXPECT_EQ(platform.deviceInfo, environment.deviceInfo);
  EXPECT_TRUE(FacebookManager::Instance().HasSdk()) << "FacebookManager social network";
  EXPECT_TRUE(GoogleSigninManager::Instance().HasSignIn()) << "GoogleSigninManager device account";
  EXPECT_EQ(GoogleSigninManager::WebClientId(), environment.deviceAccountClientId);
  EXPECT_TRUE(AppleSigninManager::Instance().HasManager()) << "AppleSigninManager platform id";
  // The device is switched off the network and the question asked through NetworkEnvironment,
  // which shows that the answer follows this device. It stays unreachable for the rest of the
  // test, so the configuration fetch further down has to succeed without regard to it.
  device->Reachability()->Set(lv::services::device::NetworkReachability::NotReachable);
  EXPECT_FALSE(NetworkEnvironment::IsInternetReachable()) << "NetworkEnvironment reachability";
  NetworkEnvironment::ReportLine("wiring probe");
  bool reported = false;
  for (const auto& line : device->CrashReporter()->Lines()) reported = reported || line == "wiring probe";
  EXPECT_TRUE(reported) << "NetworkEnvironment crash reporter";

  // The game server's client, the session restore and the configuration reader.
  EXPECT_NE(NakamaService::client(), nullptr);
  {
    lv::test::LogCapture log;
    // Completion is all that is awaited; whether a session was restored is not asked, as the
    // fixture cleared the session beforehand. What counts is the log, which must lack the message
    // that no restore is installed, so the capture has to begin before the call.
    auto restore = NetworkService::RestoreSession();
    ASSERT_TRUE(TickUntil([&restore] { return restore.IsCompleted(); }));
    EXPECT_FALSE(log.Contains("No session restore is installed")) << "NetworkService session restorer";
  }
  EXPECT_TRUE(ConfigStorage::HasReader());

  // The master data: the content host, the published version (once the remote configuration is
  // fetched), the database's hooks.
  EXPECT_EQ(Config::CommonFileStorageUrl(), environment.contentUrl);
  {
    // The fetch runs over engine ticks, and its result is asserted because the version lookup
    // right after reads what it brought in. Without a finished fetch there would be no published
    // version, and the missing hash would look like an unfilled lookup.
    auto fetch = RemoteConfigManager::Instance().FetchDataAsync(RemoteConfigManager::Instance().DocumentUrl());
    ASSERT_TRUE(TickUntil([&fetch] { return fetch.IsCompleted(); }));
    ASSERT_TRUE(fetch.GetResult()) << "RemoteConfigManager document address";
  }
  EXPECT_TRUE(MasterdataChecker::GetMasterdataVersion(Config::ApplicationVersion(), Config::ServerString()).hash)
      << "MasterdataChecker version lookup";
  const GameDatabaseHooks::Installed database = GameDatabaseHooks::InstalledHooks();
  EXPECT_TRUE(database.storageReader);
  EXPECT_TRUE(database.progressReporter);
  EXPECT_TRUE(database.gameRestarter);
  EXPECT_EQ(FirebaseAnalyticsManager::Service(), environment.analytics) << "FirebaseAnalyticsManager service";
  EXPECT_NE(environment.voice, nullptr) << "the world's voice client";
  EXPECT_EQ(VoiceChat::VoiceServiceManager::Service(), environment.voice) << "VoiceServiceManager voice service";
  EXPECT_EQ(VoiceChat::VoiceChatManager::Server(), environment.voiceSettings.server) << "VoiceChatManager settings";

  // The player: its servers, its state for the data layer, its social parts and its load.
  EXPECT_NE(&PlayerServer::Get(), defaultPlayerServer) << "PlayerServer";
  // These getters return references both before and after the wiring, so a test for null would
  // tell nothing. The change of address against the defaults saved at the top is what shows that a
  // server was put in.
  EXPECT_NE(&SocialServices::Server(), defaultSocialServer) << "SocialServices::Server";
  EXPECT_NE(&SocialServices::CommunityParts(), defaultCommunityParts) << "SocialServices::CommunityParts";
  EXPECT_NE(&MailServer::Get(), defaultMailServer) << "MailServer";
  EXPECT_NO_THROW(PlayerSocial::Community()) << "the player's social components";
  // The community made its friend list and presence through the community folder's parts.
  EXPECT_NE(dynamic_cast<const CommunityParts*>(&SocialServices::CommunityParts()), nullptr) << "CommunityParts";
  EXPECT_NO_THROW(CommunityParts::Friends()) << "the community's Friend";
  EXPECT_NO_THROW(CommunityParts::Presence()) << "the community's OnlineStatus";
  EXPECT_TRUE(PlayerHub::HasLoadStep("SubscribeRestart")) << "PlayerHub load step";
  EXPECT_TRUE(PlayerHub::HasLoadStep("InitMatching")) << "PlayerHub load step: the personality matching";
  // The flags are raised after the wiring, so the hook has to look at the player's data when it is
  // asked; a value copied by WireClient would still say no. The reset of PlayerData in ResetAll
  // keeps the two flags from reaching the next test.
  PlayerData::Metadata.IsGameMaster = true;
  PlayerData::PlayerInfo.IsGameMaster = true;
  EXPECT_TRUE(PlayerStateHooks::IsDeveloper()) << "PlayerStateHooks";

  // The main scene: its messages, the navigator's questions and restart steps, its templates.
  EXPECT_TRUE(MainGameMessageState::HasForwarder()) << "MainGameMessageState forwarder";
  // The restart above left the message Unknown; without a main scene a message changes nothing.
  const MainGameMessage before = MainGameMessageState::CurrentMessage();
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Error);
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), before) << "without a main scene a message changes nothing";
  EXPECT_EQ(before, MainGameMessage::Unknown) << "after a restart the message is Unknown";
  EXPECT_TRUE(SceneNavigator::HasRestartStep(SceneNavigator::kForceLeaveAndDisconnect));
  EXPECT_TRUE(SceneNavigator::HasRestartStep(SceneNavigator::kResetInitTutorial));
  EXPECT_TRUE(SceneNavigator::HasRestartStep(SceneNavigator::kResetClubRoomEditorInfo));
  EXPECT_TRUE(SceneNavigator::HasRestartStep(SceneNavigator::kResetQuestManager));
  EXPECT_TRUE(QuestManager::Instance().hooks().storageData) << "QuestManager master data";
  for (Node node : {Node::NoticeBanner, Node::DailyTarot, Node::WorkBoard, Node::CameraMode}) {
    EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(PanelAddress(node))) << "the panel " << NodeName(node);
  }
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(CameraFollow::kTemplatePath)) << "the follow camera";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(AreaSpawner::kDefaultSegmentKey)) << "the world's segment";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains("Prefabs/CharacterBase/PlayerV2")) << "the local player's character";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains("Prefabs/CharacterBase/OnlinePlayerV2")) << "another player's character";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(GridObject::kTemplatePath)) << "the room grid's cell";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(
      FurnitureSetup::TemplatePath(FurnitureSetup::FurniturePrefabType::FurnitureSeat3Prefab)))
      << "the furniture templates";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(FunctionPlaceholder::TemplatePath)) << "the function furniture's placeholder";
  // The dispatch tables are keyed by kind and code together, and one code may stand for two
  // messages. Code 2 as a response is the answer to the player's own change of equipment, as a
  // push it is another player's new look; 401 is split in the same way for engagements. Each pair
  // needs two receivers, and finding one says nothing about the other.
  EXPECT_NE(MatchDispatchTables::FindServerReceiver(OpCodeType::ServerResponse, Code(OpCodeConst::OpCodeUpdateEquipment)),
            nullptr)
      << "the saved equipment's answer (response 2)";
  EXPECT_NE(MatchDispatchTables::FindServerReceiver(OpCodeType::ServerPush, Code(OpCodeConst::OpCodeUpdateEquipment)),
            nullptr)
      << "another player's new look (push 2)";
  EXPECT_NE(MatchDispatchTables::FindServerReceiver(OpCodeType::ServerPush, Code(OpCodeConst::OpCodePlantWaterAll)),
            nullptr)
      << "push 15: another player's water or harvest machine";
  EXPECT_NE(MatchDispatchTables::FindServerReceiver(OpCodeType::ServerPush, Code(OpCodeConst::OpCodeMarryEngageRequest)),
            nullptr)
      << "an engagement request received (push 401)";
  EXPECT_NE(
      MatchDispatchTables::FindServerReceiver(OpCodeType::ServerResponse, Code(OpCodeConst::OpCodeMarryEngageRequest)),
      nullptr)
      << "the answer to the own engagement request (response 401)";
  EXPECT_TRUE(static_cast<bool>(MatchDispatchTables::GetEditingRoomReceiver())) << "the EditingRoom step";
  for (OpCodeConst onsen : {OpCodeConst::OpCodeOnsen, OpCodeConst::OpCodeOnsenVip}) {
    EXPECT_NE(MatchDispatchTables::FindServerReceiver(OpCodeType::ServerResponse, Code(onsen)), nullptr)
        << "the onsen's stay answer " << Code(onsen);
  }
  ASSERT_NE(lv::engine::SceneManager::Current(), nullptr);
  EXPECT_TRUE(lv::engine::SceneManager::Current()->IsSceneRegistered("FriendSuggestion")) << "the friend suggestion";
  EXPECT_TRUE(lv::engine::SceneManager::Current()->IsSceneRegistered("MultiverseTravel")) << "the multiverse travel screen";
  EXPECT_TRUE(lv::engine::PrefabRegistry::Contains(std::string(CharacterControlPanel::InteractPointerPrefabPath)))
      << "the interaction pointer";
  // A rejected request goes through a table of its own, keyed by the operation code without a
  // kind: 20 when the other player said no, 28 when they withdrew.
  EXPECT_NE(MatchDispatchTables::FindRejectionReceiver(MatchOperationCode::RejectConfirm), nullptr)
      << "a request the other player rejected (20)";
  EXPECT_NE(MatchDispatchTables::FindRejectionReceiver(MatchOperationCode::RejectRequest), nullptr)
      << "a request the other player withdrew (28)";
  EXPECT_TRUE(lv::engine::SceneManager::Current()->IsSceneRegistered("UserProfile")) << "the profile screen";
  EXPECT_TRUE(lv::engine::SceneManager::Current()->IsSceneRegistered("RingBell")) << "the ring-bell scene";
  EXPECT_TRUE(lv::engine::SceneManager::Current()->IsSceneRegistered("TarnSecurityHouse")) << "the house protection panel";
}

// The client's slot list: each slot the client fills holds its filler once the client is wired; a
// slot whose feature is not built yet is reported (and fails once something fills it, so that its
// entry names its filler instead).
TEST_F(ClientWiringTest, EverySlotOfTheListIsFilledUnlessItsFeatureIsNotBuilt) {
  WireClient(environment);
  const SlotList slots = ClientSlots();
  ASSERT_FALSE(slots.Entries().empty());
  std::set<std::string> names;
  std::size_t unbuilt = 0;
  // An entry takes one of two paths. With a reason in unbuilt it is printed and must not be
  // filled, so a feature that gets built forces its entry to be updated; otherwise it has to name
  // a filler and answer that it is filled. An unbuilt entry may lack the isFilled question, a
  // built one may not.
  for (const SlotEntry& slot : slots.Entries()) {
    // insert reports false in second when the name is already in the set, so a slot listed twice
    // is caught at its second appearance, before the paths part and for unbuilt entries as well.
    EXPECT_TRUE(names.insert(slot.name).second) << slot.name << " is listed twice";
    if (!slot.unbuilt.empty()) {
      ++unbuilt;
      std::cout << "[ NOT BUILT ] " << slot.name << ": " << slot.unbuilt << "\n";
      if (slot.isFilled) {
        EXPECT_FALSE(slot.isFilled()) << slot.name << " is filled: name its filler in its entry";
      }
      continue;
    }
    EXPECT_FALSE(slot.filledBy.empty()) << slot.name << " names no filler";
    ASSERT_TRUE(static_cast<bool>(slot.isFilled)) << slot.name << " cannot tell whether it is filled";
    EXPECT_TRUE(slot.isFilled()) << slot.name << " is left at its default";
  }
  // With 50 entries of which 3 are unbuilt this prints 47 filled. The number is what the list
  // claims, worked out by subtraction, so it reads the same when an expectation above failed.
  std::cout << "[ SLOTS     ] " << slots.Entries().size() - unbuilt << " filled, " << unbuilt << " not built yet\n";
}

TEST_F(ClientWiringTest, UnwiringResetsEverySlotOfTheList) {
  WireClient(environment);
  UnwireClient();
  const SlotList slots = ClientSlots();
  for (const SlotEntry& slot : slots.Entries()) {
    // An entry takes part when it has both a question and a reset. One without a reset makes no
    // promise that unwiring empties it, and one without isFilled could not be asked.
    if (!slot.isFilled || !slot.reset) continue;
    EXPECT_FALSE(slot.isFilled()) << slot.name << " is still filled after UnwireClient";
  }
}

// docs/architecture.md's slot table is the list's, printed between its two markers. With
// LV_WRITE_SLOT_TABLE=1 the test writes the table into the page instead of comparing.
TEST_F(ClientWiringTest, TheDocsSlotTableIsTheList) {
  // The opening marker includes its line break, so the table starts on the line after it; the
  // closing marker has none and stands right behind the table's last character. Both markers stay
  // in the page when the table is rewritten, and without them the next run would stop at its
  // assertions.
  constexpr std::string_view kBegin = "<!-- slot table: printed from ClientSlots -->\n";
  constexpr std::string_view kEnd = "<!-- end of the slot table -->";
  const std::filesystem::path page = SourceTree::Path("docs/architecture.md");
  std::string text = lv::engine::File::ReadAllText(page);
  const std::size_t begin = text.find(kBegin);
  const std::size_t end = text.find(kEnd);
  ASSERT_NE(begin, std::string::npos) << "the slot table's opening marker";
  ASSERT_NE(end, std::string::npos) << "the slot table's closing marker";
  // Checked before any subtraction: the positions are unsigned, and with the markers in the wrong
  // order end - from would wrap to a huge length instead of a negative one.
  ASSERT_LT(begin, end);
  // The marker is 46 characters long with its line break. Found at 100 it gives from = 146, and
  // with the closing marker at 1146 the 1000 characters in between are compared or replaced.
  const std::size_t from = begin + kBegin.size();
  const std::string table = ClientSlots().Table();
  const char* write = std::getenv("LV_WRITE_SLOT_TABLE");
  // The value must be exactly 1; any other, or none, leads to the comparison. Writing returns
  // early, so such a run compares nothing. The file is opened in binary mode to keep line breaks
  // as they are in the text, since a text stream could change them on Windows.
  if (write != nullptr && std::string_view(write) == "1") {
    text.replace(from, end - from, table);
    std::ofstream(page, std::ios::binary) << text;
    return;
  }
  EXPECT_EQ(text.substr(from, end - from), table)
      << "docs/architecture.md's slot table differs from the list: run the test with LV_WRITE_SLOT_TABLE=1";
}

// What the shipped bundles build: the factory of every prefab and the address of every scene, by
// name.
struct ShippedContent {
  std::set<std::string> prefabs;
  // From a scene's name to the address it ships under. A map's emplace keeps what it has, so a
  // name that came twice would keep the first address read.
  std::map<std::string, std::string> sceneAddresses;
  std::set<std::string> addresses;
};

// Walks the bundle folder next to the master data in the source tree and sorts each asset into the
// three collections by the keys it carries, so one asset may land in several. The folder may hold
// nothing but bundles: each file is parsed as JSON, and one that does not parse or lacks the
// assets array throws and fails the test that asked.
ShippedContent ReadShippedContent() {
  ShippedContent shipped;
  const std::filesystem::path bundles = MasterdataBundle::SourceTreeFolder().parent_path() / "content" / "bundles";
  for (const auto& file : std::filesystem::directory_iterator(bundles)) {
    std::ifstream in(file.path());
    // The extra parentheses round the first iterator keep this a variable. Without them the line
    // could be read as the declaration of a function named text.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const boost::json::value bundle = boost::json::parse(text);
    for (const auto& asset : bundle.at("assets").as_array()) {
      const auto& entry = asset.as_object();
      // if_contains gives null for an absent key, so an asset without an address, prefab or scene
      // is passed over for that collection, as is one whose value is not a string.
      if (const auto* address = entry.if_contains("address"); address && address->is_string()) {
        shipped.addresses.emplace(address->as_string());
      }
      if (const auto* factory = entry.if_contains("prefab"); factory && factory->is_string()) {
        shipped.prefabs.emplace(factory->as_string());
      }
      if (const auto* scene = entry.if_contains("scene"); scene && scene->is_string()) {
        // The address is fetched with at and not if_contains: a scene that ships without one is an
        // error in the bundle and throws.
        shipped.sceneAddresses.emplace(scene->as_string(), entry.at("address").as_string());
      }
    }
  }
  return shipped;
}

// The client loads its templates and its navigator scenes through the content: one registered in
// code but built by nothing in the shipped bundles never opens in the running client, only in tests
// that bypass the content.
TEST_F(ClientWiringTest, EveryRegisteredTemplateAndSceneIsShipped) {
  WireClient(environment);
  const ShippedContent shipped = ReadShippedContent();
  ASSERT_FALSE(shipped.prefabs.empty());
  // The comparison runs one way. A registered address without a shipped prefab fails, while a
  // shipped prefab with no registration passes unmentioned.
  for (const std::string& address : lv::engine::PrefabRegistry::Addresses()) {
    EXPECT_TRUE(shipped.prefabs.contains(address)) << address << " is registered but no shipped prefab builds it";
  }
  ASSERT_NE(lv::engine::SceneManager::Current(), nullptr);
  for (const NodeEntry& entry : NodeTable()) {
    if (entry.type != NodeType::AdditiveScene) continue;
    if (!lv::engine::SceneManager::Current()->IsSceneRegistered(entry.name)) continue;
    const auto scene = shipped.sceneAddresses.find(std::string(entry.name));
    if (scene == shipped.sceneAddresses.end()) {
      // A plain failure and a continue, so that the end iterator is not read below and the
      // remaining scenes still get their turn.
      ADD_FAILURE() << entry.name << " is registered but no shipped scene builds it";
      continue;
    }
    EXPECT_EQ(scene->second, AdditiveSceneAddress(entry.node)) << entry.name;
  }
}

// What the start asks of the content ships: every page of the manual (the loading screen shows
// one of them at random) and the music of every zone the world's areas name (an area plays its
// zone's clip first).
TEST(ShippedContentTest, TheManualsPagesAndEveryZonesMusicAreShipped) {
  const ShippedContent shipped = ReadShippedContent();
  // The pages run from 0 to 56. D3 pads the number to three digits, so page 7 gives manual007 and
  // the last manual056, which ManualSpriteFormat then turns into an address.
  for (int page = 0; page < 57; ++page) {
    const std::string address = lv::Format(LoadingPanel::ManualSpriteFormat, lv::Format("manual{0:D3}", page));
    EXPECT_TRUE(shipped.addresses.contains(address)) << address;
  }
  // The draw is random, so this is a sample that ties RandomType to the pages just checked: a
  // number outside the shipped range, or another way of writing it, has 200 chances to show up. It
  // stops at the first miss, as the rest would say the same.
  for (int draw = 0; draw < 200; ++draw) {
    const std::string address = lv::Format(LoadingPanel::ManualSpriteFormat, LoadingPanel::RandomType());
    ASSERT_TRUE(shipped.addresses.contains(address)) << address;
  }
  std::ifstream in(MasterdataBundle::SourceTreeFolder().parent_path() / "server" / "areas.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const boost::json::object areas = boost::json::parse(text).as_object();
  std::vector<std::string> zones;
  // Three lists of zones stand at the top of the file, while the others lie inside the maps. A
  // list missing from the file makes the lookup throw, so it cannot drop out of the check unseen.
  for (const char* kind : {"roomZones", "clubZones", "maritalZones"}) {
    for (const auto& zone : areas.at(kind).as_array()) zones.emplace_back(zone.as_string());
  }
  for (const auto& map : areas.at("maps").as_array()) {
    for (const auto& zone : map.at("zones").as_array()) zones.emplace_back(zone.as_string());
  }
  // An areas file with empty lists would leave the last loop with nothing to do and the test
  // green, so a least number is asked for. Zones named in several places count each time.
  ASSERT_GE(zones.size(), 10u);
  for (const std::string& zone : zones) {
    // The zone's name is the clip's name as it stands, so a zone called town needs
    // Assets/QvResources/Audio/bgm/town.mp3.
    EXPECT_TRUE(shipped.addresses.contains("Assets/QvResources/Audio/bgm/" + zone + ".mp3")) << zone;
  }
}

// The board records the client reads are the world's, whose addresses name its content host; the
// other local data files are the shipped ones.
TEST_F(ClientWiringTest, TheBoardRecordsNameTheWorldsMediaOnItsHost) {
  WireClient(environment);
  const std::optional<std::string> boards =
      TextAssets::Loader()->LoadText(InteractableObjectDataContainer::GraphicBoardDataKey);
  ASSERT_TRUE(boards.has_value());
  const auto records = lv::json::Parse<std::vector<GraphicBoardData>>(*boards);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.front().GetConvertUrl(), world->ContentUrl() + "/boards/town.png");
  // The counter-check: a data file other than the board records must come through unchanged, so
  // the text is compared whole with the file in the source tree.
  EXPECT_EQ(TextAssets::Loader()->LoadText("Assets/QvResources/Data/PopularData.json"),
            lv::engine::File::ReadAllText(TextAssets::SourceTreeFolder() / "Data" / "PopularData.json"));
  UnwireClient();
  EXPECT_NE(TextAssets::Loader()->LoadText(InteractableObjectDataContainer::GraphicBoardDataKey), boards)
      << "the shipped records again";
}

// Several of the links checked here lead into objects that the fixture destroys soon after.
// Unwiring must therefore leave null or the defaults behind, and not just mark the client as gone,
// because static code may still ask while the world is being taken down.
TEST_F(ClientWiringTest, UnwiringDropsTheLinksIntoTheEnvironment) {
  WireClient(environment);
  UnwireClient();
  EXPECT_FALSE(GraphicBoardConst::HasPlacementLoader());
  EXPECT_FALSE(RewardSetDisplay::HasDisplay()) << "the reward popups close at once again";
  EXPECT_EQ(NakamaService::client(), nullptr);
  EXPECT_EQ(FirebasePlatform::Installed().identity, nullptr);
  EXPECT_FALSE(FacebookManager::Instance().HasSdk());
  EXPECT_FALSE(GoogleSigninManager::Instance().HasSignIn());
  EXPECT_FALSE(AppleSigninManager::Instance().HasManager());
  EXPECT_EQ(FirebaseAnalyticsManager::Service(), nullptr);
  EXPECT_EQ(VoiceChat::VoiceServiceManager::Service(), nullptr);
  EXPECT_FALSE(MasterdataChecker::GetMasterdataVersion(Config::ApplicationVersion(), Config::ServerString()).hash);
  EXPECT_FALSE(MainGameMessageState::HasForwarder());
  // Current still gives an object after the unwiring, as it returns a reference. The cast yields
  // null when that object is not the client's, which is how the return to the defaults is seen.
  EXPECT_EQ(dynamic_cast<const ClientNavigatorFeatures*>(&NavigatorFeatures::Current()), nullptr)
      << "the navigator's defaults again";
  EXPECT_FALSE(SceneNavigator::HasRestartStep(SceneNavigator::kForceLeaveAndDisconnect));
  EXPECT_FALSE(SceneNavigator::HasRestartStep(SceneNavigator::kResetClubRoomEditorInfo));
  EXPECT_FALSE(static_cast<bool>(MatchDispatchTables::GetEditingRoomReceiver()));
  EXPECT_EQ(Profile::UserProfileScene::RegisteredComponentCount(), 0u) << "the profile's fields";
}

}  // namespace
}  // namespace Lumaville::client_wiring_test

namespace Lumaville::client_wiring_test {
namespace {

// One event the client raises for whoever listens, as the running client holds it after the wiring.
struct WalkedEvent {
  const char* name;  // Owner::Member, as the header declares it
  // A function and not a number, so the count is taken when the test asks and not when the list is
  // built.
  std::function<std::size_t()> subscribers;
  // Where its subscriber adds itself when that one starts later than the wiring ("" : the
  // composition root subscribes).
  const char* laterSubscriber;
};

// The returned function keeps a reference to the event, not a copy, so it sees later subscribers
// too and is valid as long as the event lives. The events of the wallet and the stamina are
// reached through PlayerHub, so a list built before its reset should not be used after it.
template <class... Args>
std::function<std::size_t()> CountOf(const lv::Event<Args...>& event) {
  return [&event] { return event.Count(); };
}

// Every process-wide event of the client and the events of the player's state, with who listens.
std::vector<WalkedEvent> ClientEvents() {
  // An entry with an empty last field must have a subscriber as soon as the wiring is done; one
  // with a path is judged by that source's text, because its subscriber comes with a feature that
  // the test does not start. Some events are static members and others are reached through a
  // static function, hence the brackets in some rows. A new process-wide event in a header needs a
  // row here, or the test that scans the headers fails.
  return {
      {"SocialEvents::OnToast", CountOf(SocialEvents::OnToast), ""},
      {"SocialEvents::OnLocalCharacterPopImage", CountOf(SocialEvents::OnLocalCharacterPopImage), ""},
      {"SocialEvents::OnAnalyticsEvent", CountOf(SocialEvents::OnAnalyticsEvent), ""},
      {"RewardSetDisplay::OnBaseLevelUp", CountOf(RewardSetDisplay::OnBaseLevelUp()), ""},
      {"RewardSetDisplay::OnJobLevelUp", CountOf(RewardSetDisplay::OnJobLevelUp()), ""},
      {"TMP_DropdownCustom::OnHoldTargetMade", CountOf(TMP_DropdownCustom::OnHoldTargetMade()), ""},
      {"PlayerRewardCount::OnDailyReset", CountOf(PlayerRewardCount::OnDailyReset), ""},
      {"NakamaSocket::OnSocketCreated", CountOf(NakamaSocket::OnSocketCreated()),
       "src/net/realtime/network_service_facade.cpp"},
      {"SegmentSpawner::OnCompleteFurnituresSetup", CountOf(SegmentSpawner::OnCompleteFurnituresSetup),
       "src/quest/quest_manager.cpp"},
      {"BeginnerGuideEvents::ClickButtonGuide", CountOf(BeginnerGuideEvents::ClickButtonGuide()),
       "src/dialog/ui_guide_popup.cpp"},
      {"BeginnerGuideEvents::ClickObjectGuide", CountOf(BeginnerGuideEvents::ClickObjectGuide()),
       "src/dialog/object_guide.cpp"},
      {"NetworkEnvironment::OnExternalGameErrorPopup", CountOf(NetworkEnvironment::OnExternalGameErrorPopup()),
       "src/games/party/external_game_root.cpp"},
      {"FriendRequest::FriendAddedBadge", CountOf(CommunityUI::FriendRequest::FriendAddedBadge()),
       "src/social/community/community_menu.cpp"},
      {"ChatMessageManager::OnPromoteDemote", CountOf(ChatMessageManager::OnPromoteDemote),
       "src/social/club/club_panel.cpp"},
      {"ChatMessageManager::OnKick", CountOf(ChatMessageManager::OnKick), "src/social/club/club_manager.cpp"},
      {"MainScenePause::OnPauseCallback", CountOf(MainScenePause::OnPauseCallback()),
       "src/games/arcade/arcade_external_game_manager.cpp"},
      {"MainGameMatchManager::OnJoinMatch", CountOf(MainGameMatchManager::OnJoinMatch), "src/app/hud/ui_main_game.cpp"},
      {"MainGameMatchManager::OnLeaveMatchSuccess", CountOf(MainGameMatchManager::OnLeaveMatchSuccess),
       "src/social/club/club_manager.cpp"},
      {"CameraMode::OnCapturePhoto", CountOf(CameraMode::OnCapturePhoto()), "src/quest/selfie_quest_controller.cpp"},
      {"PlayerClubInfo::OnDailyReset", CountOf(PlayerClubInfo::OnDailyReset), "src/social/club/club_manager.cpp"},
      {"PlayerData::OnFinishUpdatePlayerInfo", CountOf(PlayerData::OnFinishUpdatePlayerInfo),
       "src/quest/quest_manager.cpp"},
      // The player's state.
      {"Wallet::OnWalletUpdate", CountOf(PlayerHub::Wallet().OnWalletUpdate), "src/app/hud/ui_main_game.cpp"},
      {"Stamina::OnUpdate", CountOf(PlayerHub::Stamina().OnUpdate), "src/ui/widgets/small_widgets.cpp"},
      {"Stamina::OnStaminaFullNoticeDue", CountOf(PlayerHub::Stamina().OnStaminaFullNoticeDue), ""},
      {"Stamina::OnStaminaFullNoticeCancelled", CountOf(PlayerHub::Stamina().OnStaminaFullNoticeCancelled), ""},
      {"PlayerInventory::OnInventoryUpdated", CountOf(PlayerData::Inventory.OnInventoryUpdated),
       "src/mail/noti_point_controller.cpp"},
      {"PlayerInventory::OnBagItemSeen", CountOf(PlayerData::Inventory.OnBagItemSeen),
       "src/mail/noti_point_controller.cpp"},
      {"PlayerInventory::OnBagItemsRebuilt", CountOf(PlayerData::Inventory.OnBagItemsRebuilt),
       "src/mail/noti_point_controller.cpp"},
      {"LevelAndExp::OnUnlockedCareersChanged", CountOf(PlayerData::LevelAndExp.OnUnlockedCareersChanged),
       "src/mail/noti_point_controller.cpp"},
  };
}

// The member's name, after the owner.
std::string MemberOf(const std::string& name) { return name.substr(name.rfind("::") + 2); }

TEST_F(ClientWiringTest, EveryEventOfTheClientHasASubscriberInTheRunningClient) {
  WireClient(environment);
  std::vector<std::string> unheard;
  for (const WalkedEvent& event : ClientEvents()) {
    const std::string later = event.laterSubscriber;
    if (later.empty()) {
      if (event.subscribers() == 0) unheard.push_back(event.name);
      continue;
    }
    // A subscriber that starts with its feature: the named source adds itself to the event.
    const std::string text = lv::engine::File::ReadAllText(SourceTree::Path(later));
    // For ChatMessageManager::OnKick the last :: is at 18, so the name is cut from 20 and OnKick
    // is left. The owner is dropped because a source may write it in another way, or leave it out
    // inside the class itself.
    const std::string member = MemberOf(event.name);
    // Two spellings count as subscribing, Add( and +=, each with optional brackets after the name
    // for events reached through a function. OnKick += and ClickButtonGuide().Add( both match,
    // while an Invoke does not. Spaces and line breaks around the dot are allowed, as \s covers
    // both.
    const std::regex adds(member + R"((\(\))?\s*\.\s*Add\(|)" + member + R"((\(\))?\s*\+=)");
    if (!std::regex_search(text, adds)) unheard.push_back(std::string(event.name) + " (not in " + later + ")");
  }
  EXPECT_TRUE(unheard.empty()) << "raised for no one: " << ::testing::PrintToString(unheard);
}

TEST_F(ClientWiringTest, TheWalkCoversEveryProcessWideEventTheClientDeclares) {
  std::set<std::string> walked;
  for (const WalkedEvent& event : ClientEvents()) walked.insert(MemberOf(event.name));
  // A static event member, or a static accessor of one, at the class's own level.
  const std::regex declared(R"(^  static (inline )?lv::Event<[^;{]*>&? (\w+)\s*[;(])");
  std::vector<std::string> missing;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceTree::Path("src"))) {
    if (entry.path().extension() != ".hpp") continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch match;
      if (std::regex_search(line, match, declared) && !walked.count(match[2].str())) {
        missing.push_back(entry.path().filename().string() + ": " + match[2].str());
      }
    }
  }
  EXPECT_TRUE(missing.empty()) << "events the walk does not name: " << ::testing::PrintToString(missing);
}

TEST_F(ClientWiringTest, TheSocialToastsReachThePlayersToastsAndItsEventsTheAnalytics) {
  WireClient(environment);
  // The count before is the base for everything below, so notices already in the list do no harm.
  // With 3 of them the two toasts make 5 and stand at 3 and 4, in the order they were raised.
  const std::size_t before = NavigatorState::Notices().size();
  const struct { const char* raised; } toasts[] = {{"Friend request sent to Ann"}, {"Friend removed"}};
  for (const auto& toast : toasts) SocialEvents::OnToast.Invoke(toast.raised);
  ASSERT_EQ(NavigatorState::Notices().size(), before + 2);
  EXPECT_EQ(NavigatorState::Notices()[before].text, "Friend request sent to Ann");
  EXPECT_FALSE(NavigatorState::Notices()[before].isReward);
  EXPECT_EQ(NavigatorState::Notices()[before + 1].text, "Friend removed");
  SocialEvents::OnAnalyticsEvent.Invoke("AddFriend");
  EXPECT_EQ(analytics.EventsNamed("AddFriend").size(), 1u);

  UnwireClient();
  // Raising the event with the client unwired must add nothing: the count stays, and no subscriber
  // of the client is left that would reach into objects the fixture is about to destroy.
  SocialEvents::OnToast.Invoke("after the client went");
  EXPECT_EQ(NavigatorState::Notices().size(), before + 2) << "the unwired client no longer listens";
}

}  // namespace
}  // namespace Lumaville::client_wiring_test
