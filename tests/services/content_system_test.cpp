// The content system against the loopback host: catalog check and update, download sizes,
// downloads with progress, every failure kind, reference-counted loads and releases, prefabs,
// scenes, cache clearing and faults on demand.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "base/crypto.hpp"
#include "engine/file_io.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "services/content/catalog.hpp"
#include "services/content/content_errors.hpp"
#include "support/content_fixture.hpp"
#include "support/log_capture.hpp"

namespace {

namespace content = lv::services::content;
using content::AssetType;
using content::HostFault;

// Adds to the content fixture what these tests share: a teardown that empties the prefab registry,
// and two helpers that compare what a key still has to download with the sizes the catalog gives.
class ContentSystemTest : public lv::test::ContentFixture {
 protected:
  // Factories registered by a test capture its local counters by reference, and those are gone
  // once the test body ends. The registry is therefore emptied here, before the base fixture takes
  // the rest down, so no later test can run a factory of an earlier one.
  void TearDown() override {
    lv::engine::PrefabRegistry::ClearForTests();
    ContentFixture::TearDown();
  }
  // Asks for the size, runs the loop until the answer is there, and gives back what is still to be
  // fetched for the key: 0 means everything it needs is in the cache. The checks are EXPECT and
  // not ASSERT because a fatal assertion returns without a value and compiles only in a function
  // returning void.
  std::int64_t SizeOf(const std::string& key) {
    auto size = system->GetDownloadSize(key);
    EXPECT_TRUE(WaitFor(size));
    EXPECT_TRUE(size.Succeeded()) << size.ErrorText();
    // The number is copied out before the release, because a released handle is no longer valid to
    // read from.
    const std::int64_t bytes = size.Result();
    size.Release();
    return bytes;
  }
  // Reads the size from the catalog in use, so a catalog must be loaded and must hold a bundle of
  // this name; the pointer found is used without a check.
  std::int64_t BundleSize(const std::string& name) { return system->CurrentCatalog().FindBundle(name)->size; }
};

// Walks the catalog through its first life: nothing cached, a check that names the file to fetch,
// the update that fetches and stores it, then an update and a check that find nothing new.
TEST_F(ContentSystemTest, FirstRunFetchesTheCatalogAndLaterChecksOnlyItsHash) {
  auto init = system->Initialize();
  ASSERT_TRUE(WaitFor(init));
  EXPECT_TRUE(init.Succeeded());
  EXPECT_TRUE(system->CurrentCatalog().Empty());

  // With false the handle stays with the caller, who reads the result and releases it. The plain
  // UpdateCatalogs() call further down ends its own handle instead.
  auto check = system->CheckForCatalogUpdates(false);
  ASSERT_TRUE(WaitFor(check));
  EXPECT_EQ(check.Result(), std::vector<std::string>{"catalog.json"}) << "no catalog cached yet";
  check.Release();

  auto update = system->UpdateCatalogs();
  // The task is taken while the handle is still valid. The handle is gone by the time the wait
  // returns, and the task carries the list of updated catalogs past that point.
  auto task = update.ToTask();
  ASSERT_TRUE(WaitTask(task));
  EXPECT_EQ(task.GetResult(), std::vector<std::string>{"lumaville-content"});
  EXPECT_FALSE(update.IsValid()) << "the update's handle releases itself";
  EXPECT_EQ(system->CurrentCatalog().Data().name, "lumaville-content");
  EXPECT_TRUE(lv::engine::File::Exists(dataDir.Path() / "content" / "catalog.json"));

  // Emptied so that the list compared below holds just the second update's requests: the small
  // hash file is asked for, and since it matches, catalog.json is not.
  host->ClearRequests();
  auto again = system->UpdateCatalogs();
  ASSERT_TRUE(WaitFor(again));
  EXPECT_TRUE(again.Result().empty());
  EXPECT_EQ(host->Requests(), std::vector<std::string>{"catalog.hash"});

  auto upToDate = system->CheckForCatalogUpdates(false);
  ASSERT_TRUE(WaitFor(upToDate));
  EXPECT_TRUE(upToDate.Result().empty());
  upToDate.Release();
  // Two updates and two checks ran, and only the first update fetched the catalog itself.
  EXPECT_EQ(system->Stats().catalogDownloads, 1);
}

// Initialize alone brings the catalog back from disk: this second system is never told to update.
// Its settings name only the remote address, so it finds the cache in the same data folder as the
// first.
TEST_F(ContentSystemTest, ASecondSystemStartsFromTheCachedCatalog) {
  BringUpCatalog();
  Download("g_Data");
  system.reset();
  content::ContentSettings settings;
  settings.remoteUrl = host->BaseUrl();
  system.emplace(settings, Loop());
  auto init = system->Initialize();
  ASSERT_TRUE(WaitFor(init));
  EXPECT_FALSE(system->CurrentCatalog().Empty());
  EXPECT_EQ(SizeOf("g_Data"), 0) << "the cached bundle is still good";
}

// A catalog file that cannot be parsed must not stop the start. Initialize still succeeds, with an
// empty catalog as on a first run, and the bad file is deleted so that the next start does not
// meet it again.
TEST_F(ContentSystemTest, ADamagedCachedCatalogIsDroppedWithAWarning) {
  std::filesystem::create_directories(dataDir.Path() / "content");
  lv::engine::File::WriteAllText(dataDir.Path() / "content" / "catalog.json", "{ not a catalog");
  // Set up before Initialize, which is the call that writes the warning.
  lv::test::LogCapture log;
  auto init = system->Initialize();
  ASSERT_TRUE(WaitFor(init));
  EXPECT_TRUE(init.Succeeded());
  EXPECT_TRUE(system->CurrentCatalog().Empty());
  EXPECT_TRUE(log.Contains("The cached content catalog is damaged"));
  EXPECT_FALSE(lv::engine::File::Exists(dataDir.Path() / "content" / "catalog.json"));
}

// The size of a key is the sum over its bundle and the bundles that one depends on, less those
// already in the cache. Avatar needs frame, so its size starts as avatar + frame and falls to
// avatar alone once g_Frame is downloaded.
TEST_F(ContentSystemTest, DownloadSizeCountsOnlyBundlesNotCached) {
  BringUpCatalog();
  EXPECT_EQ(SizeOf("g_Data"), BundleSize("data"));
  EXPECT_EQ(SizeOf("g_Avatar"), BundleSize("avatar") + BundleSize("frame")) << "dependencies count";
  Download("g_Frame");
  EXPECT_EQ(SizeOf("g_Avatar"), BundleSize("avatar"));

  // An unknown key is a failure here, not a size of 0, which would read as "already downloaded".
  // Clearing the cache of an unknown key and looking up its locations both succeed instead.
  auto unknown = system->GetDownloadSize("g_Nothing");
  ASSERT_TRUE(WaitFor(unknown));
  EXPECT_EQ(unknown.Status(), content::AsyncOperationStatus::Failed);
  EXPECT_NE(unknown.ErrorText().find("No content location for key \"g_Nothing\""), std::string::npos);

  // A cached file that no longer matches its hash counts as missing.
  const auto path = system->BundleCachePath("frame");
  // The filler has exactly the bundle's length, so a comparison of sizes cannot tell the
  // difference and only the hash gives the file away.
  lv::engine::File::WriteAllText(path, std::string(static_cast<std::size_t>(BundleSize("frame")), '?'));
  system.reset();
  content::ContentSettings settings;
  settings.remoteUrl = host->BaseUrl();
  system.emplace(settings, Loop());
  EXPECT_EQ(SizeOf("g_Frame"), BundleSize("frame"));
}

TEST_F(ContentSystemTest, DownloadReportsProgressAndStoresTheBundle) {
  BringUpCatalog();
  // Slows the host down. Over loopback a bundle could otherwise arrive within a frame or two, too
  // few for the three progress events asked for below.
  host->SetThrottle(512, std::chrono::milliseconds(3));
  auto download = system->DownloadDependencies("g_SpriteAtlas");
  std::vector<content::DownloadStatus> events;
  download.OnProgress([&events](const content::DownloadStatus& s) { events.push_back(s); });
  std::vector<float> percents;
  // The percentage is sampled before IsDone is asked, so the pass that sees the end has also
  // recorded the final value. With the two lines swapped, the last sample would come from before
  // the end and need not be 1.
  ASSERT_TRUE(Wait([&] {
    percents.push_back(download.PercentComplete());
    return download.IsDone();
  }));
  ASSERT_TRUE(download.Succeeded()) << download.ErrorText();

  const std::int64_t total = BundleSize("spriteatlas");
  ASSERT_GE(events.size(), 3u) << "the throttled transfer advances over several frames";
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].totalBytes, total);
    if (i > 0) {
      // Equal neighbours are allowed: an event may come without new bytes, but the count must not
      // go back.
      EXPECT_GE(events[i].downloadedBytes, events[i - 1].downloadedBytes);
    }
  }
  EXPECT_TRUE(events.back().isDone);
  EXPECT_EQ(events.back().downloadedBytes, total);
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_FLOAT_EQ(percents.back(), 1.0f);
  // A finished download keeps its status until the handle is released, which happens at the end of
  // the test.
  EXPECT_EQ(download.GetDownloadStatus().downloadedBytes, total);

  EXPECT_TRUE(system->IsBundleCached("spriteatlas"));
  EXPECT_EQ(SizeOf("g_SpriteAtlas"), 0);
  EXPECT_EQ(system->Stats().bundleDownloads, 1);
  EXPECT_EQ(system->Stats().downloadedBytes, total);

  host->ClearRequests();
  // The bundle is cached now, so the total is 0 bytes. Such a download must still succeed and
  // report itself as complete, so that a progress bar fed from it ends full and not at 0.
  auto nothing = system->DownloadDependencies("g_SpriteAtlas");
  ASSERT_TRUE(WaitFor(nothing));
  EXPECT_TRUE(nothing.Succeeded());
  EXPECT_FLOAT_EQ(nothing.PercentComplete(), 1.0f);
  EXPECT_TRUE(host->Requests().empty()) << "nothing to fetch";
  download.Release();
  nothing.Release();
}

