#include "minigame/gathering/fill_bar.hpp"

#include "engine/player_loop.hpp"

namespace Lumaville {

// ---- fill bar

void FillBarGameplay::Setup() {
  isFever = false;
  fill_ = 1;
  time_ = 0;
}

void FillBarGameplay::Update() {
  if (!isPlaying) return;
  fill_ = time_ / gameplayTime;
  time_ += lv::engine::Time::DeltaTime();
  if (time_ < gameplayTime) return;
  isPlaying = false;
  if (BaseGatheringMinigameController* owner = Controller()) owner->Gather(false);
}

}  // namespace Lumaville
