#include <boost/describe/enum_to_string.hpp>

#include "data/game_database.hpp"
#include "data/item/craft_data.hpp"
#include "data/item/item_set_data.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"

namespace Lumaville {

std::string CostData::CurrencyId() const {
  if (const char* name = boost::describe::enum_to_string(currency, nullptr)) return name;
  return std::to_string(static_cast<std::int32_t>(currency));
}

const Function::ItemFunction& MasterItemData::ItemFunction() const {
  if (!itemFunction) itemFunction = std::make_shared<const Function::ItemFunction>(functionId);
  return *itemFunction;
}

const ::Lumaville::CategoryData& RawItemData::CategoryData() const {
  if (!categoryData) categoryData = GameDatabase::Instance().ItemDataContainer().GetCategoryFromPrefix(masterItem.categoryId);
  return *categoryData;
}

const ::Lumaville::CategoryData& RawItemData::CategoryDataFrom(const ItemDataContainer& container) const {
  if (!categoryData) categoryData = container.GetCategoryFromPrefix(masterItem.categoryId);
  return *categoryData;
}

}  // namespace Lumaville

LV_JSON_INSTANTIATE(Lumaville::CategoryBagData, Lumaville::CategoryFurnitureData, Lumaville::CategoryData)
LV_JSON_INSTANTIATE(Lumaville::CostData, Lumaville::EffectData, Lumaville::FurnitureData, Lumaville::MasterItemData,
                    Lumaville::AssetData3D)
LV_JSON_INSTANTIATE(Lumaville::RawItemData)
LV_JSON_INSTANTIATE(Lumaville::ItemSetData)
LV_JSON_INSTANTIATE(Lumaville::CommonCraftData, Lumaville::CraftData)
