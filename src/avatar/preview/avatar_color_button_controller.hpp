#pragma once
// AvatarColorButtonController: the colour swatches of the avatar colour palette: pooled copies of the
// swatch template, one per palette entry of the item's palette, with the current colour ringed.
#include <functional>
#include <string>
#include <vector>

#include "data/item/raw_item_data.hpp"
#include "engine/object.hpp"
#include "engine/transform.hpp"

namespace Lumaville {
class ColorPaletteButton;
}

namespace Lumaville::Avatar {

class AvatarColorButtonController {
 public:
  static constexpr const char* ColorPaletteButtonPoolName = "AvatarColorButton";
  // The swatch template, in the avatar templates folder under the asset root.
  static constexpr const char* ColorPaletteButtonTemplate = "Prefabs/Avatar/AvatarColorButton";

  AvatarColorButtonController(lv::engine::Transform* parent, std::function<void(const std::string&)> onSelect);
  AvatarColorButtonController(const AvatarColorButtonController&) = delete;
  AvatarColorButtonController& operator=(const AvatarColorButtonController&) = delete;
  ~AvatarColorButtonController();

  std::vector<lv::engine::Ref<ColorPaletteButton>> colorPaletteButtons;
  lv::engine::Ref<lv::engine::Transform> colorPaletteParent;
  std::function<void(const std::string&)> onSelectColor;
  std::string CurrentColorCode;

  // The swatches of the item's palette (its function's first value) for the item type, in the
  // palette's order; none when the template cannot be loaded.
  void CreateNewColorPaletteButtons(const RawItemData& item, ItemType itemType);
  // A swatch was pressed: nothing for the current colour; otherwise the ring moves to it and
  // onSelectColor is told its code.
  void OnClickColorPaletteButton(ColorPaletteButton* button);
  void ReturnAllColorPaletteButton();
  // Forgets the swatches without handing them back: for a palette whose objects are being
  // destroyed, where the swatches go with them.
  void ForgetColorPaletteButtons() { colorPaletteButtons.clear(); }
  // The template released, every swatch back to the pool.
  void Dispose();

  // The swatch template's factory in the engine's template registry.
  static void RegisterTemplate();

 private:
  void DeseletCurrentColorPaletteButton();
  bool LoadTemplate();
  lv::engine::Ref<ColorPaletteButton> template_;
  bool templateKept_ = false;
};

}  // namespace Lumaville::Avatar
