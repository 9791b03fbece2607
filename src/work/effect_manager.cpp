/*
 * Keeps the local player's active skills and turns them into character looks, chat looks, reward
 * bonuses and hot spring (onsen) progress. Refresh rebuilds the lists from the player's activity
 * log, applies the looks, tells the OnRefreshed listeners and schedules the next Refresh for the
 * moment the first skill ends. The bonus queries then read activeList_, while end times come from
 * active_, which holds the log's skills alone. Skill ids are resolved through the master data, and
 * an id without a skill and an effect there is skipped. Init has to run first, since it switches
 * the scheduling on and reads the soak steps.
 */
#include "work/effect_manager.hpp"

#include <algorithm>
#include <climits>

#include "base/format.hpp"
#include "core/restart_event.hpp"
#include "core/time_utils.hpp"
#include "engine/tasks/awaiters.hpp"
#include "data/records/chat_effect_data.hpp"
#include "engine/debug.hpp"
#include "data/game_database.hpp"
#include "data/skill_effect_data_container.hpp"
#include "data/skill_effect_records.hpp"
#include "player/quest_records.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "avatar/view/avatar_manager.hpp"
#include "content/in_game_color_const.hpp"
#include "core/color_utils.hpp"
#include "work/work_town.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_control.hpp"
#include "world/characters/main_character_control.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

EffectManager& EffectManager::Instance() {
  static EffectManager instance;
  return instance;
}

// Takes the shortest soak from the first entry and the longest from the last, so it relies on the
// dictionary running in ascending order of duration. With steps of 60, 300 and 900, the minimum
// becomes 60 and the maximum 900 with that step's skill id.
void EffectManager::Init() {
  minOnsenSoakDuration_ = 0;
  maxOnsenSoakDuration_ = 0;
  maxOnsenSoakSkillId_.clear();
  const auto& soaks = WorkTown::Database().SkillEffectDataContainer().OnsenSoakTimeDict();
  std::size_t index = 0;
  for (const auto& [duration, soak] : soaks) {
    if (index == 0) minOnsenSoakDuration_ = soak.soakDuration;
    if (index + 1 == soaks.size() && index > 0) {
      maxOnsenSoakDuration_ = soak.soakDuration;
      maxOnsenSoakSkillId_ = soak.skillId;
    }
    ++index;
  }
  // Has to follow the loop, because it copies the minimum found there.
  ResetOnsenVariables();
  scheduling_ = true;
  // A handler id of 0 means not registered, so a repeated Init does not add a second restart
  // handler.
  if (restartHandler_ != 0) return;
  restartHandler_ = RestartEvent::Add([] { EffectManager::Instance().CancelScheduleExpireTime(); });
}

