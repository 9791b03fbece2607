#pragma once
// GridSystem: the 24 x 24 placement grid of one room segment, fixed in world space around the
// origin. Cell (x, y) covers world x in [x - 12, x - 11] and world z in [y - 12, y - 11]; it exists
// only where four downward rays from its corners all meet the "Ground" layer (the walking area).
// Lookups by index and by world point, and the square-spiral search for the nearest cell.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "room/grid/grid_object.hpp"

namespace lv::engine {
class RaycastBatch;
}

namespace lv::engine {
class Renderer;
}  // namespace lv::engine

namespace Lumaville {

// The state of a ring search.
enum class RoundState : std::int32_t { yDown = 0, yUp = 1, xDown = 2, xUp = 3 };

struct CheckRoundData {
  std::int32_t XGen = 1;
  std::int32_t YGen = 0;
  std::int32_t Round = 1;
  bool CheckRound = false;
  RoundState State = RoundState::yDown;
};

class GridSystem {
 public:
  static constexpr std::int32_t MaxX = 24;
  static constexpr std::int32_t MaxY = 24;
  static constexpr std::int32_t MaxIndexAvailable = 12;
  static constexpr float OffsetCenterGrid = 0.5f;
  static constexpr float StartRaycastY = 10.0f;
  static constexpr float RaycastDistance = 20.0f;
  static constexpr std::string_view GridPath = "Prefabs/Furniture/Grid";

  GridSystem();
  GridSystem(const GridSystem&) = delete;
  GridSystem& operator=(const GridSystem&) = delete;

  // Builds the cells over the walking area's ground colliders under parent (the segment's grid
  // container, at the origin and unrotated); without a renderer no cell is made. Outside build
  // mode the grid is hidden.
  void Init(lv::engine::Renderer* walkingAreaRenderer, lv::engine::Transform* parent);
  // Destroys every cell object of the container now.
  void ClearPreviousData();
  void CalculateMaxMin(std::int32_t x, std::int32_t y);
  void ShowGrid();
  void HideGrid();
  bool HasGrid() const;

  // The cell at (x, y), or null outside 0..23 or where no cell exists.
  GridObject* GetGridByIndex(std::int32_t x, std::int32_t y, std::string_view itemId = {}) const;
  // The cell under a world point; where there is none, the first cell a fresh ring search finds
  // around that index, else null.
  GridObject* GetGridByWorldSpace(lv::engine::Vector3 position);
  // The ring search around the origin: fresh with userNewData, else continuing the last successful
  // search (failing at once when there was none). The cell, or null when it gives up.
  GridObject* GetAvailableGrid(std::int32_t originGridX, std::int32_t originGridY, bool userNewData);
  // The walking area's bounds size, x and z rounded down.
  lv::engine::Vector2 GetMaxWalkingArea() const;

  std::int32_t GroundLayer() const { return groundLayer_; }
  std::int32_t maxXAvailable = MaxIndexAvailable;
  std::int32_t minXAvailable = MaxIndexAvailable;
  std::int32_t maxYAvailable = MaxIndexAvailable;
  std::int32_t minYAvailable = MaxIndexAvailable;
  const std::optional<CheckRoundData>& PreviousCheckRoundData() const { return previousCheckRoundData_; }
  lv::engine::Transform* GridContainer() const;
  // The number of existing cells.
  int CellCount() const;

  // The index of the cell holding a world point (it may lie outside 0..23).
  static std::int32_t IndexOfWorld(float coordinate);

 private:
  // Whether the ground is under all four corners of the cell, with the ground's colliders given.
  bool AllCornersHit(std::int32_t x, std::int32_t y, const lv::engine::RaycastBatch& ground) const;

  std::int32_t groundLayer_ = -1;
  std::int32_t maxX_ = 12;
  std::int32_t maxY_ = 12;
  lv::engine::Ref<lv::engine::GameObject> gridTemplate_;
  std::array<std::array<lv::engine::Ref<GridObject>, MaxY>, MaxX> gridArray_{};
  lv::engine::Ref<lv::engine::Transform> gridContainer_;
  lv::engine::Ref<lv::engine::Renderer> walkingAreaRenderer_;
  std::optional<CheckRoundData> previousCheckRoundData_;
};

}  // namespace Lumaville
