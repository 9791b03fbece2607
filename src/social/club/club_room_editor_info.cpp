/*
 * Hands out the room editor info that the clubs' manager provides.
 */
#include "social/club/club_room_editor_info.hpp"

#include "social/club/club_manager.hpp"
#include "social/club/club_town.hpp"

namespace Lumaville {

RoomEditorInfo& ClubRoomEditorInfo::Instance() { return ClubTown::Clubs().EditorInfo(); }

}  // namespace Lumaville
