/*
 * Chooses a sprite source from the kind of reward and leaves the loading itself to SpriteLoader.
 * The icon path serves several kinds, while the notice path needs an item record and hands a
 * finished text and sprite to NavigatorState. The two ask for item icons under different cache
 * kinds, Default and Notification, so atlas icons held for notices can be released without
 * touching the others.
 */
#include "content/reward_view.hpp"

#include <string>

#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_utils.hpp"
#include "data/reward_type.hpp"
#include "data/skill_effect_data_container.hpp"
#include "data/skill_effect_records.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

using LoadSpriteType = SpriteLoader::LoadSpriteType;

// The null check lets a skill without a record go through the normal lookup with an empty effect
// id. Whenever that lookup yields no sprite, the default effect icon is loaded instead.
SpriteLoader::Sprite SkillIcon(const BaseReward& reward) {
  const SkillMasterData* skill = GameDatabase::Instance().SkillEffectDataContainer().GetSkillData(reward.GetItemIdByType());
  const std::string effectId = skill ? skill->effectId : std::string();
  SpriteLoader::Sprite icon =
      SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::Effect128, "icon_" + effectId + "_128");
  if (icon) return icon;
  return SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::Effect128,
                                                 std::string(SpriteLoader::DefaultEffectIcon) + "_128");
}

}  // namespace

SpriteLoader::Sprite GetRewardIcon(const BaseReward& reward) {
  const RewardType kind{reward.RewardClassType()};
  if (kind == RewardType::Item) {
    const auto raw = reward.RawItemData();
    // Without a raw record the category goes in as nullopt, and LoadItemIcon then looks it up by
    // item id.
    return SpriteLoader::LoadItemIcon(reward.itemId, raw ? std::optional<CategoryData>(raw->CategoryData()) : std::nullopt,
                                      "", LoadSpriteType::Default);
  }
  if (kind == RewardType::Currency) return SpriteLoader::LoadCurrencyIcon(reward.itemId);
  if (kind == RewardType::VipPoint) return SpriteLoader::LoadUIIconAndMainSprite("icon_vip");
  if (kind == RewardType::BaseXp || kind == RewardType::BaseXpPercent) return SpriteLoader::LoadCurrencyIcon("exp");
  if (kind == RewardType::JobXp || kind == RewardType::JobXpPercent) return SpriteLoader::LoadCurrencyIcon("jobexp");
  if (kind == RewardType::Frame) {
    return SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::FrameIcon, "icon_" + reward.itemId);
  }
  if (kind == RewardType::Skill) return SkillIcon(reward);
  if (kind == RewardType::EventPointDetective2505) {
    return SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::Event, reward.itemId);
  }
  return nullptr;
}

void ShowRewardNotification(const BaseReward& reward) {
  // Zero passes this test and is shown as "x 0".
  if (reward.amount < 0) return;
  const auto raw = reward.RawItemData();
  if (!raw) return;
  SpriteLoader::Sprite icon =
      SpriteLoader::LoadItemIcon(reward.itemId, raw->CategoryData(), "", LoadSpriteType::Notification);
  std::string text = "<color=#" + ItemUtils::GetItemTierColorCode(raw->masterItem.tier).first + ">" +
                     LocalizationSystem::GetItemName(reward.itemId) + "</color> x " + std::to_string(reward.amount);
  // Appended without a space, so the localized string has to bring its own separator.
  if (reward.IsItemSendToMail()) text += LocalizationSystem::GetText("in_mailbox");
  NavigatorState::ShowNotificationReward(std::move(text), std::move(icon));
}

}  // namespace Lumaville
