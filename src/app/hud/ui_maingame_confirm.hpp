#pragma once
// UiMaingameConfirm: the HUD's single request bar, one request at a time: a text, accept and cancel
// buttons (none for a request the player waits on) and a bar that runs out in DefaultTime, after
// which the bar fades out and reports the time-out. Main thread.
#include <functional>
#include <memory>
#include <string>

#include "core/lifetime.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace lv::engine {
class Tween;
class UIAnimation;
}  // namespace lv::engine

namespace Lumaville {

class UiMaingameConfirm : public lv::core::WithLifetime {
 public:
  static constexpr float DefaultTime = 10.0f;
  static constexpr float FadeDuration = 0.5f;

  lv::engine::Ref<lv::engine::UIAnimation> animationElement;
  lv::engine::Ref<lv::engine::ui::CanvasGroup> canvasGroup;
  lv::engine::Ref<lv::engine::ui::Text> messageText;
  lv::engine::Ref<lv::engine::ui::Button> acceptButton;
  lv::engine::Ref<lv::engine::ui::Button> cancelButton;
  lv::engine::Ref<lv::engine::GameObject> progressObject;

  UiMaingameConfirm();
  ~UiMaingameConfirm();

  void Initialize();
  void SetActionEvent(std::function<void()> onConfirm, std::function<void()> onTimeout, std::function<void()> onReject);
  void ShowWaitingRequest(const std::string& message);
  void ShowConfirmRequest(const std::string& message);
  void OnClickConfirm();
  void OnReject();
  void OnWaitingDone();
  bool IsShow() const { return isShow_; }

  void Build(lv::engine::Transform* parent);

 private:
  void Show(const std::string& message);
  void Hide();
  void ResetUI();
  void StopProgress();

  std::function<void()> onConfirm_;
  std::function<void()> onTimeout_;
  std::function<void()> onReject_;
  std::shared_ptr<lv::engine::Tween> progress_;
  std::shared_ptr<lv::engine::Tween> fade_;
  bool isShow_ = false;
};

}  // namespace Lumaville
