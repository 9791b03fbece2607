// The bag badge over a bag of 5,000 item ids with 5,000 seen ids kept in the local save: one
// evaluation reads the seen list from the save, prunes it against the bag and looks for an unseen
// id. Two bags: every id seen (the whole list walked, nothing to prune) and one id new beside one
// gone (the pruned list saved again as well).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "mail/noti_point_controller.hpp"
#include "player/local_save_manager.hpp"

namespace {

using namespace Lumaville;

constexpr int kIds = 5000;

std::vector<std::string> ItemIds(int first, int count) {
  std::vector<std::string> ids;
  ids.reserve(static_cast<std::size_t>(count));
  for (int i = first; i < first + count; ++i) {
    char id[32];
    std::snprintf(id, sizeof id, "fur%06d_%02d", 100000 + i * 7, i % 13);
    ids.emplace_back(id);
  }
  return ids;
}

void OpenSaveStore() {
  static bool opened = false;
  if (opened) return;
  opened = true;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("lv_noti_point_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  LocalSaveSettings save;
  save.iterations = 1000;
  save.file = dir / "saves.db";
  LocalSaveManager::SetSettings(save);
  LocalSaveManager::Instance().Initialize();
}

void BM_BagBadgeAllSeen(benchmark::State& state) {
  OpenSaveStore();
  NotiPointData data;
  const std::vector<std::string> bag = ItemIds(0, kIds);
  data.SaveNewDiffData(NotiCategory::bag, {});
  data.SaveProgressData(NotiCategory::bag, bag);
  for (auto _ : state) benchmark::DoNotOptimize(data.HasNotificationByData(NotiCategory::bag, bag, false));
  state.counters["ids"] = kIds;
}
BENCHMARK(BM_BagBadgeAllSeen)->Unit(benchmark::kMillisecond);

void BM_BagBadgeOneNewOneGone(benchmark::State& state) {
  OpenSaveStore();
  NotiPointData data;
  const std::vector<std::string> seen = ItemIds(0, kIds);
  const std::vector<std::string> bag = ItemIds(1, kIds);  // the first seen id gone, one new id
  for (auto _ : state) {
    state.PauseTiming();
    data.SaveNewDiffData(NotiCategory::bag, {});
    data.SaveProgressData(NotiCategory::bag, seen);
    state.ResumeTiming();
    benchmark::DoNotOptimize(data.HasNotificationByData(NotiCategory::bag, bag, false));
  }
  state.counters["ids"] = kIds;
}
BENCHMARK(BM_BagBadgeOneNewOneGone)->Unit(benchmark::kMillisecond);

}  // namespace