// Rebuilds everything from the log instead of changing single entries, so it can be called at any
// time and gives the same result for the same log and clock. Without an activity log the lists
// hold just the account's own skills, if it has any.
void EffectManager::Refresh() {
  active_.clear();
  activeList_.clear();
  std::string shortestId;
  lv::TimeSpan shortestSpan;
  const auto& activity = PlayerData::Activities();
  if (activity && activity->ActiveSkills) {
    const lv::DateTimeOffset now = TimeUtils::Now();
    for (const auto& [key, log] : *activity->ActiveSkills) {
      const std::string& id = log.SkillId.empty() ? key : log.SkillId;
      // A default EffectEndAt marks a skill that never ends, so it must be tested before the
      // comparison with now; otherwise such a skill would count as long expired.
      const bool ended = log.EffectEndAt != lv::DateTimeOffset() && log.EffectEndAt <= now;
      if (ended) {
        if (scheduling_) lv::engine::Debug::LogError("skip expired skill - " + key);
        continue;
      }
      if (log.EffectEndAt != lv::DateTimeOffset()) {
        const lv::TimeSpan left = log.EffectEndAt - now;
        // The empty id stands for no candidate yet, since the default span of zero would win
        // against any real time left.
        if (shortestId.empty() || left < shortestSpan) {
          shortestId = id;
          shortestSpan = left;
        }
      }
      activeList_.push_back(id);
      active_.push_back(Active{id, log.EffectEndAt});
    }
  }
  // A game master's or a customer-service account's own skills follow the log's (they never end).
  if (PlayerData::IsGameMaster()) {
    // These ids go into activeList_ alone. They count for bonuses and looks, but Find does not see
    // them, so they have no end time and TryGetActiveSkillAndEffectData refuses them.
    activeList_.insert(activeList_.end(), std::begin(GMSkills), std::end(GMSkills));
  } else if (PlayerData::IsCustomerService()) {
    activeList_.insert(activeList_.end(), std::begin(CSSkills), std::end(CSSkills));
  }
  // The looks of the skills on the local player's character (the external game's one inside a
  // party game), none when there is no character yet.
  if (Character* character = MainCharacterControl::GetCharacter(); character != nullptr && character->IsSelf()) {
    // The old looks go first, because ProcessSkillEffect just adds: without this, a skill that has
    // ended would leave its speed, name colour or aura on the character.
    ClearSkillVfx(*character, true);
    // ProcessSkillEffect assigns its argument to activeList_ when the character is the player's
    // own, so it gets a separate copy and not the list it overwrites.
    const std::vector<std::string> processed = activeList_;
    ProcessSkillEffect(character, localChatEffectData_, processed);
  } else {
    localChatEffectData_ = ChatEffectData();
  }
  localBuffValues_ = SkillAndEffect::RawEffectValue(activeList_, WorkTown::Database().SkillEffectDataContainer(),
                                                    PlayerData::PlayerInfo);
  // Comes after the lists, looks and buff values are set, so a listener that reads them gets the
  // new state.
  OnRefreshed.Invoke();
  if (scheduling_) {
    // With no ending skill the span is still zero; the call then just cancels the previous wait.
    ScheduleShortestExpireTime(shortestId, shortestSpan, [] { EffectManager::Instance().Refresh(); });
  }
}

// Replaces the pending wait, so at most one is held at a time. The wait ends at the skill's end or
// at the next daily reset, whichever comes first. With 2 hours left and the reset in 30 minutes,
// pendingWaitMs_ becomes 1,800,000 and the delay 1,800,100 ms.
void EffectManager::ScheduleShortestExpireTime(const std::string& skillId, lv::TimeSpan span,
                                               std::function<void()> onFinish) {
  CancelScheduleExpireTime();
  if (span <= lv::TimeSpan()) return;
  pendingExpire_ = std::make_unique<lv::engine::CancellationTokenSource>();
  std::int64_t waitMs = static_cast<std::int64_t>(span.TotalMilliseconds());
  const std::int64_t untilReset = static_cast<std::int64_t>(TimeUtils::GetDurationUntilNextDayReset().TotalMilliseconds());
  if (untilReset < waitMs) waitMs = untilReset;
  // Caps the wait at the largest 32-bit value. waitMs itself stays 64 bits wide, so the 100 added
  // below cannot overflow.
  waitMs = static_cast<std::int32_t>(std::min<std::int64_t>(waitMs, INT32_MAX));
  pendingWaitMs_ = waitMs;
  lv::engine::Debug::Log(lv::Format("ScheduleShortestExpireTime for {0}: {1} s", skillId, span.TotalSeconds()));
  // The extra 100 ms lets the callback run after the end moment. The conversion to whole
  // milliseconds cuts off fractions, and a Refresh that came slightly early would still find the
  // skill active.
  WaitAndFinish(pendingExpire_->Token(), waitMs + 100, std::move(onFinish)).Forget();
}

void EffectManager::CancelScheduleExpireTime() {
  if (!pendingExpire_) return;
  if (!pendingExpire_->IsCancellationRequested()) lv::engine::Debug::LogWarning("Cancel skill expire time.");
  pendingExpire_->Cancel();
  pendingExpire_.reset();
  pendingWaitMs_ = 0;
}

// The parameters are taken by value because the coroutine goes on after its caller has returned;
// references could point to objects that are gone by then.
lv::engine::Task<void> EffectManager::WaitAndFinish(lv::engine::CancellationToken token, std::int64_t waitMs,
                                                    std::function<void()> onFinish) {
  co_await lv::engine::Delay(waitMs, false, token);
  if (onFinish) onFinish();
}

const EffectManager::Active* EffectManager::Find(std::string_view skillId) const {
  auto it = std::find_if(active_.begin(), active_.end(), [skillId](const Active& a) { return a.skillId == skillId; });
  return it == active_.end() ? nullptr : &*it;
}

