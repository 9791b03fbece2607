/*
 * Raises the club's two mail badges from club data the client already holds. HandTo registers one
 * maker per category, and each object made this way answers HasNotification and, on a yes, also
 * marks its category on the controller it was given. A no is only returned: neither class takes an
 * earlier mark down.
 */
#include "social/club/club_badges.hpp"

#include <memory>

#include "mail/noti_point_category.hpp"
#include "mail/noti_point_controller.hpp"
#include "mail/noti_point_kinds.hpp"
#include "player/player_data.hpp"
#include "social/club/club_manager.hpp"
#include "social/club/club_town.hpp"

namespace Lumaville {

namespace {

class ClubRequestNotiPoint final : public BaseNotiPointCategory {
 public:
  explicit ClubRequestNotiPoint(NotiPointController& controller) : controller_(controller) {}
  bool HasNotification() override {
    // Reads the member list of the last member load, so the answer is false until that list has
    // been loaded.
    const bool result = ClubTown::Clubs().PlayerClub().IsHasRequest();
    if (result) controller_.SetStatusByCategory(NotiCategory::clubRequest, true, true);
    return result;
  }

 private:
  NotiPointController& controller_;
};

class ClubCheckInNotiPoint final : public BaseNotiPointCategory {
 public:
  explicit ClubCheckInNotiPoint(NotiPointController& controller) : controller_(controller) {}
  bool HasNotification() override {
    // A player without a club has no club record: nothing to check in to.
    const auto& club = PlayerData::ClubInfo();
    // The record test comes first because Checkin is read through club. A Checkin of 0 raises the
    // badge; 1 or more does not.
    if (!club || !ClubTown::Clubs().PlayerClub().HasClub() || club->Checkin != 0) return false;
    controller_.SetStatusByCategory(NotiCategory::clubCheckIn, true, true);
    return true;
  }

 private:
  NotiPointController& controller_;
};

template <class Badge>
std::unique_ptr<BaseNotiPointCategory> Make(NotiPointController& controller) {
  return std::make_unique<Badge>(controller);
}

}  // namespace

void ClubBadges::HandTo(NotiPointKinds& kinds) {
  kinds.Set(NotiCategory::clubRequest, &Make<ClubRequestNotiPoint>);
  kinds.Set(NotiCategory::clubCheckIn, &Make<ClubCheckInNotiPoint>);
}

}  // namespace Lumaville
