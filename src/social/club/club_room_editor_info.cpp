#include "social/club/club_room_editor_info.hpp"

#include "social/club/club_manager.hpp"

namespace Lumaville {

RoomEditorInfo& ClubRoomEditorInfo::Instance() { return ClubManager::Instance().EditorInfo(); }

}  // namespace Lumaville
