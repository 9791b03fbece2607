#pragma once
// The asynchronous game-server client: every GameServerApi operation as a task, with automatic
// retries of transient failures (exponential backoff with full jitter), a request time-out and
// cancellation. Features call the server only through it; the backend answers synchronously.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tasks.hpp"
#include "services/gameserver/errors.hpp"
#include "services/gameserver/records.hpp"
#include "services/gameserver/server_api.hpp"

namespace lv::services::gameserver {

// What the client reports to a retry listener before one automatic retry: the exponential
// backoff of that retry and the delay actually waited (the backoff after jitter), in milliseconds.
struct Retry {
  std::int64_t exponentialBackoffMs = 0;
  std::int64_t jitterBackoffMs = 0;
};

// Called before each automatic retry with its number (1 for the first retry) and its delays.
using RetryListener = std::function<void(int numRetry, const Retry& retry)>;
// Turns the exponential backoff of a retry into the delay to wait, given a uniform draw in [0, 1).
using Jitter = std::function<std::int64_t(std::int64_t exponentialBackoffMs, double random)>;
// Uniform draws in [0, 1).
using RandomSource = std::function<double()>;

// Full jitter: uniform in [0, exponentialBackoffMs) (0 for a backoff of 0).
std::int64_t FullJitter(std::int64_t exponentialBackoffMs, double random);

// The automatic-retry policy of a call. Retry n (1-based) waits jitter(baseDelayMs * 2^(n-1));
// the doubling stops after 30 steps. maxRetries is the number of retries after the first attempt.
struct RetryConfiguration {
  int baseDelayMs = 0;
  int maxRetries = 0;
  Jitter jitter = FullJitter;
  RetryListener listener;
};

// A retry configuration is shared, never changed after it is made; null means "none given".
using RetryConfigurationPtr = std::shared_ptr<const RetryConfiguration>;

inline RetryConfigurationPtr MakeRetryConfiguration(int baseDelayMs, int maxRetries,
                                                    RetryListener listener = nullptr,
                                                    Jitter jitter = FullJitter) {
  return std::make_shared<const RetryConfiguration>(
      RetryConfiguration{baseDelayMs, maxRetries, std::move(jitter), std::move(listener)});
}

// Uniform draws in [0, 1) from a generator seeded with the seed (the same seed gives the same
// draws), for tests and replays.
RandomSource SeededRandomSource(std::uint64_t seed);

// The client. Calls start and continue on the main thread; the synchronous backend call of each
// attempt runs on a worker of the task scheduler's pool, so a slow server never blocks a frame.
//
// An attempt that has not answered when the time-out (default 30 s, on the unscaled clock) runs
// out, or whose cancellation token is cancelled, fails with TaskCanceledException "A task was
// canceled."; its answer, if it still comes, is dropped (the server may have acted on it). The
// time-out applies to each attempt.
//
// Retries: a call runs under the retry configuration it is given, else under the global one.
// Only transient failures (IsTransient: transport failures, API errors of status 500, 502, 503,
// 504) are retried; API errors of other statuses, cancellations and any other failure reach the
// caller at once, unchanged. Before retry n the listener is called, then the client waits the
// jittered backoff (on the unscaled clock, so the frame loop's clock drives it; cancelling the
// token ends the wait with "A task was canceled."). When a transient failure comes after the
// configuration's retries are spent (at once for a configuration of 0 retries), the call fails with
// Exception "Exceeded max retry attempts" whose inner failure is the last one. With no
// configuration at all (none given and no global one), failures reach the caller unchanged.
//
// The tasks of a call keep what they need: the client may go before them. The backend must
// outlive every call in flight, including attempts that timed out (until the scheduler's pool is
// joined). The server key is kept for the transport and never logged or put in a failure's text.
class ISocket;

class Client {
 public:
  // Throws lv::ArgumentError for a scheme other than "http" or "https" or an empty host, and
  // lv::ArgumentOutOfRange for a port outside 1..65535.
  Client(std::string scheme, std::string host, int port, std::string serverKey,
         GameServerApi& backend);
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  const std::string& Scheme() const noexcept { return scheme_; }
  const std::string& Host() const noexcept { return host_; }
  int Port() const noexcept { return port_; }
  // The key the transport presents to the server. Never log it.
  const std::string& ServerKey() const noexcept { return serverKey_; }
  GameServerApi& Backend() const noexcept { return *backend_; }

