// The network facade against the in-process server: the server clock, single and bulk storage
// reads, and Config's sync through the installed storage reader.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "core/config.hpp"
#include "core/config_storage.hpp"
#include "core/main_game_message.hpp"
#include "core/time_utils.hpp"
#include "net/nakama_service.hpp"
#include "net/realtime/network_service.hpp"
#include "net/storage_seed.hpp"
#include "services/gameserver/local_server.hpp"
#include "support/log_capture.hpp"
#include "support/task_fixture.hpp"
#include "support/game/test_texts.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace {

namespace gs = lv::services::gameserver;
using Lumaville::Config;
using Lumaville::NakamaService;
using Lumaville::NetworkService;
using Lumaville::TimeUtils;

// The bulk tests count this text in the captured log: 0 when the read gave its objects, 1 when it
// gave nothing. If the service words its message differently, this constant has to follow.
constexpr const char* kBulkError = "Something wrong with bulk reading storage objects!";

// The defaults differ from the stored values, so a field that was read can be told from one left
// alone: a stored count of 3 replaces the 5, while a null name leaves "none".
struct Record {
  std::int32_t count = 5;
  std::string name = "none";
};
LV_JSON_STRUCT(Record, (), (count, name))

class NetworkServiceTest : public lv::test::TaskFixture {
 protected:
  // The service, session, clock, config and screens are all reached through static calls, so state
  // left by one test would show up in the next. Init hands over the in-process server before
  // client() is asked for the client to configure.
  NetworkServiceTest() {
    NakamaService::Reset();
    service.Init("https", "game.example.test", 443, server);
    auto client = NakamaService::client();
    // An hour is far longer than a test runs, so a slow machine does not turn a request into a
    // time-out.
    client->SetTimeout(std::chrono::hours(1));
    // A fixed seed gives the client the same random draws in each run.
    client->SetRandomSource(gs::SeededRandomSource(5));
    // The session comes straight from the server, so no test has to log in through the client
    // first.
    NetworkService::SetSession(server.AuthenticateCustom("custom-network", std::nullopt, true, {}));
    NetworkService::InstallStorageHooks();
    TimeUtils::ResetForTests();
    Config::Reset();
    ResetScreens();
  }
  static void ResetScreens() {
    Lumaville::SceneNavigator::ResetForTests();
    Lumaville::MainGameMessageState::ResetForTests();
    lv::test::UseTexts();
  }
  // The server and the service are fixture members and are destroyed after TearDown, so the static
  // reader, session and client state are cleared here, while both still exist.
  void TearDown() override {
    Lumaville::ConfigStorage::SetReader(nullptr);
    NetworkService::SetSession(std::nullopt);
    NakamaService::Reset();
    TimeUtils::ResetForTests();
    Config::Reset();
    ResetScreens();
    // Has to come after ResetScreens, which installs the test texts again; in the other order they
    // would stay in place after the test.
    lv::test::ResetTexts();
    TaskFixture::TearDown();
  }

  // True means the task has ended, not that it succeeded: a faulted task counts as completed too,
  // and its exception comes out of GetResult. Tests therefore assert Drive first and look at the
  // result afterwards.
  template <class T>
  bool Drive(const lv::engine::Task<T>& task) {
    return TickUntilReal([&task] { return task.IsCompleted(); });
  }

  void WriteSystem(const std::string& collection, const std::string& key,
                   const std::string& value) {
    lv::test::WriteSystemObject(server, collection, key, value);
  }

  // A failure the client does not retry. One injected refusal is enough to fail a read, whereas
  // the default Fault is followed by a second attempt that gets through.
  static gs::Fault Refused() {
    gs::Fault fault;
    fault.code = static_cast<int>(gs::GrpcCode::InvalidArgument);
    fault.message = "refused";
    return fault;
  }

  // Declared before the service that is initialised with it, so it is destroyed after that
  // service.
  gs::LocalServer server;
  NakamaService service;
};

