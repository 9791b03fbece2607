/*
 * Fills the profile's rows of favourite items, trophies, close friends and donations, and on the
 * own profile lets the player change the first three. A row passes its callbacks and calls on to
 * its slots, and a slot's place in the row is its index in the saved list. A tap opens a picker
 * from the slot's template, the choice closes it and saves the whole list with one entry replaced,
 * and the slot is redrawn once the save succeeds. Slots and rows can be destroyed during an await,
 * so most steps hold a weak reference and check it afterwards. Trophy data must be loaded before
 * the trophy slots are filled.
 */
#include "social/profile/profile_collections.hpp"

#include <algorithm>
#include <exception>
#include <set>
#include <utility>

#include "avatar/ui/avatar_icon_manager.hpp"
#include "base/json/enum_names.hpp"
#include "content/in_game_color_const.hpp"
#include "content/pin_asset.hpp"
#include "content/sprite_loader.hpp"
#include "core/icon_spine_utils.hpp"
#include "data/game_database.hpp"
#include "data/item/item_subtype_extension.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/texture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "inventory/item_detail.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/player_social.hpp"
#include "player/trophy.hpp"
#include "social/profile/profile_avatar.hpp"
#include "social/profile/profile_selections.hpp"
#include "social/profile/profile_town.hpp"
#include "social/profile/profile_ui_parts.hpp"
#include "social/profile/target_profile_data.hpp"
#include "social/profile/update_profile.hpp"
#include "social/profile/user_profile_scene.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville::Profile {

using ::Orvenic::Hollowmere::Avatar::AvatarIconManager;

namespace {

using Task = lv::engine::Task<void>;

// Runs the member job of a live component under the dimming overlay, not awaited.
template <class T, class Job>
void UnderAlphaOverlay(T* component, Job job) {
  // The job may start after the component is gone, so the reference is captured instead of the
  // pointer, and a dead component yields a finished task.
  const lv::engine::Ref<T> self(component);
  ProfileTown::Overlays().ExecuteWithAlphaOverlayVoid([self, job]() -> Task {
    if (T* live = self.Get()) return job(*live);
    return lv::engine::CompletedTask();
  });
}

void CallOverlay(const BaseProfileComponent::SetOverlayPopupAction& overlay, bool shown) {
  if (overlay) overlay(shown);
}

template <class Picker>
using PickerLoader = Orvenic::Hollowmere::Addressable::InstantiateAsset<Picker>;

// A new picker from the slot's template under the popup layer, with the popup backdrop shown; null
// (with an error line) when the template makes none.
template <class Picker>
lv::engine::Task<Picker*> InstantiatePicker(std::shared_ptr<PickerLoader<Picker>> loader, lv::engine::Transform* container,
                                            BaseProfileComponent::SetOverlayPopupAction overlay, std::string address) {
  // The backdrop is up before the picker exists, so a caller that gets null must still close
  // through ReleasePopup, or the backdrop would stay.
  CallOverlay(overlay, true);
  Picker* picker = co_await loader->InstantiateAsync(container);
  if (picker == nullptr) lv::engine::Debug::LogError("The template " + address + " made no picker");
  co_return picker;
}

// On the own profile the picker's template, with the slot's tap bound to its interaction; on another
// player's profile the button is not interactable and nothing is loaded (none).
template <class Slot, class Picker>
lv::engine::Task<std::shared_ptr<PickerLoader<Picker>>> PreparePickerSlot(lv::engine::Ref<Slot> self, std::string address) {
  // Another player's profile can be looked at but not edited. The null loader returned here is
  // also what makes the slots' show methods return at once.
  if (!TargetProfileData::IsSelf()) {
    Slot* slot = self.Get();
    lv::engine::ui::Button* widget = slot ? slot->button.Get() : nullptr;
    if (widget != nullptr) widget->SetInteractable(false);
    co_return nullptr;
  }
  // Loading can outlast the slot, hence the second lookup. The loader is returned even when the
  // slot has gone, and the caller then drops it.
  std::shared_ptr<PickerLoader<Picker>> loader = co_await PickerLoader<Picker>::LoadLocationAsync(address);
  Slot* slot = self.Get();
  lv::engine::ui::Button* widget = slot ? slot->button.Get() : nullptr;
  if (widget != nullptr) {
    widget->onClick.AddListener([self] {
      if (Slot* live = self.Get()) live->OnInteract();
    });
  }
  co_return loader;
}

// The open picker disposed and forgotten, the backdrop hidden; with `release` the template's
// instances are destroyed, else the template itself is let go.
template <class Picker>
void ClosePicker(const BaseProfileComponent::SetOverlayPopupAction& overlay, lv::engine::Ref<Picker>& picker,
                 std::shared_ptr<PickerLoader<Picker>>& loader, bool release) {
  // Runs first and without conditions, so the backdrop goes away even when no picker was made or
  // no loader is held.
  CallOverlay(overlay, false);
  if (Picker* open = picker.Get()) open->Dispose();
  picker = nullptr;
  if (!loader) return;
  if (release) {
    // The loader itself is kept, so the next tap can make another picker without loading the
    // template again.
    loader->ReleaseInstances();
  } else {
    loader->Dispose();
    loader.reset();
  }
}

// The subtype is passed as its number, but the skeleton name joins the enum names of type and
// subtype with underscores, so those names decide which icon is asked for.
SpineIconCategory IconCategoryOf(const CategoryData& category) {
  SpineIconCategory icon;
  icon.subtype = static_cast<std::int32_t>(category.subtype);
  icon.isSkin = category.type == ItemType::skin;
  icon.useSpriteIcon = ItemSubtypeExtension::IsUseSpriteIcon(category);
  icon.iconSkeletonName =
      "Icon_" + std::string(lv::EnumName(category.type)) + "_" + std::string(lv::EnumName(category.subtype));
  return icon;
}

// Slots are prepared one after another, each awaited before the next begins; a reference whose
// slot is gone is passed over.
template <class Slot>
Task InitializeSlots(const std::vector<lv::engine::Ref<Slot>>& slots) {
  for (const lv::engine::Ref<Slot>& ref : slots) {
    if (Slot* slot = ref.Get()) co_await slot->InitializeAsync();
  }
}

template <class Slot>
Task SetSlotValues(const std::vector<lv::engine::Ref<Slot>>& slots) {
  for (const lv::engine::Ref<Slot>& ref : slots) {
    if (Slot* slot = ref.Get()) co_await slot->SetValueAsync();
  }
}

template <class Slot>
void DisposeSlots(const std::vector<lv::engine::Ref<Slot>>& slots) {
  for (const lv::engine::Ref<Slot>& ref : slots) {
    if (Slot* slot = ref.Get()) slot->Dispose();
  }
}

// Gives each slot the same two callbacks as its row. The slots need the overlay callback
// themselves, since they open and close their own pickers.
template <class Slot>
void HandOnActions(const std::vector<lv::engine::Ref<Slot>>& slots,
                   const BaseProfileComponent::UpdateComponentValuesAction& update,
                   const BaseProfileComponent::SetOverlayPopupAction& overlay) {
  for (const lv::engine::Ref<Slot>& ref : slots) {
    if (Slot* slot = ref.Get()) slot->SetActionUpdateComponent(update, overlay);
  }
}

// The position under the parent serves as the list index, so reordering a row's children or adding
// another child in front would shift which saved entry each slot shows and overwrites.
int SiblingPosition(const lv::engine::Component& component) { return component.transform()->GetSiblingIndex(); }

}  // namespace

