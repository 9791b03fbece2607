// The request executor against the in-process server with injected faults: the attempt and its
// result, the manual retry question and its answers, the shared overlay, session renewal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/request_road_fixture.hpp"
#include "services/device/reachability.hpp"
#include "support/game/navigation_probe.hpp"
#include "support/log_capture.hpp"
#include "net/nakama_service.hpp"
#include "net/network_environment.hpp"
#include "net/network_request_execute.hpp"
#include "net/realtime/network_service.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "net/response_data.hpp"
#include "net/response_error_type.hpp"
#include "net/network_api.hpp"

namespace {

namespace gs = lv::services::gameserver;
using Lumaville::eNetworkApi;
using Lumaville::NakamaService;
using Lumaville::NetworkRequestExecute;
using Lumaville::NetworkService;
using Lumaville::NavigatorState;
using Lumaville::SceneNavigator;
using Lumaville::ResponseData;
using Lumaville::ResponseErrorType;
using Lumaville::NetworkEnvironment;

class NetworkRequestExecuteTest : public lv::test::RequestRoadFixture {
 protected:
  // One account read under the row of GetAccountAsync (no automatic retry, manual retry).
  lv::engine::Task<ResponseData<gs::Account>> ReadAccount(eNetworkApi api = eNetworkApi::GetAccountAsync) {
    // The lambda takes its own shared pointer, so the client lives as long as the request
    // function, which is kept after this method returns and is called again for a manual retry.
    std::shared_ptr<gs::Client> c = client;
    NetworkRequestExecute::RequestFunction<gs::Account> request =
        [c](NetworkRequestExecute::RetryConfigurationPtr retry) {
          // The session is looked up at each call instead of being captured, so a retry after a
          // renewal uses the current one. value() throws when no session is set.
          return c->GetAccountAsync(NetworkService::CurrentSession().value(), std::move(retry));
        };
    return Executor().ExecuteWithResult<gs::Account>(std::move(request), NakamaService::GetApiConfig(api),
                                                     "LoadAccount");
  }
};

TEST_F(NetworkRequestExecuteTest, ASucceedingRequestYieldsItsValueAndHidesTheOverlay) {
  std::vector<bool> overlay;
  NavigatorState::SetOverlayPresenter([&overlay](bool shown) { overlay.push_back(shown); });
  auto task = ReadAccount();
  ASSERT_TRUE(Drive(task));
  const auto data = task.GetResult();
  EXPECT_TRUE(data.Success);
  EXPECT_EQ(data.ResponseErrorType, ResponseErrorType::None);
  EXPECT_EQ(data.Result.User.Id, session.UserId);
  // Exactly one show and one hide are expected; a repeated call to the presenter would fail the
  // comparison.
  EXPECT_EQ(overlay, (std::vector<bool>{true, false}));
  EXPECT_EQ(NavigatorState::AlertPopup().ShowCount(), 0u);
}

TEST_F(NetworkRequestExecuteTest, ARetryableFailureAsksAndCancelEndsWithTheFirstType) {
  gs::Fault fault;
  fault.kind = gs::FaultKind::TimeOut;
  server.InjectFault(gs::operation::GetAccount, fault);
  auto task = ReadAccount();
  // This stops with the request still unfinished: the task waits for the player's answer, so a
  // plain Drive would not complete it.
  ASSERT_TRUE(DriveUntilPopup(task));
  EXPECT_FALSE(NavigatorState::AlertPopup().IsCloseVisible());
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "[network_request_ask_to_retry]");
  ASSERT_TRUE(NavigatorState::CancelPopup());
  ASSERT_TRUE(Drive(task));
  const auto data = task.GetResult();
  EXPECT_FALSE(data.Success);
  // A time-out is reported as TaskCanceled. The type comes from the failed attempt, and refusing
  // the retry does not replace it. The single request counted below shows that the refusal sends
  // nothing more.
  EXPECT_EQ(data.ResponseErrorType, ResponseErrorType::TaskCanceled);
  EXPECT_EQ(server.RequestCount(gs::operation::GetAccount), 1);
  EXPECT_FALSE(NavigatorState::IsClearOverlayNetworkShown());
}

// The times value is the number of calls that fail before the server answers normally. The tests
// pass -1 where no attempt may succeed.
gs::Fault Fault(gs::FaultKind kind, int times = 1) {
  gs::Fault fault;
  fault.kind = kind;
  fault.times = times;
  return fault;
}

