// The login-reward manager's full refresh (the claimable kinds and the reward badge) with 30 running
// section events without a menu page and every board 200 entries long: the weekly, monthly (seven
// pages and more) and online boards, and the event boards of the sections that have one. Two
// players: one with nothing left to claim today (every event board looked at) and one whose weekly
// board and first event board offer their next entry.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "core/time_utils.hpp"
#include "data/event_data_container.hpp"
#include "data/game_database.hpp"
#include "event/login/reward_manager.hpp"
#include "mail/noti_point_controller.hpp"
#include "player/activity_records.hpp"
#include "player/player_data.hpp"

namespace {

using namespace Lumaville;

constexpr int kEntries = 200;
constexpr int kSections = 30;
const char* const kBoards[] = {"rwd00002", "rwd00003", "rwd00004", "rwe00005", "rwe00006",
                               "rwe00013", "rwe00015", "rwe00016", "rwe00017", "rwe00018"};

std::string Board(const std::string& id, bool online) {
  std::string entries;
  for (int i = 0; i < kEntries; ++i) {
    if (!entries.empty()) entries += ",";
    entries += R"({"rewardId":")" + id + "_" + std::to_string(i) + R"(","time":)" + std::to_string(online ? 600 * (i + 1) : i + 1) +
               R"(,"rewards":[{"rewardClass":"currency","itemId":"currency01","amount":10}]})";
  }
  return "\"" + id + R"(":{"id":")" + id + R"(","gender":"all","claimPerDay":1,"rewardFeature":"daily","entries":[)" +
         entries + "]}";
}

void SetUp(bool somethingLeft) {
  TimeUtils::SetServerTime(lv::DateTimeOffset(2027, 1, 14, 12, 0, 0, lv::TimeSpan(7, 0, 0)));
  std::string members;
  for (const char* id : kBoards) {
    if (!members.empty()) members += ",";
    members += Board(id, std::string(id) == "rwd00004");
  }
  GameDatabase::Instance().RewardDataContainer().ReadStorageData(
      lv::json::Parse<RewardDataContainer::RewardStorage>(R"({"rewards":{)" + members + "}}"));
  // Sections 1 to 30 (15 with a board, the others without) and the boarded 32, 40, 41, 49, 60 for
  // the last five.
  std::vector<EventData> rows;
  const int boarded[] = {32, 40, 41, 49, 60};
  for (int i = 0; i < kSections; ++i) {
    EventData row;
    row.MainEventType = static_cast<MainEventType>(20);
    row.SubEventType = static_cast<SubEventType>(30);
    row.SectionEventType = static_cast<SectionEventType>(i < kSections - 5 ? i + 1 : boarded[i - (kSections - 5)]);
    row.StartAt = lv::DateTimeOffset(2026, 12, 1, 0, 0, 0, lv::TimeSpan(7, 0, 0));
    row.EndAt = lv::DateTimeOffset(2027, 12, 1, 0, 0, 0, lv::TimeSpan(7, 0, 0));
    rows.push_back(row);
  }
  GameDatabase::Instance().EventDataContainer().InitEventData(rows);
  PlayerData::PlayerInfo.Activity = std::make_shared<PlayerActivityInfo>();
  PlayerData::PlayerInfo.Activity->DailyClaimedRewards = std::make_shared<DailyClaimMap>();
  for (const char* id : kBoards) {
    auto count = std::make_shared<PlayerDailyClaimRewardCount>();
    count->Number = 150;
    count->Claimed = somethingLeft && (std::string(id) == "rwd00002" || std::string(id) == "rwe00018") ? 0 : 1;
    PlayerData::PlayerInfo.Activity->DailyClaimedRewards->Set(id, count);
  }
  RewardManager::Instance().SetPlayedTimeSource([somethingLeft] { return std::int64_t{somethingLeft ? 3600 : 0}; });
}

void BM_LoginRewardRefreshNothingLeft(benchmark::State& state) {
  SetUp(false);
  for (auto _ : state) {
    RewardManager::Instance().CheckClaimableLoginRewardNoti();
    benchmark::DoNotOptimize(RewardManager::Instance().GetClaimableRewardTypeList().size());
  }
  state.counters["sections"] = kSections;
  state.counters["entries"] = kEntries;
}
BENCHMARK(BM_LoginRewardRefreshNothingLeft)->Unit(benchmark::kMicrosecond);

void BM_LoginRewardRefreshWeeklyAndEventLeft(benchmark::State& state) {
  SetUp(true);
  for (auto _ : state) {
    RewardManager::Instance().CheckClaimableLoginRewardNoti();
    benchmark::DoNotOptimize(RewardManager::Instance().GetClaimableRewardTypeList().size());
  }
  state.counters["sections"] = kSections;
}
BENCHMARK(BM_LoginRewardRefreshWeeklyAndEventLeft)->Unit(benchmark::kMicrosecond);

}  // namespace
