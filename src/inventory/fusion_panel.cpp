/*
 * Lets the player place owned costumes of a minimum tier in slots and trade a full set for one
 * prize. WhenOpen copies the qualifying inventory entries into itemFusionDict; a tap on a tile
 * moves one unit from its copy to a slot, and a tap on a filled slot gives it back. Filling the
 * last slot draws a pool, which sets the card and the price; the fusion button then asks, checks
 * the wallet and sends the slots' item ids. From the send until the banner ends, the request is
 * refused or the panel closes, fusing_ blocks further placing and removing.
 */
#include "inventory/fusion_panel.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "content/reward_view.hpp"
#include "inventory/inventory_town.hpp"
#include "ui/items/usable_item_button.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/widgets/menu_button.hpp"
#include "ui/widgets/button_binding.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "ui/items/item_tile.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/image.hpp"
#include "services/content/content_system.hpp"
#include "content/sprite_loader.hpp"
#include "core/config.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "core/time_utils.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/item_instance.hpp"
#include "data/records/avatar_data.hpp"
#include "data/sfx_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/transform.hpp"
#include "engine/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/chat_records.hpp"
#include "net/realtime/network_service.hpp"
#include "player/inventory.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "player/wallet.hpp"
#include "store/show_currency.hpp"
#include "ui/navigation/node.hpp"
#include "ui/effects/particle_factory.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/panel_layout.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/popup_manager.hpp"

