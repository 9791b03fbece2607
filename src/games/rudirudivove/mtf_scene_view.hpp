#pragma once
// The pictures of the RuDiruDivove scene as the engine's renderer draws them: the field under the
// bushes, each bush's intact and broken look and its four mark objects, the players' spirit look,
// a remote seeker's vision and the bush highlight, and the game's two follow-camera rigs (the
// main follow camera and the one aimed at the character's zoom point) that the town's camera
// brain takes over while the game is shown. The looks are flat-shaded meshes of their own; the
// game's logic only switches their objects on and off.
#include "engine/math.hpp"

namespace lv::engine {
class GameObject;
class Transform;
}  // namespace lv::engine

namespace Lumaville {
class PartyGameCameraControl;
}

namespace Lumaville::PartyGame::RuDiruDivove {

class MTFBush;

namespace mtf_view {

// The view of the rigs: pitch and turn in degrees and the distance from what they follow.
inline constexpr float kViewPitch = 45;
inline constexpr float kViewYaw = 315;
inline constexpr float kViewDistance = 30;
// The rigs' priority: above the town's rig, so that the game's shot is live while the scene stands.
inline constexpr int kFollowPriority = 20;
// The lens size the game starts from (the camera control's default).
inline constexpr float kDefaultLensSize = 5;

// The bush's parts given their pictures (each a child of the part, on the default layer).
void DressBush(MTFBush& bush);
// The ground of a bush set: a square around the bushes' positions, under them.
void AddField(lv::engine::Transform* parent, lv::engine::Vector3 min, lv::engine::Vector3 max);
// The pictures of a character's look parts; each part may be null.
void DressSpirit(lv::engine::GameObject* spirit);
void DressSeekerVision(lv::engine::GameObject* vision);
void DressHighlight(lv::engine::GameObject* highlight);
// The spirit screen effect: a pale veil in front of the main camera.
void DressSpiritVolume(lv::engine::GameObject* volume);
// The seekers' blindfold: a dark field about its object with a small clearing in the middle.
void DressBlindfoldMask(lv::engine::GameObject* mask);
// The follow and offset rigs under parent, handed to the camera control (the offset rig inactive
// until the control activates it).
void BuildCameraRigs(PartyGameCameraControl& control, lv::engine::Transform* parent);

}  // namespace mtf_view

}  // namespace Lumaville::PartyGame::RuDiruDivove
