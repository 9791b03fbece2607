/*
 * Holds the recipes as an immutable map behind a shared pointer. A load prepares a new map and
 * swaps the pointer under the mutex, while lookups copy the pointer and then read without the
 * lock, so a reader keeps a consistent table during a reload.
 */
#include "data/craft_data_container.hpp"

#include <utility>

#include "engine/debug.hpp"

namespace Lumaville {

std::shared_ptr<const CraftDataContainer::CraftDataMap> CraftDataContainer::craftDatas() const {
  std::lock_guard lock(mutex_);
  return craftDatas_;
}

void CraftDataContainer::AddStaticStorageObjects(StorageRequestList& list) {
  list.push_back(MakeRequest<std::optional<CraftDataMap>>(
      std::string(CraftsKey),
      [this](std::optional<CraftDataMap> data) { return ReadCraftStorageData(std::move(data)); }));
}

bool CraftDataContainer::ReadCraftStorageData(std::optional<CraftDataMap> data) {
  if (!data) {
    lv::engine::Debug::LogError("The storage value of " + std::string(CraftsKey) + " is empty");
    std::lock_guard lock(mutex_);
    // An absent value drops the earlier recipes too, so lookups then behave as before the first
    // load.
    craftDatas_.reset();
    return false;
  }
  // A recipe's produced item is its key.
  for (auto& [id, recipe] : *data) {
    // Filled in while the map can still be changed, since it becomes const below. An itemId that
    // is already set is kept, even if it differs from the key.
    if (recipe.itemId.empty()) recipe.itemId = id;
  }
  auto map = std::make_shared<const CraftDataMap>(std::move(*data));
  std::lock_guard lock(mutex_);
  craftDatas_ = std::move(map);
  return true;
}

std::shared_ptr<const CraftData> CraftDataContainer::GetCraftDataById(std::string_view itemCraftId) const {
  const auto map = craftDatas();
  if (!map) return nullptr;
  const CraftData* found = map->Find(itemCraftId);
  if (!found) return nullptr;
  // Shares ownership of the whole map while pointing at one recipe, so the result stays valid
  // after a reload.
  return std::shared_ptr<const CraftData>(map, found);
}

bool CraftDataContainer::HasCraftData(std::string_view itemId) const {
  const auto map = craftDatas();
  return map && map->ContainsKey(itemId);
}

std::vector<std::string> CraftDataContainer::GetCraftItemIds() const {
  std::vector<std::string> ids;
  const auto map = craftDatas();
  if (!map) return ids;
  ids.reserve(map->size());
  for (const auto& [id, recipe] : *map) ids.push_back(id);
  return ids;
}

}  // namespace Lumaville
