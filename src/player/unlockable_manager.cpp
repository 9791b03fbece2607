/*
 * Collects frame ids from the unlocked items first, then from the active career, then from careers
 * at the maximum job level. The career steps append to the same list and skip ids already in it,
 * so an active career that is also at the maximum level adds its frames once.
 */
#include "player/unlockable_manager.hpp"

#include <algorithm>

#include "data/career_master_data_container.hpp"
#include "data/game_database.hpp"
#include "player/player_data.hpp"

namespace Lumaville {

namespace {

void AddCareerFrames(const std::string& careerId, std::vector<std::string>& list) {
  const CareerSkillData* skill = GameDatabase::Instance().CareerMasterDataContainer().GetCareerSkillDataByCareerId(careerId);
  // A career gives frames only if its skill record lists items and names no active skill.
  if (!skill || skill->activeItemIds.empty() || !skill->activeSkillId.empty()) return;
  for (const std::string& itemId : skill->activeItemIds) {
    if (UnlockableManager::IsFrameItem(itemId) && std::find(list.begin(), list.end(), itemId) == list.end()) {
      list.push_back(itemId);
    }
  }
}

}  // namespace

std::vector<std::string> UnlockableManager::GetFrames() const {
  const auto& activity = PlayerData::Activities();
  if (!activity || !activity->Unlocked || activity->Unlocked->empty()) return {};
  std::vector<std::string> list;
  for (const std::string& itemId : *activity->Unlocked) {
    if (IsFrameItem(itemId)) list.push_back(itemId);
  }
  AddCareerFrames(PlayerData::ActiveCareer(), list);
  if (const auto& jobs = PlayerData::LevelAndExp.JobExpDataDict()) {
    for (const auto& [careerId, level] : *jobs) {
      if (level.Level == CareerMasterDataContainer::MaxJobLevel) AddCareerFrames(careerId, list);
    }
  }
  return list;
}

}  // namespace Lumaville
