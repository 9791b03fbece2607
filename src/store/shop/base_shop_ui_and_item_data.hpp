#pragma once
// BaseShopUIAndItemData: the data model of one open item shop: its rows on sale for the player now
// (ShopDataContainer's filter: dates, quest key, weekday), the items they sell (each id once, in
// row order, of the player's gender unless a developer), the category -> type -> subtype tree of
// the menu (categories in the order they first appear) and the subtypes badged by a Hot row.
// MinigameShopData: the gathering minigames' shops (gender all), whose "etc" menu comes first and
// goes when no etc item was kept. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/item/category_data.hpp"
#include "data/store_records.hpp"
#include "protocol/shared_enums.hpp"
#include "ui/items/item_menu_parts.hpp"

namespace Lumaville {

struct RawItemData;

class BaseShopUIAndItemData {
 public:
  ItemMenuParts::CategoryMenu UIData;
  // The categories in the order they first appear among the kept rows.
  std::vector<ItemCategory> CategoryOrder;
  ItemMenuParts::NotiItems NotiItemDict;
  std::optional<std::vector<ShopItemData>> ShopDatas;
  std::vector<std::shared_ptr<const RawItemData>> RawShopItemDatas;
  ::Lumaville::ShopType ShopType = ::Lumaville::ShopType::None;

  // An empty shop id names no shop: the data lists nothing.
  BaseShopUIAndItemData(std::string shopId, Gender gender);
  virtual ~BaseShopUIAndItemData() = default;
  BaseShopUIAndItemData(const BaseShopUIAndItemData&) = delete;
  BaseShopUIAndItemData& operator=(const BaseShopUIAndItemData&) = delete;

  // Call once after construction (the subclass's LoadShopData runs).
  void Load() { LoadShopData(); }
  virtual void LoadShopData();
  virtual void GenerateDataByShopData();
  virtual bool IsPassShopCondtion(const ShopItemData& row, const RawItemData& raw) const;

  std::vector<ShopItemData> GetShopDatas(const std::string& shopId);
  bool IsMatchGender(const RawItemData& raw) const;
  void AddUIData(ItemCategory category, ItemType type, ItemSubtype subtype);
  void TryAddNotiItemData(bool isHot, ItemCategory category, ItemSubtype subtype);
  // The kept items of that subtype, in order.
  std::vector<std::shared_ptr<const RawItemData>> GetShopRawItemDatas(const CategoryData& categoryData) const;
  // The shop row of an item, when the shop sells it.
  const ShopItemData* FindRow(const std::string& itemId) const;
  const std::string& ShopId() const { return shopId_; }

 protected:
  std::string shopId_;
  Gender gender_ = Gender::all;
  // The ids taken during one generation pass.
  std::vector<std::string> itemIds_;
};

class MinigameShopData : public BaseShopUIAndItemData {
 public:
  static const std::vector<std::string>& MinigameShopIds();
  static bool IsMinigameShop(const std::string& shopId);

  explicit MinigameShopData(std::string shopId) : BaseShopUIAndItemData(std::move(shopId), Gender::all) {}
  void LoadShopData() override;
  void GenerateDataByShopData() override;
};

// The shop data model for a shop id: the minigame one for the minigame shops.
std::unique_ptr<BaseShopUIAndItemData> MakeShopData(const std::string& shopId, Gender gender);

}  // namespace Lumaville
