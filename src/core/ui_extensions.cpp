#include "core/ui_extensions.hpp"

#include <string>

#include "engine/debug.hpp"

namespace Lumaville {

void UIExtensions::RescaleToFit(lv::engine::RectTransform* rect, lv::engine::RectTransform* border, float paddingX,
                                float paddingY) {
  if (!rect) return;
  if (!border) {
    lv::engine::Debug::LogError("Didn't rescale a rectTransform properly! (" + rect->gameObject()->name() + ")");
    return;
  }
  const lv::engine::Rect borderRect = border->rect();
  const float maxWidth = borderRect.width - paddingX;
  if (maxWidth <= 0) {
    lv::engine::Debug::LogError("Max size is lower than zero! -> Skipped rescaling...");
    return;
  }
  const float maxHeight = borderRect.height - paddingY;
  if (maxHeight <= 0) {
    lv::engine::Debug::LogError("Max size is lower than zero! -> Skipped rescaling...");
    return;
  }
  const lv::engine::Rect own = rect->rect();
  const float width = own.width;
  const float height = own.height;
  const bool widthExceeds = width > maxWidth;
  const bool heightExceeds = height > maxHeight;
  if (!widthExceeds && !heightExceeds) return;

  lv::engine::Debug::LogWarning("Since popup's content height is exceeding canvas's -> resizing.");
  float scale = 1;
  if (widthExceeds && heightExceeds) {
    scale = width / height >= 1 ? maxWidth / width : maxHeight / height;
  } else if (widthExceeds) {
    scale = maxWidth / width;
  } else {
    scale = maxHeight / height;
  }
  const lv::engine::Vector3 scaled{scale, scale, scale};
  rect->SetLocalScale(scaled);
}

void UIExtension::ResetScrollContentToTop(lv::engine::RectTransform* rect) {
  if (!rect) return;
  lv::engine::Vector2 position = rect->anchoredPosition();
  position.y = 0;
  rect->SetAnchoredPosition(position);
}

void UIExtension::SetGrayscaleMaterial(lv::engine::ui::Image* image) {
  if (image) image->SetMaterial(std::string(GrayscaleMaterialPath));
}

}  // namespace Lumaville