// ---- automatic retries

TEST_F(NetworkRequestExecuteTest, ARowsAutomaticRetriesAreCountedAndWaitTheJitteredDelays) {
  server.RegisterRpc("config", [](const gs::RpcContext&, const std::string&) {
    return std::string(R"({"ok":true})");
  });
  // RpcConfig: 2 automatic retries. Two transient failures, then the answer.
  server.InjectFault(gs::RpcOperation("config"), Fault(gs::FaultKind::ServerError, 2));
  // Drawing from the same seed repeats the random numbers the retries will use, so the exact
  // delays are known in advance. The draws must be made in the order of the retries: the first for
  // the 300 ms backoff, the second for the doubled one of 600 ms.
  auto draws = gs::SeededRandomSource(kSeed);
  const std::int64_t first = gs::FullJitter(300, draws());
  const std::int64_t second = gs::FullJitter(600, draws());
  const double start = clock_->Seconds();
  auto task = Lumaville::NetworkService::nakamaService().RpcAsync(eNetworkApi::RpcConfig, "");
  ASSERT_TRUE(Drive(task));
  const double waited = clock_->Seconds() - start;
  const auto data = task.GetResult();
  EXPECT_TRUE(data.Success);
  ASSERT_TRUE(data.Result.has_value());
  EXPECT_EQ(data.Result->Payload, R"({"ok":true})");
  // Two failed attempts and the one that answers make three requests.
  EXPECT_EQ(server.RequestCount(gs::RpcOperation("config")), 3);
  // The clock counts in seconds and the delays are in milliseconds. Only a lower bound is checked,
  // because frames add time on top of the two delays.
  EXPECT_GE(waited * 1000.0, static_cast<double>(first + second));
  // The rows' listener raised the loading panel; it went with the request.
  EXPECT_GE(NavigatorState::LoadingShowCount(), 1u);
  EXPECT_FALSE(NavigatorState::IsLoadingShown());
  EXPECT_EQ(NavigatorState::AlertPopup().ShowCount(), 0u);
}

TEST_F(NetworkRequestExecuteTest, AKindWithoutARowRunsUnderTheGlobalRetriesAndLogsEach) {
  // The failure never wears off, so the number of requests shows the retry limit itself: one
  // attempt and two retries.
  server.InjectFault(gs::operation::ListFriends, Fault(gs::FaultKind::ServerError, -1));
  auto draws = gs::SeededRandomSource(kSeed);
  const std::int64_t first = gs::FullJitter(300, draws());
  const std::int64_t second = gs::FullJitter(600, draws());
  lv::test::LogCapture log;
  auto task = Lumaville::NetworkService::nakamaService().GetFriendsList(100, std::nullopt);
  ASSERT_TRUE(Drive(task));
  // The failure does not reach the caller as an exception. It gets an empty list, the same as for
  // a player without friends.
  EXPECT_TRUE(task.GetResult().empty());
  EXPECT_EQ(server.RequestCount(gs::operation::ListFriends), 3);
  EXPECT_TRUE(log.Contains("about to retry count <1>, ExponentialBackoff <300>, JitterBackoff <" +
                           std::to_string(first) + ">"));
  EXPECT_TRUE(log.Contains("about to retry count <2>, ExponentialBackoff <600>, JitterBackoff <" +
                           std::to_string(second) + ">"));
  EXPECT_EQ(log.Count("about to retry count"), 2);
  // Spent retries: the restart popup, never a question (the kind allows no manual retry anyway).
  EXPECT_EQ(NavigatorState::AlertPopup().ShowCount(), 1u);
  EXPECT_EQ(Lumaville::MainGameMessageState::CurrentMessage(), Lumaville::MainGameMessage::Error);
  EXPECT_TRUE(log.Contains("errorType: ExceededMaxRetry"));
}

// ---- the manual retry

struct ManualRow {
  const char* name;
  int failures;          // time-outs of get_account before it answers
  bool answerOk;         // the player's answer
  // The connection is cut while the question is open, so the first attempt still runs online and
  // only the check after the confirmation fails.
  bool offlineAtCheck;   // the connection check fails
  bool success;
  ResponseErrorType type;
  int requests;
  std::uint64_t popups;  // alert contents shown
};

