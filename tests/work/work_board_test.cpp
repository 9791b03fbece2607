// The work board against the embedded world on a virtual clock: jobs taken into slots, confirmed,
// run one after another on the server's times and claimed; a board opened again while work runs
// resumes it with the ended jobs complete; abandoning pays only the ended jobs (none: an empty
// finish closes the board); the work skills and the rent open slots; the career change swaps the
// career skills the HUD lists; the career screen's cards, texts, badges and selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <boost/json.hpp>

#include "app/hud/hud_doors.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "app/main_scene/main_scene_chat.hpp"
#include "driver/script_actions.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/image.hpp"
#include "core/main_game_message.hpp"
#include "core/restart_event.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "player/player_data.hpp"
#include "player/player_data_updater.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "server/player_records.hpp"
#include "mail/noti_point_controller.hpp"
#include "tests/app/settings/client_world_fixture.hpp"
#include "tests/support/game/test_texts.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "work/career.hpp"
#include "work/career/career_panel.hpp"
#include "work/effect_manager.hpp"
#include "work/effect_value.hpp"
#include "work/skill_and_effect.hpp"
#include "work/work_board.hpp"
#include "work/work_town.hpp"
#include "town/beginner_guide_events.hpp"
#include "town/detail_sheet_doors.hpp"
#include "town/tutorial_keys.hpp"
#include "town/working_button_doors.hpp"
#include "work/board/work_board_view.hpp"
#include "work/board/working_graphic.hpp"
#include "core/color_utils.hpp"
#include "core/config.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville::test {
namespace {

namespace json = boost::json;

// 2026-12-27 12:00:00 +07:00.
constexpr std::int64_t kNoon = 1'798'347'600;

class WorkBoardTest : public ClientWorldFixture {
 protected:
  WorkBoardTest() {
    server.SetClock([this] { return kNoon + static_cast<std::int64_t>(loop_.RealtimeSinceStartupAsDouble()); });
    Await(NetworkService::SyncServerTime());
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    EXPECT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
    SceneNavigator::InstallHooks();
    WorkBoard::RegisterTemplate();
    PlayerData::IsInitialized = true;
    Data::PlayerDataUpdater::SetWorkHooks(WorkPlayerHooks());
    // The board's main-game messages go to the main scene as the client wires them; none runs here.
    MainGameMessageState::SetForwarder(&MainGameController::SendMainGameMessage);
    LoadPlayer();
  }
  void TearDown() override {
    SceneNavigator::ResetForTests();
    NavigatorState::ResetForTests();
    MainGameMessageState::ResetForTests();
    EffectManager::Instance().ResetForTests();
    Data::PlayerDataUpdater::SetWorkHooks({});
    Career::Instance().ResetForTests();
    LocalSkillAndEffect::ResetForTests();
    GameDatabase::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    PlayerHub::InitWallet(std::string_view("{}"));
    ClientWorldFixture::TearDown();
  }

  // The player's record and wallet from the world, as a start of the client reads them.
  void LoadPlayer() {
    Server::PlayerRecords records(server);
    PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(json::serialize(records.Read(session.UserId))));
    PlayerHub::InitWallet(server.AdminGetAccount(session.UserId)->Wallet);
    EffectManager::Instance().Refresh();
  }
  json::object Record() { return Server::PlayerRecords(server).Read(session.UserId); }
  std::int64_t Mint() { return Server::IntMember(Server::PlayerRecords(server).Wallet(session.UserId), "currency01"); }
  bool Running() {
    const json::object info = Record();
    const json::value* activity = info.if_contains("activities");
    return activity && activity->as_object().contains("workboardActions");
  }
  // The skill in the world's record of the player, without end.
  void Grant(const std::string& skillId) {
    Server::PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    Server::ObjectMember(Server::ObjectMember(info, "activities"), "activeSkills")[skillId] =
        json::object{{"skillId", skillId}, {"effectStartAt", Server::IsoTime(kNoon)}, {"effectEndAt", "0001-01-01T00:00:00+00:00"}};
    records.Write(session.UserId, info);
  }

  WorkBoard* Open() {
    SceneNavigator::Instance()->GoTo(Node::WorkBoard);
    EXPECT_TRUE(TickUntilReal([] { return WorkBoard::Current() != nullptr; }));
    return WorkBoard::Current();
  }
  // Virtual seconds pass, the frame loop running (the world answers on its own threads).
  void Pass(double seconds) {
    for (double passed = 0; passed < seconds; passed += 0.25) Tick(0.25);
  }
  bool Until(const std::function<bool()>& done) { return TickUntilReal(done); }
  static bool WorkingShown() {
    WorkBoard* board = WorkBoard::Current();
    return board != nullptr && board->CurrentWorkState() == WorkState::Working && !board->SlotStatuses().empty();
  }
  static bool ClaimShown() {
    WorkBoard* board = WorkBoard::Current();
    return board != nullptr && board->CurrentWorkState() == WorkState::ClaimReward && board->ClaimRewardSet() != nullptr;
  }
  // Takes the jobs and starts them; the board is in the working state after.
  WorkBoard* Start(const std::vector<std::string>& jobs) {
    WorkBoard* board = Open();
    if (board == nullptr) return nullptr;
    for (const std::string& job : jobs) EXPECT_TRUE(board->OnClickCard(job)) << job;
    board->OnConfirmWork();
    board->OnConfirm();
    EXPECT_TRUE(Until(&WorkingShown));
    return WorkBoard::Current();
  }
};

