/*
 * Turns the purchase data into StoreCards and puts them on the pages of the premium store's tabs.
 * MakeCards drops what is not on sale or hidden. A plain list store then draws a button per card,
 * while a paged store draws a page button per card and reuses a single card button for the
 * selected page. Each rebuild clears the old objects first, and click handlers keep an index into
 * cards_ instead of a reference, because a rebuild replaces that vector. Purchases leave through
 * the onBuy callback; nothing here takes payment.
 */
#include "store/premium/shop_stores.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/extensions.hpp"
#include "data/game_database.hpp"
#include "data/store_purchase_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "base/format.hpp"
#include "base/json/enum_names.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "store/iap_purchases.hpp"
#include "store/premium/store_item_display_parameter.hpp"
#include "store/premium/store_utils.hpp"
#include "store/store_town.hpp"
#include "ui/lists/page_button.hpp"
#include "ui/widgets/button_binding.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville::Store {

namespace {

// The localized text of the key, or the fallback when the key has none.
std::string TextOr(const std::string& key, const std::string& fallback) {
  // A key that exists with an empty text also falls back, so a blank translation does not blank
  // the card.
  std::string text;
  return LocalizationSystem::TryGetText(key, text) && !text.empty() ? text : fallback;
}

// The card's fields from its package; none when the display rule hides it.
std::optional<StoreCard> MakeCard(const std::string& productId, const std::string& shopId, const StorePackageData& package) {
  // Disabled packages, those for another gender and those outside their sale dates end here,
  // before the display rule is asked.
  if (!package.enabled || !BaseShopStore::IsProductAvailable(package)) return std::nullopt;
  eStorePackageLimitBy limitBy = eStorePackageLimitBy::None;
  // The start value -1 reads as "no limit" further down; any negative limit does.
  std::int32_t limitPurchase = -1;
  std::int32_t availablePurchase = 0;
  const eStorePackageVisibility visibility =
      StoreUtils::CheckProductDisplayCondition(productId, limitBy, limitPurchase, availablePurchase);
  // None counts as hidden too. A restricted visibility passes, so a card at its limit is still
  // made.
  if (visibility == eStorePackageVisibility::Hide || visibility == eStorePackageVisibility::None) return std::nullopt;
  StoreCard card;
  card.productId = productId;
  card.shopId = shopId;
  card.visibility = visibility;
  card.title = TextOr(package.packId + "_name", package.name);
  card.description = TextOr(package.packId + "_desc", package.description);
  card.purchaseDetail = TextOr(package.packId + "_detail", std::string());
  card.allowMultiple = package.allowMultiple;
  // 999 stands for unlimited, and Line() prints a count only below it. With a limit of 3 and 2
  // left the card holds 2 and prints " [2 left]"; with limit -1 it holds 999 and prints no count.
  card.availablePurchase = limitPurchase < 0 ? 999 : availablePurchase;
  if (limitPurchase > 0) {
    card.limitText = StoreUtils::GetLimitPurchaseText(availablePurchase, limitPurchase, limitBy, package.endAt);
  }
  card.alertMessage = StoreUtils::GetAlertText(visibility, limitBy);
  if (package.rewards) {
    card.rewards = *package.rewards;
    // Only a package with exactly one reward names a master item; a bundle of two leaves it empty.
    if (card.rewards.size() == 1) card.masterItemId = card.rewards.front().itemId;
  }
  return card;
}

}  // namespace

// ---- StoreCard

std::optional<StoreCard> StoreCard::FromStoreProduct(const StoreProductRawData& product) {
  std::optional<StoreCard> card = MakeCard(product.ProductId, product.shopId, product.package);
  if (!card) return card;
  card->storeProduct = true;
  card->priceText = IapPurchases::Instance().PriceText(product.ProductId);
  if (card->priceText.empty()) {
    // The in-app store does not sell it: the card shows, but its purchase cannot start.
    lv::engine::Debug::LogWarning("The in-app store has no price for " + product.ProductId);
  }
  return card;
}

// The shared fields come from MakeCard, as for store products. The price comes from the product's
// own cost, kept both as a number and as formatted text, and storeProduct stays false, which makes
// Line() add the currency name.
std::optional<StoreCard> StoreCard::FromInGameProduct(const std::string& productId, const InGameProductRawData& product) {
  std::optional<StoreCard> card = MakeCard(productId, product.shopId, product.package);
  if (!card) return card;
  card->currency = product.cost.currency;
  card->price = product.cost.amount;
  card->priceText = LongExtension::ToCurrencyFormat(product.cost.amount);
  return card;
}

