// The splash's start-up checks against a document on a loopback host: the five steps reported in
// order, each stopping outcome with its callback, the status message in the player's language, and
// the version rule as one table.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_checker.hpp"
#include "app/remote_config_manager.hpp"
#include "core/config.hpp"
#include "core/localization_hooks.hpp"
#include "engine/application.hpp"
#include "engine/file_io.hpp"
#include "services/content/local_content_host.hpp"
#include "services/remoteconfig/local_remote_config.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"

namespace Lumaville::game_checker_test {
namespace {

// Positions are compared from the left, and the first one where both sides hold different whole
// numbers decides: 1.3.0 passes against 1.2.5 because 3 beats 2 and the lower patch is never
// reached. A position that is not a whole number on either side is skipped. Equal versions pass,
// and so does a pair in which one side has too few positions.
TEST(GameCheckerVersionTest, TheApplicationPassesUnlessItIsOlderThanTheRemoteMinimum) {
  struct Case {
    const char* remote;
    const char* app;
    bool passes;
  };
  // The row 1.9.0 against 1.10.0 tells a numeric comparison from a textual one, since "10" sorts
  // before "9" as text. The two 1.99999999999 rows differ only in their patch: against 1.0.0 the
  // patch 0 passes and the patch 1 fails, so the oversized middle part neither decides nor ends
  // the comparison.
  const Case cases[] = {
      {"1.4.0", "1.3.9", false},
      {"1.9.0", "1.10.0", true},
      {"1.2.5", "1.2.5", true},
      {"2.0.0", "1.9.9", false},
      {"1.9.9", "2.0.0", true},
      {"1.x.3", "1.0.0", false},  // the middle position is skipped, the patch decides
      {"1.2", "0.0.1", true},     // a badly formed remote version passes
      {"1.2.0", "1.3", true},     // a badly formed application version passes
      {"1.2.3", "1.2.4", true},
      {"1.2.3.4", "1.2.3", true},  // a position the application lacks is skipped
      {"1.2.0.5", "1.2.0.4", false},
      {"1.2.5", "1.3.0", true},    // the minor position ends the comparison
      {"1.2.9", "1.2.10", true},
      // A part beyond 32 bits is not a whole number: skipped, the next position decides.
      {"1.99999999999.0", "1.0.0", true},
      {"1.99999999999.1", "1.0.0", false},
      {" 1.2.0", "1.2.0", true},
      {"..", "1.0.0", true},
  };
  for (const Case& c : cases) {
    // EXPECT_EQ lets the loop go on after a mismatch, so the trace is what tells which pair
    // failed.
    SCOPED_TRACE(std::string(c.remote) + " against " + c.app);
    EXPECT_EQ(GameChecker::CheckGameVersion(c.remote, c.app), c.passes);
  }
}

TEST(GameCheckerVersionTest, BadlyFormedVersionsAreLoggedByTheirSide) {
  lv::test::LogCapture log;
  EXPECT_TRUE(GameChecker::CheckGameVersion("1.2", "1.0.0"));
  EXPECT_TRUE(log.Contains("Remote Config Subversion Incorrect format [0.0.0]"));
  // One capture spans both calls, so the absence of the application's line has to be checked
  // before the second call writes it.
  EXPECT_FALSE(log.Contains("Game Subversion"));
  EXPECT_TRUE(GameChecker::CheckGameVersion("1.2.0", "1"));
  EXPECT_TRUE(log.Contains("Game Subversion Incorrect format [0.0.0]"));
}

class GameCheckerTest : public lv::test::EngineFixture {
 protected:
  // The order matters: the singleton is reset before it gets this fixture's service, and the
  // folder exists before the host is opened on it and Publish writes into it. The version 1.2.0
  // set here is also the key of the published asset entry.
  GameCheckerTest() {
    RemoteConfigManager::Instance().Reset();
    RemoteConfigManager::Instance().SetDependencyService(&platform);
    lv::engine::Application::SetVersion("1.2.0");
    std::filesystem::create_directories(dataDir.Path() / "host");
    host = std::make_unique<lv::services::content::LocalContentHost>(dataDir.Path() / "host");
    Publish(true, "1.0.0");
  }
  // The manager is a singleton holding the address of the member platform. Resetting it in the
  // destructor's body comes before the members are destroyed.
  ~GameCheckerTest() override {
    LocalizationHooks::ResetForTests();
    host.reset();
    RemoteConfigManager::Instance().Reset();
  }

