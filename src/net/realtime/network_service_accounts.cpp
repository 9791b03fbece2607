// The facade's users, accounts, storage, the remote save, the play session's start and the match
// request sender.
#include <chrono>
#include <stdexcept>
#include <utility>

#include "base/json/json.hpp"
#include "engine/debug.hpp"
#include "net/nakama_service.hpp"
#include "net/realtime/join_match_data.hpp"
#include "net/realtime/network_service.hpp"
#include "player/account_records.hpp"
#include "player/game_data.hpp"
#include "player/player_records.hpp"
#include "player/reward_set_data.hpp"
#include "protocol/account_records.hpp"
#include "protocol/op_code_const.hpp"

namespace Lumaville {

namespace {

namespace gs = lv::services::gameserver;

// Lets TriggerGameStart pass an id that is not there as an absent field instead of as empty text.
std::optional<std::string> NullWhenEmpty(std::string text) {
  if (text.empty()) return std::nullopt;
  return text;
}

// Metadata text as a record; text that does not read gives nothing (with an error line).
std::optional<Metadata> ReadMetadata(const std::string& text) {
  // Empty text counts as a user with no metadata yet, not as a failure: it gives a default record.
  // Nothing comes back only when there was text and the parser threw, so callers can tell the two
  // cases apart.
  if (text.empty()) return Metadata();
  try {
    return lv::json::Parse<Metadata>(text);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogError(std::string("A user's metadata does not read: ") + error.what());
    return std::nullopt;
  }
}

}  // namespace

// ---- users and accounts

lv::engine::Task<bool> NetworkService::UpdateNameToAccount(std::string nameToUpdate) {
  const bool updated = co_await nakamaService().UpdateAccount(std::move(nameToUpdate), std::nullopt, std::nullopt,
                                                             std::nullopt, std::nullopt);
  co_return updated;
}

// Always yields a record. Empty metadata and metadata that does not read both end as a default
// Metadata, so the caller cannot tell them from each other by the result.
lv::engine::Task<Metadata> NetworkService::GetPlayerInfoAsyncByUserId(std::string userId) {
  const std::string text = co_await nakamaService().GetMetadata(std::move(userId));
  co_return ReadMetadata(text).value_or(Metadata());
}

// The result can be shorter than the list of texts, because a text that does not read is skipped
// while an empty one still adds a default record. With the texts "", a broken one and a good one,
// two records come back and the good one sits at index 1, not 2. Do not pair records with userIds
// by position.
lv::engine::Task<std::vector<Metadata>> NetworkService::GetMetadataAsyncByUserIds(std::vector<std::string> userIds) {
  const std::vector<std::string> texts = co_await nakamaService().GetMetadatas(std::move(userIds));
  std::vector<Metadata> records;
  for (const auto& text : texts) {
    if (std::optional<Metadata> record = ReadMetadata(text)) records.push_back(std::move(*record));
  }
  co_return records;
}

// The returned pointer shares ownership, so the avatar outlives the local record. If the metadata
// was empty or did not read, this is whatever a default Metadata holds.
lv::engine::Task<std::shared_ptr<AvatarData>> NetworkService::GetAvatarDataAsyncByUserId(std::string userId) {
  Metadata metadata = co_await GetPlayerInfoAsyncByUserId(std::move(userId));
  co_return metadata.AvatarData;
}

// Empty text means either that no user was found or that the user has no display name.
lv::engine::Task<std::string> NetworkService::GetUserDisplayNameFromUserId(std::string userId) {
  std::optional<gs::User> user = co_await GetUserById(std::move(userId));
  co_return user ? user->DisplayName : std::string();
}

lv::engine::Task<std::optional<gs::User>> NetworkService::GetUserById(std::string userId) {
  // An empty id is answered here, without asking the service.
  if (userId.empty()) co_return std::nullopt;
  std::vector<std::string> ids(1, std::move(userId));
  std::optional<std::vector<gs::User>> users = co_await nakamaService().GetUsersById(std::move(ids));
  // No answer and an answer with no users are treated alike, and this check must come before
  // front(), which needs at least one element.
  if (!users || users->empty()) co_return std::nullopt;
  co_return std::optional<gs::User>(std::move(users->front()));
}

// One empty id rejects the whole list before any request: "a" together with "" gives nothing, not
// the user for "a". An empty list passes the loop and does reach the service.
lv::engine::Task<std::optional<std::vector<gs::User>>> NetworkService::GetUsersById(std::vector<std::string> userIds) {
  for (const auto& id : userIds) {
    if (id.empty()) co_return std::nullopt;
  }
  std::optional<std::vector<gs::User>> users = co_await nakamaService().GetUsersById(std::move(userIds));
  co_return users;
}

lv::engine::Task<std::optional<AccountBulk>> NetworkService::GetAccount(std::string userId) {
  GetAccountRequest payload{std::move(userId)};
  RpcOutcome<std::optional<AccountBulk>> outcome =
      co_await _SendRpcAsyncCommon<std::optional<AccountBulk>, GetAccountRequest>(eNetworkApi::RpcGetAccount,
                                                                                  std::move(payload), true);
  // Both conditions must hold, since a call marked as successful can still carry an error type.
  // The result is itself optional, so nothing may come back even after this check passes.
  if (!outcome.success || outcome.error != ResponseErrorType::None) co_return std::nullopt;
  co_return std::move(outcome.result);
}

// Follows the same rule as GetAccount: a failed call gives nothing, which differs from a present
// but empty list.
lv::engine::Task<std::optional<std::vector<AccountBulk>>> NetworkService::GetAccounts(std::vector<std::string> userIds) {
  GetAccountsRequest payload{std::move(userIds)};
  RpcOutcome<std::optional<std::vector<AccountBulk>>> outcome =
      co_await _SendRpcAsyncCommon<std::optional<std::vector<AccountBulk>>, GetAccountsRequest>(
          eNetworkApi::RpcGetAccounts, std::move(payload), true);
  if (!outcome.success || outcome.error != ResponseErrorType::None) co_return std::nullopt;
  co_return std::move(outcome.result);
}

// ---- storage, the remote save and the play session

lv::engine::Task<std::optional<std::vector<gs::StorageObject>>> NetworkService::ReadStorageObjectsAsync(
    std::vector<gs::StorageObjectId> storageObjectIds) {
  std::optional<std::vector<gs::StorageObject>> objects =
      co_await nakamaService().GetStorageObjectByStorageObjectIds(std::move(storageObjectIds));
  co_return objects;
}

// The load goes through GameData, not straight to the service, and by its name that call may
// create a save when none is found.
lv::engine::Task<SaveData> NetworkService::GetSaveDataAsync(std::string key) {
  SaveData save = co_await GameData::ReadOrCreateSave(std::move(key));
  co_return save;
}

// Not a coroutine: the record is read here, so it need not outlive the write.
lv::engine::Task<bool> NetworkService::SaveStorageDataAsync(const IStorageData& storageData) {
  // The permissions are cast with no range check, so a record has to return values these enums
  // define.
  return SaveStorageDataAsync(storageData.CollectionId(), storageData.KeyId(), storageData.ToJson(),
                              static_cast<PermissionRead>(storageData.PermissionRead()),
                              static_cast<PermissionWrite>(storageData.PermissionWrite()));
}

lv::engine::Task<CommonResponse> NetworkService::TriggerGameStart(std::string clubId, std::string marryId) {
  GameStartRequest request{NullWhenEmpty(std::move(clubId)), NullWhenEmpty(std::move(marryId))};
  CommonResponse response =
      co_await SendAndReceiveRpcAsync<CommonResponse, GameStartRequest>(eNetworkApi::RpcTriggerGameStart,
                                                                               std::move(request));
  co_return response;
}

// The one place where a type and a code become a single number for the wire. SendMatchMessageState
// uses it; the senders that take a MatchOperationCode cast their code directly instead.
std::int64_t NetworkService::WireOpCode(OpCodeType type, std::int64_t code) { return MatchOpCode::Compose(type, code); }

namespace {

// The match a send without a match id goes to: none outside a match.
std::string CurrentMatchId() {
  // Checking IsInMatch first keeps an id left in the shared data from being used outside a match.
  // The text is returned by value, so later changes to that data do not reach a pending send.
  const Match::JoinMatchData& match = Match::JoinedMatch::Data;
  return match.IsInMatch() ? match.MatchId() : std::string();
}

// The device clock in ticks of 100 ns since 0001-01-01.
std::int64_t LocalTicks() {
  constexpr std::int64_t kUnixEpochTicks = 621355968000000000;
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  // The clock counts from 1970 in UTC and no time zone is applied. One second after that epoch is
  // 1000000000 ns, or 10000000 ticks, which gives 621355968010000000.
  return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

}  // namespace

lv::engine::Task<bool> NetworkService::SendMatchMessageState(OpCodeType type, std::int64_t code,
                                                             std::optional<std::string> payloadJson,
                                                             std::string matchId) {
  // An id given by the caller wins and is not compared with the joined match; only an empty one
  // falls back to the current match.
  if (matchId.empty()) matchId = CurrentMatchId();
  if (matchId.empty()) {
    lv::engine::Debug::LogWarning("A match request was dropped: no match is joined");
    co_return false;
  }
  // A missing payload goes out as the JSON word null. A payload that is present but empty is sent
  // as it is.
  std::string data = payloadJson ? std::move(*payloadJson) : std::string("null");
  const bool sent = co_await nakamaService().SendMatchMessage(WireOpCode(type, code), std::move(data), std::move(matchId));
  co_return sent;
}

// The two ids are handled differently: targetUserId is copied as given, while an empty
// clientUserId leaves its field untouched.
std::string NetworkService::MatchMessageBody(const std::optional<std::string>& targetUserId, std::string clientUserId,
                                             std::map<OperationHashKey, MatchValue> data) {
  MessageStateData body;
  body.TargetToExecuteUserId = targetUserId;
  if (!clientUserId.empty()) body.ClientToReceiveUserId = std::move(clientUserId);
  // Written as text because the tick count is far above 2^53, where a JSON reader that stores
  // numbers as doubles would round it.
  body.timeStamp = std::to_string(LocalTicks());
  body.data = std::move(data);
  return body.ToJson();
}

// The player count belongs to the joined match and is tested first, so with a count of 1 nothing
// is sent even when matchId is given. Dropped and failed sends are silent: the caller gets no
// result.
lv::engine::Task<void> NetworkService::SendMatchMessageStateData(MatchOperationCode code,
                                                                 std::map<OperationHashKey, MatchValue> data,
                                                                 std::string clientUserId, std::string matchId) {
  // Nobody else would receive it.
  if (Match::JoinedMatch::PlayerCount < 2) co_return;
  if (matchId.empty()) matchId = CurrentMatchId();
  if (matchId.empty()) co_return;
  std::string body = MatchMessageBody(GetMainPlayerUserId(), std::move(clientUserId), std::move(data));
  const bool sent = co_await nakamaService().SendMatchMessage(static_cast<std::int64_t>(code), std::move(body),
                                                              std::move(matchId));
  (void)sent;
}

// Unlike SendMatchMessageStateData, this has no player count test, so it also sends when the
// player is alone in the match. The body names neither a target user nor a receiving client.
lv::engine::Task<void> NetworkService::SendSystemMatchMessageStateData(MatchOperationCode code,
                                                                       std::map<OperationHashKey, MatchValue> data,
                                                                       std::string matchId) {
  if (matchId.empty()) matchId = CurrentMatchId();
  if (matchId.empty()) co_return;
  std::string body = MatchMessageBody(std::nullopt, std::string(), std::move(data));
  const bool sent = co_await nakamaService().SendMatchMessage(static_cast<std::int64_t>(code), std::move(body),
                                                              std::move(matchId));
  (void)sent;
}

// Not a coroutine: the equipment is written to JSON here.
lv::engine::Task<bool> NetworkService::SaveAvatarEquipment(const AvatarData& avatarData) {
  // The empty match id selects the current match. Outside a match the task gives false and a
  // warning is logged.
  return SendMatchMessageState(OpCodeType::ClientRequest, Code(OpCodeConst::OpCodeUpdateEquipment),
                               std::optional<std::string>(lv::json::WriteText(avatarData)), std::string());
}

// ---- matches

lv::engine::Task<bool> NetworkService::JoinMatchAsync(std::string targetMatchId) {
  const bool joined = co_await nakamaService().JoinMatchAsync(std::move(targetMatchId));
  co_return joined;
}

lv::engine::Task<MatchJoinOutcome> NetworkService::JoinMatchAsync(std::string targetMatchId,
                                                                  std::map<std::string, std::string> metadata) {
  MatchJoinOutcome outcome = co_await nakamaService().JoinMatchAsync(std::move(targetMatchId), std::move(metadata));
  co_return outcome;
}

lv::engine::Task<bool> NetworkService::LeaveMatchAsync() {
  // The id is copied before the wait and read without the IsInMatch test, so the request goes out
  // whatever that test would say.
  std::string matchId = Match::JoinedMatch::Data.MatchId();
  const bool left = co_await nakamaService().LeaveMatchAsync(std::move(matchId));
  co_return left;
}

lv::engine::Task<std::optional<lv::services::gameserver::IApiMatchList>> NetworkService::GetMatchList(std::int32_t min,
                                                                                                     std::int32_t max) {
  auto list = co_await nakamaService().GetMatchListing(min, max);
  co_return list;
}

// Creates the match but does not join it; the id returned is what JoinMatchAsync takes. playerId
// serves the log line alone and does not enter the request.
lv::engine::Task<std::optional<std::string>> NetworkService::CreateBoardGameMatch(std::string playerId,
                                                                                  BoardGameType type) {
  CreateBoardgameRequest request;
  // The game type travels as the enumerator's text, not its number.
  request.meta["GameType"] = lv::EnumToString(type);
  std::optional<CreateBoardGameResponse> response =
      co_await SendAndReceiveRpcAsync<std::optional<CreateBoardGameResponse>, CreateBoardgameRequest>(
          eNetworkApi::RpcCreateBoardgameMatch, std::move(request));
  // A missing response and a response with an empty id fold into one case, which ends as nothing
  // below. The log line is written before that test, so a failed attempt shows up with an empty
  // id.
  std::string id = response ? response->id : std::string();
  lv::engine::Debug::Log("CreatedMatch for player Id : " + playerId + " get Match Id : " + id);
  if (id.empty()) co_return std::nullopt;
  co_return std::optional<std::string>(std::move(id));
}

}  // namespace Lumaville
