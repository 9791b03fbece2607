/*
 * Merges item changes into an owner's item map and derives from it a second map for lookups and
 * the per-category bag lists. Init drives this: it first tries the in-place merge, and otherwise
 * runs UpdateItemEntry, GenerateItemInstance, AddAdditionalItems and GenerateBagItem in that
 * order, then reports the changes. Lookups by id read the second map, while lookups by category
 * read the bag lists, so both need an Init first. The player's side also tracks skill grants,
 * unseen-item markers and the earliest rent end, which tell it when a rebuild is unavoidable.
 */
#include "player/inventory.hpp"

#include <algorithm>

#include "base/format.hpp"
#include "core/time_utils.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_utils.hpp"
#include "engine/debug.hpp"
#include "data/game_database.hpp"
#include "player/player_data.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/popup_manager.hpp"

namespace Lumaville {

namespace {

// Init makes one list for each of these, and the lists stay present even when empty. A lookup that
// finds no list therefore means the category has no bag, not that the bag is empty.
constexpr ItemCategory kBagCategories[] = {ItemCategory::avatar, ItemCategory::furniture, ItemCategory::consume,
                                           ItemCategory::material, ItemCategory::etc};

void LogMissingMasterData(std::string_view itemId) {
  lv::engine::Debug::LogError("Cannot find masterdata for " + std::string(itemId) + ". Please check this item on DB!!!");
}

// A final-state or club change that removes the entry: nothing owned and a rent that has ended.
bool IsRemoval(const ItemInstance& change, const lv::DateTimeOffset& now) {
  // Both parts are needed: amount 0 with a rent ending in an hour is a live rental and stays. The
  // comparison is strict, so a rent ending exactly now does not count as a removal.
  return change.amount < 1 && change.rentEndAt < now;
}

bool ListHolds(const ItemInstanceList& list, std::string_view itemId) {
  return std::any_of(list.begin(), list.end(), [&](const auto& i) { return i && i->ItemId == itemId; });
}

}  // namespace

ItemCategory BaseInventory::BagCategoryOf(ItemType type) {
  switch (type) {
    case ItemType::costume: return ItemCategory::avatar;
    case ItemType::indoor: return ItemCategory::furniture;
    case ItemType::consume: return ItemCategory::consume;
    case ItemType::material: return ItemCategory::material;
    case ItemType::chat:
    case ItemType::item:
    case ItemType::profile: return ItemCategory::etc;
    // No list exists under unknown, so items of other types stay in the item map but enter no bag
    // list.
    default: return ItemCategory::unknown;
  }
}

// The result may be the original map itself, changed in place, or a new one, so the caller has to
// carry on with the returned pointer. With no changes given, the original is rebuilt from directly
// and loses its entries without master data.
std::shared_ptr<ItemInstanceMap> BaseInventory::Init(const std::shared_ptr<ItemInstanceMap>& originalItems,
                                                     const std::shared_ptr<ItemInstanceMap>& updatedFinalItems) {
  if (bagItemDict.empty()) {
    for (ItemCategory category : kBagCategories) bagItemDict[category];
  }
  // The same owner as the map the lists were built from (compared without taking a share of it:
  // the in-place merge wants the caller as its only holder).
  const bool builtFromOriginal =
      originalItems && !builtItems.owner_before(originalItems) && !originalItems.owner_before(builtItems);
  // The first Init fails on isInit and so builds everything. The ownership test works on control
  // blocks, which the weak pointer keeps alive, so a new map at a reused address is not mistaken
  // for the old one.
  if (isInit && builtFromOriginal && updatedFinalItems && updatedFinalItems != originalItems &&
      TryMergeInPlace(originalItems, *updatedFinalItems)) {
    OnUpdatedInventory(*updatedFinalItems);
    return originalItems;
  }
  auto merged = UpdateItemEntry(originalItems, updatedFinalItems);
  // With neither argument present the merge gives null; an empty map keeps the steps below and the
  // caller free of null checks.
  if (!merged) merged = std::make_shared<ItemInstanceMap>();
  GenerateItemInstance(merged);
  builtItems = merged;
  // Reported last, as on the in-place path, so that listeners already see the updated map and
  // lists.
  if (updatedFinalItems) OnUpdatedInventory(*updatedFinalItems);
  return merged;
}

// An inventory that does not override this is rebuilt on each Init.
bool BaseInventory::TryMergeInPlace(const std::shared_ptr<ItemInstanceMap>&, const ItemInstanceMap&) { return false; }

ItemInstanceList* BaseInventory::BagListOf(const RawItemData& rawItemData) {
  auto list = bagItemDict.find(BagCategoryOf(rawItemData.CategoryData().type));
  return list != bagItemDict.end() ? &list->second : nullptr;
}

std::shared_ptr<ItemInstanceMap> BaseInventory::UpdateItemEntry(const std::shared_ptr<ItemInstanceMap>& itemInstances,
                                                                const std::shared_ptr<ItemInstanceMap>& updatedFinalValues) {
  // Passing the same map twice means there is nothing to merge, but Init still rebuilds the lists
  // from it, which picks up rents that have ended since.
  if (!updatedFinalValues || updatedFinalValues == itemInstances) return itemInstances;
  auto merged = itemInstances ? std::make_shared<ItemInstanceMap>(*itemInstances) : std::make_shared<ItemInstanceMap>();
  const lv::DateTimeOffset now = TimeUtils::Now();
  for (const auto& [itemId, change] : *updatedFinalValues) {
    if (!change) continue;
    // Only a held entry can be removed. A zero change for an id not held is stored as it stands,
    // and TryMergeInPlace follows the same rule by appending it.
    if (merged->ContainsKey(itemId) && IsRemoval(*change, now)) {
      merged->Remove(itemId);
    } else {
      merged->Set(itemId, change);
    }
  }
  return merged;
}

// Changes here are differences, not final states: with 5 held, a change of 3 leaves 8, where the
// base merge would leave 3. Applying the same change twice therefore adds it twice.
std::shared_ptr<ItemInstanceMap> ClubInventory::UpdateItemEntry(const std::shared_ptr<ItemInstanceMap>& itemInstances,
                                                                const std::shared_ptr<ItemInstanceMap>& changedValues) {
  if (!changedValues) return itemInstances;
  auto merged = itemInstances ? std::make_shared<ItemInstanceMap>(*itemInstances) : std::make_shared<ItemInstanceMap>();
  const lv::DateTimeOffset now = TimeUtils::Now();
  for (const auto& [itemId, change] : *changedValues) {
    if (!change) continue;
    if (IsRemoval(*change, now)) {
      merged->Remove(itemId);
    } else if (auto* held = merged->Find(itemId); held && *held) {
      **held += *change;
    } else {
      // Not held: added as it stands (a rent-only change whose rent still runs included).
      merged->Set(itemId, change);
    }
  }
  return merged;
}

void BaseInventory::GenerateItemInstance(std::shared_ptr<ItemInstanceMap> items) {
  if (!items) items = std::make_shared<ItemInstanceMap>();
  // Anyone still holding the previous map sees it emptied and has to fetch the new one. The
  // comparison keeps the map about to be read from being cleared.
  if (itemInstanceDict && itemInstanceDict != items) itemInstanceDict->Clear();
  // Ids are collected first and removed after the loop, since removing entries while walking the
  // map would disturb the iteration.
  std::vector<std::string> missing;
  for (auto& [itemId, instance] : *items) {
    if (!instance) {
      missing.push_back(itemId);
      continue;
    }
    // The map key decides the id, whatever the instance carried, and it is set before the master
    // record is looked up.
    instance->ItemId = itemId;
    if (!instance->RawItemData()) missing.push_back(itemId);
  }
  for (const std::string& itemId : missing) {
    LogMissingMasterData(itemId);
    items->Remove(itemId);
  }
  // A separate map, because AddAdditionalItems puts granted items into it. Written into the
  // owner's map instead, they would pass for owned items at the next merge.
  itemInstanceDict = std::make_shared<ItemInstanceMap>(*items);
  // Has to run before the bag lists are built, or granted items would be missing from them.
  AddAdditionalItems();
  GenerateBagItem();
}

void BaseInventory::GenerateBagItem() {
  // Empties the lists but keeps their keys, which BagListOf and the lookup below rely on.
  for (auto& entry : bagItemDict) entry.second.clear();
  bagItemIds.clear();
  const lv::DateTimeOffset now = TimeUtils::Now();
  if (itemInstanceDict) {
    for (const auto& [itemId, instance] : *itemInstanceDict) {
      if (!instance || !instance->IsAvailable(now)) continue;
      const auto raw = instance->RawItemData();
      if (!raw) continue;
      const ItemCategory bag = BagCategoryOf(raw->CategoryData().type);
      auto list = bagItemDict.find(bag);
      if (list == bagItemDict.end()) continue;
      list->second.push_back(instance);
      // Called only for instances that were really placed in a list, so what the hook records
      // matches the bag contents.
      OnArrangeItemInstance(instance, *raw);
    }
  }
  isInit = true;
}

bool BaseInventory::IsItemAvailable(std::string_view itemId) const {
  const auto* instance = itemInstanceDict ? itemInstanceDict->Find(itemId) : nullptr;
  if (!instance || !*instance) return false;
  return (*instance)->IsAvailable(TimeUtils::Now());
}

// The amount and lock state are filled in even when the answer is false. A locked item with amount
// 5 gives amount 5, isLock true and false as the result, and can raise only the locked popup,
// since the lock is tested before amount and rent.
bool BaseInventory::IsItemAvailable(std::string_view itemId, std::int32_t& amount, bool& isLock, bool showLockItemPopup,
                                    bool showPopupUnavilable) const {
  amount = 0;
  isLock = false;
  const auto* found = itemInstanceDict ? itemInstanceDict->Find(itemId) : nullptr;
  if (!found || !*found) {
    if (showPopupUnavilable) PopupManager::ShowMessagePopup(PopupMessageType::ItemUnvaliable);
    return false;
  }
  const ItemInstance& instance = **found;
  amount = instance.amount;
  isLock = instance.isLocked;
  if (instance.isLocked) {
    if (showLockItemPopup) PopupManager::ShowMessagePopup(PopupMessageType::ItemLocked);
    return false;
  }
  if (instance.amount > 0 || instance.rentEndAt > TimeUtils::Now()) return true;
  if (showPopupUnavilable) PopupManager::ShowMessagePopup(PopupMessageType::ItemUnvaliable);
  return false;
}

// Looks in the bag lists only, so an item that is in the item map but was not available at the
// last build is not found.
bool BaseInventory::ContainItem(ItemCategory category, std::string_view itemId) const {
  auto list = bagItemDict.find(category);
  return list != bagItemDict.end() && ListHolds(list->second, itemId);
}

ItemInstanceList BaseInventory::GetItemInstanceListByItemCategory(ItemCategory category) const {
  auto list = bagItemDict.find(category);
  return list != bagItemDict.end() ? list->second : ItemInstanceList{};
}

std::shared_ptr<ItemInstance> BaseInventory::GetItemInstanceById(std::string_view itemId) const {
  const auto* found = itemInstanceDict ? itemInstanceDict->Find(itemId) : nullptr;
  if (!found || !*found) return nullptr;
  const auto& instance = *found;
  if (instance->amount != 0) return instance;
  // Reached only with amount 0, where a running rent alone makes the item count as owned. A
  // default end time means no rent, and a rent ending exactly now is already over.
  if (instance->rentEndAt == lv::DateTimeOffset() || instance->rentEndAt <= TimeUtils::Now()) return nullptr;
  return instance;
}

// Rent is ignored: an item held only by rent gives 0 even while it is usable.
std::int32_t BaseInventory::GetItemAmount(std::string_view itemId) const {
  const auto* found = itemInstanceDict ? itemInstanceDict->Find(itemId) : nullptr;
  return found && *found ? (*found)->amount : 0;
}

std::int32_t BaseInventory::GetItemAmount(ItemCategory category, std::string_view itemId) const {
  auto list = bagItemDict.find(category);
  if (list == bagItemDict.end()) return 0;
  for (const auto& instance : list->second) {
    if (instance && instance->ItemId == itemId) return instance->amount;
  }
  return 0;
}

// Ids without a usable instance are skipped, so positions in the result need not match those in
// itemIds. A repeated id gives its instance again.
ItemInstanceList BaseInventory::GetInventoryItemInstanceByItemIds(const std::vector<std::string>& itemIds) const {
  ItemInstanceList result;
  for (const std::string& id : itemIds) {
    if (auto instance = GetItemInstanceById(id)) result.push_back(std::move(instance));
  }
  return result;
}

ItemInstanceMap BaseInventory::GetFilteredTypeItemInstanceDict(ItemCategory category, ItemType type) const {
  ItemInstanceMap result;
  auto list = bagItemDict.find(category);
  if (list == bagItemDict.end()) return result;
  for (const auto& instance : list->second) {
    const auto raw = instance ? instance->RawItemData() : nullptr;
    if (raw && raw->CategoryData().type == type) result.Set(instance->ItemId, instance);
  }
  return result;
}

ItemInstanceList BaseInventory::GetItemInstanceBySubtype(ItemCategory category, ItemType type,
                                                         ItemSubtype subtype) const {
  ItemInstanceList result;
  for (const auto& [id, instance] : GetFilteredTypeItemInstanceDict(category, type)) {
    // The master record needs no null check here, because the filtered map takes only instances
    // that have one.
    if (instance->RawItemData()->CategoryData().subtype == subtype) result.push_back(instance);
  }
  return result;
}

std::int32_t BaseInventory::GetTotalCapacity() const {
  const std::int64_t total = TradeRules::BagCapacity(GetCapacityBonus());
  // Clamped so that a 64-bit total of 2147483747 comes back as 2147483647 instead of wrapping to a
  // negative capacity.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
}

bool BaseInventory::CanAddItem(const std::vector<std::string>& itemIds, ItemCategory& itemCategory) const {
  itemCategory = ItemCategory::unknown;
  const std::int64_t capacity = GetTotalCapacity();
  std::map<ItemCategory, std::int64_t> added;
  for (const std::string& id : itemIds) {
    ItemInstance probe(id);
    const auto raw = probe.RawItemData();
    if (!raw) {
      LogMissingMasterData(id);
      return false;
    }
    const ItemCategory category = raw->CategoryData().category;
    // Capacity counts entries, not amounts, so more of an item already in the bag needs no room.
    if (ContainItem(category, id)) continue;
    // Counts the new entries of this call per category. With 99 in the bag and two new ids, the
    // second is checked with a count of 2, as the 101st entry. An id listed twice counts twice.
    const std::int64_t count = ++added[category];
    auto list = bagItemDict.find(category);
    const std::int64_t size = list != bagItemDict.end() ? static_cast<std::int64_t>(list->second.size()) : 0;
    if (!TradeRules::BagHasRoom(capacity, size, count)) {
      itemCategory = category;
      return false;
    }
  }
  return true;
}

// On false, a null rawItemData means there is no master record, and a set one means the bag is
// full. With capacity 100, a 99-entry list still takes one more and a 100-entry list does not.
bool BaseInventory::CanAddItem(std::string_view itemId, std::shared_ptr<const RawItemData>& rawItemData) const {
  ItemInstance probe{std::string(itemId)};
  rawItemData = probe.RawItemData();
  if (!rawItemData) return false;
  const ItemCategory category = rawItemData->CategoryData().category;
  if (ContainItem(category, itemId)) return true;
  auto list = bagItemDict.find(category);
  const std::int64_t size = list != bagItemDict.end() ? static_cast<std::int64_t>(list->second.size()) : 0;
  return size + 1 <= GetTotalCapacity();
}

// Shows nothing itself; the caller decides whether to run the callback, which stays empty when
// removal is allowed. The checks run in the order amount, equipped, locked, and the first that
// fails supplies the message.
bool BaseInventory::CanBeRemoved(std::string_view itemId, std::function<void()>& alertPopupCallback) const {
  alertPopupCallback = nullptr;
  // The message is captured by value, because the callback runs after this function and its locals
  // are gone.
  auto showAlert = [](std::string message) {
    return [message = std::move(message)] {
      UIAlertPopupData popup;
      popup.title = LocalizationSystem::GetText("alert_cannot_remove_items");
      popup.message = message;
      popup.canClose = true;
      NavigatorState::ShowAlertPopup(popup);
    };
  };
  auto itemName = [&] {
    ItemInstance probe{std::string(itemId)};
    const auto raw = probe.RawItemData();
    return raw ? LocalizationSystem::GetText(raw->ItemName()) : std::string(itemId);
  };
  // A rent-only item has amount 0 and so stops here: it cannot be removed however long its rent
  // runs.
  if (GetItemAmount(itemId) < 1) {
    alertPopupCallback = showAlert(LocalizationSystem::GetText("alert_item_amount_not_enough"));
    return false;
  }
  if (ContainItem(ItemCategory::avatar, itemId) && PlayerData::AvatarData && PlayerData::AvatarData->IsEquipped(itemId)) {
    alertPopupCallback = showAlert(lv::Format(LocalizationSystem::GetText("alert_item_is_equipped_specific"), itemName()));
    return false;
  }
  // With an amount of at least 1 the instance is found, so the alert below is reached only for a
  // locked item.
  const auto instance = GetItemInstanceById(itemId);
  if (instance && !instance->isLocked) return true;
  alertPopupCallback = showAlert(lv::Format(LocalizationSystem::GetText("item_locked_specific"), itemName()));
  return false;
}

std::int32_t PlayerInventory::GetCapacityBonus() const { return PlayerData::PlayerInfo.ItemCapacityBonus; }

std::int32_t ClubInventory::GetCapacityBonus() const { return localClubCapacityBonus; }

// The active career gives its passive and then its active items, other careers at maximum level
// only their active ones. With p1 and a1 from the active career and b1 from a maxed one, the
// result is p1, a1, b1. The order matters, since TryMergeInPlace compares the whole list.
std::vector<std::string> PlayerInventory::SkillItemMasterIds(std::string& careerWithoutSkills) {
  std::vector<std::string> masterIds;
  auto append = [&](const std::vector<std::string>& ids) { masterIds.insert(masterIds.end(), ids.begin(), ids.end()); };
  const std::string activeCareer = PlayerData::ActiveCareer();
  const CareerMasterDataContainer& careers = GameDatabase::Instance().CareerMasterDataContainer();
  if (const CareerSkillData* skills = careers.GetCareerSkillDataByCareerId(activeCareer)) {
    append(skills->passiveItemIds);
    append(skills->activeItemIds);
  } else {
    // Handed back rather than logged, because an in-place attempt that gives up is followed by a
    // rebuild that asks again, and the warning would appear twice.
    careerWithoutSkills = activeCareer;
  }
  for (const std::string& careerId : PlayerData::LevelAndExp.GetMaxLeveledCareerIds()) {
    // The active career may itself be at maximum level, and its active items are already in the
    // list.
    if (careerId == activeCareer) continue;
    if (const CareerSkillData* skills = careers.GetCareerSkillDataByCareerId(careerId)) append(skills->activeItemIds);
  }
  return masterIds;
}

namespace {

void LogCareerWithoutSkills(const std::string& careerId) {
  if (careerId.empty()) return;
  lv::engine::Debug::LogWarning("No skill data for the active career " + careerId + "; no skill items granted");
}

}  // namespace

void PlayerInventory::AddAdditionalItems() {
  std::string careerWithoutSkills;
  skillMasterIds = SkillItemMasterIds(careerWithoutSkills);
  LogCareerWithoutSkills(careerWithoutSkills);
  skillItemIds.clear();
  grantedOnlyCount = 0;
  AddItemsToInstance(skillMasterIds);
}

void PlayerInventory::AddItemsToInstance(const std::vector<std::string>& masterIds) {
  for (const std::string& masterId : masterIds) {
    if (!ItemUtils::IsInItemFormat(masterId)) continue;
    std::string itemId = ItemUtils::ConvertToNewItemId(masterId);
    // Recorded before the ownership test, so IsSkillItemId knows owned and granted-only items
    // alike.
    skillItemIds.push_back(itemId);
    if (auto* held = itemInstanceDict->Find(itemId); held && *held) {
      // Owned already: marked as granted too; its amount is the player's own and is not raised.
      (*held)->isSkillItem = true;
      continue;
    }
    auto instance = std::make_shared<ItemInstance>(itemId);
    instance->amount = 1;
    instance->isSkillItem = true;
    itemInstanceDict->Set(std::move(itemId), std::move(instance));
    // A master id granted twice finds the instance of its first round above and is not counted
    // again.
    ++grantedOnlyCount;
  }
}

bool PlayerInventory::IsSkillItemId(std::string_view itemId) const {
  return std::find(skillItemIds.begin(), skillItemIds.end(), itemId) != skillItemIds.end();
}

void PlayerInventory::NoteRentOnly(const ItemInstance& instance) {
  if (instance.amount >= 1) return;
  // Keeps the earliest end: rents ending at 14:00 and 12:00 leave 12:00, from when the lists may
  // be stale. It is not moved back when that entry goes, which costs at most a rebuild that was
  // not needed.
  if (!rentOnlyEndsFrom || instance.rentEndAt < *rentOnlyEndsFrom) rentOnlyEndsFrom = instance.rentEndAt;
}

void PlayerInventory::RemoveFromBag(const std::shared_ptr<ItemInstance>& instance) {
  const auto raw = instance->RawItemData();
  ItemInstanceList* list = raw ? BagListOf(*raw) : nullptr;
  if (!list) return;
  // Matched by pointer, so the caller has to pass the very instance in the list, not its
  // replacement.
  auto entry = std::find(list->begin(), list->end(), instance);
  if (entry == list->end()) return;
  list->erase(entry);
  if (auto id = std::find(bagItemIds.begin(), bagItemIds.end(), instance->ItemId); id != bagItemIds.end()) {
    bagItemIds.erase(id);
  }
  const CategoryData& category = raw->CategoryData();
  auto byCategory = notiBagItemDict.find(category.category);
  if (byCategory == notiBagItemDict.end()) return;
  auto bySubtype = byCategory->second.find(category.subtype);
  if (bySubtype == byCategory->second.end()) return;
  auto& ids = bySubtype->second;
  if (auto id = std::find(ids.begin(), ids.end(), instance->ItemId); id != ids.end()) ids.erase(id);
  if (!ids.empty()) return;
  // Empty groups are dropped so that a present key means there is something unseen. The item is
  // not recorded as seen, since it left the bag without being looked at.
  byCategory->second.erase(bySubtype);
  if (byCategory->second.empty()) notiBagItemDict.erase(byCategory);
}

// The in-place merge gives what UpdateItemEntry, GenerateItemInstance, AddAdditionalItems and
// GenerateBagItem give together, for the changes it can place: a held entry replaced where it
// stands (keeping or leaving its bag entry) or removed, a new entry appended after the others
// (possible only while no granted-only skill item follows the owned ones). Everything else (a
// skill item changed in or out, an entry entering the bag where it stands, another master record,
// a rent that ended or a clock set back, new seen items, other skill grants) takes a rebuild.
bool PlayerInventory::TryMergeInPlace(const std::shared_ptr<ItemInstanceMap>& items, const ItemInstanceMap& changes) {
  // Another holder of either map would see its contents change underneath it, so both must have a
  // single owner.
  if (seenChanged || items.use_count() != 1 || !itemInstanceDict || itemInstanceDict.use_count() != 1) return false;
  const lv::DateTimeOffset now = TimeUtils::Now();
  if (now < builtAt || (rentOnlyEndsFrom && !(now < *rentOnlyEndsFrom))) return false;
  std::string careerWithoutSkills;
  if (SkillItemMasterIds(careerWithoutSkills) != skillMasterIds) return false;

  enum class Step { replace, remove, append, dropMissing };
  // The changes are planned in full before any is applied, so each refusal leaves maps and lists
  // untouched. The one write while planning is the change's ItemId, which a rebuild sets as well.
  struct Planned {
    const std::string* itemId;
    std::shared_ptr<ItemInstance> change;
    // Keeps the old instance alive once the maps let go of it; its bag entry is still found
    // through this pointer.
    std::shared_ptr<ItemInstance> held;
    Step step;
    bool inBag = false;  // the replaced or appended entry has a bag entry
    bool wasInBag = false;
    bool skill = false;
    bool missing = false;
  };
  std::vector<Planned> plan;
  plan.reserve(changes.size());
  std::size_t heldMissing = 0;
  for (const auto& [itemId, change] : changes) {
    if (!change) continue;
    Planned step{&itemId, change, nullptr, Step::replace};
    step.skill = IsSkillItemId(itemId);
    const std::shared_ptr<ItemInstance>* held = items->Find(itemId);
    if (held && !*held) return false;
    if (held) {
      step.held = *held;
      const auto heldRaw = step.held->RawItemData();
      ItemInstanceList* heldList = heldRaw ? BagListOf(*heldRaw) : nullptr;
      step.wasInBag = heldList && std::find(heldList->begin(), heldList->end(), step.held) != heldList->end();
    }
    if (held && IsRemoval(*change, now)) {
      // A rebuild would grant the item again with amount 1, so it would not simply disappear.
      if (step.skill) return false;
      step.step = Step::remove;
      plan.push_back(std::move(step));
      continue;
    }
    change->ItemId = itemId;
    const auto raw = change->RawItemData();
    if (!raw) {
      // The plan follows the order of the changes, while a rebuild logs held entries in map order.
      // With two or more of them those orders could differ.
      if (step.skill || (held && ++heldMissing > 1)) return false;
      step.step = held ? Step::remove : Step::dropMissing;
      step.missing = true;
    } else if (held) {
      if (raw != step.held->RawItemData()) return false;
      step.inBag = change->IsAvailable(now) && BagListOf(*raw);
      // A rebuild would place the entry according to its position in the map, perhaps mid-list,
      // where appending would put it last.
      if (step.inBag && !step.wasInBag) return false;
    } else {
      // With A and B owned and S only granted, appending C would give A, B, S, C, but a rebuild
      // gives A, B, C, S.
      if (step.skill || grantedOnlyCount > 0) return false;
      step.step = Step::append;
      step.inBag = change->IsAvailable(now) && BagListOf(*raw);
    }
    plan.push_back(std::move(step));
  }

  for (const Planned& step : plan) {
    const std::string& itemId = *step.itemId;
    switch (step.step) {
      case Step::remove:
        items->Remove(itemId);
        itemInstanceDict->Remove(itemId);
        if (step.wasInBag) RemoveFromBag(step.held);
        break;
      case Step::replace: {
        *items->Find(itemId) = step.change;
        *itemInstanceDict->Find(itemId) = step.change;
        // The change is a new instance, so it needs the mark that AddItemsToInstance would have
        // given it.
        if (step.skill) step.change->isSkillItem = true;
        if (!step.wasInBag) break;
        if (!step.inBag) {
          RemoveFromBag(step.held);
          break;
        }
        // The list exists and holds the old instance, since wasInBag is true and the master record
        // is the same. The id and any new-item marker stay valid, so only the pointer is swapped.
        ItemInstanceList& list = *BagListOf(*step.change->RawItemData());
        *std::find(list.begin(), list.end(), step.held) = step.change;
        // The replacement may now be held by rent alone, with an earlier end than those noted so
        // far.
        NoteRentOnly(*step.change);
        break;
      }
      case Step::append:
        items->Set(itemId, step.change);
        itemInstanceDict->Set(itemId, step.change);
        if (step.inBag) {
          const auto raw = step.change->RawItemData();
          BagListOf(*raw)->push_back(step.change);
          OnArrangeItemInstance(step.change, *raw);
        }
        break;
      case Step::dropMissing: break;
    }
  }
  // A rebuild logs the entries it drops in the map's order: the held one first, then the new ones.
  for (const Planned& step : plan) {
    if (step.missing && step.held) LogMissingMasterData(*step.itemId);
  }
  for (const Planned& step : plan) {
    if (step.missing && !step.held) LogMissingMasterData(*step.itemId);
  }
  LogCareerWithoutSkills(careerWithoutSkills);
  // Moving this forward lets the next merge notice a clock set back to before this one.
  builtAt = now;
  OnBagItemsRebuilt.Invoke();
  return true;
}

void PlayerInventory::GenerateBagItem() {
  // Read before the base call, which sets isInit; otherwise the first build would raise the event
  // too.
  const bool wasInit = isInit;
  // Markers and rent end are reset before the base call, because OnArrangeItemInstance fills them
  // again during it.
  notiBagItemDict.clear();
  rentOnlyEndsFrom.reset();
  BaseInventory::GenerateBagItem();
  builtAt = TimeUtils::Now();
  seenChanged = false;
  if (wasInit) OnBagItemsRebuilt.Invoke();
}

void PlayerInventory::SetSeenBagItemIds(std::vector<std::string> itemIds) {
  bagSaveData = std::move(itemIds);
  // Existing markers stay as they are for now; the flag makes the next merge a rebuild, which
  // applies the new list.
  seenChanged = true;
}

void PlayerInventory::OnArrangeItemInstance(const std::shared_ptr<ItemInstance>& instance,
                                            const RawItemData& rawItemData) {
  bagItemIds.push_back(instance->ItemId);
  NoteRentOnly(*instance);
  // A seen item is still listed in the bag ids and only gets no marker.
  if (std::find(bagSaveData.begin(), bagSaveData.end(), instance->ItemId) != bagSaveData.end()) return;
  const CategoryData& category = rawItemData.CategoryData();
  notiBagItemDict[category.category][category.subtype].push_back(instance->ItemId);
}

// True only when the last marker of the subtype goes. With a and b marked, seeing a gives false
// and then seeing b gives true; an id without a marker also gives false and raises no event.
bool PlayerInventory::RemoveNotiItem(const CategoryData& categoryData, const std::string& itemId) {
  auto byCategory = notiBagItemDict.find(categoryData.category);
  if (byCategory == notiBagItemDict.end()) return false;
  auto bySubtype = byCategory->second.find(categoryData.subtype);
  if (bySubtype == byCategory->second.end()) return false;
  auto& ids = bySubtype->second;
  auto it = std::find(ids.begin(), ids.end(), itemId);
  if (it == ids.end()) return false;
  ids.erase(it);
  if (std::find(bagSaveData.begin(), bagSaveData.end(), itemId) == bagSaveData.end()) bagSaveData.push_back(itemId);
  // Raised after the id is stored, so a listener reading SeenBagItemIds finds it there.
  OnBagItemSeen.Invoke(itemId);
  if (!ids.empty()) return false;
  byCategory->second.erase(bySubtype);
  if (byCategory->second.empty()) notiBagItemDict.erase(byCategory);
  return true;
}

ItemInstanceList PlayerInventory::GetAdminFurnitureItemInstanceList() const {
  ItemInstanceList result;
  if (!itemInstanceDict) return result;
  for (const auto& [itemId, instance] : *itemInstanceDict) {
    const auto raw = instance ? instance->RawItemData() : nullptr;
    if (!raw) {
      LogMissingMasterData(itemId);
      continue;
    }
    // Reads the item map rather than the bag lists, so granted furniture is included, while
    // furniture held only by rent, with amount 0, is left out.
    if (raw->CategoryData().category == ItemCategory::furniture && instance->amount != 0) result.push_back(instance);
  }
  return result;
}

}  // namespace Lumaville
