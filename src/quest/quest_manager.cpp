#include "quest/quest_manager.hpp"

#include <algorithm>
#include <utility>

namespace Lumaville {

const char* QuestStatusName(QuestStatus status) {
  switch (status) {
    case QuestStatus::Locked:
      return "Locked";
    case QuestStatus::Unlocked:
      return "Unlocked";
    case QuestStatus::Active:
      return "Active";
    case QuestStatus::Completed:
      return "Completed";
    case QuestStatus::Rewarded:
      return "Rewarded";
  }
  return "Locked";
}

QuestManager& QuestManager::Instance() {
  static QuestManager instance;
  return instance;
}

std::shared_ptr<const QuestData> QuestManager::GetData(std::uint32_t id) const {
  const auto it = quests_.find(id);
  return it == quests_.end() ? nullptr : it->second.data;
}

QuestStatus QuestManager::GetQuestStatusIcon(const std::string& npcId,
                                             const std::shared_ptr<const QuestData>& master) const {
  if (!master) return QuestStatus::Locked;
  const auto& npcs = master->npcIds;
  if (std::find(npcs.begin(), npcs.end(), npcId) == npcs.end()) return QuestStatus::Locked;
  return Status(master->id);
}

void QuestManager::UpdateAllQuestRequirements() {
  for (auto& [id, entry] : quests_) {
    if (!entry.requirement) continue;
    if (entry.status == QuestStatus::Locked && entry.requirement()) entry.status = QuestStatus::Unlocked;
    else if (entry.status == QuestStatus::Unlocked && !entry.requirement()) entry.status = QuestStatus::Locked;
  }
}

std::vector<std::uint32_t> QuestManager::GetQuestByNpcId(const std::string& npcId) const {
  std::vector<std::uint32_t> ids;
  for (const auto& [id, entry] : quests_) {
    const auto& npcs = entry.data->npcIds;
    if (std::find(npcs.begin(), npcs.end(), npcId) != npcs.end()) ids.push_back(id);
  }
  return ids;
}

void QuestManager::SetQuest(QuestData data, QuestStatus status, std::function<bool()> requirement) {
  const std::uint32_t id = data.id;
  quests_[id] = Entry{std::make_shared<const QuestData>(std::move(data)), status, std::move(requirement)};
}

void QuestManager::SetStatus(std::uint32_t id, QuestStatus status) {
  if (auto it = quests_.find(id); it != quests_.end()) it->second.status = status;
}

QuestStatus QuestManager::Status(std::uint32_t id) const {
  const auto it = quests_.find(id);
  return it == quests_.end() ? QuestStatus::Locked : it->second.status;
}

void QuestManager::ResetForTests() { quests_.clear(); }

}  // namespace Lumaville
