#pragma once
// The profile's collections: four rows of slots about the shown player (favourite items, trophies,
// close friends and donated items). Each row is a profile component that fans the screen's calls
// out to its slots, which are components of the same value. On the own profile a favourite,
// trophy or close-friend slot is a button that opens its picker over the profile; the choice is
// saved at once, written into a copy of the player's stored list, and the slot shows it only once
// the update is accepted (a refused one leaves the stored profile and the slot as they were). On
// another player's profile every slot only shows. A slot's position in its list is its position
// under its parent; a list shorter than the slots leaves the missing slots empty. Main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/community_records.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "player/account_records.hpp"
#include "social/profile/base_profile_component.hpp"

namespace lv::engine::ui {
class Button;
class Image;
class RawImage;
class Text;
}  // namespace lv::engine::ui
namespace Lumaville {
class SpineIconBase;
class AvatarData;
}  // namespace Lumaville
namespace Lumaville::Orvenic::Hollowmere::Addressable {
template <class T>
class InstantiateAsset;
}

namespace Lumaville::Profile {

class ItemSelection;
class TrophySelection;
class CloseFriendSelection;

// What every slot kind shares: the frames painted in the colour of the shown background's skin.
class BaseCollectionItem : public BaseProfileComponent {
 public:
  lv::engine::Ref<lv::engine::ui::Button> button;
  lv::engine::Ref<lv::engine::ui::Image> placeholderImage;
  lv::engine::Ref<lv::engine::ui::Image> emptyImage;
  lv::engine::Ref<lv::engine::Transform> popupContainer;

  // The selectionFrame colour of the skin of the profile background shown (white without one).
  static lv::engine::Color FrameColor();
  // The entry of the list at the slot's position; "" when the list is shorter or the slot has none.
  static std::string EntryAt(const std::vector<std::string>& list, int index);
  // The list with the id written at the slot's position, padded with empty entries (to at least
  // minimumLength) so that the position exists; a copy, never the stored list.
  static std::vector<std::string> WithEntry(std::vector<std::string> list, int index, std::string id,
                                            std::size_t minimumLength);

 protected:
  BaseCollectionItem() = default;
  BaseCollectionItem(const BaseCollectionItem& other) : BaseProfileComponent(other) {}

  // Both frames in the frame colour; the placeholder (and the empty frame with paintEmpty) shown.
  void PaintFrames(bool enableEmpty);
  void ShowEmpty(bool shown);
};

class FavoriteItem : public lv::engine::Cloneable<FavoriteItem, BaseCollectionItem> {
 public:
  static constexpr std::size_t MaxIndex = 4;
  static constexpr const char* ProfileItemPopupPath = "Profile_ItemSelection";

  lv::engine::Ref<lv::engine::ui::Image> itemImage;
  lv::engine::Ref<lv::engine::Transform> spineIconContainer;
  lv::engine::Ref<SpineIconBase> spineIconCustomizer;
  int index = -1;
  bool isInitialize = false;
  std::string itemId;
  lv::engine::Ref<ItemSelection> itemSelection;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::FavoriteItems; }
  lv::engine::Task<void> InitializeAsync() override;
  void OnInteract() override;
  lv::engine::Task<void> SetValueAsync() override;
  void Dispose() override;

  lv::engine::Task<void> ShowItemSelection();
  lv::engine::Task<void> OnSelectFavoriteItem(std::string id);
  std::string GetFavoriteItemId() const;
  lv::engine::Task<void> SetItemGraphic(std::string id);
  void ReleasePopup();
  bool HasPicker() const;

 protected:
  void OnHoldFinish() override;

 private:
  using Loader = Orvenic::Hollowmere::Addressable::InstantiateAsset<ItemSelection>;
  void ClearSpineObject();
  void HideItemGraphic();
  lv::engine::Task<void> GenerateIconImage();

  std::shared_ptr<Loader> instantiateAsset;
};

class TrophyItem : public lv::engine::Cloneable<TrophyItem, BaseCollectionItem> {
 public:
  static constexpr std::size_t MaxIndex = 4;
  static constexpr const char* ProfileTrophyPopupPath = "Profile_TrophySelection";

  lv::engine::Ref<lv::engine::ui::Image> image;
  int index = -1;
  bool isInitialize = false;
  lv::engine::Ref<TrophySelection> trophySelection;
  std::optional<TrophyData> trophyData;
  // The trophy records the row hands to every slot (the empty entry first).
  std::vector<TrophyData> TrophyDatas;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::TrophyItems; }
  lv::engine::Task<void> InitializeAsync() override;
  void OnInteract() override;
  lv::engine::Task<void> SetValueAsync() override;
  void Dispose() override;

  lv::engine::Task<void> ShowTrophySelection();
  lv::engine::Task<void> OnSelectTrophy(TrophyData record);
  std::string GetTrophyId() const;
  void SetItemGraphic(std::optional<TrophyData> record);
  void ReleasePopup();
  bool HasPicker() const;

 protected:
  void OnHoldFinish() override;

 private:
  using Loader = Orvenic::Hollowmere::Addressable::InstantiateAsset<TrophySelection>;
  std::shared_ptr<Loader> instantiateAsset;
};

