#pragma once
// ShopDataContainer: the NPC shops ("Static"/"Shops") by id and by NPC, typed by id, filtered by date,
// quest and weekday for the shop screens, and the auction prototypes; ShopExtensions' date and quest tests.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"
#include "data/base_data_container.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/shared_enums.hpp"
#include "data/store_records.hpp"

namespace Lumaville {

class ShopExtensions {
 public:
  ShopExtensions() = delete;

  // Both dates absent (equal to the empty date-time): always available; otherwise
  // startAt <= now <= endAt by instant, so a start without an end is never available.
  static bool IsItemAvailableByDate(const BaseShopItemData& item);
  static bool IsShopAvailableByDate(const ShopData& shop);
  // An empty conditionQuestKey passes without asking; otherwise the local player must hold it as
  // a quest progress key or as a quest reward key.
  static bool IsPassQuestCondition(const BaseShopItemData& item);

 private:
  static bool IsAvailableByDate(const lv::DateTimeOffset& startAt, const lv::DateTimeOffset& endAt);
};

class ShopDataContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view ShopsKey = MasterTables::kShops;
  static constexpr std::string_view AuctionPrototypesKey = MasterTables::kAuctionPrototypes;

  static constexpr std::string_view ShopGachaTypeKeyAppearance = "shop_app_gacha";
  static constexpr std::string_view ShopTypeKeyAppearanceColor = "shop_appcolor";
  static constexpr std::string_view ShopTypeKeyAppearance = "shop_app";
  static constexpr std::string_view ShopTypeKeyCostume = "shop_cos";
  static constexpr std::string_view ShopTypeKeyExchange = "exchange_";
  static constexpr std::string_view ShopTypeKeyAuction = "shop_auction";

  using ShopMap = lv::OrderedMap<std::string, ShopData>;
  using AuctionMap = lv::OrderedMap<std::string, AuctionRawData>;
  using SharedShop = std::shared_ptr<ShopData>;

  // Two requests, in this order: "Static"/"Shops" to ReadShopStorageData, then
  // "Static"/"AuctionPrototypes" to ReadAuctionStorageData.
  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;

  // Stores the shops and builds the NPC index; false for none. A shop without an NPC id throws
  // MasterDataError. Worker thread.
  bool ReadShopStorageData(std::optional<ShopMap> shops);
  // Stores the auctions (none too); false for none. Worker thread.
  bool ReadAuctionStorageData(std::optional<AuctionMap> auctions);
  // Rebuilds the NPC index from the shops, in document order, and types every shop.
  void InitShopDataByNpc();

  // The type of a shop id by its prefix (the first test that holds decides): empty None,
  // "shop_app_gacha" GachaAppearanceShop, "shop_appcolor" AppearanceColorShop, "shop_app"
  // AppearanceShop, "shop_cos" CostumeShop, "exchange_" ExchangeShop, the configuration's club
  // shop id ClubShop, "shop_auction" AuctionShop, anything else Default.
  static ShopType GetShopType(std::string_view shopId);

  // A copy of the shop, or none. With filtering the copy's items (or, without items, its exchange
  // offers) keep only what is on sale now; the stored shop never changes.
  std::optional<ShopData> GetShopData(std::string_view shopId, bool filteredConditionEnabled) const;
  // Items on sale now (date window, quest condition, weekday at UTC+7), in order; none for none.
  static std::optional<std::vector<ShopItemData>> GetFilterShopItems(const std::vector<ShopItemData>* items);
  // Exchange offers on sale now (date window, quest condition), in order; none for none.
  static std::optional<std::vector<ExchangeItemData>> GetFilterExchangeItems(
      const std::vector<ExchangeItemData>* items);
  // Date window and quest condition, then the weekday of now at UTC+7.
  static bool FitlerSaleCondition(const ShopItemData& item);
  // False for no item; otherwise the date window and then the quest condition.
  static bool FitlerBaseSaleCondition(const BaseShopItemData* item);
  // The day's flag, Sunday 0 to Saturday 6; false for any other number and for an item without
  // weekday flags.
  static bool IsShopItemAvailableByDay(const std::optional<ShopDayData>& day, std::int32_t weekday);
  static bool IsShopItemAvailableByDay(const ShopDayData& day, std::int32_t weekday);

  // The first stored item of the shop with that item id, or null (unknown shop, no items, no such
  // item).
  const ShopItemData* GetShopItemData(std::string_view shopId, std::string_view itemId) const;
  // The stored exchange offers of the shop for the item, in order (possibly empty); none for an
  // unknown shop or one without exchange offers.
  std::optional<std::vector<const ExchangeItemData*>> GetExchangeShopDatas(std::string_view exhangeShopId,
                                                                           std::string_view itemId) const;
  // The first of those offers with that exchange id, or null.
  const ExchangeItemData* GetExchangeShopData(std::string_view exhangeShopId, std::string_view itemId,
                                              std::int32_t exchangeId) const;
  // shopIds becomes the ids of the NPC's shops whose date window holds now, in order; false (with
  // an empty list) for an NPC without shops.
  bool TryGetNpcShopId(std::string_view npcId, std::vector<std::string>& shopIds) const;

  // The stored shop, or null; its ShopIdType follows the configuration's current club shop id.
  const ShopData* FindShop(std::string_view shopId) const;
  // Every stored shop in document order; none before the first load.
  const std::optional<lv::OrderedMap<std::string, SharedShop>>& ShopDataByShopId() const;

  // The auctions as read; none until read (or after a load that handed over none).
  const std::optional<AuctionMap>& AuctionRawDataByAuctionIds() const { return auctionRawDataByAuctionIds_; }
  void SetAuctionRawDataByAuctionIds(std::optional<AuctionMap> auctions) {
    auctionRawDataByAuctionIds_ = std::move(auctions);
  }

 private:
  // Types the shops again when the configuration's club shop id is not the one they were typed
  // with (the configuration is read after the shops). Main thread.
  void RefreshShopTypes() const;

  std::optional<lv::OrderedMap<std::string, SharedShop>> shopDataByShopIdDict_;
  lv::OrderedMap<std::string, std::vector<SharedShop>> shopDataByNpcIdDict_;
  std::optional<AuctionMap> auctionRawDataByAuctionIds_;
  mutable std::string typedWithClubShop_;
};

}  // namespace Lumaville
