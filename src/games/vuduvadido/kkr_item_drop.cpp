/*
 * Keeps a pool of item rows from which a row is taken by random draw or by unique id. The
 * constructor makes only the prototype lists, so a new table is empty until Initialize copies them
 * into a map by unique id and a parallel list of those ids. Draws and removals both end in
 * TakeOut, which keeps map and list in step. The prototypes stay untouched, so Initialize can
 * refill the pool after any number of draws.
 */
#include "games/vuduvadido/kkr_item_drop.hpp"

#include <algorithm>
#include <array>

#include "engine/debug.hpp"
#include "games/vuduvadido/kkr_game_manager.hpp"

namespace Lumaville {

using lv::engine::Debug;

namespace {

ItemData KKRDropRow(int uid, std::string masterId, KKRItemType type, std::string name, float value, std::int32_t count) {
  ItemData row;
  row.uniqueId = std::to_string(uid);
  row.masterId = std::move(masterId);
  row.type = type;
  row.name = std::move(name);
  row.value = value;
  row.count = count;
  return row;
}

}  // namespace

ItemDropDataMock::ItemDropDataMock() {
  // One counter runs through all three lists, so ids do not repeat across them: keys get "0" to
  // "3", mystic items "4" to "13" and consumables "14" to "27".
  int uid = 0;
  const std::array<const char*, 4> keys{"Key_Black", "Key_Red", "Key_Club", "Key_Diamond"};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    keyPrototypeData.push_back(KKRDropRow(uid++, "Key_" + std::to_string(i + 1), KKRItemType::Key, keys[i], 0, 1));
  }
  const std::array<const char*, 10> mystic{"Hourglass", "Broken photo frame", "Heart pendant necklace", "Music box", "Doll",
                                           "Barrette", "Comb", "Ring", "Diary book", "Red braided rope"};
  for (std::size_t i = 0; i < mystic.size(); ++i) {
    // The tenth row's id is written as the others with its two digits: "MT_Item0010".
    mysticItemPrototypeDatas.push_back(
        KKRDropRow(uid++, "MT_Item00" + std::to_string(i + 1), KKRItemType::Mystic, mystic[i], 0, 1));
  }
  for (std::int32_t count : {5, 3, 2, 1}) {
    // Stacks of one potion share their master id, so the unique id is what tells them apart; these
    // four are "14" to "17".
    consumableItemPrototypeData.push_back(
        KKRDropRow(uid++, "CS_Item001", KKRItemType::Consumable, count == 5 ? "HP_Potion" : "HP_Potion_1", 20, count));
  }
  for (std::int32_t count : {5, 4, 3, 2, 1}) {
    consumableItemPrototypeData.push_back(KKRDropRow(uid++, "CS_Item002", KKRItemType::Consumable, "Move_Speed_Potion", 5, count));
  }
  for (std::int32_t count : {5, 4, 3, 2, 1}) {
    consumableItemPrototypeData.push_back(KKRDropRow(uid++, "CS_Item003", KKRItemType::Consumable, "Search_Speed_Potion", 2, count));
  }
}

void ItemDropDataMock::Initialize() {
  dropedItemData_Dict.clear();
  dropedItemUId_List.clear();
  for (const std::vector<ItemData>* rows : {&keyPrototypeData, &mysticItemPrototypeDatas, &consumableItemPrototypeData}) {
    for (const ItemData& row : *rows) {
      dropedItemUId_List.push_back(row.uniqueId);
      dropedItemData_Dict[row.uniqueId] = row;
    }
  }
}

// The id is taken by value because erasing from the id list would otherwise compare against an
// element that may be moving.
std::optional<ItemData> ItemDropDataMock::TakeOut(std::string uid) {
  if (uid.empty()) {
    Debug::Log("Item uid <" + uid + "> is empty");
    return std::nullopt;
  }
  std::erase(dropedItemUId_List, uid);
  const auto it = dropedItemData_Dict.find(uid);
  if (it == dropedItemData_Dict.end()) {
    Debug::LogWarning("Item uid <" + uid + "> not exiit int the dcitionary <" + std::to_string(dropedItemData_Dict.size()) + ">");
    return std::nullopt;
  }
  ItemData row = it->second;
  dropedItemData_Dict.erase(it);
  // A successful take is remembered here; a failed one leaves the earlier row in place.
  item_ref = row;
  return row;
}

std::optional<ItemData> ItemDropDataMock::GetResearchAndGetOutItem(std::mt19937& random) {
  // The empty id takes TakeOut's logged "nothing" path, and leaving here keeps size() - 1 below
  // from wrapping around at 0.
  if (dropedItemUId_List.empty()) return TakeOut(std::string());
  std::uniform_int_distribution<std::size_t> pick(0, dropedItemUId_List.size() - 1);
  const std::string uid = dropedItemUId_List[pick(random)];
  return TakeOut(uid);
}

void ItemDropDataMock::RemoveItemFromDrop(const ItemData& given) {
  // The row may be the table's own, which taking it out frees.
  const ItemData row = given;
  Debug::Log("Command to remove item form room uid <" + row.uniqueId + "> id <" + row.masterId + "> name <" + row.name +
             "> type <" + std::to_string(static_cast<std::int32_t>(row.type)) + ">");
  Debug::Log("Remove Item uid <" + row.uniqueId + ">");
  if (TakeOut(row.uniqueId)) Debug::Log("Remove and getout Item data uid <" + row.uniqueId + ">");
}

void KKRItemDropManager::ResetData() {
  // Replacing the whole object also drops item_ref, which Initialize alone would keep.
  itemDropMock = ItemDropDataMock();
  itemDropMock.Initialize();
}

}  // namespace Lumaville
