#include "games/party/party_game_lobby_panel.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/debug.hpp"
#include "engine/player_loop.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "world/handle_join_leave_match.hpp"

namespace Lumaville {

using lv::engine::Task;

PartyGameLobbyPanel::PartyGameLobbyPanel(const PartyGameLobbyPanel& other)
    : lv::engine::Behaviour(other),
      lv::core::WithLifetime(other),
      rowsLock_(),
      rows_(other.rows_),
      readyDuration_(other.readyDuration_),
      startDuration_(other.startDuration_) {}

void PartyGameLobbyPanel::AddRow(const std::string& userId, const std::string& name) {
  for (const PartyGamePlayerLobbyInfo& row : rows_) {
    if (row.id == userId) return;
  }
  if (static_cast<std::int32_t>(rows_.size()) >= MaxPlayerCount()) {
    lv::engine::Debug::LogWarning("The lobby is full: no row for " + userId);
    return;
  }
  PartyGamePlayerLobbyInfo row;
  row.id = userId;
  row.name = name;
  row.isHost = userId == GetMatchData().meta.hostUserId;
  // A player who comes (back) shows not ready until the map says otherwise; the host is ready.
  row.isReady = row.isHost;
  const bool local = userId == PlayerData::UserId;
  if (row.isHost) {
    rows_.insert(rows_.begin(), std::move(row));
  } else {
    rows_.push_back(std::move(row));
  }
  // A presence names its account; the row shows the player's display name.
  if (!local) FetchName(userId, AliveToken()).Forget();
}

Task<void> PartyGameLobbyPanel::FetchName(std::string userId, lv::core::LifetimeToken alive) {
  const std::string name = co_await NetworkService::GetUserDisplayNameFromUserId(userId);
  if (!alive || name.empty()) co_return;
  std::lock_guard lock(rowsLock_.mutex);
  for (PartyGamePlayerLobbyInfo& row : rows_) {
    if (row.id == userId) row.name = name;
  }
}

void PartyGameLobbyPanel::GeneratePlayerListOnEntry(const std::map<std::string, std::string>& players) {
  std::lock_guard lock(rowsLock_.mutex);
  rows_.clear();
  for (const auto& [userId, name] : players) AddRow(userId, name);
}

void PartyGameLobbyPanel::AddPlayerOnJoined(const std::map<std::string, std::string>& players) {
  std::lock_guard lock(rowsLock_.mutex);
  for (const auto& [userId, name] : players) AddRow(userId, name);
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

void PartyGameLobbyPanel::UpdatePlayerReadyStatus(const std::map<std::string, bool>& readyMap) {
  std::lock_guard lock(rowsLock_.mutex);
  std::erase_if(rows_, [&](const PartyGamePlayerLobbyInfo& row) { return !readyMap.contains(row.id); });
  const auto& presences = HandleJoinLeaveMatch::PlayerPresences();
  for (const auto& [userId, ready] : readyMap) {
    bool known = false;
    for (const PartyGamePlayerLobbyInfo& row : rows_) known = known || row.id == userId;
    if (!known) {
      const auto name = presences.find(userId);
      AddRow(userId, name != presences.end() ? name->second : (userId == PlayerData::UserId ? PlayerData::Name : userId));
    }
    for (PartyGamePlayerLobbyInfo& row : rows_) {
      if (row.id == userId) row.isReady = ready || row.isHost;
    }
  }
  if (awaitedReady_) {
    if (PartyGamePlayerLobbyInfo* local = LocalRow(); local != nullptr && local->isReady == *awaitedReady_) {
      awaitedReady_.reset();
    }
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

bool PartyGameLobbyPanel::IsAllPlayerAreaReady() {
  std::lock_guard lock(rowsLock_.mutex);
  return std::all_of(rows_.begin(), rows_.end(), [](const PartyGamePlayerLobbyInfo& row) { return row.isReady; });
}

std::string PartyGameLobbyPanel::RoomLine() {
  std::size_t count = 0;
  {
    std::lock_guard lock(rowsLock_.mutex);
    count = rows_.size();
  }
  const PartyGameMatchMeta& meta = GetMatchData().meta;
  return meta.matchName + "-(" + std::to_string(count) + "/" + std::to_string(meta.maxPlayer) + ")";
}

void PartyGameLobbyPanel::OnReadyTrigger() {
  if (readyLocked_ || readyDuration_.isProcessing || IsLocalIsHost()) return;
  bool ready = true;
  {
    std::lock_guard lock(rowsLock_.mutex);
    if (const PartyGamePlayerLobbyInfo* local = LocalRow()) ready = !local->isReady;
  }
  SendReady(ready, AliveToken()).Forget();
}

Task<void> PartyGameLobbyPanel::SendReady(bool ready, lv::core::LifetimeToken alive) {
  readyLocked_ = true;
  awaitedReady_ = ready;
  const std::int64_t code = static_cast<std::int64_t>(ready ? PartyGameLobbyOpCode::MarkReady
                                                            : PartyGameLobbyOpCode::MarkNotReady);
  const bool sent = co_await NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, code, std::nullopt,
                                                                   std::string());
  if (!alive) co_return;
  if (sent) {
    const std::optional<bool>* awaited = &awaitedReady_;
    const lv::engine::CancellationToken token = LifetimeCancellation();
    // The map that confirms it, or the time-out; either way Ready unlocks.
    std::int32_t waited = 0;
    while (awaited->has_value() && waited < kReadyConfirmMs) {
      co_await lv::engine::Delay(std::chrono::milliseconds(100), true, token);
      if (!alive) co_return;
      waited += 100;
    }
  }
  awaitedReady_.reset();
  readyLocked_ = false;
  readyDuration_.Start(kButtonCooldown);
}

void PartyGameLobbyPanel::Update() {
  const float dt = lv::engine::Time::UnscaledDeltaTime();
  readyDuration_.Update(dt);
  startDuration_.Update(dt);
}

void PartyGameLobbyPanel::OnDestroy() { EndLifetime(); }

}  // namespace Lumaville
