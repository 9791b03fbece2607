#pragma once
// The pickers of the profile's collections, each made from a content template over the profile by
// the slot that opens it and released by that slot: ItemSelection (the player's bag by category and
// subtype, sortable, an empty entry first; reports an item id), TrophySelection (a grid of the
// trophies the caller passes, in its order; reports the tapped record) and CloseFriendSelection
// (the player's friends, sortable, an empty row first; reports the friend's id, name and metadata).
// None closes itself: the close button is the caller's cancel, a choice the caller's select. They
// read local state only. Main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/records/community_records.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "inventory/bag_panel.hpp"
#include "player/account_records.hpp"
#include "social/community/community_menu.hpp"
#include "social/community/community_users_data.hpp"
#include "ui/lists/base_loop_scroll_controller.hpp"

namespace lv::engine {
class UIAnimation;
}  // namespace lv::engine
namespace lv::engine::ui {
class Button;
class Text;
}  // namespace lv::engine::ui
namespace Lumaville {
class LocalizedTextUI;
}

namespace Lumaville::Profile {

class ItemSelection : public BagPanel {
 public:
  static constexpr float SubtypeButtonsInsideMask = 6;

  lv::engine::Ref<lv::engine::ui::Text> headerText;
  lv::engine::Ref<lv::engine::UIAnimation> uiAnimatedElement;  // optional
  std::function<void(std::string)> onSelectItemId;

  // The header, the close button as the cancel, the scroll; the bag once the show animation ends.
  void Initialize(std::function<void(std::string)> onSelect, std::function<void()> onCancel);
  void InitDataAndUi() override;
  void SwitchSort() override;
  using BagPanel::ShowItemBySubtype;
  // A subtype's owned items after one empty entry; nothing for the current subtype unless the data
  // was marked for an update.
  void ShowItemBySubtype(const CategoryData& categoryData, bool regenerateCells) override;
  void OnSelectItem(const UsableItemButtonDataPtr& data) override;
  void Dispose();
  bool IsDataShown() const { return dataShown_; }

  static lv::engine::GameObject* BuildTemplate();

 private:
  bool dataShown_ = false;
};

class TrophySelection : public lv::engine::ui::UIBehaviour {
 public:
  static constexpr float WidthSize = 220;
  static constexpr int ItemPerRow = 3;
  static constexpr float SpaceHeight = 10;

  VerticalScrollController verticalScrollController;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  lv::engine::Ref<lv::engine::ui::Text> headerText;
  std::function<void(TrophyData)> onSelectTrophy;

  void Initialize(std::vector<TrophyData> datas, std::function<void(TrophyData)> onSelect, std::function<void()> onCancel);
  void SetDisplayData(std::vector<TrophyData> datas);
  // The records shown, in order.
  const std::vector<TrophyData>& Shown() const { return shown_; }
  void Dispose();

  static lv::engine::GameObject* BuildTemplate();

 private:
  std::vector<TrophyData> shown_;
};

class CloseFriendSelection : public lv::engine::ui::UIBehaviour {
 public:
  using OnSelectFriend = std::function<void(std::string userId, std::string displayName, Metadata metadata)>;
  static constexpr int LimitFriend = 100;

  CommunityCategoryData communityCategoryData;
  std::shared_ptr<CommunityUI::CommunityPicker> communityPicker;
  std::shared_ptr<CommunityUI::CommunityUsersData> communityUsersData;
  HorizontalScrollController friendScrollController;
  lv::engine::Ref<lv::engine::GameObject> userRowPrefab;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  lv::engine::Ref<lv::engine::ui::Text> headerText;
  lv::engine::Ref<lv::engine::ui::Text> subtitleText;
  lv::engine::Ref<lv::engine::UIAnimation> uiAnimatedElement;  // optional
  OnSelectFriend onSelectFriend;

  CloseFriendSelection();

  void Initialize(OnSelectFriend onSelect, std::function<void()> onCancel);
  // The user list's shown rows.
  const UserButtonList& CurrentShowData() const { return communityUsersData->CurrentShowData; }
  // The rows the scroll holds (the empty row first when there are friends).
  const UserButtonList& ScrollRows() const { return scrollRows_; }
  void ShowUserFriendPanel();
  void ShowUserNode();
  void OnClickFriend(const UserButtonData& row);
  void Dispose();

  static lv::engine::GameObject* BuildTemplate();

 private:
  UserButtonList scrollRows_;
};

// The three pickers' templates "Profile_ItemSelection", "Profile_TrophySelection" and
// "Profile_CloseFriendSelection" (composition root).
void RegisterSelectionTemplates();

}  // namespace Lumaville::Profile
