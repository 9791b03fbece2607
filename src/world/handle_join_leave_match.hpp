#pragma once
// HandleJoinLeaveMatch: turns the presences of the current match into characters. Every batch of
// joins or leaves runs on one serial queue, one batch at a time in arrival order: a joining player
// is recorded and gets an online character whose control receives that player's match messages; a
// leaving player is forgotten, unregistered and despawned. The class-wide presence table (the local
// player included while in a match) gives the player count that the match senders read.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/event.hpp"
#include "core/task_queue.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class ICharacterManager;
class MatchMessageManager;

class HandleJoinLeaveMatch {
 public:
  using CharacterManagerGetter = std::function<ICharacterManager*()>;
  using Presences = std::map<std::string, std::string>;

  // Keeps both (the getter is asked again at every use), makes the serial queue, empties the
  // presence table and registers the presence handlers with the facade.
  void SetupComponents(CharacterManagerGetter getCharacterManager, MatchMessageManager* matchMessageManager);
  // The facade's presence events: joins to EnqueueHandleUsersJoinMatch, leaves to
  // EnqueueHandleUsersLeaveMatch.
  void RegisterMatchPresenceEventHandlers();

  // One batch each on the serial queue; they return at once. The local player in a join batch is
  // skipped; a batch that fails ends quietly without its notification.
  void EnqueueHandleUsersJoinMatch(Presences userPresences);
  void EnqueueHandleUsersLeaveMatch(std::vector<std::string> userPresencesLeaveIds);

  // Adds the entry or replaces its name.
  static void UpdatePlayerPresence(const std::string& userId, const std::string& username);
  static void RemovePlayerPresenceIfExists(const std::string& userId);
  static const Presences& PlayerPresences() { return playerPresences_; }
  static void SetPlayerPresences(Presences presences);
  static int PlayerCount();

  // When the local player leaves a match (not queued): every player still in the table goes through
  // the leave steps (one notification with all of them), then the character manager clears what
  // is left. A failure reaches the caller.
  lv::engine::Task<void> HandlePlayerPresenceClearance();

  ICharacterManager* CharacterManager() const { return getCharacterManager_ ? getCharacterManager_() : nullptr; }

  // Raised once per handled batch, after every player of it was handled.
  lv::Event<const Presences&> OnUserJoin;
  lv::Event<const std::vector<std::string>&> OnUserLeave;

 private:
  static lv::engine::Task<void> HandleUsersJoinMatch(HandleJoinLeaveMatch* self, Presences userPresences);
  static lv::engine::Task<void> HandleUserJoinMatchAndInitializeCharacter(HandleJoinLeaveMatch* self,
                                                                         std::string userId, std::string username);
  static lv::engine::Task<void> HandleUserPresenceLeavingMatch(HandleJoinLeaveMatch* self,
                                                              std::vector<std::string> userPresencesLeaveIds);
  static lv::engine::Task<void> HandleUserLeaveMatch(HandleJoinLeaveMatch* self, std::string userId);
  static lv::engine::Task<void> TryDespawnCharacterAsync(HandleJoinLeaveMatch* self, std::string userId);
  // The count the match senders read follows the table.
  static void SyncPlayerCount();

  CharacterManagerGetter getCharacterManager_;
  MatchMessageManager* matchMessageManager_ = nullptr;
  Tools::UnitaskQueueExecution handleCharacterAsyncQueue_;
  static inline Presences playerPresences_;
};

}  // namespace Lumaville
