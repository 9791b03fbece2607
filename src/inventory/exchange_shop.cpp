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
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/popup_manager.hpp"

namespace Lumaville {

template class BaseCraftBookPanel<ExchangeItemData, ExchangeShopItemPicker>;

namespace {
namespace exchange_panel {

void PlaySfx(SfxEnum sfx) {
  if (SoundManager* sound = InventoryTown::Sound()) sound->PlayOneShotSFX(SfxData::GetSfxName(sfx));
}

template <class Widget>
void SetShown(Widget* widget, bool shown) {
  if (widget != nullptr) widget->gameObject()->SetActive(shown);
}

}  // namespace exchange_panel
}  // namespace

// ---- ExchangeShopItemPicker

ExchangeShopItemPicker::ExchangeShopItemPicker(std::string shop) {
  shopId = std::move(shop);
  selectStatusDict.emplace();
}

std::string ExchangeShopItemPicker::CellKey(std::string_view itemId, std::int32_t exchangeId) {
  return std::string(itemId) + "_" + std::to_string(exchangeId);
}

std::optional<std::int32_t> ExchangeShopItemPicker::ExchangeIdOfKey(std::string_view key) {
  const std::size_t last = key.rfind('_');
  if (last == std::string_view::npos) return std::nullopt;
  const std::string_view tail = key.substr(last + 1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(tail.data(), tail.data() + tail.size(), value);
  if (error != std::errc() || end != tail.data() + tail.size() || tail.empty()) return std::nullopt;
  return value;
}

std::string ExchangeShopItemPicker::ItemIdOfKey(std::string_view key) {
  const std::size_t last = key.rfind('_');
  return std::string(last == std::string_view::npos ? key : key.substr(0, last));
}

std::string ExchangeShopItemPicker::GetItemId(const UsableItemButtonDataPtr& data) {
  const auto* cell = dynamic_cast<const ExchangeShopItemButtonData*>(data.get());
  if (cell == nullptr) return BaseItemPicker::GetItemId(data);
  return CellKey(cell->ItemId, cell->ExchangeId);
}

std::string ExchangeShopItemPicker::AddItemKeyToSelectStatusDictionary(const std::string& itemId) {
  if (!selectStatusDict) return {};
  const auto rows = InventoryTown::Database().ShopDataContainer().GetExchangeShopDatas(shopId, itemId);
  if (rows) {
    for (const ExchangeItemData* row : *rows) {
      if (row == nullptr) continue;
      std::string key = CellKey(itemId, row->exchangeId);
      if (selectStatusDict->emplace(key, false).second) return key;
    }
  }
  // An item the shop's master rows do not offer (a club machine's recipe) takes the key of the
  // panel's row found by item id (exchange id -1), once.
  std::string key = CellKey(itemId, -1);
  if (selectStatusDict->emplace(key, false).second) return key;
  return {};
}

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
  data->OnCheckSelect = [this](const std::string& id, BaseUsableItemButton* button) { CheckSelectButton(id, button); };
  data->IsEquip = !currentEquipItemId.empty() && itemId == currentEquipItemId;
  data->IsNoti = std::find(notiItemIdList.begin(), notiItemIdList.end(), itemId) != notiItemIdList.end();
  data->IsUpdateSelectGrahic = isUpdateSelect;
  data->IsUpdateNoti = isUpdateNoti;
  data->NotiCategory = static_cast<std::int32_t>(notiCategory);
  return data;
}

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

void ExchangeShopItemPicker::DeselectCurrentShowItem(const std::string& deselectedItemId, lv::engine::Transform* container) {
  if (container == nullptr || !selectStatusDict) return;
  for (BaseUsableItemButton* button : container->gameObject()->GetComponentsInChildren<BaseUsableItemButton>()) {
    const UsableItemButtonDataPtr& data = button->ItemButtonData();
    if (!data || GetItemId(data) != deselectedItemId) continue;
    (*selectStatusDict)[deselectedItemId] = false;
    button->DeSelect();
  }
}

std::string ExchangeShopItemPicker::GetCurrentSelectItemIdWithoutExchangeId() const {
  const std::string& key = CurrentSelectItemId();
  const std::size_t last = key.rfind('_');
  return last == std::string::npos ? key : key.substr(0, last);
}

// ---- ExchangeShop: opening and closing

ExchangeShop* ExchangeShop::Current() {
  for (ExchangeShop* panel : lv::engine::Object::FindObjectsOfType<ExchangeShop>(false)) {
    if (panel->opened_) return panel;
  }
  return nullptr;
}

const std::string& ExchangeShop::CurrentKey() const {
  static const std::string kNone;
  return itemPicker ? itemPicker->CurrentSelectItemId() : kNone;
}

void ExchangeShop::WhenOpen() {
  maxSubtypeButtonInsideMask = MaxSubtype;
  ShowItemNode::WhenOpen();
  opened_ = true;
  if (auto* button = exchangeButton.Get()) {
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
    requesting_ = false;
  }
  std::function<void()> onClose = std::move(onCloseShop);
  onCloseShop = nullptr;
  if (onClose) onClose();
  ShowItemNode::WhenClose();
}

std::string ExchangeShop::GetShopId() const { return shopdata_ ? shopdata_->ShopId : std::string(); }

void ExchangeShop::InitializeShopData() {
  const std::string shopId = SceneNavigator::ShopIdOf(initParameters);
  shopdata_ = InventoryTown::Database().ShopDataContainer().GetShopData(shopId, true);
  if (!shopdata_) lv::engine::Debug::LogWarning("The exchange shop " + shopId + " is not in the master data");
  SetExchangeUi();
}

void ExchangeShop::SetExchangeUi() {
  exchange_panel::SetShown(exchangeButton.Get(), shopdata_.has_value());
  exchange_panel::SetShown(selectButton.Get(), false);
  if (auto* area = showCurrencyObject.Get()) area->SetActive(true);
  ShowCurrency();
  if (auto* text = exchangeButtonText.Get()) {
    text->SetText(LocalizationSystem::GetText(exchageType == ExchangeType::Mixer ? "mix" : "menu_exchange"));
  }
  if (shopdata_ && shopdata_->ShopId == CustomTitleShopId) {
    if (auto* title = titleText.Get()) title->SetText(LocalizationSystem::GetShopTitle(shopdata_->ShopId));
  }
}

void ExchangeShop::ShowCurrency() {
  auto* text = showCurrencyText.Get();
  if (text == nullptr) return;
  const Wallet& wallet = PlayerHub::Wallet();
  text->SetText("mint " + std::to_string(wallet.Mint()) + ", moon " + std::to_string(wallet.Moon()));
}

void ExchangeShop::InitializePanel() {
  itemPicker = std::make_unique<ExchangeShopItemPicker>(GetShopId());
  canCraft = false;
  craftItemInfo.ClearItemInfo();
  lv::engine::Ref<ExchangeShop> self(this);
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
  for (const ExchangeItemData& row : *shopdata_->exchange) ids.push_back(row.itemId);
  isRefresh = true;
  GenerateCategoryAndSubTypeButton(ids, true);
}

// ---- choosing

const ExchangeItemData* ExchangeShop::GetExchangeItemData(const ExchangeShopItemButtonData& cell) const {
  if (!shopdata_ || !shopdata_->exchange) return nullptr;
  for (const ExchangeItemData& row : *shopdata_->exchange) {
    if (row.exchangeId == -1 ? row.itemId == cell.ItemId : row.exchangeId == cell.ExchangeId) return &row;
  }
  return nullptr;
}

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
  if (requesting_ || index >= cells.size() || !itemPicker) return;
  const UsableItemButtonDataPtr data = cells[index];
  if (data->OnSelect) data->OnSelect(data);
}