namespace {

// Tells whether an effect adds to this kind of reward from this source. The source must fit
// exactly: All accepts effects with the PlayerData feature and not those of the work board, and
// Workboard accepts the work board's alone.
bool DropBonusApplies(const EffectMasterData& effect, EffectManager::eBuffDropTarget target,
                      EffectManager::eBuffSource source) {
  using Target = EffectManager::eBuffDropTarget;
  if (effect.method == eEffectMethod::DropDouble || effect.method == eEffectMethod::DropRate) return false;
  if (effect.method != eEffectMethod::DropBonus) return false;
  const bool targetMatches = (target == Target::ExpBase && effect.target == eEffectTarget::BaseExp) ||
                             (target == Target::ExpJob && effect.target == eEffectTarget::JobExp) ||
                             (target == Target::Currency01 && effect.target == eEffectTarget::Currency01);
  if (!targetMatches) return false;
  switch (source) {
    case EffectManager::eBuffSource::Workboard:
      return effect.feature == eEffectFeature::Workboard;
    case EffectManager::eBuffSource::All:
      return effect.feature == eEffectFeature::PlayerData;
  }
  return false;
}

}  // namespace

// Sets both pointers or neither: a skill whose effect is missing is reported as not found, so
// after true the callers use both without a check.
bool EffectManager::TryGetSkillAndEffectData(std::string_view skillId, const SkillMasterData*& skill,
                                             const EffectMasterData*& effect) {
  const auto& container = WorkTown::Database().SkillEffectDataContainer();
  skill = container.GetSkillData(skillId);
  effect = skill ? container.GetEffectData(skill->effectId) : nullptr;
  if (effect == nullptr) skill = nullptr;
  return effect != nullptr;
}

// Returns the bonus alone, without the original amount. Percentage values are fractions of that
// amount and Point values are added as they are: 0.25 on 50 gives 12.5, and a 5 point skill makes
// it 17.5, returned as 17.
std::int64_t EffectManager::GetAdditionalDropAmountBonus(eBuffDropTarget target, eBuffSource source,
                                                         std::int64_t originalAmount) const {
  float sum = 0.0f;
  for (const std::string& skillId : activeList_) {
    const SkillMasterData* skill = nullptr;
    const EffectMasterData* effect = nullptr;
    if (!TryGetSkillAndEffectData(skillId, skill, effect)) continue;
    // Skills that succeed just some of the time are left out, so the sum holds guaranteed bonuses
    // only.
    if (skill->successRate < 1.0f || !DropBonusApplies(*effect, target, source)) continue;
    if (skill->valueType == eValueFormat::Percentage) {
      sum += skill->value * static_cast<float>(originalAmount);
      lv::engine::Debug::Log(lv::Format("GetAdditionDropAmountBonus processed: {0} +{1}%", skillId, skill->value * 100.0f));
    } else if (skill->valueType == eValueFormat::Point) {
      sum += skill->value;
      lv::engine::Debug::Log(lv::Format("GetAdditionDropAmountBonus processed: {0} +{1}Pt", skillId, skill->value));
    }
  }
  lv::engine::Debug::Log(lv::Format("GetAdditionDropAmountBonus={0} /// target={1}, source={2}, orig={3}", sum,
                                    static_cast<int>(target), static_cast<int>(source), originalAmount));
  // The fraction is dropped once, after the sum, so two skills of 12.5 give 25 and not 24.
  return static_cast<std::int64_t>(sum);
}

// Returns the rate to add, not the new rate: a skill value of 0.5 on a rate of 0.2 adds 0.1.
// Unlike the amount bonus, PlayerData effects count for both sources here, and work board effects
// count for the work board alone.
float EffectManager::GetAdditionDropRate(eBuffDropTarget target, eBuffSource source, float rate) const {
  if (target != eBuffDropTarget::ItemDropRate) return 0.0f;
  float sum = 0.0f;
  for (const std::string& skillId : activeList_) {
    const SkillMasterData* skill = nullptr;
    const EffectMasterData* effect = nullptr;
    if (!TryGetSkillAndEffectData(skillId, skill, effect)) continue;
    if (effect->target != eEffectTarget::AllItem || effect->method != eEffectMethod::DropRate) continue;
    const bool feature = effect->feature == eEffectFeature::PlayerData ||
                         (effect->feature == eEffectFeature::Workboard && source == eBuffSource::Workboard);
    if (feature) sum += skill->value * rate;
  }
  return sum;
}

