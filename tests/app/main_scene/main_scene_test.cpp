// The main scene against the embedded world, as the client runs it: its numbered steps with their
// loading labels after the title, the start-up prompts in order with their skips, the daily login
// reward claimed once and offered again after the world's daily reset, the stops of the start-up
// (a database that does not load, an account pending deletion), the game start's answer, the
// main-game messages, and pausing and resuming from each message.
#include <gtest/gtest.h>

#include "event/login/reward_manager.hpp"
#include "mail/noti_point_controller.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_scene/check_prompt_game_start.hpp"
#include "ui/navigation/image_fader.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "app/main_scene/handle_on_pause.hpp"
#include "town/main_scene_pause.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "app/main_scene/resume_handle.hpp"
#include "app/main_scene/state_controller.hpp"
#include "world/match/main_game_match_manager.hpp"
#include "app/hud/ui_main_game.hpp"
#include "app/detail/small_buttons.hpp"
#include "engine/ui/button.hpp"
#include "engine/camera.hpp"
#include "engine/tags.hpp"
#include "engine/input.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/joystick.hpp"
#include "world/camera_follow.hpp"
#include "world/input/character_control_panel.hpp"
#include "world/input/character_radar.hpp"
#include "world/input/joy_stick_input.hpp"
#include "world/input/raycast_controller.hpp"
#include "world/level/level_controller.hpp"
#include "world/level/segment.hpp"
#include "world/travel_controller.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_control.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"
#include "social/community/friend_suggestion.hpp"
#include "data/reward_data_container.hpp"
#include "engine/application.hpp"
#include "minigame/selfie_area.hpp"
#include "net/realtime/network_service.hpp"
#include "player/activity_records.hpp"
#include "player/player_data.hpp"
#include "quest/quest_manager.hpp"
#include "dialog/tutorial_controller.hpp"
#include "dialog/tutorial_panel_canvas.hpp"
#include "engine/ui/canvas.hpp"
#include "../road_fixture.hpp"
#include "services/gameserver/server_api.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "driver/client_road.hpp"
#include "app/client_wiring.hpp"
#include "server/local_world.hpp"
#include "app/device_environment.hpp"