TEST_F(WorkBoardTest, ARunFromSelectToClaimIsPaidOnceByTheWorld) {
  WorkBoard* board = Open();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->CurrentWorkState(), WorkState::SelectWork);
  EXPECT_EQ(WorkBoard::CareerIds(), (std::vector<std::string>{"car_0001", "car_0002"}));
  ASSERT_EQ(board->SlotPanel().SlotItems().size(), 2u) << "a player without work skills has the two default slots";
  std::vector<WorkSlotType> locked;
  for (const DropWorkSlotData& slot : board->SlotPanel().ShownLockedSlots()) locked.push_back(slot.type);
  EXPECT_EQ(locked, (std::vector<WorkSlotType>{WorkSlotType::Rent, WorkSlotType::Level, WorkSlotType::Vip, WorkSlotType::Vip,
                                               WorkSlotType::Subscribe, WorkSlotType::Quest}));

  board->OnConfirmWork();
  EXPECT_EQ(board->CurrentWorkState(), WorkState::SelectWork) << "no job chosen";
  ASSERT_TRUE(board->OnClickCard("wrk_0013"));
  ASSERT_TRUE(board->OnClickCard("wrk_0001"));
  EXPECT_FALSE(board->OnClickCard("wrk_0002")) << "every slot is taken";
  EXPECT_TRUE(board->IsConfirmInteractable());

  board->OnConfirmWork();
  ASSERT_EQ(board->CurrentWorkState(), WorkState::ConfirmWork);
  EXPECT_EQ(board->Totals().TotalStaminaRequire, 7);
  EXPECT_EQ(board->Totals().TotalTimeRequire, 330);
  EXPECT_EQ(board->Totals().TotalMint, 70);
  EXPECT_EQ(board->Totals().RewardDatas.size(), 2u) << "one entry per job's item, not merged";

  const std::int64_t stamina = Server::IntMember(Record().at("stamina").as_object(), "stamina");
  const std::int64_t mint = Mint();
  board->OnConfirm();
  ASSERT_TRUE(Until(&WorkingShown));
  board = WorkBoard::Current();
  EXPECT_EQ(Server::IntMember(Record().at("stamina").as_object(), "stamina"), stamina - 7);
  EXPECT_EQ(board->SlotStatuses(), (std::vector<WorkSlotStatus>{WorkSlotStatus::Processing, WorkSlotStatus::Waiting}));

  Pass(31);
  ASSERT_TRUE(Until([] { return WorkBoard::Current()->SlotStatuses().front() == WorkSlotStatus::Complete; }));
  EXPECT_EQ(WorkBoard::Current()->SlotStatuses().back(), WorkSlotStatus::Processing) << "the second job runs";
  EXPECT_EQ(WorkBoard::Current()->Working().CompletedWorkIds, (std::vector<std::string>{"wrk_0013"}));

  Pass(300);
  ASSERT_TRUE(Until(&ClaimShown));
  board = WorkBoard::Current();
  EXPECT_FALSE(Running()) << "the finish cleared the running work";
  EXPECT_EQ(Mint(), mint + 70);
  const std::vector<std::string>& lines = board->ClaimLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "exp 25"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "currency01 70"), lines.end()) << "the gain against the wallet";

  board->TriggerOnClose();
  EXPECT_NE(WorkBoard::Current(), nullptr) << "the claim state refuses outside close requests";
  board->OnClaim();
  EXPECT_TRUE(Until([] { return WorkBoard::Current() == nullptr; }));
}

// The running job's picture: the job's description under the avatar's place, the end button
// reading "abandon", a cover the content does not have left hidden; the next job takes the
// picture over, and the claim hides it. (The figure itself is the running client's:
// tests/app/preview_figures_test.cpp.)
TEST_F(WorkBoardTest, TheRunningJobsPictureFollowsTheJobsAndTheClaimHidesIt) {
  WorkBoard* board = Start({"wrk_0013", "wrk_0001"});
  ASSERT_NE(board, nullptr);
  WorkBoardView* view = board->GetComponentInChildren<WorkBoardView>(true);
  ASSERT_NE(view, nullptr);
  WorkingGraphic& graphic = board->Graphic();
  const auto describes = [&graphic](const std::string& job) {
    return graphic.workingText &&
           graphic.workingText->text() == LocalizationSystem::GetWorkBoardLocalized(job + "_des");
  };
  ASSERT_TRUE(Until([&] { return describes("wrk_0013"); }));
  Ticks(2);
  ASSERT_NE(view->WorkingPicture(), nullptr);
  EXPECT_TRUE(view->WorkingPicture()->activeInHierarchy());
  EXPECT_EQ(graphic.CoverName(), "");
  ASSERT_TRUE(graphic.coverImage);
  EXPECT_FALSE(graphic.coverImage->enabled()) << "no cover in the content: hidden, not a blank tile";
  ASSERT_TRUE(graphic.endWorkingText);
  EXPECT_EQ(graphic.endWorkingText->text(), LocalizationSystem::GetText("abandon"));

  Pass(31);
  ASSERT_TRUE(Until([&] { return describes("wrk_0001"); })) << "the second job's picture";
  Pass(300);
  ASSERT_TRUE(Until(&ClaimShown));
  Ticks(2);
  EXPECT_FALSE(view->WorkingPicture()->activeSelf());
}

struct CoverCase {
  std::int32_t careerTier;
  const char* sprite;
};

class WorkingCoverTest : public ::testing::TestWithParam<CoverCase> {};

TEST_P(WorkingCoverTest, TheCoverOfACareerTierIsNumberedFromZeroInFourDigits) {
  EXPECT_EQ(WorkingGraphic::CoverNameOf(GetParam().careerTier), GetParam().sprite);
}

INSTANTIATE_TEST_SUITE_P(Tiers, WorkingCoverTest,
                         ::testing::Values(CoverCase{1, "wb_cover_0000"}, CoverCase{2, "wb_cover_0001"},
                                           CoverCase{12, "wb_cover_0011"}));

TEST_F(WorkBoardTest, ABoardOpenedAgainResumesTheRunningWorkWithTheEndedJobsComplete) {
  WorkBoard* board = Start({"wrk_0013", "wrk_0001"});
  ASSERT_NE(board, nullptr);
  board->HidePanel();
  EXPECT_TRUE(board->IsMinimised());
  SceneNavigator::CloseCurrentNode();
  ASSERT_TRUE(Until([] { return WorkBoard::Current() == nullptr; }));

  // A later start of the client: the record read again, the board opened by the prompt.
  Pass(40);
  LoadPlayer();
  board = Open();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(Until(&WorkingShown));
  board = WorkBoard::Current();
  EXPECT_EQ(board->SlotStatuses(), (std::vector<WorkSlotStatus>{WorkSlotStatus::Complete, WorkSlotStatus::Processing}));
  EXPECT_EQ(board->Working().WorkIds, (std::vector<std::string>{"wrk_0013", "wrk_0001"}));
  SceneNavigator::CloseCurrentNode();
  ASSERT_TRUE(Until([] { return WorkBoard::Current() == nullptr; }));

  // Every job ended before the board opens: straight to the claim.
  Pass(300);
  LoadPlayer();
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(Until(&ClaimShown));
  EXPECT_EQ(WorkBoard::Current()->SelectedWorkIds(), (std::vector<std::string>{"wrk_0013", "wrk_0001"}));
}

