// RuDiruDivove's scene as one client follows a game from the world's pushes, on the virtual clock:
// the phase countdown and its timer, the waiting phase's ready report after 1.2 s, a pause inside a
// phase, the refused requests that show no popup, an answer that never comes, the new match's
// revival and bush reset, the seeker's round-end animation, the numbers cleared when play is left,
// the end's return to the lobby (and its death with the scene), the sounds, maps and panel hooks,
// and the lobby on screen with its buttons.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "world/match/match_player_manager.hpp"
#include "core/config.hpp"
#include "core/config_storage.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "core/time_utils.hpp"
#include "data/sfx_data.hpp"
#include "engine/game_object.hpp"
#include "engine/scene_manager.hpp"
#include "engine/screen.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "core/main_game_message.hpp"
#include "data/item_utils.hpp"
#include "games/party/party_game_lobby_sub_info_panel.hpp"
#include "games/party/party_game_lobby_view.hpp"
#include "games/rudirudivove/mtf_bushes.hpp"
#include "games/rudirudivove/mtf_character_manager.hpp"
#include "games/rudirudivove/mtf_characters.hpp"
#include "games/rudirudivove/mtf_game_root.hpp"
#include "games/rudirudivove/mtf_panels.hpp"
#include "games/rudirudivove/mtf_scene.hpp"
#include "games/rudirudivove/mtf_skill_effects.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "player/quest_records.hpp"
#include "services/analytics/local_analytics.hpp"
#include "support/game/local_save_store.hpp"
#include "support/game/screen_layout_check.hpp"
#include "support/log_capture.hpp"
#include "support/temp_data_dir.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui_state/navigator_state.hpp"
#include "support/task_fixture.hpp"
#include "world/handle_join_leave_match.hpp"

