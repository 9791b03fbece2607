// The work board against the embedded world on a virtual clock: jobs taken into slots, confirmed,
// run one after another on the server's times and claimed; a board opened again while work runs
// resumes it with the ended jobs complete; abandoning pays only the ended jobs (none: an empty
// finish closes the board); the work skills and the rent open slots; the career change swaps the
// career skills the HUD lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "server/player_records.hpp"
#include "tests/app/settings/client_world_fixture.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "work/career.hpp"
#include "work/effect_manager.hpp"
#include "work/effect_value.hpp"
#include "work/skill_and_effect.hpp"
#include "work/work_board.hpp"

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
    LoadPlayer();
  }
  void TearDown() override {
    SceneNavigator::ResetForTests();
    NavigatorState::ResetForTests();
    EffectManager::Instance().ResetForTests();
    GameDatabase::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    PlayerHub::Wallet().Init(std::string_view("{}"));
    ClientWorldFixture::TearDown();
  }

  // The player's record and wallet from the world, as a start of the client reads them.
  void LoadPlayer() {
    Server::PlayerRecords records(server);
    PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(json::serialize(records.Read(session.UserId))));
    PlayerHub::Wallet().Init(server.AdminGetAccount(session.UserId)->Wallet);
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
  EXPECT_TRUE(board->SlotPanel().IsRentSlotExpired(TimeUtils::Now().AddSeconds(86400)));
  EXPECT_FALSE(board->SlotPanel().IsRentSlotExpired(TimeUtils::Now()));
}

TEST_F(WorkBoardTest, TheCareerChangeSwapsTheCareerSkillsAndARefusalChangesNothing) {
  EXPECT_EQ(PlayerData::PlayerInfo.Career, "") << "no career chosen yet";
  ASSERT_TRUE(Await(Career::RequestChangeActiveCareer("car_0001")));
  ASSERT_TRUE(Await(Career::RequestChangeActiveCareer("car_0002")));
  EXPECT_EQ(PlayerData::PlayerInfo.Career, "car_0002");
  const json::object skills = Record().at("activities").at("activeSkills").as_object();
  EXPECT_TRUE(skills.contains("skl_career2a"));
  EXPECT_FALSE(skills.contains("skl_career1a"));
  EXPECT_TRUE(skills.contains("skl_career1p")) << "passive while unlocked";

  EXPECT_FALSE(Await(Career::RequestChangeActiveCareer("car_0003"))) << "locked below level 10";
  EXPECT_EQ(PlayerData::PlayerInfo.Career, "car_0002");
}

}  // namespace
}  // namespace Lumaville::test
