#include "work/effect_manager.hpp"

#include <algorithm>

#include "core/time_utils.hpp"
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

void EffectManager::Refresh() {
  active_.clear();
  activeList_.clear();
  const auto& activity = PlayerData::Activities();
  if (activity && activity->ActiveSkills) {
    const lv::DateTimeOffset now = TimeUtils::Now();
    std::vector<std::pair<lv::DateTimeOffset, Active>> started;
    for (const auto& [key, log] : *activity->ActiveSkills) {
      const std::string& id = log.SkillId.empty() ? key : log.SkillId;
      const bool ended = log.EffectEndAt != lv::DateTimeOffset() && log.EffectEndAt <= now;
      if (!ended) started.push_back({log.EffectStartAt, Active{id, log.EffectEndAt}});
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
  active_.clear();
  activeList_.clear();
  localBuffValues_ = SkillAndEffect::RawEffectValue();
  OnRefreshed.Clear();
}

}  // namespace Lumaville