// ---- BaseCollectionItem

lv::engine::Color BaseCollectionItem::FrameColor() {
  using InGameColor::InGameColorConst;
  // The frame colour follows the background chosen in the profile editor. White is used both when
  // no background is recorded and when the recorded one has no colour entry.
  auto entry = TargetProfileData::EditorComponents.find(ProfileComponentValue::BackgroundProfile);
  if (entry == TargetProfileData::EditorComponents.end()) return lv::engine::Color::white();
  const auto* skin = InGameColorConst::ProfileSkinColorDatas().Find(entry->second);
  return skin ? InGameColor::ColorConstExtension::ToColor(skin->selectionFrame) : lv::engine::Color::white();
}

// Saved lists may be shorter than the row, so a missing entry reads as an empty id: index 2 of a
// two-entry list gives an empty string. The negative test comes before the cast, which would turn
// -1 into a huge number.
std::string BaseCollectionItem::EntryAt(const std::vector<std::string>& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return std::string();
  return list[static_cast<std::size_t>(index)];
}

// Works on a copy and pads with empty ids so that the position is kept. With {"a"}, index 2, id
// "b" and minimum length 4, the result is {"a", "", "b", ""}. A longer list is never cut, and a
// negative index returns the list unchanged.
std::vector<std::string> BaseCollectionItem::WithEntry(std::vector<std::string> list, int index, std::string id,
                                                       std::size_t minimumLength) {
  if (index < 0) return list;
  const std::size_t length = std::max(minimumLength, static_cast<std::size_t>(index) + 1);
  if (list.size() < length) list.resize(length);
  list[static_cast<std::size_t>(index)] = std::move(id);
  return list;
}

