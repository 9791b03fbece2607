#pragma once
// ArcadeTown: the town the arcade games stand on,
// handed by the composition root when it registers the feature.
#include "town/town.hpp"

namespace Lumaville {

struct ArcadeTown : TownHold<ArcadeTown> {};

}  // namespace Lumaville
