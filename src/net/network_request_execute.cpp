/*
 * Runs a game-server request under the network overlay and turns its failure into a success flag
 * and an error type. _Execute brackets its attempts with BeginExecution and EndExecution and hands
 * a failed attempt to OnAttemptFailed, which classifies it, may ask the player, and returns a
 * state whose retryNow restarts the loop. That state travels by value, while the renewal flag, the
 * refused-session listener and the error handler are shared by the executions of one executor. The
 * flags are plain variables without locks, so the executions belong on the main thread; the two
 * socket entry points only queue work for it.
 */
#include "net/network_request_execute.hpp"

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <utility>

#include "base/format.hpp"
#include "base/json/document.hpp"
#include "core/navigation_hooks.hpp"
#include "data/json_conventions.hpp"
#include "engine/debug.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "net/network_environment.hpp"
#include "net/realtime/network_service.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

using lv::engine::Debug;

// A function-local static is built on first use, so the order in which static objects start up
// does not matter. The reference lets the setter replace the test for every executor of the
// process.
NetworkRequestExecute::RefreshExpiredTest& RefreshTestSlot() {
  static NetworkRequestExecute::RefreshExpiredTest test;
  return test;
}

std::string_view Flag(bool value) { return value ? "True" : "False"; }

// The answer to one retry question.
struct RetryAnswer {
  // Kept apart from the wish so that three outcomes can be told: confirm sets both flags, cancel
  // sets this one alone, and a popup that vanished leaves both false.
  bool playerAnswered = false;
  bool playerWantsRetry = false;
};

}  // namespace

NetworkRequestExecute::NetworkRequestExecute()
    : errorHandler_(std::make_shared<NetworkResponseErrorHandler>()) {
  std::random_device device;
  // Two draws make one 64-bit number. Printed as 16 zero-padded hex digits plus the terminator it
  // needs 17 of the 20 bytes below, so the prefix has a fixed length.
  const std::uint64_t high = (static_cast<std::uint64_t>(device()) << 32) | device();
  char prefix[20];
  std::snprintf(prefix, sizeof prefix, "%016llx", static_cast<unsigned long long>(high));
  requestIdPrefix_ = prefix;
}

std::string NetworkRequestExecute::NewRequestId() {
  // The counter is raised before use: with the prefix 00000000000000ff the first id is
  // 00000000000000ff-1 and the second ends in -2.
  return requestIdPrefix_ + "-" + std::to_string(++requestIdCounter_);
}

// ---- the void forms

lv::engine::Task<bool> NetworkRequestExecute::AwaitVoid(RequestFunction<void> request,
                                                        RetryConfigurationPtr retry) {
  // The bool exists because _Execute stores a result of type T, which void cannot be. The request
  // is a by-value parameter, so the coroutine frame owns it until the call ends.
  co_await request(std::move(retry));
  co_return true;
}

lv::engine::Task<bool> NetworkRequestExecute::AwaitVoidNoRetry(std::function<Task<void>()> request) {
  co_await request();
  co_return true;
}

lv::engine::Task<bool> NetworkRequestExecute::Execute(std::function<Task<void>()> request,
                                                      ApiRequestConfig apiConfig,
                                                      std::string debugSource) {
  // The retry configuration is dropped here because this kind of request has no parameter for it,
  // so the row's automatic retries do not reach the call. The manual retry still works, since the
  // lambda keeps the request and can be called again.
  RequestFunction<bool> wrapped = [request = std::move(request)](RetryConfigurationPtr) {
    return AwaitVoidNoRetry(request);
  };
  ResponseData<bool> data =
      co_await _Execute<bool>(std::move(wrapped), std::move(apiConfig), std::move(debugSource));
  // Success is read and not Result: for an ignored cancellation Result is still false while
  // Success is true.
  co_return data.Success;
}

lv::engine::Task<bool> NetworkRequestExecute::Execute(RequestFunction<void> request,
                                                      ApiRequestConfig apiConfig,
                                                      std::string debugSource) {
  RequestFunction<bool> wrapped = [request = std::move(request)](RetryConfigurationPtr retry) {
    return AwaitVoid(request, std::move(retry));
  };
  ResponseData<bool> data =
      co_await _Execute<bool>(std::move(wrapped), std::move(apiConfig), std::move(debugSource));
  co_return data.Success;
}

lv::engine::Task<std::optional<NetworkRequestExecute::Session>>
NetworkRequestExecute::ExecuteSession(RequestFunction<Session> request, ApiRequestConfig apiConfig,
                                      std::string debugSource) {
  ResponseData<Session> data =
      co_await _Execute<Session>(std::move(request), std::move(apiConfig), std::move(debugSource));
  // Both tests are needed. An ignored cancellation comes back with Success true but carries
  // ExceptionIgnore and only a default session, which must not be handed out as a real one.
  if (!data.Success || data.ResponseErrorType != ResponseErrorType::None) co_return std::nullopt;
  co_return std::optional<Session>(std::move(data.Result));
}

// ---- one execution

