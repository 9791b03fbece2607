// The recording analytics and crash reporter: what they keep, the analytics rules on names and
// lengths, the collection switch, and the crash reporter's exception records and redacted keys.
#include <gtest/gtest.h>

#include "services/analytics/local_analytics.hpp"
#include "services/crash/local_crash_reporter.hpp"
#include "services/gameserver/errors.hpp"
#include "support/log_capture.hpp"

namespace {

namespace an = lv::services::analytics;
namespace crash = lv::services::crash;
using an::Parameter;

TEST(AnalyticsTest, EventsKeepTheirParametersInOrderWithTheirTypes) {
  an::LocalAnalytics analytics;
  std::vector<an::LoggedEvent> heard;
  lv::ScopedConnection c =
      analytics.Logged.Add([&](const an::LoggedEvent& e) { heard.push_back(e); });

  analytics.LogEvent("Initialize", an::ParameterNames::kValue, "SplashScene");
  analytics.LogEvent("Shop", {Parameter("main_event_id", "shop01"),
                              Parameter(an::ParameterNames::kPrice, std::int64_t{1200}),
                              Parameter("quantity", 3), Parameter("time_sec", 2.5)});
  analytics.LogEvent("GameDataBaseInitializeTime", "time_sec", 0.75);
  analytics.LogEvent(an::EventNames::kLogin);

  auto events = analytics.Events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0], (an::LoggedEvent{"Initialize", {Parameter("value", "SplashScene")}}));
  ASSERT_EQ(events[1].Parameters.size(), 4u);
  EXPECT_EQ(std::get<std::string>(events[1].Parameters[0].Value), "shop01");
  EXPECT_EQ(std::get<std::int64_t>(events[1].Parameters[1].Value), 1200);
  EXPECT_EQ(std::get<std::int64_t>(events[1].Parameters[2].Value), 3);
  EXPECT_EQ(std::get<double>(events[1].Parameters[3].Value), 2.5);
  EXPECT_EQ(std::get<double>(events[2].Parameters[0].Value), 0.75);
  EXPECT_EQ(events[3], (an::LoggedEvent{"login", {}}));
  EXPECT_EQ(heard, events);
  EXPECT_EQ(analytics.EventsNamed("Shop").size(), 1u);
}

TEST(AnalyticsTest, CollectionOffDropsEventsButKeepsTheUserAndItsProperties) {
  an::LocalAnalytics analytics(false);
  analytics.LogEvent("Initialize");
  analytics.SetUserId("server-user-1");
  analytics.SetUserProperty("environment", "production");
  EXPECT_TRUE(analytics.Events().empty());
  EXPECT_EQ(analytics.DroppedCount(), 1u);
  EXPECT_EQ(analytics.UserId(), "server-user-1");
  EXPECT_EQ(analytics.UserProperties().at("environment"), "production");

  analytics.SetAnalyticsCollectionEnabled(true);
  analytics.LogEvent("Initialize");
  EXPECT_EQ(analytics.Events().size(), 1u);
  analytics.SetAnalyticsCollectionEnabled(false);
  analytics.LogEvent("Pop");
  EXPECT_EQ(analytics.Events().size(), 1u);
  EXPECT_FALSE(analytics.IsCollectionEnabled());
}

TEST(AnalyticsTest, EventsThatBreakTheRulesAreRefusedWithAWarning) {
  an::LocalAnalytics analytics;
  lv::test::LogCapture log;
  std::vector<Parameter> tooMany;
  for (int i = 0; i < 26; ++i) {
    std::string name = "p";
    name += std::to_string(i);
    tooMany.emplace_back(name, i);
  }
  struct Case {
    std::string name;
    std::vector<Parameter> parameters;
  };
  const Case refused[] = {
      {"", {}},
      {"1stEvent", {}},
      {"has space", {}},
      {"ไทย", {}},
      {std::string(41, 'a'), {}},
      {"Shop", {Parameter("item id", "x")}},
      {"Shop", {Parameter("", "x")}},
      {"Shop", tooMany},
  };
  for (const auto& c : refused) analytics.LogEvent(c.name, c.parameters);
  EXPECT_TRUE(analytics.Events().empty());
  EXPECT_EQ(analytics.RejectedCount(), std::size(refused));
  EXPECT_EQ(log.Count("refused"), static_cast<int>(std::size(refused)));

  // The limits themselves pass: names as the game sends them included.
  tooMany.pop_back();
  analytics.LogEvent("Face_emote", tooMany);
  analytics.LogEvent(std::string(40, 'a'));
  EXPECT_EQ(analytics.Events().size(), 2u);

  analytics.SetUserProperty("not a name", "x");
  EXPECT_TRUE(analytics.UserProperties().empty());
}

