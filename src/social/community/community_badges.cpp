/*
 * Answers two badge questions, an open friend request and a house the player can act on, and hands
 * the mail a maker for each. The friend badge answers at once from the player's friend list, while
 * the ring-bell badge also has an awaited form that reads the house first.
 */
#include "social/community/community_badges.hpp"

#include <exception>
#include <memory>

#include "mail/noti_point_category.hpp"
#include "mail/noti_point_kinds.hpp"
#include "player/player_social.hpp"
#include "social/community/base_ring_bell_info.hpp"
#include "social/community/community_parts.hpp"
#include "social/community/friend.hpp"

namespace Lumaville {

namespace {

class FriendAddedNotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override {
    try {
      return CommunityParts::FriendOf(PlayerSocial::Community()).HasFriendRequest();
    } catch (const std::exception&) {
      return false;  // no friend list made yet
    }
  }
};

class RingBellNotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override {
    // Judged on the model as GetInfo gives it, with no read from the server.
    const auto info = BaseRingBellInfo::GetInfo(BaseRingBellInfo::CurrentSegmentType());
    return info && info->CanInteract();
  }
  bool IsAsync() const override { return true; }
  lv::engine::Task<bool> HasNotificationAsync() override {
    const auto info = BaseRingBellInfo::GetInfo(BaseRingBellInfo::CurrentSegmentType());
    if (!info) co_return false;
    // The local shared pointer keeps the model alive across this wait.
    co_await info->RefreshAllData(false);
    co_return info->CanInteract();
  }
};

}  // namespace

void CommunityBadges::HandTo(NotiPointKinds& kinds) {
  kinds.Set(NotiCategory::friendAdded, &NotiPointKinds::MakeOf<FriendAddedNotiPoint>);
  kinds.Set(NotiCategory::ringbell, &NotiPointKinds::MakeOf<RingBellNotiPoint>);
}

}  // namespace Lumaville
