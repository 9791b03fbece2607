#include "work/skill_and_effect.hpp"

#include <boost/json/value.hpp>

#include "core/any_case_json.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/skill_effect_data_container.hpp"
#include "data/skill_effect_records.hpp"
#include "player/player_data.hpp"
#include "player/player_records.hpp"
#include "work/effect_manager.hpp"
#include "world/characters/character.hpp"

namespace Lumaville {

namespace {

struct SkillState {
  std::vector<std::string> localSkills;
  bool localInitialized = false;
  int localInitCount = 0;
  std::map<std::string, std::vector<std::string>> remoteSkills;
};

SkillState& SkillAndEffectState() {
  static SkillState state;
  return state;
}

// An effect's feature, sub-feature or method as the master data writes it: the member's number or
// its name (in any case).
bool IsMember(const boost::json::value& value, std::int64_t number, std::string_view name) {
  if (const auto* text = value.if_string()) return PlayerJson::EqualsIgnoreCase(std::string_view(*text), name);
  if (value.is_int64()) return value.get_int64() == number;
  if (value.is_uint64()) return value.get_uint64() == static_cast<std::uint64_t>(number);
  return false;
}

// The effect's place: the chat feature (1), its character-info part (3), by chat (3).
constexpr std::int64_t kFeatureChat = 1;
constexpr std::int64_t kSubFeatureCharInfo = 3;
constexpr std::int64_t kMethodChat = 3;

}  // namespace

std::string GetPlayerProfileFrameVfx(const std::vector<std::string>& skillIds) {
  const auto& container = GameDatabase::Instance().SkillEffectDataContainer();
  for (auto it = skillIds.rbegin(); it != skillIds.rend(); ++it) {
    if (it->empty()) break;
    const SkillMasterData* skill = container.GetSkillData(*it);
    const EffectMasterData* effect = skill ? container.GetEffectData(skill->effectId) : nullptr;
    if (effect == nullptr) continue;
    if (IsMember(effect->feature, kFeatureChat, "Chat") && IsMember(effect->featureId, kSubFeatureCharInfo, "CharInfo") &&
        IsMember(effect->method, kMethodChat, "Chat")) {
      return skill->result;
    }
  }
  return {};
}

std::vector<std::string> ActiveSkillIds(const SharedTextMap<SkillRecieveLog>& log, const lv::DateTimeOffset& now) {
  std::vector<std::string> ids;
  if (!log) return ids;
  for (const auto& [key, entry] : *log) {
    if (entry.EffectEndAt != lv::DateTimeOffset() && entry.EffectEndAt <= now) continue;
    ids.push_back(entry.SkillId.empty() ? key : entry.SkillId);
  }
  return ids;
}

void LocalSkillAndEffect::InitSelf(std::optional<SharedTextMap<SkillRecieveLog>> skillLog, bool forceInit) {
  if (!PlayerData::IsInitialized) return;
  SharedTextMap<SkillRecieveLog> log;
  if (skillLog) {
    log = *skillLog;
  } else if (const auto& activity = PlayerData::Activities()) {
    log = activity->ActiveSkills;
  }
  std::vector<std::string> skills = ActiveSkillIds(log, TimeUtils::Now());
  SkillState& state = SkillAndEffectState();
  if (state.localInitialized && !forceInit && skills == state.localSkills) return;
  state.localSkills = std::move(skills);
  state.localInitialized = true;
  ++state.localInitCount;
  EffectManager::Instance().Refresh();
}

void LocalSkillAndEffect::ClearData() { SkillAndEffectState().localInitialized = false; }

const std::vector<std::string>& LocalSkillAndEffect::Skills() { return SkillAndEffectState().localSkills; }

float LocalSkillAndEffect::GetEffectValue(SkillAndEffect::RawEffectValueType type) {
  return EffectManager::Instance().LocalBuffValues().GetValue(type);
}

std::int32_t LocalSkillAndEffect::GetEffectValueInt(SkillAndEffect::RawEffectValueType type) {
  return static_cast<std::int32_t>(GetEffectValue(type));
}

bool LocalSkillAndEffect::HasEffectValue(SkillAndEffect::RawEffectValueType type) {
  return EffectManager::Instance().LocalBuffValues().HasRawValue(type);
}

int LocalSkillAndEffect::InitCount() { return SkillAndEffectState().localInitCount; }

void LocalSkillAndEffect::ResetForTests() {
  SkillAndEffectState().localSkills.clear();
  SkillAndEffectState().localInitialized = false;
  SkillAndEffectState().localInitCount = 0;
}

void RemoteSkillAndEffect::InitOtherPlayer(Character& character, const SharedTextMap<SkillRecieveLog>& activeSkillLog,
                                           bool isGM, bool isCS) {
  std::vector<std::string> skills;
  if (!isGM && !isCS) skills = ActiveSkillIds(activeSkillLog, TimeUtils::Now());
  SkillAndEffectState().remoteSkills[character.UserId] = std::move(skills);
}

std::vector<std::string> RemoteSkillAndEffect::SkillsOf(const std::string& userId) {
  const auto it = SkillAndEffectState().remoteSkills.find(userId);
  return it == SkillAndEffectState().remoteSkills.end() ? std::vector<std::string>{} : it->second;
}

void RemoteSkillAndEffect::ResetForTests() { SkillAndEffectState().remoteSkills.clear(); }

}  // namespace Lumaville
