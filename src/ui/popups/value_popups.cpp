/*
 * Asks the player for a value: an amount on a slider, a text in a popup, or a text in a widget its
 * caller drives. In the amount popup the slider holds the value: the plus and minus buttons and
 * the typed text set it, its change event rewrites price, rent time and field, and confirming
 * reads it. Code writes to the field without notifying, so the two do not set each other in a
 * loop. SetData expects Build and Init to have run; it takes the callbacks, fills the widgets and
 * shows the popup.
 */
#include "ui/popups/value_popups.hpp"

#include <charconv>
#include <cmath>
#include <utility>

#include "base/format.hpp"
#include "content/sprite_loader.hpp"
#include "core/color_utils.hpp"
#include "core/ui_layout_group_utils.hpp"
#include "services/content/assets.hpp"
#include "localization/localization_system.hpp"
#include "localization/text_target.hpp"

namespace Lumaville {

namespace {

// Makes a picture as the visible box, puts the input field on it and gives the field a label of
// the same size, inside the box, to draw its text with.
lv::engine::ui::InputField* Field(const std::string& name, lv::engine::Transform* parent, lv::engine::Vector2 size) {
  lv::engine::ui::Image* box = PopupParts::Picture(name, parent, size);
  auto* field = box->gameObject()->AddComponent<lv::engine::ui::InputField>();
  field->SetTextComponent(PopupParts::Label("Text", box->transform(), size));
  return field;
}

// A 32-bit whole number, or nothing (no sign but '-', no blanks, no overflow).
bool ParseInt32(const std::string& text, std::int32_t& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [end, error] = std::from_chars(first, last, value);
  // Requiring the parse to end at the last character rejects "12a", which would otherwise pass as
  // 12. A number beyond 32 bits, such as 3000000000, comes back as an error.
  return error == std::errc() && end == last && !text.empty();
}

}  // namespace

// ---- UISlideValuePopup

void UISlideValuePopup::Build(lv::engine::Transform* parent) {
  // On its 800 x 620 sheet: the title along the top with the close cross in the corner; the
  // message, the product and its price; the amount's slider between its minus and plus buttons
  // with the typed amount under it; cancel and confirm along the bottom.
  lv::engine::RectTransform* panel = PopupParts::PopupRoot("SlideValuePopup", parent, popupObject, {800, 620});
  const auto at = [](lv::engine::Component* widget, lv::engine::Vector2 offset) {
    PopupParts::Place(widget->GetComponent<lv::engine::RectTransform>(), offset);
  };
  title = PopupParts::Label("Title", panel, {640, 60});
  at(title.Get(), {0, 260});
  message = PopupParts::Label("Message", panel, {700, 50});
  at(message.Get(), {0, 195});
  headText = PopupParts::Label("HeadText", panel, {700, 50});
  at(headText.Get(), {0, 140});
  productText = PopupParts::Label("ProductText", panel, {700, 50});
  at(productText.Get(), {0, 85});
  priceText = PopupParts::Label("PriceText", panel, {300, 50});
  at(priceText.Get(), {30, 30});
  curIconImage = PopupParts::Picture("CurrencyIcon", panel, {50, 50});
  at(curIconImage.Get(), {-150, 30});
  rentTimeText = PopupParts::Label("RentTimeText", panel, {700, 40});
  at(rentTimeText.Get(), {0, -20});
  // One variable receives the label of each button in turn, so it has to be stored or written
  // before the next PushButton replaces it.
  lv::engine::ui::Text* label = nullptr;
  confirmButton = PopupParts::PushButton("ConfirmButton", panel, &label);
  at(confirmButton.Get(), {170, -250});
  confirmLabel = label;
  cancelButton = PopupParts::PushButton("CancelButton", panel, &label);
  at(cancelButton.Get(), {-170, -250});
  cancelLabel = label;
  closeButton = PopupParts::PushButton("CloseButton", panel, nullptr, {80, 80});
  at(closeButton.Get(), {350, 260});
  removeButton = PopupParts::PushButton("RemoveButton", panel, &label, {80, 80});
  label->SetText("-");
  at(removeButton.Get(), {-320, -85});
  addButton = PopupParts::PushButton("AddButton", panel, &label, {80, 80});
  label->SetText("+");
  at(addButton.Get(), {320, -85});
  auto* slider = PopupParts::Rect("Slider", panel, {500, 40})->gameObject()->AddComponent<lv::engine::ui::Slider>();
  at(slider, {0, -85});
  // Whole steps keep the slider on amounts that can be bought and make the buttons' steps of 1
  // land on valid values.
  slider->SetWholeNumbers(true);
  amountItemInputSlide = slider;
  amountInputText = Field("AmountInput", panel, {200, 60});
  at(amountInputText.Get(), {0, -160});
  amountInputText->SetContentType(lv::engine::ui::InputField::ContentType::IntegerNumber);
  popupObject->SetActive(false);
}

void UISlideValuePopup::Init() {
  // These listeners are added to those already there, so Init has to run once per popup; a second
  // run would handle each change twice.
  if (amountItemInputSlide) amountItemInputSlide->onValueChanged.AddListener([this](float v) { OnInputUpdate(v); });
  if (amountInputText) {
    amountInputText->onValueChanged.AddListener([this](const std::string& text) { OnInputTextUpdate(text); });
    // The flag is true while the player is in the field. Ending the edit clears it as well as
    // leaving the field, so OnInputTextUpdate acts on typing only.
    amountInputText->onSelect.AddListener([this](const std::string&) { isTextSelect = true; });
    amountInputText->onDeselect.AddListener([this](const std::string&) { isTextSelect = false; });
    amountInputText->onEndEdit.AddListener([this](const std::string&) { isTextSelect = false; });
  }
  // The cross has its own path and callback, apart from the cancel button that SetData binds.
  SetButton(closeButton.Get(), [this] { OnClose(); });
  SetButton(addButton.Get(), [this] { AddValueAmount(1); });
  SetButton(removeButton.Get(), [this] { AddValueAmount(-1); });
}

std::int32_t UISlideValuePopup::Amount() const {
  // Rounds to the nearest whole number, where a plain cast would turn 2.9999 into 2. Without a
  // slider the amount is 0.
  return amountItemInputSlide ? static_cast<std::int32_t>(std::lround(amountItemInputSlide->value())) : 0;
}

void UISlideValuePopup::SetData(UISlideValuePopupData data) {
  // Stored before the slider is touched, because changing its range or value can raise
  // OnInputUpdate, which multiplies by price.
  price = data.price;
  max = data.maxValue;
  min = data.minValue;
  if (priceText) priceText->SetText(data.isUseMultiple ? std::string() : lv::Format("{0:N0}", price));
  if (amountItemInputSlide) {
    // The range goes in before the start value, so that value meets this opening's limits and not
    // those of the last one.
    amountItemInputSlide->SetMinValue(static_cast<float>(data.minValue));
    amountItemInputSlide->SetMaxValue(static_cast<float>(data.maxValue));
  }
  onConfirm = std::move(data.onConfirm);
  isUseMultiple = data.isUseMultiple;
  onClose = std::move(data.onClose);
  if (amountItemInputSlide) amountItemInputSlide->SetValue(static_cast<float>(StartValue));
  // Written directly as well, since a slider that already stands at the start value may report no
  // change and would leave the last opening's text in the field.
  if (amountInputText) amountInputText->SetTextWithoutNotify(std::to_string(StartValue));
  if (amountInputText && amountInputText->gameObject()->activeSelf() && amountItemInputSlide) {
    // With a range such as 1 to 1 there is nothing to choose, so the slider and its buttons are
    // hidden. They are shown again for a wider range, because the same popup serves each opening.
    const bool several = amountItemInputSlide->minValue() < static_cast<float>(data.maxValue);
    PopupParts::SetVisible(amountItemInputSlide.Get(), several);
    PopupParts::SetVisible(addButton.Get(), several);
    PopupParts::SetVisible(removeButton.Get(), several);
  }
  if (headText) headText->SetText(data.headText);
  if (productText) productText->SetText(data.buySellText);
  rentDays = data.rentDayDuration;
  // Written again here because the slider's change above may have used the days of the last
  // opening.
  SetRentTimeText(StartValue);
  SetCurrency(data.currencyId);
  SetText(title.Get(), data.title);
  SetText(confirmLabel.Get(), data.confirm);
  SetText(cancelLabel.Get(), data.cancel);
  // Bound at each showing, so the buttons work for this opening's data.
  SetButton(confirmButton.Get(), [this] { OnConfirm(); });
  // Cancel runs its callback first and hides afterwards, the reverse of OnConfirm and OnClose.
  SetButton(cancelButton.Get(), [this, onCancel = std::move(data.onCancel)] {
    if (onCancel) onCancel();
    HidePopup();
  });
  ShowPopup();
  UILayoutGroupUtils::RefreshLayoutGroupsImmediateAndRecursive(popupObject.Get());
}

void UISlideValuePopup::OnInputUpdate(float value) {
  const std::int32_t amount = static_cast<std::int32_t>(std::lround(value));
  // Shows the total, for example 250 for one and 4 chosen as "1,000". With isUseMultiple the price
  // line stays blank, as in SetData.
  if (priceText) priceText->SetText(isUseMultiple ? std::string() : lv::Format("{0:N0}", price * amount));
  SetRentTimeText(amount);
  // Setting the text with a notification would lead back into OnInputTextUpdate, which sets the
  // slider again.
  if (amountInputText) amountInputText->SetTextWithoutNotify(std::to_string(amount));
}

void UISlideValuePopup::OnInputTextUpdate(const std::string& text) {
  // Changes that do not come from the player's typing are ignored.
  if (!isTextSelect) return;
  std::int32_t parsed = 0;
  const bool ok = ParseInt32(text, parsed);
  if (!ok) parsed = 0;
  // With a range of 1 to 99, "150" becomes 99 and "7" stays 7, while "0", an empty field or a lone
  // "-" becomes 1. Field and slider are set together in each branch, so they agree afterwards.
  if (parsed > max) {
    if (amountInputText) amountInputText->SetTextWithoutNotify(std::to_string(max));
    if (amountItemInputSlide) amountItemInputSlide->SetValue(static_cast<float>(max));
  } else if (ok && parsed >= min) {
    if (amountItemInputSlide) amountItemInputSlide->SetValue(static_cast<float>(parsed));
    // Has to follow SetValue, whose change event writes the plain number into the field: a typed
    // "007" would turn into "7" under the player's cursor.
    if (amountInputText) amountInputText->SetTextWithoutNotify(text);  // the field keeps what was typed
  } else {
    if (amountInputText) amountInputText->SetTextWithoutNotify(std::to_string(min));
    if (amountItemInputSlide) amountItemInputSlide->SetValue(static_cast<float>(min));
  }
}

void UISlideValuePopup::AddValueAmount(std::int32_t value) {
  // Goes through the slider so that price, rent time and field follow from its change event; the
  // limits are left to the range SetData gave it.
  if (amountItemInputSlide) amountItemInputSlide->SetValue(amountItemInputSlide->value() + static_cast<float>(value));
}

void UISlideValuePopup::SetRentTimeText(std::int32_t amount) {
  if (!rentTimeText) return;
  // No days means the product is not rented, so the line is emptied rather than left with an
  // earlier text.
  if (rentDays == 0) {
    rentTimeText->SetText("");
    return;
  }
  // Widened to 64 bits before multiplying, so a large amount times the days does not overflow. An
  // amount of 3 at 7 days shows 21 and the unit.
  rentTimeText->SetText(lv::Format("{0} {1}", static_cast<std::int64_t>(amount) * rentDays,
                                   LocalizationSystem::GetText("timeUnit_day")));
}

void UISlideValuePopup::SetCurrency(const std::string& currencyId) {
  if (!curIconImage) return;
  // Without a currency the icon is hidden and the price keeps its present colour.
  if (currencyId.empty()) {
    PopupParts::SetVisible(curIconImage.Get(), false);
    return;
  }
  PopupParts::SetVisible(curIconImage.Get(), true);
  curIconImage->SetSprite(PopupParts::CurrencyIconName(currencyId));
  // Starts from opaque black at each call, so a currency without a colour of its own does not
  // inherit the last one's.
  lv::engine::Color color{0, 0, 0, 1};
  if (currencyId == "currency01") color = ColorUtils::GetRGBColor(MintTextColor);
  if (currencyId == "currency02") color = ColorUtils::GetRGBColor(MoonTextColor);
  if (priceText) priceText->SetColor(color);
}

void UISlideValuePopup::OnConfirm() {
  // The order matters: the amount is read while the popup is still up, and the hide comes before
  // the callback, so a callback that shows this popup again is not undone by a late hide.
  const std::int32_t amount = Amount();
  HidePopup();
  if (onConfirm) {
    // A copy is called because the callback may reach SetData, which assigns onConfirm while it is
    // still running.
    const auto confirm = onConfirm;
    confirm(amount);
  }
}

void UISlideValuePopup::OnClose() {
  // Hides before the callback for the same reason as OnConfirm, and calls a copy likewise.
  HidePopup();
  if (onClose) {
    const auto close = onClose;
    close();
  }
}

// ---- UIInputFieldPopup

void UIInputFieldPopup::Build(lv::engine::Transform* parent) {
  // On its 800 x 500 sheet: the title with the close cross in the corner, the message, the field,
  // the confirm button at the bottom.
  lv::engine::RectTransform* panel = PopupParts::PopupRoot("InputFieldPopup", parent, popupObject, {800, 500});
  const auto at = [](lv::engine::Component* widget, lv::engine::Vector2 offset) {
    PopupParts::Place(widget->GetComponent<lv::engine::RectTransform>(), offset);
  };
  title = PopupParts::Label("Title", panel, {640, 60});
  at(title.Get(), {0, 190});
  message = PopupParts::Label("Message", panel, {700, 60});
  at(message.Get(), {0, 105});
  inputField = Field("InputField", panel, {600, 70});
  at(inputField.Get(), {0, 10});
  lv::engine::ui::Text* label = nullptr;
  confirmButton = PopupParts::PushButton("ConfirmButton", panel, &label);
  at(confirmButton.Get(), {0, -170});
  confirmLabel = label;
  closeButton = PopupParts::PushButton("CloseButton", panel, nullptr, {80, 80});
  at(closeButton.Get(), {350, 190});
  popupObject->SetActive(false);
}

void UIInputFieldPopup::Init() {
  // Closing by the cross only hides; the confirm callback does not run and the typed text is not
  // reported.
  SetButton(closeButton.Get(), [this] { HidePopup(); });
}

void UIInputFieldPopup::SetData(UIInputFieldPopupData data) {
  onConfirm = std::move(data.onConfirm);
  if (message) message->SetText(data.messageText);
  if (inputField) {
    // A limit of 0 means no limit, so the initial text is not cut by the limit of the last
    // opening; the new limit is set once the text is in.
    inputField->SetCharacterLimit(0);
    inputField->SetText(data.initialTextInput);
    inputField->SetCharacterLimit(data.textLimit);
  }
  SetText(title.Get(), data.titleText);
  SetText(confirmLabel.Get(), data.confirmText);
  SetButton(confirmButton.Get(), [this] { OnConfirm(); });
  ShowPopup();
  UILayoutGroupUtils::RefreshLayoutGroupsImmediateAndRecursive(popupObject.Get());
}

void UIInputFieldPopup::OnConfirm() {
  // Read before hiding, and empty when there is no field, so the callback gets a text in either
  // case.
  const std::string text = inputField ? inputField->text() : std::string();
  HidePopup();
  if (onConfirm) {
    const auto confirm = onConfirm;
    confirm(text);
  }
}

// ---- UITextFieldPopup

UITextFieldPopup* UITextFieldPopup::Build(lv::engine::Transform* parent) {
  // Creates the object and puts the component on it, so the widget belongs to its object and the
  // returned pointer does not own it. It is left active.
  lv::engine::RectTransform* root = PopupParts::Rect("TextFieldPopup", parent, {800, 600});
  auto* popup = root->gameObject()->AddComponent<UITextFieldPopup>();
  popup->title = PopupParts::Label("Title", root);
  popup->message = PopupParts::Label("Message", root);
  lv::engine::ui::Text* label = nullptr;
  popup->confirmButton = PopupParts::PushButton("ConfirmButton", root, &label);
  popup->confirmLabel = label;
  popup->cancelButton = PopupParts::PushButton("CancelButton", root, &label);
  popup->cancelLabel = label;
  popup->content = Field("Content", root, {600, 200});
  return popup;
}

void UITextFieldPopup::SetData(const UITextfieldPopupData& data) {
  if (content) content->SetText("");
  // The title, message and labels are localization keys here, not finished texts; the key is set
  // on the text target found on the element's object.
  auto bind = [](const lv::engine::Ref<lv::engine::ui::Text>& element, const std::string& key) {
    if (element) LocalizationSystem::SetLocalizedKey(ITextTarget::Find(element->gameObject()), key);
  };
  bind(title, data.title);
  // An empty message leaves the element as it is; Clear is what hides it, so a reused widget needs
  // Clear before data without a message.
  if (!data.message.empty() && message) {
    message->gameObject()->SetActive(true);
    bind(message, data.message);
  }
  bind(confirmLabel, data.confirmLabel);
  bind(cancelLabel, data.cancelLabel);
  const lv::engine::Ref<lv::engine::ui::InputField> field = content;
  // The handler holds a ref to the field and its own copy of the callback, and reads the text at
  // the press. It does not hide the widget; that is left to the callback.
  BasePopup::SetButton(confirmButton.Get(), [field, onConfirm = data.onConfirm] {
    if (onConfirm) onConfirm(field ? field->text() : std::string());
  });
  // Without onCancel the button keeps the listener it had, which Clear removes.
  if (data.onCancel) BasePopup::SetButton(cancelButton.Get(), data.onCancel);
}

void UITextFieldPopup::SelectTextField() {
  if (!content) return;
  content->Select();
  content->ActivateInputField();
}

void UITextFieldPopup::Clear() {
  // Puts the widget back to where SetData expects it: no message shown and no callbacks of the
  // last use on the buttons. The typed text stays until SetData empties it.
  if (message) message->gameObject()->SetActive(false);
  if (confirmButton) confirmButton->onClick.RemoveAllListeners();
  if (cancelButton) cancelButton->onClick.RemoveAllListeners();
}

}  // namespace Lumaville
