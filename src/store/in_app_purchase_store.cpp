/*
 * Runs the premium store panel: it builds a tab and a page for each sub-store, shows one page at a
 * time and routes purchases. WhenOpen rebuilds tabs and pages, then InitializePanel picks the
 * first page from the opening parameters, and later changes go through SwitchPanel. activePanel_
 * is the shared state that the currency bar and the static refresh methods follow. A tapped card
 * reaches BuyCard, which chooses between the quantity slider and the detail sheet. Wallet
 * purchases end in StoreManager, store products in IapPurchases.
 */
#include "store/in_app_purchase_store.hpp"

#include <algorithm>
#include <any>
#include <exception>
#include <utility>

#include "ui/panels/panel_template.hpp"
#include "core/navigation_hooks.hpp"
#include "core/singleton.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "store/iap_purchases.hpp"
#include "store/premium/gachapon_store.hpp"
#include "store/premium/shop_stores.hpp"
#include "store/premium/store_manager.hpp"
#include "store/show_currency.hpp"
#include "store/store_town.hpp"
#include "town/panel_doors.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/popups/value_popups.hpp"
#include "ui/widgets/button_binding.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

using Store::ShopPanelType;

// The panel that opened last, while it lives.
class StorePanelInstance : public Singleton<StorePanelInstance> {
 public:
  lv::engine::Ref<InAppPurchaseStore> panel;
};

// The text form of an opening parameter: a ShopPanelType's text, a text as it stands; none for
// anything else.
std::optional<std::string> ParameterText(const std::any& parameter) {
  // std::any_cast matches the exact stored type, so each accepted form needs its own test; a
  // string literal arrives as const char* and not as std::string.
  if (const auto* type = std::any_cast<ShopPanelType>(&parameter)) return type->ToString();
  if (const auto* text = std::any_cast<std::string>(&parameter)) return *text;
  if (const auto* chars = std::any_cast<const char*>(&parameter)) return std::string(*chars);
  return std::nullopt;
}

std::int64_t WalletAmount(CurrencyType currency) {
  const std::shared_ptr<WalletData>& wallet = PlayerHub::Wallet().CurrentWalletData;
  // A wallet that is not loaded yet and a currency without an entry both count as 0.
  if (!wallet) return 0;
  const std::int64_t* amount = wallet->Find(currency);
  return amount ? *amount : 0;
}

void ConfirmAndMakeSinglePurchase(const Store::StoreCard& card) {
  WalletData price;
  price[card.currency] = card.price;
  // The wallet is checked before the popup opens, so a player who cannot pay is never asked to
  // confirm.
  if (!PlayerHub::Wallet().IsEnoughWallet(price, true)) return;
  UIAlertPopupData popup;
  popup.title = LocalizationSystem::GetText("data_buy");
  popup.message = LocalizationSystem::GetTextFormat("data_buy_item", card.title);
  popup.confirm = LocalizationSystem::GetText("ok");
  popup.cancel = LocalizationSystem::GetText("cancel");
  popup.canClose = false;
  // The ids are copied because card is only a reference and the popup may be confirmed long after
  // this call has returned.
  popup.OnConfirm = [shopId = card.shopId, productId = card.productId] {
    StoreManager::PurchaseMoonItem(shopId, productId, 1, true).Forget();
  };
  NavigatorState::ShowAlertPopup(std::move(popup));
}

