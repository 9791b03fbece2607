#include <boost/describe/enum_to_string.hpp>
#include <mutex>

#include "data/game_database.hpp"
#include "data/item/craft_data.hpp"
#include "data/item/item_set_data.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"

namespace Lumaville {
namespace {

// Guards the lazily filled caches of the shared records: a lookup from a worker thread (another
// container's receiver) and one from the main thread may reach the same record at once.
std::mutex& CacheMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

std::string CostData::CurrencyId() const {
  if (const char* name = boost::describe::enum_to_string(currency, nullptr)) return name;
  return std::to_string(static_cast<std::int32_t>(currency));
}

const Function::ItemFunction& MasterItemData::ItemFunction() const {
  std::lock_guard lock(CacheMutex());
  if (!itemFunction) itemFunction = std::make_shared<const Function::ItemFunction>(functionId);
  return *itemFunction;
}

const ::Lumaville::CategoryData& RawItemData::CategoryData() const {
  {
    std::lock_guard lock(CacheMutex());
    if (categoryData) return *categoryData;
  }
  return CategoryDataFrom(GameDatabase::Instance().ItemDataContainer());
}

const ::Lumaville::CategoryData& RawItemData::CategoryDataFrom(const ItemDataContainer& container) const {
  {
    std::lock_guard lock(CacheMutex());
    if (categoryData) return *categoryData;
  }
  // Resolved outside the lock (the container takes its own); the first result kept wins.
  ::Lumaville::CategoryData resolved = container.GetCategoryFromPrefix(masterItem.categoryId);
  std::lock_guard lock(CacheMutex());
  if (!categoryData) categoryData = std::move(resolved);
  return *categoryData;
}

}  // namespace Lumaville

LV_JSON_INSTANTIATE(Lumaville::CategoryBagData, Lumaville::CategoryFurnitureData, Lumaville::CategoryData)
LV_JSON_INSTANTIATE(Lumaville::CostData, Lumaville::EffectData, Lumaville::FurnitureData, Lumaville::MasterItemData,
                    Lumaville::AssetData3D)
LV_JSON_INSTANTIATE(Lumaville::RawItemData)
LV_JSON_INSTANTIATE(Lumaville::ItemSetData)
LV_JSON_INSTANTIATE(Lumaville::CommonCraftData, Lumaville::CraftData)
