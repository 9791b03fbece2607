/*
 * Sets up a game database whose surroundings are all fakes and runs loads against it. The
 * constructor clears the global hooks and then installs coroutines that answer storage and
 * configuration reads from the fixture's own members and record progress, analytics events and
 * alerts there. Load drives the frame loop until the load task ends, after which a test reads
 * those records. The hooks are global and hold plain pointers into the fixture, so they are reset
 * both before installation and on destruction.
 */
#include "game_database_fixture.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <variant>

#include "core/config.hpp"
#include "core/config_storage.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "data/masterdata_checker.hpp"
#include "data/text_asset_loader.hpp"
#include "support/game/test_texts.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::test {

// FakeStorage is filled from this list and All returns its objects in this order, so a key missing
// here exists in neither until a test puts it there, and All still leaves it out.
std::vector<std::string> AllStorageKeys() {
  return {"ItemPrototypes", "Categories", "Asset3Ds", "ItemSets", "Shops", "AuctionPrototypes", "Achievements",
          "QuestPrototypes", "Plants", "CraftAdvancedPrototypes", "Minigames", "Crafts", "CareerPrototypes",
          "WorkBoards", "Levels", "ClubLevels", "Skills", "Consumes", "LeaderboardPrototypes", "Banners",
          "MinigameVuduvAdido", "IapShops", "TicketFeatures", "DailyRewards", "VIPs", "Travels", "DailyMissions",
          "Gachas", "Npcs", "EventDatas", "EventExchanges", "FusionPrototypes", "RingABells", "StickerBooks"};
}

std::filesystem::path WorldAssetsFolder() {
  const std::filesystem::path resources = TextAssets::SourceTreeFolder();
  // Both conditions matter: a relative path would depend on the working directory, and an absolute
  // one may not exist on this machine. The parent is taken because the source tree folder is the
  // resources folder inside the world folder.
  if (resources.is_absolute() && std::filesystem::is_directory(resources)) return resources.parent_path();
  return std::filesystem::current_path() / "assets" / "world";
}

