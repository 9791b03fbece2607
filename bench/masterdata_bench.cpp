// The master data from the cached bundle to initialised containers: the title scene's check of the
// cache (SHA-256 of the stored Base64 text against the published hash, Base64 and AES decryption)
// followed by the game database's load from the bundle (bundle parse, JSON conversion on workers,
// containers handed their records, every container's initialisation one frame apart on a virtual
// clock). Measured for the embedded world as shipped and for a generated bundle of about 5 MB (the
// embedded world plus padding objects of a collection no container reads), beside the raw figures
// of each stage over the same bytes.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/config.hpp"
#include "core/config_storage.hpp"
#include "data/data_storage_version_helper.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "data/masterdata_bundle.hpp"
#include "data/masterdata_checker.hpp"
#include "engine/application.hpp"
#include "engine/clock.hpp"
#include "engine/debug.hpp"
#include "engine/engine_host.hpp"
#include "engine/file_io.hpp"
#include "engine/paths.hpp"

namespace {

using Lumaville::ConfigStorage;
using Lumaville::DataStorageVersionHelper;
using Lumaville::GameDatabase;
using Lumaville::MasterdataBundle;
using Lumaville::MasterdataChecker;
using Lumaville::SubStorageData;

constexpr std::size_t kGeneratedSize = 5 * 1024 * 1024;

lv::engine::Task<std::optional<std::string>> NoServerConfiguration() {
  co_await lv::engine::NextFrame();
  co_return std::nullopt;
}

// A data folder of its own, the engine on a virtual clock, and the configuration reader the load
// needs (no server configuration: the sync yields false, the feature costs are applied).
struct Bench {
  std::filesystem::path folder;
  std::optional<lv::engine::EngineHost> engine;