// Sums before it truncates, so food skills of 2.5 and 1.25 restore 3 more.
std::int32_t EffectManager::GetAdditionalStaminaRestore() const {
  float sum = 0.0f;
  for (const std::string& skillId : activeList_) {
    const SkillMasterData* skill = nullptr;
    const EffectMasterData* effect = nullptr;
    if (!TryGetSkillAndEffectData(skillId, skill, effect)) continue;
    if (effect->target == eEffectTarget::Stamina && effect->featureId == eEffectSubFeature::Food) sum += skill->value;
  }
  return static_cast<std::int32_t>(sum);
}

// The returned function keeps a pointer to this manager and reads activeList_ when it is called,
// so it follows later refreshes but must not outlive the manager. Rewards other than base and job
// experience get 0.
std::function<std::int64_t(RewardType, std::int64_t)> EffectManager::RewardDropAmountBonus() const {
  return [this](RewardType kind, std::int64_t amount) -> std::int64_t {
    if (kind == RewardType::BaseXp) return GetAdditionalDropAmountBonus(eBuffDropTarget::ExpBase, eBuffSource::All, amount);
    if (kind == RewardType::JobXp) return GetAdditionalDropAmountBonus(eBuffDropTarget::ExpJob, eBuffSource::All, amount);
    return 0;
  };
}

// Accepts just skills held in active_, unlike TryGetSkillAndEffectData, which looks up any id. Go
// by the result and not by the pointers: when the effect is missing, skill stays set although
// false is returned.
bool EffectManager::TryGetActiveSkillAndEffectData(std::string_view skillId, const SkillMasterData*& skill,
                                                   const EffectMasterData*& effect) const {
  skill = nullptr;
  effect = nullptr;
  if (Find(skillId) == nullptr) return false;
  const auto& container = WorkTown::Database().SkillEffectDataContainer();
  skill = container.GetSkillData(skillId);
  effect = skill ? container.GetEffectData(skill->effectId) : nullptr;
  return skill != nullptr && effect != nullptr;
}

bool EffectManager::HasStackEffect(std::string_view itemId, std::string& stackedSkillId) const {
  stackedSkillId.clear();
  const auto& container = WorkTown::Database().SkillEffectDataContainer();
  const ConsumeSkillData* consume = container.GetConsumeSkillDataFromFood(itemId);
  // A food without a stack id ends here; otherwise the empty id could match active skills that
  // have no stack id either.
  if (consume == nullptr || consume->stackId.empty()) return false;
  for (const std::string& skillId : activeList_) {
    if (container.GetSkillStackIdFromSkillId(skillId) != consume->stackId) continue;
    stackedSkillId = skillId;
    break;
  }
  return !stackedSkillId.empty();
}

// An empty result means either that the skill is not in active_ or that it never ends, so it
// cannot be used to test whether a skill is active.
std::optional<lv::DateTimeOffset> EffectManager::GetExpireTimeOfSkill(std::string_view skillId) const {
  const Active* active = Find(skillId);
  if (active == nullptr || active->endAt == lv::DateTimeOffset()) return std::nullopt;
  return active->endAt;
}

bool EffectManager::HasKeyAndEffecting(std::string_view key, std::string& skillId) const {
  skillId.clear();
  const auto& activity = PlayerData::Activities();
  if (!activity || !activity->ActiveSkills) return false;
  const SkillRecieveLog* log = activity->ActiveSkills->Find(std::string(key));
  if (log == nullptr) return false;
  // Filled as soon as the log has the key, so the caller gets the id even when the result is false
  // because the effect has ended.
  skillId = log->SkillId;
  return log->EffectEndAt > TimeUtils::Now();
}

