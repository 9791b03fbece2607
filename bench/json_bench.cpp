// Throughput of the JSON record layer on a ~5 MB master-data-like document: Boost.JSON's raw parse
// against parsing plus conversion into described records, end to end (MB/s from bytes processed).
// The same ratio on the client's own records: a full player record, and every shipped master-data
// storage object converted by its container's request.
#include <benchmark/benchmark.h>

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parse.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "data/game_database.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "engine/debug.hpp"
#include "player/player_records.hpp"
#include "player_record_text.hpp"
#include "raw_parse.hpp"

namespace lv::bench {

enum class eCategory { Furniture, Clothing, Food, Tool, Seed, Pet, Decoration, Material };
LV_JSON_ENUM_NAMES(eCategory, Furniture, Clothing, Food, Tool, Seed, Pet, Decoration, Material)

enum class eRarity { Common, Uncommon, Rare, Epic, Legendary };
LV_JSON_ENUM(eRarity, Common, Uncommon, Rare, Epic, Legendary)

enum class eStat { Attack, Defense, Speed, Luck, Charm };
LV_JSON_ENUM(eStat, Attack, Defense, Speed, Luck, Charm)

struct Cost {
  std::string currency;
  std::int32_t amount = 0;
};
LV_JSON_STRUCT(Cost, (), (currency, amount))

struct Ingredient {
  std::int32_t itemId = 0;
  std::int32_t count = 1;
};
LV_JSON_STRUCT(Ingredient, (), (itemId, count))

struct ItemRow {
  std::int32_t id = 0;
  std::string key;
  std::string name;
  std::string description;
  eCategory category = eCategory::Furniture;
  eRarity rarity = eRarity::Common;
  float price = 0;
  float weight = 1;
  std::int32_t stackLimit = 99;
  bool tradable = true;
  std::vector<std::string> tags;
  std::vector<Cost> costs;
  std::vector<Ingredient> recipe;
  OrderedMap<std::string, float> stats;
  std::map<eStat, std::int32_t> bonuses;
  std::string icon;
  std::int64_t releasedAt = 0;
  std::optional<std::int32_t> setId;
};
LV_JSON_STRUCT(ItemRow, (),
               (id, key, name, description, category, rarity, price, weight, stackLimit, tradable, tags, costs, recipe,
                stats, bonuses, icon, releasedAt, setId))

struct NpcRow {
  std::int32_t id = 0;
  std::string name;
  std::string dialogueKey;
  std::vector<std::int32_t> shopItems;
  float x = 0;
  float y = 0;
  double spawnChance = 1;
  eRarity tier = eRarity::Common;
};
LV_JSON_STRUCT(NpcRow, (), (id, name, dialogueKey, shopItems, x, y, spawnChance, tier))

struct MasterData {
  std::int32_t version = 0;
  std::vector<ItemRow> items;
  std::vector<NpcRow> npcs;
  OrderedMap<std::string, std::string> texts;
};
LV_JSON_STRUCT(MasterData, (), (version, items, npcs, texts))

constexpr int kItems = 7400;

// Builds the document text: items with strings, numbers, enums by name and by number, nested
// arrays and maps; NPCs; a flat table of texts. About 5 MB.
const std::string& Document() {
  static const std::string text = [] {
    std::mt19937 rng(42);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* words[] = {"oak", "lantern", "silk", "river", "golden", "tiny", "festival", "moon", "clay", "spice"};
    auto phrase = [&](int n) {
      std::string s;
      for (int i = 0; i < n; ++i) {
        if (i) s += ' ';
        s += words[pick(10)];
      }
      return s;
    };
    MasterData data;
    data.version = 7;
    for (int i = 0; i < kItems; ++i) {
      ItemRow row;
      row.id = 100000 + i;
      row.key = "item_" + std::to_string(row.id);
      row.name = phrase(2 + pick(3));
      row.description = phrase(8 + pick(12)) + ".";
      row.category = static_cast<eCategory>(pick(8));
      row.rarity = static_cast<eRarity>(pick(5));
      row.price = static_cast<float>(pick(100000)) / 100.0f;
      row.weight = static_cast<float>(pick(1000)) / 64.0f;
      row.stackLimit = 1 + pick(999);
      row.tradable = pick(2) == 0;
      for (int t = pick(4); t >= 0; --t) row.tags.push_back(words[pick(10)]);
      for (int c = pick(3); c >= 0; --c) row.costs.push_back(Cost{pick(2) ? "gold" : "gem", pick(5000)});
      for (int r = pick(4); r > 0; --r) row.recipe.push_back(Ingredient{100000 + pick(kItems), 1 + pick(9)});
      row.stats.Set("durability", static_cast<float>(pick(1000)) / 10.0f);
      row.stats.Set("comfort", static_cast<float>(pick(100)) / 4.0f);
      if (pick(2)) row.stats.Set("glow", 0.5f);
      for (int b = pick(3); b > 0; --b) row.bonuses[static_cast<eStat>(pick(5))] = pick(50);
      row.icon = "Assets/Icons/Items/" + row.key + ".png";
      row.releasedAt = 1700000000000LL + pick(100000000);
      if (pick(3) == 0) row.setId = pick(200);
      data.items.push_back(std::move(row));
    }
    for (int i = 0; i < 1700; ++i) {
      NpcRow npc;
      npc.id = i;
      npc.name = phrase(2);
      npc.dialogueKey = "Dialogue/Npc/" + std::to_string(i);
      for (int s = pick(12); s > 0; --s) npc.shopItems.push_back(100000 + pick(kItems));
      npc.x = static_cast<float>(pick(20000)) / 7.0f;
      npc.y = static_cast<float>(pick(20000)) / 3.0f;
      npc.spawnChance = static_cast<double>(pick(1000000)) / 999983.0;
      npc.tier = static_cast<eRarity>(pick(5));
      data.npcs.push_back(std::move(npc));
    }
    for (int i = 0; i < 14000; ++i) data.texts.Set("Text/Key/" + std::to_string(i), phrase(3 + pick(6)));
    return json::WriteText(data);
  }();
  return text;
}

// Loading master data builds records once, on a settled heap. Freeing the previous iteration's
// records is not part of what is measured, nor is the allocator's deferred work on those frees:
// glibc merges freed small chunks at the next mid-size allocation, so one is made here, below the
// mmap threshold and without handing memory back to the system (no fresh page faults later).
void Settle(MasterData& data) {
  { const MasterData gone = std::move(data); }
  void* p = std::malloc(64 * 1024);
  benchmark::DoNotOptimize(p);
  std::free(p);
}

void DiscardUntimed(benchmark::State& state, MasterData& data) {
  state.PauseTiming();
  Settle(data);
  state.ResumeTiming();
}

void RawParseDefaultAllocator(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    boost::json::value v = boost::json::parse(text);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(RawParseDefaultAllocator)->Unit(benchmark::kMillisecond);

void RawParseMonotonic(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    boost::json::monotonic_resource resource;
    boost::json::value v = boost::json::parse(text, &resource);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(RawParseMonotonic)->Unit(benchmark::kMillisecond);

void RawParseMonotonicSized(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    boost::json::monotonic_resource resource(text.size());
    boost::json::value v = boost::json::parse(text, &resource);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(RawParseMonotonicSized)->Unit(benchmark::kMillisecond);

// Our document: Boost's parser with exact doubles, into a monotonic resource.
void DocumentParse(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    json::Document doc(text);
    benchmark::DoNotOptimize(doc.Root());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(DocumentParse)->Unit(benchmark::kMillisecond);

// Conversion alone, from an already parsed document.
void ConvertOnly(benchmark::State& state) {
  const std::string& text = Document();
  const json::Document doc(text);
  for (auto _ : state) {
    MasterData data = json::Read<MasterData>(doc.Root());
    benchmark::DoNotOptimize(data);
    DiscardUntimed(state, data);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ConvertOnly)->Unit(benchmark::kMillisecond);

// End to end: text to records, the document's memory released on the way.
void ParseAndConvert(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    MasterData data = json::Parse<MasterData>(text);
    benchmark::DoNotOptimize(data);
    DiscardUntimed(state, data);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(ParseAndConvert)->Unit(benchmark::kMillisecond);

// The two figures side by side: each iteration runs the raw parse and the end-to-end read back to
// back, so both see the same machine load; the ratio is records speed over raw speed.
void EndToEndAgainstRaw(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::string& text = Document();
  double rawSeconds = 0;
  double recordSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    RawParse(text);
    const auto t1 = Clock::now();
    MasterData data = json::Parse<MasterData>(text);
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(data);
    Settle(data);
    rawSeconds += std::chrono::duration<double>(t1 - t0).count();
    recordSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
  }
  const double megabytes = static_cast<double>(state.iterations()) * static_cast<double>(text.size()) / 1e6;
  state.counters["raw_MB/s"] = megabytes / rawSeconds;
  state.counters["records_MB/s"] = megabytes / recordSeconds;
  state.counters["ratio"] = rawSeconds / recordSeconds;
}
BENCHMARK(EndToEndAgainstRaw)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void WriteRecordsToText(benchmark::State& state) {
  const std::string& text = Document();
  const MasterData data = json::Parse<MasterData>(text);
  for (auto _ : state) {
    std::string out = json::WriteText(data);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(WriteRecordsToText)->Unit(benchmark::kMillisecond);

// Raw parses of `texts` against `convert` (text to records, end to end), both timed in every
// iteration; the ratio is raw speed over records speed, from the medians.
// `prepare`, when given, runs before each iteration's timing.
void AgainstRaw(benchmark::State& state, const std::vector<std::string>& texts, const std::function<void()>& convert,
                const std::function<void()>& prepare = nullptr) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> raw;
  std::vector<double> records;
  std::size_t bytes = 0;
  for (const std::string& text : texts) bytes += text.size();
  for (auto _ : state) {
    if (prepare) prepare();
    const auto t0 = Clock::now();
    for (const std::string& text : texts) RawParse(text);
    const auto t1 = Clock::now();
    convert();
    const auto t2 = Clock::now();
    raw.push_back(std::chrono::duration<double>(t1 - t0).count());
    records.push_back(std::chrono::duration<double>(t2 - t1).count());
    state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
  }
  state.counters["raw_MB/s"] = static_cast<double>(bytes) / 1e6 / Median(raw);
  state.counters["records_MB/s"] = static_cast<double>(bytes) / 1e6 / Median(records);
  state.counters["ratio"] = Median(raw) / Median(records);
}

void PlayerRecordAgainstRaw(benchmark::State& state) {
  const std::vector<std::string> texts{FullRecord(250)};
  std::optional<Lumaville::PlayerInfo> kept;
  AgainstRaw(
      state, texts, [&] { kept.emplace(json::Parse<Lumaville::PlayerInfo>(texts[0])); }, [&] { kept.reset(); });
}
BENCHMARK(PlayerRecordAgainstRaw)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Every shipped storage object converted by a fresh request of its container (as a load does);
// the requests of an iteration are dropped before the next one's timing.
void ShippedContainersAgainstRaw(benchmark::State& state) {
  using Lumaville::GameDatabase;
  lv::engine::Debug::SetLogEnabled(false);
  const std::vector<Lumaville::SubStorageData> entries =
      Lumaville::MasterdataBundle::ReadFolder(Lumaville::MasterdataBundle::SourceTreeFolder());
  std::vector<std::string> texts;
  {
    Lumaville::StorageRequestList probe;
    GameDatabase::Instance().GetStorageObjectDatas(probe);
    for (const auto& request : probe) {
      for (const auto& entry : entries) {
        if (entry.collection == request->collection() && entry.key == request->key()) texts.push_back(entry.value);
      }
    }
  }
  Lumaville::StorageRequestList requests;
  Lumaville::StorageRequestList valued;
  const auto prepare = [&] {
    requests.clear();
    valued.clear();
    GameDatabase::Instance().GetStorageObjectDatas(requests);
    std::size_t next = 0;
    for (const auto& request : requests) {
      for (const auto& entry : entries) {
        if (entry.collection != request->collection() || entry.key != request->key()) continue;
        request->SetValue(texts[next++], std::string("v1"));
        valued.push_back(request);
      }
    }
  };
  const auto convert = [&] {
    for (const auto& request : valued) {
      if (!request->ConvertJson()) state.SkipWithError("a shipped object does not convert");
    }
  };
  AgainstRaw(state, texts, convert, prepare);
}
BENCHMARK(ShippedContainersAgainstRaw)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace lv::bench
