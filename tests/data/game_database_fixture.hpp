#pragma once
// A frame loop with its scheduler, a fresh game database, and fakes of everything the load reaches
// above data: the storage reader, the master-data bundle, progress, popups, analytics, texts and
// the game configuration. The bodies are in game_database_fixture.cpp, which alone includes what
// the set-up touches.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ui_alert_popup_data.hpp"
#include "data/storage_object.hpp"
#include "engine/tasks.hpp"
#include "services/analytics/local_analytics.hpp"
#include "support/task_fixture.hpp"

namespace Lumaville {
class GameDatabase;
class MasterdataChecker;
}  // namespace Lumaville

namespace Lumaville::test {

// Every key the database asks for, in load order (34).
std::vector<std::string> AllStorageKeys();

// The assets/world folder of the source tree. The library's own idea of it comes from its source
// file's path, which is relative when the compiler cache rewrote it; test programs run in the
// tree's root, so that is the fallback.
std::filesystem::path WorldAssetsFolder();

// The embedded master data of a key (assets/world/masterdata/Static/<key>.json), or none.
std::optional<std::string> EmbeddedValueOf(const std::string& key);

// The JSON text a fake object holds for a key: a fixed one-feature document for the feature costs,
// an empty map for the item and craft keys, the embedded master data of any other key that has
// one (containers that read their records need coherent ones), else a placeholder object.
std::string ValueOf(const std::string& key);

// The server's "Static" storage and the reads made of it.
struct FakeStorage {
  std::map<std::string, StorageObject> objects;  // by key
  std::vector<std::vector<StorageObjectId>> calls;
  int failAtCall = -1;      // this read (0-based) yields nothing
  int shortAtCall = -1;     // this read brings back one object fewer than asked
  int throwAtCall = -1;     // this read raises an error

  FakeStorage();
  void Put(const std::string& key, std::string value, std::optional<std::string> version);
  std::vector<StorageObject> All() const;
};

lv::engine::Task<std::optional<std::vector<StorageObject>>> FakeRead(FakeStorage* storage,
                                                                      std::vector<StorageObjectId> ids);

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

lv::engine::Task<void> RecordProgress(Recorded* recorded, int step, float subPercent);

// The server's configuration document as Config::SyncServerConfig reads it: none on this server.
lv::engine::Task<std::optional<std::string>> FakeConfigRead(Recorded* recorded);

class GameDatabaseFixture : public lv::test::TaskFixture {
 protected:
  GameDatabaseFixture();
  ~GameDatabaseFixture() override;

  static void ResetAll();

  // Installs a bundle of these objects in local master-data mode.
  void UseBundle(std::vector<StorageObject> objects);

  // Runs one load to its end and one more tick (the popup is posted to the main thread).
  bool Load();

  GameDatabase& Db();

  // The alerts shown in the alert popup, oldest first.
  const std::vector<UIAlertPopupData>& RecordedAlerts() const { return alerts_; }

  FakeStorage storage_;
  Recorded recorded_;
  lv::services::analytics::LocalAnalytics analytics_;
  std::shared_ptr<MasterdataChecker> checker_;
  std::vector<UIAlertPopupData> alerts_;
};

}  // namespace Lumaville::test
