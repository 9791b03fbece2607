#include "store/premium/store_utils.hpp"

#include <charconv>
#include <string>

#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/skill_effect_records.hpp"
#include "data/store_purchase_data_container.hpp"
#include "event/reward_manager.hpp"
#include "player/player_data.hpp"
#include "work/effect_manager.hpp"

namespace Lumaville {

namespace {

// An active skill of that id, or one whose effect has that id.
bool HasKeyAndEffecting(const std::string& key) {
  const EffectManager& effects = EffectManager::Instance();
  for (const std::string& skillId : effects.ActiveList()) {
    if (skillId == key) return true;
    const SkillMasterData* skill = nullptr;
    const EffectMasterData* effect = nullptr;
    if (effects.TryGetActiveSkillAndEffectData(skillId, skill, effect) && effect && effect->id == key) return true;
  }
  return false;
}

// The special condition hides the package from the player now.
bool HiddenBySpecialCondition(const StorePurchaseDataContainer& store, const PackageConditionData& condition) {
  const std::string& other = condition.value;
  eStorePackageLimitBy otherBy;
  std::int32_t otherLimit = -1;
  const bool otherHasLimit = store.TryGetDisplayConditionByProductId(other, otherBy, otherLimit);
  const std::int32_t otherCount = RewardManager::GetIapPurchasedPackageCount(other);
  // An unknown product counts as not ended.
  const bool otherEnded = store.MoonShopPackDict() && store.MoonShopPackDict()->Find(other) && store.IsPackageExpire(other);
  switch (condition.conditionType) {
    case ePackageSpecialCondition::NewPlayerOnly: {
      std::int64_t seconds = 0;
      const char* end = other.data() + other.size();
      if (std::from_chars(other.data(), end, seconds).ptr != end) seconds = 0;
      return TimeUtils::Now() > PlayerData::CreateTime + lv::TimeSpan::FromSeconds(static_cast<double>(seconds));
    }
    case ePackageSpecialCondition::WhileSkillNotActive:
      return HasKeyAndEffecting(other);
    case ePackageSpecialCondition::HasDepletedAvailablePurchase:
      return otherHasLimit && otherCount < otherLimit;
    case ePackageSpecialCondition::TargetExpiredWhileNotDepleted:
      return !otherEnded || otherCount >= (otherHasLimit ? otherLimit : -1);
    case ePackageSpecialCondition::TargetExpiredAndDepleted:
      return !otherEnded || !otherHasLimit || otherCount < otherLimit;
    case ePackageSpecialCondition::None:
      return false;
  }
  return false;
}

}  // namespace

eStorePackageVisibility StoreUtils::CheckProductDisplayCondition(std::string_view productId, eStorePackageLimitBy& limitBy,
                                                                 std::int32_t& limitPurchase,
                                                                 std::int32_t& availablePurchase) {
  const std::int32_t count = RewardManager::GetIapPurchasedPackageCount(productId);
  const StorePurchaseDataContainer& store = GameDatabase::Instance().StorePurchaseContainer();
  availablePurchase = 0;
  if (!store.TryGetDisplayConditionByProductId(productId, limitBy, limitPurchase)) return eStorePackageVisibility::Hide;
  const PackageConditionData* condition = nullptr;
  if (store.TryGetSpecialConditionByProductId(productId, condition) && condition &&
      HiddenBySpecialCondition(store, *condition)) {
    return eStorePackageVisibility::Hide;
  }
  if (limitPurchase == -1) return eStorePackageVisibility::Show;
  availablePurchase = limitPurchase - count;
  if (count < limitPurchase) return eStorePackageVisibility::Show;
  if (limitBy == eStorePackageLimitBy::User) return eStorePackageVisibility::Hide;
  if (limitBy == eStorePackageLimitBy::None) return eStorePackageVisibility::Show;
  return eStorePackageVisibility::RestrictByLimitPurchase;
}

}  // namespace Lumaville
