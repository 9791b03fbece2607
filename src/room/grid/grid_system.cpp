/*
 * Builds the placement cells of a room segment over its ground and answers lookups on them. Init
 * clears the old cells, probes the ground at each index, and stores the cells it makes in an array
 * addressed by x and y. World points are turned into indices, and a point without a cell falls
 * back to a search around it. That search saves its state on success, so a later call can carry on
 * from there.
 */
#include "room/grid/grid_system.hpp"

#include <cmath>

#include "base/format.hpp"
#include "engine/game_object.hpp"
#include "engine/layer_mask.hpp"
#include "engine/physics/physics.hpp"
#include "engine/renderer.hpp"
#include "engine/transform.hpp"
#include "room/room_manager.hpp"
#include "room/room_templates.hpp"

namespace Lumaville {

using lv::engine::Vector3;

GridSystem::GridSystem() : groundLayer_(lv::engine::LayerMask::NameToLayer("Ground")) {}

// Floor, not truncation, keeps negative coordinates in the right cell: -0.5 gives -1 + 12 = 11,
// where a plain cast would give 12.
std::int32_t GridSystem::IndexOfWorld(float coordinate) {
  return static_cast<std::int32_t>(std::floor(coordinate)) + MaxIndexAvailable;
}

void GridSystem::Init(lv::engine::Renderer* walkingAreaRenderer, lv::engine::Transform* parent) {
  // Must run before gridContainer_ is replaced below, since it empties the container of the
  // previous build.
  ClearPreviousData();
  if (gridTemplate_ == nullptr) gridTemplate_ = RoomTemplates::Load(std::string(GridPath));
  // The limits start at 12 and only widen, so they include index 12 even if no cell is there:
  // cells at x 14 to 18 give 12 to 18.
  maxXAvailable = minXAvailable = maxYAvailable = minYAvailable = MaxIndexAvailable;
  walkingAreaRenderer_ = walkingAreaRenderer;
  gridContainer_ = parent;
  for (auto& column : gridArray_) column.fill(nullptr);
  previousCheckRoundData_.reset();
  // By now the old cells and the saved search are gone, so lookups return null instead of stale
  // cells.
  if (walkingAreaRenderer == nullptr) return;
  // The cells made below have no colliders: the ground's are gathered once for every ray.
  const lv::engine::RaycastBatch ground(groundLayer_ < 0 ? 0u : 1u << static_cast<std::uint32_t>(groundLayer_),
                                        lv::engine::QueryTriggerInteraction::Ignore);
  for (std::int32_t x = 0; x < MaxX; ++x) {
    for (std::int32_t y = 0; y < MaxY; ++y) {
      if (!AllCornersHit(x, y, ground)) continue;
      if (gridTemplate_ == nullptr || parent == nullptr) continue;
      lv::engine::GameObject* made = lv::engine::Object::Instantiate(gridTemplate_.Get(), parent);
      auto* cell = made ? made->GetComponent<GridObject>() : nullptr;
      if (cell == nullptr) continue;
      cell->BindMarker();
      gridArray_[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = cell;
      cell->SetIndexInArray(x, y);
      made->SetName(lv::Format("{0} {1}", x, y));
      // The half unit puts the cell object at the centre of its square: index 12 lies at 0.5 and
      // index 0 at -11.5.
      cell->SetPosition(static_cast<float>(x - maxX_) + OffsetCenterGrid, 0,
                        static_cast<float>(y - maxY_) + OffsetCenterGrid);
      CalculateMaxMin(x, y);
    }
  }
  if (!RoomManager::IsEditing) HideGrid();
}

// One missed corner rejects the cell, so cells do not overhang the ground's edge. Cell (12, 12)
// tests x and z from 0 to 1. Rays start at y = 10 and reach down to y = -10, so ground outside
// that span is not found.
bool GridSystem::AllCornersHit(std::int32_t x, std::int32_t y, const lv::engine::RaycastBatch& ground) const {
  if (groundLayer_ < 0) return false;
  const float x0 = static_cast<float>(x - maxX_);
  const float z0 = static_cast<float>(y - maxY_);
  const float corners[4][2] = {{x0, z0 + 1}, {x0 + 1, z0 + 1}, {x0 + 1, z0}, {x0, z0}};
  for (const auto& corner : corners) {
    const lv::engine::Ray ray(Vector3{corner[0], StartRaycastY, corner[1]}, Vector3{0, -1, 0});
    lv::engine::RaycastHit hit;
    if (!ground.Raycast(ray, hit, RaycastDistance)) return false;
  }
  return true;
}

void GridSystem::ClearPreviousData() {
  lv::engine::Transform* container = gridContainer_.Get();
  if (container == nullptr) return;
  const int count = container->childCount();
  // Immediate destruction shifts the remaining children down, so index 0 is taken each time. The
  // count read beforehand bounds the loop.
  for (int i = 0; i < count && container->childCount() > 0; ++i) {
    lv::engine::Object::DestroyImmediate(container->GetChild(0)->gameObject());
  }
}

void GridSystem::CalculateMaxMin(std::int32_t x, std::int32_t y) {
  if (x > maxXAvailable) maxXAvailable = x;
  if (x < minXAvailable) minXAvailable = x;
  if (y > maxYAvailable) maxYAvailable = y;
  if (y < minYAvailable) minYAvailable = y;
}

void GridSystem::ShowGrid() {
  if (lv::engine::Transform* container = gridContainer_.Get()) container->gameObject()->SetActive(true);
}

void GridSystem::HideGrid() {
  if (lv::engine::Transform* container = gridContainer_.Get()) container->gameObject()->SetActive(false);
}

bool GridSystem::HasGrid() const {
  const lv::engine::Transform* container = gridContainer_.Get();
  return container != nullptr && container->childCount() > 0;
}

lv::engine::Transform* GridSystem::GridContainer() const { return gridContainer_.Get(); }

int GridSystem::CellCount() const {
  int count = 0;
  for (const auto& column : gridArray_) {
    for (const auto& cell : column) count += cell != nullptr ? 1 : 0;
  }
  return count;
}

GridObject* GridSystem::GetGridByIndex(std::int32_t x, std::int32_t y, std::string_view itemId) const {
  (void)itemId;
  if (x < 0 || x >= MaxX || y < 0 || y >= MaxY) return nullptr;
  return gridArray_[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].Get();
}

// The fallback starts a fresh search, and a success there replaces the state that a continued
// GetAvailableGrid would resume.
GridObject* GridSystem::GetGridByWorldSpace(Vector3 position) {
  const std::int32_t x = IndexOfWorld(position.x);
  const std::int32_t y = IndexOfWorld(position.z);
  if (GridObject* cell = GetGridByIndex(x, y)) return cell;
  return GetAvailableGrid(x, y, true);
}

// From offset (1, 0), round 1 tests (1, -1), (0, -1), (-1, -1), (-1, 0), (-1, 1) and (0, 1),
// returning the first existing cell. The origin is not saved, so a continuing caller must pass the
// same one again.
GridObject* GridSystem::GetAvailableGrid(std::int32_t originGridX, std::int32_t originGridY, bool userNewData) {
  CheckRoundData data;
  if (!userNewData) {
    if (!previousCheckRoundData_) return nullptr;
    data = *previousCheckRoundData_;
  }
  while (true) {
    switch (data.State) {
      case RoundState::yDown:
        if (data.YGen != -data.Round) data.YGen -= 1;
        if (data.YGen == -data.Round) data.State = RoundState::xDown;
        break;
      case RoundState::xDown:
        if (data.XGen != -data.Round) data.XGen -= 1;
        if (data.XGen == -data.Round) data.State = RoundState::yUp;
        break;
      case RoundState::yUp:
        if (data.YGen != data.Round) data.YGen += 1;
        if (data.YGen == data.Round) data.State = RoundState::xUp;
        break;
      case RoundState::xUp:
        if (data.XGen != data.Round) data.XGen += 1;
        if (data.XGen == data.Round) {
          // A round that closes without having given a cell ends the search. This is what stops
          // the loop when nothing is near.
          if (!data.CheckRound) return nullptr;
          data.State = RoundState::yDown;
          data.Round += 1;
          data.CheckRound = false;
        }
        break;
    }
    if (GridObject* cell = GetGridByIndex(originGridX + data.XGen, originGridY + data.YGen)) {
      data.CheckRound = true;
      // Saved only on success; a failed search leaves the earlier state in place.
      previousCheckRoundData_ = data;
      return cell;
    }
  }
}

lv::engine::Vector2 GridSystem::GetMaxWalkingArea() const {
  const lv::engine::Renderer* renderer = walkingAreaRenderer_.Get();
  if (renderer == nullptr) return lv::engine::Vector2{0, 0};
  const Vector3 size = renderer->bounds().size();
  // Partial units are dropped: bounds of 9.7 by 6.2 give (9, 6).
  return lv::engine::Vector2{std::floor(size.x), std::floor(size.z)};
}

}  // namespace Lumaville
