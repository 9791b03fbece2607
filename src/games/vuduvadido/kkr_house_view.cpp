/*
 * Builds flat-coloured meshes for the house and hangs them under the game's objects, then keeps
 * them in step with the game's state. Shape helpers append corners and triangles to a buffer, one
 * mesh maker turns that buffer into a child object, and the dressing functions combine both for
 * rooms, doors, furniture, effects and auras. Where a look has to change, the dressing function
 * also adds a behaviour, fills in its fields and calls its Show once. From then on LateUpdate
 * compares the state with what is displayed and switches only what differs. Effects and auras are
 * animated from an age that the behaviour counts itself.
 */
#include "games/vuduvadido/kkr_house_view.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/material.hpp"
#include "engine/mesh.hpp"
#include "engine/particle_system.hpp"
#include "engine/player_loop.hpp"
#include "engine/renderer.hpp"
#include "engine/transform.hpp"
#include "games/party/party_game_camera.hpp"
#include "games/vuduvadido/kkr_house.hpp"
#include "games/vuduvadido/kkr_interaction_system.hpp"
#include "games/vuduvadido/kkr_rooms.hpp"

namespace Lumaville {

namespace kkr_view {

namespace {

namespace en = lv::engine;
using en::Color;
using en::GameObject;
using en::Vector3;

constexpr float kPi = 3.14159265f;

// Vertices in v, and in t three indices into v for each triangle. The builders below only append,
// so several boxes, rings or tubes can share one Shape and end up as one mesh with one colour.
struct Shape {
  std::vector<Vector3> v;
  std::vector<int> t;
};

// One look: a mesh of its own under the part, on the default layer.
GameObject* KkrViewMesh(const char* name, en::Transform* parent, Shape shape, Color color, bool unlit = false) {
  GameObject* object = GameObject::Create(name, parent);
  // Set whatever the parent's layer is; a caller that needs another layer must change it on the
  // returned object, as DressAura does.
  object->SetLayer(0);
  object->AddComponent<en::MeshFilter>()->sharedMesh = std::make_shared<en::Mesh>(name, std::move(shape.v), std::move(shape.t));
  // Each call makes a new material, so the colour set here belongs to this part alone.
  auto material = std::make_shared<en::Material>(unlit ? "Universal Render Pipeline/Unlit" : "Universal Render Pipeline/Lit");
  material->SetColor(en::Material::kColor, color);
  object->AddComponent<en::MeshRenderer>()->SetSharedMaterial(std::move(material));
  return object;
}

// A box of the given size centred at `at`, turned by `yaw` radians about the vertical axis.
void KkrViewBox(Vector3 at, Vector3 size, Shape& s, float yaw = 0) {
  // Indices are counted from the vertices already in the buffer. For a second box in the same
  // Shape b is 8, so the face {0, 1, 3, 2} refers to vertices 8, 9, 11 and 10 and not to the first
  // box.
  const int b = static_cast<int>(s.v.size());
  const Vector3 h = size * 0.5f;
  const float c = std::cos(yaw);
  const float n = std::sin(yaw);
  // The bits of i choose the corner: bit 0 the x side, bit 1 the y side, bit 2 the z side. Corner
  // 5 is binary 101, so it lies at +x, -y, +z. The face table below relies on this numbering.
  for (int i = 0; i < 8; ++i) {
    const float x = (i & 1) ? h.x : -h.x;
    const float z = (i & 4) ? h.z : -h.z;
    // The turn is about the box's own centre, not the parent's origin. Local +x goes to (cos yaw,
    // -sin yaw) in x and z, so a positive yaw swings it towards -z. Code that lines a box up with
    // a direction depends on that sign.
    s.v.push_back({at.x + x * c + z * n, at.y + ((i & 2) ? h.y : -h.y), at.z - x * n + z * c});
  }
  const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  // Each four-cornered face is split along its first and third corners, which gives 12 triangles
  // or 36 indices a box.
  for (const auto& f : faces) s.t.insert(s.t.end(), {b + f[0], b + f[1], b + f[2], b + f[0], b + f[2], b + f[3]});
}

// A flat ring between two radii at height y (inner 0: a disc).
void KkrViewRing(Vector3 at, float inner, float outer, int segments, Shape& s) {
  // Vertices go in pairs, the inner one at an even offset and the outer one at the odd offset
  // after it. With inner 0 all inner vertices fall on the centre, so one triangle of each segment
  // has no area and the other forms the disc's slice.
  const int b = static_cast<int>(s.v.size());
  for (int i = 0; i < segments; ++i) {
    const float a = static_cast<float>(i) / static_cast<float>(segments) * 2 * kPi;
    s.v.push_back({at.x + inner * std::cos(a), at.y, at.z + inner * std::sin(a)});
    s.v.push_back({at.x + outer * std::cos(a), at.y, at.z + outer * std::sin(a)});
  }
  for (int i = 0; i < segments; ++i) {
    const int a0 = b + 2 * i;
    // The modulo closes the ring: with 20 segments, i = 19 joins pair 19 back to pair 0 instead of
    // reading past the vertices just added.
    const int a1 = b + 2 * ((i + 1) % segments);
    s.t.insert(s.t.end(), {a0, a1, a0 + 1, a1, a1 + 1, a0 + 1});
  }
}

// An upright tube of `segments` sides from y0 to y1, narrowing from r0 to r1 (a cone at r1 = 0).
void KkrViewTube(Vector3 at, float r0, float r1, float y0, float y1, int segments, Shape& s) {
  const int b = static_cast<int>(s.v.size());
  for (int i = 0; i < segments; ++i) {
    const float a = static_cast<float>(i) / static_cast<float>(segments) * 2 * kPi;
    s.v.push_back({at.x + r0 * std::cos(a), at.y + y0, at.z + r0 * std::sin(a)});
    s.v.push_back({at.x + r1 * std::cos(a), at.y + y1, at.z + r1 * std::sin(a)});
  }
  // One more vertex in the middle of the top, added after the side pairs so that their even and
  // odd numbering stays intact. The third triangle of each segment fans out to it and closes the
  // top; the bottom stays open.
  const int top = static_cast<int>(s.v.size());
  s.v.push_back({at.x, at.y + y1, at.z});
  for (int i = 0; i < segments; ++i) {
    const int a0 = b + 2 * i;
    const int a1 = b + 2 * ((i + 1) % segments);
    s.t.insert(s.t.end(), {a0, a1, a0 + 1, a1, a1 + 1, a0 + 1, a0 + 1, a1 + 1, top});
  }
}

// A room's floor colour by its id: six rooms of their own, any other a plain board.
Color FloorOf(const std::string& roomId) {
  static const Color floors[] = {Color(0.55f, 0.40f, 0.27f), Color(0.52f, 0.56f, 0.60f), Color(0.36f, 0.30f, 0.22f),
                                 Color(0.50f, 0.38f, 0.48f), Color(0.58f, 0.56f, 0.50f), Color(0.30f, 0.28f, 0.30f)};
  // Reads the id as a decimal number in which any character that is not a digit counts as 0. "3"
  // and "a3" both give 3, while "3a" gives 30 and falls back to the plain colour, as does an empty
  // id with 0.
  int index = 0;
  for (const char c : roomId) index = index * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
  return index >= 1 && index <= 6 ? floors[index - 1] : Color(0.48f, 0.42f, 0.36f);
}

constexpr Color kWall(0.78f, 0.72f, 0.62f);
constexpr Color kLobbyFloor(0.62f, 0.52f, 0.40f);
constexpr Color kWood(0.42f, 0.26f, 0.14f);
constexpr Color kOpenMat(0.95f, 0.86f, 0.45f);
constexpr Color kHighlight(1.0f, 0.92f, 0.3f, 0.65f);

// The corner's direction from a room's middle: x to the right, z upwards (as the doors stand).
Vector3 CornerOf(DoorAnchor anchor) {
  switch (anchor) {
    case DoorAnchor::UperLeft:
      return {-1, 0, 1};
    case DoorAnchor::UperRight:
      return {1, 0, 1};
    case DoorAnchor::LowerLeft:
      return {-1, 0, -1};
    case DoorAnchor::LowerRight:
      return {1, 0, -1};
  }
  // Reached only when the value is none of the four anchors, so that every path returns a
  // direction.
  return {};
}

// A door's two looks under it, across the corner's diagonal: open, a lit mat between two posts;
// shut, a wooden slab in its frame.
void DressDoor(Door& door) {
  // The turn is baked into the vertices through yaw; the door's own transform is left as it is.
  const Vector3 d = CornerOf(door.anchor);
  // The slab stands across the diagonal towards the corner.
  const float yaw = std::atan2(d.x, d.z) + kPi * 0.5f;
  // This is where KkrViewBox sends a box's local +x at the same yaw, so the posts follow the mat's
  // long side. The mat reaches 0.9 from the middle, and a post centred at 1.0 and 0.2 wide starts
  // exactly there.
  const Vector3 across{std::cos(yaw), 0, -std::sin(yaw)};
  GameObject* openLook = GameObject::Create("OpenDoor", door.transform());
  {
    Shape mat;
    KkrViewBox({0, 0.02f, 0}, {1.8f, 0.04f, 1.0f}, mat, yaw);
    KkrViewMesh("DoorMat", openLook->transform(), std::move(mat), kOpenMat, true);
    Shape posts;
    KkrViewBox(across * 1.0f + Vector3{0, 1.1f, 0}, {0.2f, 2.2f, 0.2f}, posts, yaw);
    KkrViewBox(across * -1.0f + Vector3{0, 1.1f, 0}, {0.2f, 2.2f, 0.2f}, posts, yaw);
    KkrViewMesh("DoorPosts", openLook->transform(), std::move(posts), kWood);
  }
  GameObject* shutLook = GameObject::Create("ShutDoor", door.transform());
  {
    Shape slab;
    KkrViewBox({0, 1.1f, 0}, {2.0f, 2.2f, 0.25f}, slab, yaw);
    KkrViewMesh("DoorSlab", shutLook->transform(), std::move(slab), Color(0.30f, 0.17f, 0.10f));
    Shape bar;
    KkrViewBox({0, 1.1f, 0}, {1.6f, 0.2f, 0.35f}, bar, yaw);
    KkrViewMesh("DoorBar", shutLook->transform(), std::move(bar), Color(0.55f, 0.12f, 0.10f));
  }
  // The behaviour sits on the door itself, not on either look, so switching a look off cannot stop
  // the code that has to switch it on again.
  auto* look = door.gameObject()->AddComponent<KKRDoorLook>();
  look->door = &door;
  look->openLook = openLook;
  look->shutLook = shutLook;
  // Applies the lock state at once instead of waiting for the first LateUpdate.
  look->Show();
}

// The exit door's looks: closed, an iron door with a red lamp; open, a doorway full of light.
void DressExitDoor(Door& exit) {
  // The meshes go under the exit's existing model objects, and no behaviour is added: whatever
  // switches those models switches the looks with them. A model that is not set is skipped.
  if (GameObject* closed = exit.closeDoorModel.Get()) {
    Shape door;
    KkrViewBox({0, 1.3f, 0}, {0.3f, 2.6f, 2.2f}, door);
    KkrViewMesh("ExitDoorIron", closed->transform(), std::move(door), Color(0.32f, 0.34f, 0.38f));
    Shape lamp;
    KkrViewBox({0, 2.85f, 0}, {0.35f, 0.3f, 0.5f}, lamp);
    KkrViewMesh("ExitDoorLamp", closed->transform(), std::move(lamp), Color(0.9f, 0.15f, 0.1f), true);
  }
  if (GameObject* open = exit.openDoorModel.Get()) {
    Shape light;
    KkrViewBox({0, 1.3f, 0}, {0.2f, 2.6f, 2.0f}, light);
    KkrViewMesh("ExitDoorLight", open->transform(), std::move(light), Color(0.85f, 1.0f, 0.85f), true);
    Shape frame;
    // The light reaches 1.0 to each side along z, and a post 0.3 wide centred at 1.15 begins at
    // 1.0, so the posts close the doorway without covering the light.
    KkrViewBox({0, 1.3f, 1.15f}, {0.35f, 2.8f, 0.3f}, frame);
    KkrViewBox({0, 1.3f, -1.15f}, {0.35f, 2.8f, 0.3f}, frame);
    KkrViewMesh("ExitDoorFrame", open->transform(), std::move(frame), Color(0.32f, 0.34f, 0.38f));
  }
}

// Makes a holder without a mesh of its own. Meshes are hung beneath it, so one SetActive shows or
// hides the whole group.
GameObject* Part(const char* name, en::Transform* parent, bool active) {
  GameObject* part = GameObject::Create(name, parent);
  part->SetActive(active);
  return part;
}

}  // namespace

void BuildCameraRigs(PartyGameCameraControl& control, en::Transform* parent) {
  // RigView is filled by position, so these constants must stay in the order pitch, yaw, distance,
  // lens size, priority.
  control.BuildRigs(parent, "KKR", PartyGameCameraControl::RigView{kViewPitch, kViewYaw, kViewDistance, kDefaultLensSize, kFollowPriority});
}

// Adds looks without removing earlier ones, so it should run once for a room; a second call would
// stack another set of meshes and door behaviours.
void DressRoom(Room& room, const KKRRoomTemplate& description, float zoneSize) {
  const float h = zoneSize * 0.5f;
  en::Transform* at = room.transform();
  // The floor runs from -h to h on both axes, which makes the room's origin its middle. The walls
  // and rims below use the same h.
  std::shared_ptr<en::Mesh> quad = en::Mesh::Quad("RoomFloor", -h, -h, zoneSize, zoneSize, 0);
  KkrViewMesh("RoomFloor", at, Shape{quad->vertices(), quad->triangles()}, FloorOf(description.id));
  // The camera looks along (-x, +z): the walls on those sides stand, the others are rims.
  Shape walls;
  // A box is placed by its centre, hence the half height: a wall 2.4 high centred at 1.2 stands
  // from 0 to 2.4. It is also centred on the zone's edge, so for a zone of 10 it covers x from
  // -5.15 to -4.85.
  KkrViewBox({-h, kWallHeight * 0.5f, 0}, {0.3f, kWallHeight, zoneSize}, walls);
  KkrViewBox({0, kWallHeight * 0.5f, h}, {zoneSize, kWallHeight, 0.3f}, walls);
  KkrViewMesh("RoomWalls", at, std::move(walls), kWall);
  Shape rims;
  KkrViewBox({h, kRimHeight * 0.5f, 0}, {0.3f, kRimHeight, zoneSize}, rims);
  KkrViewBox({0, kRimHeight * 0.5f, -h}, {zoneSize, kRimHeight, 0.3f}, rims);
  KkrViewMesh("RoomRims", at, std::move(rims), kWall);
  for (const en::Ref<Door>& door : room.doors) {
    // An entry may be empty or its door already gone; such an entry is passed over.
    if (door) DressDoor(*door);
  }
  if (room.exitDoor) DressExitDoor(*room.exitDoor);
}

void DressLobby(GameObject* lobby, VuduvAdidoRoomManager* rooms, float zoneSize) {
  if (lobby == nullptr) return;
  const float h = zoneSize * 0.5f;
  // The hall is a child of its own, so it can be hidden while the lobby object, which carries the
  // behaviour, stays active.
  GameObject* hall = Part("LobbyHall", lobby->transform(), true);
  std::shared_ptr<en::Mesh> quad = en::Mesh::Quad("LobbyFloor", -h, -h, zoneSize, zoneSize, 0);
  KkrViewMesh("LobbyFloor", hall->transform(), Shape{quad->vertices(), quad->triangles()}, kLobbyFloor);
  Shape walls;
  KkrViewBox({-h, kWallHeight * 0.5f, 0}, {0.3f, kWallHeight, zoneSize}, walls);
  KkrViewBox({0, kWallHeight * 0.5f, h}, {zoneSize, kWallHeight, 0.3f}, walls);
  KkrViewMesh("LobbyWalls", hall->transform(), std::move(walls), kWall);
  auto* look = lobby->AddComponent<KKRLobbyLook>();
  // May be null: KKRLobbyLook::Show takes a missing manager to mean that there is no house yet.
  look->rooms = rooms;
  look->hall = hall;
  look->Show();
}

void DressFurniture(KKRFurnitureObject& piece, std::function<const KKRFurniture*(std::string_view)> state) {
  en::Transform* at = piece.transform();
  auto* look = piece.gameObject()->AddComponent<KKRFurnitureLook>();
  look->piece = &piece;
  // Called again on each LateUpdate for as long as the piece lives, so whatever the function
  // captures must stay valid that long.
  look->state = std::move(state);
  {
    // Made before the switch, so a piece of any kind gets the highlight ring, None included.
    GameObject* ring = Part("Selecting", at, false);
    Shape shape;
    KkrViewRing({0, 0.03f, 0}, 0.85f, 1.05f, 20, shape);
    KkrViewMesh("SelectingRing", ring->transform(), std::move(shape), kHighlight, true);
    look->selecting = ring;
  }
  // Each case fills only the part fields its kind uses. The others stay empty, and
  // KKRFurnitureLook::Show passes over empty ones, so a new kind needs no change there unless it
  // brings a new part.
  switch (piece.furnitureType) {
    case KKRFurnitureType::Furniture: {
      Shape body;
      KkrViewBox({0, 0.7f, 0}, {1.2f, 1.4f, 0.7f}, body);
      KkrViewMesh("Cupboard", at, std::move(body), Color(0.50f, 0.32f, 0.18f));
      Shape doors;
      // The body's front is at z = -0.35 and this plate covers -0.395 to -0.345, so it stands out
      // from the front while its back is sunk slightly into the body.
      KkrViewBox({0, 0.75f, -0.37f}, {1.0f, 1.1f, 0.05f}, doors);
      KkrViewMesh("CupboardDoors", at, std::move(doors), Color(0.64f, 0.44f, 0.26f));
      GameObject* mark = Part("SearchedMark", at, false);
      Shape tick;
      KkrViewBox({0, 1.7f, 0}, {0.35f, 0.35f, 0.35f}, tick);
      KkrViewMesh("SearchedTick", mark->transform(), std::move(tick), Color(0.35f, 0.8f, 0.4f), true);
      look->searchedMark = mark;
      break;
    }
    case KKRFurnitureType::HidePoint: {
      Shape jar;
      // Two tubes meet at height 0.6 with the same radius of 0.6 and the same 10 sides, so their
      // edges join without a gap and form the jar's belly.
      KkrViewTube({0, 0, 0}, 0.45f, 0.6f, 0, 0.6f, 10, jar);
      KkrViewTube({0, 0, 0}, 0.6f, 0.3f, 0.6f, 1.2f, 10, jar);
      KkrViewMesh("Jar", at, std::move(jar), Color(0.72f, 0.40f, 0.22f));
      break;
    }
    case KKRFurnitureType::FlameTower: {
      Shape pillar;
      KkrViewBox({0, 0.8f, 0}, {0.6f, 1.6f, 0.6f}, pillar);
      // The capital covers heights 1.6 to 1.7, from the pillar's top to the base of the flame and
      // the smoke. Changing one height means moving the others.
      KkrViewBox({0, 1.65f, 0}, {0.8f, 0.1f, 0.8f}, pillar);
      KkrViewMesh("TowerStone", at, std::move(pillar), Color(0.50f, 0.50f, 0.54f));
      GameObject* on = Part("LightOn", at, false);
      Shape flame;
      KkrViewTube({0, 1.7f, 0}, 0.3f, 0, 0, 0.8f, 8, flame);
      KkrViewMesh("TowerFlame", on->transform(), std::move(flame), Color(1.0f, 0.55f, 0.1f), true);
      // Stands for cooling down, not merely for unlit: a tower that is neither lit nor cooling
      // down shows neither part.
      GameObject* off = Part("LightOff", at, false);
      Shape smoke;
      KkrViewTube({0, 1.7f, 0}, 0.25f, 0.1f, 0, 0.6f, 8, smoke);
      KkrViewMesh("TowerSmoke", off->transform(), std::move(smoke), Color(0.35f, 0.38f, 0.45f, 0.8f));
      look->lightOn = on;
      look->lightOff = off;
      break;
    }
    case KKRFurnitureType::Generator: {
      Shape body;
      KkrViewBox({0, 0.55f, 0}, {1.6f, 1.1f, 1.0f}, body);
      KkrViewMesh("GeneratorBody", at, std::move(body), Color(0.36f, 0.42f, 0.30f));
      GameObject* lamps = Part("GeneratorLamps", at, false);
      Shape bulbs;
      // A bulb 0.3 high centred at 1.25 rests on the body's top at 1.1.
      KkrViewBox({-0.45f, 1.25f, 0}, {0.3f, 0.3f, 0.3f}, bulbs);
      KkrViewBox({0.45f, 1.25f, 0}, {0.3f, 0.3f, 0.3f}, bulbs);
      KkrViewMesh("GeneratorBulbs", lamps->transform(), std::move(bulbs), Color(1.0f, 0.93f, 0.4f), true);
      GameObject* broken = Part("GeneratorBrokenVFX", at, false);
      Shape sparks;
      for (int i = 0; i < 5; ++i) {
        const float a = static_cast<float>(i) * 2 * kPi / 5;
        // The sparks stand on an oval, and i % 2 lifts every second one: the heights run 1.3,
        // 1.45, 1.3, 1.45, 1.3.
        KkrViewBox({0.6f * std::cos(a), 1.3f + 0.15f * static_cast<float>(i % 2), 0.45f * std::sin(a)}, {0.12f, 0.25f, 0.12f},
                   sparks, a);
      }
      KkrViewMesh("GeneratorSparks", broken->transform(), std::move(sparks), Color(1.0f, 0.25f, 0.1f), true);
      GameObject* repair = Part("GeneratorRepairVFX", at, false);
      Shape wrench;
      for (int i = 0; i < 3; ++i) {
        const float a = static_cast<float>(i) * 2 * kPi / 3;
        KkrViewBox({0.9f * std::cos(a), 0.9f, 0.7f * std::sin(a)}, {0.5f, 0.1f, 0.1f}, wrench, a);
      }
      KkrViewMesh("GeneratorRepairSparks", repair->transform(), std::move(wrench), Color(0.45f, 0.85f, 1.0f), true);
      look->lamps = lamps;
      look->broken = broken;
      look->repair = repair;
      break;
    }
    case KKRFurnitureType::Decipher: {
      Shape cabinet;
      KkrViewBox({0, 0.75f, 0}, {1.0f, 1.5f, 0.8f}, cabinet);
      KkrViewMesh("CipherMachine", at, std::move(cabinet), Color(0.20f, 0.24f, 0.40f));
      Shape screen;
      KkrViewBox({0, 1.1f, -0.42f}, {0.7f, 0.45f, 0.05f}, screen);
      KkrViewMesh("CipherScreen", at, std::move(screen), Color(0.3f, 0.9f, 0.9f), true);
      // Solved: the screen turns green and the machine's lid stands open.
      GameObject* solved = Part("CipherSolved", at, false);
      Shape open;
      // The cyan screen is never switched off, so this one has to cover it: it is 0.02 larger each
      // way and its front lies at z = -0.455, just before the other's -0.445.
      KkrViewBox({0, 1.1f, -0.43f}, {0.72f, 0.47f, 0.05f}, open);
      KkrViewBox({0, 1.6f, 0.2f}, {1.0f, 0.08f, 0.6f}, open, 0.6f);
      KkrViewMesh("CipherSolvedScreen", solved->transform(), std::move(open), Color(0.3f, 1.0f, 0.35f), true);
      look->solved = solved;
      break;
    }
    case KKRFurnitureType::None:
      break;
  }
  // Brings the parts, all made inactive, to the piece's present state straight away.
  look->Show();
}

void DressMagicCircle(GameObject* circle) {
  if (circle == nullptr) return;
  Shape ring;
  KkrViewRing({0, 0.03f, 0}, 1.6f, 1.9f, 32, ring);
  KkrViewRing({0, 0.03f, 0}, 0.9f, 1.05f, 24, ring);
  // The star between the rings: five spokes.
  for (int i = 0; i < 5; ++i) {
    const float a = static_cast<float>(i) * 2 * kPi / 5;
    // KkrViewBox turns +x towards -z, so the angle is negated to point the long side along the
    // radius. A spoke 0.7 long centred at 1.25 runs from 0.9 to 1.6, from the inner ring's inner
    // edge to the outer ring's inner edge.
    KkrViewBox({1.25f * std::cos(a), 0.03f, 1.25f * std::sin(a)}, {0.7f, 0.02f, 0.12f}, ring, -a);
  }
  KkrViewMesh("MagicCircleRing", circle->transform(), std::move(ring), Color(0.65f, 0.35f, 1.0f), true);
}

void DressCastEffect(GameObject* effect) {
  if (effect == nullptr) return;
  Shape glow;
  KkrViewTube({0, 0, 0}, 1.2f, 0.9f, 0, 2.5f, 16, glow);
  KkrViewMesh("CastGlow", effect->transform(), std::move(glow), Color(0.75f, 0.55f, 1.0f, 0.45f), true);
}

GameObject* MakeGhostEffect(const std::string& name, en::Transform* parent) {
  GameObject* object = GameObject::Create(name, parent);
  // Switched off before the behaviour is added, so that OnEnable runs when a copy is shown, by
  // which time the mesh it looks for exists.
  object->SetActive(false);
  auto* look = object->AddComponent<KKREffectLook>();
  look->lifeTime = GhostEffectLifetime(name);
  // The length is compared first; without that, a name shorter than the tail would make the
  // unsigned subtraction wrap round.
  const auto ends = [&name](std::string_view tail) {
    return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
  };
  // The effects stand at eye height over their place: their shapes reach down to the floor.
  Shape shape;
  Color color(0.9f, 0.9f, 1.0f, 0.7f);
  if (name == "VFX_Ghost_SendToHeaven") {
    // Starts 1.4 below the effect's place and is 7 high, so it ends 5.6 above it.
    KkrViewTube({0, -1.4f, 0}, 1.1f, 0.7f, 0, 7, 16, shape);
    color = Color(1.0f, 0.97f, 0.75f, 0.6f);
    look->grow = 0.3f;
  } else if (name == "VFX_Ghost_SendToHell") {
    // The disc lies 0.03 above the tube's open bottom, so the pit has a floor of the same radius.
    KkrViewRing({0, -1.37f, 0}, 0, 1.6f, 20, shape);
    KkrViewTube({0, -1.4f, 0}, 1.6f, 0.4f, 0, 1.6f, 16, shape);
    color = Color(0.75f, 0.08f, 0.05f, 0.75f);
    look->grow = 0.3f;
  } else if (ends("_Transform")) {
    // Each bar passes through the centre and reaches out both ways, so eight bars 22.5 degrees
    // apart cover half a turn and show as sixteen rays.
    for (int i = 0; i < 8; ++i) KkrViewBox({0, 0, 0}, {2.4f, 0.18f, 0.18f}, shape, static_cast<float>(i) * kPi / 8);
    color = Color(1.0f, 0.5f, 0.15f, 0.8f);
  } else if (ends("_Attack")) {
    // Three slashes across the struck place.
    for (int i = -1; i <= 1; ++i) KkrViewBox({0.25f * static_cast<float>(i), -0.1f * static_cast<float>(i), 0}, {0.12f, 1.2f, 0.12f}, shape, 0.6f);
    color = Color(1.0f, 0.2f, 0.2f, 0.85f);
    // grow is a share of the lifetime, not seconds: 0.15 of 1.5 s brings the slash to full size
    // after 0.225 s, while a branch that leaves the default 0.4 takes 0.6 s.
    look->grow = 0.15f;
  } else if (ends("_Skill")) {
    KkrViewRing({0, 0, 0}, 0.9f, 1.3f, 24, shape);
    KkrViewTube({0, 0, 0}, 0.5f, 0, -0.5f, 0.5f, 10, shape);
    color = Color(0.55f, 0.85f, 1.0f, 0.75f);
  } else {
    KkrViewTube({0, 0, 0}, 0.5f, 0, -0.5f, 0.5f, 10, shape);
  }
  // Kept beside the material's colour because Apply works out each frame's fade from this unfaded
  // value.
  look->color = color;
  KkrViewMesh("EffectLook", object->transform(), std::move(shape), color, true);
  return object;
}

// Both names must match exactly; any other name, even a longer one that starts the same, gets the
// shorter time.
float GhostEffectLifetime(std::string_view name) {
  return name == "VFX_Ghost_SendToHeaven" || name == "VFX_Ghost_SendToHell" ? 2.8f : 1.5f;
}

void DressAura(en::ParticleSystem& aura, Color tint) {
  // Its particles die out quickly once it stops, so the look goes with it.
  aura.main.startLifetime = 0.4f;
  Shape glow;
  KkrViewRing({0, -0.45f, 0}, 0.55f, 0.95f, 20, glow);
  // tint is a copy, so the caller's colour keeps its own alpha.
  tint.a = 0.45f;
  GameObject* look = KkrViewMesh("AuraGlow", aura.transform(), std::move(glow), tint, true);
  // KkrViewMesh has put the glow on layer 0; this moves it to the aura's layer so that both are
  // drawn by the same cameras.
  look->SetLayer(aura.gameObject()->layer());
  auto* shown = aura.gameObject()->AddComponent<KKRParticleLook>();
  // A plain pointer, not a Ref: the behaviour sits on the particle system's own object, and the
  // glow's renderer is on a child of it.
  shown->system = &aura;
  shown->meshRenderer = look->GetComponent<en::MeshRenderer>();
  shown->Show();
}

// Brings the shadows to one per place and reuses those that exist. Destroyed ones must be dropped
// first: otherwise they would count towards the size, and the last loop would call through a null
// pointer.
void KKRShadowLooks::Sync(const std::vector<KKRPoint>& places, bool lightOn, en::Transform* parent) {
  // The shadows of a destroyed parent went with it.
  shadows_.erase(std::remove_if(shadows_.begin(), shadows_.end(), [](const en::Ref<GameObject>& s) { return !s; }),
                 shadows_.end());
  // Surplus shadows go from the back, so with three shadows and one place the first stays and
  // keeps index 0.
  while (shadows_.size() > places.size()) {
    en::Object::Destroy(shadows_.back().Get());
    shadows_.pop_back();
  }
  // parent is used only for shadows made here; those already living stay under the parent they
  // were made with.
  while (shadows_.size() < places.size()) {
    GameObject* shadow = GameObject::Create("ShadowGhost", parent);
    Shape pool;
    KkrViewRing({0, 0, 0}, 0, 0.7f, 16, pool);
    KkrViewMesh("ShadowPool", shadow->transform(), std::move(pool), Color(0.12f, 0.05f, 0.18f, 0.75f), true);
    Shape figure;
    KkrViewTube({0, 0, 0}, 0.3f, 0.05f, 0, 1.3f, 8, figure);
    KkrViewMesh("ShadowFigure", shadow->transform(), std::move(figure), Color(0.08f, 0.04f, 0.12f, 0.85f), true);
    shadows_.emplace_back(shadow);
  }
  // Both sizes are equal now and no entry is empty, so the index and the pointer need no check.
  for (std::size_t i = 0; i < places.size(); ++i) {
    GameObject* shadow = shadows_[i].Get();
    // Sets a world position, so the shadow lands on its place wherever its parent stands. Only x
    // and z come from the place; the height is fixed.
    shadow->transform()->SetPosition(Vector3{places[i].x, kShadowHeight, places[i].z});
    if (shadow->activeSelf() != lightOn) shadow->SetActive(lightOn);
  }
}

// Shadows that went with their parent are skipped, then the list is emptied, so the next Sync
// builds new ones.
void KKRShadowLooks::Clear() {
  for (const en::Ref<GameObject>& shadow : shadows_) {
    if (shadow) en::Object::Destroy(shadow.Get());
  }
  shadows_.clear();
}

// Gives null both for an index past the end and for a shadow that has been destroyed.
GameObject* KKRShadowLooks::At(std::size_t index) const { return index < shadows_.size() ? shadows_[index].Get() : nullptr; }

}  // namespace kkr_view

void KKRLobbyLook::Show() {
  lv::engine::GameObject* shown = hall.Get();
  if (shown == nullptr) return;
  const VuduvAdidoRoomManager* manager = rooms.Get();
  // With no manager the hall is shown, just as with an empty room dictionary.
  const bool lobby = manager == nullptr || manager->createdRoomDictionary.empty();
  if (shown->activeSelf() != lobby) shown->SetActive(lobby);
}

void KKRDoorLook::Show() {
  const Door* shown = door.Get();
  if (shown == nullptr) return;
  const bool open = !shown->isLocked;
  if (lv::engine::GameObject* o = openLook.Get(); o != nullptr && o->activeSelf() != open) o->SetActive(open);
  // The shut look should be the opposite of open, so being equal to open is the mismatch that
  // calls for a switch.
  if (lv::engine::GameObject* s = shutLook.Get(); s != nullptr && s->activeSelf() == open) s->SetActive(!open);
}

void KKRFurnitureLook::Show() {
  const KKRFurnitureObject* shown = piece.Get();
  if (shown == nullptr) return;
  // Calling an empty std::function throws, hence the test. A null record is normal too, and then
  // the piece's own flags decide alone.
  const KKRFurniture* record = state ? state(shown->decorId) : nullptr;
  // Passes over parts this kind does not have and calls SetActive only on a change, as this runs
  // every frame.
  const auto set = [](const lv::engine::Ref<lv::engine::GameObject>& part, bool on) {
    if (lv::engine::GameObject* o = part.Get(); o != nullptr && o->activeSelf() != on) o->SetActive(on);
  };
  set(selecting, shown->highlighted);
  set(searchedMark, shown->searchedMark || (record != nullptr && record->marked));
  // Either source is enough to light the flame, and a lit tower never shows its smoke, even while
  // its cooldown flag is set.
  const bool lit = shown->isFlameLightOn || (record != nullptr && record->lit);
  set(lightOn, lit);
  set(lightOff, !lit && shown->isFlameTowerCooldown);
  set(lamps, shown->working);
  set(broken, !shown->working);
  set(repair, shown->repairing);
  set(solved, shown->deciphered);
}

void KKRParticleLook::Show() {
  if (meshRenderer == nullptr) return;
  // Particles still alive after emission stops keep the glow on until the last one is gone.
  const bool on = system != nullptr && (system->isEmitting() || system->particleCount() > 0);
  if (meshRenderer->enabled != on) meshRenderer->enabled = on;
  if (!on) return;
  // Counted only while shown, so the pulse resumes where it paused.
  age_ += lv::engine::Time::DeltaTime();
  // Swings between 0.92 and 1.08, one full beat taking 2 * pi / 4, about 1.57 s. The height is not
  // scaled below.
  const float pulse = 1.0f + 0.08f * std::sin(age_ * 4.0f);
  meshRenderer->transform()->SetLocalScale({pulse, 1, pulse});
}

void KKREffectLook::OnEnable() {
  // Found anew on each copy: a pooled copy's renderer is its own.
  meshRenderer = gameObject()->GetComponentInChildren<lv::engine::MeshRenderer>(true);
  // The age is reset and applied at once; otherwise a reused copy would begin with the size and
  // faded colour its last showing ended on.
  age_ = 0;
  Apply();
}

void KKREffectLook::LateUpdate() {
  age_ += lv::engine::Time::DeltaTime();
  Apply();
}

void KKREffectLook::Apply() {
  if (meshRenderer == nullptr) return;
  // t is the share of life already spent, held at 1 after the end. A lifetime of 0 or less counts
  // as finished, which leaves the effect fully transparent.
  const float t = lifeTime > 0 ? std::clamp(age_ / lifeTime, 0.0f, 1.0f) : 1.0f;
  // Grows to its size in the first part of its life, fades through the last third.
  const float size = grow > 0 ? std::min(1.0f, 0.4f + 0.6f * t / grow) : 1.0f;
  meshRenderer->transform()->SetLocalScale({size, size, size});
  lv::engine::Color shown = color;
  // At t = 2/3 the factor (1 - t) * 3 is exactly 1, so the fade begins without a jump; at t = 0.8
  // it is 0.6. Starting from color.a each time keeps the fade from multiplying itself frame after
  // frame.
  shown.a = color.a * (t < 2.0f / 3 ? 1.0f : std::max(0.0f, (1 - t) * 3));
  meshRenderer->material()->SetColor(lv::engine::Material::kColor, shown);
}

}  // namespace Lumaville
