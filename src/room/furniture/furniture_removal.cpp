// The new-piece search and the removal of a piece.
#include "content/addressable_helper.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/game_object.hpp"
#include "engine/material.hpp"
#include "engine/renderer.hpp"
#include "engine/transform.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/furniture_moves.hpp"
#include "room/grid/grid_system.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

constexpr const char* FailedToPlaceFurniture = "popup_cant_place";

void ShowCantPlacePopup() {
  UIAlertPopupData data;
  data.message = LocalizationSystem::GetText(FailedToPlaceFurniture);
  data.confirm = LocalizationSystem::GetText("menu_confirm");
  (void)NavigatorState::ShowAlertPopup(std::move(data));
}

}  // namespace

// Searches for a free cell around the piece's current anchor. The right-hand neighbour is tried
// first: with the anchor at (4, 4) that is (5, 4). After that GetAvailableGrid supplies candidates
// until one passes the build check or it returns null. Each failing exit shows the popup, so a
// caller such as InstantiateNewFurniture only has to clean up the piece.
bool FurniturePlaceExtension::GenPlaceFurniture(BaseFurnitureObject& furniture) {
  GridObject* anchor = furniture.OriginalGrid.Get();
  GridSystem* grid = furniture.gridSystem;
  if (anchor == nullptr || grid == nullptr) {
    ShowCantPlacePopup();
    return false;
  }
  const int ax = anchor->IndexX();
  const int ay = anchor->IndexY();
  GridObject* candidate = grid->GetGridByIndex(ax + 1, ay);
  // True for the first GetAvailableGrid call of this search and false for the later ones, which is
  // how that call tells a new search from a continued one.
  bool fresh = true;
  while (!CheckCanBuildAndPlaceForNewFurniture(furniture, candidate)) {
    candidate = grid->GetAvailableGrid(ax, ay, fresh);
    fresh = false;
    if (candidate == nullptr) {
      ShowCantPlacePopup();
      return false;
    }
  }
  furniture.OriginalGrid = candidate;
  FurnitureObjectMovePositionExtension::SetPositionAndCollider(furniture, candidate->pos);
  // Taken after the cell and position are set, because OnDeselected sends the piece back to
  // DefaultData.position when a later move ends on a blocked place.
  furniture.DefaultData = furniture.ToFurnitureData();
  return true;
}

void BaseFurnitureObjectExtension::Remove(BaseFurnitureObject* furniture) {
  if (furniture == nullptr || !furniture->IsAlive()) return;
  // No furniture interaction is attached to a piece, so no local character uses one to leave.
  AddressableHelper::ReleaseList(furniture->UniqueId);
  furniture->RemoveReferenceFurOnGrid();
  furniture->ClearInterfaceGridRequire();
  // Emptied only after the two calls above, so they still find the cells the piece stood on.
  furniture->GridRequire.clear();
  // Has to come before the object is destroyed, since the renderer is reached through the piece's
  // model.
  DestroyMaterials(*furniture);
  lv::engine::Object::DestroyImmediate(furniture->gameObject());
}

// Handles at most one renderer: a MeshRenderer on the model object itself, otherwise the first
// SkinnedMeshRenderer found below it. A piece without a model or renderer is left alone.
void BaseFurnitureObjectExtension::DestroyMaterials(BaseFurnitureObject& furniture) {
  lv::engine::Renderer* renderer = nullptr;
  if (lv::engine::Transform* model = furniture.ModelTransform()) {
    renderer = model->gameObject()->GetComponent<lv::engine::MeshRenderer>();
    if (renderer == nullptr) renderer = model->GetComponentInChildren<lv::engine::SkinnedMeshRenderer>(true);
  }
  if (renderer == nullptr) return;
  // The renderer's own copies of its materials (the shared ones stay with their other holders).
  for (const auto& material : renderer->materials()) {
    if (material) material->Destroy();
  }
}

}  // namespace Lumaville
