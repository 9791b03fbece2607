/*
 * Fills the shop screen's grid from the shop data and keeps the player's selection and the parts
 * being tried on. SetComponentAndAction takes the data and makes the picker, Initialize opens a
 * tab, and ShowItemBySubtype then feeds the picker and hands its buttons to the host's grid. A tap
 * comes back through OnSelectItem, which updates the try map, the info texts and the palette
 * before it calls the shop panel's action. The map tried_, one item id per subtype, is what the
 * palette is built from, so RefreshPalette follows a change to it or to the shown subtype. The
 * host has to be set first, since SetComponentAndAction copies the data's UI parts into it.
 */
#include "store/shop/show_item_shop.hpp"

#include "store/shop/shop_item_info.hpp"

#include <algorithm>
#include <utility>

#include "avatar/panel/avatar_item_picker.hpp"
#include "avatar/panel/base_item_picker.hpp"
#include "avatar/panel/color_palette_button.hpp"
#include "avatar/preview/preview_avatar.hpp"
#include "data/game_database.hpp"
#include "data/item/item_function.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/item_utils.hpp"
#include "data/player_data_container.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "player/wallet.hpp"
#include "store/auction/auction_shop.hpp"
#include "store/purchase/base_purchase.hpp"
#include "store/shop/base_shop_ui_and_item_data.hpp"
#include "data/shop_extension.hpp"
#include "store/store_town.hpp"
#include "ui/items/show_own_count.hpp"
#include "ui/items/show_item_node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/menu_button.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "work/effect_value.hpp"

