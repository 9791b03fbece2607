#pragma once
// A ray: an origin and a unit direction, as cameras cast them through screen points and ray
// queries take them.
#include <ostream>

#include "engine/math.hpp"

namespace lv::engine {

struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};

  constexpr Ray() = default;
  // The direction is normalised (a zero direction stays zero).
  Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }

  friend std::ostream& operator<<(std::ostream& os, const Ray& r) {
    return os << "Origin: " << r.origin << ", Dir: " << r.direction;
  }
};

}  // namespace lv::engine
