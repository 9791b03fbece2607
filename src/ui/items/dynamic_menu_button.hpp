/*
 * Turns a list of keys into clickable buttons and carries each click to one selection callback. A
 * click runs the listener added by Init, which leads to the controller's UpdateMenus; that
 * restyles the buttons, stores the key and then calls the callback. CreateMenuButtons alone fills
 * the button list, so SelectFirst, Find and SetNotiStatus have nothing to act on before it has
 * run. The controller owns the wrappers, while the widgets are held through Refs that are tested
 * before use.
 */
#pragma once
// BaseMenuButton: the parts of one menu button set in its template. DynamicMenuButton<T> wraps one
// for a key; DynamicMenuButtonController<T> makes one button per key from a template, names each
// from its key, keeps exactly one selected (the selected one 1.1 times its size in white, the
// others in the game's active colour) and reports the selection. Main thread.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json/enum_names.hpp"
#include "content/in_game_color_const.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "localization/localization_system.hpp"
#include "ui/widgets/noti_point.hpp"

namespace Lumaville {

class BaseMenuButton : public lv::engine::Cloneable<BaseMenuButton, lv::engine::ui::UIBehaviour> {
 public:
  lv::engine::Ref<lv::engine::RectTransform> ButtonRect;  // optional
  lv::engine::Ref<lv::engine::ui::Button> Button;
  lv::engine::Ref<lv::engine::ui::Image> ButtonImage;  // optional
  lv::engine::Ref<lv::engine::ui::Text> MenuText;      // optional
  lv::engine::Ref<::Lumaville::NotiPoint> NotiPoint;  // optional

  void Show() { gameObject()->SetActive(true); }
  void Hide() { gameObject()->SetActive(false); }

  // Points each Ref of a cloned button at the clone's own part. A Ref field added to this class
  // needs a line here too, or the clone's field would go on naming the template's part.
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override {
    ButtonRect = remap(ButtonRect);
    Button = remap(Button);
    ButtonImage = remap(ButtonImage);
    MenuText = remap(MenuText);
    NotiPoint = remap(NotiPoint);
  }
};

template <class T>
class DynamicMenuButton {
 public:
  // Select multiplies the size by this and Deselect divides by it: 100 x 40 becomes 110 x 44 and
  // then returns to 100 x 40.
  static constexpr float SelectedSize = 1.1f;

  // Copies the Refs out of menuButton, which must not be null. Parts assigned to its fields
  // afterwards are not seen by this wrapper.
  explicit DynamicMenuButton(BaseMenuButton* menuButton)
      : baseMenuButton(menuButton),
        buttonRect(menuButton->ButtonRect),
        button(menuButton->Button),
        buttonImage(menuButton->ButtonImage),
        menuText(menuButton->MenuText),
        notiPoint(menuButton->NotiPoint) {}
  virtual ~DynamicMenuButton() = default;

  const T& Key() const { return key; }
  bool IsSelected() const { return isSelect; }
  BaseMenuButton* Base() const { return baseMenuButton.Get(); }

  // Earlier click listeners stay; the new one calls onClick with this button.
  virtual void Init(std::function<void(DynamicMenuButton*)> onClick, T menuKey, const std::string& localizeText,
                    bool isNoti) {
    key = std::move(menuKey);
    // The listener captures the bare `this`, so the wrapper must keep its address and stay alive
    // for as long as the button can be clicked.
    if (onClick && button) {
      button->onClick.AddListener([this, onClick = std::move(onClick)] { onClick(this); });
    }
    SetText(localizeText);
    SetNoti(isNoti);
    Show();
  }
  virtual void Select() {
    // The size is scaled from its present value, so a second Select without this check would grow
    // the button to 1.21 times its size.
    if (isSelect) return;
    isSelect = true;
    if (buttonRect) buttonRect->SetSizeDelta(buttonRect->sizeDelta() * SelectedSize);
    if (buttonImage) buttonImage->SetColor(lv::engine::Color{1, 1, 1, 1});
  }
  virtual void Deselect() {
    // A button that was never selected leaves here as well, so its size is not divided without
    // having been multiplied first.
    if (!isSelect) return;
    isSelect = false;
    if (buttonImage) buttonImage->SetColor(InGameColor::InGameColorConst::Active());
    if (buttonRect) buttonRect->SetSizeDelta(buttonRect->sizeDelta() / SelectedSize);
  }
  void SetText(const std::string& text) {
    if (menuText) menuText->SetText(text);
  }
  void SetNoti(bool isNoti) {
    if (notiPoint) notiPoint->SetNotiStatus(isNoti);
  }
  void Show() {
    if (BaseMenuButton* b = baseMenuButton.Get()) b->Show();
  }
  void Hide() {
    if (BaseMenuButton* b = baseMenuButton.Get()) b->Hide();
  }

