/*
 * Runs the player's social relations: friend requests and removals, gift checks, and the following
 * of online status for friends, followed users and club members. Init loads the friend and follow
 * lists first, then starts the status following from them. A friend request passes the local
 * limit, the target's limit and the server call before its success step updates the status
 * following, shows a toast and calls back. Methods that await work on a local shared pointer, so
 * the object they use stays alive if the member is replaced meanwhile.
 */
#include "player/community.hpp"

#include <algorithm>
#include <exception>

#include "base/errors.hpp"
#include "base/format.hpp"
#include "engine/debug.hpp"
#include "player/player_data.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

// The localized text of a key with the user name put in; a text whose format is broken is shown
// as it stands (and logged) rather than failing a finished request.
std::string TextWithName(std::string_view key, const std::string& username) {
  const std::string text = LocalizationSystem::GetText(key);
  try {
    return lv::Format(text, username);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogWarning(std::string("The text of ") + std::string(key) + " does not format: " + error.what());
    return text;
  }
}

// The follow list gives ids only, while the status service takes id and name pairs, so the names
// are left empty.
std::vector<CommunityMember> WithEmptyNames(const std::vector<std::string>& ids) {
  std::vector<CommunityMember> members;
  members.reserve(ids.size());
  for (const std::string& id : ids) members.emplace_back(id, std::string());
  return members;
}

}  // namespace

// A factory that returns null is replaced by a plain base object, so later code uses both members
// without null checks. follow_ stays null until Init.
Community::Community()
    : onlineStatus_(SocialServices::CommunityParts().CreateOnlineStatus()),
      friend_(SocialServices::CommunityParts().CreateFriend()) {
  if (!onlineStatus_) onlineStatus_ = std::make_shared<IOnlineStatus>();
  if (!friend_) friend_ = std::make_shared<IFriendLists>();
}

lv::engine::Task<void> Community::Init() {
  follow_ = SocialServices::CommunityParts().CreateFollow();
  if (!follow_) follow_ = std::make_shared<IFollow>();
  // Both lists must be up to date before InitOnlineStatus, which reads them to decide whom to
  // follow.
  co_await UpdateFriendsData();
  std::shared_ptr<IFollow> follow = follow_;
  co_await follow->UpdateFollowUserAsync();
  co_await InitOnlineStatus();
}

lv::engine::Task<void> Community::InitOnlineStatus() {
  std::shared_ptr<IOnlineStatus> status = onlineStatus_;
  co_await status->Initialize();
  co_await FollowFriendOnlineStatus();
  co_await FollowFollowingOnlineStatus();
}

// Drops the held status data and follows each group again. Club members are included only while
// clubMemberIds holds a list, that is, from InitClubMemberOnlineStatus until
// UnFollowAllClubMember.
lv::engine::Task<void> Community::RefreshFollowOnlineStatus() {
  onlineStatus_->ClearDatas();
  co_await FollowFriendOnlineStatus();
  co_await FollowFollowingOnlineStatus();
  if (clubMemberIds) {
    std::shared_ptr<IOnlineStatus> status = onlineStatus_;
    // A copy is handed over, because the kept list is needed again at the next refresh.
    std::vector<CommunityMember> members = *clubMemberIds;
    co_await status->FollowOnlineStatusBySubtypeAndUserIds(CommunitySubtype::club, std::move(members));
  }
}

lv::engine::Task<void> Community::FollowFriendOnlineStatus() {
  std::shared_ptr<IOnlineStatus> status = onlineStatus_;
  std::vector<CommunityMember> friends = friend_->GetFriendsBySubtype(CommunitySubtype::friend_);
  co_await status->FollowOnlineStatusBySubtypeAndUserIds(CommunitySubtype::friend_, std::move(friends));
}

lv::engine::Task<void> Community::FollowFollowingOnlineStatus() {
  // Before Init there is no follow, so nobody is followed.
  if (!follow_) co_return;
  std::shared_ptr<IOnlineStatus> status = onlineStatus_;
  std::vector<CommunityMember> following = WithEmptyNames(follow_->FollowingUserList());
  co_await status->FollowOnlineStatusBySubtypeAndUserIds(CommunitySubtype::following, std::move(following));
}