TEST_F(WorkBoardTest, AbandoningPaysOnlyTheEndedJobsAndWithNoneClosesTheBoard) {
  const std::int64_t mint = Mint();
  WorkBoard* board = Start({"wrk_0013", "wrk_0001"});
  ASSERT_NE(board, nullptr);
  board->AbandonWork();
  ASSERT_TRUE(Until([] { return WorkBoard::Current() == nullptr; })) << "an empty finish closes the board";
  EXPECT_FALSE(Running());
  EXPECT_EQ(Mint(), mint);

  LoadPlayer();
  board = Start({"wrk_0013", "wrk_0001"});
  ASSERT_NE(board, nullptr);
  Pass(31);
  ASSERT_TRUE(Until([] { return WorkBoard::Current()->Working().CompletedWorkIds.size() == 1; }));
  WorkBoard::Current()->AbandonWork();
  ASSERT_TRUE(Until(&ClaimShown));
  EXPECT_EQ(WorkBoard::Current()->SelectedWorkIds(), (std::vector<std::string>{"wrk_0013"}));
  EXPECT_EQ(Mint(), mint + 20) << "the first job's mint alone";
  EXPECT_FALSE(Running());
}

// The answer script's "work wait" outlasts the script's backstop for one action when the jobs run
// longer: it ends with the reward, not with the backstop's message.
TEST_F(WorkBoardTest, TheScriptsWorkWaitLastsAsLongAsTheJobsTake) {
  ASSERT_NE(Start({"wrk_0013", "wrk_0001"}), nullptr);
  std::vector<std::string> lines;
  ScriptActions actions([&lines](const std::string& line) { lines.push_back(line); });
  const ScriptActions::Clock::time_point base = ScriptActions::Clock::now();
  actions.SetClockForTests([this, base] {
    return base + std::chrono::duration_cast<ScriptActions::Clock::duration>(
                      std::chrono::duration<double>(loop_.RealtimeSinceStartupAsDouble()));
  });
  actions.Start("work wait");
  double passed = 0;
  while (actions.Busy() && passed < 600) {
    Tick(0.25);
    passed += 0.25;
    // Once the jobs have ended the board asks the world for their reward, which answers on its
    // own thread: the script's backstop counts the loop's time, so the world is given real time.
    if (passed > 330) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(actions.Busy());
  EXPECT_GT(passed, 2.0 * ScriptActions::kLimit.count()) << "the jobs take 330 seconds";
  const auto said = [&lines](const std::string& start) {
    return std::any_of(lines.begin(), lines.end(), [&start](const std::string& line) { return line.rfind(start, 0) == 0; });
  };
  EXPECT_TRUE(said("Working: wrk_0013 Processing")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(said("Working: wrk_0013 Complete")) << "a line when the first job ends: " << ::testing::PrintToString(lines);
  EXPECT_TRUE(said("Work reward: ")) << ::testing::PrintToString(lines);
  EXPECT_FALSE(said("The action did not end")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(ClaimShown());
}

TEST_F(WorkBoardTest, WorkSkillsAndTheRentOpenSlotsAndLowerTheCost) {
  Grant("skl_work_slot_vip");
  Grant("skl_work_stamina10");
  LoadPlayer();
  using SkillAndEffect::RawEffectValueType;
  EXPECT_EQ(LocalSkillAndEffect::GetEffectValueInt(RawEffectValueType::VipWorkSlot), 2);
  EXPECT_EQ(EffectValue::GetFinalStaminaConsumeByWork(10), 9);
  WorkBoard* board = Open();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->SlotPanel().SlotItems().size(), 4u) << "two default and two VIP slots";

  ASSERT_TRUE(board->OnClickCard("wrk_0002"));
  ASSERT_TRUE(Await(board->RentWorkSlot()));
  board = WorkBoard::Current();
  EXPECT_EQ(board->SlotPanel().SlotItems().size(), 5u) << "the rent slot is free now";
  EXPECT_TRUE(board->SlotPanel().SelectedWorkIds().empty()) << "renting drops the chosen jobs";
  EXPECT_EQ(Server::IntMember(Server::PlayerRecords(server).Wallet(session.UserId), "currency02"), 0);
  EXPECT_FALSE(board->SlotPanel().IsRentSlotExpired(TimeUtils::Now().AddSeconds(86400))) << "slots are empty";
  for (int i = 0; i < 5; ++i) board->OnClickCard("wrk_0013");
  // A minute past the day's rent: the world's clock may run a little ahead of the synced one.
  EXPECT_TRUE(board->SlotPanel().IsRentSlotExpired(TimeUtils::Now().AddSeconds(86400 + 60)));
  EXPECT_FALSE(board->SlotPanel().IsRentSlotExpired(TimeUtils::Now()));
}

TEST_F(WorkBoardTest, TheCareerChangeSwapsTheCareerSkillsAndARefusalChangesNothing) {
  EXPECT_EQ(PlayerData::PlayerInfo.Career, "car_0001") << "a new player's one career is the active one";
  EXPECT_EQ(Career::Instance().CurrentActiveCareerId(), "car_0001");
  const auto listed = [](const std::string& skillId) {
    const std::vector<std::string>& list = EffectManager::Instance().ActiveList();
    return std::find(list.begin(), list.end(), skillId) != list.end();
  };
  EXPECT_TRUE(listed("skl_career1a"));
  std::vector<std::string> changes;
  lv::ScopedConnection subscription =
      Career::Instance().SubscribeOnChangeCareer([&changes](const std::string& id) { changes.push_back(id); });
  // Who above the work hears each change the player made (the shown own profile in the client).
  static std::vector<std::string> heard;
  heard.clear();
  const auto handed = WorkTown::Own().ownCareerChanged;
  WorkTown::Own().ownCareerChanged = [](const std::string& career) { heard.push_back(career); };

  ASSERT_TRUE(Await(Career::RequestChangeActiveCareer("car_0001")));
  EXPECT_TRUE(changes.empty()) << "the same career raises nothing";
  ASSERT_TRUE(Await(Career::RequestChangeActiveCareer("car_0002")));
  EXPECT_EQ(PlayerData::PlayerInfo.Career, "car_0002");
  EXPECT_EQ(changes, std::vector<std::string>{"car_0002"});
  const json::object skills = Record().at("activities").at("activeSkills").as_object();
  EXPECT_TRUE(skills.contains("skl_career2a"));
  EXPECT_FALSE(skills.contains("skl_career1a"));
  EXPECT_TRUE(skills.contains("skl_career1p")) << "passive while unlocked";
  // The HUD's list follows the answer at once, without another record from the world.
  EXPECT_TRUE(listed("skl_career2a"));
  EXPECT_FALSE(listed("skl_career1a"));
  EXPECT_TRUE(listed("skl_career1p"));
  const std::vector<std::string>& shown = LocalSkillAndEffect::Skills();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "skl_career2a"), shown.end());

  EXPECT_FALSE(Await(Career::RequestChangeActiveCareer("car_0003"))) << "locked below level 10";
  EXPECT_EQ(PlayerData::PlayerInfo.Career, "car_0002");
  EXPECT_EQ(Career::Instance().CurrentActiveCareerId(), "car_0002");
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_TRUE(listed("skl_career2a"));
  EXPECT_EQ(heard, (std::vector<std::string>{"car_0001", "car_0002"})) << "each accepted change, not the refused one";
  WorkTown::Own().ownCareerChanged = handed;
}