namespace Lumaville::main_scene_test {
namespace {

namespace gs = lv::services::gameserver;
using Step = MainGameController::eProcessStep;

// Each case runs against the world in the process and against the same world served on a
// loopback gateway, so that the two transports cannot differ unnoticed.
class MainSceneTest : public test::ClientRunFixture, public testing::WithParamInterface<bool> {
 protected:
  MainSceneTest() {
    overNetwork = GetParam();
    // Long sessions: a test moves the world's clock a day on.
    world->Server().SetTokenLifetimes(7 * 24 * 3600, 30 * 24 * 3600);
  }
  // With holdScreens the prompts' screens stay open (the rest of the road is answered); a test's
  // own answer runs first when set.
  void Observe() override {
    if (!view) return;
    view->Poll();
    if (view->AnswerPopup(reader)) return;
    if (answerScreen && answerScreen()) return;
    if (holdScreens && PromptScreenOnTop()) return;
    road->AnswerQuestion(reader);
  }
  static bool PromptScreenOnTop() {
    SceneNavigator* navigator = SceneNavigator::GetExitInstance();
    if (navigator == nullptr || navigator->IsStackEmpty()) return false;
    const Node top = navigator->GetCurrentNode().node;
    return top == Node::NoticeBanner || top == Node::DailyTarot || top == Node::FriendSuggestion;
  }
  // A completed start; the second one of an account when `again`.
  void RunToTheEnd() {
    Start();
    ASSERT_TRUE(RunRoad()) << Lines();
    ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
  }
  void Restart() {
    for (int i = 0; i < 3; ++i) Tick();
    Stop();
    MakeWorld("world");
    world->Server().SetTokenLifetimes(7 * 24 * 3600, 30 * 24 * 3600);
  }
  void WritePlayerRecord(const std::string& record) {
    std::vector<gs::StorageObjectWrite> writes(1);
    writes[0].Collection = std::string(PlayerData::playerInfoCollectionId);
    writes[0].Key = std::string(PlayerData::playerInfoKeyId);
    writes[0].Value = record;
    world->Server().AdminWriteStorage(NetworkService::GetMainPlayerUserId(), writes);
  }
  static bool CheckPromptGameStartRan(ePromptState state) {
    const auto& steps = CheckPromptGameStart::StartedSteps();
    return std::find(steps.begin(), steps.end(), state) != steps.end();
  }
  std::vector<std::string> Starting(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const auto& line : lines) {
      if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
    }
    return found;
  }
  bool holdScreens = false;
  std::function<bool()> answerScreen;
};

TEST_P(MainSceneTest, TheStepsShowTheirLoadingLabelsAndThePromptsRunInOrderToTheEnd) {
  RunToTheEnd();
  // The labels: one a step, the database's containers between 13% and 20%.
  const std::vector<std::string> labels = Starting("Loading: Loading ");
  const std::vector<std::string> steps = {"0%",  "7%",  "13%", "20%", "27%", "40%", "47%", "53%",
                                          "60%", "67%", "73%", "80%", "87%", "93%", "100%"};
  auto at = labels.begin();
  for (const std::string& step : steps) {
    at = std::find(at, labels.end(), step);
    ASSERT_NE(at, labels.end()) << step << " in order among\n" << Lines();
  }
  EXPECT_GT(labels.size(), steps.size()) << "the database reports its containers";
  // The start-up events, in order.
  const std::vector<std::string> values = InitializeValues();
  const auto maingame = std::find(values.begin(), values.end(), "MaingameScene");
  const auto prompts = std::find(values.begin(), values.end(), "CheckPromptGameStart");
  const auto end = std::find(values.begin(), values.end(), "EndPromptGameStart");
  EXPECT_TRUE(maingame < prompts && prompts < end && end != values.end());
  // Every prompt of a first-time player of level 1, in the chain's order.
  EXPECT_EQ(Starting("Prompt: "),
            (std::vector<std::string>{"ResetPlayerTime", "Notice", "DailyTarot", "FriendSuggestion", "ShowMainUi",
                                      "TutorialUiCheck", "LoginReward", "SendPlayGame", "TutorialCostumeGuideCheck",
                                      "TutorialBuildGuideCheck", "TutorialMallTravelGuideCheck", "CheckWork",
                                      "SetFirstSelfieSpot", "NoticeOnline"}));
  EXPECT_TRUE(Printed("Notice banners: [close]")) << Lines();
  EXPECT_TRUE(Printed("Daily tarot: [close]")) << Lines();
  // The costume guide of a new player gave its chair: its gift's quest was claimed at the world.
  EXPECT_TRUE(PrintedStart("Tutorial Costume Guide ttrcsg0001:")) << Lines();
  EXPECT_TRUE(WaitFor([] { return QuestManager::Instance().IsFinished("qss0216"); })) << Lines();
  EXPECT_EQ(PlayerData::Inventory.GetItemAmount("fis00001__"), 1);
  EXPECT_TRUE(TutorialPanel::CheckTutorialFirstTime(TutorialKey::Tutorial_Reward));
  // The tutorial was drawn on the navigator canvas, above its screens.
  ASSERT_NE(TutorialPanel::Canvas(), nullptr);
  EXPECT_EQ(TutorialPanel::Canvas()->canvas->sortingOrder(), TutorialPanel::OverlaySortingOrder);
  EXPECT_FALSE(PrintedStart("Friend suggestion:")) << "a player of level 1 is not offered friends";
  EXPECT_TRUE(Printed("Toast: Mint x 100")) << "the daily reward's first day: " << Lines();
  // After the game start's merge the login boards' kinds and the reward badge were made: a first
  // week's board has its first entry to claim.
  const std::vector<std::string>& kinds = RewardManager::Instance().GetClaimableRewardTypeList();
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), "Weekly"), kinds.end());
  EXPECT_TRUE(NotiPointController::Instance().HasNotificationNow(NotiCategory::reward));
  MainGameController* controller = MainGameController::Instance();
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->IsInitialized());
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Playing);
  EXPECT_FALSE(ResumeHandle::IsResumeOnMaingamePrompt()) << "the chain's end drops its resume";
  EXPECT_EQ(SelfieArea::ActiveSelfieFurnitureIds(),
            (std::vector<std::string>{"5e1f1e10-0000-4000-8000-000000000001", "5e1f1e10-0000-4000-8000-000000000002",
                                      "5e1f1e10-0000-4000-8000-000000000003"}))
      << "the town's selfie points, active every hour";
  // The match module's first travel took the player into the own room.
  ASSERT_NE(controller->GetModuleController().GetMainGameMatchManager(), nullptr);
  EXPECT_FALSE(controller->GetModuleController().GetMainGameMatchManager()->currentMatchId.empty());
  EXPECT_EQ(TravelController::CurrentZoneId().rfind(TravelController::kMyRoomZonePrefix, 0), 0u)
      << TravelController::CurrentZoneId();
  EXPECT_EQ(TravelController::CurrentOwnerId(), PlayerData::UserId);
  // The local player's character of the "PlayerV2" template stands at the room's spawn point 1 on
  // its walking surface, wearing the player's look.
  PlayerCharacter* me = controller->GetModuleController().CharacterManager().MainCharacter();
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(me->TemplateName(), "PlayerV2");
  EXPECT_EQ(me->Position(), lv::engine::Vector3(0, 0, -3));
  EXPECT_TRUE(me->Control()->characterMoveController.IsOnNavMesh());
  ASSERT_TRUE(me->Animator()->CurrentAvatarData().has_value());
  // The skin is built from the content on the workers, and may end after the start-up.
  EXPECT_TRUE(WaitFor([me] { return me->Animator()->IsAvatarShown(); })) << "its skin was built";
  // Touch and camera on the placed character: the scene's tap controller casts from the follow
  // camera, which follows the character in the segment whose camera control takes the world's
  // touches; the HUD's joystick walks the character and its radar feeds the interaction panel.
  ASSERT_NE(RaycastController::Instance(), nullptr);
  CameraFollow* follow = controller->GetCameraFollow();
  ASSERT_NE(follow, nullptr);
  EXPECT_EQ(follow->Player, me);
  EXPECT_EQ(follow->Target(), me->transform());
  EXPECT_EQ(lv::engine::Camera::main(), follow->mainCamera);
  Segment* segment = controller->GetModuleController().LevelController().CurrentSegment();
  ASSERT_NE(segment, nullptr);
  EXPECT_EQ(follow->CurrentSegment(), segment);
  EXPECT_EQ(RaycastController::GetCamera(), segment->cameraControl);
  UiMainGame* hud = UiMainGame::Current();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(hud->characterControlPanel);
  EXPECT_EQ(hud->characterControlPanel->character.Get(), me);
  EXPECT_EQ(hud->characterControlPanel->joyStickInput->characterControl.Get(), me->Control());
  EXPECT_NE(hud->characterControlPanel->joyStickInput->joyStick.Get(), nullptr) << "the joystick from its template";
  EXPECT_TRUE(static_cast<bool>(me->radar->OnRadarUpdate)) << "the panel hears the radar";
  EXPECT_TRUE(me->gameObject()->CompareTag(lv::engine::Tags::Player));
  EXPECT_EQ(hud->uiMainGameCanvas->worldCamera(), follow->UICamera);
  // The HUD's wardrobe button opens the wardrobe over the scene: the view names the top screen.
  GoToNavigationNodeButton* wardrobe = nullptr;
  for (GoToNavigationNodeButton* button : lv::engine::Object::FindObjectsOfType<GoToNavigationNodeButton>(true)) {
    if (button->node == Node::Costume && button->button) wardrobe = button;
  }
  ASSERT_NE(wardrobe, nullptr);
  wardrobe->button->onClick.Invoke();
  EXPECT_TRUE(WaitFor([this] { return Printed("Node: Costume"); })) << Lines();
}

