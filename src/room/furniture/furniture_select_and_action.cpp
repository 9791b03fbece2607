/*
 * Turns taps and releases in build mode into changes of the room manager's current piece and of
 * the grid cells under it. A tap is passed on to the highest piece standing on the owner's cells.
 * The use check sends one request per interaction slot, and the answers return through callbacks
 * to SelectEditFurniture, which makes the piece current and draggable. Deselecting ends the cycle:
 * CanBuild decides whether DefaultData takes the new place or the piece goes back to the old one.
 */
#include "room/furniture/furniture_select_and_action.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/json/document.hpp"
#include "net/realtime/network_service.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/furniture_moves.hpp"
#include "room/grid/grid_system.hpp"
#include "room/interaction/furniture_interaction.hpp"
#include "room/interaction/furniture_using_state.hpp"
#include "room/interaction/interaction_state.hpp"
#include "room/interaction/resting_furniture.hpp"
#include "room/room_manager.hpp"

namespace Lumaville {

bool FurnitureSelectAndAction::IsEditing() const { return RoomManager::IsEditing; }

void FurnitureSelectAndAction::SetAction() {
  RoomManager* manager = furnitureObject ? furnitureObject->roomManager : nullptr;
  if (manager == nullptr) {
    OnSelect = nullptr;
    return;
  }
  // The manager pointer is captured here, so SetAction must run again if the owner's roomManager
  // changes, and the manager must outlive this callback.
  OnSelect = [manager](BaseFurnitureObject* furniture) { manager->OnSelectFurnitureInEditMode(furniture); };
}

bool FurnitureSelectAndAction::Select() {
  if (!IsEditing()) return false;
  OnSelected();
  return true;
}

void FurnitureSelectAndAction::DeSelect() {
  if (IsEditing()) OnDeselected();
}

void FurnitureSelectAndAction::OnSelected() {
  if (!IsEditing() || furnitureObject == nullptr) return;
  // Worked out again on every tap, because pieces may have been stacked or taken away since the
  // last one.
  SetTopFurnitureByGridRequire();
  BaseFurnitureObject* top = TopFurniture.Get();
  if (top == nullptr || top->GetExecuteType() == ExecuteType::Ignore) return;
  top->SelectThisFurniture();
}

// The owner is the default, and a piece on the cell with the tallest stack replaces it. With
// stacks of 1, 3 and 2 pieces the last indexes are 0, 2 and 1: the first cell is skipped, the
// second sets best to 2 and the third no longer counts. When the top piece there has the Ignore
// type, the earlier choice stays.
void FurnitureSelectAndAction::SetTopFurnitureByGridRequire() {
  TopFurniture = furnitureObject;
  if (furnitureObject == nullptr) return;
  int best = 0;
  for (const auto& cell : furnitureObject->GridRequire) {
    if (!cell) continue;
    // The cast comes before the subtraction, so an empty list gives -1 and is skipped instead of
    // wrapping to a huge unsigned number.
    const int last = static_cast<int>(cell->objectOnGridList.size()) - 1;
    if (last <= best) continue;
    best = last;
    BaseFurnitureObject* top = cell->GetTopFurniture();
    if (top != nullptr && top->GetExecuteType() != ExecuteType::Ignore) TopFurniture = top;
  }
}

lv::engine::Task<void> FurnitureSelectAndAction::CheckEditableFurniture() {
  FurnitureInteraction* interaction = furnitureObject ? RestingFurniture::InteractionOf(*furnitureObject) : nullptr;
  if (interaction == nullptr || !interaction->FurnitureUsingState) {
    // No value means there is no answer to weigh, so the piece is selected straight away.
    SelectEditFurniture(std::nullopt);
    co_return;
  }
  // Every slot is asked; an answer that reports no other player's use selects the piece.
  const std::vector<std::string> keys = interaction->FurnitureUsingState->GetInteractKeyListFromAllBoxCollider();
  // Answers may arrive after the piece is gone. The callback therefore holds this reference and
  // its own copy of the keys, not the raw pointer or this coroutine's locals.
  lv::engine::Ref<BaseFurnitureObject> owner(furnitureObject);
  for (const std::string& key : keys) {
    std::function<void(const std::string&)> onAnswer = [owner, keys](const std::string& answer) {
      BaseFurnitureObject* piece = owner.Get();
      if (piece == nullptr) return;
      // The load slot is shared: an answer for a key this piece did not ask for is ignored.
      const std::optional<BaseResponse> envelope = FurnitureInteractResponse::TryGetBaseResponse(answer);
      const std::optional<FurnitureInteractResponse> record =
          envelope ? FurnitureInteractResponse::TryGetFurnitureInteractResponse(*envelope) : std::nullopt;
      if (record && std::find(keys.begin(), keys.end(), record->key) == keys.end()) return;
      piece->SelectAndAction().SelectEditFurniture(answer);
    };
    const bool sent = co_await InteractionState::LoadFurnitureUsingState(key, std::move(onAnswer), false);
    // A request that could not be sent ends the round, and the remaining keys are not asked.
    if (!sent) co_return;
  }
}

// May run once for each answer, so selecting the same piece again has to stay harmless. The key is
// not checked here because the callback in CheckEditableFurniture has already compared it.
void FurnitureSelectAndAction::SelectEditFurniture(std::optional<std::string> value) {
  if (IsOtherPlayerInteract(value) || furnitureObject == nullptr) return;
  // Called before CurrentObject changes, so on entry the handler still sees the previously
  // selected piece there.
  if (OnSelect) OnSelect(furnitureObject);
  if (RoomManager* manager = furnitureObject->roomManager) manager->CurrentObject = furnitureObject;
  EnableDrag = true;
}

bool FurnitureSelectAndAction::IsOtherPlayerInteract(const std::optional<std::string>& furnitureState,
                                                     const std::vector<std::string>& askedKeys) {
  if (!furnitureState || furnitureState->empty()) return false;
  const std::optional<BaseResponse> reply = BaseResponse::Read(*furnitureState);
  if (!reply || !reply->Success || !reply->Data || reply->Data->empty()) return false;
  // The data is the answer record, as an object or as its JSON text.
  boost::json::value data;
  try {
    data = lv::json::ParseValue(*reply->Data);
    // Data sent as quoted JSON text parses to a string first and needs a second pass to become an
    // object. A parse error in either pass counts as no use reported.
    if (data.is_string()) data = lv::json::ParseValue(data.as_string());
  } catch (const std::exception&) {
    return false;
  }
  if (!data.is_object()) return false;
  const boost::json::object& o = data.as_object();
  if (!askedKeys.empty()) {
    const auto key = o.find("key");
    if (key == o.end() || !key->value().is_string()) return false;
    const std::string_view text = key->value().as_string();
    if (std::find(askedKeys.begin(), askedKeys.end(), text) == askedKeys.end()) return false;
  }
  const auto value = o.find("value");
  // Only a JSON boolean counts: {"value": true} gives true, while {"value": "true"} or {"value":
  // 1} gives false.
  return value != o.end() && value->value().is_bool() && value->value().as_bool();
}

void FurnitureSelectAndAction::EnableEditFurniture() {
  EnableDrag = true;
  if (furnitureObject == nullptr) return;
  for (const auto& cell : furnitureObject->GridRequire) {
    if (!cell) continue;
    // The level is the piece's own index in this cell's stack, looked up per cell because a wide
    // piece can rest at different heights on different cells.
    const int level = cell->GetIndexOfFurniture(furnitureObject);
    cell->SetGridCanBuild(level);
    cell->SetColorGrid(level, true);
  }
}

void FurnitureSelectAndAction::EndEditFuriniture() {
  if (furnitureObject == nullptr) return;
  for (const auto& cell : furnitureObject->GridRequire) {
    // Uses the same per-cell level as EnableEditFurniture, and runs before the highlight is
    // cleared below.
    if (cell) cell->OwnGridCanBuild(cell->GetIndexOfFurniture(furnitureObject));
  }
  furnitureObject->ClearInterfaceGridRequire();
}

void FurnitureSelectAndAction::OnDeselected() {
  RoomManager* manager = furnitureObject ? furnitureObject->roomManager : nullptr;
  if (!EnableDrag && manager != nullptr) manager->DeselectCurrentPreviewRoomObject();
  if (BaseFurnitureObject* top = TopFurniture.Get()) {
    top->DisableDrag();
    // CanBuild carries the verdict on the place where the piece was released. For a piece
    // committed at (3, 2) and dropped on a blocked (5, 2), DefaultData still says (3, 2), so the
    // other branch looks up that cell and puts the piece back.
    if (top->CanBuild) {
      top->DefaultData = top->ToFurnitureData();
    } else {
      GridObject* anchor = top->gridSystem
                               ? top->gridSystem->GetGridByIndex(top->DefaultData.position.x, top->DefaultData.position.y)
                               : nullptr;
      FurniturePlaceExtension::SetDataToFurniture(*top, anchor, true);
      // The restored place was valid when it was committed. Without this reset the next release
      // would be treated as blocked even if the piece had not moved.
      top->CanBuild = true;
    }
    top->StartGrid = nullptr;
    top->IsStartOriginal = false;
  }
  // The owner and the top piece can be two different objects, so the drag start is cleared on
  // both.
  if (furnitureObject != nullptr) {
    furnitureObject->StartGrid = nullptr;
    furnitureObject->IsStartOriginal = false;
  }
}

}  // namespace Lumaville
