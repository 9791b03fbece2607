#pragma once
// The amount text of a reward (BaseReward.GetAmountText). It lives beside the player's levels: the
// percent kinds show exp of the player's current level.
#include <string>

#include "data/base_reward.hpp"

namespace Lumaville {

// - JobXpPercent / BaseXpPercent: the exp of the player's current job / base level for the
//   fraction amount x BaseReward::ValueMultiplierMicro, always in the short currency format;
// - an Item whose record has a rent duration of at least 1 second: the long duration text of
//   rent duration x amount seconds;
// - anything else: amount in the short currency format when shortenAmount, else in the
//   whole-number currency format.
std::string GetAmountText(const BaseReward& reward, bool shortenAmount);

}  // namespace Lumaville