  // A realtime socket over the backend (socket.hpp; std::invalid_argument when the backend has no
  // realtime side). With useMainThread its events are raised on the main thread.
  std::shared_ptr<ISocket> NewSocket(bool useMainThread = true);

  // The configuration of calls given none; none by default (no automatic retries).
  const RetryConfigurationPtr& GlobalRetryConfiguration() const noexcept { return globalRetry_; }
  void SetGlobalRetryConfiguration(RetryConfigurationPtr configuration);

  // The time-out of one attempt; lv::ArgumentOutOfRange unless positive.
  std::chrono::milliseconds Timeout() const noexcept { return timeout_; }
  void SetTimeout(std::chrono::milliseconds timeout);

  // The draws of the jitter; an empty source restores the default (seeded from the system).
  void SetRandomSource(RandomSource random);

  using CancellationToken = lv::engine::CancellationToken;
  template <class T>
  using Task = lv::engine::Task<T>;

  // ---- sessions and accounts
  // credential: the proof of the custom id (GameServerApi::AuthenticateCustom).
  Task<Session> AuthenticateCustomAsync(
      std::string id, std::optional<std::string> username = std::nullopt, bool create = true,
      SessionVars vars = SessionVars(), std::string credential = std::string(),
      RetryConfigurationPtr retry = nullptr, CancellationToken cancellationToken = CancellationToken::None());
  Task<Session> AuthenticateDeviceAsync(
      std::string id, std::optional<std::string> username = std::nullopt, bool create = true,
      SessionVars vars = SessionVars(), RetryConfigurationPtr retry = nullptr,
      CancellationToken cancellationToken = CancellationToken::None());
  Task<Session> SessionRefreshAsync(
      Session session, SessionVars vars = SessionVars(), RetryConfigurationPtr retry = nullptr,
      CancellationToken cancellationToken = CancellationToken::None());
  Task<void> SessionLogoutAsync(Session session, RetryConfigurationPtr retry = nullptr,
                                CancellationToken cancellationToken = CancellationToken::None());
  Task<void> LinkCustomAsync(Session session, std::string id, std::string credential = std::string(),
                             RetryConfigurationPtr retry = nullptr,
                             CancellationToken cancellationToken = CancellationToken::None());
  Task<void> UnlinkCustomAsync(Session session, std::string id,
                               RetryConfigurationPtr retry = nullptr,
                               CancellationToken cancellationToken = CancellationToken::None());
  Task<void> LinkDeviceAsync(Session session, std::string id, RetryConfigurationPtr retry = nullptr,
                             CancellationToken cancellationToken = CancellationToken::None());
  Task<void> UnlinkDeviceAsync(Session session, std::string id,
                               RetryConfigurationPtr retry = nullptr,
                               CancellationToken cancellationToken = CancellationToken::None());
  Task<Account> GetAccountAsync(Session session, RetryConfigurationPtr retry = nullptr,
                                CancellationToken cancellationToken = CancellationToken::None());
  // A field left empty (nullopt) keeps its value.
  Task<void> UpdateAccountAsync(Session session, std::optional<std::string> username,
                                std::optional<std::string> displayName = std::nullopt,
                                std::optional<std::string> avatarUrl = std::nullopt,
                                std::optional<std::string> langTag = std::nullopt,
                                std::optional<std::string> location = std::nullopt,
                                std::optional<std::string> timezone = std::nullopt,
                                RetryConfigurationPtr retry = nullptr,
                                CancellationToken cancellationToken = CancellationToken::None());