TEST_F(WorkBoardTest, TheCareerTabsSelectTheFirstCareerAndClearTheBadgeOfAnOpenedOneWhenTheBoardCloses) {
  NotiPointController::Instance().Data().SaveProgressData(NotiCategory::workBoard, {"car_0001"});
  WorkBoard* board = Open();
  ASSERT_NE(board, nullptr);
  WorkCareerButtons& tabs = board->CareerButtons();
  ASSERT_EQ(tabs.Tabs().size(), 2u);
  EXPECT_EQ(tabs.CurrentCareerId(), "car_0001") << "the first tab is selected";
  EXPECT_EQ(board->ShownCareerId(), "car_0001") << "and its jobs are listed";
  EXPECT_EQ(tabs.TabOf("car_0001")->ButtonSprite(), "button_type_01");
  EXPECT_FALSE(tabs.TabOf("car_0001")->HasNoti()) << "seen";
  EXPECT_TRUE(tabs.TabOf("car_0002")->HasNoti());
  EXPECT_EQ(tabs.TabOf("car_0002")->IconSprite(), "icon_car_0002");

  tabs.TabOf("car_0002")->UpdateActiveButton();
  EXPECT_EQ(board->ShownCareerId(), "car_0002");
  EXPECT_EQ(tabs.TabOf("car_0001")->ButtonSprite(), "button_type_02");
  EXPECT_EQ(tabs.NewCareerPassedIds(), std::vector<std::string>{"car_0002"});
  EXPECT_EQ(NotiPointController::Instance().Data().GetNotiSaveData(NotiCategory::workBoard),
            std::vector<std::string>{"car_0001"}) << "saved only when the board closes or work is confirmed";

  board->TransitionToState(WorkState::SelectWork);  // the select state again keeps its tabs and selection
  EXPECT_EQ(tabs.Tabs().size(), 2u);
  EXPECT_EQ(tabs.CurrentCareerId(), "car_0002");
  tabs.TabOf("car_0002")->UpdateActiveButton();
  SceneNavigator::CloseCurrentNode();
  ASSERT_TRUE(Until([] { return WorkBoard::Current() == nullptr; }));
  EXPECT_EQ(NotiPointController::Instance().Data().GetNotiSaveData(NotiCategory::workBoard),
            (std::vector<std::string>{"car_0001", "car_0002"}));
  board = Open();
  ASSERT_NE(board, nullptr);
  EXPECT_FALSE(board->CareerButtons().TabOf("car_0002")->HasNoti());
  NotiPointController::Instance().Data().SaveNewDiffData(NotiCategory::workBoard, {});
}

// The career tabs' labels read on their tabs, the orange chosen one and the slate others, before and
// after another career is chosen.
TEST_F(WorkBoardTest, TheCareerTabsLabelsReadOnTheirTabsChosenOrNot) {
  WorkBoard* board = Open();
  ASSERT_NE(board, nullptr);
  WorkBoardView* view = board->GetComponentInChildren<WorkBoardView>(true);
  ASSERT_NE(view, nullptr);
  Ticks(2);
  for (const char* chosen : {"car_0001", "car_0002"}) {
    if (board->ShownCareerId() != chosen) {
      ASSERT_EQ(view->CareerTabs().size(), 2u);
      ASSERT_TRUE(view->CareerTabs().back()->Click());
      Ticks(2);
    }
    ASSERT_EQ(board->ShownCareerId(), chosen);
    ASSERT_EQ(view->CareerTabs().size(), 2u);
    std::vector<lv::engine::Color> plates;
    for (const auto& tab : view->CareerTabs()) {
      ASSERT_TRUE(tab);
      const auto* plate = tab->GetComponent<lv::engine::ui::Image>();
      const auto* label = tab->GetComponentInChildren<lv::engine::ui::Text>(true);
      ASSERT_TRUE(plate != nullptr && label != nullptr);
      EXPECT_GE(ColorUtils::ContrastRatio(label->color(), plate->color()), 4.5f) << label->text() << " with " << chosen;
      plates.push_back(plate->color());
    }
    EXPECT_NE(plates[0], plates[1]) << "the chosen tab stands out";
  }
}

