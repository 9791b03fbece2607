/*
 * Shows one colour code and reports presses on it, with the ring set from a comparison with the
 * current code. After that the owner moves the ring through UpdateSelect and UpdateDeselect, as a
 * press does not change it here.
 */
#include "avatar/panel/color_palette_button.hpp"
#include "ui/widgets/button_binding.hpp"

#include "core/color_utils.hpp"

namespace Lumaville {

void ColorPaletteButton::InitButton(const std::string& currentColor, const std::string& color,
                                    std::function<void(ColorPaletteButton*)> onSelect) {
  SetColor(color);
  if (button) {
    const lv::engine::Ref<ColorPaletteButton> self(this);
    BindOnlyClick(button, [self, onSelect = std::move(onSelect)] {
      if (ColorPaletteButton* b = self.Get(); b && onSelect) onSelect(b);
    });
  }
  // The codes are compared as text, so "ff0000" and "FF0000" count as different.
  if (color == currentColor) {
    UpdateSelect();
  } else {
    UpdateDeselect();
  }
}

void ColorPaletteButton::SetColor(const std::string& colorCode) {
  ColorCode = colorCode;
  lv::engine::Color color;
  // The code is stored even if it cannot be parsed; the image then keeps its former colour.
  if (colorImage && ColorUtils::TryGetRGBColor("#" + colorCode, color)) colorImage->SetColor(color);
}

void ColorPaletteButton::UpdateSelect() {
  if (roundColorImage) roundColorImage->SetColor(kSelectedRing);
}

void ColorPaletteButton::UpdateDeselect() {
  if (roundColorImage) roundColorImage->SetColor(kRing);
}

void ColorPaletteButton::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  button = remap(button);
  colorImage = remap(colorImage);
  roundColorImage = remap(roundColorImage);
}

}  // namespace Lumaville
