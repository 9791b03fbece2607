#pragma once
// ClubLookup: another player's club as the server lists it (the profile reads it).
#include <memory>
#include <string>

#include "engine/tasks.hpp"

namespace Lumaville {

class ClubMetadata;

class ClubLookup {
 public:
  // The club record of the club the user belongs to (as head, admin or member; a join request
  // does not count); none without one or when the read failed.
  static lv::engine::Task<std::shared_ptr<const ClubMetadata>> GetUserClub(std::string userId);
};

}  // namespace Lumaville
