#include "social/club/club_manager.hpp"

#include <utility>

#include "app/match/main_game_match_manager.hpp"
#include "player/club_records.hpp"
#include "player/player_data.hpp"

namespace Lumaville {

namespace {
ClubManager*& Slot() {
  static ClubManager* instance = nullptr;
  return instance;
}
}  // namespace

ClubManager& ClubManager::Instance() {
  if (Slot() == nullptr) Slot() = new ClubManager();  // lives for the whole run
  return *Slot();
}

void ClubManager::SetVisitingClub(std::string clubId, std::shared_ptr<const ClubMetadata> clubMeta) {
  if (!clubMeta && !clubId.empty()) {
    const auto& ownClub = PlayerData::ClubInfo();
    if (ownClub && ownClub->ClubUid == clubId && MyClubMetadata) {
      clubMeta = MyClubMetadata;
    } else if (visitingClubMetadata_) {
      clubMeta = visitingClubMetadata_;
    } else {
      visitingClubId_.clear();
      visitingClubName_.clear();
    }
  }
  visitingClubMetadata_ = std::move(clubMeta);
  visitingClubId_ = std::move(clubId);
  visitingClubName_ = visitingClubMetadata_ ? visitingClubMetadata_->Name() : std::string();
}

void ClubManager::OnLeaveMatchResetVisitingClub() {
  SetVisitingClub(std::string(), nullptr);
  leaveHandler_.Disconnect();
}

void ClubManager::ResetVisitOnNextLeave() {
  leaveHandler_.Disconnect();
  leaveHandler_ = MainGameMatchManager::OnLeaveMatchSuccess.Add([] { Instance().OnLeaveMatchResetVisitingClub(); });
}

void ClubManager::ResetForTests() {
  ClubManager& manager = Instance();
  manager.leaveHandler_.Disconnect();
  manager = ClubManager();
}

}  // namespace Lumaville
