// The client's road against the embedded world in a temp data folder, as the application runs
// it: the scenes the composition root registers, from the splash to the main scene, every
// question answered by its default through the script reader, printed by the text view.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "driver/client_road.hpp"
#include "driver/script_actions.hpp"
#include "app/detail/small_buttons.hpp"
#include "app/hud/handle_navigator_button.hpp"
#include "app/hud/ui_main_game.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "driver/client_text_view.hpp"
#include "app/client_wiring.hpp"
#include "app/game_database_app_hooks.hpp"
#include "app/remote_config_manager.hpp"
#include "app/setting_manager.hpp"
#include "content/addressable_helper.hpp"
#include "games/arcade/arcade_launcher_panel.hpp"
#include "content/addressable_update_dependency_cache.hpp"
#include "core/config.hpp"
#include "core/localization_hooks.hpp"
#include "core/navigation_hooks.hpp"
#include "core/restart_event.hpp"
#include "core/time_utils.hpp"
#include "core/account_helper.hpp"
#include "data/game_database.hpp"
#include "data/masterdata_checker.hpp"
#include "services/identity/credential.hpp"
#include "engine/application.hpp"
#include "engine/debug.hpp"
#include "engine/prefab_registry.hpp"
#include "social/profile/user_profile_scene.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/image.hpp"
#include "ui/navigation/image_fader.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "ui/navigation/node.hpp"
#include "net/firebase_service.hpp"
#include "net/nakama_service.hpp"
#include "net/network_environment.hpp"
#include "net/realtime/network_service.hpp"
#include "player/local_save_manager.hpp"
#include "app/road_fixture.hpp"
#include "services/content/content_system.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "app/device_environment.hpp"
#include "server/local_world.hpp"

#include "room/room_manager.hpp"
namespace Lumaville::client_road_test {
namespace {

namespace content = lv::services::content;

// Each case runs against the world in the process and against the same world served on a
// loopback gateway, so that the two transports cannot differ unnoticed.
class ClientRoadTest : public test::ClientRunFixture, public testing::WithParamInterface<bool> {
 protected:
  ClientRoadTest() { overNetwork = GetParam(); }
  // The percentages of the main scene's loading label, in the order printed.
  std::vector<int> MainLoadingPercents() const {
    std::vector<int> percents;
    bool inMainScene = false;
    for (const std::string& line : lines) {
      if (line == "Scene: MainGame") inMainScene = true;
      constexpr std::string_view kLabel = "Loading: Loading ";
      if (!inMainScene || line.rfind(kLabel, 0) != 0) continue;
      percents.push_back(std::atoi(line.c_str() + kLabel.size()));
    }
    return percents;
  }
  // The start loads and drops some bundles more than once (the data bundle's tables, the town's
  // atlas): each is read from its file once a start.
  void ExpectEachBundleReadOnce() const {
    const auto reads = contentSystem->BundleReads();
    EXPECT_FALSE(reads.empty());
    for (const auto& [bundle, times] : reads) EXPECT_EQ(times, 1) << bundle;
  }
  // A load shows its own first value: the label starts at 0 and never goes back.
  void ExpectTheLoadingLabelOnlyRises() const {
    const std::vector<int> percents = MainLoadingPercents();
    ASSERT_FALSE(percents.empty()) << Lines();
    EXPECT_EQ(percents.front(), 0) << Lines();
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end())) << Lines();
  }
};

TEST_P(ClientRoadTest, AFirstRunCreatesTheCharacterAndASecondRunRestoresTheSession) {
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
  EXPECT_TRUE(PrintedStart("Choose the language:")) << Lines();
  EXPECT_TRUE(Printed("> English")) << Lines();
  EXPECT_TRUE(PrintedStart("Terms:")) << Lines();
  EXPECT_TRUE(Printed("> Guest")) << Lines();
  EXPECT_TRUE(Printed("Scene: CreateCharacter")) << Lines();
  EXPECT_TRUE(Printed("Scene: MainGame")) << Lines();
  const std::string name = NetworkService::GetMainPlayerUserName();
  std::string rule;
  EXPECT_TRUE(AccountHelper::IsLegalUsername(name, rule)) << name << ": " << rule;
  EXPECT_TRUE(PrintedStart("Start-up complete: " + name + " signed in, socket connected, ")) << Lines();
  ExpectEachBundleReadOnce();
  for (int i = 0; i < 3; ++i) Tick();  // the posted saves of the tokens

  Stop();
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
  EXPECT_FALSE(PrintedStart("Choose the language:")) << "the language is asked on the first run only";
  EXPECT_FALSE(PrintedStart("Terms:")) << "the terms are asked once";
  EXPECT_FALSE(Printed("Scene: CreateCharacter")) << Lines();
  EXPECT_TRUE(Printed("> Start")) << Lines();
  EXPECT_TRUE(PrintedStart("Start-up complete: " + name + " signed in")) << Lines();
  ExpectEachBundleReadOnce();
}

