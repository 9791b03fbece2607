#pragma once
// KKRGameRoot: the root of the VuduvAdido match scene, with the two parts the way back to the main
// game reaches: the game manager (its game info) and the audio player (its looping effects). The
// class-wide Root is the running game's root, or none.
#include "games/party/external_game_root.hpp"

namespace Lumaville {

class KKRGameManager {
 public:
  // Clears the game's HUD slots, logs, rewards, room, zones, ghosts, item drops, inventory,
  // characters and furniture (none of which the game has yet); counted.
  void ClearGameInfo() { ++clearCount_; }
  int ClearCount() const { return clearCount_; }

 private:
  int clearCount_ = 0;
};

class KKRAudioPlayer {
 public:
  // Stops every looping sound effect of the game (it plays none yet); counted.
  void StopAllLoopSFX() { ++stopCount_; }
  int StopCount() const { return stopCount_; }

 private:
  int stopCount_ = 0;
};

class KKRGameRoot : public ExternalGameRoot {
 public:
  // The running VuduvAdido root, or none.
  static inline KKRGameRoot* Root = nullptr;

  KKRGameManager GameManager;
  KKRAudioPlayer AudioPlayer;

 protected:
  void OnDestroy() override;
};

}  // namespace Lumaville
