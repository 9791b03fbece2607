#pragma once
// Where the profile screen's parts stand: the screen's design on the reference canvas (1920 x 1080),
// centred, so that it fits whole at every screen shape the canvas is fitted to; the backgrounds
// and the header band stretch over the whole screen.
namespace lv::engine {
class RectTransform;
}  // namespace lv::engine

namespace lv::engine::ui {
class Button;
}  // namespace lv::engine::ui

namespace Lumaville::Profile {

// Places every part the components built below `panel` (the screen's main panel), gives the
// buttons, fields and counts without words their captions from the profile's texts and the
// pictures nothing has loaded yet their default art, and makes the close button at the header's
// end, which it returns. A part the screen does not hold is passed over.
lv::engine::ui::Button* LayOutProfileScreen(lv::engine::RectTransform* panel);

}  // namespace Lumaville::Profile