TEST_F(NetworkRequestExecuteTest, TheManualRetryRoad) {
  // With two time-outs the first attempt raises the question, the confirmed retry fails as well,
  // and the request ends there with 2 requests and 1 popup. When the connection check fails the
  // second request is never sent, so 1 request stands against 2 popups: the question and the alert
  // about the connection.
  const ManualRow rows[] = {
      {"ok, the retry succeeds", 1, true, false, true, ResponseErrorType::None, 2, 1},
      {"ok, the retry fails: its own class, no second question", 2, true, false, false,
       ResponseErrorType::TaskCanceled, 2, 1},
      {"cancel", 1, false, false, false, ResponseErrorType::TaskCanceled, 1, 1},
      {"ok, but the connection check fails", 1, true, true, false,
       ResponseErrorType::TaskCanceled, 1, 2},
  };
  auto reachability = std::make_shared<lv::services::device::LocalReachability>();
  for (const ManualRow& row : rows) {
    SCOPED_TRACE(row.name);
    // The expected popups and requests are counts for one row alone, so the hooks, faults and
    // request log are reset before each. The shared reachability is then installed again and set
    // back to a working connection.
    ResetHooks();
    NetworkEnvironment::SetReachability(reachability);
    reachability->Set(lv::services::device::NetworkReachability::ViaLAN);
    server.ClearFaults();
    server.ClearRequestLog();
    server.InjectFault(gs::operation::GetAccount, Fault(gs::FaultKind::TimeOut, row.failures));
    auto task = ReadAccount();
    ASSERT_TRUE(DriveUntilPopup(task));
    if (row.offlineAtCheck) reachability->Set(lv::services::device::NetworkReachability::NotReachable);
    ASSERT_TRUE(row.answerOk ? NavigatorState::ConfirmPopup() : NavigatorState::CancelPopup());
    ASSERT_TRUE(Drive(task));
    const auto data = task.GetResult();
    EXPECT_EQ(data.Success, row.success);
    EXPECT_EQ(data.ResponseErrorType, row.type);
    if (row.success) {
      EXPECT_EQ(data.Result.User.Id, session.UserId);
    }
    EXPECT_EQ(server.RequestCount(gs::operation::GetAccount), row.requests);
    EXPECT_EQ(NavigatorState::AlertPopup().ShowCount(), row.popups);
    EXPECT_FALSE(NavigatorState::IsLoadingShown());
    EXPECT_FALSE(NavigatorState::IsClearOverlayNetworkShown());
    // The missing connection is flagged only by the check that follows a confirmation. The
    // time-out alone does not set it.
    EXPECT_EQ(NetworkService::IsShowNoInternet(), row.offlineAtCheck);
  }
}

TEST_F(NetworkRequestExecuteTest, TheManualRetryWaitsAndShowsTheLoadingPanel) {
  std::vector<std::pair<bool, double>> loading;  // (shown, virtual time)
  NavigatorState::SetLoadingPresenter(
      [this, &loading](bool shown) { loading.emplace_back(shown, clock_->Seconds()); });
  server.InjectFault(gs::operation::GetAccount, Fault(gs::FaultKind::TimeOut, 1));
  auto task = ReadAccount();
  ASSERT_TRUE(DriveUntilPopup(task));
  // The time is taken before the answer, so the difference measured below covers the whole pause
  // between the confirmation and the panel.
  const double answeredAt = clock_->Seconds();
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  ASSERT_TRUE(Drive(task));
  EXPECT_TRUE(task.GetResult().Success);
  // Two entries in all mean that the first attempt did not raise the panel: it appears only for
  // the confirmed retry and goes once at the end.
  ASSERT_EQ(loading.size(), 2u);
  EXPECT_TRUE(loading[0].first);
  EXPECT_GE(loading[0].second - answeredAt, 0.3);  // after the 300 ms pause
  EXPECT_FALSE(loading[1].first);                  // and hidden at the end
  EXPECT_FALSE(NavigatorState::IsLoadingShown());
}

TEST_F(NetworkRequestExecuteTest, AKindWithoutManualRetryNeverAsks) {
  server.InjectFault(gs::operation::GetAccount, Fault(gs::FaultKind::TimeOut, 1));
  // The account read still runs and times out, but under rules that allow no manual retry. The
  // error type equals that of a refused question, so the popup count of 0 is what tells the two
  // apart.
  auto task = ReadAccount(eNetworkApi::UpdateAccountAsync);  // no row
  ASSERT_TRUE(Drive(task));
  EXPECT_EQ(task.GetResult().ResponseErrorType, ResponseErrorType::TaskCanceled);
  EXPECT_EQ(NavigatorState::AlertPopup().ShowCount(), 0u);
  EXPECT_EQ(server.RequestCount(gs::operation::GetAccount), 1);
}

