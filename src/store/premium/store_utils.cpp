/*
 * Decides which packages a store page shows and turns them into sorted cards.
 * ConvertToStoreItemDisplayBulk drives the work: CheckProductDisplayCondition weighs each
 * product's special condition and purchase limit against the player's counts, and what is not
 * hidden becomes a StoreItemDisplayParameter, whose constructor calls back into the name and
 * original-price lookups here. Nothing is cached: each call reads the store data through StoreTown
 * and the counts through PlayerData again.
 */
#include "store/premium/store_utils.hpp"

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <string>

#include "base/format.hpp"
#include "core/extensions.hpp"
#include "core/time_utils.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/store_records.hpp"
#include "engine/debug.hpp"
#include "localization/localization_system.hpp"
#include "mail/noti_point_controller.hpp"
#include "store/premium/store_item_display_parameter.hpp"
#include "data/game_database.hpp"
#include "data/skill_effect_records.hpp"
#include "data/store_purchase_data_container.hpp"
#include "player/quest_records.hpp"
#include "player/player_data.hpp"
#include "store/store_town.hpp"
#include "work/effect_manager.hpp"

namespace Lumaville {

namespace {

// The player's skill log entry under the key is in force (EffectManager::HasKeyAndEffecting).
bool HasKeyAndEffecting(const std::string& key) {
  std::string skillId;
  return StoreTown::Effects().HasKeyAndEffecting(key, skillId);
}

// The special condition hides the package from the player now.
bool HiddenBySpecialCondition(const StorePurchaseDataContainer& store, const PackageConditionData& condition) {
  // The meaning of value depends on the condition: seconds, a skill key or another product's id.
  // The lookups below treat it as a product id for every type, but only the three conditions on
  // another product use their results.
  const std::string& other = condition.value;
  eStorePackageLimitBy otherBy;
  std::int32_t otherLimit = -1;
  const bool otherHasLimit = store.TryGetDisplayConditionByProductId(other, otherBy, otherLimit);
  const std::int32_t otherCount = StoreUtils::GetIapPurchasedPackageCount(other);
  // An unknown product counts as not ended.
  const bool otherEnded = store.MoonShopPackDict() && store.MoonShopPackDict()->Find(other) && store.IsPackageExpire(other);
  switch (condition.conditionType) {
    case ePackageSpecialCondition::NewPlayerOnly: {
      std::int64_t seconds = 0;
      const char* end = other.data() + other.size();
      // Text that is not wholly a number, such as "3600s", counts as 0, which hides the package as
      // soon as the creation time has passed; "3600" keeps it for one hour.
      if (std::from_chars(other.data(), end, seconds).ptr != end) seconds = 0;
      return TimeUtils::Now() > PlayerData::CreateTime + lv::TimeSpan::FromSeconds(static_cast<double>(seconds));
    }
    case ePackageSpecialCondition::WhileSkillNotActive:
      return HasKeyAndEffecting(other);
    case ePackageSpecialCondition::HasDepletedAvailablePurchase:
      // With a limit of 3 on the other product, 2 bought hides this package and 3 lets it pass;
      // another product without a limit does not hide it.
      return otherHasLimit && otherCount < otherLimit;
    case ePackageSpecialCondition::TargetExpiredWhileNotDepleted:
      // Passes only when the other product has ended with purchases left: with a limit of 3, 2
      // bought passes and 3 hides. Without a limit the comparison is against -1, which a count of
      // 0 already reaches, so the package stays hidden.
      return !otherEnded || otherCount >= (otherHasLimit ? otherLimit : -1);
    case ePackageSpecialCondition::TargetExpiredAndDepleted:
      // Passes once the other product has ended and its count has reached the limit: with a limit
      // of 3, 2 bought hides and 3 passes.
      return !otherEnded || !otherHasLimit || otherCount < otherLimit;
    case ePackageSpecialCondition::None:
      return false;
  }
  // Reached only for a value outside the enumerators above; such a condition hides nothing.
  return false;
}

}  // namespace

eStorePackageVisibility StoreUtils::CheckProductDisplayCondition(std::string_view productId, eStorePackageLimitBy& limitBy,
                                                                 std::int32_t& limitPurchase,
                                                                 std::int32_t& availablePurchase) {
  const std::int32_t count = GetIapPurchasedPackageCount(productId);
  const StorePurchaseDataContainer& store = StoreTown::Database().StorePurchaseContainer();
  availablePurchase = 0;
  if (!store.TryGetDisplayConditionByProductId(productId, limitBy, limitPurchase)) return eStorePackageVisibility::Hide;
  const PackageConditionData* condition = nullptr;
  if (store.TryGetSpecialConditionByProductId(productId, condition) && condition &&
      HiddenBySpecialCondition(store, *condition)) {
    return eStorePackageVisibility::Hide;
  }
  // Must come before the comparison below: no count is under -1, so an unlimited daily package
  // would end up blocked.
  if (limitPurchase == -1) return eStorePackageVisibility::Show;
  // A limit of 5 with 2 bought leaves 3; a count above the limit gives a negative number, which
  // GetLimitPurchaseText does not print.
  availablePurchase = limitPurchase - count;
  if (count < limitPurchase) return eStorePackageVisibility::Show;
  if (limitBy == eStorePackageLimitBy::User) return eStorePackageVisibility::Hide;
  if (limitBy == eStorePackageLimitBy::None) return eStorePackageVisibility::Show;
  // Every kind other than User and None ends here, so a limit kind added later is shown blocked by
  // default.
  return eStorePackageVisibility::RestrictByLimitPurchase;
}

namespace {

// The unit text of a limit kind: "unit_none", "unit_user", "unit_day", "unit_week", "unit_month".
std::string UnitText(eStorePackageLimitBy limitBy) {
  return LocalizationSystem::GetText(lv::Format("unit_{0}", limitBy.ToString()));
}

const std::vector<BaseReward>* RewardsOf(std::string_view packageId) {
  return StoreTown::Database().StorePurchaseContainer().GetPackRewards(packageId);
}

}  // namespace

std::vector<StoreItemDisplayParameter> StoreUtils::ConvertToStoreItemDisplayBulk(
    const std::vector<const InGameProductRawData*>& list) {
  std::vector<StoreItemDisplayParameter> cards;
  const StorePurchaseDataContainer& store = StoreTown::Database().StorePurchaseContainer();
  for (const InGameProductRawData* product : list) {
    if (product == nullptr) continue;
    const StorePackageData& package = product->package;
    eStorePackageLimitBy limitBy;
    std::int32_t limit = -1;
    std::int32_t available = 0;
    const eStorePackageVisibility visibility = CheckProductDisplayCondition(package.packId, limitBy, limit, available);
    if (visibility == eStorePackageVisibility::None || visibility == eStorePackageVisibility::Hide) continue;
    const PackageDynamicDisplayData* shown = store.GetDynamicDisplayData(package.packId);
    // A product without dynamic display data passes order 0, which the constructor turns into 999,
    // so it sorts behind those with a lower order.
    StoreItemDisplayParameter card(package.packId, shown != nullptr ? shown->order : 0, product->shopId, package.imageId,
                                   package.startAt);
    card.SetAvailability(visibility, limitBy, limit, available, package.allowMultiple, package.endAt);
    cards.push_back(std::move(card));
  }
  std::stable_sort(cards.begin(), cards.end(), [](const StoreItemDisplayParameter& a, const StoreItemDisplayParameter& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.startAt != b.startAt) return b.startAt < a.startAt;
    // Compares the enum's numeric values, so renumbering eStorePackageVisibility would change
    // which cards come first.
    return static_cast<std::int32_t>(a.visibility) > static_cast<std::int32_t>(b.visibility);
  });
  return cards;
}

