/*
 * Tints vertices by projecting each position onto a gradient axis scaled to the rectangle, then
 * blending two colours by the result and multiplying in the vertex's own colour.
 */
#include "core/image_gradient.hpp"

#include <cmath>
#include <cstdint>

namespace Lumaville {
namespace {

std::uint8_t ToByte(float value) {
  // Clamping comes first so that the cast stays within a byte: 1.2 becomes 255 and -0.1 becomes 0.
  return static_cast<std::uint8_t>(lv::engine::Mathf::Round(lv::engine::Mathf::Clamp01(value) * 255.f));
}

}  // namespace

ImageGradient::Matrix2x3 ImageGradient::LocalPositionMatrix(lv::engine::Rect rect, lv::engine::Vector2 dir) {
  const float a = rect.xMin() / rect.width + 0.5f;
  const float b = rect.yMin() / rect.height + 0.5f;
  const float m00 = dir.x / rect.width;
  const float m01 = dir.y / rect.height;
  const float m02 = 0.5f - dir.x * a + dir.y * b;
  const float m10 = dir.y / rect.width;
  const float m11 = dir.x / rect.height;
  const float m12 = 0.5f - dir.y * a - dir.x * b;
  return {m00, m01, m02, m10, m11, m12};
}

lv::engine::Vector2 ImageGradient::RotationDir(float angle) {
  const float radians = angle * lv::engine::Mathf::Deg2Rad;
  return {std::cos(radians), std::sin(radians)};
}

void ImageGradient::ModifyMesh(lv::engine::ui::VertexHelper& vertices) {
  if (!IsActive()) return;
  const lv::engine::RectTransform* rectTransform = this->rectTransform();
  if (!rectTransform) return;
  const lv::engine::Rect rect = rectTransform->rect();
  // The matrix divides by both sizes; the negated test also turns away NaN.
  if (!(std::fabs(rect.width) > 0) || !(std::fabs(rect.height) > 0)) return;
  const lv::engine::Vector2 dir = RotationDir(Angle);
  const Matrix2x3 localPositionMatrix = LocalPositionMatrix(rect, dir);

  lv::engine::ui::UIVertex vertex;
  for (int i = 0; i < vertices.currentVertCount(); ++i) {
    vertices.PopulateUIVertex(vertex, i);
    const lv::engine::Vector2 localPosition = localPositionMatrix * lv::engine::Vector2(vertex.position);
    // Diagonal angles overshoot at the corners: at 45 degrees the top right one gives about 1.21.
    const float t = lv::engine::Mathf::Clamp01(localPosition.y);
    const lv::engine::Color gradient = Color2 + (Color1 - Color2) * t;
    const lv::engine::Color current(vertex.color);
    const lv::engine::Color tinted = gradient * current;
    vertex.color = lv::engine::Color32(ToByte(tinted.r), ToByte(tinted.g), ToByte(tinted.b), ToByte(tinted.a));
    vertices.SetUIVertex(vertex, i);
  }
}

}  // namespace Lumaville
