#pragma once
// MenuButton: a tab of a menu: its label is the localized name of its item category, its badge
// shows new things, and its selected look is 1.1 times its size in white. The look changes only
// on a change of state, so repeated selects do not grow the button. Main thread.
#include <functional>
#include <string>

#include "protocol/item_enums.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "ui/widgets/noti_point.hpp"

namespace Lumaville {

class MenuButton : public lv::engine::Cloneable<MenuButton, lv::engine::ui::UIBehaviour> {
 public:
  static constexpr float SelectedSize = 1.1f;
  // A tab's label: a dark bold text, read on the tab's light colours, selected (white) or not.
  static constexpr lv::engine::Color LabelColor{0.10f, 0.13f, 0.22f, 1};
  static constexpr float LabelFontSize = 30;
  static void StyleLabel(lv::engine::ui::Text& label);

  lv::engine::Ref<lv::engine::RectTransform> buttonRect;  // optional
  lv::engine::Ref<lv::engine::ui::Button> button;
  lv::engine::Ref<lv::engine::ui::Image> buttonImage;
  lv::engine::Ref<lv::engine::ui::Text> menuText;
  lv::engine::Ref<NotiPoint> notiPoint;  // optional

  ItemCategory Category() const { return category; }
  bool IsSelected() const { return isSelect; }

  virtual void Init(std::function<void(MenuButton*)> onClick, ItemCategory itemCategory, bool isNoti = false);
  virtual void Select();
  virtual void Deselect();
  // A copy of a template points its parts at the copy's own objects.
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;
  void SetClickListener(std::function<void(MenuButton*)> onClick);
  void SetText(std::string text);
  void SetNoti(bool isNoti);
  void Show();
  void Hide();

 protected:
  ItemCategory category = ItemCategory::unknown;
  bool isSelect = false;
};

}  // namespace Lumaville