namespace Lumaville {

namespace {
namespace fusion_panel {

// Plays nothing when there is no sound manager.
void PlaySfx(SfxEnum sfx) {
  if (SoundManager* sound = InventoryTown::Sound()) sound->PlayOneShotSFX(SfxData::GetSfxName(sfx));
}

}  // namespace fusion_panel
}  // namespace

// ---- FusionSlot

void FusionSlot::Initialize(std::function<void(const std::string&)> onClick) {
  // Runs at each opening through FusionHandler::Initialize, so the old listeners go first;
  // otherwise one tap would give back a unit once per opening.
  OnClick = std::move(onClick);
  shownTier = -1;
  if (auto* tap = button.Get()) {
    tap->onClick.RemoveAllListeners();
    tap->onClick.AddListener([this] { OnSlotClick(); });
  }
}

void FusionSlot::OnSlotClick() {
  // IsHeld is set by the handler and is true while a fusion runs: the ids already sent must stay
  // in their slots.
  if (IsHeld && IsHeld()) return;
  // The callback needs the id that ClearSlot erases, so it runs first.
  if (OnClick) OnClick(currentItemId);
  ClearSlot();
}

// The plus mark shows while the slot is empty; ClearSlot brings it back.
void FusionSlot::SetItemImage(const std::string& itemId, const std::function<void()>& onFinish) {
  CraftSlot::SetItemImage(itemId, onFinish);
  if (auto* plus = plusImage.Get()) plus->SetActive(false);
}

// Empties the slot's face and state alone. The unit is not returned to the list here:
// CallbackSlotClick does that for a tap, and after a successful fusion the units are spent.
void FusionSlot::ClearSlot() {
  CraftSlot::ClearSlot();
  if (auto* plus = plusImage.Get()) plus->SetActive(true);
  currentItemId.clear();
  SetIsEmpty(true);
  shownTier = -1;
}

// ---- FusionHandler

void FusionHandler::Initialize(FusionPanel* panel) {
  // Set before anything else, because HideImagePool below clears the price text through panel_.
  panel_ = panel;
  // The pool table is read again at each opening.
  pools_ = FusionPoolLookup(InventoryTown::Database().FusionDataContainer().FusionPools());
  for (FusionSlot& slot : fusionSlots) {
    slot.Initialize([this](const std::string& itemId) { CallbackSlotClick(itemId); });
    slot.IsHeld = [this] { return panel_ != nullptr && panel_->fusing_; };
    slot.ClearSlot();
  }
  categoryData.reset();
  currentDragItemId.clear();
  tierItems.clear();
  itemSlots.clear();
  tmpItemInstance.clear();
  currentIndex = 0;
  PoolName.clear();
  HideImagePool();
}

// One id per slot in slot order, with an empty string for an empty slot; SendConfirmFusion calls
// it after checking that the set is full.
std::vector<std::string> FusionHandler::SlotItemIds() const {
  std::vector<std::string> ids;
  for (const FusionSlot& slot : fusionSlots) ids.push_back(slot.currentItemId);
  return ids;
}

// Fills the first empty slot, so a slot freed in the middle is used again before later ones. With
// slots 0 to 3 filled and slot 1 then cleared, the next costume lands in slot 1.
void FusionHandler::SetSlotToIndex(const std::string& itemId, std::int32_t tier) {
  for (FusionSlot& slot : fusionSlots) {
    if (!slot.IsEmpty()) continue;
    slot.currentItemId = itemId;
    slot.SetItemImage(itemId, nullptr);
    slot.SetGraphicTier(tier);
    slot.SetIsEmpty(false);
    ++currentIndex;
    break;
  }
  // The placement that completes the set draws the pool. Taking a unit out lowers currentIndex, so
  // filling the gap reaches this count again and makes a new draw.
  if (currentIndex == MaxFusionSlot) {
    TotalFusionPoint = CalculatorTierItemsToFusionPoint();
    SetFusionPool();
  }
}

// Each tier counts one more than its number, so a tier 0 costume still adds a point: tiers 2, 2,
// 2, 3, 3, 3 give 3 * 3 + 3 * 4 = 21.
std::int32_t FusionHandler::CalculatorTierItemsToFusionPoint() const {
  std::int32_t point = 0;
  for (std::int32_t tier : tierItems) point += tier + 1;
  return point;
}

void FusionHandler::SetFusionPool() {
  // The draw depends on the client's current hour and the configured modifier, not on the costumes
  // placed. PoolName stays set after the card is hidden, as the price, the confirmation and the
  // analytics event read it later.
  PoolName = pools_.DetermineFusionPool(TimeUtils::ClientNow().Hour(), Config::FusionMod());
  if (auto* card = imagePool.Get()) {
    card->SetText(std::string(IconName) + PoolName);
    card->gameObject()->SetActive(true);
  }
  // Needs the card active and its text set, which the block above does.
  ShowAnimation();
  // The charge effect under the card's grandparent.
  lv::engine::Transform* cardParent = imagePool ? imagePool->transform()->parent() : nullptr;
  lv::engine::Transform* holder = cardParent && cardParent->parent() ? cardParent->parent() : cardParent;
  // An effect still held is kept, so a second draw adds none; HideImagePool gives it back to the
  // factory.
  if (holder != nullptr && !chargeEffect_) {
    chargeEffect_ = ParticleFactory::GenerateParticle(std::string(FusionParticleName), holder, true);
  }
  isShowParticle = true;
  fusion_panel::PlaySfx(SfxEnum::cardFlip);
  if (panel_ != nullptr) {
    if (auto* price = panel_->priceText.Get()) {
      // Amount, then the pool's currency id: a pool priced 300 in currency00 reads "300
      // currency00".
      price->SetText(std::to_string(pools_.GetPricePool(PoolName)) + " " + pools_.GetCurrencyPool(PoolName));
    }
  }
}

// Plays the card's motion in three parts: it swells to 1.5 in half a second, makes one full turn
// that starts along with the swell, then pulses between 1.5 and 1.0 without end. The pulse lasts
// until StopCardMotion kills it.
void FusionHandler::ShowAnimation() {
  StopCardMotion();
  lv::engine::ui::Text* card = imagePool.Get();
  if (card == nullptr) return;
  lv::engine::Transform* at = card->transform();
  using lv::engine::Tweens;
  cardSwell_ = Tweens::Scale(at, 1.5f, 0.5f);
  cardSwell_->SetEase(lv::engine::Ease::InOutCubic);
  // The callbacks run on later frames, when the card may be destroyed, so each checks this
  // reference before touching it.
  const lv::engine::Ref<lv::engine::Transform> target(at);
  cardSwell_->OnStart([this, target] {
    if (!target) return;
    cardSpin_ = Tweens::Value(0.0f, -360.0f, 1.0f, [this, target](float degrees) {
      // The angle is kept in cardTurn_ as well as on the card; StopCardMotion sets it back to 0.
      cardTurn_ = degrees;
      if (target) target->SetLocalEulerAngles({0, 0, degrees});
    });
    cardSpin_->SetEase(lv::engine::Ease::Linear).SetTarget(target.Get());
    cardSpin_->OnComplete([this, target] {
      if (!target) return;
      cardBeat_ = Tweens::Scale(target.Get(), 1.0f, 1.0f);
      // Minus one loops forever, and Yoyo runs every second pass backwards, so the scale returns
      // to where the pulse began instead of jumping.
      cardBeat_->SetDelay(0.2f).SetEase(lv::engine::Ease::InElastic).SetLoops(-1, lv::engine::LoopType::Yoyo);
    });
  });
}

// True while any of the three motions is active; the endless pulse keeps it true until the card is
// hidden.
bool FusionHandler::IsCardMoving() const {
  for (const auto* tween : {&cardSwell_, &cardSpin_, &cardBeat_}) {
    if (*tween && (*tween)->IsActive()) return true;
  }
  return false;
}

// Kills the motions and drops their handles, so that ShowAnimation can start over without two
// tweens driving the same card.
void FusionHandler::StopCardMotion() {
  for (auto* tween : {&cardSwell_, &cardSpin_, &cardBeat_}) {
    if (*tween) (*tween)->Kill();
    tween->reset();
  }
  cardTurn_ = 0;
}

// Puts the card back to its undrawn state: no motion, text, effect or price. Initialize, a tap on
// a filled slot and the sending of a fusion all use it.
void FusionHandler::HideImagePool() {
  StopCardMotion();
  if (auto* card = imagePool.Get()) {
    card->SetText("");
    lv::engine::Transform* at = card->transform();
    // Scale zero is the start of the next swell, which makes the card grow in from nothing.
    at->SetLocalScale({0, 0, 0});
    at->SetLocalPosition({0, 0, 0});
    at->SetLocalRotation(lv::engine::Quaternion::identity());
    card->gameObject()->SetActive(false);
  }
  if (isShowParticle && chargeEffect_) ParticleFactory::ReturnParticle(chargeEffect_.Get());
  chargeEffect_ = nullptr;
  isShowParticle = false;
  if (panel_ != nullptr) {
    if (auto* price = panel_->priceText.Get()) price->SetText("");
  }
}

// Forgets the placed units without giving them back to the copies, which suits a fusion that
// succeeded. TotalFusionPoint and PoolName are left alone, since ShowNoticeMessage logs them
// afterwards.
void FusionHandler::ClearSlots() {
  for (FusionSlot& slot : fusionSlots) slot.ClearSlot();
  currentIndex = 0;
  itemSlots.clear();
  tierItems.clear();
}

// Moves one unit of the tapped costume into a slot. With 2 units held, the first tap leaves 1 in
// the copy and in itemSlots; the second leaves 0 and takes the copy out of the list into
// tmpItemInstance, from where CallbackSlotClick can bring it back.
void FusionHandler::SetDragCostumeItem(const UsableItemButtonData& data) {
  const std::shared_ptr<ItemInstance>& copy = data.ItemInstance;
  if (panel_ == nullptr || copy == nullptr) return;
  // Locked costumes are listed like the others and refused here, with a notice.
  if (copy->isLocked) {
    PopupManager::ShowMessageNotification(PopupMessageType::ItemLocked, true, false);
    return;
  }
  if (IsFull()) return;
  const std::string itemId = data.ItemId;
  currentDragItemId = itemId;
  if (data.RawItemData) categoryData = data.RawItemData->CategoryData();
  const std::int32_t tier = data.RawItemData ? data.RawItemData->masterItem.tier : 0;
  // itemSlots holds the units still free per item id; the first placement of an item takes the
  // count from its copy, later ones keep both in step.
  if (!itemSlots.contains(itemId)) itemSlots[itemId] = copy->amount;
  if (itemSlots[itemId] > 0) {
    // The last unit of the worn costume cannot be fused; with two units, one may go and the other
    // stays worn.
    if (data.IsEquip && copy->amount == 1) {
      NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("fusion_equiped"));
      return;
    }
    // The tier must be in the list before SetSlotToIndex, which adds up the points as soon as the
    // last slot fills.
    tierItems.push_back(tier);
    copy->amount -= 1;
    itemSlots[itemId] = copy->amount;
    SetSlotToIndex(itemId, tier);
  }
  if (itemSlots[itemId] < 1 && categoryData) {
    // Its tile leaves the grid until a unit comes back.
    ItemInstanceList& list = panel_->itemFusionDict[categoryData->category];
    const auto listed = std::find(list.begin(), list.end(), copy);
    if (listed != list.end()) {
      tmpItemInstance[itemId] = copy;
      list.erase(listed);
    }
  }
  if (categoryData) panel_->RefreshItemScroll(*categoryData);
}

