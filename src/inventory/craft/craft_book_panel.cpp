#include "inventory/craft/craft_book_panel.hpp"

#include <algorithm>
#include <utility>

#include "core/ui_extensions.hpp"
#include "data/craft_data_container.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/sfx_data.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "inventory/craft/base_craft_book_panel_impl.hpp"
#include "inventory/inventory_town.hpp"
#include "localization/localization_system.hpp"
#include "mail/noti_point_controller.hpp"
#include "player/activity_records.hpp"
#include "player/player_data.hpp"
#include "ui/items/shop_component_ui.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui/widgets/menu_button.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

template class BaseCraftBookPanel<CraftData, BaseItemPicker>;

namespace Craft::CraftBook {

namespace {

bool IsKnownCraftBookRecipe(const std::string& itemId) {
  const std::shared_ptr<PlayerActivityInfo>& activities = PlayerData::Activities();
  return activities && activities->IsCraftUnlocked(itemId);
}

}  // namespace

// ---- CraftBookNotiPoint

CraftBookNotiPoint::NotiMap CraftBookNotiPoint::GenerateNotiPointData() const {
  NotiMap map;
  const std::shared_ptr<PlayerActivityInfo>& activities = PlayerData::Activities();
  if (!activities) return map;
  const std::vector<std::string> known = activities->GetCraftUnlockedItemId();
  if (known.empty()) return map;
  for (const std::string& id : GetNonSelectedCraftBookItemIds(known)) {
    ItemCategory category{};
    ItemSubtype subtype{};
    if (TryGetItemData(id, category, subtype)) AddNotiDatas(map, id, category, subtype);
  }
  return map;
}

std::vector<std::string> CraftBookNotiPoint::GetNonSelectedCraftBookItemIds(const std::vector<std::string>& craftUnlockeds) const {
  const std::vector<std::string> seen = InventoryTown::NotiPoints().Data().GetNotiSaveData(NotiCategory::craft);
  std::vector<std::string> ids;
  for (const std::string& id : craftUnlockeds) {
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) continue;
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
    ids.push_back(id);
  }
  return ids;
}

bool CraftBookNotiPoint::TryGetItemData(const std::string& itemId, ItemCategory& category, ItemSubtype& subtype) const {
  const std::shared_ptr<const RawItemData> raw =
      InventoryTown::Database().ItemDataContainer().GetItemDataByItemId(itemId);
  if (!raw) return false;
  const CategoryData data = raw->CategoryData();
  category = data.category;
  subtype = data.subtype;
  return true;
}

void CraftBookNotiPoint::AddNotiDatas(NotiMap& map, const std::string& itemId, ItemCategory category, ItemSubtype subtype) const {
  map[category][subtype].push_back(itemId);
}

void CraftBookNotiPoint::SavePassNotiData(SubtypeItemIds& selected) const {
  std::vector<std::string> ids;
  for (const auto& [subtype, list] : selected) ids.insert(ids.end(), list.begin(), list.end());
  selected.clear();
  InventoryTown::NotiPoints().SaveProgressAndSetUpdateStatus(NotiCategory::craft, std::move(ids));
}

// ---- CraftBookItemButton

void CraftBookItemButton::SetItemDetail() {
  UsableItemButtonData* data = itemButtonData.get();
  if (data == nullptr) return;
  if (ShopComponentUI* shop = shopComponentUI.Get()) {
    if (IsKnownCraftBookRecipe(data->ItemId)) {
      shop->HideShopUI();
    } else {
      shop->SetCustomOverlay(LocalizationSystem::GetText("craft_lock"));
      shop->HidePriceAndTag();
    }
  }
  SetItemTier();
  SetItemImage();
  SetItemName();
  SetNotiStatus();
}

}  // namespace Craft::CraftBook

// ---- CraftBookPanel

void CraftBookPanel::Init(std::function<void()> onClose, OnSelectCraftItem onSelectCraftItem) {
  onClose_ = std::move(onClose);
  onSelectCraftItem_ = std::move(onSelectCraftItem);
  if (lv::engine::ui::Button* button = confirmButton.Get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] {
      // The swap first (it hides the book), then the table filled with the recipe.
      const std::vector<BaseReward> resources = currentCraftItemResources;
      if (onClose_) onClose_();
      if (onSelectCraftItem_) onSelectCraftItem_(resources);
    });
  }
  if (lv::engine::ui::ScrollRect* column = subtypeButtonScrollRect.Get()) column->SetVerticalNormalizedPosition(1);
  // The book's popup is scaled down to fit the navigator's canvas less 30 units on each axis.
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  NavigatorCanvas* canvas = navigator != nullptr ? navigator->GetNavigatorCanvas() : nullptr;
  UIExtensions::RescaleToFit(popup, canvas != nullptr ? canvas->Content() : nullptr, kPopupPadding, kPopupPadding);
}

