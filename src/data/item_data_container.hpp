#pragma once
// ItemDataContainer: the master data of every item. It asks for "Static"/"ItemPrototypes" (item id
// -> RawItemData), "Categories" (three-letter code -> CategoryData), "Asset3Ds" (master id ->
// AssetData3D) and "ItemSets" (set id -> ItemSetData), and answers lookups by id, code, category,
// type, subtype and giftability. Each map keeps the order of its source and is replaced as a whole
// on every load; records handed out stay valid after a reload (they keep their old map alive).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "data/base_data_container.hpp"
#include "data/item/category_data.hpp"
#include "data/item/item_set_data.hpp"
#include "data/item/master_item_data.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_instance.hpp"
#include "protocol/master_tables.hpp"

namespace Lumaville {

class ItemDataContainer : public BaseDataContainer {
 public:
  using ItemDataMap = lv::OrderedMap<std::string, RawItemData>;
  using CategoryDataMap = lv::OrderedMap<std::string, CategoryData>;
  using Asset3DDataMap = lv::OrderedMap<std::string, AssetData3D>;
  using ItemSetDataMap = lv::OrderedMap<std::string, ItemSetData>;
  using ItemDataList = std::vector<std::shared_ptr<const RawItemData>>;

  // The length of the category code at the start of an item id.
  static constexpr std::int32_t IndexCategoryId = 3;

  // The storage keys, in request order.
  static constexpr std::string_view ItemPrototypesKey = MasterTables::kItemPrototypes;
  static constexpr std::string_view CategoriesKey = MasterTables::kCategories;
  static constexpr std::string_view Asset3DsKey = "Asset3Ds";
  static constexpr std::string_view ItemSetsKey = "ItemSets";

  // The prototypes of a subtype, worked out anew from the map stored at each enumeration.
  class SubtypeSequence {
   public:
    SubtypeSequence(const ItemDataContainer& owner, ItemSubtype subtype) : owner_(&owner), subtype_(subtype) {}
    // Calls `visit` for every prototype of the subtype, in table order.
    void ForEach(const std::function<void(const std::shared_ptr<const RawItemData>&)>& visit) const;
    // The prototypes of the subtype now, in table order.
    ItemDataList ToList() const;

   private:
    const ItemDataContainer* owner_;
    ItemSubtype subtype_;
  };

  // The stored maps; none until their key was loaded.
  std::shared_ptr<const ItemDataMap> ItemDataDict() const;
  std::shared_ptr<const CategoryDataMap> CategoryDataDict() const;
  std::shared_ptr<const Asset3DDataMap> Asset3DDataDict() const;
  std::shared_ptr<const ItemSetDataMap> ItemSetDataDict() const;

  // Four requests in collection "Static": ItemPrototypes, Categories, Asset3Ds, ItemSets.
  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;
  // Builds the item tier colour tables (ItemUtils::InitValues), then yields true.
  lv::engine::Task<bool> InitAsync() override;

  // The receivers: each stores its map (replacing the previous one) and yields true, or false for
  // an absent map (a storage value that was JSON null). Worker threads.
  bool ReadItemDataStorageData(std::optional<ItemDataMap> data);
  bool ReadCategoryDataStorageData(std::optional<CategoryDataMap> data);
  bool ReadAsset3DDataStorageData(std::optional<Asset3DDataMap> data);
  bool ReadItemSetDataStorageData(std::optional<ItemSetDataMap> data);

  // The prototype stored under exactly `itemId`; none for an empty or unknown id or before the load.
  std::shared_ptr<const RawItemData> GetItemDataByItemId(std::string_view itemId) const;
  // The prototypes of the ids in the given order; unknown ids are skipped, repeated ids repeat.
  ItemDataList GetItemDataByItemIds(const std::vector<std::string>& itemIds) const;
  // Every prototype whose category's category / type is the one given, in table order.
  ItemDataList GetItemDataByCategory(ItemCategory category) const;
  ItemDataList GetItemDataByType(ItemType type) const;
  // Every prototype whose category's subtype is the one given, in table order, worked out anew each
  // time the sequence is enumerated.
  SubtypeSequence GetItemDataBySubtype(ItemSubtype subtype) const { return SubtypeSequence(*this, subtype); }

  // The category of the id's first three characters; none for an id shorter than 3 characters
  // or of an unknown code.
  std::optional<CategoryData> TryGetCategoryFromItemId(std::string_view itemId) const;
  bool TryGetCategoryFromItemId(std::string_view itemId, CategoryData& categoryData) const;
  // GetCategoryFromPrefix of the first three characters; an id shorter than 3 characters throws
  // lv::ArgumentError (TryGetCategoryFromItemId is the safe form).
  CategoryData GetCategoryDataFromItemId(std::string_view itemId) const;
  // The category stored under the code, or a new empty category (unknown, skin, head, no code, bag
  // or furniture record), which is not stored.
  CategoryData GetCategoryFromPrefix(std::string_view prefix) const;
  // The category of GetCategoryDataFromItemId.
  ItemCategory GetItemCategoryByItemId(std::string_view itemId) const;
  // The 3D asset record stored under the master id, or none.
  std::shared_ptr<const AssetData3D> Get3DAssetDataByMasterItemId(std::string_view id) const;

  // The ids of the giftable prototypes in table order: master record giftable, category not
  // avatar. None before the prototypes are loaded.
  std::optional<std::vector<std::string>> GetGiftableItemIds() const;

  // A new owned-item record (ItemId set, all else default) per id of GetGiftableItemIds, in table
  // order; none before the prototypes are loaded.
  std::optional<std::vector<ItemInstance>> GetGiftableItemList() const;

  // Registers (or replaces) the category of a code in a new copy of the categories map (tests and
  // tools that build a container by hand).
  void SetCategory(std::string code, CategoryData data);

 private:
  // The record's category, resolved through this container on its first use.
  const CategoryData& CategoryOf(const RawItemData& item) const { return item.CategoryDataFrom(*this); }
  ItemDataList Filter(const std::function<bool(const CategoryData&)>& keep) const;

  mutable std::mutex mutex_;
  std::shared_ptr<const ItemDataMap> itemDataDict_;
  std::shared_ptr<const CategoryDataMap> categoryDataDict_;
  std::shared_ptr<const Asset3DDataMap> asset3DDataDict_;
  std::shared_ptr<const ItemSetDataMap> itemSetDataDict_;
};

}  // namespace Lumaville