// Each case breaks one transfer of the same bundle in another way. The failure must name the
// bundle and carry its own cause, and nothing of the transfer may be left behind as a cached
// bundle.
TEST_F(ContentSystemTest, EveryBrokenDownloadFailsAndCachesNothing) {
  BringUpCatalog();
  // One way to break the transfer, with a fragment the error text must contain; the name only
  // labels the assertion output.
  struct Case {
    const char* name;
    HostFault fault;
    std::string text;
  };
  // The values of a fault go by position: the kind, the HTTP status, the number of bytes sent
  // before a cut, the change of size. So the cut gives 700 as its third value and the text reports
  // the same 700 bytes, while the size case leaves the middle two at 0 and gives -10 as the
  // fourth.
  const std::vector<Case> cases = {
      {"HTTP 500", {HostFault::Kind::Status, 500}, "ProtocolError : HTTP/1.1 500 Internal Server Error"},
      {"HTTP 403", {HostFault::Kind::Status, 403}, "ProtocolError : HTTP/1.1 403 Forbidden"},
      {"connection cut", {HostFault::Kind::CutConnection, 0, 700}, "Connection lost during transfer, 700 bytes"},
      {"wrong size", {HostFault::Kind::WrongSize, 0, 0, -10}, "Downloaded size mismatch"},
      {"corrupt", {HostFault::Kind::Corrupt}, "Downloaded hash mismatch"},
  };
  for (const Case& c : cases) {
    // A fault is used up by one request to its path. Five faults meet five downloads, and the
    // download after the loop gets through without anything being cleared.
    host->AddFault("bundles/map.bundle", c.fault);
    auto download = system->DownloadDependencies("g_Map");
    ASSERT_TRUE(WaitFor(download)) << c.name;
    EXPECT_EQ(download.Status(), content::AsyncOperationStatus::Failed) << c.name;
    EXPECT_NE(download.ErrorText().find("Unable to download bundle map"), std::string::npos) << download.ErrorText();
    EXPECT_NE(download.ErrorText().find(c.text), std::string::npos) << c.name << ": " << download.ErrorText();
    EXPECT_FALSE(system->IsBundleCached("map")) << c.name;
    download.Release();
  }
  // The same key, after five failures in a row: a failed download must not stand in the way of the
  // next one.
  Download("g_Map");
  EXPECT_TRUE(system->IsBundleCached("map"));
}

// Two failures outside the transfer itself. The first is met when the bundle is to be stored, the
// second when no connection can be made, and each must be told apart by its text.
TEST_F(ContentSystemTest, AHostThatIsDownAndADiskThatCannotWriteFailWithTheirTexts) {
  BringUpCatalog();
  // The bundle folder of the cache is blocked by a file: nothing can be stored.
  lv::engine::File::WriteAllText(dataDir.Path() / "content" / "bundles", "in the way");
  // The arrow in the expected text joins the outer failure, which names the bundle, to its cause
  // on the disk.
  auto disk = system->DownloadDependencies("g_Map");
  ASSERT_TRUE(WaitFor(disk));
  EXPECT_EQ(disk.Status(), content::AsyncOperationStatus::Failed);
  EXPECT_NE(disk.ErrorText().find("Unable to store bundle map ---> Unable to write data"), std::string::npos)
      << disk.ErrorText();
  disk.Release();

  host->Stop();
  // The blocking file goes away before the second try, so the stopped host is the only thing left
  // that can fail it.
  std::filesystem::remove(dataDir.Path() / "content" / "bundles");
  auto down = system->DownloadDependencies("g_Map");
  ASSERT_TRUE(WaitFor(down));
  EXPECT_NE(down.ErrorText().find(content::error_text::CannotConnect), std::string::npos) << down.ErrorText();
  down.Release();
}

