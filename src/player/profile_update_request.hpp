#pragma once
// UpdateProfileRequest: the whole profile record a player sets ("update_profile"), written with the
// profile's own JSON names, made from the profile as the player's record holds it. The profile's
// editors send it with one field replaced; the character creation sends it with the chosen gender.
#include <cstdint>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"

namespace Lumaville {

struct PlayerProfileInfo;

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
  // A new character's first profile save: the profile as it is, with the chosen gender.
  static UpdateProfileRequest WithGender(const PlayerProfileInfo& profile, std::int32_t gender);

  friend bool operator==(const UpdateProfileRequest&, const UpdateProfileRequest&) = default;
};
LV_JSON_STRUCT(UpdateProfileRequest, (),
               (SelfIntroduction, GenderInt, Status, SexualOrientation, Likes, Achievements, Friends, BirthDate,
                BloodType, MBTI, Pop, Background, FrameLevel, FrameAvatar, AvatarBackground, AvatarProfile,
                HeaderBarColor, HeaderBarFrontColor, Subscribe, Gift, Donate))
LV_JSON_RENAME(UpdateProfileRequest, {"SelfIntroduction", "description"}, {"GenderInt", "gender"}, {"Status", "status"},
               {"SexualOrientation", "genderOrientation"}, {"Likes", "like"}, {"Achievements", "achievements"},
               {"Friends", "friends"}, {"BirthDate", "birthDate"}, {"BloodType", "bloodType"}, {"MBTI", "mbti"},
               {"Pop", "pop"}, {"Background", "backgroud"}, {"FrameLevel", "frameLevel"},
               {"FrameAvatar", "frameAvatar"}, {"AvatarBackground", "avatarBackgroud"},
               {"AvatarProfile", "avatarProfile"}, {"HeaderBarColor", "headerBarColor"},
               {"HeaderBarFrontColor", "headerBarFrontColor"}, {"Subscribe", "subScribe"}, {"Gift", "gift"},
               {"Donate", "donate"})

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::UpdateProfileRequest)
