// The craft panel's result list with 1,500 recipes (one to three materials each, drawn from 40
// materials) and a full table of six units: one table change (the list cleared, every eligible
// recipe matched against the table, the matching ones listed and the first selected). The figure
// depends on the machine's load: run it from the release build and note the load average.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "data/craft_data_container.hpp"
#include "data/game_database.hpp"
#include "inventory/craft/craft_parts.hpp"

namespace {

using namespace Lumaville;

constexpr int kRecipes = 1500;
constexpr int kMaterials = 40;

std::string Material(int index) {
  char id[16];
  std::snprintf(id, sizeof id, "mat%05d__", index);
  return id;
}

struct Recipes {
  std::vector<std::string> tables[2];

  Recipes() {
    std::mt19937 random(17);
    CraftDataContainer::CraftDataMap map;
    for (int i = 0; i < kRecipes; ++i) {
      char id[16];
      std::snprintf(id, sizeof id, "fid%05d__", i);
      CraftData recipe;
      recipe.itemId = id;
      recipe.successRate = 0.5f;
      recipe.tier = 1 + static_cast<std::int32_t>(random() % 5);
      const int kinds = 1 + static_cast<int>(random() % 3);
      for (int k = 0; k < kinds; ++k) {
        recipe.resources.emplace_back("item", Material(static_cast<int>(random() % kMaterials)), 1 + static_cast<std::int64_t>(random() % 2));
      }
      map.Set(id, std::move(recipe));
    }
    static_cast<void>(GameDatabase::Instance().CraftDataContainer().ReadCraftStorageData(std::move(map)));
    // Two full tables of six units, switched in turn.
    for (int t = 0; t < 2; ++t) {
      for (int u = 0; u < 6; ++u) tables[t].push_back(Material(static_cast<int>(random() % 8)));
    }
  }
};

Recipes& Shared() {
  static Recipes recipes;
  return recipes;
}

void PrintLoad() {
  std::ifstream load("/proc/loadavg");
  std::string line;
  if (std::getline(load, line)) std::printf("load average: %s\n", line.c_str());
}

void BM_CraftResultUpdateCraftResultSlot(benchmark::State& state) {
  Recipes& recipes = Shared();
  CraftResult result;
  result.Init([](const CraftData&) {});
  std::size_t turn = 0;
  for (auto _ : state) {
    result.ClearResultList();
    result.UpdateCraftResultSlot(recipes.tables[turn]);
    benchmark::DoNotOptimize(result.Slots().data());
    turn ^= 1;
  }
  state.counters["eligible"] = static_cast<double>(result.EligibleCount());
  state.counters["listed"] = static_cast<double>(result.Slots().size());
  PrintLoad();
}
BENCHMARK(BM_CraftResultUpdateCraftResultSlot);

}  // namespace
