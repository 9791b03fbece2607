// The master data from the cached bundle to initialised containers: the title scene's check of the
// cache (SHA-256 of the stored Base64 text against the published hash, Base64 and AES decryption)
// followed by the game database's load from the bundle (bundle parse, JSON conversion on workers,
// containers handed their records, every container's initialisation one frame apart on a virtual
// clock). Measured for the embedded world as shipped and for a generated bundle of about 5 MB (the
// embedded world plus padding objects of a collection no container reads), beside the raw figures
// of each stage over the same bytes. The ratios put the whole check and load beside the raw parse of
// the decrypted bundle (Boost.JSON into a monotonic resource), both timed in the same iteration:
// for the shipped world and for ones scaled to 4 and 16 times its size by more item prototypes,
// with the frames ("ticks") a load takes at the client's frame rate (three untimed loads after the
// timed ones, each frame a sixtieth of a second of real time). The load
// also reads the containers' local data files (assets/world/resources, not part of the bundle), so
// the same iterations time the raw parse of exactly the files a load reads as well: `ratio` is the
// load over the bundle's raw parse, `ratio_all_raw` the load over the raw parse of the bundle and
// those files together. The dropping of the database the last iteration loaded is left out of the
// timings.
#include <benchmark/benchmark.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/config.hpp"
#include "core/config_storage.hpp"
#include "protocol/data_storage_version_helper.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "data/item_data_container.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "data/masterdata_checker.hpp"
#include "data/text_asset_loader.hpp"
#include "server/masterdata_world.hpp"
#include "engine/application.hpp"
#include "engine/clock.hpp"
#include "engine/debug.hpp"
#include "engine/engine_host.hpp"
#include "engine/file_io.hpp"
#include "engine/paths.hpp"
#include "engine/player_loop.hpp"
#include "raw_parse.hpp"
#include "services/content/local_content_host.hpp"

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

  // Frames the last load took.
  int loadFrames = 0;
  // Whether the database is one no load has filled.
  bool fresh = false;

  // A fresh database in place of the last one. The client never drops a loaded database, so its
  // going is not part of a load: the timings call this before they start.
  void FreshDatabase() {
    GameDatabase::ResetForTests();
    fresh = true;
  }

  // The check (a cache hit, no request) and a whole load into a fresh database. With `paced`, each
  // frame of the load lasts at least a millisecond of real time; with `frame`, each lasts that long,
  // as the client's loop runs them at its frame rate. Unpaced, the loop ticks as fast as it can, so
  // the number of its frames says only how often it looked while the workers ran.
  bool CheckAndLoad(bool paced = false, std::chrono::nanoseconds frame = std::chrono::nanoseconds::zero()) {
    if (!fresh) GameDatabase::ResetForTests();
    fresh = false;
    auto checker = MasterdataChecker::Create([] {}, [] {}, [](const std::string&) {});
    while (!checker->IsDone()) engine->Tick(1.0 / 60);
    if (checker->LastDownload().has_value()) throw std::runtime_error("the cache did not match");
    auto task = GameDatabase::Instance().LoadAllGameData();
    loadFrames = 0;
    while (!task.IsCompleted()) {
      const auto due = std::chrono::steady_clock::now() + frame;
      engine->Tick(1.0 / 60);
      ++loadFrames;
      if (paced) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (frame > std::chrono::nanoseconds::zero()) std::this_thread::sleep_until(due);
    }
    // A load that took nothing from the bundle would measure nothing.
    return task.GetResult() && GameDatabase::Instance().ConfigurationContainer().staticData() != nullptr;
  }
};

// The local data files through the folder loader, with the address of every load kept.
class RecordingFiles final : public Lumaville::ITextAssetLoader {
 public:
  RecordingFiles() : files_(Lumaville::TextAssets::Folder()) {}
  std::optional<std::string> LoadText(std::string_view address) override {
    std::optional<std::string> text = files_.LoadText(address);
    std::lock_guard lock(mutex_);
    if (text) texts_.insert_or_assign(std::string(address), *text);
    return text;
  }
  // The texts of the files loaded, by address.
  std::map<std::string, std::string> Texts() const {
    std::lock_guard lock(mutex_);
    return texts_;
  }

