#pragma once
// ResumeHandle: brings the main scene back from the background. A queue of resume actions tidies
// the screen for what the player was doing (the main-game message current when the resume began),
// then the return-to-game popup asks the player; its confirmation reconnects the socket, rejoins
// the map and restores the activity. In the tutorial, during the start-up prompts, before the
// main scene is initialised, with a skip node open or outside the main game it stops early.
#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "core/lifetime.hpp"
#include "core/main_game_message.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class MainGameController;
class NodeData;

struct ResumeData {
  // Run before the popup (an exception is swallowed), or none.
  std::function<lv::engine::Task<void>()> HandleEnvironment;
  // Run after reconnecting and rejoining, or none.
  std::function<void()> OnLoadSegmentComplete;
  // The rejoin puts the character back at its spawn position.
  bool IsResetPos = false;
};

class ResumeHandle : public lv::core::WithLifetime {
 public:
  using Action = std::function<void()>;

  // How long, in game time, the resume waits for a segment load to finish or for the room's
  // spawn points; a time-out is logged and the popup follows.
  static constexpr double kWaitLimitSeconds = 30;

  explicit ResumeHandle(MainGameController* mainGameController);
  ~ResumeHandle();
  ResumeHandle(const ResumeHandle&) = delete;
  ResumeHandle& operator=(const ResumeHandle&) = delete;

  // Set while the start-up prompts run: re-runs their current prompt (with true as a resume).
  static std::function<void(bool)>& ProcessCurrentMaingamePrompt();
  static bool IsResumeOnMaingamePrompt();

  // Fills the queue for the message and starts it.
  void HandleOnResume(MainGameMessage mainGameMessage, Action showPopupReturnToGame, Action clearState);
  // The next action of the queue; when it is empty, the popup.
  void NextQueue();
  // Reconnects and rejoins unless the socket is connected; then, in every case, the completion of
  // the message's entry (when it has one) and the alpha overlay hidden.
  lv::engine::Task<void> ReturnToGame();
  // Stops the character, hides the popups and closes the open nodes down to the scene.
  lv::engine::Task<void> HandleUI();
  void EndResuming();
  void CheckWorkingState();
  void OpenWorkBoard();

  // The table entry of a message (empty for a message without one).
  ResumeData EntryOf(MainGameMessage message) const;
  MainGameMessage LastResumeMessage() const { return lastResumeMessage_; }

 private:
  void ClearQueue();
  void SetupResumeData();
  lv::engine::Task<void> HandleNodes();
  lv::engine::Task<bool> TryHandlePanelNode(NodeData* nodeData);
  lv::engine::Task<void> HandleOnLoadingSegment();
  static lv::engine::Task<void> SavePlayedTimeThenNext(ResumeHandle* self, lv::core::LifetimeToken alive);
  static lv::engine::Task<void> CheckGameMode(ResumeHandle* self, lv::core::LifetimeToken alive);
  static lv::engine::Task<void> RunEnvironment(ResumeHandle* self, lv::core::LifetimeToken alive);
  static lv::engine::Task<void> ResumeOnNotMaingameMode();
  // The socket again, the online status and the followed players' statuses; a failure is logged.
  static lv::engine::Task<void> Reconnect();

  MainGameController* mainGameController_;
  std::map<MainGameMessage, ResumeData> mapOnResumedDatas_;
  std::deque<Action> resumingQueue_;
  MainGameMessage lastResumeMessage_ = MainGameMessage::Unknown;
  ResumeData currentResumeData_;
  Action showPopupReturnToGame_;
  Action clearState_;
};

}  // namespace Lumaville
