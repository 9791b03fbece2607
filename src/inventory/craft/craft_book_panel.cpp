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
#include "ui/items/item_tile.hpp"
#include "ui/items/shop_component_ui.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/menu_button.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui/widgets/rect_of.hpp"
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

namespace {
namespace book_layout {

// The book on the craft panel's 1920 x 1080 canvas, under the panel's title and its buttons: the
// category tabs in a row, the subtype column down the left, the recipes' grid beside it under the
// subtype's name, and the chosen recipe at the right: its picture on its tier colours with its name,
// rarity and description, the lock of a recipe not learned yet, the resources one line under the
// other and the confirm button at the bottom right.
constexpr float kCellSize = 150;
constexpr int kCellsPerRow = 4;
constexpr float kCellSpacing = 12;
constexpr float kLeft = 40;
constexpr float kTabsTop = -120;
constexpr float kBodyTop = -200;
constexpr float kBodyHeight = 1080 + kBodyTop - 40;
constexpr float kColumnWidth = 124;
constexpr float kGridLeft = kLeft + kColumnWidth + 20;
constexpr float kGridTop = kBodyTop - 50;
constexpr float kGridWidth = kCellsPerRow * kCellSize + (kCellsPerRow - 1) * kCellSpacing;
constexpr float kInfoLeft = kGridLeft + kGridWidth + 40;
constexpr float kInfoWidth = 1920 - kInfoLeft - kLeft;
constexpr float kPictureSide = 200;
constexpr float kSourcesTop = -262;
constexpr float kSourceWidth = 200;
constexpr float kLinesTop = -330;
constexpr float kButtonWidth = 320;
constexpr float kButtonHeight = 96;

// A cell of the book's grid: the bag's item tile with the shop part, whose overlay names what a
// recipe needs first; a recipe book has no tags and no owned amount.
lv::engine::GameObject* BuildCraftBookCell(lv::engine::Transform* parent) {
  using lv::engine::GameObject;
  GameObject* cell = GameObject::Create("CraftBookItemButton", parent);
  cell->AddComponent<lv::engine::RectTransform>();
  auto* tile = cell->AddComponent<Craft::CraftBook::CraftBookItemButton>();
  BuildItemTile(*tile, kCellSize);
  ShopComponentUI* group = BuildItemTileShopPart(*tile);
  tile->amountText->gameObject()->SetActive(false);
  GameObject* tags = setting_page::MakePage("Tags", group->transform());
  tags->SetActive(false);
  group->tagContainer = tags;
  cell->SetActive(false);
  return cell;
}

void LayOutInfo(CraftItemInfo& item, lv::engine::RectTransform* info) {
  namespace ui = lv::engine::ui;
  setting_page::Place(info, {0, 1}, {kInfoLeft, kBodyTop}, {kInfoWidth, kBodyHeight});
  item.LayOutHead(kPictureSide, kInfoWidth);
  // The sell price under the picture, after its currency's icon.
  setting_page::PlacePart(item.currencyIcon.Get(), {0, 1}, {0, -214}, {36, 36});
  if (ui::Text* price = item.priceText.Get()) {
    setting_page::PlacePart(price, {0, 1}, {44, -212}, {240, 40});
    price->SetFontSize(26);
    price->SetAlignment(ui::TextAnchor::MiddleLeft);
  }
  if (lv::engine::GameObject* license = item.licenseTextParent.Get()) {
    setting_page::Place(license->GetComponent<lv::engine::RectTransform>(), {0, 1}, {300, -212},
                        {kInfoWidth - 300, 40});
  }
  // Where the item comes from, in a row under the price.
  for (std::size_t i = 0; i < item.sourceGraphics.size(); ++i) {
    BaseItemInfo::SourceNode& source = item.sourceGraphics[i];
    if (lv::engine::GameObject* root = source.root.Get()) {
      setting_page::Place(root->GetComponent<lv::engine::RectTransform>(), {0, 1},
                          {static_cast<float>(i) * (kSourceWidth + 12), kSourcesTop}, {kSourceWidth, 44});
    }
    if (ui::Text* text = source.text.Get()) {
      setting_page::Fill(text->rectTransform(), 4);
      text->SetFontSize(20);
      text->SetColor({0.08f, 0.12f, 0.22f, 1});
      text->SetAlignment(ui::TextAnchor::MiddleCenter);
    }
  }
  // A recipe not learned yet: the lock's words where the resources would be.
  if (lv::engine::GameObject* lock = item.lockObject.Get()) {
    auto* rect = lock->GetComponent<lv::engine::RectTransform>();
    if (rect == nullptr) rect = lock->AddComponent<lv::engine::RectTransform>();
    setting_page::Place(rect, {0, 1}, {0, kLinesTop}, {kInfoWidth, 60});
    ui::Text* words = setting_page::MakeKeyText("Label", "craft_lock", lock->transform(), 30);
    setting_page::Fill(words->rectTransform());
    words->SetAlignment(ui::TextAnchor::MiddleLeft);
  }
  // The resources: one line each, from the top down.
  item.craftRecipeInfoNode.StackLinesDown({0, kLinesTop}, {kInfoWidth, 6 * CraftRecipeInfoNode::kLineHeight});
}

}  // namespace book_layout
}  // namespace

