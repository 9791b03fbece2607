/*
 * Builds the profile payload as a full copy of a profile record. Both other factories go through
 * ClonePlayerProfileInfo, so a field added to the request has to be copied there too, or it keeps
 * its default value in each of them.
 */
#include "player/profile_update_request.hpp"

#include "player/player_data.hpp"
#include "player/player_records.hpp"

namespace Lumaville {

UpdateProfileRequest UpdateProfileRequest::ClonePlayerProfileInfo(const PlayerProfileInfo& profile) {
  UpdateProfileRequest request;
  // Three members have different names on the two sides: Description, GenderOrientation and
  // HeaderBarFontColor become SelfIntroduction, SexualOrientation and HeaderBarFrontColor.
  request.SelfIntroduction = profile.Description;
  request.GenderInt = profile.GenderInt;
  request.Status = profile.Status;
  request.SexualOrientation = profile.GenderOrientation;
  request.Likes = profile.Likes;
  request.Achievements = profile.Achievements;
  request.Friends = profile.Friends;
  request.BirthDate = profile.BirthDate;
  request.BloodType = profile.BloodType;
  request.MBTI = profile.MBTI;
  request.Pop = profile.Pop;
  request.Background = profile.Background;
  request.FrameLevel = profile.FrameLevel;
  request.FrameAvatar = profile.FrameAvatar;
  request.AvatarBackground = profile.AvatarBackground;
  request.AvatarProfile = profile.AvatarProfile;
  request.HeaderBarColor = profile.HeaderBarColor;
  request.HeaderBarFrontColor = profile.HeaderBarFontColor;
  request.Subscribe = profile.Subscribe;
  request.Gift = profile.Gift;
  request.Donate = profile.Donate;
  return request;
}

UpdateProfileRequest UpdateProfileRequest::ClonePlayerData() {
  // A snapshot: later changes to the player's record do not reach the returned request.
  return ClonePlayerProfileInfo(PlayerData::Metadata.Profile);
}

UpdateProfileRequest UpdateProfileRequest::WithGender(const PlayerProfileInfo& profile, std::int32_t gender) {
  // The passed profile stays unchanged; the new gender exists only in the request.
  UpdateProfileRequest request = ClonePlayerProfileInfo(profile);
  request.GenderInt = gender;
  return request;
}

}  // namespace Lumaville

LV_JSON_INSTANTIATE(Lumaville::UpdateProfileRequest)
