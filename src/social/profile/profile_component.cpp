/*
 * Looks up a profile component's name in a constant table indexed by the enum value; the returned
 * view points at a string literal, so it never dangles.
 */
#include "social/profile/profile_component.hpp"

#include <array>

namespace Lumaville::Profile {

std::string_view ProfileComponentName(ProfileComponent component) {
  // Order must match the enum's values: FavoriteItems is 19, so its name is the twentieth entry.
  // Inserting one out of place shifts every later name.
  static constexpr std::array<std::string_view, 42> kNames = {
      "None",          "Level",           "Travel",        "Challenge",        "Career",
      "SexualOrientation", "Status",      "Subscribe",     "Popular",          "PlayerName",
      "Club",          "DateBirth",       "BloodType",     "Gender",           "PersonalityType",
      "MarryStatus",   "Follower",        "SelfIntroduction", "Avatar",        "FavoriteItems",
      "TrophyItems",   "CloseFriends",    "GivePop",       "GiveGift",         "Follow",
      "Request",       "Chat",            "Block",         "Mint",             "Moon",
      "Sun",           "Edit",            "Vip",           "CharacterData",    "FrameAvatar",
      "BackgroundAvatar", "FrameLevel",   "BackgroundProfile", "HeaderFontColor", "HeaderBarColor",
      "DonateItems",   "SplashWater"};
  // A negative value wraps to a huge index here, so the single upper-bound check below rejects
  // both ends.
  const auto index = static_cast<std::size_t>(component);
  return index < kNames.size() ? kNames[index] : std::string_view();
}

}  // namespace Lumaville::Profile