namespace Lumaville {

ShowItemShop::ShowItemShop() = default;
ShowItemShop::~ShowItemShop() = default;

void ShowItemShop::SetComponentAndAction(BaseShopUIAndItemData* shopData, ItemAction onSelectItem, ItemAction onDeSelectItem,
                                         bool isUpdateSelectGraphic, bool isEquipAvatarPart) {
  // The shop data is held by a bare pointer and not owned: it has to live until Dispose or the
  // next call here.
  shopData_ = shopData;
  shopType_ = shopData != nullptr ? shopData->ShopType : ShopType::None;
  onSelectItem_ = std::move(onSelectItem);
  onDeSelectItem_ = std::move(onDeSelectItem);
  isUpdateSelectGraphic_ = isUpdateSelectGraphic;
  isEquipAvatarPart_ = isEquipAvatarPart;
  // Selection and tries belong to the previous data, so they go before the new picker is made.
  // RefreshPalette at the end then finds no try and takes the old swatches down.
  selectedItemId_.clear();
  tried_.clear();
  switch (shopType_) {
    case ShopType::Default:
      itemPicker_ = std::make_unique<BaseItemPicker>();
      break;
    case ShopType::CostumeShop:
    case ShopType::AppearanceShop:
    case ShopType::GachaAppearanceShop:
    case ShopType::AppearanceColorShop:
      itemPicker_ = std::make_unique<AvatarItemPicker>();
      break;
    case ShopType::AuctionShop:
      itemPicker_ = std::make_unique<Auction::AuctionItemPicker>();
      break;
    default:
      // A shop kind without a picker leaves it null. Initialize and ShowItemBySubtype then return
      // at once, and ShownItems gives the empty list.
      itemPicker_.reset();
      break;
  }
  if (itemPicker_ != nullptr) itemPicker_->shopType = shopType_;
  if (host_ != nullptr && shopData_ != nullptr) {
    host_->uiData = shopData_->UIData;
    host_->notiItemDict = shopData_->NotiItemDict;
  }
  RefreshPalette();
}

void ShowItemShop::Initialize() {
  // Does nothing until both SetHost and SetComponentAndAction have run with real objects.
  if (host_ == nullptr || shopData_ == nullptr || itemPicker_ == nullptr) return;
  host_->CreateMenuButton();
  const ItemMenuParts::Tabs& tabs = host_->MenuButtons();
  if (tabs.empty()) {
    host_->ShowNoItem();
    return;
  }
  // The first category to appear among the shop's rows opens first.
  MenuButton* open = tabs.front().second.Get();
  if (!shopData_->CategoryOrder.empty()) {
    // The first category may have no tab; the front tab, chosen above, then stays the one to open.
    if (MenuButton* first = ItemMenuParts::FindTab(tabs, shopData_->CategoryOrder.front())) open = first;
  }
  host_->ShowSubtypeMenuByMenuButton(open);
}

void ShowItemShop::Dispose() {
  // The objects are left alone (they may be going with the scene); ClearTries takes the swatches.
  tried_.clear();
  // Only the references are dropped here, so the palette's swatch objects stay in the scene.
  // RefreshPalette is not called, as it would destroy them.
  shownPalette_.clear();
  swatches_.clear();
  onSelectItem_ = nullptr;
  onDeSelectItem_ = nullptr;
  shopData_ = nullptr;
  // The preview is let go but host_ and shopInfo_ are kept, so using the list again takes
  // SetComponentAndAction and, for a try-on figure, SetPreviewAvatar.
  previewAvatar_ = nullptr;
  itemPicker_.reset();
  selectedItemId_.clear();
}

const CategoryData& ShowItemShop::CurrentCategoryData() const {
  // A static value, because the method returns a reference that must stay valid when there is no
  // host.
  static const CategoryData kNone{ItemCategory::unknown, ItemType::unknown, ItemSubtype::unknown};
  return host_ != nullptr ? host_->CurrentCategoryData() : kNone;
}

const std::vector<UsableItemButtonDataPtr>& ShowItemShop::ShownItems() const {
  // The reference points into the picker, so it must not be kept across SetComponentAndAction or
  // Dispose, which replace or free the picker.
  return itemPicker_ != nullptr ? itemPicker_->usableItemDatas : noItems_;
}

void ShowItemShop::ShowItemBySubtype(const CategoryData& categoryData, bool isRefresh) {
  if (host_ == nullptr || itemPicker_ == nullptr || shopData_ == nullptr) return;
  const CategoryData& current = host_->CurrentCategoryData();
  // Worked out before SetCurrentCategoryData below, because current refers to the host's own
  // record and would afterwards match the new one. Only category and subtype count; a different
  // type alone is no change.
  const bool changed = !(current.category == categoryData.category && current.subtype == categoryData.subtype);
  if (changed && !isRefresh) {
    // Leaving a subtype: nothing is selected there any more.
    selectedItemId_.clear();
    ClearItemInfo();
    // Null tells the panel that the selection ended because the subtype was left. Taking a tried
    // part off passes the item instead, so the action must accept both.
    if (onDeSelectItem_) onDeSelectItem_(nullptr);
  }
  host_->SetCurrentCategoryData(categoryData);
  host_->UpdateSubtypeButton(categoryData);
  // Has to come after SetCurrentCategoryData, since the palette looks up the try of the host's
  // current subtype.
  RefreshPalette();
  RawItemDataPickerData data;
  data.RawItemlist = shopData_->GetShopRawItemDatas(categoryData);
  if (data.RawItemlist.empty()) {
    // The picker, its buttons and the grid's cells are all emptied, or the items of the subtype
    // shown before would stay on screen and in ShownItems.
    itemPicker_->ClearPickerData();
    itemPicker_->usableItemDatas.clear();
    host_->startInfiniteLoop.ClearCells();
    host_->ShowNoItem();
    return;
  }
  host_->HideNoItem();
  data.CategoryData = categoryData;
  // The callback holds a bare this, so no item button may call it once this list is gone.
  data.OnItemSelect = [this](const UsableItemButtonDataPtr& item) { OnSelectItem(item); };
  data.ShopId = shopData_->ShopId();
  // Empty after a change of subtype, which cleared it above; on a refresh it carries the selected
  // item over to the rebuilt buttons.
  data.currentSelectItemId = selectedItemId_;
  data.IsUpdateSelect = isUpdateSelectGraphic_;
  // Only the auction's data has auction rows to pass; for the other shops the cast gives null and
  // the field stays as it was.
  if (const auto* auctions = dynamic_cast<const Auction::AuctionShopData*>(shopData_)) {
    data.auctionRawDatas = auctions->GetRawItemAndRawAuctionDatasByCategoryData(categoryData).second;
  }
  itemPicker_->SetPickerData(data);
  // A non-avatar subtype selects its first item at once; the avatar shops wait for a tap.
  const bool selectFirst = categoryData.category != ItemCategory::avatar && !isRefresh;
  // Runs after SetPickerData, which gives it the rows, and before LoadGrid, which reads the
  // picker's buttons. A refresh passes false even outside the avatar category, so it does not
  // replace the player's selection with the first item.
  itemPicker_->GetShopButtonDatas(selectFirst);
  LoadGrid(!isRefresh);
}

void ShowItemShop::LoadGrid(bool regenerateCells) {
  // host_ and itemPicker_ are used unchecked here; ShowItemBySubtype, the caller, has tested both.
  if (!host_->startInfiniteLoop.loopScrollRect()) return;  // a screen without a grid keeps only the records
  // A copy, because the grid takes the list by move while the picker must keep its own for
  // ShownItems.
  std::vector<UsableItemButtonDataPtr> buttons = itemPicker_->usableItemDatas;
  if (regenerateCells) {
    host_->startInfiniteLoop.InitOwnOrItemButton(std::move(buttons));
  } else {
    host_->startInfiniteLoop.RefreshData(std::move(buttons), true);
  }
}

lv::engine::Transform* ShowItemShop::ContentTransform() const {
  lv::engine::ui::LoopScrollRect* grid = host_ != nullptr ? host_->startInfiniteLoop.loopScrollRect() : nullptr;
  return grid != nullptr ? grid->content() : nullptr;
}

// Passes the host's own current category back in, so ShowItemBySubtype sees no change of subtype
// and the selection and tries survive.
void ShowItemShop::RefreshShowItemByCurrentCategoryData() { ShowItemBySubtype(CurrentCategoryData(), true); }

void ShowItemShop::OnSelectItem(const UsableItemButtonDataPtr& data) {
  if (data == nullptr) return;
  const bool avatar = data->CategoryData && data->CategoryData->category == ItemCategory::avatar;
  if (avatar && isEquipAvatarPart_) {
    // A tap tries the item on, a second tap takes it off.
    const ItemSubtype subtype = data->CategoryData->subtype;
    auto worn = tried_.find(subtype);
    // Master ids are compared because the stored id may have been given a colour by ColouredLook
    // or SetTriedColor and then differs from the id on the button. Comparing the ids as they are
    // would take the second tap for a new try.
    if (worn != tried_.end() && ItemUtils::ItemIdToMasterId(worn->second) == ItemUtils::ItemIdToMasterId(data->ItemId)) {
      tried_.erase(worn);
      // The same part again comes off the figure too, the player's own put back.
      if (previewAvatar_ != nullptr) previewAvatar_->GetIsEquipAndEquipItemByItemId(data->ItemId, *data->CategoryData, true);
      selectedItemId_.clear();
      if (auto* owned = showOwnCount.Get()) owned->Clear();
      RefreshPalette();
      if (onDeSelectItem_) onDeSelectItem_(data);
      // Leaves before the selection below, so an item taken off ends up unselected.
      return;
    }
    // One try per subtype: another part of the same subtype replaces the earlier one, while parts
    // of other subtypes stay on. Appearance shops store the id with a colour, which the palette
    // then marks as chosen.
    tried_[subtype] = ShopExtension::IsAppearance(shopType_) ? ColouredLook(data->ItemId, subtype) : data->ItemId;
    if (previewAvatar_ != nullptr) previewAvatar_->GetIsEquipAndEquipItemByItemId(data->ItemId, *data->CategoryData, true);
    RefreshPalette();
  }
  // The id and the info are set before the action is called, so a panel that asks for
  // SelectedItemId from inside it gets the new item.
  selectedItemId_ = data->ItemId;
  ShowItemInfo(*data);
  if (onSelectItem_) onSelectItem_(data);
}

void ShowItemShop::SetInfo(ShopItemInfo* info) {
  shopInfo_ = info;
  if (info == nullptr) return;
  // The three references now point at the block's own widgets, so code that writes to priceText or
  // showOwnCount reaches the block too. With null the earlier widgets are kept.
  itemNameText = info->itemName;
  priceText = info->priceText;
  showOwnCount = info->showOwnCount;
}

void ShowItemShop::ShowItemInfo(const UsableItemButtonData& data) {
  if (shopInfo_ != nullptr) {
    // The block shows the price in this shop.
    const std::shared_ptr<const RawItemData> raw =
        data.RawItemData ? data.RawItemData
                         : StoreTown::Database().ItemDataContainer().GetItemDataByItemId(data.ItemId);
    shopInfo_->ShowItemInfo(raw.get(), shopType_, shopData_ != nullptr ? shopData_->ShopId() : std::string(), false,
                            nullptr);
    // The auction's price is its own, shown by the auction panel.
    if (shopType_ == ShopType::AuctionShop) {
      // Has to follow the block's ShowItemInfo, which would otherwise write its price over the
      // blank.
      if (auto* price = priceText.Get()) price->SetText("");
    }
    return;
  }
  if (auto* name = itemNameText.Get()) name->SetText(LocalizationSystem::GetItemName(data.ItemId));
  if (auto* owned = showOwnCount.Get()) owned->ShowOwnItemCountByItemId(data.ItemId);
  // The auction's price is its own, shown by the auction panel.
  if (shopType_ == ShopType::AuctionShop) return;
  // The price call reports the currency through this variable. If it is still currency00
  // afterwards, the item has no price to show and the text is blank; with currency01 and a unit
  // price of 120 it reads "120" and the currency's name.
  CurrencyType currency = CurrencyType::currency00;
  const std::string shopId = shopData_ != nullptr ? shopData_->ShopId() : std::string();
  const std::int64_t unit = EffectValue::GetFinalPriceDiscountApplied(shopId, data.ItemId, currency);
  if (auto* price = priceText.Get()) {
    price->SetText(currency == CurrencyType::currency00
                       ? std::string()
                       : std::to_string(unit) + " " + LocalizationSystem::GetText(Wallet::CurrencyName(currency)));
  }
}

void ShowItemShop::ClearItemInfo() {
  if (shopInfo_ != nullptr) {
    shopInfo_->ClearItemInfo();
    return;
  }
  if (auto* name = itemNameText.Get()) name->SetText("");
  if (auto* price = priceText.Get()) price->SetText("");
}

void ShowItemShop::RefreshOwnCount() {
  if (selectedItemId_.empty()) return;
  if (shopInfo_ != nullptr) {
    shopInfo_->RefreshOwnItemText(selectedItemId_);
    return;
  }
  if (auto* owned = showOwnCount.Get()) owned->ShowOwnItemCountByItemId(selectedItemId_);
}

void ShowItemShop::ClearTries() {
  // The figure wears the player's own look again.
  if (previewAvatar_ != nullptr && !tried_.empty()) previewAvatar_->Clear(CurrentCategoryData());
  tried_.clear();
  RefreshPalette();
}

std::vector<std::string> ShowItemShop::PaletteOf(const std::string& itemId, ItemSubtype subtype) {
  std::vector<std::string> codes;
  const std::shared_ptr<const RawItemData> raw =
      StoreTown::Database().ItemDataContainer().GetItemDataByItemId(ItemUtils::ConvertToNewItemId(itemId));
  // The first value of the item's function names its palette. An item that is not found gives an
  // empty name instead of a null access.
  const std::string palette = raw != nullptr ? raw->masterItem.ItemFunction().GetValue(0) : std::string();
  const auto* entries =
      StoreTown::Database().PlayerDataContainer().GetColorPalettetDatasByItemType(palette, ItemType::appearance);
  if (entries == nullptr) return codes;
  for (const auto& entry : *entries) {
    // Entries of other subtypes, entries without a code and repeats are skipped. Codes A, B, A of
    // the right subtype give A, B, so the order of first appearance is the order of the swatches.
    if (entry != nullptr && entry->subtype == subtype && !entry->code.empty() &&
        std::find(codes.begin(), codes.end(), entry->code) == codes.end()) {
      codes.push_back(entry->code);
    }
  }
  return codes;
}

std::string ShowItemShop::ColouredLook(const std::string& itemId, ItemSubtype subtype) const {
  const std::string own = ColorOfKey(itemId);
  // An id that already names a colour is kept as it is, even if the palette lacks that colour.
  if (!own.empty()) return itemId;
  const std::vector<std::string> palette = PaletteOf(itemId, subtype);
  if (palette.empty()) return itemId;  // a part that comes in no colour
  // The colour of the part worn now when the palette has it, else the palette's first.
  std::string colour = palette.front();
  if (PlayerData::AvatarData) {
    if (const std::string* worn = PlayerData::AvatarData->appearances.Find(subtype)) {
      const std::string wornColour = ColorOfKey(*worn);
      // With a palette of A, B, C and a worn part in B the look gets B; with a worn part in D, or
      // no part worn in this subtype, it stays at A.
      if (std::find(palette.begin(), palette.end(), wornColour) != palette.end()) colour = wornColour;
    }
  }
  return ItemUtils::ConvertToNewItemId(itemId, colour);
}

// Recolours a part that is already being tried on and never starts a try. A swatch press ends up
// here.
bool ShowItemShop::SetTriedColor(ItemSubtype subtype, const std::string& colorCode) {
  const auto tried = tried_.find(subtype);
  if (tried == tried_.end()) return false;
  const std::vector<std::string> palette = PaletteOf(tried->second, subtype);
  if (std::find(palette.begin(), palette.end(), colorCode) == palette.end()) {
    lv::engine::Debug::LogWarning("The colour " + colorCode + " is not in the palette of " + tried->second);
    return false;
  }
  // The new id is written into the map entry itself. colorCode may refer to a field of the pressed
  // swatch, so it is used up before RefreshPalette, which can destroy swatches.
  tried->second = ItemUtils::ConvertToNewItemId(tried->second, colorCode);
  RefreshPalette();
  return true;
}

void ShowItemShop::RefreshPalette() {
  // The palette follows the part tried on in the subtype shown, in the shops that sell colours.
  shownPalette_.clear();
  std::string current;
  // The gacha appearance shop is left out on purpose of this test, so its tries never bring up a
  // palette.
  if (ShopExtension::IsAppearance(shopType_) && shopType_ != ShopType::GachaAppearanceShop) {
    const auto tried = tried_.find(CurrentCategoryData().subtype);
    if (tried != tried_.end()) {
      shownPalette_ = PaletteOf(tried->second, tried->first);
      current = ColorOfKey(tried->second);
    }
  }
  lv::engine::GameObject* palette = paletteObject.Get();
  if (palette == nullptr) {
    // Without a palette object the colours above are still worked out, so ShownPalette answers
    // correctly; there are just no swatches.
    swatches_.clear();
    return;
  }
  // The sizes are compared first because std::equal takes its length from swatches_ and would read
  // past the end of a shorter shownPalette_. A swatch whose object has gone also counts as a
  // difference and forces a rebuild. When the colours are the same, only the mark moves, so a
  // press that recolours within one palette does not destroy the button being pressed.
  const bool same = swatches_.size() == shownPalette_.size() &&
                    std::equal(swatches_.begin(), swatches_.end(), shownPalette_.begin(), [](const auto& swatch, const std::string& code) {
                      return swatch.Get() != nullptr && swatch->ColorCode == code;
                    });
  if (!same) {
    for (const auto& swatch : swatches_) {
      if (swatch.Get() != nullptr) lv::engine::Object::Destroy(swatch->gameObject());
    }
    swatches_.clear();
    for (const std::string& code : shownPalette_) {
      lv::engine::ui::Button* button = setting_page::MakeButton("Swatch " + code, palette->transform());
      auto* swatch = button->gameObject()->AddComponent<ColorPaletteButton>();
      swatch->button = button;
      swatch->colorImage = button->gameObject()->GetComponent<lv::engine::ui::Image>();
      lv::engine::GameObject* ring = setting_page::MakePage("Ring", button->transform());
      ring->SetActive(true);
      swatch->roundColorImage = ring->AddComponent<lv::engine::ui::Image>();
      // A swatch recolours the part tried on in the subtype shown when it is pressed.
      swatch->InitButton(current, code, [this](ColorPaletteButton* chosen) {
        if (chosen != nullptr) SetTriedColor(CurrentCategoryData().subtype, chosen->ColorCode);
      });
      swatches_.emplace_back(swatch);
    }
  } else {
    // The swatches are used without a null test because the comparison above has just found each
    // of them alive.
    for (const auto& swatch : swatches_) {
      if (swatch->ColorCode == current) {
        swatch->UpdateSelect();
      } else {
        swatch->UpdateDeselect();
      }
    }
  }
  palette->SetActive(!shownPalette_.empty());
}

void ShowItemShop::BuildInfo(lv::engine::Transform* at) {
  lv::engine::GameObject* info = setting_page::MakePage("ShopListInfo", at);
  info->SetActive(true);
  // SetInfo must come before this: with a block the three references already point at its widgets,
  // and making new ones here would cut them off from it.
  if (shopInfo_ == nullptr) {
    itemNameText = setting_page::MakeText("Name", info->transform());
    priceText = setting_page::MakeText("Price", info->transform());
    auto* owned = info->AddComponent<ShowOwnCount>();
    owned->ownCountText = setting_page::MakeText("OwnCount", info->transform());
    showOwnCount = owned;
  }
  auctionRemainText = setting_page::MakeText("Remain", info->transform());
  lv::engine::GameObject* palette = setting_page::MakePage("ColorPalette", at);
  // Hidden until RefreshPalette finds colours to offer.
  palette->SetActive(false);
  paletteObject = palette;
}

}  // namespace Lumaville