NetworkRequestExecute::ExecutionState NetworkRequestExecute::BeginExecution(
    const ApiRequestConfig& apiConfig) {
  // Each call needs exactly one EndExecution, which _Execute makes on its success, failure and
  // exception exits; a missing one would leave the overlay up.
  NavigatorState::ShowClearOverlayNetwork();
  ExecutionState state;
  state.noMoreRetry = !apiConfig.hasManualRetry;
  // Only a change of this count matters later: 4 now and 5 at the end means that a loading panel
  // was raised in between and has to be hidden.
  state.loadingShowsAtStart = NavigatorState::LoadingShowCount();
  state.restartEpoch = NavigationHooks::CurrentRestartProgress().epoch;
  return state;
}

void NetworkRequestExecute::EndExecution(const ExecutionState& state) {
  // The loading panel goes when this execution made the manual retry, or when the row's automatic
  // retries showed it meanwhile: it must not outlive the request that raised it.
  if (state.isRetrying || NavigatorState::LoadingShowCount() != state.loadingShowsAtStart) {
    NavigatorState::HideLoading();
  }
  NavigatorState::HideClearOverlayNetwork();
}

lv::engine::Task<NetworkRequestExecute::ExecutionState> NetworkRequestExecute::OnAttemptFailed(
    std::exception_ptr failure, ExecutionState state, ApiRequestConfig apiConfig,
    std::string source) {
  // The state is a copy, so if a later step throws, the caller still holds the state from before
  // this failure and closes the execution with it.
  const FailureDescription description = FailureDescription::Of(failure);
  // A request of the game before a restart (or during one) fails for a player who has already
  // seen the popup that sent the game back, and whom the title may now be asking to sign in: its
  // failure shows nothing more and asks nothing.
  const NavigationHooks::RestartProgress restart = NavigationHooks::CurrentRestartProgress();
  // Either condition is enough: a restart may be running while the epoch is still the same, or be
  // finished, as when the request began at epoch 3 and fails at epoch 4.
  const bool earlierGame = restart.restarting || restart.epoch != state.restartEpoch;
  // Tested first, so such a cancellation reaches neither classifier: it shows no error popup, and
  // on a first attempt the type stays None.
  if (description.isTaskCanceled && description.message.empty()) {
    // A cancellation without a message keeps the type it had and may still be retried.
    state.success = false;
  } else if (earlierGame) {
    state.errorType = errorHandler_->OnCatchExceptionOfEarlierGame(failure, source, apiConfig.api);
    // ExceptionIgnore is the one type that counts as success, here and in the branch below; the
    // result value still stays at its default.
    state.success = state.errorType == ResponseErrorType::ExceptionIgnore;
  } else {
    state.errorType = errorHandler_->OnCatchException(failure, source, apiConfig.api);
    state.success = state.errorType == ResponseErrorType::ExceptionIgnore;
    // The flag is only ever raised, never lowered: a row without manual retry stays final even
    // when the error type is retryable.
    state.noMoreRetry = state.noMoreRetry || !IsRetryable(state.errorType);
    if (NetworkResponseErrorHandler::IsAuthTokenRefused(description) && sessionRefused_) {
      // The call goes through a copy because the listener may itself install another one, which
      // would destroy the function object while it runs.
      std::function<void()> listener = sessionRefused_;
      listener();
    }
  }
  // Repeated outside the branches because the empty cancellation above skips the earlier-game
  // branch, and it must not raise a question after a restart either.
  state.noMoreRetry = state.noMoreRetry || earlierGame;
  const std::string line =
      NetworkEnvironment::Redact(lv::Format(kFailureLogFormat, ResponseErrorTypeName(state.errorType),
                                            description.fullText) +
                                 lv::Format("success: {0}", Flag(state.success)) +
                                 lv::Format("noMoreRetry: {0}", Flag(state.noMoreRetry)));
  Debug::LogError(line);
  NetworkEnvironment::ReportLine(line);
  // retryNow is still false on this return and on the two below, and that is what ends the loop in
  // _Execute.
  if (state.noMoreRetry) co_return state;

  const bool wantsRetry = co_await AskPlayerToRetry();
  if (!wantsRetry) co_return state;
  const bool online = co_await NetworkService::EnsureInternetConnection();
  if (!online) {
    state.noMoreRetry = true;
    co_return state;
  }
  // The outcome does not decide anything: after a failed renewal the request is still sent once
  // more and its own failure is then reported. An exception from the renewal leaves this method.
  const bool renewed = co_await HandleRefreshExpired();
  (void)renewed;
  co_await lv::engine::Delay(kManualRetryPauseMs, true);
  // Set before the second attempt, so that a failure of it stops at the check above and the player
  // is asked at most once per execution. isRetrying stays set, which gives that attempt an empty
  // retry configuration and makes EndExecution hide the loading panel.
  state.noMoreRetry = true;
  state.isRetrying = true;
  state.retryNow = true;
  NavigatorState::ShowLoadingNetwork();
  co_return state;
}

