/*
 * Shows the furniture the club holds, one subtype at a time, and lets members discard it or buy
 * more places. ReadClubItems takes the list from the club's inventory, and ShowItemBySubtype
 * filters it for the grid and counts it for the capacity text. Discarding and buying run as
 * coroutines that send a request under an overlay and notify the player on success. Both check a
 * lifetime token before they touch their object again, since it may be gone when the reply
 * arrives. A discard ends by reading the inventory again and forcing the current subtype to
 * redraw.
 */
#include "social/club/club_warehouse.hpp"

#include <algorithm>
#include <utility>

#include "core/config.hpp"
#include "data/item/category_data.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_instance.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "player/club_records.hpp"
#include "player/inventory.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "social/club/club_data.hpp"
#include "social/club/club_manager.hpp"
#include "social/club/club_shop.hpp"
#include "social/club/club_town.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/popups/value_popups.hpp"
#include "ui/widgets/button_binding.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

ClubData<ClubInfo>& WarehouseClub() { return ClubTown::Clubs().PlayerClub(); }

}  // namespace

// ---- discarding

void ClubDiscard::SetActiveDiscardButton(bool canDiscard) {
  if (lv::engine::ui::Button* button = discardItemButton.Get()) button->gameObject()->SetActive(canDiscard);
}

// The amount and the id are copied into the tap handler, so it offers the count held at the time
// of the selection, and each new selection has to bind again.
void ClubDiscard::SetDiscardButton(std::int32_t amount, const std::string& itemId) {
  SetActiveDiscardButton(CanDiscard);
  if (!CanDiscard) return;
  if (lv::engine::ui::Button* button = discardItemButton.Get()) {
    BindOnlyClick(button, [this, amount, itemId] { OnClickDiscardItem(amount, itemId); });
  }
}

void ClubDiscard::OnClickDiscardItem(std::int32_t maxValue, const std::string& itemId) {
  SceneNavigator* navigator = ClubTown::Navigator();
  // OnSelectItem passes 0 for an item without an instance, and then no popup opens.
  if (navigator == nullptr || maxValue <= 0) return;
  UISlideValuePopupData data;
  data.title = LocalizationSystem::GetText("discard");
  data.maxValue = maxValue;
  data.headText = LocalizationSystem::GetTextFormat("popup_slide_discard", LocalizationSystem::GetItemName(itemId));
  data.price = 1;
  data.confirm = LocalizationSystem::GetText("ok");
  data.cancel = LocalizationSystem::GetText("cancel");
  // The token is taken while the object exists, because the popup can still be open after the
  // module has gone.
  const lv::core::LifetimeToken alive = AliveToken();
  data.onConfirm = [this, alive, itemId](std::int32_t amount) {
    // The token is checked when the player confirms and handed on to be checked again after the
    // request. The popup's callback cannot wait, so the task is started and left to run.
    if (alive) OnConfirmDiscard(alive, this, itemId, amount).Forget();
  };
  navigator->ShowSlideValuePopup(std::move(data));
}

namespace {

// The id is taken by value so that the coroutine owns it while suspended; a reference could
// outlive the caller's string.
lv::engine::Task<bool> SendDiscard(std::string itemId, std::int32_t amount) {
  const bool done = co_await ClubManager::RequestDiscardClubItem(std::move(itemId), amount);
  co_return done;
}

}  // namespace

// Static, with the object passed as a plain pointer, so that nothing is read through it after the
// wait unless the token still holds. The result tells whether the discard went through, even if
// the module has gone by then.
lv::engine::Task<bool> ClubDiscard::OnConfirmDiscard(lv::core::LifetimeToken alive, ClubDiscard* discard, std::string itemId,
                                                     std::int32_t amount) {
  std::function<lv::engine::Task<bool>()> request = [itemId, amount] { return SendDiscard(itemId, amount); };
  const bool done = co_await ClubManager::ExecuteWithAlphaOverlay(std::move(request));
  if (!done) co_return false;
  // The notification does not use the discard object, so it is shown before the token is tested
  // and appears even when the panel is closed.
  NavigatorState::ShowNotification(LocalizationSystem::GetText("discard_suc"), true);
  if (alive && discard->onDiscard) discard->onDiscard();
  co_return true;
}

// ---- capacity

std::int32_t ClubWarehouseCap::StartBagCap() const { return Config::ClubDefaultBagLimit(); }

// Read from the club's info at each call and not stored, so the figure follows that info; without
// info the bonus is 0.
std::int32_t ClubWarehouseCap::BagCapBonus() const {
  const std::shared_ptr<ClubInfo>& info = WarehouseClub().ClubInfo;
  return info ? info->itemCapacityBonus : 0;
}

