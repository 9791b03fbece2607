#pragma once
// CouplePrivilegeManager: the main scene's couple lines. It keeps one CoupleEffect per married
// couple whose partners are both in the current match, made when the second partner is there and
// returned to its pool when a partner leaves, divorces or the game restarts; the lines hide while
// the local player edits a room. A line that returns itself (a partner's character gone) leaves
// the list at once, so a pooled line is never held for two couples. Held by the module controller;
// main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/event.hpp"
#include "core/lifetime.hpp"
#include "core/restart_event.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "player/marry_records.hpp"
#include "social/marriage/couple_effect.hpp"

namespace Lumaville {

class HandleJoinLeaveMatch;
class RoomManager;

class CouplePrivilegeManager : public lv::core::WithLifetime {
 public:
  CouplePrivilegeManager();
  ~CouplePrivilegeManager();
  CouplePrivilegeManager(const CouplePrivilegeManager&) = delete;
  CouplePrivilegeManager& operator=(const CouplePrivilegeManager&) = delete;

  // The running main scene's manager (its module controller's), or null.
  static CouplePrivilegeManager* Current();
  // The handler of the notification Divorce, handed to the mail at registration
  // (`MailTown::Own().notifications`): the player's record and metadata read again, and the local
  // player's couple line gone.
  static lv::engine::Task<void> HandleDivorceNotification(std::int32_t code, std::string senderId, std::string content);

  // The line's template; InitializeModule makes one (an inactive object with its line on a child
  // and the five tier materials) when none was set.
  lv::engine::Ref<CoupleEffect> coupleEffectTemplate;

  // The match's joins and leaves (the main scene's match's presence handler), the room manager's
  // start and end of editing and the game's restart, then the template's pool with one ready line;
  // completes at once.
  lv::engine::Task<void> InitializeModule(HandleJoinLeaveMatch* joinLeave, RoomManager* roomManager);
  // The same with the match's presence handler and the room manager given (either may be null).
  void Subscribe(HandleJoinLeaveMatch* joinLeave, RoomManager* roomManager);

  // Every joining user other than the local player is checked for a couple line.
  void OnUserJoinMatch(const std::map<std::string, std::string>& userPresences);
  void OnUserLeaveMatch(const std::vector<std::string>& userIds);
  // The user's marriage record (the local player's own, the character's, else the server's) and
  // then the two-argument form.
  lv::engine::Task<void> CheckAndCreateEffect(std::string userId);
  // Married, with a partner whose character is present: CreateEffectCouple.
  void CheckAndCreateEffect(const std::string& userId, const PlayerMarryInfo& marryData);
  // Nothing when a line has the user among its owners; else a line from the pool, started for the
  // couple, hidden while a room is edited.
  void CreateEffectCouple(const std::string& userId, const PlayerMarryInfo& marryData);
  // Every line whose active state differs is set to isShow.
  void ShowEffect(bool isShow);
  bool HasEffect(const std::string& userId) const;
  // The first line owned by the user goes back to its pool and leaves the list.
  void ClearEffectCouple(const std::string& userId);
  void ClearAllEffect();

  const std::vector<lv::engine::Ref<CoupleEffect>>& CoupleEffects() const { return coupleEffects_; }

 private:
  void Unsubscribe();
  // The line returned itself: it leaves the list.
  void OnLineReturnedItself(CoupleEffect& effect);

  std::vector<lv::engine::Ref<CoupleEffect>> coupleEffects_;
  lv::Connection joinHandler_;
  lv::Connection leaveHandler_;
  lv::Connection startEditHandler_;
  lv::Connection endEditHandler_;
  RestartEvent::HandlerId restartHandler_ = 0;
};

}  // namespace Lumaville
