// The remote-configuration document fetched over HTTP from a loopback host: what the getters give
// for full and partial documents, what a fetch keeps of an older block, and how failures end.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/remote_config_manager.hpp"
#include "engine/file_io.hpp"
#include "services/content/local_content_host.hpp"
#include "services/remoteconfig/local_remote_config.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"

namespace Lumaville::remote_config_manager_test {
namespace {

constexpr const char* kFull = R"({"Success": true, "Code": 0, "Data": {
  "production": {
    "asset": {"1.2.0": "7"},
    "status": {"open": false, "message_en": "Closed today", "message_th": "ปิดวันนี้"},
    "version": {"Android": "1.1.0"},
    "masterdata": {"1.2.0": "ABC123"}
  },
  "test": {
    "asset": {"1.2.0": "99"},
    "status": {"open": true},
    "version": {"Android": "9.9.9"},
    "masterdata": {"1.2.0": "TEST"}
  }}})";

// The manager is one instance for the whole process, so it is reset before and after each test. A
// test writes the document with Publish, then Fetch asks the loopback host for it, and the getters
// are read from the manager afterwards.
class RemoteConfigManagerTest : public lv::test::EngineFixture {
 protected:
  RemoteConfigManagerTest() {
    manager().Reset();
    std::filesystem::create_directories(folder());
    host = std::make_unique<lv::services::content::LocalContentHost>(folder());
  }
  ~RemoteConfigManagerTest() override {
    // The host stops serving before the manager is reset, and both happen while the base fixture's
    // data folder still exists, since a derived destructor runs before its base's.
    host.reset();
    manager().Reset();
  }
  static RemoteConfigManager& manager() { return RemoteConfigManager::Instance(); }
  std::filesystem::path folder() { return dataDir.Path() / "host"; }
  std::string Url() const { return host->BaseUrl() + "game_configs"; }
  // The file name is the last part of Url() and the name the faults are set on, so the three must
  // stay the same. A second call replaces the document that the next Fetch reads.
  void Publish(const std::string& text) { lv::engine::File::WriteAllText(folder() / "game_configs", text); }
  // Runs one whole fetch: starts it, ticks the loop until it completes and gives its result, true
  // for a usable document.
  bool Fetch() {
    auto fetch = manager().FetchDataAsync(Url());
    // The answer comes in real time: the frames wait a little for it.
    EXPECT_TRUE(lv::test::TickUntil(Loop(), [&fetch] { return fetch.IsCompleted(); }, 1.0 / 60, 60000,
                                    std::chrono::microseconds(500)));
    return fetch.GetResult();
  }

  std::unique_ptr<lv::services::content::LocalContentHost> host;
};

TEST_F(RemoteConfigManagerTest, AFullDocumentAnswersFromItsProductionBlock) {
  Publish(kFull);
  ASSERT_TRUE(Fetch());
  const RemoteConfigServerStatus status = manager().GetStatus();
  EXPECT_FALSE(status.open);
  EXPECT_EQ(status.message_en, "Closed today");
  EXPECT_EQ(status.message_th, "ปิดวันนี้");
  EXPECT_EQ(manager().GetClientVersion("Android"), "1.1.0");
  // The path is built from the block's name, the app version and the stored entry: production,
  // 1.2.0 and 7.
  EXPECT_EQ(manager().GetAssetVersion("1.2.0", "production"), "production/1.2.0/7");
  const RemoteConfigManager::MasterdataVersion masterdata = manager().GetMasterdataVersion("1.2.0", "production");
  EXPECT_EQ(masterdata.path, "production/1.2.0/ABC123");
  EXPECT_EQ(masterdata.hash, "ABC123");
}

TEST_F(RemoteConfigManagerTest, MissingEntriesGiveTheDefaultsAndOnlyTheContentGettersLog) {
  // The production block is there but holds just an iOS version, so each lookup below misses.
  // Success and Code are absent too, and the fetch still succeeds without them.
  Publish(R"({"Data": {"production": {"version": {"iOS": "3.0.0"}}}})");
  ASSERT_TRUE(Fetch());
  lv::test::LogCapture log;
  const RemoteConfigServerStatus status = manager().GetStatus();
  EXPECT_FALSE(status.open) << "a missing status counts as closed";
  // A missing message tests false, so a caller can tell it from a text.
  EXPECT_FALSE(status.message_en);
  EXPECT_FALSE(status.message_th);
  EXPECT_EQ(manager().GetClientVersion("Android"), "1.0.0");
  // This count has to come before the two content getters, because both of them log lines that
  // begin with NO.
  EXPECT_EQ(log.Count("NO "), 0);
  EXPECT_EQ(manager().GetAssetVersion("1.2.0", "production"), "production/1.2.0/1");
  EXPECT_TRUE(log.Contains("NO asset sub dir defined for 1.2.0 -> using default value: 1"));
  const RemoteConfigManager::MasterdataVersion masterdata = manager().GetMasterdataVersion("1.2.0", "production");
  // The masterdata has no default as the asset folder has: the path ends at its slash and the hash
  // stays unset, while a missing asset entry becomes 1.
  EXPECT_EQ(masterdata.path, "production/1.2.0/");
  EXPECT_FALSE(masterdata.hash);
  EXPECT_TRUE(log.Contains("NO masterdata version defined for 1.2.0!"));
}

