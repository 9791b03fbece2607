/*
 * Holds the base stats and ghost skills of a party game and builds skill messages from them.
 * ReadStorageData fills both under the mutex, and readers take the same mutex and return copies,
 * so no reference to guarded data leaves the class. GetGhostSkill and GetYukiReduceSpeed both go
 * through GhostSkill, which does the locking and the error logging for them.
 */
#include "data/vuduv_adido_data_container.hpp"

#include <utility>

#include "data/kkr_game_config.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

void VuduvAdidoDataContainer::AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) {
  storageInitializeObjects.push_back(MakeRequest<std::optional<::Lumaville::VuduvAdidoData>>(
      std::string(StorageKey),
      [this](std::optional<::Lumaville::VuduvAdidoData> data) { return ReadStorageData(std::move(data)); }));
}

bool VuduvAdidoDataContainer::ReadStorageData(std::optional<::Lumaville::VuduvAdidoData> data) {
  if (!data) return false;
  std::lock_guard lock(mutex_);
  // The stats are overwritten by each record, whereas skills accumulate: a later record can add
  // new ids but does not change those already kept.
  stats_ref_ = data->playerStat;
  for (::Lumaville::GhostSkill& skill : data->skillData) {
    if (skillDatas_.find(skill.id) == skillDatas_.end()) skillDatas_.emplace(skill.id, std::move(skill));
  }
  return true;
}

Stats VuduvAdidoDataContainer::DefaultStatsPlayer() const {
  std::lock_guard lock(mutex_);
  return stats_ref_;
}

std::optional<GhostActiveSkillMessage> VuduvAdidoDataContainer::GhostSkill(std::string_view skillId) const {
  std::lock_guard lock(mutex_);
  const auto it = skillDatas_.find(skillId);
  if (it == skillDatas_.end()) {
    lv::engine::Debug::LogError("VuduvAdido has no ghost skill " + std::string(skillId));
    return std::nullopt;
  }
  // reduceId is not set here; GetGhostSkill fills it in, since it depends on the ghost and not on
  // the skill.
  GhostActiveSkillMessage message;
  message.duration = it->second.duration;
  message.reduceAmount = it->second.reduceAmount;
  return message;
}

std::optional<GhostActiveSkillMessage> VuduvAdidoDataContainer::GetGhostSkill(std::string_view ghostId) const {
  const std::optional<std::string_view> skillId = KKRGameConfig::BabyGhostSkill(ghostId);
  if (!skillId) return std::nullopt;
  // GhostSkill locks the mutex itself and std::mutex is not recursive, so this method must not
  // hold it here.
  std::optional<GhostActiveSkillMessage> message = GhostSkill(*skillId);
  if (!message) return std::nullopt;
  // Every ghost with a skill mapping other than BabyGhostId gets "VisionBlind", including one
  // added to that mapping later.
  message->reduceId = ghostId == KKRGameConfig::BabyGhostId ? "BabyGhostTouch" : "VisionBlind";
  return message;
}

float VuduvAdidoDataContainer::GetYukiReduceSpeed() const {
  const std::optional<GhostActiveSkillMessage> skill = GhostSkill(YukiSlowSkillId);
  return skill ? skill->reduceAmount : 0.0f;
}

std::map<std::string, ::Lumaville::GhostSkill, std::less<>> VuduvAdidoDataContainer::skillDatas() const {
  std::lock_guard lock(mutex_);
  return skillDatas_;
}

}  // namespace Lumaville
