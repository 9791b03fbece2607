#pragma once
// Inventories: the client's view of the items a player or a club owns (a map from item id to
// ItemInstance) and the five bag lists counted against a capacity of 100 entries plus a bonus.
// The player's merges take final states; the club's add amounts.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"
#include "base/event.hpp"
#include "protocol/item_enums.hpp"
#include "data/item_instance.hpp"
#include "player/club_records.hpp"
#include "protocol/trade_rules.hpp"

namespace Lumaville {

using ItemInstanceList = std::vector<std::shared_ptr<ItemInstance>>;

class BaseInventory {
 public:
  static constexpr std::int32_t StartBagCap = static_cast<std::int32_t>(TradeRules::kStartBagCapacity);

  BaseInventory() = default;
  virtual ~BaseInventory() = default;
  BaseInventory(const BaseInventory&) = delete;
  BaseInventory& operator=(const BaseInventory&) = delete;

  // Merges the changes into the items, brings the item map and the bag lists up to date, and gives
  // the merged map (either argument may be absent). A change to the map the last merge gave is
  // applied in place to the entries it names when that gives what a rebuild gives; otherwise the
  // map and the bag lists are rebuilt.
  std::shared_ptr<ItemInstanceMap> Init(const std::shared_ptr<ItemInstanceMap>& originalItems,
                                        const std::shared_ptr<ItemInstanceMap>& updatedFinalItems);

  bool IsItemAvailable(std::string_view itemId) const;
  bool IsItemAvailable(std::string_view itemId, std::int32_t& amount, bool& isLock, bool showLockItemPopup,
                       bool showPopupUnavilable) const;
  bool ContainItem(ItemCategory category, std::string_view itemId) const;
  // The bag list, or a new empty list for a category without one.
  ItemInstanceList GetItemInstanceListByItemCategory(ItemCategory category) const;
  // The owned instance; none when not owned or when a rent-only instance's rent is over.
  std::shared_ptr<ItemInstance> GetItemInstanceById(std::string_view itemId) const;
  std::int32_t GetItemAmount(std::string_view itemId) const;
  std::int32_t GetItemAmount(ItemCategory category, std::string_view itemId) const;
  ItemInstanceList GetInventoryItemInstanceByItemIds(const std::vector<std::string>& itemIds) const;
  ItemInstanceMap GetFilteredTypeItemInstanceDict(ItemCategory category, ItemType type) const;
  ItemInstanceList GetItemInstanceBySubtype(ItemCategory category, ItemType type, ItemSubtype subtype) const;
  // All new ids fit in their bag lists; else false with the first category that overflows. An id
  // without a master record does not fit (false, category unknown).
  bool CanAddItem(const std::vector<std::string>& itemIds, ItemCategory& itemCategory) const;
  bool CanAddItem(std::string_view itemId, std::shared_ptr<const RawItemData>& rawItemData) const;
  std::int32_t GetTotalCapacity() const;
  // Whether the item may be removed; when not, `alertPopupCallback` shows why.
  bool CanBeRemoved(std::string_view itemId, std::function<void()>& alertPopupCallback) const;

  const std::shared_ptr<ItemInstanceMap>& ItemInstanceDict() const { return itemInstanceDict; }
  const std::vector<std::string>& BagItemIds() const { return bagItemIds; }
  bool IsInit() const { return isInit; }
  // Back to the state before the first Init (tests).
  void ResetForTests() {
    bagItemIds.clear();
    bagItemDict.clear();
    itemInstanceDict.reset();
    builtItems.reset();
    isInit = false;
  }

  // The bag list of an item type; unknown for the types that go to no bag.
  static ItemCategory BagCategoryOf(ItemType type);

 protected:
  virtual std::int32_t GetCapacityBonus() const = 0;
  virtual void AddAdditionalItems() = 0;
  virtual void OnArrangeItemInstance(const std::shared_ptr<ItemInstance>& instance, const RawItemData& rawItemData) = 0;
  virtual void OnUpdatedInventory(const ItemInstanceMap& changedItems) = 0;
  virtual std::shared_ptr<ItemInstanceMap> UpdateItemEntry(const std::shared_ptr<ItemInstanceMap>& itemInstances,
                                                           const std::shared_ptr<ItemInstanceMap>& updatedFinalValues);
  virtual void GenerateItemInstance(std::shared_ptr<ItemInstanceMap> items);
  virtual void GenerateBagItem();
  // Applies the changes to `items` (the map the bag lists were built from, held by the caller
  // alone) and to the bag lists in place, giving true, when the result equals a rebuild's; false,
  // with nothing changed, when a rebuild is needed.
  virtual bool TryMergeInPlace(const std::shared_ptr<ItemInstanceMap>& items, const ItemInstanceMap& changes);
  // The bag list of the master record's type, or none.
  ItemInstanceList* BagListOf(const RawItemData& rawItemData);

