#include "avatar/wardrobe/change_costume_panel.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "avatar/avatar_town.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "avatar/ui/avatar_ui_manager.hpp"
#include "avatar/ui/ui_figure.hpp"
#include "base/json/enum_names.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/item_utils.hpp"
#include "data/sfx_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "ui/items/item_tile.hpp"
#include "net/realtime/network_service.hpp"
#include "player/inventory.hpp"
#include "player/player_data.hpp"
#include "ui/items/show_own_count.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "ui/items/usable_item_button.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui_state/popup_manager.hpp"
#include "ui/widgets/button_binding.hpp"
#include "ui/widgets/menu_button.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui/widgets/small_widgets.hpp"

namespace Lumaville {

using ::Orvenic::Hollowmere::Avatar::AvatarUiManager;

namespace {

// The subtype column's buttons (an icon each) and the column's height, as the shared column is
// built (ShowItemNode::BuildSubtypeColumn).
constexpr lv::engine::Vector2 kSubtypeButtonSize{114, 84};
constexpr float kSubtypeColumnHeight = 660;
// The costume grid right of the figure, from its top left corner on the screen.
constexpr float kCellSize = 128;
constexpr int kCellsPerRow = 3;
constexpr lv::engine::Vector2 kGridTopLeft{1250, -320};
// Its middle from the screen's middle: right of the figure, below the buttons' row.
constexpr lv::engine::Vector2 kGridMiddle{440, -50};
constexpr float kGridHeight = 600;
// The close and the actions' buttons, the turn buttons, and the figure's frame from the screen's
// middle (the figure stands at the middle, a little below it).
constexpr lv::engine::Vector2 kCornerButtonSize{120, 120};
constexpr lv::engine::Vector2 kTurnButtonSize{90, 90};
constexpr lv::engine::Vector2 kFigureFrameMiddle{0, -60};
constexpr lv::engine::Vector2 kFigureFrameSize{440, 820};

// The menu file's tabs in the node's form.
ShowItemNode::CategoryMenu ToCategoryMenu(const ItemUtils::CategoryMenu& menu) {
  ShowItemNode::CategoryMenu tabs;
  for (const auto& [category, types] : menu) {
    for (const auto& [type, subtypes] : types) {
      std::vector<ItemSubtype>& into = tabs[category][type];
      into.insert(into.end(), subtypes.begin(), subtypes.end());
    }
  }
  return tabs;
}

}  // namespace

void ChangeCostumePanel::FindFigure() {
  // Standing on the character's place (which the panel moves and scales to look at a part).
  ::Orvenic::Hollowmere::Avatar::ui_figure::Fit(gameObject(), avatarUiManager, kFigureSize, {0.5f, 0},
                                                "ChangeCostumePanel");
}

void ChangeCostumePanel::WhenOpen() {
  if (!opened_) {
    opened_ = true;
    FindFigure();
    maxSubtypeButtonInsideMask = MaxSubtype;
    if (SwapButton* swap = swapButton.Get()) {
      swap->InitSwapButton(ItemType::costume, ItemType::shop, [this](ItemType type) { OnSwapType(type); });
    }
    BaseAvatarPanel::WhenOpen();
    if (lv::engine::ui::Button* share = shareAvatarButton.Get()) {
      BindOnlyClick(share, [this] { OpenShareAvatarPopup(); });
    }
  } else {
    ShowItemNode::WhenOpen();
  }
  OnUiAnimationComplete();
}

void ChangeCostumePanel::OnUiAnimationComplete() {
  chaneCostumeUiData = ToCategoryMenu(ItemUtils::GetCategoryUIData().value_or(ItemUtils::CategoryMenu{}));
  startAvatarData.reset();
  InitAvatarAsync().Forget();
  InitEquipData(true);
  const Gender gender = startAvatarData ? startAvatarData->info.gender : Gender::all;
  if (changeCostumeShop) changeCostumeShop->Init(std::string(CostumeShopId), gender, [this] { OnBuyComplete(); });
  GetItemData();
  SetupType(ItemType::costume);
  ShowItemNode::OnUiAnimationComplete();
}

void ChangeCostumePanel::GetItemData() {
  ItemInstanceList costumes = PlayerData::Inventory.GetItemInstanceListByItemCategory(ItemCategory::avatar);
  for (std::string_view id : DefaultItemId) costumes.push_back(std::make_shared<ItemInstance>(std::string(id)));
  itemDictionaryDict[ItemType::costume] = std::move(costumes);
  itemDictionaryDict[ItemType::shop] =
      changeCostumeShop ? changeCostumeShop->ShopItemInstanceList() : ItemInstanceList{};
}

void ChangeCostumePanel::SetupType(ItemType type) {
  if (lv::engine::ui::Button* confirm = confirmButton.Get()) confirm->onClick.RemoveAllListeners();
  if (type == ItemType::shop) {
    SetupShopType();
    return;
  }
  if (lv::engine::ui::Button* confirm = confirmButton.Get()) {
    confirm->onClick.AddListener([this] { SaveAndExit(lv::engine::Ref<ChangeCostumePanel>(this)).Forget(); });
  }
  if (ShowOwnCount* owned = OwnedCount()) owned->Clear();
  if (changeCostumeShop) changeCostumeShop->OnHideShop();
  if (lv::engine::Transform* menu = menuButtonContainer.Get()) menu->gameObject()->SetActive(false);
  GetItemData();
  uiData = chaneCostumeUiData;
  notiItemDict.reset();
  isUpdateData = true;
  InitSubtypeButton(ItemCategory::avatar, type, "");
  ShowSubtypeItemByType(type, "");
  currentShopCategory = ItemCategory::unknown;
}

void ChangeCostumePanel::SetupShopType() {
  if (changeCostumeShop) changeCostumeShop->OnShowShop();
  if (lv::engine::Transform* menu = menuButtonContainer.Get()) menu->gameObject()->SetActive(true);
  if (lv::engine::ui::Button* confirm = confirmButton.Get()) confirm->onClick.AddListener([this] { ConfirmBuy(); });
  uiData = changeCostumeShop ? changeCostumeShop->CategoryMenu() : CategoryMenu{};
  if (changeCostumeShop) {
    notiItemDict = changeCostumeShop->NotiItems();
  } else {
    notiItemDict.reset();
  }
  isUpdateData = true;
  GenerateCategoryAndSubTypeButton();
  const ItemMenuParts::Tabs& tabs = MenuButtons();
  if (tabs.empty()) {
    ClearSubtypeButton();
    ShowNoItem();
    startInfiniteLoop.ClearCells();
    return;
  }
  ShowSubtypeMenuByMenuButton(tabs.front().second.Get());
}

void ChangeCostumePanel::GenerateCategoryAndSubTypeButton() {
  if (MenuButtons().empty()) CreateMenuButton();
  for (const auto& [category, tab] : MenuButtons()) {
    if (category == ItemCategory::avatar) UpdateMenuButton(tab.Get());
  }
}

void ChangeCostumePanel::ShowSubtypeMenuByMenuButton(MenuButton* menuButton) {
  if (menuButton == nullptr || menuButton->Category() == currentShopCategory) return;
  currentShopCategory = menuButton->Category();
  UpdateMenuButton(menuButton);
  InitSubtypeButton(currentShopCategory, ItemType::shop, std::string(CostumeShopId));
  ShowSubtypeItemByType(ItemType::shop, std::string(CostumeShopId));
}

void ChangeCostumePanel::OnSwapType(ItemType type) {
  isUpdateData = true;
  InitAvatarAsync().Forget();
  // The shop starts from empty slots.
  InitEquipData(type == ItemType::costume);
  SetupType(type);
  SetPopupTitleKey(lv::EnumName(type));
}

void ChangeCostumePanel::ShowItemBySubtype(const CategoryData& categoryData, ItemType type, const std::string& shopId) {
  if (!shopId.empty()) {
    if (ShowOwnCount* owned = OwnedCount()) {
      owned->Clear();
      if (const SubtypeItems* slots = equipItemByCategoryDataDict.Find(categoryData.type)) {
        const std::string* id = slots->Find(categoryData.subtype);
        if (id != nullptr && !id->empty()) owned->ShowOwnItemCountByItemId(*id);
      }
    }
  }
  BaseAvatarPanel::ShowItemBySubtype(categoryData, type, shopId);
}

void ChangeCostumePanel::EquipItemByItemId(const std::string& itemId, const CategoryData& categoryData, bool isShop) {
  if (isShop) {
    EquipShopItem(itemId, categoryData);
    return;
  }
  BaseAvatarPanel::EquipItemByItemId(itemId, categoryData, isShop);
}

std::string ChangeCostumePanel::EmptyItemOf(ItemSubtype subtype) {
  const ItemDataContainer& items = AvatarTown::Database().ItemDataContainer();
  for (std::string_view id : DefaultItemId) {
    if (items.GetCategoryFromPrefix(id.substr(0, 3)).subtype == subtype) return std::string(id);
  }
  return {};
}

void ChangeCostumePanel::EquipShopItem(const std::string& newItemId, const CategoryData& categoryData) {
  std::string saved;
  if (startAvatarData) {
    if (const std::string* worn = startAvatarData->costumes.Find(categoryData.subtype)) saved = *worn;
  }
  lv::engine::Transform* content = loopScrollRect ? loopScrollRect->content() : nullptr;
  ShowOwnCount* owned = OwnedCount();
  if (const std::string* tried = newEquipItemDict.Find(categoryData.subtype)) {
    if (*tried == newItemId) {
      // Tapped again: off again, back to what the slot wears (its empty item when nothing).
      itemPicker->DeselectCurrentShowItem(newItemId, content);
      const std::string back = saved.empty() ? EmptyItemOf(categoryData.subtype) : saved;
      if (!back.empty()) SwapPart(back, categoryData);
      newEquipItemDict.Remove(categoryData.subtype);
      UpdateData(categoryData, saved);
      if (owned) owned->Clear();
      return;
    }
    itemPicker->DeselectCurrentShowItem(*tried, content);
  }
  SwapPart(newItemId, categoryData);
  newEquipItemDict.Set(categoryData.subtype, newItemId);
  UpdateData(categoryData, newItemId);
  if (owned) owned->ShowOwnItemCountByItemId(newItemId);
}

void ChangeCostumePanel::ConfirmBuy() {
  if (SoundManager* sound = AvatarTown::Sound()) sound->PlayOneShotSFX(SfxData::GetSfxName(SfxEnum::confirm));
  if (changeCostumeShop) changeCostumeShop->BuyNewEquipItem(newEquipItemDict);
}

void ChangeCostumePanel::OnBuyComplete() {
  lv::engine::Transform* content = loopScrollRect ? loopScrollRect->content() : nullptr;
  if (const std::string* tried = newEquipItemDict.Find(CurrentCategoryData().subtype)) {
    itemPicker->DeselectCurrentShowItem(*tried, content);
    newEquipItemDict.Remove(CurrentCategoryData().subtype);
  }
  for (const auto& [subtype, id] : newEquipItemDict) itemPicker->DeselectData(id);
  InitAvatarAsync().Forget();
  InitEquipData(false);
  if (ShowOwnCount* owned = OwnedCount()) owned->Clear();
}

AvatarData ChangeCostumePanel::SavedLook() const {
  AvatarData look = startAvatarData ? startAvatarData->Clone() : AvatarData{};
  if (const SubtypeItems* costumes = equipItemByCategoryDataDict.Find(ItemType::costume)) {
    for (const auto& [subtype, id] : *costumes) look.costumes.Set(subtype, id);
  }
  return look;
}

lv::engine::Task<bool> ChangeCostumePanel::SaveAvatarDataAsync(lv::engine::Ref<ChangeCostumePanel> self) {
  ChangeCostumePanel* panel = self.Get();
  if (panel == nullptr) co_return false;
  const AvatarData look = panel->SavedLook();
  // The ids the save replaces, for the analytics of a save that was sent.
  std::vector<std::string> replaced;
  if (panel->startAvatarData) {
    for (const auto& [subtype, id] : look.costumes) {
      const std::string* worn = panel->startAvatarData->costumes.Find(subtype);
      if (worn != nullptr && !worn->empty() && *worn != id) replaced.push_back(*worn);
    }
  }
  // Only the costumes are the wardrobe's: the player's own record changes when the match accepts
  // the save (response 2), so a save not sent or refused leaves the player's look as it was.
  AvatarTown::Overlays().ShowClearOverlay();
  const bool sent = co_await NetworkService::SaveAvatarEquipment(look);
  AvatarTown::Overlays().HideClearOverlay();
  if (sent) {
    for (const std::string& id : replaced) {
      FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::Name(FirebaseAnalyticsManager::EventType::ChangeCostume), id);
    }
  }
  co_return sent;
}

