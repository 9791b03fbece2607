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

namespace Lumaville {

EffectManager& EffectManager::Instance() {
  static EffectManager instance;
  return instance;
}

void EffectManager::Init() {
  scheduling_ = true;
  if (restartHandler_ != 0) return;
  restartHandler_ = RestartEvent::Add([] { EffectManager::Instance().CancelScheduleExpireTime(); });
}

void EffectManager::Refresh() {
  active_.clear();
  activeList_.clear();
  std::string shortestId;
  lv::TimeSpan shortestSpan;
  const auto& activity = PlayerData::Activities();
  if (activity && activity->ActiveSkills) {
    const lv::DateTimeOffset now = TimeUtils::Now();
    std::vector<std::pair<lv::DateTimeOffset, Active>> started;
    for (const auto& [key, log] : *activity->ActiveSkills) {
      const std::string& id = log.SkillId.empty() ? key : log.SkillId;
      const bool ended = log.EffectEndAt != lv::DateTimeOffset() && log.EffectEndAt <= now;
      if (ended) {
        if (scheduling_) lv::engine::Debug::LogError("skip expired skill - " + key);
        continue;
      }
      if (log.EffectEndAt != lv::DateTimeOffset()) {
        const lv::TimeSpan left = log.EffectEndAt - now;
        if (shortestId.empty() || left < shortestSpan) {
          shortestId = id;
          shortestSpan = left;
        }
      }
      started.push_back({log.EffectStartAt, Active{id, log.EffectEndAt}});
    }
    std::stable_sort(started.begin(), started.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [at, entry] : started) {
      activeList_.push_back(entry.skillId);
      active_.push_back(std::move(entry));
    }
  }
  localBuffValues_ = SkillAndEffect::RawEffectValue(activeList_, GameDatabase::Instance().SkillEffectDataContainer(),
                                                    PlayerData::PlayerInfo);
  OnRefreshed.Invoke();
  if (scheduling_) {
    ScheduleShortestExpireTime(shortestId, shortestSpan, [] { EffectManager::Instance().Refresh(); });
  }
}

void EffectManager::ScheduleShortestExpireTime(const std::string& skillId, lv::TimeSpan span,
                                               std::function<void()> onFinish) {
  CancelScheduleExpireTime();
  if (span <= lv::TimeSpan()) return;
  pendingExpire_ = std::make_unique<lv::engine::CancellationTokenSource>();
  std::int64_t waitMs = static_cast<std::int64_t>(span.TotalMilliseconds());
  const std::int64_t untilReset = static_cast<std::int64_t>(TimeUtils::GetDurationUntilNextDayReset().TotalMilliseconds());
  if (untilReset < waitMs) waitMs = untilReset;
  waitMs = static_cast<std::int32_t>(std::min<std::int64_t>(waitMs, INT32_MAX));
  pendingWaitMs_ = waitMs;
  lv::engine::Debug::Log(lv::Format("ScheduleShortestExpireTime for {0}: {1} s", skillId, span.TotalSeconds()));
  WaitAndFinish(pendingExpire_->Token(), waitMs + 100, std::move(onFinish)).Forget();
}

void EffectManager::CancelScheduleExpireTime() {
  if (!pendingExpire_) return;
  if (!pendingExpire_->IsCancellationRequested()) lv::engine::Debug::LogWarning("Cancel skill expire time.");
  pendingExpire_->Cancel();
  pendingExpire_.reset();
  pendingWaitMs_ = 0;
}

lv::engine::Task<void> EffectManager::WaitAndFinish(lv::engine::CancellationToken token, std::int64_t waitMs,
                                                    std::function<void()> onFinish) {
  co_await lv::engine::Delay(waitMs, false, token);
  if (onFinish) onFinish();
}

const EffectManager::Active* EffectManager::Find(std::string_view skillId) const {
  auto it = std::find_if(active_.begin(), active_.end(), [skillId](const Active& a) { return a.skillId == skillId; });
  return it == active_.end() ? nullptr : &*it;
}

bool EffectManager::TryGetActiveSkillAndEffectData(std::string_view skillId, const SkillMasterData*& skill,
                                                   const EffectMasterData*& effect) const {
  skill = nullptr;
  effect = nullptr;
  if (Find(skillId) == nullptr) return false;
  const auto& container = GameDatabase::Instance().SkillEffectDataContainer();
  skill = container.GetSkillData(skillId);
  effect = skill ? container.GetEffectData(skill->effectId) : nullptr;
  return skill != nullptr && effect != nullptr;
}

bool EffectManager::HasStackEffect(std::string_view itemId, std::string& stackedSkillId) const {
  stackedSkillId.clear();
  const auto& container = GameDatabase::Instance().SkillEffectDataContainer();
  const ConsumeSkillData* consume = container.GetConsumeSkillDataFromFood(itemId);
  if (consume == nullptr || consume->stackId.empty()) return false;
  for (const std::string& skillId : activeList_) {
    if (container.GetSkillStackIdFromSkillId(skillId) != consume->stackId) continue;
    stackedSkillId = skillId;
    break;
  }
  return !stackedSkillId.empty();
}

std::optional<lv::DateTimeOffset> EffectManager::GetExpireTimeOfSkill(std::string_view skillId) const {
  const Active* active = Find(skillId);
  if (active == nullptr || active->endAt == lv::DateTimeOffset()) return std::nullopt;
  return active->endAt;
}

std::optional<ChatEffectData> EffectManager::ActiveChatEffectData() const {
  for (const std::string& skillId : activeList_) {
    const SkillMasterData* skill = nullptr;
    const EffectMasterData* effect = nullptr;
    if (!TryGetActiveSkillAndEffectData(skillId, skill, effect)) continue;
    const boost::json::string* category = effect->category.if_string();
    if (category == nullptr || *category != "chat" || !effect->value.is_object()) continue;
    try {
      return lv::json::Read<ChatEffectData>(effect->value);
    } catch (const std::exception& error) {
      lv::engine::Debug::LogWarning("The chat effect " + effect->id + " does not read: " + error.what());
    }
  }
  return std::nullopt;
}

bool EffectManager::CheckOnsenSkillUpdate(std::int32_t durationSeconds) {
  const auto& soaks = GameDatabase::Instance().SkillEffectDataContainer().OnsenSoakTimeDict();
  if (soaks.empty()) return false;
  std::int32_t highest = 0;
  for (const auto& [index, soak] : soaks) highest = std::max(highest, soak.soakDuration);
  if (durationSeconds <= highest + 1) return false;
  PlayerRewardCount::IsMaxOnsen = true;
  return true;
}

std::optional<std::string> EffectManager::OnsenSkillEarned(std::int32_t totalSoakSeconds) {
  const auto& soaks = GameDatabase::Instance().SkillEffectDataContainer().OnsenSoakTimeDict();
  std::optional<std::string> earned;
  std::int32_t reached = -1;
  for (const auto& [index, soak] : soaks) {
    if (soak.soakDuration <= totalSoakSeconds && soak.soakDuration > reached) {
      reached = soak.soakDuration;
      earned = soak.skillId;
    }
  }
  return earned;
}

void EffectManager::CheckShouldPlayerReceiveOnsenSkill(std::int32_t totalSoakSeconds) {
  const std::optional<std::string> earned = OnsenSkillEarned(totalSoakSeconds);
  if (!earned) return;
  lv::engine::Debug::Log("[EffectManager] The onsen soak of " + std::to_string(totalSoakSeconds) + " s earned " + *earned);
}

void EffectManager::ResetForTests() {
  CancelScheduleExpireTime();
  scheduling_ = false;
  if (restartHandler_ != 0) RestartEvent::Remove(restartHandler_);
  restartHandler_ = 0;
  active_.clear();
  activeList_.clear();
  localBuffValues_ = SkillAndEffect::RawEffectValue();
  OnRefreshed.Clear();
}

}  // namespace Lumaville