// ---- a question nobody can answer

TEST_F(NetworkRequestExecuteTest, AQuestionThatCannotBeShownCompletesAsCancel) {
  // With the game already in its error state the navigator does not show the question. This has to
  // be set before the request fails.
  Lumaville::MainGameMessageState::SendMainGameMessage(Lumaville::MainGameMessage::Error);
  server.InjectFault(gs::operation::GetAccount, Fault(gs::FaultKind::TimeOut, 1));
  lv::test::LogCapture log;
  auto task = ReadAccount();
  // Nobody answers here, so the task can end only if the executor completes the question itself.
  // Otherwise it would wait for good.
  ASSERT_TRUE(Drive(task));
  const auto data = task.GetResult();
  EXPECT_FALSE(data.Success);
  EXPECT_EQ(data.ResponseErrorType, ResponseErrorType::TaskCanceled);
  EXPECT_EQ(NavigatorState::AlertPopup().ShowCount(), 0u);
  EXPECT_EQ(server.RequestCount(gs::operation::GetAccount), 1);
  EXPECT_TRUE(log.Contains("The retry question cannot be shown"));
  EXPECT_FALSE(NavigatorState::IsClearOverlayNetworkShown());
}

TEST_F(NetworkRequestExecuteTest, AQuestionReplacedByAnotherPopupCompletesAsCancel) {
  server.InjectFault(gs::operation::GetAccount, Fault(gs::FaultKind::TimeOut, 1));
  auto task = ReadAccount();
  ASSERT_TRUE(DriveUntilPopup(task));
  // The navigator has one alert, so this message takes the question's place and nobody can answer
  // the question any more. It must then count as refused.
  NavigatorState::ShowMessagePopup("another popup", nullptr);
  ASSERT_TRUE(Drive(task));
  EXPECT_EQ(task.GetResult().ResponseErrorType, ResponseErrorType::TaskCanceled);
  // The abandoned question must not hide the popup that replaced it while it finishes.
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "another popup");
  EXPECT_EQ(server.RequestCount(gs::operation::GetAccount), 1);
}

// ---- shared state between executions

TEST_F(NetworkRequestExecuteTest, TheOverlayIsOneSwitchTheFirstToEndHidesIt) {
  // The single time-out is used up by the first read, so the second one, started while the
  // question is open, succeeds at once.
  server.InjectFault(gs::operation::GetAccount, Fault(gs::FaultKind::TimeOut, 1));
  auto waiting = ReadAccount();
  ASSERT_TRUE(DriveUntilPopup(waiting));
  auto quick = ReadAccount();
  ASSERT_TRUE(Drive(quick));
  EXPECT_TRUE(quick.GetResult().Success);
  EXPECT_FALSE(waiting.IsCompleted());
  // The overlay has no count of its users. The quick request hides it although the other is still
  // waiting, so the overlay being hidden does not prove that all requests have ended.
  EXPECT_FALSE(NavigatorState::IsClearOverlayNetworkShown());
  // The waiting request is answered so that it does not outlive the test.
  ASSERT_TRUE(NavigatorState::CancelPopup());
  ASSERT_TRUE(Drive(waiting));
}

// The shared pointers are taken by value because a coroutine keeps its parameters in its own
// frame, so the gate and the counter stay valid across the wait. The gate lets a test hold a
// renewal open as long as it needs.
lv::engine::Task<NetworkService::RestoreResult> AwaitRestore(
    std::shared_ptr<lv::engine::CompletionSource<bool>> gate, std::shared_ptr<int> calls) {
  ++*calls;
  const bool ok = co_await gate->GetTask();
  co_return NetworkService::RestoreResult(ok, Lumaville::ErrorResponse());
}

