#pragma once
// RoomEditorInfo: who is editing a shared room (a club room or a marital house), so that the other
// members stay out of build mode meanwhile. The club and the marital-house managers each keep one
// for the whole run. Main thread only.
#include <string>

namespace Lumaville {

class RoomEditorInfo {
 public:
  bool IsEditing() const { return isEditing_; }
  const std::string& UserId() const { return userId_; }

  void SetInfo(bool isEditing, std::string userId);
  // Not editing, no editor.
  void ResetInfo();
  // Resets only while that user is the one recorded as editing.
  void TryResetInfoByUserId(const std::string& userId);

 private:
  bool isEditing_ = false;
  std::string userId_;
};

}  // namespace Lumaville
