#pragma once
// The plain minigame of the gathering nodes without one of their own: FillBarGameplay runs 4 s and
// is never fever. Main thread only.
#include "minigame/gathering/gathering_minigame.hpp"

namespace Lumaville {

// Runs 4 s of play, then hands back a round without fever; taps do nothing.
class FillBarGameplay : public BaseGatheringMinigameGameplay {
 public:
  void Setup() override;
  void Update() override;
  float Fill() const { return fill_; }

 private:
  float time_ = 0;
  float fill_ = 1;
};

}  // namespace Lumaville