namespace Lumaville {
namespace {

// The timer is driven by hand with Update, so it needs no loop or clock. Both callbacks are
// counted because a second completion would run the end of a phase twice.
TEST(MTFTimer, ReportsEachTickThenZeroCompletesOnceAndThenStaysSilent) {
  std::vector<float> reports;
  int completed = 0;
  MTFTimer timer;
  timer.Start(10, [&](float s) { reports.push_back(s); }, [&] { ++completed; });
  for (int i = 0; i < 3; ++i) timer.Update(4);
  // Start reports the full 10 at once, and each step of 4 reports what is left: 6, 2, then -2. The
  // step that passes zero reports twice, first the overshoot and then the 0 it is clamped to, so
  // three updates give five reports.
  EXPECT_EQ(reports, (std::vector<float>{10, 6, 2, -2, 0}));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(timer.currentDuration(), 0);
  timer.Update(4);
  EXPECT_EQ(reports.size(), 5u) << "a completed timer reports nothing more";
  EXPECT_EQ(completed, 1);

  // No update callback: nothing reported, still completes; a set remainder is not reported.
  MTFTimer quiet;
  // The counter is shared with the first timer, so a completion here takes it from 1 to 2.
  // SetDuration replaces the remainder: 0.5 - 0.6 is below zero and completes, while the starting
  // 1 would still have 0.4 left.
  quiet.Start(1, nullptr, [&] { ++completed; });
  quiet.SetDuration(0.5f);
  quiet.Update(0.6f);
  EXPECT_EQ(completed, 2);
}

// Builds the whole game scene for the local player "me" without a world behind it. Tests play the
// world by pushing coded messages in, then read what the client sent, what the hooks reported and
// which lines it printed.
class MTFGameTest : public lv::test::TaskFixture {
 protected:
  // The order matters: the scene manager, item tables, clock and player identity are in place
  // before the scene is built, and the sender and hooks are attached before the join so that
  // nothing the join sends or reports is missed.
  MTFGameTest() {
    scenes.emplace(loop_);
    // The reward screen's cards and rows take their tier colours from the item tables.
    ItemUtils::InitValues();
    TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2026-12-30T12:00:00+07:00"));
    PlayerData::UserId = "me";
    PlayerData::Name = "Albina";
    // The local player is not in this list. These names are what the printed lines use for the
    // others, as in "Cleo used skill0003", while the local player appears there as "you".
    HandleJoinLeaveMatch::SetPlayerPresences({{"you", "Bruno"}, {"them", "Cleo"}, {"host", "Hana"}});
    MatchPlayerManager::gameMode = GameMode::ExternalGame;
    PartyGame::RuDiruDivove::MTFScene::RegisterTemplates();
    root = MTFGameRoot::BuildSceneObjects();
    PartyGameMatchData match;
    match.matchId = "m1";
    match.meta.hostUserId = "host";
    root->SetMatchData(match);
    // Outgoing requests end in this list instead of on a network, in sending order. Tests count
    // them by code and read the last payload from the back.
    root->sender = [this](std::int64_t code, const std::string& payload) { sent.emplace_back(code, payload); };
    root->hooks.parseCountdown = [this](float s) { countdown = s; };
    root->hooks.rankingMarkAlive = [this](const std::string& id) { alive.push_back(id); };
    root->hooks.rankingMarkDisconnected = [this](const std::vector<std::string>& ids) { disconnected = ids; };
    root->hooks.rankingGenerate = [this](const std::vector<MTFPlayerRuntimeInfo>& records) { rows = records.size(); };
    // The join makes the later checks of a joined client hold, such as the world chat turning the
    // panels off. Its own requests find no world, which is why some tests put the client's message
    // state back to Playing first.
    root->gameManager->OnJoinMatchSuccess("m1");
    // The lobby's alerts sound through the player's sound settings.
    saveStore.emplace(dataDir.Path());
    // Three free plays a day, none used: the host's start has a play to spend.
    ConfigStorage::SetReader([](std::string, std::string, std::string) {
      // The reader answers each request with the same small document through an already completed
      // task, so the sync below does not wait on storage.
      return lv::engine::FromResult(std::optional<std::string>(R"({"partyGame":{"ticketPerDay":3}})"));
    });
    lv::engine::Task<bool> sync = Config::SyncServerConfig();
    RunUntilCompleted(sync);
    try {
      // GetResult rethrows what the sync threw. It is called so that the failure is consumed here
      // instead of staying in the task.
      sync.GetResult();
    } catch (const std::exception&) {
      // The document names no stamina durations; its party-game section is stored all the same.
    }
    // The reader is static state shared by the tests, and the config has been stored by now, so it
    // is taken away again at once.
    ConfigStorage::SetReader(nullptr);
    // The player's counts are reached through a shared pointer in static data. The test gets a
    // fresh object and TearDown puts the old pointer back, so plays spent here do not reach other
    // tests.
    savedCounts_ = PlayerData::PlayerInfo.RewardCount;
    PlayerData::PlayerInfo.RewardCount = std::make_shared<PlayerRewardCount>();
  }
  // Undoes the static state the constructor set, since it outlives the fixture. The save store and
  // scene manager go first and the base's TearDown runs last, because the scene manager was built
  // on the base's loop.
  void TearDown() override {
    PlayerData::PlayerInfo.RewardCount = savedCounts_;
    Config::ResetServerConfig();
    saveStore.reset();
    scenes.reset();
    // A request that failed without a world put the client in its error state, which would keep
    // every later popup from showing.
    MainGameMessageState::SetCurrentMessage(MainGameMessage::Playing);
    HandleJoinLeaveMatch::SetPlayerPresences({});
    MatchPlayerManager::gameMode = GameMode::MainGame;
    PlayerData::UserId.clear();
    PlayerData::Name.clear();
    TaskFixture::TearDown();
  }
  // Hands a message to the receiver the game exposes for server pushes, so tests go through its
  // real parsing and dispatch instead of calling the managers directly.
  void Push(std::int64_t code, const std::string& payload) {
    root->ExternalMessageServerPush()->OnServerPush(code, payload, "");
  }
  // The 999 in duration is a decoy beside the real value in duration_sec: a client reading the
  // wrong field would show 999. Match and round count from 0.
  void Phase(eMTFParseStateType type, float seconds, int match = 0, int round = 0) {
    Push(672, R"({"parseId":)" + std::to_string(static_cast<int>(type)) + R"(,"match":)" + std::to_string(match) +
                  R"(,"round":)" + std::to_string(round) + R"(,"duration":999,"duration_sec":)" +
                  std::to_string(seconds) + "}");
  }
  // The game under way: me as `role`, Bruno and Cleo the others' roles, nine bushes.
  void StartPlaying(const char* myRole = "1", const char* yourRole = "2") {
    // State 3 is play. The tick lets the state change take effect before the roles and bushes
    // arrive, since those belong to the game under way.
    Push(671, "3");
    Tick();
    // Role 1 is a hider and role 2 a seeker. Cleo and Hana are always hiders here; only the local
    // player's and Bruno's roles are chosen by the test.
    Push(673, std::string(R"({"roles":{"me":)") + myRole + R"(,"you":)" + yourRole + R"(,"them":1,"host":1}})");
    Push(674, R"({"parameter":{"jar":9}})");
  }
  // Turns seconds into frames at 60 a second. The added 0.5 rounds to the nearest frame, so 4.8 s
  // gives 288 even if the product comes out slightly below it.
  void Seconds(double seconds) { Ticks(static_cast<int>(seconds * 60 + 0.5)); }
  std::vector<std::string> Lines() { return taken = root->TakeLines(), taken; }
  // Fetching takes the lines away from the game, so they are gathered in taken and a later search
  // still finds those an earlier one fetched. A test that must see only new lines clears taken
  // first, otherwise an old match would satisfy it.
  bool SawLine(const std::string& fragment) {
    for (const std::string& line : root->TakeLines()) taken.push_back(line);
    return std::any_of(taken.begin(), taken.end(), [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
  }
  // Counts the requests with this code since the test began or since sent was last cleared.
  int Sent(std::int64_t code) const {
    return static_cast<int>(std::count_if(sent.begin(), sent.end(), [code](const auto& s) { return s.first == code; }));
  }
  // Looks up the sound's name and counts through the overload below, which tests use directly for
  // the music tracks they know by name.
  int Played(SfxEnum sound) const { return Played(SfxData::GetSfxName(sound)); }
  int Played(const std::string& name) const {
    const auto& played = root->soundManager.Played();
    return static_cast<int>(std::count(played.begin(), played.end(), name));
  }

  // Optional so that it can be built once the base has its loop and be destroyed in TearDown
  // before the base takes that loop down.
  std::optional<lv::engine::SceneManager> scenes;
  // A plain pointer that does not own the game. A test that destroys the game object has to null
  // it, since the helpers above go through it unchecked.
  MTFGameRoot* root = nullptr;
  std::vector<std::pair<std::int64_t, std::string>> sent;
  std::vector<std::string> taken;
  std::vector<std::string> alive;
  std::vector<std::string> disconnected;
  std::size_t rows = 0;
  // Starts at -1 so that a countdown nobody reported differs from one that reached 0.
  float countdown = -1;
  lv::test::TempDataDir dataDir;
  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
  std::shared_ptr<PlayerRewardCount> savedCounts_;
};

TEST_F(MTFGameTest, TheLobbyThenPlayShowTheirMapsAndMusicAndTheBushesComeFromTheDataAsset) {
  EXPECT_EQ(root->gameManager->CurrentMainStateType(), eMTFMainStateType::Lobby);
  EXPECT_TRUE(root->environmentController.LobbyMapActive());
  EXPECT_FALSE(root->environmentController.GameMapActive());
  EXPECT_EQ(Played("ubutu_lobby"), 1);
  StartPlaying();
  EXPECT_FALSE(root->environmentController.LobbyMapActive());
  EXPECT_TRUE(root->environmentController.GameMapActive());
  EXPECT_EQ(Played("ubutu_gameplay"), 1);
  EXPECT_EQ(root->bushManager.ActiveCount(), 9);
  // The four records are me, you, them and host from the role message. The hook stores only their
  // number.
  EXPECT_EQ(rows, 4u) << "the ranking is built from the records of the role update";
  // A second layout asking for 16 bushes is ignored while the first nine stand.
  Push(674, R"({"parameter":{"jar":16}})");
  EXPECT_EQ(root->bushManager.ActiveCount(), 9) << "the bushes are laid out once per game";
}

TEST_F(MTFGameTest, TheWaitingPhaseReportsReadyAfterItsDelayUnlessTheNextPhaseComesFirst) {
  Push(671, "3");
  Tick();
  Phase(eMTFParseStateType::ParseGameInit, 1);
  Phase(eMTFParseStateType::ParseWaiting, 10);
  // 1.0 s is short of the 1.2 s delay, and the 0.3 s that follow bring it to 1.3 s, so the report
  // must fall between the two checks.
  Seconds(1.0);
  EXPECT_EQ(Sent(682), 0);
  Seconds(0.3);
  ASSERT_EQ(Sent(682), 1);
  EXPECT_EQ(sent.back().second, "null") << "a request without payload sends the JSON null";

  // The next game: a phase change within 1.2 s stops the report.
  sent.clear();
  // Going through the init phase makes the second waiting phase a real change. Pushing waiting
  // again on top of waiting would leave the running phase as it is.
  Phase(eMTFParseStateType::ParseGameInit, 1);
  Phase(eMTFParseStateType::ParseWaiting, 10);
  Seconds(0.5);
  // Arrives 0.5 s into the delay. The 2 s after it pass the point where the report was due, so a
  // report that had merely been postponed to its normal time would be seen.
  Phase(eMTFParseStateType::ParseHide, 10);
  Seconds(2);
  EXPECT_EQ(Sent(682), 0);
}

TEST_F(MTFGameTest, ThePhaseCountdownTakesDurationSecStopsAtZeroAndARepeatDoesNotRestartIt) {
  StartPlaying();
  Phase(eMTFParseStateType::ParseHide, 10);
  EXPECT_FLOAT_EQ(countdown, 10) << "duration_sec sets the countdown, duration does not";
  Seconds(4);
  EXPECT_NEAR(countdown, 6, 0.05);
  // The repeat asks for 30 while about 6 are left. After one more second 5 must remain; a restart
  // would show 29.
  Phase(eMTFParseStateType::ParseHide, 30);
  Seconds(1);
  EXPECT_NEAR(countdown, 5, 0.05) << "the same phase again keeps its running countdown";
  // Ten seconds are more than the 5 left, so the countdown has to be held at zero. The exact
  // comparison rules out a small negative remainder.
  Seconds(10);
  EXPECT_EQ(countdown, 0);
  EXPECT_EQ(root->gameManager->CurrentPlayParse(), eMTFParseStateType::ParseHide) << "a phase never ends by itself";
  // A phase number the client does not take leaves the current phase in place.
  Phase(static_cast<eMTFParseStateType>(17), 5);
  EXPECT_EQ(root->gameManager->CurrentPlayParse(), eMTFParseStateType::ParseHide);
}

TEST_F(MTFGameTest, APauseInsideAPhaseTakesThePausedTimeOffItsCountdown) {
  struct Case {
    const char* what;
    float phaseSec;
    double pausedSec;
    double phaseChangeAfterSec;  // a new phase pushed while paused, this long into the pause (< 0: none)
    float expected;
  };
  // The expected values are the phase's seconds less the paused time spent inside it: 100 - 40 =
  // 60, and 30 - 50 held at 0. In the last case only the 10 s after the push count, so 30 - 10 =
  // 20.
  const Case cases[] = {
      {"40 s of a 100 s seek phase", 100, 40, -1, 60},
      {"a pause longer than the phase's rest", 30, 50, -1, 0},
      {"a phase pushed 20 s into a pause counts from its push", 30, 30, 20, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartPlaying();
    Phase(eMTFParseStateType::ParseGameInit, 1);
    Phase(eMTFParseStateType::ParseSeek, c.phaseSec);
    // The pause is spent by moving the clock, not by running frames, so the countdown has to catch
    // up from the clock's time on resume.
    root->OnPause();
    if (c.phaseChangeAfterSec >= 0) {
      clock_->Advance(c.phaseChangeAfterSec);
      // A different phase is pushed because the same one again would keep its running countdown
      // instead of starting a new one.
      Phase(eMTFParseStateType::ParseRoundResult, c.phaseSec);
      clock_->Advance(c.pausedSec - c.phaseChangeAfterSec);
    } else {
      clock_->Advance(c.pausedSec);
    }
    root->OnResume();
    ASSERT_NE(root->gameManager->PlayingState().Current(), nullptr);
    EXPECT_NEAR(root->gameManager->PlayingState().Current()->currentDuration(), c.expected, 0.05);
    // State 2 is the lobby. Leaving play ends the phase, so the next case enters a new game
    // instead of continuing this one.
    Push(671, "2");
    Tick();
  }
}

TEST_F(MTFGameTest, RefusedGameRequestsShowNoPopupAndOthersDo) {
  lv::test::LogCapture log;
  auto* receiver = root->ExternalMessageServerPush();
  struct Case {
    std::int64_t code;
    const char* data;
    bool popup;
  };
  // The answer depends on both the code and the reply. The same 640 is silent when refused and
  // shows a popup when its reply says ok, and a refused 692 shows one although a refused 640 does
  // not. Empty, non-JSON and array replies to the game's codes stay silent too.
  const Case cases[] = {
      {640, R"({"ok":false,"code":403,"message":"Not in this phase"})", false},
      {641, R"({"ok":false,"code":403,"message":"One attack per seek phase"})", false},
      {642, R"({"ok":false,"code":403,"message":"The skill was used this game"})", false},
      {633, "", false},
      {682, "no reply envelope", false},
      {611, R"([1,2])", false},
      {640, R"({"ok":true})", true},
      {617, R"({"ok":false,"code":403})", false},
      {692, R"({"ok":false,"code":403,"message":"For developers only"})", true},
  };
  for (const Case& c : cases) {
    MatchMessageData error;
    error.Data = c.data;
    EXPECT_EQ(receiver->IsAllowShowErrorPopup(error, c.code), c.popup) << c.code << " " << c.data;
  }
  EXPECT_TRUE(log.Contains("without its reply envelope: no reply envelope")) << "an error without the envelope is logged";
}

TEST_F(MTFGameTest, AStartOrEditTheWorldRefusesSaysWhyInTheLobbyAndKeepsThePlayerThere) {
  // The join's requests failed without a world and left the client in its error state.
  MainGameMessageState::SetCurrentMessage(MainGameMessage::Playing);
  PartyGameMatchData match;
  match.matchId = "m1";
  // The local player is made host because only then can the start request at the end of the test
  // go out.
  match.meta.hostUserId = "me";
  root->SetMatchData(match);
  auto* receiver = root->ExternalMessageServerPush();
  struct Case {
    std::int64_t code;
    const char* key;
  };
  const Case cases[] = {{617, "Player_Is_Not_Enough"}, {617, "Ticket_Not_Enough"}, {615, "Game_Has_Started"}};
  for (const Case& c : cases) {
    // Takes down the alert of the round before, so that the one checked below was opened by this
    // refusal.
    NavigatorState::HideAlertPopup();
    MatchMessageData error;
    // The refusal's message is a localization key, and the alert must show its translated text.
    error.Data = std::string(R"({"ok":false,"code":403,"message":")") + c.key + "\"}";
    // This query also has an effect: for these refusals it opens the lobby's own alert and returns
    // false, so that the network error popup does not come on top of it.
    EXPECT_FALSE(receiver->IsAllowShowErrorPopup(error, c.code)) << c.key << ": no network error popup";
    ASSERT_TRUE(NavigatorState::AlertPopup().IsShowing()) << c.key;
    EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, LocalizationSystem::GetPartyGameLocalized(c.key));
    EXPECT_TRUE(NavigatorState::ConfirmPopup()) << "the alert has its OK";
    EXPECT_FALSE(NavigatorState::AlertPopup().IsShowing());
  }
  Tick();
  EXPECT_EQ(root->gameManager->CurrentMainStateType(), eMTFMainStateType::Lobby);
  EXPECT_TRUE(root->gameManager->isJoinOrInitializeSuccess()) << "the player is still in the game's lobby";
  // Each listed player must be ready, or the start would be held back for that reason instead.
  root->lobby->UpdatePlayerReadyStatus({{"host", true}, {"me", true}, {"you", true}, {"them", true}});
  root->lobby->OnRequestStartGame();
  // The refusals above were handed in directly and sent nothing, so this is the first 617 to go
  // out.
  EXPECT_EQ(Sent(617), 1) << "the host can start again";
}

TEST_F(MTFGameTest, ASkillWithoutAMarkIsSeenOnlyByItsCaster) {
  // The local player is a seeker and Bruno a hider, so his skill comes from the other side. Cleo
  // is a hider too, which leaves the skill itself as the difference between the first two cases.
  StartPlaying("2", "1");
  Phase(eMTFParseStateType::ParseHide, 60);
  taken.clear();
  Push(642, R"({"playerId":"you","skillId":"skill0002","targetIndex":0})");
  EXPECT_FALSE(SawLine("used skill0002")) << "a seeker sees nothing of a hider's skill without a mark";
  Push(642, R"({"playerId":"them","skillId":"skill0003","targetIndex":4})");
  EXPECT_TRUE(SawLine("Cleo used skill0003 on bush 4")) << "a spray shows to the seekers";
  Push(642, R"({"playerId":"me","skillId":"skill0005","targetIndex":0})");
  EXPECT_TRUE(SawLine("you used skill0005")) << "the caster sees its own";
}

TEST_F(MTFGameTest, ASpiritSeesEveryMarkOnTheBushesUntilItLivesAgain) {
  StartPlaying("1", "2");
  Phase(eMTFParseStateType::ParseHide, 60);
  Tick();
  auto* scene = PartyGame::RuDiruDivove::MTFScene::Of(*root);
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(scene->characters && scene->characters->context.spiritEffect);
  Push(642, R"({"playerId":"them","skillId":"skill0001","targetIndex":1})");
  Tick();
  // Bushes are numbered from 1 in the messages but from 0 in GetBush, so target 1 is GetBush(0)
  // and target 2 below is GetBush(1).
  PartyGame::RuDiruDivove::MTFBush* bush = scene->bushes->GetBush(0);
  ASSERT_NE(bush, nullptr);
  // isBlocking is the game's state and BlockShown is what this player may see of it. Becoming a
  // spirit changes the second and leaves the first alone.
  EXPECT_TRUE(bush->isBlocking);
  EXPECT_FALSE(bush->BlockShown()) << "a living hider does not see another hider's block";
  // The local player dies: the character's spirit switch turns the camera effect and the marks on.
  scene->characters->context.spiritEffect(true);
  EXPECT_TRUE(scene->spirit->spiritVolume->activeSelf());
  EXPECT_TRUE(bush->BlockShown());
  Push(642, R"({"playerId":"you","skillId":"skill0006","targetIndex":2})");
  Tick();
  EXPECT_TRUE(scene->bushes->GetBush(1)->CameraShown()) << "a spirit sees a seeker's camera";
  // Living again must hide both kinds of mark, including the camera that was set while the player
  // was a spirit.
  scene->characters->context.spiritEffect(false);
  EXPECT_FALSE(scene->spirit->spiritVolume->activeSelf());
  EXPECT_FALSE(bush->BlockShown());
  EXPECT_FALSE(scene->bushes->GetBush(1)->CameraShown());
  EXPECT_TRUE(bush->isBlocking) << "the mark stays set";
}

TEST_F(MTFGameTest, ARequestWhoseAnswerNeverComesIsGivenUpAfterFiveSeconds) {
  StartPlaying("1");
  Phase(eMTFParseStateType::ParseHide, 60);
  root->Hide(1);
  ASSERT_EQ(Sent(640), 1);
  EXPECT_EQ(Sent(633), 1) << "the walk up to the bush is reported first";
  EXPECT_TRUE(root->HasPending());
  // The second hide is dropped, not queued: the count of 640 stays at 1 and the give-up line later
  // names bush 1.
  root->Hide(2);
  EXPECT_EQ(Sent(640), 1) << "one request waits at a time";
  // 4.8 s is just short of the limit and the next 0.4 s bring it to 5.2 s, so the request is given
  // up between the two checks.
  Seconds(4.8);
  EXPECT_TRUE(root->HasPending());
  Seconds(0.4);
  EXPECT_FALSE(root->HasPending());
  EXPECT_TRUE(SawLine("no answer to hide in bush 1 within 5 s"));

  // Answered in time: no line.
  root->Hide(2);
  // The answer has the request's own code and names the local player, and its arrival ends the
  // wait.
  Push(640, R"({"playerId":"me","isHide":true,"index":2})");
  EXPECT_FALSE(root->HasPending());
  // The give-up line of the first request is still in taken and would be found again without this.
  taken.clear();
  Seconds(6);
  EXPECT_FALSE(SawLine("no answer"));
}

TEST_F(MTFGameTest, OnlyAHigherMatchNumberRevivesTheDeadAndResetsTheBushes) {
  StartPlaying("1", "2");
  // The game starts at match 0, which is the number the later phases are compared with.
  Phase(eMTFParseStateType::ParseSeek, 10, 0, 0);
  Push(678, R"({"index":3})");
  Push(675, R"({"playerId":"them"})");
  Push(675, R"({"playerId":"me"})");
  EXPECT_TRUE(root->IsSpirit());
  // Both deaths scream, Cleo's and the local player's own.
  EXPECT_EQ(Played(SfxEnum::ububu_scream), 2);
  EXPECT_EQ(Played(SfxEnum::ubutu_deadAlert), 1) << "the dead alert is the local player's";
  EXPECT_EQ(Played(SfxEnum::ubutu_bushBreak), 1);
  Phase(eMTFParseStateType::ParseRoundResult, 5, 0, 0);
  // The round goes up while the match stays 0, so the dead remain dead and bush 3 remains broken.
  Phase(eMTFParseStateType::ParseHide, 5, 0, 1);
  ASSERT_NE(root->characterManager.Get("them"), nullptr);
  EXPECT_FALSE(root->characterManager.Get("them")->alive);
  EXPECT_TRUE(root->bushManager.Find(3)->broken);
  EXPECT_TRUE(alive.empty());
  // Match 1 is higher than 0, and this alone brings the players and the bush back, although the
  // round number falls from 1 to 0.
  Phase(eMTFParseStateType::ParseHide, 5, 1, 0);
  EXPECT_TRUE(root->characterManager.Get("them")->alive);
  EXPECT_FALSE(root->IsSpirit());
  EXPECT_FALSE(root->bushManager.Find(3)->broken);
  // The order in which the revived are reported is not part of the rule, so the names are sorted
  // before comparing.
  std::sort(alive.begin(), alive.end());
  EXPECT_EQ(alive, (std::vector<std::string>{"me", "them"})) << "the ranking marks the revived alive";
}

TEST_F(MTFGameTest, ASeekerIsBlindfoldedWhileTheHidersHideAndAPopupOrTheLobbyTakesTheBlindfoldOff) {
  struct Case {
    const char* myRole;
    bool blindfolded;
  };
  for (const Case c : {Case{"2", true}, Case{"1", false}}) {
    SCOPED_TRACE(c.myRole);
    // Bruno gets the opposite role, so each case has a seeker and a hider besides the fixed ones.
    StartPlaying(c.myRole, c.myRole[0] == '2' ? "1" : "2");
    EXPECT_FALSE(root->BlindfoldShown());
    Phase(eMTFParseStateType::ParseHide, 5);
    EXPECT_EQ(root->BlindfoldShown(), c.blindfolded);
    EXPECT_EQ(root->hiderBlindfoldController->renderCamera->activeSelf(), c.blindfolded);
    Phase(eMTFParseStateType::ParseSeek, 5);
    EXPECT_FALSE(root->BlindfoldShown()) << "the seek phase sees";
    // Outside the hide phase the blindfold must also let go of the character it was following.
    EXPECT_EQ(root->hiderBlindfoldController->Target(), nullptr);
    Push(671, "2");
    Tick();
  }
  // Blindfolded again: the lobby takes it off, and so does a popup of a refused request.
  StartPlaying("2", "1");
  Phase(eMTFParseStateType::ParseHide, 5);
  ASSERT_TRUE(root->BlindfoldShown());
  EXPECT_TRUE(SawLine("RuDiruDivove: the blindfold is on"));
  MatchMessageData error;
  error.Data = R"({"ok":false,"code":403,"message":"For developers only"})";
  // A refused developer request is one that shows its popup. Asking whether it may show already
  // takes the blindfold off, so that the player can read it.
  EXPECT_TRUE(root->ExternalMessageServerPush()->IsAllowShowErrorPopup(error, 692));
  EXPECT_FALSE(root->BlindfoldShown());
  EXPECT_TRUE(SawLine("RuDiruDivove: the blindfold is off"));
  // The seek phase comes between because a repeated hide phase is no change and would not put the
  // blindfold on again.
  Phase(eMTFParseStateType::ParseSeek, 5);
  Phase(eMTFParseStateType::ParseHide, 5, 0, 1);
  ASSERT_TRUE(root->BlindfoldShown());
  Push(671, "2");
  Tick();
  EXPECT_FALSE(root->BlindfoldShown());
}

TEST_F(MTFGameTest, TheSeekerPlaysHappyOnlyAfterARoundInWhichAHiderDied) {
  StartPlaying("2", "1");
  struct Round {
    const char* dead;  // a player who dies in the seek phase, or none
    const char* animation;
  };
  // The quiet middle round shows that a death counts only for its own round. The match stays 0
  // throughout, so Bruno is still dead in the third round and Cleo has to be the one who dies.
  const Round rounds[] = {{"you", "you play Happy"}, {nullptr, "you play Sad"}, {"them", "you play Happy"}};
  int round = 0;
  for (const Round& r : rounds) {
    SCOPED_TRACE(r.animation);
    // Without this the Happy line of the first round would satisfy the third round's check.
    taken.clear();
    Phase(eMTFParseStateType::ParseHide, 5, 0, round);
    Phase(eMTFParseStateType::ParseSeek, 5, 0, round);
    if (r.dead) Push(675, std::string(R"({"playerId":")") + r.dead + R"("})");
    Phase(eMTFParseStateType::ParseRoundResult, 5, 0, round);
    EXPECT_TRUE(SawLine(r.animation));
    ++round;
  }
  // Each of the three rounds plays the alert once.
  EXPECT_EQ(Played(SfxEnum::ubutu_beginSeekAlert), 3);
  EXPECT_EQ(Played(SfxEnum::ubutu_endroundAlert), 3);
}

TEST_F(MTFGameTest, LeavingPlayClearsTheRoundAndMatchWithTheBushesAndTheEndReturnsAfterTwentySeconds) {
  StartPlaying();
  // Match and round are both set to 1, so the zeros below can only come from the reset.
  Phase(eMTFParseStateType::ParseHide, 5, 1, 1);
  Push(671, "4");
  Tick();
  EXPECT_EQ(root->gameManager->CurrentMainStateType(), eMTFMainStateType::End);
  EXPECT_EQ(root->gameManager->PlayingState().CurrentMatch(), 0);
  EXPECT_EQ(root->gameManager->PlayingState().CurrentRound(), 0);
  EXPECT_EQ(root->bushManager.ActiveCount(), 0);
  EXPECT_TRUE(root->environmentController.GameMapActive()) << "the end screen shows the game map";
  // A push to the lobby and back to the end must not cut the end screen short or leave it early.
  Push(671, "2");
  Push(671, "4");
  Tick();
  EXPECT_EQ(root->gameManager->CurrentMainStateType(), eMTFMainStateType::End) << "the end holds its 20 s";
  // 19.5 s is still inside the 20 s and one more second makes 20.5, so the return falls between
  // the two checks.
  Seconds(19.5);
  EXPECT_EQ(root->gameManager->CurrentMainStateType(), eMTFMainStateType::End);
  Seconds(1);
  EXPECT_EQ(root->gameManager->CurrentMainStateType(), eMTFMainStateType::Lobby);
  EXPECT_FALSE(root->environmentController.GameMapActive());

  // The next game in the scene: match 1 is a new match again (the dead revived, bushes reset).
  StartPlaying();
  Phase(eMTFParseStateType::ParseSeek, 5, 0, 0);
  Push(675, R"({"playerId":"them"})");
  // Match 1 is higher only because leaving play set the number back to 0. Had the first game's 1
  // been kept, Cleo would stay dead.
  Phase(eMTFParseStateType::ParseHide, 5, 1, 0);
  EXPECT_TRUE(root->characterManager.Get("them")->alive);
}

TEST_F(MTFGameTest, PlayTheEndAndALeaveFromTheLobbyAreLoggedForAnalytics) {
  lv::services::analytics::LocalAnalytics analytics;
  FirebaseAnalyticsManager::SetService(&analytics);
  // Collects the text parameters of each game event in the order logged and skips parameters of
  // other types. It reads the events anew at each call, so the list grows through the test.
  const auto values = [&analytics] {
    std::vector<std::string> out;
    for (const auto& event : analytics.EventsNamed(FirebaseAnalyticsManager::Name(FirebaseAnalyticsManager::EventType::ExternalGame))) {
      for (const auto& parameter : event.Parameters) {
        if (const auto* value = std::get_if<std::string>(&parameter.Value)) out.push_back(*value);
      }
    }
    return out;
  };
  StartPlaying();
  Tick();
  EXPECT_EQ(values(), std::vector<std::string>{"StartUBT"});
  Push(671, "4");
  Tick();
  EXPECT_EQ(values(), (std::vector<std::string>{"StartUBT", "EndUBT"}));
  // One second more than the end's 20 s, so that the leave below is made from the lobby.
  Seconds(21);
  ASSERT_EQ(root->gameManager->CurrentMainStateType(), eMTFMainStateType::Lobby);
  // The join's requests failed without a world and left the client in its error state.
  MainGameMessageState::SetCurrentMessage(MainGameMessage::Playing);
  root->lobby->OnLeaveTrigger();
  // The leave trigger only opens the question; the third event is logged when it is confirmed.
  EXPECT_EQ(values().size(), 2u) << "asked first";
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  EXPECT_EQ(values(), (std::vector<std::string>{"StartUBT", "EndUBT", "LeaveUBT"}));
  // The analytics object lives on this test's stack, so the static pointer to it has to be cleared
  // before the test returns.
  FirebaseAnalyticsManager::SetService(nullptr);
}

TEST_F(MTFGameTest, TheWorldChatOverTheGameTurnsThePlayPanelsOffOnceJoinedAndOnWhenItCloses) {
  MTFUIManager* ui = MTFUIManager::Of(*root);
  ASSERT_NE(ui, nullptr);
  // The canvases are dereferenced below, so a missing one stops the test here instead of crashing
  // it.
  ASSERT_TRUE(ui->characterInteractionPanel->canvas && ui->gamePlayMenuSelectionPanel->canvas && ui->lobbyView &&
              ui->lobbyView->canvas);
  root->OnOpenWorldChat();
  EXPECT_FALSE(ui->PlayCanvasesActive());
  EXPECT_FALSE(ui->characterInteractionPanel->canvas->enabled());
  EXPECT_FALSE(ui->characterSkillControlPanel->canvas->enabled());
  EXPECT_FALSE(ui->gamePlayMenuSelectionPanel->canvas->enabled());
  EXPECT_FALSE(ui->lobbyView->canvas->enabled()) << "the lobby's too";
  root->OnCloseWorldChat();
  EXPECT_TRUE(ui->lobbyView->canvas->enabled());
  EXPECT_TRUE(ui->characterInteractionPanel->canvas->enabled());
  EXPECT_TRUE(ui->characterSkillControlPanel->canvas->enabled());
  EXPECT_TRUE(ui->gamePlayMenuSelectionPanel->canvas->enabled());

  // Before the join has completed the chat leaves the panels alone.
  MTFGameRoot* fresh = MTFGameRoot::BuildSceneObjects();
  MTFUIManager* freshUi = MTFUIManager::Of(*fresh);
  ASSERT_NE(freshUi, nullptr);
  // This second game never had its join confirmed. The chat is still recorded as open, but the
  // panels keep their state.
  fresh->OnOpenWorldChat();
  EXPECT_TRUE(freshUi->characterInteractionPanel->canvas->enabled());
  EXPECT_TRUE(fresh->IsWorldChatOpen());
  fresh->OnCloseWorldChat();
  // The fixture knows only its own root, so the extra game is removed by the test that built it.
  lv::engine::Object::Destroy(fresh->gameObject());
}

TEST_F(MTFGameTest, TheEndsReturnToTheLobbyDiesWithTheScene) {
  StartPlaying();
  Push(671, "4");
  Tick();
  ASSERT_EQ(root->gameManager->CurrentMainStateType(), eMTFMainStateType::End);
  // Destroyed while the 20 s return is still pending, which is the case under test. The pointer is
  // nulled next because the object is gone.
  lv::engine::Object::Destroy(root->gameObject());
  root = nullptr;
  // 25 s run well past the moment the return was due.
  Seconds(25);  // nothing of the departed game is touched (the sanitizers watch)
}

TEST_F(MTFGameTest, TheLocalRewardShowsOncePerMessageAndEachPlayerKeepsOneRow) {
  const std::string reward =
      R"({"players":[{"userId":"me","item":{"itemId":"a1","tier":1},"box":{"itemId":"b1"},"leftOverItems":[],"rank":1,"score":350},)"
      R"({"userId":"you","item":{"itemId":"a2"},"leftOverItems":[],"rank":2,"score":0}]})";
  // The reward and the end state may arrive in either order, and both must give one reward line
  // and one row per player.
  for (const bool rewardFirst : {true, false}) {
    SCOPED_TRACE(rewardFirst ? "680 before 671 4" : "680 after 671 4");
    StartPlaying();
    Push(677, R"({"scores":[{"userId":"me","score":350,"rank":1},{"userId":"you","score":0,"rank":2}]})");
    taken.clear();
    if (rewardFirst) Push(680, reward);
    Push(671, "4");
    Tick();
    if (!rewardFirst) Push(680, reward);
    // The empty fragment is only a way to fetch the waiting lines into taken, where they are
    // counted.
    SawLine("");
    EXPECT_EQ(std::count_if(taken.begin(), taken.end(),
                            [](const std::string& l) { return l.find("your reward: a1 and the box b1") != std::string::npos; }),
              1);
    // This local list hides the fixture's counter of the same name.
    const std::vector<std::string>& rows = root->rewardPanel->Rows();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "me"), 1) << "one row across both set-ups";
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "you"), 1);
    // Waits out the end's 20 s so that the second order starts from the lobby in the same scene.
    Seconds(21);
    ASSERT_EQ(root->gameManager->CurrentMainStateType(), eMTFMainStateType::Lobby);
  }
}

// The day's free plays used and no ticket: the host is told so and nothing is sent.
TEST_F(MTFGameTest, WithoutAFreePlayOrATicketTheHostsStartSaysTicketNotEnough) {
  // The join's requests failed without a world and left the client in its error state.
  MainGameMessageState::SetCurrentMessage(MainGameMessage::Playing);
  NavigatorState::HideAlertPopup();
  PartyGameMatchData match;
  match.matchId = "m1";
  match.meta.hostUserId = "me";
  root->SetMatchData(match);
  // The config gives three free plays a day, so a count of 3 leaves none.
  PlayerData::PlayerInfo.RewardCount->PartyGame = 3;
  root->lobby->UpdatePlayerReadyStatus({{"host", true}, {"me", true}, {"you", true}, {"them", true}});
  root->lobby->OnRequestStartGame();
  EXPECT_EQ(Sent(617), 0);
  ASSERT_TRUE(NavigatorState::AlertPopup().IsShowing());
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message,
            LocalizationSystem::GetPartyGameLocalized("Ticket_Not_Enough"));
  NavigatorState::HideAlertPopup();
}

