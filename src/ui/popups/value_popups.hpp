#pragma once
// The popups that ask the player for a value: the amount popup (slider, plus and minus, a number
// field; price and rent time follow the amount, typed amounts are kept inside the bounds), the
// one-line input-field popup of the canvas, and the text-field popup with localized labels that
// its owner shows and hides. Main thread.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/ui/input_field.hpp"
#include "engine/ui/slider.hpp"
#include "ui/popups/base_popup.hpp"

namespace Lumaville {

struct UISlideValuePopupData {
  std::string title;
  std::string headText;
  std::string buySellText;
  std::string currencyId;  // a CurrencyType member name; empty hides the currency icon
  std::string confirm;
  std::string cancel;
  std::int32_t minValue = 1;
  std::int32_t maxValue = 0;
  std::int32_t rentDayDuration = 0;  // rent days per unit; 0 for items that are not rented
  std::int64_t price = 0;            // of one unit
  std::function<void(std::int32_t)> onConfirm;  // required
  std::function<void()> onCancel;
  bool isUseMultiple = false;  // hides the price
  std::function<void()> onClose;
};

class UISlideValuePopup : public BasePopup {
 public:
  static constexpr const char* MintTextColor = "B2660F";
  static constexpr const char* MoonTextColor = "3242A9";
  static constexpr std::int32_t StartValue = 1;

  void Build(lv::engine::Transform* parent);
  void Init() override;
  void SetData(UISlideValuePopupData data);
  void OnConfirm();
  void OnClose();
  void AddValueAmount(std::int32_t value);
  void SetRentTimeText(std::int32_t amount);
  void SetCurrency(const std::string& currencyId);
  void OnInputUpdate(float value);
  void OnInputTextUpdate(const std::string& text);
  // The amount the slider holds.
  std::int32_t Amount() const;

  lv::engine::Ref<lv::engine::ui::Text> title, message, confirmLabel, cancelLabel;
  lv::engine::Ref<lv::engine::ui::Button> confirmButton, cancelButton, closeButton;
  lv::engine::Ref<lv::engine::ui::InputField> amountInputText;
  lv::engine::Ref<lv::engine::ui::Slider> amountItemInputSlide;
  lv::engine::Ref<lv::engine::ui::Button> removeButton, addButton;
  lv::engine::Ref<lv::engine::ui::Image> curIconImage;
  lv::engine::Ref<lv::engine::ui::Text> priceText, headText, productText, rentTimeText;

 private:
  bool isTextSelect = false;
  std::int32_t max = 0;
  std::int32_t min = 0;
  std::int32_t rentDays = 0;
  std::int64_t price = 0;
  std::function<void(std::int32_t)> onConfirm;
  bool isUseMultiple = false;
  std::function<void()> onClose;
};

struct UIInputFieldPopupData {
  std::string titleText;
  std::string messageText;
  std::string confirmText;
  std::string initialTextInput;
  std::int32_t textLimit = 0;  // 0: none
  std::function<void(std::string)> onConfirm;  // required
  std::function<void()> onCancel;  // never called by the popup
};

class UIInputFieldPopup : public BasePopup {
 public:
  void Build(lv::engine::Transform* parent);
  void Init() override;
  void SetData(UIInputFieldPopupData data);
  void OnConfirm();

  lv::engine::Ref<lv::engine::ui::Text> title, message, confirmLabel;
  lv::engine::Ref<lv::engine::ui::InputField> inputField;
  lv::engine::Ref<lv::engine::ui::Button> confirmButton, closeButton;

 private:
  std::function<void(std::string)> onConfirm;
};

struct UITextfieldPopupData {
  std::string title, message, confirmLabel, cancelLabel;  // localization keys
  std::function<void(std::string)> onConfirm;
  std::function<void()> onCancel;
};

// A component of its own, not one of the canvas's popups; it neither shows nor hides itself.
class UITextFieldPopup : public lv::engine::Cloneable<UITextFieldPopup> {
 public:
  // The popup's widgets under the object (the object itself holds this component).
  static UITextFieldPopup* Build(lv::engine::Transform* parent);

  void SetData(const UITextfieldPopupData& data);
  // Gives the text field the focus and starts its editing.
  void SelectTextField();
  // Hides the message and removes every listener of both buttons.
  void Clear();

  lv::engine::Ref<lv::engine::ui::Text> title, message, confirmLabel, cancelLabel;
  lv::engine::Ref<lv::engine::ui::Button> confirmButton, cancelButton;
  lv::engine::Ref<lv::engine::ui::InputField> content;
};

}  // namespace Lumaville
