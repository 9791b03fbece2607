/*
 * Fades a full-screen image by tweening its alpha, and shows or hides the loading panel. Callback
 * fades go through FadeTo and FadeRoutine, awaited ones through FadeToAsync and FadeAsyncRoutine;
 * both routines wait for a frame point, call StartTween, wait 300 ms and call EndFade. The
 * routines are static and hold a Ref that they check after each wait, so a fader destroyed midway
 * ends the fade without being touched and without onFinish.
 */
#include "ui/navigation/image_fader.hpp"

#include <utility>

#include "engine/game_object.hpp"
#include "engine/tween.hpp"
#include "engine/ui/image.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

using lv::engine::Color;

float ImageFader::Alpha() const { return image ? image->color().a : 0.0f; }

void ImageFader::SetCoverEnabled(bool enabled) {
  if (image) image->SetEnabled(enabled);
}

void ImageFader::FadeIn(Action onFinish) {
  SetCoverEnabled(true);
  FadeTo(1.0f, std::move(onFinish));
}

void ImageFader::FadeOut(Action onFinish) {
  // EndFade writes the exact target value, which is what lets this comparison recognise a finished
  // fade-out; a missing image also reads as 0.
  if (Alpha() == 0.0f) {
    NavigatorState::HideClearOverlay();
    return;
  }
  HideLoading();
  lv::engine::Ref<ImageFader> self(this);
  FadeTo(0.0f, [self, onFinish = std::move(onFinish)] {
    if (self) self->SetCoverEnabled(false);
    if (onFinish) onFinish();
  });
}

lv::engine::Task<void> ImageFader::FadeInAsync() {
  // This is a plain function, not a coroutine, so the cover is enabled at the call, even before
  // the task is awaited.
  SetCoverEnabled(true);
  return FadeToAsync(1.0f);
}

lv::engine::Task<void> ImageFader::FadeOutAsync() {
  lv::engine::Ref<ImageFader> self(this);
  co_await FadeToAsync(0.0f);
  if (self) self->SetCoverEnabled(false);
}

void ImageFader::FadeTo(float value, Action onFinish) {
  FadeRoutine(lv::engine::Ref<ImageFader>(this), value, std::move(onFinish)).Forget();
}

lv::engine::Task<void> ImageFader::FadeToAsync(float value) {
  return FadeAsyncRoutine(lv::engine::Ref<ImageFader>(this), value);
}

void ImageFader::StartTween(float value) {
  // Counted before the image check, because EndFade lowers the count with or without an image. Two
  // overlapping fades raise it to 2, and IsFading stays true until both have ended.
  ++fading_;
  if (!image) return;
  lv::engine::ui::Image* cover = image;
  auto tween = lv::engine::Tweens::Value(cover->color().a, value, fadeTime, [cover](float alpha) {
    Color color = cover->color();
    color.a = alpha;
    cover->SetColor(color);
  });
  tween->SetEase(lv::engine::Ease::InOutSine).SetTarget(static_cast<const lv::engine::Object*>(cover));
}

void ImageFader::EndFade(float value) {
  // The cover ends on the value, whatever the tween's last step wrote.
  if (image) {
    Color color = image->color();
    color.a = value;
    image->SetColor(color);
  }
  if (fading_ > 0) --fading_;
}

lv::engine::Task<void> ImageFader::FadeRoutine(lv::engine::Ref<ImageFader> fader, float value, Action onFinish) {
  co_await lv::engine::WaitForEndOfFrame();
  if (!fader) co_return;
  fader->StartTween(value);
  co_await lv::engine::Delay(FadeTimeMilliseconds);
  if (!fader) co_return;
  fader->EndFade(value);
  if (onFinish) onFinish();
}

lv::engine::Task<void> ImageFader::FadeAsyncRoutine(lv::engine::Ref<ImageFader> fader, float value) {
  co_await lv::engine::NextFrame();
  if (!fader) co_return;
  fader->StartTween(value);
  co_await lv::engine::Delay(FadeTimeMilliseconds);
  if (!fader) co_return;
  fader->EndFade(value);
}

void ImageFader::ShowLoading(LoadingPanel::LabelUpdater onUpdateLoadingPercent, bool showTutorial) {
  // A panel that is already showing keeps its picture and label updater; the new updater is
  // dropped.
  if (!loadingObject || loadingObject->IsShow()) return;
  loadingObject->gameObject()->SetActive(true);
  loadingObject->Show(std::move(onUpdateLoadingPercent), showTutorial);
}

void ImageFader::ShowLoadingWithTutorial(LoadingPanel::LabelUpdater onUpdateLoadingPercent) {
  ShowLoading(std::move(onUpdateLoadingPercent), true);
}

void ImageFader::ShowLoadingNetwork(LoadingPanel::LabelUpdater onUpdateLoadingPercent) {
  ShowLoading(std::move(onUpdateLoadingPercent), false);
}

void ImageFader::HideLoading() {
  if (loadingObject && loadingObject->IsShow()) loadingObject->gameObject()->SetActive(false);
}

}  // namespace Lumaville
