#pragma once
// The text scrolls: a one-line label wider than its slot slides leftward through a horizontal
// scroll view, one hundredth of its range per frame, rests 500 ms at the end, jumps back, rests
// 500 ms and slides again until its owner stops it; a label that fits stays still with scrolling
// switched off. A text scroll is a plain object inside its owning widget; the owner sets the text,
// calls ScrollText (usually after ResetScroll), ResetScroll when the label stops being the focus,
// and Dispose when it goes away (the destructor disposes too).
#include <memory>
#include <string>
#include <string_view>

#include "engine/object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "localization/localized_text_ui.hpp"

namespace Lumaville {

class BaseTextScroll {
 public:
  static constexpr float kStep = 0.01f;            // normalised position per frame
  static constexpr std::int64_t kRestMilliseconds = 500;

  BaseTextScroll() = default;
  virtual ~BaseTextScroll();
  BaseTextScroll(const BaseTextScroll&) = delete;
  BaseTextScroll& operator=(const BaseTextScroll&) = delete;

  lv::engine::Ref<lv::engine::ui::ScrollRect> scrollRect;
  // Its minimum width is the width the label must fit in.
  lv::engine::Ref<lv::engine::ui::LayoutElement> layoutElement;

  // The label's rectangle, given by each variant.
  virtual lv::engine::RectTransform* LabelRect() const = 0;
  // The scroll view's content.
  lv::engine::RectTransform* ContentTransform() const;

  // Starts (or restarts) scrolling on the next frame and returns at once.
  void ScrollText();
  // Back to the start (position 0, content at (0, 0)), then Dispose.
  void ResetScroll();
  // Cancels the running scroll, if any.
  void Dispose();
  // True without a layout element, or when its minimum width holds the label's width.
  bool IsWidthInsideBound() const;
  // Lays out the scroll view's content now.
  void RefreshContentLayoutGroup();
  // Dispose, then a fresh cancellation source.
  void NewCancellationTokenSource();

  // A scroll loop runs.
  bool isScrolling() const { return cancellationTokenSource_ != nullptr; }

 private:
  lv::engine::Task<void> Start(lv::engine::CancellationToken startToken);

  std::unique_ptr<lv::engine::CancellationTokenSource> cancellationTokenSource_;
  // Cancels a start still waiting for its frame (a new start, Dispose, the owner going away).
  std::unique_ptr<lv::engine::CancellationTokenSource> startSource_;
};

class TextScroll : public BaseTextScroll {
 public:
  ~TextScroll() override { Dispose(); }

  lv::engine::Ref<lv::engine::ui::Text> textUI;

  lv::engine::RectTransform* LabelRect() const override;
  void SetText(const std::string& text);
};

class LocalizeTextScroll : public BaseTextScroll {
 public:
  ~LocalizeTextScroll() override { Dispose(); }

  lv::engine::Ref<LocalizedTextUI> localizedTextUI;

  lv::engine::RectTransform* LabelRect() const override;
  // The localized text component's text mesh.
  ITextTarget* TextUI() const;
  // The text of key + cat, kept up to date on language changes.
  void SetKey(std::string_view key, std::string_view cat);
  void SetFormat(std::string_view key, std::string_view cat, LocalizationFormatArgs args);
  // Sets the text mesh directly (disable the localized text first, or a language change replaces it).
  void SetText(std::string_view text);
  void SetEnableLocalizeText(bool isEnable);
};

}  // namespace Lumaville
