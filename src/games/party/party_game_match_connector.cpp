/*
 * Takes the player out of the town's match into a party game's scene, and back to the town when a
 * step is refused. CreateGame and Join both raise the loading screen, leave the town match and
 * finish in LoadGame; CreateGame first obtains a match id and enters the record in the match
 * table. LoadGame sets the game mode and the external target before it loads the scene, then puts
 * the town's areas aside. RecoverTown undoes this, and its flag tells whether the town match was
 * already left.
 */
#include "games/party/party_game_match_connector.hpp"

#include <utility>

#include "world/match/main_game_match_manager.hpp"
#include "world/match/match_player_manager.hpp"
#include "content/additive_scene_handler.hpp"
#include "content/sprite_loader.hpp"
#include "core/main_game_message.hpp"
#include "core/memory_utils.hpp"
#include "core/pooling.hpp"
#include "engine/debug.hpp"
#include "games/party/party_game_town.hpp"
#include "player/player_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "world/camera_follow.hpp"
#include "world/level/level_controller.hpp"
#include "world/travel_controller.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::Task;

namespace {

constexpr const char* kGameTypeWrong = "Game type is wrong can't create match";
constexpr const char* kScenePathNull = "Target scene path is null show popup fallback to home state";
// The chat panel's slot over an external game.
constexpr int kExternalGameChatSlot = 1;

// The loading segment opened here is closed by FinishLoadingSegment, sent either by RecoverTown or
// at the end of LoadGame.
void StartLoading() {
  MainGameMessageState::SendMainGameMessage(MainGameMessage::LoadingSegment);
  if (SceneNavigator* navigator = PartyGameTown::Navigator()) navigator->ShowLoading();
}

// Pools and sprites are let go first and the asset release is awaited last, so it runs when they
// no longer hold their objects.
Task<void> ReleaseLoaded() {
  if (Pooling* pools = PartyGameTown::Pools()) pools->CleanAllPool();
  SpriteLoader::Release();
  co_await MemoryUtils::ReleaseAssets();
}

}  // namespace

Task<void> PartyGameMatchConnector::RecoverTown(bool townMatchLeft) {
  MatchPlayerManager::gameMode = GameMode::MainGame;
  MainGameMessageState::SendMainGameMessage(MainGameMessage::FinishLoadingSegment);
  if (SceneNavigator* navigator = PartyGameTown::Navigator()) navigator->HideLoading();
  // With the town match still joined, the areas were never switched off and no travel is needed,
  // so ending the loading is enough.
  if (!townMatchLeft) co_return;
  LevelController* level = PartyGameTown::Level();
  if (level != nullptr) {
    level->ActiveSegmentArea(true);
    level->ActivePlayArea(true);
  }
  if (MainSceneDoors* doors = PartyGameTown::MainScene()) doors->ShowMainGameUi(true);
  TravelController::GoToMyRoom(PlayerData::UserId, 1, true, nullptr, false);
}

Task<bool> PartyGameMatchConnector::CreateGame(IPartygameLobbyController& controller) {
  StartLoading();
  const std::string matchId = co_await controller.CreateMatch();
  // An empty id means no match was made. LeaveMatch has not run yet, hence false: the player is
  // still in the town match.
  if (matchId.empty()) {
    Debug::LogError("The party-game match could not be created");
    co_await RecoverTown(false);
    co_return false;
  }
  // The id goes into the form's own record because both AddMatch and the copy given to LoadGame
  // are taken from it.
  controller.targetMatch().matchId = matchId;
  MainGameMatchManager* matches = PartyGameTown::Match();
  if (matches == nullptr) co_return false;
  // The result does not steer anything: the road goes on whether or not a match was left.
  const bool left = co_await matches->LeaveMatch();
  (void)left;
  // A refusal here comes after LeaveMatch, so the recovery must also bring the player back to
  // their own room.
  if (!matches->PartyGameMatchManager().AddMatch(controller.targetMatch())) {
    Debug::LogError("The party-game match " + matchId + " is in the match table already");
    co_await RecoverTown(true);
    co_return false;
  }
  // A copy is moved into LoadGame, which leaves the controller's record intact.
  PartyGameMatchData target = controller.targetMatch();
  const bool loaded = co_await LoadGame(std::move(target), true, std::string());
  co_return loaded;
}

// Both arguments are taken by value, since they are used after an await, when the caller's objects
// may be gone.
Task<bool> PartyGameMatchConnector::Join(PartyGameMatchData targetMatch, std::string password) {
  StartLoading();
  MainGameMatchManager* matches = PartyGameTown::Match();
  if (matches == nullptr) co_return false;
  const bool left = co_await matches->LeaveMatch();
  (void)left;
  const bool loaded = co_await LoadGame(std::move(targetMatch), false, std::move(password));
  co_return loaded;
}

Task<bool> PartyGameMatchConnector::LoadGame(PartyGameMatchData targetMatch, bool isCreator, std::string password) {
  // Runs before the scene is loaded and once more after it, so the town's assets do not sit in
  // memory beside the game's during the load.
  co_await ReleaseLoaded();
  MainGameMatchManager* matches = PartyGameTown::Match();
  if (matches == nullptr) co_return false;
  // Mode and target are written before the scene loads, so that they are in place when it starts
  // up.
  MatchPlayerManager::gameMode = GameMode::ExternalGame;
  ExternalGameTarget& target = matches->PartyGameMatchManager().ExternalGame();
  target.matchId = targetMatch.matchId;
  target.IsCreator = isCreator;
  target.password = std::move(password);
  if (SceneNavigator* navigator = PartyGameTown::Navigator()) navigator->ShowLoading();
  if (MainSceneDoors* doors = PartyGameTown::MainScene()) {
    if (CameraFollow* follow = doors->FollowCamera()) follow->ResetCamera();
  }
  const std::optional<ePartyGame> game = EnumPartyGameExtention::Parse(targetMatch.meta.gameId);
  if (!game) {
    Debug::LogError(kGameTypeWrong);
    // LoadGame expects its caller to have left the town match, which is why both refusals pass
    // true. The mode is already ExternalGame here, and RecoverTown sets it back.
    co_await RecoverTown(true);
    co_return false;
  }
  // A game that parses may still have no scene; its empty path is caught before the loader is
  // asked for it.
  std::string path = PartyGameSceneKey::GetPath(*game);
  if (path.empty()) {
    Debug::LogError(kScenePathNull);
    co_await RecoverTown(true);
    co_return false;
  }
  co_await AdditiveSceneHandler::LoadAddressableScene(std::move(path));
  // The areas go dark once the scene is there, not earlier; RecoverTown switches the same two on
  // again.
  if (LevelController* level = PartyGameTown::Level()) {
    level->ActiveSegmentArea(false);
    level->ActivePlayArea(false);
  }
  if (MainSceneDoors* doors = PartyGameTown::MainScene()) doors->LendHudToExternalGame(kExternalGameChatSlot);
  co_await ReleaseLoaded();
  if (SceneNavigator* navigator = PartyGameTown::Navigator()) {
    navigator->HideLoading();
    // The fade is awaited, so the finish message goes out after the screen has cleared.
    co_await navigator->FadeOutAsync();
  }
  MainGameMessageState::SendMainGameMessage(MainGameMessage::FinishLoadingSegment);
  co_return true;
}

}  // namespace Lumaville
