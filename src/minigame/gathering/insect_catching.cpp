/*
 * Runs a timed round in which an insect crawls past a trap and a single tap decides the result.
 * Setup places both, Update moves the insect and counts time_ down, and either a tap or the
 * run-out clock leads to End. End clears isPlaying, which shuts out further taps and updates,
 * settles isFever and starts the delayed hand-over.
 */
#include "minigame/gathering/insect_catching.hpp"

#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/random.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/image.hpp"
#include "minigame/gathering/gathering_parts.hpp"
#include "net/realtime/network_service.hpp"

namespace Lumaville {

using gathering_parts::Show;
using lv::engine::Ref;
using lv::engine::Task;

// ---- insect catching

void InsectCatchingGameplay::MakeParts() {
  lv::engine::Transform* parent = WidgetParent();
  if (!trapRectTransform) {
    trapRectTransform = MakeWidget("Trap", parent, {trapWidth, trapWidth}, trapOpenColor);
    trapImage = trapRectTransform->GetComponent<lv::engine::ui::Image>();
  }
  if (!insectTransform)
    insectTransform = MakeWidget("Insect", parent, {insectWidth, insectWidth * 0.6f}, {0.45f, 0.3f, 0.1f, 1});
}

void InsectCatchingGameplay::SpeedCalculate() {
  const float w = AreaWidth();
  // With a gameplayTime of 4 and an area 800 wide, the speed is 400 / 4 = 100 a second, and a draw
  // of 0.4 puts the trap at 160. The draw is kept in randomMultiply_, so a new width moves the
  // trap in proportion instead of choosing a new place.
  speed_ = (w * 0.5f) / gameplayTime;
  trapX_ = w * 0.5f * randomMultiply_;
  if (trapRectTransform) trapRectTransform->SetAnchoredPosition({trapX_, trapRectTransform->anchoredPosition().y});
}

void InsectCatchingGameplay::Setup() {
  MakeParts();
  isFever = false;
  trapClosed_ = false;
  if (trapImage) trapImage->SetColor(trapOpenColor);
  Show(idleParticle, true);
  Show(tapParticle, false);
  time_ = gameplayTime;
  previousWidth_ = AreaWidth();
  insectX_ = -previousWidth_ * 0.25f;
  if (insectTransform) {
    insectTransform->SetAnchoredPosition({insectX_, 0});
    Show(Ref<lv::engine::GameObject>(insectTransform->gameObject()), true);
  }
  // SpeedCalculate reads this draw, so it must come first.
  randomMultiply_ = lv::engine::Random::Range(-0.4f, 0.4f);
  SpeedCalculate();
}

void InsectCatchingGameplay::OnTapArea() {
  if (!isPlaying) return;
  PlaySound("catchInsect");
  End(true);
}

void InsectCatchingGameplay::Update() {
  if (!isPlaying) return;
  // The chat narrowed (or widened) the area: the crawl and the trap follow the new width.
  if (AreaWidth() != previousWidth_) SpeedCalculate();
  const float dt = lv::engine::Time::DeltaTime();
  insectX_ += speed_ * dt;
  if (insectTransform) insectTransform->SetAnchoredPosition({insectX_, insectTransform->anchoredPosition().y});
  if (time_ <= 0) {
    End(false);
    return;
  }
  time_ -= dt;
}

void InsectCatchingGameplay::End(bool tested) {
  Show(idleParticle, false);
  isPlaying = false;
  // A timeout passes false and so is no fever even within reach. With insectWidth 100 the reach is
  // 50 + 75 = 125 either side of the trap.
  isFever = tested && InReach();
  // The trap closes for 0.5 s over the insect, then the tap effect and the verdict.
  trapClosed_ = true;
  if (trapImage) trapImage->SetColor(trapClosedColor);
  if (insectTransform) Show(Ref<lv::engine::GameObject>(insectTransform->gameObject()), false);
  Ref<BaseGatheringMinigameGameplay> self(this);
  // The gameplay and the wait are parameters, not captures: they are copied into the coroutine's
  // frame, while captures would die with the temporary lambda.
  [](Ref<BaseGatheringMinigameGameplay> gameplay, int waitMs) -> Task<void> {
    co_await lv::engine::Delay(waitMs);
    if (!gameplay) co_return;
    co_await DelayGather(gameplay, gameplayTime);
  }(self, static_cast<int>(endAnimationTime * 1000)).Forget();
}

}  // namespace Lumaville