// The "now" procedure answers in the reply envelope; its "data" is the server's clock as a text.
TEST_F(NetworkServiceTest, SyncServerTimeSetsTheClockFromTheEnvelopesData) {
  // The payload is checked with EXPECT because ASSERT returns without a value and would not
  // compile in a handler that returns a string.
  server.RegisterRpc("now", [](const gs::RpcContext&, const std::string& payload) {
    EXPECT_EQ(payload, "");
    return std::string(R"({"ok":true,"code":0,"message":"","data":"2026-05-01T12:30:00+07:00"})");
  });
  auto task = NetworkService::SyncServerTime();
  ASSERT_TRUE(Drive(task));
  ASSERT_NO_THROW(task.GetResult());
  EXPECT_EQ(server.RequestCount(gs::RpcOperation("now")), 1);
  const lv::DateTimeOffset expected(2026, 5, 1, 12, 30, 0, lv::TimeSpan::FromHours(7));
  const lv::TimeSpan drift = TimeUtils::Now() - expected;
  // The clock runs on after the sync, so Now() is at or slightly past the answered time; a
  // negative drift would mean that the wrong moment was set.
  EXPECT_GE(drift, lv::TimeSpan());
  EXPECT_LT(drift, lv::TimeSpan::FromMinutes(1));
  // The difference compares moments only: 12:30 at +07:00 and 05:30 at +00:00 would give the same
  // drift, so the offset needs its own check.
  EXPECT_EQ(TimeUtils::Now().Offset(), lv::TimeSpan::FromHours(7));
  EXPECT_EQ(Lumaville::NavigatorState::AlertPopup().ShowCount(), 0u);
}

TEST_F(NetworkServiceTest, AServerTimeAnswerThatDoesNotReadChangesNothingAndSaysWhy) {
  struct Case {
    const char* name;
    const char* answer;
    const char* logged;
  };
  // An envelope that does not read or says ok:false is logged as not read, while an accepted
  // envelope with unusable data gets a message about that data. The refused case carries a date
  // that would parse, so only its ok:false keeps it from the clock.
  const Case cases[] = {
      {"the bare date of an older server", "2026-05-01T12:30:00+07:00", "The server time was not read (Other)"},
      {"refused", R"({"ok":false,"code":3,"message":"no clock","data":"2026-05-01T12:30:00+07:00"})",
       "The server time was not read (Other)"},
      {"no data", R"({"ok":true,"code":0,"message":""})", "carries no date-time text"},
      {"null data", R"({"ok":true,"data":null})", "carries no date-time text"},
      {"a number", R"({"ok":true,"data":1777613400})", "carries no date-time text"},
      {"an object", R"({"ok":true,"data":{"now":"2026-05-01T12:30:00+07:00"}})", "carries no date-time text"},
      {"a text that is no date", R"({"ok":true,"data":"soon"})", "The server time answer is not a date-time: \"soon\""},
      {"not JSON", "{", "The server time was not read (Other)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The handler holds its own copy of the text, because it stays registered on the server after
    // this pass of the loop has ended.
    const std::string answer = c.answer;
    server.RegisterRpc("now", [answer](const gs::RpcContext&, const std::string&) { return answer; });
    // A new capture for each case; several cases expect the same text, and a line logged by an
    // earlier one would otherwise satisfy the check.
    lv::test::LogCapture log;
    auto task = NetworkService::SyncServerTime();
    ASSERT_TRUE(Drive(task));
    ASSERT_NO_THROW(task.GetResult());
    EXPECT_TRUE(log.Contains(c.logged));
    // Nothing resets the clock between cases, so one case that set it would also fail those after
    // it.
    EXPECT_TRUE(TimeUtils::Now().EqualsExact(lv::DateTimeOffset())) << "still not synchronised";
    EXPECT_EQ(Lumaville::NavigatorState::AlertPopup().ShowCount(), 0u) << "no popup";
  }
}

TEST_F(NetworkServiceTest, AFailedTimeRequestIsClassifiedAndLeavesTheClock) {
  server.RegisterRpc("now", [](const gs::RpcContext&, const std::string&) {
    return std::string(R"({"ok":true,"data":"2026-05-01T12:30:00+07:00"})");
  });
  // The registered answer is a good one, so only this fault can keep the clock from being set.
  server.InjectFault(gs::RpcOperation("now"), Refused());
  lv::test::LogCapture log;
  auto task = NetworkService::SyncServerTime();
  ASSERT_TRUE(Drive(task));
  ASSERT_NO_THROW(task.GetResult());
  EXPECT_TRUE(TimeUtils::Now().EqualsExact(lv::DateTimeOffset()));
  EXPECT_TRUE(log.Contains("The server time was not read"));
  EXPECT_TRUE(log.Contains("errorType:")) << "the executor classified the failure";
}

// A missing object and a failed read both give an empty optional here; only the popup tells them
// apart. A document of the wrong shape throws from GetResult instead.
TEST_F(NetworkServiceTest, ReadStorageObjectAsync) {
  WriteSystem("Static", "Record", R"({"count":3,"name":null,"extra":1})");
  auto found = NetworkService::ReadStorageObjectAsync<Record>("Static", "Record", "");
  ASSERT_TRUE(Drive(found));
  const std::optional<Record> record = found.GetResult();
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->count, 3);
  EXPECT_EQ(record->name, "none");  // null keeps the default

  auto missing = NetworkService::ReadStorageObjectAsync<Record>("Static", "Nothing", "");
  ASSERT_TRUE(Drive(missing));
  EXPECT_FALSE(missing.GetResult().has_value());

  WriteSystem("Static", "Wrong", R"({"count":"three"})");
  auto wrong = NetworkService::ReadStorageObjectAsync<Record>("Static", "Wrong", "");
  ASSERT_TRUE(Drive(wrong));
  EXPECT_THROW(wrong.GetResult(), lv::json::JsonError);

  // A refused read runs through the request executor: classified (restart popup), no record.
  server.InjectFault(gs::operation::ReadStorage, Refused());
  // Asks for the object that was read successfully above, so the empty result can only come from
  // the fault.
  auto failed = NetworkService::ReadStorageObjectAsync<Record>("Static", "Record", "");
  ASSERT_TRUE(Drive(failed));
  EXPECT_FALSE(failed.GetResult().has_value());
  EXPECT_TRUE(Lumaville::NavigatorState::IsPopupShowing());
}