TEST_P(MainSceneTest, TheDailyRewardIsClaimedOnceADayAndTheDoneScreensAreSkipped) {
  RunToTheEnd();
  ASSERT_TRUE(Printed("Toast: Mint x 100")) << Lines();
  // Drawn today and a player of level 10 who skips the friend suggestion for today.
  WritePlayerRecord(R"({"baseLevel": {"level": 10, "exp": 0}, "rewardCount": {"drawTarot": 1},
                        "activities": {"dailyRewards": {"rwd00001": {"number": 1, "claimed": 1}}},
                        "resetTimer": "2099-01-01T00:00:00+07:00"})");
  Restart();
  // The player skips the friend suggestion for today.
  answerScreen = [] {
    SceneNavigator* navigator = SceneNavigator::GetExitInstance();
    if (navigator == nullptr || navigator->IsStackEmpty() || navigator->GetCurrentNode().node != Node::FriendSuggestion) {
      return false;
    }
    auto* suggestion = navigator->GetCurrentNode().GetSceneRootComponent<FriendSuggestion>();
    if (suggestion == nullptr) return false;
    suggestion->Close(true);
    return true;
  };
  RunToTheEnd();
  EXPECT_FALSE(Printed("Daily tarot: [close]")) << "drawn today: " << Lines();
  EXPECT_TRUE(CheckPromptGameStartRan(ePromptState::FriendSuggestion));
  answerScreen = nullptr;
  EXPECT_FALSE(PrintedStart("Toast: Mint")) << "claimed today: " << Lines();
  EXPECT_TRUE(FriendSuggestion::IsSkippedDisplay());

  // The next day the board offers its second reward; the skip has run out.
  WritePlayerRecord(R"({"baseLevel": {"level": 10, "exp": 0}, "rewardCount": {"drawTarot": 1},
                        "activities": {"dailyRewards": {"rwd00001": {"number": 1, "claimed": 1}}},
                        "resetTimer": "2000-01-01T00:00:00+07:00"})");
  Restart();
  const std::int64_t tomorrow = static_cast<std::int64_t>(std::time(nullptr)) + 24 * 3600;
  world->Server().SetClock([tomorrow] { return tomorrow; });
  RunToTheEnd();
  EXPECT_TRUE(Printed("Toast: Mint x 200")) << Lines();
  EXPECT_TRUE(Printed("Friend suggestion: [close] [skip today]")) << "the skip ends at the daily reset: " << Lines();
  const auto progress = PlayerData::Activities()->GetRewardProgress(RewardDataContainer::BoardIdDaily);
  EXPECT_EQ(progress->Number, 2);
  EXPECT_EQ(progress->Claimed, 1);
}

