#pragma once
// QuestManager: what the world asks of the quests. Each quest is known by its master record; the
// manager answers the status whose icon an NPC shows for a quest, the quests an NPC takes part in,
// and re-evaluates locked and unlocked quests on request. Quests are registered by the quest book
// as it loads them.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Lumaville {

enum class QuestStatus : std::int32_t { Locked = 0, Unlocked = 1, Active = 2, Completed = 3, Rewarded = 4 };

// The name of a status, as the icon names use it ("Completed").
const char* QuestStatusName(QuestStatus status);

// A quest's master record, as far as NPCs read it.
struct QuestData {
  std::uint32_t id = 0;
  std::vector<std::string> npcIds;  // the NPCs that take part in the quest
};

class QuestManager {
 public:
  static QuestManager& Instance();

  // The master record of the quest, or none.
  std::shared_ptr<const QuestData> GetData(std::uint32_t id) const;
  // The status whose icon the NPC shows for that quest: the quest's status when the NPC takes part
  // in it, Locked otherwise (and for no record).
  QuestStatus GetQuestStatusIcon(const std::string& npcId, const std::shared_ptr<const QuestData>& master) const;
  // Re-evaluates the locked and unlocked quests (the requirement check each registered quest has).
  void UpdateAllQuestRequirements();
  // The quests the NPC takes part in, in id order.
  std::vector<std::uint32_t> GetQuestByNpcId(const std::string& npcId) const;

  // A quest of the quest book with its status; requirement (may be empty) tells whether a locked
  // quest is open to the player now.
  void SetQuest(QuestData data, QuestStatus status, std::function<bool()> requirement = {});
  void SetStatus(std::uint32_t id, QuestStatus status);
  QuestStatus Status(std::uint32_t id) const;
  void ResetForTests();

 private:
  struct Entry {
    std::shared_ptr<const QuestData> data;
    QuestStatus status = QuestStatus::Locked;
    std::function<bool()> requirement;
  };
  std::map<std::uint32_t, Entry> quests_;
};

}  // namespace Lumaville
