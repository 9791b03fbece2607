#include "store/premium/shop_stores.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/extensions.hpp"
#include "data/game_database.hpp"
#include "data/store_purchase_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "store/iap_purchases.hpp"
#include "store/premium/store_utils.hpp"
#include "ui/widgets/button_binding.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville::Store {

namespace {

// The localized text of the key, or the fallback when the key has none.
std::string TextOr(const std::string& key, const std::string& fallback) {
  std::string text;
  return LocalizationSystem::TryGetText(key, text) && !text.empty() ? text : fallback;
}

// The card's fields from its package; none when the display rule hides it.
std::optional<StoreCard> MakeCard(const std::string& productId, const std::string& shopId, const StorePackageData& package) {
  if (!package.enabled || !BaseShopStore::IsProductAvailable(package)) return std::nullopt;
  eStorePackageLimitBy limitBy = eStorePackageLimitBy::None;
  std::int32_t limitPurchase = -1;
  std::int32_t availablePurchase = 0;
  const eStorePackageVisibility visibility =
      StoreUtils::CheckProductDisplayCondition(productId, limitBy, limitPurchase, availablePurchase);
  if (visibility == eStorePackageVisibility::Hide || visibility == eStorePackageVisibility::None) return std::nullopt;
  StoreCard card;
  card.productId = productId;
  card.shopId = shopId;
  card.visibility = visibility;
  card.title = TextOr(package.packId + "_name", package.name);
  card.description = TextOr(package.packId + "_desc", package.description);
  card.purchaseDetail = TextOr(package.packId + "_detail", std::string());
  card.allowMultiple = package.allowMultiple;
  card.availablePurchase = limitPurchase < 0 ? 999 : availablePurchase;
  if (limitPurchase > 0) {
    card.limitText = StoreUtils::GetLimitPurchaseText(availablePurchase, limitPurchase, limitBy, package.endAt);
  }
  card.alertMessage = StoreUtils::GetAlertText(visibility, limitBy);
  if (package.rewards) {
    card.rewards = *package.rewards;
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
  if (visibility == eStorePackageVisibility::RestrictByLimitPurchase) {
    line += " (blocked)";
  } else if (availablePurchase < 999) {
    line += " [" + std::to_string(availablePurchase) + " left]";
  }
  return line;
}

// ---- BaseShopStore

void BaseShopStore::OpenPanel(const std::string& focusItemId) {
  if (panel) panel->SetActive(true);
  InitPanel(focusItemId);
}

std::string BaseShopStore::TabText() const {
  std::string key(PanelType().ToString());
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return LocalizationSystem::GetText(key);
}

bool BaseShopStore::IsActive() const { return panel && panel->activeInHierarchy(); }

void BaseShopStore::ClosePanel() {
  if (panel) panel->SetActive(false);
}

bool BaseShopStore::IsProductAvailable(const StorePackageData& package) {
  if (package.gender != Gender::all && package.gender != PlayerData::Info()) return false;
  return StoreDataExtension::IsPackageAvailableByDate(package);
}

std::string EventRefillPage::TabText() const { return LocalizationSystem::GetText("event"); }

// ---- PackageListStore

std::vector<StoreCard> PackageListStore::MakeCards() const {
  std::vector<StoreCard> cards;
  const StorePurchaseDataContainer& container = GameDatabase::Instance().StorePurchaseContainer();
  for (const std::string& shopId : ShopIds()) {
    if (SellsStoreProducts()) {
      const std::vector<const StoreProductRawData*>* products = nullptr;
      if (!container.GetIapProductsByShopId(shopId, products)) continue;
      for (const StoreProductRawData* product : *products) {
        if (std::optional<StoreCard> card = StoreCard::FromStoreProduct(*product)) cards.push_back(std::move(*card));
      }
    } else {
      const std::vector<const InGameProductRawData*>* products = nullptr;
      if (!container.GetMoonProductsByShopId(shopId, products)) continue;
      for (const InGameProductRawData* product : *products) {
        if (std::optional<StoreCard> card = StoreCard::FromInGameProduct(product->package.packId, *product)) {
          cards.push_back(std::move(*card));
        }
      }
    }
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
  ClearPanel();
  cards_ = MakeCards();
  ShowEmpty(cards_.empty());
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

bool PackageListStore::Press(const std::string& productId) {
  for (std::size_t i = 0; i < cards_.size(); ++i) {
    if (cards_[i].productId != productId) continue;
    if (cards_[i].visibility == eStorePackageVisibility::Show && onBuy) onBuy(cards_[i]);
    return true;
  }
  return false;
}

void RefillShopStore::ShowEmpty(bool empty) {
  noticeShown_ = empty;
  if (empty && panel) {
    lv::engine::ui::Text* notice = setting_page::MakeText("Notice", panel->transform());
    notice->SetText(LocalizationSystem::GetText("iap_no_product"));
    cardObjects_.emplace_back(notice->gameObject());
  }
}

}  // namespace Lumaville::Store