TEST_P(MainSceneTest, AnAccountPendingDeletionStopsAfterThePlayerWithAPopupThatRestarts) {
  RunToTheEnd();
  const std::string name = PlayerData::Name;
  WritePlayerRecord(R"({"toBeDeleteAt": "2027-01-05T10:30:00+07:00"})");
  Restart();
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  EXPECT_EQ(MainGameController::StartupOutcome(), false) << Lines();
  ASSERT_NE(MainGameController::Instance(), nullptr);
  EXPECT_EQ(MainGameController::Instance()->CurrentStep(), Step::LoadPlayerData);
  EXPECT_FLOAT_EQ(MainGameController::initializePercent(), 3.0f / 15.0f);
  EXPECT_TRUE(PrintedStart("Popup: Account pending deletion | The account of " + name + " is scheduled for deletion on "))
      << Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Prompt: ", 0) == 0; }),
            0)
      << "no prompt runs";
  // Its button restarts the game.
  ASSERT_TRUE(WaitFor([] { return SceneNavigator::Instance()->IsRestarting() || MainGameController::Instance() == nullptr; }));
}

TEST_P(MainSceneTest, ADatabaseThatDoesNotLoadStopsTheStartUpAtItsStep) {
  // The main scene straight after the wiring, with no one signed in: the database cannot read.
  environment = EnvironmentOf(world->Services(), *device, &analytics);
  WireClient(environment);
  view = std::make_unique<ClientTextView>(Scenes(), [this](const std::string& line) { lines.push_back(line); });
  road = std::make_unique<ClientRoad>([this](const std::string& line) { lines.push_back(line); });
  MainGameController::SendMainGameMessage(MainGameMessage::Panel);
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Playing) << "no main scene: nothing changes";
  Scenes().LoadScene("MainGame");
  ASSERT_TRUE(WaitFor([] { return MainGameController::StartupOutcome().has_value(); })) << Lines();
  EXPECT_EQ(MainGameController::StartupOutcome(), false);
  EXPECT_EQ(MainGameController::Instance()->CurrentStep(), Step::DatabaseInit);
  EXPECT_TRUE(PrintedStart("Popup: ")) << "the database's own restart popup: " << Lines();
  EXPECT_TRUE(CheckPromptGameStart::StartedSteps().empty());
  Scenes().RegisterScene("Exit", [](lv::engine::Scene&) {});
  Scenes().LoadScene("Exit");
  Ticks(3);
  view.reset();
  road.reset();
  UnwireClient();
}

