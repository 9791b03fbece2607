/*
 * Keeps the stack of one grid cell and shows its state through a tinted marker. The piece list and
 * the flag list run in parallel, so both are changed at the same position, and the running height
 * is adjusted with them. Placement code asks CanPlaceOnGrid first, and a piece's level then
 * selects the flag that SetColorGrid paints. RegisterTemplate supplies the object from which cells
 * are copied.
 */
#include "room/grid/grid_object.hpp"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/renderer.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"
#include "engine/transform.hpp"
#include "room/furniture/base_furniture_object.hpp"

namespace Lumaville {

void GridObject::Awake() { BindMarker(); }

void GridObject::BindMarker() { gridSpriteRenderer = GetComponentInChildren<lv::engine::SpriteRenderer>(true); }

void GridObject::SetPosition(float x, float y, float z) {
  transform()->SetLocalPosition(lv::engine::Vector3{x, y, z});
  // The height y is not carried over. A cell at local (0.5, 0, 0.5) gets pos (1, 0, 0).
  pos = lv::engine::Vector3{x + 0.5f, 0, z - 0.5f};
}

void GridObject::SetIndexInArray(std::int32_t x, std::int32_t y) {
  indexX = x;
  indexY = y;
}

// Inserting at the bottom moves the pieces above up one level: a flat piece added under A takes
// level 0 and A goes from 0 to 1. A level is therefore valid only until the stack changes; look it
// up again with GetIndexOfFurniture.
void GridObject::SetFunitureToGrid(BaseFurnitureObject* furnitureObject, float height, bool canBuild) {
  if (height <= 0) {
    objectOnGridList.insert(objectOnGridList.begin(), furnitureObject);
    levelCanBuild.insert(levelCanBuild.begin(), canBuild);
  } else {
    objectOnGridList.push_back(furnitureObject);
    levelCanBuild.push_back(canBuild);
  }
  stackHeightLevel += height;
}

// The height must be the one given when the piece was placed, or the running sum drifts. A piece
// that is not on the cell returns before the subtraction.
void GridObject::RemoveFuniture(BaseFurnitureObject* furnitureObject, float height) {
  const int level = GetIndexOfFurniture(furnitureObject);
  if (level < 0) return;
  objectOnGridList.erase(objectOnGridList.begin() + level);
  if (static_cast<std::size_t>(level) < levelCanBuild.size()) levelCanBuild.erase(levelCanBuild.begin() + level);
  stackHeightLevel -= height;
}

int GridObject::GetIndexOfFurniture(const BaseFurnitureObject* furniture) const {
  auto it = std::find(objectOnGridList.begin(), objectOnGridList.end(), furniture);
  return it == objectOnGridList.end() ? -1 : static_cast<int>(it - objectOnGridList.begin());
}

// The -1 that GetIndexOfFurniture returns for an absent piece is accepted here and counts as
// invalid.
bool GridObject::SetColorGrid(int level, bool changeColor) {
  const bool valid = level >= 0 && static_cast<std::size_t>(level) < levelCanBuild.size() &&
                     levelCanBuild[static_cast<std::size_t>(level)];
  if (changeColor) Paint(valid ? kValidColor : kInvalidColor);
  return valid;
}

void GridObject::SetLevelFlag(int level, bool value) {
  if (playerGrid || spawnGrid) return;
  if (level < 0 || static_cast<std::size_t>(level) >= levelCanBuild.size()) return;
  levelCanBuild[static_cast<std::size_t>(level)] = value;
}

void GridObject::SetGridCanBuild(int level) { SetLevelFlag(level, true); }

void GridObject::OwnGridCanBuild(int level) { SetLevelFlag(level, false); }

void GridObject::ClearInterface() {
  if (!gridSpriteRenderer) return;
  // The player mark outranks the spawn mark when a cell has both.
  Paint(playerGrid ? kPlayerColor : spawnGrid ? kSpawnColor : kClearColor);
}

BaseFurnitureObject* GridObject::GetTopFurniture() const {
  return objectOnGridList.empty() ? nullptr : objectOnGridList.back();
}

// baseHeight carries the result from cell to cell. If the first cell holds a lone Ignore piece of
// height 0.5, -1 becomes 0.5, and a later cell with a lone piece must match it exactly. A lone
// piece of another execute type, or two or more pieces, refuses the cell.
bool GridObject::CanPlaceOnGrid(float& baseHeight) const {
  if (playerGrid) return false;
  if (objectOnGridList.empty()) {
    baseHeight = 0;
    return true;
  }
  if (objectOnGridList.size() > 1) return false;
  const BaseFurnitureObject* only = objectOnGridList.front();
  if (only == nullptr || only->GetExecuteType() != ExecuteType::Ignore) return false;
  if (baseHeight == -1) {
    baseHeight = only->FurnitureHeight;
    return true;
  }
  return baseHeight == only->FurnitureHeight;
}

lv::engine::Color GridObject::MarkerColor() const {
  return gridSpriteRenderer ? gridSpriteRenderer->color : lv::engine::Color::white();
}

void GridObject::Paint(lv::engine::Color color) {
  if (gridSpriteRenderer) gridSpriteRenderer->color = color;
}

std::shared_ptr<lv::engine::Sprite> GridObject::CellSprite() {
  constexpr int side = kCellPixels;
  auto texture = std::make_shared<lv::engine::Texture2D>(side, side);
  texture->name = "GridCell";
  std::vector<lv::engine::Color32> pixels(static_cast<std::size_t>(side * side));
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const bool edge = x == 0 || y == 0 || x == side - 1 || y == side - 1;
      // Pixels are stored row by row: x = 3, y = 2 is index 35. They are white so that the marker
      // colour alone sets the hue.
      pixels[static_cast<std::size_t>(y * side + x)] = lv::engine::Color32(255, 255, 255, edge ? 255 : kCellInsideAlpha);
    }
  }
  texture->SetPixels32(pixels);
  texture->Apply();
  auto sprite = lv::engine::Sprite::Create(texture, lv::engine::Rect(0, 0, side, side), {0.5f, 0.5f}, side);
  sprite->name = "GridCell";
  return sprite;
}

// The picture is made once, at registration, and the factory keeps it alive and hands the same one
// to each marker.
void GridObject::RegisterTemplate() {
  // Every cell shows the one picture, tinted by its state.
  lv::engine::PrefabRegistry::Register(std::string(kTemplatePath), [cell = CellSprite()] {
    lv::engine::GameObject* root = lv::engine::GameObject::Create("Grid");
    lv::engine::GameObject* marker = lv::engine::GameObject::Create("Marker", root->transform());
    // A sprite stands upright in its XY plane; the quarter turn about x lays it flat on the floor.
    marker->transform()->SetLocalEulerAngles(lv::engine::Vector3{90, 0, 0});
    auto* sprite = marker->AddComponent<lv::engine::SpriteRenderer>();
    sprite->sprite = cell;
    sprite->drawMode = lv::engine::SpriteDrawMode::Sliced;
    sprite->SetSize(lv::engine::Vector2{1, 1});
    sprite->color = kClearColor;
    // Added after the marker, so that BindMarker has a child renderer to find.
    root->AddComponent<GridObject>();
    return root;
  });
}

}  // namespace Lumaville