// Undoes one placement: the tier, the count and the unit go back, and the drawn card is hidden
// because the set is no longer full. The slot clears itself after this returns.
void FusionHandler::CallbackSlotClick(const std::string& itemId) {
  if (itemId.empty() || panel_ == nullptr || !categoryData) return;
  const auto list = panel_->itemFusionDict.find(categoryData->category);
  if (list == panel_->itemFusionDict.end()) return;
  std::shared_ptr<const RawItemData> raw = InventoryTown::Database().ItemDataContainer().GetItemDataByItemId(itemId);
  const std::int32_t tier = raw ? raw->masterItem.tier : 0;
  // Erases a single entry of that tier, as other slots may hold the same one; which entry goes
  // does not matter, since the list is just summed.
  if (const auto first = std::find(tierItems.begin(), tierItems.end(), tier); first != tierItems.end()) tierItems.erase(first);
  if (currentIndex > 0) --currentIndex;
  UpdateItemInstanceAndSlots(itemId, list->second);
  HideImagePool();
}

// Gives one unit back to the item's copy. A copy whose units were all placed is no longer listed,
// so it is taken from tmpItemInstance and appended to the list first; with neither found, nothing
// changes.
void FusionHandler::UpdateItemInstanceAndSlots(const std::string& itemId, ItemInstanceList& list) {
  std::shared_ptr<ItemInstance> copy;
  for (const std::shared_ptr<ItemInstance>& listed : list) {
    if (listed && listed->ItemId == itemId) copy = listed;
  }
  if (copy == nullptr) {
    const auto moved = tmpItemInstance.find(itemId);
    if (moved == tmpItemInstance.end()) return;
    copy = moved->second;
    list.push_back(copy);
    tmpItemInstance.erase(moved);
  }
  // The free count and the copy's amount rise together, as they fell together on placement.
  if (const auto free = itemSlots.find(itemId); free != itemSlots.end()) {
    ++free->second;
    ++copy->amount;
  }
  if (const CategoryData* category = copy->CategoryData()) panel_->RefreshItemScroll(*category);
}

// ---- FusionPanel: opening and closing

FusionPanel::FusionPanel() : itemPicker(std::make_unique<BagItemPicker>()) {}

FusionPanel::~FusionPanel() = default;

// Looks for a panel between WhenOpen and WhenClose; one that exists but is not open does not
// count.
FusionPanel* FusionPanel::Current() {
  for (FusionPanel* panel : lv::engine::Object::FindObjectsOfType<FusionPanel>(false)) {
    if (panel->opened_) return panel;
  }
  return nullptr;
}

void FusionPanel::WhenOpen() {
  ShowItemNode::WhenOpen();
  opened_ = true;
  fusion_panel::PlaySfx(SfxEnum::openMenu);
  // The minimum tier has to be known before SetupBagItemDict filters by it.
  fusionItemTier_ = Config::FusionMinTier();
  SetupBagItemDict();
  SetupSortText();
  if (switchSortButton) BindOnlyClick(switchSortButton, [this] { SwitchSort(); });
  if (fusionBtn) BindOnlyClick(fusionBtn, [this] { FusionItems(); });
  fusionHandler.Initialize(this);
  if (Store::ShowCurrency* bar = showCurrency.Get()) bar->Init(Store::TopupMode::Close, nullptr);
  ShowCurrency();
  // Called directly at the end of opening: it builds the tab and subtype buttons from the list
  // made above.
  OnUiAnimationComplete();
}

void FusionPanel::OnUiAnimationComplete() {
  GenerateCategoryAndSubTypeButton();
  if (CurrentSubtypeButtonList().empty()) {
    // No costume of the fusion's tier: no tab to list, the grid says so and nothing can be fused.
    ShowNoItem();
    SetActiveFusionButton(false);
  }
  ShowItemNode::OnUiAnimationComplete();
}

