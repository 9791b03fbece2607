/*
 * Decides whether a label needs scrolling and runs the loop that does it. ScrollText schedules
 * Start for the next frame; Start lays out the content, rewinds, measures, and only then enters
 * the loop. Two sources keep the stages apart: one cancels a start still waiting, the other the
 * running loop. The two variants differ in where the label's rectangle and text come from.
 */
#include "ui/panels/text_scroll.hpp"

#include "core/text_ui_scroll_horizontal.hpp"
#include "core/ui_layout_group_utils.hpp"

namespace Lumaville {

BaseTextScroll::~BaseTextScroll() {
  Dispose();
  // Start holds a raw `this` across its frame wait, so its token must be cancelled here.
  if (startSource_) startSource_->Cancel();
}

lv::engine::RectTransform* BaseTextScroll::ContentTransform() const {
  const lv::engine::ui::ScrollRect* view = scrollRect.Get();
  return view ? view->content() : nullptr;
}

void BaseTextScroll::ScrollText() {
  // Two calls in one frame leave one live start: the first finds its token cancelled.
  if (startSource_) startSource_->Cancel();
  startSource_ = std::make_unique<lv::engine::CancellationTokenSource>();
  Start(startSource_->Token()).Forget();
}

// The token is checked after the frame wait before the object is touched: the owner may have gone.
lv::engine::Task<void> BaseTextScroll::Start(lv::engine::CancellationToken startToken) {
  co_await lv::engine::NextFrame();
  if (startToken.IsCancellationRequested()) co_return;
  // Must come before the width test, which reads the label's size as the layout left it.
  RefreshContentLayoutGroup();
  // Also cancels a loop left from an earlier start, even when the label now fits.
  ResetScroll();
  lv::engine::ui::ScrollRect* view = scrollRect.Get();
  if (!view) co_return;
  if (IsWidthInsideBound()) {
    view->SetEnabled(false);
    co_return;
  }
  view->SetEnabled(true);
  NewCancellationTokenSource();
  const lv::engine::CancellationToken token = cancellationTokenSource_->Token();
  // The loop gets its own reference and token, and nothing of this object is used after it.
  const lv::engine::Ref<lv::engine::ui::ScrollRect> target(view);
  co_await ScrollLabelLeftLoop(target, kStep, kRestMilliseconds, token, nullptr);
}

void BaseTextScroll::ResetScroll() {
  if (lv::engine::ui::ScrollRect* view = scrollRect.Get()) view->SetHorizontalNormalizedPosition(0);
  if (lv::engine::RectTransform* content = ContentTransform()) content->SetAnchoredPosition({0, 0});
  Dispose();
}

void BaseTextScroll::Dispose() {
  if (!cancellationTokenSource_) return;
  cancellationTokenSource_->Cancel();
  cancellationTokenSource_.reset();
}

bool BaseTextScroll::IsWidthInsideBound() const {
  const lv::engine::ui::LayoutElement* element = layoutElement.Get();
  if (!element) return true;
  const lv::engine::RectTransform* label = LabelRect();
  // Equal widths fit: a minimum of 200 holds a label of 200, while 201 scrolls. A missing label
  // counts as fitting, so nothing scrolls.
  return !label || element->minWidth() >= label->sizeDelta().x;
}

void BaseTextScroll::RefreshContentLayoutGroup() {
  if (lv::engine::RectTransform* content = ContentTransform()) UILayoutGroupUtils::RefreshLayoutGroupsImmediate(content);
}

void BaseTextScroll::NewCancellationTokenSource() {
  // Cancels the old loop before its source is replaced, so two loops never run on one view.
  Dispose();
  cancellationTokenSource_ = std::make_unique<lv::engine::CancellationTokenSource>();
}

lv::engine::RectTransform* TextScroll::LabelRect() const {
  const lv::engine::ui::Text* label = textUI.Get();
  return label ? label->rectTransform() : nullptr;
}

void TextScroll::SetText(const std::string& text) {
  // Changes the text only; the width is measured in Start, so a new text needs another ScrollText.
  if (lv::engine::ui::Text* label = textUI.Get()) label->SetText(text);
}

lv::engine::RectTransform* LocalizeTextScroll::LabelRect() const {
  const LocalizedTextUI* text = localizedTextUI.Get();
  // The rectangle is taken from the component's own object, not through TextUI.
  return text ? text->gameObject()->GetComponent<lv::engine::RectTransform>() : nullptr;
}

ITextTarget* LocalizeTextScroll::TextUI() const {
  const LocalizedTextUI* text = localizedTextUI.Get();
  if (!text) return nullptr;
  ITextTarget* mesh = text->TextMesh();
  // Falls back to a text target on the same object when the component gives no mesh.
  return mesh ? mesh : text->gameObject()->GetComponent<ITextTarget>();
}

void LocalizeTextScroll::SetKey(std::string_view key, std::string_view cat) {
  if (LocalizedTextUI* text = localizedTextUI.Get()) text->SetKey(key, cat, true);
}

void LocalizeTextScroll::SetFormat(std::string_view key, std::string_view cat, LocalizationFormatArgs args) {
  if (LocalizedTextUI* text = localizedTextUI.Get()) text->SetFormat(key, cat, true, std::move(args));
}

void LocalizeTextScroll::SetText(std::string_view text) {
  if (ITextTarget* mesh = TextUI()) mesh->SetText(text);
}

void LocalizeTextScroll::SetEnableLocalizeText(bool isEnable) {
  if (LocalizedTextUI* text = localizedTextUI.Get()) text->SetEnabled(isEnable);
}

}  // namespace Lumaville
