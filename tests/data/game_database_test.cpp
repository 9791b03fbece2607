// GameDatabase: the containers and load groups, a whole load against a fake server and against a
// bundle, progress, the failure popups and their count, retries after failures, reloads, and the
// local data files read ahead while the conversions run.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/config.hpp"
#include "data/data_resource.hpp"
#include "data/interactable_object_data_container.hpp"
#include "data/npc_data_container.hpp"

#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "data/masterdata_checker.hpp"
#include "support/log_capture.hpp"
#include "ui_state/navigator_state.hpp"
#include "game_database_fixture.hpp"

namespace Lumaville::test {
namespace {

using lv::test::LogCapture;

using GameDatabaseTest = GameDatabaseFixture;

TEST_F(GameDatabaseTest, GroupsHoldThirtyOneContainersAndThirtyFourRequests) {
  const auto& groups = Db().containerList();
  std::vector<std::size_t> sizes;
  for (const auto& group : groups) sizes.push_back(group.size());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 1, 1, 1, 16, 10, 1}));
  EXPECT_EQ(groups[0][0], &Db().ItemDataContainer());
  EXPECT_EQ(groups[4][0], &Db().PlayerDataContainer());
  EXPECT_EQ(groups[4][15], &Db().StorePurchaseContainer());
  EXPECT_EQ(groups[5][0], &Db().ConfigurationContainer());
  EXPECT_EQ(groups[5][7], &Db().EventDataContainer());
  EXPECT_EQ(groups[6][0], &Db().StickerBookDataContainer());

  StorageRequestList requests;
  Db().GetStorageObjectDatas(requests);
  ASSERT_EQ(requests.size(), 34u);
  EXPECT_EQ(Db().storageCount(), 34);
  std::vector<std::string> keys;
  for (const auto& r : requests) {
    EXPECT_EQ(r->collection(), "Static");
    EXPECT_FALSE(r->version().has_value());
    keys.push_back(r->key());
  }
  EXPECT_EQ(keys, AllStorageKeys());
  // A list that already holds requests is left as it is.
  Db().GetStorageObjectDatas(requests);
  EXPECT_EQ(requests.size(), 34u);
}

TEST_F(GameDatabaseTest, LoadReadsEachGroupOnceConvertsAndHandsEverythingOver) {
  LogCapture log;
  ASSERT_TRUE(Load());

  std::vector<std::size_t> pairs;
  for (const auto& call : storage_.calls) pairs.push_back(call.size());
  EXPECT_EQ(pairs, (std::vector<std::size_t>{4, 2, 1, 1, 14, 11, 1}));
  EXPECT_EQ(storage_.calls[1][0], (StorageObjectId{"Static", "Shops"}));

  EXPECT_TRUE(Db().isInitialized());
  EXPECT_TRUE(GameDatabase::storageInit.empty());
  EXPECT_EQ(log.Count("Convert Json storage successful: Static."), 34);
  EXPECT_EQ(log.Count("Initialize storage successful: Static."), 34);
  EXPECT_TRUE(log.Contains("Convert Json storage successful: Static.ItemSets"));
  EXPECT_TRUE(log.Contains("GameDatabase init time spent: "));

  // Progress after every container, in order: 1/34 .. 31/34 of step DatabaseInit.
  ASSERT_EQ(recorded_.progress.size(), 31u);
  for (std::size_t i = 0; i < recorded_.progress.size(); ++i) {
    EXPECT_EQ(recorded_.progress[i].step, 2);
    EXPECT_FLOAT_EQ(recorded_.progress[i].subPercent, static_cast<float>(i + 1) / 34.0f) << i;
  }
  ASSERT_EQ(recorded_.events.size(), 1u);
  EXPECT_EQ(recorded_.events[0].first, "GameDataBaseInitializeTime");
  EXPECT_GE(recorded_.events[0].second, 0.0);

  // The containers hold what was read; the configuration was synchronised and applied.
  EXPECT_NE(Db().ItemDataContainer().ItemSetDataDict(), nullptr);
  EXPECT_NE(Db().EventDataContainer().GetEventExchageDatas("event00001"), nullptr);
  EXPECT_FALSE(Db().StickerBookDataContainer().storageData()->books.empty());
  EXPECT_EQ(recorded_.syncs, 1);
  EXPECT_TRUE(Config::ClubRenameCost().has_value());
  EXPECT_TRUE(RecordedAlerts().empty());
}

