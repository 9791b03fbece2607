#pragma once
// PartyGameArea: the way back from a party game to the main game and the own room (one per level
// controller, made by its module initialisation). Main thread.
#include <functional>

#include "world/match/match_records.hpp"
#include "engine/tasks.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

class MainGameMatchManager;

class PartyGameArea {
 public:
  using Action = std::function<void()>;

  // The main scene's match module and the level's two containers (the segment area and the play
  // area, shown again on the way back; either may be missing).
  PartyGameArea(MainGameMatchManager* mainGameMatchManager, lv::engine::GameObject* segmentArea,
                lv::engine::GameObject* playArea);

  // The normal way back: the main-game state, the game root's leave preparation, the party game's
  // release, the own room, the main-game HUD. A failure on the way propagates to the caller.
  lv::engine::Task<void> LeavePartyGameBackToMainGame(ePartyGame partyGameType, Action onFinish);
  // The way back when the party-game match had already started while joining: for VuduvAdido its
  // game info is cleared and its looping effects stop first; no leave preparation.
  lv::engine::Task<void> LeavePartygameWhenMatchIstarted(ePartyGame partyGameType);

  // The steps of both.
  // The match players' mode becomes the main game and LoadingSegment is sent.
  void SetMaingameState();
  // Unloads the party game's scene, waits a frame, empties the pools, releases the loose sprites
  // and waits for unused assets to be released.
  lv::engine::Task<void> ReleasePartyGame(ePartyGame partyGameType);
  // The loading screen, the own room's match check (its answer is not used), the level's areas
  // shown, then the travel to floor 1 of the own room, which runs on by itself.
  lv::engine::Task<void> GotoMyRoom(Action onFinish);
  // The HUD moves the chat panel back into its own slot when it is next shown, and is shown.
  void SetUIMaingame();

 private:
  MainGameMatchManager* mainGameMatchManager;
  lv::engine::GameObject* segmentArea;
  lv::engine::GameObject* playArea;
};

}  // namespace Lumaville