void FusionPanel::WhenClose() {
  // Stops the prize steps first: CancelFusion ends the delays that SuccessfullyRewardAsync waits
  // on, and lowering fusing_ makes SendItemIdsToServerAsync leave when its answer arrives.
  craftingLoop_ = false;
  CancelFusion();
  if (fusing_) {
    // A fusion still waiting for its answer or its banner: its overlay goes with the panel.
    InventoryTown::Overlays().HideClearOverlay();
    fusing_ = false;
  }
  opened_ = false;
  ShowItemNode::WhenClose();
}

// Harmless to call with no fusion pending; the reset makes a second call do nothing.
void FusionPanel::CancelFusion() {
  if (cancelFusionSuccess_) {
    cancelFusionSuccess_->Cancel();
    cancelFusionSuccess_.reset();
  }
}

// Builds the panel's own list from the player's costumes. Placing lowers the amounts of these
// copies, not of the inventory, so closing the panel without fusing needs no undo.
void FusionPanel::SetupBagItemDict() {
  itemFusionDict.clear();
  ItemInstanceList copies;
  for (const std::shared_ptr<ItemInstance>& owned : PlayerData::Inventory.GetItemInstanceListByItemCategory(ItemCategory::avatar)) {
    if (!owned) continue;
    std::shared_ptr<const RawItemData> raw = owned->RawItemData();
    // Skips entries without master data, below the minimum tier or with no unit left. With a
    // minimum of 2, tiers 0 and 1 are left out and 2 is kept.
    if (!raw || raw->masterItem.tier < fusionItemTier_ || owned->amount < 1) continue;
    auto copy = std::make_shared<ItemInstance>(owned->ItemId);
    copy->rawItemData = raw;
    copy->amount = owned->amount;
    copy->isLocked = owned->isLocked;
    copy->isFavorite = owned->isFavorite;
    copies.push_back(std::move(copy));
  }
  itemFusionDict[ItemCategory::avatar] = std::move(copies);
}

void FusionPanel::SetupSortText() {
  if (sortText) sortText->SetText(LocalizationSystem::GetText("sort_" + std::string(SortItemByName(itemPicker->CurrentSort()))));
}

// Moves to the next sort order and updates the icon, the label and the grid. With no content
// system or no sprite found, the icon's name itself is set as the sprite.
void FusionPanel::SwitchSort() {
  itemPicker->SwitchCurrentSort();
  const std::string icon = std::string(SortIconName) + std::string(SortItemByName(itemPicker->CurrentSort()));
  if (sortImage) {
    const SpriteLoader::Sprite sprite =
        lv::services::content::ContentSystem::Current() != nullptr ? SpriteLoader::LoadUIIconAndMainSprite(icon) : nullptr;
    sortImage->SetSprite(sprite ? sprite->name() : icon);
  }
  SetupSortText();
  // An empty grid has nothing to reorder; the new order is still kept in the picker.
  if (!itemPicker->usableItemDatas.empty()) {
    itemPicker->RefreshData();
    LoadGrid(true);
  }
}

void FusionPanel::GenerateCategoryAndSubTypeButton() {
  // The bag's layout, with the costume subtypes it does not name taken from the listed ones.
  uiData = ItemMenuParts::LayoutWithHeldItems(itemFusionDict);
  CreateMenuButton();
  if (MenuButton* tab = ItemMenuParts::FindTab(MenuButtons(), startCategory)) ShowSubtypeMenuByMenuButton(tab);
}

// Makes the single costume tab once. A later opening finds it and leaves, so neither the tab nor
// its listener is doubled; startCategory is set before that check because the caller looks the tab
// up by it.
void FusionPanel::CreateMenuButton() {
  startCategory = ItemCategory::avatar;
  if (ItemMenuParts::FindTab(MenuButtons(), startCategory) != nullptr) return;
  MenuButton* tab = ItemMenuParts::MakeTab(menuButtonPrefab.Get(), menuButtonContainer.Get());
  if (tab == nullptr) return;
  tab->Init([this](MenuButton* pressed) { ShowSubtypeMenuByMenuButton(pressed); }, startCategory, false);
  AddMenuButton(startCategory, tab);
  tab->Hide();  // no category tabs show
}

// Pressing the tab of the category already shown changes nothing.
void FusionPanel::ShowSubtypeMenuByMenuButton(MenuButton* menuButton) {
  if (menuButton == nullptr || CurrentCategoryData().category == menuButton->Category()) return;
  UpdateMenuButton(menuButton);
  InitSubtypeButton(menuButton->Category(), [this](const CategoryData& data) { CallbackShowItemBySubtype(data); });
}

ItemInstanceList FusionPanel::GetItemDictionaryBySubtype(const ItemInstanceList& list, ItemSubtype subtype) {
  ItemInstanceList found;
  for (const std::shared_ptr<ItemInstance>& copy : list) {
    const CategoryData* category = copy ? copy->CategoryData() : nullptr;
    if (category != nullptr && category->subtype == subtype) found.push_back(copy);
  }
  return found;
}

// The costume worn in the subtype now shown, or an empty id when none is worn. It reads the
// current category, so that must be set before the call.
std::string FusionPanel::GetEquippedItemId() const {
  if (CurrentCategoryData().category != ItemCategory::avatar) return {};
  const std::shared_ptr<AvatarData>& avatar = PlayerData::PlayerInfo.AvatarData;
  if (!avatar) return {};
  const std::string* worn = avatar->costumes.Find(CurrentCategoryData().subtype);
  return worn ? *worn : std::string();
}

void FusionPanel::SetActiveFusionButton(bool shown) {
  if (fusionBtn) fusionBtn->gameObject()->SetActive(shown);
}

// Rebuilds the cells for a new list, or refreshes the existing ones when just the amounts or
// entries changed. The list is copied because the grid takes it over while the picker keeps its
// own.
void FusionPanel::LoadGrid(bool regenerateCells) {
  if (startInfiniteLoop.loopScrollRect() == nullptr) return;
  std::vector<UsableItemButtonDataPtr> buttons = itemPicker->usableItemDatas;
  if (regenerateCells) {
    startInfiniteLoop.Init(std::move(buttons));
  } else {
    startInfiniteLoop.RefreshData(std::move(buttons), true);
  }
}

