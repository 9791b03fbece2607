#include "world/handle_join_leave_match.hpp"

#include <exception>
#include <memory>
#include <utility>

#include "engine/debug.hpp"
#include "net/realtime/join_match_data.hpp"
#include "net/realtime/match_message_receiver.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "world/i_character_manager.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

using lv::engine::Task;

namespace {

// A batch that failed ends quietly: a warning, no notification, and the queue goes on.
void LogBatchFailure(const std::exception_ptr& failure, const char* what) {
  std::string reason = "unknown failure";
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    reason = error.what();
  } catch (...) {
  }
  lv::engine::Debug::LogWarning(std::string("A batch of players ") + what + " the match failed: " + reason);
}

}  // namespace

void HandleJoinLeaveMatch::SetupComponents(CharacterManagerGetter getCharacterManager,
                                           MatchMessageManager* matchMessageManager) {
  getCharacterManager_ = std::move(getCharacterManager);
  matchMessageManager_ = matchMessageManager;
  handleCharacterAsyncQueue_ = Tools::UnitaskQueueExecution();
  SetPlayerPresences({});
  RegisterMatchPresenceEventHandlers();
}

void HandleJoinLeaveMatch::RegisterMatchPresenceEventHandlers() {
  NetworkService::AddEventReceivedMatchPresence(
      [this](std::map<std::string, std::string> joined) { EnqueueHandleUsersJoinMatch(std::move(joined)); },
      [this](std::vector<std::string> left) { EnqueueHandleUsersLeaveMatch(std::move(left)); });
}

void HandleJoinLeaveMatch::EnqueueHandleUsersJoinMatch(Presences userPresences) {
  auto batch = std::make_shared<Presences>(std::move(userPresences));
  handleCharacterAsyncQueue_.EnqueueTask([this, batch] { return HandleUsersJoinMatch(this, *batch); });
}

void HandleJoinLeaveMatch::EnqueueHandleUsersLeaveMatch(std::vector<std::string> userPresencesLeaveIds) {
  auto batch = std::make_shared<std::vector<std::string>>(std::move(userPresencesLeaveIds));
  handleCharacterAsyncQueue_.EnqueueTask([this, batch] { return HandleUserPresenceLeavingMatch(this, *batch); });
}

void HandleJoinLeaveMatch::UpdatePlayerPresence(const std::string& userId, const std::string& username) {
  playerPresences_[userId] = username;
  SyncPlayerCount();
}

void HandleJoinLeaveMatch::RemovePlayerPresenceIfExists(const std::string& userId) {
  playerPresences_.erase(userId);
  SyncPlayerCount();
}

void HandleJoinLeaveMatch::SetPlayerPresences(Presences presences) {
  playerPresences_ = std::move(presences);
  SyncPlayerCount();
}

int HandleJoinLeaveMatch::PlayerCount() { return static_cast<int>(playerPresences_.size()); }

void HandleJoinLeaveMatch::SyncPlayerCount() { Match::JoinedMatch::PlayerCount = PlayerCount(); }

Task<void> HandleJoinLeaveMatch::HandleUsersJoinMatch(HandleJoinLeaveMatch* self, Presences userPresences) {
  if (userPresences.empty()) co_return;
  std::exception_ptr failure;
  try {
    std::vector<Task<void>> newcomers;
    for (const auto& [userId, username] : userPresences) {
      if (userId == PlayerData::UserId) continue;
      UpdatePlayerPresence(userId, username);
      newcomers.push_back(HandleUserJoinMatchAndInitializeCharacter(self, userId, username));
    }
    co_await lv::engine::WhenAll(std::move(newcomers));
    self->OnUserJoin.Invoke(userPresences);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) LogBatchFailure(failure, "joining");
}

Task<void> HandleJoinLeaveMatch::HandleUserJoinMatchAndInitializeCharacter(HandleJoinLeaveMatch* self,
                                                                          std::string userId, std::string username) {
  ICharacterManager* manager = self->CharacterManager();
  // Without the local character the player is only recorded: the full list of presences queued
  // once the local character exists brings the character later.
  if (!manager || !manager->GetMainCharacter()) co_return;
  std::shared_ptr<PlayerCharacter> character = co_await manager->CreateOnlineCharacter(userId, username);
  if (!character || !self->matchMessageManager_) co_return;
  self->matchMessageManager_->InitSenderAndRecieverForCharacter(character->Control(), character->UserId());
}

Task<void> HandleJoinLeaveMatch::HandleUserPresenceLeavingMatch(HandleJoinLeaveMatch* self,
                                                               std::vector<std::string> userPresencesLeaveIds) {
  if (userPresencesLeaveIds.empty()) co_return;
  std::exception_ptr failure;
  try {
    std::vector<Task<void>> leavers;
    for (const std::string& userId : userPresencesLeaveIds) leavers.push_back(HandleUserLeaveMatch(self, userId));
    co_await lv::engine::WhenAll(std::move(leavers));
    self->OnUserLeave.Invoke(userPresencesLeaveIds);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) LogBatchFailure(failure, "leaving");
}

Task<void> HandleJoinLeaveMatch::HandleUserLeaveMatch(HandleJoinLeaveMatch* self, std::string userId) {
  RemovePlayerPresenceIfExists(userId);
  if (self->matchMessageManager_) self->matchMessageManager_->RemoveRecieverForCharacter(userId);
  co_await TryDespawnCharacterAsync(self, userId);
}

Task<void> HandleJoinLeaveMatch::TryDespawnCharacterAsync(HandleJoinLeaveMatch* self, std::string userId) {
  ICharacterManager* manager = self->CharacterManager();
  if (!manager) co_return;
  co_await manager->DespawnCharacterAsync(std::move(userId));
}

Task<void> HandleJoinLeaveMatch::HandlePlayerPresenceClearance() {
  std::vector<std::string> remaining;
  for (const auto& [userId, username] : playerPresences_) remaining.push_back(userId);
  co_await HandleUserPresenceLeavingMatch(this, std::move(remaining));
  ICharacterManager* manager = CharacterManager();
  if (!manager) co_return;
  co_await manager->ClearAllRemainCharacterAsync();
}

}  // namespace Lumaville
