/*
 * Runs the blocking calls of a GameServerApi backend as awaitable tasks with a time-out,
 * cancellation and automatic retry. Each public call packs its arguments and the backend pointer
 * into a function, takes a snapshot of the client's settings through Context and hands both to
 * Invoke, or to InvokeVoid when there is no answer. Invoke loops over Attempt, which posts the
 * function to the worker pool and awaits the first outcome; between attempts it waits for a
 * backoff computed from the retry configuration. Since a call works on its snapshot, later changes
 * to the client's settings affect only calls made afterwards. The backend is held by plain pointer
 * and has to outlive the client and every job still running on a worker.
 */
#include "services/gameserver/client.hpp"

#include <algorithm>
#include <exception>
#include <limits>
#include <mutex>
#include <random>
#include <utility>
#include <variant>

#include "base/errors.hpp"
#include "engine/debug.hpp"

namespace lv::services::gameserver {

namespace {

using lv::engine::CancellationRegistration;
using lv::engine::CancellationToken;
using lv::engine::CancellationTokenSource;
using lv::engine::CompletionSource;
using lv::engine::OperationCanceled;
using lv::engine::Scheduler;
using lv::engine::Task;

// The doubling of the backoff stops here, so base * 2^n stays far inside 64 bits.
constexpr int kMaxBackoffDoublings = 30;

// Shared by the time-out, the caller's token and a refused job in Attempt, so an awaiting caller
// sees the same exception type for all three and can't tell them apart by it.
std::exception_ptr Canceled() { return std::make_exception_ptr(TaskCanceledException()); }

// Draws the seed once from the system; the numbers after that come from the seeded generator. The
// first draw is widened to 64 bits before the shift, because shifting a 32-bit unsigned value by
// 32 is undefined. The second draw then fills the low half.
RandomSource SystemRandomSource() {
  std::random_device device;
  std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  return SeededRandomSource(seed);
}

// Gives the wait before retry numRetry, counted from 1, with no jitter yet. A base of 500 ms
// yields 500, 1000 and 2000 for retries 1, 2 and 3; from retry 31 on it stays at 500 * 2^30. The
// cast has to come before the shift, or the doubling would run in 32-bit int and overflow early.
std::int64_t ExponentialBackoff(int baseDelayMs, int numRetry) {
  const int doublings = std::clamp(numRetry - 1, 0, kMaxBackoffDoublings);
  return static_cast<std::int64_t>(baseDelayMs) << doublings;
}

// Computes both delays of one retry: the plain exponential one and the one actually waited for.
// Invoke waits for jitterBackoffMs; the listener receives both values.
Retry NextRetry(const RetryConfiguration& config, int numRetry, const RandomSource& random) {
  Retry retry;
  retry.exponentialBackoffMs = ExponentialBackoff(config.baseDelayMs, numRetry);
  // The draw is taken even when the configuration has no jitter function, so the random sequence
  // advances by one for each retry either way. An empty source counts as a draw of 0.
  const double draw = random ? random() : 0.0;
  const std::int64_t jittered =
      config.jitter ? config.jitter(retry.exponentialBackoffMs, draw) : retry.exponentialBackoffMs;
  // The jitter function comes from the configuration and may return anything, so a negative result
  // becomes a wait of 0 ms. There is no upper bound: a jitter may lengthen the wait beyond the
  // exponential value.
  retry.jitterBackoffMs = std::max<std::int64_t>(jittered, 0);
  return retry;
}

// Runs when a global configuration is set and again at the start of each Invoke, because a
// configuration passed with a single call has had no check before that. Zero is valid in both
// fields: a base of 0 makes the exponential delay 0, and a retry count of 0 allows the first
// attempt only.
void CheckConfiguration(const RetryConfiguration& config) {
  if (config.baseDelayMs < 0) {
    throw lv::ArgumentOutOfRange("the base delay of a retry configuration must not be negative");
  }
  if (config.maxRetries < 0) {
    throw lv::ArgumentOutOfRange("the retry count of a retry configuration must not be negative");
  }
}

// A listener is a hook: its failure is logged and the retry goes on.
void NotifyListener(const RetryConfiguration& config, int numRetry, const Retry& retry) {
  // The listener is optional. It runs inline between the failed attempt and the wait, so a slow
  // listener adds its own time to the delay.
  if (!config.listener) return;
  try {
    config.listener(numRetry, retry);
  } catch (...) {
    lv::engine::Debug::LogException(std::current_exception());
  }
}

// One attempt: the backend call on a worker, its answer handed back to the main thread. The
// time-out and the caller's token fail the attempt with "A task was canceled." while the worker
// still runs; its late answer then finds the source completed and is dropped.
template <class R>
Task<R> Attempt(std::function<R()> call, std::chrono::milliseconds timeout,
                CancellationToken cancellationToken) {
  // The worker's job and the cancel hook hold copies of this source, and the copies stand for one
  // completion. Whoever calls a Try method first decides the outcome; losing that race is normal,
  // which is why the results are discarded with a cast to void.
  CompletionSource<R> answer;
  CancellationTokenSource timer;
  // The clock starts before the job is posted, so time spent queued in the pool counts against the
  // attempt. With a time-out of 5000 ms and 2000 ms in the queue, the backend has 3000 ms left to
  // answer.
  timer.CancelAfter(timeout);
  std::function<void()> cancel = [answer]() mutable { (void)answer.TrySetException(Canceled()); };
  // Both registrations are named locals, so they stay in the coroutine frame across the co_await
  // together with the timer and end with the attempt.
  CancellationRegistration onTimeout = timer.Token().Register(cancel);
  CancellationRegistration onCancel = cancellationToken.Register(cancel);
  // The job may outlive this coroutine, so it owns everything it touches and refers to nothing in
  // the frame. Catching everything keeps a backend exception from escaping on the worker thread
  // and carries it to the awaiting side instead.
  std::function<void()> job = [answer, call = std::move(call)]() mutable {
    try {
      (void)answer.TrySetResult(call());
    } catch (...) {
      (void)answer.TrySetException(std::current_exception());
    }
  };
  // A refused job will never answer. Completing the source here ends the await at once instead of
  // leaving it to run into the time-out.
  if (!Scheduler::Get().Pool().Post(std::move(job))) (void)answer.TrySetException(Canceled());
  R value = co_await answer;
  co_return std::move(value);
}

// A whole call: attempts and automatic retries under the context's configuration.
template <class R>
Task<R> Invoke(std::function<R()> call, Client::CallContext context) {
  // This copy of the shared pointer keeps the configuration alive for the whole call, even if the
  // client is given another one meanwhile. Null means a single attempt whose failure is passed on
  // as it is.
  const RetryConfigurationPtr config = context.retry;
  // The check runs inside the coroutine, so a bad per-call configuration is reported through the
  // task and not thrown by the method that the caller invoked.
  if (config) CheckConfiguration(*config);
  int retries = 0;
  for (;;) {
    // Tested before each attempt, the first included, so a token that is already canceled costs no
    // backend call.
    if (context.cancellationToken.IsCancellationRequested()) throw TaskCanceledException();
    // Carries the error out of the handler below. The language forbids co_await inside a catch
    // block, so the wait before the next attempt has to happen after it.
    std::shared_ptr<const Exception> failure;
    try {
      // The function is passed by copy, since a later attempt needs it again. Each attempt gets
      // the full time-out afresh, so a call with 2 retries may last three time-outs plus two
      // backoff waits.
      R value = co_await Attempt<R>(call, context.timeout, context.cancellationToken);
      co_return std::move(value);
    } catch (const Exception& error) {
      // Without a configuration, or for an error that is not transient, the original exception
      // goes on unchanged. Exceptions of types outside Exception are not caught here at all and
      // end the call too.
      if (!config || !IsTransient(error)) throw;
      // The caught reference is valid only within this handler, so a copy is kept for the final
      // error to carry as its cause.
      failure = error.Clone();
    }
    // The count allows maxRetries further attempts after the first. With maxRetries = 2 the
    // failures of attempts 1 and 2 lead to retries 1 and 2, and the failure of attempt 3 throws
    // here. With maxRetries = 0 the first transient failure already arrives wrapped in this
    // message.
    if (retries >= config->maxRetries) {
      throw Exception(std::string(Client::kExceededMaxRetryMessage), std::move(failure));
    }
    // Incremented before the backoff is computed, so the listener and the delay formula both see
    // the first retry as number 1.
    ++retries;
    // Dereferenced with no test, which relies on the client always holding a random source: the
    // constructor and SetRandomSource both store one.
    const Retry retry = NextRetry(*config, retries, *context.random);
    NotifyListener(*config, retries, retry);
    bool canceled = false;
    try {
      // The caller's token also cuts the wait short. The resulting OperationCanceled is turned
      // into TaskCanceledException, the type that a cancellation during an attempt produces as
      // well.
      co_await lv::engine::Delay(retry.jitterBackoffMs, true, context.cancellationToken);
    } catch (const OperationCanceled&) {
      canceled = true;
    }
    if (canceled) throw TaskCanceledException();
  }
}

// A call without an answer, run as one whose answer is std::monostate.
Task<void> InvokeVoid(std::function<void()> call, Client::CallContext context) {
  // Attempt stores its answer in a variable of type R, which can't be void. The wrapper returns an
  // empty value in its place, so calls with no answer go through the same retry loop.
  std::function<std::monostate()> wrapped = [call = std::move(call)] {
    call();
    return std::monostate();
  };
  co_await Invoke<std::monostate>(std::move(wrapped), std::move(context));
}

}  // namespace

// Spreads the wait evenly over 0 up to, but not including, the exponential backoff, so clients
// that failed together don't all retry together. For a backoff of 1000 ms, a draw of 0.25 gives
// 250 and a draw of 0.9995 gives 999.
std::int64_t FullJitter(std::int64_t exponentialBackoffMs, double random) {
  if (exponentialBackoffMs <= 0) return 0;
  if (!(random > 0)) return 0;  // also NaN
  const double scaled = random * static_cast<double>(exponentialBackoffMs);
  // A draw of 1 or more, infinity included, ends at the largest allowed value; for 1000 ms that is
  // 999. Testing before the cast matters, since converting a double outside the range of the
  // integer type is undefined.
  if (!(scaled < static_cast<double>(exponentialBackoffMs))) return exponentialBackoffMs - 1;
  // For backoffs above 2^53 the conversion to double can round upwards, so the product could still
  // pass the limit by a little; the clamp holds the range in that case as well.
  return std::clamp<std::int64_t>(static_cast<std::int64_t>(scaled), 0, exponentialBackoffMs - 1);
}

// Builds a repeatable source: the same seed gives the same sequence. Copies of the returned
// function share one generator, so they take turns on a single sequence and don't each replay it.
RandomSource SeededRandomSource(std::uint64_t seed) {
  struct State {
    std::mutex mutex;
    std::mt19937_64 engine;
  };
  // The state sits behind a shared pointer because std::function needs a copyable target and a
  // mutex can't be copied.
  auto state = std::make_shared<State>();
  state->engine.seed(seed);
  return [state] {
    // Each draw changes the generator, so the lock lets calls running on different threads use the
    // same source.
    std::lock_guard lock(state->mutex);
    return std::generate_canonical<double, 53>(state->engine);
  };
}

// ---- Client

Client::Client(std::string scheme, std::string host, int port, std::string serverKey,
               GameServerApi& backend)
    : scheme_(std::move(scheme)),
      host_(std::move(host)),
      port_(port),
      serverKey_(std::move(serverKey)),
      backend_(&backend),
      random_(std::make_shared<RandomSource>(SystemRandomSource())) {
  // The parameters have been moved from by now, so the checks read the members. The comparison is
  // exact: "HTTPS" in capitals is refused.
  if (scheme_ != "http" && scheme_ != "https") {
    throw lv::ArgumentError("the scheme of the game server must be \"http\" or \"https\", not \"" +
                            scheme_ + "\"");
  }
  if (host_.empty()) throw lv::ArgumentError("the host of the game server is empty");
  // Port 0 is refused as well; there is no default port here.
  if (port_ < 1 || port_ > 65535) {
    throw lv::ArgumentOutOfRange("the port of the game server must be in 1..65535, not " +
                                 std::to_string(port_));
  }
}

// Sets what calls use when they bring no configuration of their own; null turns retries off for
// them. The check comes before the assignment, so a rejected configuration leaves the previous one
// in force.
void Client::SetGlobalRetryConfiguration(RetryConfigurationPtr configuration) {
  if (configuration) CheckConfiguration(*configuration);
  globalRetry_ = std::move(configuration);
}

// The limit applies to each attempt and not to the whole call with its retries. Zero is refused
// along with negative values, and the old limit stays when this throws.
void Client::SetTimeout(std::chrono::milliseconds timeout) {
  if (timeout.count() <= 0) {
    throw lv::ArgumentOutOfRange("the request time-out must be positive, not " +
                                 std::to_string(timeout.count()) + " ms");
  }
  timeout_ = timeout;
}

// Stores a new shared object and leaves the old one untouched, so calls already running go on
// drawing from the source they started with. An empty function selects a freshly seeded system
// source, which keeps random_ from ever holding an empty one.
void Client::SetRandomSource(RandomSource random) {
  random_ = std::make_shared<RandomSource>(random ? std::move(random) : SystemRandomSource());
}

// Freezes the settings of one call. A configuration passed with the call wins over the global one;
// since null falls back to the global one, passing null does not switch retries off.
Client::CallContext Client::Context(RetryConfigurationPtr retry,
                                    CancellationToken cancellationToken) const {
  return CallContext{retry ? std::move(retry) : globalRetry_, timeout_, random_,
                     std::move(cancellationToken)};
}

// ---- sessions and accounts

Task<Session> Client::AuthenticateCustomAsync(std::string id, std::optional<std::string> username,
                                              bool create, SessionVars vars, std::string credential,
                                              RetryConfigurationPtr retry,
                                              CancellationToken cancellationToken) {
  // The function owns its arguments and captures the backend pointer, not the client, so a running
  // call doesn't touch the Client object. The lambda is not mutable, so its captures stay const
  // and each retry sends the same values. The other calls below are built the same way.
  std::function<Session()> call = [api = backend_, id = std::move(id), username = std::move(username),
                                   create, vars = std::move(vars), credential = std::move(credential)] {
    return api->AuthenticateCustom(id, username, create, vars, credential);
  };
  return Invoke<Session>(std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

// The user name stays optional all the way to the backend, so a missing name remains distinct from
// an empty one.
Task<Session> Client::AuthenticateDeviceAsync(std::string id, std::optional<std::string> username,
                                              bool create, SessionVars vars,
                                              RetryConfigurationPtr retry,
                                              CancellationToken cancellationToken) {
  std::function<Session()> call = [api = backend_, id = std::move(id),
                                   username = std::move(username), create, vars = std::move(vars)] {
    return api->AuthenticateDevice(id, username, create, vars);
  };
  return Invoke<Session>(std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

// The session is taken by value and the refreshed one arrives as the task's result, so the caller
// has to replace its own copy with that result.
Task<Session> Client::SessionRefreshAsync(Session session, SessionVars vars,
                                          RetryConfigurationPtr retry,
                                          CancellationToken cancellationToken) {
  std::function<Session()> call = [api = backend_, session = std::move(session),
                                   vars = std::move(vars)] {
    return api->SessionRefresh(session, vars);
  };
  return Invoke<Session>(std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

// Only the backend call happens here; no session state is kept in the client, so the caller's
// Session object is left as it was.
Task<void> Client::SessionLogoutAsync(Session session, RetryConfigurationPtr retry,
                                      CancellationToken cancellationToken) {
  std::function<void()> call = [api = backend_, session = std::move(session)] {
    api->SessionLogout(session);
  };
  return InvokeVoid(std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

// The credential travels with the id in the captured function and is kept in memory until the last
// copy of that function is gone, which may be after the task has ended if a worker is still busy.
Task<void> Client::LinkCustomAsync(Session session, std::string id, std::string credential,
                                   RetryConfigurationPtr retry, CancellationToken cancellationToken) {
  std::function<void()> call = [api = backend_, session = std::move(session), id = std::move(id),
                                credential = std::move(credential)] {
    api->LinkCustom(session, id, credential);
  };
  return InvokeVoid(std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

// Needs the id only, with no credential, unlike the linking counterpart.
Task<void> Client::UnlinkCustomAsync(Session session, std::string id, RetryConfigurationPtr retry,
                                     CancellationToken cancellationToken) {
  std::function<void()> call = [api = backend_, session = std::move(session), id = std::move(id)] {
    api->UnlinkCustom(session, id);
  };
  return InvokeVoid(std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

// With a retry configuration the backend may receive the same link request several times, once for
// each attempt.
Task<void> Client::LinkDeviceAsync(Session session, std::string id, RetryConfigurationPtr retry,
                                   CancellationToken cancellationToken) {
  std::function<void()> call = [api = backend_, session = std::move(session), id = std::move(id)] {
    api->LinkDevice(session, id);
  };
  return InvokeVoid(std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

// The task completes with no value; a failure to unlink shows only as the exception it throws.
Task<void> Client::UnlinkDeviceAsync(Session session, std::string id, RetryConfigurationPtr retry,
                                     CancellationToken cancellationToken) {
  std::function<void()> call = [api = backend_, session = std::move(session), id = std::move(id)] {
    api->UnlinkDevice(session, id);
  };
  return InvokeVoid(std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

// Asks the backend on each use; no account is cached between calls.
Task<Account> Client::GetAccountAsync(Session session, RetryConfigurationPtr retry,
                                      CancellationToken cancellationToken) {
  std::function<Account()> call = [api = backend_, session = std::move(session)] {
    return api->GetAccount(session);
  };
  return Invoke<Account>(std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

// Gathers the loose optionals into one AccountUpdate before the call is built. A field without a
// value stays unset, so the backend can tell "not given" from "set to an empty text".
Task<void> Client::UpdateAccountAsync(
    Session session, std::optional<std::string> username, std::optional<std::string> displayName,
    std::optional<std::string> avatarUrl, std::optional<std::string> langTag,
    std::optional<std::string> location, std::optional<std::string> timezone,
    RetryConfigurationPtr retry, CancellationToken cancellationToken) {
  AccountUpdate update;
  update.Username = std::move(username);
  update.DisplayName = std::move(displayName);
  update.AvatarUrl = std::move(avatarUrl);
  update.LangTag = std::move(langTag);
  update.Location = std::move(location);
  update.Timezone = std::move(timezone);
  std::function<void()> call = [api = backend_, session = std::move(session),
                                update = std::move(update)] {
    api->UpdateAccount(session, update);
  };
  return InvokeVoid(std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

// ---- remote procedures

Task<Rpc> Client::RpcAsync(Session session, std::string id, std::string payload,
                           RetryConfigurationPtr retry, CancellationToken cancellationToken,
                           std::string requestId) {
  // The request id is captured once, so all attempts of one call carry the same id along with the
  // same payload.
  std::function<Rpc()> call = [api = backend_, session = std::move(session), id = std::move(id),
                               payload = std::move(payload), requestId = std::move(requestId)] {
    return api->CallRpc(session, id, payload, requestId);
  };
  return Invoke<Rpc>(std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

// ---- storage

Task<std::vector<StorageObject>> Client::ReadStorageObjectsAsync(
    Session session, std::vector<StorageObjectId> ids, RetryConfigurationPtr retry,
    CancellationToken cancellationToken) {
  // The whole id list goes out in one backend call, and the result is passed on as it comes.
  // Nothing here matches objects to ids or fills gaps, so don't assume one entry per id.
  std::function<std::vector<StorageObject>()> call = [api = backend_, session = std::move(session),
                                                      ids = std::move(ids)] {
    return api->ReadStorageObjects(session, ids);
  };
  return Invoke<std::vector<StorageObject>>(
      std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

// The batch is one backend call, so a retry sends all the writes again and not just a remaining
// part. The acknowledgements come from the attempt that succeeded.
Task<std::vector<StorageObjectAck>> Client::WriteStorageObjectsAsync(
    Session session, std::vector<StorageObjectWrite> writes, RetryConfigurationPtr retry,
    CancellationToken cancellationToken) {
  std::function<std::vector<StorageObjectAck>()> call =
      [api = backend_, session = std::move(session), writes = std::move(writes)] {
        return api->WriteStorageObjects(session, writes);
      };
  return Invoke<std::vector<StorageObjectAck>>(
      std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

// Like the write, a retry repeats the whole list of ids, including objects that an earlier attempt
// may have removed already.
Task<void> Client::DeleteStorageObjectsAsync(Session session, std::vector<StorageObjectId> ids,
                                             RetryConfigurationPtr retry,
                                             CancellationToken cancellationToken) {
  std::function<void()> call = [api = backend_, session = std::move(session),
                                ids = std::move(ids)] { api->DeleteStorageObjects(session, ids); };
  return InvokeVoid(std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

// Fetches a single page. Limit and cursor are forwarded without a check, and following the cursor
// to further pages is left to the caller.
Task<StorageObjectList> Client::ListUsersStorageObjectsAsync(
    Session session, std::string collection, std::string userId, int limit, std::string cursor,
    RetryConfigurationPtr retry, CancellationToken cancellationToken) {
  std::function<StorageObjectList()> call =
      [api = backend_, session = std::move(session), collection = std::move(collection),
       userId = std::move(userId), limit, cursor = std::move(cursor)] {
        return api->ListStorageObjects(session, collection, userId, limit, cursor);
      };
  return Invoke<StorageObjectList>(std::move(call),
                                   Context(std::move(retry), std::move(cancellationToken)));
}

// Forwards to the listing by user and so shares its snapshot of settings, its retries and its
// paging. Passing an empty user id to that method directly gives the same request.
Task<StorageObjectList> Client::ListStorageObjectsAsync(Session session, std::string collection,
                                                        int limit, std::string cursor,
                                                        RetryConfigurationPtr retry,
                                                        CancellationToken cancellationToken) {
  // The empty user id is the backend's listing of every owner's public objects.
  return ListUsersStorageObjectsAsync(std::move(session), std::move(collection), std::string(),
                                      limit, std::move(cursor), std::move(retry),
                                      std::move(cancellationToken));
}

// ---- users

Task<std::vector<User>> Client::GetUsersAsync(Session session, std::vector<std::string> ids,
                                              std::vector<std::string> usernames,
                                              std::vector<std::string> facebookIds,
                                              RetryConfigurationPtr retry,
                                              CancellationToken cancellationToken) {
  // The three lists are sent side by side, empty ones included; they are not merged, and a user
  // named in two of them is not filtered out here.
  std::function<std::vector<User>()> call = [api = backend_, session = std::move(session),
                                             ids = std::move(ids), usernames = std::move(usernames),
                                             facebookIds = std::move(facebookIds)] {
    return api->GetUsers(session, ids, usernames, facebookIds);
  };
  return Invoke<std::vector<User>>(std::move(call),
                                   Context(std::move(retry), std::move(cancellationToken)));
}

// ---- friends

Task<FriendList> Client::ListFriendsAsync(Session session, std::optional<FriendState> state,
                                          int limit, std::string cursor,
                                          RetryConfigurationPtr retry,
                                          CancellationToken cancellationToken) {
  // An unset state is forwarded as unset and not replaced by a default, so its meaning is decided
  // by the backend.
  std::function<FriendList()> call = [api = backend_, session = std::move(session), state, limit,
                                      cursor = std::move(cursor)] {
    return api->ListFriends(session, state, limit, cursor);
  };
  return Invoke<FriendList>(std::move(call),
                            Context(std::move(retry), std::move(cancellationToken)));
}

// Ids and user names are two independent ways to name the targets. Both lists go out in the same
// request, and two empty lists still cause a backend call.
Task<void> Client::AddFriendsAsync(Session session, std::vector<std::string> ids,
                                   std::vector<std::string> usernames, RetryConfigurationPtr retry,
                                   CancellationToken cancellationToken) {
  std::function<void()> call = [api = backend_, session = std::move(session), ids = std::move(ids),
                                usernames = std::move(usernames)] {
    api->AddFriends(session, ids, usernames);
  };
  return InvokeVoid(std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

// A retry sends both lists in full again, whatever an earlier attempt has already achieved.
Task<void> Client::DeleteFriendsAsync(Session session, std::vector<std::string> ids,
                                      std::vector<std::string> usernames,
                                      RetryConfigurationPtr retry,
                                      CancellationToken cancellationToken) {
  std::function<void()> call = [api = backend_, session = std::move(session), ids = std::move(ids),
                                usernames = std::move(usernames)] {
    api->DeleteFriends(session, ids, usernames);
  };
  return InvokeVoid(std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

// Takes the same two lists as adding and deleting but ends in a separate backend operation; the
// client doesn't remove the friendship first.
Task<void> Client::BlockFriendsAsync(Session session, std::vector<std::string> ids,
                                     std::vector<std::string> usernames,
                                     RetryConfigurationPtr retry,
                                     CancellationToken cancellationToken) {
  std::function<void()> call = [api = backend_, session = std::move(session), ids = std::move(ids),
                                usernames = std::move(usernames)] {
    api->BlockFriends(session, ids, usernames);
  };
  return InvokeVoid(std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

// ---- groups

Task<Group> Client::CreateGroupAsync(Session session, GroupCreate group,
                                     RetryConfigurationPtr retry,
                                     CancellationToken cancellationToken) {
  // The returned group is the backend's answer. Each retry asks for a creation again with the same
  // data, so a failure reported after the group was made leads to a second request.
  std::function<Group()> call = [api = backend_, session = std::move(session),
                                 group = std::move(group)] {
    return api->CreateGroup(session, group);
  };
  return Invoke<Group>(std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

// Collects the changes into one GroupUpdate. For open, three cases survive the trip: true, false
// and not given; collapsing the optional to a bool would lose the last one.
Task<void> Client::UpdateGroupAsync(Session session, std::string groupId,
                                    std::optional<std::string> name, std::optional<bool> open,
                                    std::optional<std::string> description,
                                    std::optional<std::string> avatarUrl,
                                    std::optional<std::string> langTag, RetryConfigurationPtr retry,
                                    CancellationToken cancellationToken) {
  GroupUpdate update;
  update.Name = std::move(name);
  update.Open = open;
  update.Description = std::move(description);
  update.AvatarUrl = std::move(avatarUrl);
  update.LangTag = std::move(langTag);
  std::function<void()> call = [api = backend_, session = std::move(session),
                                groupId = std::move(groupId), update = std::move(update)] {
    api->UpdateGroup(session, groupId, update);
  };
  return InvokeVoid(std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

// Success is the mere completion of the task; a group the backend refuses to delete shows up as an
// exception.
Task<void> Client::DeleteGroupAsync(Session session, std::string groupId,
                                    RetryConfigurationPtr retry,
                                    CancellationToken cancellationToken) {
  std::function<void()> call = [api = backend_, session = std::move(session),
                                groupId = std::move(groupId)] {
    api->DeleteGroup(session, groupId);
  };
  return InvokeVoid(std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

// Packs the filters and the paging into one GroupQuery. Name and language tag are plain strings,
// so an absent filter can only be expressed as an empty one, whereas members and open can be left
// unset.
Task<GroupList> Client::ListGroupsAsync(Session session, std::string name, int limit,
                                        std::string cursor, std::string langTag,
                                        std::optional<std::int32_t> members,
                                        std::optional<bool> open, RetryConfigurationPtr retry,
                                        CancellationToken cancellationToken) {
  GroupQuery query;
  query.Name = std::move(name);
  query.LangTag = std::move(langTag);
  query.Members = members;
  query.Open = open;
  query.Limit = limit;
  query.Cursor = std::move(cursor);
  std::function<GroupList()> call = [api = backend_, session = std::move(session),
                                     query = std::move(query)] {
    return api->ListGroups(session, query);
  };
  return Invoke<GroupList>(std::move(call),
                           Context(std::move(retry), std::move(cancellationToken)));
}

// Lists the groups of one user, who is named by userId and need not be the owner of the session as
// far as this code checks.
Task<UserGroupList> Client::ListUserGroupsAsync(Session session, std::string userId,
                                                std::optional<GroupUserState> state, int limit,
                                                std::string cursor, RetryConfigurationPtr retry,
                                                CancellationToken cancellationToken) {
  std::function<UserGroupList()> call = [api = backend_, session = std::move(session),
                                         userId = std::move(userId), state, limit,
                                         cursor = std::move(cursor)] {
    return api->ListUserGroups(session, userId, state, limit, cursor);
  };
  return Invoke<UserGroupList>(std::move(call),
                               Context(std::move(retry), std::move(cancellationToken)));
}

// The reverse direction: the users of one group. The optional state and the paging values are
// copied into the function unchanged.
Task<GroupUserList> Client::ListGroupUsersAsync(Session session, std::string groupId,
                                                std::optional<GroupUserState> state, int limit,
                                                std::string cursor, RetryConfigurationPtr retry,
                                                CancellationToken cancellationToken) {
  std::function<GroupUserList()> call = [api = backend_, session = std::move(session),
                                         groupId = std::move(groupId), state, limit,
                                         cursor = std::move(cursor)] {
    return api->ListGroupUsers(session, groupId, state, limit, cursor);
  };
  return Invoke<GroupUserList>(std::move(call),
                               Context(std::move(retry), std::move(cancellationToken)));
}

// No answer comes back, so whether the user has become a member or something else has to be asked
// separately, for instance through ListUserGroupsAsync.
Task<void> Client::JoinGroupAsync(Session session, std::string groupId, RetryConfigurationPtr retry,
                                  CancellationToken cancellationToken) {
  std::function<void()> call = [api = backend_, session = std::move(session),
                                groupId = std::move(groupId)] { api->JoinGroup(session, groupId); };
  return InvokeVoid(std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

// Acts for the session's user, as no user id is passed; removing others goes through
// KickGroupUsersAsync.
Task<void> Client::LeaveGroupAsync(Session session, std::string groupId,
                                   RetryConfigurationPtr retry,
                                   CancellationToken cancellationToken) {
  std::function<void()> call = [api = backend_, session = std::move(session),
                                groupId = std::move(groupId)] {
    api->LeaveGroup(session, groupId);
  };
  return InvokeVoid(std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

// All users go out in one request. Whether some of them were added when it fails can't be seen
// from the task, which reports one outcome for the whole list.
Task<void> Client::AddGroupUsersAsync(Session session, std::string groupId,
                                      std::vector<std::string> userIds, RetryConfigurationPtr retry,
                                      CancellationToken cancellationToken) {
  std::function<void()> call = [api = backend_, session = std::move(session),
                                groupId = std::move(groupId), userIds = std::move(userIds)] {
    api->AddGroupUsers(session, groupId, userIds);
  };
  return InvokeVoid(std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

// The list is forwarded unfiltered, so duplicates and the caller's own id reach the backend as
// given.
Task<void> Client::KickGroupUsersAsync(Session session, std::string groupId,
                                       std::vector<std::string> userIds,
                                       RetryConfigurationPtr retry,
                                       CancellationToken cancellationToken) {
  std::function<void()> call = [api = backend_, session = std::move(session),
                                groupId = std::move(groupId), userIds = std::move(userIds)] {
    api->KickGroupUsers(session, groupId, userIds);
  };
  return InvokeVoid(std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

// If a promotion moves users up a step at a time, repeated attempts matter: the retry loop sends
// the same list again after a transient failure.
Task<void> Client::PromoteGroupUsersAsync(Session session, std::string groupId,
                                          std::vector<std::string> userIds,
                                          RetryConfigurationPtr retry,
                                          CancellationToken cancellationToken) {
  std::function<void()> call = [api = backend_, session = std::move(session),
                                groupId = std::move(groupId), userIds = std::move(userIds)] {
    api->PromoteGroupUsers(session, groupId, userIds);
  };
  return InvokeVoid(std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

// ---- leaderboards

Task<LeaderboardRecordList> Client::ListLeaderboardRecordsAsync(
    Session session, std::string leaderboardId, std::vector<std::string> ownerIds, int limit,
    std::string cursor, RetryConfigurationPtr retry, CancellationToken cancellationToken) {
  // Owner ids and paging travel in the same request and are not combined here; the resulting list
  // is returned as the backend built it.
  std::function<LeaderboardRecordList()> call =
      [api = backend_, session = std::move(session), leaderboardId = std::move(leaderboardId),
       ownerIds = std::move(ownerIds), limit, cursor = std::move(cursor)] {
        return api->ListLeaderboardRecords(session, leaderboardId, ownerIds, limit, cursor);
      };
  return Invoke<LeaderboardRecordList>(std::move(call),
                                       Context(std::move(retry), std::move(cancellationToken)));
}

// Takes no cursor: the request is described by the owner and the limit alone.
Task<LeaderboardRecordList> Client::ListLeaderboardRecordsAroundOwnerAsync(
    Session session, std::string leaderboardId, std::string ownerId, int limit,
    RetryConfigurationPtr retry, CancellationToken cancellationToken) {
  std::function<LeaderboardRecordList()> call = [api = backend_, session = std::move(session),
                                                 leaderboardId = std::move(leaderboardId),
                                                 ownerId = std::move(ownerId), limit] {
    return api->ListLeaderboardRecordsAroundOwner(session, leaderboardId, ownerId, limit);
  };
  return Invoke<LeaderboardRecordList>(std::move(call),
                                       Context(std::move(retry), std::move(cancellationToken)));
}

// Score and subscore are signed 64-bit values and pass through without a range check. The metadata
// is an opaque string here; it is neither parsed nor validated.
Task<LeaderboardRecord> Client::WriteLeaderboardRecordAsync(
    Session session, std::string leaderboardId, std::int64_t score, std::int64_t subscore,
    std::string metadata, RetryConfigurationPtr retry, CancellationToken cancellationToken) {
  std::function<LeaderboardRecord()> call = [api = backend_, session = std::move(session),
                                             leaderboardId = std::move(leaderboardId), score,
                                             subscore, metadata = std::move(metadata)] {
    return api->WriteLeaderboardRecord(session, leaderboardId, score, subscore, metadata);
  };
  return Invoke<LeaderboardRecord>(std::move(call),
                                   Context(std::move(retry), std::move(cancellationToken)));
}

// Names only the leaderboard and no owner, so the record concerned follows from the session.
Task<void> Client::DeleteLeaderboardRecordAsync(Session session, std::string leaderboardId,
                                                RetryConfigurationPtr retry,
                                                CancellationToken cancellationToken) {
  std::function<void()> call = [api = backend_, session = std::move(session),
                                leaderboardId = std::move(leaderboardId)] {
    api->DeleteLeaderboardRecord(session, leaderboardId);
  };
  return InvokeVoid(std::move(call), Context(std::move(retry), std::move(cancellationToken)));
}

}  // namespace lv::services::gameserver
