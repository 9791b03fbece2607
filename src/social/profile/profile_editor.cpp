/*
 * Runs the profile cosmetics editor: ProfileEditor::Initialize loads the grid's node template and
 * the ownership data, then builds the menu and switches on its first toggle. A switched-on toggle
 * leads through MenuToggles::OnClickToggle and ItemNodes::ShowItems to ShowItemsAsync, which
 * rebuilds the grid one node at a time. A tap on a node ends in OnSelectItem, which writes the
 * choice into the shared TargetProfileData::EditorComponents and asks the scene to draw it.
 * PreviousIds remembers what locked previews replaced, and CloseProfileEditor restores those
 * values before it compares with the saved profile. Objects can vanish or the grid can be rebuilt
 * during an await, so the coroutines recheck a lifetime token, a Ref or the build number before
 * going on.
 */
#include "social/profile/profile_editor.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/format.hpp"
#include "base/json/enum_names.hpp"
#include "content/in_game_color_const.hpp"
#include "content/sprite_loader.hpp"
#include "data/game_database.hpp"
#include "data/item/item_function.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "inventory/item_detail.hpp"
#include "player/player_data.hpp"
#include "social/profile/profile_town.hpp"
#include "social/profile/profile_ui_parts.hpp"
#include "social/profile/target_profile_data.hpp"
#include "social/profile/update_profile.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"

