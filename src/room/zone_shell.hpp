#pragma once
// ZoneShell: the floor and the walls of a zone, made from its layout. Each walkable rectangle is a
// floor tile a little below the ground (the pieces a room lays on its floor cover it), and the
// edges of the walkable ground on the far sides as the world camera sees them (the low x and the
// high z) carry walls, except where another rectangle continues the ground. The shell's objects go
// under the segment's floor and wall containers and are seen by the world camera only; nothing of
// them takes a tap or blocks a path.
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace Lumaville {

struct ZoneLayout;

class ZoneShell {
 public:
  static constexpr float kFloorDepth = 0.02f;
  static constexpr float kWallHeight = 2.6f;
  static constexpr float kWallThickness = 0.12f;

  ZoneShell() = default;
  ZoneShell(const ZoneShell&) = delete;
  ZoneShell& operator=(const ZoneShell&) = delete;
  ~ZoneShell();

  // Replaces what was built before with the layout's floor under `floor` and walls under `wall`
  // (both may be null: nothing of that part).
  void Build(const ZoneLayout& layout, lv::engine::Transform* floor, lv::engine::Transform* wall);
  // Destroys what was built.
  void Clear();

  lv::engine::GameObject* FloorObject() const { return floor_.Get(); }
  lv::engine::GameObject* WallObject() const { return wall_.Get(); }

 private:
  lv::engine::Ref<lv::engine::GameObject> floor_;
  lv::engine::Ref<lv::engine::GameObject> wall_;
};

}  // namespace Lumaville