// Shows one subtype's costumes. Choosing the subtype already shown is skipped, unless isUpdateData
// says that its contents changed, as after a prize; the flag is used up by the one call.
void FusionPanel::ShowItemBySubtype(const CategoryData& categoryData, bool regenerateCells) {
  const CategoryData& shown = CurrentCategoryData();
  if (shown.category == categoryData.category && shown.type == categoryData.type && shown.subtype == categoryData.subtype &&
      !isUpdateData) {
    return;
  }
  isUpdateData = false;
  // Must precede GetEquippedItemId below, which looks up the worn costume for the current subtype.
  SetCurrentCategoryData(categoryData);
  const auto copies = itemFusionDict.find(categoryData.category);
  const ItemInstanceList listed =
      copies == itemFusionDict.end() ? ItemInstanceList() : GetItemDictionaryBySubtype(copies->second, categoryData.subtype);
  if (listed.empty()) {
    ShowNoItem();
    itemPicker->ClearPickerData();
    itemPicker->ClearNodes();
    itemPicker->usableItemDatas.clear();
    SetActiveFusionButton(false);
    startInfiniteLoop.ClearCells();
  } else {
    HideNoItem();
    ItemInstancePickerData data;
    data.ItemInstanceList = listed;
    data.CategoryData = categoryData;
    data.OnItemSelect = [this](const UsableItemButtonDataPtr& d) { OnSelectItem(d); };
    data.EquipItemId = GetEquippedItemId();
    data.IsUpdateSelect = false;
    itemPicker->SetPickerData(data);
    itemPicker->GetButtonData(false);
    LoadGrid(regenerateCells);
    SetActiveFusionButton(true);
  }
  UpdateSubtypeButton(categoryData);
}

// Updates the grid after a unit was placed or returned. A subtype not on show needs nothing: its
// list is read again when its tab opens.
void FusionPanel::RefreshItemScroll(const CategoryData& categoryData) {
  if (categoryData.subtype != CurrentCategoryData().subtype) return;
  const auto copies = itemFusionDict.find(categoryData.category);
  const ItemInstanceList listed =
      copies == itemFusionDict.end() ? ItemInstanceList() : GetItemDictionaryBySubtype(copies->second, categoryData.subtype);
  // The last listed costume may just have gone into a slot, so the fusion button and the no-item
  // picture stay as they are; a full set can still be confirmed over an empty grid.
  if (listed.empty()) {
    itemPicker->ClearPickerData();
    itemPicker->usableItemDatas.clear();
    startInfiniteLoop.ClearCells();
    return;
  }
  // Drops the listed ids' selection before the picker makes their button data again.
  for (const std::shared_ptr<ItemInstance>& copy : listed) itemPicker->RemoveSelectData(copy->ItemId);
  itemPicker->UpdateItemInstanceData(listed);
  itemPicker->GetButtonData(false);
  LoadGrid(false);
}

// Null also for an owned costume whose units are all in slots, since its copy has left the list.
std::shared_ptr<ItemInstance> FusionPanel::FindCopy(const std::string& itemId) const {
  for (const auto& [category, copies] : itemFusionDict) {
    for (const std::shared_ptr<ItemInstance>& copy : copies) {
      if (copy && copy->ItemId == itemId) return copy;
    }
  }
  return nullptr;
}

// All copies sorted by item id, which gives the same order whatever order the inventory had.
// Entries must not be null, as the comparison reads them directly.
ItemInstanceList FusionPanel::Listed() const {
  ItemInstanceList listed;
  for (const auto& [category, copies] : itemFusionDict) listed.insert(listed.end(), copies.begin(), copies.end());
  std::stable_sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a->ItemId < b->ItemId; });
  return listed;
}

// Taps a costume's tile by item id, opening its subtype's tab first when another is shown. True
// means the tile was found and tapped, not that the costume was placed: a locked one still returns
// true.
bool FusionPanel::Tap(const std::string& itemId) {
  const std::shared_ptr<ItemInstance> copy = FindCopy(itemId);
  const CategoryData* category = copy ? copy->CategoryData() : nullptr;
  if (category == nullptr) return false;
  if (category->subtype != CurrentCategoryData().subtype) {
    for (const auto& ref : CurrentSubtypeButtonList()) {
      SubtypeMenuButton* tab = ref.Get();
      if (tab == nullptr || tab->CategoryData().subtype != category->subtype) continue;
      if (tab->button) tab->button->onClick.Invoke();
      break;
    }
  }
  for (const UsableItemButtonDataPtr& data : ShownItems()) {
    if (!data || data->ItemId != itemId || !data->OnSelect) continue;
    // Holds the tile's data through the call, because placing the costume refreshes the list that
    // this loop walks.
    const UsableItemButtonDataPtr tapped = data;
    tapped->OnSelect(tapped);
    return true;
  }
  return false;
}

// ---- placing

void FusionPanel::OnSelectItem(const UsableItemButtonDataPtr& data) {
  // While a fusion runs the slots are fixed, so taps are dropped.
  if (fusing_ || !data) return;
  fusionHandler.SetDragCostumeItem(*data);
  // Selection is not tracked here: the picker holds no other tile to deselect.
}

// ---- confirming and sending

void FusionPanel::FusionItems() {
  if (!fusionHandler.IsFull() || fusing_) return;
  AskConfirmFusion();
}

