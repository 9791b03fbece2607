// Speed of the partial-update pipeline: a typical server answer (scalars, counters, a small reward
// set with two items, three achievement statistics, a quest log and a mission) applied to a full
// player record of 500 items, 50 running quests and 200 statistics; updates per second.
#include <benchmark/benchmark.h>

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

namespace {

using namespace Lumaville;

std::string ItemId(const char* code, int n) {
  char id[16];
  std::snprintf(id, sizeof id, "%s%05d__", code, n);
  return id;
}

void LoadItems() {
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
    for (int i = 1; i <= 300; ++i) {
      RawItemData raw;
      raw.itemId = ItemId(code, i);
      raw.masterItem.categoryId = code;
      items.Set(raw.itemId, raw);
    }
  }
  container.ReadCategoryDataStorageData(std::move(categories));
  container.ReadItemDataStorageData(std::move(items));
}

std::string FullRecord() {
  std::string items;
  for (int i = 1; i <= 250; ++i) {
    items += "\"" + ItemId("cos", i) + "\": {\"amount\": 1}, \"" + ItemId("fur", i) + "\": {\"amount\": 2},";
  }
  items.pop_back();
  std::string logs;
  for (int i = 0; i < 50; ++i) logs += "{\"questId\": \"q" + std::to_string(i) + "\", \"keys\": [\"k" + std::to_string(i) + "\"]},";
  logs.pop_back();
  std::string stats;
  for (int i = 0; i < 200; ++i) stats += "\"stat_" + std::to_string(i) + "\": " + std::to_string(i) + ",";
  stats.pop_back();
  std::string missions;
  for (int i = 0; i < 20; ++i) {
    missions += "\"cat" + std::to_string(i) + "\": {\"categoryId\": \"cat" + std::to_string(i) +
                "\", \"missionIds\": [\"m1\", \"m2\"], \"point\": 3},";
  }
  missions.pop_back();
  return R"({"resetTimer": "2025-01-15T08:00:00+07:00", "profile": {"gender": 1},
    "avatar": {"costumes": {"hat": "cos00001__"}, "info": {"gender": "male"}, "appearances": {}, "skin": ""},
    "quest": {"questLogs": [)" + logs + R"(], "questKeys": {}, "questFinishes": {}, "questRewardeds": {},
              "achievementStats": {)" + stats + R"(}, "achievementFinishes": {}},
    "rewardCount": {"partyGame": 1, "lastVisitUids": ["a", "b", "c"]},
    "stamina": {"capacity": 100, "stamina": 50},
    "activities": {"dailyMissions": {)" + missions + R"(}, "dailyRewards": {"rwd00001": {"number": 1}},
                   "stickerbook": {"stats": {)" + stats + R"(}}},
    "club": {"clubUid": "c1"}, "career": "car_0001", "baseLevel": {"level": 20, "exp": 10},
    "jobLevels": {"car_0001": {"level": 3}}, "items": {)" + items + "}}";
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

}  // namespace
