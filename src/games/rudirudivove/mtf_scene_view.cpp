/*
 * Builds the scene's simple shapes in code and hangs them as child objects under the parts that
 * the game logic switches on and off. The dome, disc and box helpers append vertices and triangles
 * to lists given by the caller, so several shapes can share one mesh. MtfViewMesh then turns the
 * lists into an object with its own mesh and material. The Dress functions choose sizes and
 * colours and skip parts that are null. Each call adds new objects, so a part should be dressed
 * once.
 */
#include "games/rudirudivove/mtf_scene_view.hpp"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/follow_camera.hpp"
#include "engine/material.hpp"
#include "engine/mesh.hpp"
#include "engine/renderer.hpp"
#include "engine/transform.hpp"
#include "games/party/party_game_camera.hpp"
#include "games/rudirudivove/mtf_bushes.hpp"

namespace Lumaville::PartyGame::RuDiruDivove::mtf_view {

namespace {

namespace en = lv::engine;
using en::Color;
using en::Vector3;

constexpr float kPi = 3.14159265f;

// One look: a mesh of its own under the part, on the default layer (the bush's own object is on
// the radar's layer, which the world camera leaves to the interface camera).
en::GameObject* MtfViewMesh(const char* name, en::Transform* parent, std::vector<Vector3> vertices,
                            std::vector<int> triangles, Color color) {
  en::GameObject* object = en::GameObject::Create(name, parent);
  object->SetLayer(0);
  object->AddComponent<en::MeshFilter>()->sharedMesh =
      std::make_shared<en::Mesh>(name, std::move(vertices), std::move(triangles));
  auto material = std::make_shared<en::Material>("Universal Render Pipeline/Lit");
  material->SetColor(en::Material::kColor, color);
  object->AddComponent<en::MeshRenderer>()->SetSharedMaterial(std::move(material));
  return object;
}

// A dome of `rings` bands over a circle of `radius`, `height` high, centred at y (its base).
void MtfViewDome(float radius, float height, float y, int segments, int rings, std::vector<Vector3>& v,
                 std::vector<int>& t) {
  // Indices count from what the list already holds, so a dome can follow other shapes in the same
  // mesh.
  const int base = static_cast<int>(v.size());
  for (int r = 0; r < rings; ++r) {
    // The angle climbs from 0 towards a quarter circle without reaching it. The bush's 3 rings
    // stand at 0, 30 and 60 degrees: radius 0.7 gives 0.7, 0.61 and 0.35, and height 0.9 gives 0,
    // 0.45 and 0.78.
    const float a = static_cast<float>(r) / static_cast<float>(rings) * kPi * 0.5f;
    const float ring = radius * std::cos(a);
    const float up = y + height * std::sin(a);
    for (int s = 0; s < segments; ++s) {
      const float b = static_cast<float>(s) / static_cast<float>(segments) * 2 * kPi;
      v.push_back({ring * std::cos(b), up, ring * std::sin(b)});
    }
  }
  // One shared vertex closes the top, where a further ring would shrink to a point. A dome of 10
  // segments and 3 rings has 31 vertices.
  const int top = static_cast<int>(v.size());
  v.push_back({0, y + height, 0});
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const int a0 = base + r * segments + s;
      // The remainder joins the last segment back to the first: with 10 segments, s = 9 pairs with
      // 0.
      const int a1 = base + r * segments + (s + 1) % segments;
      // Each band but the last joins two rings with two triangles per segment; the last has only
      // the top vertex above it and needs one.
      if (r + 1 < rings) {
        const int b0 = a0 + segments;
        const int b1 = a1 + segments;
        t.insert(t.end(), {a0, b0, a1, a1, b0, b1});
      } else {
        t.insert(t.end(), {a0, top, a1});
      }
    }
  }
}

// A flat disc of `radius` at height y.
void MtfViewDisc(float radius, float y, int segments, std::vector<Vector3>& v, std::vector<int>& t) {
  const int centre = static_cast<int>(v.size());
  v.push_back({0, y, 0});
  for (int s = 0; s < segments; ++s) {
    const float b = static_cast<float>(s) / static_cast<float>(segments) * 2 * kPi;
    v.push_back({radius * std::cos(b), y, radius * std::sin(b)});
  }
  // A fan around the centre vertex: rim vertex s is at centre + 1 + s, and the remainder closes
  // the last wedge onto the first rim vertex.
  for (int s = 0; s < segments; ++s) t.insert(t.end(), {centre, centre + 1 + (s + 1) % segments, centre + 1 + s});
}