TEST(AnalyticsTest, LongTextsAreCutWithoutSplittingACharacter) {
  an::LocalAnalytics analytics;
  std::string thai;
  for (int i = 0; i < 60; ++i) thai += "ก";  // 60 characters, 180 bytes
  std::string latin(150, 'x');
  analytics.LogEvent("Tutorial",
                     {Parameter("tutorial_start", thai + thai), Parameter("value", latin)});
  analytics.SetUserProperty("environment", thai);
  auto event = analytics.Events().at(0);
  EXPECT_EQ(std::get<std::string>(event.Parameters[0].Value), thai + thai.substr(0, 40 * 3));
  EXPECT_EQ(std::get<std::string>(event.Parameters[1].Value), std::string(100, 'x'));
  EXPECT_EQ(analytics.UserProperties().at("environment"), thai.substr(0, 36 * 3));
}

TEST(CrashReporterTest, LinesAndExceptionsAreKeptUpToTheirCapacity) {
  crash::LocalCrashReporter reporter(3, 2);
  for (int i = 0; i < 5; ++i) reporter.Log("line " + std::to_string(i));
  EXPECT_EQ(reporter.Lines(), (std::vector<std::string>{"line 2", "line 3", "line 4"}));

  reporter.LogException(std::runtime_error("first"));
  reporter.LogException(std::logic_error("second"));
  reporter.LogException(std::make_exception_ptr(std::out_of_range("third")));
  auto exceptions = reporter.Exceptions();
  ASSERT_EQ(exceptions.size(), 2u);
  EXPECT_EQ(exceptions[0],
            (crash::ExceptionRecord{"std::logic_error", "second", "std::logic_error: second"}));
  EXPECT_EQ(exceptions[1].Type, "std::out_of_range");
  reporter.Clear();
  EXPECT_TRUE(reporter.Lines().empty());
  EXPECT_TRUE(reporter.Exceptions().empty());
}

TEST(CrashReporterTest, ExceptionRecordsNameTheirTypeAndInnerFailures) {
  lv::services::gameserver::ApiResponseException api(lv::services::gameserver::GrpcCode::NotFound,
                                                     "code not found");
  auto record = crash::DescribeException(api);
  EXPECT_EQ(record.Type, "ApiResponseException");
  EXPECT_EQ(record.Message, "code not found");
  EXPECT_EQ(record.FullText, api.FullText());

  std::exception_ptr nested;
  try {
    try {
      throw std::runtime_error("socket closed");
    } catch (...) {
      std::throw_with_nested(std::logic_error("fetch failed"));
    }
  } catch (...) {
    nested = std::current_exception();
  }
  auto chain = crash::DescribeException(nested);
  EXPECT_EQ(chain.Type, "std::logic_error");
  EXPECT_EQ(chain.Message, "fetch failed");
  EXPECT_NE(chain.FullText.find("fetch failed ---> std::runtime_error: socket closed"),
            std::string::npos)
      << chain.FullText;

  auto unknown = crash::DescribeException(std::make_exception_ptr(42));
  EXPECT_EQ(unknown.Message, "Unknown exception");
  crash::LocalCrashReporter reporter;
  reporter.LogException(std::exception_ptr());
  EXPECT_TRUE(reporter.Exceptions().empty());
}

TEST(CrashReporterTest, ARedactedKeyNeverHoldsItsValue) {
  crash::LocalCrashReporter reporter;
  reporter.SetUserId("server-user-1");
  reporter.SetCustomKey("Environment", "production");
  reporter.SetCustomKey("ServerKey", "s3cret-before");
  reporter.RedactKey("ServerKey");
  reporter.RedactKey("SessionToken");
  reporter.SetCustomKey("SessionToken", "s3cret-after");
  EXPECT_EQ(reporter.UserId(), "server-user-1");
  EXPECT_EQ(reporter.CustomKey("Environment"), "production");
  EXPECT_EQ(reporter.CustomKey("ServerKey"), "[redacted]");
  EXPECT_EQ(reporter.CustomKey("SessionToken"), "[redacted]");
  EXPECT_FALSE(reporter.CustomKey("Missing"));
  for (const auto& [key, value] : reporter.CustomKeys())
    EXPECT_EQ(value.find("s3cret"), std::string::npos) << key;
}

}  // namespace
