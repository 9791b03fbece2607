/*
 * Ties together a shop's data, its item list, its buy button and its preview figure. Initialize
 * loads the data, hands the buy UI and the list callbacks bound to the panel, and starts the list;
 * from then on selections pass through OnSelectItem and OnDeSelectItem to the buy item, and a
 * finished purchase returns through OnBuyComplete, which refreshes the list. Derived panels decide
 * which parts count as newly worn and when tries are dropped. The UI parts come from the params
 * and may be null, while the shop data is made here.
 */
#include "store/shop/base_shop_panel.hpp"

#include <utility>

#include "avatar/preview/preview_avatar.hpp"
#include "avatar/preview/preview_avatar_data.hpp"
#include "base/date_time.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "core/time_utils.hpp"
#include "data/records/avatar_data.hpp"
#include "player/player_data.hpp"
#include "store/shop/base_shop_ui_and_item_data.hpp"
#include "store/shop/shop_status.hpp"
#include "store/shop/show_item_shop.hpp"
#include "data/shop_extension.hpp"

namespace Lumaville {

// ---- BaseShopPanel

BaseShopPanel::BaseShopPanel(const DefaultShopPanelParams& params)
    : buyItemShopUI_(params.BuyItemShopUI),
      showItemShop_(params.ShowItemShop),
      shopType_(params.ShopType),
      shopStatus_(params.ShopStatus),
      previewAvatar_(params.PreviewAvatar),
      shopId_(params.ShopId) {}

BaseShopPanel::~BaseShopPanel() = default;

BaseBuyItem* BaseShopPanel::BuyItem() const { return buyItemShopUI_ != nullptr ? buyItemShopUI_->GetBaseBuyItem() : nullptr; }

void BaseShopPanel::Initialize() {
  // Comes first because the buyer's shop id and the list's data pointer are both taken from
  // shopData_ below.
  SetShopData();
  if (shopData_ != nullptr) shopData_->GenerateDataByShopData();
  // The callbacks hold a bare pointer to this panel, so it must outlive their use. They call its
  // methods by name, which lets a derived panel's overrides take part.
  if (buyItemShopUI_ != nullptr) {
    // The shop whose contents were built: its id goes into every purchase record.
    buyItemShopUI_->SetData(
        shopType_, shopData_ != nullptr ? shopData_->ShopId() : shopId_, [this] { OnBuyComplete(); },
        [this] { return GetCurrentNewEquip(); });
  }
  // Without a list the preview figure is not set up either; the buyer already has its data by
  // then.
  if (showItemShop_ == nullptr) return;
  showItemShop_->SetComponentAndAction(
      shopData_.get(), [this](const UsableItemButtonDataPtr& item) { OnSelectItem(item); },
      [this](const UsableItemButtonDataPtr& item) { OnDeSelectItem(item); }, IsUpdateSelectGraphic(), IsEquipAvatarPart());
  showItemShop_->SetPreviewAvatar(previewAvatar_);
  if (previewAvatar_ != nullptr) {
    // The figure starts from the player's look, with nothing tried on.
    previewAvatar_->SetComponent(MakePreviewAvatarData());
    // The refresh is not awaited, so the next line does not wait for it to end.
    previewAvatar_->RefreshPreviewAvatarAsync().Forget();
    previewAvatar_->AvatarEquipData().InitEquipItems();
  }
  // The list starts last, once its data, its callbacks and the figure are in place.
  showItemShop_->Initialize();
}

// Where the list or the buy button is absent, the matching members keep PreviewAvatarData's own
// defaults.
PreviewAvatarData BaseShopPanel::MakePreviewAvatarData() const {
  PreviewAvatarData data;
  data.ShopType = shopType_;
  if (showItemShop_ != nullptr) {
    data.ItemPicker = showItemShop_->ItemPicker();
    data.ContentTransform = showItemShop_->ContentTransform();
  }
  if (buyItemShopUI_ != nullptr && buyItemShopUI_->buyButton) data.ConfirmButtonObject = buyItemShopUI_->buyButton->gameObject();
  data.IsClearOnChangeSubtype = IsClearOnChangeSubtype();
  data.IsUseDefault = IsUseDefaultAvatarPart();
  data.IsEquip = IsEquipAvatarPart();
  data.IsResetHairColor = IsResetHairColor();
  return data;
}

void BaseShopPanel::OnDeSelectItem(const UsableItemButtonDataPtr& item) {
  if (BaseBuyItem* buyer = BuyItem()) buyer->SetDeselectedAndTryHideBuyButton(item);
}

void BaseShopPanel::OnSelectItem(const UsableItemButtonDataPtr& item) {
  if (BaseBuyItem* buyer = BuyItem()) buyer->SetSelectedAndTryShowBuyButton(item);
}

void BaseShopPanel::OnBuyComplete() {
  if (showItemShop_ == nullptr) return;
  // The counts are renewed first, then the rows of the category in view are shown again.
  showItemShop_->RefreshOwnCount();
  showItemShop_->RefreshShowItemByCurrentCategoryData();
}

void BaseShopPanel::SetShopData() {
  // Replacing shopData_ ends the previous data, to which the list may hold a raw pointer, so
  // Initialize calls this before it hands out the new one.
  shopData_ = std::make_unique<BaseShopUIAndItemData>(shopId_, PlayerData::Info());
  shopData_->Load();
}

void BaseShopPanel::Dispose() {
  if (shopStatus_ != nullptr) shopStatus_->Hide();
}

// The tries are forgotten and nothing stays selected for the buy button.
static void ForgetShopTries(ShowItemShop* list, BaseBuyItem* buyer) {
  if (list != nullptr) list->ClearTries();
  if (buyer != nullptr) buyer->SetDeselectedAndTryHideBuyButton(nullptr);
}

// ---- DefaultShopPanel

BaseBuyItem::NewEquip DefaultShopPanel::GetCurrentNewEquip() const {
  return showItemShop_ != nullptr ? showItemShop_->TriedItems() : BaseBuyItem::NewEquip();
}

void DefaultShopPanel::SetShopData() {
  if (!MinigameShopData::IsMinigameShop(shopId_)) {
    BaseShopPanel::SetShopData();
    return;
  }
  // A minigame shop's data is made from the shop id alone, without the player's info; the rest of
  // Initialize treats both kinds alike.
  shopData_ = std::make_unique<MinigameShopData>(shopId_);
  shopData_->Load();
}

void DefaultShopPanel::OnSelectItem(const UsableItemButtonDataPtr& item) {
  // The sale countdown of a row ending within DayCondition days, before or after now.
  isShowStatus_ = false;
  // A null row stands for a missing item, missing data or an id without a row, and each of these
  // hides the countdown.
  const ShopItemData* row = item != nullptr && shopData_ != nullptr ? shopData_->FindRow(item->ItemId) : nullptr;
  if (row != nullptr && row->endAt != lv::DateTimeOffset()) {
    const lv::TimeSpan gap = row->endAt - TimeUtils::ClientNowOrOverride();
    const lv::TimeSpan limit(DayCondition * 24, 0, 0);
    // The gap turns negative once the end has passed, so both signs are tested. If DayCondition
    // were 3, an end two days ahead or two days ago would count and one four days ahead would not;
    // the limit itself counts.
    isShowStatus_ = gap <= limit && -gap <= limit;
  }
  if (shopStatus_ != nullptr) {
    if (isShowStatus_) {
      // isShowStatus_ is true only if a row was found, so it can be read here without another
      // check.
      shopStatus_->SetAndStartTimeCounter(row->endAt);
    } else {
      shopStatus_->Hide();
    }
  }
  BaseShopPanel::OnSelectItem(item);
}

void DefaultShopPanel::OnDeSelectItem(const UsableItemButtonDataPtr& item) {
  if (shopStatus_ != nullptr) shopStatus_->Hide();
  isShowStatus_ = false;
  BaseShopPanel::OnDeSelectItem(item);
}

void DefaultShopPanel::OnBuyComplete() {
  // In these two shops the tries go before the base class refreshes the list; in others they
  // outlast the purchase.
  if (shopType_ == ::Lumaville::ShopType::AppearanceShop || shopType_ == ::Lumaville::ShopType::CostumeShop) {
    ForgetShopTries(showItemShop_, BuyItem());
  }
  BaseShopPanel::OnBuyComplete();
}

// ---- HairGachaShopPanel

BaseBuyItem::NewEquip HairGachaShopPanel::GetCurrentNewEquip() const {
  BaseBuyItem::NewEquip shown = showItemShop_ != nullptr ? showItemShop_->TriedItems() : BaseBuyItem::NewEquip();
  if (showItemShop_ == nullptr) return shown;
  const ItemSubtype subtype = showItemShop_->CurrentCategoryData().subtype;
  // A tried part wins. Only if nothing of the subtype in view was tried on does the player's own
  // part fill in, and if there is none the subtype stays absent.
  if (shown.count(subtype) == 0 && PlayerData::AvatarData) {
    if (const std::string* own = PlayerData::AvatarData->appearances.Find(subtype)) shown[subtype] = *own;
  }
  return shown;
}

void HairGachaShopPanel::OnBuyComplete() {
  // With null for the buyer only the tries are dropped; the selection and its buy button stay as
  // they are, unlike in ColorAppearanceShopPanel.
  ForgetShopTries(showItemShop_, nullptr);
  BaseShopPanel::OnBuyComplete();
}

// ---- ColorAppearanceShopPanel

BaseBuyItem::NewEquip ColorAppearanceShopPanel::GetCurrentNewEquip() const {
  return showItemShop_ != nullptr ? showItemShop_->TriedItems() : BaseBuyItem::NewEquip();
}

void ColorAppearanceShopPanel::OnBuyComplete() {
  ForgetShopTries(showItemShop_, BuyItem());
  BaseShopPanel::OnBuyComplete();
}

}  // namespace Lumaville
