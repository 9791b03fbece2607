// Speed of the partial-update pipeline: a typical server answer (scalars, counters, a small reward
// set with two items, three achievement statistics, a quest log and a mission) applied to a full
// player record of 500 items, 50 running quests and 200 statistics; updates per second. The same
// answer on a record of 5,000 items beside the one of 500, measured in one run: the cost of a
// partial update follows what changed, so the ratio stays near 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "engine/debug.hpp"
#include "player/player_data.hpp"
#include "player_record_text.hpp"

namespace {

using namespace Lumaville;
using lv::bench::FullRecord;
using lv::bench::ItemId;

// Master records for `perCode` costumes and as many pieces of furniture.
void LoadItems(int perCode = 300) {
  ItemDataContainer& container = GameDatabase::Instance().ItemDataContainer();
  ItemDataContainer::CategoryDataMap categories;
  CategoryData costume(ItemCategory::avatar, ItemType::costume, ItemSubtype::hat);
  costume.categoryId = "cos";
  categories.Set("cos", costume);
  CategoryData furniture(ItemCategory::furniture, ItemType::indoor, ItemSubtype::head);
  furniture.categoryId = "fur";
  categories.Set("fur", furniture);
  ItemDataContainer::ItemDataMap items;
  for (const char* code : {"cos", "fur"}) {
    for (int i = 1; i <= perCode; ++i) {
      RawItemData raw;
      raw.itemId = ItemId(code, i);
      raw.masterItem.categoryId = code;
      items.Set(raw.itemId, raw);
    }
  }
  container.ReadCategoryDataStorageData(std::move(categories));
  container.ReadItemDataStorageData(std::move(items));
}

constexpr std::string_view kUpdate = R"({"resetTimer": "2025-01-15T09:00:00+07:00", "profile": {"gender": 1},
  "avatar": {"costumes": {"hat": "cos00001__"}, "info": {"gender": "male"}, "appearances": {}, "skin": ""},
  "quest": {}, "rewardCount": {"partyGame": 2, "lastVisitUids": ["d"]}, "stamina": {"capacity": 100, "stamina": 45},
  "activities": {"vipPoint": 3}, "club": {"clubUid": "c1"}, "career": "car_0001",
  "baseLevel": {"level": 20, "exp": 40}, "jobLevels": {"car_0001": {"level": 3, "exp": 5}}, "items": {}})";

constexpr std::string_view kRewardSet = R"({"baseExp": 30, "finalItems": {"cos00260__": {"amount": 1}, "fur00001__": {"amount": 3}},
  "achievementStat": {"stat_1": 5, "stat_2": 6, "stat_new": 1}, "questLogs": [{"questId": "q3", "keys": ["k3", "k3b"]}],
  "dailyMissions": {"cat1": {"categoryId": "cat1", "missionIds": ["m1", "m2"], "claimed": ["m1"], "point": 5}},
  "rewardCount": {"partyGame": 2}})";

void BM_PartialUpdate(benchmark::State& state) {
  lv::engine::Debug::SetLogEnabled(false);
  TimeUtils::SetServerTime(lv::DateTimeOffset(2025, 1, 15, 12, 0, 0, lv::TimeSpan::FromHours(7)));
  LoadItems();
  PlayerData::ResetForTests();
  PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(FullRecord()));
  constexpr std::size_t kBatch = 256;
  std::vector<PlayerInfo> records;
  std::vector<std::shared_ptr<RewardSetData>> sets;
  std::size_t next = kBatch;
  for (auto _ : state) {
    if (next == kBatch) {
      state.PauseTiming();
      records.clear();
      sets.clear();
      for (std::size_t i = 0; i < kBatch; ++i) {
        records.push_back(lv::json::Parse<PlayerInfo>(kUpdate));
        sets.push_back(std::make_shared<RewardSetData>(lv::json::Parse<RewardSetData>(kRewardSet)));
      }
      next = 0;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(PlayerData::UpdatePlayerInfoData(std::move(records[next]), sets[next]));
    ++next;
  }
  state.counters["updates/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PartialUpdate);

// Mean seconds of one partial update on a record of 2 * pairs items, over `count` updates whose
// inputs are parsed beforehand.
double TimeUpdates(int pairs, std::size_t count) {
  LoadItems(pairs);
  PlayerData::ResetForTests();
  PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(FullRecord(pairs)));
  std::vector<PlayerInfo> records;
  std::vector<std::shared_ptr<RewardSetData>> sets;
  for (std::size_t i = 0; i < count; ++i) {
    records.push_back(lv::json::Parse<PlayerInfo>(kUpdate));
    sets.push_back(std::make_shared<RewardSetData>(lv::json::Parse<RewardSetData>(kRewardSet)));
  }
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < count; ++i) {
    benchmark::DoNotOptimize(PlayerData::UpdatePlayerInfoData(std::move(records[i]), sets[i]));
  }
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(end - start).count() / static_cast<double>(count);
}

// The two record sizes back to back in each iteration (the same machine load for both); the
// counters give the best mean of each size and their ratio.
void BM_PartialUpdate5000Against500(benchmark::State& state) {
  lv::engine::Debug::SetLogEnabled(false);
  TimeUtils::SetServerTime(lv::DateTimeOffset(2025, 1, 15, 12, 0, 0, lv::TimeSpan::FromHours(7)));
  constexpr std::size_t kCount = 200;
  double best500 = 1e9;
  double best5000 = 1e9;
  for (auto _ : state) {
    best500 = std::min(best500, TimeUpdates(250, kCount));
    best5000 = std::min(best5000, TimeUpdates(2500, kCount));
  }
  state.counters["us_500"] = best500 * 1e6;
  state.counters["us_5000"] = best5000 * 1e6;
  state.counters["ratio"] = best5000 / best500;
}
BENCHMARK(BM_PartialUpdate5000Against500)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
