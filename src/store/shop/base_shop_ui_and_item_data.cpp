/*
 * Turns the rows of one shop into the category tree, item list and badge table that the shop menu
 * reads. Loading comes first and fills ShopDatas; GenerateDataByShopData then walks those rows and
 * adds to the public tables, without clearing them first. MakeShopData does only the loading, so
 * its caller still has to generate. MinigameShopData hooks into both steps to hold a place for its
 * first menu entry.
 */
#include "store/shop/base_shop_ui_and_item_data.hpp"

#include <algorithm>
#include <utility>

#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/shop_data_container.hpp"
#include "player/player_data.hpp"
#include "store/store_town.hpp"

namespace Lumaville {

BaseShopUIAndItemData::BaseShopUIAndItemData(std::string shopId, Gender gender)
    : shopId_(std::move(shopId)), gender_(gender) {}

// A shop that isn't found leaves an empty list, not an unset one, so it counts as loaded and isn't
// looked up again.
void BaseShopUIAndItemData::LoadShopData() {
  if (!ShopDatas) ShopDatas = GetShopDatas(shopId_);
}

// Besides returning the rows this sets ShopType, even when the shop has no items; it keeps its
// former value when the shop isn't found.
std::vector<ShopItemData> BaseShopUIAndItemData::GetShopDatas(const std::string& shopId) {
  std::optional<ShopData> shop = StoreTown::Database().ShopDataContainer().GetShopData(shopId, true);
  if (!shop) return {};
  ShopType = shop->ShopIdType;
  if (!shop->items) return {};
  return std::move(*shop->items);
}

// With gender_ all, as in the minigame shops, only items marked all pass, unless the player is a
// developer.
bool BaseShopUIAndItemData::IsMatchGender(const RawItemData& raw) const {
  if (PlayerData::IsDeveloper()) return true;
  return raw.masterItem.gender == Gender::all || raw.masterItem.gender == gender_;
}

bool BaseShopUIAndItemData::IsPassShopCondtion(const ShopItemData&, const RawItemData& raw) const {
  return IsMatchGender(raw);
}

void BaseShopUIAndItemData::AddUIData(ItemCategory category, ItemType type, ItemSubtype subtype) {
  if (std::find(CategoryOrder.begin(), CategoryOrder.end(), category) == CategoryOrder.end()) {
    CategoryOrder.push_back(category);
  }
  std::vector<ItemSubtype>& subtypes = UIData[category][type];
  if (std::find(subtypes.begin(), subtypes.end(), subtype) == subtypes.end()) subtypes.push_back(subtype);
}

void BaseShopUIAndItemData::TryAddNotiItemData(bool isHot, ItemCategory category, ItemSubtype subtype) {
  if (!isHot) return;
  // The subscript alone creates the entry.
  NotiItemDict[category][subtype];
}

void BaseShopUIAndItemData::GenerateDataByShopData() {
  if (!ShopDatas) return;
  const ItemDataContainer& items = StoreTown::Database().ItemDataContainer();
  itemIds_.clear();
  for (const ShopItemData& row : *ShopDatas) {
    // Only kept ids are listed, so a later row of a rejected item is tested again. Once an item is
    // kept, its further rows are skipped, and their hot tag with them.
    if (std::find(itemIds_.begin(), itemIds_.end(), row.itemId) != itemIds_.end()) continue;
    std::shared_ptr<const RawItemData> raw = items.GetItemDataByItemId(row.itemId);
    if (raw == nullptr) continue;
    if (!IsPassShopCondtion(row, *raw)) continue;
    if (std::find(RawShopItemDatas.begin(), RawShopItemDatas.end(), raw) != RawShopItemDatas.end()) continue;
    itemIds_.push_back(row.itemId);
    const CategoryData& category = raw->CategoryData();
    AddUIData(category.category, category.type, category.subtype);
    TryAddNotiItemData(row.tag && row.tag->hot, category.category, category.subtype);
    RawShopItemDatas.push_back(std::move(raw));
  }
  itemIds_.clear();
}

// The type in categoryData is ignored; category and subtype must both match.
std::vector<std::shared_ptr<const RawItemData>> BaseShopUIAndItemData::GetShopRawItemDatas(
    const CategoryData& categoryData) const {
  std::vector<std::shared_ptr<const RawItemData>> found;
  for (const auto& raw : RawShopItemDatas) {
    const CategoryData& category = raw->CategoryData();
    if (category.subtype == categoryData.subtype && category.category == categoryData.category) found.push_back(raw);
  }
  return found;
}

// The first row wins when an item has several. The pointer leads into ShopDatas and lasts only
// until that list changes.
const ShopItemData* BaseShopUIAndItemData::FindRow(const std::string& itemId) const {
  if (!ShopDatas) return nullptr;
  for (const ShopItemData& row : *ShopDatas) {
    if (row.itemId == itemId) return &row;
  }
  return nullptr;
}

const std::vector<std::string>& MinigameShopData::MinigameShopIds() {
  static const std::vector<std::string> ids = {"shop_fishing_01", "shop_mining_01", "shop_catching_01",
                                               "shop_watching_01"};
  return ids;
}

bool MinigameShopData::IsMinigameShop(const std::string& shopId) {
  const auto& ids = MinigameShopIds();
  return std::find(ids.begin(), ids.end(), shopId) != ids.end();
}

void MinigameShopData::LoadShopData() {
  BaseShopUIAndItemData::LoadShopData();
  // The etc menu comes first.
  UIData[ItemCategory::etc];
  // AddUIData later finds etc already listed and leaves it in front. Each call inserts it again,
  // so load once.
  CategoryOrder.insert(CategoryOrder.begin(), ItemCategory::etc);
}

void MinigameShopData::GenerateDataByShopData() {
  BaseShopUIAndItemData::GenerateDataByShopData();
  auto etc = UIData.find(ItemCategory::etc);
  // An empty entry means no kept row was etc; tree and order must lose it together to stay in
  // step.
  if (etc != UIData.end() && etc->second.empty()) {
    UIData.erase(etc);
    CategoryOrder.erase(std::remove(CategoryOrder.begin(), CategoryOrder.end(), ItemCategory::etc), CategoryOrder.end());
  }
}

// The gender is ignored for a minigame shop.
std::unique_ptr<BaseShopUIAndItemData> MakeShopData(const std::string& shopId, Gender gender) {
  std::unique_ptr<BaseShopUIAndItemData> data;
  if (MinigameShopData::IsMinigameShop(shopId)) {
    data = std::make_unique<MinigameShopData>(shopId);
  } else {
    data = std::make_unique<BaseShopUIAndItemData>(shopId, gender);
  }
  // Load runs after construction because a virtual call from the base constructor wouldn't reach
  // the subclass.
  data->Load();
  return data;
}

}  // namespace Lumaville
