/*
 * Works out an auction's state and price from the clock on each call, with nothing cached: the
 * sale window, the daily resets passed since ResetAt, and the discounted price that follows from
 * them.
 */
#include "data/store_records.hpp"

#include <cmath>

#include "core/config.hpp"
#include "core/time_utils.hpp"

LV_JSON_INSTANTIATE(Lumaville::BaseShopItemData, Lumaville::ShopDayData, Lumaville::ShopTagData,
                    Lumaville::ShopItemData, Lumaville::ExchangeItemData, Lumaville::ShopData,
                    Lumaville::AuctionRawData, Lumaville::StorePackageData, Lumaville::InGameProductRawData,
                    Lumaville::StoreProductRawData,
                    Lumaville::AuctionRawData::AuctionRecordsData)

namespace Lumaville {

bool AuctionRawData::IsSelling() const { return TimeUtils::IsNowInRange(StartAt, EndAt); }

bool AuctionRawData::IsReset() const { return TimeUtils::IsTimePassed(ResetAt, TimeUtils::ClientNowOrOverride()); }

std::int32_t AuctionRawData::GetTotalOccurrences() const {
  if (!IsReset()) return 0;
  return TimeUtils::CountTimesPassed(ResetAt, GetAuctionResetHour());
}

std::int64_t AuctionRawData::GetCurrentCost() const {
  float cost = static_cast<float>(AuctionStartCost.Amount);
  const std::int32_t resets = GetTotalOccurrences();
  const float keep = 1.0f - DiscountPerDay;
  // A start price of 1000 with DiscountPerDay 0.25 goes to 750 and 562.5 after two resets, and 562
  // is returned. A price of zero ends the loop early, as further discounts leave it zero.
  for (std::int32_t i = 0; i < resets && cost != 0.0f; ++i) cost = cost * keep;
  // Converting infinity or NaN to an integer is undefined, so such a price becomes 0.
  if (!std::isfinite(cost)) return 0;
  return static_cast<std::int64_t>(std::trunc(cost));
}

std::int32_t AuctionRawData::GetAuctionResetHour() { return Config::AuctionResetHour(); }

}  // namespace Lumaville
