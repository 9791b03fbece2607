#pragma once
// EffectManager: the local player's active skills and effects, read from the player's activity log
// (the active-skill records with their start and end) and the skill and effect master data. The
// active list keeps the order of activation; a skill whose end has passed is not active. Main
// thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"
#include "base/event.hpp"
#include "base/time_span.hpp"
#include "engine/tasks.hpp"
#include "engine/tasks/cancellation.hpp"
#include "work/skills/raw_effect_value.hpp"

namespace Lumaville {

struct ChatEffectData;
struct SkillMasterData;
struct EffectMasterData;

class EffectManager {
 public:
  static EffectManager& Instance();

  // The active skill ids, in the order they were activated.
  const std::vector<std::string>& ActiveList() const { return activeList_; }

  // The main scene's service step: from now on each refresh schedules the next one for when the
  // first active skill ends (at the latest just after the next daily reset); the game's restart
  // cancels the pending schedule. Once per run subscribes the restart.
  void Init();
  // Rebuilds the active list from the player's activity log at the current time and the summed
  // values of the active skills, then raises OnRefreshed (the HUD's skill list listens); after
  // Init, schedules the refresh at the shortest end (logs "skip expired skill - KEY" for ended
  // entries).
  void Refresh();
  // Cancels the pending schedule, then (for a span above zero) calls onFinish once the span, cut
  // to the time left until the next daily reset, and 100 ms have passed on the frame loop.
  void ScheduleShortestExpireTime(const std::string& skillId, lv::TimeSpan span, std::function<void()> onFinish);
  void CancelScheduleExpireTime();
  // Whether a schedule waits; its wait in milliseconds (tests).
  bool HasPendingExpireSchedule() const { return pendingExpire_ && !pendingExpire_->IsCancellationRequested(); }
  std::int64_t PendingExpireWaitMs() const { return pendingWaitMs_; }
  // The local player's summed effect values of the last refresh; empty before the first.
  const SkillAndEffect::RawEffectValue& LocalBuffValues() const { return localBuffValues_; }
  lv::Event<> OnRefreshed;

  // False when the skill is not active or the master data has no record of it or of its effect.
  bool TryGetActiveSkillAndEffectData(std::string_view skillId, const SkillMasterData*& skill,
                                      const EffectMasterData*& effect) const;
  // Whether the consumable item's skill would stack with an active skill: the item's stack id (of
  // its consumable record) is not empty and the first active skill whose own stack id (of the first
  // consumable granting it) is the same is named in stackedSkillId; otherwise false with it empty.
  bool HasStackEffect(std::string_view itemId, std::string& stackedSkillId) const;

  // The end of the active skill; none for a skill without an end (or one that is not active).
  std::optional<lv::DateTimeOffset> GetExpireTimeOfSkill(std::string_view skillId) const;

  // The chat effect of the first active skill whose effect is of category "chat" (its value is the
  // effect's record); none without one or when the value does not read.
  std::optional<ChatEffectData> ActiveChatEffectData() const;

  // The onsen's checks against the soak thresholds of the master data ("Data/OnsenSoakLoadedData",
  // shortest first). A soak longer than the highest threshold plus 1 second sets the day's
  // PlayerRewardCount::IsMaxOnsen: true then (the onsen shows "MAX"), else false.
  bool CheckOnsenSkillUpdate(std::int32_t durationSeconds);
  // The onsen skill of the longest threshold the soak reached; none below the shortest.
  static std::optional<std::string> OnsenSkillEarned(std::int32_t totalSoakSeconds);
  // Whether the day's soak earned an onsen skill (the server grants it): logs the skill earned.
  void CheckShouldPlayerReceiveOnsenSkill(std::int32_t totalSoakSeconds);

  void ResetForTests();

 private:
  struct Active {
    std::string skillId;
    lv::DateTimeOffset endAt;  // the empty date: no end
  };
  const Active* Find(std::string_view skillId) const;

  static lv::engine::Task<void> WaitAndFinish(lv::engine::CancellationToken token, std::int64_t waitMs,
                                              std::function<void()> onFinish);

  std::vector<std::string> activeList_;
  std::vector<Active> active_;
  bool scheduling_ = false;
  std::uint64_t restartHandler_ = 0;
  std::unique_ptr<lv::engine::CancellationTokenSource> pendingExpire_;
  std::int64_t pendingWaitMs_ = 0;
  SkillAndEffect::RawEffectValue localBuffValues_;
};

}  // namespace Lumaville
