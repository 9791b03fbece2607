#pragma once
// The records of a quest: the master record built from the storage record (BaseQuestMasterData,
// QuestMasterData) with its uid, the runtime record of a quest the player has (BaseQuestData,
// QuestData) and the items a quest hands out on the way (BaseQuestReceiveItem, RecieveQuestItem).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"
#include "quest/core/quest_requirement.hpp"

namespace Lumaville {

struct QuestPrototypeData;
struct RawQuestItemRecieveData;
class DialogueMasterData;
enum class QuestStatus : std::int32_t;

class BaseQuestReceiveItem {
 public:
  BaseQuestReceiveItem() = default;
  BaseQuestReceiveItem(std::string id, std::int32_t amount) : itemId(std::move(id)), count(amount) {}
  std::string itemId;
  std::int32_t count = 0;
};

class RecieveQuestItem : public BaseQuestReceiveItem {
 public:
  std::vector<std::string> dialogSaveKeys;  // the keys whose saving hands the item out

  // One item per row, in row order; none for no list.
  static std::vector<RecieveQuestItem> Convert(const std::vector<RawQuestItemRecieveData>* rawDatas);
};

// The master record of a quest or an achievement over its requirement and condition kinds.
template <class T1, class T2>
class BaseQuestMasterData {
 public:
  virtual ~BaseQuestMasterData() = default;

  std::uint32_t id = 0;  // the uid
  std::string questId;
  std::string title;
  std::string destription;
  std::uint32_t type = 0;
  std::int64_t duration = 0;  // seconds from the start
  std::vector<std::shared_ptr<T1>> requirements;
  std::vector<std::shared_ptr<T2>> questConditions;

  bool HasCondition() const { return !questConditions.empty(); }
};

class QuestMasterData : public BaseQuestMasterData<QuestRequirement, QuestCondition> {
 public:
  static constexpr std::uint32_t QuestIdMultiplier = 10000;
  static constexpr std::size_t QuestIdPrefixCharactersLength = 3;
  enum class QuestNpcTalkType : std::int32_t { None = -1, Single = 0, Multiple = 1 };

  std::string npcId;
  std::int32_t delayKeyQuestHr = 0;
  std::int32_t repeatability = 0;
  lv::DateTimeOffset startAt;
  lv::DateTimeOffset endAt;
  QuestNpcTalkType npcTalkType = QuestNpcTalkType::None;
  std::vector<std::string> npcTalkList;
  std::string npcTalkStart;
  std::string npcTalkEnd;
  std::vector<RecieveQuestItem> recieveQuestItems;

  // The number after the three-character prefix plus type x 10000; 0 (logged "QuestManager parse
  // quest id failed: {0}") when the rest is no unsigned 32-bit number or the sum overflows.
  static std::uint32_t GetIdFromQuestId(std::string_view questId, std::uint32_t type);
  // The master of a storage record; null without a requirement record or with a uid of 0.
  static std::shared_ptr<QuestMasterData> Convert(const QuestPrototypeData& rawData, bool needCheckRewards = true);

  // The NPC fields from the quest's dialogue lines in master order: the distinct starting NPCs,
  // the first of them the offering NPC, the reward line's the finishing NPC (else the last one).
  // No lines leave the fields as they are.
  void InitNpcList(const std::vector<std::shared_ptr<DialogueMasterData>>& lines);
  // More than one talking NPC. Needs the dialog manager's lines (logged and false before).
  bool IsMultipleNpcTalk();
};

// The runtime record of a quest or achievement the player has.
class BaseQuestData {
 public:
  BaseQuestData() = default;
  BaseQuestData(std::uint32_t uid, std::string quest, lv::DateTimeOffset start, QuestStatus state)
      : id(uid), questId(std::move(quest)), startTime(start), status(state) {}
  virtual ~BaseQuestData() = default;

  std::uint32_t id = 0;
  std::string questId;
  lv::DateTimeOffset startTime;
  lv::DateTimeOffset finishTime;
  QuestStatus status{};

  virtual bool IsAvailable() const;
};

class QuestData : public BaseQuestData {
 public:
  using BaseQuestData::BaseQuestData;

  std::vector<std::shared_ptr<QuestCondition>> conditions;
  bool isConditionListed = false;

  // The master's conditions (looked up once and kept) and a progress of 0 for each.
  void GetProgress(std::vector<std::shared_ptr<QuestCondition>>& outConditions, std::vector<float>& progress);
};

}  // namespace Lumaville
