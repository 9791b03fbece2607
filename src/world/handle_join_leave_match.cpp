/*
 * Turns the match's join and leave events into recorded players and live characters. The facade's
 * events reach the handler through a lifetime token, and each becomes a batch on one serial queue.
 * Inside a batch the players are handled as separate tasks awaited together, and listeners are
 * told once afterwards. The presence table is static, and whatever changes it also refreshes the
 * count the senders read. Leaving a match raises a counter, which is how join batches from before
 * that moment recognise that they are stale.
 */
#include "world/handle_join_leave_match.hpp"

#include <exception>
#include <memory>
#include <utility>

#include "avatar/helpers/avatar_util.hpp"
#include "engine/debug.hpp"
#include "net/realtime/join_match_data.hpp"
#include "net/realtime/match_message_receiver.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "world/characters/local_character_control.hpp"
#include "world/i_character_manager.hpp"
#include "world/player_character.hpp"
#include "town/world_doors.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

using lv::engine::Task;

namespace {

// The exception is thrown again because its type can only be examined inside a catch. Anything not
// derived from std::exception ends as the fixed text.
std::string ReasonOf(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
  }
  return "unknown failure";
}

// A batch that failed ends quietly: a warning, no notification, and the queue goes on.
void LogBatchFailure(const std::exception_ptr& failure, const char* what) {
  lv::engine::Debug::LogWarning(std::string("A batch of players ") + what + " the match failed: " + ReasonOf(failure));
}

}  // namespace

// The destructor body runs before the members are destroyed, so the tokens are ended while the
// handler is still whole.
HandleJoinLeaveMatch::~HandleJoinLeaveMatch() { EndLifetime(); }

void HandleJoinLeaveMatch::SetupComponents(CharacterManagerGetter getCharacterManager,
                                           MatchMessageManager* matchMessageManager) {
  getCharacterManager_ = std::move(getCharacterManager);
  matchMessageManager_ = matchMessageManager;
  handleCharacterAsyncQueue_ = Tools::UnitaskQueueExecution();
  // The table is class-wide and may hold entries from earlier use. It is emptied before the
  // handlers are registered, so no entry of a new event is wiped.
  SetPlayerPresences({});
  RegisterMatchPresenceEventHandlers();
}

void HandleJoinLeaveMatch::RegisterMatchPresenceEventHandlers() {
  // The lambdas hold a token instead of this, since the facade may keep them longer than the
  // handler lives; an event arriving later then does nothing.
  const Owner self = AliveSelf(this);
  NetworkService::AddEventReceivedMatchPresence(
      [self](std::map<std::string, std::string> joined) {
        if (HandleJoinLeaveMatch* handler = self.Get()) handler->EnqueueHandleUsersJoinMatch(std::move(joined));
      },
      [self](std::vector<std::string> left) {
        if (HandleJoinLeaveMatch* handler = self.Get()) handler->EnqueueHandleUsersLeaveMatch(std::move(left));
      });
}

void HandleJoinLeaveMatch::EnqueueHandleUsersJoinMatch(Presences userPresences) {
  auto batch = std::make_shared<Presences>(std::move(userPresences));
  const Owner self = AliveSelf(this);
  // The number is taken when the batch is queued, not when it runs. Queued at 2 and run after a
  // clearance made it 3, the batch fails IsCurrentMatch and is dropped.
  const std::uint64_t match = matchesLeft_;
  handleCharacterAsyncQueue_.EnqueueTask([self, batch, match] { return HandleUsersJoinMatch(self, *batch, match); });
}

void HandleJoinLeaveMatch::EnqueueHandleUsersLeaveMatch(std::vector<std::string> userPresencesLeaveIds) {
  auto batch = std::make_shared<std::vector<std::string>>(std::move(userPresencesLeaveIds));
  const Owner self = AliveSelf(this);
  // A leave batch carries no match number: it needs only the handler to be alive.
  handleCharacterAsyncQueue_.EnqueueTask([self, batch] { return HandleUserPresenceLeavingMatch(self, *batch); });
}