// An update has two requests, the hash and then the catalog, and either may fail. Whichever does,
// the catalog in use stays as it was, which here means empty, since no update has succeeded yet.
TEST_F(ContentSystemTest, FailedCatalogUpdatesKeepTheCatalogInUse) {
  struct Case {
    const char* name;
    std::string path;
    HostFault fault;
    std::string text;
  };
  // The first case stops at the hash request; the other three let it pass and break the catalog
  // after it. The corrupt catalog arrives complete and is caught only by comparing it with the
  // hash fetched before.
  const std::vector<Case> cases = {
      {"hash 500", "catalog.hash", {HostFault::Kind::Status, 500}, "ProtocolError : HTTP/1.1 500"},
      {"catalog 404", "catalog.json", {HostFault::Kind::Status, 404}, "ProtocolError : HTTP/1.1 404 Not Found"},
      {"catalog corrupt", "catalog.json", {HostFault::Kind::Corrupt}, "the catalog does not match catalog.hash"},
      {"catalog cut", "catalog.json", {HostFault::Kind::CutConnection, 0, 100}, "Connection lost during transfer"},
  };
  for (const Case& c : cases) {
    host->AddFault(c.path, c.fault);
    // The second argument, false, keeps the failed handle open so that its status and text can be
    // read; it is then released by hand.
    auto update = system->UpdateCatalogs(true, false);
    ASSERT_TRUE(WaitFor(update)) << c.name;
    EXPECT_EQ(update.Status(), content::AsyncOperationStatus::Failed) << c.name;
    EXPECT_NE(update.ErrorText().find("Unable to update the catalog from http://127.0.0.1:"), std::string::npos)
        << update.ErrorText();
    EXPECT_NE(update.ErrorText().find(c.text), std::string::npos) << c.name << ": " << update.ErrorText();
    EXPECT_TRUE(system->CurrentCatalog().Empty()) << c.name;
    update.Release();
  }
  // The faults are used up by now, and the same system must be able to take the catalog after four
  // failed tries.
  BringUpCatalog();
}

// Publishes a new version of one bundle and checks that an update removes just the outdated file:
// notice has to be fetched again while manual, whose hash did not change, is kept.
TEST_F(ContentSystemTest, ANewCatalogReplacesChangedBundlesAndCleansTheCache) {
  BringUpCatalog();
  Download("g_Notice");
  Download("g_Manual");
  // The path must be taken before the update. A cached file's name carries the first 16 digits of
  // the bundle's hash, so the new catalog leads to another file.
  const auto oldNotice = system->BundleCachePath("notice");
  ASSERT_TRUE(lv::engine::File::Exists(oldNotice));

  // The host publishes a changed notice bundle with its catalog.
  const std::string bundleText = R"({"bundle":"notice","assets":[{"address":"notice/notice001.png","type":"Sprite",)"
                                 R"("name":"notice001","width":320,"height":180}]})";
  lv::engine::File::WriteAllText(contentFolder / "bundles" / "notice.bundle", bundleText);
  auto doc = boost::json::parse(lv::engine::File::ReadAllText(contentFolder / "catalog.json"));
  // Only the entry of the notice bundle is changed. Its size and hash must be those of the text
  // just written, or the download at the end of the test would be turned down as a mismatch.
  for (auto& b : doc.at("bundles").as_array()) {
    if (b.at("name").as_string() != "notice") continue;
    b.as_object()["size"] = static_cast<std::int64_t>(bundleText.size());
    b.as_object()["hash"] = lv::ToHexLower(lv::Sha256(bundleText));
  }
  // The text is made once, then written and hashed as the same bytes. The hash is over the bytes
  // and not the meaning, so a catalog serialized or formatted differently would not match
  // catalog.hash and the update would fail.
  const std::string catalogText = boost::json::serialize(doc);
  lv::engine::File::WriteAllText(contentFolder / "catalog.json", catalogText);
  lv::engine::File::WriteAllText(contentFolder / "catalog.hash", lv::ToHexLower(lv::Sha256(catalogText)));

  auto check = system->CheckForCatalogUpdates(false);
  ASSERT_TRUE(WaitFor(check));
  EXPECT_EQ(check.Result().size(), 1u);
  check.Release();
  auto update = system->UpdateCatalogs();
  ASSERT_TRUE(WaitFor(update));
  ASSERT_TRUE(update.Succeeded()) << update.ErrorText();
  EXPECT_FALSE(lv::engine::File::Exists(oldNotice)) << "the replaced bundle left the cache";
  // Had the old file or the old entry still counted, this would be 0 or the old size. The new size
  // shows that both catalog and cache have moved on.
  EXPECT_EQ(SizeOf("g_Notice"), static_cast<std::int64_t>(bundleText.size()));
  EXPECT_EQ(SizeOf("g_Manual"), 0) << "an unchanged bundle stays cached";

  // Nothing has fetched the new bundle yet, so this wait downloads it as well. The 320 by 180
  // comes from the text above and shows that the sprite is from the new version.
  auto sprite = system->LoadAsset<content::Sprite>("notice/notice001.png");
  ASSERT_NE(sprite.WaitForCompletion(), nullptr) << sprite.ErrorText();
  EXPECT_EQ(sprite.Result()->size(), lv::engine::Vector2(320, 180));
  sprite.Release();
}

// Starts five loads at once with only the catalog in place, so the bundles behind them have to be
// downloaded on the way.
TEST_F(ContentSystemTest, LoadsEachKindOfAssetAndDownloadsWhatIsMissing) {
  BringUpCatalog();
  auto text = system->LoadAsset<content::TextAsset>("Assets/QvResources/Data/Sample/Greeting.json");
  auto data = system->LoadAsset<content::DataAsset>("InGameColor");
  auto atlas = system->LoadAsset<content::SpriteAtlas>("UI");
  // The brackets pick one sprite out of an atlas: the atlas address comes first, the sprite's name
  // inside. The sprite then reports both, its own name and "UI" as its atlas.
  auto sprite = system->LoadAsset<content::Sprite>("UI[icon_cur_currency01]");
  auto loose = system->LoadAsset<content::Sprite>("map/zone_town01.png");
  EXPECT_FALSE(text.IsDone()) << "loads finish in the frame loop";
  // Runs the loop until the last of the five has ended, in whatever order they finish. The results
  // are read only after that.
  ASSERT_TRUE(
      Wait([&] { return text.IsDone() && data.IsDone() && atlas.IsDone() && sprite.IsDone() && loose.IsDone(); }));

  ASSERT_NE(text.Result(), nullptr) << text.ErrorText();
  EXPECT_NE(text.Result()->text().find("Sawasdee"), std::string::npos);
  EXPECT_EQ(text.Result()->name(), "Greeting");
  ASSERT_NE(data.Result(), nullptr) << data.ErrorText();
  EXPECT_TRUE(data.Result()->value().at("InGameColorData").is_object()) << "the colour record";
  ASSERT_NE(atlas.Result(), nullptr) << atlas.ErrorText();
  EXPECT_GE(atlas.Result()->spriteCount(), 12);
  EXPECT_NE(atlas.Result()->GetSprite("icon_gender_male"), nullptr);
  ASSERT_NE(sprite.Result(), nullptr) << sprite.ErrorText();
  EXPECT_EQ(sprite.Result()->name(), "icon_cur_currency01");
  EXPECT_EQ(sprite.Result()->atlas(), "UI");
  ASSERT_NE(loose.Result(), nullptr) << loose.ErrorText();
  EXPECT_EQ(loose.Result()->size(), lv::engine::Vector2(256, 256));
  EXPECT_TRUE(system->IsBundleCached("map")) << "a load fetches the bundle it needs";

  // Asking for the base type accepts any kind of asset at the address, where asking for a certain
  // kind fails if the address holds another.
  auto any = system->LoadAsset<content::Asset>("InGameColor");
  ASSERT_NE(any.WaitForCompletion(), nullptr);
  EXPECT_EQ(any.Result()->type(), AssetType::DataAsset) << "a load of any kind takes the address's kind";
  // The handles have different result types and share the base OperationHandle, so one loop over
  // base pointers can release them.
  for (auto* h : std::initializer_list<const content::OperationHandle*>{&text, &data, &atlas, &sprite, &loose, &any}) {
    h->Release();
  }
}

