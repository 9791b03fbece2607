#pragma once
// MarriageManager: marriages and weddings. What the world asks of it so far: the tag of a marital
// house's area key. MaritalHouseManager: who may arrange the marital house, and who is editing it
// (one of the couple at a time, as their clients tell each other by the EditingRoom message).
#include <string>
#include <string_view>

#include "room/function/room_editor_info.hpp"

namespace Lumaville {

class MarriageManager {
 public:
  // Appended to a marriage uid, it names the marital house's stored layout.
  static constexpr std::string_view MarryAreaTag = ":MarryArea";
};

class MaritalHouseManager {
 public:
  static MaritalHouseManager& Instance();

  // True when the player's own marriage uid is not empty and, followed by ":MarryArea", equals areaId.
  static bool CheckPermissionEditMyRoom(const std::string& areaId);

  // Who is editing the marital house.
  RoomEditorInfo& EditorInfo() { return roomEditorInfo_; }
  // The system match message EditingRoom {MaritalHouse, true, own id} / {MaritalHouse, false, ""}
  // to the current match (started, not awaited).
  static void SendEditingMaritalHouse();
  static void SendEndEditMaritalHouse();

 private:
  RoomEditorInfo roomEditorInfo_;
};

}  // namespace Lumaville