// The blocks share one server and session and depend on their order: the request count is checked
// before later reads add to it, and the block that drops the session comes last.
TEST_F(NetworkServiceTest, BulkReadGivesEveryObjectOrNothing) {
  WriteSystem("Static", "A", R"({"a":1})");
  WriteSystem("Static", "B", R"({"b":2})");
  {
    lv::test::LogCapture log;
    std::vector<NetworkService::CollectionKey> pairs = {{"Static", "A"}, {"Static", "B"}};
    auto task = NetworkService::ReadStorageObjectsAsync(pairs);
    ASSERT_TRUE(Drive(task));
    const auto objects = task.GetResult();
    ASSERT_TRUE(objects.has_value());
    ASSERT_EQ(objects->size(), 2u);
    for (const auto& object : *objects) {
      EXPECT_EQ(object.Collection, "Static");
      EXPECT_FALSE(object.Version.empty());
      // The expected value is picked by key, so the test does not depend on the order in which the
      // objects arrive.
      EXPECT_EQ(object.Value, object.Key == "A" ? R"({"a":1})" : R"({"b":2})");
    }
    EXPECT_EQ(log.Count(kBulkError), 0);
    // Both pairs travel in a single request.
    EXPECT_EQ(server.RequestCount(gs::operation::ReadStorage), 1);
  }
  {
    // One pair has no object: the count differs.
    lv::test::LogCapture log;
    // Two pairs are asked for and one object is found, so even the existing "A" is not handed out.
    std::vector<NetworkService::CollectionKey> pairs = {{"Static", "A"}, {"Static", "Missing"}};
    auto task = NetworkService::ReadStorageObjectsAsync(pairs);
    ASSERT_TRUE(Drive(task));
    EXPECT_FALSE(task.GetResult().has_value());
    EXPECT_EQ(log.Count(kBulkError), 1);
  }
  {
    // A refused read gives nothing, not an error.
    lv::test::LogCapture log;
    server.InjectFault(gs::operation::ReadStorage, Refused());
    std::vector<NetworkService::CollectionKey> pairs = {{"Static", "A"}};
    auto task = NetworkService::ReadStorageObjectsAsync(pairs);
    ASSERT_TRUE(Drive(task));
    EXPECT_FALSE(task.GetResult().has_value());
    EXPECT_EQ(log.Count(kBulkError), 1);
  }
  {
    // Without a session the executor's attempt fails like a refused read.
    lv::test::LogCapture log;
    NetworkService::SetSession(std::nullopt);
    std::vector<NetworkService::CollectionKey> pairs = {{"Static", "A"}};
    auto task = NetworkService::ReadStorageObjectsAsync(pairs);
    ASSERT_TRUE(Drive(task));
    EXPECT_FALSE(task.GetResult().has_value());
    EXPECT_EQ(log.Count(kBulkError), 1);
  }
}