// Shows the pool's card name and, on a second line, the price with its currency. Nothing is
// charged or sent until the player confirms.
void FusionPanel::AskConfirmFusion() {
  const FusionPoolLookup& pools = fusionHandler.Pools();
  UIAlertPopupData popup;
  popup.title = LocalizationSystem::GetText("data_fusion");
  popup.message = LocalizationSystem::GetTextFormat("data_fusion_pool", LocalizationSystem::GetText("card_" + fusionHandler.PoolName)) +
                  "\n" + LocalizationSystem::GetText("charge") + " " + std::to_string(pools.GetPricePool(fusionHandler.PoolName)) +
                  " " + pools.GetCurrencyPool(fusionHandler.PoolName);
  popup.confirm = LocalizationSystem::GetText("ok");
  popup.cancel = LocalizationSystem::GetText("cancel");
  // The popup may outlast the panel, so the callback holds a reference it can test instead of a
  // plain pointer.
  lv::engine::Ref<FusionPanel> self(this);
  popup.OnConfirm = [self] {
    if (FusionPanel* panel = self.Get()) panel->SendConfirmFusion();
  };
  popup.OnCancel = [] { NavigatorState::HideAlertPopup(); };
  NavigatorState::ShowAlertPopup(std::move(popup));
  fusion_panel::PlaySfx(SfxEnum::pop);
}

void FusionPanel::SendConfirmFusion() {
  // Checked again, since the state may have changed while the popup was open, and a second confirm
  // must not send twice.
  if (fusing_ || !fusionHandler.IsFull()) return;
  const FusionPoolLookup& pools = fusionHandler.Pools();
  // The price in the pool's own currency.
  const BaseReward price("currency", pools.GetCurrencyPool(fusionHandler.PoolName), pools.GetPricePool(fusionHandler.PoolName));
  CurrencyType currency = CurrencyType::currency00;
  // Too little of the pool's currency ends the attempt here, with the slots and the card
  // unchanged.
  if (!PlayerHub::Wallet().IsEnoughWallet(price, currency, true)) {
    NavigatorState::HideAlertPopup();
    return;
  }
  NavigatorState::HideAlertPopup();
  // Hides the card and its price but keeps the slots, whose ids are read below, and PoolName.
  fusionHandler.HideImagePool();
  fusing_ = true;
  InventoryTown::Overlays().ShowClearOverlay();
  if (auto* effect = particleObject.Get()) effect->SetActive(true);
  craftingLoop_ = true;
  SendItemIdsToServerAsync(lv::engine::Ref<FusionPanel>(this), fusionHandler.SlotItemIds()).Forget();
}

// Sends the ids and applies the answer. Input stays held from SendConfirmFusion on, so every way
// out for an open panel must lower fusing_ and hide the overlay, here or in
// SuccessfullyRewardAsync.
lv::engine::Task<void> FusionPanel::SendItemIdsToServerAsync(lv::engine::Ref<FusionPanel> self, std::vector<std::string> itemIds) {
  FusionDataRequest request{std::move(itemIds)};
  RpcOutcome<FusionResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<FusionResponse, FusionDataRequest>(eNetworkApi::RpcFusion, request, true);
  // The panel may have been destroyed or closed during the wait; WhenClose lowers fusing_, which
  // ends the work here.
  FusionPanel* panel = self.Get();
  if (panel == nullptr || !panel->fusing_) co_return;
  bool applied = false;
  // Success needs the reward set and the reward as well; an answer lacking either, or one that
  // throws while being applied, takes the refusal path below.
  if (outcome.success && outcome.result.rewardSet && outcome.result.reward) {
    try {
      FusionResponse& answer = outcome.result;
      PlayerData::UpdatePlayerInfoData(std::move(answer.playerInfo), answer.rewardSet);
      RewardSetDisplay::UpdateWallet(*answer.rewardSet);
      applied = true;
    } catch (const std::exception& error) {
      lv::engine::Debug::LogError(std::string("The fusion's answer could not be applied: ") + error.what());
    }
  }
  if (!applied) {
    // Refused: input, the loop and the effect come back before the panel closes.
    panel->fusing_ = false;
    panel->craftingLoop_ = false;
    if (auto* effect = panel->particleObject.Get()) effect->SetActive(false);
    InventoryTown::Overlays().HideClearOverlay();
    fusion_panel::PlaySfx(SfxEnum::cancel);
    if (SceneNavigator* navigator = InventoryTown::Navigator()) navigator->Back();
    co_return;
  }
  panel->CancelFusion();
  // A new source for each fusion: a token from an earlier, cancelled one would end the delays at
  // once.
  panel->cancelFusionSuccess_.emplace();
  BaseReward prize = *outcome.result.reward;
  const bool toMail = outcome.result.rewardSet->IsSendToMail;
  prize.SetItemSendToMail(toMail);
  lv::engine::CancellationToken token = panel->cancelFusionSuccess_->Token();
  co_await SuccessfullyRewardAsync(self, std::move(prize), toMail, token);
}

