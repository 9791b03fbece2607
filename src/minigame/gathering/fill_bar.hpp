#pragma once
// The plain minigame of the gathering nodes without one of their own: FillBarGameplay runs 4 s and
// is never fever. Main thread only.
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "minigame/gathering/gathering_minigame.hpp"

namespace Lumaville {

// Runs 4 s of play, its bar's image filling with the time, then hands back a round without fever;
// taps do nothing. The bar is made (and drawn) when the template gives none.
class FillBarGameplay : public BaseGatheringMinigameGameplay {
 public:
  lv::engine::Ref<lv::engine::ui::Image> fillImage;

  void Setup() override;
  void Update() override;
  float Fill() const { return fill_; }

 private:
  void SetFill(float fill);
  float time_ = 0;
  float fill_ = 1;
};

}  // namespace Lumaville