class CloseFriendItem : public lv::engine::Cloneable<CloseFriendItem, BaseCollectionItem> {
 public:
  static constexpr const char* CloseFriendPopupKey = "Profile_CloseFriendSelection";
  static constexpr std::size_t MaxIndex = 3;

  lv::engine::Ref<lv::engine::ui::RawImage> avatarRawImage;
  lv::engine::Ref<lv::engine::ui::Text> nameText;
  lv::engine::Ref<CloseFriendSelection> selection;
  std::shared_ptr<lv::engine::CancellationTokenSource> cancellationTokenSource;
  std::string username;
  int Index = -1;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::CloseFriends; }
  lv::engine::Task<void> InitializeAsync() override;
  void OnInteract() override;
  lv::engine::Task<void> SetValueAsync() override;
  void Dispose() override;

  void SetInteractable(bool interactable);
  lv::engine::Task<void> ShowSelection();
  lv::engine::Task<void> OnSelectFriend(std::string userId, std::string name, Metadata metadata);
  lv::engine::Task<void> SetFriendAvatar(std::string name, std::shared_ptr<AvatarData> avatarData);
  void ReleasePopup();
  bool HasPicker() const;

 protected:
  void OnHoldFinish() override;

 private:
  using Loader = Orvenic::Hollowmere::Addressable::InstantiateAsset<CloseFriendSelection>;
  void ReturnTexture();

  std::shared_ptr<Loader> instantiateAsset;
};

class DonateItem : public lv::engine::Cloneable<DonateItem, BaseCollectionItem> {
 public:
  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::DonateItems; }
  lv::engine::Task<void> SetValueAsync() override;
};

class FavoriteItems : public lv::engine::Cloneable<FavoriteItems, BaseProfileComponent> {
 public:
  std::vector<lv::engine::Ref<FavoriteItem>> favoriteItems;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::FavoriteItems; }
  lv::engine::Task<void> InitializeAsync() override;
  void SetActionUpdateComponent(UpdateComponentValuesAction update, SetOverlayPopupAction overlay) override;
  lv::engine::Task<void> SetValueAsync() override;
  void Dispose() override;
};

class TrophyItems : public lv::engine::Cloneable<TrophyItems, BaseProfileComponent> {
 public:
  std::vector<lv::engine::Ref<TrophyItem>> trophyItems;
  std::vector<TrophyData> datas;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::TrophyItems; }
  lv::engine::Task<void> InitializeAsync() override;
  void SetActionUpdateComponent(UpdateComponentValuesAction update, SetOverlayPopupAction overlay) override;
  lv::engine::Task<void> SetValueAsync() override;
  void Dispose() override;
  // The own trophies (new ones marked) or the shown player's, after one empty entry.
  lv::engine::Task<void> InitTrophyDatas();
};

class CloseFriendItems : public lv::engine::Cloneable<CloseFriendItems, BaseProfileComponent> {
 public:
  std::vector<lv::engine::Ref<CloseFriendItem>> friendItems;
  bool isInitialize = false;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::CloseFriends; }
  void SetActionUpdateComponent(UpdateComponentValuesAction update, SetOverlayPopupAction overlay) override;
  lv::engine::Task<void> SetValueAsync() override;
  void Dispose() override;

  // The accounts of the list's distinct non-empty ids, asked in one request; none for no id.
  static lv::engine::Task<std::optional<std::vector<AccountBulk>>> GetAccounts(std::vector<std::string> closeFriends);
  // Each slot initialised, then shown with the account of its entry (an entry without an account
  // leaves the slot empty).
  lv::engine::Task<void> InitFriend(std::vector<std::string> closeFriends,
                                    std::optional<std::vector<AccountBulk>> accounts);
};

class DonateItems : public lv::engine::Cloneable<DonateItems, BaseProfileComponent> {
 public:
  std::vector<lv::engine::Ref<DonateItem>> donateItems;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::DonateItems; }
  lv::engine::Task<void> InitializeAsync() override;
  lv::engine::Task<void> SetValueAsync() override;
  void Dispose() override;
};

// The four rows of the profile screen, made in its main pass (composition root).
void RegisterCollectionComponents();

}  // namespace Lumaville::Profile
