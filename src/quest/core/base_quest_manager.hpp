#pragma once
// The skeleton that quests and achievements share: a manager that owns the player's runtime
// records and the master records of one kind and sorts every known id into the active, unlocked and
// completed index lists (an id in none is locked); and a controller that groups the active records
// by type and their conditions by condition type. Instantiated once per kind, each in its own source.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Lumaville {

enum class QuestStatus : std::int32_t;

template <class TMaster>
using MasterDict = std::map<std::uint32_t, std::shared_ptr<TMaster>>;

template <class TData, class TMasterdata, class TRequirement, class TCondition>
class BaseQuestManager {
 public:
  virtual ~BaseQuestManager() = default;

  std::map<std::uint32_t, std::shared_ptr<TData>> dataDict;
  std::vector<std::uint32_t> activeQuestIndices;
  std::vector<std::uint32_t> completedQuestIndices;
  std::vector<std::uint32_t> unlockQuestIndices;
  std::shared_ptr<MasterDict<TMasterdata>> masterDict = std::make_shared<MasterDict<TMasterdata>>();
  std::map<std::uint32_t, std::vector<std::shared_ptr<TRequirement>>> requirementDict;
  std::vector<std::uint32_t> canClaimRewardIdList;

  // Rebuilds every field from the runtime records and the masters (the first of an id wins), hands
  // the masters over, unlocks the available masters without requirements and activates the active
  // records.
  virtual void PrepareDataAndIndices(const std::vector<std::shared_ptr<TData>>& questsData,
                                     const std::vector<std::shared_ptr<TMasterdata>>& mastersData);
  virtual void SetMasterdataDict(const std::shared_ptr<MasterDict<TMasterdata>>& masters) = 0;
  virtual bool CheckRequirements(std::uint32_t id, bool withNotify);
  virtual bool CheckRequirements(const TData& data, bool /*withNotify*/) { return CheckRequirements(data.id, true); }
  virtual bool CheckRequirements(const TMasterdata& master, bool /*withNotify*/) {
    return CheckRequirements(master.requirements);
  }
  // Every requirement's last result is fulfilled (true for none); evaluates nothing.
  virtual bool CheckRequirements(const std::vector<std::shared_ptr<TRequirement>>& requirements);
  virtual bool CheckAvailability(std::uint32_t id) = 0;
  virtual std::shared_ptr<TData> GetProgressData(std::uint32_t id) = 0;
  virtual std::shared_ptr<TMasterdata> GetData(std::uint32_t id) const = 0;
  virtual void ActiveQuest(const std::shared_ptr<TData>& data) = 0;
  virtual void InitializeNotiPoint() = 0;
  virtual void CheckNotiPoint() = 0;
  virtual bool HasFinishableByType(std::uint32_t type) = 0;

 protected:
  static bool Holds(const std::vector<std::uint32_t>& list, std::uint32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
  }
};

template <class TData, class TMasterData, class TRequirement, class TCondition>
class BaseQuestController {
 public:
  virtual ~BaseQuestController() = default;

  std::map<std::uint32_t, std::shared_ptr<TData>> questDict;
  std::map<std::uint32_t, std::vector<std::shared_ptr<TData>>> typeQuestDict;
  std::map<std::uint32_t, std::vector<std::shared_ptr<TCondition>>> questConditionDict;
  std::shared_ptr<MasterDict<TMasterData>> masterDict = std::make_shared<MasterDict<TMasterData>>();

  virtual void ProcessAll();
  virtual void ProcessByType(std::uint32_t type);
  virtual void ProcessByMechanic(std::uint32_t mechanic);
  virtual void Process(std::uint32_t id);
  virtual void Process(const std::shared_ptr<TData>& data);
  virtual void OnFulFilled(const std::shared_ptr<TData>& data);
  virtual void Add(const std::vector<std::shared_ptr<TData>>& questsData);
  virtual void Add(const std::shared_ptr<TData>& newQuest);
  virtual void Remove(const std::shared_ptr<TData>& data) {
    if (data) Remove(data->id);
  }
  virtual void Remove(const std::string& questId);
  virtual void Remove(std::uint32_t id);
  virtual std::shared_ptr<TData> GetDataByQuestId(const std::string& questId) const;
  virtual QuestStatus GetStatus(std::uint32_t id) const;
  virtual std::vector<std::uint32_t> GetQuestIdByStatus(QuestStatus status) const;
  virtual std::vector<std::uint32_t> GetQuestIdByStatusType(std::uint32_t type, QuestStatus status) const;

  void SetMasterdataDict(const std::shared_ptr<MasterDict<TMasterData>>& masters) { masterDict = masters; }
  // Every condition of the master is fulfilled (true for none).
  bool IsFulFilled(const TMasterData& master) const;
};

}  // namespace Lumaville
