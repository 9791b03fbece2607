/*
 * Simulates stamina between server records with two independent coroutine loops, one for the
 * default regeneration and one for the onsen or bed bonus. Init stores a record and starts the
 * default loop, which first credits the time passed since the record and then adds a point per
 * interval. Both loops change the amount through ApplyStamina, which clamps it and raises
 * OnUpdate. Each loop has its own cancellation source, and restarting a loop cancels its
 * predecessor.
 */
#include "player/stamina.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/config.hpp"
#include "core/time_utils.hpp"
#include "data/skill_effect_records.hpp"
#include "engine/debug.hpp"
#include "player/player_data_updater.hpp"
#include "player/setting_store.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

// The cast drops fractions, so a span under one millisecond becomes 0, which the loops treat as
// not set.
std::int64_t WholeMilliseconds(const lv::TimeSpan& span) { return static_cast<std::int64_t>(span.TotalMilliseconds()); }

std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

Stamina::Stamina(IntervalSource intervals) : intervals_(std::move(intervals)) {}

// Both coroutines work on this object's members, so they are cancelled before the members go away.
Stamina::~Stamina() {
  EndSimulateStaminaRegen();
  EndSimulateStaminaRegenBonus();
}

Stamina::Intervals Stamina::ReadIntervals() const {
  if (intervals_) return intervals_();
  return Intervals{Config::StaminaRegenDuration(), Config::OnsenRegenDuration(), Config::OnsenVipRegenDuration(),
                   Config::BedRegenDuration()};
}

std::int64_t Stamina::DefaultRegenInterval() const { return WholeMilliseconds(ReadIntervals().staminaRegen); }

void Stamina::Init(const PlayerStaminInfo& info) {
  // The record's capacity and the stamina cap of the local player's skills.
  StaminaCapacity = info.Capacity + Data::PlayerDataUpdater::EffectValueInt(SkillAndEffect::RawEffectValueType::StaminaCap);
  CurrentStaminaAmount = info.Stamina;
  lastTimestaminaUpdated = info.UpdatedAt;
  // Comes last because the simulation reads the capacity, amount and update time set above.
  StartSimulateStaminaRegen();
}

void Stamina::ApplyStamina(std::int32_t addition) {
  // The sum is made in 64 bits so that it cannot overflow. With capacity 100, 95 + 10 gives 100
  // and 3 - 5 gives 0. The upper bound is kept at 0 or more because std::clamp needs its bounds in
  // order.
  const std::int64_t next = static_cast<std::int64_t>(CurrentStaminaAmount) + addition;
  CurrentStaminaAmount = ClampToInt32(std::clamp<std::int64_t>(next, 0, std::max<std::int32_t>(StaminaCapacity, 0)));
  OnUpdate.Invoke(CurrentStaminaAmount, StaminaCapacity);
}

// Compares without taking anything; the caller still has to apply the cost.
bool Stamina::CheckCanConsumeStamina(std::int32_t amountConsume, bool isShowErrorPopup) {
  const bool enough = CurrentStaminaAmount >= amountConsume;
  if (!enough && isShowErrorPopup) {
    NavigatorState::ShowNotification(LocalizationSystem::GetText("data_stamina_error"), true, true);
  }
  return enough;
}

void Stamina::StartSimulateStaminaRegen() {
  EndSimulateStaminaRegen();
  cancelDefaultRegenTask.emplace();
  SimulateDefaultRegen(cancelDefaultRegenTask->Token()).Forget();
}

void Stamina::EndSimulateStaminaRegen() {
  if (cancelDefaultRegenTask) {
    cancelDefaultRegenTask->Cancel();
    cancelDefaultRegenTask.reset();
  }
}