TEST_F(WorkBoardTest, TheFirstSkillToEndRefreshesTheSkillsAtItsEndUntilARestartCancelsTheSchedule) {
  // Two skills ending in 30 and 90 minutes (noon, so the daily reset is twelve hours away).
  Server::PlayerRecords records(server);
  json::object info = records.Read(session.UserId);
  json::object& log = Server::ObjectMember(Server::ObjectMember(info, "activities"), "activeSkills");
  log["rent"] = json::object{{"skillId", "skl_rent"}, {"effectStartAt", Server::IsoTime(kNoon)},
                             {"effectEndAt", Server::IsoTime(kNoon + 1800)}};
  log["later"] = json::object{{"skillId", "skl_vip_slot"}, {"effectStartAt", Server::IsoTime(kNoon)},
                              {"effectEndAt", Server::IsoTime(kNoon + 5400)}};
  records.Write(session.UserId, info);
  EffectManager& effects = EffectManager::Instance();
  LoadPlayer();
  EXPECT_FALSE(effects.HasPendingExpireSchedule()) << "nothing is scheduled before the main scene's service step";
  effects.Init();
  effects.Refresh();
  ASSERT_TRUE(effects.HasPendingExpireSchedule());
  EXPECT_NEAR(static_cast<double>(effects.PendingExpireWaitMs()), 1'800'000.0, 2'000.0) << "the shortest end";
  const auto active = [&effects](const char* skillId) {
    const std::vector<std::string>& list = effects.ActiveList();
    return std::find(list.begin(), list.end(), skillId) != list.end();
  };
  ASSERT_TRUE(active("skl_rent"));
  int refreshes = 0;
  lv::ScopedConnection counted = effects.OnRefreshed.Add([&refreshes] { ++refreshes; });
  // The world's clock is noon plus the loop's real time: the skill ends at 1,800 s of it.
  while (loop_.RealtimeSinceStartupAsDouble() < 1799.9) Tick(std::min(10.0, 1799.9 - loop_.RealtimeSinceStartupAsDouble()));
  EXPECT_EQ(refreshes, 0) << "not before the end";
  for (int i = 0; i < 6; ++i) Tick(0.1);
  EXPECT_EQ(refreshes, 1) << "once, at the end and 100 ms";
  EXPECT_FALSE(active("skl_rent"));
  EXPECT_TRUE(active("skl_vip_slot"));
  ASSERT_TRUE(effects.HasPendingExpireSchedule()) << "the next end is scheduled";
  EXPECT_NEAR(static_cast<double>(effects.PendingExpireWaitMs()), 3'600'000.0, 5'000.0);

  // A span past the daily reset waits only until the reset; a zero span only cancels.
  effects.ScheduleShortestExpireTime("skl_long", lv::TimeSpan::FromHours(30), [] {});
  EXPECT_NEAR(static_cast<double>(effects.PendingExpireWaitMs()),
              TimeUtils::GetDurationUntilNextDayReset().TotalMilliseconds(), 1'000.0);
  effects.ScheduleShortestExpireTime("", lv::TimeSpan(), [] {});
  EXPECT_FALSE(effects.HasPendingExpireSchedule());

  effects.Refresh();
  ASSERT_TRUE(effects.HasPendingExpireSchedule());
  RestartEvent::Raise();
  EXPECT_FALSE(effects.HasPendingExpireSchedule()) << "the restart cancels it";
  const int before = refreshes;
  for (int i = 0; i < 400; ++i) Tick(10.0);
  EXPECT_EQ(refreshes, before) << "a cancelled schedule never refreshes";
}

// The career screen over the world's careers: car_0001 at level 3 (40 of the 150 the seeds' row 3
// asks), car_0002 at the top level, car_0003 locked, car_0006 of the unreleased tier 5.
class CareerScreenTest : public WorkBoardTest {
 protected:
  CareerScreenTest() {
    lv::test::UseTexts(lv::test::MarkedTexts({"car_0001", "car_0002", "career_turn_on", "career_turn_off"}, "T:"));
    CareerPanel::RegisterTemplate();
    Server::PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    info["jobLevels"] = json::object{{"car_0001", json::object{{"level", 3}, {"exp", 40}}},
                                     {"car_0002", json::object{{"level", 20}, {"exp", 1234}}}};
    records.Write(session.UserId, info);
    LoadPlayer();
  }
  void TearDown() override {
    NotiPointController::Instance().Data().SaveNewDiffData(NotiCategory::career, {});
    WorkBoardTest::TearDown();
  }
  CareerPanel* OpenScreen() {
    SceneNavigator::Instance()->GoTo(Node::Career);
    EXPECT_TRUE(TickUntilReal([] { return CareerPanel::Current() != nullptr; }));
    return CareerPanel::Current();
  }
  static std::vector<std::string> CardIds(const CareerPanel& panel) {
    std::vector<std::string> ids;
    for (const auto& card : panel.Cards()) ids.push_back(card->CardData().careerId);
    return ids;
  }
};

TEST_F(CareerScreenTest, TheCardsShowTheReleasedCareersTheActiveOneSelectedWithItsLevelAndSkills) {
  CareerPanel* panel = OpenScreen();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(CardIds(*panel), (std::vector<std::string>{"car_0001", "car_0002", "car_0003", "car_0004", "car_0005"}))
      << "tier 5 is not released";
  ASSERT_EQ(panel->UnlockedCards().size(), 2u);

  const CareerCard& first = *panel->CardOf("car_0001");
  EXPECT_TRUE(first.IsOn());
  EXPECT_EQ(first.StatusText(), "T:career_turn_on");
  EXPECT_EQ(first.LevelText(), "3");
  EXPECT_EQ(first.CareerText(), "T:car_0001");
  EXPECT_EQ(first.IconSprite(), "icon_car_0001");
  EXPECT_EQ(first.TierSprite(), "career_label_01");
  EXPECT_FALSE(first.OverlayShown());
  const CareerCard& second = *panel->CardOf("car_0002");
  EXPECT_FALSE(second.IsOn());
  EXPECT_EQ(second.StatusText(), "T:career_turn_off");
  const CareerCard& locked = *panel->CardOf("car_0003");
  EXPECT_FALSE(locked.IsUnlocked());
  EXPECT_FALSE(locked.IsInteractable());
  EXPECT_FALSE(locked.LevelShown());
  EXPECT_FALSE(locked.StatusShown());
  EXPECT_EQ(locked.TierSprite(), "career_label_02");

  EXPECT_EQ(panel->SelectedCard(), &first);
  EXPECT_FLOAT_EQ(panel->SelectImageY(), first.anchoredY + CareerPanel::OffsetSelectEffect);
  const CareerInfo& info = panel->Info();
  EXPECT_EQ(info.CareerName(), "T:car_0001");
  EXPECT_EQ(info.LevelText(), "3");
  EXPECT_EQ(info.JobExpText(), "40/150");
  EXPECT_FLOAT_EQ(info.FillExp(), 40.0f / 150.0f);
  EXPECT_EQ(info.PassiveText(), "- [skl_career1p_Description]\n- [skl_career2p_Description]\n")
      << "every unlocked career's passive skill";
  EXPECT_EQ(info.CareerDescription(),
            info.PassiveText() + "\n<size=24><color=#A62B2B>- [skl_career1a_Description]</color></size>");
}

// The screen draws each card in its column, in the cards' order: the career's icon and name, its
// level and status, or that it is locked; the new badge; the selected card marked, and its career
// in the detail block. A tap on a drawn card is the card's tap.
TEST_F(CareerScreenTest, EachCardIsDrawnWithItsPictureAndTextsAndTheSelectedOnesDetail) {
  CareerPanel* panel = OpenScreen();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->CardObjects().size(), panel->Cards().size());
  const auto text = [](const lv::engine::GameObject* card, const char* name) -> std::string {
    lv::engine::Transform* found = card->transform()->Find(name);
    if (found == nullptr || !found->gameObject()->activeSelf()) return "(none)";
    return found->gameObject()->GetComponent<lv::engine::ui::Text>()->text();
  };
  const auto* first = panel->CardObjects()[0].Get();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->activeInHierarchy());
  EXPECT_EQ(first->transform()->Find("Icon")->gameObject()->GetComponent<lv::engine::ui::Image>()->sprite(),
            "icon_car_0001");
  EXPECT_EQ(text(first, "Name"), "T:car_0001");
  EXPECT_EQ(text(first, "Level"), "[career_level]");
  EXPECT_EQ(text(first, "Status"), "T:career_turn_on");
  EXPECT_NE(first->transform()->Find("NotiPoint"), nullptr) << "new on this screen";
  const auto* locked = panel->CardObjects()[2].Get();
  EXPECT_EQ(text(locked, "Level"), "[career_locked]");
  EXPECT_EQ(text(locked, "Status"), "(none)");
  EXPECT_FALSE(locked->GetComponent<lv::engine::ui::Button>()->interactable());
  // The cards stand one under the other.
  const auto top = [](const lv::engine::GameObject* card) {
    return dynamic_cast<const lv::engine::RectTransform*>(card->transform())->anchoredPosition().y;
  };
  EXPECT_LT(top(panel->CardObjects()[1].Get()), top(first) - CareerPanel::kCardHeight / 2);
  EXPECT_EQ(panel->infoName->text(), "T:car_0001");
  EXPECT_EQ(panel->infoExpText->text(), "40/150");
  EXPECT_FLOAT_EQ(panel->infoExpFill->fillAmount(), 40.0f / 150.0f);
  EXPECT_EQ(panel->infoIcon->sprite(), "icon_car_0001");

  // The second card's tap asks; confirmed, the drawn statuses and the detail follow.
  AlertPopupState& popup = NavigatorState::AlertPopup();
  const auto* second = panel->CardObjects()[1].Get();
  second->GetComponent<lv::engine::ui::Button>()->onClick.Invoke();
  ASSERT_TRUE(popup.IsShowing());
  ASSERT_TRUE(popup.PressConfirm());
  EXPECT_EQ(text(second, "Status"), "T:career_turn_on");
  EXPECT_EQ(text(first, "Status"), "T:career_turn_off");
  EXPECT_EQ(panel->infoName->text(), "T:car_0002");
  ASSERT_TRUE(TickUntilReal([] { return CareerPanel::Current() != nullptr && !CareerPanel::Current()->IsChanging(); }));
}

TEST_F(CareerScreenTest, CareersAreNewUntilTheScreenThatShowedThemCloses) {
  CareerPanel* panel = OpenScreen();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->NewCareerIds(), (std::vector<std::string>{"car_0001", "car_0002"}));
  EXPECT_TRUE(panel->CardOf("car_0002")->HasNoti());
  EXPECT_FALSE(panel->CardOf("car_0003")->HasNoti()) << "a locked career is never new";
  SceneNavigator::CloseCurrentNode();
  ASSERT_TRUE(TickUntilReal([] { return CareerPanel::Current() == nullptr; }));
  EXPECT_EQ(NotiPointController::Instance().Data().GetNotiSaveData(NotiCategory::career),
            (std::vector<std::string>{"car_0001", "car_0002"}));

  // A career unlocked later is the only new one.
  Server::PlayerRecords records(server);
  json::object info = records.Read(session.UserId);
  info["baseLevel"] = json::object{{"level", 10}, {"exp", 0}};
  info["jobLevels"].as_object()["car_0003"] = json::object{{"level", 1}, {"exp", 0}};
  records.Write(session.UserId, info);
  LoadPlayer();
  panel = OpenScreen();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->NewCareerIds(), std::vector<std::string>{"car_0003"});
  EXPECT_FALSE(panel->CardOf("car_0001")->HasNoti());
  EXPECT_TRUE(panel->CardOf("car_0003")->HasNoti());
}