// Follows the reference count of one address: 2 after two loads, 3 after the third, then 2, 1 and
// 0 as they are released. The asset is read once for all three, and at 0 both it and its bundle
// leave memory.
TEST_F(ContentSystemTest, LoadsOfOneAddressShareOneCountedAsset) {
  BringUpCatalog();
  const std::string address = "Assets/QvResources/Data/Sample/Greeting.json";
  auto first = system->LoadAsset<content::TextAsset>(address);
  auto second = system->LoadAsset<content::TextAsset>(address);
  ASSERT_TRUE(Wait([&] { return first.IsDone() && second.IsDone(); }));
  EXPECT_EQ(first.Result(), second.Result());
  EXPECT_EQ(system->Stats().assetLoads, 1);
  EXPECT_EQ(system->ReferenceCount(address), 2);
  EXPECT_TRUE(system->IsBundleLoaded("data"));

  // No frame runs between this load and the check after it. The first two loads had to wait for
  // the loop; this one finds the asset in memory.
  auto third = system->LoadAsset<content::TextAsset>(address);
  EXPECT_TRUE(third.IsDone()) << "a loaded asset is handed out at once";
  EXPECT_EQ(system->ReferenceCount(address), 3);

  // The capture starts before the double release, so that the warning about the second call is
  // caught.
  lv::test::LogCapture log;
  first.Release();
  EXPECT_FALSE(first.IsValid());
  first.Release();
  EXPECT_TRUE(log.Contains("Release of a content handle that is released already"));
  EXPECT_EQ(system->ReferenceCount(address), 2) << "a second release of one handle counts once";
  // Releases through the asset and not through a handle. This ends the load of `second`, which is
  // therefore not released again below, and the count of live operations still comes down to 0.
  EXPECT_TRUE(system->ReleaseAsset(second.Result()));
  EXPECT_EQ(system->ReferenceCount(address), 1);
  third.Release();
  EXPECT_EQ(system->ReferenceCount(address), 0);
  EXPECT_FALSE(system->IsBundleLoaded("data")) << "the last release unloads the bundle";
  EXPECT_EQ(system->Stats().liveOperations, 0);

  auto fresh = system->LoadAsset<content::TextAsset>(address);
  ASSERT_NE(fresh.WaitForCompletion(), nullptr);
  EXPECT_EQ(system->Stats().assetLoads, 2) << "a load after the last release loads anew";
  EXPECT_EQ(system->Stats().bundleLoads, 2);
  fresh.Release();
}

// While a keep lives, a released bundle stays in memory and a load of it again (of the same or
// another address in it) reads no file; the bundles go when the last keep ends, except those a
// load still holds, which go with their last release as before.
TEST_F(ContentSystemTest, AKeepHoldsReleasedBundlesInMemoryUntilTheLastKeepEnds) {
  BringUpCatalog();
  const std::string greeting = "Assets/QvResources/Data/Sample/Greeting.json";
  // How often the bundle's file was read so far. A bundle that is not in the list has not been
  // read, hence the 0 at the end.
  const auto readsOf = [this](const std::string& bundle) {
    for (const auto& [name, reads] : system->BundleReads()) {
      if (name == bundle) return reads;
    }
    return 0;
  };
  // Two keeps at the same time, so that the end of one can be told from the end of the last.
  content::BundleKeep first = system->KeepReleasedBundles();
  content::BundleKeep second = system->KeepReleasedBundles();
  EXPECT_TRUE(first.Active());

  auto text = system->LoadAsset<content::TextAsset>(greeting);
  ASSERT_NE(text.WaitForCompletion(), nullptr) << text.ErrorText();
  text.Release();
  EXPECT_TRUE(system->IsBundleLoaded("data")) << "a kept bundle stays after its last release";
  // One load of the address just released and one of another address in the same bundle. Both must
  // be served from the bundle in memory, so its read count stays at 1.
  auto again = system->LoadAsset<content::TextAsset>(greeting);
  auto colour = system->LoadAsset<content::Asset>("InGameColor");
  ASSERT_NE(again.WaitForCompletion(), nullptr) << again.ErrorText();
  ASSERT_NE(colour.WaitForCompletion(), nullptr) << colour.ErrorText();
  EXPECT_EQ(readsOf("data"), 1) << "the loads again take the kept bundle";
  again.Release();

  first.Reset();
  first.Reset();  // once is enough
  EXPECT_FALSE(first.Active());
  EXPECT_TRUE(system->IsBundleLoaded("data")) << "the other keep still holds it";
  content::BundleKeep moved = std::move(second);
  EXPECT_FALSE(second.Active());  // NOLINT(bugprone-use-after-move): a moved keep is empty
  // Assigning an empty keep over one that is already empty must change nothing for the keep that
  // was moved out of it.
  second = content::BundleKeep();
  EXPECT_TRUE(system->IsBundleLoaded("data")) << "the moved keep holds it";

  moved.Reset();
  EXPECT_TRUE(system->IsBundleLoaded("data")) << "a load that holds it keeps it past the keeps";
  // `colour` was held on purpose until after the last keep ended. The unload that follows its
  // release also shows that neither the repeated Reset nor the move left a keep counted.
  colour.Release();
  EXPECT_FALSE(system->IsBundleLoaded("data")) << "without a keep, the last release unloads it";
  auto fresh = system->LoadAsset<content::TextAsset>(greeting);
  ASSERT_NE(fresh.WaitForCompletion(), nullptr);
  EXPECT_EQ(readsOf("data"), 2);
  EXPECT_EQ(system->Stats().bundleLoads, 2);

  // A keep may outlive its system.
  content::BundleKeep late = system->KeepReleasedBundles();
  // The release comes first, so `late` is all that still refers to the system when it goes. Its
  // destructor runs at the end of the test, after the system is gone, and must not reach into it.
  fresh.Release();
  system.reset();
  EXPECT_FALSE(late.Active());
}

