#pragma once
// The community panel's two-level menu and its row data. CommunityMenuButton: a category tab
// ("friend", "add_friend", "social"). CommunitySubButton: a subtype tab (idle ones wait for the next category), icon
// "icon_social_<subtype>" of the Community atlas and label "subtype_<subtype>". CommunityMenuAndSubtype:
// the tabs made from the menu file in file order, the category and subtype shown, their badges.
// CommunityPicker: one row per user of a community list. Main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/event.hpp"
#include "data/item_utils.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/object.hpp"
#include "player/account_records.hpp"
#include "social/community/friend.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "ui/widgets/menu_button.hpp"

namespace lv::engine {
class Transform;
}

namespace Lumaville {
class ToolTipButton;
}

namespace Lumaville::CommunityUI {

class CommunityMenuButton : public lv::engine::Cloneable<CommunityMenuButton, MenuButton> {
 public:
  CommunityCategory communityCategory = CommunityCategory::none;

  // The item-category form stays callable beside the community one.
  using MenuButton::Init;
  // The label is the localized text of the category's name; the badge follows the categories
  // (off without isNoti); the button shows.
  void Init(std::function<void(CommunityMenuButton*)> onClick, CommunityCategory category, bool isNoti,
            std::vector<NotiCategory> notiCategories);
  void SetBadge(bool shown);
  bool IsBadgeShown() const;
};

class CommunitySubButton : public lv::engine::Cloneable<CommunitySubButton, BaseSubMenuButton> {
 public:
  CommunityCategoryData communityCategoryData;

  void Init(std::function<void(const CommunityCategoryData&)> onClick, CommunityCategoryData categoryData, bool isNoti,
            std::vector<NotiCategory> notiCategories);
  // Hidden until the menu takes it again.
  void ReturnPool();
  static std::string IconName(CommunitySubtype subtype);
  static std::string LabelKey(CommunitySubtype subtype);
};

class CommunityMenuAndSubtype {
 public:
  using SwapUIOnChangeMenu = std::function<void(bool isFriend)>;
  using ShowItemOnChangeSubtype = std::function<void(const CommunityCategoryData&, bool isRefresh)>;

  static constexpr CommunityCategory StartCategory = CommunityCategory::friend_;

  lv::engine::Ref<CommunityMenuButton> menuCommunityButtonPrefab;
  lv::engine::Ref<CommunitySubButton> subtypeCommunityButtonPrefab;
  lv::engine::Ref<ToolTipButton> toolTipButton;

  CommunityMenuAndSubtype() = default;
  CommunityMenuAndSubtype(const CommunityMenuAndSubtype&) = delete;
  CommunityMenuAndSubtype& operator=(const CommunityMenuAndSubtype&) = delete;

  // The tabs of the menu tree in its order, then the friend category. A tree without a friend
  // entry (or with no subtype in it) shows nothing, but the opening still ends: the overlays go.
  void Initialize(ItemUtils::CommunityMenu menuTree, lv::engine::Transform* menuButtonContainer,
                  lv::engine::Transform* subtypeButtonContainer, SwapUIOnChangeMenu swapUIOnChangeMenu,
                  ShowItemOnChangeSubtype showItemOnChangeSubtype);
  void InitMenuAndSubtypeOnChangeMenu(CommunityMenuButton* button);
  // The subtype shown (again with isRefresh); the alpha and clear overlays go in every case.
  void ShowItemBySubtype(const CommunityCategoryData& pair, bool isRefresh);
  // The subtype tabs hidden and kept idle.
  void Dispose();

  const CommunityCategoryData& CurrentCommunityData() const { return currentCommunityData_; }
  const std::vector<std::pair<CommunityCategory, lv::engine::Ref<CommunityMenuButton>>>& MenuButtons() const {
    return menuButtonDict_;
  }
  const std::vector<lv::engine::Ref<CommunitySubButton>>& CurrentSubtypeButtons() const {
    return currentSubtypeButtonList_;
  }
  CommunityMenuButton* MenuButtonOf(CommunityCategory category) const;
  CommunitySubButton* SubButtonOf(CommunitySubtype subtype) const;

 private:
  bool TryInitUIByMenu(CommunityMenuButton* button);
  void InitSubtypeButtonsByCategory(CommunityCategory category);
  void ShowStartSubtype();
  void ReturnSubtypeButtons();
  void OnFriendAddedBadge(bool state);
  // An idle tab of this menu, or a new copy of the template under the subtype container.
  CommunitySubButton* TakeSubtypeButton();

  CommunityCategoryData currentCommunityData_;
  ItemUtils::CommunityMenu uiData_;
  std::vector<std::pair<CommunityCategory, lv::engine::Ref<CommunityMenuButton>>> menuButtonDict_;
  std::vector<lv::engine::Ref<CommunitySubButton>> currentSubtypeButtonList_;
  std::vector<lv::engine::Ref<CommunitySubButton>> idleSubtypeButtons_;
  lv::engine::Ref<lv::engine::Transform> menuButtonContainer_;
  lv::engine::Ref<lv::engine::Transform> subtypeButtonContainer_;
  SwapUIOnChangeMenu swapUIOnChangeMenu_;
  ShowItemOnChangeSubtype showItemOnChangeSubtype_;
  lv::ScopedConnection friendAddedBadge_;
};

class CommunityPicker {
 public:
  // Always keeps the table; the rest only with onSelect and a non-empty table.
  void SetPickerData(FriendDict userList, CommunityCategoryData categoryData, UserButtonData::Callback onSelect,
                     UserButtonData::Callback onAccept, UserButtonData::Callback onReject, bool isShowOnlineStatus);
  // One row per user of the table, in its order.
  UserButtonList GetButtonData();

 private:
  UserButtonList userButtonDatas_;
  UserButtonData::Callback onSelect_;
  UserButtonData::Callback onAccept_;
  UserButtonData::Callback onReject_;
  CommunityCategoryData communityCategoryData_;
  FriendDict userList_;
  bool isShowOnlineStatus_ = false;
};

}  // namespace Lumaville::CommunityUI
