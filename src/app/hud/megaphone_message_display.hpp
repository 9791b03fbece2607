#pragma once
// MegaphoneMessageDisplay: the banner of the navigator canvas that shows received megaphone lines
// one at a time, each for DelayMegaphoneMessage and then a fade of FadeDuration, queueing the
// lines that arrive meanwhile. It is the one receiver of the megaphone notification while it
// exists. A disabled banner shows nothing: a line arriving with nothing on screen is dropped, and
// the lines already waiting stay queued and show once the banner is enabled again. Main thread.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace lv::engine {
class Tween;
}  // namespace lv::engine

namespace Lumaville {

class MegaphoneMessageDisplay final : public lv::engine::Behaviour {
 public:
  struct MegaphoneMessage {
    std::string senderName;
    std::string message;
    bool isRichText = false;
  };

  static constexpr int DelayMegaphoneMessage = 10000;  // ms
  static constexpr float FadeDuration = 1.0f;          // s
  // The navigator canvas's place of the banner.
  static constexpr std::string_view kPopupPlace = "Megaphone";

  lv::engine::Ref<lv::engine::ui::CanvasGroup> canvasGroup;
  lv::engine::Ref<lv::engine::ui::Text> messageText;
  lv::engine::Ref<lv::engine::ui::Text> usernameText;

  void OnReceiveMegaphone(std::string senderName, std::string message, bool isRichText);
  void EnableDisplay();
  void DisableDisplay();

  bool IsShowQueue() const { return isShowQueue_; }
  bool IsEnableDisplay() const { return isEnableDisplay_; }
  std::size_t QueuedCount() const { return megaphoneMessageQueue_.size(); }

  // The banner under `parent`, registered as the megaphone's receiver (the canvas's place factory).
  static lv::engine::GameObject* Build(lv::engine::Transform* parent);

 protected:
  void OnDestroy() override;

 private:
  void ShowMessage(MegaphoneMessage message);
  void FadeOutComplete();
  static lv::engine::Task<void> HoldAndFade(lv::engine::Ref<MegaphoneMessageDisplay> self,
                                            lv::engine::CancellationToken token);

  std::deque<MegaphoneMessage> megaphoneMessageQueue_;
  bool isShowQueue_ = false;
  bool isEnableDisplay_ = true;
  std::unique_ptr<lv::engine::CancellationTokenSource> showing_;
  std::shared_ptr<lv::engine::Tween> fade_;
};

}  // namespace Lumaville