std::string StoreUtils::GetProductItemName(std::string_view packId, std::string& packAmount, std::string& masterItemId) {
  // Cleared before packId is read, so packId must not be a view into either output string.
  packAmount.clear();
  masterItemId.clear();
  const std::vector<BaseReward>* rewards = RewardsOf(packId);
  if (rewards != nullptr && rewards->size() == 1) {
    packAmount = LongExtension::ToCurrencyFormat(rewards->front().amount);
    masterItemId = rewards->front().itemId;
  }
  return LocalizationSystem::GetStoreItemName(lv::Format(PackNameFormat, packId));
}

std::string StoreUtils::GetLimitPurchaseText(std::int32_t availableAmount, std::int32_t limitAmount,
                                             eStorePackageLimitBy limitBy, const lv::DateTimeOffset& endDate) {
  std::string text;
  const lv::TimeSpan left = endDate - TimeUtils::ClientNowOrOverride();
  // The bound is 90 * 24 = 2160 hours. A package that ended yesterday has a negative span and
  // passes the test too; one ending in 91 days gets no date.
  if (left <= lv::TimeSpan(DaysNumberToShowEndDate * 24, 0, 0)) {
    text += LocalizationSystem::GetTextFormat(PackEndFormat, TimeUtils::GetDurationText(left));
  }
  // The upper bound leaves out 999, the value for unlimited; 0 or less, as for a blocked package,
  // is left out as well.
  if (availableAmount >= 1 && availableAmount <= 998) {
    text += LocalizationSystem::GetTextFormat(PackLimitFormat, availableAmount, limitAmount, UnitText(limitBy));
  }
  return text;
}