// The world's game-server state goes between two starts while the client keeps its stores: the
// saved session is refused, the player goes back to the title, signs in again as a guest and
// creates a character, and nothing of the title scene that went is touched afterwards (run under
// the sanitizers).
TEST_P(ClientRoadTest, ASecondStartAfterTheWorldLostItsStateSignsInAgainAndCreatesTheCharacter) {
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
  ExpectTheLoadingLabelOnlyRises();
  for (int i = 0; i < 3; ++i) Tick();  // the posted saves of the tokens
  Stop();
  // The game server's accounts and sessions go; the identity users stay.
  world.reset();
  const std::filesystem::path store = dataDir.Path() / "world" / std::string(LocalWorld::kStoreFileName);
  ASSERT_TRUE(std::filesystem::remove(store));
  for (const char* side : {"-wal", "-shm"}) std::filesystem::remove(store.string() + side);
  MakeWorld("world");

  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
  EXPECT_TRUE(Printed("Scene: CreateCharacter")) << Lines();
  EXPECT_TRUE(PrintedStart("Start-up complete: ")) << Lines();
  ExpectTheLoadingLabelOnlyRises();
  Ticks(30);  // whatever the earlier title left running has its frames
}

// The sign-in popup offers the providers it shows; a script naming one signs in through the
// device's sign-in of that provider, whose account the world's identity service then holds.
class ClientRoadSignInTest : public test::ClientRunFixture, public testing::WithParamInterface<bool> {
 protected:
  ClientRoadSignInTest() { overNetwork = GetParam(); }
  void SignInWith(const std::string& answer, const std::string& shown, std::string_view providerId) {
    std::vector<std::string> script = {"default", "default", "default", answer};
    reader = ScriptReader([script, next = std::size_t{0}](std::string& line) mutable {
      if (next == script.size()) return false;
      line = script[next++];
      return true;
    });
    Start();
    ASSERT_TRUE(RunRoad()) << Lines();
    ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
    EXPECT_TRUE(Printed("Sign in with: [Guest] [Facebook] [Google]")) << Lines();
    EXPECT_TRUE(Printed("> " + shown)) << Lines();
    bool linked = false;
    for (const auto& user : world->Identity().Users()) {
      for (const auto& provider : user.providers) linked = linked || provider.ProviderId == providerId;
    }
    EXPECT_TRUE(linked) << "the identity user holds the provider's account";
  }
};

TEST_P(ClientRoadSignInTest, TheSocialNetworksLoginSignsIn) {
  SignInWith("Facebook", "Facebook", lv::services::identity::ProviderIds::kSocialNetwork);
}

TEST_P(ClientRoadSignInTest, TheDeviceAccountSignsInAndTheAnswerIsReadInAnyCase) {
  SignInWith("google", "Google", lv::services::identity::ProviderIds::kDeviceAccount);
}

