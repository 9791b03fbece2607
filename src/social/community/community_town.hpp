#pragma once
// CommunityTown: the town the friends and the community stand on,
// handed by the composition root when it registers the feature.
#include "town/town.hpp"

namespace Lumaville {

struct CommunityTown : TownHold<CommunityTown> {};

}  // namespace Lumaville
