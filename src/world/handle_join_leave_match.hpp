#pragma once
// HandleJoinLeaveMatch: turns the presences of the current match into characters. Every batch of
// joins or leaves runs on one serial queue, one batch at a time in arrival order: a joining player
// is recorded and gets an online character whose control receives that player's match messages; a
// leaving player is forgotten, unregistered and despawned. The class-wide presence table (the local
// player included while in a match) gives the player count that the match senders read.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/event.hpp"
#include "core/lifetime.hpp"
#include "core/task_queue.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class ICharacterManager;
class MatchMessageManager;

class HandleJoinLeaveMatch : public lv::core::WithLifetime {
 public:
  using CharacterManagerGetter = std::function<ICharacterManager*()>;
  using Presences = std::map<std::string, std::string>;

  HandleJoinLeaveMatch() = default;
  HandleJoinLeaveMatch(const HandleJoinLeaveMatch&) = delete;
  HandleJoinLeaveMatch& operator=(const HandleJoinLeaveMatch&) = delete;
  // What is still queued or running for it, and the facade's handlers, find it gone.
  ~HandleJoinLeaveMatch();

  // Keeps both (the getter is asked again at every use), makes the serial queue, empties the
  // presence table and registers the presence handlers with the facade.
  void SetupComponents(CharacterManagerGetter getCharacterManager, MatchMessageManager* matchMessageManager);
  // The facade's presence events: joins to EnqueueHandleUsersJoinMatch, leaves to
  // EnqueueHandleUsersLeaveMatch.
  void RegisterMatchPresenceEventHandlers();

  // One batch each on the serial queue; they return at once. The local player in a join batch is
  // skipped; a batch that fails ends quietly without its notification. A newcomer whose set-up
  // fails is logged and its half-built character removed; a join batch of a match the client has
  // left since it was queued does nothing more (a character it was building is removed).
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
  // The batches' steps reach the handler through its token and stop once it is gone.
  using Owner = lv::core::LifetimePtr<HandleJoinLeaveMatch>;
  static lv::engine::Task<void> HandleUsersJoinMatch(Owner owner, Presences userPresences, std::uint64_t match);
  static lv::engine::Task<void> HandleUserJoinMatchAndInitializeCharacter(Owner owner, std::string userId,
                                                                         std::string username, std::uint64_t match);
  // The local character's control tells the newcomer where it stands; false (nothing sent) when
  // there is no character manager or no main character.
  static bool TrySendMainCharacterStateToJoinedUser(HandleJoinLeaveMatch& self, const std::string& userId);
  // Whether the match a batch was queued in is still the client's.
  static bool IsCurrentMatch(const Owner& owner, std::uint64_t match);
  static lv::engine::Task<void> HandleUserPresenceLeavingMatch(Owner owner,
                                                              std::vector<std::string> userPresencesLeaveIds);
  static lv::engine::Task<void> HandleUserLeaveMatch(Owner owner, std::string userId);
  // The count the match senders read follows the table.
  static void SyncPlayerCount();

  CharacterManagerGetter getCharacterManager_;
  MatchMessageManager* matchMessageManager_ = nullptr;
  Tools::UnitaskQueueExecution handleCharacterAsyncQueue_;
  // Counts the matches the local player left: a batch queued before a clearance belongs to a match
  // the client has left and does nothing more.
  std::uint64_t matchesLeft_ = 0;
  static inline Presences playerPresences_;
};

}  // namespace Lumaville
