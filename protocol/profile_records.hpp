#pragma once
// The profile fields a player sets ("update_profile"), by their JSON names, as the world reads the
// client's request: a member the request leaves out (or sends as null) keeps the stored field. The
// counts the world keeps itself (followers, popularity, visits, compliments) are not among them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"

namespace Lumaville {

struct ProfileUpdateRecord {
  std::optional<std::string> description;
  std::optional<std::int32_t> gender;  // 0 to 2
  std::optional<std::string> status;
  std::optional<std::string> genderOrientation;
  std::optional<std::vector<std::string>> like;
  std::optional<std::vector<std::string>> achievements;
  std::optional<std::vector<std::string>> friends;
  std::optional<lv::DateTimeOffset> birthDate;
  std::optional<std::string> bloodType;
  std::optional<std::string> mbti;
  std::optional<std::string> pop;
  std::optional<std::string> backgroud;
  std::optional<std::string> frameLevel;
  std::optional<std::string> frameAvatar;
  std::optional<std::string> avatarBackgroud;
  std::optional<std::string> avatarProfile;
  std::optional<std::string> headerBarColor;
  std::optional<std::string> headerBarFrontColor;
  std::optional<lv::DateTimeOffset> subScribe;
  std::optional<std::int32_t> gift;
  std::optional<std::vector<std::string>> donate;
};
LV_JSON_STRUCT(ProfileUpdateRecord, (),
               (description, gender, status, genderOrientation, like, achievements, friends, birthDate,
                bloodType, mbti, pop, backgroud, frameLevel, frameAvatar, avatarBackgroud, avatarProfile,
                headerBarColor, headerBarFrontColor, subScribe, gift, donate))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::ProfileUpdateRecord)
