#pragma once
// ClubTown: the town the clubs stand on,
// handed by the composition root when it registers the feature.
#include "town/town.hpp"

namespace Lumaville {

struct ClubTown : TownHold<ClubTown> {};

}  // namespace Lumaville
