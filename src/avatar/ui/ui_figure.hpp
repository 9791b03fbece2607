#pragma once
// A panel's figure: the interface avatar copied into a frame of the panel, and its skeleton graphic
// fitted to the frame once the copy has built it (a template builds its hierarchy when the copy
// first wakes, which in a panel being built comes after the panel's own widgets were made). The
// figure takes no taps, so the buttons over or beside it keep theirs.
#include "engine/math.hpp"
#include "engine/object.hpp"

namespace lv::engine {
class GameObject;
class Transform;
}  // namespace lv::engine

namespace Orvenic::Hollowmere::Avatar {

class AvatarUiManager;

namespace ui_figure {

// Width over height of the standing figure.
inline constexpr float kFigureAspect = 0.655f;

// The largest figure of the figure's proportions a frame of this size holds.
lv::engine::Vector2 SizeToFit(lv::engine::Vector2 frame);

// The interface avatar copied into the frame, standing at its middle (in a place over the whole
// frame); null without the avatar's template.
AvatarUiManager* Make(lv::engine::Transform* frame);

// The figure under root (the one already known is kept), its graphic at the middle of its place with
// this size and pivot: {0.5, 0} stands it on the place, {0.5, 0.5} centres it. Null, with a warning
// naming `who`, when root holds no figure.
AvatarUiManager* Fit(lv::engine::GameObject* root, lv::engine::Ref<AvatarUiManager>& known, lv::engine::Vector2 size,
                     lv::engine::Vector2 pivot, const char* who);

}  // namespace ui_figure
}  // namespace Orvenic::Hollowmere::Avatar
