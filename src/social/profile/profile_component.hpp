#pragma once
// ProfileComponent: the parts of the profile screen, by the value each component shows. A
// collection and its items answer the same value, so asking for it refreshes both.
#include <cstdint>
#include <string_view>

namespace Lumaville::Profile {

enum class ProfileComponent : std::int32_t {
  None = 0,
  Level = 1,
  Travel = 2,
  Challenge = 3,
  Career = 4,
  SexualOrientation = 5,
  Status = 6,
  Subscribe = 7,
  Popular = 8,
  PlayerName = 9,
  Club = 10,
  DateBirth = 11,
  BloodType = 12,
  Gender = 13,
  PersonalityType = 14,
  MarryStatus = 15,
  Follower = 16,
  SelfIntroduction = 17,
  Avatar = 18,
  FavoriteItems = 19,
  TrophyItems = 20,
  CloseFriends = 21,
  GivePop = 22,
  GiveGift = 23,
  Follow = 24,
  Request = 25,
  Chat = 26,
  Block = 27,
  Mint = 28,
  Moon = 29,
  Sun = 30,
  Edit = 31,
  Vip = 32,
  CharacterData = 33,
  FrameAvatar = 34,
  BackgroundAvatar = 35,
  FrameLevel = 36,
  BackgroundProfile = 37,
  HeaderFontColor = 38,
  HeaderBarColor = 39,
  DonateItems = 40,
  SplashWater = 41,
};

// The member's name ("Level"); "" for a value outside the enum.
std::string_view ProfileComponentName(ProfileComponent component);

}  // namespace Lumaville::Profile
