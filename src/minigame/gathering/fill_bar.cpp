/*
 * Fills a bar over the play time and then reports a round without fever, with Setup making the bar
 * if needed and Update doing nothing until Play sets isPlaying.
 */
#include "minigame/gathering/fill_bar.hpp"

#include "engine/player_loop.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/image.hpp"

namespace Lumaville {

// ---- fill bar

void FillBarGameplay::SetFill(float fill) {
  fill_ = fill;
  if (fillImage) fillImage->SetFillAmount(fill);
}

void FillBarGameplay::Setup() {
  if (!fillImage) {
    lv::engine::Transform* parent = WidgetParent();
    MakeWidget("BarBack", parent, {640, 48}, {0, 0, 0, 0.45f});
    auto* image = MakeWidget("Fill", parent, {640, 48}, {0.3f, 0.8f, 0.4f, 1})->GetComponent<lv::engine::ui::Image>();
    image->SetType(lv::engine::ui::Image::Type::Filled);
    image->SetFillMethod(lv::engine::ui::Image::FillMethod::Horizontal);
    fillImage = image;
  }
  isFever = false;
  SetFill(1);
  time_ = 0;
}

void FillBarGameplay::Update() {
  if (!isPlaying) return;
  // The elapsed time is read before this frame is added, so the first Update drops the bar from
  // full to 0; at 1 s of 4 it shows 0.25.
  SetFill(time_ / gameplayTime);
  time_ += lv::engine::Time::DeltaTime();
  if (time_ < gameplayTime) return;
  isPlaying = false;
  if (BaseGatheringMinigameController* owner = Controller()) owner->Gather(false);
}

}  // namespace Lumaville
