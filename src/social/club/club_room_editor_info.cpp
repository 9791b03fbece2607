#include "social/club/club_room_editor_info.hpp"

#include <utility>

namespace Lumaville {

ClubRoomEditorInfo& ClubRoomEditorInfo::Instance() {
  static ClubRoomEditorInfo instance;
  return instance;
}

void ClubRoomEditorInfo::SetInfo(bool isEditing, std::string userId) {
  isEditing_ = isEditing;
  editorUserId_ = isEditing ? std::move(userId) : std::string();
}

void ClubRoomEditorInfo::ResetInfo() { SetInfo(false, std::string()); }

}  // namespace Lumaville
