#pragma once
// NetworkRequestExecute: every game-server call runs through it. It blocks input with the network
// overlay, lets the client make the request row's automatic retries, classifies a failure
// (NetworkResponseErrorHandler), offers the player one manual retry of a retryable failure when the
// row allows it (after a connection check and a session renewal), and hands back the result with a
// success flag and the error type instead of raising.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/tasks.hpp"
#include "net/nakama_service.hpp"
#include "net/network_response_error_handler.hpp"
#include "net/response_data.hpp"
#include "net/response_error_type.hpp"
#include "services/gameserver/client.hpp"
#include "services/gameserver/records.hpp"

namespace Lumaville {

class NetworkRequestExecute {
 public:
  template <class T>
  using Task = lv::engine::Task<T>;
  using ApiRequestConfig = NakamaService::ApiRequestConfig;
  using RetryConfigurationPtr = lv::services::gameserver::RetryConfigurationPtr;
  using Session = lv::services::gameserver::Session;
  // A request: one call of the game-server client with the retry configuration it is given (the
  // row's on the first attempt, none on the manual retry, so the client's global one applies). It
  // is called again for each attempt, so it should read the current session each time.
  template <class T>
  using RequestFunction = std::function<Task<T>(RetryConfigurationPtr retry)>;
  // Whether the current session's refresh token has expired (the test of the session renewal).
  using RefreshExpiredTest = std::function<bool()>;

  static constexpr int kManualRetryPauseMs = 300;
  static constexpr std::string_view kFailureLogFormat = "errorType: {0}, e: {1}";
  static constexpr std::string_view kSocketCloseMessage = "SocketClose";
  static constexpr std::string_view kSocketErrorSource = "OnReceiveSocketError";

  NetworkRequestExecute();
  NetworkRequestExecute(const NetworkRequestExecute&) = delete;
  NetworkRequestExecute& operator=(const NetworkRequestExecute&) = delete;

  // ---- executing. Main thread; never raises for a failed request (an exception of the manual-retry
  // road itself, the connection check or the session renewal, does reach the caller, after the
  // overlay is hidden).
  // A request without a value: Success (true for an ignored cancellation).
  Task<bool> Execute(std::function<Task<void>()> request, ApiRequestConfig apiConfig = {},
                     std::string debugSource = {});
  Task<bool> Execute(RequestFunction<void> request, ApiRequestConfig apiConfig = {},
                     std::string debugSource = {});
  // A request that yields a session: the session, or nothing when the request failed.
  Task<std::optional<Session>> ExecuteSession(RequestFunction<Session> request,
                                              ApiRequestConfig apiConfig,
                                              std::string debugSource = {});
  // A request with a value: Result (T's default on every failure).
  template <class T>
  Task<T> Execute(std::function<Task<T>()> request, ApiRequestConfig apiConfig = {},
                  std::string debugSource = {});
  template <class T>
  Task<T> Execute(RequestFunction<T> request, ApiRequestConfig apiConfig = {},
                  std::string debugSource = {});
  // The whole record.
  template <class T>
  Task<ResponseData<T>> ExecuteWithResult(RequestFunction<T> request, ApiRequestConfig apiConfig,
                                          std::string debugSource = {});

  // ---- session renewal: when the refresh test says the refresh token has expired, the facade's
  // NetworkService::RestoreSession runs (its restorer is installed by the session layer; without one
  // it fails cleanly), one renewal at a time: an execution reaching the renewal while another runs
  // waits for it and yields the refresh test as it is then. Yields the restore's success flag, or
  // false when nothing had expired. A restore that raises clears the flag and the error goes on.
  Task<bool> HandleRefreshExpired();
  bool IsRestoringRefreshToken() const { return restoringRefreshToken_; }
  // The refresh test; an empty function restores the default: the facade's current session has a
  // refresh expiry that the system clock has passed (false without a session). Main thread.
  static void SetRefreshExpiredTest(RefreshExpiredTest test);
  static bool IsRefreshExpired();

  // ---- the rest
  // Installs the process-wide JSON settings of the data layer (InitializeJsonConverter in
  // data/json_conventions.hpp): date-times without offset "yyyy-MM-ddTHH:mm:ss.fffffffZ", those with
  // an offset written with it. Once, from the client set-up, before other threads read JSON.
  void InitializeJsonConverter();
  // Called by the socket layer after the realtime socket closed: unless the facade shows its
  // no-internet popup, queues the disconnected popup ("SocketClose") on the main-thread dispatcher.
  // Safe from any thread.
  void OnSocketClose();
  // The socket's error event: queues the classification of the error (source
  // "OnReceiveSocketError", request code SocketError 2022) on the main-thread dispatcher. Safe from
  // any thread.
  void OnReceiveSocketError(std::exception_ptr error);
  // The restart popup with that message (already localized).
  void ShowRestartPopupOnError(std::string errorMessage);
  // Told when the game server refuses the auth token of the current session, on a request of the
  // game as it is now (the session holder); empty: nobody. Main thread.
  void SetSessionRefusedListener(std::function<void()> listener);

