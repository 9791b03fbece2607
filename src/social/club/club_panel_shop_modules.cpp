#include "social/club/club_panel.hpp"

namespace Lumaville::Club {

// The club's shop and warehouse are not part of this build: their tabs stay empty.
void AddClubShopModules(ClubPanel&, lv::engine::RectTransform*) {}

}  // namespace Lumaville::Club
