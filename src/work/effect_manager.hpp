#pragma once
// EffectManager: the local player's active skills and effects, read from the player's activity log
// (the active-skill records with their start and end) and the skill and effect master data. The
// active list keeps the log's order, then a game master's or customer-service account's own
// skills; a skill whose end has passed is not active. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/date_time.hpp"
#include "base/event.hpp"
#include "base/time_span.hpp"
#include "data/records/chat_effect_data.hpp"
#include "data/reward_type.hpp"
#include "engine/math.hpp"
#include "engine/tasks.hpp"
#include "engine/tasks/cancellation.hpp"
#include "protocol/effect_enums.hpp"
#include "work/skills/raw_effect_value.hpp"

namespace Lumaville {

struct ChatEffectData;
struct SkillMasterData;
struct EffectMasterData;
class Character;

class EffectManager {
 public:
  // The part of a reward a buff adds to, and the activity the reward comes from.
  enum class eBuffDropTarget : std::int32_t { ItemDropRate = 0, ItemDropAmount = 1, ExpJob = 2, ExpBase = 3, Currency01 = 4 };
  enum class eBuffSource : std::int32_t { All = 0, Workboard = 1 };

  // The skills every game master and every customer-service account holds on top of the log.
  static constexpr std::string_view GMSkills[] = {"skill9012", "skill9013"};
  static constexpr std::string_view CSSkills[] = {"skill0149", "skill0150"};

  static EffectManager& Instance();

  // The active skill ids: the log's in-force entries in log order, then GMSkills for a game master
  // or else CSSkills for a customer-service account.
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

  // What the active skills add to a reward of originalAmount: each skill whose chance is at least 1
  // and whose effect is a DropBonus of the target (BaseExp, JobExp or Currency01; the item targets
  // take none) in the source's feature (Workboard for work, PlayerData for any activity) adds its
  // value times the amount (Percentage) or its value (Point); the float sum cut toward zero.
  std::int64_t GetAdditionalDropAmountBonus(eBuffDropTarget target, eBuffSource source, std::int64_t originalAmount) const;
  // The drop rate the active skills add to rate: value times rate for each DropRate effect on all
  // items, of PlayerData for any source or of Workboard for work; only for ItemDropRate.
  float GetAdditionDropRate(eBuffDropTarget target, eBuffSource source, float rate) const;
  // The extra stamina food restores: the values of the active effects on Stamina of sub-feature
  // Food, cut toward zero.
  std::int32_t GetAdditionalStaminaRestore() const;
  // The bonus for the reward boxes: base and job experience of any activity.
  std::function<std::int64_t(RewardType, std::int64_t)> RewardDropAmountBonus() const;

  // True with both records when the skill and its effect exist; else false, both null.
  static bool TryGetSkillAndEffectData(std::string_view skillId, const SkillMasterData*& skill,
                                       const EffectMasterData*& effect);
  // False when the skill is not active or the master data has no record of it or of its effect.
  bool TryGetActiveSkillAndEffectData(std::string_view skillId, const SkillMasterData*& skill,
                                      const EffectMasterData*& effect) const;
  // Whether the consumable item's skill would stack with an active skill: the item's stack id (of
  // its consumable record) is not empty and the first active skill whose own stack id (of the first
  // consumable granting it) is the same is named in stackedSkillId; otherwise false with it empty.
  bool HasStackEffect(std::string_view itemId, std::string& stackedSkillId) const;

  // The end of the active skill; none for a skill without an end (or one that is not active).
  std::optional<lv::DateTimeOffset> GetExpireTimeOfSkill(std::string_view skillId) const;

  // The chat look of skills: for each id in order whose skill and effect exist and whose effect is of
  // the Chat feature, the first rule that fits sets its part (later ids overwrite earlier ones): a
  // CharName method the name colour, a Color target the line colour, a Time method on Message the
  // bubble's extra seconds, a VisualEffect target the chat avatar's effect. counted tells whether
  // any id set a part.
  static ChatEffectData GetChatPanelEffectData(const std::vector<std::string>& skillIds, bool* counted = nullptr);
  // Whether the effect acts on a character rather than on chat: an aura at one of the points
  // AuraFloor to AuraBanner, or the walking speed or name colour of PlayerData.
  static bool IsForCharacter(const EffectMasterData& effect);
  // The chat look of the active skills the client processes (clientProcess Process) that act on no
  // character; none when no such skill sets a part.
  std::optional<ChatEffectData> ActiveChatEffectData() const;
  // The chat look of the skills the last refresh did not apply to the local player's character.
  const ChatEffectData& LocalChatEffectData() const { return localChatEffectData_; }