void ConfirmAndMakeMultiplePurchase(const Store::StoreCard& card, std::int32_t maxValue) {
  WalletData price;
  price[card.currency] = card.price;
  // Only the price of one unit is checked here; maxValue, worked out by MaxQuantity, is the limit
  // handed to the slider for larger amounts.
  if (!PlayerHub::Wallet().IsEnoughWallet(price, true)) return;
  SceneNavigator* navigator = StoreTown::Navigator();
  if (navigator == nullptr) return;
  UISlideValuePopupData data;
  data.title = LocalizationSystem::GetText("data_buy");
  data.maxValue = maxValue;
  data.headText = LocalizationSystem::GetText("popup_slide_need");
  data.buySellText = LocalizationSystem::GetTextFormat("popup_slide_buy", card.title);
  data.currencyId = Wallet::CurrencyName(card.currency);
  data.price = card.price;
  data.confirm = LocalizationSystem::GetText("ok");
  data.cancel = LocalizationSystem::GetText("cancel");
  data.onConfirm = [shopId = card.shopId, productId = card.productId](std::int32_t amount) {
    StoreManager::PurchaseMoonItem(shopId, productId, amount, false).Forget();
  };
  navigator->ShowSlideValuePopup(std::move(data));
}

}  // namespace

InAppPurchaseStore::InAppPurchaseStore() = default;
InAppPurchaseStore::~InAppPurchaseStore() = default;

// Null before the first opening and once the panel is destroyed. A panel that still exists but is
// hidden is returned too, so a caller that needs it on screen must also test activeInHierarchy, as
// OpenMoonTopup does.
InAppPurchaseStore* InAppPurchaseStore::Instance() { return StorePanelInstance::Instance().panel.Get(); }

void InAppPurchaseStore::WhenOpen() {
  // The panel registers itself before its pages are built, so that the static refresh methods
  // already reach it while it opens.
  StorePanelInstance::Instance().panel = lv::engine::Ref<InAppPurchaseStore>(this);
  NavigationNode::WhenOpen();
  CreateCategoryTabs();
  InitializePanel();
}

void InAppPurchaseStore::CreateCategoryTabs() {
  // The sub-stores' pages go with the body.
  if (tabColumn_) lv::engine::Object::Destroy(tabColumn_.Get());
  if (body_) lv::engine::Object::Destroy(body_.Get());
  // The three containers are emptied together: shopStoreDefine_ holds plain pointers to the stores
  // that stores_ owns, and ShownTabs looks up each entry of tabOrder_ in it.
  stores_.clear();
  shopStoreDefine_.clear();
  tabOrder_.clear();
  lv::engine::Transform* root = popup != nullptr ? static_cast<lv::engine::Transform*>(popup) : gameObject()->transform();
  tabColumn_ = lv::engine::GameObject::Create("Tabs", root);
  tabColumn_->AddComponent<lv::engine::RectTransform>();
  body_ = lv::engine::GameObject::Create("Body", root);
  body_->AddComponent<lv::engine::RectTransform>();
  // The currency bar is built once and outlives the tabs and pages, which are made anew at each
  // opening.
  if (!currency_) {
    currency_ = Store::ShowCurrency::BuildBar(root, true);
    if (currency_) {
      currency_->gameObject()->SetActive(true);
      // The bar gets no top-up mode of its own, as the store is already open; its moon button
      // receives its click below.
      currency_->Init(Store::TopupMode::None, nullptr);
    }
  }
  // The bar's moon top-up turns Refill on.
  if (currency_) currency_->SetTopupMoonOnClick([this] { PressTab(ShopPanelType::Refill); });

  auto promotion = std::make_unique<Store::PromotionStore>();
  // The plain pointer stays valid after the move into stores_, since moving a unique_ptr does not
  // move the object it owns.
  promotionStore_ = promotion.get();
  // A new panel reads the promotions afresh; one sold out while shown hides its tab.
  promotion->ClearData();
  promotion->onPromotionGone = [this] { RefreshPromotion(true); };
  stores_.push_back(std::move(promotion));
  stores_.push_back(std::make_unique<Store::RefillStore>());
  stores_.push_back(std::make_unique<Store::RefillSunStore>());
  stores_.push_back(std::make_unique<Store::RefillShopStore>());
  stores_.push_back(std::make_unique<Store::PackageShopStore>());
  stores_.push_back(std::make_unique<Store::MoonShopStore>());
  stores_.push_back(std::make_unique<Store::EventRefillPage>());
  stores_.push_back(std::make_unique<Store::GachaponStore>());
  // Each page starts hidden and gets its callbacks before SwitchPanel can open it.
  for (auto& store : stores_) {
    const ShopPanelType type = store->PanelType();
    store->panel = lv::engine::GameObject::Create("Store_" + type.ToString(), body_->transform());
    store->panel->AddComponent<lv::engine::RectTransform>();
    store->panel->SetActive(false);
    store->onBuy = [this](const Store::StoreCard& card) { BuyCard(card); };
    // activePanel_ is read when the callback runs, so the bar shows the currencies of the page on
    // screen, whichever store reported the change.
    store->onCurrencyChanged = [this] { ShowCurrency(activePanel_); };
    if (type == ShopPanelType::Gacha) store->currencyDisplay = ShowCurrencyDisplayMode::TicketAndMoon;
    lv::engine::ui::Button* tab = setting_page::MakeButton("Tab_" + type.ToString(), tabColumn_->transform());
    setting_page::MakeText("Label", tab->gameObject()->transform())->SetText(store->TabText());
    // A tap goes through SwitchPanel with an empty focus; type is captured by value because the
    // loop variable is gone by then.
    BindOnlyClick(tab, [this, type] { SwitchPanel(type, std::string()); });
    if (type == ShopPanelType::Shop) {
      // The moon shop's tab follows the happy lucky box's badge.
      lv::engine::GameObject* dot = lv::engine::GameObject::Create("NotiPoint", tab->gameObject()->transform());
      dot->AddComponent<lv::engine::RectTransform>();
      auto* badge = dot->AddComponent<NotiPoint>();
      badge->SetDataNotiPoint(NotiCategory::iapShop_HappyLuckyBox, true);
      badge->InitNoti();
    }
    shopStoreDefine_[type] = SubPanelAndButton{type, store.get(), lv::engine::Ref<lv::engine::ui::Button>(tab)};
    tabOrder_.push_back(type);
  }
}

