/*
 * Draws a texture as a single quad over the widget's rectangle. The texture is given by name or as
 * an object, and each setter clears the other form.
 */
#include "engine/ui/raw_image.hpp"

#include <utility>

#include "engine/rect_transform.hpp"

namespace lv::engine::ui {

void RawImage::SetTexture(std::string name) {
  if (texture_ == name && textureObject_ == nullptr) return;
  texture_ = std::move(name);
  textureObject_.reset();
  SetAllDirty();
}

void RawImage::SetTextureObject(std::shared_ptr<Texture> texture) {
  if (textureObject_ == texture && texture_.empty()) return;
  textureObject_ = std::move(texture);
  texture_.clear();
  SetAllDirty();
}

Vector2 RawImage::textureSize() const {
  // A texture given only by name reports a size of 0 by 0.
  if (!textureObject_) return {0, 0};
  return {static_cast<float>(textureObject_->width()), static_cast<float>(textureObject_->height())};
}

void RawImage::SetUvRect(Rect value) {
  if (uvRect_ == value) return;
  uvRect_ = value;
  // Only the quad's texture coordinates depend on this rectangle, so marking the vertices is
  // enough.
  SetVerticesDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& vertices) {
  vertices.Clear();
  const RectTransform* rect = rectTransform();
  UIVertex quad[4];
  QuadOver(rect ? rect->rect() : Rect::zero(), Color32(color()), quad);
  quad[0].uv0 = {uvRect_.xMin(), uvRect_.yMin()};
  quad[1].uv0 = {uvRect_.xMin(), uvRect_.yMax()};
  quad[2].uv0 = {uvRect_.xMax(), uvRect_.yMax()};
  quad[3].uv0 = {uvRect_.xMax(), uvRect_.yMin()};
  vertices.AddUIVertexQuad(quad);
}

}  // namespace lv::engine::ui
