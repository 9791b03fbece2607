#include "server/item_catalogue.hpp"

#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include "protocol/master_tables.hpp"
#include "protocol/storage_documents.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/local_server_versions.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;

struct ItemCatalogue::Tables {
  std::string itemsVersion;
  std::string categoriesVersion;
  lv::OrderedMap<std::string, ItemPrototypeRecord> items;
  lv::OrderedMap<std::string, CategoryRecord> categories;
};

namespace {

// The stored table's text and version; empty ones when it is not stored.
gs::StorageObject StoredTable(gs::LocalServer& server, const char* key) {
  std::vector<gs::StorageObject> found =
      server.AdminReadStorage({gs::StorageObjectId{std::string(StorageDocuments::kStatic), key, "", ""}});
  return found.empty() ? gs::StorageObject{} : std::move(found.front());
}

// The table as a T, read as MasterTable reads it: a text that is not an object reads as an empty one.
template <class T>
T ReadTable(const gs::StorageObject& stored, const char* key) {
  boost::system::error_code parseError;
  boost::json::value table = boost::json::parse(stored.Value, parseError);
  if (parseError || !table.is_object()) table = boost::json::object();
  try {
    return lv::json::Read<T>(table, lv::json::ReadOptions{});
  } catch (const lv::json::JsonError& error) {
    throw std::runtime_error(std::string("The master table ") + key + " does not fit: " + error.what());
  }
}

// The tables read last, shared by every catalogue made while they are stored as they were. A
// version is the hash of the table's text, so equal versions are equal tables, whichever world
// stores them.
std::mutex gLastMutex;
std::shared_ptr<const ItemCatalogue::Tables> gLast;

}  // namespace

ItemCatalogue::ItemCatalogue(gs::LocalServer& server) {
  // The versions alone tell whether the tables read last still stand: the tables themselves (the
  // item table is some 77 kB) are copied and parsed only when one was published again.
  const std::vector<std::string> versions = gs::AdminReadStorageVersions(
      server, {gs::StorageObjectId{std::string(StorageDocuments::kStatic), MasterTables::kItemPrototypes, "", ""},
               gs::StorageObjectId{std::string(StorageDocuments::kStatic), MasterTables::kCategories, "", ""}});
  {
    std::lock_guard lock(gLastMutex);
    if (gLast && gLast->itemsVersion == versions[0] && gLast->categoriesVersion == versions[1]) {
      tables_ = gLast;
      return;
    }
  }
  const gs::StorageObject items = StoredTable(server, MasterTables::kItemPrototypes);
  const gs::StorageObject categories = StoredTable(server, MasterTables::kCategories);
  auto tables = std::make_shared<Tables>();
  tables->itemsVersion = items.Version;
  tables->categoriesVersion = categories.Version;
  tables->items = ReadTable<lv::OrderedMap<std::string, ItemPrototypeRecord>>(items, MasterTables::kItemPrototypes);
  tables->categories = ReadTable<lv::OrderedMap<std::string, CategoryRecord>>(categories, MasterTables::kCategories);
  tables_ = tables;
  std::lock_guard lock(gLastMutex);
  gLast = std::move(tables);
}

const ItemPrototypeRecord* ItemCatalogue::Item(const std::string& itemId) const { return tables_->items.Find(itemId); }

const MasterItemRecord* ItemCatalogue::Master(const std::string& itemId) const {
  const ItemPrototypeRecord* item = Item(itemId);
  return item != nullptr && item->masterItem ? &*item->masterItem : nullptr;
}

const CategoryRecord* ItemCatalogue::CategoryOf(const std::string& itemId) const {
  const MasterItemRecord* master = Master(itemId);
  return master != nullptr ? tables_->categories.Find(master->categoryId) : nullptr;
}

std::string ItemCatalogue::CategoryNameOf(const std::string& itemId) const {
  const CategoryRecord* category = CategoryOf(itemId);
  return category != nullptr ? category->category : std::string();
}

}  // namespace Lumaville::Server
