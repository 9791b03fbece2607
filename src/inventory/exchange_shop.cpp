/*
 * Shows a shop's exchange offers in a grid, tracks the chosen one and carries out the exchange.
 * Opening fills shopdata_, then builds a picker whose keys join item id and exchange id, so that
 * two offers of the same item stay apart. A selection finds its row in shopdata_, refreshes the
 * resource lines and sets canCraft. Confirming sends a copied request, and the answer updates
 * player data, wallet and the shown counts. The flag requesting_ links these steps: it blocks taps
 * and further requests, and closing the panel clears it so that a late answer is dropped.
 */
#include "inventory/exchange_shop.hpp"

#include <algorithm>
#include <charconv>
#include <utility>

#include "core/firebase_analytics_manager.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/sfx_data.hpp"
#include "data/shop_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "inventory/craft/base_craft_book_panel_impl.hpp"
#include "inventory/inventory_town.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "player/inventory.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "player/wallet.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/items/shop_component_ui.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui/widgets/panel_layout.hpp"
#include "ui/widgets/menu_button.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/items/usable_item_button.hpp"
#include "ui/items/item_tile.hpp"
#include "store/show_currency.hpp"
#include "localization/localized_text_ui.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/popup_manager.hpp"

namespace Lumaville {

// The member definitions of the base come from the included impl header; this line has them
// compiled here for this pair of row and picker types.
template class BaseCraftBookPanel<ExchangeItemData, ExchangeShopItemPicker>;

namespace {
namespace exchange_panel {

// Without a sound manager the effect is skipped silently.
void PlaySfx(SfxEnum sfx) {
  if (SoundManager* sound = InventoryTown::Sound()) sound->PlayOneShotSFX(SfxData::GetSfxName(sfx));
}

template <class Widget>
void SetShown(Widget* widget, bool shown) {
  // A panel may lack some widgets, so a null one is accepted and ignored.
  if (widget != nullptr) widget->gameObject()->SetActive(shown);
}

}  // namespace exchange_panel
}  // namespace

// ---- ExchangeShopItemPicker

ExchangeShopItemPicker::ExchangeShopItemPicker(std::string shop) {
  shopId = std::move(shop);
  // Starts as an empty dictionary. Several methods below return early when there is none, so
  // without this line no offer would get a key.
  selectStatusDict.emplace();
}

// The key names one offer, not one item: "bed" under exchange ids 4 and 9 gives "bed_4" and
// "bed_9". ExchangeIdOfKey and ItemIdOfKey take it apart again, so the three must keep the same
// format.
std::string ExchangeShopItemPicker::CellKey(std::string_view itemId, std::int32_t exchangeId) {
  return std::string(itemId) + "_" + std::to_string(exchangeId);
}

// Reads the digits after the last underscore, since item ids can contain underscores themselves:
// "oak_bed_12" gives 12 and "oak_bed_-1" gives -1. Without an underscore, with an empty or partly
// numeric tail such as "12x", or with a number too large for 32 bits, there is no id.
std::optional<std::int32_t> ExchangeShopItemPicker::ExchangeIdOfKey(std::string_view key) {
  const std::size_t last = key.rfind('_');
  if (last == std::string_view::npos) return std::nullopt;
  const std::string_view tail = key.substr(last + 1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(tail.data(), tail.data() + tail.size(), value);
  if (error != std::errc() || end != tail.data() + tail.size() || tail.empty()) return std::nullopt;
  return value;
}

// Cuts at the last underscore, so "oak_bed_12" gives "oak_bed". A key without an underscore is
// returned whole. The key must carry its exchange id: a bare "oak_bed" would come back as "oak".
std::string ExchangeShopItemPicker::ItemIdOfKey(std::string_view key) {
  const std::size_t last = key.rfind('_');
  return std::string(last == std::string_view::npos ? key : key.substr(0, last));
}

// For an exchange cell the picker's identity is the full key, which has to equal the one stored in
// selectStatusDict. Cell data of another type keeps the base rule.
std::string ExchangeShopItemPicker::GetItemId(const UsableItemButtonDataPtr& data) {
  const auto* cell = dynamic_cast<const ExchangeShopItemButtonData*>(data.get());
  if (cell == nullptr) return BaseItemPicker::GetItemId(data);
  return CellKey(cell->ItemId, cell->ExchangeId);
}

// Gives each occurrence of an item the next offer key not yet taken. With "bed" offered under ids
// 4 and 9, the first call returns "bed_4" and the second "bed_9". An empty string means that no
// key was added.
std::string ExchangeShopItemPicker::AddItemKeyToSelectStatusDictionary(const std::string& itemId) {
  if (!selectStatusDict) return {};
  const auto rows = InventoryTown::Database().ShopDataContainer().GetExchangeShopDatas(shopId, itemId);
  if (rows) {
    for (const ExchangeItemData* row : *rows) {
      if (row == nullptr) continue;
      std::string key = CellKey(itemId, row->exchangeId);
      // emplace leaves an existing entry alone and reports false, so a taken key keeps its
      // selected state and the loop moves on to the next offer.
      if (selectStatusDict->emplace(key, false).second) return key;
    }
  }
  // An item the shop's master rows do not offer (a club machine's recipe) takes the key of the
  // panel's row found by item id (exchange id -1), once.
  std::string key = CellKey(itemId, -1);
  // The second entry of such an item finds this key taken and gets an empty string.
  if (selectStatusDict->emplace(key, false).second) return key;
  return {};
}

// Builds the cell from its key: the item comes from the raw record, the exchange id from the key's
// end and the condition item from the shop's master row. A key without a readable id counts as id
// 0, and a cell without a matching row has no condition item.
UsableItemButtonDataPtr ExchangeShopItemPicker::InitNodeData(const std::string& itemKey,
                                                             const std::shared_ptr<const RawItemData>& raw,
                                                             const std::optional<CategoryData>&,
                                                             const ItemSelectCallback& select,
                                                             const std::shared_ptr<ItemInstance>& instance) {
  const std::string& itemId = raw->itemId;
  const std::int32_t exchangeId = ExchangeIdOfKey(itemKey).value_or(0);
  std::string condition;
  if (!shopId.empty()) {
    if (const ExchangeItemData* row =
            InventoryTown::Database().ShopDataContainer().GetExchangeShopData(shopId, itemId, exchangeId)) {
      condition = row->conditionItemId;
    }
  }
  auto data = std::make_shared<ExchangeShopItemButtonData>(std::move(condition), exchangeId);
  data->ItemId = itemId;
  data->ItemInstance = instance;
  data->RawItemData = raw;
  data->CategoryData = InventoryTown::Database().ItemDataContainer().GetCategoryDataFromItemId(itemId);
  data->OnSelect = select;
  // The callback refers to this picker directly, so the cell data may call it only while the
  // picker lives. InitializePanel makes a new picker on each opening.
  data->OnCheckSelect = [this](const std::string& id, BaseUsableItemButton* button) { CheckSelectButton(id, button); };
  // An empty equipped id means that nothing is equipped, so it must not match any item.
  data->IsEquip = !currentEquipItemId.empty() && itemId == currentEquipItemId;
  data->IsNoti = std::find(notiItemIdList.begin(), notiItemIdList.end(), itemId) != notiItemIdList.end();
  data->IsUpdateSelectGrahic = isUpdateSelect;
  data->IsUpdateNoti = isUpdateNoti;
  data->NotiCategory = static_cast<std::int32_t>(notiCategory);
  return data;
}

// Restores the highlight from the dictionary when a tile is bound. Tiles are recycled by the grid,
// so a tile's own state can belong to the offer it showed before. The passed id is not used; the
// key is made from the tile's current data.
void ExchangeShopItemPicker::CheckSelectButton(const std::string&, BaseUsableItemButton* button) {
  if (button == nullptr || !selectStatusDict) return;
  const UsableItemButtonDataPtr& data = button->ItemButtonData();
  if (!data) return;
  const auto found = selectStatusDict->find(GetItemId(data));
  if (found == selectStatusDict->end()) return;
  button->SetSelected(found->second);
  button->UpdateSelect(found->second);
  // A selected cell bound again by the scrolling grid shows its recipe again.
  if (found->second && data->OnSelect) data->OnSelect(data);
}

// Compares full keys, so deselecting "bed_4" leaves the tile of "bed_9" as it is.
void ExchangeShopItemPicker::DeselectCurrentShowItem(const std::string& deselectedItemId, lv::engine::Transform* container) {
  if (container == nullptr || !selectStatusDict) return;
  for (BaseUsableItemButton* button : container->gameObject()->GetComponentsInChildren<BaseUsableItemButton>()) {
    const UsableItemButtonDataPtr& data = button->ItemButtonData();
    if (!data || GetItemId(data) != deselectedItemId) continue;
    (*selectStatusDict)[deselectedItemId] = false;
    button->DeSelect();
  }
}

// Cuts the selected key in the same way as ItemIdOfKey: "oak_bed_12" becomes "oak_bed". With
// nothing selected the result is empty.
std::string ExchangeShopItemPicker::GetCurrentSelectItemIdWithoutExchangeId() const {
  const std::string& key = CurrentSelectItemId();
  const std::size_t last = key.rfind('_');
  return last == std::string::npos ? key : key.substr(0, last);
}

// ---- ExchangeShop: opening and closing

ExchangeShop* ExchangeShop::Current() {
  // Finding the object is not enough: opened_, which WhenOpen sets and WhenClose clears, tells
  // whether the panel is in use. The result is null when no panel is open.
  for (ExchangeShop* panel : lv::engine::Object::FindObjectsOfType<ExchangeShop>(false)) {
    if (panel->opened_) return panel;
  }
  return nullptr;
}

const std::string& ExchangeShop::CurrentKey() const {
  // A lasting empty string, so that a reference can be returned even before a picker exists. With
  // a picker the reference comes from that picker, so copy the key if it must survive a reopening.
  static const std::string kNone;
  return itemPicker ? itemPicker->CurrentSelectItemId() : kNone;
}

// The order matters: InitializeShopData fills shopdata_, and InitializePanel then takes the shop
// id and rows from it. The first of these is virtual, which is where a derived panel supplies its
// own rows.
void ExchangeShop::WhenOpen() {
  maxSubtypeButtonInsideMask = MaxSubtype;
  ShowItemNode::WhenOpen();
  opened_ = true;
  if (auto* button = exchangeButton.Get()) {
    // Opening again would otherwise add a second listener, and one tap would ask for confirmation
    // twice.
    button->onClick.RemoveAllListeners();
    lv::engine::Ref<ExchangeShop> self(this);
    button->onClick.AddListener([self] {
      if (ExchangeShop* panel = self.Get()) panel->AskConfirmExchange();
    });
  }
  InitializeShopData();
  InitializePanel();
}

void ExchangeShop::WhenClose() {
  opened_ = false;
  if (requesting_) {
    // A request still out: its overlay goes with the panel; the answer, when it comes, finds no panel.
    InventoryTown::Overlays().HideClearOverlay();
    // RequestExchange reads a cleared flag as a closed panel and leaves without applying the
    // answer or touching the overlay.
    requesting_ = false;
  }
  // The action is moved out and the member emptied before the call, so it runs once even if it
  // leads back here, and an action set during the call is not wiped afterwards.
  std::function<void()> onClose = std::move(onCloseShop);
  onCloseShop = nullptr;
  if (onClose) onClose();
  ShowItemNode::WhenClose();
}

std::string ExchangeShop::GetShopId() const { return shopdata_ ? shopdata_->ShopId : std::string(); }

// The shop id comes from the parameters the panel was opened with. A shop that is not found leaves
// shopdata_ empty: the exchange button is hidden and InitializePanel shows no tabs or cells.
void ExchangeShop::InitializeShopData() {
  const std::string shopId = SceneNavigator::ShopIdOf(initParameters);
  shopdata_ = InventoryTown::Database().ShopDataContainer().GetShopData(shopId, true);
  if (!shopdata_) lv::engine::Debug::LogWarning("The exchange shop " + shopId + " is not in the master data");
  SetExchangeUi();
}

// Needs shopdata_ to be settled, as the exchange button and the custom title depend on it. The
// select button is hidden here because it occupies the same place as the exchange button.
void ExchangeShop::SetExchangeUi() {
  exchange_panel::SetShown(exchangeButton.Get(), shopdata_.has_value());
  exchange_panel::SetShown(selectButton.Get(), false);
  if (auto* area = showCurrencyObject.Get()) area->SetActive(true);
  if (Store::ShowCurrency* bar = showCurrency.Get()) {
    bar->SetMode(Store::ShowCurrency::DisplayMode::Mint);
    bar->Init(Store::TopupMode::None, nullptr);
  }
  ShowCurrency();
  if (auto* text = exchangeButtonText.Get()) {
    text->SetText(LocalizationSystem::GetText(exchageType == ExchangeType::Mixer ? "mix" : "menu_exchange"));
  }
  if (shopdata_ && shopdata_->ShopId == CustomTitleShopId)
    SetTitle(LocalizationSystem::GetShopTitle(shopdata_->ShopId));
}

void ExchangeShop::ShowCurrency() {
  if (Store::ShowCurrency* bar = showCurrency.Get()) bar->ShowLastestPlayerCurrency(false);
}

void ExchangeShop::InitializePanel() {
  // A new picker on each opening drops the keys and the selection of the previous one. canCraft
  // and the item details are reset with it, so nothing chosen earlier can be confirmed.
  itemPicker = std::make_unique<ExchangeShopItemPicker>(GetShopId());
  canCraft = false;
  craftItemInfo.ClearItemInfo();
  lv::engine::Ref<ExchangeShop> self(this);
  // Gives the base class the row behind a cell. The row is copied, so the result stays valid when
  // shopdata_ is later filled again, and the weak reference makes it null once the panel is gone.
  GetSelectedItemData = [self](const UsableItemButtonDataPtr& data) -> std::shared_ptr<const ExchangeItemData> {
    const ExchangeShop* panel = self.Get();
    const auto* cell = dynamic_cast<const ExchangeShopItemButtonData*>(data.get());
    const ExchangeItemData* row = panel != nullptr && cell != nullptr ? panel->GetExchangeItemData(*cell) : nullptr;
    return row != nullptr ? std::make_shared<const ExchangeItemData>(*row) : nullptr;
  };
  if (!shopdata_ || !shopdata_->exchange || shopdata_->exchange->empty()) {
    // An empty shop: no tabs, no cells.
    GenerateCategoryAndSubTypeButton({}, true);
    startInfiniteLoop.ClearCells();
    return;
  }
  // The offers' items in row order, an item once per offer; each category one tab of all its subtypes.
  std::vector<std::string> ids;
  // Repeated items are kept on purpose: offers for bed, bed and lamp give three ids, one for each
  // key that the picker can hand out. Removing duplicates would lose the second bed offer.
  for (const ExchangeItemData& row : *shopdata_->exchange) ids.push_back(row.itemId);
  isRefresh = true;
  GenerateCategoryAndSubTypeButton(ids, true);
}

void ExchangeShop::SetTitle(std::string title) {
  lv::engine::ui::Text* text = titleText.Get();
  if (text == nullptr) return;
  // The template's own title follows the language no more.
  if (auto* localized = text->GetComponent<LocalizedTextUI>()) localized->SetKey("", "", false);
  text->SetText(std::move(title));
}

// ---- choosing

const ExchangeItemData* ExchangeShop::GetExchangeItemData(const ExchangeShopItemButtonData& cell) const {
  // The returned pointer leads into shopdata_ and holds only until that data is replaced.
  if (!shopdata_ || !shopdata_->exchange) return nullptr;
  for (const ExchangeItemData& row : *shopdata_->exchange) {
    // An ordinary row is matched by its exchange id alone, so a cell with id 9 finds row 9. A row
    // with id -1 is matched by item id, because all recipe rows of a club machine share that
    // number.
    if (row.exchangeId == -1 ? row.itemId == cell.ItemId : row.exchangeId == cell.ExchangeId) return &row;
  }
  return nullptr;
}

// Looks for the selected key among the cells now shown and returns its row. The result is null
// before a choice is made and also when the chosen offer is not among the shown cells, so callers
// must check it.
const ExchangeItemData* ExchangeShop::SelectedRow() const {
  if (!itemPicker) return nullptr;
  for (const UsableItemButtonDataPtr& data : ShownItems()) {
    const auto* cell = dynamic_cast<const ExchangeShopItemButtonData*>(data.get());
    if (cell != nullptr && ExchangeShopItemPicker::CellKey(cell->ItemId, cell->ExchangeId) == itemPicker->CurrentSelectItemId()) {
      return GetExchangeItemData(*cell);
    }
  }
  return nullptr;
}

bool ExchangeShop::CheckIfCurrentlySelected(const std::string& currentSelectItemId,
                                            const ExchangeShopItemButtonData& cell) const {
  return !currentSelectItemId.empty() && currentSelectItemId != ExchangeShopItemPicker::CellKey(cell.ItemId, cell.ExchangeId);
}

void ExchangeShop::TapCell(std::size_t index) {
  const std::vector<UsableItemButtonDataPtr>& cells = ShownItems();
  // Taps are refused during a request, so the selection stays on the offer being exchanged. An
  // index past the end is ignored.
  if (requesting_ || index >= cells.size() || !itemPicker) return;
  // As the player's tap: the grid is scrolled to the offer and its tile clicked, so that the tile's
  // highlight moves with the choice; without a tile in view the offer is chosen alone.
  if (lv::engine::ui::LoopScrollRect* grid = loopScrollRect.Get()) {
    const int wanted = static_cast<int>(index);
    grid->ScrollToCell(wanted, 0);
    for (lv::engine::GameObject* cell : grid->cells()) {
      // The grid reuses its tiles, so a tile's position in the list of children says nothing about
      // its offer; the grid is asked for the index.
      if (grid->IndexOfCell(cell) != wanted) continue;
      auto* tile = cell->GetComponent<BaseUsableItemButton>();
      // Checks that the tile is bound to this very data object, as a tile could still hold the
      // data of another offer.
      if (tile != nullptr && tile->itemButton && tile->ItemButtonData() == cells[index]) {
        tile->itemButton->onClick.Invoke();
        return;
      }
    }
  }
  // A shared copy keeps the data alive while its callback runs, even if the list of shown cells
  // changes meanwhile.
  const UsableItemButtonDataPtr data = cells[index];
  if (data->OnSelect) data->OnSelect(data);
}

void ExchangeShop::OnSelectItem(const UsableItemButtonDataPtr& data) {
  auto* cell = dynamic_cast<ExchangeShopItemButtonData*>(data.get());
  if (cell == nullptr || !itemPicker) return;
  // The book's selection: the item, one line per resource, the confirm while they suffice.
  Base::OnSelectItem(data);
  const ExchangeItemData* row = GetExchangeItemData(*cell);
  // Runs after the base selection because canCraft is worked out from the offer that the picker
  // now holds as selected.
  UpdateCraftItemInfo(cell->ItemId);
  // The exchange button follows the cell's shop condition (its condition item held).
  exchange_panel::SetShown(exchangeButton.Get(), row != nullptr && cell->IsPassShopCondition());
}

// Used after a selection and again after an exchange, since the exchange changes both the amount
// owned and whether the resources still suffice. Without a selected row the resource check is not
// run and canCraft is false.
void ExchangeShop::UpdateCraftItemInfo(const std::string& itemId) {
  canCraft = SelectedRow() != nullptr && craftItemInfo.GenerateConditionNode();
  if (auto* text = ownItemText.Get()) {
    text->SetText(std::to_string(PlayerData::Inventory.GetItemAmount(itemId)));
  }
}

// ---- exchanging

void ExchangeShop::AskConfirmExchange() {
  if (requesting_) return;
  const ExchangeItemData* row = SelectedRow();
  // The button can be visible while resources are short, because its visibility follows only the
  // row and the condition item. This check turns such a tap into a message.
  if (!canCraft || row == nullptr) {
    PopupManager::ShowMessagePopup(PopupMessageType::CantExchange);
    return;
  }
  // Request and item id are copied before the popup opens, so the exchange sent is the one the
  // player was asked about, whatever is selected or loaded by then.
  ExchangeRequest request{row->exchangeId, GetShopId()};
  const std::string itemId = itemPicker->GetCurrentSelectItemIdWithoutExchangeId();
  UIAlertPopupData popup;
  popup.title = LocalizationSystem::GetText("data_exchange");
  popup.message = LocalizationSystem::GetTextFormat("data_exchange_item", LocalizationSystem::GetItemName(itemId));
  popup.confirm = LocalizationSystem::GetText("ok");
  popup.cancel = LocalizationSystem::GetText("cancel");
  lv::engine::Ref<ExchangeShop> self(this);
  popup.OnConfirm = [self, request, itemId] {
    ExchangeShop* panel = self.Get();
    // Checked again on confirming, since time has passed since the popup opened: the panel may be
    // gone, or another request may be running.
    if (panel == nullptr || panel->requesting_) return;
    // Has to be set before the task starts, because RequestExchange drops an answer when it finds
    // the flag cleared.
    panel->requesting_ = true;
    InventoryTown::Overlays().ShowClearOverlay();
    RequestExchange(self, request, itemId).Forget();
  };
  NavigatorState::ShowAlertPopup(std::move(popup));
}

// Static, with all values copied into the task, so that nothing depends on the panel during the
// wait. There are two outcomes to keep apart: outcome.success says that the call itself worked,
// while isSuccess inside the answer says whether the exchange or mix did.
lv::engine::Task<void> ExchangeShop::RequestExchange(lv::engine::Ref<ExchangeShop> self, ExchangeRequest request,
                                                     std::string itemId) {
  RpcOutcome<ExchangeResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<ExchangeResponse, ExchangeRequest>(eNetworkApi::RpcExchange, request, true);
  ExchangeShop* panel = self.Get();
  if (panel == nullptr || !panel->requesting_) co_return;  // closed meanwhile
  // Applied while requesting_ is still set, so taps stay blocked until the new amounts are shown.
  // A failed call applies nothing and only releases the panel.
  if (outcome.success) panel->ApplyExchange(request, itemId, outcome.result);
  panel->requesting_ = false;
  InventoryTown::Overlays().HideClearOverlay();
}

// Handles a successful exchange and a failed one that the server answered. The result decides on
// analytics, sound and message, but the player update below runs for both, so a failed mix that
// brings a new player record still corrects the amounts shown.
void ExchangeShop::ApplyExchange(const ExchangeRequest& request, const std::string& itemId, ExchangeResponse& answer) {
  if (answer.isSuccess) {
    FirebaseAnalyticsManager::LogEventExchange(request.shopId, std::to_string(request.exchangeId), 1);
    exchange_panel::PlaySfx(SfxEnum::craftSuccess);
  } else {
    if (exchageType == ExchangeType::Mixer) PopupManager::ShowMessageNotification(PopupMessageType::MixFailed, true, true);
    exchange_panel::PlaySfx(SfxEnum::craftFail);
  }
  // Keeps a readable trace of each answer, such as "success bed", including answers without a
  // player record.
  outcomes_.push_back((answer.isSuccess ? "success " : "failure ") + itemId);
  // An answer without a player record changes nothing.
  if (!answer.playerInfo.ItemInventoryDict || !answer.rewardSet) return;
  // The player info is moved away here and must not be read from the answer afterwards; the reward
  // set is still needed by the steps that follow.
  PlayerData::UpdatePlayerInfoData(std::move(answer.playerInfo), answer.rewardSet);
  RewardSetDisplay::UpdateWallet(*answer.rewardSet);
  ShowCurrency();
  RewardSetDisplay::ShowRewardFromData(*answer.rewardSet);
  // Comes after the player data update because it reads the owned amount from the inventory. Run
  // earlier, it would show the count from before the exchange.
  UpdateCraftItemInfo(itemId);
}

// ---- the template

namespace {
namespace exchange_panel {

// The sizes below build on one another. Five cells of 150 with four gaps of 12 make the grid 798
// wide, the details then start at 70 + 798 + 40 = 908, and 1920 - 908 - 70 leaves them 942.
// Changing the cell size or the number per row therefore moves the details and the action button
// too.
constexpr float kExchangeCellSize = 150;
constexpr int kExchangeCellsPerRow = 5;
constexpr float kExchangeCellSpacing = 12;
// The panel covers the screen: its name, wallet, help and close along the top, the category tabs
// under them, the offers' grid at the left and the chosen offer at the right.
constexpr float kLeft = 70;
// Vertical places are negative because they count down from the top edge. Tabs 64 high from -130
// end at -194, above the body at -220.
constexpr float kTabsTop = -130;
constexpr float kBodyTop = -220;
constexpr float kBodyHeight = 700;
constexpr float kGridWidth =
    kExchangeCellsPerRow * kExchangeCellSize + (kExchangeCellsPerRow - 1) * kExchangeCellSpacing;
constexpr float kInfoLeft = kLeft + kGridWidth + 40;
constexpr float kInfoWidth = 1920 - kInfoLeft - kLeft;
constexpr float kPictureSide = 200;
// Measured from the top of the details. The owned count starts at -210 and is 40 high, so it ends
// at -250, just above the first resource line.
constexpr float kLinesTop = -260;
constexpr float kButtonWidth = 320;
constexpr float kButtonHeight = 96;
// The action button's corner: the chosen offer's lower right.
constexpr lv::engine::Vector2 kButtonPlace{kInfoLeft + kInfoWidth - kButtonWidth,
                                           kBodyTop - kBodyHeight + kButtonHeight};

// A cell of the exchange grid: the bag's item tile (the item's picture on its tier colours, its
// name on a band) with the overlay of a condition item the player must own first.
lv::engine::GameObject* BuildExchangeCell(lv::engine::Transform* parent) {
  using lv::engine::GameObject;
  GameObject* cell = GameObject::Create("ExchangeItemButton", parent);
  cell->AddComponent<lv::engine::RectTransform>();
  auto* tile = cell->AddComponent<BaseUsableItemButton>();
  BuildItemTile(*tile, kExchangeCellSize);
  GameObject* shop = setting_page::MakePage("Shop", cell->transform());
  shop->SetActive(true);
  setting_page::Fill(shop->GetComponent<lv::engine::RectTransform>());
  auto* group = shop->AddComponent<ShopComponentUI>();
  BuildItemTileVeil(*group);
  tile->shopComponentUI = group;
  // This object is the pattern handed to the grid for its tiles, so it stays inactive itself.
  cell->SetActive(false);
  return cell;
}

// The chosen offer at the right: its picture on its tier colours with its name, rarity and
// description beside it, the count owned, the resources it takes one line under the other, the
// mixer's success rate, and the exchange (or a club machine's select) button at the bottom.
void LayOutInfo(ExchangeShop& node, lv::engine::RectTransform* info) {
  namespace ui = lv::engine::ui;
  setting_page::Place(info, {0, 1}, {kInfoLeft, kBodyTop}, {kInfoWidth, kBodyHeight});
  CraftItemInfo& item = node.craftItemInfo;
  // Places the head of the details first; the lines below it are then set at fixed distances that
  // allow for the picture's 200 units.
  item.LayOutHead(kPictureSide, kInfoWidth);
  // The item's own shop price and sources say nothing of an exchange.
  for (lv::engine::Component* unused : {static_cast<lv::engine::Component*>(item.priceText.Get()),
                                        static_cast<lv::engine::Component*>(item.currencyIcon.Get())}) {
    // A missing widget stays null through the casts in the list above and is skipped.
    if (unused != nullptr) unused->gameObject()->SetActive(false);
  }
  if (lv::engine::GameObject* license = item.licenseTextParent.Get()) {
    setting_page::Place(license->GetComponent<lv::engine::RectTransform>(), {0, 1}, {0, -210}, {kInfoWidth, 36});
  }
  for (std::size_t i = 0; i < item.sourceGraphics.size(); ++i) {
    if (lv::engine::GameObject* source = item.sourceGraphics[i].root.Get()) source->SetActive(false);
  }
  // The count owned, under the picture, after its caption.
  if (ui::Text* owned = node.ownItemText.Get()) {
    // The count's parent is moved as a unit, so caption and count stay together. If that parent is
    // no RectTransform, only the count itself is laid out.
    if (auto* holder = dynamic_cast<lv::engine::RectTransform*>(owned->transform()->parent())) {
      setting_page::Place(holder, {1, 1}, {0, -210}, {300, 40});
      if (auto* caption = dynamic_cast<lv::engine::RectTransform*>(holder->Find("Caption"))) {
        setting_page::Place(caption, {0, 0.5f}, {0, 0}, {200, 40});
      }
    }
    // The holder is 300 wide: the caption takes 200 from the left and the count 90 from the right,
    // which leaves 10 between them.
    setting_page::PlacePart(owned, {1, 0.5f}, {0, 0}, {90, 40});
    owned->SetFontSize(26);
    owned->SetAlignment(ui::TextAnchor::MiddleRight);
  }
  // The resources: one line each, from the top down.
  item.craftRecipeInfoNode.StackLinesDown({0, kLinesTop}, {kInfoWidth, 6 * CraftRecipeInfoNode::kLineHeight});
  if (lv::engine::GameObject* rate = item.rateObject.Get()) {
    // Placed from the bottom edge: 96 for the button plus 20 keeps the rate line at 116, clear of
    // the button below it.
    setting_page::Place(rate->GetComponent<lv::engine::RectTransform>(), {0, 0}, {0, kButtonHeight + 20},
                        {kInfoWidth, 44});
    if (ui::Text* text = item.rateText.Get()) {
      setting_page::Fill(text->rectTransform());
      text->SetFontSize(26);
      text->SetSupportRichText(true);
      text->SetAlignment(ui::TextAnchor::MiddleLeft);
    }
  }
}

}  // namespace exchange_panel
}  // namespace

// Builds the widgets both panels share and stores them in the given node, so CraftMachine can pass
// itself and add its help button afterwards. The stored references are what opening, selection and
// layout later work with, so a widget that is created but not assigned to its member would never
// be updated.
void ExchangeShop::BuildWidgets(ExchangeShop& node, lv::engine::GameObject* root) {
  using lv::engine::GameObject;
  using namespace exchange_panel;
  namespace ui = lv::engine::ui;
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  // Anchors at opposite corners make the panel stretch with its parent.
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  node.popup = rect;
  lv::engine::Transform* at = root->transform();
  // The panel covers the screen: its sheet behind everything it shows.
  GameObject* sheet = setting_page::MakePage("Sheet", at);
  sheet->SetActive(true);
  setting_page::Fill(sheet->GetComponent<lv::engine::RectTransform>(), 24);
  sheet->AddComponent<ui::Image>()->SetColor(setting_page::kSheetColor);
  // The name at the top left; the wallet and the close cross at the top right.
  node.closeButton = setting_page::MakeButton("Close", at);
  setting_page::Place(node.closeButton->GetComponent<lv::engine::RectTransform>(), {1, 1}, {-50, -40}, {90, 90});
  node.titleText = setting_page::MakeKeyText("Title", "menu_exchange", at, 44);
  setting_page::Place(node.titleText->rectTransform(), {0, 1}, {kLeft, -44}, {760, 70});
  node.titleText->SetAlignment(ui::TextAnchor::MiddleLeft);
  node.showCurrency = Store::ShowCurrency::BuildBar(at);
  node.showCurrencyObject = node.showCurrency->gameObject();
  setting_page::Place(setting_page::RectOf(node.showCurrency.Get()), {1, 1}, {-260, -44}, {420, 70});
  // The category tabs in a row under the name. Each tab holds every subtype of its category, so
  // the subtype column and its heading stay hidden.
  node.BuildCategoryTabs(at);
  node.PlaceCategoryTabs({kLeft, kTabsTop}, {kGridWidth, 64}, {220, 64});
  node.BuildSubtypeColumn(at);
  node.PlaceSubtypeColumn({kLeft, kBodyTop}, {124, kBodyHeight});
  // The column is built and placed like the others but switched off as an object, so its
  // references remain usable.
  if (ui::ScrollRect* column = node.subtypeButtonScrollRect.Get()) column->gameObject()->SetActive(false);
  node.subtypeText = setting_page::MakeText("Subtype", at);
  node.subtypeText->gameObject()->SetActive(false);
  // The recycling grid of the shown tab's offers, and the picture of an empty tab over it.
  ui::LoopScrollRect* grid = BuildItemTileGrid(at, "Items", {kLeft, kBodyTop}, {kGridWidth, kBodyHeight},
                                               kExchangeCellSize, kExchangeCellsPerRow, BuildExchangeCell(at));
  node.loopScrollRect = grid;
  node.startInfiniteLoop.SetLoopScrollRect(grid);
  GameObject* noItem = GameObject::Create("NoItem", at);
  // Centred over the grid: 70 + 399 - 120 = 349 is the left edge of a picture 240 wide.
  setting_page::Place(noItem->AddComponent<lv::engine::RectTransform>(), {0, 1},
                      {kLeft + kGridWidth / 2 - 120, kBodyTop - 160}, {240, 240});
  node.noItemImage = noItem->AddComponent<ui::Image>();
  // Starts disabled, so a panel that has not yet filled its grid does not show the picture of an
  // empty tab.
  node.noItemImage->SetEnabled(false);
  GameObject* info = setting_page::MakePage("ItemInfo", at);
  info->SetActive(true);
  node.craftItemInfo.BuildCraftInfo(info->transform());
  GameObject* owned = setting_page::MakePage("Owned", info->transform());
  owned->SetActive(true);
  setting_page::MakeKeyText("Caption", "exchange_owned", owned->transform(), 26)
      ->SetAlignment(ui::TextAnchor::MiddleLeft);
  node.ownItemText = setting_page::MakeText("Count", owned->transform());
  // Has to follow the building of the details and the assignment of ownItemText, because
  // LayOutInfo skips widgets whose references are still empty.
  LayOutInfo(node, info->GetComponent<lv::engine::RectTransform>());
  // The exchange button at the bottom right of the chosen offer; a club machine's select button
  // takes its place.
  node.exchangeButton = setting_page::MakeButton("Exchange", at);
  setting_page::Place(setting_page::RectOf(node.exchangeButton.Get()), {0, 1}, kButtonPlace,
                      {kButtonWidth, kButtonHeight});
  node.exchangeButtonText = setting_page::MakeText("Label", node.exchangeButton->transform());
  setting_page::Fill(node.exchangeButtonText->rectTransform(), 6);
  node.exchangeButtonText->SetFontSize(30);
  node.exchangeButtonText->SetAlignment(ui::TextAnchor::MiddleCenter);
  // Both members refer to one button, so whatever the base class does to its confirm button
  // happens to the exchange button.
  node.confirmButton = node.exchangeButton;
  node.selectButton = setting_page::MakeButton("Select", at);
  // Same place and size as the exchange button, so just one of the two may be shown at a time; the
  // SetExchangeUi versions see to that.
  setting_page::Place(setting_page::RectOf(node.selectButton.Get()), {0, 1}, kButtonPlace,
                      {kButtonWidth, kButtonHeight});
  setting_page::LabelWithKey(node.selectButton->transform(), "menu_confirm", 30);
}

// The component is added before BuildWidgets, which writes the created widgets into it.
lv::engine::GameObject* ExchangeShop::BuildTemplate() {
  lv::engine::GameObject* root = lv::engine::GameObject::Create(std::string(NodeName(Node::ExchangeShop)));
  auto* node = root->AddComponent<ExchangeShop>();
  BuildWidgets(*node, root);
  return root;
}

// Ties the builder to the panel's address, so it has to run before the navigator first asks for
// this node.
void ExchangeShop::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::ExchangeShop), &ExchangeShop::BuildTemplate);
}

}  // namespace Lumaville