void CraftBookPanel::WhenOpen() {
  if (SoundManager* sound = InventoryTown::Sound()) sound->PlayOneShotSFX(SfxData::GetSfxName(SfxEnum::openMenu));
  if (isInitialized_) {
    RefreshShowItem();
    return;
  }
  maxSubtypeButtonInsideMask = MaxSubtype;
  SetupScroll();
  WhenOpenSilent();
  if (lv::engine::ui::Button* close = closeButton) {
    close->onClick.RemoveAllListeners();
    close->onClick.AddListener([this] { OnCloseCraftBook(); });
  }
  GetSelectedItemData = [](const UsableItemButtonDataPtr& data) -> std::shared_ptr<const CraftData> {
    return data ? InventoryTown::Database().CraftDataContainer().GetCraftDataById(data->ItemId) : nullptr;
  };
  itemPicker = std::make_unique<BaseItemPicker>();
  notiPointDataDict = craftBookNotiPoint_.GenerateNotiPointData();
  ShowItems();
  isInitialized_ = true;
}

void CraftBookPanel::RefreshShowItem() {
  isRefresh = true;
  const CategoryData current = CurrentCategoryData();
  ShowItemBySubtype(current);
}

void CraftBookPanel::ShowItems() {
  GenerateCategoryAndSubTypeButton(InventoryTown::Database().CraftDataContainer().GetCraftItemIds(), false);
}

void CraftBookPanel::OnCloseCraftBook() {
  craftBookNotiPoint_.SavePassNotiData(selectedNotiItemIds);
  if (onClose_) onClose_();
}

void CraftBookPanel::OnSelectItem(const UsableItemButtonDataPtr& itemData) {
  if (!itemData) return;
  craftItemInfo.ClearItemInfo();
  ShowSelectedItemInfo(itemData);
  if (Craft::CraftBook::IsKnownCraftBookRecipe(itemData->ItemId)) {
    ShowSelectedConditions();
  } else {
    // An unknown recipe: the lock, no lines, nothing to confirm.
    craftItemInfo.ShowLockObject();
    canCraft = false;
    SetConfirmShown(false);
  }
  TrackSelection(itemData);
}

bool CraftBookPanel::Tap(const std::string& itemId) {
  for (const UsableItemButtonDataPtr& cell : ShownItems()) {
    if (cell && cell->ItemId == itemId && cell->OnSelect) {
      cell->OnSelect(cell);
      return true;
    }
  }
  return false;
}

// ---- the book's widgets

ShopComponentUI* BuildRecipeBookCellParts(BaseUsableItemButton& tile, lv::engine::Transform* at) {
  using lv::engine::GameObject;
  namespace ui = lv::engine::ui;
  auto picture = [at](const std::string& name) {
    auto* image = setting_page::MakePage(name, at)->AddComponent<ui::Image>();
    image->SetRaycastTarget(false);
    return image;
  };
  tile.tierBorderImage = picture("Border");
  tile.itemImage = picture("ItemImage");
  tile.loadingImage = picture("Loading");
  tile.iconContainer = setting_page::MakePage("Icon", at)->transform();
  GameObject* highlight = setting_page::MakePage("Selected", at);
  highlight->SetActive(false);
  tile.selectionHighlightObject = highlight;
  ui::Text* name = setting_page::MakeText("Name", at);
  name->SetFontSize(20);
  tile.textScroll.textUI = name;
  tile.amountText = setting_page::MakeText("Amount", at);
  tile.notiPoint = setting_page::MakePage("Noti", at)->AddComponent<NotiPoint>();
  GameObject* shop = setting_page::MakePage("Shop", at);
  shop->SetActive(true);
  auto* group = shop->AddComponent<ShopComponentUI>();
  GameObject* overlay = setting_page::MakePage("Overlay", shop->transform());
  overlay->SetActive(false);
  group->overlayObject = overlay;
  group->requireItemText = setting_page::MakeText("Text", overlay->transform());
  GameObject* price = setting_page::MakePage("Price", shop->transform());
  price->SetActive(false);
  group->priceObject = price;
  group->priceText = setting_page::MakeText("Value", price->transform());
  group->currencyImage = price->AddComponent<ui::Image>();
  tile.shopComponentUI = group;
  return group;
}