// Takes effect once: after a success, further calls return at once, even with other members, until
// UnFollowAllClubMember clears the flag.
lv::engine::Task<void> Community::InitClubMemberOnlineStatus(std::vector<CommunityMember> members) {
  if (isInitClubMemberOnlineStatus) co_return;
  // Stored before the await, so a refresh that runs in the meantime already includes the club.
  clubMemberIds = members;
  std::shared_ptr<IOnlineStatus> status = onlineStatus_;
  std::exception_ptr error;
  try {
    co_await status->FollowOnlineStatusBySubtypeAndUserIds(CommunitySubtype::club, std::move(members));
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    // The following stays off: no kept list that a resume would follow again.
    clubMemberIds.reset();
    std::rethrow_exception(error);
  }
  // Set only after the following succeeded, so a failed call can be repeated.
  isInitClubMemberOnlineStatus = true;
}

lv::engine::Task<void> Community::UnFollowAllClubMember() {
  if (!isInitClubMemberOnlineStatus) co_return;
  std::shared_ptr<IOnlineStatus> status = onlineStatus_;
  co_await status->UnFollowOnlineStatusBySubtype(CommunitySubtype::club);
  // List and flag are cleared after the await; if the unfollow throws, both stay and the call can
  // be repeated.
  clubMemberIds.reset();
  isInitClubMemberOnlineStatus = false;
}

lv::engine::Task<void> Community::UpdateFriendsData() {
  std::shared_ptr<IFriendLists> friends = friend_;
  co_await friends->RefreshFriendsData();
}

// True when each friend's id is among the gifted ids. With friends A and B and gifts to A and C
// the answer is false; the extra C has no effect. Without friends there is nobody left to gift, so
// it is true.
bool Community::HadGiftAllFriends() const {
  const std::vector<CommunityMember> friends = friend_->GetFriendsBySubtype(CommunitySubtype::friend_);
  if (friends.empty()) return true;
  const auto& counts = PlayerData::RewardCount();
  if (!counts || !counts->LastGiftUids || counts->LastGiftUids->empty()) return false;
  const auto& gifts = *counts->LastGiftUids;
  return std::all_of(friends.begin(), friends.end(), [&](const CommunityMember& member) {
    return std::find(gifts.begin(), gifts.end(), member.first) != gifts.end();
  });
}

bool Community::IsGift(const std::string& userId) const {
  const auto& counts = PlayerData::RewardCount();
  if (!counts || !counts->LastGiftUids) return false;
  const auto& gifts = *counts->LastGiftUids;
  return std::find(gifts.begin(), gifts.end(), userId) != gifts.end();
}

bool Community::CanAddMoreFriend() const {
  // Only confirmed friends count towards the limit, not pending or received requests.
  return friend_->GetFriendCountBySubtype(CommunitySubtype::friend_) < MaxFriendCount;
}

// The relation after a successful add: a stranger becomes pending, a received request becomes a
// friend, and other states stay as they are.
CommunitySubtype Community::GetNewStateOnAddOrReceiveFriend(CommunitySubtype state) {
  if (state == CommunitySubtype::normal) return CommunitySubtype::pending;
  if (state == CommunitySubtype::request) return CommunitySubtype::friend_;
  return state;
}

// Sends a friend request or accepts a received one. Each early exit returns false with the
// unchanged state, and onSuccess is not called. The local limit is checked first, as it needs no
// server call.
lv::engine::Task<Community::Outcome> Community::RequestAddOrReceiveFriend(std::string userId, std::string username,
                                                                          CommunitySubtype friendState,
                                                                          OnSuccess onSuccess) {
  if (!CanAddMoreFriend()) {
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("friend_full"), nullptr);
    co_return Outcome(false, friendState);
  }
  request.TargetId = userId;
  // The request member is shared between calls, so a copy is sent; a later call that changes
  // TargetId during the await does not affect it.
  CommunityRequest payload = request;
  std::optional<TargetFriendCountResponse> count = co_await SocialServices::Server().TargetFriendCount(payload);
  // Without an answer the target's limit is unknown, so nothing is added and no popup is shown.
  if (!count) co_return Outcome(false, friendState);
  if (count->Count >= MaxFriendCount) {
    NavigatorState::ShowMessagePopup(TextWithName("target_friend_full", username), nullptr);
    co_return Outcome(false, friendState);
  }
  const bool added = co_await SocialServices::Server().AddFriend(userId);
  if (!added) co_return Outcome(false, friendState);
  co_await OnAddOrReceiveFriendSuccess(friendState, userId, username, onSuccess);
  co_return Outcome(true, GetNewStateOnAddOrReceiveFriend(friendState));
}

