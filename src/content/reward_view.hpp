#pragma once
// What a reward shows through the sprite loaders: its icon (BaseReward.GetRewardIcon) and the
// reward notice of an item reward (BaseReward.ShowRewardNotification).
#include "content/sprite_loader.hpp"
#include "data/base_reward.hpp"

namespace Lumaville {

// The icon by kind: an Item's icon (with its category), a Currency's icon named by the key,
// "icon_vip" of the UI atlas for VipPoint, the currency icons "exp" and "jobexp" for the exp kinds,
// "icon_" + key of the FrameIcon atlas for a Frame, "icon_" + the skill's effect id + "_128" of the
// Effect128 atlas for a Skill ("icon_effect000_128" when that sprite is missing), the sprite named
// by the key in the Event atlas for EventPointDetective2505; none for any other kind.
SpriteLoader::Sprite GetRewardIcon(const BaseReward& reward);

// The reward notice of an item reward: the item's notification icon and
// "<color=#{0}>{1}</color> x {2}{3}" ({0} the border colour code of the item's tier, {1} its
// localized name, {2} the amount, {3} the "in_mailbox" text when the reward went to the mailbox).
// Nothing for a negative amount or a key that is not a known item.
void ShowRewardNotification(const BaseReward& reward);

}  // namespace Lumaville