TEST_F(MTFGameTest, TheHostStartsOnlyWhenEveryoneIsReadyAndOncePerCooldown) {
  PartyGameMatchData match;
  match.matchId = "m1";
  match.meta.hostUserId = "me";
  root->SetMatchData(match);
  ASSERT_TRUE(root->lobby->IsLocalIsHost());
  // Cleo alone is not ready, which is enough to hold the start back.
  root->lobby->UpdatePlayerReadyStatus({{"host", true}, {"me", true}, {"you", true}, {"them", false}});
  root->lobby->OnRequestStartGame();
  EXPECT_EQ(Sent(617), 0) << "a player is not ready";
  // Takes down any alert the refused press raised before the next press is made.
  NavigatorState::HideAlertPopup();
  root->lobby->UpdatePlayerReadyStatus({{"host", true}, {"me", true}, {"you", true}, {"them", true}});
  // No time has passed since the refused press, so a press that sends nothing does not start the
  // cooldown.
  root->lobby->OnRequestStartGame();
  EXPECT_EQ(Sent(617), 1);
  EXPECT_EQ(sent.back().second, "null");
  root->lobby->OnRequestStartGame();
  EXPECT_EQ(Sent(617), 1) << "a second press within the cooldown sends nothing";
  // Three presses give two sounds: the one refused for readiness and the one that sent the start.
  // The press inside the cooldown is silent.
  EXPECT_EQ(Played(SfxEnum::confirm), 2) << "each press that counts";
}