// Switches the image component of the empty frame on, whereas ShowEmpty switches its whole object.
// The frame is visible when both are on, so slots that manage it through ShowEmpty pass false here
// and are merely recoloured.
void BaseCollectionItem::PaintFrames(bool enableEmpty) {
  const lv::engine::Color colour = FrameColor();
  if (lv::engine::ui::Image* empty = emptyImage.Get()) {
    empty->SetColor(colour);
    if (enableEmpty) empty->SetEnabled(true);
  }
  if (lv::engine::ui::Image* placeholder = placeholderImage.Get()) {
    placeholder->SetColor(colour);
    placeholder->SetEnabled(true);
  }
}

void BaseCollectionItem::ShowEmpty(bool shown) {
  if (lv::engine::ui::Image* empty = emptyImage.Get()) empty->gameObject()->SetActive(shown);
}

// ---- FavoriteItem

Task FavoriteItem::InitializeAsync() {
  // Set before the first await and on any profile, because reading the shown entry needs the index
  // even where no picker is loaded.
  index = SiblingPosition(*this);
  const lv::engine::Ref<FavoriteItem> self(this);
  std::shared_ptr<Loader> loader = co_await PreparePickerSlot<FavoriteItem, ItemSelection>(self, ProfileItemPopupPath);
  if (self.Get()) instantiateAsset = std::move(loader);
}

// The base class handles the tap first; the picker is then opened under the dimming overlay.
void FavoriteItem::OnInteract() {
  BaseProfileComponent::OnInteract();
  UnderAlphaOverlay(this, [](FavoriteItem& slot) { return slot.ShowItemSelection(); });
}

Task FavoriteItem::ShowItemSelection() {
  // Stops when there is no usable template, as on another player's profile, or when a picker is
  // already open, so a further tap does not stack a second one.
  if (!instantiateAsset || !instantiateAsset->IsValid() || itemSelection) co_return;
  const lv::engine::Ref<FavoriteItem> self(this);
  ItemSelection* picker = co_await InstantiatePicker(instantiateAsset, popupContainer.Get(), setOverlayPopup, ProfileItemPopupPath);
  if (!self.Get()) co_return;
  if (picker == nullptr) {
    // Takes down the backdrop that was raised for the picker that failed to appear.
    ReleasePopup();
    co_return;
  }
  itemSelection = picker;
  // Both callbacks outlive this coroutine and look the slot up again when they are called, so a
  // choice made after the slot has gone does nothing.
  picker->Initialize(
      [self](std::string id) {
        if (FavoriteItem* slot = self.Get()) {
          UnderAlphaOverlay(slot, [id](FavoriteItem& live) { return live.OnSelectFavoriteItem(id); });
        }
      },
      [self] {
        if (FavoriteItem* slot = self.Get()) slot->ReleasePopup();
      });
}

// The picker closes before the save starts, whatever its outcome. The icon changes after a
// successful save, so a failed one leaves the old item showing.
Task FavoriteItem::OnSelectFavoriteItem(std::string id) {
  ReleasePopup();
  const lv::engine::Ref<FavoriteItem> self(this);
  // The save takes the full list, so the local player's current one is the base and just this
  // slot's entry differs.
  const bool saved = co_await UpdateProfile::UpdateFavoriteItems(
      WithEntry(PlayerData::Metadata.Profile.Likes, index, id, MaxIndex));
  if (saved && self.Get()) co_await SetItemGraphic(id);
}

// Reads the profile being shown, which may be another player's, while saving starts from the local
// player's own list.
std::string FavoriteItem::GetFavoriteItemId() const { return EntryAt(TargetProfileData::Metadata.Profile.Likes, index); }

Task FavoriteItem::SetValueAsync() {
  // The saved item is drawn on the first call alone. Later refreshes repaint the frames, for
  // instance after a new background, and a newly chosen item is drawn by the selection itself.
  if (!isInitialize) {
    isInitialize = true;
    co_await SetItemGraphic(GetFavoriteItemId());
  }
  PaintFrames(false);
}

// Removes the previous animated icon first, then takes one of three ways: an empty or unknown id
// shows the empty frame, a category with sprite icons uses the flat image, and the others get an
// animated icon.
Task FavoriteItem::SetItemGraphic(std::string id) {
  itemId = id;
  ClearSpineObject();
  if (itemId.empty()) {
    HideItemGraphic();
    co_return;
  }
  const std::shared_ptr<const RawItemData> raw =
      ProfileTown::Database().ItemDataContainer().GetItemDataByItemId(itemId);
  if (!raw) {
    lv::engine::Debug::LogWarning("The favourite item " + itemId + " has no master record");
    HideItemGraphic();
    co_return;
  }
  ShowEmpty(false);
  if (ItemSubtypeExtension::IsUseSpriteIcon(raw->CategoryData())) {
    co_await GenerateIconImage();
    co_return;
  }
  // The slot may have shown a flat icon before, which would otherwise stay visible together with
  // the animated one.
  if (lv::engine::ui::Image* icon = itemImage.Get()) icon->SetEnabled(false);
  SpineIconBase* spine = IconSpineUtils::GetAndApplySpineIcon(spineIconCustomizer.Get(), itemId,
                                                              IconCategoryOf(raw->CategoryData()),
                                                              spineIconContainer.Get(), nullptr, nullptr);
  spineIconCustomizer = spine;
  if (spine != nullptr) {
    // The icon stays alive while the slot is hidden (the profile's pages switch).
    if (auto* manager = spine->gameObject()->GetComponent<AvatarIconManager>()) manager->SetKeepAvatarWhenDisable(true);
  }
}

