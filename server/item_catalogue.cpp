#include "server/item_catalogue.hpp"

#include "protocol/master_tables.hpp"
#include "server/records.hpp"

namespace Lumaville::Server {

ItemCatalogue::ItemCatalogue(lv::services::gameserver::LocalServer& server)
    : items_(MasterTable<lv::OrderedMap<std::string, ItemPrototypeRecord>>(server, MasterTables::kItemPrototypes)),
      categories_(MasterTable<lv::OrderedMap<std::string, CategoryRecord>>(server, MasterTables::kCategories)) {}

const MasterItemRecord* ItemCatalogue::Master(const std::string& itemId) const {
  const ItemPrototypeRecord* item = items_.Find(itemId);
  return item != nullptr && item->masterItem ? &*item->masterItem : nullptr;
}

const CategoryRecord* ItemCatalogue::CategoryOf(const std::string& itemId) const {
  const MasterItemRecord* master = Master(itemId);
  return master != nullptr ? categories_.Find(master->categoryId) : nullptr;
}

std::string ItemCatalogue::CategoryNameOf(const std::string& itemId) const {
  const CategoryRecord* category = CategoryOf(itemId);
  return category != nullptr ? category->category : std::string();
}

}  // namespace Lumaville::Server
