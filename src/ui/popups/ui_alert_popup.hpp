#pragma once
// UIAlertPopup: the navigator canvas's widget of the one alert popup. It presents the record that
// AlertPopupState shows (title, a message that scrolls when it is taller than the panel, up to
// three buttons, the tooltip button and the price line, sized by the record's panel size), and
// its buttons are the player's presses of that state: a choice runs its action, plays its sound
// (confirm or cancel, unless the record says not), then hides when the record says so. Showing
// another record replaces this one in place; the state completes an awaited question as declined
// then. Main thread.
#include <cstdint>
#include <functional>

#include "core/ui_alert_popup_data.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui_state/alert_popup_state.hpp"

namespace Lumaville {

class ToolTipButton;

class UIAlertPopup : public BasePopup {
 public:
  static constexpr float OffsetVerticalSizeWithButtons = 270;
  static constexpr float OffsetVerticalSizeWithoutButtons = 180;
  static constexpr const char* PriceBracketColor = "3799B2";

  UIAlertPopup() = default;
  ~UIAlertPopup() override;

  // The template: the popup's object (hidden) under the parent with its panel and widgets.
  void Build(lv::engine::Transform* parent);

  // The close cross hides the popup; the widget becomes the view of the one alert state.
  void Init() override;
  // Shows the record (through the one alert state); 0 when nothing is shown (the main game's
  // Error state).
  AlertPopupState::PopupId SetData(UIAlertPopupData data);
  // Resets the record shown, hides the popup, then runs the one-shot OnHide.
  void HidePopup() override;
  bool IsShowing() const;
  std::function<void()>& OnHide();

  // The panel's size for a panel size: 700 x 480, 900 x 620, 1200 x 800; 0 x 0 for other values.
  static lv::engine::Vector2 PanelSize(UIAlertPopupData::ePanelSize size);
  // Whether the message overflowed its area (and scrolls).
  bool IsMessageScrolling() const;

  // ---- the template's widgets
  lv::engine::Ref<lv::engine::RectTransform> rectPopup;
  lv::engine::Ref<lv::engine::ui::Text> title;
  lv::engine::Ref<lv::engine::ui::Text> message;
  lv::engine::Ref<lv::engine::ui::ContentSizeFitter> messageContentSizeFitter;
  lv::engine::Ref<lv::engine::ui::LayoutElement> messageLayoutElement;
  lv::engine::Ref<lv::engine::ui::Mask> messageMask;
  lv::engine::Ref<lv::engine::ui::ScrollRect> messageScroll;
  lv::engine::Ref<lv::engine::ui::Text> confirmText;
  lv::engine::Ref<lv::engine::ui::Text> cancelText;
  lv::engine::Ref<lv::engine::ui::Button> confirmButton;
  lv::engine::Ref<lv::engine::ui::Button> cancelButton;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  lv::engine::Ref<ToolTipButton> toolTipButton;
  lv::engine::Ref<lv::engine::ui::Text> requireText;
  lv::engine::Ref<lv::engine::ui::Image> currencyIcon;
  lv::engine::Ref<lv::engine::ui::Text> priceText;

 private:
  static AlertPopupState& State();
  void Present(const UIAlertPopupData* shown);
  void SizePanel(const UIAlertPopupData& data);
  void SetPriceLine(const UIAlertPopupData& data);
  void OnConfirmPressed();
  void OnCancelPressed();

  lv::engine::Ref<lv::engine::RectTransform> messageArea_;
  bool messageScrolling_ = false;
};

}  // namespace Lumaville
