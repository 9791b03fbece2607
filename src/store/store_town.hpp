#pragma once
// StoreTown: the town the store and the shops stand on,
// handed by the composition root when it registers the feature, with the makers of the shop kinds
// whose purchases the features above the store carry out (PurchaseKinds).
#include "store/purchase/purchase_kinds.hpp"
#include "town/town.hpp"

namespace Lumaville {

struct StoreTown : TownHold<StoreTown, PurchaseKinds> {};

}  // namespace Lumaville
