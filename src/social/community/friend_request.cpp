/*
 * Shows received friend requests in a scroll list and carries out the accept or reject of a row.
 * Both clicks end in RequestChangeFriendState, which asks the player's community for the change
 * and hands it a success callback; that callback moves the user between the local state
 * dictionaries and then informs the owner through refreshData_. SetDataAndComponent must be called
 * first, because without the subtype getter clicks are ignored.
 */
#include "social/community/friend_request.hpp"

#include <exception>
#include <string>
#include <utility>

#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "player/community.hpp"
#include "player/player_social.hpp"
#include "social/community/community_parts.hpp"
#include "social/community/community_town.hpp"
#include "social/community/friend.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"

namespace Lumaville::CommunityUI {

void FriendRequest::SetDataAndComponent(GetCurrentShowSubtype getCurrentShowSubtype, RefreshData refreshData) {
  requestScrollController.SetupScroll();
  requestScrollController.SetPrefab(friendRequestPrefab.Get());
  getCurrentShowSubtype_ = std::move(getCurrentShowSubtype);
  refreshData_ = std::move(refreshData);
}

void FriendRequest::ShowRequestNode(UserButtonList rows) {
  requestScrollController.SetAndFillScrollByData(std::move(rows));
}

void FriendRequest::SetActiveApproveScrollParent(bool isActive) {
  // SetActive is skipped when the parent already has the wanted state, so repeated calls cost
  // nothing.
  if (lv::engine::GameObject* parent = approveScrollParent.Get(); parent && parent->activeSelf() != isActive) {
    parent->SetActive(isActive);
  }
}

void FriendRequest::ClearNodes(CommunitySubtype subtype) {
  // The badge is worked out from the friend data, not from the visible cells, so clearing the
  // cells does not affect it.
  if (subtype == CommunitySubtype::request) UpdateRequestNotificationStatus();
  requestScrollController.ClearCells();
}

void FriendRequest::Dispose() { requestScrollController.ClearCells(); }

bool FriendRequest::IsRequest() const {
  return getCurrentShowSubtype_ && getCurrentShowSubtype_() == CommunitySubtype::request;
}

void FriendRequest::OnClickAccept(const UserButtonData& row) { RequestChangeFriendState(row, true).Forget(); }

void FriendRequest::OnClickReject(const UserButtonData& row) { RequestChangeFriendState(row, false).Forget(); }

namespace {

// A coroutine with parameters by value: its frame keeps the strings and the callback alive until
// the request has finished.
lv::engine::Task<Community::Outcome> Accept(std::string userId, std::string userName, CommunitySubtype state,
                                            Community::OnSuccess onSuccess) {
  auto outcome = co_await PlayerSocial::Community().RequestAddOrReceiveFriend(userId, userName, state, onSuccess);
  co_return outcome;
}

}  // namespace

// The row is a copy, because the list may be refilled or cleared while the request is running.
lv::engine::Task<void> FriendRequest::RequestChangeFriendState(UserButtonData row, bool isAddFriend) {
  if (!IsRequest()) co_return;
  const std::string userId = row.userId;
  const std::string userName = row.displayName;
  const CommunitySubtype state = row.communityCategoryData.communitySubtype;
  const lv::core::LifetimeToken alive = AliveToken();
  // Here state is the relationship before the request and newState the one reported on success;
  // both are needed to move the entry.
  Community::OnSuccess onSuccess = [this, alive, row, state](CommunitySubtype newState) {
    if (alive) OnActionFriendSuccess(row, state, newState);
  };
  try {
    if (isAddFriend) {
      OverlayUITaskExecute::TaskFunction<Community::Outcome> accept = [userId, userName, state, onSuccess] {
        return Accept(userId, userName, state, onSuccess);
      };
      co_await CommunityTown::Overlays().ExecuteWithAlphaOverlay<Community::Outcome>(accept);
    } else {
      co_await PlayerSocial::Community().RequestRemoveOrRejectFriend(userId, state, onSuccess);
    }
  } catch (const lv::engine::OperationCanceled&) {
    // Cancellation is passed on and must be caught ahead of the general handler. Other errors are
    // logged here, since the click handlers do not wait for the task.
    throw;
  } catch (const std::exception& error) {
    lv::engine::Debug::LogException(error);
  }
}

CommunityActionData FriendRequest::MakeActionData(const UserButtonData& row, CommunitySubtype state,
                                                  CommunitySubtype newState) {
  CommunityActionData record;
  record.UserId = row.userId;
  record.CurrentFriendState = state;
  record.ReplaceFriendState = newState;
  // Without this flag Friend::UpdateState returns at once. For an accepted row the record runs
  // from request to the state reported on success.
  record.IsUpdateFriendState = true;
  return record;
}

void FriendRequest::OnActionFriendSuccess(const UserButtonData& row, CommunitySubtype state, CommunitySubtype newState) {
  const CommunityActionData record = MakeActionData(row, state, newState);
  const ::Lumaville::User user(row.userId, row.displayName, row.metadata);
  // The dictionaries are updated before the owner is told, so a redraw from refreshData_ sees the
  // user in the new state. The user built from the row is stored only if the old dictionary lacks
  // that id.
  CommunityParts::Friends().UpdateState(&record, user);
  if (refreshData_) refreshData_(record, user);
}

bool FriendRequest::HasFriendRequest() { return CommunityParts::Friends().HasFriendRequest(); }

lv::Event<bool>& FriendRequest::FriendAddedBadge() {
  // One event serves all instances; it is created on first use and lives until the program ends.
  static lv::Event<bool> badge;
  return badge;
}

void FriendRequest::UpdateRequestNotificationStatus() { FriendAddedBadge().Invoke(HasFriendRequest()); }

}  // namespace Lumaville::CommunityUI