// The lobby down the right of the screen as the game shows it, for the host and for a guest, in a
// small room and in a full one of twenty: the room line, a row per player, Leave and the host's
// Start or a guest's Ready, each labelled, inside the screen and none over another, and no room
// settings (the game has none).
TEST_F(MTFGameTest, TheLobbyShowsItsRoomLineRowsLeaveAndReadyOrStartInsideTheScreenNoneOverAnother) {
  MTFUIManager* ui = MTFUIManager::Of(*root);
  ASSERT_NE(ui, nullptr);
  PartyGameLobbyView* lobby = ui->lobbyView.Get();
  ASSERT_NE(lobby, nullptr);
  EXPECT_FALSE(lobby->settingButton);
  const lv::engine::Vector2 screen{static_cast<float>(lv::engine::Screen::width()),
                                   static_cast<float>(lv::engine::Screen::height())};
  // The content's icons of the room line's two forms and of a row's kick.
  const test::IconTable icons = [](std::string_view name) -> std::optional<bool> {
    // Names outside these three give no answer from the table.
    if (name == "HidePanel" || name == "ShowPanel" || name == "Cancel") return true;
    return std::nullopt;
  };
  struct Case {
    const char* host;
    int players;
  };
  // Each group size is tried as host and as guest, all in the same scene, so the lobby has to
  // rebuild its rows both when it grows and when it only changes host.
  for (const Case& c : {Case{"me", 5}, Case{"host", 5}, Case{"me", 20}, Case{"host", 20}}) {
    const bool hosting = std::string(c.host) == "me";
    SCOPED_TRACE(std::string(hosting ? "host" : "guest") + " of " + std::to_string(c.players));
    PartyGameMatchData match;
    match.matchId = "m1";
    match.meta.hostUserId = c.host;
    match.meta.matchName = "Hideout";
    match.meta.maxPlayer = c.players;
    root->SetMatchData(match);
    std::map<std::string, std::string> players{{"me", "Albina"}, {"host", "Hana"}};
    // Two players are named already, so numbering starts at 2: a room of five adds p2, p3 and p4.
    for (int i = static_cast<int>(players.size()); i < c.players; ++i)
      players.emplace("p" + std::to_string(i), "Player " + std::to_string(i));
    root->lobby->GeneratePlayerListOnEntry(players);
    // Gives the view a few frames to build and arrange its rows before anything is measured.
    Ticks(3);
    // The game's canvas over the screen, as the frame's canvas pass places it.
    ui->inGameOnlyCanvas->UpdateScreenPlacement();
    ASSERT_TRUE(lobby->gameObject()->activeInHierarchy()) << "open in the lobby state";
    EXPECT_EQ(lobby->showMoreGUI->roomNameText->text(),
              "Hideout-(" + std::to_string(c.players) + "/" + std::to_string(c.players) + ")");
    EXPECT_EQ(lobby->ArrangedRows(), static_cast<std::size_t>(c.players));
    // The map sorts "host" before "me", so Albina coming first when she hosts shows that the host
    // is moved up and the key order is not simply kept.
    EXPECT_EQ(lobby->rows[0]->nameText->text(), hosting ? "Albina" : "Hana") << "the host's row first";
    EXPECT_EQ(lobby->startButton->gameObject()->activeSelf(), hosting);
    EXPECT_EQ(lobby->readyButton->gameObject()->activeSelf(), !hosting);
    EXPECT_EQ(lobby->leaveLabel->text(), LocalizationSystem::GetPartyGameLocalized("Leave"));
    EXPECT_EQ((hosting ? lobby->startLabel : lobby->readyLabel)->text(),
              LocalizationSystem::GetPartyGameLocalized(hosting ? "Start" : "Lobby_Ready"));
    for (const test::LayoutFinding& finding : test::CheckLayout(lobby->gameObject(), screen, icons)) {
      ADD_FAILURE() << finding.path << ": " << finding.detail;
    }
    const test::ScreenRect leave = test::ScreenBox(setting_page::RectOf(lobby->leaveButton.Get()));
    const test::ScreenRect last = test::ScreenBox(setting_page::RectOf(lobby->rows[c.players - 1].Get()));
    // Screen heights grow upwards here, so a last row above the buttons has its bottom edge higher
    // than the button's top. With twenty players this is the tightest case.
    EXPECT_GT(last.bottom, leave.top) << "the last row over the buttons";
    EXPECT_GT(leave.left, screen.x / 2);
  }
}