// In the main scene the HUD's feature buttons open their screens through the shipped content, as a
// player's taps do: each screen the client builds (a registered template or scene) becomes the top
// node and closes again; the profile button opens the own profile.
TEST_P(ClientRoadTest, TheHudsButtonsOpenTheirScreensInTheRunningClient) {
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
  SceneNavigator* navigator = SceneNavigator::Instance();
  UiMainGame* hud = UiMainGame::Current();
  ASSERT_NE(navigator, nullptr);
  ASSERT_NE(hud, nullptr);
  const auto topIs = [navigator](Node node) {
    if (navigator->IsStackEmpty() || navigator->GetCurrentNode().node != node) return false;
    const NodeData& top = navigator->GetCurrentNode();
    return top.nodeObject != nullptr || top.navigationScene != nullptr;
  };
  const Node start = navigator->GetCurrentNode().node;
  const auto built = [](Node node) {
    const auto entry = std::find_if(NodeTable().begin(), NodeTable().end(), [node](const NodeEntry& e) { return e.node == node; });
    if (entry == NodeTable().end()) return false;
    if (entry->type == NodeType::Panel) return lv::engine::PrefabRegistry::Contains(PanelAddress(node));
    return lv::engine::SceneManager::Current()->IsSceneRegistered(entry->name);
  };
  std::size_t opened = 0;
  for (const auto& ref : hud->HandleNavigatorButtons().featureButtons) {
    GoToNavigationNodeButton* feature = ref.Get();
    if (feature == nullptr || !built(feature->node) || feature->button == nullptr) continue;
    // The sticker book's button waits for the book's release date.
    if (feature->node == Node::StickerBook && Config::StickerBookRelease() > TimeUtils::ClientNowOrOverride()) continue;
    // The club's side buttons show in a club house only; the player starts in its own room.
    if (feature->node == Node::Club || feature->node == Node::GachaClub) continue;
    SCOPED_TRACE(std::string(NodeName(feature->node)));
    // The menu's buttons show once the player opens the menu.
    if (!feature->button->IsActive() && hud->openMenuPanelButton) hud->openMenuPanelButton->Click();
    ASSERT_TRUE(feature->button->Click()) << "the button is shown and usable";
    ASSERT_TRUE(WaitFor([&] { return topIs(feature->node); })) << Lines();
    ++opened;
    navigator->Back();
    ASSERT_TRUE(WaitFor([&] { return !navigator->IsStackEmpty() && navigator->GetCurrentNode().node == start; }));
  }
  EXPECT_GE(opened, 3u) << "the wardrobe, the settings and the photo mode at least";
  // The side column's arcade launcher button opens the launcher panel.
  ArcadesGameLauncherButton* arcade = lv::engine::Object::FindObjectOfType<ArcadesGameLauncherButton>();
  ASSERT_NE(arcade, nullptr);
  ASSERT_TRUE(arcade->openButton->Click());
  ASSERT_TRUE(WaitFor([&] { return topIs(Node::ArcadeGameLauncher); })) << Lines();
  navigator->Back();
  ASSERT_TRUE(WaitFor([&] { return !navigator->IsStackEmpty() && navigator->GetCurrentNode().node == start; }));
  lv::engine::ui::Button* profile = hud->CharacterInfo().openUserProfilePanelButton.Get();
  ASSERT_NE(profile, nullptr);
  profile->Click();
  EXPECT_TRUE(WaitFor([&] { return topIs(Node::UserProfile); })) << Lines();
  EXPECT_NE(navigator->GetCurrentNode().GetSceneRootComponent<Profile::UserProfileScene>(), nullptr);
}

// A name given at the start (the client's --name) names the new character without asking, though
// the script would answer the name's question otherwise.
TEST_P(ClientRoadTest, AGivenNameNamesTheNewCharacterWithoutAsking) {
  reader = ScriptReader([next = 0](std::string& line) mutable {
    // The language, the download, the terms, the sign-in, the gender, the parts, then a name.
    line = next++ < 6 ? "default" : "Scripted";
    return next <= 7;
  });
  Start();
  road->SetName("Nadia");
  ASSERT_TRUE(RunRoad()) << Lines();
  ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
  EXPECT_TRUE(Printed("> Nadia")) << Lines();
  EXPECT_TRUE(PrintedStart("Start-up complete: Nadia signed in")) << Lines();
}

TEST(ClientRoadNameTest, GeneratedNamesFollowTheGamesRule) {
  for (std::uint32_t seed : {0u, 1u, 899999u, 900000u, 4294967295u}) {
    const std::string name = ClientRoad::GeneratedName(seed);
    std::string rule;
    EXPECT_TRUE(AccountHelper::IsLegalUsername(name, rule)) << name << ": " << rule;
  }
}

