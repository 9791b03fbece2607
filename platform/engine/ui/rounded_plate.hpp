#pragma once
// The built-in material of a plate with rounded corners: an image without a sprite that names it
// (Graphic::SetMaterial) shows its rectangle in its colour, each corner rounded by a quarter of the
// shorter side.
#include <string_view>

namespace lv::engine::ui {

inline constexpr std::string_view kRoundedPlateMaterial = "UI/RoundedPlate";

}  // namespace lv::engine::ui