lv::engine::Task<void> ChangeCostumePanel::SaveAndExit(lv::engine::Ref<ChangeCostumePanel> self) {
  if (ChangeCostumePanel* panel = self.Get()) {
    if (AvatarUiManager* avatar = panel->avatarUiManager.Get()) avatar->RemoveRefCurrentSkin();
  }
  const bool sent = co_await SaveAvatarDataAsync(self);
  ChangeCostumePanel* panel = self.Get();
  if (panel == nullptr) co_return;
  if (!sent) {
    // Nothing reached the match: the wardrobe stays open with what was tried on.
    PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
    co_return;
  }
  if (SoundManager* sound = AvatarTown::Sound()) sound->PlayOneShotSFX(SfxData::GetSfxName(SfxEnum::confirm));
  if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->Back();
}

void ChangeCostumePanel::OpenShareAvatarPopup() {
  if (SceneNavigator* navigator = AvatarTown::Navigator()) navigator->GoTo(Node::SaveAvatar);
}

void ChangeCostumePanel::WhenClose() { BaseAvatarPanel::WhenClose(); }

void ChangeCostumePanel::OnClose() {
  if (AvatarUiManager* avatar = avatarUiManager.Get()) {
    avatar->RemoveRefCurrentSkin();
    avatar->Clear();
  }
  NavigationNode::OnClose();
}

