#pragma once
// LineRenderer: a line through points in world space, drawn with the renderer's material from its
// start width to its end width. Headless: the points, widths and material stay readable as data.
#include <vector>

#include "engine/renderer.hpp"

namespace lv::engine {

class LineRenderer final : public Cloneable<LineRenderer, Renderer> {
 public:
  LineRenderer() = default;
  float startWidth = 1.0f;
  float endWidth = 1.0f;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Points added at the origin or cut from the end.
  void SetPositionCount(int count);
  void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
  // Nothing for an index out of range.
  void SetPosition(int index, Vector3 position);
  // The origin for an index out of range.
  Vector3 GetPosition(int index) const;
  const std::vector<Vector3>& positions() const { return positions_; }
  // The box around the points (the object's position without points).
  Bounds bounds() const override;

 private:
  std::vector<Vector3> positions_;
};

}  // namespace lv::engine
