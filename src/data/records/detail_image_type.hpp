#pragma once
// DetailImageType: the pictures the detail-image popup can show; a member's name is also the stem
// of its picture keys. Unknown (0) stands for none.
#include <cstdint>

#include "base/json/json.hpp"

namespace Lumaville {

// clang-format off
enum class DetailImageType : std::int32_t {
  Unknown = 0, gacha9000mint = 1, gacha19moon = 2, gacha59moon = 3, gachaHairBoyB1 = 4, gachaHairBoyF1 = 5,
  gachaHairGirlB1 = 6, gachaHairGirlF1 = 7, gachaHairBoyB2 = 8, gachaHairBoyF2 = 9, gachaHairGirlB2 = 10,
  gachaHairGirlF2 = 11, gachaChinese = 12, gachaClub = 13, gachaPegasus = 14, gachaPanda = 15, fusionShop = 16,
};
LV_JSON_ENUM(DetailImageType, Unknown, gacha9000mint, gacha19moon, gacha59moon, gachaHairBoyB1, gachaHairBoyF1,
             gachaHairGirlB1, gachaHairGirlF1, gachaHairBoyB2, gachaHairBoyF2, gachaHairGirlB2, gachaHairGirlF2,
             gachaChinese, gachaClub, gachaPegasus, gachaPanda, fusionShop)
// clang-format on

}  // namespace Lumaville
