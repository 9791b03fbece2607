#pragma once
// CraftDataContainer: the crafting recipes by crafted item id, from "Static"/"Crafts" (a map that
// keeps the order of its source and is replaced as a whole on every load).
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "data/base_data_container.hpp"
#include "data/item/craft_data.hpp"
#include "protocol/master_tables.hpp"

namespace Lumaville {

class CraftDataContainer : public BaseDataContainer {
 public:
  using CraftDataMap = lv::OrderedMap<std::string, CraftData>;
  static constexpr std::string_view CraftsKey = MasterTables::kCrafts;

  // The stored recipes (crafted item id -> recipe); none until loaded.
  std::shared_ptr<const CraftDataMap> craftDatas() const;

  // One request: "Static"/"Crafts".
  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;
  // Stores the map (replacing the previous one) and yields true; false for an absent map (JSON
  // null). Worker thread.
  bool ReadCraftStorageData(std::optional<CraftDataMap> data);

  // The recipes in table order (the stored map: iterate its values); none before the load.
  std::shared_ptr<const CraftDataMap> GetCraftData() const { return craftDatas(); }
  // The recipe under the id, or none.
  std::shared_ptr<const CraftData> GetCraftDataById(std::string_view itemCraftId) const;
  // Whether there is a recipe under the id (false before the load).
  bool HasCraftData(std::string_view itemId) const;
  // The crafted item ids in table order; empty before the load.
  std::vector<std::string> GetCraftItemIds() const;

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const CraftDataMap> craftDatas_;
};

}  // namespace Lumaville
