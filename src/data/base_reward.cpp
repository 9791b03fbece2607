/*
 * Works out a reward's kind from its key and uses it to pick display names and the claimed-skill
 * notice. GetItemName classifies through RewardClassType, which keeps the kind in the object.
 * ShowClaimSkillNoti reads only that kept kind, so one of those two must have run first for a
 * notice to appear.
 */
#include "data/base_reward.hpp"

#include "data/base_reward_class_extension.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/reward_type.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"

LV_JSON_INSTANTIATE(Lumaville::BaseReward)

namespace Lumaville {

namespace {

// The title of a skill: the skill-effect text of skillId + "_Name".
std::string SkillTitle(const std::string& skillId) {
  return LocalizationSystem::GetSkillEffectTitleAndDescription(skillId + "_Name");
}

}  // namespace

std::uint32_t BaseReward::RewardClassType() const {
  // The cache is not tied to itemId: assigning a new key after a nonzero kind is stored keeps the
  // old kind.
  if (rewardClassType_ == 0) rewardClassType_ = RewardType::GetRewardTypeByKey(itemId);
  return rewardClassType_;
}

std::shared_ptr<const ::Lumaville::RawItemData> BaseReward::RawItemData() const {
  return GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId(itemId);
}

std::string BaseReward::GetItemName() const {
  const RewardType kind{RewardClassType()};
  if (kind == RewardType::Item) return LocalizationSystem::GetItemName(itemId);
  if (kind == RewardType::BaseXp || kind == RewardType::BaseXpPercent) {
    return LocalizationSystem::GetText("character_data_info_exp");
  }
  if (kind == RewardType::JobXp || kind == RewardType::JobXpPercent) {
    return LocalizationSystem::GetText("data_char_jobexp");
  }
  std::string skillId;
  // Reached by every kind not handled above; a skill without an id falls through to the plain text
  // of its key.
  if (BaseRewardClassExtension::TryGetSkillId(*this, skillId)) return SkillTitle(skillId);
  return LocalizationSystem::GetText(itemId);
}

std::string BaseReward::GetItemIdByType() const {
  std::string skillId;
  return BaseRewardClassExtension::TryGetSkillId(*this, skillId) ? skillId : itemId;
}

bool BaseReward::IsEqual(const BaseReward& baseReward) const {
  // Class names count even though the kind ignores them: ("item", "a", 1) and ("currency", "a", 1)
  // differ.
  return rewardClass == baseReward.rewardClass && itemId == baseReward.itemId && amount == baseReward.amount;
}

void BaseReward::ShowClaimSkillNoti() const {
  if (RewardType{rewardClassType_} != RewardType::Skill) return;
  // Without a skill id, GetItemIdByType gives itemId, so the title looked up is itemId + "_Name".
  NavigatorState::ShowNotification(LocalizationSystem::GetTextFormat("noti_get_skill", SkillTitle(GetItemIdByType())),
                                   true, true);
}

}  // namespace Lumaville