// Each field is overwritten by later ids, so the last skill for a look wins. counted tells the
// caller whether some look was set at all, which the returned data alone does not show.
ChatEffectData EffectManager::GetChatPanelEffectData(const std::vector<std::string>& skillIds, bool* counted) {
  ChatEffectData chat;
  if (counted != nullptr) *counted = false;
  for (const std::string& skillId : skillIds) {
    const SkillMasterData* skill = nullptr;
    const EffectMasterData* effect = nullptr;
    // An id the master data lacks gives no look (the rest of the engine skips such ids too).
    if (!TryGetSkillAndEffectData(skillId, skill, effect) || effect->feature != eEffectFeature::Chat) continue;
    // Tested before the colour target, so an effect with both goes to the name and does not colour
    // the chat text.
    if (effect->method == eEffectMethod::CharName) {
      chat.nameTextHtmlColor = skill->result;
    } else if (effect->target == eEffectTarget::Color) {
      chat.chatTextHtmlColor = skill->result;
    } else if (effect->method == eEffectMethod::Time && effect->featureId == eEffectSubFeature::Message) {
      chat.additionDurationChatBubble = skill->value;
    } else if (effect->target == eEffectTarget::VisualEffect) {
      chat.avatarVfx = skill->result;
    } else {
      continue;
    }
    if (counted != nullptr) *counted = true;
  }
  return chat;
}

// Must name the same effects that ProcessSkill handles, because ActiveChatEffectData uses it to
// leave them out without touching a character. The aura test is a range, so it depends on the
// order of the enum values between AuraFloor and AuraBanner.
bool EffectManager::IsForCharacter(const EffectMasterData& effect) {
  const auto point = static_cast<std::int32_t>(effect.featureId);
  if (effect.feature == eEffectFeature::Avatar) {
    return point >= static_cast<std::int32_t>(eEffectSubFeature::AuraFloor) &&
           point <= static_cast<std::int32_t>(eEffectSubFeature::AuraBanner);
  }
  return effect.feature == eEffectFeature::PlayerData &&
         (effect.method == eEffectMethod::MoveSpeed || effect.method == eEffectMethod::CharName);
}

// Works out the chat look from activeList_ without needing a character, where ProcessSkillEffect
// empties its result if there is none. No value means that no active skill changes the chat.
std::optional<ChatEffectData> EffectManager::ActiveChatEffectData() const {
  std::vector<std::string> kept;
  for (const std::string& skillId : activeList_) {
    const SkillMasterData* skill = nullptr;
    const EffectMasterData* effect = nullptr;
    if (!TryGetSkillAndEffectData(skillId, skill, effect)) continue;
    if (effect->clientProcess != eClientProcessType::Process || IsForCharacter(*effect)) continue;
    kept.push_back(skillId);
  }
  bool counted = false;
  ChatEffectData chat = GetChatPanelEffectData(kept, &counted);
  if (!counted) return std::nullopt;
  return chat;
}

// Applies the skills to the character and collects the rest for the chat. It does not remove
// earlier looks, so ClearSkillVfx has to run before it when the skills have changed.
void EffectManager::ProcessSkillEffect(Character* character, ChatEffectData& chatEffectData,
                                       const std::vector<std::string>& skillIds) {
  const bool isSelf = character != nullptr && character->IsSelf();
  chatEffectData = ChatEffectData();
  // Stands before the early return, so an empty list for the player's own character empties
  // activeList_ too. active_ is not touched here.
  if (isSelf) activeList_ = skillIds;
  if (skillIds.empty() || character == nullptr) return;
  std::vector<std::string> forChat;
  for (const std::string& skillId : skillIds) {
    const SkillMasterData* skill = nullptr;
    const EffectMasterData* effect = nullptr;
    if (!TryGetSkillAndEffectData(skillId, skill, effect)) continue;
    if (effect->clientProcess != eClientProcessType::Process) continue;
    // On other players' characters just the effects marked Public are shown.
    if (!isSelf && effect->impression != eEffectImpression::Public) continue;
    if (!ProcessSkill(*character, *skill, *effect)) forChat.push_back(skillId);
  }
  chatEffectData = GetChatPanelEffectData(forChat);
}