void ExchangeShop::OnSelectItem(const UsableItemButtonDataPtr& data) {
  auto* cell = dynamic_cast<ExchangeShopItemButtonData*>(data.get());
  if (cell == nullptr || !itemPicker) return;
  // The book's selection: the item, one line per resource, the confirm while they suffice.
  Base::OnSelectItem(data);
  const ExchangeItemData* row = GetExchangeItemData(*cell);
  UpdateCraftItemInfo(cell->ItemId);
  // The exchange button follows the cell's shop condition (its condition item held).
  exchange_panel::SetShown(exchangeButton.Get(), row != nullptr && cell->IsPassShopCondition());
}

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
  if (!canCraft || row == nullptr) {
    PopupManager::ShowMessagePopup(PopupMessageType::CantExchange);
    return;
  }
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
    if (panel == nullptr || panel->requesting_) return;
    panel->requesting_ = true;
    InventoryTown::Overlays().ShowClearOverlay();
    RequestExchange(self, request, itemId).Forget();
  };
  NavigatorState::ShowAlertPopup(std::move(popup));
}

lv::engine::Task<void> ExchangeShop::RequestExchange(lv::engine::Ref<ExchangeShop> self, ExchangeRequest request,
                                                     std::string itemId) {
  RpcOutcome<ExchangeResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<ExchangeResponse, ExchangeRequest>(eNetworkApi::RpcExchange, request, true);
  ExchangeShop* panel = self.Get();
  if (panel == nullptr || !panel->requesting_) co_return;  // closed meanwhile
  if (outcome.success) panel->ApplyExchange(request, itemId, outcome.result);
  panel->requesting_ = false;
  InventoryTown::Overlays().HideClearOverlay();
}

void ExchangeShop::ApplyExchange(const ExchangeRequest& request, const std::string& itemId, ExchangeResponse& answer) {
  if (answer.isSuccess) {
    FirebaseAnalyticsManager::LogEventExchange(request.shopId, std::to_string(request.exchangeId), 1);
    exchange_panel::PlaySfx(SfxEnum::craftSuccess);
  } else {
    if (exchageType == ExchangeType::Mixer) PopupManager::ShowMessageNotification(PopupMessageType::MixFailed, true, true);
    exchange_panel::PlaySfx(SfxEnum::craftFail);
  }
  outcomes_.push_back((answer.isSuccess ? "success " : "failure ") + itemId);
  // An answer without a player record changes nothing.
  if (!answer.playerInfo.ItemInventoryDict || !answer.rewardSet) return;
  PlayerData::UpdatePlayerInfoData(std::move(answer.playerInfo), answer.rewardSet);
  RewardSetDisplay::UpdateWallet(*answer.rewardSet);
  ShowCurrency();
  RewardSetDisplay::ShowRewardFromData(*answer.rewardSet);
  UpdateCraftItemInfo(itemId);
}