  // Writes the whole document anew, so a test's own call replaces the constructor's. The minimum
  // is pasted between quotes without escaping and must be plain text. The asset entry maps 1.2.0
  // to 4, which gives the "/1.2.0/4" at the end of the passing path.
  void Publish(bool open, const std::string& minimum) {
    const std::string text = std::string(R"({"Data": {"production": {"asset": {"1.2.0": "4"}, "status": {"open": )") +
                             (open ? "true" : "false") +
                             R"(, "message_en": "Closed", "message_th": "ปิด"}, "version": {"Android": ")" + minimum +
                             R"("}, "masterdata": {}}}})";
    lv::engine::File::WriteAllText(dataDir.Path() / "host" / "game_configs", text);
  }

  // Runs the checks to their last callback; the events in order ("step:<name>", "pass:<path>", ...).
  void Run(bool withSteps = true) {
    GameChecker::Callbacks callbacks;
    if (withSteps) callbacks.onUpdateProcessBar = [this](const std::string& step) { events.push_back("step:" + step); };
    callbacks.onPassCheck = [this](const std::string& path) { events.push_back("pass:" + path); };
    callbacks.onServerClose = [this](const std::string& message) { events.push_back("closed:" + message); };
    // The continuation is only stored, so the run rests at the store prompt until a test calls
    // next_ itself.
    callbacks.onClientVersionLower = [this](const std::string& store, std::function<void()> next) {
      events.push_back("older:" + store);
      next_ = std::move(next);
    };
    callbacks.onFailedFetchRemoteConfig = [this](const std::string& reason) { events.push_back("failed:" + reason); };
    // Kept in a member because the wait below reads it, and because a test may still resume the
    // run through next_ after this method has returned.
    checker = GameChecker::Start(std::move(callbacks), host->BaseUrl() + "game_configs");
    // A wait that runs out is recorded without stopping the test, so the caller's comparison still
    // shows how far the events got.
    EXPECT_TRUE(lv::test::TickUntil(Loop(), [this] { return checker->IsFinished(); }, 1.0 / 60, 60000,
                                    std::chrono::microseconds(500)));
  }
  // Gives the first count step events in their reporting order. The count must lie between 0 and
  // 5, as the table of names is indexed without a check.
  std::vector<std::string> Steps(int count) const {
    static const char* const names[] = {"FetchFirebaseConfig1", "FetchFirebaseConfig2", "CheckServerStatus",
                                        "CheckGameVersion", "NextStepCheckPatch"};
    std::vector<std::string> steps;
    for (int i = 0; i < count; ++i) steps.push_back(std::string("step:") + names[i]);
    return steps;
  }
  // Takes the list by value and appends to that copy, which lets an expectation be written as one
  // expression.
  std::vector<std::string> Then(std::vector<std::string> steps, const std::string& last) const {
    steps.push_back(last);
    return steps;
  }

  lv::services::remoteconfig::LocalRemoteConfig platform;
  std::unique_ptr<lv::services::content::LocalContentHost> host;
  std::shared_ptr<GameChecker> checker;
  // Grows across runs; a test that runs twice clears it in between, or the second comparison would
  // include the first run's entries.
  std::vector<std::string> events;
  // Empty until the older-client callback has run.
  std::function<void()> next_;
};

TEST_F(GameCheckerTest, AnOpenServerAndACurrentClientPassWithTheContentPath) {
  Run();
  EXPECT_EQ(events, Then(Steps(5), "pass:" + Config::ServerString() + "/1.2.0/4"));
}

TEST_F(GameCheckerTest, WithoutAStepCallbackTheChecksStillRunToTheirOutcome) {
  Run(false);
  // The single entry shows that the missing step callback removes the reports and nothing else.
  EXPECT_EQ(events, std::vector<std::string>{"pass:" + Config::ServerString() + "/1.2.0/4"});
}

TEST_F(GameCheckerTest, EachFailingCheckEndsTheRunWithItsCallback) {
  // Pins the text of the status by itself, because the failure reason expected below is built from
  // it after "01:".
  EXPECT_EQ(lv::services::remoteconfig::DependencyStatusName(lv::services::remoteconfig::DependencyStatus::UnavailableMissing),
            "UnavailableMissing");
  platform.SetDependencyStatus(lv::services::remoteconfig::DependencyStatus::UnavailableMissing);
  Run();
  EXPECT_EQ(events, Then(Steps(1), "failed:01:UnavailableMissing"));

  events.clear();
  // Without restoring the status the second run would stop at the first step again and never reach
  // the fetch.
  platform.SetDependencyStatus(lv::services::remoteconfig::DependencyStatus::Available);
  lv::services::content::HostFault down;
  down.status = 503;
  host->AddFault("game_configs", down);
  Run();
  EXPECT_EQ(events, Then(Steps(2), "failed:02:FetchDataFailed"));
}

TEST_F(GameCheckerTest, AClosedServerShowsTheMessageOfThePlayersLanguage) {
  Publish(false, "1.0.0");
  lv::engine::SystemLanguage language = lv::engine::SystemLanguage::Thai;
  // The getter reads the local variable by reference, so changing the variable is enough to switch
  // language for the second run. The hook has to be removed before the variable goes out of scope.
  LocalizationHooks::SetLanguageGetter([&language] { return language; });
  Run();
  EXPECT_EQ(events, Then(Steps(3), "closed:ปิด"));
  events.clear();
  language = lv::engine::SystemLanguage::English;
  Run();
  EXPECT_EQ(events, Then(Steps(3), "closed:Closed"));
  LocalizationHooks::ResetForTests();
}

TEST_F(GameCheckerTest, AnOlderClientIsSentToTheStoreAndItsContinueRunsTheLastStep) {
  // The minimum 1.3.0 is above the application's 1.2.0 in the minor position, so the run stops at
  // the fourth step.
  Publish(true, "1.3.0");
  Run();
  EXPECT_EQ(events, Then(Steps(4), "older:" + Config::StoreUrl()));
  // Calling an empty std::function throws, hence a check that ends the test.
  ASSERT_TRUE(next_);
  events.clear();
  next_();
  // Run has already returned, so the loop is ticked here until the outcome arrives. The emptiness
  // test comes first because back() on an empty vector is undefined, and rfind with position 0
  // matches only at the start of the event.
  ASSERT_TRUE(TickUntil([this] { return !events.empty() && events.back().rfind("pass:", 0) == 0; }));
  EXPECT_EQ(events, (std::vector<std::string>{"step:NextStepCheckPatch", "pass:" + Config::ServerString() + "/1.2.0/4"}));
}

}  // namespace
}  // namespace Lumaville::game_checker_test
