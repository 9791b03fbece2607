/*
 * Draws one item record on a reusable tile of a scrolling list and handles its taps and holds.
 * InitInfiniteScrollView stores the record, InitButton resets the selection and wires the tap, and
 * SetItemDetail fills in price, amount, rent, tier, picture, name and marks. A tap runs Select,
 * which updates the highlight and calls the record's OnSelect; a finished hold opens the item's
 * detail popup. The tile also holds a running rent countdown and an avatar figure, which must be
 * released when it is disabled or bound to another item.
 */
#include "ui/items/usable_item_button.hpp"

#include <charconv>
#include <utility>

#include "base/json/enum_names.hpp"

#include "base/format.hpp"
#include "content/item_icon_name.hpp"
#include "content/sprite_loader.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/item/item_subtype_extension.hpp"
#include "data/item_data_container.hpp"
#include "data/item_utils.hpp"
#include "engine/debug.hpp"
#include "engine/shown.hpp"
#include "player/player_data.hpp"
#include "localization/localization_system.hpp"
#include "ui/items/shop_price_source.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/base_hold_button.hpp"

namespace Lumaville {

namespace {

constexpr const char* kNoItemSprite = "no_item";

using lv::engine::SetShown;

std::string TwoDigits(std::int32_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// Once a second while the end lies ahead; the text keeps its last value when the end is reached.
lv::engine::Task<void> RentCountdown(lv::engine::Ref<lv::engine::ui::Text> text, lv::DateTimeOffset end,
                                     lv::engine::CancellationToken token) {
  // The token is tested again after each wait, so a cancelled countdown does not write into a
  // label that may by then show another item.
  while (!token.IsCancellationRequested()) {
    const lv::DateTimeOffset now = TimeUtils::Now();
    if (!(end > now)) co_return;
    // The label is fetched anew on each pass because it can be gone after the one-second wait.
    lv::engine::ui::Text* label = text.Get();
    if (label == nullptr) co_return;
    label->SetText(RentRemainingText(end - now));
    co_await lv::engine::Delay(1000, true, token);
  }
}

}  // namespace

UsableItemButtonData::UsableItemButtonData(std::optional<ShopItemData> shopData, std::string shopConditionItemId,
                                           bool isShop, std::string shopId_, ShopType shopType_)
    : ShopConditionItemId(std::move(shopConditionItemId)), shopType(shopType_), shopId(std::move(shopId_)) {
  // Any one of the three marks a shop item: shop data, the flag or a condition item. The member is
  // tested here because the parameter it came from has already been moved out.
  IsShopItem = shopData.has_value() || isShop || !ShopConditionItemId.empty();
  // The tag is copied before shopData is moved away on the next step.
  if (shopData) ShopTagData = shopData->tag;
  shopItemData = std::move(shopData);
}

bool UsableItemButtonData::IsPassShopCondition() {
  if (ShopConditionItemId.empty()) return true;
  // The condition item's record is looked up once and remembered, even when it is not found. The
  // owned amount is asked for on each call, so gaining the item counts at once.
  if (!conditionResolved) {
    conditionRawItemData = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId(ShopConditionItemId);
    conditionResolved = true;
  }
  // A condition item unknown to the database fails the condition.
  if (!conditionRawItemData) return false;
  return PlayerData::Inventory.GetItemAmount(ShopConditionItemId) >= 1;
}

std::string RentRemainingText(lv::TimeSpan remaining) {
  // Under a day the text is a clock: 5 hours, 7 minutes and 9 seconds give "05:07:09". From one
  // day on just whole days are shown, so 36 hours give 1 and the word for day.
  if (remaining.TotalDays() < 1) {
    return TwoDigits(static_cast<std::int32_t>(remaining.TotalHours())) + ":" + TwoDigits(remaining.Minutes()) + ":" +
           TwoDigits(remaining.Seconds());
  }
  return std::to_string(remaining.Days()) + " " + LocalizationSystem::GetText("timeUnit_day");
}

std::int32_t ItemNumberOf(const std::string& itemId) {
  if (itemId.size() <= 3) return 0;
  // The number is read from up to five characters after the first three: "abc00123x" gives 123 and
  // "abc12" gives 12. Five characters cannot overflow 32 bits.
  const std::string digits = itemId.substr(3, 5);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Parsing stops at the first character that is not a digit, so the end is compared too:
  // "abc12x45" gives 0, not 12. Callers therefore cannot tell an unreadable id from number 0.
  if (error != std::errc() || end != digits.data() + digits.size()) return 0;
  return value;
}

// The copy takes the references to the tile's parts but not the bound record, the selection, the
// countdown or the avatar figure, so a clone starts unbound. Sharing the figure would let one
// tile's Dispose destroy the other's. The references copied here are redirected by
// RemapReferences, so a new part has to be added in both places.
BaseUsableItemButton::BaseUsableItemButton(const BaseUsableItemButton& other)
    : Cloneable(other),
      itemButton(other.itemButton),
      lockImage(other.lockImage),
      favoriteImage(other.favoriteImage),
      tierBorderImage(other.tierBorderImage),
      tierBgImage(other.tierBgImage),
      selectionHighlightObject(other.selectionHighlightObject),
      notiPoint(other.notiPoint),
      amountText(other.amountText),
      rentTimeText(other.rentTimeText),
      itemImage(other.itemImage),
      loadingImage(other.loadingImage),
      iconContainer(other.iconContainer),
      statustext(other.statustext),
      shopComponentUI(other.shopComponentUI) {
  textScroll.scrollRect = other.textScroll.scrollRect;
  textScroll.layoutElement = other.textScroll.layoutElement;
  textScroll.textUI = other.textScroll.textUI;
}

// The countdown runs detached from the tile, so it has to be cancelled when the tile goes.
BaseUsableItemButton::~BaseUsableItemButton() { StopRentCountdown(); }

void BaseUsableItemButton::Awake() {
  UIBehaviour::Awake();
  // The hold of the tile: the one hold timer of the process, reported to this tile.
  auto* hold = gameObject()->GetComponent<HoldButtonBehaviour>();
  // A hold component already on the object is reused, so the tile does not get a second one.
  if (hold == nullptr) hold = gameObject()->AddComponent<HoldButtonBehaviour>();
  const lv::engine::Ref<BaseUsableItemButton> self(this);
  hold->onHoldFinish = [self] {
    if (BaseUsableItemButton* b = self.Get()) b->OnHoldFinish();
  };
  hold->onHoldCancel = [self] {
    if (BaseUsableItemButton* b = self.Get()) b->OnHoldCancel();
  };
}

void BaseUsableItemButton::InitInfiniteScrollView(const UsableItemButtonDataPtr& data) {
  itemButtonData = data;
  // Either the raw data or the instance is enough to draw a tile; a record with neither is not
  // drawn.
  if (!data || (!data->RawItemData && !data->ItemInstance)) return;
  // Both fields are overwritten even when one is null, so no data of the previous item remains
  // beside the new one.
  itemInstance = data->ItemInstance;
  itemRawData = data->RawItemData;
  InitButton();
}

void BaseUsableItemButton::InitButton() {
  // The loading picture goes on before the details are set, because setting the item's picture is
  // what turns it off again.
  if (loadingImage) loadingImage->SetEnabled(true);
  SetItemDetail();
  // A reused tile may still be selected from its last record; this clears its highlight and name
  // scroll.
  if (selected) DeSelect();
  if (!itemButton) return;
  // Without this, each rebinding would add one more listener and a single tap would run Select
  // several times.
  itemButton->onClick.RemoveAllListeners();
  // A tile whose record has no select action is shown but takes no taps.
  if (!itemButtonData || !itemButtonData->OnSelect) {
    itemButton->SetInteractable(false);
    return;
  }
  itemButton->SetInteractable(true);
  const lv::engine::Ref<BaseUsableItemButton> self(this);
  itemButton->onClick.AddListener([self] {
    if (BaseUsableItemButton* b = self.Get()) b->Select();
  });
  // The callback comes after the DeSelect above, so a selection it gives the tile is not wiped
  // again.
  if (itemButtonData->IsUpdateSelectGrahic && itemButtonData->OnCheckSelect) {
    itemButtonData->OnCheckSelect(itemButtonData->ItemId, this);
  }
}

void BaseUsableItemButton::SetItemDetail() {
  UsableItemButtonData* data = itemButtonData.get();
  if (data == nullptr) return;
  if (ShopComponentUI* shop = shopComponentUI.Get()) {
    shop->CheckAndSetOverlay(*data);
    if (!data->IsShopItem) {
      shop->HideShopUI();
    } else if (data->shopItemData) {
      // Currency and price are filled in by reference; the master buy cost is passed on separately
      // below as the original price.
      CurrencyType currency = CurrencyType::currency00;
      std::int64_t price = 0;
      GetCurrencyIdAndPrice(currency, price);
      shop->SetPrice(currency, price);
      if (itemRawData) shop->SetOriginalPrice(currency, price, itemRawData->masterItem.buy);
      if (data->ShopTagData) shop->SetTag(*data->ShopTagData);
    } else {
      // A shop item without shop data, for instance one marked by its condition item alone, shows
      // neither price nor tag.
      shop->HidePriceAndTag();
    }
  }
  SetItemAmount();
  SetRentTime(data->IsShopItem);
  SetItemTier();
  // A picture that cannot be loaded leaves the tile without it (logged): the tile still binds its
  // record and takes taps.
  try {
    SetItemImage();
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning("Item tile: no picture for " + data->ItemId + ": " + e.what());
  }
  SetItemName();
  SetEquipStatus();
  SetNotiStatus();
  SetMarkImage();
}

void BaseUsableItemButton::GetCurrencyIdAndPrice(CurrencyType& currencyId, std::int64_t& price) {
  // The master buy cost's currency; the price the tile's shop asks,
  // the player's discount applied, as the confirmation charges it (ShopPriceSource).
  currencyId = itemRawData ? itemRawData->masterItem.buy.currency : CurrencyType::currency00;
  // The master amount is the fallback. If it is 100 and the shop's lookup gives 80, the price
  // becomes 80 while the currency stays the master one. Without raw data the price is 0.
  price = itemRawData ? itemRawData->masterItem.buy.amount : 0;
  if (!itemRawData) return;
  const std::string shopId = itemButtonData ? itemButtonData->shopId : std::string();
  std::int64_t shopPrice = 0;
  if (ShopPriceSource::TryGetPrice(shopId, itemRawData->itemId, shopPrice)) price = shopPrice;
}

void BaseUsableItemButton::SetItemAmount() {
  // The old countdown writes into this same label, so it is stopped before anything else;
  // otherwise it would overwrite the new item's amount within a second.
  StopRentCountdown();
  lv::engine::ui::Text* amount = amountText.Get();
  if (amount == nullptr) return;
  if (!itemInstance) {
    amount->gameObject()->SetActive(false);
    return;
  }
  amount->gameObject()->SetActive(true);
  // With no rent end and no rent seconds the item counts as owned for good: 5 shows "5" and 0
  // shows an empty text. Anything else goes to the countdown.
  if (itemInstance->rentEndAt == lv::DateTimeOffset() && itemInstance->rentSeconds < 1) {
    amount->SetText(itemInstance->amount < 1 ? std::string() : std::to_string(itemInstance->amount));
    return;
  }
  StartRentCountdown();
}

void BaseUsableItemButton::StartRentCountdown() {
  // The caller must have stopped the previous countdown, since replacing its source here does not
  // cancel it.
  rentTimeSource = std::make_unique<lv::engine::CancellationTokenSource>();
  // The task gets the label, the end and the token but not the tile, so it does not depend on the
  // tile's lifetime.
  RentCountdown(amountText, itemInstance->rentEndAt, rentTimeSource->Token()).Forget();
}

void BaseUsableItemButton::StopRentCountdown() {
  if (!rentTimeSource) return;
  // Cancelling comes before the reset, as it is the cancel that ends the loop.
  rentTimeSource->Cancel();
  rentTimeSource.reset();
}

void BaseUsableItemButton::SetRentTime(bool isShop) {
  lv::engine::ui::Text* rent = rentTimeText.Get();
  if (rent == nullptr) return;
  // This is the rent length offered in the shop, taken from the master data. The time left on an
  // owned item appears in the amount label instead.
  const std::int32_t seconds = itemRawData ? itemRawData->masterItem.rentDurationSeconds : 0;
  const bool shown = isShop && seconds > 0;
  rent->gameObject()->SetActive(shown);
  if (shown) rent->SetText(TimeUtils::GetDurationText(lv::TimeSpan::FromSeconds(seconds), false));
}

void BaseUsableItemButton::SetItemTier() {
  // An item without raw data gets the colours of tier 0.
  const auto [border, background] = ItemUtils::GetItemTierColor(itemRawData ? itemRawData->masterItem.tier : 0);
  if (tierBorderImage) tierBorderImage->SetColor(border);
  if (tierBgImage) tierBgImage->SetColor(background);
}

void BaseUsableItemButton::SetItemName() {
  if (!itemRawData) {
    textScroll.SetText("");
    return;
  }
  textScroll.SetText(LocalizationSystem::GetItemName(itemRawData->itemId));
  // Tiles that show their selection scroll the name while selected, started by UpdateSelect; the
  // others start scrolling at once.
  if (!itemButtonData || !itemButtonData->IsUpdateSelectGrahic) textScroll.ScrollText();
}

void BaseUsableItemButton::SetEquipStatus() { SetShown(statustext, itemButtonData && itemButtonData->IsEquip); }

void BaseUsableItemButton::SetNotiStatus() {
  if (notiPoint) notiPoint->SetNotiStatus(itemButtonData && itemButtonData->IsNoti);
}

void BaseUsableItemButton::SetMarkImage() {
  // Both marks belong to the owned instance, so an item without one shows neither.
  SetShown(lockImage, itemInstance && itemInstance->isLocked);
  SetShown(favoriteImage, itemInstance && itemInstance->isFavorite);
}

std::optional<CategoryData> BaseUsableItemButton::ItemCategoryData() const {
  // The record's own category wins over the one from the raw data; with neither, the item is
  // treated as not being an avatar item.
  if (itemButtonData && itemButtonData->CategoryData) return itemButtonData->CategoryData;
  if (itemRawData) return itemRawData->CategoryData();
  return std::nullopt;
}

void BaseUsableItemButton::SetItemImage() {
  const std::optional<CategoryData> category = ItemCategoryData();
  const std::string itemId = itemButtonData ? itemButtonData->ItemId : std::string();
  // Past this test the id is not empty and the category is known, which SetAvatarItemToButton
  // relies on without checking.
  if (itemId.empty() || !category || category->category != ItemCategory::avatar) {
    SetItemSpriteIcon();
  } else {
    SetAvatarItemToButton();
  }
}

void BaseUsableItemButton::SetItemSpriteIcon() {
  // The tile may have shown an avatar item before; its figure is destroyed so that it does not
  // stay beside the sprite.
  if (SpineIconBase* icon = spineIconCustomizer.Get()) lv::engine::Object::Destroy(icon->gameObject());
  spineIconCustomizer = nullptr;
  if (lv::engine::ui::Image* image = itemImage.Get()) {
    // SetAvatarItemToButton switches this object off, so it has to be switched on again here.
    image->gameObject()->SetActive(true);
    const std::string itemId = itemButtonData ? itemButtonData->ItemId : std::string();
    std::string name = ItemIconName(itemId, ItemCategoryData());
    // An item without an icon name gets the placeholder sprite; if that is missing too, the name
    // stays empty.
    if (name.empty()) {
      const SpriteLoader::Sprite none = SpriteLoader::LoadUIIconAndMainSprite(kNoItemSprite);
      if (none) name = none->name();
    }
    image->SetSprite(name);
    image->SetEnabled(true);
  }
  HideLoadingImage();
}

void BaseUsableItemButton::HideLoadingImage() {
  if (loadingImage) loadingImage->SetEnabled(false);
}

void BaseUsableItemButton::SetAvatarItemToButton() {
  // The flat picture is hidden so that it does not show together with the figure;
  // SetItemSpriteIcon brings it back if the sprite is used after all.
  if (itemImage) itemImage->gameObject()->SetActive(false);
  const std::optional<CategoryData> category = ItemCategoryData();
  SpineIconCategory iconCategory;
  iconCategory.subtype = static_cast<std::int32_t>(category->subtype);
  iconCategory.isSkin = category->type == ItemType::skin;
  iconCategory.useSpriteIcon = ItemSubtypeExtension::IsUseSpriteIcon(*category);
  // The name joins type and subtype, so costume and hat give "Icon_costume_hat".
  iconCategory.iconSkeletonName =
      "Icon_" + std::string(lv::EnumName(category->type)) + "_" + std::string(lv::EnumName(category->subtype));
  const lv::engine::Ref<BaseUsableItemButton> self(this);
  bool spriteShown = false;
  SpineIconBase* icon = IconSpineUtils::GetAndApplySpineIcon(
      spineIconCustomizer.Get(), itemButtonData->ItemId, iconCategory, iconContainer.Get(),
      [self, &spriteShown] {
        spriteShown = true;
        if (BaseUsableItemButton* b = self.Get()) b->SetItemSpriteIcon();
      },
      [self] {
        if (BaseUsableItemButton* b = self.Get()) b->HideLoadingImage();
      });
  spineIconCustomizer = icon;
  // Without a figure (no template for the subtype) the tile still shows the item's sprite.
  if (icon == nullptr && !spriteShown) SetItemSpriteIcon();
}

void BaseUsableItemButton::Select() {
  if (itemButtonData && itemButtonData->IsUpdateSelectGrahic) {
    // The flag has to be set before UpdateSelect, which reads it to decide whether to scroll the
    // name and clear the new mark.
    selected = true;
    UpdateSelect(true);
  }
  if (itemButtonData && itemButtonData->OnSelect) itemButtonData->OnSelect(itemButtonData);
}

void BaseUsableItemButton::DeSelect() {
  textScroll.ResetScroll();
  selected = false;
  UpdateSelect(false);
}

void BaseUsableItemButton::UpdateSelect(bool isSelect) {
  // The argument drives the highlight and the selected flag drives the rest: a call with true on a
  // tile that is not selected lights the highlight but leaves the name still.
  SetShown(selectionHighlightObject, isSelect);
  if (!selected) {
    textScroll.ResetScroll();
    return;
  }
  if (itemButtonData && itemButtonData->IsUpdateNoti && itemButtonData->IsNoti) {
    // The flag is cleared in the record itself, so the new mark stays off when a tile is later
    // bound to the same record.
    itemButtonData->IsNoti = false;
    SetNotiStatus();
  }
  textScroll.ScrollText();
}

void BaseUsableItemButton::OnHoldFinish() {
  const std::string itemId = itemButtonData ? itemButtonData->ItemId : std::string();
  // Ids without a readable number, or with number 0 such as "abc00000", open no popup.
  if (ItemNumberOf(itemId) == 0) {
    lv::engine::Debug::Log("not showing equipment item with " + (itemId.size() > 3 ? itemId.substr(3, 5) : ""));
    return;
  }
  if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->ShowItemDetailPopup(itemId);
}

void BaseUsableItemButton::Dispose() {
  textScroll.Dispose();
  // The figure is an object of its own, so clearing the reference alone would leave it in the
  // scene.
  if (SpineIconBase* icon = spineIconCustomizer.Get()) lv::engine::Object::Destroy(icon->gameObject());
  spineIconCustomizer = nullptr;
  // The bound record is kept, but the picture is emptied; it comes back when the tile is bound
  // again.
  if (itemImage) itemImage->SetSprite("");
  StopRentCountdown();
}

// Disabling releases the figure, picture and countdown, so a hidden tile keeps none of them
// running.
void BaseUsableItemButton::OnDisable() { Dispose(); }

void BaseUsableItemButton::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  itemButton = remap(itemButton);
  lockImage = remap.Map(lockImage.Get());
  favoriteImage = remap.Map(favoriteImage.Get());
  tierBorderImage = remap(tierBorderImage);
  tierBgImage = remap(tierBgImage);
  selectionHighlightObject = remap.Map(selectionHighlightObject.Get());
  notiPoint = remap(notiPoint);
  amountText = remap(amountText);
  rentTimeText = remap(rentTimeText);
  itemImage = remap(itemImage);
  loadingImage = remap(loadingImage);
  iconContainer = remap(iconContainer);
  textScroll.scrollRect = remap(textScroll.scrollRect);
  textScroll.layoutElement = remap(textScroll.layoutElement);
  textScroll.textUI = remap(textScroll.textUI);
  statustext = remap.Map(statustext.Get());
  shopComponentUI = remap(shopComponentUI);
}

}  // namespace Lumaville