  NetworkResponseErrorHandler& ErrorHandler() { return *errorHandler_; }

  // A new id for one logical request: the caller captures it in its request function, so the
  // automatic retries and the manual retry carry the same one. Unique across runs (a random
  // prefix of this executor, then a counter). Main thread.
  std::string NewRequestId();

  // The state of one execution (public for the templates below).
  struct ExecutionState {
    bool success = false;
    ResponseErrorType errorType = ResponseErrorType::None;
    bool noMoreRetry = false;
    bool isRetrying = false;
    bool retryNow = false;  // set by the failure road: make the manual retry now
    std::uint64_t loadingShowsAtStart = 0;
    // The navigator's restart count when the execution began: a failure at another count, or
    // while a restart runs, is of a game already sent back to the title.
    std::uint64_t restartEpoch = 0;
  };

 private:
  template <class T>
  Task<ResponseData<T>> _Execute(RequestFunction<T> request, ApiRequestConfig apiConfig,
                                 std::string source);
  ExecutionState BeginExecution(const ApiRequestConfig& apiConfig);
  static void EndExecution(const ExecutionState& state);
  // Classifies and logs one failed attempt, asks the player when the failure allows it, and runs the
  // steps before a manual retry; retryNow in the result says whether to try again.
  Task<ExecutionState> OnAttemptFailed(std::exception_ptr failure, ExecutionState state,
                                       ApiRequestConfig apiConfig, std::string source);
  // The retry question; true for "ok". A question that cannot be shown (the error state) or whose
  // content is replaced or hidden before an answer counts as "cancel".
  static Task<bool> AskPlayerToRetry();
  static Task<bool> AwaitVoid(RequestFunction<void> request, RetryConfigurationPtr retry);
  static Task<bool> AwaitVoidNoRetry(std::function<Task<void>()> request);
  template <class T>
  static Task<T> AwaitNoRetry(std::function<Task<T>()> request);

  std::shared_ptr<NetworkResponseErrorHandler> errorHandler_;
  std::function<void()> sessionRefused_;
  bool restoringRefreshToken_ = false;
  std::string requestIdPrefix_;
  std::uint64_t requestIdCounter_ = 0;
};

// ---- templates

template <class T>
lv::engine::Task<T> NetworkRequestExecute::AwaitNoRetry(std::function<Task<T>()> request) {
  T value = co_await request();
  co_return value;
}

template <class T>
lv::engine::Task<T> NetworkRequestExecute::Execute(std::function<Task<T>()> request,
                                                   ApiRequestConfig apiConfig,
                                                   std::string debugSource) {
  RequestFunction<T> wrapped = [request = std::move(request)](RetryConfigurationPtr) {
    return AwaitNoRetry<T>(request);
  };
  ResponseData<T> data =
      co_await _Execute<T>(std::move(wrapped), std::move(apiConfig), std::move(debugSource));
  co_return std::move(data.Result);
}

template <class T>
lv::engine::Task<T> NetworkRequestExecute::Execute(RequestFunction<T> request,
                                                   ApiRequestConfig apiConfig,
                                                   std::string debugSource) {
  ResponseData<T> data =
      co_await _Execute<T>(std::move(request), std::move(apiConfig), std::move(debugSource));
  co_return std::move(data.Result);
}

template <class T>
lv::engine::Task<ResponseData<T>> NetworkRequestExecute::ExecuteWithResult(
    RequestFunction<T> request, ApiRequestConfig apiConfig, std::string debugSource) {
  ResponseData<T> data =
      co_await _Execute<T>(std::move(request), std::move(apiConfig), std::move(debugSource));
  co_return data;
}

template <class T>
lv::engine::Task<ResponseData<T>> NetworkRequestExecute::_Execute(RequestFunction<T> request,
                                                                  ApiRequestConfig apiConfig,
                                                                  std::string source) {
  ExecutionState state = BeginExecution(apiConfig);
  for (;;) {
    std::exception_ptr failure;
    std::optional<T> value;
    try {
      RetryConfigurationPtr retry = state.isRetrying ? RetryConfigurationPtr() : apiConfig.retry;
      Task<T> attempt = request(std::move(retry));
      T result = co_await std::move(attempt);
      value.emplace(std::move(result));
    } catch (...) {
      failure = std::current_exception();
    }
    if (!failure) {
      EndExecution(state);
      ResponseData<T> done;
      done.Result = std::move(*value);
      done.Success = true;
      co_return done;
    }
    std::exception_ptr roadError;
    try {
      ExecutionState next = co_await OnAttemptFailed(failure, state, apiConfig, source);
      state = next;
    } catch (...) {
      roadError = std::current_exception();
    }
    if (roadError) {
      EndExecution(state);
      std::rethrow_exception(roadError);
    }
    if (!state.retryNow) break;
    state.retryNow = false;
  }
  EndExecution(state);
  ResponseData<T> failed;
  failed.Success = state.success;
  failed.ResponseErrorType = state.errorType;
  co_return failed;
}

}  // namespace Lumaville