std::int32_t ClubWarehouseCap::Cost() const { return Config::ClubBagIncreaseCost(); }
std::int32_t ClubWarehouseCap::BonusLimit() const { return Config::ClubBagBonusLimit(); }

namespace {

lv::engine::Task<bool> SendBuyPlaces(std::int32_t amount) {
  const bool done = co_await ClubManager::RequestBuyBagCap(amount);
  co_return done;
}

}  // namespace

lv::engine::Task<void> ClubWarehouseCap::OnConfirmAddCap(std::int32_t amount) {
  WalletData price;
  // The amount is widened to 64 bits before the multiplication, so a large product is not cut to
  // 32 bits. For example, 3 places at a cost of 20 each ask for 60.
  price[Wallet::MoonCurrency] = static_cast<std::int64_t>(amount) * Cost();
  // The wallet is checked before the overlay and the request, so a shortfall sends nothing.
  if (!PlayerHub::Wallet().IsEnoughWallet(price, true)) co_return;
  const lv::core::LifetimeToken alive = AliveToken();
  std::function<lv::engine::Task<bool>()> request = [amount] { return SendBuyPlaces(amount); };
  const bool bought = co_await ClubManager::ExecuteWithAlphaOverlay(std::move(request));
  if (!bought) co_return;
  NavigatorState::ShowNotification(LocalizationSystem::GetText("noti_buy_suc"), true);
  // Buying places leaves the number of items as it was, so the last count is passed again just to
  // redraw the text with the new capacity.
  if (alive) UpdateAmountItem(currentShowItemCount);
}

// ---- the warehouse

void ClubWarehouse::Build(lv::engine::Transform* parent) {
  BuildClubItemGrid(*this, parent, "ClubWarehouse");
  lv::engine::Transform* root = panelObject.Get()->transform();
  itemInfo.Build(root);
  lv::engine::ui::Text* label = nullptr;
  clubDiscard.discardItemButton = PopupParts::PushButton("DiscardButton", root, &label, {220, 80});
  label->SetText(LocalizationSystem::GetText("discard"));
  // Hidden until an item is selected, and then shown only if CanDiscard is set.
  clubDiscard.discardItemButton->gameObject()->SetActive(false);
  clubWarehourseCap.addCapButton = PopupParts::PushButton("AddCapButton", root, &label, {80, 80});
  label->SetText("+");
  clubWarehourseCap.amountItemText = PopupParts::Label("Capacity", root, {220, 60});
}

void ClubWarehouse::ReadClubItems() {
  // Cleared before the inventory is tested, so a club without one ends with no items and not with
  // those of the last read.
  itemDictionaryDict.clear();
  const std::shared_ptr<ClubInventory>& inventory = WarehouseClub().Inventory;
  if (inventory == nullptr) return;
  itemDictionaryDict[ItemCategory::furniture] = inventory->GetItemInstanceListByItemCategory(ItemCategory::furniture);
}

void ClubWarehouse::Init() {
  BaseShowItem::Init();
  DeSelectCurrentItem();
  // Asked again at each opening, since a member's rights can change in between, and before any
  // selection, because SetDiscardButton relies on the result.
  clubDiscard.CanDiscard = ClubTown::Clubs().CheckPermission(ClubActivityAction::kick);
  if (!IsInit) {
    IsInit = true;
    SetupScroll();
    ReadClubItems();
    uiData.clear();
    // Only the furniture category, with every furniture subtype the club holds.
    for (const auto& instance : itemDictionaryDict[ItemCategory::furniture]) {
      const CategoryData* category = instance ? instance->CategoryData() : nullptr;
      if (category == nullptr) continue;
      // The index operators create the category and type entries on first use, and the search
      // below keeps each subtype once. Items of subtypes A, B, A give the tabs A, B, in the order
      // in which they are first met.
      std::vector<ItemSubtype>& subtypes = uiData[category->category][category->type];
      if (std::find(subtypes.begin(), subtypes.end(), category->subtype) == subtypes.end()) subtypes.push_back(category->subtype);
    }
    clubWarehourseCap.Init();
    clubDiscard.onDiscard = [this] { OnDiscardSuccess(); };
    CreateNewSubtypeButtonsByCategoryAndSelectFirst(ItemCategory::furniture);
  } else {
    ShowFirstSubtypeItemButtons();
  }
  // A club without furniture shows its empty grid and its capacity all the same.
  if (CurrentSubtypeButtonList().empty()) {
    // The capacity is otherwise updated by ShowItemBySubtype, which no tab can call here, so it is
    // done directly.
    clubWarehourseCap.UpdateAmountItem(CountedItems());
    ClearItemAndShowNoItem();
    clubDiscard.SetActiveDiscardButton(false);
    shownItems_.clear();
  }
}