TEST_F(NetworkRequestExecuteTest, OneSessionRenewalAtATime) {
  bool expired = true;
  NetworkRequestExecute::SetRefreshExpiredTest([&expired] { return expired; });
  auto gate = std::make_shared<lv::engine::CompletionSource<bool>>();
  auto calls = std::make_shared<int>(0);
  NetworkService::SetSessionRestorer([gate, calls] { return AwaitRestore(gate, calls); });
  auto first = Executor().HandleRefreshExpired();
  // This call finds a renewal running. It waits for that one instead of starting its own, which is
  // why the counter stays at 1.
  auto second = Executor().HandleRefreshExpired();
  Ticks(3);
  EXPECT_TRUE(Executor().IsRestoringRefreshToken());
  EXPECT_EQ(*calls, 1);
  // The flag is cleared before the gate opens, because the waiting call runs the expiry test again
  // as soon as the renewal ends. With the flag still set it would read the session as expired.
  expired = false;
  gate->TrySetResult(true);
  ASSERT_TRUE(RunUntilCompleted(first));
  ASSERT_TRUE(RunUntilCompleted(second));
  // The two answers mean different things: the first is the outcome of the renewal, true from the
  // gate, while the second is the expiry test, now false. A false from a call that only waited is
  // therefore not a failed renewal.
  EXPECT_TRUE(first.GetResult());
  EXPECT_FALSE(second.GetResult());  // the test as it is once the renewal ended
  EXPECT_EQ(*calls, 1);
  EXPECT_FALSE(Executor().IsRestoringRefreshToken());
}

lv::engine::Task<NetworkService::RestoreResult> FailRestore() {
  // The wait of one frame makes the exception come from a resumed coroutine, not from the call
  // that starts the renewal.
  co_await lv::engine::NextFrame();
  throw std::runtime_error("restore broke");
}

TEST_F(NetworkRequestExecuteTest, AFailingRenewalReachesTheCallerAfterTheOverlayHides) {
  NetworkRequestExecute::SetRefreshExpiredTest([] { return true; });
  NetworkService::SetSessionRestorer(&FailRestore);
  server.InjectFault(gs::operation::GetAccount, Fault(gs::FaultKind::TimeOut, 1));
  auto task = ReadAccount();
  ASSERT_TRUE(DriveUntilPopup(task));
  // The first attempt does not touch the failing restorer. It runs only after the confirmation,
  // when the executor renews the expired session before sending the request again.
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  ASSERT_TRUE(Drive(task));
  // This exception is not turned into an error type in the response as a time-out is. It leaves
  // through GetResult, so a caller has to be ready for both.
  EXPECT_THROW(task.GetResult(), std::runtime_error);
  EXPECT_FALSE(NavigatorState::IsClearOverlayNetworkShown());
  // The marker must go down on a throw as well. Left set, it would make later calls wait for a
  // renewal that has already ended.
  EXPECT_FALSE(Executor().IsRestoringRefreshToken());
}

TEST_F(NetworkRequestExecuteTest, WithoutARestorerTheRenewalFailsCleanly) {
  NetworkRequestExecute::SetRefreshExpiredTest([] { return true; });
  lv::test::LogCapture log;
  auto task = Executor().HandleRefreshExpired();
  ASSERT_TRUE(RunUntilCompleted(task));
  // Having nothing to renew with gives false and a log entry, not an exception.
  EXPECT_FALSE(task.GetResult());
  EXPECT_TRUE(log.Contains("No session restore is installed"));
  // The default refresh test: nothing expired while the session's refresh token is valid.
  NetworkRequestExecute::SetRefreshExpiredTest(nullptr);
  EXPECT_FALSE(NetworkRequestExecute::IsRefreshExpired());
  // Without a session there is no refresh token to expire, so the default test answers false here
  // too. It does not tell whether the player is signed in.
  NetworkService::SetSession(std::nullopt);
  EXPECT_FALSE(NetworkRequestExecute::IsRefreshExpired());
}

// ---- the overloads

lv::engine::Task<void> CancelledCall() {
  // The cancellation is thrown after one frame, so the executor meets it while awaiting the call
  // and not while starting it.
  co_await lv::engine::NextFrame();
  throw gs::TaskCanceledException();
}

lv::engine::Task<int> CancelledValue() {
  co_await lv::engine::NextFrame();
  throw gs::TaskCanceledException();
}

