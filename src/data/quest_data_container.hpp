#pragma once
// QuestDataContainer: the quest prototypes ("Static"/"QuestPrototypes") completed from two local files,
// with their rewards moved into an index by reward key; and QuestDialogStatus of a dialog key.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "data/base_data_container.hpp"
#include "data/base_reward.hpp"
#include "protocol/item_enums.hpp"
#include "engine/tasks.hpp"
#include "protocol/master_tables.hpp"

namespace Lumaville {

// One row of "Data/QuestItemRecieveLoadedData": an item a quest hands out at its dialog keys.
struct RawQuestItemRecieveData {
  std::string questId;
  std::vector<std::string> dialogSaveKeys;
  std::string itemId;
  std::int32_t amount = 0;
};
LV_JSON_STRUCT(RawQuestItemRecieveData, (), (questId, dialogSaveKeys, itemId, amount))

// One row of "Data/QuestDialogKeyRequirementLoadedData": a dialog key of another quest in progress
// that the quest requires.
struct RawRequiredDialogKeyData {
  std::string questId;
  std::string inProgressQuestId;
  std::string inProgressDialogKey;
};
LV_JSON_STRUCT(RawRequiredDialogKeyData, (), (questId, inProgressQuestId, inProgressDialogKey))

struct ItemAmount {
  std::string itemId;
  std::int32_t itemAmount = 0;
};
LV_JSON_STRUCT(ItemAmount, (), (itemId, itemAmount))

// The start conditions of a quest.
struct QuestPrototypeRequirement {
  lv::DateTimeOffset startAt;  // release window
  lv::DateTimeOffset endAt;
  std::int64_t timeBegin = 0;  // daily window, nanoseconds after midnight (both 0: none)
  std::int64_t timeEnd = 0;
  std::vector<ItemAmount> items;
  std::string career;          // "car_0000": any career
  std::int32_t jobLevel = 0;   // below 2: none
  std::int32_t baseLevel = 0;  // below 2: none
  Gender gender = Gender::all;
  bool enable = false;
  std::string completedQuestId;
  std::vector<std::string> keyIds;
  std::int32_t keyDelayHr = 0;  // hours a key must have been held
  // A dialog key of another quest that the player must hold; filled from a local file, not JSON.
  std::string holdingQuestKey;
};
LV_JSON_STRUCT(QuestPrototypeRequirement, (),
               (startAt, endAt, timeBegin, timeEnd, items, career, jobLevel, baseLevel, gender, enable,
                completedQuestId, keyIds, keyDelayHr))
LV_JSON_RENAME(QuestPrototypeRequirement, {"keyDelayHr", "delay"})

// One progress step of a quest.
struct QuestPrototypeCondition {
  std::string keyProgressId;
  std::vector<ItemAmount> items;
};
LV_JSON_STRUCT(QuestPrototypeCondition, (), (keyProgressId, items))

using QuestRewardMap = lv::OrderedMap<std::string, std::vector<BaseReward>>;  // reward key -> rewards

// One quest prototype as storage gives it.
struct QuestPrototypeData {
  std::string questId;
  std::string npcId;
  std::int32_t repeat = 0;
  std::string category;
  std::int32_t duration = 0;
  // Moved into the container's reward index at initialisation; none afterwards.
  std::optional<QuestRewardMap> rewards;
  std::optional<QuestPrototypeRequirement> requirement;  // JSON "condition"
  std::vector<QuestPrototypeCondition> conditions;       // JSON "progresses"
  // Filled from a local file, not JSON; none for a quest that hands out nothing.
  std::optional<std::vector<RawQuestItemRecieveData>> recievedItems;
};
LV_JSON_STRUCT(QuestPrototypeData, (), (questId, npcId, repeat, category, duration, rewards, requirement, conditions))
LV_JSON_RENAME(QuestPrototypeData, {"requirement", "condition"}, {"conditions", "progresses"})

// The status a quest dialog key names: a value over an unsigned 32-bit number (0: no status).
struct QuestDialogStatus {
  std::uint32_t value = 0;

  static const QuestDialogStatus Accept;
  static const QuestDialogStatus Choice;
  static const QuestDialogStatus Cutscene;
  static const QuestDialogStatus Progress;
  static const QuestDialogStatus Finish;
  static const QuestDialogStatus Reward;
  static constexpr std::uint32_t Total = 6;
  // The key texts of the statuses 1 to 6, in number order.
  static constexpr std::string_view KeyTexts[Total] = {"accept", "choice", "Cutscene", "progress", "finish", "reward"};

  constexpr QuestDialogStatus() = default;
  constexpr QuestDialogStatus(std::uint32_t number) : value(number) {}  // NOLINT: converts freely
  constexpr operator std::uint32_t() const { return value; }            // NOLINT: converts freely

  // The status whose key text equals the key exactly; 0 when none does.
  static QuestDialogStatus GetQuestDialogStatus(std::string_view key);
  // The key text of the status; empty for 0 and numbers above Total.
  std::string_view KeyText() const { return value >= 1 && value <= Total ? KeyTexts[value - 1] : std::string_view(); }

  friend constexpr bool operator==(QuestDialogStatus, QuestDialogStatus) = default;
};
inline constexpr QuestDialogStatus QuestDialogStatus::Accept{1};
inline constexpr QuestDialogStatus QuestDialogStatus::Choice{2};
inline constexpr QuestDialogStatus QuestDialogStatus::Cutscene{3};
inline constexpr QuestDialogStatus QuestDialogStatus::Progress{4};
inline constexpr QuestDialogStatus QuestDialogStatus::Finish{5};
inline constexpr QuestDialogStatus QuestDialogStatus::Reward{6};

class QuestDataContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view StorageKey = MasterTables::kQuestPrototypes;
  static constexpr std::string_view QuestItemRecieveKey = "Data/QuestItemRecieveLoadedData";
  static constexpr std::string_view QuestDialogKeyRequirementKey = "Data/QuestDialogKeyRequirementLoadedData";
  using PrototypeMap = lv::OrderedMap<std::string, QuestPrototypeData>;

  // Clears shouldAssignRewards, then one request: "Static"/"QuestPrototypes", to ReadStorageData.
  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;
  // Keeps the table (none too) and marks its rewards to be moved; always true. Worker thread.
  bool ReadStorageData(std::optional<PrototypeMap> prototypes);
  // CreateMasterData. Main thread.
  lv::engine::Task<bool> InitAsync() override;
  // Adds the local files' rows to the prototypes and, for a fresh table, moves every prototype's
  // rewards into the reward index (once per table). Throws MasterDataError when no table was ever
  // read.
  lv::engine::Task<bool> CreateMasterData();

  // The quest's rewards by reward key; a fresh empty map when it has none. Never none.
  QuestRewardMap GetQuestReward(std::string_view questId) const;

  // The prototypes in storage order; none until a table was read.
  const std::optional<PrototypeMap>& QuestPrototypes() const { return questPrototypes_; }
  bool shouldAssignRewards() const { return shouldAssignRewards_; }

 private:
  QuestPrototypeData* FindPrototype(std::string_view questId);

  std::optional<PrototypeMap> questPrototypes_;
  lv::OrderedMap<std::string, QuestRewardMap> questRewardPrototypes_;
  bool shouldAssignRewards_ = false;
};

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::RawQuestItemRecieveData, Lumaville::RawRequiredDialogKeyData, Lumaville::ItemAmount,
               Lumaville::QuestPrototypeRequirement, Lumaville::QuestPrototypeCondition, Lumaville::QuestPrototypeData)