// A box of the given size centred at `at`.
void MtfViewBox(Vector3 at, Vector3 size, std::vector<Vector3>& v, std::vector<int>& t) {
  const int b = static_cast<int>(v.size());
  const Vector3 h = size * 0.5f;
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the corner: 1 for +x, 2 for +y, 4 for +z, so corner 5 is +x, -y, +z.
    // The faces table below relies on this numbering and has to change with it.
    v.push_back({at.x + ((i & 1) ? h.x : -h.x), at.y + ((i & 2) ? h.y : -h.y), at.z + ((i & 4) ? h.z : -h.z)});
  }
  const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  // Each face is split into two triangles along the diagonal from its first to its third corner.
  for (const auto& f : faces) t.insert(t.end(), {b + f[0], b + f[1], b + f[2], b + f[0], b + f[2], b + f[3]});
}

// A mark above the bush: a small block of its colour, each mark at its own corner.
void MtfViewMark(en::GameObject* part, const char* name, Vector3 at, Color color) {
  if (part == nullptr) return;
  std::vector<Vector3> v;
  std::vector<int> t;
  MtfViewBox(at, {0.3f, 0.3f, 0.3f}, v, t);
  MtfViewMesh(name, part->transform(), std::move(v), std::move(t), color);
}

}  // namespace

// The parts are handled one by one, so a bush that lacks some of them still gets pictures on the
// rest.
void DressBush(MTFBush& bush) {
  if (en::GameObject* normal = bush.normalModel.Get()) {
    std::vector<Vector3> v;
    std::vector<int> t;
    MtfViewDome(0.7f, 0.9f, 0, 10, 3, v, t);
    MtfViewMesh("BushLeaves", normal->transform(), std::move(v), std::move(t), Color(0.22f, 0.58f, 0.24f));
  }
  if (en::GameObject* broken = bush.breakModel.Get()) {
    std::vector<Vector3> v;
    std::vector<int> t;
    MtfViewDisc(0.7f, 0.01f, 10, v, t);
    // The stumps go into the disc's lists and make one mesh with it. They stand 120 degrees apart,
    // and a centre at 0.1 with height 0.2 puts their feet at 0.
    for (int i = 0; i < 3; ++i) {
      const float b = static_cast<float>(i) * 2 * kPi / 3;
      MtfViewBox({0.3f * std::cos(b), 0.1f, 0.3f * std::sin(b)}, {0.12f, 0.2f, 0.12f}, v, t);
    }
    MtfViewMesh("BushStumps", broken->transform(), std::move(v), std::move(t), Color(0.45f, 0.31f, 0.16f));
  }
  // The marks can be on together, so they sit on four sides without touching: this one spans x
  // -0.5 to -0.2, the camera mark -0.15 to 0.15. They start at 1.0 or higher, clear of the leaves'
  // top at 0.9.
  MtfViewMark(bush.blockModel.Get(), "BlockMark", {-0.35f, 1.15f, 0}, Color(0.85f, 0.2f, 0.2f));
  MtfViewMark(bush.splayMdoel.Get(), "SprayMark", {0.35f, 1.15f, 0}, Color(0.65f, 0.3f, 0.85f));
  MtfViewMark(bush.closeCircuitBoxModel.Get(), "CameraMark", {0, 1.15f, -0.35f}, Color(0.3f, 0.3f, 0.35f));
  MtfViewMark(bush.warning.Get(), "WarningMark", {0, 1.35f, 0.35f}, Color(1.0f, 0.8f, 0.1f));
}

void AddField(en::Transform* parent, Vector3 min, Vector3 max) {
  constexpr float kMargin = 2;
  // The start moves out by one margin and the size grows by two. Corners (0, 0) and (10, 4) give a
  // quad from (-2, -2) sized 14 by 8, and a single bush still gets 4 by 4. The corners' y is
  // ignored; the height of -0.02 keeps the ground below the flat discs.
  std::shared_ptr<en::Mesh> quad =
      en::Mesh::Quad("BushField", min.x - kMargin, min.z - kMargin, max.x - min.x + 2 * kMargin, max.z - min.z + 2 * kMargin, -0.02f);
  MtfViewMesh("BushField", parent, quad->vertices(), quad->triangles(), Color(0.55f, 0.7f, 0.42f));
}

