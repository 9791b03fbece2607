#pragma once
// GridObject: one cell of a room's placement grid: its indices, the furniture standing on it
// (bottom first) with the total height of that stack, a validity flag per level that drives the
// marker colour, and the player and spawn marks. The cell object is named "x y" and its template
// is "Prefabs/Furniture/Grid" (a marker sprite of one unit).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"

namespace lv::engine {
class Sprite;
class SpriteRenderer;
}

namespace Lumaville {

class BaseFurnitureObject;

class GridObject : public lv::engine::Cloneable<GridObject> {
 public:
  static constexpr std::string_view kTemplatePath = "Prefabs/Furniture/Grid";

  static constexpr lv::engine::Color kValidColor{0, 1, 0, 0.2f};
  static constexpr lv::engine::Color kInvalidColor{1, 0, 0, 0.2f};
  static constexpr lv::engine::Color kPlayerColor{0.24f, 0.31f, 0.71f, 0.5f};
  static constexpr lv::engine::Color kSpawnColor{0.86f, 0.07f, 0.23f, 0.5f};
  static constexpr lv::engine::Color kClearColor{1, 1, 1, 0.2f};

  // The cell marker.
  lv::engine::SpriteRenderer* gridSpriteRenderer = nullptr;
  // The cell under the local player's character while build mode is open: nothing goes on it.
  bool playerGrid = false;
  // The cell holding a spawn-point furniture.
  bool spawnGrid = false;
  // Where furniture anchored on this cell stands: the centre + (0.5, 0, -0.5), at y = 0.
  lv::engine::Vector3 pos;
  std::vector<BaseFurnitureObject*> objectOnGridList;
  float stackHeightLevel = 0;
  // One per entry of objectOnGridList: whether that piece's placement on the cell is valid.
  std::vector<bool> levelCanBuild;

  std::int32_t IndexX() const { return indexX; }
  std::int32_t IndexY() const { return indexY; }

  // Local position (x, y, z) under the grid container; pos = (x + 0.5, 0, z - 0.5).
  void SetPosition(float x, float y, float z);
  void SetIndexInArray(std::int32_t x, std::int32_t y);
  // A piece of height 0 or less goes to the bottom, any other on top; the stack grows by height.
  void SetFunitureToGrid(BaseFurnitureObject* furnitureObject, float height, bool canBuild);
  // Takes the piece and its flag off the cell when it is on it; otherwise nothing.
  void RemoveFuniture(BaseFurnitureObject* furnitureObject, float height);
  // The piece's level on the cell, -1 when it is not on it.
  int GetIndexOfFurniture(const BaseFurnitureObject* furniture) const;
  // The level's flag (false for a level the cell does not have); with changeColor the marker is
  // painted green or red by it.
  bool SetColorGrid(int level, bool changeColor);
  // Set the level's flag to true / false; nothing on a player or spawn cell.
  void SetGridCanBuild(int level);
  void OwnGridCanBuild(int level);
  // The cleared colour: player, else spawn, else any other cell.
  void ClearInterface();
  // The top piece, or null when the cell is empty.
  BaseFurnitureObject* GetTopFurniture() const;
  // The test of a new piece on this cell, run over its footprint with baseHeight starting at -1.
  bool CanPlaceOnGrid(float& baseHeight) const;

  // The marker's colour (white without a marker).
  lv::engine::Color MarkerColor() const;

  // Finds the marker among the cell's children (a copy's own, not its template's).
  void BindMarker();
  // Registers the cell template under kTemplatePath.
  static void RegisterTemplate();
  // The cell marker's picture: kCellPixels square, its edge opaque and its inside kCellInsideAlpha,
  // one world unit across, so that the cells read as a grid over the floor in any tint.
  static constexpr int kCellPixels = 16;
  static constexpr std::uint8_t kCellInsideAlpha = 96;
  static std::shared_ptr<lv::engine::Sprite> CellSprite();

 protected:
  // A copy finds its own marker.
  void Awake() override;

 private:
  void SetLevelFlag(int level, bool value);
  void Paint(lv::engine::Color color);

  std::int32_t indexX = 0;
  std::int32_t indexY = 0;
};

}  // namespace Lumaville
