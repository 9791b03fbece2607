#pragma once
// The fishing spots' minigame: FishingGameplay, the timing bar of the fishing spots (a handle runs
// along the bar and back, a tap inside the round's hit window is a fever round), and the panels of
// fishing and of the float festival. Main thread only.
#include "engine/math.hpp"
#include "minigame/gathering/gathering_minigame.hpp"

namespace Lumaville {

// The fishing bar: the value runs from 0 to 1 and back at a speed drawn per round in [0.6, 1]; the
// round's hit window lies in the red zone. The bar is `barWidth` units wide and the handle's x is
// value x barWidth.
class FishingGameplay : public BaseGatheringMinigameGameplay {
 public:
  static constexpr float DefaultSliderSpeed = 0.6f;
  static constexpr float StartValue = 0.0f;
  static constexpr float StartFillSlider = 0.5f;
  static constexpr float DefaultRedZonePosX = 16.0f;

  float barWidth = 800.0f;
  float redZoneWidth = 400.0f;
  float hitZoneWidth = 60.0f;
  float handleWidth = 60.0f;

  void Setup() override;
  void OnTapArea() override;
  void Update() override;

  float SliderValue() const { return value_; }
  float HandleX() const { return value_ * barWidth; }
  // The hit window in the handle's x (lower, upper), both bounds outside the window.
  lv::engine::Vector2 PreferedValue() const { return preferedValue_; }
  bool IsInsideWindow() const { return HandleX() > preferedValue_.x && HandleX() < preferedValue_.y; }
  bool WouldBeFever() const override { return IsInsideWindow(); }
  float Speed() const { return speed_; }

  // Places the round's hit window (drawn in the red zone).
  void SetupHitZone();
  // The end of the round: a tap tests the window; the return to the minimum is a miss.
  void EndMinigame(bool tapped);

 private:
  bool speedSign_ = true;
  float value_ = StartValue;
  float time_ = 0;
  float speed_ = DefaultSliderSpeed;
  lv::engine::Vector2 preferedValue_{};
};

// Fishing: the player faces right and the spot's end animation plays before the reward.
class FishingController : public BaseGatheringMinigameController {
 public:
  void SetFacingDirection() override;
  lv::engine::Task<void> OnGetRewardId(std::shared_ptr<RewardSetData> rewardSet) override;
};

// The float festival: faces left, and its request carries no equipment.
class LoykratongController : public FishingController {
 public:
  void SetFacingDirection() override;
  // The float's start animation once, then the idle one looped facing front, neither resetting the
  // pose; nothing waits for them. Without a start animation nothing plays.
  void PlayStartAnimation() override;
  MinigameRequest BuildRequest(bool fever) const override;
};

}  // namespace Lumaville