// The key lookup is used just as a test for whether the item has a sprite; the address it fills in
// is not used further, as the sprite is loaded by item id.
Task FavoriteItem::GenerateIconImage() {
  std::string address;
  if (!SpriteLoader::GetItemSpriteKey(itemId, "", std::nullopt, address)) co_return;
  const SpriteLoader::Sprite sprite =
      SpriteLoader::LoadItemIcon(itemId, std::nullopt, "", SpriteLoader::LoadSpriteType::Panel);
  if (!sprite) co_return;
  if (lv::engine::ui::Image* icon = itemImage.Get()) {
    icon->SetSprite(sprite->name());
    icon->SetEnabled(true);
  }
}

// The reference is cleared together with the destroy call, so the icon request that follows starts
// without an old icon.
void FavoriteItem::ClearSpineObject() {
  if (SpineIconBase* spine = spineIconCustomizer.Get()) lv::engine::Object::Destroy(spine->gameObject());
  spineIconCustomizer = nullptr;
}

void FavoriteItem::HideItemGraphic() {
  if (lv::engine::ui::Image* icon = itemImage.Get()) icon->SetEnabled(false);
  ShowEmpty(true);
}

bool FavoriteItem::HasPicker() const { return itemSelection.Get() != nullptr; }

// Used after a choice, a cancel or a failed opening; the template stays loaded so that the slot
// can be tapped again.
void FavoriteItem::ReleasePopup() { ClosePicker(setOverlayPopup, itemSelection, instantiateAsset, true); }

// Lets the template go as well, so no picker can be opened afterwards until InitializeAsync has
// loaded it again.
void FavoriteItem::Dispose() {
  if (instantiateAsset) {
    if (lv::engine::ui::Image* icon = itemImage.Get()) icon->SetSprite("");
  }
  ClosePicker(setOverlayPopup, itemSelection, instantiateAsset, false);
}

void FavoriteItem::OnHoldFinish() {
  if (IsShowDetail() && !itemId.empty()) ItemDetail::ShowCommonItemDetailPopup(itemId, gameObject());
}

// ---- TrophyItem

Task TrophyItem::InitializeAsync() {
  // Taken before loading, since GetTrophyId depends on it on other players' profiles too.
  index = SiblingPosition(*this);
  const lv::engine::Ref<TrophyItem> self(this);
  std::shared_ptr<Loader> loader = co_await PreparePickerSlot<TrophyItem, TrophySelection>(self, ProfileTrophyPopupPath);
  if (self.Get()) instantiateAsset = std::move(loader);
}

void TrophyItem::OnInteract() {
  BaseProfileComponent::OnInteract();
  UnderAlphaOverlay(this, [](TrophyItem& slot) { return slot.ShowTrophySelection(); });
}

// TrophyDatas must have been filled by the row beforehand, because the picker offers exactly that
// list, including its blank first entry.
Task TrophyItem::ShowTrophySelection() {
  if (!instantiateAsset || !instantiateAsset->IsValid() || trophySelection) co_return;
  const lv::engine::Ref<TrophyItem> self(this);
  TrophySelection* picker = co_await InstantiatePicker(instantiateAsset, popupContainer.Get(), setOverlayPopup, ProfileTrophyPopupPath);
  if (!self.Get()) co_return;
  if (picker == nullptr) {
    ReleasePopup();
    co_return;
  }
  trophySelection = picker;
  picker->Initialize(
      TrophyDatas,
      [self](TrophyData record) {
        if (TrophyItem* slot = self.Get()) {
          UnderAlphaOverlay(slot, [record](TrophyItem& live) { return live.OnSelectTrophy(record); });
        }
      },
      [self] {
        if (TrophyItem* slot = self.Get()) slot->ReleasePopup();
      });
}

// Choosing the blank entry clears the slot: its empty id is written at this index, the other
// entries keep their places, and the drawing step then shows the empty frame.
Task TrophyItem::OnSelectTrophy(TrophyData record) {
  ReleasePopup();
  const lv::engine::Ref<TrophyItem> self(this);
  const bool saved = co_await UpdateProfile::UpdateTrophyDatas(
      WithEntry(PlayerData::Metadata.Profile.Achievements, index, record.id, MaxIndex));
  if (saved && self.Get()) SetItemGraphic(std::move(record));
}

