/*
 * Lays out the item grid that the club shop and the club warehouse share, and runs the shop from
 * subtype tab to purchase. A tab fills the grid through the item picker, a tapped cell shows its
 * item and binds the buy button to it, and the button leads through an amount popup to the
 * confirm-purchase node. The outcome comes back by callback and ends in RefreshOwnItem, which
 * shows the count held in the club's inventory. Build has to run before Init, because Init fills
 * the widgets that Build creates.
 */
#include "social/club/club_shop.hpp"

#include <utility>

#include "core/config.hpp"
#include "data/item/category_data.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_instance.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "player/inventory.hpp"
#include "player/player_data.hpp"
#include "player/wallet.hpp"
#include "social/club/club_data.hpp"
#include "social/club/club_manager.hpp"
#include "social/club/club_town.hpp"
#include "store/confirm_shop.hpp"
#include "store/shop/buy_item_shop_ui.hpp"
#include "store/show_currency.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "ui/items/usable_item_button.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/popups/value_popups.hpp"
#include "ui/widgets/button_binding.hpp"

namespace Lumaville {

namespace {

using lv::engine::GameObject;
using lv::engine::RectTransform;

ClubData<ClubInfo>& ShopClub() { return ClubTown::Clubs().PlayerClub(); }

// A club without an inventory gives null, which RefreshOwnItem shows as 0, so the callers need no
// check of their own.
std::shared_ptr<ItemInstance> ClubInstanceOf(const std::string& itemId) {
  const std::shared_ptr<ClubInventory>& inventory = ShopClub().Inventory;
  return inventory != nullptr ? inventory->GetItemInstanceById(itemId) : nullptr;
}

// Assembles the cell that the scroll controller takes as its prefab and wires the tile's fields by
// hand. The button and the background image sit on the cell itself, the other parts on children.
// The width comes from the module, while the height of 188 is repeated in the grid's SetCellSize,
// so the two heights have to change together.
GameObject* BuildCell(lv::engine::Transform* parent, float width) {
  RectTransform* rect = PopupParts::Rect("ClubItemButton", parent, {width, 188});
  GameObject* cell = rect->gameObject();
  auto* tile = cell->AddComponent<BaseUsableItemButton>();
  tile->itemButton = cell->AddComponent<lv::engine::ui::Button>();
  tile->tierBgImage = cell->AddComponent<lv::engine::ui::Image>();
  tile->tierBorderImage = PopupParts::Picture("Border", rect, {180, 180});
  RectTransform* highlight = PopupParts::Fill("Selected", rect);
  highlight->gameObject()->AddComponent<lv::engine::ui::Image>()->SetColor({1.0f, 0.8f, 0.25f, 0.45f});
  // The highlight starts hidden so that a cell begins unselected.
  highlight->gameObject()->SetActive(false);
  tile->selectionHighlightObject = highlight->gameObject();
  tile->iconContainer = PopupParts::Rect("Icon", rect, {150, 110});
  tile->itemImage = PopupParts::Picture("ItemImage", rect, {110, 110});
  tile->loadingImage = PopupParts::Picture("Loading", rect, {40, 40});
  tile->textScroll.textUI = PopupParts::Label("Name", rect, {180, 60});
  tile->amountText = PopupParts::Label("Amount", rect, {80, 30});
  // The template hangs under the module's root and not in the grid's content, so it stays inactive
  // or it would show as a stray tile.
  cell->SetActive(false);
  return cell;
}

}  // namespace

// Stores the parts it makes in the module's own fields, where the later code looks for them; both
// Build methods read panelObject right after this returns. Column count and cell width come from
// the module's virtual getters, so a module changes its grid by overriding them. With five columns
// of 188 the cells take 940 of the view's 980 width.
void BuildClubItemGrid(BaseShowItem& module, lv::engine::Transform* parent, const std::string& name) {
  RectTransform* root = PopupParts::Fill(name, parent);
  module.panelObject = root->gameObject();
  // The subtype column.
  RectTransform* column = PopupParts::Rect("Subtypes", root, {230, 600});
  PopupParts::Place(column, {-560, 0});
  auto* columnScroll = column->gameObject()->AddComponent<lv::engine::ui::ScrollRect>();
  RectTransform* columnContent = PopupParts::Fill("Content", column);
  columnContent->gameObject()->AddComponent<lv::engine::ui::VerticalLayoutGroup>()->SetSpacing(8);
  columnScroll->SetContent(columnContent);
  columnScroll->SetViewport(column);
  columnScroll->SetVertical(true);
  columnScroll->SetHorizontal(false);
  module.subtypeButtonScrollRect = columnScroll;
  RectTransform* tabRect = PopupParts::Rect("SubtypeButton", root, {220, 84});
  auto* tab = tabRect->gameObject()->AddComponent<SubtypeMenuButton>();
  tab->buttonImg = tabRect->gameObject()->AddComponent<lv::engine::ui::Image>();
  tab->button = tabRect->gameObject()->AddComponent<lv::engine::ui::Button>();
  tab->subtypeText = PopupParts::Label("Label", tabRect, {210, 70});
  // This tab is a prefab too and stays inactive for the same reason as the cell template.
  tabRect->gameObject()->SetActive(false);
  module.subtypeButtonPrefab = tab;
  // The grid of five a row.
  RectTransform* gridView = PopupParts::Rect("Items", root, {980, 600});
  PopupParts::Place(gridView, {0, 0});
  auto* grid = gridView->gameObject()->AddComponent<lv::engine::ui::LoopScrollRect>();
  RectTransform* gridContent = PopupParts::Fill("Content", gridView);
  auto* cells = gridContent->gameObject()->AddComponent<lv::engine::ui::GridLayoutGroup>();
  cells->SetCellSize({module.ItemButtonWidthSize(), 188});
  cells->SetConstraint(lv::engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
  cells->SetConstraintCount(module.ItemPerRow());
  grid->SetViewport(gridView);
  grid->SetContent(gridContent);
  grid->SetVertical(true);
  grid->SetHorizontal(false);
  module.verticalScrollController.loopVerticalScrollRect = grid;
  module.verticalScrollController.prefabGameObject = BuildCell(root, module.ItemButtonWidthSize());
  module.noItemImage = PopupParts::Picture("NoItem", gridView, {400, 120});
  // The empty picture starts disabled, so a grid that is still to be filled does not claim to hold
  // nothing.
  module.noItemImage->SetEnabled(false);
}

// ---- buying

void ClubShopBuy::Init(std::function<void(const std::shared_ptr<ItemInstance>&)> refresh, std::string shop) {
  refreshOwnItem = std::move(refresh);
  shopId = std::move(shop);
  if (Store::ShowCurrency* bar = showCurrency.Get()) bar->Init(Store::TopupMode::Close, nullptr);
  ShowCurrency();
}

void ClubShopBuy::ShowCurrency() {
  if (Store::ShowCurrency* bar = showCurrency.Get()) {
    bar->gameObject()->SetActive(true);
    bar->ShowLastestPlayerCurrency(false);
  }
}

void ClubShopBuy::HideCurrency() {
  if (Store::ShowCurrency* bar = showCurrency.Get()) bar->gameObject()->SetActive(false);
}

// Runs at each selection and binds the tap to the item just chosen. A null item or a missing
// button returns early and leaves the button as it was.
void ClubShopBuy::InitBuyButton(const std::shared_ptr<const RawItemData>& rawItemData) {
  lv::engine::ui::Button* button = buyButton.Get();
  if (button == nullptr || rawItemData == nullptr) return;
  button->SetInteractable(true);
  // The handler keeps its own shared pointer, because the parameter is only a reference and the
  // shown list may be replaced before the tap comes.
  std::shared_ptr<const RawItemData> item = rawItemData;
  BindOnlyClick(button, [this, item] {
    SceneNavigator* navigator = ClubTown::Navigator();
    if (navigator == nullptr) return;
    UISlideValuePopupData data;
    data.title = LocalizationSystem::GetText("data_buy");
    data.maxValue = BuyDefaultItem::MaxSellValue;
    data.headText = LocalizationSystem::GetText("popup_slide_need");
    data.buySellText = LocalizationSystem::GetTextFormat("popup_slide_buy", LocalizationSystem::GetItemName(item->itemId));
    const CurrencyType currency = item->masterItem.buy.currency;
    // An item priced in currency00 passes an empty currency id to the popup; the other currencies
    // pass their wallet name.
    data.currencyId = currency == CurrencyType::currency00 ? std::string() : Wallet::CurrencyName(currency);
    data.price = item->masterItem.buy.amount;
    data.confirm = LocalizationSystem::GetText("ok");
    data.cancel = LocalizationSystem::GetText("cancel");
    // The popup's callback needs just the id, so it captures a copy of the string and not the item
    // data.
    const std::string itemId = item->itemId;
    data.onConfirm = [this, itemId](std::int32_t amount) { OnConfirmAmount(amount, itemId); };
    navigator->ShowSlideValuePopup(std::move(data));
  });
}

// Buying 3 of item A gives the dictionary {A: 3}. The item id is captured in the completion
// callback because OnBuyComplete takes nothing but the success flag from the result.
PurchaseItemData ClubShopBuy::OnConfirmAmountShopItem(const std::string& itemId, std::int32_t amount) {
  PurchaseItemData data;
  data.ShopType = ShopType::ClubShop;
  data.ShopId = shopId;
  data.ShopItemIdDict[itemId] = amount;
  data.OnBuyComplete = [this, itemId](const PurchaseCallbackParam& result) { OnBuyComplete(result, itemId); };
  return data;
}

// A zero or negative amount stops here, so the confirm node is not opened for an empty purchase.
void ClubShopBuy::OnConfirmAmount(std::int32_t amount, const std::string& itemId) {
  SceneNavigator* navigator = ClubTown::Navigator();
  if (navigator == nullptr || amount <= 0) return;
  PurchaseItemData data = OnConfirmAmountShopItem(itemId, amount);
  // The purchase data is captured by copy, since this function's local may be gone when the node
  // is ready. A null node or one of another type fails the cast and is left alone.
  navigator->GoToNode(Node::ConfirmShop, [data](NavigationNode* node) {
    if (auto* confirm = dynamic_cast<ConfirmShop*>(node)) confirm->SetShopData(data);
  });
}

// A failed purchase returns at once and leaves the owned count and the currency bar as they stood.
void ClubShopBuy::OnBuyComplete(const PurchaseCallbackParam& result, const std::string& itemId) {
  if (!result.IsSuccess) return;
  // The instance is looked up again after the purchase, since an item the club did not hold before
  // has no earlier instance whose count could be shown.
  if (refreshOwnItem) refreshOwnItem(ClubInstanceOf(itemId));
  if (Store::ShowCurrency* bar = showCurrency.Get()) bar->ShowLastestPlayerCurrency(true);
}

// ---- the shop

std::string ClubShop::ShopId() { return Config::ClubShop(); }

void ClubShop::Build(lv::engine::Transform* parent) {
  // The shared grid comes first because it sets panelObject, the parent of the widgets made below.
  BuildClubItemGrid(*this, parent, "ClubShop");
  lv::engine::Transform* root = panelObject.Get()->transform();
  itemInfo.Build(root);
  ownText = PopupParts::Label("Owned", root, {220, 60});
  lv::engine::ui::Text* label = nullptr;
  clubShopBuy.buyButton = PopupParts::PushButton("BuyButton", root, &label, {220, 80});
  label->SetText(LocalizationSystem::GetText("data_buy"));
  // Nothing is selected yet, so the button stays dead until InitBuyButton gives it an item.
  clubShopBuy.buyButton->SetInteractable(false);
  clubShopBuy.showCurrency = Store::ShowCurrency::BuildBar(root);
}

void ClubShop::InitShopUIData() {
  const std::string shop = ShopId();
  shopData = MakeShopData(shop, Gender::all);
  shopData->GenerateDataByShopData();
  // When the shop has no furniture, uiData stays empty; Init checks the resulting button list for
  // that case.
  uiData.clear();
  // The tab shows the furniture category only.
  if (const auto found = shopData->UIData.find(ShopCategory); found != shopData->UIData.end()) uiData[ShopCategory] = found->second;
  notiItemDict = shopData->NotiItemDict;
}

// The first opening builds the data and the tabs, later ones reuse them and go back to the first
// subtype.
void ClubShop::Init() {
  BaseShowItem::Init();
  if (!IsInit) {
    IsInit = true;
    SetupScroll();
    // The shop data has to exist before the tabs are made: the tabs are built from uiData, and
    // ShowItemBySubtype returns without showing anything while shopData is null.
    InitShopUIData();
    itemPicker.shopType = ShopType::ClubShop;
    CreateNewSubtypeButtonsByCategoryAndSelectFirst(ShopCategory);
    clubShopBuy.Init([this](const std::shared_ptr<ItemInstance>& instance) { RefreshOwnItem(instance); }, ShopId());
    if (CurrentSubtypeButtonList().empty()) ClearItemAndShowNoItem();
    return;
  }
  ShowFirstSubtypeItemButtons();
}

void ClubShop::Show() {
  BaseShowItem::Show();
  clubShopBuy.ShowCurrency();
}

void ClubShop::Hide() {
  clubShopBuy.HideCurrency();
  BaseShowItem::Hide();
}

void ClubShop::ShowItemBySubtype(const CategoryData& categoryData) {
  if (shopData == nullptr) return;
  // Asking for the subtype already on display changes nothing, so the current selection survives a
  // second tap on its tab.
  if (CurrentShowCategoryData().category == categoryData.category && CurrentShowCategoryData().subtype == categoryData.subtype) return;
  UpdateSubtype(categoryData);
  itemInfo.ClearItemInfo();
  // The former id belongs to a cell of the old subtype; left in place, the next tap would try to
  // deselect it in the new grid.
  selectedItemId_.clear();
  RefreshOwnItem(nullptr);
  shownItems_ = shopData->GetShopRawItemDatas(categoryData);
  if (shownItems_.empty()) {
    // The picker is emptied as well, so that it does not go on holding the previous subtype's
    // items.
    itemPicker.ClearPickerData();
    ClearItemAndShowNoItem();
    return;
  }
  HideNoItem();
  RawItemDataPickerData data;
  data.RawItemlist = shownItems_;
  data.CategoryData = categoryData;
  data.OnItemSelect = [this](const UsableItemButtonDataPtr& item) { OnSelectItem(item); };
  data.ShopId = ShopId();
  // The picker needs its data before GetShopButtonDatas is asked for the buttons made from it.
  itemPicker.SetPickerData(data);
  verticalScrollController.SetAndFillScrollByData(itemPicker.GetShopButtonDatas(false));
}

void ClubShop::OnSelectItem(const UsableItemButtonDataPtr& itemData) {
  if (itemData == nullptr || itemData->RawItemData == nullptr) return;
  itemInfo.ShowItemInfo(itemData->RawItemData.get(), false);
  RefreshOwnItem(ClubInstanceOf(itemData->ItemId));
  clubShopBuy.InitBuyButton(itemData->RawItemData);
  // After A, a tap on B deselects A and stores B; a second tap on B skips this step and keeps its
  // highlight. The first tap after a change of subtype finds an empty id and has nothing to
  // deselect.
  if (!selectedItemId_.empty() && selectedItemId_ != itemData->ItemId) {
    itemPicker.DeselectCurrentShowItem(selectedItemId_, verticalScrollController.Content());
  }
  selectedItemId_ = itemData->ItemId;
  itemPicker.OnSelectItem(itemData);
}

// Null stands for a count of 0, both when the selection is cleared and when the club holds none of
// the item.
void ClubShop::RefreshOwnItem(const std::shared_ptr<ItemInstance>& instance) {
  if (lv::engine::ui::Text* owned = ownText.Get()) owned->SetText(std::to_string(instance != nullptr ? instance->amount : 0));
}

}  // namespace Lumaville