std::optional<std::string> EmbeddedValueOf(const std::string& key) {
  // Opened in binary mode so that line endings arrive unchanged. A file that cannot be opened
  // gives no value, which ValueOf takes as the sign to use its placeholder.
  const std::filesystem::path file = WorldAssetsFolder() / "masterdata" / "Static" / (key + ".json");
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ValueOf(const std::string& key) {
  // The fixed values are chosen before the embedded files are tried, so a master data file for one
  // of these keys would not be used.
  if (key == "TicketFeatures") return R"({"features":{"rename-club":{"featureKey":"rename-club","costActive":true,)"
                                     R"("cost":{"rewardClass":"currency","itemId":"gem","amount":50},)"
                                     R"("ticketActive":true,"ticket":{"rewardClass":"item","itemId":"tkt00001","amount":1}}}})";
  // The item and craft containers read typed maps: an empty one is a good value.
  if (key == "ItemPrototypes" || key == "Categories" || key == "Asset3Ds" || key == "ItemSets" || key == "Crafts")
    return "{}";
  if (auto embedded = EmbeddedValueOf(key)) return *embedded;
  return R"({"key":")" + key + R"(","list":[1,2,3]})";
}

FakeStorage::FakeStorage() {
  for (const auto& key : AllStorageKeys()) Put(key, ValueOf(key), "v1");
}

void FakeStorage::Put(const std::string& key, std::string value, std::optional<std::string> version) {
  objects[key] = StorageObject{"Static", key, std::move(value), std::move(version)};
}

// Walks the key list and not the map, because the map sorts by key and would lose the load order.
// Keys that a test has erased are skipped.
std::vector<StorageObject> FakeStorage::All() const {
  std::vector<StorageObject> list;
  for (const auto& key : AllStorageKeys()) {
    auto found = objects.find(key);
    if (found != objects.end()) list.push_back(found->second);
  }
  return list;
}

// The ids are taken by value so that they live in the coroutine while it waits for the next frame.
// The storage is only pointed to and must outlive the read.
lv::engine::Task<std::optional<std::vector<StorageObject>>> FakeRead(FakeStorage* storage,
                                                                      std::vector<StorageObjectId> ids) {
  co_await lv::engine::NextFrame();
  // The index is taken before the call is recorded, so the first read is 0. Recording comes before
  // the failure checks, so failed reads are counted too, and the default of -1 matches no call.
  const int call = static_cast<int>(storage->calls.size());
  storage->calls.push_back(ids);
  if (call == storage->throwAtCall) throw std::runtime_error("socket closed");
  if (call == storage->failAtCall) co_return std::nullopt;
  std::vector<StorageObject> found;
  for (const auto& id : ids) {
    auto object = storage->objects.find(id.key);
    // An unknown key or another collection is left out without an error, so the answer can be
    // shorter than the request even when no failure is set.
    if (object != storage->objects.end() && id.collection == "Static") found.push_back(object->second);
  }
  if (call == storage->shortAtCall && !found.empty()) found.pop_back();
  co_return found;
}

lv::engine::Task<void> RecordProgress(Recorded* recorded, int step, float subPercent) {
  recorded->progress.push_back({step, subPercent});
  co_await lv::engine::NextFrame();
}

lv::engine::Task<std::optional<std::string>> FakeConfigRead(Recorded* recorded) {
  co_await lv::engine::NextFrame();
  // Counted before the throw, so a test can see that a sync was tried even when it failed.
  ++recorded->syncs;
  if (recorded->syncThrows) throw std::runtime_error("config document unreadable");
  co_return std::nullopt;
}

GameDatabaseFixture::GameDatabaseFixture() {
  // Must come first: it clears the same hooks, reader, service and texts that the rest of the
  // constructor installs.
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
    // Keeps only the first parameter, and only if it holds a double. An event without parameters,
    // or with another type in front, is recorded as -1.0.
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
    // The view can be called with null, which adds no alert. Otherwise the data is copied, so the
    // list does not depend on how long the popup keeps its own.
    if (shown) alerts_.push_back(*shown);
  });
}

GameDatabaseFixture::~GameDatabaseFixture() {
  // The destructor body runs before the members are destroyed, so the hooks that point to the
  // storage, the records and the analytics service are gone before their targets.
  ResetAll();
  GameDatabase::ResetForTests();
  TextAssets::ResetForTests();
}

void GameDatabaseFixture::ResetAll() {
  GameDatabaseHooks::ResetForTests();
  FirebaseAnalyticsManager::SetService(nullptr);
  MasterdataChecker::ResetForTests();
  ConfigStorage::SetReader(nullptr);
  Config::Reset();
  lv::test::ResetTexts();
  SceneNavigator::ResetForTests();
  GameDatabase::NewMasterdataLoaded = false;
}

void GameDatabaseFixture::UseBundle(std::vector<StorageObject> objects) {
  std::vector<SubStorageData> entries;
  std::optional<std::string> version;
  for (auto& object : objects) {
    // The bundle has a single version, taken from the first object that has one: with none, v2 and
    // v3 it is v2. Versions of later objects are ignored.
    if (!version) version = object.version;
    entries.push_back(SubStorageData{std::move(object.collection), std::move(object.key), std::move(object.value)});
  }
  checker_ = MasterdataChecker::HoldBundleForTests(entries, version);
}

bool GameDatabaseFixture::Load() {
  auto task = GameDatabase::Instance().LoadAllGameData();
  // An expectation is used because GoogleTest's fatal assertions only compile in functions
  // returning void, and this one returns the result of the load.
  EXPECT_TRUE(TickUntilReal([&task] { return task.IsCompleted(); }));
  Tick();
  return task.GetResult();
}

GameDatabase& GameDatabaseFixture::Db() { return GameDatabase::Instance(); }

}  // namespace Lumaville::test