std::string TrophyItem::GetTrophyId() const { return EntryAt(TargetProfileData::Metadata.Profile.Achievements, index); }

// Looks the saved id up among the trophies the row loaded. An id that is not among them is drawn
// as an empty slot, which is also what would happen if this ran before the row had loaded its
// list.
Task TrophyItem::SetValueAsync() {
  if (!isInitialize) {
    isInitialize = true;
    const std::string id = GetTrophyId();
    std::optional<TrophyData> shown;
    if (!id.empty()) {
      auto it = std::find_if(TrophyDatas.begin(), TrophyDatas.end(), [&id](const TrophyData& r) { return r.id == id; });
      if (it != TrophyDatas.end()) shown = *it;
    }
    SetItemGraphic(std::move(shown));
  }
  PaintFrames(false);
  co_return;
}

// No record and a record with an empty id count as the same thing, so both an unset slot and the
// picker's blank entry end in the empty frame with the picture off.
void TrophyItem::SetItemGraphic(std::optional<TrophyData> record) {
  trophyData = std::move(record);
  if (!trophyData || trophyData->id.empty()) {
    ShowEmpty(true);
    if (lv::engine::ui::Image* picture = image.Get()) picture->SetEnabled(false);
    return;
  }
  ShowEmpty(false);
  const SpriteLoader::Sprite sprite =
      SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::Trophy, trophyData->id, SpriteLoader::LoadSpriteType::Panel);
  if (lv::engine::ui::Image* picture = image.Get()) {
    picture->SetSprite(sprite ? sprite->name() : std::string());
    picture->SetEnabled(true);
  }
}

bool TrophyItem::HasPicker() const { return trophySelection.Get() != nullptr; }

// Keeps the template for the next tap, in contrast to Dispose below, which gives it up.
void TrophyItem::ReleasePopup() { ClosePicker(setOverlayPopup, trophySelection, instantiateAsset, true); }

void TrophyItem::Dispose() { ClosePicker(setOverlayPopup, trophySelection, instantiateAsset, false); }

void TrophyItem::OnHoldFinish() {
  if (!IsShowDetail() || !trophyData) return;
  SceneNavigator::ShowMoreInfoPopup(trophyData->name, trophyData->desc, UIMoreInfoPopup::Pivot::RightTop, rectTransform());
}

// ---- CloseFriendItem

void CloseFriendItem::SetInteractable(bool interactable) {
  if (lv::engine::ui::Button* widget = button.Get()) widget->SetInteractable(interactable);
}

// Called from InitFriend when the row first receives its values, not from an initialising step of
// the row, so a friend slot reacts to taps only after that.
Task CloseFriendItem::InitializeAsync() {
  Index = SiblingPosition(*this);
  const lv::engine::Ref<CloseFriendItem> self(this);
  std::shared_ptr<Loader> loader = co_await PreparePickerSlot<CloseFriendItem, CloseFriendSelection>(self, CloseFriendPopupKey);
  if (self.Get()) instantiateAsset = std::move(loader);
}

void CloseFriendItem::OnInteract() {
  BaseProfileComponent::OnInteract();
  UnderAlphaOverlay(this, [](CloseFriendItem& slot) { return slot.ShowSelection(); });
}

// Follows the same course as the other pickers, but the choice brings the friend's name and
// metadata along with the id.
Task CloseFriendItem::ShowSelection() {
  if (!instantiateAsset || !instantiateAsset->IsValid() || selection) co_return;
  const lv::engine::Ref<CloseFriendItem> self(this);
  CloseFriendSelection* picker = co_await InstantiatePicker(instantiateAsset, popupContainer.Get(), setOverlayPopup, CloseFriendPopupKey);
  if (!self.Get()) co_return;
  if (picker == nullptr) {
    ReleasePopup();
    co_return;
  }
  selection = picker;
  picker->Initialize(
      [self](std::string userId, std::string name, Metadata metadata) {
        if (CloseFriendItem* slot = self.Get()) {
          UnderAlphaOverlay(slot, [userId, name, metadata](CloseFriendItem& live) {
            return live.OnSelectFriend(userId, name, metadata);
          });
        }
      },
      [self] {
        if (CloseFriendItem* slot = self.Get()) slot->ReleasePopup();
      });
}

