/*
 * Holds an image's sprite name and fill settings and turns them into a single textured quad. Each
 * setter ignores a value equal to the current one and otherwise marks the graphic dirty, so
 * OnPopulateMesh runs again when the mesh is next built.
 */
#include "engine/ui/image.hpp"

#include <utility>

namespace lv::engine::ui {

void Image::SetSprite(std::string name) {
  if (sprite_ == name) return;
  sprite_ = std::move(name);
  SetAllDirty();
}

void Image::SetType(Type value) {
  if (type_ == value) return;
  type_ = value;
  SetVerticesDirty();
}

// Resets the origin because its number depends on the method: 1 is Right for Horizontal but Top
// for Vertical. Set the method first, then the origin.
void Image::SetFillMethod(FillMethod value) {
  if (fillMethod_ == value) return;
  fillMethod_ = value;
  fillOrigin_ = 0;
  SetVerticesDirty();
}

void Image::SetFillOrigin(int value) {
  if (fillOrigin_ == value) return;
  fillOrigin_ = value;
  SetVerticesDirty();
}

void Image::SetFillAmount(float value) {
  // Clamping comes before the comparison, so 1.5 on a full image changes nothing.
  value = Mathf::Clamp01(value);
  if (fillAmount_ == value) return;
  fillAmount_ = value;
  SetVerticesDirty();
}

void Image::SetFillClockwise(bool value) {
  if (fillClockwise_ == value) return;
  fillClockwise_ = value;
  SetVerticesDirty();
}

void Image::SetFillCenter(bool value) {
  if (fillCenter_ == value) return;
  fillCenter_ = value;
  SetVerticesDirty();
}

void Image::SetPreserveAspect(bool value) {
  if (preserveAspect_ == value) return;
  preserveAspect_ = value;
  SetVerticesDirty();
}

void Image::OnPopulateMesh(VertexHelper& vertices) {
  vertices.Clear();
  const RectTransform* rect = rectTransform();
  Rect r = rect ? rect->rect() : Rect::zero();
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (type_ == Type::Filled) {
    // Leaves the builder empty, for radial methods too.
    if (fillAmount_ < 0.001f) return;
    const float f = fillAmount_;
    if (fillMethod_ == FillMethod::Horizontal) {
      const float w = r.width * f;
      if (fillOrigin_ == static_cast<int>(OriginHorizontal::Right)) {
        // With x 0, width 200 and fill 0.25, the quad spans 150 to 200 and u runs from 0.75 to 1,
        // so the picture is cropped, not squeezed.
        r = Rect(r.xMax() - w, r.y, w, r.height);
        u0 = 1 - f;
      } else {
        r = Rect(r.x, r.y, w, r.height);
        u1 = f;
      }
    } else if (fillMethod_ == FillMethod::Vertical) {
      const float h = r.height * f;
      if (fillOrigin_ == static_cast<int>(OriginVertical::Top)) {
        r = Rect(r.x, r.yMax() - h, r.width, h);
        v0 = 1 - f;
      } else {
        r = Rect(r.x, r.y, r.width, h);
        v1 = f;
      }
    }
  }
  UIVertex quad[4];
  QuadOver(r, Color32(color()), quad);
  // Follows QuadOver's corner order, starting at the lower left.
  quad[0].uv0 = {u0, v0};
  quad[1].uv0 = {u0, v1};
  quad[2].uv0 = {u1, v1};
  quad[3].uv0 = {u1, v0};
  vertices.AddUIVertexQuad(quad);
}

}  // namespace lv::engine::ui
