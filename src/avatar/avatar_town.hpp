#pragma once
// AvatarTown: the town the avatar's emotes and looks stand on,
// handed by the composition root when it registers the feature.
#include "town/town.hpp"

namespace Lumaville {

struct AvatarTown : TownHold<AvatarTown> {};

}  // namespace Lumaville