TEST_P(MainSceneTest, TheGameStartsAnswerIsMergedAndAnEmptyOneChangesNothing) {
  RunToTheEnd();
  WritePlayerRecord(R"({"profile": {"description": "merged"}})");
  auto merged = MainGameController::SyncInitialGameData();
  ASSERT_TRUE(WaitFor([&merged] { return merged.IsCompleted(); }));
  EXPECT_EQ(PlayerData::PlayerInfo.Profile.Description, "merged");

  gs::Fault fault;
  fault.code = 3;  // not retried
  fault.times = -1;
  world->Server().InjectFault(gs::RpcOperation("trigger_game_start"), fault);
  WritePlayerRecord(R"({"profile": {"description": "not read"}})");
  auto empty = MainGameController::SyncInitialGameData();
  ASSERT_TRUE(WaitFor([&empty] { return empty.IsCompleted(); }));
  EXPECT_FALSE(empty.IsFaulted());
  EXPECT_EQ(PlayerData::PlayerInfo.Profile.Description, "merged");
  world->Server().ClearFaults();
}

TEST_P(MainSceneTest, MessagesReachTheMainSceneOnceAndNothingAfterItIsGone) {
  RunToTheEnd();
  MainGameController::SendMainGameMessage(MainGameMessage::Panel);
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Panel);
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Panel);
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Panel);
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Playing);
  Scenes().RegisterScene("Exit", [](lv::engine::Scene&) {});
  Scenes().LoadScene("Exit");
  Ticks(3);
  EXPECT_EQ(MainGameController::Instance(), nullptr);
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Error);
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Playing) << "the main scene is gone";
}