// The test runs no frames of its own here: the one blocking call has to download the bundle, load
// the atlas and find the sprite in it.
TEST_F(ContentSystemTest, WaitForCompletionLoadsAtOnceEvenWhenTheBundleMustBeFetched) {
  BringUpCatalog();
  auto icon = system->LoadAsset<content::Sprite>("Hat[cht00001__]");
  auto sprite = icon.WaitForCompletion();
  ASSERT_NE(sprite, nullptr) << icon.ErrorText();
  EXPECT_EQ(sprite->name(), "cht00001__");
  EXPECT_TRUE(icon.IsDone());
  icon.Release();
}

// Four loads that cannot succeed, for different reasons: an address of another kind, an address
// that does not exist, an atlas without that sprite, and a scene, which is refused even when any
// kind of asset is asked for.
TEST_F(ContentSystemTest, BadKeysAndWrongKindsFailTheLoad) {
  BringUpCatalog();
  auto wrongKind = system->LoadAsset<content::Sprite>("InGameColor");
  auto unknown = system->LoadAsset<content::TextAsset>("Assets/QvResources/none.json");
  auto noSprite = system->LoadAsset<content::Sprite>("UI[nope]");
  auto scene = system->LoadAsset<content::Asset>("StartGame");
  ASSERT_TRUE(Wait([&] { return wrongKind.IsDone() && unknown.IsDone() && noSprite.IsDone() && scene.IsDone(); }));
  EXPECT_NE(wrongKind.ErrorText().find("No content location for key \"InGameColor\" of type Sprite"),
            std::string::npos);
  EXPECT_NE(unknown.ErrorText().find("No content location"), std::string::npos);
  EXPECT_NE(noSprite.ErrorText().find("No content location for key \"UI[nope]\""), std::string::npos);
  EXPECT_NE(scene.ErrorText().find("A scene is loaded with LoadScene"), std::string::npos);
  EXPECT_EQ(wrongKind.Result(), nullptr);
  EXPECT_EQ(unknown.Result(), nullptr);
  EXPECT_EQ(noSprite.Result(), nullptr);

  // A loaded asset would be handed out at once, as a finished handle. Not being done shows that
  // this is a new attempt and not the stored failure of the first.
  auto again = system->LoadAsset<content::Sprite>("InGameColor");
  EXPECT_FALSE(again.IsDone()) << "a failed load is not kept for the next one";
  again.WaitForCompletion();
  // Failed loads hold an operation too and have to be released like the others; the count of live
  // operations reaches 0 only after that.
  for (auto* h :
       std::initializer_list<const content::OperationHandle*>{&wrongKind, &unknown, &noSprite, &scene, &again}) {
    h->Release();
  }
  EXPECT_EQ(system->Stats().liveOperations, 0);
}

// Looks a group key up into its locations, loads by one of them, and loads a list given by several
// keys.
TEST_F(ContentSystemTest, LocationsAndLoadsOfSeveralKeys) {
  BringUpCatalog();
  auto locations = system->LoadResourceLocations("g_Frame");
  ASSERT_TRUE(WaitFor(locations));
  // The group's two atlases, then the photo mode's three frame pictures and the save-avatar
  // screen's four.
  ASSERT_EQ(locations.Result().size(), 9u);
  EXPECT_EQ(locations.Result()[0].resourceType, AssetType::SpriteAtlas);
  EXPECT_EQ(locations.Result()[1].resourceType, AssetType::SpriteAtlas);
  // A lookup without a match is an answer, not an error: it succeeds with an empty list, whereas
  // loading such a key fails.
  auto none = system->LoadResourceLocations("nothing/here");
  ASSERT_TRUE(WaitFor(none));
  EXPECT_TRUE(none.Succeeded());
  EXPECT_TRUE(none.Result().empty());

  auto byLocation = system->LoadAsset<content::SpriteAtlas>(locations.Result()[1]);
  ASSERT_NE(byLocation.WaitForCompletion(), nullptr) << byLocation.ErrorText();
  EXPECT_EQ(byLocation.Result()->name(), "FrameLevel");

  // The union follows the order of the keys and names nothing twice: pack001 comes from the first
  // key, g_Store adds pack002, and manual001 closes the list.
  auto list = system->LoadAssets<content::Sprite>({"store/pack001.png", "g_Store", "manual/manual001.png"},
                                                  content::MergeMode::Union);
  ASSERT_TRUE(WaitFor(list));
  ASSERT_TRUE(list.Succeeded()) << list.ErrorText();
  std::vector<std::string> names;
  for (const auto& s : list.Result()) names.push_back(s->name());
  EXPECT_EQ(names, (std::vector<std::string>{"pack001", "pack002", "manual001"}));
  // One release of the list gives back the loads it made for its members, so the count of pack001
  // is 0 without a release of its own.
  list.Release();
  EXPECT_EQ(system->ReferenceCount("store/pack001.png"), 0) << "the list's loads go with it";
  for (auto* h : std::initializer_list<const content::OperationHandle*>{&locations, &none, &byLocation}) h->Release();
}

TEST_F(ContentSystemTest, InstancesOfPrefabsLiveUntilReleased) {
  BringUpCatalog();
  int built = 0;
  // The registry goes by the address without its "Assets/QvResources/" start and ".prefab" end:
  // "Assets/QvResources/Prefabs/Audio/bgmSource.prefab" is looked up as "Prefabs/Audio/bgmSource".
  lv::engine::PrefabRegistry::Register("Prefabs/Audio/bgmSource", [&built] {
    ++built;
    return lv::engine::GameObject::Create("bgmSource");
  });
  auto* parent = lv::engine::GameObject::Create("Root");
  auto first = system->Instantiate("Assets/QvResources/Prefabs/Audio/bgmSource.prefab", parent->transform());
  auto second = system->Instantiate("Assets/QvResources/Prefabs/Audio/bgmSource.prefab", parent->transform());
  ASSERT_TRUE(Wait([&] { return first.IsDone() && second.IsDone(); }));
  ASSERT_NE(first.Result(), nullptr) << first.ErrorText();
  // One run of the factory for each instance, and none for anything else.
  EXPECT_EQ(built, 2);
  EXPECT_EQ(first.Result()->transform()->parent(), parent->transform());
  EXPECT_NE(first.Result(), second.Result());

  // The Ref is taken before the release, while the handle still has a result. It compares equal to
  // nullptr once its object is destroyed, which takes the frame run by Tick.
  lv::engine::Ref<lv::engine::GameObject> one = first.Result();
  first.Release();
  Tick();
  EXPECT_EQ(one, nullptr) << "releasing the handle destroys the instance";
  lv::engine::Ref<lv::engine::GameObject> two = second.Result();
  // The other way to end an instance: by the object alone. The system finds the handle it belongs
  // to and ends that as well.
  EXPECT_TRUE(system->ReleaseInstance(two.Get()));
  EXPECT_FALSE(second.IsValid());
  Tick();
  EXPECT_EQ(two, nullptr);
  EXPECT_FALSE(system->ReleaseInstance(parent)) << "not made by the content system";

  // This form sets position and rotation and has no parent, so the world position read back is the
  // one given. WaitForCompletion makes the instance without a frame in between.
  auto sync = system->Instantiate("Assets/QvResources/Prefabs/Audio/bgmSource.prefab", lv::engine::Vector3(1, 2, 3),
                                  lv::engine::Quaternion::identity(), nullptr);
  auto instance = sync.WaitForCompletion();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->transform()->position(), lv::engine::Vector3(1, 2, 3));
  sync.Release();

  // Here the address is known to the catalog but no factory is registered for it, so the failure
  // comes from making the object and its text differs from that of an unknown key.
  auto missingFactory = system->Instantiate("Assets/QvResources/Prefabs/SceneNavigator/Canvas.prefab");
  missingFactory.WaitForCompletion();
  EXPECT_NE(missingFactory.ErrorText().find("Unable to instantiate"), std::string::npos) << missingFactory.ErrorText();
  missingFactory.Release();
}

