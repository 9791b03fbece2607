/*
 * Decides whether a player row offers its add button and runs the friend request behind it.
 * InitButton works the flag out once from the row's data, and RequestAddFriend clears it when the
 * answer is in. The request spans an await, during which the row may change or be destroyed.
 */
#include "social/community/quick_add_friend_row.hpp"

#include <exception>
#include <string>

#include "engine/debug.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/social_services.hpp"
#include "social/community/community_town.hpp"
#include "social/community/search_community.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"

namespace Lumaville {

bool QuickAddFriendRow::ShowsAddFriend(const UserButtonData& data) {
  if (data.metadata.IsDeveloper() && !PlayerData::IsDeveloper()) return false;
  switch (data.communityCategoryData.communitySubtype) {
    case CommunitySubtype::friend_:
    case CommunitySubtype::pending:
    case CommunitySubtype::block:
      return false;
    default:
      return true;
  }
}

void QuickAddFriendRow::InitButton(std::shared_ptr<UserButtonData> data) {
  data_ = std::move(data);
  addFriendShown_ = data_ != nullptr && ShowsAddFriend(*data_);
}

void QuickAddFriendRow::Hide() {
  data_.reset();
  addFriendShown_ = false;
}

void QuickAddFriendRow::Select() const {
  if (data_ && data_->onSelect) data_->onSelect(*data_);
}

lv::engine::Task<void> QuickAddFriendRow::RequestAddFriend() {
  if (!data_) co_return;
  // Hide or InitButton may replace data_ during the await, so this copy of the pointer keeps the
  // asked user for the toast and the callback.
  const std::shared_ptr<UserButtonData> data = data_;
  const lv::core::LifetimeToken alive = AliveToken();
  CommunityTown::Overlays().ShowClearOverlay();
  bool added = false;
  try {
    added = co_await NetworkService::AddFriendAsync(data->userId);
  } catch (const std::exception& error) {
    // added stays false here, so an exception ends on the same path as a refusal.
    lv::engine::Debug::LogError(std::string("The friend request failed: ") + error.what());
  }
  // With the row destroyed no member may be touched; the overlay is reached without the row, so it
  // is still taken down.
  if (!alive) {
    CommunityTown::Overlays().HideClearOverlay();
    co_return;
  }
  addFriendShown_ = false;
  if (!added) {
    CommunityTown::Overlays().HideClearOverlay();
    co_return;
  }
  SocialEvents::OnToast.Invoke(CommunityUI::TextWithName("noti_send_friend", data->displayName));
  if (!onAddedFriend_) {
    CommunityTown::Overlays().HideClearOverlay();
    co_return;
  }
  CommunityUI::CommunityActionData action;
  action.IsUpdateFriendState = true;
  action.UserId = data->userId;
  onAddedFriend_(action);
}

}  // namespace Lumaville
