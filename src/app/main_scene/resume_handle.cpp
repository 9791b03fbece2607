/*
 * Runs a resume as a queue of steps that go on through NextQueue or stop the resume through
 * ClearQueue. HandleOnResume fills the queue and starts it, and its last step runs the tidying
 * that a table holds for the message. When the queue is empty, NextQueue shows the return-to-game
 * popup. ReturnToGame is the second half: it uses the table entry that the last step stored, so it
 * belongs after a finished queue. Queue steps that wait are static coroutines with a lifetime
 * token, which they check before they touch the handle again.
 */
#include "app/main_scene/resume_handle.hpp"

#include "games/party/external_game_root.hpp"
#include "social/chat/main_game_chat_manager.hpp"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "app/main_scene/main_game_controller.hpp"
#include "world/match/match_player_manager.hpp"
#include "app/hud/ui_channel_select_popup.hpp"
#include "base/exception_text.hpp"
#include "dialog/tutorial_controller.hpp"
#include "engine/debug.hpp"
#include "engine/player_loop.hpp"
#include "engine/screen.hpp"
#include "net/realtime/network_service.hpp"
#include "player/activity_records.hpp"
#include "player/game_data.hpp"
#include "player/player_social.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "app/main_scene/handle_on_pause.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::Task;

namespace {

// Both landscape sides count, so a screen already in LandscapeRight is not turned round to
// LandscapeLeft by the first resume step.
bool IsLandscape(lv::engine::ScreenOrientation orientation) {
  return orientation == lv::engine::ScreenOrientation::LandscapeLeft ||
         orientation == lv::engine::ScreenOrientation::LandscapeRight;
}

bool InMainGameMode() { return MatchPlayerManager::gameMode == GameMode::MainGame; }

bool SegmentLoadFinished() { return MainGameMessageState::CurrentMessage() == MainGameMessage::FinishLoadingSegment; }

}  // namespace

// One registration for the whole process, returned by reference so that others can set or clear
// it. It outlives a scene, which is why StateController empties it on a restart.
std::function<void(bool)>& ResumeHandle::ProcessCurrentMaingamePrompt() {
  static std::function<void(bool)> process;
  return process;
}

bool ResumeHandle::IsResumeOnMaingamePrompt() { return static_cast<bool>(ProcessCurrentMaingamePrompt()); }

ResumeHandle::ResumeHandle(MainGameController* mainGameController) : mainGameController_(mainGameController) {
  SetupResumeData();
}

ResumeHandle::~ResumeHandle() = default;

// In each entry the first function runs before the popup and the second after the player's return.
// Playing and Panel check afterwards whether the player is working, while Working opens the work
// board without asking.
void ResumeHandle::SetupResumeData() {
  auto handleUi = [this] { return HandleUI(); };
  auto working = [this] { CheckWorkingState(); };
  auto end = [this] { EndResuming(); };
  mapOnResumedDatas_[MainGameMessage::Playing] = ResumeData{handleUi, working, false};
  mapOnResumedDatas_[MainGameMessage::Working] = ResumeData{handleUi, [this] { OpenWorkBoard(); }, false};
  mapOnResumedDatas_[MainGameMessage::LoadingSegment] = ResumeData{[this] { return HandleOnLoadingSegment(); }, end, true};
  // A finished load needs no tidying, so the popup follows at once.
  mapOnResumedDatas_[MainGameMessage::FinishLoadingSegment] = ResumeData{nullptr, end, true};
  mapOnResumedDatas_[MainGameMessage::Panel] = ResumeData{handleUi, working, false};
  mapOnResumedDatas_[MainGameMessage::CameraMode] = ResumeData{handleUi, end, false};
  mapOnResumedDatas_[MainGameMessage::RoomEditing] = ResumeData{handleUi, end, false};
  mapOnResumedDatas_[MainGameMessage::Minigame] = ResumeData{handleUi, end, false};
}

ResumeData ResumeHandle::EntryOf(MainGameMessage message) const {
  // Looks up without inserting, so a message outside the table, such as Unknown, gives an empty
  // entry: no tidying, no completion, but still the popup.
  const auto entry = mapOnResumedDatas_.find(message);
  return entry == mapOnResumedDatas_.end() ? ResumeData{} : entry->second;
}

