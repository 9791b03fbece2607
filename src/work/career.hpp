#pragma once
// The local player's active career: the career id the server's player record names, the change
// event raised when it changes after it was first set, and the request that changes it
// ("activate_career"). The value follows the player record, never the request directly: the
// request's answer (the changed record) goes through the player-data update, which calls Init.
// Main thread.
#include <optional>
#include <string>

#include "base/event.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

namespace Data {
struct PlayerWorkHooks;
}

class Career {
 public:
  // The local player's career state (the player hub's).
  static Career& Instance();

  // The active career; none until the first player record arrives.
  const std::optional<std::string>& CurrentActiveCareerId() const { return currentActiveCareerId_; }

  // After every accepted player record, with its career: the first value is taken without the
  // event, another value changes the career, the same value does nothing.
  void Init(const std::string& activeCareerId);
  // Sets the active career, then raises the change event with it.
  void ChangeCareer(const std::string& careerId);

  lv::Connection SubscribeOnChangeCareer(std::function<void(const std::string&)> handler);
  static void UnsubscribeOnChangeCareer(lv::Connection& connection) { connection.Disconnect(); }
  // Drops every handler (the player hub's reset).
  void ClearOnChangeCareer() { onChangeCareer_.Clear(); }

  // Whether the server made careerId the active career; its answer, the changed player record, is
  // merged (the HUD's skill list and the career follow at once). A refused request changes nothing.
  static lv::engine::Task<bool> RequestChangeActiveCareer(std::string careerId);

  // No career, no handlers (tests and the restart).
  void ResetForTests();

 private:
  std::optional<std::string> currentActiveCareerId_;
  lv::Event<const std::string&> onChangeCareer_;
};

// The player-data update's work hooks: after each accepted record Career::Init with its career and
// a non-forced LocalSkillAndEffect::InitSelf; on the hub's reset the skills' data and the career's
// listeners are cleared. The composition root installs them.
Data::PlayerWorkHooks WorkPlayerHooks();

}  // namespace Lumaville