std::string StoreCard::Line() const {
  std::string line = title + " " + priceText;
  if (!storeProduct) line += " " + std::string(lv::EnumName(currency));
  // Blocked is tested before the count, so a card with 0 left prints " (blocked)" and not " [0
  // left]".
  if (visibility == eStorePackageVisibility::RestrictByLimitPurchase) {
    line += " (blocked)";
  } else if (availablePurchase < 999) {
    line += " [" + std::to_string(availablePurchase) + " left]";
  }
  return line;
}

// ---- BaseShopStore

void BaseShopStore::OpenPanel(const std::string& focusItemId) {
  // The page is activated before InitPanel, which is virtual, so each sub-store builds its content
  // on a page already switched on.
  if (panel) panel->SetActive(true);
  InitPanel(focusItemId);
}

std::string BaseShopStore::TabText() const {
  std::string key(PanelType().ToString());
  // The unsigned char parameter matters: tolower is undefined for negative char values other than
  // EOF.
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return LocalizationSystem::GetText(key);
}

void BaseShopStore::GetPlayerWalletAndTickets(lv::OrderedMap<CurrencyType, std::int64_t>& wallet,
                                              std::optional<lv::OrderedMap<std::string, std::int64_t>>& tickets) const {
  // The caller gets a copy of the wallet, or an empty one while there is no wallet data. The
  // tickets are reset so that those of a sub-store shown earlier do not stay in the caller's
  // variable.
  const std::shared_ptr<WalletData>& current = PlayerHub::Wallet().CurrentWalletData;
  wallet = current ? *current : WalletData();
  tickets.reset();
}

// activeInHierarchy also takes the parents into account, so a page that is on under a hidden
// parent is not active.
bool BaseShopStore::IsActive() const { return panel && panel->activeInHierarchy(); }

void BaseShopStore::ClosePanel() {
  if (panel) panel->SetActive(false);
}

bool BaseShopStore::IsProductAvailable(const StorePackageData& package) {
  if (package.gender != Gender::all && package.gender != PlayerData::Info()) return false;
  return StoreDataExtension::IsPackageAvailableByDate(package);
}

// The key is fixed here, because the base would build it from the enum name of this page's panel
// type.
std::string EventRefillPage::TabText() const { return LocalizationSystem::GetText("event"); }

// ---- PackageListStore

std::vector<StoreCard> PackageListStore::MakeCards() const {
  std::vector<StoreCard> cards;
  const StorePurchaseDataContainer& container = StoreTown::Database().StorePurchaseContainer();
  // Store products keep shop order and the order within each shop, without a sort. Their
  // availability is checked in MakeCard.
  if (SellsStoreProducts()) {
    for (const std::string& shopId : ShopIds()) {
      const std::vector<const StoreProductRawData*>* products = nullptr;
      if (!container.GetIapProductsByShopId(shopId, products)) continue;
      for (const StoreProductRawData* product : *products) {
        if (std::optional<StoreCard> card = StoreCard::FromStoreProduct(*product)) cards.push_back(std::move(*card));
      }
    }
    return cards;
  }
  // The available products of every shop, then one sort over them all.
  std::vector<const InGameProductRawData*> available;
  // Products are gathered from all shops before sorting, so the moon shop's two shops mix in one
  // order instead of following each other.
  for (const std::string& shopId : ShopIds()) {
    const std::vector<const InGameProductRawData*>* products = nullptr;
    if (!container.GetMoonProductsByShopId(shopId, products)) continue;
    for (const InGameProductRawData* product : *products) {
      if (product != nullptr && IsProductAvailable(product->package)) available.push_back(product);
    }
  }
  for (const StoreItemDisplayParameter& shown : StoreUtils::ConvertToStoreItemDisplayBulk(available)) {
    // The display list is matched back to its product by packId, and the first match wins, so pack
    // ids have to be unique across the shops listed together.
    const auto product = std::find_if(available.begin(), available.end(), [&shown](const InGameProductRawData* p) {
      return p->package.packId == shown.productId;
    });
    if (product == available.end()) continue;
    // MakeCard applies the display rule at this point, so a product that was available can still
    // be left out.
    if (std::optional<StoreCard> card = StoreCard::FromInGameProduct(shown.productId, **product))
      cards.push_back(std::move(*card));
  }
  return cards;
}

void PackageListStore::InitPanel(const std::string& focusItemId) {
  focusItemId_ = focusItemId;
  Build();
}

