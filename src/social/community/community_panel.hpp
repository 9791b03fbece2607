#pragma once
// CommunityPanel: the panel of Node::Community, opened by the HUD's community button. A category
// tab row and a subtype column from the community menu file; the friend category lists the six
// community lists (friends with the count against the cap, invitations sent, requests received
// with accept and reject, blocked users, followed users and followers, online marks on friends and
// followed users), sorted by the sort control; a tapped row opens that player's profile, and the
// change record it hands back when it closes updates the lists. The gift button shows only on the
// friend tab. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "data/records/community_records.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "player/account_records.hpp"
#include "social/community/community_menu.hpp"
#include "social/community/community_users_data.hpp"
#include "social/community/friend_gift_controller.hpp"
#include "social/community/friend_request.hpp"
#include "social/community/search_friend_panel.hpp"
#include "ui/items/show_item_node.hpp"
#include "ui/lists/base_loop_scroll_controller.hpp"

namespace lv::engine {
class GameObject;
class Transform;
namespace ui {
class Text;
}
}  // namespace lv::engine

namespace Lumaville::CommunityUI {

class CommunityPanel : public ShowItemNode, public ICommunityGiftHost {
 public:
  static constexpr float MaxSubtype = 7;
  static constexpr std::int32_t LimitFriend = CommunityRawData::FriendCap;

  lv::engine::Ref<lv::engine::GameObject> friendNodePrefab;
  lv::engine::Ref<lv::engine::GameObject> friendPanel;
  lv::engine::Ref<lv::engine::GameObject> addFriendPanel;
  lv::engine::Ref<lv::engine::GameObject> friendScrollParent;
  lv::engine::Ref<lv::engine::ui::Text> headerText;
  lv::engine::Ref<lv::engine::GameObject> giftButton;
  HorizontalScrollController friendScrollController;
  CommunityMenuAndSubtype communityMenuAndSubtype;
  FriendRequest friendRequest;
  SearchFriendPanel searchFriendPanel;
  // The friend gifts: the gift button, the gift mode's select-all, cancel and send buttons.
  FriendGiftController communitySendGift;

  // The lists that show who is online.
  static bool ShowsOnlineStatus(CommunitySubtype subtype);
  // The friend header: the localized name of the subtype, with "(count/100)" on the friend tab.
  static std::string HeaderText(CommunitySubtype subtype, std::int32_t friendCount);

  void WhenOpen() override;
  void WhenClose() override;
  // The opening, once per panel: the lists read, the menu built, the first friend tab shown. The
  // dimming overlay is up until then, and comes down however the opening ends.
  static lv::engine::Task<void> Initialize(lv::engine::Ref<CommunityPanel> self);
  bool IsInitData() const { return isInitData_; }

  void ShowUserList(bool isRefresh) { ShowUserList(false, isRefresh); }
  // The request rows on the request tab; otherwise the player rows, in gift mode when asked.
  void ShowUserList(bool isGiftMode, bool isRefresh) override;
  void RefreshCurrentSubtype() override;
  std::vector<std::string> ShownUserIds() const override;
  bool HasFriend() const override;
  // The close callback of the profiles opened here and the refresh of the request list.
  void OnActionFriend(const CommunityActionData& action, const ::Lumaville::User& user);
  void OnClickFriend(const UserButtonData& row);

  CommunityRawData& RawData() { return communityUsersData.CommunityRawDataOf(); }
  const UserButtonList& CurrentShowData() const { return communityUsersData.CurrentShowData; }
  const CommunityCategoryData& CurrentCommunityData() const { return communityMenuAndSubtype.CurrentCommunityData(); }
  CommunityUsersData& UsersData() { return communityUsersData; }

  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 protected:
  void OnDestroy() override;

 private:
  void SwapUIOnChangeMenu(bool isFriend);
  void ShowItemOnChangeSubtype(const CommunityCategoryData& pair, bool isRefresh);
  void ShowUserFriendPanel(const CommunityCategoryData& pair, bool isRefresh);
  void UpdateUIScroll(CommunitySubtype subtype);
  void ShowUserNode(bool isGiftMode, bool isRefresh);
  static void SetShown(const lv::engine::Ref<lv::engine::GameObject>& object, bool shown);

  CommunityPicker communityPicker;
  CommunityUsersData communityUsersData;
  bool isInitData_ = false;
  bool initializing_ = false;
};

// A recycling list of that direction and size under parent, its content the same size, clamped.
lv::engine::ui::LoopScrollRect* MakeScrollList(const std::string& name, lv::engine::Transform* parent,
                                               lv::engine::ui::LoopScrollRect::Direction direction,
                                               lv::engine::Vector2 size);
// A player row of the community lists (hidden, under parent), as the panel's friend list shows it.
lv::engine::GameObject* BuildUserRow(lv::engine::Transform* parent);

}  // namespace Lumaville::CommunityUI
