#pragma once
// The purchase handlers by shop kind (see base_purchase.hpp for the table). Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "protocol/shop_records.hpp"
#include "store/purchase/base_purchase.hpp"
#include "store/purchase/purchase_records.hpp"

namespace Lumaville {

struct AuctionRawData;

// "purchase": the bag must have room for every item; the luxury costume shop posts a VIP notice
// per item the answer gives.
class PurchaseDefaultItem : public BasePurchase {
 public:
  static constexpr const char* LuxuryCostumeShopId = "shop_cos_luxury_01";
  explicit PurchaseDefaultItem(const PurchaseItemData& data) : BasePurchase(data) {}
  void ShowShopItem() override;
  lv::engine::Task<PurchaseCallbackParam> ConfirmBuyItemAsync() override;
  const PurchasePayload& Request() const { return request_; }

 private:
  PurchasePayload request_;
};

// "auction_buy" of one unit at the auction's current price; a price changed since it was shown
// is confirmed by the player first ("auction_price").
class PurchaseAuctionItem : public BasePurchase {
 public:
  explicit PurchaseAuctionItem(const PurchaseItemData& data);
  bool HasCustomPrice() const override { return true; }
  void ShowShopItem() override;
  lv::engine::Task<PurchaseCallbackParam> ConfirmBuyItemAsync() override;
  std::optional<PriceMap> GetCustomPrice() override;

 private:
  std::shared_ptr<const AuctionRawData> auction_;
  std::int64_t shownCost_ = 0;
};

// Match request 5 (appearance) or 9 (appearance colour): keys "<master id>_<colour>[_<pattern>]".
class PurchaseAppearanceItem : public BasePurchase {
 public:
  explicit PurchaseAppearanceItem(const PurchaseItemData& data) : BasePurchase(data) {}
  void ShowShopItem() override;
  lv::engine::Task<PurchaseCallbackParam> ConfirmBuyItemAsync() override;
  std::int64_t Code() const;
  const AppearancePurchaseRequest& Request() const { return request_; }

 private:
  AppearancePurchaseRequest request_;
};

// Match request 6: one draw of the hair (or appearance) box in the last colour the keys name.
class PurchaseAppearanceGachaItem : public BasePurchase {
 public:
  explicit PurchaseAppearanceGachaItem(const PurchaseItemData& data);
  bool HasCustomPrice() const override { return true; }
  bool IsGacha() const override { return true; }
  void ShowShopItem() override;
  void SetCurrency(Store::ShowCurrency& bar) override;
  lv::engine::Task<PurchaseCallbackParam> ConfirmBuyItemAsync() override;
  std::optional<PriceMap> GetCustomPrice() override;
  const AppearanceGachaPurchaseRequest& Request() const { return request_; }
  bool IsLocked() const { return isLocked_; }

 private:
  AppearanceGachaPurchaseRequest request_;
  bool isLocked_ = false;
};

// Match request 10: 1 or 10 pulls of the machine's box, tickets for as many pulls as they pay.
class PurchaseGachaMachineItem : public BasePurchase {
 public:
  static constexpr int GachaDelayTimeMS = 2000;

  explicit PurchaseGachaMachineItem(const PurchaseItemData& data);
  bool HasCustomPrice() const override { return true; }
  bool IsGacha() const override { return true; }
  void ShowShopItem() override;
  void SetCurrency(Store::ShowCurrency& bar) override;
  lv::engine::Task<PurchaseCallbackParam> ConfirmBuyItemAsync() override;
  std::optional<PriceMap> GetCustomPrice() override;

  // (has a ticket, the ticket is locked); ticketSpend[ticket] = amount x tickets per pull.
  static std::pair<bool, bool> HasTicket(const std::string& boxId, std::int32_t amount, TicketSpend& ticketSpend);
  struct TicketPulls {
    std::int32_t ticketPulls = 0;
    std::int32_t currencyPulls = 0;
    bool isLocked = false;
  };
  // Ten pulls: as many paid with tickets as the owned tickets pay (at most 10), the rest in currency.
  static TicketPulls GetTicketAmount(const std::string& boxId, TicketSpend& ticketSpend);
  // The ten-pull switch: (ticket multiplier, currency multiplier) and the request set to match.
  std::pair<std::int32_t, std::int32_t> ToggleTenMultiply(bool isOn);
  void SetBuyMultiple(std::int32_t multiple) { request_.multiple = multiple; }
  const GachaMachineRequest& Request() const { return request_; }
  bool IsLocked() const { return isLocked_; }

 private:
  GachaMachineRequest request_;
  bool isLocked_ = false;
};

}  // namespace Lumaville
