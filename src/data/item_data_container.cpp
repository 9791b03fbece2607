/*
 * Keeps four master data maps, each behind a shared pointer to a const map, with one mutex
 * guarding the pointers and not the maps' contents. A load builds a new map and swaps its pointer
 * in; a lookup copies the pointer under the lock and then searches with the lock released. Records
 * handed out share ownership of the map they came from, so a reload cannot invalidate them. The
 * category, type, subtype and giftable queries walk the prototypes in table order and ask each
 * record for its category, resolved through this container.
 */
#include "data/item_data_container.hpp"

#include <utility>

#include "base/errors.hpp"
#include "base/text.hpp"
#include "data/item_utils.hpp"

namespace Lumaville {
namespace {

// Copies the pointer while the lock is held, because a shared pointer must not be read while
// another thread assigns it. The caller's copy keeps the map alive, so it can search or iterate
// without the lock.
template <class Map>
std::shared_ptr<const Map> Load(std::mutex& mutex, const std::shared_ptr<const Map>& slot) {
  std::lock_guard lock(mutex);
  return slot;
}

// An absent value clears the slot, so a reload that delivers null leaves no map at all instead of
// the previous one.
template <class Map>
bool StoreMap(std::mutex& mutex, std::shared_ptr<const Map>& slot, std::optional<Map> data, std::string_view key) {
  if (!data) {
    lv::engine::Debug::LogError("The storage value of " + std::string(key) + " is empty");
    std::lock_guard lock(mutex);
    slot.reset();
    return false;
  }
  // The new map is allocated before the lock is taken, so readers wait only for the pointer swap.
  // Threads still holding the old map go on using it undisturbed.
  auto map = std::make_shared<const Map>(std::move(*data));
  std::lock_guard lock(mutex);
  slot = std::move(map);
  return true;
}

// A pointer to an entry that keeps its whole map alive.
template <class Map, class Value>
std::shared_ptr<const Value> Keep(const std::shared_ptr<const Map>& map, const Value* entry) {
  // Without this return, a miss would give a null pointer that still owns the map and keeps it in
  // memory.
  if (!entry) return nullptr;
  // The aliasing constructor points at the entry but counts references on the map, so nothing is
  // copied and one held record keeps its entire map alive.
  return std::shared_ptr<const Value>(map, entry);
}

}  // namespace

std::shared_ptr<const ItemDataContainer::ItemDataMap> ItemDataContainer::ItemDataDict() const {
  return Load(mutex_, itemDataDict_);
}
std::shared_ptr<const ItemDataContainer::CategoryDataMap> ItemDataContainer::CategoryDataDict() const {
  return Load(mutex_, categoryDataDict_);
}
std::shared_ptr<const ItemDataContainer::Asset3DDataMap> ItemDataContainer::Asset3DDataDict() const {
  return Load(mutex_, asset3DDataDict_);
}
std::shared_ptr<const ItemDataContainer::ItemSetDataMap> ItemDataContainer::ItemSetDataDict() const {
  return Load(mutex_, itemSetDataDict_);
}

// Each request pairs a storage key with a receiver that captures this, so the container has to
// outlive the requests.
void ItemDataContainer::AddStaticStorageObjects(StorageRequestList& list) {
  list.push_back(MakeRequest<std::optional<ItemDataMap>>(
      std::string(ItemPrototypesKey),
      [this](std::optional<ItemDataMap> d) { return ReadItemDataStorageData(std::move(d)); }));
  list.push_back(MakeRequest<std::optional<CategoryDataMap>>(
      std::string(CategoriesKey),
      [this](std::optional<CategoryDataMap> d) { return ReadCategoryDataStorageData(std::move(d)); }));
  list.push_back(MakeRequest<std::optional<Asset3DDataMap>>(
      std::string(Asset3DsKey),
      [this](std::optional<Asset3DDataMap> d) { return ReadAsset3DDataStorageData(std::move(d)); }));
  list.push_back(MakeRequest<std::optional<ItemSetDataMap>>(
      std::string(ItemSetsKey),
      [this](std::optional<ItemSetDataMap> d) { return ReadItemSetDataStorageData(std::move(d)); }));
}

lv::engine::Task<bool> ItemDataContainer::InitAsync() {
  ItemUtils::InitValues();
  co_return true;
}

bool ItemDataContainer::ReadItemDataStorageData(std::optional<ItemDataMap> data) {
  return StoreMap(mutex_, itemDataDict_, std::move(data), ItemPrototypesKey);
}
bool ItemDataContainer::ReadCategoryDataStorageData(std::optional<CategoryDataMap> data) {
  return StoreMap(mutex_, categoryDataDict_, std::move(data), CategoriesKey);
}
bool ItemDataContainer::ReadAsset3DDataStorageData(std::optional<Asset3DDataMap> data) {
  return StoreMap(mutex_, asset3DDataDict_, std::move(data), Asset3DsKey);
}
bool ItemDataContainer::ReadItemSetDataStorageData(std::optional<ItemSetDataMap> data) {
  return StoreMap(mutex_, itemSetDataDict_, std::move(data), ItemSetsKey);
}

std::shared_ptr<const RawItemData> ItemDataContainer::GetItemDataByItemId(std::string_view itemId) const {
  if (itemId.empty()) return nullptr;
  const auto map = ItemDataDict();
  if (!map) return nullptr;
  return Keep(map, map->Find(itemId));
}

// One map pointer serves the whole list, so its records come from the same load even if a reload
// happens meanwhile. For the ids A, X, A with X unknown, the result holds A twice. Before the load
// the list is empty, just as when nothing matches.
ItemDataContainer::ItemDataList ItemDataContainer::GetItemDataByItemIds(const std::vector<std::string>& itemIds) const {
  ItemDataList list;
  const auto map = ItemDataDict();
  if (!map) return list;
  for (const std::string& id : itemIds) {
    if (const RawItemData* found = map->Find(id)) list.push_back(Keep(map, found));
  }
  return list;
}

ItemDataContainer::ItemDataList ItemDataContainer::Filter(const std::function<bool(const CategoryData&)>& keep) const {
  ItemDataList list;
  const auto map = ItemDataDict();
  if (!map) return list;
  for (const auto& [id, item] : *map) {
    // The mutex is free here, which matters because resolving a category can come back to this
    // container and lock it, and std::mutex is not recursive. The loop binds by reference, so
    // &item is the address of the entry inside the map; a by-value binding would leave the pointer
    // dangling.
    if (keep(CategoryOf(item))) list.push_back(Keep(map, &item));
  }
  return list;
}

ItemDataContainer::ItemDataList ItemDataContainer::GetItemDataByCategory(ItemCategory category) const {
  return Filter([category](const CategoryData& c) { return c.category == category; });
}

ItemDataContainer::ItemDataList ItemDataContainer::GetItemDataByType(ItemType type) const {
  return Filter([type](const CategoryData& c) { return c.type == type; });
}

void ItemDataContainer::SubtypeSequence::ForEach(
    const std::function<void(const std::shared_ptr<const RawItemData>&)>& visit) const {
  // The map is fetched on each call, so a sequence kept across a reload sees the new prototypes on
  // its next enumeration. The sequence holds a plain pointer to its owner and must not outlive it.
  const auto map = owner_->ItemDataDict();
  if (!map) return;
  for (const auto& [id, item] : *map) {
    if (owner_->CategoryOf(item).subtype == subtype_) visit(Keep(map, &item));
  }
}

ItemDataContainer::ItemDataList ItemDataContainer::SubtypeSequence::ToList() const {
  ItemDataList list;
  ForEach([&list](const std::shared_ptr<const RawItemData>& item) { list.push_back(item); });
  return list;
}

std::optional<CategoryData> ItemDataContainer::TryGetCategoryFromItemId(std::string_view itemId) const {
  // Length is counted in bytes. For "fob00001__" the code looked up is "fob".
  if (itemId.size() < static_cast<std::size_t>(IndexCategoryId)) return std::nullopt;
  const auto map = CategoryDataDict();
  if (!map) return std::nullopt;
  if (const CategoryData* found = map->Find(itemId.substr(0, IndexCategoryId))) return *found;
  return std::nullopt;
}

bool ItemDataContainer::TryGetCategoryFromItemId(std::string_view itemId, CategoryData& categoryData) const {
  std::optional<CategoryData> found = TryGetCategoryFromItemId(itemId);
  if (!found) {
    // The output is overwritten on failure too, so a caller reusing one variable never reads the
    // category of an earlier id.
    categoryData = CategoryData();
    return false;
  }
  categoryData = std::move(*found);
  return true;
}

CategoryData ItemDataContainer::GetCategoryDataFromItemId(std::string_view itemId) const {
  if (itemId.size() < static_cast<std::size_t>(IndexCategoryId)) {
    throw lv::ArgumentError("Item id \"" + std::string(itemId) + "\" is shorter than its category code");
  }
  return GetCategoryFromPrefix(itemId.substr(0, IndexCategoryId));
}

// An unknown code and a map that is not loaded give the same empty category; callers that must
// tell a miss from a real entry use TryGetCategoryFromItemId.
CategoryData ItemDataContainer::GetCategoryFromPrefix(std::string_view prefix) const {
  const auto map = CategoryDataDict();
  if (map) {
    if (const CategoryData* found = map->Find(prefix)) return *found;
  }
  return CategoryData();
}

ItemCategory ItemDataContainer::GetItemCategoryByItemId(std::string_view itemId) const {
  return GetCategoryDataFromItemId(itemId).category;
}

std::shared_ptr<const AssetData3D> ItemDataContainer::Get3DAssetDataByMasterItemId(std::string_view id) const {
  const auto map = Asset3DDataDict();
  if (!map) return nullptr;
  return Keep(map, map->Find(id));
}

std::optional<std::vector<std::string>> ItemDataContainer::GetGiftableItemIds() const {
  const auto map = ItemDataDict();
  // No value means not loaded, while an empty vector means loaded with nothing giftable.
  if (!map) return std::nullopt;
  std::vector<std::string> ids;
  for (const auto& [id, item] : *map) {
    if (CategoryOf(item).category == ItemCategory::avatar || !item.masterItem.giftable) continue;
    ids.push_back(item.itemId);
  }
  return ids;
}

std::optional<std::vector<ItemInstance>> ItemDataContainer::GetGiftableItemList() const {
  std::optional<std::vector<std::string>> ids = GetGiftableItemIds();
  if (!ids) return std::nullopt;
  std::vector<ItemInstance> list;
  list.reserve(ids->size());
  for (std::string& id : *ids) list.emplace_back(std::move(id));
  return list;
}

// Copies the current map, changes the copy and swaps it in, so readers holding the old one see no
// change. The lock spans the copy and the swap; otherwise two concurrent calls could start from
// the same map and one entry would be lost. A later load of the categories replaces the codes
// added here as well.
void ItemDataContainer::SetCategory(std::string code, CategoryData data) {
  // Must come before code is moved into the map below.
  data.categoryId = code;
  std::lock_guard lock(mutex_);
  auto map =
      categoryDataDict_ ? std::make_shared<CategoryDataMap>(*categoryDataDict_) : std::make_shared<CategoryDataMap>();
  map->Set(std::move(code), std::move(data));
  categoryDataDict_ = std::move(map);
}

}  // namespace Lumaville
