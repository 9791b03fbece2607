/*
 * Loads the shops and auction prototypes and answers what is on sale now. A shop load puts each
 * shop in a shared object, and InitShopDataByNpc then groups the same objects by NPC, so a change
 * made through one index shows in the other. Lookups by shop id go through FindShop, which first
 * brings the shop types up to date with the configuration. The sale filters work on copies and
 * combine the date, quest and weekday tests.
 */
#include "data/shop_data_container.hpp"

#include <utility>

#include "core/config.hpp"
#include "core/time_utils.hpp"
#include "data/master_data_error.hpp"
#include "data/player_state_hooks.hpp"

namespace Lumaville {

// ---- ShopExtensions

bool ShopExtensions::IsAvailableByDate(const lv::DateTimeOffset& startAt, const lv::DateTimeOffset& endAt) {
  const lv::DateTimeOffset empty;
  // Two equal dates count as "no window" when they are the empty date; any other equal pair still
  // goes through the range test.
  if (startAt == endAt && endAt == empty) return true;
  return TimeUtils::IsNowInRange(startAt, endAt);
}

bool ShopExtensions::IsItemAvailableByDate(const BaseShopItemData& item) {
  return IsAvailableByDate(item.startAt, item.endAt);
}

bool ShopExtensions::IsShopAvailableByDate(const ShopData& shop) { return IsAvailableByDate(shop.startAt, shop.endAt); }

bool ShopExtensions::IsPassQuestCondition(const BaseShopItemData& item) {
  if (item.conditionQuestKey.empty()) return true;
  // The reward key is asked for when the progress key is not held, so a player who has either one
  // passes.
  return PlayerStateHooks::HasQuestProgressKey(item.conditionQuestKey) ||
         PlayerStateHooks::HasQuestRewardKey(item.conditionQuestKey);
}

// ---- ShopDataContainer: loading

void ShopDataContainer::AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) {
  storageInitializeObjects.push_back(MakeRequest<std::optional<ShopMap>>(
      std::string(ShopsKey), [this](std::optional<ShopMap> shops) { return ReadShopStorageData(std::move(shops)); }));
  storageInitializeObjects.push_back(MakeRequest<std::optional<AuctionMap>>(
      std::string(AuctionPrototypesKey),
      [this](std::optional<AuctionMap> auctions) { return ReadAuctionStorageData(std::move(auctions)); }));
}

bool ShopDataContainer::ReadShopStorageData(std::optional<ShopMap> shops) {
  if (!shops) {
    // A missing document clears both indexes, so afterwards FindShop gives null and
    // TryGetNpcShopId gives false, rather than answers from the earlier load.
    shopDataByShopIdDict_.reset();
    shopDataByNpcIdDict_ = {};
    return false;
  }
  lv::OrderedMap<std::string, SharedShop> byId;
  byId.Reserve(shops->size());
  for (auto& [shopId, shop] : *shops) byId.Set(shopId, std::make_shared<ShopData>(std::move(shop)));
  shopDataByShopIdDict_ = std::move(byId);
  // The index is built from the member, so the new shops must be stored before this call.
  InitShopDataByNpc();
  return true;
}

bool ShopDataContainer::ReadAuctionStorageData(std::optional<AuctionMap> auctions) {
  auctionRawDataByAuctionIds_ = std::move(auctions);
  return auctionRawDataByAuctionIds_.has_value();
}

// Besides grouping, this fills in the two fields that come from the map key, ShopId and
// ShopIdType. TryGetNpcShopId hands out ShopId, so it relies on this having run.
void ShopDataContainer::InitShopDataByNpc() {
  lv::OrderedMap<std::string, std::vector<SharedShop>> byNpc;
  if (shopDataByShopIdDict_) {
    const std::string clubShop = Config::ClubShop();
    for (auto& [shopId, shop] : *shopDataByShopIdDict_) {
      if (shop->npcId.empty()) {
        throw MasterDataError("ShopDataContainer: the shop " + shopId + " has no npcId");
      }
      shop->ShopId = shopId;
      shop->ShopIdType = GetShopType(shopId);
      // The pointer is shared, not the shop copied, so a later retyping in RefreshShopTypes
      // reaches this index too.
      byNpc[shop->npcId].push_back(shop);
    }
    // Records the club shop id read before the loop; RefreshShopTypes compares against it to see
    // whether the types are out of date.
    typedWithClubShop_ = clubShop;
  }
  shopDataByNpcIdDict_ = std::move(byNpc);
}