TEST_F(CareerScreenTest, ChoosingAnotherCareerAsksFirstThenMovesTheSelectionAndChangesTheCareer) {
  CareerPanel* panel = OpenScreen();
  ASSERT_NE(panel, nullptr);
  AlertPopupState& popup = NavigatorState::AlertPopup();
  panel->CardOf("car_0001")->Click();
  EXPECT_FALSE(popup.IsShowing()) << "the active career's card asks nothing";
  EXPECT_FALSE(panel->IsChanging()) << "and sends nothing";

  CareerCard& second = *panel->CardOf("car_0002");
  second.Click();
  ASSERT_TRUE(popup.IsShowing());
  EXPECT_EQ(popup.alertPopupData().message, "[warning_active_career]") << "the question names the career";
  ASSERT_TRUE(popup.PressCancel());
  EXPECT_EQ(panel->SelectedCard(), panel->CardOf("car_0001")) << "cancelled: nothing changes";
  EXPECT_FALSE(panel->IsChanging());

  second.Click();
  ASSERT_TRUE(popup.PressConfirm());
  EXPECT_EQ(panel->SelectedCard(), &second) << "the selection moves at once";
  EXPECT_TRUE(second.IsOn());
  EXPECT_FALSE(panel->CardOf("car_0001")->IsOn());
  EXPECT_FLOAT_EQ(panel->SelectImageY(), second.anchoredY + CareerPanel::OffsetSelectEffect);
  EXPECT_EQ(panel->Info().JobExpText(), "1,234/0") << "the top level asks for nothing more";
  EXPECT_FLOAT_EQ(panel->Info().FillExp(), 1.0f) << "and its bar is full";
  // The change is asked of the world now; an answer already there may have ended it at once.
  ASSERT_TRUE(TickUntilReal([] { return CareerPanel::Current() != nullptr && !CareerPanel::Current()->IsChanging(); }));
  EXPECT_EQ(PlayerData::PlayerInfo.Career, "car_0002");
  EXPECT_EQ(Record().at("career"), "car_0002");
  const std::vector<std::string>& list = EffectManager::Instance().ActiveList();
  EXPECT_NE(std::find(list.begin(), list.end(), "skl_career2a"), list.end()) << "the HUD's list follows";
  EXPECT_EQ(panel->SelectedCard(), &second);
}

