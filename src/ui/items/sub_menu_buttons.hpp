#pragma once
// BaseSubMenuButton: a sub-menu tab with a background, an icon and a red-dot badge, in an active
// and an inactive look. Its label is hidden when the button starts, so sub-menu tabs show icons
// only. SubtypeMenuButton: the pooled item-subtype tab of the item screens, one per CategoryData,
// whose icon is "icon_{category}_{type}_{subtype}" of the Subtype atlas. Main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/item/category_data.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "ui/widgets/noti_point.hpp"

namespace lv::services::content {
class Sprite;
}

namespace Lumaville {

// The name of the sprite the load gives; empty (logged with `what`) when the load fails, so that a
// button without its picture still shows its label and works.
std::string LoadedSpriteName(const std::function<std::shared_ptr<const lv::services::content::Sprite>()>& load,
                             const std::string& what);

class BaseSubMenuButton : public lv::engine::Cloneable<BaseSubMenuButton, lv::engine::ui::UIBehaviour> {
 public:
  // The two looks: background sprite of the UI atlas, and the icon and label colour.
  static constexpr const char* ActiveBackground = "button_type_01";
  static constexpr const char* InactiveBackground = "button_type_02";
  static constexpr const char* ActiveColorCode = "#3988AF";

  lv::engine::Ref<lv::engine::ui::Button> button;
  lv::engine::Ref<lv::engine::ui::Image> buttonImg;  // optional
  lv::engine::Ref<lv::engine::ui::Image> iconImg;    // optional
  lv::engine::Ref<NotiPoint> notiPoint;              // optional
  lv::engine::Ref<lv::engine::ui::Text> subtypeText;  // dropped when the button starts

  // The active / inactive look, only when the button has a background image.
  virtual void Select();
  void Deselect();
  // Replaces every click listener by one that calls `onClick` with the icon's current sprite.
  void SetClickListener(std::function<void(const std::string&)> onClick);
  void SetIcon(const std::string& sprite);
  // With isNoti, binds the badge to the categories with their updates followed; without, to none.
  void SetDataNoti(bool isNoti, std::vector<NotiCategory> categories);
  void SetDataNoti(bool isNoti, NotiCategory category);
  virtual void SetNotiStatus(bool isNoti);
  void SetSubtypeText(const std::string& text);
  virtual void SetBgColor(lv::engine::Color color);
  bool IsNotiShown() const;

  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 protected:
  void Start() override;
  virtual void UpdateActiveButton();
  virtual void UpdateInactiveButton();
};

class SubtypeMenuButton : public lv::engine::Cloneable<SubtypeMenuButton, BaseSubMenuButton> {
 public:
  // The subtype's name, shown in place of an icon the Subtype atlas lacks (optional): a tab never
  // stands blank.
  lv::engine::Ref<lv::engine::ui::Text> nameText;

  const ::Lumaville::CategoryData& CategoryData() const { return categoryData; }

  // Stores the record, sets the only click action (none without onClick), loads the icon,
  // deselects, sets the badge and the label and shows the button.
  void Init(std::function<void(const ::Lumaville::CategoryData&)> onClick, ::Lumaville::CategoryData data,
            bool isNoti);
  // Back to the named pool, without its icon.
  void ReturnPool(const std::string& poolName);
  // "icon_avatar_costume_hat" for (avatar, costume, hat).
  static std::string IconName(const ::Lumaville::CategoryData& data);

  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 private:
  ::Lumaville::CategoryData categoryData;
};

}  // namespace Lumaville
