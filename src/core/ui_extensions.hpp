#pragma once
// Widget helpers many screens share. UIExtensions::RescaleToFit shrinks a popup so that it fits in
// a border rectangle (by default the navigator canvas's content area); UIExtension resets a scroll
// content to its top and gives an image the built-in grayscale material.
#include <string_view>

#include "engine/rect_transform.hpp"
#include "engine/ui/image.hpp"

namespace Lumaville {

class UIExtensions {
 public:
  // Scales `rect` uniformly (the scale is set, not multiplied) so that it fits in `border` less
  // the padding: when both sides exceed, the width decides for a rectangle at least as wide as
  // tall, else the height; when one side exceeds, that side decides. A rectangle that fits keeps
  // its scale. Errors (no border, limits of zero or less) are logged and change nothing.
  static void RescaleToFit(lv::engine::RectTransform* rect, lv::engine::RectTransform* border, float paddingX,
                           float paddingY);
};

class UIExtension {
 public:
  // The built-in material of grayed-out images.
  static constexpr std::string_view GrayscaleMaterialPath = "Shaders/UIGrayscale";

  // The rectangle's vertical anchored position := 0; the horizontal one is unchanged.
  static void ResetScrollContentToTop(lv::engine::RectTransform* rect);
  // The image's material := "Shaders/UIGrayscale".
  static void SetGrayscaleMaterial(lv::engine::ui::Image* image);
};

}  // namespace Lumaville