TEST_F(CareerScreenTest, ARefusedChangeMovesTheSelectionBackToTheActiveCareer) {
  // The client believes car_0003 is unlocked; the world, at base level 1, does not.
  auto jobs = std::make_shared<TextMap<ExpData>>(*PlayerData::LevelAndExp.JobExpDataDict());
  jobs->Set("car_0003", ExpData{1, 0});
  PlayerData::LevelAndExp.Init(PlayerData::PlayerInfo.BaseLevel, jobs);
  CareerPanel* panel = OpenScreen();
  ASSERT_NE(panel, nullptr);
  CareerCard& third = *panel->CardOf("car_0003");
  ASSERT_TRUE(third.IsUnlocked());
  third.Click();
  ASSERT_TRUE(NavigatorState::AlertPopup().PressConfirm());
  // While the world is asked the chosen card stays selected (an answer already there ends it at once).
  if (panel->IsChanging()) {
    EXPECT_EQ(panel->SelectedCard(), &third);
  }
  ASSERT_TRUE(TickUntilReal([] { return CareerPanel::Current() != nullptr && !CareerPanel::Current()->IsChanging(); }));
  EXPECT_EQ(PlayerData::PlayerInfo.Career, "car_0001");
  EXPECT_EQ(panel->SelectedCard(), panel->CardOf("car_0001")) << "back on the active career";
  EXPECT_TRUE(panel->CardOf("car_0001")->IsOn());
  EXPECT_FALSE(third.IsOn());
}

// The panels the client opens for the feature, as they are asked for.
class RecordingPanels final : public DetailSheetDoors {
 public:
  void OpenDetailSheet(DetailSheet module, OpenNodeParameters parameters, std::function<void()> onClosed) override {
    modules.push_back(module);
    parameterCounts.push_back(parameters.size());
    EXPECT_FALSE(onClosed);
  }
  std::vector<DetailSheet> modules;
  std::vector<std::size_t> parameterCounts;
};

// The screen asks for its tutorial and its bonus sheet through the doors the client hands the work
// feature: the tutorial's key once the screen opens, the sheet on the career bonus module, and
// nothing opens while the feature holds no town.
TEST_F(CareerScreenTest, TheScreenAsksForItsTutorialAndItsBonusSheetThroughTheDoorsItIsHanded) {
  std::vector<std::string> tutorials;
  BeginnerGuideEvents::SetTutorialDoor([&tutorials](std::string_view key) { tutorials.emplace_back(key); });
  CareerPanel* panel = OpenScreen();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(tutorials, std::vector<std::string>{std::string(TutorialKey::Career_System)});

  WorkTown::Hand(nullptr);
  panel->OnClickAllBonusDetail();
  HudDoors hud;
  MainSceneChat chat;
  Town town(hud, chat);
  RecordingPanels panels;
  town.SetDoor<DetailSheetDoors>(&panels);
  WorkTown::Hand(&town);
  panel->OnClickAllBonusDetail();
  WorkTown::Hand(nullptr);
  BeginnerGuideEvents::SetTutorialDoor({});

  EXPECT_EQ(panels.modules, std::vector<DetailSheet>{DetailSheet::CareerBonus});
  EXPECT_EQ(panels.parameterCounts, std::vector<std::size_t>{0});
}

// The HUD's widgets under the board (the skills' caption below the wallet, the compact chat's page
// dots) neither show through its sheet nor beside it: the sheet is opaque and covers the screen.
TEST_F(WorkBoardTest, TheBoardsOpaqueSheetCoversTheScreen) {
  WorkBoard* board = Open();
  ASSERT_NE(board, nullptr);
  ASSERT_NE(board->popup, nullptr);
  Ticks(2);
  auto* sheet = board->popup->GetComponent<lv::engine::ui::Image>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->color().a, 1.0f);
  // On the 1920 x 1080 reference canvas, as large as the navigator shows it.
  const lv::engine::Vector3 scale = board->popup->localScale();
  EXPECT_GE(board->popup->rect().width * scale.x, 0.95f * 1920);
  EXPECT_GE(board->popup->rect().height * scale.y, 0.95f * 1080);
}

// The screen's bonus button, labelled with its key's text, asks for the bonus sheet.
TEST_F(CareerScreenTest, TheBonusButtonAsksForTheSheetOfTheCareerBonuses) {
  CareerPanel* panel = OpenScreen();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->allBonusDetailButton.Get(), nullptr);
  const auto* label = panel->allBonusDetailButton->GetComponentInChildren<lv::engine::ui::Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->text().empty());
  HudDoors hud;
  MainSceneChat chat;
  Town town(hud, chat);
  RecordingPanels panels;
  town.SetDoor<DetailSheetDoors>(&panels);
  WorkTown::Hand(&town);
  panel->allBonusDetailButton->onClick.Invoke();
  WorkTown::Hand(nullptr);
  EXPECT_EQ(panels.modules, std::vector<DetailSheet>{DetailSheet::CareerBonus});
}

