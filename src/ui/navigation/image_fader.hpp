#pragma once
// ImageFader: the navigator canvas's full-screen cover, faded in and out around scene changes,
// with the loading screen over it. The cover's alpha is the fade level (0 clear, 1 opaque); the
// cover is enabled only while it fades or covers. A fade does not stop one already running: both
// write the alpha, and the one that ends last decides it. Main thread only.
#include <functional>

#include "engine/component.hpp"
#include "engine/tasks.hpp"
#include "ui/navigation/loading_panel.hpp"

namespace lv::engine::ui {
class Image;
}

namespace Lumaville {

class ImageFader final : public lv::engine::Behaviour {
 public:
  using Action = std::function<void()>;

  static constexpr float fadeTime = 0.3f;
  static constexpr int FadeTimeMilliseconds = 300;

  lv::engine::ui::Image* image = nullptr;
  LoadingPanel* loadingObject = nullptr;

  bool IsFading() const { return fading_ > 0; }
  // The cover's alpha.
  float Alpha() const;

  // Enables the cover and fades it to opaque, then onFinish.
  void FadeIn(Action onFinish = nullptr);
  // On a clear cover: hides the navigator's clear overlay and returns without onFinish. Otherwise
  // hides the loading screen and fades to clear; at the end the cover is disabled, then onFinish.
  void FadeOut(Action onFinish = nullptr);
  // Awaitable: enable the cover, then fade to opaque.
  lv::engine::Task<void> FadeInAsync();
  // Awaitable: fade to clear, then disable the cover (the loading screen stays as it is).
  lv::engine::Task<void> FadeOutAsync();
  // The fade routine: after the end of the frame, 0.3 s of ease-in-out sine to value, then onFinish.
  void FadeTo(float value, Action onFinish);
  // The same awaited: from the next frame, with a 300 ms delay of the frame loop.
  lv::engine::Task<void> FadeToAsync(float value);

  void ShowLoading(LoadingPanel::LabelUpdater onUpdateLoadingPercent, bool showTutorial);
  void ShowLoadingWithTutorial(LoadingPanel::LabelUpdater onUpdateLoadingPercent);
  void ShowLoadingNetwork(LoadingPanel::LabelUpdater onUpdateLoadingPercent);
  void HideLoading();

 private:
  static lv::engine::Task<void> FadeRoutine(lv::engine::Ref<ImageFader> fader, float value, Action onFinish);
  static lv::engine::Task<void> FadeAsyncRoutine(lv::engine::Ref<ImageFader> fader, float value);
  void StartTween(float value);
  void EndFade(float value);
  void SetCoverEnabled(bool enabled);

  int fading_ = 0;
};

}  // namespace Lumaville
