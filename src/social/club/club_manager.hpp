#pragma once
// ClubManager: the clubs module. What the world asks of it so far: the tag of a club room's area
// key, and the club whose room the local player visits (id, name, metadata), which ends when the
// player leaves that room's match.
#include <memory>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/event.hpp"

namespace Lumaville {

class ClubMetadata;

class ClubManager {
 public:
  // Appended to a club id, it names the club room's stored layout.
  static constexpr std::string_view ClubAreaTag = ":ClubArea";

  static ClubManager& Instance();

  const std::string& VisitingClubId() const { return visitingClubId_; }
  const std::string& VisitingClubName() const { return visitingClubName_; }
  const std::shared_ptr<const ClubMetadata>& VisitingClubMetadata() const { return visitingClubMetadata_; }
  // The local player's own club record, when the clubs module has it.
  std::shared_ptr<const ClubMetadata> MyClubMetadata;

  // Records the visited club. Without metadata: the player's own club's record for the player's
  // club, else the record already held (with none, the visit's id and name are first emptied).
  void SetVisitingClub(std::string clubId, std::shared_ptr<const ClubMetadata> clubMeta);
  // Ends the visit and takes itself off the match module's leave notification.
  void OnLeaveMatchResetVisitingClub();
  // Puts OnLeaveMatchResetVisitingClub on the match module's leave notification (once).
  void ResetVisitOnNextLeave();

  static void ResetForTests();

 private:
  std::string visitingClubId_;
  std::string visitingClubName_;
  std::shared_ptr<const ClubMetadata> visitingClubMetadata_;
  lv::Connection leaveHandler_;
};

}  // namespace Lumaville