TEST_F(WorkBoardTest, TheBoardsWidgetsFollowTheSlotsAndADraggedCardFillsTheFreeSlotItIsDroppedOn) {
  WorkBoard* board = Open();
  ASSERT_NE(board, nullptr);
  WorkBoardView* view = board->GetComponentInChildren<WorkBoardView>(true);
  ASSERT_NE(view, nullptr);
  Ticks(2);
  EXPECT_EQ(view->CareerTabs().size(), 2u);
  ASSERT_EQ(view->Cards().size(), WorkBoard::JobsOf(board->ShownCareerId()).size());
  ASSERT_FALSE(view->Cards().empty());
  EXPECT_EQ(view->FreeSlots().size(), 2u);
  EXPECT_TRUE(view->JobSlots().empty());
  // The locked slots come from their pool, after the free ones, last locked first.
  std::vector<WorkSlotType> locked;
  for (WorkDropItemSlot* slot : view->LockedSlots()) locked.push_back(slot->data.type);
  EXPECT_EQ(locked, (std::vector<WorkSlotType>{WorkSlotType::Rent, WorkSlotType::Level, WorkSlotType::Vip, WorkSlotType::Vip,
                                               WorkSlotType::Subscribe, WorkSlotType::Quest}));
  EXPECT_EQ(view->LockedSlots().front()->Label()->text(), std::to_string(Config::WorkboardRentCost()));
  // The rent's price stands beside its currency's icon; the other locks have none.
  ASSERT_NE(view->LockedSlots().front()->Icon(), nullptr);
  EXPECT_TRUE(view->LockedSlots().front()->Icon()->gameObject()->activeSelf());
  EXPECT_FALSE(view->LockedSlots().front()->Icon()->sprite().empty());
  EXPECT_FALSE(view->LockedSlots().back()->Icon()->gameObject()->activeSelf());
  EXPECT_FALSE(view->ConfirmButton()->interactable()) << "no job chosen";
  // With nothing chosen the line says how to choose, not a cost of nothing.
  ASSERT_NE(view->InfoText(), nullptr);
  EXPECT_EQ(view->InfoText()->text(), LocalizationSystem::GetText("work_select_hint"));

  // A tap on a card fills the first free slot a frame later.
  const std::string first = view->Cards().front()->workId;
  ASSERT_TRUE(view->Cards().front()->GetComponent<lv::engine::ui::Button>()->Click());
  Ticks(1);
  ASSERT_EQ(view->JobSlots().size(), 1u);
  EXPECT_EQ(view->JobSlots().front()->workId, first);
  EXPECT_EQ(view->FreeSlots().size(), 1u);
  EXPECT_TRUE(view->ConfirmButton()->interactable());

  // A drag: the floating slot shows the card's job, a drop on the free slot places it there.
  WorkCard* second = view->Cards().back().Get();
  const std::string secondId = second->workId;
  lv::engine::ui::PointerEventData pointer;
  pointer.position = {960, 540};
  second->OnBeginDrag(pointer);
  ASSERT_NE(view->FloatingSlot(), nullptr);
  EXPECT_TRUE(view->FloatingSlot()->gameObject()->activeSelf());
  EXPECT_EQ(view->FloatingSlot()->workId, secondId);
  view->FreeSlots().front()->OnDrop(pointer);
  second->OnEndDrag(pointer);
  EXPECT_FALSE(view->FloatingSlot()->gameObject()->activeSelf());
  Ticks(1);
  EXPECT_EQ(board->SlotPanel().SelectedWorkIds(), (std::vector<std::string>{first, secondId}));
  EXPECT_TRUE(view->FreeSlots().empty());

  // The remove button of the first slot empties it again; a drop without a dragged card changes nothing.
  ASSERT_TRUE(view->JobSlots().front()->RemoveButton()->Click());
  Ticks(1);
  EXPECT_EQ(board->SlotPanel().SelectedWorkIds(), (std::vector<std::string>{secondId}));
  ASSERT_EQ(view->FreeSlots().size(), 1u);
  view->FreeSlots().front()->OnDrop(pointer);
  Ticks(1);
  EXPECT_EQ(board->SlotPanel().SelectedWorkIds().size(), 1u);

  // Confirming shows the chosen job read-only; working shows its status.
  ASSERT_TRUE(view->ConfirmButton()->Click());
  Ticks(1);
  ASSERT_EQ(board->CurrentWorkState(), WorkState::ConfirmWork);
  ASSERT_EQ(view->JobSlots().size(), 1u);
  EXPECT_FALSE(view->JobSlots().front()->RemoveButton()->gameObject()->activeSelf());
  EXPECT_TRUE(view->Cards().empty());
  ASSERT_TRUE(view->ConfirmButton()->Click());
  ASSERT_TRUE(Until(&WorkingShown));
  Ticks(1);
  ASSERT_EQ(view->JobSlots().size(), 1u);
  EXPECT_EQ(view->JobSlots().front()->statusSlot, WorkSlotStatus::Processing);
  EXPECT_FALSE(view->JobSlots().front()->IsDimmed());
}

// The HUD's work button as the board drives it, through the door the client hands the work feature.
class RecordingWorkButton final : public WorkingButtonDoors {
 public:
  bool HasButton() const override { return true; }
  void AddListener(std::function<void()> onClick) override {
    calls.emplace_back("listen");
    tap = std::move(onClick);
  }
  void RemoveListener() override {
    calls.emplace_back("unlisten");
    tap = nullptr;
  }
  void Show() override {
    calls.emplace_back("show");
    shown = true;
  }
  void Hide() override {
    calls.emplace_back("hide");
    shown = false;
  }
  bool IsShown() const override { return shown; }
  void SetInteractable(bool interactable) override { calls.emplace_back(interactable ? "enable" : "disable"); }
  void SetupOnStartAutoWorking() override { calls.emplace_back("auto on"); }
  void SetOnEndAutoWorking() override { calls.emplace_back("auto off"); }

  std::vector<std::string> calls;
  std::function<void()> tap;
  bool shown = false;
};

// A running board minimised shows the HUD's work button; its tap brings the board back and hides it,
// and the closed board takes its tap off.
TEST_F(WorkBoardTest, AMinimisedRunShowsTheHudsWorkButtonWhoseTapBringsTheBoardBack) {
  HudDoors hud;
  MainSceneChat chat;
  Town town(hud, chat);
  RecordingWorkButton button;
  button.shown = true;  // left over from an earlier run
  town.SetDoor<WorkingButtonDoors>(&button);
  WorkTown::Hand(&town);

  WorkBoard* board = Start({"wrk_0013"});
  ASSERT_NE(board, nullptr);
  ASSERT_GE(button.calls.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(button.calls.begin(), button.calls.begin() + 2),
            (std::vector<std::string>{"listen", "hide"}))
      << "the opened board listens to the button and hides it";
  EXPECT_FALSE(button.shown);

  board->HidePanel();
  EXPECT_TRUE(board->IsMinimised());
  EXPECT_TRUE(button.shown);
  ASSERT_TRUE(button.tap);
  button.tap();
  EXPECT_FALSE(board->IsMinimised());
  EXPECT_FALSE(button.shown);

  SceneNavigator::CloseCurrentNode();
  ASSERT_TRUE(Until([] { return WorkBoard::Current() == nullptr; }));
  EXPECT_FALSE(button.tap) << "the closed board no longer answers the button";
  WorkTown::Hand(nullptr);
}

}  // namespace
}  // namespace Lumaville::test