TEST_F(GameDatabaseTest, FailedReadInAnyGroupStopsTheReadsAndTheRetryLoadsEverything) {
  const std::vector<std::string> firstKeyOfGroup = {"ItemPrototypes", "Shops",        "Achievements", "QuestPrototypes",
                                                    "Plants",         "TicketFeatures", "StickerBooks"};
  for (int group = 0; group < 7; ++group) {
    SCOPED_TRACE(group);
    GameDatabase::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    alerts_.clear();
    FakeStorage* storage = &storage_;
    GameDatabaseHooks::SetStorageReader(
        [storage](std::vector<StorageObjectId> ids) { return FakeRead(storage, std::move(ids)); });
    storage_.calls.clear();
    storage_.failAtCall = group;
    recorded_ = Recorded{};

    LogCapture log;
    EXPECT_FALSE(Load());
    EXPECT_EQ(storage_.calls.size(), static_cast<std::size_t>(group + 1));
    EXPECT_TRUE(log.Contains("Cannot read storage of these values: (Static, " + firstKeyOfGroup[group] + ")"));
    EXPECT_FALSE(Db().isInitialized());
    EXPECT_EQ(log.Count("Convert Json storage"), 0);
    EXPECT_TRUE(recorded_.progress.empty());
    auto alerts = RecordedAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message, "T:system_init_remote_data_error");
    EXPECT_EQ(alerts[0].title, "T:title_error_popup");
    EXPECT_EQ(alerts[0].confirm, "T:game_setting_return_to_title");
    EXPECT_FALSE(alerts[0].canClose);
    ASSERT_TRUE(alerts[0].OnConfirm);
    alerts[0].OnConfirm();
    EXPECT_EQ(GameDatabaseHooks::RestartRequests(), 1u);

    // The retry reads all seven groups and hands every object over.
    storage_.failAtCall = -1;
    storage_.calls.clear();
    log.Clear();
    EXPECT_TRUE(Load());
    EXPECT_EQ(storage_.calls.size(), 7u);
    EXPECT_EQ(log.Count("Initialize storage successful: Static."), 34);
  }
}

TEST_F(GameDatabaseTest, ReadsThatFailOrBringBackTheWrongNumberFailTheLoad) {
  struct Case {
    const char* name;
    int shortAt;
    int throwAt;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"one object fewer", 4, -1, "GameDatabase: the storage read gave 13 objects for 14 keys"},
      {"reader raises", 1, 1, "GameDatabase: the storage read failed: socket closed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameDatabase::ResetForTests();
    storage_.calls.clear();
    storage_.shortAtCall = c.shortAt;
    storage_.throwAtCall = c.throwAt;
    LogCapture log;
    EXPECT_FALSE(Load());
    EXPECT_TRUE(log.Contains(c.line));
    EXPECT_TRUE(log.Contains("Cannot read storage of these values: "));
    EXPECT_FALSE(Db().isInitialized());
  }
}

TEST_F(GameDatabaseTest, NoStorageReaderFailsTheLoadWithAnErrorLine) {
  GameDatabaseHooks::SetStorageReader(nullptr);
  LogCapture log;
  EXPECT_FALSE(Load());
  EXPECT_TRUE(log.Contains("No storage reader is installed"));
  EXPECT_TRUE(log.Contains("Cannot read storage of these values: (Static, ItemPrototypes),(Static, Categories),"
                           "(Static, Asset3Ds),(Static, ItemSets)"));
}

