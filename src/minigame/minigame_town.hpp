#pragma once
// MinigameTown: the town the gathering and farming minigames stand on,
// handed by the composition root when it registers the feature; what the features above them carry
// out for their pieces (a quest's selfie point) is its own, `MinigameTown::Own()`.
#include "minigame/minigame_kinds.hpp"
#include "town/town.hpp"

namespace Lumaville {

struct MinigameTown : TownHold<MinigameTown, MinigameKinds> {};

}  // namespace Lumaville