 private:
  Lumaville::FolderTextAssetLoader files_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> texts_;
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

// The shipped world with its item prototypes multiplied until the bundle is `factor` times its
// size: each copy of a prototype gets a fresh, valid item id (its code and gender, an unused
// number), so every container still loads and the item map is what grows.
std::string ScaledJson(std::size_t factor) {
  std::vector<SubStorageData> entries = MasterdataBundle::ReadFolder(MasterdataBundle::SourceTreeFolder());
  const std::size_t target = MasterdataBundle::ToJson(entries).size() * factor;
  auto items = std::find_if(entries.begin(), entries.end(), [](const SubStorageData& e) { return e.key == "ItemPrototypes"; });
  if (items == entries.end()) throw std::runtime_error("the shipped world has no item prototypes");
  const boost::json::object originals = boost::json::parse(items->value).as_object();
  boost::json::object grown = originals;
  std::set<std::string> used;
  for (const auto& kv : originals) used.insert(std::string(kv.value().at("masterItemId").as_string()));
  std::size_t size = MasterdataBundle::ToJson(entries).size();
  while (size < target) {
    for (const auto& kv : originals) {
      boost::json::object copy = kv.value().as_object();
      const std::string master(copy.at("masterItemId").as_string());
      std::string fresh;
      for (int n = 1; n <= 9999; ++n) {
        char number[12];  // room for any int the format could write
        std::snprintf(number, sizeof number, "%04d", n);
        fresh = master.substr(0, 4) + number;
        if (used.insert(fresh).second) break;
        fresh.clear();
      }
      if (fresh.empty()) continue;
      const std::string itemId = fresh + "_" + std::string(copy.at("colorId").as_string()) + "_" +
                                 std::string(copy.at("patternId").as_string());
      copy["masterItemId"] = fresh;
      copy["itemId"] = itemId;
      // The bundle writes the value as a JSON text: its quotes gain an escape each.
      const std::string text = boost::json::serialize(copy);
      size += text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '"')) + itemId.size() * 2 + 8;
      grown[itemId] = std::move(copy);
      if (size >= target) break;
    }
  }
  items->value = boost::json::serialize(grown);
  return MasterdataBundle::ToJson(entries);
}

// Runs f (which yields whether it succeeded), adds its duration in seconds to `into` and passes on
// its result.
template <class F>
bool TimeInto(std::vector<double>& into, F f) {
  const auto start = std::chrono::steady_clock::now();
  const bool ok = f();
  into.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return ok;
}

// The medians of two series timed in the same iterations, in milliseconds, and the ratio of the
// measured one to the base.
void ReportAgainst(benchmark::State& state, const std::vector<double>& base, const char* baseName,
                   const std::vector<double>& measured, const char* measuredName) {
  using lv::bench::Median;
  state.counters[baseName] = Median(base) * 1e3;
  state.counters[measuredName] = Median(measured) * 1e3;
  state.counters["ratio"] = Median(measured) / Median(base);
}

