/*
 * Drives a match from join to leave for the main scene. A join records currentMatchId, then
 * OnMatchJoinedSuccess brings up the local character, the other players and the chat before it
 * raises OnJoinMatch; a leave goes to the server first and cleans up only when that succeeds. An
 * empty currentMatchId means that no match is joined, and both the join follow-up and LeaveMatch
 * stop on it.
 */
#include "world/match/main_game_match_manager.hpp"

#include <utility>

#include "core/restart_event.hpp"
#include "engine/debug.hpp"
#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "social/chat/main_game_chat_manager.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/travel_controller.hpp"

namespace Lumaville {

using lv::engine::Task;

namespace {

// One pointer for the whole program, returned by reference so that the constructor and destructor
// can set it.
MainGameMatchManager*& CurrentMatchModule() {
  static MainGameMatchManager* current = nullptr;
  return current;
}

}  // namespace

MainGameMatchManager::MainGameMatchManager() { CurrentMatchModule() = this; }

MainGameMatchManager::~MainGameMatchManager() {
  // When a new module is made before the old one is destroyed, the pointer already names the new
  // one and must stay.
  if (CurrentMatchModule() == this) CurrentMatchModule() = nullptr;
}

MainGameMatchManager* MainGameMatchManager::Current() { return CurrentMatchModule(); }

// The events are static, so this drops the subscribers of every module, not just the current one.
void MainGameMatchManager::OnRestartGame() {
  OnJoinMatch.Clear();
  OnLeaveMatchSuccess.Clear();
  MatchPlayerManager::gameMode = GameMode::MainGame;
}

Task<void> MainGameMatchManager::InitializeModule(MainGameCharacterManager& characterManager) {
  // One subscription at a time, however often a main scene starts between two restarts.
  static RestartEvent::HandlerId clearOnRestart = 0;
  // The id is static and outlasts the module, so a new module removes the handler that an earlier
  // one added.
  RestartEvent::Remove(clearOnRestart);
  clearOnRestart = RestartEvent::Add(&OnRestartGame);
  lv::engine::CompletionSource<void> travelled;
  matchPlayerManager_.SetMainGameCharacterManager(&characterManager);
  matchPlayerManager_.SetupComponents();
  // The callback holds its own copy of the completion source, which completes the wait below once
  // the travel reports its end.
  TravelController::GoToMyRoom(PlayerData::UserId, 1, false, [travelled]() mutable { travelled.TrySetResult(); }, false);
  co_await travelled;
}

Task<bool> MainGameMatchManager::JoinMatchAsync() {
  std::string target = TargetMatchId();
  if (target.empty()) {
    lv::engine::Debug::LogError(std::string(kTargetNotFound));
    co_return false;
  }
  const bool joined = co_await NetworkService::JoinMatchAsync(std::move(target));
  if (!joined) co_return false;
  // Taken from the join record rather than from the target, and only after success: a failed join
  // leaves the previous id as it was.
  currentMatchId = JoinMatchData.MatchId();
  co_return true;
}

Task<MatchJoinOutcome> MainGameMatchManager::JoinMatchAsync(std::map<std::string, std::string> metadata) {
  std::string target = TargetMatchId();
  if (target.empty()) {
    lv::engine::Debug::LogError(std::string(kTargetNotFound));
    co_return MatchJoinOutcome();
  }
  MatchJoinOutcome outcome = co_await NetworkService::JoinMatchAsync(std::move(target), std::move(metadata));
  // A refused join leaves currentMatchId alone, and the outcome goes back to the caller as it
  // came.
  if (outcome.joined) currentMatchId = JoinMatchData.MatchId();
  co_return outcome;
}

Task<void> MainGameMatchManager::OnMatchJoinedSuccess() {
  if (currentMatchId.empty()) co_return;
  // Awaited before the presences are queued, so the local character's set-up comes ahead of the
  // other players.
  co_await matchPlayerManager_.InitMainCharacterOnJoinedNewMatch();
  UpdateUserPresence();
  // The chat channels of the match (and, the first time, the system, world and club ones).
  if (chat_ != nullptr) {
    // A copy is given away, so currentMatchId keeps its value for LeaveMatch.
    std::string matchId = currentMatchId;
    co_await chat_->InitChatRoomOnJoinedMatch(std::move(matchId));
  }
  // Raised last, and also without a chat module, so subscribers run after the set-up above has
  // been awaited.
  OnJoinMatch.Invoke();
}

void MainGameMatchManager::UpdateUserPresence() {
  std::optional<std::map<std::string, std::string>> presences = NetworkService::GetUserPresenceIdList();
  // No value means there is no list to handle; an empty list is still queued.
  if (!presences) return;
  matchPlayerManager_.JoinLeaveMatch().EnqueueHandleUsersJoinMatch(std::move(*presences));
}

void MainGameMatchManager::OnMatchJoinedWithoutCharacter() {
  HandleJoinLeaveMatch::UpdatePlayerPresence(PlayerData::UserId, PlayerData::Name);
}

Task<bool> MainGameMatchManager::LeaveMatch() {
  if (currentMatchId.empty()) co_return false;
  const bool left = co_await NetworkService::LeaveMatchAsync();
  if (!left) co_return false;
  // Logged before the clean-up, which empties the id.
  lv::engine::Debug::Log("Leave " + currentMatchId + " match");
  co_await OnLeaveMatch();
  co_return true;
}

Task<void> MainGameMatchManager::OnLeaveMatch() {
  // Cleared before the wait, so a second LeaveMatch during the clean-up returns false without
  // another server call.
  currentMatchId.clear();
  co_await matchPlayerManager_.OnMainCharacterLeaveMatch();
  OnLeaveMatchSuccess.Invoke();
}

Task<bool> MainGameMatchManager::GetAndCheckMatch(SegmentType segmentType, std::string zoneId,
                                                  std::int32_t currentChannel, std::string targetUserId,
                                                  std::string clubId, std::string groupUId) {
  const bool found = co_await nakamaMatchConnect_.GetAndCheckMatch(segmentType, std::move(zoneId), currentChannel,
                                                                   std::move(targetUserId), std::move(clubId),
                                                                   std::move(groupUId));
  co_return found;
}

Task<std::vector<WeddingMatchInfo>> MainGameMatchManager::QueryWeddingMatch() {
  std::optional<WeddingMatchListResponse> response =
      co_await NetworkService::SendAndReceiveRpcAsync<std::optional<WeddingMatchListResponse>, EmptyRequest>(
          eNetworkApi::RpcQueryWeddingMatch, EmptyRequest());
  if (!response || response->matchInfos.empty()) co_return std::vector<WeddingMatchInfo>();
  // The list is a member of the response, not a local variable, so without the explicit move it
  // would be copied.
  co_return std::move(response->matchInfos);
}

// Splits the doors: the leaving callback goes to the match players, the channel popup stays here.
void MainGameMatchManager::SetDoors(MatchDoors doors) {
  matchPlayerManager_.SetMainCharacterLeaving(std::move(doors.mainCharacterLeaving));
  openChannelSelect_ = std::move(doors.openChannelSelect);
}

void MainGameMatchManager::GetTravelSegmentMatch(std::string locationId, ChannelChosen onFinish) {
  // Without a popup onFinish is not called, so a caller must not count on an answer.
  if (!openChannelSelect_) {
    lv::engine::Debug::LogWarning("The channel popup cannot open: no popup on the canvas");
    return;
  }
  openChannelSelect_(std::move(locationId), std::move(onFinish));
}

}  // namespace Lumaville
