#pragma once
// ImageGradient: a mesh modifier that tints the vertices of the image on its object with a linear
// two-colour gradient at an angle. With the default angle (-90 degrees) Color1 lies on the left
// edge and Color2 on the right; with 0, Color1 on the top edge and Color2 on the bottom. The
// gradient multiplies the colours the vertices already have, so an image's own alpha is kept.
// Changing a field takes effect at the image's next mesh rebuild (Graphic::SetVerticesDirty).
#include "engine/math.hpp"
#include "engine/ui/graphic.hpp"

namespace Lumaville {

class ImageGradient : public lv::engine::Cloneable<ImageGradient, lv::engine::ui::BaseMeshEffect> {
 public:
  // A 2 x 3 affine matrix; the product with v is (m02 + m00 v.x - m01 v.y, m12 + m10 v.x + m11 v.y).
  struct Matrix2x3 {
    float m00 = 0, m01 = 0, m02 = 0, m10 = 0, m11 = 0, m12 = 0;

    Matrix2x3() = default;
    Matrix2x3(float m00_, float m01_, float m02_, float m10_, float m11_, float m12_)
        : m00(m00_), m01(m01_), m02(m02_), m10(m10_), m11(m11_), m12(m12_) {}

    friend lv::engine::Vector2 operator*(const Matrix2x3& m, lv::engine::Vector2 v) {
      return {m.m02 + m.m00 * v.x - m.m01 * v.y, m.m12 + m.m10 * v.x + m.m11 * v.y};
    }
  };

  lv::engine::Color Color1 = lv::engine::Color::white();
  lv::engine::Color Color2 = lv::engine::Color::white();
  // Degrees.
  float Angle = -90;

  // Maps a point of `rect` into gradient space: the second coordinate runs from 0 (Color2) to 1
  // (Color1) along `dir`.
  static Matrix2x3 LocalPositionMatrix(lv::engine::Rect rect, lv::engine::Vector2 dir);
  // (cos angle, sin angle) of an angle in degrees.
  static lv::engine::Vector2 RotationDir(float angle);

  // Tints every vertex: t = the second coordinate of the matrix times its position, clamped to
  // 0..1; the colour Color2 + t (Color1 - Color2) multiplies the vertex colour, each channel
  // clamped, times 255 and rounded half to even. Nothing happens while the modifier is disabled,
  // or for an image of zero width or height.
  void ModifyMesh(lv::engine::ui::VertexHelper& vertices) override;
};

}  // namespace Lumaville
