#pragma once
// ColorPaletteButton: one colour swatch of the avatar colour palette: the colour and a ring that is
// red while the swatch is the current colour.
#include <functional>
#include <string>

#include "engine/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace Lumaville {

class ColorPaletteButton : public lv::engine::Cloneable<ColorPaletteButton, lv::engine::ui::UIBehaviour> {
 public:
  static constexpr lv::engine::Color kSelectedRing{1, 0, 0, 1};
  static constexpr lv::engine::Color kRing{1, 1, 1, 1};

  lv::engine::Ref<lv::engine::ui::Button> button;
  lv::engine::Ref<lv::engine::ui::Image> colorImage;
  lv::engine::Ref<lv::engine::ui::Image> roundColorImage;
  std::string ColorCode;  // hex, without "#"

  // The swatch shows `color`; a press calls onSelect(this); the ring is red when it is currentColor.
  void InitButton(const std::string& currentColor, const std::string& color, std::function<void(ColorPaletteButton*)> onSelect);
  void SetColor(const std::string& colorCode);
  void UpdateSelect();
  void UpdateDeselect();
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;
};

}  // namespace Lumaville