// Shows the prize in two timed steps: after delayFusion the list and the banner change, after
// delayAnimation the input returns and the reward notice appears. The reward is passed by value
// because it must live through both waits.
lv::engine::Task<void> FusionPanel::SuccessfullyRewardAsync(lv::engine::Ref<FusionPanel> self, BaseReward reward, bool isSendToMail,
                                                            lv::engine::CancellationToken token) {
  if (FusionPanel* panel = self.Get()) panel->ShowCurrency();
  co_await lv::engine::Delay(delayFusion, false, token);
  // Read again after each delay, since a pointer taken before the wait may no longer be valid.
  FusionPanel* panel = self.Get();
  if (panel == nullptr || token.IsCancellationRequested()) co_return;
  panel->craftingLoop_ = false;
  if (auto* effect = panel->particleObject.Get()) effect->SetActive(false);
  // The order matters: the spent units are forgotten, the prize joins the list, and then the grid
  // is drawn. Without isUpdateData the redraw would be skipped, as the subtype has not changed.
  panel->fusionHandler.ClearSlots();
  panel->isUpdateData = true;
  panel->UpdateItemDictWithReward(reward, isSendToMail);
  panel->ShowItemBySubtype(panel->CurrentCategoryData(), false);
  fusion_panel::PlaySfx(SfxEnum::craftSuccess);
  // One line per prize, such as "hat_01 x1 (mail)" for one sent to the mailbox.
  panel->prizes_.push_back(reward.itemId + " x" + std::to_string(reward.amount) + (isSendToMail ? " (mail)" : ""));
  if (auto* banner = panel->bannerText.Get()) banner->SetText(std::string(SuccessAnimationName));
  panel->ShowNoticeMessage(reward);
  co_await lv::engine::Delay(delayAnimation, false, token);
  panel = self.Get();
  if (panel == nullptr || token.IsCancellationRequested()) co_return;
  if (auto* banner = panel->bannerText.Get()) banner->SetText("");
  // Input returns after the banner, so no new set can be started while the old outcome shows.
  panel->fusing_ = false;
  InventoryTown::Overlays().HideClearOverlay();
  try {
    ShowRewardNotification(reward);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogError(std::string("The fusion prize's notice could not be shown: ") + error.what());
  }
}

// A prize sent to the mail is not in the bag yet, so the list stays as it is. Otherwise a listed
// costume gains the amount, 2 held and 1 won making 3, and one not listed gets a new entry.
void FusionPanel::UpdateItemDictWithReward(const BaseReward& reward, bool isSendToMail) {
  if (isSendToMail) return;
  // Whatever the prize's category, it joins the costumes' list.
  ItemInstanceList& costumes = itemFusionDict[ItemCategory::avatar];
  for (const std::shared_ptr<ItemInstance>& copy : costumes) {
    if (copy && copy->ItemId == reward.itemId) {
      copy->amount += static_cast<std::int32_t>(reward.amount);
      return;
    }
  }
  auto copy = std::make_shared<ItemInstance>(reward.itemId);
  copy->amount = static_cast<std::int32_t>(reward.amount);
  costumes.push_back(std::move(copy));
}

void FusionPanel::ShowNoticeMessage(const BaseReward& reward) {
  // The town chat is told of prizes from the threshold tier upwards, the threshold included; the
  // analytics event is logged for every prize.
  if (fusionHandler.Pools().GetTierFromReward(reward.itemId) >= FusionTierToSendNotice) {
    if (TownChat* chat = InventoryTown::Chat()) chat->SendGetItemNotice(NoticeType::Fusion, reward.itemId);
  }
  FirebaseAnalyticsManager::LogEventFusion(reward.itemId, fusionHandler.PoolName, fusionHandler.TotalFusionPoint);
}

void FusionPanel::ShowCurrency() {
  if (Store::ShowCurrency* bar = showCurrency.Get()) bar->ShowLastestPlayerCurrency(false);
}

// ---- the template

