// LocalRemoteConfig: the dependency check before the fetch, fetch and activation from a text or a
// file, the typed getters and defaults, and the faults.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>

#include "service_task_fixture.hpp"
#include "services/remoteconfig/local_remote_config.hpp"
#include "support/temp_data_dir.hpp"

namespace {

namespace rc = lv::services::remoteconfig;
using rc::DependencyStatus;

// The comment and the trailing commas are deliberate: the parser has to accept them although
// strict JSON does not. The value of whole is 2^53 + 1, the first whole number a double cannot
// hold, so it exposes any getter that goes through a double.
constexpr const char* kDocument = R"({
  // the game's document, as the operators publish it
  "Success": true,
  "Code": 0,
  "Data": {
    "production": {"asset": {"1.2.0": "7"}, "status": {"open": true}, "version": {"Android": "1.1.0"},
                   "masterdata": {"1.2.0": "a1b2"}},
    "test": {"status": {"open": false}},
  },
  "text": "hello", "number_text": "42", "real_text": "2.5", "bool_text": "TRUE", "whole": 9007199254740993,
  "real": 0.25, "whole_real": 3.0, "flag": false, "nothing": null, "list": [1, 2],
})";

// Each test gets its own fixture and so its own config, which starts with no check done and no
// document active.
class RemoteConfigTest : public lv::test::ServiceTaskTest {
 protected:
  // A fetch is refused until this check has reported Available, so tests call it before their
  // first fetch.
  void Ready() {
    EXPECT_EQ(Await(config.CheckAndFixDependenciesAsync()), DependencyStatus::Available);
  }
  // Hands back the exception so that a test can look at its message as well as at the fact of the
  // failure.
  std::optional<rc::RemoteConfigException> FetchFailure() {
    return FailureOf<rc::RemoteConfigException>(config.FetchAndActivateAsync());
  }
  rc::LocalRemoteConfig config;
};

TEST_F(RemoteConfigTest, AFetchNeedsTheDependenciesCheckedAvailableFirst) {
  config.SetDocumentText(kDocument);
  auto unchecked = FetchFailure();
  ASSERT_TRUE(unchecked);
  EXPECT_EQ(std::string(unchecked->what()), rc::LocalRemoteConfig::kNotChecked);

  // The simulated status takes effect through the next check. A check that ends in any other
  // status than Available, as here, does not open the way to a fetch.
  config.SetDependencyStatus(DependencyStatus::UnavailableOutdated);
  auto status = Await(config.CheckAndFixDependenciesAsync());
  EXPECT_EQ(status, DependencyStatus::UnavailableOutdated);
  EXPECT_EQ(rc::DependencyStatusName(status), "UnavailableOutdated");
  EXPECT_TRUE(FetchFailure());
  // Neither refused fetch may leave part of a document behind.
  EXPECT_TRUE(config.ActiveDocument().empty());

  config.SetDependencyStatus(DependencyStatus::Available);
  Ready();
  Await(config.FetchAndActivateAsync());
  EXPECT_EQ(config.GetJson("Data")->at("production").at("version").at("Android"), "1.1.0");
  // Refused attempts count too: one unchecked, one outdated and one that succeeded make three.
  EXPECT_EQ(config.FetchCount(), 3);
}

TEST_F(RemoteConfigTest, TypedGettersReadEachValueOrRefuseAnotherType) {
  config.SetDocumentText(kDocument);
  Ready();
  Await(config.FetchAndActivateAsync());

  EXPECT_EQ(config.GetString("text"), "hello");
  // Numbers and booleans can be read as text, and the long number keeps all its digits. Lists and
  // objects are refused further down.
  EXPECT_EQ(config.GetString("whole"), "9007199254740993");
  EXPECT_EQ(config.GetString("flag"), "false");
  EXPECT_EQ(config.GetLong("whole"), 9007199254740993);
  EXPECT_EQ(config.GetLong("number_text"), 42);
  // 3.0 has no fraction and reads as 3, while 0.25 is refused below and not cut to 0.
  EXPECT_EQ(config.GetLong("whole_real"), 3);
  EXPECT_EQ(config.GetDouble("real"), 0.25);
  EXPECT_EQ(config.GetDouble("real_text"), 2.5);
  // 2^53 + 1 lies halfway between two doubles and rounds to the even one, 9007199254740992.
  // GetLong above returns it exactly.
  EXPECT_EQ(config.GetDouble("whole"), 9007199254740992.0);
  EXPECT_EQ(config.GetBool("flag"), false);
  EXPECT_EQ(config.GetBool("bool_text"), true);
  EXPECT_EQ(config.GetJson("list"), boost::json::value({1, 2}));

  // A null value counts as absent: both keys give an empty result and not an exception, unlike a
  // value of the wrong type.
  for (const char* key : {"missing", "nothing"}) {
    EXPECT_FALSE(config.GetString(key)) << key;
    EXPECT_FALSE(config.GetLong(key)) << key;
    EXPECT_FALSE(config.GetBool(key)) << key;
    EXPECT_FALSE(config.GetDouble(key)) << key;
  }
  struct Wrong {
    const char* key;
    std::function<void()> read;
  };
  const Wrong wrong[] = {
      {"text", [&] { (void)config.GetLong("text"); }},
      {"real", [&] { (void)config.GetLong("real"); }},
      {"text", [&] { (void)config.GetBool("text"); }},
      {"whole", [&] { (void)config.GetBool("whole"); }},
      {"text", [&] { (void)config.GetDouble("text"); }},
      {"list", [&] { (void)config.GetString("list"); }},
      {"Data", [&] { (void)config.GetString("Data"); }},
  };
  // Each read must throw, and the message must contain the key, so that a wrong entry can be found
  // in a large document.
  for (const auto& w : wrong) {
    try {
      w.read();
      ADD_FAILURE() << w.key << " was read as another type";
    } catch (const rc::RemoteConfigException& e) {
      EXPECT_NE(std::string(e.what()).find(w.key), std::string::npos) << e.what();
    }
  }
}