TEST_F(GameDatabaseTest, BundleIsUsedAloneAndAMissingKeyLeavesItsLookupsEmpty) {
  std::vector<StorageObject> bundle;
  for (auto object : storage_.All()) {
    if (object.key == "Banners") continue;
    object.version = "HASH0123";
    bundle.push_back(object);
  }
  UseBundle(bundle);
  LogCapture log;
  ASSERT_TRUE(Load());
  EXPECT_TRUE(storage_.calls.empty());
  EXPECT_TRUE(log.Contains("Couldn't find result storage for Collection:Static, Key:Banners"));
  EXPECT_EQ(log.Count("Initialize storage successful: Static."), 33);
  EXPECT_EQ(Db().NoticeDataContainer().storedBanners(), nullptr);
  ASSERT_NE(Db().NoticeDataContainer().bannerDatas(), nullptr);
  EXPECT_TRUE(Db().NoticeDataContainer().bannerDatas()->empty());
  EXPECT_TRUE(Db().NoticeDataContainer().GetBannerPathsInUse().empty());
  EXPECT_NE(Db().ShopDataContainer().FindShop("shop_fur_00001"), nullptr);
  // The database is done with the bundle: it is released with its hash.
  EXPECT_FALSE(MasterdataChecker::GetVersion().has_value());
}

TEST_F(GameDatabaseTest, EmptyBundleFallsBackToTheServer) {
  UseBundle({});
  ASSERT_TRUE(Load());
  EXPECT_EQ(storage_.calls.size(), 7u);
}

TEST_F(GameDatabaseTest, FirstObjectOfARepeatedKeyIsTaken) {
  std::vector<StorageObject> bundle = storage_.All();
  bundle.insert(bundle.begin(), StorageObject{"Static", "Shops", R"({"shop_first":{"npcId":"npc1"}})", "h"});
  UseBundle(bundle);
  ASSERT_TRUE(Load());
  EXPECT_NE(Db().ShopDataContainer().FindShop("shop_first"), nullptr);
  EXPECT_EQ(Db().ShopDataContainer().FindShop("shop_fur_00001"), nullptr);
}

TEST_F(GameDatabaseTest, ConversionFailureFailsTheLoadAndTheRetryConvertsEveryObjectAgain) {
  storage_.Put("Crafts", "{not json", "v1");
  storage_.Put("Gachas", "[", "v1");
  LogCapture log;
  EXPECT_FALSE(Load());
  EXPECT_TRUE(log.Contains("Convert Json storage failed: Static.Crafts - "));
  EXPECT_EQ(log.Count("Initialize storage"), 0);
  EXPECT_TRUE(recorded_.progress.empty());
  auto alerts = RecordedAlerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].message, "T:system_init_remote_data_error");
  EXPECT_TRUE(GameDatabase::storageInit.empty());

  // Same versions for every other object: they are still converted and handed over again.
  storage_.Put("Crafts", R"({"fid00001__":{"successRate":1.0}})", "v2");
  storage_.Put("Gachas", R"({"gacha00001":{"gachaId":"gacha00001"}})", "v1");
  log.Clear();
  ASSERT_TRUE(Load());
  EXPECT_EQ(log.Count("Convert Json storage successful: Static."), 34);
  EXPECT_EQ(log.Count("Initialize storage successful: Static."), 34);
  EXPECT_TRUE(Db().CraftDataContainer().HasCraftData("fid00001__"));
}

TEST_F(GameDatabaseTest, FailingContainerCallbacksFailTheLoadHoweverManyFailAtOnce) {
  // A null storage value is a missing one: its container's callback yields false.
  const std::vector<std::vector<std::string>> cases = {
      {"Crafts"},
      {"ItemPrototypes", "Categories", "Asset3Ds", "ItemSets", "Shops", "Levels", "ClubLevels", "Skills", "Consumes"},
      AllStorageKeys(),
  };
  for (const auto& nullKeys : cases) {
    SCOPED_TRACE(nullKeys.size());
    GameDatabase::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    alerts_.clear();
    FakeStorage* storage = &storage_;
    GameDatabaseHooks::SetStorageReader(
        [storage](std::vector<StorageObjectId> ids) { return FakeRead(storage, std::move(ids)); });
    storage_ = FakeStorage{};
    for (const auto& key : nullKeys) {
      if (key != "TicketFeatures") storage_.Put(key, "null", "v1");
    }
    LogCapture log;
    EXPECT_FALSE(Load());
    EXPECT_TRUE(log.Contains("Initialize storage failed: Static." + nullKeys[0] + " - "));
    EXPECT_TRUE(log.Contains("Something is wrong with InitializeContainers Static - " + nullKeys[0]));
    EXPECT_FALSE(Db().isInitialized());
    auto alerts = RecordedAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message, "T:system_init_remote_data_error");
  }
}

