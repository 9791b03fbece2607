#pragma once
// Sprite: a rectangle of a runtime texture with a pivot and a scale (pixels per unit). Content
// sprites of the content service convert to this when the game needs their pixels.
#include <memory>
#include <string>

#include "engine/math.hpp"

namespace lv::engine {

class Texture2D;

class Sprite {
 public:
  // rect is in texture pixels; pivot is relative to the rectangle (0.5, 0.5 is its centre). Throws
  // std::invalid_argument for a null texture, a rectangle outside it or pixelsPerUnit <= 0.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                        float pixelsPerUnit = 100);

  std::string name;
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  // The pivot in pixels from the rectangle's lower-left corner.
  Vector2 pivot() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
  Vector2 normalizedPivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // The size in world units.
  Vector2 boundsSize() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

 private:
  Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit);
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
};

}  // namespace lv::engine