TEST_F(NetworkRequestExecuteTest, AnIgnoredCancellationIsSuccessWithoutAValue) {
  // This row treats a cancellation as acceptable, unlike the account read above, where the same
  // exception type ends as an error.
  const auto row = NakamaService::GetApiConfig(eNetworkApi::RpcMailDelete);
  // The std::function type is spelled out so that the overload for a call without a value is
  // chosen. The form below names int as its result instead.
  auto flag = Executor().Execute(std::function<lv::engine::Task<void>()>(&CancelledCall), row,
                                 "mail_delete : {}");
  ASSERT_TRUE(RunUntilCompleted(flag));
  EXPECT_TRUE(flag.GetResult());
  auto value = Executor().Execute<int>(std::function<lv::engine::Task<int>()>(&CancelledValue), row,
                                       "mail_delete : {}");
  ASSERT_TRUE(RunUntilCompleted(value));
  // The result is a value-initialized int. A caller of this overload cannot tell an ignored
  // cancellation from a call that really returned 0.
  EXPECT_EQ(value.GetResult(), 0);
  EXPECT_EQ(NavigatorState::AlertPopup().ShowCount(), 0u);
}

TEST_F(NetworkRequestExecuteTest, TheSessionFormGivesTheSessionOrNothing) {
  std::shared_ptr<gs::Client> c = client;
  NetworkRequestExecute::RequestFunction<gs::Session> authenticate =
      [c](NetworkRequestExecute::RetryConfigurationPtr retry) {
        // The custom id belongs to the fixture's own account, so signing in again gives a session
        // with the same user id and not a new player.
        return c->AuthenticateCustomAsync("custom-road", std::nullopt, true, {}, std::string(), std::move(retry));
      };
  auto signedIn = Executor().ExecuteSession(authenticate, NakamaService::GetApiConfig(eNetworkApi::AuthenticateCustomAsync));
  // The request function is passed as an lvalue and so stays usable for the second, failing
  // sign-in.
  ASSERT_TRUE(Drive(signedIn));
  const std::optional<gs::Session> renewed = signedIn.GetResult();
  ASSERT_TRUE(renewed.has_value());
  EXPECT_EQ(renewed->UserId, session.UserId);

  server.InjectFault(gs::operation::AuthenticateCustom, Fault(gs::FaultKind::TimeOut, 1));
  auto failed = Executor().ExecuteSession(authenticate, NakamaService::GetApiConfig(eNetworkApi::AuthenticateCustomAsync));
  // Drive completes this without an answer from the player, and the time-out shows up only as a
  // missing session. This form does not give the caller an error type.
  ASSERT_TRUE(Drive(failed));
  EXPECT_FALSE(failed.GetResult().has_value());
}

}  // namespace

namespace {

// The retry question is the navigator's one alert: however it is answered, nothing stays behind
// to hold the node open.
TEST_F(NetworkRequestExecuteTest, TheRetryQuestionAnsweredThroughAnyRoadLetsTheNodeClose) {
  struct Road {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. One with captures
    // would not convert to it.
    bool (*answer)();
    bool success;
  };
  const Road roads[] = {
      {"confirm", [] { return NavigatorState::ConfirmPopup(); }, true},
      {"cancel", [] { return NavigatorState::CancelPopup(); }, false},
      {"hidden from the code", [] {
         // Hiding from the code is not a choice by the player, but the waiting request must still
         // end, and it ends as a refusal. The true only satisfies the assertion on the answer,
         // which the other roads fill with the navigator's own result.
         NavigatorState::HideAlertPopup();
         return true;
       },
       false},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    // Each road starts with clean hooks and one time-out of its own, so no popup or fault from the
    // previous road can decide its outcome.
    ResetHooks();
    server.ClearFaults();
    server.InjectFault(gs::operation::GetAccount, Fault(gs::FaultKind::TimeOut, 1));
    lv::test::NavigationProbe navigation;
    Lumaville::NavigationHooks::OpenNode("Bag");
    auto task = ReadAccount();
    ASSERT_TRUE(DriveUntilPopup(task));
    // This close is expected to be refused: while the question is open, "Bag" has to stay the
    // current node.
    Lumaville::NavigationHooks::CloseCurrentNode();
    ASSERT_EQ(navigation.CurrentNode(), "Bag") << "the question holds the node";
    ASSERT_TRUE(road.answer());
    ASSERT_TRUE(Drive(task));
    EXPECT_EQ(task.GetResult().Success, road.success);
    EXPECT_FALSE(NavigatorState::IsPopupShowing());
    // The same call as before the answer now goes through and leads back to "Base". A question
    // that left its hold behind would keep "Bag" open here.
    Lumaville::NavigationHooks::CloseCurrentNode();
    EXPECT_EQ(navigation.CurrentNode(), "Base");
  }
}

}  // namespace
