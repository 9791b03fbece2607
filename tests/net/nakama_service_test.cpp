// The game-server client set-up: the one client with its key, global retry (300 ms, 2 retries,
// logged) and 30 s time-out; Init and Reset; the request rows' listener and its loading-screen
// hook.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/nakama_service.hpp"
#include "services/gameserver/local_server.hpp"
#include "support/log_capture.hpp"
#include "support/task_fixture.hpp"

namespace {

namespace gs = lv::services::gameserver;
using Lumaville::eNetworkApi;
using Lumaville::NakamaService;
using Lumaville::NakamaSettings;

// Drives NakamaService against a LocalServer held in the test, from building the client to the
// retries of failing calls. The client, settings and loading hook are static, so the fixture sets
// them before each test and clears them afterwards. Calls finish on worker threads, while the
// loading hook runs only when the main thread ticks; tests therefore drive a task to its end and
// tick once more before they count hook calls. The key below is also searched for in log lines and
// error text, where it must not appear.
constexpr const char* kKey = "qwertyui";

class NakamaServiceTest : public lv::test::TaskFixture {
 protected:
  NakamaServiceTest() {
    // A client left by an earlier test would make Init keep it, so the static state is dropped
    // first.
    NakamaService::Reset();
    NakamaService::SetSettings(NakamaSettings{"game.example.test", kKey});
    // The hook captures this fixture, which is why TearDown has to remove it before the object
    // goes away.
    NakamaService::SetShowLoadingNetworkHook([this] {
      ++loadingShown;
      loadingThread = std::this_thread::get_id();
    });
  }
  void TearDown() override {
    // The client refers to the server member, so it is let go while that server still exists.
    NakamaService::Reset();
    NakamaService::SetShowLoadingNetworkHook(nullptr);
    NakamaService::SetSettings(NakamaSettings());
    TaskFixture::TearDown();
  }

  // Init, then a time-out far beyond the test's waits (the calls run on real workers).
  std::shared_ptr<gs::Client> InitForCalls() {
    service.Init("https", NakamaService::Settings().host, 443, server);
    auto client = NakamaService::client();
    client->SetTimeout(std::chrono::hours(1));
    // The fixed seed makes the jitter repeatable; a test can draw the same numbers from a second
    // source with seed 11.
    client->SetRandomSource(gs::SeededRandomSource(11));
    return client;
  }

  // Ticks the main thread until the task completes, and gives false if it does not. A task that
  // ended in an exception counts as completed, so GetResult still has to be checked.
  template <class T>
  bool Drive(const lv::engine::Task<T>& task) {
    return TickUntilReal([&task] { return task.IsCompleted(); });
  }

  gs::LocalServer server;
  NakamaService service;
  int loadingShown = 0;
  std::thread::id loadingThread;
};

TEST_F(NakamaServiceTest, InitBuildsTheClientWithItsSettings) {
  EXPECT_EQ(NakamaService::client(), nullptr);
  service.Init("https", "game.example.test", 443, server);
  auto client = NakamaService::client();
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->Scheme(), "https");
  EXPECT_EQ(client->Host(), "game.example.test");
  EXPECT_EQ(client->Port(), 443);
  EXPECT_EQ(client->ServerKey(), kKey);
  // Addresses are compared: the client must use this very server, not a copy.
  EXPECT_EQ(&client->Backend(), &server);
  EXPECT_EQ(client->Timeout(), std::chrono::seconds(30));
  const auto& global = client->GlobalRetryConfiguration();
  ASSERT_NE(global, nullptr);
  EXPECT_EQ(global->baseDelayMs, 300);
  EXPECT_EQ(global->maxRetries, 2);
  ASSERT_TRUE(global->jitter);
  // The jitter scales the delay by the draw: 600 ms with a draw of 0.5 gives 300 ms.
  EXPECT_EQ(global->jitter(600, 0.5), 300);
  using Fn = void (*)(int, const gs::Retry&);
  // target gives null unless the listener holds exactly this function pointer type; a lambda
  // around the same function would fail here.
  ASSERT_NE(global->listener.target<Fn>(), nullptr);
  EXPECT_EQ(*global->listener.target<Fn>(), &NakamaService::OnAutoRetryInvoke);
  EXPECT_EQ(NakamaService::defaultNakamaLangTag, "en");
}

TEST_F(NakamaServiceTest, InitKeepsTheFirstClientUntilReset) {
  gs::LocalServer other;
  service.Init("https", "first.example.test", 443, server);
  auto first = NakamaService::client();
  // Every argument differs from the first call, so any value taken over by the second Init would
  // show.
  service.Init("http", "second.example.test", 7350, other);
  EXPECT_EQ(NakamaService::client(), first);
  EXPECT_EQ(first->Host(), "first.example.test");
  EXPECT_EQ(&first->Backend(), &server);

  // After Reset the next Init builds a new client; a holder of the old one keeps it.
  NakamaService::Reset();
  EXPECT_EQ(NakamaService::client(), nullptr);
  service.Init("http", "second.example.test", 7350, other);
  auto second = NakamaService::client();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->Host(), "second.example.test");
  EXPECT_EQ(second->Port(), 7350);
  EXPECT_EQ(first->Host(), "first.example.test");
}