// Leave asks first and goes home only on OK; the host's Start is the lobby's start request.
TEST_F(MTFGameTest, TheLobbysLeaveAsksFirstAndItsStartAsksTheWorldToStart) {
  // The join's requests failed without a world and left the client in its error state.
  MainGameMessageState::SetCurrentMessage(MainGameMessage::Playing);
  PartyGameMatchData match;
  match.matchId = "m1";
  match.meta.hostUserId = "me";
  root->SetMatchData(match);
  // Everyone listed is ready and the local player is host, so the press on Start reaches the
  // request.
  root->lobby->UpdatePlayerReadyStatus({{"me", true}, {"you", true}, {"them", true}});
  Ticks(3);
  PartyGameLobbyView* lobby = MTFUIManager::Of(*root)->lobbyView.Get();
  ASSERT_NE(lobby, nullptr);
  ASSERT_TRUE(lobby->startButton->Click());
  // The request alone changes no state. The lobby stays open until the world pushes a new one, so
  // Leave can still be pressed.
  EXPECT_EQ(Sent(617), 1);
  ASSERT_TRUE(lobby->leaveButton->Click());
  ASSERT_TRUE(NavigatorState::AlertPopup().IsShowing());
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message,
            LocalizationSystem::GetPartyGameLocalized("Want_To_Leave"));
  EXPECT_TRUE(NavigatorState::CancelPopup());
  EXPECT_EQ(root->gameManager->CurrentMainStateType(), eMTFMainStateType::Lobby) << "Cancel keeps the player here";
}

