/*
 * Builds the quest tables from the server's prototype map and two local files. ReadStorageData
 * stores the map, then InitAsync adds dialog items and required dialog keys to the prototypes and
 * moves their rewards into a separate index that GetQuestReward reads. The order matters: without
 * a stored map InitAsync throws. A flag shared by these steps makes sure that rewards are taken
 * from each stored map just once.
 */
#include "data/quest_data_container.hpp"

#include <utility>

#include "data/data_resource.hpp"
#include "data/data_resource_read_ahead.hpp"
#include "data/master_data_error.hpp"
#include "engine/debug.hpp"

LV_JSON_INSTANTIATE(Lumaville::RawQuestItemRecieveData, Lumaville::RawRequiredDialogKeyData, Lumaville::ItemAmount,
                    Lumaville::QuestPrototypeRequirement, Lumaville::QuestPrototypeCondition,
                    Lumaville::QuestPrototypeData)

namespace Lumaville {

// Values follow the order of KeyTexts, starting at 1: the third text gives 3. The match is exact,
// and an unknown key gives a default-constructed status.
QuestDialogStatus QuestDialogStatus::GetQuestDialogStatus(std::string_view key) {
  for (std::uint32_t i = 0; i < Total; ++i) {
    if (KeyTexts[i] == key) return QuestDialogStatus(i + 1);
  }
  return QuestDialogStatus();
}

void QuestDataContainer::AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) {
  // Until the new table arrives, the prototypes at hand may already have given up their rewards,
  // so the index must not be rebuilt from them.
  shouldAssignRewards_ = false;
  // The callback captures this, so the container must outlive the request.
  storageInitializeObjects.push_back(MakeRequest<std::optional<PrototypeMap>>(
      std::string(StorageKey),
      [this](std::optional<PrototypeMap> prototypes) { return ReadStorageData(std::move(prototypes)); }));
}

// An absent table is accepted too and drops the previous one; CreateMasterData then throws.
bool QuestDataContainer::ReadStorageData(std::optional<PrototypeMap> prototypes) {
  questPrototypes_ = std::move(prototypes);
  shouldAssignRewards_ = true;
  return true;
}

void ReadLocalDataAhead(const QuestDataContainer&) {
  DataResource::ReadAhead<std::vector<std::optional<RawQuestItemRecieveData>>>(QuestDataContainer::QuestItemRecieveKey);
  DataResource::ReadAhead<std::vector<std::optional<RawRequiredDialogKeyData>>>(QuestDataContainer::QuestDialogKeyRequirementKey);
}

lv::engine::Task<bool> QuestDataContainer::InitAsync() { co_return co_await CreateMasterData(); }

// The pointer leads into the stored map, so it must not be kept once a new table is read.
QuestPrototypeData* QuestDataContainer::FindPrototype(std::string_view questId) {
  return questPrototypes_ ? questPrototypes_->Find(questId) : nullptr;
}

lv::engine::Task<bool> QuestDataContainer::CreateMasterData() {
  if (!questPrototypes_) {
    throw MasterDataError("QuestDataContainer: no \"Static\"/\"QuestPrototypes\" table has been loaded");
  }

  // Items a quest hands out during its dialog, appended in file order.
  std::optional<std::vector<std::optional<RawQuestItemRecieveData>>> items =
      co_await DataResource::GetDataAsync<std::vector<std::optional<RawQuestItemRecieveData>>>(
          std::string(QuestItemRecieveKey));
  // A file that gave nothing is no failure here: the prototypes simply gain no items.
  if (items) {
    for (auto& row : *items) {
      if (!row) continue;
      QuestPrototypeData* prototype = FindPrototype(row->questId);
      if (!prototype) continue;
      // The list is created with the first row, so a quest that gets no items keeps whatever the
      // table gave it.
      if (!prototype->recievedItems) prototype->recievedItems.emplace();
      prototype->recievedItems->push_back(std::move(*row));
    }
  }

  // The dialog key of a quest in progress that a quest requires; a later row for a quest wins.
  std::optional<std::vector<std::optional<RawRequiredDialogKeyData>>> keys =
      co_await DataResource::GetDataAsync<std::vector<std::optional<RawRequiredDialogKeyData>>>(
          std::string(QuestDialogKeyRequirementKey));
  if (keys) {
    for (const auto& row : *keys) {
      if (!row || row->questId.empty()) continue;
      QuestPrototypeData* prototype = FindPrototype(row->questId);
      if (!prototype) continue;
      if (!prototype->requirement) {
        // A quest without start conditions is never offered; it keeps having none.
        lv::engine::Debug::LogWarning("QuestDataContainer: quest " + row->questId +
                                      " has no start conditions to take the dialog key " + row->inProgressDialogKey);
        continue;
      }
      prototype->requirement->holdingQuestKey = row->inProgressDialogKey;
    }
  }

  if (shouldAssignRewards_) {
    // Starts from an empty index, so quests dropped from the new table lose their rewards.
    questRewardPrototypes_ = {};
    for (auto& [questId, prototype] : *questPrototypes_) {
      if (prototype.rewards) questRewardPrototypes_.Set(questId, std::move(*prototype.rewards));
      // A moved-from optional still counts as set; the reset makes the prototype's rewards truly
      // absent.
      prototype.rewards.reset();
    }
    // The rewards of this table are in the index now; running again before a fresh table arrives
    // must not rebuild it from the emptied prototypes.
    shouldAssignRewards_ = false;
  }
  co_return true;
}

// Returns a copy, which stays valid after a reload. An unknown quest and one without rewards both
// give an empty map.
QuestRewardMap QuestDataContainer::GetQuestReward(std::string_view questId) const {
  if (const QuestRewardMap* rewards = questRewardPrototypes_.Find(questId)) return *rewards;
  return QuestRewardMap{};
}

}  // namespace Lumaville
