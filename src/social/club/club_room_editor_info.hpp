#pragma once
// The club room's editing record (one player at a time, as the members' clients tell each other):
// the club manager's RoomEditorInfo. Main thread only.
#include "room/function/room_editor_info.hpp"

namespace Lumaville {

class ClubRoomEditorInfo {
 public:
  ClubRoomEditorInfo() = delete;
  static RoomEditorInfo& Instance();
};

}  // namespace Lumaville