lv::engine::Task<void> Community::OnAddOrReceiveFriendSuccess(CommunitySubtype subtype, std::string userId,
                                                              std::string username, OnSuccess onSuccess) {
  SocialEvents::OnAnalyticsEvent.Invoke("AddFriend");
  CommunitySubtype relation = CommunitySubtype::pending;
  std::string_view toastKey = "noti_send_friend";
  // Accepting a received request makes a friendship at once, so the status following starts here.
  // A sent request stays pending, and nobody is followed yet.
  if (subtype == CommunitySubtype::request) {
    std::shared_ptr<IOnlineStatus> status = onlineStatus_;
    std::vector<CommunityMember> member(1, CommunityMember(userId, username));
    co_await status->FollowOnlineStatusBySubtypeAndUserIds(CommunitySubtype::friend_, std::move(member));
    relation = CommunitySubtype::friend_;
    toastKey = "noti_accepted_friend";
  }
  SocialEvents::OnToast.Invoke(TextWithName(toastKey, username));
  if (onSuccess) onSuccess(relation);
}

// Covers removing a friend, rejecting a received request and cancelling a sent one. On success the
// state becomes normal; if the server declines, the given state is returned.
lv::engine::Task<Community::Outcome> Community::RequestRemoveOrRejectFriend(std::string userId,
                                                                            CommunitySubtype friendState,
                                                                            OnSuccess onSuccess) {
  NavigatorState::ShowClearOverlayNetwork();
  std::exception_ptr error;
  Outcome outcome(false, friendState);
  try {
    const bool removed = co_await SocialServices::Server().RemoveFriend(userId);
    if (removed) {
      co_await OnRemoveOrRejectFriendSuccess(friendState, userId, onSuccess);
      outcome = Outcome(true, CommunitySubtype::normal);
    }
  } catch (...) {
    // The exception is held back so that the network overlay is hidden on failure too, then
    // rethrown to the caller.
    error = std::current_exception();
  }
  NavigatorState::HideClearOverlayNetwork();
  if (error) std::rethrow_exception(error);
  co_return outcome;
}

lv::engine::Task<void> Community::OnRemoveOrRejectFriendSuccess(CommunitySubtype subtype, std::string userId,
                                                                OnSuccess onSuccess) {
  std::string_view toastKey = "noti_friend_removed";
  // A request still pending had started no status following, so there is nothing to stop; other
  // states go through the unfollow.
  if (subtype == CommunitySubtype::pending) {
    toastKey = "noti_friend_canceled_request";
  } else {
    std::shared_ptr<IOnlineStatus> status = onlineStatus_;
    std::vector<std::string> ids(1, userId);
    co_await status->UnFollowOnlineStatusBySubtypeAndUserId(CommunitySubtype::friend_, std::move(ids));
  }
  SocialEvents::OnToast.Invoke(LocalizationSystem::GetText(toastKey));
  if (onSuccess) onSuccess(CommunitySubtype::normal);
}

// Asks the status service about a user who need not be followed, hence the await; IsOnline answers
// directly, for followed users.
lv::engine::Task<bool> Community::IsUnidentifiedUserOnline(std::string userId, std::string username) {
  std::shared_ptr<IOnlineStatus> status = onlineStatus_;
  const bool online = co_await status->IsUserOnline(std::move(userId), std::move(username));
  co_return online;
}

bool Community::IsOnline(const std::string& userId) const { return onlineStatus_->IsFollowedUserOnline(userId); }

}  // namespace Lumaville