void InAppPurchaseStore::InitializePanel() {
  // Without this reset, reopening on the page that was active last time would make SwitchPanel
  // return at once, and the newly built page would stay hidden.
  activePanel_ = ShopPanelType::None;
  // The promotion tab is shown or hidden first without a jump to Refill, as the page is chosen
  // just below.
  const bool hasPromotion = RefreshPromotion(false);
  ShopPanelType type = hasPromotion ? ShopPanelType::Promotion : ShopPanelType::Refill;
  std::string focus;
  // The first parameter names the page and the second the item to focus on; with no parameters the
  // store opens on Promotion if there is one, else on Refill.
  if (!initParameters.empty()) {
    if (const std::optional<std::string> text = ParameterText(initParameters.front())) {
      type = ShopPanelType(std::string_view(*text));
    } else {
      lv::engine::Debug::LogWarning("The store was opened with a tab of another kind; it shows the promotions");
      type = ShopPanelType::Promotion;
    }
    if (initParameters.size() > 1) focus = ParameterText(initParameters[1]).value_or(std::string());
  }
  SwitchPanel(type, focus);
}

// Matches the promotion tab to whether a promotion exists, and returns that. When the last one
// sells out while the tab is visible, wasShown is true and has is false, so the tab is hidden and,
// if the flag is set, Refill opens.
bool InAppPurchaseStore::RefreshPromotion(bool gotoDefaultTabIfNotPresent) {
  const auto entry = shopStoreDefine_.find(ShopPanelType::Promotion);
  lv::engine::ui::Button* tab = entry != shopStoreDefine_.end() ? entry->second.categoryTab.Get() : nullptr;
  // The old state has to be read before SetActive below overwrites it.
  const bool wasShown = tab != nullptr && tab->gameObject()->activeSelf();
  const bool has = promotionStore_ != nullptr && promotionStore_->HasPromotion();
  if (tab != nullptr) tab->gameObject()->SetActive(has);
  if (has != wasShown && gotoDefaultTabIfNotPresent) SwitchPanel(ShopPanelType::Refill, std::string());
  return has;
}

