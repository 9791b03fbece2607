#include "social/profile/update_profile.hpp"

#include "player/player_records.hpp"

namespace Lumaville::Profile {

UpdateProfileRequest UpdateProfileRequest::ClonePlayerProfileInfo(const PlayerProfileInfo& profile) {
  UpdateProfileRequest request;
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

UpdateProfileRequest UpdateProfile::GetUpdateProfileCreateCharacterRequest(const PlayerProfileInfo& originalProfile,
                                                                           std::int32_t updatedGender) {
  UpdateProfileRequest request = UpdateProfileRequest::ClonePlayerProfileInfo(originalProfile);
  request.GenderInt = updatedGender;
  return request;
}

}  // namespace Lumaville::Profile

LV_JSON_INSTANTIATE(Lumaville::Profile::UpdateProfileRequest)
