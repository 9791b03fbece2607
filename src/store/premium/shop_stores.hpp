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

#include "base/json/ordered_map.hpp"
#include "data/base_reward.hpp"
#include "data/gacha_data_container.hpp"
#include "protocol/item_enums.hpp"
#include "data/records/shop_records.hpp"
#include "data/store_records.hpp"
#include "engine/object.hpp"
#include "protocol/shared_enums.hpp"

namespace lv::engine {
class GameObject;
class Transform;
namespace ui {
class Button;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {
class PageButton;
}  // namespace Lumaville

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

  // The player's wallet and the tickets the currency bar shows beside it while this sub-store is
  // on show (none by default).
  virtual void GetPlayerWalletAndTickets(lv::OrderedMap<CurrencyType, std::int64_t>& wallet,
                                         std::optional<lv::OrderedMap<std::string, std::int64_t>>& tickets) const;

  bool IsActive() const;
  void ClosePanel();
  // False for a package of another gender than the player's (not all); else its sale window holds now.
  static bool IsProductAvailable(const StorePackageData& package);

  // What a card's buy button does (the panel sets it).
  std::function<void(const StoreCard&)> onBuy;
  // Tells the panel that the sub-store changed what its currency bar shows (a pull took tickets).
  std::function<void()> onCurrencyChanged;
  // The counters of the currency bar while this sub-store is on show.
  ShowCurrencyDisplayMode currencyDisplay = ShowCurrencyDisplayMode::MintAndMoon;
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
  virtual bool Press(const std::string& productId);
  const std::string& FocusItemId() const { return focusItemId_; }

 protected:
  void Build();
  virtual void ShowEmpty(bool empty) { (void)empty; }

  std::vector<StoreCard> cards_;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> cardObjects_;
  std::string focusItemId_;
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

// The packages of shop "moon001" one card per page: a page button per card under the page row,
// the previous and next buttons, the card of the selected page shown. Built once per panel and
// again on Refresh (the first page then).
class PackageShopStore : public PackageListStore {
 public:
  ShopPanelType PanelType() const override { return ShopPanelType::Package; }
  virtual std::string ShopId() const { return "moon001"; }
  std::vector<std::string> ShopIds() const override { return {ShopId()}; }
  bool SellsStoreProducts() const override { return false; }

  void InitPanel(const std::string& focusItemId) override;
  void Refresh() override;
  void ClearPanel() override;
  // The page of the first card whose product id is one of the focus text's ids (split at ','):
  // -1 when none; 0 for an empty focus.
  static std::int32_t FocusIndex(const std::vector<StoreCard>& records, const std::string& focusItemId);
  // One page button per record, then the page of focusIndex (the first when it is not a page)
  // selected and the previous and next buttons wired.
  void CreateDisplayItems(std::vector<StoreCard> records, std::int32_t focusIndex);
  // The page of the button shown with its record; the current button again does nothing.
  void SetupPage(const StoreCard& record, PageButton* button);
  void GotoPreviousPage();
  void GotoNextPage();

  std::int32_t CurrentPageIndex() const { return currentPageIndex; }
  std::size_t PageCount() const { return pageList.size(); }
  PageButton* PageAt(std::size_t index) const;
  // The product id on the shown card ("" before a page is shown) and how often a card was set up.
  const std::string& ShownProductId() const { return shownProductId_; }
  std::int32_t CardSetups() const { return cardSetups_; }
  lv::engine::ui::Button* PreviousButton() const { return previousPage.Get(); }
  lv::engine::ui::Button* NextButton() const { return nextPage.Get(); }
  // A paged store buys from its shown card: the product's page is selected, then its card pressed.
  bool Press(const std::string& productId) override;

 protected:
  // The records the pages show; false when the shop is missing from the data.
  virtual bool LoadRecords(std::vector<StoreCard>& records);
  void BuildPageLayout();
  void SelectPage(std::int32_t index);

  lv::engine::Ref<lv::engine::GameObject> pageButtonGroupParent;
  lv::engine::Ref<lv::engine::ui::Button> previousPage;
  lv::engine::Ref<lv::engine::ui::Button> nextPage;
  lv::engine::Ref<lv::engine::ui::Button> shownCard;  // the paged card (the first of the cards placed)
  bool isInit = false;
  std::int32_t currentPageIndex = 0;
  lv::engine::Ref<PageButton> currentPageButton;
  std::vector<lv::engine::Ref<PageButton>> pageList;

 private:
  std::string shownProductId_;
  std::int32_t cardSetups_ = 0;
};

// The promotions: the store products of shop "refill002" in the package pages. Their records are
// kept while the panel lives, until it closes, a Refresh or an opening.
class PromotionStore : public PackageShopStore {
 public:
  ShopPanelType PanelType() const override { return ShopPanelType::Promotion; }
  std::string ShopId() const override { return "refill002"; }
  bool SellsStoreProducts() const override { return true; }
  bool IsValid() const override { return HasPromotion(); }
  // Builds the kept records when there are none; whether they hold one.
  bool HasPromotion() const;
  void ClearData();
  void InitPanel(const std::string& focusItemId) override;
  // Sold out: the panel hides the tab and turns Refill on (onPromotionGone).
  void Refresh() override;
  // Whether records are kept now.
  bool HasKeptRecords() const { return dataParams_.has_value(); }

  std::function<void()> onPromotionGone;

 protected:
  bool LoadRecords(std::vector<StoreCard>& records) override;

 private:
  mutable std::optional<std::vector<StoreCard>> dataParams_;
};

// The moon shop lists "moon003", then "moon002", in one sorted order; built once per panel, again
// on Refresh, when its tab's badge (the happy lucky box) is evaluated again too.
class MoonShopStore : public PackageListStore {
 public:
  ShopPanelType PanelType() const override { return ShopPanelType::Shop; }
  static constexpr const char* SpecialShopId = "moon003";
  static constexpr const char* DefaultShopId = "moon002";
  std::vector<std::string> ShopIds() const override { return {SpecialShopId, DefaultShopId}; }
  bool SellsStoreProducts() const override { return false; }
  void InitPanel(const std::string& focusItemId) override;
  void Refresh() override;
  bool IsBuilt() const { return isInit; }
  std::int32_t Builds() const { return builds_; }

 private:
  bool isInit = false;
  std::int32_t builds_ = 0;
};

// The event tab's page (the refill reward board), under the parent tab "event".
class EventRefillPage : public BaseShopStore {
 public:
  ShopPanelType PanelType() const override { return ShopPanelType::EventRefill001; }
  std::string TabText() const override;
};

}  // namespace Lumaville::Store
