#pragma once
// FriendRequest: the friend requests other players sent to the local player, in the community
// panel's request tab: accept (within both friend caps) and reject through the player's Community,
// each success moving the requester in the friend lists and handing the panel one change record.
// It also announces the friend-request badge (NotiCategory friendAdded) to its listeners without
// storing it. Main thread.
#include <functional>
#include <memory>

#include "base/event.hpp"
#include "core/lifetime.hpp"
#include "data/records/community_records.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "player/account_records.hpp"
#include "ui/lists/base_loop_scroll_controller.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville::CommunityUI {

class FriendRequest : public lv::core::WithLifetime {
 public:
  using GetCurrentShowSubtype = std::function<CommunitySubtype()>;
  using RefreshData = std::function<void(const CommunityActionData&, const ::Lumaville::User&)>;

  lv::engine::Ref<lv::engine::GameObject> approveScrollParent;
  VerticalScrollController requestScrollController;
  lv::engine::Ref<lv::engine::GameObject> friendRequestPrefab;

  FriendRequest() = default;
  FriendRequest(const FriendRequest&) = delete;
  FriendRequest& operator=(const FriendRequest&) = delete;
  virtual ~FriendRequest() { EndLifetime(); }

  // Once, when the panel opens: the request list is vertical with the request row as its cell.
  void SetDataAndComponent(GetCurrentShowSubtype getCurrentShowSubtype, RefreshData refreshData);
  void ShowRequestNode(UserButtonList rows);
  void SetActiveApproveScrollParent(bool isActive);
  // On the request tab the badge is announced again first; then the list is emptied.
  void ClearNodes(CommunitySubtype subtype);
  virtual void Dispose();
  bool IsRequest() const;

  void OnClickAccept(const UserButtonData& row);
  void OnClickReject(const UserButtonData& row);
  // Accept (isAddFriend) or reject one request; nothing unless the request tab shows. A refusal or
  // a failed request changes nothing.
  lv::engine::Task<void> RequestChangeFriendState(UserButtonData row, bool isAddFriend);

  // The badge state: a request notice flagged or a received request in the friend lists.
  static bool HasFriendRequest();
  // Tells the listeners of the friendAdded badge the state; nothing is stored.
  static void UpdateRequestNotificationStatus();
  static lv::Event<bool>& FriendAddedBadge();

  // The record of an answered request: requester, request -> newState, a friend-state change.
  static CommunityActionData MakeActionData(const UserButtonData& row, CommunitySubtype state, CommunitySubtype newState);

 private:
  void OnActionFriendSuccess(const UserButtonData& row, CommunitySubtype state, CommunitySubtype newState);

  GetCurrentShowSubtype getCurrentShowSubtype_;
  RefreshData refreshData_;
};

}  // namespace Lumaville::CommunityUI