// Only the user id goes into the saved list. The name and avatar come straight from the picker, so
// the slot can be redrawn without asking for the account again.
Task CloseFriendItem::OnSelectFriend(std::string userId, std::string name, Metadata metadata) {
  ReleasePopup();
  const lv::engine::Ref<CloseFriendItem> self(this);
  const bool saved = co_await UpdateProfile::UpdateCloseFriends(
      WithEntry(PlayerData::Metadata.Profile.Friends, Index, userId, MaxIndex));
  if (saved && self.Get()) co_await SetFriendAvatar(name, metadata.AvatarData);
}

// Just repaints the frames; the friend's name and picture are set by the row's InitFriend or by a
// new choice.
Task CloseFriendItem::SetValueAsync() {
  PaintFrames(false);
  co_return;
}

// Cancels the render of the friend shown before and returns the picture on display ahead of
// anything else, so an old render cannot arrive over the new friend. An empty name leaves an empty
// slot, and a name without avatar data shows the name alone.
Task CloseFriendItem::SetFriendAvatar(std::string name, std::shared_ptr<AvatarData> avatarData) {
  username = name;
  if (lv::engine::ui::Text* label = nameText.Get()) label->SetText(name);
  if (cancellationTokenSource) cancellationTokenSource->Cancel();
  ReturnTexture();
  ShowEmpty(name.empty());
  if (name.empty()) co_return;
  if (!avatarData) co_return;
  // The coroutine holds its own share of the source, because a later call or Dispose may replace
  // or reset the member while the render is awaited.
  auto source = std::make_shared<lv::engine::CancellationTokenSource>();
  cancellationTokenSource = source;
  const lv::engine::Ref<CloseFriendItem> self(this);
  // A cancelled render is the slot gone or showing another friend.
  std::shared_ptr<lv::engine::RenderTexture> picture = co_await RenderProfilePose(std::move(avatarData), source->Token());
  if (!picture) co_return;
  // The render can complete for a slot that has been destroyed without its token being cancelled,
  // so the picture still has to be given back here.
  CloseFriendItem* slot = self.Get();
  if (slot == nullptr) {
    GiveBackPose(picture);
    co_return;
  }
  ShowPose(slot->avatarRawImage.Get(), std::move(picture));
}

void CloseFriendItem::ReturnTexture() { ReturnPose(avatarRawImage.Get()); }

bool CloseFriendItem::HasPicker() const { return selection.Get() != nullptr; }

void CloseFriendItem::ReleasePopup() { ClosePicker(setOverlayPopup, selection, instantiateAsset, true); }

// Cancelling before the reset lets a render under way notice and return its own texture; the last
// line returns the one already on the image.
void CloseFriendItem::Dispose() {
  ClosePicker(setOverlayPopup, selection, instantiateAsset, false);
  if (cancellationTokenSource) cancellationTokenSource->Cancel();
  cancellationTokenSource.reset();
  ReturnTexture();
}

void CloseFriendItem::OnHoldFinish() {
  if (!IsShowDetail() || username.empty()) return;
  SceneNavigator::ShowMoreInfoPopup(username, "", UIMoreInfoPopup::Pivot::RightTop, rectTransform());
}

// ---- DonateItem

Task DonateItem::SetValueAsync() {
  // A donation slot has no item to show and never calls ShowEmpty, so the empty frame is switched
  // on here.
  PaintFrames(true);
  co_return;
}

// ---- the rows

Task FavoriteItems::InitializeAsync() { co_await InitializeSlots(favoriteItems); }

// The row stores the callbacks for itself through the base class and then shares them, so this has
// to happen before a slot opens its picker.
void FavoriteItems::SetActionUpdateComponent(UpdateComponentValuesAction update, SetOverlayPopupAction overlay) {
  BaseProfileComponent::SetActionUpdateComponent(update, overlay);
  HandOnActions(favoriteItems, update, overlay);
}

Task FavoriteItems::SetValueAsync() { co_await SetSlotValues(favoriteItems); }

void FavoriteItems::Dispose() { DisposeSlots(favoriteItems); }

// The trophies come first because each slot needs its copy of the list for its values and its
// picker. The row is checked after each await, since the loop walks over its member vector.
Task TrophyItems::InitializeAsync() {
  const lv::engine::Ref<TrophyItems> self(this);
  co_await InitTrophyDatas();
  if (!self.Get()) co_return;
  for (const lv::engine::Ref<TrophyItem>& ref : trophyItems) {
    TrophyItem* slot = ref.Get();
    if (slot == nullptr) continue;
    slot->TrophyDatas = datas;
    co_await slot->InitializeAsync();
    if (!self.Get()) co_return;
  }
}