std::string StoreUtils::GetAlertText(eStorePackageVisibility visibility, eStorePackageLimitBy limitBy) {
  if (visibility != eStorePackageVisibility::RestrictByLimitPurchase) return std::string();
  return LocalizationSystem::GetTextFormat("iap_package_limit_purchase", UnitText(limitBy));
}

std::int64_t StoreUtils::GetOriginalPricePack(std::string_view packageId, std::string_view currency) {
  const std::vector<BaseReward>* rewards = RewardsOf(packageId);
  if (rewards == nullptr) return 0;
  const ItemDataContainer& items = StoreTown::Database().ItemDataContainer();
  std::int64_t sum = 0;
  for (const BaseReward& reward : *rewards) {
    const std::shared_ptr<const RawItemData> item = items.GetItemDataByItemId(reward.itemId);
    if (item == nullptr) {
      lv::engine::Debug::LogError("skip calculating price for " + reward.itemId + " in " + std::string(packageId));
      continue;
    }
    // Ten pieces at 20 and one at 150 sum to 350. Items priced in another currency add nothing, so
    // a mixed pack gives only the part in the asked currency.
    if (item->masterItem.buy.CurrencyId() == currency) sum += reward.amount * item->masterItem.buy.amount;
  }
  return sum;
}

std::string StoreUtils::GetEndDatePack(std::string_view packageId) {
  const StorePackageData package = StoreTown::Database().StorePurchaseContainer().GetPackageData(packageId);
  return TimeUtils::GetDateTimeTextFull(package.endAt, false, true, false, " ");
}

std::string StoreUtils::GetItemMasterId(std::string_view productId) {
  const StorePurchaseDataContainer& store = StoreTown::Database().StorePurchaseContainer();
  if (!store.MoonShopPackDict() || store.MoonShopPackDict()->Find(productId) == nullptr) return std::string();
  const std::vector<BaseReward>* rewards = store.GetPackRewards(productId);
  return rewards != nullptr && rewards->size() == 1 ? rewards->front().itemId : std::string();
}

// Not a coroutine itself: it hands on the controller's task for the caller to await.
lv::engine::Task<bool> StoreUtils::RefreshBadge(NotiCategory category) {
  return StoreTown::NotiPoints().RefreshAndGetNotiStatusAysnc(category, false);
}

std::int32_t StoreUtils::GetIapPurchasedPackageCount(std::string_view productId) {
  const std::shared_ptr<PlayerRewardCount>& counts = PlayerData::RewardCount();
  if (!counts || !counts->PackageLimits) return 0;
  // Counts are stored under the limit key, not the product id, so products that share a key share
  // one count.
  const std::optional<std::string> key = StoreTown::Database().StorePurchaseContainer().GetLimitKey(productId);
  if (!key) return 0;
  const std::int32_t* count = counts->PackageLimits->Find(*key);
  return count ? *count : 0;
}

}  // namespace Lumaville
