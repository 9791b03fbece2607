/*
 * Shows the navigator's alert state as a canvas popup and turns clicks into presses on that state.
 * The widget keeps no record of its own: SetData, HidePopup, IsShowing and OnHide forward to the
 * state, and the view set in Init hands the shown record, or null, to Present. Build has to run
 * before Init, which binds the buttons Build made. Present fills the texts and buttons, sizes the
 * panel from them, sets the price line and activates the popup last.
 */
#include "ui/popups/ui_alert_popup.hpp"

#include <utility>

#include "base/format.hpp"
#include "content/sprite_loader.hpp"
#include "core/color_utils.hpp"
#include "data/sfx_data.hpp"
#include "player/wallet.hpp"
#include "services/content/assets.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui/widgets/small_widgets.hpp"

namespace Lumaville {

namespace {

using lv::engine::Vector2;

// The one widget that presents the alert state (the canvas's), or null.
UIAlertPopup*& AlertPresenter() { return CanvasInstance<UIAlertPopup>(); }

// The popup's plain look, under the light texts: a dark panel, a lighter message area and blue
// buttons.
const lv::engine::Color kPanelColor{0.12f, 0.14f, 0.20f, 1.0f};
const lv::engine::Color kMessageAreaColor{0.19f, 0.22f, 0.30f, 1.0f};
const lv::engine::Color kButtonColor{0.22f, 0.45f, 0.80f, 1.0f};
constexpr float kButtonFontSize = 30;

void Tint(lv::engine::ui::Button* button, lv::engine::Color color) {
  // A button without an Image on its own object keeps its look.
  if (auto* image = button->gameObject()->GetComponent<lv::engine::ui::Image>()) image->SetColor(color);
}

void PlayChoiceSound(SfxEnum sfx) {
  // Without a sound manager the press still works, silently.
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShotSFX(SfxData::GetSfxName(sfx));
}

}  // namespace

UIAlertPopup::~UIAlertPopup() {
  // Only the registered widget may detach the view; if another popup has run Init since, the slot
  // and the view are that one's.
  if (AlertPresenter() == this) {
    AlertPresenter() = nullptr;
    State().SetView(nullptr);
  }
}

AlertPopupState& UIAlertPopup::State() { return NavigatorState::AlertPopup(); }

Vector2 UIAlertPopup::PanelSize(UIAlertPopupData::ePanelSize size) {
  switch (size) {
    case UIAlertPopupData::ePanelSize::Small: return {700, 480};
    case UIAlertPopupData::ePanelSize::Middle: return {900, 620};
    case UIAlertPopupData::ePanelSize::Big: return {1200, 800};
  }
  // Reached only by a value outside the three enumerators.
  return {0, 0};
}

// Creates the object tree under the parent and fills the widget fields. Everything is laid out for
// the Small panel; SizePanel later adapts the panel and the message area to each record, while the
// other widgets keep their offsets from the panel's centre.
void UIAlertPopup::Build(lv::engine::Transform* parent) {
  lv::engine::RectTransform* panel =
      PopupParts::PopupRoot("AlertPopup", parent, popupObject, PanelSize(UIAlertPopupData::ePanelSize::Small));
  panel->gameObject()->AddComponent<lv::engine::ui::Image>()->SetColor(kPanelColor);
  rectPopup = panel;
  title = PopupParts::Label("Title", panel, {600, 70});
  PopupParts::Place(title->rectTransform(), {0, 190});

  // The message area: a clipping, scrolling viewport whose content is the message.
  lv::engine::RectTransform* area = PopupParts::Rect("MessageArea", panel, {620, 210});
  area->gameObject()->AddComponent<lv::engine::ui::Image>()->SetColor(kMessageAreaColor);
  messageArea_ = area;
  messageMask = area->gameObject()->AddComponent<lv::engine::ui::Mask>();
  messageScroll = area->gameObject()->AddComponent<lv::engine::ui::ScrollRect>();
  auto* messageRect = lv::engine::GameObject::Create("Message", area)->AddComponent<lv::engine::RectTransform>();
  // The message spans the area's width and hangs from its top edge. With the pivot at the top, a
  // growing text extends downwards and its first line stays at the start of the scroll range.
  messageRect->SetAnchorMin({0, 1});
  messageRect->SetAnchorMax({1, 1});
  messageRect->SetPivot({0.5f, 1});
  messageRect->SetSizeDelta({0, 210});
  message = messageRect->gameObject()->AddComponent<lv::engine::ui::Text>();
  message->SetRichText(true);
  message->SetFontSize(32);
  message->SetHorizontalOverflow(lv::engine::ui::HorizontalWrapMode::Wrap);
  message->SetVerticalOverflow(lv::engine::ui::VerticalWrapMode::Overflow);
  // The fitter sets the message's height: the layout element's minimum while the text fits, the
  // text's preferred height when it scrolls. SizePanel switches between the two.
  messageContentSizeFitter = messageRect->gameObject()->AddComponent<lv::engine::ui::ContentSizeFitter>();
  messageLayoutElement = messageRect->gameObject()->AddComponent<lv::engine::ui::LayoutElement>();
  messageScroll->SetViewport(area);
  messageScroll->SetContent(messageRect);
  // Lines wrap at the area's width, so there is nothing to scroll sideways.
  messageScroll->SetHorizontal(false);

  // One variable receives both labels: each PushButton call overwrites it, so it must be stored
  // before the next call.
  lv::engine::ui::Text* label = nullptr;
  confirmButton = PopupParts::PushButton("ConfirmButton", panel, &label);
  confirmText = label;
  // The Small panel reaches 350 by 240 from its centre. The default 240 by 90 button at this
  // offset covers x 30 to 270 and y -225 to -135; the cancel button mirrors it, leaving a gap of
  // 60 between them.
  PopupParts::Place(confirmButton->gameObject()->GetComponent<lv::engine::RectTransform>(), {150, -180});
  cancelButton = PopupParts::PushButton("CancelButton", panel, &label);
  cancelText = label;
  PopupParts::Place(cancelButton->gameObject()->GetComponent<lv::engine::RectTransform>(), {-150, -180});
  closeButton = PopupParts::PushButton("CloseButton", panel, nullptr, {80, 80});
  PopupParts::Place(closeButton->gameObject()->GetComponent<lv::engine::RectTransform>(), {320, 210});
  for (lv::engine::ui::Button* button : {confirmButton.Get(), cancelButton.Get(), closeButton.Get()}) {
    Tint(button, kButtonColor);
  }
  for (lv::engine::ui::Text* buttonLabel : {confirmText.Get(), cancelText.Get()}) buttonLabel->SetFontSize(kButtonFontSize);
  lv::engine::ui::Button* tip = PopupParts::PushButton("ToolTipButton", panel, nullptr, {70, 70});
  PopupParts::Place(tip->gameObject()->GetComponent<lv::engine::RectTransform>(), {-320, 210});
  toolTipButton = tip->gameObject()->AddComponent<ToolTipButton>();
  toolTipButton->button = tip;

  // The price line: "(" text, the currency's icon, the price and ")".
  lv::engine::RectTransform* price = PopupParts::Rect("PriceLine", panel, {600, 50});
  PopupParts::Place(price, {0, -110});
  requireText = PopupParts::Label("RequireText", price, {360, 50});
  currencyIcon = PopupParts::Picture("CurrencyIcon", price, {48, 48});
  priceText = PopupParts::Label("PriceText", price, {200, 50});
  // The tree stays hidden until Present receives a record.
  popupObject->SetActive(false);
}

// Binds the buttons and registers this widget as the presenter. The confirm, cancel and view
// callbacks look the presenter up when they run instead of capturing this, so they do nothing once
// the destructor has emptied the slot. The close button goes straight to the state, with no choice
// sound from here.
void UIAlertPopup::Init() {
  if (closeButton) SetButton(closeButton.Get(), [] { State().PressClose(); });
  if (confirmButton) {
    SetButton(confirmButton.Get(), [] {
      if (UIAlertPopup* p = AlertPresenter()) p->OnConfirmPressed();
    });
  }
  if (cancelButton) {
    SetButton(cancelButton.Get(), [] {
      if (UIAlertPopup* p = AlertPresenter()) p->OnCancelPressed();
    });
  }
  AlertPresenter() = this;
  State().SetView([](const UIAlertPopupData* shown) {
    if (UIAlertPopup* p = AlertPresenter()) p->Present(shown);
  });
  // A record may have been set before this canvas existed; it is presented at once instead of
  // waiting for the next change.
  if (State().IsShowing()) Present(&State().alertPopupData());
}

AlertPopupState::PopupId UIAlertPopup::SetData(UIAlertPopupData data) { return State().SetData(std::move(data)); }

void UIAlertPopup::HidePopup() { State().HidePopup(); }

bool UIAlertPopup::IsShowing() const { return State().IsShowing(); }

std::function<void()>& UIAlertPopup::OnHide() { return State().OnHide; }

bool UIAlertPopup::IsMessageScrolling() const { return messageScrolling_; }

void UIAlertPopup::OnConfirmPressed() {
  // The sound follows the action without being added to the caller's record, so the same record
  // shown twice plays it once per press and runs its action once.
  const bool sound = State().ConfirmPlaysSound();
  // The flag was read before the press and is captured by value, because the action may put
  // another record into the state before the sound is due.
  State().PressConfirm([sound] {
    if (sound) PlayChoiceSound(SfxEnum::confirm);
  });
}

void UIAlertPopup::OnCancelPressed() {
  // Read ahead of the press for the same reason as in OnConfirmPressed.
  const bool sound = State().CancelPlaysSound();
  State().PressCancel([sound] {
    if (sound) PlayChoiceSound(SfxEnum::cancel);
  });
}

// Brings the widgets in line with the record, or hides the popup when shown is null. It only reads
// the record and does not change the state.
void UIAlertPopup::Present(const UIAlertPopupData* shown) {
  if (!popupObject) return;
  if (!shown) {
    // The qualified name matters: this class's own HidePopup asks the state to hide, while the
    // base version just deactivates the object.
    BasePopup::HidePopup();
    return;
  }
  const UIAlertPopupData& data = *shown;
  SetText(title.Get(), data.title);
  // Sets the plain message, which SizePanel measures and rewrites if it has to scroll.
  SetText(message.Get(), data.message);
  SetText(confirmText.Get(), data.confirm);
  SetText(cancelText.Get(), data.cancel);
  // An action alone is enough to show the button: with an empty confirm text and OnConfirm set,
  // the button appears while SetText has hidden its label.
  PopupParts::SetVisible(confirmButton.Get(), !data.confirm.empty() || data.OnConfirm != nullptr);
  PopupParts::SetVisible(cancelButton.Get(), !data.cancel.empty() || data.OnCancel != nullptr);
  PopupParts::SetVisible(closeButton.Get(), data.canClose);
  // Has to follow the button lines above, since the sizing reads whether the confirm button is
  // active.
  SizePanel(data);
  if (toolTipButton) toolTipButton->SetTooltipType(data.tooltipType);
  SetPriceLine(data);
  ShowPopup();
}

// Sizes the panel and the message area for the record and decides whether the message scrolls. The
// order counts: the area gets its new width first, then the text's height is measured against it.
void UIAlertPopup::SizePanel(const UIAlertPopupData& data) {
  const Vector2 size = PanelSize(data.panelSize);
  if (rectPopup) {
    rectPopup->SetSizeWithCurrentAnchors(lv::engine::RectTransform::Axis::Horizontal, size.x);
    rectPopup->SetSizeWithCurrentAnchors(lv::engine::RectTransform::Axis::Vertical, size.y);
  }
  if (!message) return;
  // Alignment and fit go back to the non-scrolling setup first, because the previous record may
  // have left the scrolling one behind.
  message->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  if (messageContentSizeFitter) {
    messageContentSizeFitter->SetVerticalFit(lv::engine::ui::ContentSizeFitter::FitMode::MinSize);
  }
  const bool withButtons = (confirmButton && confirmButton->gameObject()->activeSelf()) || data.canClose;
  const float minHeight = size.y - (withButtons ? OffsetVerticalSizeWithButtons : OffsetVerticalSizeWithoutButtons);
  // The area is 80 narrower than the panel, 40 on each side: a 700 wide panel gives 620. Neither
  // dimension goes below 0.
  if (messageArea_) messageArea_->SetSizeDelta({size.x > 80 ? size.x - 80 : 0, minHeight > 0 ? minHeight : 0});
  if (messageLayoutElement) messageLayoutElement->SetMinHeight(minHeight);
  // Measured on the plain message, before the line breaks below are added, so that padding cannot
  // cause scrolling by itself. A text exactly as high as the area still counts as fitting.
  messageScrolling_ = !data.message.empty() && message->preferredHeight() > minHeight;
  if (messageScrolling_) {
    if (messageContentSizeFitter) {
      messageContentSizeFitter->SetVerticalFit(lv::engine::ui::ContentSizeFitter::FitMode::PreferredSize);
    }
    // The breaks leave space above and below the text while it scrolls; they work as tags because
    // Build turned rich text on. Top alignment makes reading start at the first line.
    message->SetText("<br>" + data.message + "<br><br>");
    message->SetAlignment(lv::engine::ui::TextAnchor::UpperCenter);
  }
  // Scrolling and clipping go on and off together, so a message that fits can neither be dragged
  // nor cut.
  if (messageScroll) messageScroll->SetEnabled(messageScrolling_);
  if (messageMask) messageMask->SetEnabled(messageScrolling_);
}

void UIAlertPopup::SetPriceLine(const UIAlertPopupData& data) {
  // Exactly 0 means no price. The icon's component is disabled and both texts are emptied, which
  // clears whatever an earlier record with a price left there.
  if (data.chargeValue == 0) {
    if (currencyIcon) currencyIcon->SetEnabled(false);
    if (priceText) priceText->SetText("");
    if (requireText) requireText->SetText("");
    return;
  }
  if (requireText) {
    requireText->gameObject()->SetActive(true);
    requireText->SetText(ColorUtils::GetTextColor(PriceBracketColor, "(") + data.chargeText);
  }
  if (currencyIcon) {
    currencyIcon->SetEnabled(true);
    // When the icon cannot be loaded the name is empty, but the price text is still filled in
    // below.
    currencyIcon->SetSprite(PopupParts::CurrencyIconName(data.chargeIcon));
  }
  if (priceText) {
    // Black stays for a chargeIcon other than the two named currencies. The colour applies to the
    // number, while the closing bracket gets its own through GetTextColor, matching the opening
    // one in requireText.
    lv::engine::Color color{0, 0, 0, 1};
    if (data.chargeIcon == "currency01") {
      color = ColorUtils::GetRGBColor(Wallet::GetCurrencyColorCode(CurrencyType::currency01, true));
    } else if (data.chargeIcon == "currency02") {
      color = ColorUtils::GetRGBColor(Wallet::GetCurrencyColorCode(CurrencyType::currency02, true));
    }
    priceText->SetColor(color);
    priceText->SetText(lv::Format("{0:N0}", data.chargeValue) + ColorUtils::GetTextColor(PriceBracketColor, ")"));
  }
}

}  // namespace Lumaville
