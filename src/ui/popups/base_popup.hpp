#pragma once
// BasePopup: the small base of the navigator canvas's fixed popups. A plain object the canvas holds
// in place (not copied or moved), pointing to the popup's scene object: the popup shows exactly
// while that object is active. Each popup builds its own object tree under a parent (Build), so a
// canvas, or a test, holds it on any object; the canvas then calls Init once.
// PopupParts makes the widgets the popups are built of. Main thread.
#include <functional>
#include <string>
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace Lumaville {

class BasePopup {
 public:
  BasePopup() = default;
  BasePopup(const BasePopup&) = delete;
  BasePopup& operator=(const BasePopup&) = delete;
  virtual ~BasePopup() = default;

  lv::engine::Ref<lv::engine::GameObject> popupObject;

  virtual void Init() {}
  // Deactivates the popup's object.
  virtual void HidePopup();
  // Activates it.
  virtual void ShowPopup();
  bool IsShowing() const { return popupObject && popupObject->activeSelf(); }

  // Hides the element for an empty text; otherwise shows it with the text.
  static void SetText(lv::engine::ui::Text* element, std::string_view textToApply);
  // Replaces every click listener of the button by one that calls onClick (none when it is empty).
  static void SetButton(lv::engine::ui::Button* button, std::function<void()> onClick);
};

// The one instance of a popup kind that the canvas presents through (set when it is initialised,
// cleared when it goes), or null.
template <class T>
T*& CanvasInstance() {
  static T* instance = nullptr;
  return instance;
}

// The widgets of the popups' templates: rectangles anchored in their parent.
struct PopupParts {
  // The popup's object, filling the parent, kept in popupObject; returns its centred panel.
  static lv::engine::RectTransform* PopupRoot(const std::string& name, lv::engine::Transform* parent,
                                              lv::engine::Ref<lv::engine::GameObject>& popupObject,
                                              lv::engine::Vector2 panelSize);
  // Activates or deactivates the widget's object, only when its state differs.
  static void SetVisible(lv::engine::Component* widget, bool visible);
  // A rectangle of the given size centred in the parent.
  static lv::engine::RectTransform* Rect(const std::string& name, lv::engine::Transform* parent,
                                         lv::engine::Vector2 size = {0, 0});
  // A rectangle filling the parent, less the padding on each side.
  static lv::engine::RectTransform* Fill(const std::string& name, lv::engine::Transform* parent, float padding = 0);
  static lv::engine::ui::Text* Label(const std::string& name, lv::engine::Transform* parent,
                                     lv::engine::Vector2 size = {400, 60});
  static lv::engine::ui::Image* Picture(const std::string& name, lv::engine::Transform* parent,
                                        lv::engine::Vector2 size = {64, 64});
  // A button with an image, and its label when labelText is not null.
  static lv::engine::ui::Button* PushButton(const std::string& name, lv::engine::Transform* parent,
                                            lv::engine::ui::Text** labelText = nullptr,
                                            lv::engine::Vector2 size = {240, 90});
  // The sprite name of a currency's icon ("" when the content has none or cannot be read; logged).
  static std::string CurrencyIconName(const std::string& currencyName);
  // Points the widget at the one of that child path below the owner, unless it is below the owner
  // already: a copy made from a template still names the template's widgets.
  template <class T>
  static void OwnWidget(lv::engine::Component* owner, lv::engine::Ref<T>& widget, std::string_view path) {
    if (widget && widget->transform()->IsChildOf(owner->transform())) return;
    lv::engine::Transform* child = owner->transform()->Find(path);
    widget = child ? child->gameObject()->GetComponent<T>() : nullptr;
  }
  // Puts the rectangle's centre at the offset from its parent's centre.
  static void Place(lv::engine::RectTransform* rect, lv::engine::Vector2 offset);
};

}  // namespace Lumaville