void LoadFromCache(benchmark::State& state, const std::string& json) {
  Bench bench;
  bench.Cache(json);
  for (auto _ : state) {
    state.PauseTiming();
    bench.FreshDatabase();
    state.ResumeTiming();
    if (!bench.CheckAndLoad()) {
      state.SkipWithError("the load failed");
      return;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(json.size()));
  state.counters["bundle_bytes"] = static_cast<double>(json.size());
}

// Each iteration: the raw parse of the decrypted bundle, then (after the last load's database is
// dropped, untimed) the check and the load from the cache; the ratio is the load's time over the
// raw parse's (medians of the iterations).
void LoadAgainstRawParse(benchmark::State& state, const std::string& json) {
  Bench bench;
  bench.Cache(json);
  const std::optional<lv::Bytes> plain = DataStorageVersionHelper::DecryptData(
      lv::engine::File::ReadAllText(std::filesystem::path(bench.CachePath())));
  if (!plain) {
    state.SkipWithError("the cache does not decrypt");
    return;
  }
  const std::string_view text(reinterpret_cast<const char*>(plain->data()), plain->size());
  // One untimed load finds the local data files a load reads.
  auto recording = std::make_shared<RecordingFiles>();
  Lumaville::TextAssets::SetLoader(recording);
  const bool found = bench.CheckAndLoad();
  Lumaville::TextAssets::SetLoader(nullptr);
  if (!found) {
    state.SkipWithError("the load failed");
    return;
  }
  const std::map<std::string, std::string> localFiles = recording->Texts();
  double localBytes = 0;
  for (const auto& [address, fileText] : localFiles) localBytes += static_cast<double>(fileText.size());
  std::vector<double> raw;
  std::vector<double> rawLocal;
  std::vector<double> load;
  for (auto _ : state) {
    TimeInto(raw, [&text] {
      lv::bench::RawParse(text);
      return true;
    });
    TimeInto(rawLocal, [&localFiles] {
      for (const auto& [address, fileText] : localFiles) lv::bench::RawParse(fileText);
      return true;
    });
    bench.FreshDatabase();
    if (!TimeInto(load, [&bench] { return bench.CheckAndLoad(); })) {
      state.SkipWithError("the load failed");
      return;
    }
  }
  // The frames of the load at the client's frame rate (60 a second), after the timed iterations:
  // the timed loads tick without pause, so their frame counts follow how fast the loop spins while
  // the workers convert (thousands on a busy machine), not the frames a player waits.
  std::vector<double> ticks;
  for (int i = 0; i < 3; ++i) {
    bench.FreshDatabase();
    if (!bench.CheckAndLoad(false, std::chrono::nanoseconds(1'000'000'000 / 60))) {
      state.SkipWithError("the load failed");
      return;
    }
    ticks.push_back(bench.loadFrames);
  }
  state.counters["bundle_bytes"] = static_cast<double>(json.size());
  state.counters["ticks"] = lv::bench::Median(ticks);
  state.counters["local_files"] = static_cast<double>(localFiles.size());
  state.counters["local_bytes"] = localBytes;
  ReportAgainst(state, raw, "raw_ms", load, "load_ms");
  std::vector<double> rawAll(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) rawAll[i] = raw[i] + rawLocal[i];
  state.counters["raw_local_ms"] = lv::bench::Median(rawLocal) * 1e3;
  state.counters["ratio_all_raw"] = lv::bench::Median(load) / lv::bench::Median(rawAll);
}

// The frames of a load of the shipped world in a loop of at least a millisecond per frame, over the
// floor the load's own waits give: one frame for each container's initialisation.
void BM_EmbeddedLoadFrames(benchmark::State& state) {
  Bench bench;
  bench.Cache(EmbeddedJson());
  std::vector<double> frames;
  for (auto _ : state) {
    if (!bench.CheckAndLoad(true)) {
      state.SkipWithError("the load failed");
      return;
    }
    frames.push_back(bench.loadFrames);
  }
  constexpr double kContainers = 31;
  const double median = lv::bench::Median(frames);
  state.counters["frames"] = median;
  state.counters["frames_per_container"] = median / kContainers;
}

// A check without a cache: the shipped world downloaded from a local content host, in a loop of at
// least a millisecond per frame. Measured in game time from the check's start to its end, over the
// download's polling interval (500 ms).
void BM_EmbeddedDownloadAgainstPollInterval(benchmark::State& state) {
  Bench bench;
  const std::filesystem::path root = bench.folder / "cdn";
  std::filesystem::create_directories(root);
  lv::services::content::LocalContentHost host(root);
  Lumaville::ConfigSettings settings;
  std::string base = host.BaseUrl();
  base.pop_back();  // the host's address without the trailing "/"
  settings.commonFileStorageUrl = base;
  Lumaville::Config::SetSettings(settings);
  const std::string hash = Lumaville::MasterdataWorld::Publish(MasterdataBundle::SourceTreeFolder(), root,
                                                               Lumaville::Config::ServerString(), "1.0.0");
  MasterdataChecker::SetVersionLookup([hash](const std::string&) { return std::optional<std::string>(hash); });
  std::vector<double> seconds;
  for (auto _ : state) {
    std::error_code ignored;
    std::filesystem::remove(bench.CachePath(), ignored);
    auto checker = MasterdataChecker::Create([] {}, [] {}, [](const std::string&) {});
    const double start = lv::engine::Time::TimeAsDouble();
    while (!checker->IsDone()) {
      bench.engine->Tick(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (checker->LastDownload() != MasterdataChecker::DownloadOutcome::Downloaded) {
      state.SkipWithError("the download failed");
      break;
    }
    seconds.push_back(lv::engine::Time::TimeAsDouble() - start);
  }
  Lumaville::Config::SetSettings(Lumaville::ConfigSettings{});
  if (seconds.empty()) return;
  const double median = lv::bench::Median(seconds);
  state.counters["check_game_ms"] = median * 1e3;
  state.counters["ratio_to_poll"] = median / 0.5;
}

void BM_LoadEmbeddedFromCachedBundle(benchmark::State& state) { LoadFromCache(state, EmbeddedJson()); }
void BM_EmbeddedLoadAgainstRawParse(benchmark::State& state) { LoadAgainstRawParse(state, EmbeddedJson()); }
void BM_Scaled4xLoadAgainstRawParse(benchmark::State& state) { LoadAgainstRawParse(state, ScaledJson(4)); }
void BM_Scaled16xLoadAgainstRawParse(benchmark::State& state) { LoadAgainstRawParse(state, ScaledJson(16)); }
void BM_LoadGenerated5MBFromCachedBundle(benchmark::State& state) { LoadFromCache(state, GeneratedJson()); }

// The item map of the world scaled 16 times, alone: its conversion by the request (in runs on the
// workers) beside the plain read of the same text on this thread, both timed in the same iteration.
void BM_Scaled16xItemMapAgainstPlainRead(benchmark::State& state) {
  using Map = std::optional<Lumaville::ItemDataContainer::ItemDataMap>;
  Bench bench;
  const std::string json = ScaledJson(16);
  std::optional<std::vector<SubStorageData>> entries = MasterdataBundle::FromBytes(lv::AsBytes(json));
  std::string text;
  for (SubStorageData& entry : *entries) {
    if (entry.key == "ItemPrototypes") text = std::move(entry.value);
  }
  std::vector<double> plain;
  std::vector<double> spread;
  for (auto _ : state) {
    TimeInto(plain, [&text] {
      benchmark::DoNotOptimize(lv::json::Parse<Map>(text));
      return true;
    });
    Lumaville::StorageInitializeData<Map> request("Static", "ItemPrototypes", [](Map) { return true; });
    request.SetValue(text, "1");
    if (!TimeInto(spread, [&request] { return request.ConvertJson(); })) {
      state.SkipWithError("the item map did not convert");
      return;
    }
  }
  state.counters["text_bytes"] = static_cast<double>(text.size());
  ReportAgainst(state, plain, "plain_ms", spread, "spread_ms");
}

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

BENCHMARK(BM_EmbeddedDownloadAgainstPollInterval)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmbeddedLoadFrames)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmbeddedLoadAgainstRawParse)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scaled4xLoadAgainstRawParse)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scaled16xLoadAgainstRawParse)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scaled16xItemMapAgainstPlainRead)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadEmbeddedFromCachedBundle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmbeddedHash)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmbeddedDecrypt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmbeddedParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadGenerated5MBFromCachedBundle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generated5MBHash)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generated5MBDecrypt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generated5MBParse)->Unit(benchmark::kMillisecond);