  std::vector<std::string> bagItemIds;
  std::map<ItemCategory, ItemInstanceList> bagItemDict;
  std::shared_ptr<ItemInstanceMap> itemInstanceDict;
  // The merged map the item map and the bag lists were last built from.
  std::weak_ptr<ItemInstanceMap> builtItems;
  bool isInit = false;
};

// The local player's inventory (PlayerData.Inventory): adds the items granted by career skills and
// the new-item markers of the bag badge. The badge state keeps which bag items were seen: it hands
// them over with SetSeenBagItemIds and listens to OnBagItemSeen and OnBagItemsRebuilt.
class PlayerInventory : public BaseInventory {
 public:
  // Raised after a merge with the changed items.
  lv::Event<const ItemInstanceMap&> OnInventoryUpdated;
  // Raised when the player has seen a marked item (RemoveNotiItem); the id is kept as seen.
  lv::Event<const std::string&> OnBagItemSeen;
  // Raised when the bag lists of a built inventory were rebuilt (the bag badge re-evaluates).
  lv::Event<> OnBagItemsRebuilt;

  // The bag items already seen: the next rebuild marks none of them as new.
  void SetSeenBagItemIds(std::vector<std::string> itemIds);
  const std::vector<std::string>& SeenBagItemIds() const { return bagSaveData; }

  bool RemoveNotiItem(const CategoryData& categoryData, const std::string& itemId);
  ItemInstanceList GetAdminFurnitureItemInstanceList() const;
  void ClearData() { OnInventoryUpdated.Clear(); }
  // Back to the state before the first Init, nothing seen, no listeners (tests).
  void ResetForTests() {
    BaseInventory::ResetForTests();
    notiBagItemDict.clear();
    bagSaveData.clear();
    skillMasterIds.clear();
    skillItemIds.clear();
    grantedOnlyCount = 0;
    seenChanged = false;
    OnInventoryUpdated.Clear();
    OnBagItemSeen.Clear();
    OnBagItemsRebuilt.Clear();
  }

  const std::map<ItemCategory, std::map<ItemSubtype, std::vector<std::string>>>& NotiBagItemDict() const {
    return notiBagItemDict;
  }

 protected:
  std::int32_t GetCapacityBonus() const override;
  void AddAdditionalItems() override;
  void OnArrangeItemInstance(const std::shared_ptr<ItemInstance>& instance, const RawItemData& rawItemData) override;
  void OnUpdatedInventory(const ItemInstanceMap& changedItems) override { OnInventoryUpdated.Invoke(changedItems); }
  void GenerateBagItem() override;
  bool TryMergeInPlace(const std::shared_ptr<ItemInstanceMap>& items, const ItemInstanceMap& changes) override;

 private:
  // The master ids the career skills grant, in the order they are granted; `careerWithoutSkills`
  // is the active career when it has no skill data.
  static std::vector<std::string> SkillItemMasterIds(std::string& careerWithoutSkills);
  void AddItemsToInstance(const std::vector<std::string>& masterIds);
  bool IsSkillItemId(std::string_view itemId) const;
  // Takes the instance out of its bag list, the bag ids and the new-item markers.
  void RemoveFromBag(const std::shared_ptr<ItemInstance>& instance);
  void NoteRentOnly(const ItemInstance& instance);

  std::map<ItemCategory, std::map<ItemSubtype, std::vector<std::string>>> notiBagItemDict;
  std::vector<std::string> bagSaveData;
  // What the last rebuild was made of: the skill grants, the granted ids, how many of them the
  // player does not own (they follow the owned items), when it ran, the first end of a rent that
  // alone keeps a bag entry, and whether the seen items were replaced since.
  std::vector<std::string> skillMasterIds;
  std::vector<std::string> skillItemIds;
  std::size_t grantedOnlyCount = 0;
  lv::DateTimeOffset builtAt;
  std::optional<lv::DateTimeOffset> rentOnlyEndsFrom;
  bool seenChanged = false;
};

// A club's warehouse: changes are amounts to add.
class ClubInventory : public BaseInventory {
 public:
  // The item capacity bonus of the local player's own club, which every club inventory counts
  // (the club holder sets it from its club info; 0 without a club).
  static void SetLocalClubCapacityBonus(std::int32_t bonus) { localClubCapacityBonus = bonus; }

 protected:
  std::int32_t GetCapacityBonus() const override;
  void AddAdditionalItems() override {}
  void OnArrangeItemInstance(const std::shared_ptr<ItemInstance>&, const RawItemData&) override {}
  void OnUpdatedInventory(const ItemInstanceMap&) override {}
  std::shared_ptr<ItemInstanceMap> UpdateItemEntry(const std::shared_ptr<ItemInstanceMap>& itemInstances,
                                                   const std::shared_ptr<ItemInstanceMap>& changedValues) override;

 private:
  static inline std::int32_t localClubCapacityBonus = 0;
};

}  // namespace Lumaville