// Counts how often Awake ran. The counter is static because the factory makes the component and
// the test holds no pointer to it.
struct Probe : lv::engine::Behaviour {
  static inline int awakes = 0;

 protected:
  void Awake() override { ++awakes; }
};

TEST_F(ContentSystemTest, PrefabTemplatesStayDormantUntilUnloaded) {
  BringUpCatalog();
  // A static counter outlives a test, so it is set back before anything can create a Probe.
  Probe::awakes = 0;
  // The factory hands back an ordinary object and does nothing to keep it asleep. That the
  // template is inactive and its Awake has not run is therefore the work of the content system.
  lv::engine::PrefabRegistry::Register("Prefabs/Npc/npc_mayor", [] {
    auto* go = lv::engine::GameObject::Create("npc_mayor");
    go->AddComponent<Probe>();
    return go;
  });
  auto prefab = system->LoadAsset<content::PrefabAsset>("Assets/QvResources/Prefabs/Npc/npc_mayor.prefab");
  ASSERT_NE(prefab.WaitForCompletion(), nullptr) << prefab.ErrorText();
  // Watches the template without owning it: after the release and one frame the Ref must have
  // turned to nullptr.
  lv::engine::Ref<lv::engine::GameObject> templ = prefab.Result()->Template();
  ASSERT_NE(templ, nullptr);
  EXPECT_FALSE(templ->activeInHierarchy());
  EXPECT_EQ(Probe::awakes, 0);
  prefab.Release();
  Tick();
  EXPECT_EQ(templ, nullptr) << "the template goes with its asset";
}

TEST_F(ContentSystemTest, ScenesLoadAdditivelyAndUnloadThroughTheirHandle) {
  BringUpCatalog();
  int builds = 0;
  // As with prefabs, the registered name is the address without its ending: "ArcadeMinigame/Vedav
  // Azu.scene" is built by "ArcadeMinigame/Vedav Azu".
  Scenes().RegisterScene("ArcadeMinigame/Vedav Azu", [&builds](lv::engine::Scene&) {
    ++builds;
    lv::engine::GameObject::Create("ArcadeRoot");
  });
  auto load = system->LoadScene("ArcadeMinigame/Vedav Azu.scene", lv::engine::LoadSceneMode::Additive);
  ASSERT_TRUE(WaitFor(load));
  ASSERT_TRUE(load.Succeeded()) << load.ErrorText();
  // A copy that stays in the test after the load's handle has ended. It has to notice the unload
  // by itself and turn invalid.
  const content::SceneInstance scene = load.Result();
  EXPECT_TRUE(scene.IsValid());
  EXPECT_EQ(scene.name(), "ArcadeMinigame/Vedav Azu");
  EXPECT_EQ(builds, 1);
  // The scene that was there before plus the new one; additive loading leaves the first in place.
  EXPECT_EQ(Scenes().sceneCount(), 2);
  EXPECT_TRUE(system->IsBundleLoaded("arcadegame"));

  // Takes the load's handle and ends it, so the test releases only the handle of the unload. With
  // the scene gone, nothing holds its bundle any more.
  auto unload = system->UnloadScene(load);
  ASSERT_TRUE(WaitFor(unload));
  EXPECT_TRUE(unload.Succeeded()) << unload.ErrorText();
  EXPECT_FALSE(scene.IsValid());
  EXPECT_FALSE(load.IsValid()) << "the load's handle ends with the unload";
  EXPECT_FALSE(system->IsBundleLoaded("arcadegame"));
  unload.Release();

  // The load fails because no builder is registered under that name. The result can still be read
  // and is then an invalid scene.
  auto unregistered = system->LoadScene("PartyGame/RuDiruDivove.scene", lv::engine::LoadSceneMode::Additive);
  ASSERT_TRUE(WaitFor(unregistered));
  EXPECT_EQ(unregistered.Status(), content::AsyncOperationStatus::Failed);
  EXPECT_FALSE(unregistered.Result().IsValid());
  unregistered.Release();
  auto unknown = system->LoadScene("NoSuchScene");
  ASSERT_TRUE(WaitFor(unknown));
  EXPECT_NE(unknown.ErrorText().find("of type Scene"), std::string::npos);
  unknown.Release();
}

// Clearing is the reverse of downloading a key: it covers the same bundles, dependencies included,
// so the size to fetch goes from 0 back to avatar + frame.
TEST_F(ContentSystemTest, ClearingAKeyDeletesItsCachedBundles) {
  BringUpCatalog();
  Download("g_Avatar");
  EXPECT_EQ(SizeOf("g_Avatar"), 0);
  auto clear = system->ClearDependencyCache("g_Avatar", false);
  ASSERT_TRUE(WaitFor(clear));
  EXPECT_TRUE(clear.Result());
  clear.Release();
  EXPECT_FALSE(system->IsBundleCached("avatar"));
  EXPECT_FALSE(system->IsBundleCached("frame")) << "dependencies go too";
  EXPECT_EQ(SizeOf("g_Avatar"), BundleSize("avatar") + BundleSize("frame"));

  auto unknown = system->ClearDependencyCache("not/a/key", false);
  ASSERT_TRUE(WaitFor(unknown));
  EXPECT_TRUE(unknown.Succeeded()) << "nothing of an unknown key is cached";
  unknown.Release();
}

