#pragma once
// ClubRoomEditorInfo: who is editing the club room being visited (one player at a time), as the
// members' clients tell each other. Main thread only.
#include <string>

namespace Lumaville {

class ClubRoomEditorInfo {
 public:
  static ClubRoomEditorInfo& Instance();

  bool IsEditing() const { return isEditing_; }
  const std::string& EditorUserId() const { return editorUserId_; }
  // Editing by that user, or nobody editing.
  void SetInfo(bool isEditing, std::string userId);
  void ResetInfo();

 private:
  bool isEditing_ = false;
  std::string editorUserId_;
};

}  // namespace Lumaville