 private:
  lv::engine::Ref<BaseMenuButton> baseMenuButton;
  lv::engine::Ref<lv::engine::RectTransform> buttonRect;
  lv::engine::Ref<lv::engine::ui::Button> button;
  lv::engine::Ref<lv::engine::ui::Image> buttonImage;
  lv::engine::Ref<lv::engine::ui::Text> menuText;
  lv::engine::Ref<NotiPoint> notiPoint;
  bool isSelect = false;
  T key{};
};

template <class T>
class DynamicMenuButtonController {
 public:
  using Button = DynamicMenuButton<T>;

  DynamicMenuButtonController(std::vector<T> menuKeys, BaseMenuButton* prefab,
                              lv::engine::Transform* container)
      : keys(std::move(menuKeys)), menuButtonPrefab(prefab), menuButtonContainer(container) {}
  virtual ~DynamicMenuButtonController() = default;
  DynamicMenuButtonController(const DynamicMenuButtonController&) = delete;
  DynamicMenuButtonController& operator=(const DynamicMenuButtonController&) = delete;

  const std::optional<T>& CurrentKey() const { return currentKey; }
  // The buttons in creation order.
  const std::vector<std::pair<T, std::unique_ptr<Button>>>& Buttons() const { return menuButtonDict; }
  Button* Find(const T& key) const {
    for (const auto& [k, b] : menuButtonDict) {
      if (k == key) return b.get();
    }
    return nullptr;
  }

  // One button per key, in order, from the template under the container. A repeated key is
  // logged and skipped: the keys name the buttons one to one.
  void CreateMenuButtons(std::function<void(Button*)> onSelect) {
    onMenuSelect = std::move(onSelect);
    if (!menuButtonPrefab) return;
    for (const T& key : keys) {
      // Find searches the buttons made so far, so calling this method again also reports the keys
      // that already have a button.
      if (Find(key) != nullptr) {
        lv::engine::Debug::LogError("Menu key is used twice: " + lv::EnumToString(key));
        continue;
      }
      lv::engine::GameObject* made =
          lv::engine::ui::InstantiateWidget(menuButtonPrefab->gameObject(), menuButtonContainer.Get());
      auto* copy = made ? made->GetComponent<BaseMenuButton>() : nullptr;
      if (copy == nullptr) continue;
      auto button = std::make_unique<Button>(copy);
      // GetLocalizeText and HasNoti are virtual. They are called here and not in the constructor,
      // where a subclass's overrides would not yet take effect.
      button->Init([this](Button* b) { UpdateMenus(b); }, key, GetLocalizeText(key), HasNoti(key));
      menuButtonDict.emplace_back(key, std::move(button));
    }
  }
  void SelectFirst() {
    // Goes through UpdateMenus, so the first selection reaches onMenuSelect just as a click does.
    if (!menuButtonDict.empty()) UpdateMenus(menuButtonDict.front().second.get());
  }
  void UpdateMenus(Button* button) {
    if (button == nullptr) return;
    // Choosing the current key again changes nothing and does not call onMenuSelect.
    if (currentKey && *currentKey == button->Key()) return;
    UpdateMenuButton(button);
    // Stored before the callback, so CurrentKey() already gives the new key inside it, and a
    // nested UpdateMenus for the same button returns at once.
    currentKey = button->Key();
    if (onMenuSelect) onMenuSelect(button);
  }
  void SetNotiStatus(const std::map<T, bool>& status) {
    for (const auto& [key, noti] : status) {
      // Keys without a button are skipped, and buttons whose key is not in the map keep their
      // badge as it is.
      if (Button* b = Find(key)) b->SetNoti(noti);
    }
  }

 protected:
  virtual std::string GetLocalizeText(const T& key) { return LocalizationSystem::GetText(lv::EnumToString(key)); }
  virtual bool HasNoti(const T& key) {
    (void)key;
    return false;
  }

 private:
  void UpdateMenuButton(Button* selected) {
    // Visits every button, but the checks in Select and Deselect leave the unaffected ones alone:
    // going from the first of three to the third changes those two only.
    for (const auto& [k, b] : menuButtonDict) {
      if (b.get() == selected) {
        b->Select();
      } else {
        b->Deselect();
      }
    }
  }

  // The unique_ptr keeps a button's address fixed while the vector grows; the click listeners and
  // the Button pointers handed out depend on that.
  std::vector<std::pair<T, std::unique_ptr<Button>>> menuButtonDict;
  std::function<void(Button*)> onMenuSelect;
  std::vector<T> keys;
  lv::engine::Ref<BaseMenuButton> menuButtonPrefab;
  lv::engine::Ref<lv::engine::Transform> menuButtonContainer;
  // Empty until the first selection, so a first key equal to T{} is not mistaken for one already
  // chosen.
  std::optional<T> currentKey;
};

}  // namespace Lumaville