void PackageListStore::ClearPanel() {
  for (lv::engine::Ref<lv::engine::GameObject>& object : cardObjects_) {
    if (object) lv::engine::Object::Destroy(object.Get());
  }
  cardObjects_.clear();
}

void PackageListStore::Build() {
  // Clearing first keeps repeated builds from stacking buttons. ShowEmpty has to come after it,
  // since a notice placed in cardObjects_ earlier would be destroyed at once.
  ClearPanel();
  cards_ = MakeCards();
  ShowEmpty(cards_.empty());
  // Without a page the cards are still filled, so Cards() and Press work with no buttons drawn.
  if (!panel) return;
  for (std::size_t i = 0; i < cards_.size(); ++i) {
    const StoreCard& card = cards_[i];
    lv::engine::ui::Button* button = setting_page::MakeButton("Card_" + card.productId, panel->transform());
    lv::engine::ui::Text* label = setting_page::MakeText("Label", button->gameObject()->transform());
    label->SetText(card.Line());
    button->SetInteractable(card.visibility == eStorePackageVisibility::Show);
    if (card.visibility == eStorePackageVisibility::Show) {
      BindOnlyClick(button, [this, i] {
        if (i < cards_.size() && onBuy) onBuy(cards_[i]);
      });
    }
    cardObjects_.emplace_back(button->gameObject());
  }
}

// True means the card was found, not that a purchase began: a blocked card returns true without
// calling onBuy.
bool PackageListStore::Press(const std::string& productId) {
  for (std::size_t i = 0; i < cards_.size(); ++i) {
    if (cards_[i].productId != productId) continue;
    if (cards_[i].visibility == eStorePackageVisibility::Show && onBuy) onBuy(cards_[i]);
    return true;
  }
  return false;
}

// The flag is set even without a page. The notice joins cardObjects_, so the next ClearPanel
// removes it along with the cards.
void RefillShopStore::ShowEmpty(bool empty) {
  noticeShown_ = empty;
  if (empty && panel) {
    lv::engine::ui::Text* notice = setting_page::MakeText("Notice", panel->transform());
    notice->SetText(LocalizationSystem::GetText("iap_no_product"));
    cardObjects_.emplace_back(notice->gameObject());
  }
}

}  // namespace Lumaville::Store