  // ---- remote procedures: the handler's answer; an empty payload is allowed. requestId names the
  // logical request; the client's own retries send the same one.
  Task<Rpc> RpcAsync(Session session, std::string id, std::string payload = std::string(),
                     RetryConfigurationPtr retry = nullptr,
                     CancellationToken cancellationToken = CancellationToken::None(),
                     std::string requestId = std::string());

  // ---- storage
  Task<std::vector<StorageObject>> ReadStorageObjectsAsync(
      Session session, std::vector<StorageObjectId> ids, RetryConfigurationPtr retry = nullptr,
      CancellationToken cancellationToken = CancellationToken::None());
  Task<std::vector<StorageObjectAck>> WriteStorageObjectsAsync(
      Session session, std::vector<StorageObjectWrite> writes,
      RetryConfigurationPtr retry = nullptr,
      CancellationToken cancellationToken = CancellationToken::None());
  Task<void> DeleteStorageObjectsAsync(
      Session session, std::vector<StorageObjectId> ids, RetryConfigurationPtr retry = nullptr,
      CancellationToken cancellationToken = CancellationToken::None());
  // One page of a collection: the caller's own readable objects, or another user's public ones.
  Task<StorageObjectList> ListUsersStorageObjectsAsync(
      Session session, std::string collection, std::string userId, int limit = 100,
      std::string cursor = std::string(), RetryConfigurationPtr retry = nullptr,
      CancellationToken cancellationToken = CancellationToken::None());
  // One page of the publicly readable objects of a collection, of every owner and the system.
  Task<StorageObjectList> ListStorageObjectsAsync(
      Session session, std::string collection, int limit = 100, std::string cursor = std::string(),
      RetryConfigurationPtr retry = nullptr,
      CancellationToken cancellationToken = CancellationToken::None());

  // ---- users
  Task<std::vector<User>> GetUsersAsync(
      Session session, std::vector<std::string> ids, std::vector<std::string> usernames = {},
      std::vector<std::string> facebookIds = {}, RetryConfigurationPtr retry = nullptr,
      CancellationToken cancellationToken = CancellationToken::None());

  // ---- friends
  Task<FriendList> ListFriendsAsync(
      Session session, std::optional<FriendState> state = std::nullopt, int limit = 100,
      std::string cursor = std::string(), RetryConfigurationPtr retry = nullptr,
      CancellationToken cancellationToken = CancellationToken::None());
  Task<void> AddFriendsAsync(Session session, std::vector<std::string> ids,
                             std::vector<std::string> usernames = {},
                             RetryConfigurationPtr retry = nullptr,
                             CancellationToken cancellationToken = CancellationToken::None());
  Task<void> DeleteFriendsAsync(Session session, std::vector<std::string> ids,
                                std::vector<std::string> usernames = {},
                                RetryConfigurationPtr retry = nullptr,
                                CancellationToken cancellationToken = CancellationToken::None());
  Task<void> BlockFriendsAsync(Session session, std::vector<std::string> ids,
                               std::vector<std::string> usernames = {},
                               RetryConfigurationPtr retry = nullptr,
                               CancellationToken cancellationToken = CancellationToken::None());