// Each fault switch of the world stops the road at its alert, short of the main scene: a closed
// server or an old client at an alert whose button leaves the game, an unreachable configuration
// or failing content at one without a button.
TEST_P(ClientRoadTest, TheWorldsFaultSwitchesStopTheRoadAtTheirAlert) {
  struct Case {
    const char* name;
    std::function<void(LocalWorld&)> fault;
    bool quits;  // the alert's default button leaves the game
  };
  const Case cases[] = {
      {"server closed",
       [](LocalWorld& w) {
         WorldServerStatus closed;
         closed.open = false;
         w.SetServerStatus(closed);
       },
       true},
      {"client too old", [](LocalWorld& w) { w.SetMinimumClientVersion("999.0.0"); }, true},
      {"remote configuration unreachable", [](LocalWorld& w) { w.SetRemoteConfigUnreachable(true); }, false},
      {"content failing", [](LocalWorld& w) { w.SetContentDownloadFailing(true); }, false},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeWorld("world" + std::to_string(run++));
    c.fault(*world);
    Start();
    ASSERT_TRUE(RunRoad()) << Lines();
    EXPECT_FALSE(MainGameController::StartupOutcome().has_value()) << Lines();
    EXPECT_FALSE(Printed("Scene: StartGame")) << Lines();
    EXPECT_TRUE(PrintedStart("Popup: ")) << Lines();
    EXPECT_EQ(lv::engine::Application::IsQuitRequested(), c.quits) << Lines();
    Stop();
  }
}

// The road runs the frames of the start-up itself and says how it ended: started, stopped at an
// alert without a button, left by the quit of an alert's button, or out of time.
TEST_P(ClientRoadTest, TheRoadSaysHowTheStartUpEnded) {
  using End = ClientRoad::StartupEnd;
  const auto frame = [this] {
    Loop().Tick(1.0 / 60);
    Observe();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  };
  // The faults first: a completed start keeps the content in the data folder.
  struct Case {
    const char* name;
    std::function<void(LocalWorld&)> fault;
    End end;
  };
  const Case cases[] = {
      {"content failing", [](LocalWorld& w) { w.SetContentDownloadFailing(true); }, End::Stopped},
      {"client too old", [](LocalWorld& w) { w.SetMinimumClientVersion("999.0.0"); }, End::Left},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeWorld("ended" + std::to_string(run++));
    c.fault(*world);
    Start();
    EXPECT_EQ(road->RunStartup(frame, std::chrono::minutes(2), std::chrono::milliseconds(200)), c.end) << Lines();
    Stop();
  }

  MakeWorld("ended-late");
  Start();
  EXPECT_EQ(road->RunStartup(frame, std::chrono::seconds(0), std::chrono::seconds(2)), End::TimedOut) << Lines();
  Stop();

  MakeWorld("ended-started");
  Start();
  EXPECT_EQ(road->RunStartup(frame, std::chrono::minutes(2), std::chrono::seconds(2)), End::Started) << Lines();
  EXPECT_TRUE(PrintedStart("Start-up complete: ")) << Lines();
  Stop();
}

std::string TransportName(const testing::TestParamInfo<bool>& info) {
  return info.param ? "OverTheNetwork" : "InProcess";
}

INSTANTIATE_TEST_SUITE_P(Transports, ClientRoadTest, testing::Bool(), TransportName);
INSTANTIATE_TEST_SUITE_P(Transports, ClientRoadSignInTest, testing::Bool(), TransportName);

}  // namespace
}  // namespace Lumaville::client_road_test

