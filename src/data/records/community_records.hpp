#pragma once
// The community and profile records: a community list's category, the change record of one
// user's relationship and following, a popularity step, a trophy and a starting item of character
// creation.
#include <cstdint>
#include <functional>
#include <string>

#include "base/json/json.hpp"
#include "protocol/shared_enums.hpp"

namespace Lumaville {

struct CommunityCategoryData {
  CommunityCategory communityCategory = CommunityCategory::none;
  CommunitySubtype communitySubtype = CommunitySubtype::unidentified;
};
LV_JSON_STRUCT(CommunityCategoryData, (), (communityCategory, communitySubtype))

namespace CommunityUI {

// What a screen changed about one user: a relationship change (the two states are meaningful only
// with IsUpdateFriendState) and a follow change, either or both. The community lists apply it so
// that they stay current without a new server read.
struct CommunityActionData {
  CommunitySubtype CurrentFriendState = CommunitySubtype::friend_;
  CommunitySubtype ReplaceFriendState = CommunitySubtype::friend_;
  bool IsAddFollowing = false;
  bool IsRemoveFollowing = false;
  bool IsUpdateFriendState = false;
  std::string UserId;

  bool IsFollowListUpdate() const { return IsAddFollowing || IsRemoveFollowing; }
};

}  // namespace CommunityUI

struct PopularData {
  std::string id;
  std::int32_t point = 0;
};
LV_JSON_STRUCT(PopularData, (), (id, point))

struct TrophyData {
  std::string id;
  std::string name;
  std::string desc;
  std::string achievementId;
  bool isNew = false;
  // Called when the trophy is tapped; not part of the JSON.
  std::function<void(TrophyData&)> onClick;
};
LV_JSON_STRUCT(TrophyData, (), (id, name, desc, achievementId, isNew))

// One starting item of character creation.
struct CreateCharacterData {
  std::string itemId;
};
LV_JSON_STRUCT(CreateCharacterData, (), (itemId))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::CommunityCategoryData, Lumaville::PopularData, Lumaville::TrophyData,
               Lumaville::CreateCharacterData)
