#pragma once
// ProfileTown: the town the player profile's screens stand on,
// handed by the composition root when it registers the feature.
#include "town/town.hpp"

namespace Lumaville {

struct ProfileTown : TownHold<ProfileTown> {};

}  // namespace Lumaville