void DressSpirit(en::GameObject* spirit) {
  if (spirit == nullptr) return;
  std::vector<Vector3> v;
  std::vector<int> t;
  MtfViewDome(0.35f, 1.6f, 0.1f, 8, 3, v, t);
  MtfViewMesh("SpiritLook", spirit->transform(), std::move(v), std::move(t), Color(0.75f, 0.9f, 1.0f, 0.55f));
}

void DressSeekerVision(en::GameObject* vision) {
  if (vision == nullptr) return;
  std::vector<Vector3> v;
  std::vector<int> t;
  // The flat discs use heights of their own, 0.01 for a broken bush, 0.02 here and 0.03 for the
  // highlight, so that they don't flicker through each other where they overlap on level ground.
  MtfViewDisc(2.5f, 0.02f, 20, v, t);
  MtfViewMesh("SeekerVisionArea", vision->transform(), std::move(v), std::move(t), Color(0.9f, 0.2f, 0.15f, 0.3f));
}

void DressHighlight(en::GameObject* highlight) {
  if (highlight == nullptr) return;
  std::vector<Vector3> v;
  std::vector<int> t;
  // Wider than the leaves' radius of 0.7, so a rim of 0.25 stays visible around a bush.
  MtfViewDisc(0.95f, 0.03f, 16, v, t);
  MtfViewMesh("HighlightRing", highlight->transform(), std::move(v), std::move(t), Color(1.0f, 0.92f, 0.3f, 0.6f));
}

void DressSpiritVolume(en::GameObject* volume) {
  if (volume == nullptr) return;
  // Above everything the game shows and wide enough to cover the view wherever the camera follows.
  std::shared_ptr<en::Mesh> quad = en::Mesh::Quad("SpiritVeil", -40, -40, 80, 80, 3);
  MtfViewMesh("SpiritVeil", volume->transform(), quad->vertices(), quad->triangles(), Color(0.55f, 0.7f, 1.0f, 0.28f));
}

void DressBlindfoldMask(en::GameObject* mask) {
  if (mask == nullptr) return;
  // A dark field over the ground with a small clearing about the blindfolded seeker.
  constexpr int kSegments = 24;
  constexpr float kClearing = 1.4f;
  constexpr float kReach = 60;
  constexpr float kHeight = 2.5f;
  std::vector<Vector3> v;
  std::vector<int> t;
  // Each step adds an inner and then an outer vertex, so step i owns 2 * i on the clearing's edge
  // and 2 * i + 1 at the far edge. The quads below depend on that order.
  for (int i = 0; i < kSegments; ++i) {
    const float a = static_cast<float>(i) * 2 * kPi / kSegments;
    v.emplace_back(kClearing * std::cos(a), kHeight, kClearing * std::sin(a));
    v.emplace_back(kReach * std::cos(a), kHeight, kReach * std::sin(a));
  }
  for (int i = 0; i < kSegments; ++i) {
    const int a = 2 * i;
    // After the last segment this wraps to 0 and closes the ring; the middle gets no triangles and
    // stays open.
    const int b = 2 * ((i + 1) % kSegments);
    t.insert(t.end(), {a, a + 1, b + 1, a, b + 1, b});
  }
  MtfViewMesh("BlindfoldVeil", mask->transform(), std::move(v), std::move(t), Color(0.02f, 0.02f, 0.05f, 0.94f));
}

void BuildCameraRigs(PartyGameCameraControl& control, en::Transform* parent) {
  // The view is filled by position, and swapped float values would still compile, so keep the
  // order: pitch, yaw, distance, lens size, priority.
  control.BuildRigs(parent, "MTF", PartyGameCameraControl::RigView{kViewPitch, kViewYaw, kViewDistance, kDefaultLensSize, kFollowPriority});
}

}  // namespace Lumaville::PartyGame::RuDiruDivove::mtf_view