TEST_F(MTFGameTest, MainStatePushesThatAreNoStateOnlyLog) {
  lv::test::LogCapture log;
  // A word, two numbers that are no state to enter, and a 3 with text around it. A lenient parser
  // would read the last as 3 and start play.
  const char* pushes[] = {"Playing", "5", "0", " 3x"};
  for (const char* payload : pushes) {
    Push(671, payload);
    Tick();
    EXPECT_EQ(root->gameManager->CurrentMainStateType(), eMTFMainStateType::Lobby) << payload;
  }
  EXPECT_TRUE(log.Contains("Can't pare int form server push response <Playing>"));
  // These two codes must not move the main state either, even with a well-formed empty object.
  Push(631, "{}");
  Push(676, "{}");
  EXPECT_EQ(root->gameManager->CurrentMainStateType(), eMTFMainStateType::Lobby);
}

TEST_F(MTFGameTest, APlayerLeavingDuringPlayIsMarkedAndTheHostsLeaveEndsTheGame) {
  StartPlaying();
  Phase(eMTFParseStateType::ParseHide, 30);
  // Cleo hides first so that her leaving has a bush to clear.
  Push(640, R"({"playerId":"them","isHide":true,"index":4})");
  root->gameManager->OnUserLeaveMatch({"them"});
  ASSERT_TRUE(root->gameManager->GetPlayerInfo("them"));
  EXPECT_TRUE(root->gameManager->GetPlayerInfo("them")->isDisconnected);
  EXPECT_EQ(disconnected, (std::vector<std::string>{"them"}));
  EXPECT_TRUE(root->bushManager.Find(4)->hidden.empty()) << "the leaver's hide is gone";
  EXPECT_TRUE(SawLine("Cleo left the game"));

  // The hook overwrites this list when called, so emptying it first lets the check below tell
  // whether it was called again.
  disconnected.clear();
  // Bruno stands before the host in the list, so he is handled before the host's leave is reached.
  root->gameManager->OnUserLeaveMatch({"you", "host"});
  EXPECT_TRUE(root->gameManager->GetPlayerInfo("you")->isDisconnected) << "a player listed before the host is marked";
  EXPECT_TRUE(disconnected.empty()) << "the ranking rows are not marked when the host left";
}

}  // namespace
}  // namespace Lumaville
