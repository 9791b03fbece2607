// Opening the encrypted save store at start-up, with the default PBKDF2 count: the first open of
// an install (the key derived, then kept beside the store) against every later one (the kept key
// read back and checked). The "ratio" counter of the kept-key run is its time over the derivation's.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/encrypted_prefs.hpp"

namespace {

using lv::engine::EncryptedPrefs;

constexpr const char* kPassword = "PelkaRoun";
constexpr const char* kSalt = "TorvaMilden";

std::filesystem::path StoreFile() {
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("lv_prefs_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir / "encrypted_prefs.db";
}

// One open with the store's default settings; seconds.
double OpenOnce() {
  const auto start = std::chrono::steady_clock::now();
  EncryptedPrefs prefs(StoreFile(), kPassword, kSalt);
  benchmark::DoNotOptimize(prefs.SettingsMatch());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double derivedSeconds = 0;

void BM_OpenDerivingTheKey(benchmark::State& state) {
  { EncryptedPrefs(StoreFile(), kPassword, kSalt).SetString("nakama.auth", "token"); }
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(EncryptedPrefs::KeyFile(StoreFile()));
    state.ResumeTiming();
    total += OpenOnce();
  }
  derivedSeconds = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OpenDerivingTheKey)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenWithTheKeptKey(benchmark::State& state) {
  (void)OpenOnce();  // keeps the key
  double total = 0;
  for (auto _ : state) total += OpenOnce();
  const double kept = total / static_cast<double>(state.iterations());
  if (derivedSeconds > 0) state.counters["ratio"] = kept / derivedSeconds;
  std::filesystem::remove_all(StoreFile().parent_path());
}
BENCHMARK(BM_OpenWithTheKeptKey)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