TEST_F(NetworkServiceTest, BulkReadRetriesATransientFailure) {
  WriteSystem("Static", "A", R"({"a":1})");
  server.InjectFault(gs::operation::ReadStorage, gs::Fault());  // one server error
  server.ClearRequestLog();
  std::vector<NetworkService::CollectionKey> pairs = {{"Static", "A"}};
  auto task = NetworkService::ReadStorageObjectsAsync(pairs);
  ASSERT_TRUE(Drive(task));
  const auto objects = task.GetResult();
  ASSERT_TRUE(objects.has_value());
  EXPECT_EQ(objects->size(), 1u);
  // The first request uses up the fault and the automatic retry gets the object, which makes two.
  EXPECT_EQ(server.RequestCount(gs::operation::ReadStorage), 2);
}

TEST_F(NetworkServiceTest, ConfigSyncReadsTheServerDocument) {
  // The durations are spelled in different ways: "5m" gives 300 seconds, "1h" gives 3600, a bare
  // "90" counts as seconds, and "250ms", being less than a second, comes out as zero.
  WriteSystem("Configs", "ServerConfigs",
              R"({"player":{"staminaRegenDuration":"5m","onsenStaminaRegenDuration":"250ms",)"
              R"("onsenStaminaRegenDurationVip":"90","bedStaminaRegenDuration":"1h"},)"
              R"("matchLimit":{"myRoom":6,"system":50}})");
  auto task = Config::SyncServerConfig();
  ASSERT_TRUE(Drive(task));
  EXPECT_TRUE(task.GetResult());
  EXPECT_EQ(Config::StaminaRegenDuration(), lv::TimeSpan::FromSeconds(300));
  EXPECT_EQ(Config::OnsenRegenDuration(), lv::TimeSpan());
  EXPECT_EQ(Config::OnsenVipRegenDuration(), lv::TimeSpan::FromSeconds(90));
  EXPECT_EQ(Config::BedRegenDuration(), lv::TimeSpan::FromSeconds(3600));
  EXPECT_EQ(Config::GetMatchLimit(Lumaville::SegmentType::System), 50);
  EXPECT_EQ(Config::GetMatchLimit(Lumaville::SegmentType::MyRoom), 6);
  // One read of the document serves both the durations and the match limits.
  const auto reads = server.RequestLog(gs::operation::ReadStorage);
  ASSERT_EQ(reads.size(), 1u);
}

// Three outcomes a caller has to keep apart: false for a missing document, JsonError for one that
// does not parse into the config, and StorageReadError for a read that failed.
TEST_F(NetworkServiceTest, ConfigSyncWithoutOrWithAMalformedDocument) {
  auto missing = Config::SyncServerConfig();
  ASSERT_TRUE(Drive(missing));
  EXPECT_FALSE(missing.GetResult());

  WriteSystem("Configs", "ServerConfigs", R"({"matchLimit":{"myRoom":"six"}})");
  auto malformed = Config::SyncServerConfig();
  ASSERT_TRUE(Drive(malformed));
  EXPECT_THROW(malformed.GetResult(), lv::json::JsonError);
  // The limit still reads 0, so the malformed document left no value behind.
  EXPECT_EQ(Config::GetMatchLimit(Lumaville::SegmentType::MyRoom), 0);

  // The malformed document is still stored, so the exception type matters: StorageReadError shows
  // that the sync stopped at the read and never came to parsing.
  server.InjectFault(gs::operation::ReadStorage, Refused());
  auto failed = Config::SyncServerConfig();
  ASSERT_TRUE(Drive(failed));
  EXPECT_THROW(failed.GetResult(), Lumaville::StorageReadError) << "a failed read is not a missing document";
}

}  // namespace
