#pragma once
// The notice and banner records: a notice of the notice board (NoticeData) and a banner of the master
// data (RawBannerData) with its display condition and dynamic label.
#include <cstdint>
#include <string>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "protocol/item_enums.hpp"

namespace Lumaville {

// A value record; its JSON names are capitalised ("Id", "StartAt", ..., "Link" for deepLink).
struct NoticeData {
  std::string id;
  lv::DateTimeOffset startAt;
  lv::DateTimeOffset endAt;
  std::string bannerPath;
  std::string deepLink;
  std::string imageUrl;
  std::string name;

  friend bool operator==(const NoticeData&, const NoticeData&) = default;
};
LV_JSON_STRUCT(NoticeData, (), (id, startAt, endAt, bannerPath, deepLink, imageUrl, name))
LV_JSON_RENAME(NoticeData, {"id", "Id"}, {"startAt", "StartAt"}, {"endAt", "EndAt"}, {"bannerPath", "BannerPath"},
               {"deepLink", "Link"}, {"imageUrl", "ImageUrl"}, {"name", "Name"})

struct RawBannerData {
  // None: always shown; CheckIapAvailable: while the store shows the product conditionKey;
  // CheckIapStepAvailable: while conditionKey is the current step of the store's first-step chain.
  enum class eDisplayCondition : std::int32_t { None = 0, CheckIapAvailable = 1, CheckIapStepAvailable = 2 };
  LV_JSON_NESTED_ENUM(eDisplayCondition, None, CheckIapAvailable, CheckIapStepAvailable)

  enum class eBannerDynamicLabelMethod : std::int32_t { None = 0, StoreGetInGameProductCost = 2, Localize = 3 };
  LV_JSON_NESTED_ENUM(eBannerDynamicLabelMethod, None, StoreGetInGameProductCost, Localize)

  // A value record: how a label over the banner is filled.
  struct DynamicLabelData {
    eBannerDynamicLabelMethod value = eBannerDynamicLabelMethod::None;
    std::int32_t fontSize = 0;
    std::string positions;
    std::string parameters;

    friend bool operator==(const DynamicLabelData&, const DynamicLabelData&) = default;
  };

  std::string id;
  std::string name;
  lv::DateTimeOffset startAt;
  lv::DateTimeOffset endAt;
  std::string link;
  std::string imageUrl;
  std::string bannerPath;
  std::string groupId;
  eDisplayCondition conditionMethod = eDisplayCondition::None;
  std::string conditionKey;
  ::Lumaville::Gender gender = ::Lumaville::Gender::all;
  DynamicLabelData bannerDynamicLabel;
};
LV_JSON_STRUCT(RawBannerData::DynamicLabelData, (), (value, fontSize, positions, parameters))
LV_JSON_STRUCT(RawBannerData, (),
               (id, name, startAt, endAt, link, imageUrl, bannerPath, groupId, conditionMethod, conditionKey, gender,
                bannerDynamicLabel))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::NoticeData, Lumaville::RawBannerData::DynamicLabelData, Lumaville::RawBannerData)