void HandleJoinLeaveMatch::UpdatePlayerPresence(const std::string& userId, const std::string& username) {
  // A repeated join of the same id overwrites its entry, so the player is counted once.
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

bool HandleJoinLeaveMatch::IsCurrentMatch(const Owner& owner, std::uint64_t match) {
  return owner.Get() != nullptr && owner.Get()->matchesLeft_ == match;
}

Task<void> HandleJoinLeaveMatch::HandleUsersJoinMatch(Owner owner, Presences userPresences, std::uint64_t match) {
  // The batch may have waited behind others, so the match is checked when it starts and again
  // after the await below.
  if (userPresences.empty() || !IsCurrentMatch(owner, match)) co_return;
  std::exception_ptr failure;
  try {
    std::vector<Task<void>> newcomers;
    for (const auto& [userId, username] : userPresences) {
      // The local player gets neither an entry nor a character here, but stays in the
      // userPresences passed to OnUserJoin.
      if (userId == PlayerData::UserId) continue;
      // The player is recorded before the character is built, so the count includes a newcomer
      // whose set-up is still running or fails.
      UpdatePlayerPresence(userId, username);
      newcomers.push_back(HandleUserJoinMatchAndInitializeCharacter(owner, userId, username, match));
    }
    co_await lv::engine::WhenAll(std::move(newcomers));
    if (IsCurrentMatch(owner, match)) owner.Get()->OnUserJoin.Invoke(userPresences);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) LogBatchFailure(failure, "joining");
}

bool HandleJoinLeaveMatch::TrySendMainCharacterStateToJoinedUser(HandleJoinLeaveMatch& self, const std::string& userId) {
  ICharacterManager* manager = self.CharacterManager();
  if (!manager) return false;
  PlayerCharacter* main = manager->GetMainCharacter();
  // A main character whose control is of another type also yields null here, and so false.
  auto* control = main != nullptr ? dynamic_cast<LocalCharacterControl*>(main->Control()) : nullptr;
  if (control == nullptr) return false;
  control->SendCurrentStateDataToJoinedUser(userId);
  return true;
}

Task<void> HandleJoinLeaveMatch::HandleUserJoinMatchAndInitializeCharacter(Owner owner, std::string userId,
                                                                          std::string username, std::uint64_t match) {
  // Without the local character the player is only recorded: the full list of presences queued
  // once the local character exists brings the character later.
  if (!TrySendMainCharacterStateToJoinedUser(*owner.Get(), userId)) co_return;
  ICharacterManager* manager = owner.Get()->CharacterManager();
  lv::engine::Ref<PlayerCharacter> character;
  // A coroutine may not co_await inside a catch block, so the failure is carried out of it and the
  // despawn is awaited below.
  std::exception_ptr failure;
  try {
    PlayerCharacter* made = co_await manager->CreateOnlineCharacter(userId, username);
    character = made;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // A newcomer whose set-up failed leaves no half-built character behind; the batch then fails.
    lv::engine::Debug::LogWarning("The character of player " + userId + " who joined could not be set up: " +
                                  ReasonOf(failure));
    // The owner is looked up afresh, because the handler may have gone during the await.
    if (ICharacterManager* current = owner.Get() ? owner.Get()->CharacterManager() : nullptr) {
      co_await current->DespawnCharacterAsync(userId);
    }
    // Thrown on to the batch, which logs it and skips OnUserJoin.
    std::rethrow_exception(failure);
  }
  if (!IsCurrentMatch(owner, match)) {
    // The client left that match while the character was built: it does not stay (a newer
    // character of the same player, of the next match, is left alone).
    ICharacterManager* current = owner.Get() ? owner.Get()->CharacterManager() : nullptr;
    if (current && character && current->GetPlayerCharacter(userId) == character) {
      co_await current->DespawnCharacterAsync(userId);
    }
    co_return;
  }
  HandleJoinLeaveMatch* self = owner.Get();
  // Messages are connected last, once the character is known to exist and to belong to the current
  // match.
  if (!character || !character->Control() || !self->matchMessageManager_) co_return;
  self->matchMessageManager_->InitSenderAndRecieverForCharacter(character->Control()->Receiver(), character->UserId);
}

Task<void> HandleJoinLeaveMatch::HandleUserPresenceLeavingMatch(Owner owner,
                                                               std::vector<std::string> userPresencesLeaveIds) {
  if (userPresencesLeaveIds.empty() || !owner.Get()) co_return;
  std::exception_ptr failure;
  try {
    std::vector<Task<void>> leavers;
    for (const std::string& userId : userPresencesLeaveIds) leavers.push_back(HandleUserLeaveMatch(owner, userId));
    co_await lv::engine::WhenAll(std::move(leavers));
    // One call carries the whole list. The match counter is not consulted, because a clearance has
    // already raised it when it comes through here.
    if (HandleJoinLeaveMatch* self = owner.Get()) self->OnUserLeave.Invoke(userPresencesLeaveIds);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) LogBatchFailure(failure, "leaving");
}

Task<void> HandleJoinLeaveMatch::HandleUserLeaveMatch(Owner owner, std::string userId) {
  // The entry goes first and the receiver next, both before the despawn is awaited. The count is
  // therefore already lower while the character is still being removed.
  RemovePlayerPresenceIfExists(userId);
  // An editor who leaves the club room no longer holds it.
  // So does an editor who leaves the marital house (the mark is only ever the editor's).
  if (WorldDoors* doors = WorldTown::Door<WorldDoors>()) {
    doors->ReleaseClubEditor(userId);
    doors->ReleaseMaritalHouseEditor(userId);
  }
  HandleJoinLeaveMatch* self = owner.Get();
  if (self->matchMessageManager_) self->matchMessageManager_->RemoveRecieverForCharacter(userId);
  ICharacterManager* manager = self->CharacterManager();
  if (!manager) co_return;
  // The id is moved only here, after the last step that reads it.
  co_await manager->DespawnCharacterAsync(std::move(userId));
}

Task<void> HandleJoinLeaveMatch::HandlePlayerPresenceClearance() {
  // Raised before the first await, so join batches that are queued or suspended see the change as
  // soon as they go on.
  ++matchesLeft_;
  // Other players' queued skin work is dropped.
  if (auto* skins = ::Orvenic::Hollowmere::Avatar::AvatarPlayerController::GetExitInstance()) skins->ResetPlayerSkinQueue();
  // The ids are copied out because HandleUserLeaveMatch erases from the table, which must not
  // happen while it is being iterated.
  std::vector<std::string> remaining;
  for (const auto& [userId, username] : playerPresences_) remaining.push_back(userId);
  // A failure in these leave steps ends as a warning inside the call, so the clearing below still
  // runs; a failure of that clearing reaches the caller. With an empty table the call returns
  // without a notification.
  co_await HandleUserPresenceLeavingMatch(AliveSelf(this), std::move(remaining));
  ICharacterManager* manager = CharacterManager();
  if (!manager) co_return;
  co_await manager->ClearAllRemainCharacterAsync();
}

}  // namespace Lumaville
