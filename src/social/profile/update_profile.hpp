#pragma once
// The profile save: UpdateProfile, which saves one change of the local player's own profile. Every
// update sends the whole record as stored now (UpdateProfileRequest, player/profile_update_request.hpp)
// with one field replaced ("update_profile"), stores the answer as the player's metadata and
// refreshes the shown own profile; a failed update shows the stock request-failed message and
// changes nothing. Main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.hpp"
#include "engine/tasks.hpp"
#include "player/profile_update_request.hpp"

namespace Lumaville {
struct PlayerProfileInfo;
struct Metadata;
}

namespace Lumaville::Profile {

class UpdateProfile {
 public:
  UpdateProfile() = delete;
  template <class T>
  using Task = lv::engine::Task<T>;

  // The saved text of the answer's profile; none when the update failed.
  static Task<std::optional<std::string>> UpdateSelfIntroduction(std::string text);
  static Task<std::optional<std::string>> UpdateBloodType(std::string type);
  static Task<std::optional<std::string>> UpdatePersonalityType(std::string type);
  // Success.
  static Task<bool> UpdateSexualOrientation(std::string sexualOrientation);
  static Task<bool> UpdateStatus(std::string status);
  static Task<bool> UpdateBirthData(lv::DateTimeOffset date);
  static Task<bool> UpdateTrophyDatas(std::vector<std::string> trophyIds);
  static Task<bool> UpdateFavoriteItems(std::vector<std::string> favItemIds);
  static Task<bool> UpdateCloseFriends(std::vector<std::string> closeFriends);
  static Task<bool> UpdatePopular(std::string id);
  // The six cosmetic fields from the editor's choices (TargetProfileData::EditorComponents): frame
  // level, avatar background, avatar frame, profile background, header bar and header text colour.
  // A choice the editor lacks sends the saved value of its field.
  static Task<bool> UpdateProfileFromEditor();
  // Sends the request; (true, the answer's metadata) once stored, (false, the empty record) on a
  // failure, after the request-failed message.
  static Task<std::pair<bool, ::Lumaville::Metadata>> SendRequestUpdateProfile(UpdateProfileRequest request);
};

}  // namespace Lumaville::Profile
