#pragma once
// The client's own drop table of a VuduvAdido house: 4 keys, 10 mystic items and 14 potion stacks
// under the unique ids "0" to "27". The round never draws from it (which item a furniture holds
// is the world's decision and reaches the bag through its pushes); it is rebuilt when the scene
// prepares and whenever the round's information is cleared.
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Lumaville {

enum class KKRItemType : std::int32_t;

struct ItemData {
  std::string uniqueId;
  std::string masterId;
  KKRItemType type{};
  std::string name;
  std::string description;
  float value = 0;
  std::int32_t count = 0;
};

class ItemDropDataMock {
 public:
  std::vector<ItemData> keyPrototypeData;
  std::vector<ItemData> mysticItemPrototypeDatas;
  std::vector<ItemData> consumableItemPrototypeData;
  std::map<std::string, ItemData> dropedItemData_Dict;
  std::vector<std::string> dropedItemUId_List;
  std::optional<ItemData> item_ref;

  ItemDropDataMock();
  // The map and the list anew: the keys, the mystic items and the potions, in this order.
  void Initialize();
  // A uniformly drawn row, taken out of the table; none from an empty table.
  std::optional<ItemData> GetResearchAndGetOutItem(std::mt19937& random);
  // The row taken out of the table (logged); an unknown id changes nothing (logged).
  void RemoveItemFromDrop(const ItemData& row);

 private:
  std::optional<ItemData> TakeOut(std::string uid);
};

class KKRItemDropManager {
 public:
  ItemDropDataMock itemDropMock;
  void Initialize() { itemDropMock.Initialize(); }
  // A fresh table, filled.
  void ResetData();
};

}  // namespace Lumaville
