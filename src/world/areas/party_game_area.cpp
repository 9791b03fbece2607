/*
 * Brings the player from a party game back to the own room through two coroutines that share the
 * same four steps. The game state changes first, then the party game's scene and assets are
 * released, and then the travel home starts and the HUD comes back. The steps are awaited in turn,
 * so the room is not requested while the party game is still being unloaded.
 */
#include "world/areas/party_game_area.hpp"

#include <string>
#include <utility>

#include "world/match/main_game_match_manager.hpp"
#include "world/match/match_player_manager.hpp"
#include "content/additive_scene_handler.hpp"
#include "content/sprite_loader.hpp"
#include "core/main_game_message.hpp"
#include "core/memory_utils.hpp"
#include "core/pooling.hpp"
#include "core/segment_type.hpp"
#include "engine/game_object.hpp"
#include "player/player_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "world/travel_controller.hpp"
#include "town/world_doors.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

using lv::engine::Task;

PartyGameArea::PartyGameArea(MainGameMatchManager* mainGameMatchManager, lv::engine::GameObject* segmentArea,
                             lv::engine::GameObject* playArea)
    : mainGameMatchManager(mainGameMatchManager),
      segmentArea(segmentArea),
      playArea(playArea) {}

Task<void> PartyGameArea::LeavePartyGameBackToMainGame(ePartyGame partyGameType, Action onFinish) {
  SetMaingameState();
  if (WorldDoors* doors = WorldTown::Door<WorldDoors>()) doors->PrepareExternalGameForLeave();
  co_await ReleasePartyGame(partyGameType);
  co_await GotoMyRoom(std::move(onFinish));
  // The wait above ends once the travel has been started, so the HUD can return before the player
  // arrives; onFinish is the travel's to call.
  SetUIMaingame();
}

Task<void> PartyGameArea::LeavePartygameWhenMatchIstarted(ePartyGame partyGameType) {
  if (partyGameType == ePartyGame::vuduvadidorun) {
    if (WorldDoors* doors = WorldTown::Door<WorldDoors>()) doors->ClearVuduvadidoRound();
  }
  SetMaingameState();
  co_await ReleasePartyGame(partyGameType);
  co_await GotoMyRoom(nullptr);
  SetUIMaingame();
}

void PartyGameArea::SetMaingameState() {
  MatchPlayerManager::gameMode = GameMode::MainGame;
  MainGameMessageState::SendMainGameMessage(MainGameMessage::LoadingSegment);
}

Task<void> PartyGameArea::ReleasePartyGame(ePartyGame partyGameType) {
  std::string path = PartyGameSceneKey::GetPath(partyGameType);
  co_await AdditiveSceneHandler::UnLoadAddressableScene(std::move(path));
  // The frame's wait comes after the unload and before the pools and sprites are emptied, so the
  // cleanup does not run in the frame in which the unload finished.
  co_await lv::engine::NextFrame();
  if (Pooling* pools = WorldTown::Pools()) pools->CleanAllPool();
  SpriteLoader::Release();
  co_await MemoryUtils::ReleaseAssets();
}

Task<void> PartyGameArea::GotoMyRoom(Action onFinish) {
  if (SceneNavigator* navigator = WorldTown::Navigator()) navigator->ShowLoading();
  // A copy, because the id is used again after the suspension below, when PlayerData may have
  // changed.
  const std::string userId = PlayerData::UserId;
  if (mainGameMatchManager != nullptr) {
    const bool found = co_await mainGameMatchManager->GetAndCheckMatch(SegmentType::MyRoom, std::string(), -1, userId,
                                                                       std::string(), std::string());
    (void)found;
  }
  // The containers are shown before the travel starts; a null one is skipped.
  if (segmentArea != nullptr) segmentArea->SetActive(true);
  if (playArea != nullptr) playArea->SetActive(true);
  TravelController::GoToMyRoom(userId, 1, true, std::move(onFinish), false);
}

void PartyGameArea::SetUIMaingame() {
  if (MainSceneDoors* doors = WorldTown::MainScene()) doors->ReturnHudFromExternalGame();
}

}  // namespace Lumaville
