/*
 * Runs three picker popups, for items, trophies and close friends, and reports the choice through
 * the callbacks given to Initialize. A tap goes from the entry's callback through a Ref to the
 * picker, and from there to the caller, so an entry that outlives its picker does nothing. The
 * item and friend pickers fill their lists after the show animation, the trophy picker at once.
 * Both of the former put an empty entry in front of the real ones. The BuildTemplate functions
 * make the popups' objects and are registered under their paths at the end.
 */
#include "social/profile/profile_selections.hpp"

#include <algorithm>
#include <utility>

#include "ui/widgets/setting_page_widgets.hpp"
#include "base/format.hpp"
#include "core/icon_spine_utils.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_utils.hpp"
#include "content/sprite_loader.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui_animation.hpp"
#include "player/player_data.hpp"
#include "social/community/community_panel.hpp"
#include "social/community/community_parts.hpp"
#include "social/community/friend.hpp"
#include "social/profile/character_data.hpp"
#include "social/profile/profile_component.hpp"
#include "social/profile/profile_collections.hpp"
#include "localization/localization_system.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/widgets/button_binding.hpp"

namespace Lumaville::Profile {

namespace {

// The Profile table's header of a collection: "<value>_Profile".
std::string CollectionHeader(ProfileComponent component) {
  return LocalizationSystem::GetProfileLocalized(std::string(ProfileComponentName(component)) + "_Profile");
}

// A tap on the button does nothing but call the callback, so taking the popup away is up to the
// caller. An empty callback is allowed and makes the tap do nothing.
void BindCancel(lv::engine::ui::Button* button, std::function<void()> onCancel) {
  if (button == nullptr) return;
  BindOnlyClick(button, [onCancel = std::move(onCancel)] {
    if (onCancel) onCancel();
  });
}

// Runs the step once the show animation has ended; at once without an animation.
void WhenShown(lv::engine::UIAnimation* animation, std::function<void()> step) {
  if (animation == nullptr) {
    step();
    return;
  }
  // Clearing first keeps a second Initialize from running the step twice; it also drops any other
  // handler on this event. The step is added before Show, so it is in place even if the animation
  // ends at once.
  animation->onShowComplete.Clear();
  animation->onShowComplete.Add([step = std::move(step)] { step(); });
  animation->Show();
}


}  // namespace

// ---- ItemSelection

void ItemSelection::Initialize(std::function<void(std::string)> onSelect, std::function<void()> onCancel) {
  if (lv::engine::ui::Text* header = headerText.Get()) header->SetText(CollectionHeader(ProfileComponent::FavoriteItems));
  BindCancel(closeButton, std::move(onCancel));
  onSelectItemId = std::move(onSelect);
  SetupScroll();
  // The picker may be destroyed while the animation plays, so the step holds a Ref and not `this`.
  const lv::engine::Ref<ItemSelection> self(this);
  WhenShown(uiAnimatedElement.Get(), [self] {
    if (ItemSelection* picker = self.Get()) picker->InitDataAndUi();
  });
}

// Collects the tabs in uiData and the held items in itemDictionaryDict, then builds the buttons
// from them. Both maps are emptied first, so a second run starts afresh.
void ItemSelection::InitDataAndUi() {
  maxSubtypeButtonInsideMask = SubtypeButtonsInsideMask;
  itemDictionaryDict.clear();
  uiData.clear();
  // The bag's tabs: every category and subtype of the bag menu and every one the player holds an
  // item of, the subtypes sorted.
  auto addSubtype = [this](ItemCategory category, ItemType type, ItemSubtype subtype) {
    // The index operators create the category and type on first use. The search below keeps a
    // subtype single when it is both in the menu and held by the player.
    std::vector<ItemSubtype>& subtypes = uiData[category][type];
    if (std::find(subtypes.begin(), subtypes.end(), subtype) == subtypes.end()) subtypes.push_back(subtype);
  };
  if (const std::optional<ItemUtils::CategoryMenu> menu = ItemUtils::GetCategoryUIData()) {
    for (const auto& [category, types] : *menu) {
      for (const auto& [type, subtypes] : types) {
        for (ItemSubtype subtype : subtypes) addSubtype(category, type, subtype);
      }
    }
  }
  for (ItemCategory category : {ItemCategory::avatar, ItemCategory::furniture, ItemCategory::consume,
                                ItemCategory::material, ItemCategory::etc}) {
    ItemInstanceList owned = PlayerData::Inventory.GetItemInstanceListByItemCategory(category);
    for (const std::shared_ptr<ItemInstance>& item : owned) {
      const CategoryData* data = item ? item->CategoryData() : nullptr;
      // The tab is taken from the item's own category data. An item that is null or has no such
      // data adds no tab but stays in the list.
      if (data != nullptr) addSubtype(data->category, data->type, data->subtype);
    }
    // A category with a tab gets an entry even when nothing is held in it; one with neither gets
    // none. The list is moved away here, so the loop over it has to come first.
    if (!owned.empty() || uiData.count(category)) itemDictionaryDict[category] = std::move(owned);
  }
  // Sorted after the menu and the inventory are merged, since addSubtype appends in the order
  // found. The buttons below are generated from the finished lists.
  for (auto& [category, types] : uiData) {
    for (auto& [type, subtypes] : types) std::sort(subtypes.begin(), subtypes.end());
  }
  GenerateCategoryAndSubTypeButton();
  SetSortText();
  if (lv::engine::ui::Button* sort = switchSortButton.Get()) {
    const lv::engine::Ref<ItemSelection> self(this);
    BindOnlyClick(sort, [self] {
      if (ItemSelection* picker = self.Get()) picker->SwitchSort();
    });
  }
  OnUiAnimationComplete();  // the tabs to their top, the items to their start
  dataShown_ = true;
}

// Makes the given tab current and fills the grid with an empty entry followed by the held items of
// that subtype.
void ItemSelection::ShowItemBySubtype(const CategoryData& categoryData, bool regenerateCells) {
  const CategoryData& current = CurrentCategoryData();
  const bool isCurrent = current.category == categoryData.category && current.type == categoryData.type &&
                         current.subtype == categoryData.subtype;
  // Asking for the tab already shown does nothing unless isUpdateData is set. The flag is used up
  // by this call, so one update forces one reload.
  if (isCurrent && !isUpdateData) return;
  isUpdateData = false;
  SetCurrentCategoryData(categoryData);
  ItemInstanceList items;
  // The empty entry: no item id, the tab's category and an empty master record.
  auto empty = std::make_shared<ItemInstance>();
  auto emptyRecord = std::make_shared<RawItemData>();
  // The record is filled before it is moved into the item on the next line.
  emptyRecord->masterItem.categoryId = categoryData.categoryId;
  empty->rawItemData = std::move(emptyRecord);
  items.push_back(std::move(empty));
  const auto owned = itemDictionaryDict.find(categoryData.category);
  // A category without an entry leaves just the empty one, so the grid has at least one cell to
  // choose.
  if (owned != itemDictionaryDict.end()) {
    int selectedIndex = -1;
    // The call needs a variable for the index, but its value is not used here.
    const ItemInstanceList ofSubtype = GetItemDictionaryBySubtype(owned->second, categoryData.subtype, selectedIndex, "");
    items.insert(items.end(), ofSubtype.begin(), ofSubtype.end());
  }
  HideNoItem();
  ItemInstancePickerData data;
  data.ItemInstanceList = std::move(items);
  data.CategoryData = categoryData;
  const lv::engine::Ref<ItemSelection> self(this);
  data.OnItemSelect = [self](const UsableItemButtonDataPtr& button) {
    if (ItemSelection* picker = self.Get()) picker->OnSelectItem(button);
  };
  // The picker is given its data before the button data is made from it and the grid is loaded.
  itemPicker->SetPickerData(data);
  itemPicker->GetButtonData(false);
  LoadGrid(regenerateCells);
  UpdateSubtypeButton(categoryData);
}

// Null data is reported as an empty id, the same answer the empty entry gives, so the caller has
// one case to handle for "no item".
void ItemSelection::OnSelectItem(const UsableItemButtonDataPtr& data) {
  if (onSelectItemId) onSelectItemId(data ? data->ItemId : std::string());
}

void ItemSelection::SwitchSort() {
  // The sort is switched first because the icon and the text set below depend on the current sort.
  itemPicker->SwitchCurrentSort();
  if (lv::engine::ui::Image* image = sortImage.Get()) {
    const SpriteLoader::Sprite sprite = SpriteLoader::LoadUIIconAndMainSprite(SortIconName());
    // If the sprite cannot be loaded, the image is given the plain icon name in its place.
    image->SetSprite(sprite ? sprite->name() : SortIconName());
  }
  SetSortText();
  // The grid is reloaded only when the refreshed data holds something.
  if (!itemPicker->RefreshData().empty()) LoadGrid(true);
}

void ItemSelection::Dispose() {
  IconSpineUtils::ReleaseIconSpine();
  SpriteLoader::Release();
  ClearSubtypeButton();
  startInfiniteLoop.ClearCells();
}

lv::engine::GameObject* ItemSelection::BuildTemplate() {
  using lv::engine::GameObject;
  GameObject* root = GameObject::Create("ItemSelection");
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  // Anchors from (0, 0) to (1, 1) tie the popup to its parent's corners, so it stretches with the
  // parent.
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  auto* picker = root->AddComponent<ItemSelection>();
  picker->popup = rect;
  // Has to run before the sort image is added below, since that line goes through
  // switchSortButton.
  BuildParts(*picker, root);
  picker->headerText = setting_page::MakeText("Header", root->transform());
  picker->sortImage = picker->switchSortButton->gameObject()->AddComponent<lv::engine::ui::Image>();
  return root;
}

// ---- TrophySelection

void TrophySelection::Initialize(std::vector<TrophyData> datas, std::function<void(TrophyData)> onSelect,
                                 std::function<void()> onCancel) {
  if (lv::engine::ui::Text* header = headerText.Get()) header->SetText(CollectionHeader(ProfileComponent::TrophyItems));
  BindCancel(closeButton.Get(), std::move(onCancel));
  onSelectTrophy = std::move(onSelect);
  // The scroll and its grid size are set before SetDisplayData puts the cells in.
  verticalScrollController.SetupScroll();
  verticalScrollController.SetContentGridSize(WidthSize, ItemPerRow, SpaceHeight);
  SetDisplayData(std::move(datas));
}

// Replaces the list shown, so it can also be called again after Initialize with new records.
void TrophySelection::SetDisplayData(std::vector<TrophyData> datas) {
  const lv::engine::Ref<TrophySelection> self(this);
  // The loop goes by reference so that the callback lands in the records themselves. It replaces
  // any onClick a record came with.
  for (TrophyData& record : datas) {
    record.onClick = [self](TrophyData& tapped) {
      TrophySelection* picker = self.Get();
      // onSelectTrophy is looked up at the time of the tap, and it receives a copy of the tapped
      // record.
      if (picker != nullptr && picker->onSelectTrophy) picker->onSelectTrophy(tapped);
    };
  }
  // The copy is kept before the list is moved into the scroll controller; the other way round,
  // shown_ would be taken from a moved-from list.
  shown_ = datas;
  verticalScrollController.SetAndFillScrollByData(std::move(datas));
}

void TrophySelection::Dispose() { verticalScrollController.Dispose(); }

lv::engine::GameObject* TrophySelection::BuildTemplate() {
  lv::engine::RectTransform* rect = PopupParts::Rect("TrophySelection", nullptr, {800, 900});
  auto* picker = rect->gameObject()->AddComponent<TrophySelection>();
  picker->headerText = PopupParts::Label("Header", rect);
  picker->closeButton = PopupParts::PushButton("Close", rect, nullptr, {80, 80});
  // A grid of 760 x 760 in a popup of 800 x 900 leaves 140 units of the height for the header and
  // the 80-unit close button.
  lv::engine::ui::LoopScrollRect* grid =
      CommunityUI::MakeScrollList("Trophies", rect, lv::engine::ui::LoopScrollRect::Direction::Vertical, {760, 760});
  grid->content()->gameObject()->AddComponent<lv::engine::ui::GridLayoutGroup>();
  picker->verticalScrollController.loopVerticalScrollRect = grid;
  picker->verticalScrollController.prefabGameObject = TrophyCellTemplate(rect);
  return rect->gameObject();
}

// ---- CloseFriendSelection

CloseFriendSelection::CloseFriendSelection()
    : communityPicker(std::make_shared<CommunityUI::CommunityPicker>()),
      communityUsersData(std::make_shared<CommunityUI::CommunityUsersData>()) {
  // Category and subtype are set once here and passed along with the friends in Initialize.
  communityCategoryData.communityCategory = CommunityCategory::friend_;
  communityCategoryData.communitySubtype = CommunitySubtype::friend_;
}

// Prepares the scroll, the sorting and the friends' button data right away, but leaves the filling
// of the list to ShowUserFriendPanel after the animation.
void CloseFriendSelection::Initialize(OnSelectFriend onSelect, std::function<void()> onCancel) {
  if (lv::engine::ui::Text* header = headerText.Get()) header->SetText(CollectionHeader(ProfileComponent::CloseFriends));
  onSelectFriend = std::move(onSelect);
  BindCancel(closeButton.Get(), std::move(onCancel));
  friendScrollController.SetupScroll();
  friendScrollController.SetPrefab(userRowPrefab.Get());
  const lv::engine::Ref<CloseFriendSelection> self(this);
  // The sort buttons without the wallet reads: a wallet key sorts nothing here.
  communityUsersData->InitSort(
      [self] {
        if (CloseFriendSelection* picker = self.Get()) picker->ShowUserNode();
      },
      nullptr, nullptr);
  const FriendDict* listed =
      CommunityParts::Friends().GetFriendDataDictBySubtype(CommunitySubtype::friend_);
  // Without a friend dictionary the picker works on an empty one, so the count and the list need
  // no null check.
  const FriendDict friends = listed ? *listed : FriendDict();
  if (lv::engine::ui::Text* subtitle = subtitleText.Get()) {
    // The count is that of the friends, without the empty row: with 12 friends and a limit of 50,
    // the text would end in "(12/50)".
    subtitle->SetText(LocalizationSystem::GetText("friend") +
                      lv::Format("({0}/{1})", static_cast<int>(friends.Count()), LimitFriend));
  }
  communityPicker->SetPickerData(
      friends, communityCategoryData,
      [self](const UserButtonData& row) {
        if (CloseFriendSelection* picker = self.Get()) picker->OnClickFriend(row);
      },
      nullptr, nullptr, false);
  // The button data can be fetched only after SetPickerData has been given the friends.
  // CurrentShowData is the list the sort and ShowUserNode work on.
  communityUsersData->CurrentShowData = communityPicker->GetButtonData();
  WhenShown(uiAnimatedElement.Get(), [self] {
    if (CloseFriendSelection* picker = self.Get()) picker->ShowUserFriendPanel();
  });
}

// With no friends the cells are cleared and ShowUserNode is not called from here. Otherwise the
// rows appear through the callback handed to the sort.
void CloseFriendSelection::ShowUserFriendPanel() {
  if (communityUsersData->CurrentShowData.empty()) {
    scrollRows_.clear();
    friendScrollController.ClearCells();
  } else {
    const lv::engine::Ref<CloseFriendSelection> self(this);
    communityUsersData->SortDatasByCurrnetSort(communityUsersData->CurrentShowData, true, false, [self] {
      if (CloseFriendSelection* picker = self.Get()) picker->ShowUserNode();
    });
  }
  friendScrollController.TryResetScroll();
}

// Works on a copy of CurrentShowData, because the empty row must not get into the sorted list.
// With 3 friends the scroll gets 4 rows, and after another sort again 4; inserting into
// CurrentShowData itself would make it 5.
void CloseFriendSelection::ShowUserNode() {
  UserButtonList rows = communityUsersData->CurrentShowData;
  auto empty = std::make_shared<UserButtonData>();
  const lv::engine::Ref<CloseFriendSelection> self(this);
  // This row is made here and not by communityPicker, so it needs its own callback to reach
  // OnClickFriend like the others.
  empty->onSelect = [self](const UserButtonData& row) {
    if (CloseFriendSelection* picker = self.Get()) picker->OnClickFriend(row);
  };
  rows.insert(rows.begin(), std::move(empty));
  // Kept as a copy before the next line moves the rows into the scroll controller.
  scrollRows_ = rows;
  friendScrollController.SetAndFillScrollByData(std::move(rows));
}

// For the empty row the caller receives the values of a default-made UserButtonData, so it has to
// accept a choice that names no friend.
void CloseFriendSelection::OnClickFriend(const UserButtonData& row) {
  if (onSelectFriend) onSelectFriend(row.userId, row.displayName, row.metadata);
}

void CloseFriendSelection::Dispose() { friendScrollController.Dispose(); }

lv::engine::GameObject* CloseFriendSelection::BuildTemplate() {
  lv::engine::RectTransform* rect = PopupParts::Rect("CloseFriendSelection", nullptr, {1400, 700});
  auto* picker = rect->gameObject()->AddComponent<CloseFriendSelection>();
  picker->headerText = PopupParts::Label("Header", rect);
  picker->subtitleText = PopupParts::Label("Subtitle", rect);
  picker->closeButton = PopupParts::PushButton("Close", rect, nullptr, {80, 80});
  lv::engine::ui::LoopScrollRect* list =
      CommunityUI::MakeScrollList("Friends", rect, lv::engine::ui::LoopScrollRect::Direction::Horizontal, {1300, 400});
  picker->friendScrollController.loopHorizontalScrollRect = list;
  // The row template is only stored here; Initialize passes it to the scroll controller. The
  // trophy picker sets its cell template on the controller directly.
  picker->userRowPrefab = CommunityUI::BuildUserRow(rect);
  return rect->gameObject();
}

// Each path constant comes from the component the picker belongs to. The builders are passed as
// function pointers, so no popup is built by this call itself.
void RegisterSelectionTemplates() {
  lv::engine::PrefabRegistry::Register(FavoriteItem::ProfileItemPopupPath, &ItemSelection::BuildTemplate);
  lv::engine::PrefabRegistry::Register(TrophyItem::ProfileTrophyPopupPath, &TrophySelection::BuildTemplate);
  lv::engine::PrefabRegistry::Register(CloseFriendItem::CloseFriendPopupKey, &CloseFriendSelection::BuildTemplate);
}

}  // namespace Lumaville::Profile