CraftBookPanel* CraftBookPanel::Build(lv::engine::GameObject* root) {
  using lv::engine::GameObject;
  using namespace book_layout;
  namespace ui = lv::engine::ui;
  if (root->GetComponent<lv::engine::RectTransform>() == nullptr) root->AddComponent<lv::engine::RectTransform>();
  auto* book = root->AddComponent<CraftBookPanel>();
  lv::engine::Transform* at = root->transform();
  book->popup = root->GetComponent<lv::engine::RectTransform>();
  // Back to the craft half, where the panel's book button stands while the craft half shows.
  book->closeButton = setting_page::MakeLabelledButton("CloseBook", "craft_title", at);
  setting_page::Place(setting_page::RectOf(book->closeButton), {1, 1}, {-160, -24}, {240, 80});
  book->BuildCategoryTabs(at);
  book->PlaceCategoryTabs({kLeft, kTabsTop}, {1920 - 2 * kLeft, 64}, {220, 64});
  // The category tabs carry the dots of their new recipes.
  if (MenuButton* tab = book->menuButtonPrefab.Get()) {
    GameObject* dot = setting_page::MakePage("Noti", tab->gameObject()->transform());
    dot->SetActive(false);
    setting_page::Place(dot->GetComponent<lv::engine::RectTransform>(), {1, 1}, {4, 4}, {24, 24});
    tab->notiPoint = dot->AddComponent<NotiPoint>();
  }
  book->BuildSubtypeColumn(at);
  book->PlaceSubtypeColumn({kLeft, kBodyTop}, {kColumnWidth, kBodyHeight});
  book->subtypeText = setting_page::MakeText("Subtype", at);
  setting_page::Place(book->subtypeText->rectTransform(), {0, 1}, {kGridLeft, kBodyTop}, {kGridWidth, 44});
  book->subtypeText->SetFontSize(30);
  book->subtypeText->SetAlignment(ui::TextAnchor::MiddleLeft);
  // The recycling grid of the book's cells, and the picture of an empty tab over it.
  ui::LoopScrollRect* grid = BuildItemTileGrid(at, "ItemGrid", {kGridLeft, kGridTop}, {kGridWidth, kBodyHeight - 50},
                                               kCellSize, kCellsPerRow, BuildCraftBookCell(at));
  book->loopScrollRect = grid;
  book->startInfiniteLoop.SetLoopScrollRect(grid);
  GameObject* noItem = GameObject::Create("NoItem", at);
  setting_page::Place(noItem->AddComponent<lv::engine::RectTransform>(), {0, 1},
                      {kGridLeft + kGridWidth / 2 - 120, kGridTop - 160}, {240, 240});
  book->noItemImage = noItem->AddComponent<ui::Image>();
  book->noItemImage->SetEnabled(false);
  GameObject* info = setting_page::MakePage("ItemInfo", at);
  info->SetActive(true);
  book->craftItemInfo.BuildCraftInfo(info->transform());
  LayOutInfo(book->craftItemInfo, info->GetComponent<lv::engine::RectTransform>());
  // The confirm button at the chosen recipe's lower right: it lays the recipe's resources on the table.
  book->confirmButton = setting_page::MakeLabelledButton("ConfirmRecipe", "menu_confirm", at);
  setting_page::Place(setting_page::RectOf(book->confirmButton.Get()), {0, 1},
                      {kInfoLeft + kInfoWidth - kButtonWidth, kBodyTop - kBodyHeight + kButtonHeight},
                      {kButtonWidth, kButtonHeight});
  book->confirmButton->gameObject()->SetActive(false);
  return book;
}

}  // namespace Lumaville