namespace Lumaville::Profile {

namespace {

using InGameColor::ColorConstExtension;
using InGameColor::InGameColorConst;
using lv::engine::Ref;
using SpritePin = Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::Sprite>;

template <class T>
using TemplateLoader = Orvenic::Hollowmere::Addressable::InstantiateAsset<T>;

// The loader of a template address; none (with a log line) when it does not resolve.
template <class T>
lv::engine::Task<std::shared_ptr<TemplateLoader<T>>> LoadEditorTemplate(std::string address) {
  std::shared_ptr<TemplateLoader<T>> loader = co_await TemplateLoader<T>::LoadLocationAsync(address);
  if (loader && loader->IsValid()) co_return loader;
  // An invalid loader is disposed here, so callers receive either a valid loader or null and never
  // have to check IsValid themselves.
  if (loader) loader->Dispose();
  lv::engine::Debug::LogError("The profile editor's template " + address + " does not resolve");
  co_return nullptr;
}

// Transparent black: every channel 0, within a squared distance of 1e-10.
bool IsClear(lv::engine::Color color) {
  // Alpha counts like any other channel: opaque black (0, 0, 0, 1) gives 1 and is a real colour,
  // while (0, 0, 0, 0) gives 0 and is clear.
  const float distance = color.r * color.r + color.g * color.g + color.b * color.b + color.a * color.a;
  return distance < 1e-10f;
}

}  // namespace

// ---- EditorDataController

const std::vector<std::pair<ItemSubtype, std::string>>& EditorDataController::profileDefautItems() {
  // This list also defines which subtypes are item fields: the constructor walks it to fill
  // ItemDatas, and a subtype missing there is treated as a colour field by ShowItemsAsync.
  static const std::vector<std::pair<ItemSubtype, std::string>> defaults = {
      {ItemSubtype::framelevel, "efl00000__"},
      {ItemSubtype::frameavatar, "efa00000__"},
      {ItemSubtype::backgroundavatar, "eba00000__"},
      {ItemSubtype::backgroundprofile, "ebf00000__"}};
  return defaults;
}

// Takes a snapshot of master data and inventory. Items gained afterwards stay locked in the editor
// until ItemNodes::SetComponent builds a new controller.
EditorDataController::EditorDataController() {
  const ItemDataContainer& items = ProfileTown::Database().ItemDataContainer();
  for (const auto& [subtype, itemId] : profileDefautItems()) {
    // The list is created even when the master data lacks the default item, so the subtype then
    // has an empty list rather than no entry.
    ItemList& usable = inventoryItemDatas[subtype];
    if (std::shared_ptr<const RawItemData> record = items.GetItemDataByItemId(itemId)) usable.push_back(record);
  }
  for (const auto& [itemId, instance] : PlayerData::Inventory.GetFilteredTypeItemInstanceDict(ItemCategory::etc, ItemType::profile)) {
    if (!instance) continue;
    std::shared_ptr<const RawItemData> record = instance->RawItemData();
    if (!record) continue;
    // A default item that is also in the inventory is listed twice. IsUnlocked stops at the first
    // match and GetInventoryItemDatas keeps one record per id, so the duplicate changes neither
    // result.
    inventoryItemDatas[record->CategoryData().subtype].push_back(record);
  }
  // Creates exactly one entry per item field, even if its list is empty. The colour subtypes get
  // none, which is how ShowItemsAsync tells the two kinds apart.
  for (const auto& [subtype, itemId] : profileDefautItems()) ItemDatas[subtype] = items.GetItemDataBySubtype(subtype).ToList();
}

// Ownership is judged by exact id within one subtype, so an id owned under another subtype does
// not count. A subtype without a list gives false.
bool EditorDataController::IsUnlocked(ItemSubtype subtype, const std::string& itemId) const {
  const auto list = inventoryItemDatas.find(subtype);
  if (list == inventoryItemDatas.end()) return false;
  for (const auto& record : list->second) {
    if (record && record->itemId == itemId) return true;
  }
  return false;
}

std::map<std::string, std::shared_ptr<const RawItemData>> EditorDataController::GetInventoryItemDatas() const {
  std::map<std::string, std::shared_ptr<const RawItemData>> byId;
  for (const auto& [subtype, list] : inventoryItemDatas) {
    for (const auto& record : list) {
      // emplace keeps the first record met for an id and ignores later ones.
      if (record) byId.emplace(record->itemId, record);
    }
  }
  return byId;
}

// ---- SelectionEditorItem

void SelectionEditorItem::SetOverlayObject(bool isEnable, const Function::ItemFunction* function) {
  lv::engine::GameObject* overlay = overlayObject.Get();
  if (isEnable) {
    if (overlay != nullptr && overlay->activeSelf()) overlay->SetActive(false);
    return;
  }
  // The text is filled in before the overlay is activated, so the lock does not appear with the
  // wording of an earlier state. A null function still locks the node, with its text unchanged.
  if (function != nullptr) {
    lv::engine::ui::Text* text = requireItemText.Get();
    if (function->SubItemFunction == Function::SubItemFunction::vipshop) {
      if (text != nullptr) text->SetText(lv::Format(LocalizationSystem::GetProfileLocalized("vipshop_lock"), function->GetValue(0)));
    } else if (function->SubItemFunction == Function::SubItemFunction::achievement) {
      if (text != nullptr) text->SetText(LocalizationSystem::GetProfileLocalized("achievement_lock"));
    }
  }
  if (overlay != nullptr) overlay->SetActive(true);
}

bool SelectionEditorItem::IsOverlayShown() const {
  const lv::engine::GameObject* overlay = overlayObject.Get();
  return overlay != nullptr && overlay->activeSelf();
}

void SelectionEditorItem::OnHoldFinish() {
  // InitializeColorNode leaves ItemId empty, so holding a colour stops here.
  if (ItemId.empty()) return;
  ItemDetail::ShowCommonItemDetailPopup(ItemId, gameObject());
}

lv::engine::GameObject* SelectionEditorItem::BuildTemplate() {
  auto* root = CreateUiPart("EditNode", nullptr, 160, 160);
  auto* node = root->AddComponent<SelectionEditorItem>();
  AddNodeParts(*node, 160, 140);
  auto* overlay = CreateUiPart("Lock", root->transform(), 160, 160);
  overlay->AddComponent<lv::engine::ui::Image>();
  node->requireItemText = CreateUiPart("Requirement", overlay->transform(), 160, 48)->AddComponent<lv::engine::ui::Text>();
  // The lock starts hidden. A new node shows it once SetOverlayObject is called with isEnable
  // false.
  overlay->SetActive(false);
  node->overlayObject = overlay;
  return root;
}

// ---- EditorMenuToggle

bool EditorMenuToggle::IsOn() const {
  const lv::engine::ui::Toggle* widget = toggle.Get();
  return widget != nullptr && widget->isOn();
}

lv::engine::Task<void> EditorMenuToggle::SetupMenuToggle(std::function<void(bool)> onValueChange,
                                                         ProfileComponentValue component, ItemSubtype subtype,
                                                         Ref<lv::engine::ui::ToggleGroup> group) {
  // The listener is attached before the icon is awaited and the group joined after it, so a slow
  // icon does not delay the reaction to a tap.
  SetOnValueChange(std::move(onValueChange));
  const Ref<EditorMenuToggle> self(this);
  co_await SetIconAsync(component, subtype);
  // The toggle may have been destroyed while its icon loaded. The Ref is then empty, and no member
  // may be touched.
  if (self.Get()) SetToggleGroup(group.Get());
}

void EditorMenuToggle::SetOnValueChange(std::function<void(bool)> onValueChange) {
  if (lv::engine::ui::Toggle* widget = toggle.Get()) widget->onValueChanged.AddListener(std::move(onValueChange));
}

lv::engine::Task<void> EditorMenuToggle::SetIconAsync(ProfileComponentValue component, ItemSubtype subtype) {
  const bool unknown = subtype == ItemSubtype::unknown;
  const SpriteAtlasGroup group = unknown ? SpriteAtlasGroup::Profile : SpriteAtlasGroup::Subtype;
  const std::string name = unknown ? lv::Format("Editor_{0}", std::string(ProfileComponentName(component)))
                                   : lv::Format("icon_etc_profile_{0}", lv::EnumToString(subtype));
  const Ref<EditorMenuToggle> self(this);
  const SpriteFromAtlasLoader::Sprite sprite = co_await SpriteLoader::SpriteAtlasManager().LoadSpriteByAtlasGroupAsync(
      group, name, SpriteFromAtlasLoader::LoadSpriteType::Panel);
  // When no sprite arrives, the icon is left as it was.
  if (self.Get() && sprite) SetIcon(sprite->name());
}

void EditorMenuToggle::SetToggleGroup(lv::engine::ui::ToggleGroup* group) {
  if (lv::engine::ui::Toggle* widget = toggle.Get()) widget->SetGroup(group);
}

void EditorMenuToggle::SetInteractable(bool interactable) {
  if (lv::engine::ui::Toggle* widget = toggle.Get()) widget->SetInteractable(interactable);
}

void EditorMenuToggle::SetOnToggle(bool isOn) {
  if (lv::engine::ui::Toggle* widget = toggle.Get()) widget->SetIsOn(isOn);
}

lv::engine::GameObject* EditorMenuToggle::BuildTemplate() {
  auto* root = CreateUiPart("EditMenuButton", nullptr, 140, 120);
  auto* menu = root->AddComponent<EditorMenuToggle>();
  menu->toggle = root->AddComponent<lv::engine::ui::Toggle>();
  menu->iconImage = CreateUiPart("Icon", root->transform(), 96, 96)->AddComponent<lv::engine::ui::Image>();
  return root;
}

// ---- MenuToggles

lv::engine::Task<void> MenuToggles::InitializeMenu(ShowItemsAction show) {
  showItems = std::move(show);
  // The list is emptied before the first await, so while the menu loads, OnClickToggle and
  // SetToggleOn see just the toggles created so far.
  editorMenuToggles.clear();
  const lv::core::LifetimeToken alive = AliveToken();
  std::shared_ptr<Loader> loader = co_await LoadEditorTemplate<EditorMenuToggle>(EditMenuKey);
  // Until it is stored in instantiateMenu, the loader belongs to this coroutine alone. If the menu
  // has gone meanwhile, Dispose could not have reached it, so it is released here.
  if (!alive) {
    if (loader) loader->Dispose();
    co_return;
  }
  instantiateMenu = loader;
  if (!loader) co_return;
  for (const auto& [subtype, component] : ProfileEditor::MapEditorComponents()) {
    EditorMenuToggle* menu = co_await loader->InstantiateAsync(menuContainer.Get());
    if (!alive) co_return;
    // A toggle that could not be created is skipped and the later ones move up: if the first of
    // six fails, index 0 is the second field of the map.
    if (menu == nullptr) continue;
    // The toggle is listed before its listener is attached, because OnClickToggle finds the
    // pressed toggle by searching this list.
    editorMenuToggles.emplace_back(subtype, Ref<EditorMenuToggle>(menu));
    // The callback is held by the widget and may outlive this object, so the token is tested
    // before this is used.
    std::function<void(bool)> onClick = [alive, this](bool isOn) {
      if (alive) OnClickToggle(isOn);
    };
    co_await menu->SetupMenuToggle(std::move(onClick), component, subtype, toggleGroup);
    if (!alive) co_return;
  }
}

void MenuToggles::OnClickToggle(bool isOn) {
  // Moving between toggles of a group can report both a switch-off and a switch-on. Acting on the
  // switch-on alone avoids building the grid twice.
  if (!isOn) return;
  // The event carries just a bool, so the field to show is found by asking the listed toggles
  // which one is on.
  for (const auto& [subtype, menu] : editorMenuToggles) {
    const EditorMenuToggle* toggle = menu.Get();
    if (toggle == nullptr || !toggle->IsOn()) continue;
    if (showItems) showItems(subtype);
    return;
  }
}

void MenuToggles::SetToggleOn(std::size_t index) {
  // An index past the end is ignored, which covers a menu left empty because its template did not
  // load.
  if (index >= editorMenuToggles.size()) return;
  if (EditorMenuToggle* menu = editorMenuToggles[index].second.Get()) menu->SetOnToggle(true);
}

void MenuToggles::Dispose() {
  if (instantiateMenu) instantiateMenu->Dispose();
  instantiateMenu.reset();
}

// ---- ItemNodes

lv::engine::Task<void> ItemNodes::SetComponent(SetComponentValueAction action) {
  setComponentValue = std::move(action);
  pinAssetsGroup = {};
  selectionNodes.clear();
  PreviousIds.clear();
  // Built before the await, so ownership data is ready by the time the node template arrives. If
  // the template does not resolve, instantiateNode is null, CreateNode yields null and the grid
  // stays empty.
  editorDataController = std::make_unique<EditorDataController>();
  const lv::core::LifetimeToken alive = AliveToken();
  std::shared_ptr<Loader> loader = co_await LoadEditorTemplate<SelectionEditorItem>(EditNodeKey);
  // The loader is not yet stored in a member, so this coroutine has to dispose of it when the grid
  // no longer exists.
  if (!alive) {
    if (loader) loader->Dispose();
    co_return;
  }
  instantiateNode = loader;
}

void ItemNodes::ShowItems(ItemSubtype subtype) {
  const lv::core::LifetimeToken alive = AliveToken();
  // The lambda is a plain function that returns the member coroutine's task. That coroutine's
  // frame holds its own copy of subtype, so it does not depend on the lambda's captures after the
  // call.
  ProfileTown::Overlays().ExecuteWithAlphaOverlayVoid([alive, this, subtype]() -> lv::engine::Task<void> {
    if (!alive) return lv::engine::CompletedTask();
    return ShowItemsAsync(subtype);
  });
}

std::optional<std::string> ItemNodes::GetSelectedItemId(ProfileComponentValue component) {
  const auto shown = TargetProfileData::EditorComponents.find(component);
  // No entry gives nullopt, which is distinct from an entry with an empty string. TryKeepPrevious
  // and CleanPreview rely on this difference to remove a value that was not there before.
  if (shown == TargetProfileData::EditorComponents.end()) return std::nullopt;
  return shown->second;
}

lv::engine::Task<void> ItemNodes::ShowItemsAsync(ItemSubtype subtype) {
  ClearNode();
  const lv::core::LifetimeToken alive = AliveToken();
  // Read after ClearNode has raised the number, so it identifies this build. For example, the
  // first call notes 1; a second toggle during its await raises build_ to 2, and the first call
  // stops at its next IsCurrentBuild check instead of adding nodes to the new grid.
  const std::size_t build = build_;
  const auto& map = ProfileEditor::MapEditorComponents();
  const auto entry = std::find_if(map.begin(), map.end(), [subtype](const auto& field) { return field.first == subtype; });
  // The old grid is already cleared here, so a subtype outside the map leaves it empty.
  if (entry == map.end()) co_return;
  const ProfileComponentValue component = entry->second;
  const std::optional<std::string> selectedItemId = GetSelectedItemId(component);
  // Null after the lookup means there is no item list and the colour table is used. An item field
  // with an empty list still takes the item path and shows nothing. Without a controller, an item
  // subtype reaches the colour loop, where InitializeColorNode turns it away.
  const EditorDataController::ItemList* items = nullptr;
  if (editorDataController) {
    const auto found = editorDataController->ItemDatas.find(subtype);
    if (found != editorDataController->ItemDatas.end()) items = &found->second;
  }
  if (items != nullptr) {
    // The list is copied because SetComponent may replace the controller during an await, which
    // would destroy the vector being walked.
    const EditorDataController::ItemList list = *items;
    for (const std::shared_ptr<const RawItemData>& item : list) {
      co_await InitializeItemNode(item, component, selectedItemId);
      if (!IsCurrentBuild(alive, build)) co_return;
    }
    co_return;
  }
  const auto& colors = InGameColorConst::ProfileColors();
  // Copied for the same reason as the item list: the loop awaits between rows and must not hold
  // iterators into a shared table.
  const std::vector<std::pair<std::string, InGameColor::ProfileColor>> rows(colors.begin(), colors.end());
  for (const auto& [colorId, row] : rows) {
    co_await InitializeColorNode(subtype, colorId, row, component, selectedItemId);
    if (!IsCurrentBuild(alive, build)) co_return;
  }
}

lv::engine::Task<SelectionEditorItem*> ItemNodes::CreateNode() {
  if (!instantiateNode) co_return nullptr;
  const lv::core::LifetimeToken alive = AliveToken();
  const std::size_t build = build_;
  // A local copy keeps the loader object alive through the await even if Dispose resets the
  // member.
  const std::shared_ptr<Loader> loader = instantiateNode;
  SelectionEditorItem* node = co_await loader->InstantiateAsync(nodeContainer.Get());
  // A node that arrives for an outdated build is not listed, and the caller gets null and leaves
  // it alone.
  if (node == nullptr || !IsCurrentBuild(alive, build)) co_return nullptr;
  selectionNodes.emplace_back(node);
  co_return node;
}

lv::engine::Task<void> ItemNodes::InitializeItemNode(std::shared_ptr<const RawItemData> item, ProfileComponentValue component,
                                                     std::optional<std::string> selectedItemId) {
  if (!item) co_return;
  const lv::core::LifetimeToken alive = AliveToken();
  SelectionEditorItem* node = co_await CreateNode();
  if (node == nullptr || !alive) co_return;
  const Ref<SelectionEditorItem> kept(node);
  const std::string itemId = item->itemId;
  node->ItemId = itemId;
  // Ownership is decided once, when the node is made, and captured by the listener. A later tap
  // uses this value and does not look it up again.
  const bool isUnlocked = editorDataController && editorDataController->IsUnlocked(item->CategoryData().subtype, itemId);
  // Set before the sprite is awaited, so the item can be chosen while its icon is still loading.
  node->SetListener([alive, this, kept, component, itemId, isUnlocked] {
    if (alive) OnSelectItem(kept.Get(), component, itemId, isUnlocked);
  });
  std::string address;
  if (SpriteLoader::GetItemSpriteKey(itemId, "", item->CategoryData(), address)) {
    std::optional<SpritePin> pin;
    pinAssetsGroup.LoadSingleAssetAsync(address, pin);
    if (const SpritePin* held = pinAssetsGroup.GetOrDefault(address)) {
      // The pin is copied because held points into pinAssetsGroup, which Dispose or SetComponent
      // may empty or replace during the await.
      const SpritePin loading = *held;
      const SpritePin::Result sprite = co_await loading.GetResultOrDefaultAsync();
      // Both checks are needed: the token covers this object, and kept covers the node, which can
      // be destroyed on its own when the grid is cleared.
      if (!alive || !kept.Get()) co_return;
      if (sprite) node->SetIcon(sprite->name());
    }
  }
  // Marks the choice that is already shown without going through OnSelectItem, so nothing is
  // written or drawn again.
  if (selectedItemId && *selectedItemId == itemId) {
    node->SetSelectGraphic(true);
    currentSelectionNode = kept;
  }
  node->SetOverlayObject(isUnlocked, &item->masterItem.ItemFunction());
}

lv::engine::Task<void> ItemNodes::InitializeColorNode(ItemSubtype subtype, std::string colorId, InGameColor::ProfileColor color,
                                                      ProfileComponentValue component,
                                                      std::optional<std::string> selectedItemId) {
  lv::engine::Color tint;
  if (subtype == ItemSubtype::barColor) {
    const lv::engine::Color first = ColorConstExtension::ToColor(color.color01);
    const lv::engine::Color second = ColorConstExtension::ToColor(color.color02);
    // A bar needs two visible colours, though the icon shows just the first. A row with color01
    // set and a transparent color02 is left out for barColor, but still appears for fontColor if
    // its fontColor is visible.
    if (IsClear(first) || IsClear(second)) co_return;
    tint = first;
  } else if (subtype == ItemSubtype::fontColor) {
    tint = ColorConstExtension::ToColor(color.fontColor);
    if (IsClear(tint)) co_return;
  } else {
    // Other subtypes have no colour to show, so no node is created.
    co_return;
  }
  const lv::core::LifetimeToken alive = AliveToken();
  SelectionEditorItem* node = co_await CreateNode();
  if (node == nullptr || !alive) co_return;
  const Ref<SelectionEditorItem> kept(node);
  node->SetListener([alive, this, kept, component, colorId] {
    // Colours have no ownership, so they are passed as unlocked and can be saved directly.
    if (alive) OnSelectItem(kept.Get(), component, colorId, true);
  });
  node->SetColorIcon(tint);
  node->SetOverlayObject(true, nullptr);
  if (selectedItemId && *selectedItemId == colorId) {
    node->SetSelectGraphic(true);
    currentSelectionNode = kept;
  }
}

void ItemNodes::OnSelectItem(SelectionEditorItem* node, ProfileComponentValue component, const std::string& id,
                             bool isUnlocked) {
  // Tapping the current choice again does nothing. The null case arises when the node behind the
  // listener's Ref has been destroyed.
  if (node == nullptr || node == currentSelectionNode.Get()) return;
  if (SelectionEditorItem* previous = currentSelectionNode.Get()) previous->SetSelectGraphic(false);
  node->SetSelectGraphic(true);
  currentSelectionNode = Ref<SelectionEditorItem>(node);
  // Must run before EditorComponents is written, because it reads the value shown until now. In
  // the other order it would store the locked preview itself as the value to return to.
  TryKeepPrevious(isUnlocked, component);
  TargetProfileData::EditorComponents[component] = id;
  SetComponentValue({component});
}

// Example: A is shown and locked X is tapped, so A is stored. Locked Y follows and A stays, since
// an entry exists. Closing now brings back A. If owned B is tapped instead, the entry is erased
// and B survives the closing.
void ItemNodes::TryKeepPrevious(bool isUnlocked, ProfileComponentValue component) {
  if (isUnlocked) {
    PreviousIds.erase(component);
    return;
  }
  if (PreviousIds.count(component) > 0) return;
  // Stores nullopt when nothing was shown, which tells CleanPreview to erase the entry rather than
  // write an id.
  PreviousIds[component] = GetSelectedItemId(component);
}

void ItemNodes::SetComponentValue(std::vector<ProfileComponentValue> components) const {
  // Does nothing until SetComponent has supplied the action.
  if (setComponentValue) setComponentValue(std::move(components));
}

void ItemNodes::ClearNode() {
  // Raising the number makes a build that is still awaiting see itself as outdated. PreviousIds is
  // deliberately not part of this reset: locked previews of other fields must be remembered across
  // menu switches until the editor closes.
  ++build_;
  if (instantiateNode) instantiateNode->ReleaseInstances();
  selectionNodes.clear();
  currentSelectionNode = nullptr;
}

void ItemNodes::Dispose() {
  // Runs first because it needs the loader to release the nodes, and it also stops a build in
  // progress.
  ClearNode();
  if (instantiateNode) instantiateNode->Dispose();
  instantiateNode.reset();
  pinAssetsGroup.Dispose();
}

// ---- ProfileEditor

ProfileEditor::ProfileEditor(const ProfileEditor& other) : Cloneable(other) {}

const std::vector<std::pair<ItemSubtype, ProfileComponentValue>>& ProfileEditor::MapEditorComponents() {
  // The order sets the menu, and Initialize opens entry 0, the level frame. A new item field also
  // needs an entry in profileDefautItems and a comparison in HasUpdate; a new colour field needs a
  // branch in InitializeColorNode and its own comparison.
  static const std::vector<std::pair<ItemSubtype, ProfileComponentValue>> map = {
      {ItemSubtype::framelevel, ProfileComponentValue::FrameLevel},
      {ItemSubtype::frameavatar, ProfileComponentValue::FrameAvatar},
      {ItemSubtype::backgroundavatar, ProfileComponentValue::BackgroundAvatar},
      {ItemSubtype::backgroundprofile, ProfileComponentValue::BackgroundProfile},
      {ItemSubtype::fontColor, ProfileComponentValue::HeaderFontColor},
      {ItemSubtype::barColor, ProfileComponentValue::HeaderBarColor}};
  return map;
}

lv::engine::Task<void> ProfileEditor::Initialize(CloseEditorAction close, SetComponentValueAction setComponent) {
  setComponentValue = setComponent;
  const Ref<ProfileEditor> self(this);
  // The grid is prepared before the menu, because a toggle leads straight to ShowItems, which
  // needs the node template and the ownership data.
  co_await itemNodes.SetComponent(std::move(setComponent));
  if (!self.Get()) co_return;
  closeEditor = std::move(close);
  MenuToggles::ShowItemsAction showItems = [self](ItemSubtype subtype) {
    if (ProfileEditor* editor = self.Get()) editor->itemNodes.ShowItems(subtype);
  };
  co_await menuToggles.InitializeMenu(std::move(showItems));
  if (!self.Get()) co_return;
  if (lv::engine::ui::Button* button = closeButton.Get()) {
    // The button is connected after the menu is built, so it does not respond earlier. The
    // listener holds a Ref, and both it and the overlay task look the editor up again when they
    // run.
    button->onClick.AddListener([self] {
      ProfileTown::Overlays().ExecuteWithAlphaOverlayVoid([self]() -> lv::engine::Task<void> {
        if (ProfileEditor* editor = self.Get()) return editor->CloseProfileEditor();
        return lv::engine::CompletedTask();
      });
    });
  }
  // Comes last, since switching on the first toggle is what fills the grid, and both the menu and
  // the grid must be ready for that.
  menuToggles.SetToggleOn(0);
}

lv::engine::Task<void> ProfileEditor::CloseProfileEditor() {
  // A second tap while the update is being awaited returns here, so neither the update nor the
  // close action runs twice.
  if (closing_) co_return;
  closing_ = true;
  // Locked previews are undone before HasUpdate, so the comparison sees the restored values and
  // not the previewed ones.
  CleanPreview(true);
  const Ref<ProfileEditor> self(this);
  if (HasUpdate()) {
    std::exception_ptr failure;
    // Any exception is kept and logged, not passed on, so a failed update cannot leave the player
    // stuck in the editor.
    try {
      co_await UpdateProfile::UpdateProfileFromEditor();
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) lv::engine::Debug::LogError("The profile editor's update failed; the editor closes all the same");
  }
  if (!self.Get()) co_return;
  // Reset before the action is called, because the editor may no longer exist afterwards.
  closing_ = false;
  // The action releases this editor: call a copy, and touch nothing after it.
  const CloseEditorAction close = closeEditor;
  if (close) close();
}

// More than a query: a locked value is overwritten and drawn again. With saved A and owned B shown
// it returns true. With locked X shown it writes A back and returns false. This also catches a
// locked value that CleanPreview did not remove, such as one that was already shown when the
// editor opened.
bool ProfileEditor::IsComponentHasUpdate(const std::string& saved, ProfileComponentValue component, ItemSubtype subtype) {
  const std::optional<std::string> shown = ItemNodes::GetSelectedItemId(component);
  if (!shown) return false;
  const bool usable = itemNodes.editorDataController && itemNodes.editorDataController->IsUnlocked(subtype, *shown);
  if (usable) return *shown != saved;
  TargetProfileData::EditorComponents[component] = saved;
  itemNodes.SetComponentValue({component});
  return false;
}

bool ProfileEditor::HasUpdate() {
  const PlayerProfileInfo& saved = PlayerData::Metadata.Profile;
  // The four item checks are stored in variables first because each may reset a locked value.
  // Chained directly with ||, the first true would skip the remaining resets.
  const bool frameLevel = IsComponentHasUpdate(saved.FrameLevel, ProfileComponentValue::FrameLevel, ItemSubtype::framelevel);
  const bool backgroundAvatar =
      IsComponentHasUpdate(saved.AvatarBackground, ProfileComponentValue::BackgroundAvatar, ItemSubtype::backgroundavatar);
  const bool frameAvatar = IsComponentHasUpdate(saved.FrameAvatar, ProfileComponentValue::FrameAvatar, ItemSubtype::frameavatar);
  const bool background =
      IsComponentHasUpdate(saved.Background, ProfileComponentValue::BackgroundProfile, ItemSubtype::backgroundprofile);
  // Colours cannot be locked, so a plain comparison is enough. A field with no shown value counts
  // as unchanged.
  const auto differs = [](const std::string& savedId, ProfileComponentValue component) {
    const std::optional<std::string> shown = ItemNodes::GetSelectedItemId(component);
    return shown && *shown != savedId;
  };
  if (differs(saved.HeaderBarColor, ProfileComponentValue::HeaderBarColor)) return true;
  return frameLevel || backgroundAvatar || frameAvatar || background ||
         differs(saved.HeaderBarFontColor, ProfileComponentValue::HeaderFontColor);
}

void ProfileEditor::CleanPreview(bool isSetComponent) {
  if (itemNodes.PreviousIds.empty()) return;
  std::vector<ProfileComponentValue> restored;
  for (const auto& [component, id] : itemNodes.PreviousIds) {
    if (id) {
      TargetProfileData::EditorComponents[component] = *id;
    } else {
      // Nothing was shown before the preview, so the entry is removed and GetSelectedItemId
      // returns nullopt again.
      TargetProfileData::EditorComponents.erase(component);
    }
    restored.push_back(component);
  }
  // The scene is asked to redraw just the restored fields, in one call. Dispose passes false: the
  // values go back, but nothing is drawn.
  if (isSetComponent) itemNodes.SetComponentValue(std::move(restored));
}

void ProfileEditor::Dispose() {
  // Needed when the editor is disposed without being closed: EditorComponents is shared and would
  // otherwise keep the locked previews.
  CleanPreview(false);
  menuToggles.Dispose();
  itemNodes.Dispose();
}

void ProfileEditor::RegisterTemplates() {
  lv::engine::PrefabRegistry::Register(ProfileEditorKey, [] {
    auto* root = CreateUiPart("ProfileEditor", nullptr, 1080, 900);
    auto* editor = root->AddComponent<ProfileEditor>();
    editor->closeButton = CreateUiPart("Close", root->transform(), 96, 96)->AddComponent<lv::engine::ui::Button>();
    auto* menu = CreateUiPart("Menu", root->transform(), 1040, 120);
    menu->AddComponent<lv::engine::ui::HorizontalLayoutGroup>();
    editor->menuToggles.menuContainer = menu->transform();
    editor->menuToggles.toggleGroup = menu->AddComponent<lv::engine::ui::ToggleGroup>();
    auto* grid = CreateUiPart("Nodes", root->transform(), 1040, 640);
    // The cell size matches the 160 by 160 root that SelectionEditorItem::BuildTemplate creates.
    grid->AddComponent<lv::engine::ui::GridLayoutGroup>()->SetCellSize({160, 160});
    editor->itemNodes.nodeContainer = grid->transform();
    return root;
  });
  // These keys are the ones InitializeMenu and SetComponent load, so a renamed key has to stay the
  // same constant on both sides.
  lv::engine::PrefabRegistry::Register(MenuToggles::EditMenuKey, &EditorMenuToggle::BuildTemplate);
  lv::engine::PrefabRegistry::Register(ItemNodes::EditNodeKey, &SelectionEditorItem::BuildTemplate);
}

}  // namespace Lumaville::Profile