// Const because lookups call it, though it writes ShopIdType through the shared pointers and the
// mutable typedWithClubShop_. While the club shop id is unchanged, it costs one string comparison.
void ShopDataContainer::RefreshShopTypes() const {
  if (!shopDataByShopIdDict_) return;
  const std::string& clubShop = Config::ClubShop();
  if (clubShop == typedWithClubShop_) return;
  for (const auto& [shopId, shop] : *shopDataByShopIdDict_) shop->ShopIdType = GetShopType(shopId);
  typedWithClubShop_ = clubShop;
}

ShopType ShopDataContainer::GetShopType(std::string_view shopId) {
  if (shopId.empty()) return ShopType::None;
  // The longer prefixes must come first, since "shop_app" also begins "shop_app_gacha" and
  // "shop_appcolor". An id such as "shop_appcolor_1" fails this test and matches the next; with
  // "shop_app" tested earlier it would become a plain AppearanceShop.
  if (shopId.starts_with(ShopGachaTypeKeyAppearance)) return ShopType::GachaAppearanceShop;
  if (shopId.starts_with(ShopTypeKeyAppearanceColor)) return ShopType::AppearanceColorShop;
  if (shopId.starts_with(ShopTypeKeyAppearance)) return ShopType::AppearanceShop;
  if (shopId.starts_with(ShopTypeKeyCostume)) return ShopType::CostumeShop;
  if (shopId.starts_with(ShopTypeKeyExchange)) return ShopType::ExchangeShop;
  // This compares the whole id, not a prefix. An unset, empty club shop id matches nothing here,
  // because empty ids have already returned None.
  if (shopId == Config::ClubShop()) return ShopType::ClubShop;
  if (shopId.starts_with(ShopTypeKeyAuction)) return ShopType::AuctionShop;
  return ShopType::Default;
}

// ---- queries

const std::optional<lv::OrderedMap<std::string, ShopDataContainer::SharedShop>>& ShopDataContainer::ShopDataByShopId()
    const {
  RefreshShopTypes();
  return shopDataByShopIdDict_;
}

const ShopData* ShopDataContainer::FindShop(std::string_view shopId) const {
  if (!shopDataByShopIdDict_) return nullptr;
  const SharedShop* shop = shopDataByShopIdDict_->Find(shopId);
  if (!shop) return nullptr;
  // The types are refreshed after the shop is found, so an unknown id costs no retyping.
  RefreshShopTypes();
  return shop->get();
}

std::optional<ShopData> ShopDataContainer::GetShopData(std::string_view shopId, bool filteredConditionEnabled) const {
  const ShopData* stored = FindShop(shopId);
  if (!stored) return std::nullopt;
  ShopData copy = stored->Clone();
  if (!filteredConditionEnabled) return copy;
  // The presence of an items list decides, even an empty one: a shop that has both lists gets its
  // items filtered and its exchange offers left as they are.
  if (copy.items) {
    // The filter builds a separate list before the assignment replaces the one it reads from.
    copy.items = GetFilterShopItems(&*copy.items);
  } else if (copy.exchange) {
    copy.exchange = GetFilterExchangeItems(&*copy.exchange);
  }
  return copy;
}

std::optional<std::vector<ShopItemData>> ShopDataContainer::GetFilterShopItems(const std::vector<ShopItemData>* items) {
  if (!items) return std::nullopt;
  std::vector<ShopItemData> result;
  for (const ShopItemData& item : *items) {
    if (FitlerSaleCondition(item)) result.push_back(item);
  }
  // When nothing is on sale the result is an empty list, which callers can tell apart from none,
  // the answer for a shop without a list.
  return result;
}

