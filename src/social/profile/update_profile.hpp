#pragma once
// The profile save: UpdateProfileRequest, the whole profile record a player sets, written with the
// profile's own JSON names; and UpdateProfile, which saves one change of the local player's own
// profile. Every update sends the whole record as stored now with one field replaced ("update_profile"),
// stores the answer as the player's metadata and refreshes the shown own profile; a failed update
// shows the stock request-failed message and changes nothing. Main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {
struct PlayerProfileInfo;
struct Metadata;
}

namespace Lumaville::Profile {

// The payload of "update_profile": fields in the order they are written.
struct UpdateProfileRequest {
  std::string SelfIntroduction;
  std::int32_t GenderInt = 0;
  std::string Status;
  std::string SexualOrientation;
  std::vector<std::string> Likes;
  std::vector<std::string> Achievements;
  std::vector<std::string> Friends;
  lv::DateTimeOffset BirthDate;
  std::string BloodType;
  std::string MBTI;
  std::string Pop;
  std::string Background;
  std::string FrameLevel;
  std::string FrameAvatar;
  std::string AvatarBackground;
  std::string AvatarProfile;
  std::string HeaderBarColor;
  std::string HeaderBarFrontColor;
  lv::DateTimeOffset Subscribe;
  std::int32_t Gift = 0;
  std::vector<std::string> Donate;

  // The 21 fields copied from the profile.
  static UpdateProfileRequest ClonePlayerProfileInfo(const PlayerProfileInfo& profile);
  // The local player's current profile.
  static UpdateProfileRequest ClonePlayerData();

  friend bool operator==(const UpdateProfileRequest&, const UpdateProfileRequest&) = default;
};
LV_JSON_STRUCT(UpdateProfileRequest, (),
               (SelfIntroduction, GenderInt, Status, SexualOrientation, Likes, Achievements, Friends, BirthDate,
                BloodType, MBTI, Pop, Background, FrameLevel, FrameAvatar, AvatarBackground, AvatarProfile,
                HeaderBarColor, HeaderBarFrontColor, Subscribe, Gift, Donate))
LV_JSON_RENAME(UpdateProfileRequest, {"SelfIntroduction", "description"}, {"GenderInt", "gender"},
               {"Status", "status"}, {"SexualOrientation", "genderOrientation"}, {"Likes", "like"},
               {"Achievements", "achievements"}, {"Friends", "friends"}, {"BirthDate", "birthDate"},
               {"BloodType", "bloodType"}, {"MBTI", "mbti"}, {"Pop", "pop"}, {"Background", "backgroud"},
               {"FrameLevel", "frameLevel"}, {"FrameAvatar", "frameAvatar"}, {"AvatarBackground", "avatarBackgroud"},
               {"AvatarProfile", "avatarProfile"}, {"HeaderBarColor", "headerBarColor"},
               {"HeaderBarFrontColor", "headerBarFrontColor"}, {"Subscribe", "subScribe"}, {"Gift", "gift"},
               {"Donate", "donate"})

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

  // Character creation's first profile save: the profile as it is, with the chosen gender.
  static UpdateProfileRequest GetUpdateProfileCreateCharacterRequest(const PlayerProfileInfo& originalProfile,
                                                                     std::int32_t updatedGender);
};

}  // namespace Lumaville::Profile

LV_JSON_EXTERN(Lumaville::Profile::UpdateProfileRequest)
