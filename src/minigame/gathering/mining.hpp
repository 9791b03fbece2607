#pragma once
// Mining's minigame. Main thread only.
#include "minigame/gathering/gathering_minigame.hpp"

namespace Lumaville {

// Mining: three stars start one a second, each ring shrinking from 1.5 to nothing in 2 s; a tap
// strikes the current star once it has started. A ring that reaches 0.1 is struck by itself and the
// round is no longer fever. After the third strike the verdict waits for the rest of the 4 s (and
// 0.5 s more).
class MiningGameplay : public BaseGatheringMinigameGameplay {
 public:
  static constexpr int starNum = 3;
  static constexpr float startScale = 1.5f;
  static constexpr float starTime = 2.0f;
  static constexpr float waitNextStep = 1.0f;
  static constexpr float minimunRatio = 0.1f;

  void Setup() override;
  void Play(BaseGatheringMinigameController* owner) override;
  void OnTapArea() override;
  void Update() override;
  bool WouldBeFever() const override { return isFever && CurrentStarStarted(); }

  int CurrentPlayStarIndex() const { return currentPlayStarIndex_; }
  bool CurrentStarStarted() const { return isPlaying && currentPlayStarIndex_ < starNum && elapsed_ >= currentPlayStarIndex_ * waitNextStep; }
  // The current star's ring scale.
  float Ratio() const;

 private:
  void Strike();
  float elapsed_ = 0;
  float playTime_ = 4;
  int currentPlayStarIndex_ = 0;
};

}  // namespace Lumaville