// True means that the effect belongs to the character, even if the animator or control is absent
// and nothing could be applied. The caller then keeps it out of the chat data.
bool EffectManager::ProcessSkill(Character& character, const SkillMasterData& skill, const EffectMasterData& effect) {
  const auto point = static_cast<std::int32_t>(effect.featureId);
  if (effect.feature == eEffectFeature::Avatar && point >= static_cast<std::int32_t>(eEffectSubFeature::AuraFloor) &&
      point <= static_cast<std::int32_t>(eEffectSubFeature::AuraBanner)) {
    CharacterAnimator* animator = character.Animator();
    if (auto* avatar = animator ? animator->GetAvatarManager() : nullptr) avatar->SetActiveVfx(effect.featureId, skill.result, "");
    return true;
  }
  if (effect.feature == eEffectFeature::PlayerData && effect.method == eEffectMethod::CharName) {
    character.SetNameTextColor(skill.result);
    return true;
  }
  if (effect.feature == eEffectFeature::PlayerData && effect.method == eEffectMethod::MoveSpeed) {
    if (CharacterControl* control = character.Control()) control->SetCharacterSpeed(skill.value);
    return true;
  }
  return false;
}

void EffectManager::ClearSkillVfx(Character& character, bool isSelf) {
  // Zero stands for no speed skill, the same value GetPlayerMovementSpeedMultiplier returns when
  // it finds none.
  if (CharacterControl* control = character.Control()) control->SetCharacterSpeed(0.0f);
  character.SetNameTextColor(isSelf ? InGameColor::InGameColorConst::SelfName() : InGameColor::InGameColorConst::OtherName());
  CharacterAnimator* animator = character.Animator();
  if (auto* avatar = animator ? animator->GetAvatarManager() : nullptr) avatar->ClearSkillVfx();
}

void EffectManager::ClearSkillVfx(const std::string& targetUserId) {
  MainGameCharacterManager* characters = WorkTown::Characters();
  if (characters == nullptr) return;
  const bool isSelf = targetUserId == PlayerData::UserId;
  Character* character = isSelf ? characters->GetMainCharacter() : characters->GetPlayerCharacter(targetUserId);
  if (character != nullptr) ClearSkillVfx(*character, isSelf);
}

// Searches from the back, so the most recently listed match wins. Non in a filter accepts any
// value, and two null pointers mean no match.
std::pair<const SkillMasterData*, const EffectMasterData*> EffectManager::GetLastActiveSkillByFeature(
    const std::vector<std::string>& skillIds, eEffectFeature feature, eEffectSubFeature subFeature, eEffectMethod method) {
  for (auto it = skillIds.rbegin(); it != skillIds.rend(); ++it) {
    // An empty id ends the search instead of being skipped: in a list of A, empty, B, just B is
    // looked at.
    if (it->empty()) break;
    const SkillMasterData* skill = nullptr;
    const EffectMasterData* effect = nullptr;
    // An id the master data lacks is passed over, as everywhere else in the engine.
    if (!TryGetSkillAndEffectData(*it, skill, effect)) continue;
    if (feature != eEffectFeature::Non && effect->feature != feature) continue;
    if (subFeature != eEffectSubFeature::Non && effect->featureId != subFeature) continue;
    if (method != eEffectMethod::Non && effect->method != method) continue;
    return {skill, effect};
  }
  return {nullptr, nullptr};
}

lv::engine::Color EffectManager::GetPlayerNameColor(const std::vector<std::string>& skillIds) {
  const auto [skill, effect] =
      GetLastActiveSkillByFeature(skillIds, eEffectFeature::PlayerData, eEffectSubFeature::Non, eEffectMethod::CharName);
  lv::engine::Color color(1, 1, 1, 1);
  // White is set again on failure, so the result does not depend on what the failed parse left in
  // color.
  if (skill != nullptr && !ColorUtils::TryGetRGBColor(skill->result, color)) color = lv::engine::Color(1, 1, 1, 1);
  return color;
}

float EffectManager::GetPlayerMovementSpeedMultiplier(const std::vector<std::string>& skillIds) {
  const auto [skill, effect] =
      GetLastActiveSkillByFeature(skillIds, eEffectFeature::PlayerData, eEffectSubFeature::Status, eEffectMethod::MoveSpeed);
  return skill != nullptr ? skill->value : 0.0f;
}

void EffectManager::ResetOnsenVariables() {
  nextOnsenSoakDuration_ = minOnsenSoakDuration_;
  shouldCheckNewOnsenSkill_ = true;
}

