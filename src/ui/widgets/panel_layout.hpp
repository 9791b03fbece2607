#pragma once
// The arrangement of a whole panel as the navigator opens it (see ArrangeUnplaced in the builder
// kit), with the area of the screen the panel's own widgets keep to.
#include "engine/math.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville::setting_page {

// ArrangeUnplaced, keeping the root's own widgets within a centred area of `area` (a panel over the
// whole screen leaves the HUD's bands around the sheet's place free); below the root the holders
// use their whole widths.
void ArrangeUnplaced(lv::engine::RectTransform* root, Spacing spacing, lv::engine::Vector2 area);

}  // namespace Lumaville::setting_page