namespace Lumaville::client_road_test {
namespace {

class ClientRoadHudTest : public test::ClientRunFixture, public testing::WithParamInterface<bool> {
 protected:
  ClientRoadHudTest() { overNetwork = GetParam(); }
  // Every start-up question takes its default; after the start-up the answers go to the HUD, and
  // the run goes on until the HUD's questions end.
  void RunHud(std::vector<std::string> after) {
    reader = ScriptReader([this, after, next = std::size_t{0}](std::string& line) mutable {
      line.clear();
      if (!PrintedStart("Start-up complete: ")) return true;
      if (next >= after.size()) return false;
      line = after[next++];
      return true;
    });
    Start();
    ASSERT_TRUE(RunRoad()) << Lines();
    ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
    ASSERT_TRUE(WaitFor([this] { return !road->DrivesHud(); })) << Lines();
  }
};

TEST_P(ClientRoadHudTest, AfterTheStartUpTheHudsButtonsOpenTheirPanelsAndAnEmptyAnswerEndsIt) {
  // The community button, its panel closed, a name not on the HUD, the end.
  RunHud({"Community", "close", "Nowhere", ""});
  if (HasFatalFailure()) return;
  EXPECT_TRUE(PrintedStart("HUD: ")) << Lines();
  EXPECT_NE(Lines().find("[Community]"), std::string::npos) << Lines();
  EXPECT_TRUE(Printed("> Community")) << Lines();
  EXPECT_TRUE(Printed("Community: [close]")) << "the panel opened and ended its opening\n" << Lines();
  EXPECT_TRUE(Printed("> close")) << Lines();
  EXPECT_TRUE(PrintedStart("Not on the HUD: Nowhere (the HUD offers: ")) << Lines();
  EXPECT_TRUE(Printed("> default")) << Lines();
}

TEST_P(ClientRoadHudTest, TheBuildButtonOpensBuildModeInTheOwnRoomAndItsCloseLeavesIt) {
  RunHud({"RoomEditor", "close", ""});
  if (HasFatalFailure()) return;
  EXPECT_NE(Lines().find("[RoomEditor]"), std::string::npos) << "the owner's build button\n" << Lines();
  EXPECT_TRUE(Printed("> RoomEditor")) << Lines();
  // A new player's room has its stored pieces, the spawn point and the two farming plots it comes
  // with, and the player no furniture of the first tab.
  EXPECT_TRUE(Printed("RoomEditor (3/100 pieces, 0 items in the tab): [close]")) << Lines();
  EXPECT_FALSE(RoomManager::IsEditing) << "closing left build mode\n" << Lines();
  EXPECT_TRUE(Printed("> default")) << "the HUD asked again once the editor had gone\n" << Lines();
}

// Leaving the room editor fades the screen out and in again: the HUD is asked for its next button
// only once the fade has cleared, so that nothing is pressed under the cover.
TEST_P(ClientRoadHudTest, BackFromTheRoomEditorTheHudAsksOnceTheFadeHasCleared) {
  const std::vector<std::string> after = {"RoomEditor", "close", "CameraMode", "close", ""};
  std::vector<float> covers;  // the fade's alpha each time an answer after the start-up was asked for
  reader = ScriptReader([this, &after, &covers, next = std::size_t{0}](std::string& line) mutable {
    line.clear();
    if (!PrintedStart("Start-up complete: ")) return true;
    if (next >= after.size()) return false;
    SceneNavigator* navigator = SceneNavigator::GetExitInstance();
    NavigatorCanvas* canvas = navigator != nullptr ? navigator->GetNavigatorCanvas() : nullptr;
    const ImageFader* fader = canvas != nullptr ? canvas->SceneFader() : nullptr;
    const bool shown = fader != nullptr && fader->image != nullptr && fader->image->enabled() &&
                       fader->image->gameObject()->activeInHierarchy();
    covers.push_back(shown ? std::max(fader->Alpha(), fader->IsFading() ? 1.0f : 0.0f) : 0.0f);
    line = after[next++];
    return true;
  });
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
  ASSERT_TRUE(WaitFor([this] { return !road->DrivesHud(); })) << Lines();
  EXPECT_TRUE(Printed("> CameraMode")) << Lines();
  ASSERT_GE(covers.size(), 3u) << Lines();
  EXPECT_EQ(covers[2], 0.0f) << "the HUD asked for the button after the editor under the fade";
}

INSTANTIATE_TEST_SUITE_P(Transports, ClientRoadHudTest, testing::Bool(), TransportName);

}  // namespace
}  // namespace Lumaville::client_road_test