  // Applies the skills to the character and gives the chat look of those it did not apply. For the
  // local player's character the ids become the active list. Only skills the client processes
  // (clientProcess Process) count, and on another player's character only those of a Public
  // impression: an aura at its point of the avatar, a CharName colour on the name label, a MoveSpeed
  // value as the walking-speed multiplier; the rest go to the chat look.
  void ProcessSkillEffect(Character* character, ChatEffectData& chatEffectData, const std::vector<std::string>& skillIds);
  // Whether the skill set a look on the character (see ProcessSkillEffect).
  static bool ProcessSkill(Character& character, const SkillMasterData& skill, const EffectMasterData& effect);
  // The skill looks off the character: no speed multiplier, the plain self or other-player name
  // colour, no skill auras. The user-id form clears that user's character of the main game, if any.
  static void ClearSkillVfx(Character& character, bool isSelf);
  static void ClearSkillVfx(const std::string& targetUserId);
  // The last id (read from the end, up to an empty id) whose skill and effect exist and whose effect
  // has the feature, sub-feature and method (Non matches any); both null when none.
  static std::pair<const SkillMasterData*, const EffectMasterData*> GetLastActiveSkillByFeature(
      const std::vector<std::string>& skillIds, eEffectFeature feature, eEffectSubFeature subFeature, eEffectMethod method);
  // The name colour of the last CharName skill of PlayerData (opaque white when none or unreadable)
  // and the walking-speed multiplier of the last MoveSpeed skill of PlayerData's Status (0 when none).
  static lv::engine::Color GetPlayerNameColor(const std::vector<std::string>& skillIds);
  static float GetPlayerMovementSpeedMultiplier(const std::vector<std::string>& skillIds);

  // The onsen steps ("Data/OnsenSoakLoadedData", shortest first), read at Init: the next step to
  // reach is the shortest again and the checks run.
  void ResetOnsenVariables();
  // Called with the seconds soaked so far. Past the next step, the next one is the following step
  // (unchanged after the last); past the longest step by more than a second the checks stop, the
  // day's PlayerRewardCount::IsMaxOnsen is set and the result is true (the onsen shows "MAX");
  // otherwise OnRefreshed is raised (the HUD's skill list refreshes). Before the next step
  // or once stopped nothing happens.
  bool CheckOnsenSkillUpdate(std::int32_t durationSeconds);
  // The onsen skills a soak of that length earns: per effect, the skill of the longest step
  // reached (steps whose skill the onsen table lacks are passed over).
  std::vector<const SkillMasterData*> GetOnsenSkillBySoakDuration(float seconds) const;
  static bool IsOnsenSkill(std::string_view skillId);
  // After the player left the onsen: unless the player already holds today's top onsen skill (a
  // soak of at least the longest step, that skill active and a log entry of it started since
  // today's reset), the player info is fetched again, which brings the skills the soak earned.
  void CheckShouldPlayerReceiveOnsenSkill(std::int64_t totalSoakSeconds);
  std::int32_t NextOnsenSoakDuration() const { return nextOnsenSoakDuration_; }
  bool ShouldCheckNewOnsenSkill() const { return shouldCheckNewOnsenSkill_; }

  // Whether the player's skill log entry under the key ends after now; skillId is the entry's skill
  // ("" without an entry). An entry without end answers false.
  bool HasKeyAndEffecting(std::string_view key, std::string& skillId) const;

  void ResetForTests();

 private:
  struct Active {
    std::string skillId;
    lv::DateTimeOffset endAt;  // the empty date: no end
  };
  const Active* Find(std::string_view skillId) const;

  static lv::engine::Task<void> WaitAndFinish(lv::engine::CancellationToken token, std::int64_t waitMs,
                                              std::function<void()> onFinish);

  static lv::engine::Task<void> RefreshForOnsenSkill();

  std::int32_t minOnsenSoakDuration_ = 0;
  std::int32_t maxOnsenSoakDuration_ = 0;
  std::int32_t nextOnsenSoakDuration_ = 0;
  std::string maxOnsenSoakSkillId_;
  bool shouldCheckNewOnsenSkill_ = false;
  std::vector<std::string> activeList_;
  std::vector<Active> active_;
  bool scheduling_ = false;
  std::uint64_t restartHandler_ = 0;
  std::unique_ptr<lv::engine::CancellationTokenSource> pendingExpire_;
  std::int64_t pendingWaitMs_ = 0;
  SkillAndEffect::RawEffectValue localBuffValues_;
  ChatEffectData localChatEffectData_;
};

}  // namespace Lumaville
