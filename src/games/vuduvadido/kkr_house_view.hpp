#pragma once
// The pictures of the VuduvAdido house as the engine's renderer draws them: each room's floor, its
// two far walls and the low rims of the near ones, its corner doors open (a lit mat between two
// posts) or shut (a wooden slab) as the round's map leaves them, the exit door's closed and open
// looks; every piece of furniture by its kind (a cupboard, a jar, a flame tower lit, cooling down or
// cold, the generator with its lamps or its sparks, the cipher machine) with the highlight ring of
// the local player's target and the searched mark; the magic circle on the floor and the glow of a
// cast; the ghosts' effects made by name (a strike, a skill's burst, the pillar of light of heaven,
// the red pit of hell, the burst of a change of form) fading over their lifetime, and a ghost's
// aura, shown while its particle system plays; the dark-side ghost's shadows while the lights are on. The game's follow rigs look down on the house at
// the town's isometric turn, so the players, the ghosts and the house line up. The looks are
// flat-shaded meshes of their own on the default layer; the game's logic only switches their
// objects on and off, and the looks' behaviours mirror what it set. Main thread.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/vuduvadido/vuduvadido_messages.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"

namespace lv::engine {
class GameObject;
class MeshRenderer;
class ParticleSystem;
class Transform;
}  // namespace lv::engine

namespace Lumaville {

class Door;
class KKRFurnitureObject;
class PartyGameCameraControl;
class Room;
class VuduvAdidoRoomManager;
struct KKRFurniture;
struct KKRPoint;
struct KKRRoomTemplate;

namespace kkr_view {

// The rigs' view: the town's isometric turn, the whole width of a room in sight.
inline constexpr float kViewPitch = 45;
inline constexpr float kViewYaw = 315;
inline constexpr float kViewDistance = 40;
inline constexpr float kDefaultLensSize = 7;
inline constexpr int kFollowPriority = 20;
// The walls' height; the near walls are rims this high, so that they hide nothing.
inline constexpr float kWallHeight = 2.4f;
inline constexpr float kRimHeight = 0.25f;

// The game's two follow rigs under parent, handed to the camera control.
void BuildCameraRigs(PartyGameCameraControl& control, lv::engine::Transform* parent);

// A room template's floor and walls (its zone's side), and each of its doors' looks.
void DressRoom(Room& room, const KKRRoomTemplate& description, float zoneSize);

// A piece of furniture's look by its kind, and the behaviour that keeps it as the round says
// (`state` finds the drawn house's record of a piece; none leaves only the object's own flags).
void DressFurniture(KKRFurnitureObject& piece, std::function<const KKRFurniture*(std::string_view)> state);

// The lobby's hall under the players' spawn (a floor of a zone's size and its two far walls), a
// child of `lobby`, shown while the round has no house and hidden once the draw's rooms stand.
void DressLobby(lv::engine::GameObject* lobby, VuduvAdidoRoomManager* rooms, float zoneSize);

// The magic circle's ring and the cast's glow (children of the objects given).
void DressMagicCircle(lv::engine::GameObject* circle);
void DressCastEffect(lv::engine::GameObject* effect);

// A ghost's effect template made by its name under parent, inactive (the effect manager shows its
// copies): "..._Attack" a slash, "..._Skill" a burst, "VFX_Ghost_SendToHeaven" a pillar of light,
// "VFX_Ghost_SendToHell" a red pit, "..._Transform" a burst of the change; any other a small glow.
lv::engine::GameObject* MakeGhostEffect(const std::string& name, lv::engine::Transform* parent);
// How long an effect of that name shows: heaven's and hell's as long as the boss's death (2.8 s),
// every other one a second and a half.
float GhostEffectLifetime(std::string_view name);
// The ghost's aura in the ghost's tint, drawn while its particle system plays.
void DressAura(lv::engine::ParticleSystem& aura, lv::engine::Color tint);

// The dark-side ghost's shadows: one dark shape on the floor (at kShadowHeight) per place the
// world gave, shown while the generator's light is on and hidden while it is off.
inline constexpr float kShadowHeight = 0.15f;
class KKRShadowLooks {
 public:
  void Sync(const std::vector<KKRPoint>& places, bool lightOn, lv::engine::Transform* parent);
  void Clear();
  std::size_t Count() const { return shadows_.size(); }
  // The shadow objects in the order of the world's places.
  lv::engine::GameObject* At(std::size_t index) const;

 private:
  std::vector<lv::engine::Ref<lv::engine::GameObject>> shadows_;
};

}  // namespace kkr_view

// Shows the lobby's hall while the room manager holds no room (or is gone).
class KKRLobbyLook final : public lv::engine::Cloneable<KKRLobbyLook> {
 public:
  lv::engine::Ref<VuduvAdidoRoomManager> rooms;
  lv::engine::Ref<lv::engine::GameObject> hall;
  void Show();

 protected:
  void LateUpdate() override { Show(); }
};

// Shows a door's open look while it is unlocked and its shut look while it is locked.
class KKRDoorLook final : public lv::engine::Cloneable<KKRDoorLook> {
 public:
  lv::engine::Ref<Door> door;
  lv::engine::Ref<lv::engine::GameObject> openLook;
  lv::engine::Ref<lv::engine::GameObject> shutLook;
  void Show();

 protected:
  void LateUpdate() override { Show(); }
};

// Keeps a piece of furniture's parts as its flags and its record say: the highlight ring while it
// is the local player's target, the searched mark once searched, a tower's flame while lit and its
// smoke while it cools down, the generator's lamps while it works, its sparks while it is broken and
// its repair effect while someone repairs it, the cipher machine's open green look once solved.
class KKRFurnitureLook final : public lv::engine::Cloneable<KKRFurnitureLook> {
 public:
  lv::engine::Ref<KKRFurnitureObject> piece;
  std::function<const KKRFurniture*(std::string_view)> state;
  lv::engine::Ref<lv::engine::GameObject> selecting;
  lv::engine::Ref<lv::engine::GameObject> searchedMark;
  lv::engine::Ref<lv::engine::GameObject> lightOn;
  lv::engine::Ref<lv::engine::GameObject> lightOff;
  lv::engine::Ref<lv::engine::GameObject> lamps;
  lv::engine::Ref<lv::engine::GameObject> broken;
  lv::engine::Ref<lv::engine::GameObject> repair;
  lv::engine::Ref<lv::engine::GameObject> solved;
  void Show();

 protected:
  void LateUpdate() override { Show(); }
};

// Shows its mesh while the particle system plays or still has particles, gently pulsing.
class KKRParticleLook final : public lv::engine::Cloneable<KKRParticleLook> {
 public:
  lv::engine::ParticleSystem* system = nullptr;
  lv::engine::MeshRenderer* meshRenderer = nullptr;
  void Show();

 protected:
  void LateUpdate() override { Show(); }

 private:
  float age_ = 0;
};

// An effect's look that grows and fades from its showing to the end of its lifetime; showing it
// again (a pooled copy taken again) starts it afresh.
class KKREffectLook final : public lv::engine::Cloneable<KKREffectLook> {
 public:
  float lifeTime = 1.5f;
  float grow = 0.4f;
  lv::engine::MeshRenderer* meshRenderer = nullptr;
  lv::engine::Color color = lv::engine::Color::white();
  float Age() const { return age_; }

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Apply();
  float age_ = 0;
};

}  // namespace Lumaville