TEST_F(NakamaServiceTest, AutoRetryLogLine) {
  lv::test::LogCapture log;
  NakamaService::OnAutoRetryInvoke(3, gs::Retry{1200, 417});
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text,
            "about to retry count <3>, ExponentialBackoff <1200>, JitterBackoff <417>");
  EXPECT_EQ(log.Lines()[0].type, lv::engine::LogType::Log);
}

TEST_F(NakamaServiceTest, AnOperationWithoutARowLogsEachGlobalRetry) {
  auto client = InitForCalls();
  // The session is taken from the server directly, before it goes offline.
  const gs::Session session = server.AuthenticateCustom("custom-id-global", std::nullopt, true, {});
  server.SetOffline(true);
  // A null retry in the row is what makes the client fall back to its global configuration.
  ASSERT_EQ(NakamaService::GetApiConfig(eNetworkApi::GetUsersAsync).retry, nullptr);

  lv::test::LogCapture log;
  auto task = client->GetUsersAsync(session, {session.UserId}, {}, {},
                                    NakamaService::GetApiConfig(eNetworkApi::GetUsersAsync).retry);
  ASSERT_TRUE(Drive(task));
  try {
    (void)task.GetResult();
    ADD_FAILURE() << "the call succeeded";
  } catch (const gs::Exception& e) {
    EXPECT_EQ(e.Message(), "Exceeded max retry attempts");
    EXPECT_EQ(e.FullText().find(kKey), std::string::npos);
  }
  // One first attempt and two retries.
  EXPECT_EQ(server.RequestCount(gs::operation::GetUsers), 3);

  gs::RandomSource draws = gs::SeededRandomSource(11);
  std::vector<std::string> expected;
  // The delay doubles with each retry, 300 << 0 = 300 and then 300 << 1 = 600, and each retry
  // takes one draw, in the same order as the client.
  for (int n = 1; n <= 2; ++n) {
    const std::int64_t backoff = 300 << (n - 1);
    expected.push_back("about to retry count <" + std::to_string(n) + ">, ExponentialBackoff <" +
                       std::to_string(backoff) + ">, JitterBackoff <" +
                       std::to_string(gs::FullJitter(backoff, draws())) + ">");
  }
  std::vector<std::string> retryLines;
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
    // Other lines may be logged too, so only those that start with the retry text are compared.
    if (line.text.rfind("about to retry count", 0) == 0) retryLines.push_back(line.text);
  }
  EXPECT_EQ(retryLines, expected);
  // A hook call would wait for the main thread, so without this tick the zero below would prove
  // nothing.
  Tick();
  EXPECT_EQ(loadingShown, 0);  // the global listener shows nothing
}

TEST_F(NakamaServiceTest, ARowWithOneRetryThatFailsTwiceShowsTheLoadingScreenOnce) {
  auto client = InitForCalls();
  const gs::Session session = server.AuthenticateCustom("custom-id-row", std::nullopt, true, {});
  server.RegisterRpc("gift", [](const gs::RpcContext&, const std::string&) { return "{}"; });
  // Two faults cover the first attempt and the row's single retry, so no attempt succeeds.
  server.InjectFault(gs::RpcOperation("gift"),
                     {.kind = gs::FaultKind::ServiceUnavailable, .times = 2});
  const auto row = NakamaService::GetApiConfig(eNetworkApi::RpcGift);
  ASSERT_EQ(row.rpcName, "gift");

  lv::test::LogCapture log;
  auto task = client->RpcAsync(session, *row.rpcName, "{}", row.retry);
  ASSERT_TRUE(Drive(task));
  Tick();
  EXPECT_THROW((void)task.GetResult(), gs::Exception);
  EXPECT_EQ(server.RequestCount(gs::RpcOperation("gift")), 2);
  // The listener runs for the one retry, not for the final failure: two requests, one loading
  // screen.
  EXPECT_EQ(loadingShown, 1);
  EXPECT_EQ(loadingThread, std::this_thread::get_id());
  EXPECT_EQ(log.Count("about to retry count"), 0);  // the row's listener does not log
}

TEST_F(NakamaServiceTest, TheRowListenerQueuesTheHookForTheMainThread) {
  // Joining the thread makes sure its call is queued before the next one, so the zero below covers
  // both.
  std::thread([] { NakamaService::OnRowAutoRetry(1, gs::Retry{300, 12}); }).join();
  NakamaService::OnRowAutoRetry(2, gs::Retry{600, 99});
  EXPECT_EQ(loadingShown, 0);
  Tick();
  EXPECT_EQ(loadingShown, 2);
  // One of the calls came from another thread, yet the hook ran on the thread that ticks.
  EXPECT_EQ(loadingThread, std::this_thread::get_id());

  // Without a hook the queued action does nothing.
  NakamaService::SetShowLoadingNetworkHook(nullptr);
  NakamaService::OnRowAutoRetry(1, gs::Retry{});
  Tick();
  EXPECT_EQ(loadingShown, 2);
}

}  // namespace
