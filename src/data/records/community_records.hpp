#pragma once
// The community and profile records: a community list's category, a popularity step, a trophy and
// a starting item of character creation.
#include <cstdint>
#include <functional>
#include <string>

#include "base/json/json.hpp"
#include "data/records/shared_enums.hpp"

namespace Lumaville {

struct CommunityCategoryData {
  CommunityCategory communityCategory = CommunityCategory::none;
  CommunitySubtype communitySubtype = CommunitySubtype::unidentified;
};
LV_JSON_STRUCT(CommunityCategoryData, (), (communityCategory, communitySubtype))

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
