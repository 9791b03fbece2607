/*
 * Both resets pass through SetInfo, so the flag and the id change together.
 */
#include "room/function/room_editor_info.hpp"

#include <utility>

namespace Lumaville {

void RoomEditorInfo::SetInfo(bool isEditing, std::string userId) {
  isEditing_ = isEditing;
  userId_ = std::move(userId);
}

void RoomEditorInfo::ResetInfo() { SetInfo(false, std::string()); }

void RoomEditorInfo::TryResetInfoByUserId(const std::string& userId) {
  // Another user's id leaves the record untouched.
  if (isEditing_ && userId_ == userId) ResetInfo();
}

}  // namespace Lumaville
