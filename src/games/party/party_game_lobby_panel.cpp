/*
 * Keeps the list of players in a party game lobby, with their ready and host state, and sends the
 * local player's ready and kick requests. Joins, leaves and ready maps change rows_ under
 * rowsLock_; the private-style helpers AddRow, LocalRow and ClearUnexpectedElement take no lock
 * and count on the caller holding it. A ready press goes out through SendReady, and the ready map
 * that comes back updates the row and ends the wait. Coroutines carry a lifetime token and test it
 * after each wait.
 */
#include "games/party/party_game_lobby_panel.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/debug.hpp"
#include "engine/player_loop.hpp"
#include "games/party/party_game_lobby_sub_info_panel.hpp"
#include "net/realtime/network_service.hpp"
#include "net/realtime/match_message.hpp"
#include "player/player_data.hpp"
#include "player/quest_records.hpp"
#include "world/handle_join_leave_match.hpp"

namespace Lumaville {

using lv::engine::Task;

// A copy gets its own mutex, since a mutex can't be copied. The ready lock, the wait flag and the
// button key aren't listed, so a copy starts with their defaults and not in the middle of a
// request.
PartyGameLobbyPanel::PartyGameLobbyPanel(const PartyGameLobbyPanel& other)
    : lv::engine::Behaviour(other),
      lv::core::WithLifetime(other),
      rowsLock_(),
      rows_(other.rows_),
      readyDuration_(other.readyDuration_),
      startDuration_(other.startDuration_) {}

// Finds or creates the row of a user; call it with rowsLock_ held. The pointer is good only until
// rows_ next changes, because an insert can move the rows. Null means the lobby is full.
PartyGamePlayerLobbyInfo* PartyGameLobbyPanel::AddRow(const std::string& userId, const std::string& name,
                                                      bool loadUserName) {
  for (PartyGamePlayerLobbyInfo& row : rows_) {
    if (row.id == userId) return &row;
  }
  // Tested after the search, so a player who already has a row is still found in a full lobby.
  if (static_cast<std::int32_t>(rows_.size()) >= MaxPlayerCount()) {
    lv::engine::Debug::LogWarning("The lobby is full: no row for " + userId);
    return nullptr;
  }
  PartyGamePlayerLobbyInfo row;
  row.id = userId;
  row.name = name;
  row.isHost = userId == GetMatchData().meta.hostUserId;
  // A player who comes (back) shows not ready until the map says otherwise; the host is ready.
  row.isReady = row.isHost;
  const bool local = userId == PlayerData::UserId;
  PartyGamePlayerLobbyInfo* added = nullptr;
  // The host goes to the front and the others to the end: with rows A, B, adding host H gives H,
  // A, B.
  if (row.isHost) {
    added = &*rows_.insert(rows_.begin(), std::move(row));
  } else {
    added = &rows_.emplace_back(std::move(row));
  }
  // A presence names its account; the row shows the player's display name.
  if (loadUserName && !local) FetchName(userId, AliveToken()).Forget();
  return added;
}

// Runs without the lock while the name loads, then searches by id again, as the row may have moved
// or gone by then. An empty name keeps the one shown.
Task<void> PartyGameLobbyPanel::FetchName(std::string userId, lv::core::LifetimeToken alive) {
  const std::string name = co_await NetworkService::GetUserDisplayNameFromUserId(userId);
  if (!alive || name.empty()) co_return;
  std::lock_guard lock(rowsLock_.mutex);
  for (PartyGamePlayerLobbyInfo& row : rows_) {
    if (row.id == userId) row.name = name;
  }
}

// Rebuilds the list from nothing, so earlier ready states are dropped. The map iterates in id
// order: players a, b, c with host b give the rows b, a, c.
void PartyGameLobbyPanel::GeneratePlayerListOnEntry(const std::map<std::string, std::string>& players) {
  std::lock_guard lock(rowsLock_.mutex);
  rows_.clear();
  for (const auto& [userId, name] : players) AddRow(userId, name);
}

void PartyGameLobbyPanel::AddPlayerOnJoined(const std::map<std::string, std::string>& players) {
  std::lock_guard lock(rowsLock_.mutex);
  for (const auto& [userId, name] : players) {
    // A player who joins again shows not ready again (the host stays ready).
    PartyGamePlayerLobbyInfo* row = AddRow(userId, name);
    if (row != nullptr) row->isReady = row->isHost;
  }
}

void PartyGameLobbyPanel::RemovePlayerOnLeaved(const std::vector<std::string>& userIds) {
  std::lock_guard lock(rowsLock_.mutex);
  std::erase_if(rows_, [&](const PartyGamePlayerLobbyInfo& row) {
    return std::find(userIds.begin(), userIds.end(), row.id) != userIds.end();
  });
}

void PartyGameLobbyPanel::ClearAllPlayerElement() {
  std::lock_guard lock(rowsLock_.mutex);
  rows_.clear();
}

// Takes no lock itself; callers that don't hold rowsLock_ use the variant below.
void PartyGameLobbyPanel::ClearUnexpectedElement() {
  std::erase_if(rows_, [this](const PartyGamePlayerLobbyInfo& row) { return !IsElementAvaliable(row); });
}

void PartyGameLobbyPanel::ClearUnexpedtedElementWithLock() {
  std::lock_guard lock(rowsLock_.mutex);
  ClearUnexpectedElement();
}

// Applies a ready map. Players missing from it keep their rows and state; ids without a row get
// one.
void PartyGameLobbyPanel::UpdatePlayerReadyStatus(const std::map<std::string, bool>& readyMap) {
  std::lock_guard lock(rowsLock_.mutex);
  const std::string& host = GetMatchData().meta.hostUserId;
  const auto& presences = HandleJoinLeaveMatch::PlayerPresences();
  for (const auto& [userId, ready] : readyMap) {
    PartyGamePlayerLobbyInfo* row = nullptr;
    for (PartyGamePlayerLobbyInfo& each : rows_) {
      if (each.id == userId) row = &each;
    }
    // The host's existing row is left alone, so a false in the map can't make it unready.
    if (row != nullptr && userId == host) continue;
    if (row != nullptr && userId == PlayerData::UserId) {
      // The button names what the next press asks for: once the player is ready it offers
      // NotReady.
      readyButtonKey_ = ready ? PartyGameLocalizeKey::NotReady : PartyGameLocalizeKey::Ready;
    }
    if (row == nullptr) {
      const auto name = presences.find(userId);
      // The name falls back from the presence to the local player's own name, then to the bare id.
      row = AddRow(userId,
                   name != presences.end() ? name->second : (userId == PlayerData::UserId ? PlayerData::Name : userId));
      if (row == nullptr) continue;
    }
    row->isReady = ready || row->isHost;
    // Ends the wait in SendReady, whichever value the map holds.
    if (userId == PlayerData::UserId) awaitingReady_ = false;
  }
}

// Sets one player's state. An existing row keeps its name; a new one keeps the name passed in, as
// no display name is fetched.
void PartyGameLobbyPanel::UpdatePlayerReadyStatus(PartyGamePlayerLobbyInfo playerInfo) {
  std::lock_guard lock(rowsLock_.mutex);
  ClearUnexpectedElement();
  playerInfo.isHost = playerInfo.id == GetMatchData().meta.hostUserId;
  for (PartyGamePlayerLobbyInfo& row : rows_) {
    if (row.id != playerInfo.id) continue;
    row.isHost = playerInfo.isHost;
    row.isReady = playerInfo.isReady || row.isHost;
    return;
  }
  if (PartyGamePlayerLobbyInfo* row = AddRow(playerInfo.id, playerInfo.name, false)) {
    row->isReady = playerInfo.isReady || row->isHost;
  }
}

PartyGamePlayerLobbyInfo* PartyGameLobbyPanel::LocalRow() {
  for (PartyGamePlayerLobbyInfo& row : rows_) {
    if (row.id == PlayerData::UserId) return &row;
  }
  return nullptr;
}

std::vector<PartyGamePlayerLobbyInfo> PartyGameLobbyPanel::Rows() {
  std::lock_guard lock(rowsLock_.mutex);
  return rows_;
}

// Stale rows are dropped first so that a player who is gone can't hold up the result. An empty
// list gives true.
bool PartyGameLobbyPanel::IsAllPlayerAreaReady() {
  std::lock_guard lock(rowsLock_.mutex);
  ClearUnexpectedElement();
  const std::string& host = GetMatchData().meta.hostUserId;
  return std::all_of(rows_.begin(), rows_.end(),
                     [&host](const PartyGamePlayerLobbyInfo& row) { return row.isReady || row.id == host; });
}

bool PartyGameLobbyPanel::IsHasEnoughTriketToPlay(bool& isLocked) {
  isLocked = false;
  const std::shared_ptr<PlayerRewardCount>& counts = PlayerData::RewardCount();
  // A free play is enough by itself, and isLocked then stays false. Without counts, or with 0
  // left, the ticket decides.
  if (counts && counts->RemainingPartyGame() > 0) return true;
  std::int32_t amount = 0;
  return PlayerData::Inventory.IsItemAvailable(TicketId(), amount, isLocked, true, false);
}

void PartyGameLobbyPanel::TryKickPlayer(const std::string& userId) {
  // The row is copied so that the lock is released before the message is sent. The list isn't
  // changed by a kick sent here.
  std::optional<PartyGamePlayerLobbyInfo> row;
  {
    std::lock_guard lock(rowsLock_.mutex);
    for (const PartyGamePlayerLobbyInfo& each : rows_) {
      if (each.id == userId) row = each;
    }
    if (!row || !IsElementAvaliable(*row)) {
      ClearUnexpectedElement();
      return;
    }
  }
  // Only the host may kick, and the host's own row can't be a target.
  if (row->isHost || !IsLocalIsHost()) return;
  lv::engine::Debug::Log("Send Kick " + row->name + " masseage");
  std::map<OperationHashKey, MatchValue> message;
  message[OperationHashKey::State] = MatchValue::Of(std::string("Lobby"));
  message[OperationHashKey::Value1] = MatchValue::Of(static_cast<std::int64_t>(PartyGameLobbyOpCode::UnitKick));
  message[OperationHashKey::Value2] = MatchValue::Of(userId);
  NetworkService::SendMatchMessageStateData(MatchOperationCode::PartyGameMsg, std::move(message), std::string(),
                                            std::string())
      .Forget();
}

std::string PartyGameLobbyPanel::RoomLine() {
  std::size_t count = 0;
  {
    std::lock_guard lock(rowsLock_.mutex);
    count = rows_.size();
  }
  const PartyGameMatchMeta& meta = GetMatchData().meta;
  return PartyGameLobbySubInfoPanel::RoomLine(meta.matchName, static_cast<std::int32_t>(count), meta.maxPlayer);
}

void PartyGameLobbyPanel::OnReadyTrigger() {
  if (readyLocked_ || readyDuration_.isProcessing) return;
  bool ready = true;
  {
    std::lock_guard lock(rowsLock_.mutex);
    const PartyGamePlayerLobbyInfo* local = LocalRow();
    if (local == nullptr) return;
    ready = !local->isReady;
  }
  // The cooldown runs from the press, whatever the request's fate.
  readyDuration_.Start(kButtonCooldown);
  // The host is always ready: there is nothing to ask.
  if (IsLocalIsHost() && !ready) return;
  SendReady(ready, AliveToken()).Forget();
}

Task<void> PartyGameLobbyPanel::SendReady(bool ready, lv::core::LifetimeToken alive) {
  readyLocked_ = true;
  // Set before the request goes out, so a map arriving during the send already clears it and the
  // loop below is skipped.
  awaitingReady_ = true;
  const std::int64_t code = static_cast<std::int64_t>(ready ? PartyGameLobbyOpCode::MarkReady
                                                            : PartyGameLobbyOpCode::MarkNotReady);
  const bool sent = co_await NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, code, std::nullopt,
                                                                   std::string());
  if (!alive) co_return;
  if (sent) {
    const bool* awaiting = &awaitingReady_;
    const lv::engine::CancellationToken token = LifetimeCancellation();
    // The map that confirms it, or the time-out; either way Ready unlocks.
    std::int32_t waited = 0;
    // Waits in steps of 100 ms up to kReadyConfirmMs; a failed send skips this and unlocks at
    // once.
    while (*awaiting && waited < kReadyConfirmMs) {
      co_await lv::engine::Delay(std::chrono::milliseconds(100), true, token);
      if (!alive) co_return;
      waited += 100;
    }
  }
  awaitingReady_ = false;
  readyLocked_ = false;
}

void PartyGameLobbyPanel::Update() {
  const float dt = lv::engine::Time::UnscaledDeltaTime();
  readyDuration_.Update(dt);
  startDuration_.Update(dt);
}

void PartyGameLobbyPanel::OnDestroy() { EndLifetime(); }

}  // namespace Lumaville
