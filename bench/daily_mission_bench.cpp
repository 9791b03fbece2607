// The daily-mission badge after a bag change, with 300 owned items (150 costumes, 150 pieces of
// furniture) and a general board of three missions asking for furniture with three milestones: one
// evaluation is what the badge controller asks on each bag change (premium access looked up, the
// board's missions checked against the bag, the milestones against the points). Two bags: nothing
// submittable (every mission and milestone checked) and the first mission submittable. The figure
// depends on the machine's load: run it from the release build and note the load average.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "base/json/json.hpp"
#include "core/config.hpp"
#include "core/config_storage.hpp"
#include "data/daily_mission_data_container.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "engine/debug.hpp"
#include "player/player_data.hpp"
#include "quest/dailymission/daily_mission_components.hpp"

namespace {

using namespace Lumaville;

std::string ItemId(const char* code, int n) {
  char id[16];
  std::snprintf(id, sizeof id, "%s%05d__", code, n);
  return id;
}

void LoadWorld() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  lv::engine::Debug::SetLogEnabled(false);
  ItemDataContainer& items = GameDatabase::Instance().ItemDataContainer();
  ItemDataContainer::CategoryDataMap categories;
  CategoryData costume(ItemCategory::avatar, ItemType::costume, ItemSubtype::hat);
  costume.categoryId = "cos";
  categories.Set("cos", costume);
  CategoryData furniture(ItemCategory::furniture, ItemType::indoor, ItemSubtype::head);
  furniture.categoryId = "fur";
  categories.Set("fur", furniture);
  ItemDataContainer::ItemDataMap raws;
  for (const char* code : {"cos", "fur"}) {
    for (int i = 1; i <= 150; ++i) {
      RawItemData raw;
      raw.itemId = ItemId(code, i);
      raw.masterItem.categoryId = code;
      raws.Set(raw.itemId, raw);
    }
  }
  items.ReadCategoryDataStorageData(std::move(categories));
  items.ReadItemDataStorageData(std::move(raws));
  std::string missions;
  for (int m = 1; m <= 3; ++m) {
    missions += std::string(m > 1 ? "," : "") + "\"dms" + std::to_string(m) + "\":{\"id\":\"dms" + std::to_string(m) +
                "\",\"cost\":{\"rewardClass\":\"item\",\"itemId\":\"" + ItemId("fur", 40 * m) +
                "\",\"amount\":5},\"categoryId\":\"daily_mission\"}";
  }
  std::string milestones;
  for (int m = 1; m <= 3; ++m) {
    milestones += std::string(m > 1 ? "," : "") + "\"dmr" + std::to_string(m) + "\":{\"rewardId\":\"dmr" + std::to_string(m) +
                  "\",\"assert\":{\"rewardClass\":\"daily_mission\",\"itemId\":\"daily_mission\",\"amount\":" +
                  std::to_string(20 * m) + "}}";
  }
  static_cast<void>(GameDatabase::Instance().DailyMissionDataContainer().ReadStorageData(
      lv::json::Parse<RawDailyMissionsStorage>("{\"prototypes\":{" + missions + "},\"reward\":{" + milestones + "}}")));
  ConfigStorage::SetReader([](std::string, std::string, std::string) -> lv::engine::Task<std::optional<std::string>> {
    co_return std::optional<std::string>(
        R"({"player":{"staminaRegenDuration":"1m","onsenStaminaRegenDuration":"1m","onsenStaminaRegenDurationVip":"1m",)"
        R"("bedStaminaRegenDuration":"1m","dailyMission":{"appearPerDay":3,"submitLimit":5,"rerollCost":10}}})");
  });
  Config::SyncServerConfig().Forget();
}

// The player with 300 items, the furniture two each (the first mission's item `first` of them).
void LoadPlayer(int first) {
  std::string items;
  for (int i = 1; i <= 150; ++i) {
    items += "\"" + ItemId("cos", i) + "\":{\"amount\":1},\"" + ItemId("fur", i) + "\":{\"amount\":" +
             std::to_string(i == 40 ? first : 2) + "},";
  }
  items.pop_back();
  PlayerData::ResetForTests();
  PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(
      R"({"items":{)" + items +
      R"(},"activities":{"dailyMissions":{"daily_mission":{"categoryId":"daily_mission","missionIds":["dms1","dms2","dms3"],"claimed":[],"point":10,"rewardBar":0}}}})"));
}

void PrintLoad() {
  std::ifstream load("/proc/loadavg");
  std::string line;
  if (std::getline(load, line)) std::printf("load average: %s\n", line.c_str());
}

void Evaluate(benchmark::State& state, int firstOwned, bool expected) {
  LoadWorld();
  LoadPlayer(firstOwned);
  bool status = false;
  for (auto _ : state) {
    DailyMissionComponents board;
    status = board.EvaluateNotiStatus();
    benchmark::DoNotOptimize(status);
  }
  if (status != expected) state.SkipWithError("the badge gave the wrong answer");
  state.counters["owned"] = 300;
  PrintLoad();
}

void BM_DailyMissionBadgeNothingToDo(benchmark::State& state) { Evaluate(state, 2, false); }
BENCHMARK(BM_DailyMissionBadgeNothingToDo);

void BM_DailyMissionBadgeFirstSubmittable(benchmark::State& state) { Evaluate(state, 5, true); }
BENCHMARK(BM_DailyMissionBadgeFirstSubmittable);

}  // namespace