TEST_F(ContentSystemTest, InjectedFaultsFailTheNextOperationsOfTheirKind) {
  BringUpCatalog();
  // The fault is limited twice, to one hit and to one key. The other key passes it by without
  // using it up.
  system->InjectFault(content::ContentOperation::GetDownloadSize, "size service down", 1, "g_Map");
  // The order matters: of the two requests for g_Map, the one started first takes the fault and
  // the second finds it spent.
  auto other = system->GetDownloadSize("g_Store");
  auto hit = system->GetDownloadSize("g_Map");
  auto after = system->GetDownloadSize("g_Map");
  ASSERT_TRUE(Wait([&] { return other.IsDone() && hit.IsDone() && after.IsDone(); }));
  EXPECT_TRUE(other.Succeeded());
  EXPECT_EQ(hit.ErrorText(), "ContentException: size service down");
  EXPECT_TRUE(after.Succeeded()) << "one time only";

  // With -1 the fault is not used up: both rounds of the loop meet it, and it goes only with
  // ClearFaults. No key is given, as an update has none.
  system->InjectFault(content::ContentOperation::UpdateCatalogs, "catalog service down", -1);
  for (int i = 0; i < 2; ++i) {
    auto update = system->UpdateCatalogs(true, false);
    ASSERT_TRUE(WaitFor(update));
    EXPECT_EQ(update.ErrorText(), "ContentException: catalog service down");
    update.Release();
  }
  system->ClearFaults();
  auto fine = system->UpdateCatalogs(true, false);
  ASSERT_TRUE(WaitFor(fine));
  EXPECT_TRUE(fine.Succeeded());
  for (auto* h : std::initializer_list<const content::OperationHandle*>{&other, &hit, &after, &fine}) h->Release();
}

// A transform may add a query to every address, for example an access token. The host must still
// serve the files, and what was added must not show up in a failure text that may end in a log.
TEST_F(ContentSystemTest, RewrittenUrlsReachTheHostAndTheirSecretsStayOutOfErrors) {
  BringUpCatalog();
  system->SetUrlTransform([](const std::string& url) { return url + "?token=s3cret"; });
  // The fault is set by the plain path, and the host finds it although the request carries a
  // query.
  host->AddFault("bundles/vfx.bundle", HostFault{HostFault::Kind::Status, 500});
  auto failed = system->DownloadDependencies("g_Vfx");
  ASSERT_TRUE(WaitFor(failed));
  EXPECT_EQ(failed.ErrorText().find("s3cret"), std::string::npos) << failed.ErrorText();
  failed.Release();
  Download("g_Vfx");
  // One failed request and one good one, both counted under the path without the query.
  EXPECT_EQ(host->RequestCount("bundles/vfx.bundle"), 2);
}

TEST_F(ContentSystemTest, AwaitingAFailedOperationThrowsItsFailure) {
  BringUpCatalog();
  host->AddFault("bundles/npc.bundle", HostFault{HostFault::Kind::Status, 403});
  auto download = system->DownloadDependencies("g_Npc");
  // The task gets the outcome of the download and ends as faulted; the failure is thrown only when
  // its result is asked for.
  auto task = download.ToTask();
  ASSERT_TRUE(WaitTask(task));
  EXPECT_TRUE(task.IsFaulted());
  try {
    task.GetResult();
    // Reached only if GetResult did not throw, which would otherwise let the test pass without
    // checking anything.
    ADD_FAILURE() << "no failure";
  } catch (const content::ContentException& e) {
    EXPECT_NE(e.FullText().find("ProtocolError : HTTP/1.1 403 Forbidden"), std::string::npos);
  }
  // The handle itself is still valid after the task has thrown, so it can be waited on again and
  // has to be released.
  auto done = download.WhenDone();
  EXPECT_TRUE(done.IsCompleted()) << "WhenDone of a finished operation does not wait";
  download.Release();
}

}  // namespace

