/*
 * Stores the line's points and derives its box from them. Indexes are checked against the current
 * count, so the count must be set before points are written one by one.
 */
#include "engine/line_renderer.hpp"

#include <algorithm>
#include <cstddef>

namespace lv::engine {

void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) return;
  positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3{0, 0, 0};
  return positions_[static_cast<std::size_t>(index)];
}

Bounds LineRenderer::bounds() const {
  if (positions_.empty()) return Renderer::bounds();
  Vector3 low = positions_.front();
  Vector3 high = positions_.front();
  for (const Vector3& p : positions_) {
    low = Vector3{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = Vector3{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  // Points (0,0,0) and (4,2,0) give midpoint (2,1,0) and extent (4,2,0); the line's widths are not
  // counted.
  return Bounds((low + high) * 0.5f, high - low);
}

}  // namespace lv::engine
