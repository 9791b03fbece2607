#pragma once
// The surfaces and the position check the navigation suites share.
#include <gtest/gtest.h>

#include <memory>

#include "engine/math.hpp"
#include "engine/navigation/nav_mesh.hpp"

namespace lv::test {

using engine::NavMeshData;
using engine::Rect;
using engine::Vector3;

// An L-shaped corridor two units wide: along x from 0 to 10 (z 0..2), then up z to 10 (x 8..10).
inline std::shared_ptr<NavMeshData> LCorridor() {
  return NavMeshData::FromRects({Rect(0, 0, 8, 2), Rect(8, 0, 2, 2), Rect(8, 2, 2, 8)});
}

inline void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, tol) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, tol) << a << " vs " << b;
}

}  // namespace lv::test