// The own trophies are read directly, while those of another player are requested by user id and
// awaited.
Task TrophyItems::InitTrophyDatas() {
  std::vector<TrophyData> trophies;
  if (TargetProfileData::IsSelf()) {
    trophies = PlayerSocial::Trophy().GetMyTrophies(true);
  } else {
    trophies = co_await PlayerSocial::Trophy().GetTrophiesByUserId(TargetProfileData::UserId());
  }
  // The picker's entry for an empty slot.
  trophies.insert(trophies.begin(), TrophyData());
  // The blank record now stands at index 0, so a player without trophies still gets a list of one
  // entry.
  datas = std::move(trophies);
}

void TrophyItems::SetActionUpdateComponent(UpdateComponentValuesAction update, SetOverlayPopupAction overlay) {
  BaseProfileComponent::SetActionUpdateComponent(update, overlay);
  HandOnActions(trophyItems, update, overlay);
}

Task TrophyItems::SetValueAsync() { co_await SetSlotValues(trophyItems); }

void TrophyItems::Dispose() { DisposeSlots(trophyItems); }

void CloseFriendItems::SetActionUpdateComponent(UpdateComponentValuesAction update, SetOverlayPopupAction overlay) {
  BaseProfileComponent::SetActionUpdateComponent(update, overlay);
  HandOnActions(friendItems, update, overlay);
}

// Each call repaints the slots' frames, but the friends are fetched and drawn once. The flag is
// set at the very end, so a row that goes away midway is not touched again.
Task CloseFriendItems::SetValueAsync() {
  const lv::engine::Ref<CloseFriendItems> self(this);
  co_await SetSlotValues(friendItems);
  if (!self.Get() || isInitialize) co_return;
  const std::vector<std::string> closeFriends = TargetProfileData::Metadata.Profile.Friends;
  std::optional<std::vector<AccountBulk>> accounts = co_await GetAccounts(closeFriends);
  if (!self.Get()) co_return;
  // Runs even when no accounts came back, because it also prepares the slots' pickers.
  co_await InitFriend(closeFriends, std::move(accounts));
  if (self.Get()) isInitialize = true;
}

// Empty and repeated ids are left out of the request while the order is kept: {"a", "", "b", "a"}
// asks for "a" and "b". If nothing remains, no request is made and the result is none.
lv::engine::Task<std::optional<std::vector<AccountBulk>>> CloseFriendItems::GetAccounts(std::vector<std::string> closeFriends) {
  std::vector<std::string> ids;
  std::set<std::string> seen;
  for (const std::string& id : closeFriends) {
    if (!id.empty() && seen.insert(id).second) ids.push_back(id);
  }
  if (ids.empty()) co_return std::nullopt;
  std::optional<std::vector<AccountBulk>> accounts = co_await NetworkService::GetAccounts(std::move(ids));
  if (!accounts) co_return std::nullopt;
  for (AccountBulk& account : *accounts) {
    // Metadata is read for each account separately, so one that cannot be read costs a warning and
    // stays in the list, and the remaining friends are still shown.
    try {
      account.User.InitializeMetadata();
    } catch (const std::exception& error) {
      lv::engine::Debug::LogWarning("A close friend's metadata does not read: " + std::string(error.what()));
    }
  }
  co_return accounts;
}

// Matches slot i with entry i of the saved list and finds the account by id, not by its place in
// the reply. The reply can therefore be shorter or in another order, and an id saved twice fills
// both slots from one account.
Task CloseFriendItems::InitFriend(std::vector<std::string> closeFriends, std::optional<std::vector<AccountBulk>> accounts) {
  const lv::engine::Ref<CloseFriendItems> self(this);
  for (std::size_t i = 0; i < friendItems.size(); ++i) {
    CloseFriendItem* slot = friendItems[i].Get();
    if (slot == nullptr) continue;
    // Comes before the entry is looked at, so that empty slots can be tapped to choose a friend as
    // well.
    co_await slot->InitializeAsync();
    if (!self.Get()) co_return;
    // Read again because the slot may have been destroyed while its template was loading, even
    // though the row is still there.
    slot = friendItems[i].Get();
    if (slot == nullptr) continue;
    const std::string entry = BaseCollectionItem::EntryAt(closeFriends, static_cast<int>(i));
    if (entry.empty() || !accounts) continue;
    auto account = std::find_if(accounts->begin(), accounts->end(),
                                [&entry](const AccountBulk& a) { return a.User.Id == entry; });
    if (account == accounts->end()) continue;  // an id without an account: the slot stays empty
    co_await slot->SetFriendAvatar(account->User.Username, account->User.Metadata.AvatarData);
    if (!self.Get()) co_return;
  }
}

void CloseFriendItems::Dispose() { DisposeSlots(friendItems); }

Task DonateItems::InitializeAsync() { co_await InitializeSlots(donateItems); }

Task DonateItems::SetValueAsync() { co_await SetSlotValues(donateItems); }

void DonateItems::Dispose() { DisposeSlots(donateItems); }

