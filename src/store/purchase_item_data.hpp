#pragma once
// The purchase handed to the confirm-purchase node (ConfirmShop): the shop, the items and counts
// asked for, and what to call once the player confirmed, once the purchase ended and when the
// player cancelled.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/json/ordered_map.hpp"
#include "data/item_instance.hpp"

#include "core/tooltip_type.hpp"
#include "data/records/detail_image_type.hpp"
#include "protocol/shared_enums.hpp"

namespace Lumaville {

// How a purchase ended: IsSuccess, and a text some shops answer with.
struct PurchaseCallbackParam {
  bool IsSuccess = false;
  std::string ResultText;
};

class RoomManager;
struct AuctionRawData;

struct PurchaseItemData {
  using ItemCounts = std::map<std::string, std::int32_t>;

  ::Lumaville::ShopType ShopType = ::Lumaville::ShopType::None;
  std::string ShopId;
  ItemCounts ShopItemIdDict;
  std::function<void()> OnConfirmPurchase;
  std::function<void(const PurchaseCallbackParam&)> OnBuyComplete;
  std::function<void()> OnCancelPurchase;
  ::Lumaville::TooltipType TooltipType = ::Lumaville::TooltipType::Unknown;
  ::Lumaville::DetailImageType DetailImageType = ::Lumaville::DetailImageType::Unknown;
  std::string TargetItemData;
  // The price display: the listed items and the tickets to spend; the confirmation node points it
  // at its own.
  std::function<void(const std::vector<ItemInstance>&, const lv::OrderedMap<std::string, std::int64_t>&)> ShowShopPrice;
  // The room the bought pieces go into (a build-mode purchase), given by whoever opens the
  // confirm-purchase node; none: the purchase is charged and nothing is placed.
  RoomManager* Room = nullptr;
  // An auction's purchase: the auction and the price its button showed.
  std::shared_ptr<const AuctionRawData> Auction;
  std::int64_t AuctionShownCost = 0;

  PurchaseItemData() = default;
  PurchaseItemData(::Lumaville::ShopType shopType, std::string shopId, ItemCounts items,
                   std::function<void(const PurchaseCallbackParam&)> onBuyComplete, ::Lumaville::TooltipType tooltip,
                   ::Lumaville::DetailImageType detailImage)
      : ShopType(shopType),
        ShopId(std::move(shopId)),
        ShopItemIdDict(std::move(items)),
        OnBuyComplete(std::move(onBuyComplete)),
        TooltipType(tooltip),
        DetailImageType(detailImage) {}
};

}  // namespace Lumaville
