/*
 * Reads leaderboard pages and posts scores through the game server's client, under a configuration
 * that allows zero automatic retries. The client and session are fetched anew for each request,
 * and a missing one throws, so it takes the same path as a failed call. Outside the guild read,
 * the exception is caught in the coroutine, kept as an exception_ptr and turned into a warning
 * with an empty optional or false. Reads by owner list or of a whole board meet in ListRecords,
 * and the own-record reads chain into the owner overload, where their errors are caught and
 * logged.
 */
#include "net/nakama_leaderboard_manager.hpp"

#include <exception>
#include <stdexcept>
#include <utility>

#include "base/format.hpp"
#include "engine/debug.hpp"
#include "net/nakama_request_helpers.hpp"
#include "net/nakama_service.hpp"
#include "net/network_environment.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

namespace gs = lv::services::gameserver;
using RecordList = gs::LeaderboardRecordList;

// The boards are read once: no automatic retry of their own.
gs::RetryConfigurationPtr NoRetry() {
  // Made once and shared by the reads and the score write. Callers receive a copy of the pointer,
  // so moving theirs into a request does not empty the static.
  static const gs::RetryConfigurationPtr none = gs::MakeRetryConfiguration(0, 0);
  return none;
}

// The stored exception has to be rethrown to learn its type. The error must not be null, since
// std::rethrow_exception has undefined behaviour on null; the callers test it first. Text from a
// std::exception passes through Redact before it can reach the log.
std::string ErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    return NetworkEnvironment::Redact(caught.what());
  } catch (...) {
    return "Unknown exception";
  }
}

// Parameters are taken by value so that the coroutine frame owns them while the request is
// suspended. Nothing is caught here: each caller decides whether an error becomes a warning or
// leaves through its own task.
lv::engine::Task<RecordList> ListRecords(std::string boardId, std::vector<std::string> ownerIds,
                                         std::int32_t limit, std::string cursor) {
  // This local shared_ptr keeps the client alive across the co_await, even if NakamaService::Reset
  // drops the process's reference meanwhile.
  auto client = RequireNakamaClient();
  gs::Session session = RequireNakamaSession();
  gs::RetryConfigurationPtr once = NoRetry();
  RecordList list = co_await client->ListLeaderboardRecordsAsync(
      std::move(session), std::move(boardId), std::move(ownerIds), limit, std::move(cursor),
      std::move(once));
  co_return list;
}

}  // namespace

NakamaLeaderboardManager& NakamaLeaderboardManager::Instance() {
  static NakamaLeaderboardManager manager;
  return manager;
}

lv::engine::Task<std::optional<RecordList>> NakamaLeaderboardManager::GetLeaderboardAsync(
    NakamaLeaderboard board, std::int32_t limit, std::string cursor) {
  NavigatorState::ShowClearOverlayNetwork();
  std::exception_ptr error;
  std::optional<RecordList> records;
  try {
    std::vector<std::string> noOwners;
    RecordList list = co_await ListRecords(board.id, std::move(noOwners), limit, std::move(cursor));
    records = std::move(list);
  } catch (...) {
    error = std::current_exception();
  }
  // Placed after the try block, so a failed read reaches it as well; hiding inside the block would
  // leave the overlay up after an exception.
  NavigatorState::HideClearOverlayNetwork();
  if (error) {
    lv::engine::Debug::LogWarning("An error has occured while showing " + board.name +
                                  " leaderboards: " + ErrorText(error));
  }
  co_return records;
}

lv::engine::Task<std::optional<RecordList>> NakamaLeaderboardManager::GetLeaderboardAsync(
    std::string leaderboardId, std::string ownerId, std::int32_t limit, std::string cursor) {
  std::exception_ptr error;
  std::optional<RecordList> records;
  try {
    // The id is copied, not moved, because the warning below still needs it after the request has
    // failed.
    std::vector<std::string> owners(1, ownerId);
    RecordList list =
        co_await ListRecords(std::move(leaderboardId), std::move(owners), limit, std::move(cursor));
    records = std::move(list);
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    lv::engine::Debug::LogWarning(
        lv::Format("An error has occured while showing record leaderboards of {0}: {1}", ownerId,
                   ErrorText(error)));
  }
  co_return records;
}

lv::engine::Task<std::optional<RecordList>> NakamaLeaderboardManager::GetOwnLeaderboardAsync(
    std::string leaderboardId, std::int32_t limit, std::string cursor) {
  const auto session = NakamaService::session();
  // Without a session the id is empty and the call still goes on: the owner overload then throws
  // in RequireNakamaSession, logs a warning with a blank owner and returns an empty optional.
  std::string ownerId = session ? session->UserId : std::string();
  std::optional<RecordList> records =
      co_await GetLeaderboardAsync(std::move(leaderboardId), std::move(ownerId), limit,
                                   std::move(cursor));
  co_return records;
}

