#pragma once
// MarriageTown: the town the marriage and the weddings stand on,
// handed by the composition root when it registers the feature.
#include "town/town.hpp"

namespace Lumaville {

struct MarriageTown : TownHold<MarriageTown> {};

}  // namespace Lumaville