namespace Lumaville::Store {

// ---- PackageShopStore

bool PackageShopStore::LoadRecords(std::vector<StoreCard>& records) {
  // The products found are not used; the lookup only tells a missing shop (false) from a shop
  // whose cards are all hidden (true with empty records).
  const std::vector<const InGameProductRawData*>* products = nullptr;
  if (!StoreTown::Database().StorePurchaseContainer().GetMoonProductsByShopId(ShopId(), products)) return false;
  records = MakeCards();
  return true;
}

// Record order decides, not the order in the focus text: for "a,b" and records x, b, a the result
// is 1. Ids are compared exactly, with no trimming of spaces around the commas.
std::int32_t PackageShopStore::FocusIndex(const std::vector<StoreCard>& records, const std::string& focusItemId) {
  if (focusItemId.empty()) return 0;
  std::vector<std::string> candidates;
  std::size_t start = 0;
  // The <= lets a trailing comma end the split normally: for "a," the second round starts at 2,
  // the text's size, adds an empty candidate and breaks.
  while (start <= focusItemId.size()) {
    const std::size_t comma = focusItemId.find(',', start);
    candidates.push_back(focusItemId.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (std::find(candidates.begin(), candidates.end(), records[i].productId) != candidates.end()) {
      return static_cast<std::int32_t>(i);
    }
  }
  return -1;
}

void PackageShopStore::InitPanel(const std::string& focusItemId) {
  // Once built, a later opening keeps the page the player was on and ignores the new focus. After
  // a failed load isInit stays false, so the next opening tries again.
  if (isInit) return;
  focusItemId_ = focusItemId;
  std::vector<StoreCard> records;
  if (!LoadRecords(records)) {
    lv::engine::Debug::LogError(
        lv::Format("package shop data is null!, {0} for {1}", ShopId(), std::string(lv::EnumName(PlayerData::Info()))));
    return;
  }
  const std::int32_t focus = FocusIndex(records, focusItemId);
  CreateDisplayItems(std::move(records), focus);
  isInit = true;
}

void PackageShopStore::Refresh() {
  isInit = false;
  InitPanel(std::string());
}

void PackageShopStore::ClearPanel() {
  // The base destroys the shown card, which is in cardObjects_; the page row and arrows are not in
  // that list and are destroyed here. Setting pageButtonGroupParent to null is what lets
  // BuildPageLayout run again, as it returns early while the row exists.
  PackageListStore::ClearPanel();
  if (pageButtonGroupParent) lv::engine::Object::Destroy(pageButtonGroupParent.Get());
  if (previousPage) lv::engine::Object::Destroy(previousPage->gameObject());
  if (nextPage) lv::engine::Object::Destroy(nextPage->gameObject());
  pageButtonGroupParent = nullptr;
  previousPage = nullptr;
  nextPage = nullptr;
  shownCard = nullptr;
  pageList.clear();
  currentPageButton = nullptr;
  shownProductId_.clear();
}

void PackageShopStore::BuildPageLayout() {
  if (!panel || pageButtonGroupParent) return;
  shownCard = setting_page::MakeButton("Card", panel->transform());
  setting_page::MakeText("Label", shownCard->gameObject()->transform());
  // The card stays hidden until SetupPage fills it, so no empty card shows when there are no
  // records.
  shownCard->gameObject()->SetActive(false);
  cardObjects_.emplace_back(shownCard->gameObject());
  previousPage = setting_page::MakeButton("PreviousPage", panel->transform());
  setting_page::MakeText("Label", previousPage->gameObject()->transform())->SetText("<");
  pageButtonGroupParent = lv::engine::GameObject::Create("Pages", panel->transform());
  pageButtonGroupParent->AddComponent<lv::engine::RectTransform>();
  pageButtonGroupParent->AddComponent<lv::engine::ui::HorizontalLayoutGroup>();
  nextPage = setting_page::MakeButton("NextPage", panel->transform());
  setting_page::MakeText("Label", nextPage->gameObject()->transform())->SetText(">");
}

void PackageShopStore::CreateDisplayItems(std::vector<StoreCard> records, std::int32_t focusIndex) {
  ClearPanel();
  cards_ = std::move(records);
  BuildPageLayout();
  // The page buttons, one per record.
  for (std::size_t i = 0; i < cards_.size(); ++i) {
    // No row means there was no page to build on; the cards are kept but get no page buttons.
    if (!pageButtonGroupParent) break;
    lv::engine::GameObject* object =
        lv::engine::GameObject::Create("Page_" + std::to_string(i + 1), pageButtonGroupParent->transform());
    object->AddComponent<lv::engine::RectTransform>()->SetSizeDelta({40, 40});
    auto* page = object->AddComponent<PageButton>();
    page->bg = object->AddComponent<lv::engine::ui::Image>();
    page->pageNumber = setting_page::MakeText("Number", object->transform());
    PageToggleData data;
    data.Data = cards_[i].productId;
    data.PageNumber = static_cast<int>(i) + 1;
    data.OnSelect = [this, i](PageButton* button) {
      if (i < cards_.size()) SetupPage(cards_[i], button);
    };
    page->InitButton(data);
    page->Deselect();
    pageList.emplace_back(page);
  }
  if (pageButtonGroupParent) {
    if (auto* rect = pageButtonGroupParent->GetComponent<lv::engine::RectTransform>()) {
      lv::engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    }
  }
  if (pageList.empty()) return;
  // A focus outside the pages becomes the first: with 3 pages, -1 and 3 both give 0, while 2
  // stays. Select is called directly below because SelectPage would return early, the index
  // already being the current one.
  currentPageIndex = focusIndex >= 0 && focusIndex < static_cast<std::int32_t>(pageList.size()) ? focusIndex : 0;
  if (PageButton* page = pageList[static_cast<std::size_t>(currentPageIndex)].Get()) page->Select();
  if (previousPage) {
    previousPage->onClick.RemoveAllListeners();
    previousPage->onClick.AddListener([this] { GotoPreviousPage(); });
  }
  if (nextPage) {
    nextPage->onClick.RemoveAllListeners();
    nextPage->onClick.AddListener([this] { GotoNextPage(); });
  }
}

void PackageShopStore::SetupPage(const StoreCard& record, PageButton* button) {
  if (button != nullptr && button == currentPageButton.Get()) return;
  if (PageButton* current = currentPageButton.Get()) current->Deselect();
  // The page's index is its position in pageList, which matches cards_ since both are filled in
  // the same order.
  const auto found = std::find_if(pageList.begin(), pageList.end(),
                                  [button](const lv::engine::Ref<PageButton>& page) { return page.Get() == button; });
  if (button == nullptr || found == pageList.end()) {
    lv::engine::Debug::LogError("index out of range: Moon item package");
    return;
  }
  currentPageIndex = static_cast<std::int32_t>(found - pageList.begin());
  currentPageButton = lv::engine::Ref<PageButton>(button);
  lv::engine::ui::Button* card = shownCard.Get();
  if (card == nullptr) return;
  card->gameObject()->SetActive(true);
  if (auto* label = card->gameObject()->GetComponentInChildren<lv::engine::ui::Text>()) label->SetText(record.Line());
  card->SetInteractable(record.visibility == eStorePackageVisibility::Show);
  // All pages share this one button, so the previous page's listener has to go, or a click would
  // also buy that page's product. A blocked record then gets no listener at all.
  card->onClick.RemoveAllListeners();
  const std::size_t index = static_cast<std::size_t>(currentPageIndex);
  if (record.visibility == eStorePackageVisibility::Show) {
    card->onClick.AddListener([this, index] {
      if (index < cards_.size() && onBuy) onBuy(cards_[index]);
    });
  }
  shownProductId_ = record.productId;
  ++cardSetups_;
}

void PackageShopStore::SelectPage(std::int32_t index) {
  if (index == currentPageIndex || index < 0 || index >= static_cast<std::int32_t>(pageList.size())) return;
  if (PageButton* page = pageList[static_cast<std::size_t>(index)].Get()) page->Select();
}

// On the first page the result is 0, the current index, so SelectPage does nothing; there is no
// wrap to the last page.
void PackageShopStore::GotoPreviousPage() { SelectPage(std::max(currentPageIndex - 1, 0)); }

void PackageShopStore::GotoNextPage() {
  // With 3 pages and the last one shown, min(3, 2) gives 2 and nothing changes. With no pages the
  // result is -1, which SelectPage rejects.
  SelectPage(std::min(currentPageIndex + 1, static_cast<std::int32_t>(pageList.size()) - 1));
}

PageButton* PackageShopStore::PageAt(std::size_t index) const {
  return index < pageList.size() ? pageList[index].Get() : nullptr;
}

bool PackageShopStore::Press(const std::string& productId) {
  for (std::size_t i = 0; i < cards_.size(); ++i) {
    if (cards_[i].productId != productId) continue;
    SelectPage(static_cast<std::int32_t>(i));
    // The shown id is compared first so that the click cannot buy another product when the page
    // change did not take effect. For a blocked card Invoke finds no listener, yet the method
    // still returns true.
    if (lv::engine::ui::Button* card = shownCard.Get(); card != nullptr && shownProductId_ == productId)
      card->onClick.Invoke();
    return true;
  }
  return false;
}

// ---- PromotionStore

bool PromotionStore::HasPromotion() const {
  // No value means not loaded yet, while an empty list means loaded with nothing on sale. Repeated
  // IsValid calls therefore reuse one result until ClearData.
  if (!dataParams_) dataParams_ = MakeCards();
  return !dataParams_->empty();
}

void PromotionStore::ClearData() { dataParams_.reset(); }

bool PromotionStore::LoadRecords(std::vector<StoreCard>& records) {
  if (!HasPromotion()) return false;
  records = *dataParams_;
  return true;
}

void PromotionStore::InitPanel(const std::string& focusItemId) {
  if (isInit) return;
  // Records kept from an earlier validity check are dropped, so the pages open on current limits
  // and dates. HasPromotion then refills them, which the dereference below relies on.
  ClearData();
  if (!HasPromotion()) return;
  focusItemId_ = focusItemId;
  // A copy is taken because CreateDisplayItems consumes its argument, and the kept records must
  // survive for HasPromotion.
  std::vector<StoreCard> records = *dataParams_;
  const std::int32_t focus = FocusIndex(records, focusItemId);
  CreateDisplayItems(std::move(records), focus);
  isInit = true;
}

void PromotionStore::Refresh() {
  ClearData();
  if (HasPromotion()) {
    // The base Refresh resets isInit and calls the virtual InitPanel, which lands in this class's
    // version and loads the records once more.
    PackageShopStore::Refresh();
  } else if (onPromotionGone) {
    onPromotionGone();
  }
}

// ---- MoonShopStore

void MoonShopStore::InitPanel(const std::string& focusItemId) {
  // The focus is stored even when the list is already built, so FocusItemId() gives the latest
  // request.
  focusItemId_ = focusItemId;
  if (isInit) return;
  Build();
  ++builds_;
  isInit = true;
}

void MoonShopStore::Refresh() {
  Build();
  ++builds_;
  // The badge task is started and not awaited, so the rebuilt list does not wait for it.
  StoreUtils::RefreshBadge(NotiCategory::iapShop_HappyLuckyBox).Forget();
}

}  // namespace Lumaville::Store
