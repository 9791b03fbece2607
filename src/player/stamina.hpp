#pragma once
// Stamina: the local model of the player's stamina between server updates. It regenerates one
// point per configured interval (faster in the onsen or a bed) and tells when the phone notice of
// full stamina is due, so that the local notices can schedule it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "base/date_time.hpp"
#include "base/event.hpp"
#include "base/time_span.hpp"
#include "engine/tasks.hpp"
#include "player/player_records.hpp"

namespace Lumaville {

class Stamina {
 public:
  static constexpr std::int32_t MinimumTime = 60000;
  static constexpr std::int32_t DefaultRegenPoint = 1;
  static constexpr std::int32_t OnsenRegenPoint = 1;
  static constexpr std::int32_t BedRegenPoint = 1;

  // The regeneration durations of the server configuration (zero before it is read).
  struct Intervals {
    lv::TimeSpan staminaRegen;
    lv::TimeSpan onsenRegen;
    lv::TimeSpan onsenVipRegen;
    lv::TimeSpan bedRegen;
  };
  using IntervalSource = std::function<Intervals()>;

  // Without a source, the durations of Config, read each time they are needed.
  explicit Stamina(IntervalSource intervals = {});
  ~Stamina();
  Stamina(const Stamina&) = delete;
  Stamina& operator=(const Stamina&) = delete;

  // Raised by every ApplyStamina with (amount, capacity).
  lv::Event<std::int32_t, std::int32_t> OnUpdate;
  // The one-time stamina notice (local notice 1002) is due after the seconds; it replaces a pending
  // one. Raised only while the player's "staminaFull" setting is on; the local notices subscribe.
  lv::Event<std::int32_t> OnStaminaFullNoticeDue;
  // Stamina is full: a pending stamina notice is withdrawn.
  lv::Event<> OnStaminaFullNoticeCancelled;

  std::int32_t StaminaCapacity = 0;
  std::int32_t CurrentStaminaAmount = 0;

  // Takes the record's values and restarts the default regeneration from them.
  void Init(const PlayerStaminInfo& info);
  // Adds (or takes) points, clamped to 0..capacity; raises OnUpdate.
  void ApplyStamina(std::int32_t addition);
  // False when the amount is more than the current stamina; with isShowErrorPopup the navigator then
  // shows the stackable system-channel notice of "data_stamina_error".
  bool CheckCanConsumeStamina(std::int32_t amountConsume, bool isShowErrorPopup);
  void StartSimulateStaminaRegen();
  void EndSimulateStaminaRegen();
  void SetOnsenInterval(bool isVip);
  void StartSimulateStaminaRegenOnsenBonus();
  void StartSimulateStaminaRegenBedBonus();
  void EndSimulateStaminaRegenBonus();
  void ResetCollectiveStaminaRegenBonus() { collectiveStaminaRegenBonus = 0; }
  // Raises OnStaminaFullNoticeDue when the "staminaFull" setting is on and full is at least a
  // minute away.
  void SendNotiStamina(std::int64_t intervalMs);

  std::int32_t CollectiveStaminaRegenBonus() const { return collectiveStaminaRegenBonus; }
  bool IsDefaultRegenRunning() const { return cancelDefaultRegenTask.has_value(); }

 private:
  Intervals ReadIntervals() const;
  std::int64_t DefaultRegenInterval() const;
  lv::engine::Task<void> SimulateDefaultRegen(lv::engine::CancellationToken token);
  lv::engine::Task<void> SimulateBonusRegen(bool isOnsen, lv::engine::CancellationToken token);
  void StartBonus(bool isOnsen);

  IntervalSource intervals_;
  std::int32_t collectiveStaminaRegenBonus = 0;
  lv::DateTimeOffset lastTimestaminaUpdated;
  std::optional<lv::engine::CancellationTokenSource> cancelDefaultRegenTask;
  std::optional<lv::engine::CancellationTokenSource> cancelRegenTask;
  std::int64_t onsenRegenInterval = 0;
};

}  // namespace Lumaville