std::optional<std::vector<ExchangeItemData>> ShopDataContainer::GetFilterExchangeItems(
    const std::vector<ExchangeItemData>* items) {
  if (!items) return std::nullopt;
  std::vector<ExchangeItemData> result;
  for (const ExchangeItemData& item : *items) {
    // Exchange offers get the date and quest tests but no weekday test.
    if (FitlerBaseSaleCondition(&item)) result.push_back(item);
  }
  return result;
}

bool ShopDataContainer::FitlerBaseSaleCondition(const BaseShopItemData* item) {
  if (!item) return false;
  return ShopExtensions::IsItemAvailableByDate(*item) && ShopExtensions::IsPassQuestCondition(*item);
}

bool ShopDataContainer::FitlerSaleCondition(const ShopItemData& item) {
  if (!FitlerBaseSaleCondition(&item)) return false;
  // Calendar rules are read at UTC+7, whatever offset the server's clock carries.
  const auto weekday = static_cast<std::int32_t>(TimeUtils::ClientNow().DayOfWeek());
  return IsShopItemAvailableByDay(item.day, weekday);
}

bool ShopDataContainer::IsShopItemAvailableByDay(const std::optional<ShopDayData>& day, std::int32_t weekday) {
  // The dereferenced value picks the overload for plain ShopDayData, so this does not call itself.
  return day ? IsShopItemAvailableByDay(*day, weekday) : false;
}

bool ShopDataContainer::IsShopItemAvailableByDay(const ShopDayData& day, std::int32_t weekday) {
  switch (weekday) {
    case 0:
      return day.sunday;
    case 1:
      return day.monday;
    case 2:
      return day.tuesday;
    case 3:
      return day.wednesday;
    case 4:
      return day.thursday;
    case 5:
      return day.friday;
    case 6:
      return day.saturday;
    default:
      return false;
  }
}

// Searches the stored shop without the sale filters, so it also finds items that are not on sale
// now. The pointer leads into the stored shop and must not be kept across a new shop load.
const ShopItemData* ShopDataContainer::GetShopItemData(std::string_view shopId, std::string_view itemId) const {
  const ShopData* shop = FindShop(shopId);
  if (!shop || !shop->items) return nullptr;
  for (const ShopItemData& item : *shop->items) {
    if (item.itemId == itemId) return &item;
  }
  return nullptr;
}

std::optional<std::vector<const ExchangeItemData*>> ShopDataContainer::GetExchangeShopDatas(
    std::string_view exhangeShopId, std::string_view itemId) const {
  const ShopData* shop = FindShop(exhangeShopId);
  if (!shop || !shop->exchange) return std::nullopt;
  std::vector<const ExchangeItemData*> result;
  for (const ExchangeItemData& offer : *shop->exchange) {
    if (offer.itemId == itemId) result.push_back(&offer);
  }
  return result;
}

const ExchangeItemData* ShopDataContainer::GetExchangeShopData(std::string_view exhangeShopId, std::string_view itemId,
                                                               std::int32_t exchangeId) const {
  // The list of offers is local, but its pointers lead into the stored shop, so the one returned
  // stays usable after the list is gone.
  const auto offers = GetExchangeShopDatas(exhangeShopId, itemId);
  if (!offers) return nullptr;
  for (const ExchangeItemData* offer : *offers) {
    if (offer->exchangeId == exchangeId) return offer;
  }
  return nullptr;
}

bool ShopDataContainer::TryGetNpcShopId(std::string_view npcId, std::vector<std::string>& shopIds) const {
  shopIds.clear();
  const std::vector<SharedShop>* shops = shopDataByNpcIdDict_.Find(npcId);
  if (!shops) return false;
  for (const SharedShop& shop : *shops) {
    // An NPC whose shops are all outside their date windows still gives true, with an empty list;
    // false means that the NPC has no shops in the index.
    if (ShopExtensions::IsShopAvailableByDate(*shop)) shopIds.push_back(shop->ShopId);
  }
  return true;
}

}  // namespace Lumaville
