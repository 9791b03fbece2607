#pragma once
// VuduvAdidoTown: the town the VuduvAdido game stands on,
// handed by the composition root when it registers the feature.
#include "town/town.hpp"

namespace Lumaville {

struct VuduvAdidoTown : TownHold<VuduvAdidoTown> {};

}  // namespace Lumaville