namespace {

constexpr float kBookCellSize = 150;
constexpr int kBookCellsPerRow = 4;

lv::engine::GameObject* BuildCraftBookCell(lv::engine::Transform* parent) {
  using lv::engine::GameObject;
  namespace ui = lv::engine::ui;
  GameObject* cell = GameObject::Create("CraftBookItemButton", parent);
  cell->AddComponent<lv::engine::RectTransform>()->SetSizeDelta({kBookCellSize, kBookCellSize});
  auto* tile = cell->AddComponent<Craft::CraftBook::CraftBookItemButton>();
  tile->tierBgImage = cell->AddComponent<ui::Image>();
  tile->itemButton = cell->AddComponent<ui::Button>();
  ShopComponentUI* group = BuildRecipeBookCellParts(*tile, cell->transform());
  tile->amountText->gameObject()->SetActive(false);
  // The shop group's tags (none in a recipe book).
  GameObject* tags = setting_page::MakePage("Tags", group->transform());
  tags->SetActive(false);
  group->tagContainer = tags;
  cell->SetActive(false);
  return cell;
}

}  // namespace

CraftBookPanel* CraftBookPanel::Build(lv::engine::GameObject* root) {
  using lv::engine::GameObject;
  namespace ui = lv::engine::ui;
  if (root->GetComponent<lv::engine::RectTransform>() == nullptr) root->AddComponent<lv::engine::RectTransform>();
  auto* book = root->AddComponent<CraftBookPanel>();
  lv::engine::Transform* at = root->transform();
  book->popup = root->GetComponent<lv::engine::RectTransform>();
  book->closeButton = setting_page::MakeButton("CloseBook", at);
  book->BuildCategoryTabs(at);
  // The category tabs carry the dots of their new recipes.
  if (MenuButton* tab = book->menuButtonPrefab.Get()) {
    GameObject* dot = setting_page::MakePage("Noti", tab->gameObject()->transform());
    dot->SetActive(false);
    tab->notiPoint = dot->AddComponent<NotiPoint>();
  }
  book->BuildSubtypeColumn(at);
  book->subtypeText = setting_page::MakeText("Subtype", at);
  GameObject* noItem = GameObject::Create("NoItem", at);
  noItem->AddComponent<lv::engine::RectTransform>();
  book->noItemImage = noItem->AddComponent<ui::Image>();
  book->noItemImage->SetEnabled(false);
  GameObject* info = setting_page::MakePage("ItemInfo", at);
  info->SetActive(true);
  book->craftItemInfo.BuildCraftInfo(info->transform());
  book->confirmButton = setting_page::MakeButton("ConfirmRecipe", at);
  book->confirmButton->gameObject()->SetActive(false);
  // The recycling grid of the book's cells.
  GameObject* view = GameObject::Create("ItemGrid", at);
  auto* viewRect = view->AddComponent<lv::engine::RectTransform>();
  const float gridWidth = kBookCellsPerRow * kBookCellSize + (kBookCellsPerRow - 1) * 10.0f;
  setting_page::Place(viewRect, {0.5f, 0.5f}, {-80, -20}, {gridWidth, 520});
  auto* grid = view->AddComponent<ui::LoopScrollRect>();
  GameObject* content = GameObject::Create("Content", view->transform());
  auto* contentRect = content->AddComponent<lv::engine::RectTransform>();
  setting_page::Place(contentRect, {0, 1}, {0, 0}, {gridWidth, 520});
  auto* cells = content->AddComponent<ui::GridLayoutGroup>();
  cells->SetCellSize({kBookCellSize, kBookCellSize});
  cells->SetSpacing({10, 10});
  cells->SetConstraint(ui::GridLayoutGroup::Constraint::FixedColumnCount);
  cells->SetConstraintCount(kBookCellsPerRow);
  grid->SetViewport(viewRect);
  grid->SetContent(contentRect);
  grid->SetVertical(true);
  grid->SetHorizontal(false);
  grid->SetPrefabSource(BuildCraftBookCell(at));
  book->loopScrollRect = grid;
  book->startInfiniteLoop.SetLoopScrollRect(grid);
  return book;
}

}  // namespace Lumaville