TEST_F(GameDatabaseTest, InitAsyncFailurePopsUpTheFourDigitCountAndStops) {
  struct Case {
    const char* name;
    bool throws;
    bool missingTicketFeatures;
  };
  const std::vector<Case> cases = {{"sync raises", true, false}, {"no TicketFeatures at the first load", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameDatabase::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    alerts_.clear();
    FakeStorage* storage = &storage_;
    GameDatabaseHooks::SetStorageReader(
        [storage](std::vector<StorageObjectId> ids) { return FakeRead(storage, std::move(ids)); });
    Recorded* recorded = &recorded_;
    GameDatabaseHooks::SetProgressReporter(
        [recorded](int step, float subPercent) { return RecordProgress(recorded, step, subPercent); });
    recorded_ = Recorded{};
    recorded_.syncThrows = c.throws;
    storage_ = FakeStorage{};
    if (c.missingTicketFeatures) {
      // A bundle without the key: the load goes on without it, and the container has nothing to apply.
      std::vector<StorageObject> bundle;
      for (const auto& object : storage_.All()) {
        if (object.key != "TicketFeatures") bundle.push_back(object);
      }
      UseBundle(bundle);
    }

    LogCapture log;
    EXPECT_FALSE(Load());
    // The configuration container is the 21st in load order: 20 were initialised before it.
    auto alerts = RecordedAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message, "Data error 0020");
    EXPECT_FALSE(alerts[0].canClose);
    ASSERT_EQ(recorded_.progress.size(), 21u);
    EXPECT_FLOAT_EQ(recorded_.progress.back().subPercent, 21.0f / 34.0f);
    EXPECT_FALSE(Db().isInitialized());
    EXPECT_TRUE(recorded_.events.empty());
    EXPECT_TRUE(log.Contains("GameDatabase: a container failed to initialise: "));
    EXPECT_TRUE(GameDatabase::storageInit.empty());

    // The retry (from the server) converts and hands over all 34 objects again.
    MasterdataChecker::ResetForTests();
    recorded_.syncThrows = false;
    storage_ = FakeStorage{};
    log.Clear();
    EXPECT_TRUE(Load());
    EXPECT_EQ(log.Count("Initialize storage successful: Static."), 34);
  }
}

TEST_F(GameDatabaseTest, FailureCountIsWrittenWithFourDigits) {
  const std::vector<std::pair<int, std::string>> cases = {{0, "0000"}, {2, "0002"}, {30, "0030"}, {123, "0123"}};
  for (const auto& [count, text] : cases) EXPECT_EQ(GameDatabase::InitFailureCountText(count), text) << count;
}

TEST_F(GameDatabaseTest, RestartPopupIsShownFromTheMainThreadQueue) {
  storage_.failAtCall = 0;
  auto task = Db().LoadAllGameData();
  ASSERT_TRUE(TickUntilReal([&task] { return task.IsCompleted(); }));
  EXPECT_FALSE(task.GetResult());
  // Posted through the dispatcher: shown in the next tick, not inside the load.
  EXPECT_TRUE(RecordedAlerts().empty());
  int restarts = 0;
  GameDatabaseHooks::SetGameRestarter([&restarts] { ++restarts; });
  Tick();
  ASSERT_EQ(RecordedAlerts().size(), 1u);
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "T:system_init_remote_data_error");
  EXPECT_FALSE(NavigatorState::DismissPopup()) << "the restart popup cannot be closed";
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
}