  Bench() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumaville-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder = pattern;
    lv::engine::SetDataDirectory(folder);
    lv::engine::Debug::SetLogEnabled(false);
    lv::engine::EngineOptions options;
    options.clock = std::make_shared<lv::engine::VirtualClock>();
    options.version = "1.0.0";
    engine.emplace(options);
    lv::engine::Application::SetVersion("1.0.0");
    ConfigStorage::SetReader([](std::string, std::string, std::string) { return NoServerConfiguration(); });
  }
  ~Bench() {
    MasterdataChecker::ResetForTests();
    Lumaville::GameDatabaseHooks::ResetForTests();
    ConfigStorage::SetReader(nullptr);
    GameDatabase::ResetForTests();
    engine.reset();
    lv::engine::ResetDataDirectory();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::string CachePath() const { return (folder / "masterdata").string(); }

  // Writes the bundle's JSON as the cache file and publishes its hash.
  void Cache(const std::string& json) {
    DataStorageVersionHelper::EncryptAndWriteLocalMasterdata(json, CachePath());
    const std::string hash = DataStorageVersionHelper::GetHashOf(std::filesystem::path(CachePath()));
    MasterdataChecker::SetVersionLookup([hash](const std::string&) { return std::optional<std::string>(hash); });
  }

  // The check (a cache hit, no request) and a whole load from a fresh database.
  bool CheckAndLoad() {
    GameDatabase::ResetForTests();
    auto checker = MasterdataChecker::Create([] {}, [] {}, [](const std::string&) {});
    while (!checker->IsDone()) engine->Tick(1.0 / 60);
    if (checker->LastDownload().has_value()) throw std::runtime_error("the cache did not match");
    auto task = GameDatabase::Instance().LoadAllGameData();
    while (!task.IsCompleted()) engine->Tick(1.0 / 60);
    // A load that took nothing from the bundle would measure nothing.
    return task.GetResult() && GameDatabase::Instance().ConfigurationContainer().staticData() != nullptr;
  }
};

std::string EmbeddedJson() { return MasterdataBundle::ToJson(MasterdataBundle::ReadFolder(MasterdataBundle::SourceTreeFolder())); }

// The embedded world plus padding objects up to about 5 MB of JSON.
std::string GeneratedJson() {
  std::vector<SubStorageData> entries = MasterdataBundle::ReadFolder(MasterdataBundle::SourceTreeFolder());
  std::mt19937 rng(42);
  std::size_t size = MasterdataBundle::ToJson(entries).size();
  for (int i = 0; size < kGeneratedSize; ++i) {
    std::string value = "[";
    for (int row = 0; row < 200; ++row) {
      if (row != 0) value += ',';
      value += R"({"id":")" + std::to_string(rng() % 100000) + R"(","price":)" + std::to_string(rng() % 5000) +
               R"(,"name":"Item )" + std::to_string(rng()) + R"("})";
    }
    value += "]";
    // Written as a JSON text inside the bundle, each quote of the value gains an escape.
    size += value.size() + static_cast<std::size_t>(std::count(value.begin(), value.end(), '"')) + 64;
    entries.push_back(SubStorageData{"Bench", "Padding" + std::to_string(i), std::move(value)});
  }
  return MasterdataBundle::ToJson(entries);
}

void LoadFromCache(benchmark::State& state, const std::string& json) {
  Bench bench;
  bench.Cache(json);
  for (auto _ : state) {
    if (!bench.CheckAndLoad()) {
      state.SkipWithError("the load failed");
      return;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(json.size()));
  state.counters["bundle_bytes"] = static_cast<double>(json.size());
}

void BM_LoadEmbeddedFromCachedBundle(benchmark::State& state) { LoadFromCache(state, EmbeddedJson()); }
void BM_LoadGenerated5MBFromCachedBundle(benchmark::State& state) { LoadFromCache(state, GeneratedJson()); }

// The stages alone over the same stored bytes.
struct Stages {
  std::string json;
  std::string stored;
  lv::Bytes plain;
  explicit Stages(std::string bundle)
      : json(std::move(bundle)), stored(DataStorageVersionHelper::EncryptData(lv::AsBytes(json))) {
    plain = *DataStorageVersionHelper::DecryptData(stored);
  }
};

void Hash(benchmark::State& state, const Stages& stages) {
  for (auto _ : state) {
    std::istringstream stream(stages.stored);
    benchmark::DoNotOptimize(DataStorageVersionHelper::GetHashOf(stream));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stages.stored.size()));
}

void Decrypt(benchmark::State& state, const Stages& stages) {
  for (auto _ : state) benchmark::DoNotOptimize(DataStorageVersionHelper::DecryptData(stages.stored));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stages.stored.size()));
}

void Parse(benchmark::State& state, const Stages& stages) {
  for (auto _ : state) benchmark::DoNotOptimize(MasterdataBundle::FromBytes(stages.plain));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stages.plain.size()));
}

const Stages& EmbeddedStages() {
  static const Stages stages(EmbeddedJson());
  return stages;
}
const Stages& GeneratedStages() {
  static const Stages stages(GeneratedJson());
  return stages;
}

void BM_EmbeddedHash(benchmark::State& state) { Hash(state, EmbeddedStages()); }
void BM_EmbeddedDecrypt(benchmark::State& state) { Decrypt(state, EmbeddedStages()); }
void BM_EmbeddedParse(benchmark::State& state) { Parse(state, EmbeddedStages()); }
void BM_Generated5MBHash(benchmark::State& state) { Hash(state, GeneratedStages()); }
void BM_Generated5MBDecrypt(benchmark::State& state) { Decrypt(state, GeneratedStages()); }
void BM_Generated5MBParse(benchmark::State& state) { Parse(state, GeneratedStages()); }

}  // namespace

BENCHMARK(BM_LoadEmbeddedFromCachedBundle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmbeddedHash)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmbeddedDecrypt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmbeddedParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadGenerated5MBFromCachedBundle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generated5MBHash)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generated5MBDecrypt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generated5MBParse)->Unit(benchmark::kMillisecond);
