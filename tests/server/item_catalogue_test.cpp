// The item catalogue is read once per release of its tables: catalogues made while the stored
// tables stay as they were share what was read, and a table published again is read again.
#include <gtest/gtest.h>

#include <string>

#include <boost/json.hpp>

#include "protocol/master_tables.hpp"
#include "protocol/storage_documents.hpp"
#include "server/item_catalogue.hpp"
#include "server/player_records.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {
namespace {

namespace json = boost::json;

json::object Items(const std::string& id, const std::string& categoryId) {
  return json::object{{id, json::object{{"masterItem", json::object{{"categoryId", categoryId}}}}}};
}

TEST(ItemCatalogueTest, IsReadOncePerReleaseOfItsTables) {
  lv::services::gameserver::LocalServer server;
  const auto publish = [&server](const json::object& items) {
    WriteSystemObject(server, StorageDocuments::kStatic, MasterTables::kItemPrototypes, items);
  };
  WriteSystemObject(server, StorageDocuments::kStatic, MasterTables::kCategories,
                    json::object{{"cat1", json::object{{"category", "furniture"}}}});
  publish(Items("chair", "cat1"));
  const ItemCatalogue first(server);
  const ItemCatalogue second(server);
  EXPECT_EQ(first.CategoryNameOf("chair"), "furniture");
  EXPECT_EQ(first.Item("chair"), second.Item("chair")) << "the same tables were read twice";

  // A new release: its items, not the ones read before.
  publish(Items("table", "cat1"));
  const ItemCatalogue third(server);
  EXPECT_FALSE(third.Knows("chair"));
  EXPECT_EQ(third.CategoryNameOf("table"), "furniture");
  // The catalogue made before keeps what it read.
  EXPECT_TRUE(first.Knows("chair"));

  // Tables that are not stored make an empty catalogue.
  lv::services::gameserver::LocalServer empty;
  const ItemCatalogue none(empty);
  EXPECT_FALSE(none.Knows("table"));
}

}  // namespace
}  // namespace Lumaville::Server
