/*
 * Scrolls a label that is too wide for its view, using a detached coroutine that a cancellation
 * token ties to the owner. SetText and SetEnabled lead to StartScroll, which cancels the previous
 * loop, compares the widths and launches ScrollText if needed. ScrollText hands the movement to
 * ScrollLabelLeftLoop and tidies up only when that loop ended without being cancelled. One token
 * source belongs to one loop, so two loops don't move the same view.
 */
#include "core/text_ui_scroll_horizontal.hpp"

#include "core/scroll_rect_extension.hpp"
#include "core/ui_layout_group_utils.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

TextUIScrollHorizontal::TextUIScrollHorizontal(lv::engine::ui::ScrollRect* scrollRect, lv::engine::ui::Text* label,
                                               float minWidthStartScroll)
    : scrollRect_(scrollRect), label_(label), minWidthStartScroll_(minWidthStartScroll), isInit_(true) {}

TextUIScrollHorizontal::~TextUIScrollHorizontal() {
  // The detached loop holds a pointer to this object, so it has to be told to stop before the
  // object goes.
  if (cancelTokenSource_) cancelTokenSource_->Cancel();
}

lv::engine::GameObject* TextUIScrollHorizontal::gameObject() const {
  const lv::engine::ui::ScrollRect* view = scrollRect_.Get();
  return view ? view->gameObject() : nullptr;
}

void TextUIScrollHorizontal::SetText(const std::string& text, int lapDelay, float scrollSpeed) {
  if (!isInit_) {
    lv::engine::Debug::LogError("Please init with constructor before using.");
    return;
  }
  if (lv::engine::ui::Text* label = label_.Get()) label->SetText(text);
  // The loop rests twice per lap, at the end and at the start, so each rest gets half: 3001 gives
  // 1500.
  lapDelay_ = lapDelay / 2;
  scrollSpeed_ = scrollSpeed;
  if (lv::engine::ui::ScrollRect* view = scrollRect_.Get()) {
    if (lv::engine::RectTransform* content = view->content()) {
      UILayoutGroupUtils::RefreshLayoutGroupsImmediateAndRecursive(content->gameObject());
    }
  }
  StartScroll();
}

void TextUIScrollHorizontal::StartScroll() {
  lv::engine::ui::ScrollRect* view = scrollRect_.Get();
  lv::engine::ui::Text* label = label_.Get();
  if (!view || !label) {
    ResetScroll(true);
    return;
  }
  const float textWidth = label->rectTransform()->rect().width;
  ResetScroll(true);
  const lv::engine::RectTransform* viewRect = view->viewRect();
  // With a minimum of 200, a label 180 wide stays still and one 260 wide scrolls, whatever the
  // viewport measures. With a minimum of 0 and no viewport the width is 0, so any visible text
  // scrolls.
  const float viewWidth = minWidthStartScroll_ > 0 ? minWidthStartScroll_ : (viewRect ? viewRect->rect().width : 0);
  if (viewWidth >= textWidth) {
    view->SetEnabled(false);
    return;
  }
  view->SetEnabled(true);
  // ResetScroll(true) above has left a fresh source, so this token is not the one just cancelled.
  ScrollText(cancelTokenSource_->Token()).Forget();
}

void TextUIScrollHorizontal::ResetScroll(bool renewCancelToken) {
  if (!cancelTokenSource_) {
    cancelTokenSource_ = std::make_unique<lv::engine::CancellationTokenSource>();
  } else {
    cancelTokenSource_->Cancel();
    if (renewCancelToken) {
      cancelTokenSource_ = std::make_unique<lv::engine::CancellationTokenSource>();
    } else {
      cancelTokenSource_.reset();
    }
  }
  if (lv::engine::ui::ScrollRect* view = scrollRect_.Get()) view->SetHorizontalNormalizedPosition(0);
}

void TextUIScrollHorizontal::SetEnabled(bool value) {
  if (!value) {
    ResetScroll(true);
  } else if (!enabled_) {
    StartScroll();
  }
  // Stored last because the test above needs the old value: enabling an already enabled marquee
  // must not rewind it.
  enabled_ = value;
}

bool TextUIScrollHorizontal::IsScrollInactive() const {
  const lv::engine::ui::ScrollRect* view = scrollRect_.Get();
  const lv::engine::ui::Text* label = label_.Get();
  return !view || !label || !view->gameObject()->activeInHierarchy() || !label->gameObject()->activeInHierarchy();
}

lv::engine::Task<bool> ScrollLabelLeftLoop(lv::engine::Ref<lv::engine::ui::ScrollRect> view, float step,
                                           std::int64_t pauseMilliseconds, lv::engine::CancellationToken token,
                                           std::function<bool()> canScroll) {
  while (true) {
    if (!view || (canScroll && !canScroll())) co_return false;
    const bool moved = ScrollRectExtension::TryScrollLeftScrollRect(view.Get(), step);
    if (!moved) {
      co_await lv::engine::Delay(pauseMilliseconds, false, token);
      if (view && (!canScroll || canScroll())) view->SetHorizontalNormalizedPosition(0);
      co_await lv::engine::Delay(pauseMilliseconds, false, token);
    }
    if (token.IsCancellationRequested()) co_return true;
    co_await lv::engine::NextFrame();
    // The owner may have been destroyed during the wait, and canScroll can point into it, so this
    // return must come before the next round calls it.
    if (token.IsCancellationRequested()) co_return true;
  }
}

// The token is checked after every wait before the object is touched: the owner cancels it when
// it resets the scroll or goes away. A label or view that went inactive rewinds and ends the loop.
lv::engine::Task<void> TextUIScrollHorizontal::ScrollText(lv::engine::CancellationToken token) {
  std::function<bool()> shown = [this] { return !IsScrollInactive(); };
  const bool cancelled = co_await ScrollLabelLeftLoop(scrollRect_, scrollSpeed_, lapDelay_, token, shown);
  // After a cancellation this object may be gone or already running a newer loop, so it is touched
  // only when the loop ended by itself.
  if (!cancelled) ResetScroll(false);
}

}  // namespace Lumaville
