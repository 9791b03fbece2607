#pragma once
// RunningTextScroll: scrolls a text too long for its box from left to right, over and over: it
// rests `delay` seconds, goes back to the start, rests again, widens the content to the text + 20,
// then steps `speed` of the normalised position each frame to the end, and starts over.
#include <memory>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace Lumaville {

class RunningTextScroll : public lv::engine::Cloneable<RunningTextScroll> {
 public:
  RunningTextScroll() = default;
  RunningTextScroll(const RunningTextScroll& other)
      : Cloneable(other), textScrollRect(other.textScrollRect), content(other.content), delay(other.delay),
        speed(other.speed) {}
  ~RunningTextScroll() override { Stop(); }

  lv::engine::Ref<lv::engine::ui::ScrollRect> textScrollRect;
  // Its first child is the text.
  lv::engine::Ref<lv::engine::RectTransform> content;
  float delay = 1;        // seconds
  float speed = 0.002f;   // normalised position per frame

  bool isRunning() const { return textScrollRoutine_ != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override { Stop(); }

 private:
  void Stop();
  lv::engine::Task<void> Routine(lv::engine::CancellationToken token);

  std::unique_ptr<lv::engine::CancellationTokenSource> textScrollRoutine_;
};

}  // namespace Lumaville