// Counts instances, not pieces: one instance with an amount of 40 takes one place. The lookup uses
// find because this method is const and must not add an entry.
std::int32_t ClubWarehouse::CountedItems() const {
  const auto found = itemDictionaryDict.find(ItemCategory::furniture);
  return found == itemDictionaryDict.end() ? 0 : static_cast<std::int32_t>(found->second.size());
}

ItemInstanceList ClubWarehouse::GetItemDictionaryBySubtype(ItemCategory categoryItem, ItemSubtype subType, bool& isExist,
                                                           const std::string& selectedItemId) const {
  isExist = false;
  ItemInstanceList list;
  const auto found = itemDictionaryDict.find(categoryItem);
  if (found == itemDictionaryDict.end()) return list;
  for (const auto& instance : found->second) {
    const CategoryData* category = instance ? instance->CategoryData() : nullptr;
    if (category == nullptr || category->subtype != subType) continue;
    // An empty id means that nothing is selected, so it is not compared and isExist stays false.
    if (!selectedItemId.empty() && instance->ItemId == selectedItemId) isExist = true;
    list.push_back(instance);
  }
  return list;
}

void ClubWarehouse::ShowItemBySubtype(const CategoryData& categoryData) {
  // isDataUpdate lets a redraw of the same subtype through, which a discard needs because its
  // subtype is the one already on display.
  if (CurrentShowCategoryData().subtype == categoryData.subtype && CurrentShowCategoryData().category == categoryData.category &&
      !isDataUpdate) {
    return;
  }
  UpdateSubtype(categoryData);
  itemInfo.ClearItemInfo();
  bool isExist = false;
  // The selected id is copied before SetPickerData gives the picker new data.
  const std::string selected = itemPicker.CurrentSelectItemId();
  shownItems_ = GetItemDictionaryBySubtype(categoryData.category, categoryData.subtype, isExist, selected);
  // The count covers the whole furniture category, so it does not change from tab to tab.
  clubWarehourseCap.UpdateAmountItem(CountedItems());
  if (shownItems_.empty()) {
    ClearItemAndShowNoItem();
    clubDiscard.SetActiveDiscardButton(false);
  } else {
    HideNoItem();
    ItemInstancePickerData data;
    data.ItemInstanceList = shownItems_;
    data.CategoryData = categoryData;
    data.OnItemSelect = [this](const UsableItemButtonDataPtr& item) { OnSelectItem(item); };
    // If the selected item is still listed, the picker is told to keep it; otherwise it gets an
    // empty id and the discard button is hidden below.
    data.IsUpdateSelect = isExist;
    data.currentSelectItemId = isExist ? selected : std::string();
    itemPicker.SetPickerData(data);
    verticalScrollController.SetAndFillScrollByData(itemPicker.GetButtonData(false));
    if (!isExist) clubDiscard.SetActiveDiscardButton(false);
  }
  // Lowered only after the redraw, so that one change of data forces one rebuild.
  isDataUpdate = false;
}

void ClubWarehouse::OnSelectItem(const UsableItemButtonDataPtr& itemData) {
  if (itemData == nullptr) return;
  itemInfo.ShowItemInfo(itemData->RawItemData.get(), false);
  const std::int32_t amount = itemData->ItemInstance ? itemData->ItemInstance->amount : 0;
  clubDiscard.SetDiscardButton(amount, itemData->ItemId);
  // Read before the picker's own OnSelectItem records the new item, or the former cell could not
  // be found and deselected. Unlike the shop, this module leaves the selected id to the picker.
  const std::string previous = itemPicker.CurrentSelectItemId();
  if (!previous.empty() && previous != itemData->ItemId) itemPicker.DeselectCurrentShowItem(previous, verticalScrollController.Content());
  itemPicker.OnSelectItem(itemData);
}

void ClubWarehouse::DeSelectCurrentItem() {
  const std::string selected = itemPicker.CurrentSelectItemId();
  if (!selected.empty()) itemPicker.DeselectCurrentShowItem(selected, verticalScrollController.Content());
  itemPicker.DeselectData(selected);
  itemInfo.ClearItemInfo();
}

// The order matters: the fresh list has to be in place and the flag raised before the display is
// asked for, or it would show old items or return early.
void ClubWarehouse::OnDiscardSuccess() {
  ReadClubItems();
  isDataUpdate = true;
  ShowItemBySubtype(CurrentShowCategoryData());
}

}  // namespace Lumaville
