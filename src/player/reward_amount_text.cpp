/*
 * Turns a reward into the text of its amount, choosing the format from the reward's kind. The two
 * percent kinds are resolved against the player's current level, so their text can change as the
 * player levels. A rented item's text is a duration, built by a helper that cannot overflow, and
 * other rewards are plain amounts.
 */
#include "player/reward_amount_text.hpp"

#include <limits>

#include "base/time_span.hpp"
#include "core/extensions.hpp"
#include "core/time_utils.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/reward_type.hpp"
#include "player/player_data.hpp"

namespace Lumaville {

namespace {

// rentSeconds x amount seconds; a product past the range of a duration is held at its largest.
lv::TimeSpan RentDuration(std::int64_t rentSeconds, std::int64_t amount) {
  constexpr std::int64_t maxSeconds = std::numeric_limits<std::int64_t>::max() / lv::TimeSpan::TicksPerSecond;
  std::int64_t seconds = 0;
  // On overflow the built-in leaves a wrapped value in seconds, so the sign of the capped result
  // is taken from the two factors instead. The range tests keep the later multiplication into
  // ticks from overflowing.
  if (__builtin_mul_overflow(rentSeconds, amount, &seconds) || seconds > maxSeconds || seconds < -maxSeconds) {
    return (rentSeconds < 0) != (amount < 0) ? lv::TimeSpan::FromTicks(-maxSeconds * lv::TimeSpan::TicksPerSecond)
                                             : lv::TimeSpan::FromTicks(maxSeconds * lv::TimeSpan::TicksPerSecond);
  }
  return lv::TimeSpan::FromTicks(seconds * lv::TimeSpan::TicksPerSecond);
}

}  // namespace

std::string GetAmountText(const BaseReward& reward, bool shortenAmount) {
  const RewardType kind{reward.RewardClassType()};
  const float fraction = static_cast<float>(reward.amount) * BaseReward::ValueMultiplierMicro;
  if (kind == RewardType::JobXpPercent) {
    return LongExtension::ToShortCurrencyFormat(PlayerData::LevelAndExp.GetCurrentLevelJobExpByPercent(fraction));
  }
  if (kind == RewardType::BaseXpPercent) {
    return LongExtension::ToShortCurrencyFormat(PlayerData::LevelAndExp.GetCurrentLevelBaseExpByPercent(fraction));
  }
  if (kind == RewardType::Item) {
    const auto raw = reward.RawItemData();
    // An item without a record, or with a rent below 1 second, falls through to the plain amount
    // below. A rent of 86400 and an amount of 3 give the text of 259200 seconds.
    if (raw && raw->masterItem.rentDurationSeconds >= 1) {
      return TimeUtils::GetDurationText(RentDuration(raw->masterItem.rentDurationSeconds, reward.amount), false);
    }
  }
  return shortenAmount ? LongExtension::ToShortCurrencyFormat(reward.amount)
                       : LongExtension::ToCurrencyFormat(reward.amount);
}

}  // namespace Lumaville