TEST_F(GameDatabaseTest, InitialisedDatabaseLoadsAgainOnlyWhenNewMasterdataCame) {
  ASSERT_TRUE(Load());
  storage_.calls.clear();
  recorded_.progress.clear();
  recorded_.syncs = 0;

  EXPECT_TRUE(Load());
  EXPECT_TRUE(storage_.calls.empty());
  EXPECT_TRUE(recorded_.progress.empty());
  EXPECT_EQ(recorded_.syncs, 0);

  GameDatabase::NewMasterdataLoaded = true;
  EXPECT_TRUE(Load());
  EXPECT_EQ(storage_.calls.size(), 7u);
  EXPECT_EQ(recorded_.progress.size(), 31u);
  EXPECT_EQ(recorded_.syncs, 1);
}

TEST_F(GameDatabaseTest, SecondLoadStartedDuringTheFirstWaitsForIt) {
  auto first = Db().LoadAllGameData();
  auto second = Db().LoadAllGameData();
  EXPECT_TRUE(TickUntilReal([&] { return first.IsCompleted() && second.IsCompleted(); }));
  EXPECT_TRUE(first.GetResult());
  EXPECT_TRUE(second.GetResult());
  EXPECT_EQ(storage_.calls.size(), 7u);
}

// The game's local data files through the folder loader, with the loads of each address counted.
class CountedFolderFiles final : public ITextAssetLoader {
 public:
  CountedFolderFiles(std::filesystem::path folder, const Recorded* recorded)
      : files_(std::move(folder)), recorded_(recorded) {}
  std::optional<std::string> LoadText(std::string_view address) override {
    {
      std::lock_guard lock(mutex_);
      ++loads_[std::string(address)];
      // Main thread: the progress is reported there.
      progressAt_[std::string(address)] = recorded_->progress.size();
    }
    return files_.LoadText(address);
  }
  // How many containers had reported their progress when the file at address was last loaded.
  std::size_t ProgressAt(const std::string& address) const {
    std::lock_guard lock(mutex_);
    auto found = progressAt_.find(address);
    return found == progressAt_.end() ? 999 : found->second;
  }
  std::map<std::string, int> Loads() const {
    std::lock_guard lock(mutex_);
    return loads_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    loads_.clear();
  }

 private:
  FolderTextAssetLoader files_;
  const Recorded* recorded_;
  mutable std::mutex mutex_;
  std::map<std::string, int> loads_;
  std::map<std::string, std::size_t> progressAt_;
};

// Every file a container reads ahead is taken by its initialisation as the record it reads: a load
// reads each local data file once, the files of later containers before the first container's
// initialisation, and nothing read ahead outlives the load, also when the load stops before the
// containers that would have taken it.
TEST_F(GameDatabaseTest, LocalDataFilesAreReadOncePerLoadAndNothingReadAheadIsLeft) {
  auto files = std::make_shared<CountedFolderFiles>(WorldAssetsFolder() / "resources", &recorded_);
  TextAssets::SetLoader(files);
  ASSERT_TRUE(Load());
  const std::map<std::string, int> loads = files->Loads();
  EXPECT_GE(loads.size(), 20u);
  for (const auto& [address, count] : loads) EXPECT_EQ(count, 1) << address;
  EXPECT_EQ(DataResource::ReadAheadCount(), 0u);
  // The NPC container initialises 27th; its file was read before the first container's turn.
  EXPECT_EQ(files->ProgressAt(DataResource::AddressOf(NpcDataContainer::NpcDataPath)), 0u);
  // So were the interactable container's tables (6th), read through a task of its own.
  EXPECT_EQ(files->ProgressAt(std::string(InteractableObjectDataContainer::GraphicBoardDataKey)), 0u);

  // A load that stops at the configuration container (the 21st) leaves nothing read ahead.
  GameDatabase::ResetForTests();
  storage_ = FakeStorage{};
  recorded_.syncThrows = true;
  files->Clear();
  EXPECT_FALSE(Load());
  EXPECT_EQ(RecordedAlerts().back().message, "Data error 0020");
  EXPECT_EQ(DataResource::ReadAheadCount(), 0u);
  EXPECT_EQ(files->Loads(), loads);
}

}  // namespace
}  // namespace Lumaville::test
