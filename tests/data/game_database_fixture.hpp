#pragma once
// A frame loop with its scheduler, a fresh game database, and fakes of everything the load reaches
// above data: the storage reader, the master-data bundle, progress, popups, analytics, texts and
// the game configuration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/firebase_analytics_manager.hpp"
#include "services/analytics/local_analytics.hpp"
#include "core/config.hpp"
#include "core/config_storage.hpp"
#include "data/configuration_container.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "data/masterdata_checker.hpp"
#include "data/text_asset_loader.hpp"
#include "engine/tasks.hpp"
#include "support/task_fixture.hpp"
#include "support/game/test_texts.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/state/navigator_state.hpp"

namespace Lumaville::test {

// Every key the database asks for, in load order (34).
inline std::vector<std::string> AllStorageKeys() {
  return {"ItemPrototypes", "Categories", "Asset3Ds", "ItemSets", "Shops", "AuctionPrototypes", "Achievements",
          "QuestPrototypes", "Plants", "CraftAdvancedPrototypes", "Minigames", "Crafts", "CareerPrototypes",
          "WorkBoards", "Levels", "ClubLevels", "Skills", "Consumes", "LeaderboardPrototypes", "Banners",
          "MinigameVuduvAdido", "IapShops", "TicketFeatures", "DailyRewards", "VIPs", "Travels", "DailyMissions",
          "Gachas", "Npcs", "EventDatas", "EventExchanges", "FusionPrototypes", "RingABells", "StickerBooks"};
}

// The assets/world folder of the source tree. The library's own idea of it comes from its source
// file's path, which is relative when the compiler cache rewrote it; test programs run in the
// tree's root, so that is the fallback.
inline std::filesystem::path WorldAssetsFolder() {
  const std::filesystem::path resources = TextAssets::SourceTreeFolder();
  if (resources.is_absolute() && std::filesystem::is_directory(resources)) return resources.parent_path();
  return std::filesystem::current_path() / "assets" / "world";
}

// The embedded master data of a key (assets/world/masterdata/Static/<key>.json), or none.
inline std::optional<std::string> EmbeddedValueOf(const std::string& key) {
  const std::filesystem::path file = WorldAssetsFolder() / "masterdata" / "Static" / (key + ".json");
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The JSON text a fake object holds for a key: a fixed one-feature document for the feature costs,
// an empty map for the item and craft keys, the embedded master data of any other key that has
// one (containers that read their records need coherent ones), else a placeholder object.
inline std::string ValueOf(const std::string& key) {
  if (key == "TicketFeatures") return R"({"features":{"rename-club":{"featureKey":"rename-club","costActive":true,)"
                                     R"("cost":{"rewardClass":"currency","itemId":"gem","amount":50},)"
                                     R"("ticketActive":true,"ticket":{"rewardClass":"item","itemId":"tkt00001","amount":1}}}})";
  // The item and craft containers read typed maps: an empty one is a good value.
  if (key == "ItemPrototypes" || key == "Categories" || key == "Asset3Ds" || key == "ItemSets" || key == "Crafts")
    return "{}";
  if (auto embedded = EmbeddedValueOf(key)) return *embedded;
  return R"({"key":")" + key + R"(","list":[1,2,3]})";
}

// The server's "Static" storage and the reads made of it.
struct FakeStorage {
  std::map<std::string, StorageObject> objects;  // by key
  std::vector<std::vector<StorageObjectId>> calls;
  int failAtCall = -1;      // this read (0-based) yields nothing
  int shortAtCall = -1;     // this read brings back one object fewer than asked
  int throwAtCall = -1;     // this read raises an error

  FakeStorage() {
    for (const auto& key : AllStorageKeys()) Put(key, ValueOf(key), "v1");
  }
  void Put(const std::string& key, std::string value, std::optional<std::string> version) {
    objects[key] = StorageObject{"Static", key, std::move(value), std::move(version)};
  }
  std::vector<StorageObject> All() const {
    std::vector<StorageObject> list;
    for (const auto& key : AllStorageKeys()) {
      auto found = objects.find(key);
      if (found != objects.end()) list.push_back(found->second);
    }
    return list;
  }
};

inline lv::engine::Task<std::optional<std::vector<StorageObject>>> FakeRead(FakeStorage* storage,
                                                                             std::vector<StorageObjectId> ids) {
  co_await lv::engine::NextFrame();
  const int call = static_cast<int>(storage->calls.size());
  storage->calls.push_back(ids);
  if (call == storage->throwAtCall) throw std::runtime_error("socket closed");
  if (call == storage->failAtCall) co_return std::nullopt;
  std::vector<StorageObject> found;
  for (const auto& id : ids) {
    auto object = storage->objects.find(id.key);
    if (object != storage->objects.end() && id.collection == "Static") found.push_back(object->second);
  }
  if (call == storage->shortAtCall && !found.empty()) found.pop_back();
  co_return found;
}

struct ProgressStep {
  int step;
  float subPercent;
};

struct Recorded {
  std::vector<ProgressStep> progress;
  std::vector<std::pair<std::string, double>> events;
  int syncs = 0;
  bool syncThrows = false;
};

inline lv::engine::Task<void> RecordProgress(Recorded* recorded, int step, float subPercent) {
  recorded->progress.push_back({step, subPercent});
  co_await lv::engine::NextFrame();
}

// The server's configuration document as Config::SyncServerConfig reads it: none on this server.
inline lv::engine::Task<std::optional<std::string>> FakeConfigRead(Recorded* recorded) {
  co_await lv::engine::NextFrame();
  ++recorded->syncs;
  if (recorded->syncThrows) throw std::runtime_error("config document unreadable");
  co_return std::nullopt;
}

class GameDatabaseFixture : public lv::test::TaskFixture {
 protected:
  GameDatabaseFixture() {
    ResetAll();
    GameDatabase::ResetForTests();
    // The containers read the game's local data files.
    TextAssets::SetFolder(WorldAssetsFolder() / "resources");
    FakeStorage* storage = &storage_;
    Recorded* recorded = &recorded_;
    GameDatabaseHooks::SetStorageReader(
        [storage](std::vector<StorageObjectId> ids) { return FakeRead(storage, std::move(ids)); });
    GameDatabaseHooks::SetProgressReporter(
        [recorded](int step, float subPercent) { return RecordProgress(recorded, step, subPercent); });
    // The load-time event as the analytics service receives it.
    FirebaseAnalyticsManager::SetService(&analytics_);
    analytics_.Logged.Add([recorded](const lv::services::analytics::LoggedEvent& event) {
      const double* seconds =
          event.Parameters.empty() ? nullptr : std::get_if<double>(&event.Parameters.front().Value);
      recorded->events.emplace_back(event.Name, seconds ? *seconds : -1.0);
    });
    ConfigStorage::SetReader([recorded](std::string, std::string, std::string) { return FakeConfigRead(recorded); });
    auto texts = lv::test::MarkedTexts(
        {"system_init_remote_data_error", "title_error_popup", "game_setting_return_to_title"}, "T:");
    texts.emplace("system_init_data_error", "Data error {0}");
    lv::test::UseTexts(std::move(texts));
    // Every alert the database shows, in order.
    NavigatorState::AlertPopup().SetView([this](const UIAlertPopupData* shown) {
      if (shown) alerts_.push_back(*shown);
    });
  }
  ~GameDatabaseFixture() override {
    ResetAll();
    GameDatabase::ResetForTests();
    TextAssets::ResetForTests();
  }

  static void ResetAll() {
    GameDatabaseHooks::ResetForTests();
    FirebaseAnalyticsManager::SetService(nullptr);
    MasterdataChecker::ResetForTests();
    ConfigStorage::SetReader(nullptr);
    Config::Reset();
    lv::test::ResetTexts();
    SceneNavigator::ResetForTests();
    GameDatabase::NewMasterdataLoaded = false;
  }

  // Installs a bundle of these objects in local master-data mode.
  void UseBundle(std::vector<StorageObject> objects) {
    std::vector<SubStorageData> entries;
    std::optional<std::string> version;
    for (auto& object : objects) {
      if (!version) version = object.version;
      entries.push_back(SubStorageData{std::move(object.collection), std::move(object.key), std::move(object.value)});
    }
    checker_ = MasterdataChecker::HoldBundleForTests(entries, version);
  }

  // Runs one load to its end and one more tick (the popup is posted to the main thread).
  bool Load() {
    auto task = GameDatabase::Instance().LoadAllGameData();
    EXPECT_TRUE(TickUntilReal([&task] { return task.IsCompleted(); }));
    Tick();
    return task.GetResult();
  }

  GameDatabase& Db() { return GameDatabase::Instance(); }

  // The alerts shown in the alert popup, oldest first.
  const std::vector<UIAlertPopupData>& RecordedAlerts() const { return alerts_; }

  FakeStorage storage_;
  Recorded recorded_;
  lv::services::analytics::LocalAnalytics analytics_;
  std::shared_ptr<MasterdataChecker> checker_;
  std::vector<UIAlertPopupData> alerts_;
};

}  // namespace Lumaville::test
