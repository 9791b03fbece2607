#pragma once
// Insect catching's minigame. Main thread only.
#include <cmath>

#include "minigame/gathering/gathering_minigame.hpp"

namespace Lumaville {

// Insect catching: the insect crawls from -w/4 to +w/4 in 4 s; a tap closes the trap (placed at
// w x 0.5 x a draw in [-0.4, 0.4]) and is fever when the insect is within half its width plus 75
// of it. A round without a tap times out after 4 s without fever.
class InsectCatchingGameplay : public BaseGatheringMinigameGameplay {
 public:
  static constexpr float feverWidthSize = 75.0f;
  static constexpr float endAnimationTime = 0.5f;
  float areaWidth = 1600.0f;
  float insectWidth = 100.0f;

  void Setup() override;
  void OnTapArea() override;
  void Update() override;
  bool WouldBeFever() const override { return isPlaying && InReach(); }
  bool InReach() const { return std::abs(insectX_ - trapX_) <= insectWidth * 0.5f + feverWidthSize; }
  float InsectX() const { return insectX_; }
  float TrapX() const { return trapX_; }

 private:
  void End(bool tested);
  float insectX_ = 0;
  float trapX_ = 0;
  float speed_ = 0;
  float time_ = 0;
};

}  // namespace Lumaville
