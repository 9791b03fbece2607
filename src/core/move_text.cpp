/*
 * Animates the label in a chain of coroutines on the frame loop. Init cancels the earlier run,
 * prepares the label and starts Procress, which goes through Spawning and then Move. Each run
 * carries its own token, so a new Init ends the older phases without stopping the new ones.
 */
#include "core/move_text.hpp"

#include "core/ui_framework_hooks.hpp"
#include "engine/object.hpp"
#include "engine/player_loop.hpp"

namespace Lumaville {

lv::engine::RectTransform* MoveText::LabelRect() {
  // The lookup runs again whenever the handle is empty; a null result means there is no label to
  // animate.
  if (!rectTransform_) {
    if (lv::engine::ui::Text* label = moveText.Get()) rectTransform_ = label->rectTransform();
  }
  return rectTransform_.Get();
}

void MoveText::Init(const std::string& value, lv::engine::Color color, float fontScale, bool isDown) {
  speed_ = isDown ? -DefaultMoveSpeed : DefaultMoveSpeed;
  Cancel();
  cancellationTokenSource_ = std::make_unique<lv::engine::CancellationTokenSource>();
  if (lv::engine::ui::Text* label = moveText.Get()) {
    label->SetText(value);
    label->SetColor(color);
    label->SetFontSize(fontScale * DefaultFontSize);
  }
  if (lv::engine::RectTransform* rect = LabelRect()) rect->SetAnchoredPosition({0, 0});
  Procress(cancellationTokenSource_->Token()).Forget();
}

void MoveText::Cancel() {
  if (!cancellationTokenSource_) return;
  cancellationTokenSource_->Cancel();
  cancellationTokenSource_.reset();
}

// Every phase checks the token after each frame wait before it touches the component: Cancel runs
// when the component is disabled or destroyed.
lv::engine::Task<void> MoveText::Procress(lv::engine::CancellationToken token) {
  co_await Spawning(token);
  // A cancelled Spawning returns normally, so without this check Move would still be called.
  if (token.IsCancellationRequested()) co_return;
  co_await Move(token);
}

lv::engine::Task<void> MoveText::Spawning(lv::engine::CancellationToken token) {
  lv::engine::RectTransform* rect = LabelRect();
  if (!rect) co_return;
  const float restScale = rect->localScale().x;
  float scale = 0.01f;
  float elapsed = 0;
  // With SpawningDuration 0 the loop is skipped: the label gets its rest scale with no frame wait,
  // and the division below is not reached.
  while (elapsed < SpawningDuration) {
    const float deltaTime = lv::engine::Time::DeltaTime();
    scale += restScale / SpawningDuration * deltaTime;
    LabelRect()->SetLocalScale({scale, scale, scale});
    elapsed += deltaTime;
    co_await lv::engine::NextFrame();
    if (token.IsCancellationRequested()) co_return;
    if (!LabelRect()) co_return;
  }
  LabelRect()->SetLocalScale({restScale, restScale, restScale});
}

lv::engine::Task<void> MoveText::Move(lv::engine::CancellationToken token) {
  lv::engine::RectTransform* rect = LabelRect();
  if (!rect) co_return;
  lv::engine::Vector2 position = rect->anchoredPosition();
  float timer = 0;
  while (timer < MoveDuration) {
    const float deltaTime = lv::engine::Time::DeltaTime();
    timer += deltaTime;
    // From y 0, four frames of 0.25 seconds add 12.5 each and end at 50, or at -50 when speed_ is
    // negative.
    position.y += speed_ * deltaTime;
    rect->SetAnchoredPosition(position);
    co_await lv::engine::NextFrame();
    if (token.IsCancellationRequested()) co_return;
    rect = LabelRect();
    if (!rect) co_return;
  }
  // Cleared first, so a Cancel set off by the hand-back finds nothing to cancel. The hand-back
  // comes last because it may destroy the object.
  cancellationTokenSource_.reset();
  UiFrameworkHooks::ReturnParticle(gameObject(), 0);
}

}  // namespace Lumaville