// The cache keeps a record of the bundle files it hashed ("bundle_checks" in its folder, a line of
// file name, device, inode, size, write and change times in nanoseconds, the time of the check and
// the hash), so that a later start trusts a file that is still the one it checked instead of
// hashing it again; any other file is hashed as before.
class ContentBundleChecksTest : public ContentSystemTest {
 protected:
  std::filesystem::path RecordFile() const { return dataDir.Path() / "content" / "bundle_checks"; }
  // A record line for the bundle's file as it stands, checked at `checkedNs`, naming `hash`.
  static std::string RecordOf(const std::filesystem::path& path, std::int64_t checkedNs, const std::string& hash) {
    // Zeroed first, so that a failed stat gives a line of zeros along with the failed expectation
    // and not arbitrary numbers. The word struct is needed because stat is also the name of the
    // function.
    struct ::stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    // Seconds and nanoseconds in one number: 2 s and 5 ns give 2,000,000,005. Seconds are widened
    // to 64 bits before the multiplication, as today's times come to about 1.7 * 10^18, far beyond
    // 32 bits.
    const auto ns = [](const ::timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    // One space between the fields and a newline at the end. The tests below cut such lines by
    // counting characters from the end, so a change of format has to be carried over to them.
    return path.filename().string() + ' ' + std::to_string(st.st_dev) + ' ' + std::to_string(st.st_ino) + ' ' +
           std::to_string(st.st_size) + ' ' + std::to_string(ns(st.st_mtim)) + ' ' + std::to_string(ns(st.st_ctim)) +
           ' ' + std::to_string(checkedNs) + ' ' + hash + '\n';
  }
  // A new system over the same cache folder, as a later start makes.
  void Restart() {
    // The old system ends before the new one starts, so the two do not work on the same folder at
    // once and nothing held in memory is carried over.
    system.reset();
    content::ContentSettings settings;
    settings.remoteUrl = host->BaseUrl();
    system.emplace(settings, Loop());
    auto init = system->Initialize();
    ASSERT_TRUE(WaitFor(init));
  }
  // Same-sized bytes that are not the bundle, written over its cached file.
  void Spoil(const std::string& bundle) {
    // The catalog is read from the cache folder and not asked of the system, because a test may
    // call this between two systems, when there is none.
    const content::Catalog catalog =
        content::Catalog::Parse(lv::engine::File::ReadAllText(dataDir.Path() / "content" / "catalog.json"));
    const content::CatalogBundle* b = catalog.FindBundle(bundle);
    ASSERT_NE(b, nullptr);
    // Kept for the caller, who needs the true hash to write a record that claims the spoiled file
    // is the bundle.
    frameHash = b->hash;
    // Builds the name the cache uses: the bundle, an underscore and the first 16 digits of its
    // hash. Under any other name the spoiled file would simply not be looked at.
    lv::engine::File::WriteAllText(dataDir.Path() / "content" / "bundles" / (bundle + "_" + b->hash.substr(0, 16) + ".bundle"),
                                   std::string(static_cast<std::size_t>(b->size), '?'));
  }
  // The catalog's hash of the bundle last given to Spoil; empty until then.
  std::string frameHash;
};

TEST_F(ContentBundleChecksTest, AFileStillTheOneCheckedIsTrustedAndAnyOtherIsHashed) {
  BringUpCatalog();
  Download("g_Frame");
  Restart();
  EXPECT_EQ(SizeOf("g_Frame"), 0) << "hashed, and it holds the bundle";
  system.reset();
  // A file checked within the settling time of its last change gets no record: a write in the same
  // tick of the file system's clock would leave its times as they were.
  if (lv::engine::File::Exists(RecordFile())) {
    EXPECT_EQ(lv::engine::File::ReadAllText(RecordFile()).find("frame_"), std::string::npos);
  }
  Restart();

  // Each case spoils the file (wrong bytes of the right size, so that only a trusted record lets
  // them pass), writes a record of it, and starts again.
  struct Case {
    const char* what;
    std::int64_t checkedAfterChangeNs;  // when the record says the check ran, after the file's last change
    bool recordNamesOtherHash;
    bool rewrittenAfterRecord;  // a new file of the same size, after the record was made
    bool trusted;
  };
  const std::vector<Case> cases = {
      {"a settled record of the file as it stands is trusted", 10'000'000'000, false, false, true},
      {"a file rewritten after its record is hashed again", 10'000'000'000, false, true, false},
      {"a record of another hash is not trusted", 10'000'000'000, true, false, false},
      {"a record made right after the file's last change is not trusted", 1'000, false, false, false},
  };
  // Size and path are asked for while a system is running; each round of the loop begins by ending
  // it.
  const std::int64_t size = BundleSize("frame");
  const std::filesystem::path path = system->BundleCachePath("frame");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    system.reset();
    Spoil("frame");
    struct ::stat st {};
    // Read after the file was spoiled, so the record describes the wrong bytes exactly as they lie
    // on the disk.
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    const std::int64_t changed = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    // The time of the check is set relative to the file's last change: 10,000,000,000 ns is ten
    // seconds later and counts as settled, 1,000 ns is a microsecond and does not. The other hash
    // is 64 letters, the length of a real one, so only its value is wrong.
    lv::engine::File::WriteAllText(
        RecordFile(), RecordOf(path, changed + c.checkedAfterChangeNs, c.recordNamesOtherHash ? std::string(64, 'a') : frameHash));
    // Same length again, so the size in the record still fits and the file's times have to show
    // that it was replaced.
    if (c.rewrittenAfterRecord) lv::engine::File::WriteAllText(path, std::string(static_cast<std::size_t>(size), '!'));
    Restart();
    // The bytes are wrong in every case. A size of 0 therefore means that the record was believed
    // and the file not hashed; the full size means that it was hashed and turned down.
    EXPECT_EQ(SizeOf("g_Frame"), c.trusted ? 0 : size);
  }
}

// The catalog file's hash comes from the same record (under the catalog's file name) while the
// file is the one hashed: a catalog the record names with another hash than the host's is taken
// for an old one by the update check, which lets each case show whether the record was believed.
TEST_F(ContentBundleChecksTest, TheCatalogsHashComesFromTheRecordWhileItsFileIsTheOneHashed) {
  BringUpCatalog();
  system.reset();
  const std::filesystem::path catalogFile = dataDir.Path() / "content" / "catalog.json";
  const std::string catalogText = lv::engine::File::ReadAllText(catalogFile);
  const std::string realHash = lv::ToHexLower(lv::Sha256(catalogText));
  // As long as a real hash but not the catalog's, so whichever hash the system reports tells where
  // it came from.
  const std::string otherHash(64, 'b');
  // Tells whether the check finds an update. EXPECT is used because the lambda returns a value.
  const auto listed = [this] {
    auto check = system->CheckForCatalogUpdates(false);
    EXPECT_TRUE(WaitFor(check));
    const std::vector<std::string> result = check.Result();
    check.Release();
    return !result.empty();
  };

  struct Case {
    const char* what;
    std::int64_t checkedAfterChangeNs;
    bool rewrittenAfterRecord;
    bool damaged;
    bool believed;
  };
  const std::vector<Case> cases = {
      {"a settled record of the file as it stands is believed", 10'000'000'000, false, false, true},
      {"a record made right after the file's last change is not", 1'000, false, false, false},
      {"a file rewritten after its record is hashed again", 10'000'000'000, true, false, false},
      {"a damaged record is passed over", 10'000'000'000, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    system.reset();
    // Every round starts from the good catalog, written anew, so the record is made for the file
    // of this round.
    lv::engine::File::WriteAllText(catalogFile, catalogText);
    struct ::stat st {};
    ASSERT_EQ(::stat(catalogFile.c_str(), &st), 0);
    const std::int64_t changed = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    std::string record = RecordOf(catalogFile, changed + c.checkedAfterChangeNs, otherHash);
    // Cuts the last 70 characters: the newline, the 64 digits of the hash and the space before
    // them make 66, and the other 4 are the end of the check time. What is left is a line without
    // a hash.
    if (c.damaged) record = record.substr(0, record.size() - 70) + "\n";
    lv::engine::File::WriteAllText(RecordFile(), record);
    // The very same text is written again. The content has not changed, so only the file's times
    // can show that the record is no longer about this file.
    if (c.rewrittenAfterRecord) lv::engine::File::WriteAllText(catalogFile, catalogText);
    Restart();
    EXPECT_EQ(system->CurrentCatalog().Data().name, "lumaville-content");
    // A believed record gives the catalog the wrong hash, which differs from the host's and is
    // listed as an update. Otherwise the file is hashed, the hashes agree and nothing is listed.
    EXPECT_EQ(listed(), c.believed);
    EXPECT_EQ(system->CurrentCatalog().Hash(), c.believed ? otherHash : realHash);
  }

  // A catalog hashed once it had settled is recorded with its hash (past the settling time of the
  // file system's clock: the one wait of these tests).
  system.reset();
  // Emptied so that a line found later can only have been written by the start that follows.
  lv::engine::File::WriteAllText(RecordFile(), "");
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  Restart();
  EXPECT_FALSE(listed());
  system.reset();
  // Read after the system has ended, when it can no longer change the file.
  const std::string kept = lv::engine::File::ReadAllText(RecordFile());
  // The time of the real check is not known to the test, so a 0 stands in its place and is cut off
  // in the next step.
  const std::string line = RecordOf(catalogFile, 0, realHash);
  // The line ends in " 0 ", 64 digits and a newline, 68 characters in all. Searching backwards
  // from size - 67, which is the 0, finds the space before it at size - 68, so the stamp runs from
  // the file name to the change time.
  const std::string stamp = line.substr(0, line.rfind(' ', line.size() - 67));
  // The added space closes the last number; without it a longer number that begins with the same
  // digits would match too.
  EXPECT_NE(kept.find(stamp + ' '), std::string::npos) << kept;
  EXPECT_NE(kept.find(' ' + realHash + '\n'), std::string::npos) << kept;
}

TEST_F(ContentBundleChecksTest, ADamagedRecordFileMeansEveryBundleIsHashedAndTheRecordIsWrittenAnew) {
  BringUpCatalog();
  Download("g_Frame");
  system.reset();
  std::filesystem::create_directories(RecordFile().parent_path());
  // Two lines that do not have the fields of a record, one of them with control characters. The
  // start must get past both without failing.
  lv::engine::File::WriteAllText(RecordFile(), "frame_ not a record\n\x01\x02 7 x\n");
  Restart();
  EXPECT_EQ(SizeOf("g_Frame"), 0) << "the good file is hashed and passes";
  // The second half: the good file passed above, and now wrong bytes of the same size must not.
  // Whatever record the start before has left, the times of the overwritten file no longer fit it.
  Spoil("frame");
  Restart();
  EXPECT_EQ(SizeOf("g_Frame"), BundleSize("frame")) << "a spoiled file is hashed and fails";
}