// ---- the screen's parts

namespace {

// Makes the parts that all slot kinds share. The placeholder stays off until PaintFrames has given
// it the background's colour, and pickers go into the common popup layer instead of the slot's own
// small area.
template <class Slot>
Slot* MakeSlot(lv::engine::Transform* row, lv::engine::Transform* popupLayer, int position) {
  const std::string name = "Slot" + std::to_string(position);
  lv::engine::GameObject* object = CreateUiPart(name.c_str(), row, 120, 120);
  auto* slot = object->AddComponent<Slot>();
  slot->button = object->AddComponent<lv::engine::ui::Button>();
  slot->placeholderImage = CreateUiPart("Placeholder", object->transform(), 120, 120)->AddComponent<lv::engine::ui::Image>();
  slot->placeholderImage->SetEnabled(false);
  slot->emptyImage = CreateUiPart("Empty", object->transform(), 120, 120)->AddComponent<lv::engine::ui::Image>();
  slot->popupContainer = popupLayer;
  return slot;
}

// Creates the slots in order as the row's children, which is what makes each slot's sibling index
// equal its place in the list. The member pointer tells which vector of the row receives them, and
// dress, which may be empty, adds the parts specific to one kind.
template <class Row, class Slot>
Row* MakeRow(const char* name, lv::engine::Transform* panel, lv::engine::Transform* popupLayer, std::size_t count,
             std::vector<lv::engine::Ref<Slot>> Row::*slots, const std::function<void(Slot&)>& dress) {
  lv::engine::GameObject* object = CreateUiPart(name, panel, 600, 140);
  auto* row = object->AddComponent<Row>();
  for (std::size_t i = 0; i < count; ++i) {
    Slot* slot = MakeSlot<Slot>(object->transform(), popupLayer, static_cast<int>(i));
    if (dress) dress(*slot);
    (row->*slots).emplace_back(slot);
  }
  return row;
}

}  // namespace

// The first three rows get MaxIndex slots, the same number their slots pass to WithEntry as the
// minimum length, so a saved list has an entry for each slot of the row.
void RegisterCollectionComponents() {
  using Pass = UserProfileScene::Pass;
  UserProfileScene::RegisterComponent(Pass::Main, [](lv::engine::Transform* panel, lv::engine::Transform* popupLayer) {
    return MakeRow<FavoriteItems, FavoriteItem>(
        "FavoriteItems", panel, popupLayer, FavoriteItem::MaxIndex, &FavoriteItems::favoriteItems, [](FavoriteItem& slot) {
          lv::engine::Transform* at = slot.transform();
          slot.itemImage = CreateUiPart("Icon", at, 100, 100)->AddComponent<lv::engine::ui::Image>();
          // Hidden until an item with a flat icon is drawn; the separate container beside it takes
          // the animated icons.
          slot.itemImage->SetEnabled(false);
          slot.spineIconContainer = CreateUiPart("SpineIcon", at, 100, 100)->transform();
        });
  });
  UserProfileScene::RegisterComponent(Pass::Main, [](lv::engine::Transform* panel, lv::engine::Transform* popupLayer) {
    return MakeRow<TrophyItems, TrophyItem>("TrophyItems", panel, popupLayer, TrophyItem::MaxIndex,
                                            &TrophyItems::trophyItems, [](TrophyItem& slot) {
                                              slot.image = CreateUiPart("Trophy", slot.transform(), 100, 100)
                                                               ->AddComponent<lv::engine::ui::Image>();
                                              slot.image->SetEnabled(false);
                                            });
  });
  UserProfileScene::RegisterComponent(Pass::Main, [](lv::engine::Transform* panel, lv::engine::Transform* popupLayer) {
    return MakeRow<CloseFriendItems, CloseFriendItem>(
        "CloseFriends", panel, popupLayer, CloseFriendItem::MaxIndex, &CloseFriendItems::friendItems,
        [](CloseFriendItem& slot) {
          lv::engine::Transform* at = slot.transform();
          slot.avatarRawImage = CreateUiPart("Avatar", at, 100, 100)->AddComponent<lv::engine::ui::RawImage>();
          slot.avatarRawImage->SetEnabled(false);
          slot.nameText = CreateUiPart("Name", at, 120, 30)->AddComponent<lv::engine::ui::Text>();
        });
  });
  UserProfileScene::RegisterComponent(Pass::Main, [](lv::engine::Transform* panel, lv::engine::Transform* popupLayer) {
    // Donation slots need no extra parts, so no dress function is passed and the shared frames are
    // all they have.
    return MakeRow<DonateItems, DonateItem>("DonateItems", panel, popupLayer, 4, &DonateItems::donateItems, nullptr);
  });
}

}  // namespace Lumaville::Profile
