#pragma once
// QuickAddFriendRow: a player row with an add-friend button (the friend suggestion's rows). The
// button shows for players the local player may still ask (not a friend, not asked, not blocked;
// a received request is accepted by it), never for a developer account shown to a player who is
// not one. Main thread.
#include <functional>
#include <memory>

#include "core/lifetime.hpp"
#include "data/records/community_records.hpp"
#include "engine/tasks.hpp"
#include "player/account_records.hpp"

namespace Lumaville {

class QuickAddFriendRow : public lv::core::WithLifetime {
 public:
  using AddedFriend = std::function<void(const CommunityUI::CommunityActionData&)>;

  QuickAddFriendRow() = default;
  QuickAddFriendRow(const QuickAddFriendRow&) = delete;
  QuickAddFriendRow& operator=(const QuickAddFriendRow&) = delete;
  // A request still running then leaves the row alone (and takes the overlay down).
  ~QuickAddFriendRow() { EndLifetime(); }

  // Shows the row with the data and decides the add button.
  void InitButton(std::shared_ptr<UserButtonData> data);
  // The row without a user.
  void Hide();
  void SetOnAddedFriend(AddedFriend callback) { onAddedFriend_ = std::move(callback); }

  bool IsShown() const { return data_ != nullptr; }
  // Null while hidden.
  const UserButtonData* Data() const { return data_.get(); }
  bool IsAddFriendShown() const { return data_ != nullptr && addFriendShown_; }
  // The row tapped: its onSelect.
  void Select() const;

  // Sends (or accepts) the friend request behind the clear overlay; the button goes whatever the
  // answer. On success the toast "noti_send_friend" and the added-friend callback, which takes the
  // overlay down; without a callback, and on failure, the overlay comes down here.
  lv::engine::Task<void> RequestAddFriend();

  static bool ShowsAddFriend(const UserButtonData& data);

 private:
  std::shared_ptr<UserButtonData> data_;
  bool addFriendShown_ = false;
  AddedFriend onAddedFriend_;
};

}  // namespace Lumaville
