#pragma once
// TextUIScrollHorizontal: a marquee for a one-line label inside a horizontal scroll view. A label
// wider than its view scrolls to its end once per frame by scrollSpeed, pauses, jumps back to the
// start, pauses again and repeats (each pause is half the lap delay given to SetText); a label
// that fits does not move and its scroll view is disabled. A plain object owned by the row that
// shows the label; destroying it stops the scroll.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"

namespace Lumaville {

// The movement of a one-line label through a horizontal scroll view, shared by the marquee and
// the UI framework's text scrolls: each frame one ScrollRectExtension::TryScrollLeftScrollRect
// step; at the end a rest of pauseMilliseconds (game time), back to the start, another rest, and
// on again. Runs until the token is cancelled (true; a cancelled rest ends it at once) or until the
// scroll view is gone or canScroll (when set) says no before a step (false).
lv::engine::Task<bool> ScrollLabelLeftLoop(lv::engine::Ref<lv::engine::ui::ScrollRect> view, float step,
                                           std::int64_t pauseMilliseconds, lv::engine::CancellationToken token,
                                           std::function<bool()> canScroll);

class TextUIScrollHorizontal {
 public:
  // A marquee that was never set up: SetText only logs an error.
  TextUIScrollHorizontal() = default;
  // minWidthStartScroll: the view width to compare the label with; 0 or less uses the width of
  // the scroll view's viewport.
  TextUIScrollHorizontal(lv::engine::ui::ScrollRect* scrollRect, lv::engine::ui::Text* label,
                         float minWidthStartScroll);
  ~TextUIScrollHorizontal();
  TextUIScrollHorizontal(const TextUIScrollHorizontal&) = delete;
  TextUIScrollHorizontal& operator=(const TextUIScrollHorizontal&) = delete;

  // Sets the label's text, keeps lapDelay / 2 (milliseconds, truncated) and the speed (change of
  // the normalised position per frame), rebuilds the layout groups under the scroll view's
  // content at once so the label has its new width, then StartScroll. Before construction: the
  // error "Please init with constructor before using." and nothing else.
  void SetText(const std::string& text, int lapDelay, float scrollSpeed);
  // Rewinds and starts the scroll loop when the label is wider than the view; otherwise disables
  // the scroll view.
  void StartScroll();
  // Stops the running loop and rewinds the view. The cancelled source is replaced by a new one
  // when `renewCancelToken`, else dropped; without a source a new one is made.
  void ResetScroll(bool renewCancelToken);

  bool Enabled() const { return enabled_; }
  // false: ResetScroll(true); true while it was false: StartScroll.
  void SetEnabled(bool value);

  // The scroll view's object (null without a scroll view).
  lv::engine::GameObject* gameObject() const;

  int lapDelay() const { return lapDelay_; }
  float scrollSpeed() const { return scrollSpeed_; }
  bool isInit() const { return isInit_; }
  // Whether a source exists whose loop may be running (for tests and diagnostics).
  bool hasCancelTokenSource() const { return cancelTokenSource_ != nullptr; }

 private:
  // Scroll view or label missing, or either's object inactive in the hierarchy.
  bool IsScrollInactive() const;
  lv::engine::Task<void> ScrollText(lv::engine::CancellationToken token);

  lv::engine::Ref<lv::engine::ui::ScrollRect> scrollRect_;
  lv::engine::Ref<lv::engine::ui::Text> label_;
  bool enabled_ = true;
  std::unique_ptr<lv::engine::CancellationTokenSource> cancelTokenSource_;
  int lapDelay_ = 0;
  float scrollSpeed_ = 0;
  float minWidthStartScroll_ = 0;
  bool isInit_ = false;
};

}  // namespace Lumaville
