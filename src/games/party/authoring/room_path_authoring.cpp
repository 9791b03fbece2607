/*
 * Places child objects on a square grid and computes the cubes an editor would draw for such
 * grids. The two drawing methods only build and return lists, while Calculate moves objects.
 * Calculate and OnDrawGizmos both take their positions from GridPoint, so with unchanged settings
 * the drawn cubes mark where children land.
 */
#include "games/party/authoring/room_path_authoring.hpp"

#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"

namespace Lumaville {

std::vector<AuthoringCube> RoomVisual::OnDrawGizmosSelected() const {
  std::vector<AuthoringCube> cubes;
  const lv::engine::Vector3 at = transform()->position();
  // The added 0.2 gives a flat node some height: the default node (1, 0, 1) yields a cube of 0.9
  // by 0.18 by 0.9.
  const lv::engine::Vector3 cell{0.9f * nodeDeltaSize.x, 0.9f * (nodeDeltaSize.y + 0.2f), 0.9f * nodeDeltaSize.z};
  for (const GridWalkableVisualData& data : gridWalkableVisualDatas) {
    cubes.push_back({at + data.worldPosition, cell, data.isWalkable ? gridUnWalakbleColor : gridWalkableColor});
  }
  return cubes;
}

lv::engine::Vector3 WorldObjectLayout::GridPoint(std::int32_t i, std::int32_t j) const {
  const lv::engine::Vector3 p = transform()->position();
  return lv::engine::Vector3{p.x + static_cast<float>(m_spacing * i) + offset.x, p.y + offset.y,
                             p.z + static_cast<float>(m_spacing * j) + offset.z};
}

void WorldObjectLayout::Calculate() {
  lv::engine::Transform* self = transform();
  const std::int32_t children = static_cast<std::int32_t>(self->childCount());
  if (m_size > 0 && children < m_size * m_size) {
    lv::engine::Debug::LogWarning("WorldObjectLayout: " + std::to_string(children) + " children for a grid of " +
                                  std::to_string(m_size * m_size));
  }
  for (std::int32_t i = 0; i < m_size; ++i) {
    for (std::int32_t j = 0; j < m_size; ++j) {
      const std::int32_t index = i * m_size + j;
      // The index grows by one per step, so the first missing child ends the whole layout: size 3
      // with 7 children stops at i = 2, j = 1.
      if (index >= children) return;
      self->GetChild(index)->SetPosition(GridPoint(i, j));
    }
  }
}

std::vector<AuthoringCube> WorldObjectLayout::OnDrawGizmos() const {
  std::vector<AuthoringCube> cubes;
  for (std::int32_t i = 0; i < m_size; ++i) {
    for (std::int32_t j = 0; j < m_size; ++j) {
      lv::engine::Vector3 at = GridPoint(i, j);
      // Raised by half the cube's height of 1, so its base rests on the point.
      at.y += 0.5f;
      cubes.push_back({at, lv::engine::Vector3{1, 1, 1}, lv::engine::Color{0, 1, 0, 1}});
    }
  }
  return cubes;
}

}  // namespace Lumaville
