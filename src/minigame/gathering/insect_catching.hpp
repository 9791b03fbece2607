#pragma once
// Insect catching's minigame. Main thread only.
#include <cmath>

#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "minigame/gathering/gathering_minigame.hpp"

namespace Lumaville {

// Insect catching: the insect crawls from -w/4 to +w/4 in 4 s; a tap closes the trap (placed at
// w x 0.5 x a draw in [-0.4, 0.4]) with the sound "catchInsect" and is fever when the insect is
// within half its width plus 75 of it. A round without a tap times out after 4 s without fever. An
// area that narrows (the chat opened) draws the distance, the speed and the trap's place again from
// the new width. The insect and the trap are made (and drawn) when the template gives none.
class InsectCatchingGameplay : public BaseGatheringMinigameGameplay {
 public:
  static constexpr float feverWidthSize = 75.0f;
  static constexpr float endAnimationTime = 0.5f;
  float insectWidth = 100.0f;
  float trapWidth = 220.0f;
  lv::engine::Ref<lv::engine::RectTransform> insectTransform;
  lv::engine::Ref<lv::engine::RectTransform> trapRectTransform;
  lv::engine::Ref<lv::engine::ui::Image> trapImage;
  // The open trap's and the closed trap's looks.
  lv::engine::Color trapOpenColor{0.55f, 0.85f, 0.45f, 0.5f};
  lv::engine::Color trapClosedColor{0.25f, 0.6f, 0.2f, 0.95f};

  void Setup() override;
  void OnTapArea() override;
  void Update() override;
  bool WouldBeFever() const override { return isPlaying && InReach(); }
  bool InReach() const { return std::abs(insectX_ - trapX_) <= insectWidth * 0.5f + feverWidthSize; }
  float InsectX() const { return insectX_; }
  float TrapX() const { return trapX_; }
  float Speed() const { return speed_; }
  // The trap has closed over the round's end.
  bool TrapClosed() const { return trapClosed_; }

 private:
  void MakeParts();
  // The distance, the speed and the trap's place from the area's width.
  void SpeedCalculate();
  void End(bool tested);
  float insectX_ = 0;
  float trapX_ = 0;
  float speed_ = 0;
  float time_ = 0;
  float randomMultiply_ = 0;
  float previousWidth_ = 0;
  bool trapClosed_ = false;
};

}  // namespace Lumaville