void ResumeHandle::HandleOnResume(MainGameMessage mainGameMessage, Action showPopupReturnToGame, Action clearState) {
  showPopupReturnToGame_ = std::move(showPopupReturnToGame);
  clearState_ = std::move(clearState);
  lastResumeMessage_ = mainGameMessage;
  // Drops the steps an earlier resume left in the queue, so that they do not run ahead of the new
  // ones.
  resumingQueue_.clear();
  // 1. Landscape.
  resumingQueue_.emplace_back([this] {
    if (!IsLandscape(lv::engine::Screen::orientation())) {
      lv::engine::Screen::SetOrientation(lv::engine::ScreenOrientation::LandscapeLeft);
    }
    NextQueue();
  });
  // 2. What the start-up is doing.
  resumingQueue_.emplace_back([this] {
    if (TutorialController::IsTutorialMode()) {
      NavigatorState::HideAlphaOverlay();
      ClearQueue();
    } else if (IsResumeOnMaingamePrompt()) {
      NavigatorState::HideAlphaOverlay();
      // Called through a copy, because clearing the state or the prompt itself may change the
      // registration, and that would destroy the function while it runs.
      std::function<void(bool)> process = ProcessCurrentMaingamePrompt();
      ClearQueue();
      process(true);
    } else if (mainGameController_ != nullptr && mainGameController_->IsInitialized()) {
      NextQueue();
    } else {
      NavigatorState::HideAlphaOverlay();
      ClearQueue();
    }
  });
  // 3. The played time.
  resumingQueue_.emplace_back([this] { SavePlayedTimeThenNext(this, AliveToken()).Forget(); });
  // 4. The skip nodes.
  resumingQueue_.emplace_back([this] {
    if (PauseHandle::HasSkipNodeOpen()) {
      NavigatorState::HideAlphaOverlay();
      ClearQueue();
    } else {
      NextQueue();
    }
  });
  // 5. The game mode.
  resumingQueue_.emplace_back([this] { CheckGameMode(this, AliveToken()).Forget(); });
  // 6. The environment of the message.
  resumingQueue_.emplace_back([this] { RunEnvironment(this, AliveToken()).Forget(); });
  NextQueue();
}

void ResumeHandle::NextQueue() {
  if (resumingQueue_.empty()) {
    if (showPopupReturnToGame_) showPopupReturnToGame_();
    return;
  }
  // Moved out and popped before it runs, because the action may itself call NextQueue or
  // ClearQueue, and a function still in the queue would be destroyed during its own call. Steps
  // that do not wait nest: with the screen in landscape, step 1 calls NextQueue, which runs step 2
  // inside step 1's call.
  Action next = std::move(resumingQueue_.front());
  resumingQueue_.pop_front();
  next();
}

void ResumeHandle::ClearQueue() {
  resumingQueue_.clear();
  // A copy is called, so the callback may start a new resume that replaces clearState_. The popup
  // is not shown on this path, since NextQueue is not reached.
  Action clear = clearState_;
  if (clear) clear();
}

Task<void> ResumeHandle::SavePlayedTimeThenNext(ResumeHandle* self, lv::core::LifetimeToken alive) {
  co_await GameData::SaveOnlinePlayedTime(false);
  // The handle may be destroyed during the save. The token tells, and self must not be used once
  // it has expired.
  if (!alive) co_return;
  self->NextQueue();
}

Task<void> ResumeHandle::CheckGameMode(ResumeHandle* self, lv::core::LifetimeToken alive) {
  if (InMainGameMode()) {
    self->NextQueue();
    co_return;
  }
  // Outside the main game the resume ends here: the match scene is resumed, the queue is cleared,
  // and neither the tidying nor the popup follows.
  co_await ResumeOnNotMaingameMode();
  if (!alive) co_return;
  self->ClearQueue();
  NavigatorState::HideAlphaOverlay();
}

Task<void> ResumeHandle::ResumeOnNotMaingameMode() {
  // The game in a match scene of its own resumes first; after a dropped socket it is told once the
  // socket, the chat channels and the online status are back.
  if (ExternalGameRoot* root = ExternalGameRoot::Instance()) root->OnResume();
  if (NetworkService::IsSocketConnected()) co_return;
  co_await Reconnect();
  // Fetched again, because the game may have closed or been replaced during the reconnection.
  if (ExternalGameRoot* root = ExternalGameRoot::Instance()) co_await root->OnDisconnected();
}

// An exception skips the steps after it: if setting the online status throws, the followed players
// and the chat channels are not refreshed. It is logged and not passed on, so the callers
// continue.
Task<void> ResumeHandle::Reconnect() {
  std::exception_ptr error;
  try {
    const bool reconnected = co_await NetworkService::ReconnectSocket();
    (void)reconnected;
    co_await NetworkService::SetStatusOnline();
    co_await PlayerSocial::Community().RefreshFollowOnlineStatus();
    // The chat channels of the new socket.
    if (MainGameChatManager* chat = MainGameChatManager::Current()) co_await chat->OnReconnectSocket();
  } catch (...) {
    error = std::current_exception();
  }
  if (error) Debug::Log("[ResumeHandle] The reconnection failed: " + lv::DescribeException(error, "unknown error"));
}