  // ---- groups
  Task<Group> CreateGroupAsync(Session session, GroupCreate group,
                               RetryConfigurationPtr retry = nullptr,
                               CancellationToken cancellationToken = CancellationToken::None());
  // A field left empty keeps its value.
  Task<void> UpdateGroupAsync(Session session, std::string groupId, std::optional<std::string> name,
                              std::optional<bool> open,
                              std::optional<std::string> description = std::nullopt,
                              std::optional<std::string> avatarUrl = std::nullopt,
                              std::optional<std::string> langTag = std::nullopt,
                              RetryConfigurationPtr retry = nullptr,
                              CancellationToken cancellationToken = CancellationToken::None());
  Task<void> DeleteGroupAsync(Session session, std::string groupId,
                              RetryConfigurationPtr retry = nullptr,
                              CancellationToken cancellationToken = CancellationToken::None());
  // Groups whose name matches the filter ("%" matches any run of characters; empty: any name).
  Task<GroupList> ListGroupsAsync(Session session, std::string name, int limit = 100,
                                  std::string cursor = std::string(),
                                  std::string langTag = std::string(),
                                  std::optional<std::int32_t> members = std::nullopt,
                                  std::optional<bool> open = std::nullopt,
                                  RetryConfigurationPtr retry = nullptr,
                                  CancellationToken cancellationToken = CancellationToken::None());
  Task<UserGroupList> ListUserGroupsAsync(
      Session session, std::string userId, std::optional<GroupUserState> state = std::nullopt,
      int limit = 100, std::string cursor = std::string(), RetryConfigurationPtr retry = nullptr,
      CancellationToken cancellationToken = CancellationToken::None());
  Task<GroupUserList> ListGroupUsersAsync(
      Session session, std::string groupId, std::optional<GroupUserState> state = std::nullopt,
      int limit = 100, std::string cursor = std::string(), RetryConfigurationPtr retry = nullptr,
      CancellationToken cancellationToken = CancellationToken::None());
  Task<void> JoinGroupAsync(Session session, std::string groupId,
                            RetryConfigurationPtr retry = nullptr,
                            CancellationToken cancellationToken = CancellationToken::None());
  Task<void> LeaveGroupAsync(Session session, std::string groupId,
                             RetryConfigurationPtr retry = nullptr,
                             CancellationToken cancellationToken = CancellationToken::None());
  Task<void> AddGroupUsersAsync(Session session, std::string groupId,
                                std::vector<std::string> userIds,
                                RetryConfigurationPtr retry = nullptr,
                                CancellationToken cancellationToken = CancellationToken::None());
  Task<void> KickGroupUsersAsync(Session session, std::string groupId,
                                 std::vector<std::string> userIds,
                                 RetryConfigurationPtr retry = nullptr,
                                 CancellationToken cancellationToken = CancellationToken::None());
  Task<void> PromoteGroupUsersAsync(
      Session session, std::string groupId, std::vector<std::string> userIds,
      RetryConfigurationPtr retry = nullptr,
      CancellationToken cancellationToken = CancellationToken::None());

  // ---- leaderboards
  Task<LeaderboardRecordList> ListLeaderboardRecordsAsync(
      Session session, std::string leaderboardId, std::vector<std::string> ownerIds = {},
      int limit = 100, std::string cursor = std::string(), RetryConfigurationPtr retry = nullptr,
      CancellationToken cancellationToken = CancellationToken::None());
  Task<LeaderboardRecordList> ListLeaderboardRecordsAroundOwnerAsync(
      Session session, std::string leaderboardId, std::string ownerId, int limit = 100,
      RetryConfigurationPtr retry = nullptr,
      CancellationToken cancellationToken = CancellationToken::None());
  Task<LeaderboardRecord> WriteLeaderboardRecordAsync(
      Session session, std::string leaderboardId, std::int64_t score, std::int64_t subscore = 0,
      std::string metadata = std::string(), RetryConfigurationPtr retry = nullptr,
      CancellationToken cancellationToken = CancellationToken::None());
  Task<void> DeleteLeaderboardRecordAsync(
      Session session, std::string leaderboardId, RetryConfigurationPtr retry = nullptr,
      CancellationToken cancellationToken = CancellationToken::None());

  // The message of the failure raised when the automatic retries are spent.
  static constexpr std::string_view kExceededMaxRetryMessage = "Exceeded max retry attempts";

  // What one call carries into its tasks (public for the implementation's templates).
  struct CallContext {
    RetryConfigurationPtr retry;
    std::chrono::milliseconds timeout;
    std::shared_ptr<RandomSource> random;
    CancellationToken cancellationToken;
  };

 private:
  CallContext Context(RetryConfigurationPtr retry, CancellationToken cancellationToken) const;

  std::string scheme_;
  std::string host_;
  int port_;
  std::string serverKey_;
  GameServerApi* backend_;
  RetryConfigurationPtr globalRetry_;
  std::chrono::milliseconds timeout_{std::chrono::seconds(30)};
  std::shared_ptr<RandomSource> random_;
};

}  // namespace lv::services::gameserver