// Closes the other pages, opens the chosen one and then updates the bar. An exception from a page
// is logged and shown as a message here, so it does not reach the tab click or the opening of the
// panel.
void InAppPurchaseStore::SwitchPanel(ShopPanelType selectedType, const std::string& focusItemId) {
  try {
    // Asking for the page already shown does nothing, and a focus item passed with it is not used.
    if (selectedType == activePanel_) return;
    auto entry = shopStoreDefine_.find(selectedType);
    if (entry == shopStoreDefine_.end()) return;
    // A page that reports itself not valid loses its tab, and Shop takes its place with the same
    // focusItemId. If Shop is already active, it simply stays.
    if (!entry->second.panel->IsValid()) {
      if (entry->second.categoryTab) entry->second.categoryTab->gameObject()->SetActive(false);
      selectedType = ShopPanelType::Shop;
      entry = shopStoreDefine_.find(selectedType);
      if (entry == shopStoreDefine_.end() || selectedType == activePanel_) return;
    }
    for (auto& [type, other] : shopStoreDefine_) {
      if (ShopPanelType(type) != selectedType && other.panel->IsActive()) other.panel->ClosePanel();
    }
    // This is set before OpenPanel, so a currency change reported while the page opens already
    // shows the new page's wallet.
    activePanel_ = selectedType;
    entry->second.panel->OpenPanel(focusItemId);
    ShowCurrency(selectedType);
    // The moon button leads to Refill, so it is of no use on that page and is hidden there.
    if (currency_) currency_->SetActiveTopupMoon(selectedType != ShopPanelType::Refill);
    lv::engine::Debug::Log("Store tab: " + selectedType.ToString());
  } catch (const std::exception& e) {
    lv::engine::Debug::LogException(e);
    NavigatorState::ShowMessagePopup(e.what(), nullptr);
  }
}

// Presses a tab from code in the same way as a tap. A missing or hidden tab gives false; true
// means the click was sent, not that the page changed, since SwitchPanel may still ignore it.
bool InAppPurchaseStore::PressTab(ShopPanelType type) {
  const auto entry = shopStoreDefine_.find(type);
  if (entry == shopStoreDefine_.end() || !entry->second.categoryTab) return false;
  lv::engine::ui::Button* tab = entry->second.categoryTab.Get();
  if (!tab->gameObject()->activeInHierarchy()) return false;
  tab->onClick.Invoke();
  return true;
}

// Fills the bar for one page, which decides both the display mode and the amounts. A type without
// a page leaves the bar as it was.
void InAppPurchaseStore::ShowCurrency(ShopPanelType type) {
  const auto entry = shopStoreDefine_.find(type);
  if (entry == shopStoreDefine_.end() || !currency_) return;
  currency_->SetMode(entry->second.panel->currencyDisplay);
  WalletData wallet;
  std::optional<Store::ShowCurrency::Tickets> tickets;
  entry->second.panel->GetPlayerWalletAndTickets(wallet, tickets);
  // The page fills tickets only if it has some to show; otherwise the bar gets a null pointer.
  currency_->Show(wallet, tickets ? &*tickets : nullptr);
}

Store::BaseShopStore* InAppPurchaseStore::SubStore(ShopPanelType type) const {
  const auto entry = shopStoreDefine_.find(type);
  return entry != shopStoreDefine_.end() ? entry->second.panel : nullptr;
}

// The result is null when no page is active or the active page is not a list of packages;
// dynamic_cast passes a null pointer through.
Store::PackageListStore* InAppPurchaseStore::ActiveList() const {
  return dynamic_cast<Store::PackageListStore*>(SubStore(activePanel_));
}

