#pragma once
// StoreUtils: whether the store shows a package card, shows it blocked by its limit, or hides it,
// and the card records of a store page with their texts and prices.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"
#include "engine/tasks.hpp"

#include "data/records/shop_records.hpp"
#include "protocol/shared_enums.hpp"

namespace Lumaville {

struct InGameProductRawData;
class StoreItemDisplayParameter;

class StoreUtils {
 public:
  StoreUtils() = delete;

  // The display rule of a package, in order: a product without an enabled package is hidden (limit
  // None, -1); its special condition may hide it (NewPlayerOnly: value seconds after the account's
  // creation; WhileSkillNotActive: the skill or effect of the value active; the three conditions
  // on another product's limit and sale end); no limit (-1) shows it; purchases left show it; at the
  // limit a "user" package is hidden, a "none" one shown, a "day", "week" or "month" one
  // RestrictByLimitPurchase. availablePurchase is the limit less the purchases counted (0 when the
  // rule ended before counting).
  static eStorePackageVisibility CheckProductDisplayCondition(std::string_view productId, eStorePackageLimitBy& limitBy,
                                                              std::int32_t& limitPurchase,
                                                              std::int32_t& availablePurchase);

  // How many times the store package has been bought in its period: the count of the player's
  // PlayerRewardCount::PackageLimits under the package's limit key; 0 without counts, for a product
  // the store data lacks or a key without a count.
  static std::int32_t GetIapPurchasedPackageCount(std::string_view productId);

  static constexpr std::string_view PackNameFormat = "{0}_name";
  static constexpr std::string_view PackLimitFormat = "iap_available_purchase";
  static constexpr std::string_view PackEndFormat = "iap_available_until";
  static constexpr std::int32_t DaysNumberToShowEndDate = 90;

  // The cards of the products not hidden, sorted: order ascending (0 counts as 999), then the
  // newest start first, then shown before blocked; ties keep the list's order.
  static std::vector<StoreItemDisplayParameter> ConvertToStoreItemDisplayBulk(
      const std::vector<const InGameProductRawData*>& list);
  // The card title ("{0}_name" of the Store table); for a package of exactly one reward also that
  // reward's amount text and item id, else both "".
  static std::string GetProductItemName(std::string_view packId, std::string& packAmount, std::string& masterItemId);
  // The end-date part ("iap_available_until" with the time left) when the end is at most 90 days
  // away or passed, then the purchases part ("iap_available_purchase" with the purchases left, the
  // limit and the unit "unit_<limitBy>") when 1 to 998 are left.
  static std::string GetLimitPurchaseText(std::int32_t availableAmount, std::int32_t limitAmount,
                                          eStorePackageLimitBy limitBy, const lv::DateTimeOffset& endDate);
  // A blocked card's alert ("iap_package_limit_purchase" with the unit); "" otherwise.
  static std::string GetAlertText(eStorePackageVisibility visibility, eStorePackageLimitBy limitBy);
  // The sum of the rewards' items at their buy price in that currency (a currency id such as
  // "currency02"); an unknown item is skipped and logged; 0 for an unknown package.
  static std::int64_t GetOriginalPricePack(std::string_view packageId, std::string_view currency);
  // The package's end as full date-time text.
  static std::string GetEndDatePack(std::string_view packageId);
  // The item id of an in-game product's single reward, else "".
  static std::string GetItemMasterId(std::string_view productId);
  // The store's badge category evaluated again and pushed to its badges (no status kept).
  static lv::engine::Task<bool> RefreshBadge(NotiCategory category);
};

}  // namespace Lumaville