lv::engine::Task<bool> NetworkRequestExecute::AskPlayerToRetry() {
  // Shared with the popup's callbacks, which may live longer than this coroutine; a late press
  // then writes into memory that still exists.
  auto answer = std::make_shared<RetryAnswer>();
  UIAlertPopupData data;
  data.title = LocalizationSystem::GetText("request_failed_unknown_reason");
  data.message = LocalizationSystem::GetText("network_request_ask_to_retry");
  data.confirm = LocalizationSystem::GetText("ok");
  data.OnConfirm = [answer] {
    answer->playerAnswered = true;
    answer->playerWantsRetry = true;
  };
  data.cancel = LocalizationSystem::GetText("cancel");
  data.OnCancel = [answer] { answer->playerAnswered = true; };
  data.canClose = false;
  const NavigatorState::PopupId id = NavigatorState::ShowAlertPopup(std::move(data));
  if (id == 0) {
    // The popup shows nothing in the error state: nobody can answer, so the question is "cancel".
    Debug::LogWarning("[NetworkRequestExecute] The retry question cannot be shown; not retrying");
    co_return false;
  }
  // A plain pointer is enough for the wait, because the shared pointer stays in this coroutine's
  // frame until the wait is over.
  const RetryAnswer* state = answer.get();
  auto settled = [state, id] {
    return state->playerAnswered || !NavigatorState::IsAlertPopupShowing(id);
  };
  co_await lv::engine::WaitUntil(settled);
  // The answer is tested and not the popup's visibility, since a popup that was answered may be
  // gone as well.
  if (!answer->playerAnswered) {
    // Another popup took the question's place (or hid it): it can no longer be answered.
    Debug::LogWarning("[NetworkRequestExecute] The retry question was replaced; not retrying");
    co_return false;
  }
  co_return answer->playerWantsRetry;
}

// ---- session renewal

void NetworkRequestExecute::SetRefreshExpiredTest(RefreshExpiredTest test) {
  RefreshTestSlot() = std::move(test);
}

bool NetworkRequestExecute::IsRefreshExpired() {
  // An installed test decides alone; neither the session nor the clock is then looked at.
  if (auto test = RefreshTestSlot()) return test();
  const auto& session = NetworkService::CurrentSession();
  if (!session) return false;
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  return session->HasRefreshExpired(now);
}

lv::engine::Task<bool> NetworkRequestExecute::HandleRefreshExpired() {
  if (!IsRefreshExpired()) co_return false;
  // There is no suspension between this test and setting the flag below, so two executions on the
  // main thread cannot both start a renewal.
  if (restoringRefreshToken_) {
    // The wait reads the flag through this pointer, so the executor must outlive the executions
    // waiting here.
    const bool* restoring = &restoringRefreshToken_;
    auto cleared = [restoring] { return !*restoring; };
    co_await lv::engine::WaitUntil(cleared);
    co_return IsRefreshExpired();
  }
  restoringRefreshToken_ = true;
  Debug::Log("<color=blue>RestoreSession</color>");
  std::exception_ptr error;
  bool restored = false;
  try {
    NetworkService::RestoreResult result = co_await NetworkService::RestoreSession();
    restored = result.first;
  } catch (...) {
    error = std::current_exception();
  }
  // Cleared on the failing road too, which is why the exception is stored first and rethrown
  // afterwards; otherwise the waiting executions would never go on.
  restoringRefreshToken_ = false;
  if (error) std::rethrow_exception(error);
  co_return restored;
}

// ---- the rest

void NetworkRequestExecute::InitializeJsonConverter() {
  // The data layer's rule: the pattern is read everywhere and written into date-times without an
  // offset only; a date-time with an offset keeps it, so its instant never moves.
  lv::json::DefaultSettings::Instance().write.dateTimeFormat.clear();
  ::Lumaville::InitializeJsonConverter();
}

void NetworkRequestExecute::OnSocketClose() {
  if (NetworkService::IsShowNoInternet()) return;
  (void)lv::engine::MainThreadDispatcher::Enqueue([] {
    // The queued function captures nothing of this object, so it may run after the executor is
    // gone.
    NetworkResponseErrorHandler::ShowGameDisconnectedPopup(std::string(kSocketCloseMessage));
  });
}

void NetworkRequestExecute::OnReceiveSocketError(std::exception_ptr error) {
  // The queued function holds its own share of the handler, which keeps it alive even if the
  // executor is destroyed before the queue reaches it.
  std::shared_ptr<NetworkResponseErrorHandler> handler = errorHandler_;
  (void)lv::engine::MainThreadDispatcher::Enqueue([handler, error] {
    (void)handler->OnCatchException(error, std::string(kSocketErrorSource), eNetworkApi::SocketError);
  });
}

void NetworkRequestExecute::ShowRestartPopupOnError(std::string errorMessage) {
  NetworkResponseErrorHandler::ShowRestartGamePopup(std::move(errorMessage));
}

void NetworkRequestExecute::SetSessionRefusedListener(std::function<void()> listener) {
  sessionRefused_ = std::move(listener);
}

}  // namespace Lumaville
