#pragma once
// The item catalogue of the master data ("Static"/"ItemPrototypes" and "Static"/"Categories") read
// as the protocol's records (protocol/item_records.hpp): an item's master record and its category.
// The tables are parsed once per release of them: a catalogue made while the stored tables are
// those read before shares what was read then. A table that does not fit fails the request
// (std::runtime_error naming the member path, as MasterTable does).
#include <memory>
#include <string>

#include "base/json/json.hpp"
#include "protocol/item_records.hpp"

namespace lv::services::gameserver {
class LocalServer;
}

namespace Lumaville::Server {

class ItemCatalogue {
 public:
  explicit ItemCatalogue(lv::services::gameserver::LocalServer& server);

  // Whether the catalogue has an entry of that id.
  bool Knows(const std::string& itemId) const { return Item(itemId) != nullptr; }
  // The catalogue's entry of the item; null for an item it lacks.
  const ItemPrototypeRecord* Item(const std::string& itemId) const;
  // The item's master record; null for an item the catalogue lacks or that has no master record.
  const MasterItemRecord* Master(const std::string& itemId) const;
  // The category of the item's master record; null when there is none.
  const CategoryRecord* CategoryOf(const std::string& itemId) const;
  // The category's kind ("furniture", ...) of the item; "" when the catalogue does not know it.
  std::string CategoryNameOf(const std::string& itemId) const;

  struct Tables;

 private:
  std::shared_ptr<const Tables> tables_;
};

}  // namespace Lumaville::Server
