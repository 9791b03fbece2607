#pragma once
// InAppPurchaseStore (StorePanel): the premium store, the panel of node InAppPurchaseStore. Its
// column of tabs has one tab per sub-store (store/premium/shop_stores.hpp), in the order of
// ShopPanelType: promotion (shown only while a promotion is on sale), refill, refill sun, refill
// shop, package, moon shop, the event's refill board and the gachapon; its body shows one
// sub-store at a time. It opens on the tab its first opening parameter names by its text (a
// ShopPanelType or its text; a text naming no tab opens Promotion), with the second parameter as
// the item to focus; without parameters on Promotion when one is on sale, else on Refill. A tab
// whose sub-store is not valid (the promotion with none on sale) is hidden and the moon shop
// opens. The currency bar shows the counters of the tab's sub-store (the gachapon's tickets beside the
// moon); its moon top-up is hidden on Refill and turns Refill on elsewhere.
// A store product's card confirms its detail and buys through the in-app store (IapPurchases);
// an in-game product's card buys for game currency (one at a time, or a chosen amount up to what
// the wallet and the limit allow). Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/records/shop_records.hpp"
#include "engine/object.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace lv::engine::ui {
class Button;
class Text;
}  // namespace lv::engine::ui

namespace Lumaville {

struct RewardSetData;

namespace Store {
class BaseShopStore;
class PackageListStore;
class PromotionStore;
class ShowCurrency;
struct StoreCard;
}  // namespace Store

class InAppPurchaseStore : public NavigationNode {
 public:
  struct SubPanelAndButton {
    Store::ShopPanelType type;
    Store::BaseShopStore* panel = nullptr;
    lv::engine::Ref<lv::engine::ui::Button> categoryTab;
  };

  InAppPurchaseStore();
  ~InAppPurchaseStore() override;

  Store::ShopPanelType CurrentPanel() const { return activePanel_; }

  void WhenOpen() override;
  void WhenClose() override;

  // Called once when the panel closes (a top-up's opener refreshes its bar).
  std::function<void()> onPopupClose;
  void SetOnPopupClose(std::function<void()> action) { onPopupClose = std::move(action); }

  // The open panel (null when none is open).
  static InAppPurchaseStore* Instance();
  // The open panel turns on Refill; without one node InAppPurchaseStore opens on Refill (additive).
  static void OpenMoonTopup(std::function<void(NavigationNode*)> onOpened = {});
  // Opens the node on the tab with the item to focus (additive).
  static void OpenMoonShopFocusItem(Store::ShopPanelType focusShop, std::string focusItemId,
                                    std::function<void(NavigationNode*)> onOpened = {});
  // The open panel's bar, sub-store and event page refreshed (after a purchase or a claim).
  static void RefreshCurrency();
  static void RefreshPanel();
  static void RefreshEventPanel();
  // Installs the wallet's "StorePanel" opener (NavigationHooks): OpenMoonTopup.
  static void InstallOpeners();

  // Shows the promotion tab exactly while one is on sale; when that changed and the flag is set,
  // switches to Refill. Whether one is on sale.
  bool RefreshPromotion(bool gotoDefaultTabIfNotPresent);
  void SwitchPanel(Store::ShopPanelType selectedType, const std::string& focusItemId);
  // The tab's button pressed (as a tap).
  bool PressTab(Store::ShopPanelType type);

  // The sub-store of the tab, or null.
  Store::BaseShopStore* SubStore(Store::ShopPanelType type) const;
  Store::PackageListStore* ActiveList() const;
  const std::map<std::uint32_t, SubPanelAndButton>& ShopStoreDefine() const { return shopStoreDefine_; }
  std::vector<Store::ShopPanelType> ShownTabs() const;
  // The currency bar's moon top-up shown (everywhere but on Refill).
  bool TopupButtonShown() const;
  Store::ShowCurrency* CurrencyBar() const { return currency_.Get(); }
  // What a card's buy button does: a store product's detail, an in-game product's purchase.
  void BuyCard(const Store::StoreCard& card);
  // A store product's detail, whose confirm buys it through the in-app store; a product without a
  // price from the in-app store shows the purchase failure instead.
  static void ShowStoreProductDetail(const Store::StoreCard& card);
  // The same; onRewardConfirmed (may be empty) runs when the bought product's reward popup is
  // confirmed.
  static void ShowStoreProductDetail(const Store::StoreCard& card,
                                     std::function<void(std::shared_ptr<RewardSetData>)> onRewardConfirmed);
  // The highest quantity an in-game card offers: what the wallet affords (at most 99), within
  // what the limit leaves when it allows several.
  static std::int32_t MaxQuantity(const Store::StoreCard& card, std::int64_t walletAmount);

  // The node's template (composition root).
  static void RegisterTemplate();

 private:
  void CreateCategoryTabs();
  void InitializePanel();
  void ShowCurrency(Store::ShopPanelType type);

  std::vector<std::unique_ptr<Store::BaseShopStore>> stores_;
  Store::PromotionStore* promotionStore_ = nullptr;
  std::map<std::uint32_t, SubPanelAndButton> shopStoreDefine_;
  std::vector<std::uint32_t> tabOrder_;
  Store::ShopPanelType activePanel_ = Store::ShopPanelType::None;
  lv::engine::Ref<lv::engine::GameObject> tabColumn_;
  lv::engine::Ref<lv::engine::GameObject> body_;
  lv::engine::Ref<Store::ShowCurrency> currency_;
};

// The name the features use for the premium store's panel.
using StorePanel = InAppPurchaseStore;

}  // namespace Lumaville