Task<void> ResumeHandle::RunEnvironment(ResumeHandle* self, lv::core::LifetimeToken alive) {
  // Copied into a member because ReturnToGame needs the entry after the popup, when this coroutine
  // has ended.
  self->currentResumeData_ = self->EntryOf(self->lastResumeMessage_);
  if (self->currentResumeData_.HandleEnvironment) {
    std::exception_ptr error;
    try {
      co_await self->currentResumeData_.HandleEnvironment();
    } catch (...) {
      error = std::current_exception();
    }
    if (!alive) co_return;
    // A cancellation is not logged. After either kind of exception the queue still goes on to the
    // popup.
    if (error && !lv::engine::IsCancellation(error)) {
      Debug::Log("[ResumeHandle] The resume's tidying failed: " + lv::DescribeException(error, "unknown error"));
    }
  }
  self->NextQueue();
}

Task<void> ResumeHandle::HandleUI() {
  // If another main scene has taken over since, the popups and nodes are no longer this
  // controller's, so nothing is closed.
  if (mainGameController_ == nullptr || MainGameController::Instance() != mainGameController_) co_return;
  SceneNavigator::HideAllPopups();
  co_await HandleNodes();
}

Task<void> ResumeHandle::HandleNodes() {
  // The loop walks a copy of the list, since closing nodes changes the navigator's own. It relies
  // on the current node coming first, because CloseCurrentNode takes no argument. With a panel, an
  // additive scene and then the scene, it handles the first two and stops at the third.
  const std::vector<NodeData*> stack = SceneNavigator::GetNodeStack();
  for (NodeData* record : stack) {
    if (record == nullptr) continue;
    if (record->nodeType == NodeType::AdditiveScene) {
      SceneNavigator::CloseCurrentNode();
    } else if (record->nodeType == NodeType::Panel) {
      const bool handled = co_await TryHandlePanelNode(record);
      if (!handled) SceneNavigator::CloseCurrentNode();
    } else {
      break;
    }
  }
}

Task<bool> ResumeHandle::TryHandlePanelNode(NodeData* nodeData) {
  NavigationNode* panel = nodeData->nodeObject;
  if (nodeData->node == Node::WorkBoard || nodeData->node == Node::RoomEditor ||
      (panel != nullptr && panel->NodeMessage() == MainGameMessage::Minigame)) {
    // These panels close through their own close handling. The true result keeps HandleNodes from
    // closing a node a second time. A minigame panel is recognised by the message it carries, not
    // by its node.
    if (panel != nullptr) panel->TriggerOnClose();
    co_return true;
  }
  co_return false;
}

Task<void> ResumeHandle::HandleOnLoadingSegment() {
  // With the channel popup open, the screen is tidied as for the other messages and the load is
  // not waited for.
  if (const UiChannelSelectPopup* popup = UiChannelSelectPopup::Canvas(); popup != nullptr && popup->IsOpen()) {
    co_await HandleUI();
    co_return;
  }
  // In game time: a wait that starts at 100 s ends at 130 s at the latest.
  const double deadline = lv::engine::Time::TimeAsDouble() + kWaitLimitSeconds;
  co_await lv::engine::WaitUntil([deadline] { return SegmentLoadFinished() || lv::engine::Time::TimeAsDouble() >= deadline; });
  // The wait ends on either condition, so the load is tested again to tell a time-out from
  // success.
  if (!SegmentLoadFinished()) {
    Debug::LogWarning("[ResumeHandle] The segment did not finish loading within " +
                      std::to_string(static_cast<int>(kWaitLimitSeconds)) + " s; the resume goes on");
  }
}

Task<void> ResumeHandle::ReturnToGame() {
  const lv::core::LifetimeToken alive = AliveToken();
  // Copied before the wait, so that a new resume that replaces currentResumeData_ during the
  // reconnection does not change which completion runs.
  const ResumeData data = currentResumeData_;
  if (!NetworkService::IsSocketConnected()) co_await Reconnect();
  if (!alive) co_return;
  if (data.OnLoadSegmentComplete) data.OnLoadSegmentComplete();
  EndResuming();
}

void ResumeHandle::EndResuming() { NavigatorState::HideAlphaOverlay(); }

void ResumeHandle::CheckWorkingState() {
  if (PlayerActivityInfo::IsWorking()) {
    OpenWorkBoard();
  } else {
    NavigatorState::HideAlphaOverlay();
  }
}

void ResumeHandle::OpenWorkBoard() {
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  if (navigator == nullptr) {
    // With no navigator, nothing would call the callback below, so the overlay is hidden here.
    NavigatorState::HideAlphaOverlay();
    return;
  }
  navigator->GoTo(Node::WorkBoard, [] { NavigatorState::HideAlphaOverlay(); });
}

}  // namespace Lumaville