lv::engine::Task<std::optional<RecordList>> NakamaLeaderboardManager::GetOwnLeaderboarsAsync(
    NakamaLeaderboard board, std::int32_t limit, std::string cursor) {
  // Only the id travels on, so a failure is logged with the owner's id instead of the board's
  // name.
  std::optional<RecordList> records =
      co_await GetOwnLeaderboardAsync(std::move(board.id), limit, std::move(cursor));
  co_return records;
}

lv::engine::Task<std::optional<RecordList>>
NakamaLeaderboardManager::GetLeaderboardAroundOwnerAsync(NakamaLeaderboard board,
                                                         std::int32_t limit, std::string cursor) {
  (void)cursor;
  std::exception_ptr error;
  std::optional<RecordList> records;
  try {
    auto client = RequireNakamaClient();
    gs::Session session = RequireNakamaSession();
    // Copied out before the session is moved into the call. Argument evaluation order is not
    // fixed, so reading session.UserId in the same argument list could see a session already moved
    // from.
    std::string ownerId = session.UserId;
    gs::RetryConfigurationPtr once = NoRetry();
    RecordList list = co_await client->ListLeaderboardRecordsAroundOwnerAsync(
        std::move(session), board.id, std::move(ownerId), limit, std::move(once));
    records = std::move(list);
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    lv::engine::Debug::LogWarning("An error has occured while showing " + board.name +
                                  " leaderboards: " + ErrorText(error));
  }
  co_return records;
}

// Two requests run in sequence: the members' ids first, then the records those ids own. The limit
// and cursor apply to the records alone; the member page has its own fixed size and starts from an
// empty cursor.
lv::engine::Task<RecordList> NakamaLeaderboardManager::GetGuildLeaderboarsAsync(
    NakamaLeaderboard board, gs::Group guild, std::int32_t limit, std::string cursor) {
  auto client = RequireNakamaClient();
  gs::Session session = RequireNakamaSession();
  gs::RetryConfigurationPtr once = NoRetry();
  gs::GroupUserList members = co_await client->ListGroupUsersAsync(
      std::move(session), guild.Id, std::nullopt, 20, std::string(), std::move(once));
  std::vector<std::string> ownerIds;
  for (const auto& member : members.GroupUsers) ownerIds.push_back(member.User.Id);
  // ListRecords fetches the session again, because the copy above was moved into the member
  // request; a session replaced in between is therefore picked up.
  RecordList list =
      co_await ListRecords(std::move(board.id), std::move(ownerIds), limit, std::move(cursor));
  co_return list;
}

lv::engine::Task<std::optional<RecordList>> NakamaLeaderboardManager::GetFriendsLeaderboarsAsync(
    NakamaLeaderboard board, std::vector<std::string> friendUserIds, std::int32_t limit,
    std::string cursor) {
  std::exception_ptr error;
  std::optional<RecordList> records;
  try {
    std::vector<std::string> owners = std::move(friendUserIds);
    // Runs inside the try block, so a signed-out player gets a warning and an empty optional, with
    // no request sent. Two friends make three owner ids, the player's last; duplicates are not
    // removed.
    owners.push_back(RequireNakamaSession().UserId);
    RecordList list = co_await ListRecords(board.id, std::move(owners), limit, std::move(cursor));
    records = std::move(list);
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    lv::engine::Debug::LogWarning("An error has occured while showing friends leaderboards: " +
                                  ErrorText(error));
  }
  co_return records;
}

lv::engine::Task<bool> NakamaLeaderboardManager::SubmitScoreLeaderboardAsync(
    NakamaLeaderboard board, std::int64_t score) {
  std::exception_ptr error;
  try {
    auto client = RequireNakamaClient();
    gs::Session session = RequireNakamaSession();
    gs::RetryConfigurationPtr once = NoRetry();
    // The returned record is dropped: success means only that the call did not throw. The id is
    // copied so that the board stays whole for the warning.
    gs::LeaderboardRecord record = co_await client->WriteLeaderboardRecordAsync(
        std::move(session), board.id, score, 0, std::string(), std::move(once));
    (void)record;
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    lv::engine::Debug::LogWarning("An error has occured while submit score to " + board.name +
                                  " leaderboards: " + ErrorText(error));
    co_return false;
  }
  co_return true;
}

}  // namespace Lumaville
