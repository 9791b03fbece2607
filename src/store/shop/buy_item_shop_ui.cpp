/*
 * Carries a choice in the item list through to the purchase confirmation and back. SetData makes
 * the buy panel for the shop kind; the selection calls decide whether the buy button shows, and a
 * click builds a purchase record that travels to ConfirmShop. The record's completion returns to
 * the same panel, which updates the currency bar and calls the shop's refresh. Successive panels
 * share one button and bar, and dialogs can outlast a panel, so callbacks hold a lifetime pointer
 * and check it before use. The shop id must be set before a price or a record is asked for.
 */
#include "store/shop/buy_item_shop_ui.hpp"

#include <algorithm>
#include <utility>

#include "data/item/item_function.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_utils.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "player/wallet.hpp"
#include "store/auction/auction_shop.hpp"
#include "store/confirm_shop.hpp"
#include "store/show_currency.hpp"
#include "store/store_town.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/popups/value_popups.hpp"
#include "ui/widgets/button_binding.hpp"
#include "ui_state/navigator_state.hpp"
#include "work/effect_value.hpp"

namespace Lumaville {

// ---- BaseBuyItem

BaseBuyItem::BaseBuyItem(lv::engine::Ref<lv::engine::ui::Button> buyButton, lv::engine::Ref<Store::ShowCurrency> showCurrency,
                         std::function<void()> onBuyComplete)
    : buyButton_(std::move(buyButton)), showCurrency_(std::move(showCurrency)), onBuyComplete_(std::move(onBuyComplete)) {
  if (auto* bar = showCurrency_.Get()) {
    bar->Init(Store::TopupMode::Additive, nullptr);
    bar->gameObject()->SetActive(true);
  }
  if (auto* buy = buyButton_.Get()) {
    // The button belongs to the shop screen and outlives this panel, so the click handler must not
    // hold a bare pointer.
    lv::core::LifetimePtr<BaseBuyItem> self(this, AliveToken());
    BindOnlyClick(buy, [self] {
      if (BaseBuyItem* panel = self.Get()) panel->OnClickBuyItem();
    });
  }
  HideButton();
}

Store::TopupMode BaseBuyItem::TopupMode() const { return Store::TopupMode::Additive; }

// Only stores the item; showing the button is left to the subclasses.
void BaseBuyItem::SetSelectedAndTryShowBuyButton(const UsableItemButtonDataPtr& item) { itemButtonData_ = item; }

void BaseBuyItem::SetDeselectedAndTryHideBuyButton(const UsableItemButtonDataPtr&) {
  itemButtonData_ = nullptr;
  HideButton();
}

void BaseBuyItem::OnClickBuyItem() {
  BuyItem();
  // Runs whether or not a confirmation opened, so the button stays usable when there was nothing
  // to buy.
  if (auto* buy = buyButton_.Get()) buy->SetInteractable(true);
}

// The record is built before navigating and captured by value, so a later change of selection
// doesn't alter what is confirmed. True means that navigation was asked for, not that the
// confirmation has its data yet.
bool BaseBuyItem::ShowConfirmBuyItem() {
  PurchaseItemData data = MakePurchase();
  if (data.ShopItemIdDict.empty()) return false;
  SceneNavigator* navigator = StoreTown::Navigator();
  if (navigator == nullptr) return false;
  navigator->GoToNode(
      Node::ConfirmShop,
      [self = lv::core::LifetimePtr<BaseBuyItem>(this, AliveToken()), data](NavigationNode* node) {
        auto* confirm = dynamic_cast<ConfirmShop*>(node);
        BaseBuyItem* panel = self.Get();
        if (confirm == nullptr) return;
        if (panel == nullptr) {
          confirm->TriggerOnClose();  // the shop went while the confirmation opened
          return;
        }
        panel->SetDataConfirmPanel(*confirm, data);
      },
      false, true);
  return true;
}

PurchaseItemData BaseBuyItem::MakePurchase() {
  PurchaseItemData data;
  data.ShopType = ShopType();
  data.ShopId = shopId_;
  data.ShopItemIdDict = ShopItemData();
  // The confirmation may end after the shop closed: the completion asks for the panel by its token.
  data.OnBuyComplete = [self = lv::core::LifetimePtr<BaseBuyItem>(this, AliveToken())](const PurchaseCallbackParam& result) {
    if (BaseBuyItem* panel = self.Get()) panel->OnBuyComplete(result);
  };
  data.TooltipType = TooltipType::Unknown;
  data.DetailImageType = DetailImage();
  // Stays unset when no single item is current. In the avatar shops that can happen while other
  // tried items are still in the record.
  if (itemButtonData_ != nullptr) data.TargetItemData = itemButtonData_->ItemId;
  return data;
}

void BaseBuyItem::SetDataConfirmPanel(ConfirmShop& node, const PurchaseItemData& data) const { node.SetShopData(data); }

// A failed purchase changes nothing here: the selection, the bar and the shop stay as they were.
void BaseBuyItem::OnBuyComplete(const PurchaseCallbackParam& result) {
  if (!result.IsSuccess) return;
  if (auto* bar = showCurrency_.Get()) bar->ShowLastestPlayerCurrency(true);
  if (onBuyComplete_) onBuyComplete_();
}

// Holds one item per subtype, so trying a second item of a subtype replaces the first. An item
// without category data is not recorded.
void BaseBuyItem::AddSelectedDatas(const UsableItemButtonDataPtr& item) {
  if (item != nullptr && item->CategoryData) currentSelectedDatas_[item->CategoryData->subtype] = item;
}

// Null empties the whole selection; otherwise the entry is found by subtype, not by item id.
void BaseBuyItem::RemoveSelectedDatas(const UsableItemButtonDataPtr& item) {
  if (item == nullptr) {
    currentSelectedDatas_.clear();
  } else if (item->CategoryData) {
    currentSelectedDatas_.erase(item->CategoryData->subtype);
  }
}

bool BaseBuyItem::IsPassCondition() const {
  // all_of is true for an empty range, so without this line an empty selection would pass.
  if (currentSelectedDatas_.empty()) return false;
  return std::all_of(currentSelectedDatas_.begin(), currentSelectedDatas_.end(),
                     [](const auto& entry) { return entry.second != nullptr && entry.second->IsPassShopCondition(); });
}

// Also makes the button clickable again, which HideButton leaves untouched.
void BaseBuyItem::ShowButton() {
  if (auto* buy = buyButton_.Get()) {
    buy->gameObject()->SetActive(true);
    buy->SetInteractable(true);
  }
}

void BaseBuyItem::HideButton() {
  if (auto* buy = buyButton_.Get()) buy->gameObject()->SetActive(false);
}

bool BaseBuyItem::ButtonShown() const { return buyButton_.Get() != nullptr && buyButton_->gameObject()->activeSelf(); }

// ---- BuyDefaultItem

BuyDefaultItem::BuyDefaultItem(lv::engine::Ref<lv::engine::ui::Button> buyButton, lv::engine::Ref<lv::engine::ui::Text> buyText,
                               lv::engine::Ref<Store::ShowCurrency> showCurrency, std::function<void()> onBuyComplete)
    : BaseBuyItem(std::move(buyButton), std::move(showCurrency), std::move(onBuyComplete)), buyText_(std::move(buyText)) {}

// An item without raw data, or with a rental time of 0, counts as buy.
BuyDefaultItem::ActionType BuyDefaultItem::GetRentOrBuyKey(const UsableItemButtonData& item) {
  return item.RawItemData != nullptr && item.RawItemData->masterItem.rentDurationSeconds > 0 ? ActionType::rent
                                                                                             : ActionType::buy;
}

void BuyDefaultItem::SetSelectedAndTryShowBuyButton(const UsableItemButtonDataPtr& item) {
  // Each new choice starts at one, so an amount set on the slider for the previous item doesn't
  // carry over.
  amount_ = 1;
  if (item != nullptr) {
    if (auto* text = buyText_.Get()) {
      // The key is built from the action: a rental item asks for "data_item_rent", others for
      // "data_item_buy".
      text->SetText(LocalizationSystem::GetText("data_item_" + std::string(ActionName(GetRentOrBuyKey(*item)))));
    }
    if (item->IsPassShopCondition()) {
      ShowButton();
    } else {
      HideButton();
    }
  } else {
    HideButton();
  }
  BaseBuyItem::SetSelectedAndTryShowBuyButton(item);
}

// Doesn't call BuyItem directly as the base does; the confirmation opens only from the slider's
// confirm callback.
void BuyDefaultItem::OnClickBuyItem() {
  ShowSlideValuePopup();
  if (auto* buy = buyButton_.Get()) buy->SetInteractable(true);
}

// Brings an amount into range instead of refusing it: 0 becomes 1 and 150 becomes 99.
void BuyDefaultItem::SetAmount(std::int32_t amount) { amount_ = std::clamp<std::int32_t>(amount, 1, MaxSellValue); }

PurchaseItemData::ItemCounts BuyDefaultItem::ShopItemData() const {
  if (itemButtonData_ == nullptr) return {};
  return {{itemButtonData_->ItemId, amount_}};
}

void BuyDefaultItem::ShowSlideValuePopup() {
  if (itemButtonData_ == nullptr) return;
  SceneNavigator* navigator = StoreTown::Navigator();
  if (navigator == nullptr) return;
  const std::string itemId = itemButtonData_->ItemId;
  const ActionType action = GetRentOrBuyKey(*itemButtonData_);
  CurrencyType currency = CurrencyType::currency00;
  UISlideValuePopupData slide;
  slide.price = EffectValue::GetFinalPriceDiscountApplied(shopId_, itemId, currency);
  // The slider gets an empty id for currency00 and the wallet's name for other currencies.
  slide.currencyId = currency == CurrencyType::currency00 ? std::string() : Wallet::CurrencyName(currency);
  slide.title = LocalizationSystem::GetText("data_" + std::string(ActionName(action)));
  if (action == ActionType::rent && itemButtonData_->RawItemData != nullptr) {
    // Seconds to days: 604800 gives 7.
    slide.rentDayDuration = itemButtonData_->RawItemData->masterItem.rentDurationSeconds / 86400;
  }
  slide.maxValue = MaxSellValue;
  slide.headText = LocalizationSystem::GetText("popup_slide_need");
  slide.confirm = LocalizationSystem::GetText("ok");
  slide.cancel = LocalizationSystem::GetText("cancel");
  slide.buySellText = LocalizationSystem::GetTextFormat("popup_slide_buy", LocalizationSystem::GetItemName(itemId));
  slide.onConfirm = [self = lv::core::LifetimePtr<BuyDefaultItem>(this, AliveToken())](std::int32_t amount) {
    BuyDefaultItem* panel = self.Get();
    if (panel == nullptr) return;
    // The amount has to be set first, because ShowConfirmBuyItem builds the record from amount_
    // through ShopItemData.
    panel->SetAmount(amount);
    panel->ShowConfirmBuyItem();
  };
  navigator->ShowSlideValuePopup(std::move(slide));
}

// ---- BuyAvatarItem

BuyAvatarItem::BuyAvatarItem(::Lumaville::ShopType avatarShopType, lv::engine::Ref<lv::engine::ui::Button> buyButton,
                             lv::engine::Ref<Store::ShowCurrency> showCurrency, std::function<void()> onBuyComplete,
                             std::function<NewEquip()> getCurrentNewEquip)
    : BaseBuyItem(std::move(buyButton), std::move(showCurrency), std::move(onBuyComplete)),
      avatarShopType_(avatarShopType),
      getCurrentNewEquip_(std::move(getCurrentNewEquip)) {}

// Null adds nothing to the selection, so the button then depends on the items tried earlier. One
// item that fails its condition hides the button for the whole set.
void BuyAvatarItem::SetSelectedAndTryShowBuyButton(const UsableItemButtonDataPtr& item) {
  currentNewEquip_ = getCurrentNewEquip_ ? getCurrentNewEquip_() : NewEquip();
  itemButtonData_ = item;
  AddSelectedDatas(item);
  if (IsPassCondition()) {
    ShowButton();
  } else {
    HideButton();
  }
}

void BuyAvatarItem::SetDeselectedAndTryHideBuyButton(const UsableItemButtonDataPtr& item) {
  // Must come before RemoveSelectedDatas, which reads currentNewEquip_ to decide whether a null
  // item may empty the selection. The callback reports the tries as they stand at this moment.
  currentNewEquip_ = getCurrentNewEquip_ ? getCurrentNewEquip_() : NewEquip();
  // Taking off an item other than the current one leaves the current one in place. The items are
  // compared by id, so a different data object for the same item still matches.
  if (item == nullptr || (itemButtonData_ != nullptr && itemButtonData_->ItemId == item->ItemId)) itemButtonData_ = nullptr;
  RemoveSelectedDatas(item);
  if (currentNewEquip_.empty() || !IsPassCondition()) HideButton();
}

void BuyAvatarItem::RemoveSelectedDatas(const UsableItemButtonDataPtr& item) {
  if (item == nullptr && !currentNewEquip_.empty()) return;  // the tries stay selected across subtypes
  BaseBuyItem::RemoveSelectedDatas(item);
}

void BuyAvatarItem::OnClickBuyItem() {
  // Asks again at the click, since the tries may have changed since the last selection call.
  currentNewEquip_ = getCurrentNewEquip_ ? getCurrentNewEquip_() : NewEquip();
  if (currentNewEquip_.empty()) {
    NavigatorState::ShowNotification(LocalizationSystem::GetText("no_item_select"), true, true);
    return;
  }
  BaseBuyItem::OnClickBuyItem();
}

// Reads the tries directly, not the stored copy. The result is keyed by item id, so two subtypes
// showing items A and B give {A: 1, B: 1}, and an id found under two subtypes is bought once.
PurchaseItemData::ItemCounts BuyAvatarItem::ShopItemData() const {
  PurchaseItemData::ItemCounts items;
  if (!getCurrentNewEquip_) return items;
  for (const auto& [subtype, itemId] : getCurrentNewEquip_()) items[itemId] = 1;
  return items;
}

// ---- BuyHairGacha

BuyHairGacha::BuyHairGacha(lv::engine::Ref<lv::engine::ui::Button> buyButton, lv::engine::Ref<Store::ShowCurrency> showCurrency,
                           std::function<void()> onBuyComplete, std::function<NewEquip()> getCurrentNewEquip)
    : BaseBuyItem(std::move(buyButton), std::move(showCurrency), std::move(onBuyComplete)),
      getCurrentNewEquip_(std::move(getCurrentNewEquip)) {}

// Needs an exact match; an id outside the table gives Unknown.
DetailImageType BuyHairGacha::GetDetailImageTypeByGachaItemId(std::string_view gachaItemId) {
  static constexpr std::pair<std::string_view, DetailImageType> kPictures[] = {
      {"ahb10049", DetailImageType::gachaHairBoyB1},  {"ahr10049", DetailImageType::gachaHairBoyF1},
      {"ahb20054", DetailImageType::gachaHairGirlB1}, {"ahr20054", DetailImageType::gachaHairGirlF1},
      {"ahb10099", DetailImageType::gachaHairBoyB2},  {"ahr10099", DetailImageType::gachaHairBoyF2},
      {"ahb20100", DetailImageType::gachaHairGirlB2}, {"ahr20100", DetailImageType::gachaHairGirlF2},
  };
  for (const auto& [id, picture] : kPictures) {
    if (id == gachaItemId) return picture;
  }
  return DetailImageType::Unknown;
}

void BuyHairGacha::SetSelectedAndTryShowBuyButton(const UsableItemButtonDataPtr& item) {
  // Cleared first, so a choice that fails its condition doesn't report the draw of the previous
  // one.
  drawn_ = false;
  // Must be set before OnClickBuyItem, which reads the item from here.
  itemButtonData_ = item;
  HideButton();
  if (item != nullptr && item->IsPassShopCondition()) OnClickBuyItem();
}

void BuyHairGacha::OnClickBuyItem() {
  if (itemButtonData_ == nullptr || itemButtonData_->RawItemData == nullptr) return;
  if (itemButtonData_->RawItemData->masterItem.ItemFunction().MainItemFunction != Function::MainItemFunction::gasha) return;
  // False when the record has no items, as with a part without a colour, or when there is no
  // navigator.
  drawn_ = BuyItem();
}

PurchaseItemData::ItemCounts BuyHairGacha::ShopItemData() const {
  if (itemButtonData_ == nullptr || itemButtonData_->RawItemData == nullptr) return {};
  const RawItemData& raw = *itemButtonData_->RawItemData;
  const NewEquip shown = getCurrentNewEquip_ ? getCurrentNewEquip_() : NewEquip{};
  const auto part = shown.find(raw.CategoryData().subtype);
  const std::string partId = part != shown.end() ? part->second : std::string();
  const std::size_t cut = partId.find('_');
  // Takes the text between the first and second underscore: "p1_05_x" gives "05". With no second
  // underscore, as in "p1_05", the count becomes huge and substr stops at the end of the string,
  // giving "05" again. An id without an underscore gives an empty colour.
  const std::string colour = cut == std::string::npos ? std::string() : partId.substr(cut + 1, partId.find('_', cut + 1) - cut - 1);
  if (colour.empty()) {
    lv::engine::Debug::LogWarning("The hair gacha " + raw.itemId + " has no colour to draw in: the part shown is '" +
                                  partId + "'");
    // The empty list makes ShowConfirmBuyItem return false, so no confirmation opens.
    return {};
  }
  // Starts from the master id, not from the item's own id, and adds the colour of the part shown.
  return {{ItemUtils::ConvertToNewItemId(raw.masterItemId, colour, ""), 1}};
}

DetailImageType BuyHairGacha::DetailImage() const {
  if (itemButtonData_ == nullptr || itemButtonData_->RawItemData == nullptr) return DetailImageType::Unknown;
  return GetDetailImageTypeByGachaItemId(itemButtonData_->RawItemData->masterItemId);
}

// ---- BuyItemShopUI

BuyItemShopUI::BuyItemShopUI() = default;
BuyItemShopUI::~BuyItemShopUI() = default;

void BuyItemShopUI::SetData(::Lumaville::ShopType shopType, std::string shopId, std::function<void()> onBuyComplete,
                            std::function<BaseBuyItem::NewEquip()> getCurrentNewEquip) {
  // Destroys the old panel before the new one sets up the same button and bar; assigning alone
  // would build the new panel first. It also leaves no panel behind for a kind that has none.
  baseBuyItem_.reset();
  switch (shopType) {
    case ShopType::Default:
      baseBuyItem_ = std::make_unique<BuyDefaultItem>(buyButton, buyText, showCurrency, std::move(onBuyComplete));
      break;
    case ShopType::CostumeShop:
    case ShopType::AppearanceShop:
    case ShopType::AppearanceColorShop:
      // One class serves three kinds, so it is told which one to report as its ShopType.
      baseBuyItem_ = std::make_unique<BuyAvatarItem>(shopType, buyButton, showCurrency, std::move(onBuyComplete),
                                                     std::move(getCurrentNewEquip));
      break;
    case ShopType::GachaAppearanceShop:
      baseBuyItem_ = std::make_unique<BuyHairGacha>(buyButton, showCurrency, std::move(onBuyComplete), std::move(getCurrentNewEquip));
      break;
    case ShopType::AuctionShop:
      baseBuyItem_ = std::make_unique<BuyAuctionItem>(buyButton, buyText, showCurrency, std::move(onBuyComplete));
      break;
    default:
      // The other cases leave the button to their panel; with no panel it has to be hidden here.
      if (auto* buy = buyButton.Get()) buy->gameObject()->SetActive(false);
      break;
  }
  // Set in one place for all kinds, after construction, as the constructors don't take the shop
  // id.
  if (baseBuyItem_ != nullptr) baseBuyItem_->SetShopId(std::move(shopId));
}

// Callbacks still waiting in a slider or confirmation then find no panel. The button itself is not
// hidden here.
void BuyItemShopUI::Clear() { baseBuyItem_.reset(); }

lv::engine::GameObject* BuyItemShopUI::BuyButtonObject() const { return buyButton.Get() != nullptr ? buyButton->gameObject() : nullptr; }

}  // namespace Lumaville
