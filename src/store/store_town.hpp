#pragma once
// StoreTown: the town the store and the shops stand on,
// handed by the composition root when it registers the feature.
#include "town/town.hpp"

namespace Lumaville {

struct StoreTown : TownHold<StoreTown> {};

}  // namespace Lumaville