TEST_F(RemoteConfigManagerTest, UnusableAnswersFailTheFetchAndLeaveNoBlock) {
  struct Case {
    const char* what;
    const char* body;
  };
  // The bodies fail at successive depths: nothing to parse, a parse error, no Data member, Data
  // without production, and last a section that is an array where an object belongs.
  const Case cases[] = {
      {"an empty body", ""},
      {"not JSON", "<html>busy</html>"},
      {"no Data", R"({"Success": true, "Code": 0})"},
      {"no production block", R"({"Data": {"test": {"status": {"open": true}}}})"},
      {"a member of the wrong type", R"({"Data": {"production": {"version": ["1.0.0"]}}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A good document is fetched first in each round, so that there is a block to lose. Without it
    // the last expectation would hold even if a failed fetch kept the old block.
    Publish(kFull);
    ASSERT_TRUE(Fetch());
    Publish(c.body);
    EXPECT_FALSE(Fetch());
    EXPECT_FALSE(manager().configData()) << "the older block is gone";
  }
}

TEST_F(RemoteConfigManagerTest, TransportFailuresFailTheFetchWithTheirErrorLogged) {
  Publish(kFull);
  lv::services::content::HostFault unavailable;
  unavailable.status = 503;
  host->AddFault("game_configs", unavailable);
  {
    // The capture lives in its own scope, so it holds the log of the refused fetch alone.
    lv::test::LogCapture log;
    EXPECT_FALSE(Fetch());
    EXPECT_TRUE(log.Contains("503")) << "the status line is the error text";
  }
  EXPECT_TRUE(Fetch()) << "one fault: the next fetch succeeds";
  // The fetch just before succeeded, so the manager holds a block when the host goes away, and the
  // empty configData shows that a failed connection drops it too.
  host->Stop();
  EXPECT_FALSE(Fetch());
  EXPECT_FALSE(manager().configData());
}

TEST_F(RemoteConfigManagerTest, AStalledAnswerEndsAtTheTimeOut) {
  Publish(kFull);
  // The host pauses for 4000 ms while the fetch may take 1 s, so the time-out comes first.
  host->SetThrottle(1, std::chrono::milliseconds(4000));
  manager().SetFetchTimeoutSeconds(1);
  EXPECT_FALSE(Fetch());
  EXPECT_FALSE(manager().configData());
}

TEST_F(RemoteConfigManagerTest, TheFetchGoesOnInTheFrameThatFindsTheAnswerIn) {
  // Frames that take no time: a fetch that waited out intervals of the frame clock would never end,
  // one that waits for the answer ends once it is in, a success and a refusal alike.
  Publish(kFull);
  // Each frame below advances the clock by 0.0, so the time can be compared exactly, without a
  // tolerance.
  const double startedAt = Loop().UnscaledTimeAsDouble();
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused" : "answered");
    if (refused) {
      lv::services::content::HostFault unavailable;
      unavailable.status = 503;
      host->AddFault("game_configs", unavailable);
    }
    auto fetch = manager().FetchDataAsync(Url());
    ASSERT_TRUE(lv::test::TickUntil(Loop(), [&fetch] { return fetch.IsCompleted(); }, 0.0, 20000,
                                    std::chrono::microseconds(1000)));
    EXPECT_EQ(fetch.GetResult(), !refused);
    EXPECT_EQ(Loop().UnscaledTimeAsDouble(), startedAt) << "the frame clock never moved";
  }
}

TEST_F(RemoteConfigManagerTest, TheDependencyCheckGivesThePlatformsStatus) {
  using Status = lv::services::remoteconfig::DependencyStatus;
  {
    auto check = manager().CheckAndFixDependenciesAsync();
    ASSERT_TRUE(RunUntilCompleted(check));
    EXPECT_EQ(check.GetResult(), std::make_pair(true, Status::Available)) << "no service: available";
  }
  lv::services::remoteconfig::LocalRemoteConfig platform;
  manager().SetDependencyService(&platform);
  for (Status status : {Status::Available, Status::UnavailableOutdated, Status::UnavailableDisabled}) {
    platform.SetDependencyStatus(status);
    auto check = manager().CheckAndFixDependenciesAsync();
    ASSERT_TRUE(RunUntilCompleted(check));
    // The flag is true for Available alone: UnavailableOutdated gives false together with
    // UnavailableOutdated.
    EXPECT_EQ(check.GetResult(), std::make_pair(status == Status::Available, status));
  }
  // The manager outlives this local service and was given its address, so the pointer is cleared
  // before the service goes out of scope.
  manager().SetDependencyService(nullptr);
}

}  // namespace
}  // namespace Lumaville::remote_config_manager_test
