/*
 * Moves the player between the town and a board-game match and tracks who hosts that match. Play
 * leaves the current match, has CheckAndPrepareMatch pick a listed match or create one, then loads
 * the game's scene; Quit unloads it and travels home. The preparing calls write matchId_, while
 * the host fields change only through SetHost and Clear. Server messages come in through the
 * pass-on methods at the end, and a host they name also completes the wait that UpdateHost began.
 */
#include "games/board/board_game_match_controller.hpp"

#include <utility>

#include <boost/json.hpp>

#include "world/match/main_game_match_manager.hpp"
#include "world/match/match_player_manager.hpp"
#include "content/additive_scene_handler.hpp"
#include "data/records/arcade_records.hpp"
#include "engine/debug.hpp"
#include "games/board/board_game_town.hpp"
#include "net/shared_request_records.hpp"
#include "player/player_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/sound/sound_manager.hpp"
#include "world/level/level_controller.hpp"
#include "world/travel_controller.hpp"

namespace Lumaville {

namespace bj = boost::json;
namespace gs = lv::services::gameserver;
using lv::engine::Task;

namespace {

// The label as a JSON object; none when it is not one.
std::optional<bj::object> BoardGameLabelObject(const std::string& label) {
  // The error_code overload reports malformed text through the code instead of throwing, so one
  // bad label cannot abort a search through the list.
  bj::error_code error;
  bj::value value = bj::parse(label, error);
  if (error || !value.is_object()) return std::nullopt;
  return std::move(value.as_object());
}

// The label's "metadata": an object, or text holding one.
std::optional<bj::object> BoardGameLabelMetadata(const bj::object& label) {
  const bj::value* metadata = label.if_contains("metadata");
  if (!metadata) return std::nullopt;
  if (metadata->is_object()) return metadata->as_object();
  // Metadata stored as text needs a second parse, since the outer parse leaves it as a plain
  // string value.
  if (metadata->is_string()) return BoardGameLabelObject(std::string(metadata->as_string()));
  return std::nullopt;
}

bool IsBoardGameMatch(const gs::IApiMatch& match) { return match.HandlerName == BoardGameProtocol::kMatchHandler; }

// Waits out the host query's time limit and then ends the wait unanswered.
Task<void> HostWaitLimit(lv::engine::CompletionSource<bool> wait, lv::engine::CancellationToken token) {
  // The wait and the token are taken by value because this coroutine is started with Forget and
  // may outlive the call that launched it.
  co_await lv::engine::Delay(BoardGameMatchController::kHostWaitMs, true, token);
  // Has no effect if an answer or a cancellation has already completed the wait.
  wait.TrySetResult(false);
}

}  // namespace

std::string BoardGameMatchController::SceneKey(BoardGameType type) {
  return std::string(DefaultScenePath) + lv::EnumToString(type);
}

// Any missing or wrongly typed field makes a match unsuitable rather than raising an error. In
// particular, a label without a boolean isPlaying is skipped here, while IsMatchPlaying reports
// the same label as not playing.
AvaiableMatch BoardGameMatchController::FindAvailableMatch(const gs::IApiMatchList& list, BoardGameType type) {
  const std::string typeName = lv::EnumToString(type);
  for (const gs::IApiMatch& match : list.Matches) {
    if (!IsBoardGameMatch(match)) continue;
    const std::optional<bj::object> label = BoardGameLabelObject(match.Label);
    if (!label) continue;
    const bj::value* gameId = label->if_contains("gameId");
    if (!gameId || !gameId->is_string() || gameId->as_string() != BoardGameProtocol::kGameId) continue;
    const std::optional<bj::object> metadata = BoardGameLabelMetadata(*label);
    if (!metadata) continue;
    const bj::value* gameType = metadata->if_contains("GameType");
    if (!gameType || !gameType->is_string() || gameType->as_string() != typeName) continue;
    const bj::value* playing = label->if_contains("isPlaying");
    if (!playing || !playing->is_bool() || playing->as_bool()) continue;
    // The bound is inclusive: a listed size of 7 is still accepted, 8 is skipped.
    if (match.Size > kMostPlayersFound) continue;
    return AvaiableMatch{match.MatchId};
  }
  return AvaiableMatch{};
}

bool BoardGameMatchController::IsMatchPlaying(const gs::IApiMatchList& list, const std::string& matchId) {
  for (const gs::IApiMatch& match : list.Matches) {
    if (match.MatchId != matchId || !IsBoardGameMatch(match)) continue;
    const std::optional<bj::object> label = BoardGameLabelObject(match.Label);
    if (!label) continue;
    const bj::value* playing = label->if_contains("isPlaying");
    return playing && playing->is_bool() && playing->as_bool();
  }
  return false;
}

Task<AvaiableMatch> BoardGameMatchController::CheckAvaliableMatchs(BoardGameType gameType) {
  auto listing = ports_.listMatches(0, kMostPlayersFound);
  std::optional<gs::IApiMatchList> list = co_await std::move(listing);
  // A failed listing looks the same as an empty one, so CheckAndPrepareMatch goes on to create a
  // match in both cases.
  if (!list) co_return AvaiableMatch{};
  co_return FindAvailableMatch(*list, gameType);
}

Task<bool> BoardGameMatchController::CheckAndPrepareMatch(BoardGameType gameType) {
  AvaiableMatch found = co_await CheckAvaliableMatchs(gameType);
  if (found.id.empty()) {
    const bool created = co_await PrepareCreated(gameType);
    co_return created;
  }
  matchId_ = found.id;
  ports_.setTargetMatch(matchId_);
  co_return true;
}

Task<bool> BoardGameMatchController::CreateSelftMatch(BoardGameType gameType) {
  const bool created = co_await PrepareCreated(gameType);
  co_return created;
}

Task<bool> BoardGameMatchController::PrepareCreated(BoardGameType gameType) {
  auto creation = ports_.createMatch(gameType);
  std::optional<std::string> id = co_await std::move(creation);
  // A failed creation also overwrites the previous id, leaving matchId_ empty and the target match
  // untouched.
  matchId_ = id.value_or("");
  if (matchId_.empty()) co_return false;
  ports_.setTargetMatch(matchId_);
  co_return true;
}

Task<bool> BoardGameMatchController::GetCurrentMatchStatus(BoardGameType) {
  auto listing = ports_.listMatches(0, kMostPlayersFound);
  std::optional<gs::IApiMatchList> list = co_await std::move(listing);
  // False covers a failed listing and an unlisted match as well as one that is not playing, so
  // callers cannot tell these apart.
  if (!list) co_return false;
  co_return IsMatchPlaying(*list, matchId_);
}

// The wait and its timer are set up before the request goes out, so an answer arriving while the
// send is still awaited finds a wait to complete. The time spent sending therefore counts towards
// the ten seconds. The result of the send is not used: without an answer, the timer ends the wait
// with false.
Task<bool> BoardGameMatchController::UpdateHost() {
  if (hostWait_) hostWait_->TrySetCanceled();
  if (hostTimer_) hostTimer_->Cancel();
  hostWait_.emplace();
  hostTimer_.emplace();
  // A local handle is needed because CompleteUpdateHostTask empties hostWait_ before this
  // coroutine awaits the result or resumes from it.
  lv::engine::CompletionSource<bool> wait = *hostWait_;
  HostWaitLimit(wait, hostTimer_->Token()).Forget();
  auto send = ports_.sendRequest(static_cast<std::int64_t>(BoardGameOpCode::GetHostId));
  co_await std::move(send);
  const bool answered = co_await wait;
  co_return answered;
}

void BoardGameMatchController::CompleteUpdateHostTask() {
  if (hostTimer_) hostTimer_->Cancel();
  hostTimer_.reset();
  if (!hostWait_) return;
  lv::engine::CompletionSource<bool> wait = *hostWait_;
  // The member is emptied before the wait completes, so if the resumed waiter calls UpdateHost at
  // once, its new wait is not wiped out by this reset.
  hostWait_.reset();
  wait.TrySetResult(true);
}

void BoardGameMatchController::Clear() {
  matchId_.clear();
  hostId_.clear();
  isHost_ = false;
}

namespace {

// Play and Quit both build the path here, so the scene is unloaded under exactly the key it was
// loaded with.
std::string ScenePath(BoardGameType type) {
  return BoardGameMatchController::SceneKey(type) + std::string(ArcadeGameSceneKey::kSceneExtension);
}

void ShowTown(bool shown) {
  if (LevelController* level = BoardGameTown::Level()) {
    level->ActiveSegmentArea(shown);
    level->ActivePlayArea(shown);
  }
  if (MainSceneDoors* doors = BoardGameTown::MainScene()) doors->ShowMainGameUi(shown);
}

void HideLoading() {
  if (SceneNavigator* navigator = BoardGameTown::Navigator()) navigator->HideLoading();
}

}  // namespace

Task<bool> BoardGameMatchController::Play(BoardGameType gameType) {
  const std::string path = ScenePath(gameType);
  if (SceneNavigator* navigator = BoardGameTown::Navigator()) navigator->ShowLoading();
  if (MainGameMatchManager* matches = BoardGameTown::Match()) {
    const bool left = co_await matches->LeaveMatch();
    (void)left;
  }
  const bool prepared = co_await CheckAndPrepareMatch(gameType);
  if (!prepared) {
    TravelController::GoToMyRoom(PlayerData::UserId, 1, false, nullptr, false);
    HideLoading();
    lv::engine::Debug::LogError("Can't create or join match");
    co_return false;
  }
  // Set before the load because the scene's manager starts working as soon as the scene is there.
  // The failure branch below has to put MainGame back.
  MatchPlayerManager::gameMode = GameMode::ExternalGame;
  std::exception_ptr failure;
  try {
    co_await AdditiveSceneHandler::LoadAddressableScene(path);
  } catch (const lv::engine::OperationCanceled&) {
    // Cancellation is passed on to the caller and does not count as a failed load, so the recovery
    // below is skipped.
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // The game never came: back to the town's own room, as a failed join.
    try {
      // Rethrowing the kept exception is how its message is recovered; anything not derived from
      // std::exception is logged without one.
      std::rethrow_exception(failure);
    } catch (const std::exception& error) {
      lv::engine::Debug::LogError("The board game's scene " + path + " did not load: " + error.what());
    } catch (...) {
      lv::engine::Debug::LogError("The board game's scene " + path + " did not load");
    }
    MatchPlayerManager::gameMode = GameMode::MainGame;
    Clear();
    TravelController::GoToMyRoom(PlayerData::UserId, 1, false, nullptr, false);
    HideLoading();
    co_return false;
  }
  // The collection panel the game was picked in closes; the town's own node stays.
  if (SceneNavigator* navigator = BoardGameTown::Navigator();
      navigator != nullptr && !navigator->IsStackEmpty() &&
      navigator->GetCurrentNode().node == Node::BoardGameCollection) {
    SceneNavigator::CloseCurrentNode();
  }
  HideLoading();
  ShowTown(false);
  co_return true;
}

Task<void> BoardGameMatchController::Quit(BoardGameType gameType, std::function<void()> onFinish) {
  const std::string path = ScenePath(gameType);
  // From here on MatchId and HostId are empty and IsHost is false, even while the match is still
  // being left.
  Clear();
  if (SoundManager* sound = BoardGameTown::Sound()) sound->PlayOneShotSFX("confirm");
  MatchPlayerManager::gameMode = GameMode::MainGame;
  if (SceneNavigator* navigator = BoardGameTown::Navigator()) navigator->ShowLoading();
  if (MainGameMatchManager* matches = BoardGameTown::Match()) {
    const bool left = co_await matches->LeaveMatch();
    (void)left;
  }
  std::exception_ptr failure;
  try {
    co_await AdditiveSceneHandler::UnLoadAddressableScene(path);
  } catch (const lv::engine::OperationCanceled&) {
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  // A failed unload is only logged, so the player still gets the town back and travels home.
  if (failure) lv::engine::Debug::LogError("The board game's scene " + path + " did not unload");
  ShowTown(true);
  // The callback owns onFinish and does not capture the controller, since it runs after this
  // coroutine may have finished.
  TravelController::GoToMyRoom(PlayerData::UserId, 1, false, [onFinish = std::move(onFinish)] {
    HideLoading();
    if (SceneNavigator* navigator = BoardGameTown::Navigator()) navigator->GoTo(Node::BoardGameCollection);
    if (onFinish) onFinish();
  }, false);
}

void BoardGameMatchController::SetHost(std::string hostId) {
  hostId_ = std::move(hostId);
  // An empty id never counts as the local player, so two empty ids cannot make this client the
  // host.
  isHost_ = !hostId_.empty() && ports_.localUserId && hostId_ == ports_.localUserId();
  // A pushed host ends a pending UpdateHost just as a direct answer does.
  CompleteUpdateHostTask();
}

void BoardGameMatchController::OnServerResponse(std::int64_t code, const std::string& response) {
  if (code != static_cast<std::int64_t>(BoardGameOpCode::GetHostId)) return;
  RawResponse answer;
  try {
    answer = lv::json::Parse<RawResponse>(response);
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning(std::string("A host answer that does not read was dropped: ") + e.what());
    return;
  }
  // A refused or empty answer keeps the known host and leaves the wait pending until its time
  // limit.
  if (!answer.Success || answer.Data.empty()) return;
  SetHost(answer.Data);
}

void BoardGameMatchController::OnServerPush(std::int64_t code, const std::string& response, const std::string&) {
  if (code != static_cast<std::int64_t>(BoardGameOpCode::HoseSelected)) return;
  SetHost(response);
}

void BoardGamePassOn::OnServerResponse(std::int64_t code, const std::string& response) {
  // The controller is looked up for each message, and a message arriving while there is no match
  // manager is dropped.
  if (MainGameMatchManager* matches = BoardGameTown::Match()) {
    matches->BoardGameMatchController().OnServerResponse(code, response);
  }
}

void BoardGamePassOn::OnServerPush(std::int64_t code, const std::string& response, const std::string& targetUserId) {
  if (MainGameMatchManager* matches = BoardGameTown::Match()) {
    matches->BoardGameMatchController().OnServerPush(code, response, targetUserId);
  }
}

}  // namespace Lumaville
