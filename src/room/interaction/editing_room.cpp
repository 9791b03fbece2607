/*
 * Tells the match who is editing a shared room and applies such announcements to the local record.
 * Receive finds the record through InfoOf, decides from its previous state whether to open build
 * mode or show a popup, and then stores the new state. Sending alone does not open build mode:
 * that happens when a start naming the local player is received while nobody is recorded.
 */
#include "room/interaction/editing_room.hpp"
#include "room/room_town.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui_state/navigator_state.hpp"

#include <map>
#include <string>

#include <boost/json.hpp>

#include "engine/debug.hpp"
#include "net/realtime/match_dispatch_tables.hpp"
#include "net/realtime/match_message.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "room/function/room_editor_info.hpp"
#include "room/room_manager.hpp"
#include "town/room_doors.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "world/level/level_controller.hpp"

namespace Lumaville {

RoomEditorInfo* EditingRoom::InfoOf(SegmentType type) {
  RoomDoors* doors = RoomTown::Door<RoomDoors>();
  return doors != nullptr
             ? doors->SharedHouseEditor(type == SegmentType::MyClub ? SegmentType::MyClub : SegmentType::MaritalHouse)
             : nullptr;
}

void EditingRoom::SendEditingRoom(SegmentType type, bool isEditing) {
  const boost::json::object value{{"Item1", static_cast<std::int32_t>(type)},
                                  {"Item2", isEditing},
                                  {"Item3", PlayerData::UserId}};
  std::map<OperationHashKey, MatchValue> data;
  data.emplace(OperationHashKey::Value1, MatchValue::FromJson(boost::json::serialize(value)));
  NetworkService::SendSystemMatchMessageStateData(MatchOperationCode::EditingRoom, std::move(data), std::string())
      .Forget();
}

void EditingRoom::Receive(const EditingRoomMessage& message) {
  const bool isClub = message.segmentType == static_cast<std::int32_t>(SegmentType::MyClub);
  RoomEditorInfo* held = InfoOf(isClub ? SegmentType::MyClub : SegmentType::MaritalHouse);
  if (held == nullptr) {
    lv::engine::Debug::LogWarning("[EditingRoom] No shared house records the editor");
    return;
  }
  RoomEditorInfo& info = *held;
  const char* key = isClub ? "club_editing" : "marital_editing";
  if (message.editing) {
    // While user A is recorded, a start from B shows the popup to a player who is not editing, and
    // a repeated start from A changes nothing on screen.
    if (info.IsEditing()) {
      if (message.editorUserId != info.UserId() && !RoomManager::IsEditing) {
        RoomTown::Overlays().HideAlphaOverlay();
        NavigatorState::ShowMessagePopup(LocalizationSystem::GetText(key));
      }
    } else if (message.editorUserId == PlayerData::UserId) {
      RoomTown::Overlays().HideAlphaOverlay();
      if (LevelController* level = RoomTown::Level()) level->RoomManager.StartEditMode();
    }
  }
  // Stored last, because the branches above compare the message with the previous editor. Stored
  // first, a start would already find itself recorded and could not open build mode.
  info.SetInfo(message.editing, message.editorUserId);
}

}  // namespace Lumaville
