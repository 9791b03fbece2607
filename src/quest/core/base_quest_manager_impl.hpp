/*
 * Sorts the player's records by status, joins them with their masters by uid, and finishes a quest
 * once its conditions hold. On the manager side the records are read first, then the masters; the
 * finished dictionary is handed over and only then are the active records activated. On the
 * controller side Add files a record under its master's type and the master's conditions under
 * theirs, Process checks the stored condition flags and ends in OnFulFilled, and Remove undoes
 * Add. Add and Remove both read the controller's masterDict, so it has to be set before the first
 * Add.
 */
#pragma once
// The bodies of the quest bases, included only by the source that instantiates a kind.
#include <string>

#include "engine/debug.hpp"
#include "quest/core/base_quest_manager.hpp"

namespace Lumaville {

// The records go first because the master pass asks the index lists where an id already stands.
// With the passes swapped, a quest in progress would look untouched and be offered again.
template <class TData, class TMasterdata, class TRequirement, class TCondition>
void BaseQuestManager<TData, TMasterdata, TRequirement, TCondition>::PrepareDataAndIndices(
    const std::vector<std::shared_ptr<TData>>& questsData, const std::vector<std::shared_ptr<TMasterdata>>& mastersData) {
  activeQuestIndices.clear();
  completedQuestIndices.clear();
  unlockQuestIndices.clear();
  dataDict.clear();
  // A new map instead of a clear, so whoever still holds the previous shared dictionary keeps its
  // contents unchanged.
  masterDict = std::make_shared<MasterDict<TMasterdata>>();
  requirementDict.clear();

  for (const auto& record : questsData) {
    if (!record || dataDict.contains(record->id)) continue;
    dataDict.emplace(record->id, record);
    // The base header only declares QuestStatus, without its enumerators, so the cases are plain
    // numbers and must change together with the enum.
    switch (static_cast<std::int32_t>(record->status)) {
      case 2:  // Active
      case 3:  // Completed
        // A Completed record stays in the active list until it is Rewarded, so it also passes
        // through ActiveQuest below.
        activeQuestIndices.push_back(record->id);
        break;
      case 1:  // Unlocked
        unlockQuestIndices.push_back(record->id);
        break;
      case 4:  // Rewarded
        completedQuestIndices.push_back(record->id);
        break;
      // The record is still kept in dataDict, only no list names it.
      default:
        break;
    }
  }
  // With no masters the lists from the records stand, but nothing is handed over and no record is
  // activated.
  if (mastersData.empty()) return;

  for (const auto& master : mastersData) {
    if (!master || masterDict->contains(master->id)) continue;
    masterDict->emplace(master->id, master);
    const std::uint32_t id = master->id;
    // Rewarded quests get no entry here, while active and locked ones do.
    if (!Holds(completedQuestIndices, id)) requirementDict[id] = master->requirements;
    // CheckAvailability is asked last, only for ids neither active nor rewarded. A master 10001
    // with no record and no requirements is unlocked if available; with a record of status 2 it is
    // passed over.
    if (!Holds(activeQuestIndices, id) && !Holds(completedQuestIndices, id) && CheckAvailability(id)) {
      if (master->requirements.empty() || CheckRequirements(master->requirements)) unlockQuestIndices.push_back(id);
    }
  }
  // Has to come before the loop below, so that the masters are already in place when ActiveQuest
  // runs.
  SetMasterdataDict(masterDict);
  // A copy, because ActiveQuest is virtual and may change activeQuestIndices, which would
  // invalidate the iterators of a loop over the list itself.
  const std::vector<std::uint32_t> active = activeQuestIndices;
  for (const std::uint32_t id : active) {
    if (auto it = dataDict.find(id); it != dataDict.end()) ActiveQuest(it->second);
  }
}

// Goes from the id to the master overload and from there to the list overload, so overriding
// either changes this result too. An id without a master fails. The notify flag is not used.
template <class TData, class TMasterdata, class TRequirement, class TCondition>
bool BaseQuestManager<TData, TMasterdata, TRequirement, TCondition>::CheckRequirements(std::uint32_t id, bool) {
  const std::shared_ptr<TMasterdata> master = masterDict->contains(id) ? masterDict->at(id) : nullptr;
  return master ? CheckRequirements(*master, true) : false;
}

template <class TData, class TMasterdata, class TRequirement, class TCondition>
bool BaseQuestManager<TData, TMasterdata, TRequirement, TCondition>::CheckRequirements(
    const std::vector<std::shared_ptr<TRequirement>>& requirements) {
  for (const auto& requirement : requirements) {
    // Null entries count as met; the first unmet one decides.
    if (requirement && !requirement->IsFulFilled) return false;
  }
  return true;
}

template <class TData, class TMasterData, class TRequirement, class TCondition>
void BaseQuestController<TData, TMasterData, TRequirement, TCondition>::ProcessAll() {
  // OnFulFilled can be overridden to remove the record it gets, so the loop runs over a copy and
  // not over questDict.
  std::vector<std::shared_ptr<TData>> records;
  for (const auto& [id, record] : questDict) records.push_back(record);
  for (const auto& record : records) Process(record);
}

template <class TData, class TMasterData, class TRequirement, class TCondition>
void BaseQuestController<TData, TMasterData, TRequirement, TCondition>::ProcessByType(std::uint32_t type) {
  const auto it = typeQuestDict.find(type);
  if (it == typeQuestDict.end()) {
    lv::engine::Debug::LogError("quest type " + std::to_string(type) + " no found.");
    return;
  }
  // Copied for the same reason: Remove erases from this very vector.
  const std::vector<std::shared_ptr<TData>> records = it->second;
  for (const auto& record : records) Process(record);
}

// The key is a condition type, not a quest type. The conditions are run one by one, and this
// method itself tests no quest for completion; that is left to Process.
template <class TData, class TMasterData, class TRequirement, class TCondition>
void BaseQuestController<TData, TMasterData, TRequirement, TCondition>::ProcessByMechanic(std::uint32_t mechanic) {
  const auto it = questConditionDict.find(mechanic);
  if (it == questConditionDict.end()) {
    lv::engine::Debug::LogError("quest mechanic " + std::to_string(mechanic) + " no found.");
    return;
  }
  // The copy also keeps each condition alive if its quest is removed while the loop runs.
  const std::vector<std::shared_ptr<TCondition>> conditions = it->second;
  for (const auto& condition : conditions) {
    if (condition) condition->Process();
  }
}

template <class TData, class TMasterData, class TRequirement, class TCondition>
void BaseQuestController<TData, TMasterData, TRequirement, TCondition>::Process(std::uint32_t id) {
  const auto it = questDict.find(id);
  if (it == questDict.end()) {
    lv::engine::Debug::LogError("Quest Controller process quest failed: quest " + std::to_string(id) + " not found.");
    return;
  }
  Process(it->second);
}

template <class TData, class TMasterData, class TRequirement, class TCondition>
void BaseQuestController<TData, TMasterData, TRequirement, TCondition>::Process(const std::shared_ptr<TData>& data) {
  // A record that has moved on from Active is ignored, so repeated calls do not finish a quest
  // twice once its status has changed.
  if (!data || static_cast<std::int32_t>(data->status) != 2) return;  // Active only
  const auto it = masterDict->find(data->id);
  // Reads only the flags of the last evaluation. A master without conditions passes at once, so
  // its quest finishes on the first Process.
  if (it == masterDict->end() || !it->second || !IsFulFilled(*it->second)) return;
  OnFulFilled(data);
}

// The base version only logs and leaves the status alone, so moving the quest on is up to an
// override.
template <class TData, class TMasterData, class TRequirement, class TCondition>
void BaseQuestController<TData, TMasterData, TRequirement, TCondition>::OnFulFilled(const std::shared_ptr<TData>& data) {
  lv::engine::Debug::Log("quest " + data->questId + " is done.");
}

template <class TData, class TMasterData, class TRequirement, class TCondition>
void BaseQuestController<TData, TMasterData, TRequirement, TCondition>::Add(
    const std::vector<std::shared_ptr<TData>>& questsData) {
  if (questsData.empty()) {
    lv::engine::Debug::LogError("Quest Controller AddQuest: quests data input is empty.");
    return;
  }
  // Rows are added one at a time, so a null or duplicate one does not stop the rest.
  for (const auto& record : questsData) Add(record);
}

template <class TData, class TMasterData, class TRequirement, class TCondition>
void BaseQuestController<TData, TMasterData, TRequirement, TCondition>::Add(const std::shared_ptr<TData>& newQuest) {
  if (!newQuest) return;
  if (questDict.contains(newQuest->id)) {
    lv::engine::Debug::LogError("Quest Controller AddQuest: duplicate quest id " + newQuest->questId);
    return;
  }
  // Stored before the master is looked up: a record without a master is still found by id and by
  // GetQuestIdByStatus, but not by GetQuestIdByStatusType.
  questDict.emplace(newQuest->id, newQuest);
  const auto it = masterDict->find(newQuest->id);
  if (it == masterDict->end() || !it->second) {
    lv::engine::Debug::LogError("Quest Controller AddQuest: master " + newQuest->questId + " not found.");
    return;
  }
  typeQuestDict[it->second->type].push_back(newQuest);
  for (const auto& condition : it->second->questConditions) {
    // These are the master's own condition objects, so a flag set through this group is the one
    // IsFulFilled reads.
    if (condition) questConditionDict[condition->type].push_back(condition);
  }
}

template <class TData, class TMasterData, class TRequirement, class TCondition>
void BaseQuestController<TData, TMasterData, TRequirement, TCondition>::Remove(const std::string& questId) {
  if (const std::shared_ptr<TData> found = GetDataByQuestId(questId)) Remove(found->id);
}

template <class TData, class TMasterData, class TRequirement, class TCondition>
void BaseQuestController<TData, TMasterData, TRequirement, TCondition>::Remove(std::uint32_t id) {
  const auto held = questDict.find(id);
  if (held == questDict.end()) return;
  // Holds the record past the erase, because the type group below is searched by this pointer.
  const std::shared_ptr<TData> record = held->second;
  questDict.erase(held);
  const auto it = masterDict->find(id);
  if (it == masterDict->end() || !it->second) {
    lv::engine::Debug::LogError("Quest Controller AddQuest: master " + std::to_string(id) + " not found.");
    return;
  }
  if (auto group = typeQuestDict.find(it->second->type); group != typeQuestDict.end()) {
    // Only the entry goes; an emptied group stays in the map, so ProcessByType then does nothing
    // instead of logging an unknown type.
    std::erase(group->second, record);
  }
  for (const auto& condition : it->second->questConditions) {
    if (!condition) continue;
    if (auto group = questConditionDict.find(condition->type); group != questConditionDict.end()) {
      std::erase(group->second, condition);
    }
  }
}

template <class TData, class TMasterData, class TRequirement, class TCondition>
std::shared_ptr<TData> BaseQuestController<TData, TMasterData, TRequirement, TCondition>::GetDataByQuestId(
    const std::string& questId) const {
  // The map is keyed by uid, so the text id needs a walk through all records.
  for (const auto& [id, record] : questDict) {
    if (record && record->questId == questId) return record;
  }
  return nullptr;
}

template <class TData, class TMasterData, class TRequirement, class TCondition>
QuestStatus BaseQuestController<TData, TMasterData, TRequirement, TCondition>::GetStatus(std::uint32_t id) const {
  const auto it = questDict.find(id);
  // An unknown id gives the enum value 0, the same as a record that has that status.
  return it == questDict.end() || !it->second ? QuestStatus{} : it->second->status;
}

template <class TData, class TMasterData, class TRequirement, class TCondition>
std::vector<std::uint32_t> BaseQuestController<TData, TMasterData, TRequirement, TCondition>::GetQuestIdByStatus(
    QuestStatus status) const {
  std::vector<std::uint32_t> ids;
  // The ids come out in ascending order, as the map is sorted by uid.
  for (const auto& [id, record] : questDict) {
    if (record && record->status == status) ids.push_back(id);
  }
  return ids;
}

template <class TData, class TMasterData, class TRequirement, class TCondition>
std::vector<std::uint32_t> BaseQuestController<TData, TMasterData, TRequirement, TCondition>::GetQuestIdByStatusType(
    std::uint32_t type, QuestStatus status) const {
  std::vector<std::uint32_t> ids;
  const auto it = typeQuestDict.find(type);
  // An unknown type gives an empty list without a log; otherwise the ids follow the order in which
  // the quests were added.
  if (it == typeQuestDict.end()) return ids;
  for (const auto& record : it->second) {
    if (record && record->status == status) ids.push_back(record->id);
  }
  return ids;
}

template <class TData, class TMasterData, class TRequirement, class TCondition>
bool BaseQuestController<TData, TMasterData, TRequirement, TCondition>::IsFulFilled(const TMasterData& master) const {
  // Evaluates nothing, so the conditions must have been processed before the answer is current.
  for (const auto& condition : master.questConditions) {
    if (condition && !condition->IsFulFilled) return false;
  }
  return true;
}

}  // namespace Lumaville