lv::engine::GameObject* FusionPanel::BuildTemplate() {
  using lv::engine::GameObject;
  namespace ui = lv::engine::ui;
  // The root stretches over the whole parent; the children are placed by offsets from their
  // anchors, with y falling as they go down.
  GameObject* root = GameObject::Create(std::string(NodeName(Node::FusionShop)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  auto* node = root->AddComponent<FusionPanel>();
  node->popup = rect;
  lv::engine::Transform* at = root->transform();
  // The panel covers the screen: its sheet behind everything it shows, so that nothing of the HUD
  // or the world shows under its lower rows.
  GameObject* sheet = setting_page::MakePage("Sheet", at);
  sheet->SetActive(true);
  setting_page::Fill(sheet->GetComponent<lv::engine::RectTransform>(), 24);
  sheet->AddComponent<ui::Image>()->SetColor(setting_page::kSheetColor);
  // The title at the top left, the wallet and the close cross at the top right.
  ui::Text* title = setting_page::MakeKeyText("Title", "fusion_shop", at, 44);
  title->SetAlignment(ui::TextAnchor::MiddleLeft);
  setting_page::Place(title->GetComponent<lv::engine::RectTransform>(), {0, 1}, {40, -30}, {700, 70});
  node->closeButton = setting_page::MakeButton("Close", at);
  setting_page::Place(node->closeButton->GetComponent<lv::engine::RectTransform>(), {1, 1}, {-30, -24}, {90, 90});
  node->showCurrency = Store::ShowCurrency::BuildBar(at);
  node->showCurrency->gameObject()->SetActive(true);
  setting_page::Place(node->showCurrency->GetComponent<lv::engine::RectTransform>(), {1, 1}, {-150, -30}, {600, 70});

  // The costume list at the left: the (hidden) category tab, the subtype column and the grid.
  constexpr float kTop = -110;
  constexpr float kLeft = 40;
  constexpr float kColumnWidth = 124;
  constexpr float kGap = 14;
  constexpr float kBodyHeight = 600;
  // Cells plus the gaps between them, one gap fewer than cells: 4 cells of 100 would need 4 * 100
  // + 3 * 12 = 436.
  const float gridWidth = kCellsPerRow * kCellSize + (kCellsPerRow - 1) * 12.0f;
  node->BuildCategoryTabs(at);
  setting_page::Place(node->menuButtonContainer->GetComponent<lv::engine::RectTransform>(), {0, 1}, {kLeft, kTop}, {190, 64});
  node->BuildSubtypeColumn(at);
  node->PlaceSubtypeColumn({kLeft, kTop}, {kColumnWidth, kBodyHeight});
  // The pattern cell handed to the grid below.
  GameObject* cell = GameObject::Create("FusionItemButton", at);
  cell->AddComponent<lv::engine::RectTransform>();
  BuildItemTile(*cell->AddComponent<BaseUsableItemButton>(), kCellSize);
  node->loopScrollRect = BuildItemTileGrid(at, "Costumes", {kLeft + kColumnWidth + kGap, kTop}, {gridWidth, kBodyHeight},
                                           kCellSize, kCellsPerRow, cell);
  GameObject* empty = GameObject::Create("NoItem", at);
  setting_page::Place(empty->AddComponent<lv::engine::RectTransform>(), {0, 1},
                      {kLeft + kColumnWidth + kGap + gridWidth / 2 - 120, kTop - 160}, {240, 240});
  node->noItemImage = empty->AddComponent<ui::Image>();
  node->noItemImage->SetEnabled(false);
  // Under the empty grid's picture, the words that say so.
  ui::Text* none = setting_page::MakeKeyText("Label", "bag_no_item", empty->transform(), 28);
  none->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  setting_page::Place(none->rectTransform(), {0.5f, 0}, {0, -70}, {520, 60});
  none->gameObject()->SetActive(false);
  // Under the grid: the sort button with its icon and label.
  const float underGrid = kTop - kBodyHeight - 24;
  node->switchSortButton = setting_page::MakeButton("Sort", at);
  setting_page::Place(node->switchSortButton->GetComponent<lv::engine::RectTransform>(), {0, 1},
                      {kLeft + kColumnWidth + kGap, underGrid}, {90, 70});
  GameObject* sortIcon = GameObject::Create("SortIcon", node->switchSortButton->transform());
  setting_page::Fill(sortIcon->AddComponent<lv::engine::RectTransform>(), 10);
  node->sortImage = sortIcon->AddComponent<ui::Image>();
  node->sortText = setting_page::MakeText("SortText", at);
  setting_page::Place(node->sortText->GetComponent<lv::engine::RectTransform>(), {0, 1},
                      {kLeft + kColumnWidth + kGap + 100, underGrid - 10}, {220, 50});

  // At the right: the six slots in two rows of three, beside them the pool's card with its price
  // and the fusion button under it; the outcome's banner over the middle.
  const float right = kLeft + kColumnWidth + kGap + gridWidth + 50;
  constexpr float kSlot = 150;
  constexpr float kSlotStep = 170;
  GameObject* slots = setting_page::MakePage("Slots", at);
  setting_page::Fill(slots->GetComponent<lv::engine::RectTransform>());
  slots->SetActive(true);
  for (std::size_t i = 0; i < FusionHandler::MaxFusionSlot; ++i) {
    FusionSlot& slot = node->fusionHandler.fusionSlots[i];
    GameObject* slotCell = setting_page::MakePage("Slot" + std::to_string(i), slots->transform());
    // Remainder and whole division by 3 give the place: slot 4 is column 1, row 1, so x is right +
    // 170 and y is -110 - 20 - 200 = -330.
    const float column = static_cast<float>(i % 3);
    const float row = static_cast<float>(i / 3);
    setting_page::Place(slotCell->GetComponent<lv::engine::RectTransform>(), {0, 1},
                        {right + column * kSlotStep, kTop - 20 - row * (kSlotStep + 30)}, {kSlot, kSlot});
    slotCell->SetActive(true);
    slot.root = slotCell;
    // The slot's face: its plus mark while empty, the costume's icon and name once filled.
    slot.BuildFace(slotCell, kSlot, true);
    // Taken after BuildFace, which makes the face; FusionSlot then shows and hides this mark.
    slot.plusImage = slot.emptyMark.Get();
  }
  const float cardLeft = right + 3 * kSlotStep + 40;
  // The card takes what is left of a 1920 wide layout, less a margin of 40 at the right.
  const float cardWidth = 1920 - 40 - cardLeft;
  node->fusionHandler.imagePool = setting_page::MakeText("Card", at);
  setting_page::Place(node->fusionHandler.imagePool->GetComponent<lv::engine::RectTransform>(), {0, 1},
                      {cardLeft, kTop - 20}, {cardWidth, 300});
  node->fusionHandler.imagePool->SetAlignment(ui::TextAnchor::MiddleCenter);
  node->fusionHandler.imagePool->gameObject()->SetActive(false);
  node->fusionHandler.imagePool->transform()->SetLocalScale({0, 0, 0});  // grows in when drawn
  node->priceText = setting_page::MakeText("Price", at);
  setting_page::Place(node->priceText->GetComponent<lv::engine::RectTransform>(), {0, 1}, {cardLeft, kTop - 340},
                      {cardWidth, 50});
  node->priceText->SetAlignment(ui::TextAnchor::MiddleCenter);
  node->fusionBtn = setting_page::MakeLabelledButton("Fusion", "data_fusion", at, 32);
  setting_page::Place(node->fusionBtn->GetComponent<lv::engine::RectTransform>(), {0, 1}, {cardLeft, kTop - 410},
                      {cardWidth, 100});
  GameObject* effect = GameObject::Create("FusionStart", at);
  // Off until SendConfirmFusion turns it on; the prize step or a refusal turns it off.
  effect->SetActive(false);
  node->particleObject = effect;
  node->bannerText = setting_page::MakeText("Banner", at);
  setting_page::Place(node->bannerText->GetComponent<lv::engine::RectTransform>(), {0.5f, 0.5f}, {0, 0}, {900, 100});
  node->bannerText->SetFontSize(48);
  node->bannerText->SetAlignment(ui::TextAnchor::MiddleCenter);
  return root;
}

// Registers the building function under the panel's address, not a built panel.
void FusionPanel::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::FusionShop), &FusionPanel::BuildTemplate);
}

}  // namespace Lumaville