std::vector<ShopPanelType> InAppPurchaseStore::ShownTabs() const {
  std::vector<ShopPanelType> shown;
  // tabOrder_ keeps the order in which the tabs were made, which the map need not do. The lookup
  // with at relies on CreateCategoryTabs filling both together.
  for (std::uint32_t type : tabOrder_) {
    const SubPanelAndButton& entry = shopStoreDefine_.at(type);
    if (entry.categoryTab && entry.categoryTab->gameObject()->activeSelf()) shown.push_back(type);
  }
  return shown;
}

bool InAppPurchaseStore::TopupButtonShown() const {
  return currency_ && currency_->topupMoonBtn && currency_->topupMoonBtn->gameObject()->activeSelf();
}

// The most units a player can buy at once. With 1050 in the wallet and a price of 100 the division
// gives 10; if availablePurchase is 3, the result is 3. A wallet below the price gives 0.
std::int32_t InAppPurchaseStore::MaxQuantity(const Store::StoreCard& card, std::int64_t walletAmount) {
  // A price of 0 or less gives 0, which also avoids a division by zero.
  std::int64_t most = card.price > 0 ? walletAmount / card.price : 0;
  most = std::min<std::int64_t>(most, Wallet::MaxSellValue);
  if (card.allowMultiple) most = std::min<std::int64_t>(most, card.availablePurchase);
  // The limits are applied in 64 bits before the value is narrowed, and a negative limit becomes
  // 0.
  return static_cast<std::int32_t>(std::max<std::int64_t>(most, 0));
}

// Sends a card down one of three ways. Wallet cards that allow several units go straight to the
// slider, store products to their own detail sheet, and other wallet cards to a detail sheet whose
// confirm opens one more yes-or-no popup. Cards that are not in the Show state are ignored.
void InAppPurchaseStore::BuyCard(const Store::StoreCard& card) {
  if (card.visibility != eStorePackageVisibility::Show) return;
  if (!card.storeProduct && card.allowMultiple) {
    ConfirmAndMakeMultiplePurchase(card, MaxQuantity(card, WalletAmount(card.currency)));
    return;
  }
  if (card.storeProduct) {
    ShowStoreProductDetail(card);
    return;
  }
  ProductDetailData detail{card.title, card.description, card.purchaseDetail, card.limitText, card.rewards,
                           card.priceText, Wallet::CurrencyName(card.currency)};
  // The card is copied into the callback, because the sheet can outlive the caller's card. The
  // variable is declared as std::function so that std::any holds exactly that type; a bare lambda
  // could not be read back as one.
  std::function<void()> confirm = [card] { ConfirmAndMakeSinglePurchase(card); };
  if (DetailSheetDoors* panels = StoreTown::Door<DetailSheetDoors>()) {
    panels->OpenDetailSheet(DetailSheet::Product, OpenNodeParameters{std::any(detail), std::any(confirm)}, nullptr);
  }
}

void InAppPurchaseStore::ShowStoreProductDetail(const Store::StoreCard& card) { ShowStoreProductDetail(card, {}); }

// Opens the detail sheet of a store product, whose confirm starts the purchase. onRewardConfirmed
// travels through IapPurchases::Purchase and runs only after the reward popup of a redeemed
// purchase is confirmed.
void InAppPurchaseStore::ShowStoreProductDetail(const Store::StoreCard& card,
                                                std::function<void(std::shared_ptr<RewardSetData>)> onRewardConfirmed) {
  // Without a price text the product cannot be offered, so the failure is shown before any sheet
  // opens.
  if (card.priceText.empty()) {
    StoreManager::ShowPurchaseFailed(std::string());
    return;
  }
  // The currency name stays empty because a store product is paid through the in-app store and not
  // from the wallet.
  ProductDetailData detail{card.title, card.description, card.purchaseDetail, card.limitText, card.rewards,
                           card.priceText, std::string()};
  std::function<void()> confirm = [productId = card.productId, onRewardConfirmed = std::move(onRewardConfirmed)] {
    IapPurchases::Purchase(productId, onRewardConfirmed).Forget();
  };
  if (DetailSheetDoors* panels = StoreTown::Door<DetailSheetDoors>()) {
    panels->OpenDetailSheet(DetailSheet::Product, OpenNodeParameters{std::any(detail), std::any(confirm)}, nullptr);
  }
}