namespace Lumaville::client_road_test {
namespace {

// The HUD with the script's actions, in process: an action that leaves a panel open (the notice
// banners, the sticker book, a conversation) has the next action line run with that panel open,
// and a plain answer closes it.
class ClientRoadActionsTest : public test::ClientRunFixture {
 protected:
  void RunActions(std::vector<std::string> after) {
    Run(ScriptReader([this, after, next = std::size_t{0}](std::string& line) mutable {
      line.clear();
      if (!PrintedStart("Start-up complete: ")) return true;
      if (next >= after.size()) return false;
      line = after[next++];
      return true;
    }));
  }
  void Run(ScriptReader answers) {
    reader = std::move(answers);
    Start();
    actions = std::make_unique<ScriptActions>([this](const std::string& line) { lines.push_back(line); });
    road->SetActions(actions.get());
    ASSERT_TRUE(RunRoad()) << Lines();
    ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
    ASSERT_TRUE(WaitFor([this] { return !road->DrivesHud() && !actions->Busy(); })) << Lines();
  }
  void Stop() override {
    ClientRunFixture::Stop();
    actions.reset();
  }
  std::unique_ptr<ScriptActions> actions;
};

// The sticker book's banner opens the book; the book's claim runs with the book open and pays the
// piece a bought package completed; "close" closes the book, and the banners under it are offered next.
TEST_F(ClientRoadActionsTest, TheStickerBooksBannerOpensTheBookWhoseClaimRunsWithTheBookOpen) {
  RunActions({"package moon002 mpk00004", "banner bnr0004", "stickerbook", "stickerbook stb0001 stp0005",
              "close", "close", ""});
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Printed("Banner bnr0004 opened StickerBook")) << Lines();
  EXPECT_TRUE(Printed("StickerBook: [close]")) << "the book stays open for the next action\n" << Lines();
  EXPECT_TRUE(PrintedStart("Album stb0001: ")) << Lines();
  EXPECT_TRUE(PrintedStart("Claimed stp0005: mint ")) << Lines();
  EXPECT_FALSE(PrintedStart("StickerBook is open")) << Lines();
  EXPECT_TRUE(Printed("> close")) << Lines();
  EXPECT_TRUE(Printed("> default")) << "the HUD asked again once the panels had gone\n" << Lines();
}

// The build guide at the start-up: the room editor's button it points at, tapped, opens the editor,
// a piece placed there runs over the waiting step, and the guide's last step points at that piece;
// the room is saved once the start-up is done.
TEST_F(ClientRoadActionsTest, TheBuildGuidesLastStepPointsAtTheChairPlacedInTheEditorItsButtonOpened) {
  Run(ScriptReader([this, step = 0](std::string& line) mutable {
    line.clear();
    const std::string last = lines.empty() ? std::string() : lines.back();
    if (step == 0 && last.rfind("Tutorial Build Guide ttrbdg0002: ", 0) == 0) {
      line = "tap the guide";
      ++step;
    } else if (step == 1 && last.rfind("Tutorial Build Guide ttrbdg0003: ", 0) == 0) {
      line = "room put fis00001__";
      ++step;
    } else if (PrintedStart("Start-up complete: ")) {
      if (step != 2) return false;
      line = "room save";
      ++step;
    }
    return true;
  }));
  if (HasFatalFailure()) return;
  EXPECT_TRUE(PrintedStart("Tutorial Costume Guide ttrcsg0002: Tap the costume button. [tap the guide] [next guide]"))
      << Lines();
  EXPECT_TRUE(Printed("> RoomEditor")) << Lines();
  EXPECT_TRUE(Printed("Placed in the room: fis00001__")) << Lines();
  EXPECT_TRUE(PrintedStart("Tutorial Build Guide ttrbdg0005: ") && Lines().find("[tap the piece]") != std::string::npos)
      << "the object guide points at the chair\n"
      << Lines();
  EXPECT_TRUE(Printed("> FurniturePrefab(Clone)")) << Lines();
  EXPECT_TRUE(Printed("Room saved")) << Lines();
}

// "leaderboard next" shows the next board of the kind shown; the tournaments, which list one
// board, show it again rather than no board.
TEST_F(ClientRoadActionsTest, TheNextLeaderboardOfAKindOfOneBoardIsThatBoard) {
  RunActions({"leaderboard", "leaderboard next", "close", ""});
  if (HasFatalFailure()) return;
  const auto shown = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("Leaderboard tour0001 (tournament): ", 0) == 0;
  });
  EXPECT_EQ(shown, 2) << Lines();
  EXPECT_FALSE(PrintedStart("The leaderboards show no board")) << Lines();
}

}  // namespace
}  // namespace Lumaville::client_road_test