// ---- the template

namespace {
namespace exchange_panel {

constexpr float kExchangeCellSize = 150;
constexpr int kExchangeCellsPerRow = 4;

// A cell of the exchange grid: the item's picture on its tier colours, its name and the overlay
// of a condition item the player must own first.
lv::engine::GameObject* BuildExchangeCell(lv::engine::Transform* parent) {
  using lv::engine::GameObject;
  namespace ui = lv::engine::ui;
  GameObject* cell = GameObject::Create("ExchangeItemButton", parent);
  cell->AddComponent<lv::engine::RectTransform>()->SetSizeDelta({kExchangeCellSize, kExchangeCellSize});
  auto* tile = cell->AddComponent<BaseUsableItemButton>();
  tile->tierBgImage = cell->AddComponent<ui::Image>();
  tile->itemButton = cell->AddComponent<ui::Button>();
  BuildRecipeBookCellParts(*tile, cell->transform());
  cell->SetActive(false);
  return cell;
}

}  // namespace exchange_panel
}  // namespace

void ExchangeShop::BuildWidgets(ExchangeShop& node, lv::engine::GameObject* root) {
  using lv::engine::GameObject;
  namespace ui = lv::engine::ui;
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  node.popup = rect;
  lv::engine::Transform* at = root->transform();
  node.closeButton = setting_page::MakeButton("Close", at);
  node.titleText = setting_page::MakeText("Title", at);
  GameObject* currency = setting_page::MakePage("Currency", at);
  currency->SetActive(true);
  node.showCurrencyObject = currency;
  node.showCurrencyText = setting_page::MakeText("Wallet", currency->transform());
  node.BuildCategoryTabs(at);
  node.BuildSubtypeColumn(at);
  node.subtypeText = setting_page::MakeText("Subtype", at);
  GameObject* noItem = GameObject::Create("NoItem", at);
  noItem->AddComponent<lv::engine::RectTransform>();
  node.noItemImage = noItem->AddComponent<ui::Image>();
  node.noItemImage->SetEnabled(false);
  // The recycling grid of the shown tab's cells.
  GameObject* view = GameObject::Create("Items", at);
  auto* viewRect = view->AddComponent<lv::engine::RectTransform>();
  const float gridWidth = exchange_panel::kExchangeCellsPerRow * exchange_panel::kExchangeCellSize + 30.0f;
  setting_page::Place(viewRect, {0.5f, 0.5f}, {-80, -20}, {gridWidth, 520});
  auto* grid = view->AddComponent<ui::LoopScrollRect>();
  GameObject* content = GameObject::Create("Content", view->transform());
  auto* contentRect = content->AddComponent<lv::engine::RectTransform>();
  setting_page::Place(contentRect, {0, 1}, {0, 0}, {gridWidth, 520});
  auto* cells = content->AddComponent<ui::GridLayoutGroup>();
  cells->SetCellSize({exchange_panel::kExchangeCellSize, exchange_panel::kExchangeCellSize});
  cells->SetSpacing({10, 10});
  cells->SetConstraint(ui::GridLayoutGroup::Constraint::FixedColumnCount);
  cells->SetConstraintCount(exchange_panel::kExchangeCellsPerRow);
  grid->SetViewport(viewRect);
  grid->SetContent(contentRect);
  grid->SetVertical(true);
  grid->SetHorizontal(false);
  grid->SetPrefabSource(exchange_panel::BuildExchangeCell(at));
  node.loopScrollRect = grid;
  node.startInfiniteLoop.SetLoopScrollRect(grid);
  GameObject* info = setting_page::MakePage("ItemInfo", at);
  info->SetActive(true);
  node.craftItemInfo.BuildCraftInfo(info->transform());
  node.ownItemText = setting_page::MakeText("Owned", info->transform());
  node.exchangeButton = setting_page::MakeButton("Exchange", at);
  node.exchangeButtonText = setting_page::MakeText("Label", node.exchangeButton->transform());
  node.confirmButton = node.exchangeButton;
  node.selectButton = setting_page::MakeButton("Select", at);
}

lv::engine::GameObject* ExchangeShop::BuildTemplate() {
  lv::engine::GameObject* root = lv::engine::GameObject::Create(std::string(NodeName(Node::ExchangeShop)));
  auto* node = root->AddComponent<ExchangeShop>();
  BuildWidgets(*node, root);
  return root;
}

void ExchangeShop::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::ExchangeShop), &ExchangeShop::BuildTemplate);
}

}  // namespace Lumaville
