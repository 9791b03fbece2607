#pragma once
// The shop and store records as the master data gives them: shops with sold items and exchange
// offers, auction prototypes, and the store's products with their packages.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "data/base_reward.hpp"
#include "data/item/craft_data.hpp"
#include "data/item/master_item_data.hpp"
#include "protocol/item_enums.hpp"
#include "protocol/shared_enums.hpp"
#include "data/records/shop_records.hpp"

namespace Lumaville {

// On which weekdays an item is sold.
struct ShopDayData {
  bool monday = false;
  bool tuesday = false;
  bool wednesday = false;
  bool thursday = false;
  bool friday = false;
  bool saturday = false;
  bool sunday = false;
};
LV_JSON_STRUCT(ShopDayData, (), (monday, tuesday, wednesday, thursday, friday, saturday, sunday))

struct ShopTagData {
  bool hot = false;
  bool new_ = false;
  bool sale = false;
};
LV_JSON_STRUCT(ShopTagData, (), (hot, new_, sale))
LV_JSON_RENAME(ShopTagData, {"new_", "new"})

// An item a shop sells for game currency.
struct ShopItemData : BaseShopItemData {
  std::optional<ShopDayData> day;  // none: sold on no weekday
  std::optional<ShopTagData> tag;
};
LV_JSON_STRUCT(ShopItemData, (BaseShopItemData), (day, tag))

// One exchange offer of an exchange shop: the sold entry and the recipe it is exchanged by.
struct ExchangeItemData : CommonCraftData {
  std::int32_t exchangeId = 0;  // the number of the offer among the offers for one item
  // The effect the offer carries (never acted on).
  const std::string& exchangeEffectId() const { return effectId; }
};
LV_JSON_STRUCT(ExchangeItemData, (CommonCraftData), (exchangeId))

// One NPC shop.
struct ShopData {
  std::string description;
  std::optional<std::vector<ExchangeItemData>> exchange;
  std::optional<std::vector<ShopItemData>> items;
  std::string name;
  std::string npcId;  // the NPC that offers the shop
  lv::DateTimeOffset startAt;
  lv::DateTimeOffset endAt;
  // Set by the shop container, not read from JSON: the shop's key in the document and its type.
  std::string ShopId;
  ShopType ShopIdType = ShopType::None;

  // A copy of the record (the copy's lists are copies of the stored ones).
  ShopData Clone() const { return *this; }
};
LV_JSON_STRUCT(ShopData, (), (description, exchange, items, name, npcId, startAt, endAt))

// One auction prototype.
struct AuctionRawData {
  Auction::AuctionStartCost AuctionStartCost;  // the start price
  lv::DateTimeOffset EndAt;                    // end of the sale (included)
  lv::DateTimeOffset StartAt;                  // start of the sale (included)
  lv::DateTimeOffset ResetAt;                  // start of the price fall
  std::int32_t Amount = 0;                     // total stock, for all players together
  std::string ItemId;                          // the item sold, one unit per purchase
  std::string AuctionId;
  float DiscountPerDay = 0.0f;  // fraction of the price lost at each daily reset
  std::int32_t LimitCount = 0;  // units one player may buy

  // StartAt <= now <= EndAt (the client time at UTC+7).
  bool IsSelling() const;
  // ResetAt <= now.
  bool IsReset() const;
  // The daily resets passed: 0 before ResetAt, else TimeUtils::CountTimesPassed(ResetAt, the reset
  // hour).
  std::int32_t GetTotalOccurrences() const;
  // The start amount times (1 - DiscountPerDay) once per reset passed, in single precision, cut to
  // a whole number.
  std::int64_t GetCurrentCost() const;
  // The hour of the configuration's auctionReset (Config::AuctionResetHour: 20 without one).
  static std::int32_t GetAuctionResetHour();

  // The sales so far ("SystemActivities", "AuctionRecords", no owner): auction id -> the buyer's user
  // id once per unit sold.
  struct AuctionRecordsData {
    std::optional<lv::OrderedMap<std::string, std::vector<std::string>>> Records;  // JSON "records"
  };
};
LV_JSON_STRUCT(AuctionRawData, (),
               (AuctionStartCost, EndAt, StartAt, ResetAt, Amount, ItemId, AuctionId, DiscountPerDay, LimitCount))
LV_JSON_RENAME(AuctionRawData, {"AuctionStartCost", "cost"}, {"EndAt", "endAt"}, {"StartAt", "startAt"},
               {"ResetAt", "resetAt"}, {"Amount", "amount"}, {"ItemId", "itemId"}, {"AuctionId", "auctionId"},
               {"DiscountPerDay", "discountPerDay"}, {"LimitCount", "limitCount"})

LV_JSON_STRUCT(AuctionRawData::AuctionRecordsData, (), (Records))
LV_JSON_RENAME(AuctionRawData::AuctionRecordsData, {"Records", "records"})

namespace Auction {
using AuctionRawData = ::Lumaville::AuctionRawData;
using AuctionRecordsData = ::Lumaville::AuctionRawData::AuctionRecordsData;
}  // namespace Auction

// A store package. The empty record (nothing found) has empty texts, no rewards, zero numbers,
// false flags and the empty dates.
struct StorePackageData {
  std::string packId;
  bool enabled = false;
  std::string name;
  std::string description;
  Gender gender = Gender::all;
  std::string imageId;
  std::string limitBy;  // a text of eStorePackageLimitBy
  std::string limitKey;
  std::int32_t limitCount = 0;
  std::optional<std::vector<BaseReward>> rewards;
  bool allowMultiple = false;
  lv::DateTimeOffset startAt;
  lv::DateTimeOffset endAt;

  eStorePackageLimitBy LimitBy() const { return eStorePackageLimitBy(limitBy); }
};
LV_JSON_STRUCT(StorePackageData, (),
               (packId, enabled, name, description, gender, imageId, limitBy, limitKey, limitCount, rewards,
                allowMultiple, startAt, endAt))

// One store package sold for game currency.
struct InGameProductRawData {
  std::string name;
  std::string shopId;  // the store shop that lists it
  StorePackageData package;
  CostData cost;
};
LV_JSON_STRUCT(InGameProductRawData, (), (name, shopId, package, cost))

// One store package sold through the in-app store, whose price the store gives (ProductId: the key
// it is listed under).
struct StoreProductRawData {
  std::string ProductId;
  std::string name;
  std::string shopId;  // the store shop that lists it
  StorePackageData package;
};
LV_JSON_STRUCT(StoreProductRawData, (), (name, shopId, package))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::ShopDayData, Lumaville::ShopTagData, Lumaville::ShopItemData,
               Lumaville::ExchangeItemData, Lumaville::ShopData, Lumaville::AuctionRawData, Lumaville::StorePackageData,
               Lumaville::InGameProductRawData, Lumaville::StoreProductRawData,
               Lumaville::AuctionRawData::AuctionRecordsData)
