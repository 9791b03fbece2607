#pragma once
// The premium store's sub-stores (one per tab of node InAppPurchaseStore) and the card records
// they list. A package list sub-store lists the cards of its store shops: store products
// (StoreProductRawData, bought through the in-app store) or in-game products (bought for game
// currency, StoreManager::PurchaseMoonItem); a card's visibility follows the store's display rule
// (StoreUtils::CheckProductDisplayCondition): hidden cards are left out, cards at a day, week or
// month limit stay, blocked. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/base_reward.hpp"
#include "data/item_enums.hpp"
#include "data/records/shop_records.hpp"
#include "data/store_records.hpp"
#include "engine/object.hpp"
#include "protocol/shared_enums.hpp"

namespace lv::engine {
class GameObject;
class Transform;
}  // namespace lv::engine

namespace Lumaville::Store {

// One card of a package list.
struct StoreCard {
  std::string productId;
  std::string shopId;
  std::string masterItemId;  // the package's single reward item, or ""
  std::string title;
  std::string description;
  std::string purchaseDetail;
  std::string limitText;     // "" without a limit
  std::string alertMessage;  // shown over a blocked card
  std::string priceText;
  bool storeProduct = false;  // bought through the in-app store
  bool allowMultiple = false;
  std::int32_t availablePurchase = 999;
  CurrencyType currency = CurrencyType::currency02;
  std::int64_t price = 0;  // in-game products
  eStorePackageVisibility visibility = eStorePackageVisibility::Show;
  std::vector<BaseReward> rewards;

  // The card of a store product (its price from the in-app store); none when it is hidden.
  static std::optional<StoreCard> FromStoreProduct(const StoreProductRawData& product);
  // The card of an in-game product; none when it is hidden.
  static std::optional<StoreCard> FromInGameProduct(const std::string& productId, const InGameProductRawData& product);
  // "Festival Bundle ฿299.00" with " (blocked)" or " [2 left]" as it stands.
  std::string Line() const;
};

class BaseShopStore {
 public:
  virtual ~BaseShopStore() = default;

  lv::engine::Ref<lv::engine::GameObject> panel;  // the sub-store's page

  virtual ShopPanelType PanelType() const { return ShopPanelType::None; }
  virtual bool IsValid() const { return true; }
  // Shows the page, then InitPanel.
  virtual void OpenPanel(const std::string& focusItemId);
  virtual void ClearPanel() {}
  virtual void InitPanel(const std::string& focusItemId) { (void)focusItemId; }
  virtual void Refresh() {}
  // The tab's text: the localized lower-case form of PanelType ("refill").
  virtual std::string TabText() const;

  bool IsActive() const;
  void ClosePanel();
  // False for a package of another gender than the player's (not all); else its sale window holds now.
  static bool IsProductAvailable(const StorePackageData& package);

  // What a card's buy button does (the panel sets it).
  std::function<void(const StoreCard&)> onBuy;
};

// A sub-store listing the cards of its shops, rebuilt at each opening and refresh.
class PackageListStore : public BaseShopStore {
 public:
  virtual std::vector<std::string> ShopIds() const = 0;
  virtual bool SellsStoreProducts() const = 0;

  void InitPanel(const std::string& focusItemId) override;
  void Refresh() override { Build(); }
  void ClearPanel() override;

  // The cards of the shops in shop order, hidden ones left out.
  std::vector<StoreCard> MakeCards() const;
  const std::vector<StoreCard>& Cards() const { return cards_; }
  // The card buttons on the page, in card order.
  const std::vector<lv::engine::Ref<lv::engine::GameObject>>& CardObjects() const { return cardObjects_; }
  // Presses the card's buy button (a blocked card's does nothing); false for no such card.
  bool Press(const std::string& productId);
  const std::string& FocusItemId() const { return focusItemId_; }

 protected:
  void Build();
  virtual void ShowEmpty(bool empty) { (void)empty; }

  std::vector<StoreCard> cards_;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> cardObjects_;
  std::string focusItemId_;
};

class PromotionStore : public PackageListStore {
 public:
  ShopPanelType PanelType() const override { return ShopPanelType::Promotion; }
  bool IsValid() const override { return HasPromotion(); }
  std::vector<std::string> ShopIds() const override { return {"refill002"}; }
  bool SellsStoreProducts() const override { return true; }
  bool HasPromotion() const { return !MakeCards().empty(); }
  void ClearData() { cards_.clear(); }
};

class RefillStore : public PackageListStore {
 public:
  ShopPanelType PanelType() const override { return ShopPanelType::Refill; }
  std::vector<std::string> ShopIds() const override { return {"refill001"}; }
  bool SellsStoreProducts() const override { return true; }
};

class RefillSunStore : public PackageListStore {
 public:
  ShopPanelType PanelType() const override { return ShopPanelType::RefillSun; }
  std::vector<std::string> ShopIds() const override { return {"refill003"}; }
  bool SellsStoreProducts() const override { return true; }
};

// The refill shop shows "iap_no_product" when nothing is on sale.
class RefillShopStore : public PackageListStore {
 public:
  ShopPanelType PanelType() const override { return ShopPanelType::RefillShop; }
  std::vector<std::string> ShopIds() const override { return {"refill004"}; }
  bool SellsStoreProducts() const override { return true; }
  bool NoticeShown() const { return noticeShown_; }

 protected:
  void ShowEmpty(bool empty) override;

 private:
  bool noticeShown_ = false;
};

class PackageShopStore : public PackageListStore {
 public:
  ShopPanelType PanelType() const override { return ShopPanelType::Package; }
  std::vector<std::string> ShopIds() const override { return {"moon001"}; }
  bool SellsStoreProducts() const override { return false; }
};

// The moon shop lists "moon003", then "moon002".
class MoonShopStore : public PackageListStore {
 public:
  ShopPanelType PanelType() const override { return ShopPanelType::Shop; }
  std::vector<std::string> ShopIds() const override { return {"moon003", "moon002"}; }
  bool SellsStoreProducts() const override { return false; }
};

// The event tab's page (the refill reward board), under the parent tab "event".
class EventRefillPage : public BaseShopStore {
 public:
  ShopPanelType PanelType() const override { return ShopPanelType::EventRefill001; }
  std::string TabText() const override;
};

}  // namespace Lumaville::Store