// Going to the background and back from each message: the pause closes the socket behind the
// alpha overlay; the resume tidies, asks with the "resume" popup (answered by its "ok") and
// reconnects; it always ends with the overlay hidden and the pause state cleared.
TEST_P(MainSceneTest, PauseAndResumeFromEachMessage) {
  RunToTheEnd();
  const std::string resumeText = LocalizationSystem::GetText("resume");
  enum class Setup { None, Setting, ExternalGame, ThrowingCallback };
  struct Case {
    const char* name;
    MainGameMessage message;
    Setup setup;
    bool popup;           // the return-to-game popup is asked
    bool socketClosed;    // the pause closed the socket
    bool workBoardOpens;  // the work board is open after the resume
  };
  const Case cases[] = {
      {"playing", MainGameMessage::Playing, Setup::None, true, true, false},
      {"in a panel", MainGameMessage::Panel, Setup::None, true, true, false},
      {"working", MainGameMessage::Working, Setup::None, true, true, true},
      {"a finished segment load", MainGameMessage::FinishLoadingSegment, Setup::None, true, true, false},
      {"a segment load that never finishes", MainGameMessage::LoadingSegment, Setup::None, true, true, false},
      {"a message without an entry", MainGameMessage::Unknown, Setup::None, true, true, false},
      {"the error state", MainGameMessage::Error, Setup::None, false, false, false},
      {"the settings open", MainGameMessage::Panel, Setup::Setting, false, false, false},
      {"an external game", MainGameMessage::Playing, Setup::ExternalGame, false, false, false},
      {"a pause callback that throws", MainGameMessage::Playing, Setup::ThrowingCallback, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    if (c.setup == Setup::Setting) {
      SceneNavigator::Instance()->GoTo(Node::Setting);
      Ticks(2);
    }
    if (c.setup == Setup::ExternalGame) MatchPlayerManager::gameMode = GameMode::ExternalGame;
    lv::ScopedConnection thrower;
    if (c.setup == Setup::ThrowingCallback) {
      thrower = MainScenePause::OnPauseCallback().Add([] { throw std::runtime_error("an arcade game that is gone"); });
    }
    MainGameController::SendMainGameMessage(c.message);
    ASSERT_EQ(MainGameMessageState::CurrentMessage(), c.message);
    HandleOnPause* pause = MainGameController::Instance()->GetHandleOnPause();
    ASSERT_NE(pause, nullptr);
    lv::engine::Application::SendPause(true);
    ASSERT_TRUE(WaitFor([pause] { return pause->GetPauseHandle().State() == PauseHandle::PauseState::Paused; }));
    EXPECT_TRUE(NavigatorState::IsAlphaOverlayShown());
    EXPECT_EQ(NetworkService::IsSocketConnected(), !c.socketClosed);
    lv::engine::Application::SendPause(false);
    ASSERT_TRUE(WaitFor([pause] { return !pause->IsPausing() && !pause->IsResuming(); })) << Lines();
    if (c.message == MainGameMessage::Error) {
      // No resume runs: the error's own popup leads on, over the overlay.
      EXPECT_TRUE(NavigatorState::IsAlphaOverlayShown());
      NavigatorState::HideAlphaOverlay();
    }
    ASSERT_TRUE(WaitFor([] { return !NavigatorState::IsAlphaOverlayShown(); })) << Lines();
    EXPECT_EQ(PrintedStart("Popup: " + resumeText), c.popup) << Lines();
    EXPECT_EQ(pause->GetPauseHandle().State(), PauseHandle::PauseState::Idle);
    EXPECT_TRUE(NetworkService::IsSocketConnected()) << "connected again after the resume";
    const bool workBoard = !SceneNavigator::Instance()->IsStackEmpty() &&
                           SceneNavigator::Instance()->GetCurrentNode().node == Node::WorkBoard;
    EXPECT_EQ(workBoard, c.workBoardOpens);
    MatchPlayerManager::gameMode = GameMode::MainGame;
    // Back to the town for the next case.
    while (!SceneNavigator::Instance()->IsStackEmpty() &&
           SceneNavigator::Instance()->GetCurrentNode().nodeType != NodeType::Scene) {
      SceneNavigator::CloseCurrentNode();
      Ticks(2);
    }
    MainGameController::SendMainGameMessage(MainGameMessage::Playing);
  }
}

// The notice banners and the daily tarot open once the main scene's loading screen has gone, so
// the player sees them rather than the loading screen over them.
TEST_P(MainSceneTest, TheBannersAndTheTarotOpenOnceTheLoadingScreenHasGone) {
  holdScreens = true;
  Start();
  const auto opened = [](Node node) {
    SceneNavigator* navigator = SceneNavigator::GetExitInstance();
    return navigator != nullptr && !navigator->IsStackEmpty() && navigator->GetCurrentNode().node == node &&
           navigator->GetCurrentNode().nodeObject != nullptr;
  };
  const auto loading = [] {
    const NavigatorCanvas* canvas = SceneNavigator::Instance()->GetNavigatorCanvas();
    const ImageFader* fader = canvas != nullptr ? canvas->SceneFader() : nullptr;
    return fader != nullptr && fader->loadingObject != nullptr && fader->loadingObject->IsShow();
  };
  ASSERT_TRUE(WaitFor([&opened] { return opened(Node::NoticeBanner); })) << Lines();
  EXPECT_FALSE(loading()) << "the banners under the loading screen";
  SceneNavigator::Instance()->GetCurrentNode().nodeObject->OnClose();
  ASSERT_TRUE(WaitFor([&opened] { return opened(Node::DailyTarot); })) << Lines();
  EXPECT_FALSE(loading()) << "the tarot under the loading screen";
  holdScreens = false;
  ASSERT_TRUE(RunRoad()) << Lines();
  EXPECT_EQ(MainGameController::StartupOutcome(), true) << Lines();
}

// A resume while the prompts wait on the daily tarot runs its step again, and stops the resume
// there without the popup; the chain then goes on when the tarot closes.
TEST_P(MainSceneTest, AResumeDuringAWaitingPromptRunsItAgainWithoutThePopup) {
  holdScreens = true;
  Start();
  ASSERT_TRUE(WaitFor([] {
    SceneNavigator* navigator = SceneNavigator::GetExitInstance();
    return navigator != nullptr && !navigator->IsStackEmpty() && navigator->GetCurrentNode().node == Node::NoticeBanner &&
           navigator->GetCurrentNode().nodeObject != nullptr;
  })) << Lines();
  SceneNavigator::Instance()->GetCurrentNode().nodeObject->OnClose();
  ASSERT_TRUE(WaitFor([] {
    SceneNavigator* navigator = SceneNavigator::GetExitInstance();
    return !navigator->IsStackEmpty() && navigator->GetCurrentNode().node == Node::DailyTarot &&
           navigator->GetCurrentNode().nodeObject != nullptr;
  })) << Lines();
  ASSERT_TRUE(ResumeHandle::IsResumeOnMaingamePrompt());
  const auto tarotRuns = [] {
    const auto& steps = CheckPromptGameStart::StartedSteps();
    return std::count(steps.begin(), steps.end(), ePromptState::DailyTarot);
  };
  ASSERT_EQ(tarotRuns(), 1);
  HandleOnPause* pause = MainGameController::Instance()->GetHandleOnPause();
  lv::engine::Application::SendPause(true);
  ASSERT_TRUE(WaitFor([pause] { return pause->GetPauseHandle().State() == PauseHandle::PauseState::Paused; }));
  EXPECT_TRUE(NetworkService::IsSocketConnected()) << "the prompts have not shown the HUD yet";
  lv::engine::Application::SendPause(false);
  ASSERT_TRUE(WaitFor([pause] { return !pause->IsResuming(); }));
  EXPECT_EQ(tarotRuns(), 2) << "the tarot step ran again";
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
  EXPECT_FALSE(PrintedStart("Popup: " + LocalizationSystem::GetText("resume")));
  // The tarot closes (the one on top, then the one below): the chain moves on once.
  holdScreens = false;
  ASSERT_TRUE(RunRoad()) << Lines();
  EXPECT_EQ(MainGameController::StartupOutcome(), true) << Lines();
  const auto& steps = CheckPromptGameStart::StartedSteps();
  EXPECT_EQ(std::count(steps.begin(), steps.end(), ePromptState::FriendSuggestion), 1) << "no prompt is skipped";
  EXPECT_EQ(std::count(steps.begin(), steps.end(), ePromptState::ShowMainUi), 1);
}

// A click on the floor, fed as the window feeds its pointer, reaches the world past the HUD and
// walks the character to the point under it; a click pressed and released within one frame (a
// quick click of the mouse) walks it as well, and a click on a HUD button does not.
TEST_P(MainSceneTest, AClickOnTheFloorWalksTheCharacterToThePointUnderIt) {
  RunToTheEnd();
  if (HasFatalFailure()) return;
  MainGameController* controller = MainGameController::Instance();
  ASSERT_NE(controller, nullptr);
  PlayerCharacter* me = controller->GetModuleController().CharacterManager().MainCharacter();
  ASSERT_NE(me, nullptr);
  // The start's closing screens and their fades are over.
  ASSERT_TRUE(WaitFor([] { return !NavigatorState::IsLoadingShown() && !NavigatorState::AlertPopup().IsShowing(); }));
  Ticks(60);
  const auto screenPointOf = [](lv::engine::Vector3 world) {
    const lv::engine::Vector3 p = lv::engine::Camera::main()->WorldToScreenPoint(world);
    return lv::engine::Vector2{p.x, p.y};
  };
  // Arrived: near the target and standing still for a few frames.
  lv::engine::Vector3 last = me->Position();
  int still = 0;
  const auto near = [me, &last, &still](lv::engine::Vector3 target) {
    const lv::engine::Vector3 at = me->Position();
    still = at == last ? still + 1 : 0;
    last = at;
    return still >= 5 && std::abs(at.x - target.x) < 0.3f && std::abs(at.z - target.z) < 0.3f;
  };
  struct Case {
    lv::engine::Vector3 target;
    int heldFrames;
  };
  const Case cases[] = {{{2, 0, -1}, 3}, {{-2, 0, 1}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "held " << c.heldFrames << " frames");
    ASSERT_NE(lv::engine::Camera::main(), nullptr);
    const lv::engine::Vector2 at = screenPointOf(c.target);
    lv::engine::InputDriver::Press(at);
    Ticks(c.heldFrames);
    lv::engine::InputDriver::Release(at);
    EXPECT_TRUE(WaitFor([&] { return near(c.target); }))
        << "at " << me->Position().x << ", " << me->Position().z << "\n" << Lines();
  }
  // The HUD's buttons lie over the world: a click on the menu's button opens the menu, one on the
  // wardrobe's button the wardrobe, and the character stays.
  const auto click = [this](const lv::engine::GameObject* target) {
    lv::engine::Vector2 centre;
    if (!lv::engine::ui::EventSystem::ScreenPointOf(target, centre)) return false;
    lv::engine::InputDriver::Press(centre);
    Tick();
    lv::engine::InputDriver::Release(centre);
    Ticks(30);
    return true;
  };
  UiMainGame* hud = UiMainGame::Current();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(hud->openMenuPanelButton);
  const lv::engine::Vector3 before = me->Position();
  ASSERT_TRUE(click(hud->openMenuPanelButton->gameObject()));
  GoToNavigationNodeButton* wardrobe = nullptr;
  for (GoToNavigationNodeButton* button : lv::engine::Object::FindObjectsOfType<GoToNavigationNodeButton>(true)) {
    if (button->node == Node::Costume && button->button) wardrobe = button;
  }
  ASSERT_NE(wardrobe, nullptr);
  ASSERT_TRUE(wardrobe->button->gameObject()->activeInHierarchy()) << "the menu opened";
  ASSERT_TRUE(click(wardrobe->button->gameObject()));
  EXPECT_TRUE(WaitFor([this] { return Printed("Node: Costume"); })) << Lines();
  Ticks(30);
  EXPECT_EQ(me->Position(), before) << "the click went to the button, not to the floor under it";
}

INSTANTIATE_TEST_SUITE_P(Transports, MainSceneTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "OverTheNetwork" : "InProcess");
                         });

}  // namespace
}  // namespace Lumaville::main_scene_test