// Moves at most one soak step per call and returns true once, when the longest soak is exceeded by
// more than a second. With steps of 60, 300 and 900, 61 seconds moves the next step to 300 and 301
// moves it to 900; 902 returns true. After that it returns false until ResetOnsenVariables.
bool EffectManager::CheckOnsenSkillUpdate(std::int32_t durationSeconds) {
  if (!shouldCheckNewOnsenSkill_ || nextOnsenSoakDuration_ >= durationSeconds) return false;
  for (const auto& [duration, soak] : WorkTown::Database().SkillEffectDataContainer().OnsenSoakTimeDict()) {
    if (soak.soakDuration > nextOnsenSoakDuration_) {
      nextOnsenSoakDuration_ = soak.soakDuration;
      break;
    }
  }
  if (maxOnsenSoakDuration_ + 1 < durationSeconds) {
    shouldCheckNewOnsenSkill_ = false;
    PlayerRewardCount::IsMaxOnsen = true;
    return true;
  }
  OnRefreshed.Invoke();  // the HUD's skill list shows the step reached
  return false;
}

// Gives the skills earned by this soak, with the longest step reached for each effect. If the 60
// and 300 second steps share an effect, 400 seconds gives just the skill of the 300 second step.
// The pointers belong to the master data and must not be kept beyond it.
std::vector<const SkillMasterData*> EffectManager::GetOnsenSkillBySoakDuration(float seconds) const {
  std::vector<const SkillMasterData*> skills;
  const auto& container = WorkTown::Database().SkillEffectDataContainer();
  for (const auto& [duration, soak] : container.OnsenSoakTimeDict()) {
    // Stopping at the first longer step relies on the dictionary's ascending order.
    if (static_cast<float>(soak.soakDuration) > seconds) break;
    const auto* found = container.OnsenSkillDict().Find(soak.skillId);
    if (found == nullptr || !*found) continue;
    const SkillMasterData* skill = found->get();
    std::erase_if(skills, [skill](const SkillMasterData* held) { return held->effectId == skill->effectId; });
    skills.push_back(skill);
  }
  return skills;
}

bool EffectManager::IsOnsenSkill(std::string_view skillId) {
  return WorkTown::Database().SkillEffectDataContainer().OnsenSkillDict().Find(skillId) != nullptr;
}

// Fetches the player info again unless the longest soak's skill is active and was received since
// the daily reset. Being active is not enough, since a skill received before the reset may still
// be running.
void EffectManager::CheckShouldPlayerReceiveOnsenSkill(std::int64_t totalSoakSeconds) {
  const auto& activity = PlayerData::Activities();
  if (totalSoakSeconds >= maxOnsenSoakDuration_ && activity && activity->ActiveSkills && !maxOnsenSoakSkillId_.empty() &&
      std::find(activeList_.begin(), activeList_.end(), maxOnsenSoakSkillId_) != activeList_.end()) {
    const lv::DateTimeOffset reset = TimeUtils::ResetTimeDaily();
    for (const auto& [key, log] : *activity->ActiveSkills) {
      // The log key is searched for the skill id and not compared with it, so keys that merely
      // contain the id match too.
      if (key.find(maxOnsenSoakSkillId_) != std::string::npos && log.EffectStartAt >= reset) return;
    }
  }
  RefreshForOnsenSkill().Forget();
}

lv::engine::Task<void> EffectManager::RefreshForOnsenSkill() {
  co_await PlayerHub::RefreshPlayerInfo(true);
}

// Switches scheduling off, so a later Refresh starts no wait and logs no expired skills until Init
// runs again. Setting the handler id back to 0 lets that Init register a new restart handler.
void EffectManager::ResetForTests() {
  CancelScheduleExpireTime();
  scheduling_ = false;
  if (restartHandler_ != 0) RestartEvent::Remove(restartHandler_);
  restartHandler_ = 0;
  active_.clear();
  activeList_.clear();
  localBuffValues_ = SkillAndEffect::RawEffectValue();
  localChatEffectData_ = ChatEffectData();
  OnRefreshed.Clear();
  minOnsenSoakDuration_ = maxOnsenSoakDuration_ = nextOnsenSoakDuration_ = 0;
  maxOnsenSoakSkillId_.clear();
  shouldCheckNewOnsenSkill_ = false;
}

}  // namespace Lumaville