lv::engine::GameObject* ChangeCostumePanel::BuildTemplate() {
  using lv::engine::GameObject;
  GameObject* root = GameObject::Create(std::string(NodeName(Node::Costume)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  auto* panel = root->AddComponent<ChangeCostumePanel>();
  panel->popup = rect;
  lv::engine::Transform* at = root->transform();
  // The title at the top left, the close in the top right corner.
  lv::engine::ui::Text* title = setting_page::MakeText("Title", at);
  setting_page::Place(title->rectTransform(), {0, 1}, {48, -28}, {700, 96});
  title->SetFontSize(56);
  title->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  title->SetText(LocalizationSystem::GetText(kTitleKey));
  panel->closeButton = setting_page::MakeButton("Close", at);
  setting_page::PlacePart(panel->closeButton, {1, 1}, {-36, -28}, kCornerButtonSize);
  // The figure's frame, drawn under the figure, its turn buttons below its feet.
  GameObject* frameObject = GameObject::Create("FigureFrame", at);
  setting_page::Place(frameObject->AddComponent<lv::engine::RectTransform>(), {0.5f, 0.5f}, kFigureFrameMiddle,
                      kFigureFrameSize);
  auto* frame = frameObject->AddComponent<lv::engine::ui::Image>();
  frame->SetColor({0.2f, 0.25f, 0.36f, 1});
  frame->SetRaycastTarget(false);
  panel->rotateLButton = setting_page::MakeButton("RotateLeft", at);
  setting_page::PlacePart(
      panel->rotateLButton.Get(), {0.5f, 0.5f},
      {kFigureFrameMiddle.x - kFigureFrameSize.x / 2 + 60, kFigureFrameMiddle.y - kFigureFrameSize.y / 2 + 50},
      kTurnButtonSize);
  panel->rotateRButton = setting_page::MakeButton("RotateRight", at);
  setting_page::PlacePart(
      panel->rotateRButton.Get(), {0.5f, 0.5f},
      {kFigureFrameMiddle.x + kFigureFrameSize.x / 2 - 60, kFigureFrameMiddle.y - kFigureFrameSize.y / 2 + 50},
      kTurnButtonSize);
  // The actions at the bottom right: share the look, then confirm it in the corner.
  panel->confirmButton = setting_page::MakeButton("Confirm", at);
  setting_page::PlacePart(panel->confirmButton.Get(), {1, 0}, {-36, 36}, kCornerButtonSize);
  panel->shareAvatarButton = setting_page::MakeButton("ShareAvatar", at);
  setting_page::PlacePart(panel->shareAvatarButton.Get(), {1, 0}, {-36 - kCornerButtonSize.x - 24, 36},
                          kCornerButtonSize);

  // The swap between the wardrobe and the costume shop.
  GameObject* swapObject = GameObject::Create("Swap", at);
  // A button of its own colour with the other mode's name over it.
  // At the sheet's top right, above the grid, out of the flowing row of the icon buttons.
  setting_page::Place(swapObject->AddComponent<lv::engine::RectTransform>(), {0.5f, 0.5f}, {560, 350}, {240, 84});
  swapObject->AddComponent<lv::engine::ui::Image>()->SetColor({0.95f, 0.62f, 0.3f, 1});
  auto* swap = swapObject->AddComponent<SwapButton>();
  swap->button = swapObject->AddComponent<lv::engine::ui::Button>();
  swap->text = setting_page::MakeText("Label", swapObject->transform());
  setting_page::Fill(swap->text->GetComponent<lv::engine::RectTransform>(), 6);
  swap->text->SetFontSize(28);
  swap->text->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  panel->swapButton = swap;
  // The shop with its currency bar and owned count, hidden in the wardrobe.
  panel->changeCostumeShop = AvatarTown::Own().shops.Make(at);
  // The shop's category tabs and their template, hidden in the wardrobe.
  panel->BuildCategoryTabs(at);
  panel->menuButtonContainer->gameObject()->SetActive(false);
  panel->avatarUiManager = ::Orvenic::Hollowmere::Avatar::ui_figure::Make(at);

  panel->BuildSubtypeColumn(at);
  // The subtype buttons stand one under the other down their column, placed by the column itself:
  // the buttons a later opening takes back from the pool keep no place of their own there.
  if (lv::engine::ui::ScrollRect* column = panel->subtypeButtonScrollRect.Get()) {
    setting_page::Place(column->content(), {0, 1}, {0, 0}, {kSubtypeButtonSize.x, kSubtypeColumnHeight});
    auto* list = column->content()->gameObject()->AddComponent<lv::engine::ui::VerticalLayoutGroup>();
    list->SetSpacing(8);
    list->SetChildForceExpandWidth(false);
    list->SetChildForceExpandHeight(false);
    list->SetChildControlWidth(false);
    list->SetChildControlHeight(false);
  }
  if (SubtypeMenuButton* subtype = panel->subtypeButtonPrefab.Get()) {
    subtype->GetComponent<lv::engine::RectTransform>()->SetSizeDelta(kSubtypeButtonSize);
  }
  // Right of the figure, the grid of the tab's costumes: a tile of each, its picture and name.
  GameObject* cell = GameObject::Create("CostumeItemButton", at);
  cell->AddComponent<lv::engine::RectTransform>();
  BuildItemTile(*cell->AddComponent<BaseUsableItemButton>(), kCellSize);
  const float gridWidth = kCellsPerRow * kCellSize + (kCellsPerRow - 1) * 12.0f;
  panel->loopScrollRect =
      BuildItemTileGrid(at, "Items", kGridTopLeft, {gridWidth, kGridHeight}, kCellSize, kCellsPerRow, cell);
  // Placed from the screen's middle, as the figure is, so that it stays beside it on every shape.
  setting_page::Place(panel->loopScrollRect->GetComponent<lv::engine::RectTransform>(), {0.5f, 0.5f},
                      {kGridMiddle.x, kGridMiddle.y}, {gridWidth, kGridHeight});
  // The grid's scroll view on its own panel.
  if (panel->loopScrollRect->GetComponent<lv::engine::ui::Image>() == nullptr) {
    auto* sheet = panel->loopScrollRect->gameObject()->AddComponent<lv::engine::ui::Image>();
    sheet->SetColor({0.16f, 0.2f, 0.3f, 1});
    sheet->SetRaycastTarget(false);
  }
  panel->startInfiniteLoop.SetLoopScrollRect(panel->loopScrollRect.Get());
  return root;
}

void ChangeCostumePanel::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::Costume), &ChangeCostumePanel::BuildTemplate);
}

}  // namespace Lumaville