TEST_F(RemoteConfigTest, DefaultsAnswerForKeysTheDocumentLacks) {
  config.SetDefaults(boost::json::object{{"text", "default"}, {"poll_ms", 700}});
  // Defaults answer before any check or fetch has run.
  EXPECT_EQ(config.GetLong("poll_ms"), 700);
  config.SetDocumentText(R"({"text": "remote", "extra": 1})");
  Ready();
  Await(config.FetchAndActivateAsync());
  EXPECT_EQ(config.GetString("text"), "remote");
  EXPECT_EQ(config.GetLong("poll_ms"), 700);
  // The document's keys come first in their own order, then the defaults it lacks. The key text is
  // in both and is listed once.
  EXPECT_EQ(config.Keys(), (std::vector<std::string>{"text", "extra", "poll_ms"}));
}

TEST_F(RemoteConfigTest, FetchedValuesWaitForActivation) {
  config.SetDocumentText(R"({"v": 1})");
  Ready();
  Await(config.FetchAsync());
  // FetchAsync only stores the new values; getters keep answering from the active ones, and there
  // are none yet.
  EXPECT_FALSE(config.GetLong("v"));
  // Activate returns true only if fetched values were waiting. The second call returns false and
  // leaves v at 1.
  EXPECT_TRUE(config.Activate());
  EXPECT_EQ(config.GetLong("v"), 1);
  EXPECT_FALSE(config.Activate()) << "nothing was waiting";
  EXPECT_EQ(config.GetLong("v"), 1);
}

TEST_F(RemoteConfigTest, AFailedFetchLeavesTheActiveValuesAndSaysWhy) {
  lv::test::TempDataDir dir;
  const auto file = dir.Path() / "remote_config.json";
  // The temporary stream closes at the end of the statement, so the text is fully written before
  // the fetch reads the file.
  std::ofstream(file) << R"({"v": 1})";
  config.SetDocumentFile(file);
  Ready();
  Await(config.FetchAndActivateAsync());
  EXPECT_EQ(config.GetLong("v"), 1);

  // The file is read at each fetch.
  std::ofstream(file) << R"({"v": 2})";
  Await(config.FetchAndActivateAsync());
  EXPECT_EQ(config.GetLong("v"), 2);

  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* message;
  };
  const Case cases[] = {
      {"injected", [&] { config.FailFetch("fetch failed: 503"); }, "fetch failed: 503"},
      {"not JSON", [&] { std::ofstream(file) << "{\"v\":"; }, "not valid JSON"},
      {"not an object", [&] { std::ofstream(file) << "[1]"; }, "not a JSON object"},
      {"empty", [&] { std::ofstream(file) << ""; }, "not valid JSON"},
      {"missing file", [&] { std::filesystem::remove(file); }, "could not be read"},
  };
  // The order matters for the injected fault: it is used up by its own case, so the next one
  // reports its own message. After every failure v must still be 2, the last value activated.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    auto failure = FetchFailure();
    ASSERT_TRUE(failure);
    EXPECT_NE(std::string(failure->what()).find(c.message), std::string::npos) << failure->what();
    EXPECT_EQ(config.GetLong("v"), 2);
  }
}

TEST_F(RemoteConfigTest, InjectedFetchFailuresLastTheirCount) {
  Ready();
  // The count is the number of fetches that fail: two are refused and the third succeeds, even
  // though no document was set.
  config.FailFetch("down", 2);
  EXPECT_TRUE(FetchFailure());
  EXPECT_TRUE(FetchFailure());
  Await(config.FetchAndActivateAsync());
  // A count of -1 does not run out; the failures go on until ClearFaults.
  config.FailFetch("always down", -1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(FetchFailure());
  config.ClearFaults();
  Await(config.FetchAndActivateAsync());
}

TEST_F(RemoteConfigTest, TasksCompleteAfterTheLatency) {
  // Tasks now finish two frames after they start, so the check is still open right after the call
  // and done after two ticks.
  config.SetLatencyFrames(2);
  auto check = config.CheckAndFixDependenciesAsync();
  EXPECT_FALSE(check.IsCompleted());
  Ticks(2);
  ASSERT_TRUE(check.IsCompleted());
  EXPECT_EQ(check.GetResult(), DependencyStatus::Available);
}

}  // namespace
