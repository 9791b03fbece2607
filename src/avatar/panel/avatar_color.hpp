#pragma once
// AvatarColor: the colour palette panel of the try-on preview and of character creation: a colour
// button that opens it, the palette with its swatches, a full-screen overlay button behind it that
// closes it, and an optional confirm button hidden while it is open.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "avatar/preview/avatar_color_button_controller.hpp"
#include "data/item/category_data.hpp"
#include "data/item/raw_item_data.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace Lumaville {

class AvatarColor : public lv::engine::Cloneable<AvatarColor, lv::engine::ui::UIBehaviour> {
 public:
  // (colour code, item, category) of the item now shown, all three or none.
  using CurrentEquipItem = std::optional<std::tuple<std::string, std::shared_ptr<const RawItemData>, CategoryData>>;
  using GetCurrentEquipItemData = std::function<CurrentEquipItem()>;

  AvatarColor() = default;
  AvatarColor(const AvatarColor& other);
  ~AvatarColor() override;

  lv::engine::Ref<lv::engine::ui::Button> colorButton;
  lv::engine::Ref<lv::engine::GameObject> colorPalettePanel;
  lv::engine::Ref<lv::engine::Transform> colorPaletteParent;
  lv::engine::Ref<lv::engine::ui::Button> overlayButton;
  lv::engine::Ref<lv::engine::ui::Button> confirmButton;  // optional
  std::unique_ptr<Avatar::AvatarColorButtonController> avatarColorButtonController;
  std::function<void(bool)> onShowOrHidePanel;
  GetCurrentEquipItemData getCurrentEquipItemData;
  bool isSkinShowOverlay = false;

  void SetComponent(std::function<void(bool)> onShowOrHide, std::function<void(const std::string&)> onSelectColor,
                    GetCurrentEquipItemData getCurrent, bool skinShowOverlay);
  void SetOnClickShowColorButton(std::function<void()> listener);
  void SetDataToColorPanel();
  // Opens or closes the palette for the category's item, ringing the current colour.
  void UpdateColorPanel(const CategoryData& categoryData, const RawItemData& rawItemData, const std::string& colorCode);
  void HideColorPanel(bool isOnClick);
  void ShowColorPanel();
  void ShowSkinColorPanel();
  void SetActiveColorButton(bool isActive);
  void ShowColorButton() { SetActiveColorButton(true); }
  bool IsActive() const;
  void Dispose();

  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 private:
  void Notify(bool shown) {
    if (onShowOrHidePanel) onShowOrHidePanel(shown);
  }
};

}  // namespace Lumaville