void InAppPurchaseStore::WhenClose() {
  // The callback is taken out first and run last, after the node has closed, so it runs once per
  // opening and may itself open the store again with a new callback. A moved-from std::function
  // has no defined content, hence the explicit reset.
  std::function<void()> closed = std::move(onPopupClose);
  onPopupClose = nullptr;
  if (promotionStore_) promotionStore_->ClearData();
  NavigationNode::WhenClose();
  if (closed) closed();
}

// If the store is on screen, this only switches to Refill, and onOpened is not called, because no
// node is opened. Otherwise the store opens additively over the current panels.
void InAppPurchaseStore::OpenMoonTopup(std::function<void(NavigationNode*)> onOpened) {
  if (InAppPurchaseStore* open = Instance(); open != nullptr && open->gameObject()->activeInHierarchy()) {
    open->SwitchPanel(ShopPanelType::Refill, std::string());
    return;
  }
  SceneNavigator* navigator = StoreTown::Navigator();
  if (navigator == nullptr) return;
  // The value is wrapped as a ShopPanelType because ParameterText looks for exactly that type.
  navigator->GoToNode(Node::InAppPurchaseStore, std::move(onOpened), false, true,
                      OpenNodeParameters{std::any(ShopPanelType(ShopPanelType::Refill))});
}

void InAppPurchaseStore::OpenMoonShopFocusItem(ShopPanelType focusShop, std::string focusItemId,
                                               std::function<void(NavigationNode*)> onOpened) {
  SceneNavigator* navigator = StoreTown::Navigator();
  if (navigator == nullptr) return;
  // The order matters: InitializePanel reads the page first and the focus item second. The item is
  // stored as a std::string, one of the types ParameterText accepts.
  navigator->GoToNode(Node::InAppPurchaseStore, std::move(onOpened), false, true,
                      OpenNodeParameters{std::any(focusShop), std::any(std::move(focusItemId))});
}

// Redraws the amounts for the active page, for callers that changed the wallet without holding the
// panel; without a panel it does nothing.
void InAppPurchaseStore::RefreshCurrency() {
  if (InAppPurchaseStore* open = Instance()) open->ShowCurrency(open->activePanel_);
}

void InAppPurchaseStore::RefreshPanel() {
  if (InAppPurchaseStore* open = Instance()) {
    // Before a page has been chosen, activePanel_ is None and SubStore gives null, so nothing is
    // refreshed.
    if (Store::BaseShopStore* store = open->SubStore(open->activePanel_)) store->Refresh();
  }
}

// Refreshes the event refill page even when another tab is active, unlike RefreshPanel, which
// follows activePanel_.
void InAppPurchaseStore::RefreshEventPanel() {
  if (InAppPurchaseStore* open = Instance()) {
    if (Store::BaseShopStore* store = open->SubStore(ShopPanelType::EventRefill001)) store->Refresh();
  }
}

void InAppPurchaseStore::InstallOpeners() {
  // The opener is found by name, so code that does not know this class can open the store on
  // Refill. It must be installed before the first such request.
  NavigationHooks::SetNamedOpener(std::string(Wallet::StoreNodeName), [] { OpenMoonTopup(); });
}

void InAppPurchaseStore::RegisterTemplate() {
  RegisterClosablePanelTemplate<InAppPurchaseStore>(Node::InAppPurchaseStore);
}

}  // namespace Lumaville
