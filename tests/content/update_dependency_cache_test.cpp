// The start-up content update against the loopback content host: nothing to download, a download
// with its progress windows and size confirmation, a refusal, every failure kind (a failed catalog
// update or size check included), the manifest's sizes and the size texts.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "base/regex.hpp"
#include "engine/file_io.hpp"
#include "services/content/content_errors.hpp"
#include "support/game/content_parts_fixture.hpp"
#include "support/log_capture.hpp"
#include "content/addressable_update_dependency_cache.hpp"

namespace {

using Lumaville::AddressableUpdateDependencyCache;
using Result = AddressableUpdateDependencyCache::AddressableDownloadResult;
using eDownloadResult = AddressableUpdateDependencyCache::eDownloadResult;
namespace content = lv::services::content;
using content::HostFault;

// What the callbacks of one update saw.
struct Recording {
  // Step names in call order. The progress callback reads the last one to label its values, so a
  // progress value is tied to a step only if that step was reported first.
  std::vector<std::string> steps;
  std::vector<float> progress;
  // (progress value, step at that time, tag counter of the last speed report)
  std::vector<std::tuple<float, std::string, std::string>> timeline;
  // Each entry is (speed text, tag, counter), for example a tag "g_Map" with counter "1/2", in the
  // order the update reported them.
  std::vector<std::tuple<std::string, std::string, std::string>> speeds;
  std::vector<std::string> confirmations;
  // What the confirm callback replies. It is read at the moment the question is asked, so a test
  // sets it to false before calling Run.
  bool answer = true;
};

// Runs one update against the fixture's host and keeps what its callbacks reported. Tests first
// choose which tags are already cached, then call Run and compare the result, the recording and
// the cache state.
class UpdateDependencyCacheTest : public lv::test::ContentPartsFixture {
 protected:
  // The callbacks hold r by reference and the task works on the caller's cache, so both have to
  // outlive the returned task. The manifest address is the host's base plus "bundle_sizes.json",
  // which relies on the base ending in a slash.
  lv::engine::Task<Result> Start(Recording& r, AddressableUpdateDependencyCache& cache) {
    AddressableUpdateDependencyCache::OnUpdateProgress onProgress = [&r](float v) {
      r.progress.push_back(v);
      // Pairs the value with the newest step and newest speed counter seen so far. Either is empty
      // if nothing was reported yet, and the counter may still belong to the previous tag until
      // the next speed report arrives.
      r.timeline.emplace_back(v, r.steps.empty() ? "" : r.steps.back(),
                              r.speeds.empty() ? "" : std::get<2>(r.speeds.back()));
    };
    AddressableUpdateDependencyCache::OnUpdateStep onStep = [&r](const std::string& s) { r.steps.push_back(s); };
    AddressableUpdateDependencyCache::OnUpdateDownloadSpeed onSpeed =
        [&r](const std::string& speed, const std::string& tag, const std::string& counter) {
          r.speeds.emplace_back(speed, tag, counter);
        };
    AddressableUpdateDependencyCache::WaitForUserConfirmDownload onConfirm = [&r](std::string sizeText) {
      r.confirmations.push_back(sizeText);
      return lv::engine::FromResult(r.answer);
    };
    return cache.UpdateAssetCache(onProgress, onStep, onSpeed, onConfirm, host->BaseUrl() + "bundle_sizes.json");
  }
  // Uses a fresh cache object for each call, so whatever carries over from one Run to the next,
  // such as readiness, is not held in that object. The task is declared after the cache and is
  // therefore destroyed before it.
  Result Run(Recording& r) {
    AddressableUpdateDependencyCache cache;
    auto task = Start(r, cache);
    EXPECT_TRUE(WaitTask(task));
    return task.GetResult();
  }
  // Takes the bundle name, "map", not the tag "g_Map". The name must be in the current catalog,
  // because the lookup result is dereferenced directly.
  std::int64_t BundleSize(const std::string& name) { return system->CurrentCatalog().FindBundle(name)->size; }
  int Count(const std::vector<std::string>& steps, const std::string& step) {
    return static_cast<int>(std::count(steps.begin(), steps.end(), step));
  }
};

TEST_F(UpdateDependencyCacheTest, NothingToDownloadFinishesWithoutAskingAndMakesTheContentReady) {
  BringUpCatalog();
  // The list names the tags to leave uncached. Empty here, so every size check finds its content
  // present and the update has nothing to ask about.
  DownloadAllBut({});
  Recording r;
  const Result result = Run(r);
  EXPECT_EQ(result, (Result{eDownloadResult::NoUpdate, ""}));
  EXPECT_TRUE(AddressableUpdateDependencyCache::IsAddressableReady());
  EXPECT_TRUE(r.confirmations.empty());
  // 28 is one PreparingCatalog, one CheckingUpdate for each of the 26 tags and one Finishing.
  // Adding a tag to the content changes both this number and the 26 below.
  ASSERT_EQ(r.steps.size(), 28u);
  EXPECT_EQ(r.steps.front(), "PreparingCatalog");
  EXPECT_EQ(Count(r.steps, "CheckingUpdate"), 26);
  EXPECT_EQ(r.steps.back(), "Finishing");
  EXPECT_FLOAT_EQ(r.progress.back(), 1.0f);
  // Preparing ends at 0.05 and checking fills 0.05 to 0.15. The small margins absorb float
  // rounding, and values reported under another step are not bounded here.
  for (const auto& [value, step, counter] : r.timeline) {
    if (step == "PreparingCatalog") {
      EXPECT_LE(value, 0.05f + 1e-6f);
    } else if (step == "CheckingUpdate") {
      EXPECT_GE(value, 0.05f - 1e-6f);
      EXPECT_LE(value, 0.15f + 1e-6f);
    }
  }

  // Forgets the first run's requests, so the empty list expected below speaks for the second run
  // alone.
  host->ClearRequests();
  Recording again;
  EXPECT_EQ(Run(again), (Result{eDownloadResult::NoUpdate, ""}));
  EXPECT_TRUE(again.steps.empty()) << "a ready content is not updated twice in a process";
  EXPECT_TRUE(host->Requests().empty()) << "and the network is not touched";
}

TEST_F(UpdateDependencyCacheTest, TwoTagsShareTheDownloadWindowAfterTheSizeIsConfirmed) {
  BringUpCatalog();
  DownloadAllBut({"g_Map", "g_Store"});
  // Slows the transfers down so that they last long enough to report a speed. Without it small
  // bundles could arrive before the first report, and the speed checks below would have nothing to
  // look at.
  host->SetThrottle(400, std::chrono::milliseconds(4));
  lv::test::LogCapture log;
  Recording r;
  const Result result = Run(r);
  EXPECT_EQ(result, (Result{eDownloadResult::DownloadSuccess, ""}));
  EXPECT_TRUE(AddressableUpdateDependencyCache::IsAddressableReady());

  // The manifest's rows of the groups "Map" and "Store".
  const std::int64_t total = BundleSize("map") + BundleSize("store");
  // The text is checked twice. The first comparison ties the manifest's sum to the catalog's
  // bundle sizes; the literal pins the test content itself, since "8.1 KB" holds only for totals
  // of about 8244 to 8345 bytes. Changing the map or store bundle can therefore break the literal
  // alone.
  ASSERT_EQ(r.confirmations.size(), 1u);
  EXPECT_EQ(r.confirmations[0], AddressableUpdateDependencyCache::GetDownloadSizeText(total, false));
  EXPECT_EQ(r.confirmations[0], "8.1 KB");
  EXPECT_TRUE(log.Contains("g_Map has update. Uncompressed load size : 0.0MB"));
  EXPECT_TRUE(log.Contains("g_Data: is up to date."));
  EXPECT_TRUE(log.Contains("All dependencies downloaded successfully. Releasing..."));

  EXPECT_EQ(Count(r.steps, "Downloading"), 2);
  EXPECT_EQ(r.steps.back(), "Finishing");
  EXPECT_FLOAT_EQ(r.progress.back(), 1.0f);
  std::vector<float> downloading;  // the bar only moves forward while downloading
  for (const auto& [value, step, counter] : r.timeline) {
    if (step == "Downloading" || step == "Finishing") downloading.push_back(value);
  }
  // Equal neighbours pass, so a value may be repeated, for example where one tag's window ends and
  // the next one starts.
  EXPECT_TRUE(std::is_sorted(downloading.begin(), downloading.end()));

  // Tag 1 of 2 reports in [0.15, 0.57], tag 2 of 2 in [0.57, 0.99].
  ASSERT_FALSE(r.speeds.empty()) << "the throttled downloads report their speed";
  // Downloading owns 0.15 to 0.99, a span of 0.84. Two tags get 0.42 each, so the border is 0.15 +
  // 0.42 = 0.57. A first value of tag 2 can still carry the counter "1/2" from the last speed
  // report; it passes because the border belongs to both windows.
  int firstWindow = 0;
  int secondWindow = 0;
  for (const auto& [value, step, counter] : r.timeline) {
    if (step != "Downloading" || counter.empty()) continue;
    if (counter == "1/2") {
      ++firstWindow;
      EXPECT_GE(value, 0.15f - 1e-5f);
      EXPECT_LE(value, 0.57f + 1e-5f);
    } else {
      ++secondWindow;
      EXPECT_EQ(counter, "2/2");
      EXPECT_GE(value, 0.57f - 1e-5f);
      EXPECT_LE(value, 0.99f + 1e-5f);
    }
  }
  // Only the sum is checked, because how many reports fall into each window depends on timing.
  EXPECT_GT(firstWindow + secondWindow, 0);
  // The parentheses are part of the text and exactly one decimal is required: "(1.2 MB/s)"
  // matches, "(1 MB/s)" does not.
  const lv::Regex speedText(R"(^\(\d+\.\d MB/s\)$)");
  for (const auto& [speed, tag, counter] : r.speeds) {
    EXPECT_TRUE(speedText.IsMatch(speed)) << speed;
    EXPECT_TRUE((tag == "g_Map" && counter == "1/2") || (tag == "g_Store" && counter == "2/2")) << tag << counter;
  }
  EXPECT_TRUE(system->IsBundleCached("map"));
  EXPECT_TRUE(system->IsBundleCached("store"));
}

// No catalog is brought up beforehand, so the update has to obtain it itself. That is why the
// expected total is summed only after Run, when the current catalog can be read.
TEST_F(UpdateDependencyCacheTest, AFreshInstallDownloadsEveryTag) {
  Recording r;
  const Result result = Run(r);
  EXPECT_EQ(result, (Result{eDownloadResult::DownloadSuccess, ""}));
  std::int64_t total = 0;
  for (const auto& b : system->CurrentCatalog().Data().bundles) total += b.size;
  ASSERT_EQ(r.confirmations.size(), 1u);
  EXPECT_EQ(r.confirmations[0], AddressableUpdateDependencyCache::GetDownloadSizeText(total, false));
  EXPECT_EQ(Count(r.steps, "Downloading"), 26);
  for (const auto& b : system->CurrentCatalog().Data().bundles) EXPECT_TRUE(system->IsBundleCached(b.name)) << b.name;
}

// A refusal is a result of its own with an empty message, not an error. Since it leaves the
// content not ready, the second Run is not cut short and goes through the check and the question
// again.
TEST_F(UpdateDependencyCacheTest, ARefusalDownloadsNothingAndALaterCallAsksAgain) {
  BringUpCatalog();
  DownloadAllBut({"g_Notice"});
  Recording r;
  r.answer = false;
  EXPECT_EQ(Run(r), (Result{eDownloadResult::RejectDownload, ""}));
  EXPECT_FALSE(AddressableUpdateDependencyCache::IsAddressableReady());
  EXPECT_EQ(Count(r.steps, "Downloading"), 0);
  EXPECT_FALSE(system->IsBundleCached("notice"));

  Recording again;
  EXPECT_EQ(Run(again), (Result{eDownloadResult::DownloadSuccess, ""}));
  EXPECT_EQ(again.confirmations.size(), 1u);
}

// Both tags are missing, and g_Map is fetched before g_Store. Faults are put on the map bundle, so
// a single Downloading step and an uncached store bundle show that the first failure ends the
// whole update.
TEST_F(UpdateDependencyCacheTest, EachFailureIsClassifiedAndLeavesTheContentNotReady) {
  BringUpCatalog();
  DownloadAllBut({"g_Map", "g_Store"});
  struct Case {
    const char* name;
    std::function<void()> arrange;
    Result expected;
  };
  // A loopback port where no server is expected to listen, so connecting fails at once without
  // leaving the machine.
  const std::string deadUrl = "http://127.0.0.1:1/";
  const std::vector<Case> cases = {
      {"forbidden",
       [this] {
         host->AddFault("bundles/map.bundle", {HostFault::Kind::Status, 403});
       },
       {eDownloadResult::AssetNotExist, "addressable_failed_remote_path_mismatch"}},
      {"missing on the host",
       [this] {
         host->AddFault("bundles/map.bundle", {HostFault::Kind::Status, 404});
       },
       {eDownloadResult::AssetNotExist, "addressable_failed_remote_path_mismatch"}},
      {"HTTP 500",
       [this] {
         host->AddFault("bundles/map.bundle", {HostFault::Kind::Status, 500});
       },
       {eDownloadResult::UncaughtError, "addressable_failed_uncaught"}},
      {"connection cut",
       [this] {
         // A connection that was made and then lost counts as UncaughtError. InternetProblem is
         // kept for the case below, where no connection comes about.
         host->AddFault("bundles/map.bundle", {HostFault::Kind::CutConnection, 0, 500});
       },
       {eDownloadResult::UncaughtError, "addressable_failed_uncaught"}},
      {"wrong size",
       [this] {
         host->AddFault("bundles/map.bundle", {HostFault::Kind::WrongSize, 0, 0, -3});
       },
       {eDownloadResult::UncaughtError, "addressable_failed_uncaught"}},
      {"no connection",
       [this, deadUrl] {
         // Redirects bundle requests only: the base is cut off and "bundles/map.bundle" is
         // appended to deadUrl. The catalog and the manifest still come from the real host,
         // otherwise the update would fail before it reached a download.
         system->SetUrlTransform([this, deadUrl](const std::string& url) {
           return url.find("/bundles/") == std::string::npos ? url : deadUrl + url.substr(host->BaseUrl().size());
         });
       },
       {eDownloadResult::InternetProblem, "addressable_failed_connection"}},
  };
  // The cases share one catalog and one cache. This works because each failure must leave the
  // content not ready and both bundles uncached; if a case made it ready, the next Run would
  // return NoUpdate without meeting its fault.
  for (const Case& c : cases) {
    c.arrange();
    Recording r;
    const Result result = Run(r);
    EXPECT_EQ(result, c.expected) << c.name;
    EXPECT_FALSE(AddressableUpdateDependencyCache::IsAddressableReady()) << c.name;
    EXPECT_EQ(Count(r.steps, "Downloading"), 1) << c.name << ": the remaining tags are not downloaded";
    EXPECT_NE(r.steps.back(), "Finishing") << c.name;
    EXPECT_FALSE(system->IsBundleCached("map")) << c.name;
    EXPECT_FALSE(system->IsBundleCached("store")) << c.name;
    // Both kinds of fault are removed, whichever the case used, so none carries over into the next
    // one.
    host->ClearFaults();
    system->SetUrlTransform(nullptr);
  }
}

TEST_F(UpdateDependencyCacheTest, ACacheThatCannotBeWrittenIsNoDiskSpace) {
  BringUpCatalog();
  DownloadAllBut({"g_Map"});
  // Every bundle of the cache is there; the folder is then blocked for the one still missing.
  const auto bundles = dataDir.Path() / "content" / "bundles";
  // Moves the folder away and puts a plain file in its place, so nothing can be created below that
  // path. The failed write is reported as NoDiskSpace although the disk is not full.
  std::filesystem::rename(bundles, dataDir.Path() / "content" / "kept");
  lv::engine::File::WriteAllText(bundles, "in the way");
  Recording r;
  const Result result = Run(r);
  EXPECT_EQ(result, (Result{eDownloadResult::NoDiskSpace, "addressable_failed_disk_space"}));
  EXPECT_FALSE(AddressableUpdateDependencyCache::IsAddressableReady());
}

// Everything is cached on purpose: an update that ignored the catalog error would find nothing to
// download and return NoUpdate, which is exactly what must not happen.
TEST_F(UpdateDependencyCacheTest, AFailedCatalogUpdateIsAFailureNotUpToDate) {
  BringUpCatalog();
  DownloadAllBut({});
  struct Case {
    const char* name;
    std::function<void()> arrange;
    Result expected;
  };
  const std::vector<Case> cases = {
      {"HTTP 500",
       [this] {
         host->AddFault("catalog.hash", {HostFault::Kind::Status, 500});
       },
       {eDownloadResult::UncaughtError, "addressable_failed_uncaught"}},
      {"catalog missing",
       [this] {
         host->AddFault("catalog.hash", {HostFault::Kind::Status, 404});
       },
       {eDownloadResult::AssetNotExist, "addressable_failed_remote_path_mismatch"}},
      {"host down",
       [this] {
         // Redirects every request, not just bundles. Only the part after the last slash is kept,
         // so a request ending in "/catalog.hash" becomes deadUrl-style host plus "catalog.hash".
         system->SetUrlTransform(
             [](const std::string& url) { return "http://127.0.0.1:1/" + url.substr(url.rfind('/') + 1); });
       },
       {eDownloadResult::InternetProblem, "addressable_failed_connection"}},
  };
  for (const Case& c : cases) {
    c.arrange();
    lv::test::LogCapture log;
    Recording r;
    EXPECT_EQ(Run(r), c.expected) << c.name;
    EXPECT_FALSE(AddressableUpdateDependencyCache::IsAddressableReady()) << c.name;
    EXPECT_EQ(r.steps, std::vector<std::string>{"PreparingCatalog"}) << c.name << ": nothing after the catalog";
    EXPECT_TRUE(log.Contains("Failed to download dependencies: (catalog)")) << c.name;
    host->ClearFaults();
    system->SetUrlTransform(nullptr);
  }
  // With the faults gone the same process updates normally, so an earlier catalog failure is not
  // remembered.
  Recording fine;
  EXPECT_EQ(Run(fine), (Result{eDownloadResult::NoUpdate, ""}));
}

TEST_F(UpdateDependencyCacheTest, AFailedSizeCheckIsAFailureNotUpToDate) {
  BringUpCatalog();
  DownloadAllBut({});
  // Fails the size query of one tag in the middle of the list. As all content is cached,
  // swallowing this error would again look like NoUpdate.
  system->InjectFault(content::ContentOperation::GetDownloadSize, "size check failed", 1, "g_Map");
  lv::test::LogCapture log;
  Recording r;
  EXPECT_EQ(Run(r), (Result{eDownloadResult::UncaughtError, "addressable_failed_uncaught"}));
  EXPECT_FALSE(AddressableUpdateDependencyCache::IsAddressableReady());
  // The step is reported before the tag's size is queried, so the failing tag is counted too: 11
  // checks pass and the 12th fails.
  EXPECT_EQ(Count(r.steps, "CheckingUpdate"), 12) << "the check stops at g_Map, the 12th tag";
  EXPECT_TRUE(r.confirmations.empty());
  EXPECT_TRUE(
      log.Contains("Failed to download dependencies: (g_Map)\n>> exception:: ContentException: size check failed"));
}

// A manifest that can't be used does not stop the update: the user is still asked, only without a
// number.
TEST_F(UpdateDependencyCacheTest, AnUnreadableManifestAsksWithAnUnknownSize) {
  BringUpCatalog();
  DownloadAllBut({"g_Manual"});
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  const std::vector<Case> cases = {
      {"manifest 404",
       [this] {
         host->AddFault("bundle_sizes.json", {HostFault::Kind::Status, 404});
       }},
      {"manifest not JSON",
       [this] { lv::engine::File::WriteAllText(contentFolder / "bundle_sizes.json", "[{\"group\": \"Manual\""); }},
  };
  for (const Case& c : cases) {
    c.arrange();
    Recording r;
    // Refusing keeps g_Manual uncached and the content not ready, so the second case has to ask
    // again instead of finishing early.
    r.answer = false;
    EXPECT_EQ(Run(r), (Result{eDownloadResult::RejectDownload, ""})) << c.name;
    ASSERT_EQ(r.confirmations.size(), 1u) << c.name;
    EXPECT_EQ(r.confirmations[0], "an unknown size") << c.name << ": never an empty or negative size";
  }
}

TEST_F(UpdateDependencyCacheTest, AGroupWithoutManifestRowsAddsNothing) {
  BringUpCatalog();
  DownloadAllBut({"g_Map", "g_Notice"});
  // Rewrites the served manifest without the "Notice" rows. The manifest names groups without the
  // "g_" prefix that the tags carry.
  auto rows = boost::json::parse(lv::engine::File::ReadAllText(contentFolder / "bundle_sizes.json")).as_array();
  boost::json::array kept;
  for (const auto& row : rows) {
    if (row.at("group").as_string() != "Notice") kept.push_back(row);
  }
  lv::engine::File::WriteAllText(contentFolder / "bundle_sizes.json", boost::json::serialize(kept));
  Recording r;
  // Only the question matters here. g_Notice is still due for download, but with no rows it
  // contributes zero, so the text equals the size of the map bundle alone.
  r.answer = false;
  (void)Run(r);
  ASSERT_EQ(r.confirmations.size(), 1u);
  EXPECT_EQ(r.confirmations[0], AddressableUpdateDependencyCache::GetDownloadSizeText(BundleSize("map"), false));
}

TEST_F(UpdateDependencyCacheTest, ClearingTheCacheRemovesEveryTagAndGroupButKeepsReady) {
  Recording r;
  ASSERT_EQ(Run(r).result, eDownloadResult::DownloadSuccess);
  lv::test::LogCapture log;
  AddressableUpdateDependencyCache::ClearDependencyCache();
  EXPECT_TRUE(log.Contains("ClearDependencyCacheAsync count: 38"));
  // Clearing was only started above and finishes over later ticks; the cache and the count of live
  // operations are meaningful only after these.
  Ticks(2);
  for (const auto& b : system->CurrentCatalog().Data().bundles) EXPECT_FALSE(system->IsBundleCached(b.name)) << b.name;
  EXPECT_TRUE(AddressableUpdateDependencyCache::IsAddressableReady());
  EXPECT_EQ(system->Stats().liveOperations, 0) << "the clears release themselves";
}

// Zero and negative sizes give "0 KB" or an empty text, depending on the flag, which has no effect
// on positive sizes. The unit is chosen before rounding: 1048575 / 1024 is 1023.999, shown as
// "1024.0 KB" and not "1.0 MB". 1073741823 does not fit a float's 24-bit significand and becomes
// 1073741824 first, so it already counts as one GB.
TEST(DownloadSizeText, UnitsAndRounding) {
  const std::vector<std::tuple<std::int64_t, bool, std::string>> cases = {
      {0, true, "0 KB"},
      {0, false, ""},
      {-1, false, ""},
      {-1, true, "0 KB"},
      {1, false, "1.0 B"},
      {1023, false, "1023.0 B"},
      {1024, false, "1.0 KB"},
      {1536, true, "1.5 KB"},
      {1048575, false, "1024.0 KB"},
      {1048576, false, "1.0 MB"},
      {5 * 1048576 + 524288, false, "5.5 MB"},
      {1073741823, false, "1.0 GB"} /* the size is read as a 32-bit float */,
      {1073741824, false, "1.0 GB"},
      {std::int64_t{3} * 1073741824, false, "3.0 GB"},
  };
  for (const auto& [bytes, showZero, text] : cases) {
    EXPECT_EQ(AddressableUpdateDependencyCache::GetDownloadSizeText(bytes, showZero), text) << bytes;
  }
}

// Feeds hand-made exceptions straight to the classifier, with no host involved. Message and inner
// text are both searched, and an HTTP 403 wins over a write error: the case with 403 in the
// message and "Unable to write data" inside is AssetNotExist.
TEST(DownloadFailureClassification, FirstMatchWins) {
  lv::test::LogCapture log;
  const std::vector<std::tuple<std::string, std::string, eDownloadResult, std::string>> cases = {
      {"Unable to download bundle a", "ProtocolError : HTTP/1.1 403 Forbidden", eDownloadResult::AssetNotExist,
       "addressable_failed_remote_path_mismatch"},
      {"Unable to download bundle a", "ProtocolError : HTTP/1.1 404 Not Found", eDownloadResult::AssetNotExist,
       "addressable_failed_remote_path_mismatch"},
      {"Unable to download", "Cannot connect to destination host (curl 7)", eDownloadResult::InternetProblem,
       "addressable_failed_connection"},
      {"Unable to download", "Cannot resolve destination host (curl 6)", eDownloadResult::InternetProblem,
       "addressable_failed_connection"},
      {"Unable to store bundle a", "Unable to write data: No space left on device", eDownloadResult::NoDiskSpace,
       "addressable_failed_disk_space"},
      {"ProtocolError : HTTP/1.1 403", "Unable to write data", eDownloadResult::AssetNotExist,
       "addressable_failed_remote_path_mismatch"},
      {"Unable to download", "ProtocolError : HTTP/1.1 500 Internal Server Error", eDownloadResult::UncaughtError,
       "addressable_failed_uncaught"},
      {"Unable to download", "Connection lost during transfer, 10 bytes received", eDownloadResult::UncaughtError,
       "addressable_failed_uncaught"},
  };
  for (const auto& [message, inner, result, key] : cases) {
    const auto r = AddressableUpdateDependencyCache::CatchDownloadError(
        std::make_exception_ptr(content::ContentException(message, inner)), "g_Data");
    EXPECT_EQ(r.result, result) << inner;
    EXPECT_EQ(r.errorMessage, key) << inner;
  }
  // The first case's log entry. The exception line joins both texts with " ---> ", then message
  // and inner text follow on lines of their own.
  EXPECT_TRUE(
      log.Contains("Failed to download dependencies: (g_Data)\n>> exception:: ContentException: Unable to "
                   "download bundle a ---> ProtocolError : HTTP/1.1 403 Forbidden\n>> message:: Unable to "
                   "download bundle a\n>> innerException:: ProtocolError : HTTP/1.1 403 Forbidden"));
  // An exception that is not a ContentException has no inner text to search and must still end as
  // UncaughtError instead of escaping.
  const auto plain = AddressableUpdateDependencyCache::CatchDownloadError(
      std::make_exception_ptr(std::runtime_error("odd")), "g_Data");
  EXPECT_EQ(plain.result, eDownloadResult::UncaughtError);
}

}  // namespace
