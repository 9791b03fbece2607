// The achievement module's list over 2,000 masters (the player's list: growth, etc, daily, weekly
// and monthly achievements, a third of them with their stats reached): one rebuild loads the active
// achievements afresh, orders them by type and builds the rows of one tab (progress, tag, uid).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "player/player_data.hpp"
#include "player/quest_records.hpp"
#include "quest/achievement_progress.hpp"
#include "quest/ui/achievement_module_panel.hpp"

namespace {

using namespace Lumaville;

constexpr int kMasters = 2000;

void Prepare() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  const char* categories[] = {"growth", "etc", "daily", "weekly", "monthly"};
  auto quest = std::make_shared<PlayerQuestInfo>();
  quest->AchievementStats = std::make_shared<TextMap<std::int32_t>>();
  quest->AchievementFinishes = std::make_shared<TextMap<lv::DateTimeOffset>>();
  std::vector<AchievementPrototypeData> records;
  for (int i = 0; i < kMasters; ++i) {
    AchievementPrototypeData record;
    const std::string category = categories[i % 5];
    char number[16];
    std::snprintf(number, sizeof number, "%05d", i + 1);
    record.id = "ach_" + category + "_" + number;
    record.categoryId = category;
    record.typeId = "stat";
    record.requestItemId = "s" + std::to_string(i) + (category == "growth" || category == "etc" ? "" : "_" + category);
    record.requestAmount = 10 + i % 50;
    record.reward = BaseReward("currency", "currency01", 10);
    records.push_back(record);
    quest->AchievementStats->Set(record.typeId + "." + record.requestItemId, i % 3 == 0 ? 100 : i % 40);
  }
  PlayerData::PlayerInfo.Quest = quest;
  AchievementManager::Instance().InitializeFrom(records);
}

void BM_AchievementListRebuild(benchmark::State& state) {
  Prepare();
  AchievementModulePanel module;
  module.InitializeModule(&AchievementManager::Instance());
  for (auto _ : state) {
    module.LoadProgressList();
    std::vector<AchievementRow> rows = module.GetFilteredDataListByType(AchievementType::Daily);
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["rows"] = static_cast<double>(module.GetFilteredDataListByType(AchievementType::Daily).size());
}
BENCHMARK(BM_AchievementListRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