lv::engine::Task<void> Stamina::SimulateDefaultRegen(lv::engine::CancellationToken token) {
  if (CurrentStaminaAmount >= StaminaCapacity) {
    // Adding 0 trims an amount above the capacity and still raises OnUpdate for the listeners.
    ApplyStamina(0);
    OnStaminaFullNoticeCancelled.Invoke();
    co_return;
  }
  std::int64_t interval = DefaultRegenInterval();
  if (interval <= 0) {
    // The server configuration has not been read: show what is known and regenerate nothing.
    lv::engine::Debug::LogWarning("The stamina regeneration interval is not set; stamina does not regenerate");
    ApplyStamina(collectiveStaminaRegenBonus);
    co_return;
  }
  // An update time in the future counts as now: regeneration never takes points away.
  const double elapsed = std::max(0.0, (TimeUtils::Now() - lastTimestaminaUpdated).TotalMilliseconds());
  const double intervalMs = static_cast<double>(interval);
  // With an interval of 300000 ms and 750000 ms elapsed, 2 points are gained, the remainder is
  // 150000 and the first wait is 150000. The cap of 4.0e9 keeps the cast to an integer defined for
  // a huge elapsed time.
  const std::int64_t gained = static_cast<std::int64_t>(std::min(elapsed / intervalMs, 4.0e9));
  const std::int64_t remainder = static_cast<std::int64_t>(std::fmod(elapsed, intervalMs));
  std::int64_t wait = interval - remainder;
  ApplyStamina(ClampToInt32(gained + collectiveStaminaRegenBonus));
  if (CurrentStaminaAmount >= StaminaCapacity) co_return;
  SendNotiStamina(wait);
  // The first round waits for the rest of the interval already begun, later rounds for a full one,
  // read anew each time. The loop ends at capacity, so spending stamina after that needs a new
  // start.
  while (CurrentStaminaAmount < StaminaCapacity) {
    co_await lv::engine::Delay(wait, true, token);
    ApplyStamina(DefaultRegenPoint);
    interval = DefaultRegenInterval();
    if (interval <= 0) {
      lv::engine::Debug::LogWarning("The stamina regeneration interval is not set; stamina does not regenerate");
      co_return;
    }
    wait = interval;
  }
}

void Stamina::SetOnsenInterval(bool isVip) {
  const Intervals intervals = ReadIntervals();
  // Stored at the time of the call, while the bed interval is read in each round. Call this before
  // starting the onsen bonus: with the initial 0 that loop ends at once with a warning.
  onsenRegenInterval = WholeMilliseconds(isVip ? intervals.onsenVipRegen : intervals.onsenRegen);
}

void Stamina::StartSimulateStaminaRegenOnsenBonus() { StartBonus(true); }
void Stamina::StartSimulateStaminaRegenBedBonus() { StartBonus(false); }

void Stamina::StartBonus(bool isOnsen) {
  // Onsen and bed share one cancellation source, so starting either bonus ends the other.
  EndSimulateStaminaRegenBonus();
  cancelRegenTask.emplace();
  SimulateBonusRegen(isOnsen, cancelRegenTask->Token()).Forget();
}

void Stamina::EndSimulateStaminaRegenBonus() {
  if (cancelRegenTask) {
    cancelRegenTask->Cancel();
    cancelRegenTask.reset();
  }
}

lv::engine::Task<void> Stamina::SimulateBonusRegen(bool isOnsen, lv::engine::CancellationToken token) {
  while (CurrentStaminaAmount < StaminaCapacity) {
    const std::int64_t interval = isOnsen ? onsenRegenInterval : WholeMilliseconds(ReadIntervals().bedRegen);
    if (interval <= 0) {
      lv::engine::Debug::LogWarning("The stamina bonus interval is not set; the bonus does not regenerate");
      co_return;
    }
    co_await lv::engine::Delay(interval, true, token);
    ApplyStamina(isOnsen ? OnsenRegenPoint : BedRegenPoint);
    // Counts the bonus rounds, each worth one point, so that SimulateDefaultRegen can add them to
    // the amount of a later record. The count lasts until ResetCollectiveStaminaRegenBonus.
    ++collectiveStaminaRegenBonus;
  }
}

void Stamina::SendNotiStamina(std::int64_t intervalMs) {
  if (!SettingStore::Data().staminaFull) return;
  const std::int64_t regen = DefaultRegenInterval();
  if (regen <= 0) return;
  // The wait passed in already covers one point, hence the - 1. At 7 of 10 with a wait of 150000
  // and an interval of 300000, 2 more points are missing, the total is 750000 ms and the notice is
  // due in 750 seconds.
  const std::int64_t missing = static_cast<std::int64_t>(StaminaCapacity) - CurrentStaminaAmount - 1;
  const std::int64_t total = intervalMs + regen * std::max<std::int64_t>(missing, 0);
  if (total < MinimumTime) return;
  const float seconds = static_cast<float>(total) * 0.001f;
  OnStaminaFullNoticeDue.Invoke(ClampToInt32(static_cast<std::int64_t>(seconds)));
}

}  // namespace Lumaville
