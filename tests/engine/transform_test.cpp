/*
 * Checks rotation, colour and rectangle maths, then how transforms place, order and find objects
 * in a scene, how rectangles follow their anchors, and which edits raise the hierarchy change
 * count. Many tests set a few local values and compare the result with numbers worked out by hand.
 * The randomised test instead compares the values the engine reports with the Fresh helpers, which
 * recompute placement from local values and anchors up the parent chain. ExpectSameWorld joins the
 * two: exact for a widget's rectangle and local position, within a tolerance scaled to the terms
 * for world values. The scene tests build their objects through the shared scene fixture, and
 * several steps rely on the state the step before left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/hierarchy_changes.hpp"
#include "engine/math.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "support/log_capture.hpp"
#include "support/scene_fixture.hpp"

namespace lv::engine {
namespace {

// The tolerance is absolute and applies to each component by itself, so callers with large
// coordinates must pass a wider one. Each failure prints both whole vectors, not just the
// component that differs.
void ExpectNear(Vector3 actual, Vector3 expected, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps) << actual << " vs " << expected;
  EXPECT_NEAR(actual.y, expected.y, eps) << actual << " vs " << expected;
  EXPECT_NEAR(actual.z, expected.z, eps) << actual << " vs " << expected;
}

// Names come out in sibling order, so comparing the list checks the order as well as the
// membership.
std::vector<std::string> ChildNames(const Transform* t) {
  std::vector<std::string> out;
  for (const Transform* c : t->children()) out.push_back(c->name());
  return out;
}

std::vector<std::string> RootNames(const Scene* s) {
  std::vector<std::string> out;
  for (const GameObject* go : s->GetRootGameObjects()) out.push_back(go->name());
  return out;
}

// Each triple must come back as the same numbers and also as the same rotation. A rotation has a
// second triple, (180 - x, y + 180, z + 180), so the cases keep x within 90 degrees of level (350
// counts as -10), where the numbers can be compared directly.
TEST(Quaternion, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0},   {10, 20, 30},  {0, 0, 270}, {45, 0, 0},
                           {0, 135, 0}, {350, 10, 5},  {80, 200, 300}};
  for (Vector3 e : cases) {
    const Quaternion q = Quaternion::Euler(e);
    ExpectNear(q.eulerAngles(), e, 2e-3f);
    EXPECT_TRUE(Quaternion::Euler(q.eulerAngles()) == q) << e;
  }
  // A negative angle is reported as its positive equivalent: -90 + 360 = 270.
  EXPECT_NEAR(Quaternion::Euler(0, 0, -90).eulerAngles().z, 270.f, 1e-3f);
  // At a pole the rotation is kept though z folds into y.
  const Quaternion pole = Quaternion::Euler(90, 30, 40);
  // With x at 90 the z turn and the y turn share one axis, so only their difference counts: y 30
  // and z 40 act as a single turn of -10 about y. The exact zero shows that the pole is handled as
  // a case of its own.
  EXPECT_EQ(pole.eulerAngles().z, 0.f);
  EXPECT_TRUE(Quaternion::Euler(pole.eulerAngles()) == pole);
}

TEST(Quaternion, RotatesPointsZThenXThenY) {
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::up(), Vector3::forward());
  // z first, then x: right -> up (z 90) -> forward (x 90).
  ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3::right(), Vector3::forward());
  // Undoing a rotation about all three axes catches an inverse that is right only for a single
  // axis.
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  ExpectNear(Quaternion::Inverse(q) * (q * Vector3{1, 2, 3}), {1, 2, 3});
  // The angle between two rotations is in degrees, and a slerp by 0.5 stops halfway along it, at
  // 45 of the 90 degrees.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 0, 90)), 90.f, 1e-3f);
  EXPECT_TRUE(Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 0, 90), 0.5f) ==
              Quaternion::Euler(0, 0, 45));
}

TEST(Colour, EightBitConversionClampsAndRounds) {
  EXPECT_EQ(Color32(Color(1, 0, 0.5f, 1)), (Color32{255, 0, 128, 255}));  // 127.5 -> 128
  // Out of range channels clamp first: 2 gives 255 and -1 gives 0. Then 0.502 * 255 = 128.01
  // rounds to 128.
  EXPECT_EQ(Color32(Color(2, -1, 0.502f, 0)), (Color32{255, 0, 128, 0}));
  // The way back divides by 255: 51 / 255 = 0.2, 102 / 255 = 0.4 and 153 / 255 = 0.6.
  const Color back = Color32{51, 102, 153, 255};
  EXPECT_TRUE(back == Color(0.2f, 0.4f, 0.6f, 1));
}

TEST(RectMaths, EdgesAndContainment) {
  // The arguments are x, y, width and height, so the rectangle spans 10 to 40 across and 20 to 60
  // up, with its centre at (25, 40).
  const Rect r(10, 20, 30, 40);
  EXPECT_EQ(r.xMax(), 40.f);
  EXPECT_EQ(r.center(), Vector2(25, 40));
  EXPECT_TRUE(r.Contains({10, 20}));
  EXPECT_FALSE(r.Contains({40, 30})) << "the maximum edge is outside";
  // This one shares a single unit with r at its corner (39 to 40 and 59 to 60). The next starts
  // exactly at x = 40 and only touches the edge, which is no overlap.
  EXPECT_TRUE(r.Overlaps(Rect(39, 59, 5, 5)));
  EXPECT_FALSE(r.Overlaps(Rect(40, 20, 5, 5)));
}

class Transforms : public test::SceneFixture {};

// The parent's scale applies first, then its rotation, then its position, at each level. The scale
// of 2 and the quarter turn on a make a wrong order show up in the numbers.
TEST_F(Transforms, WorldPlacementComposesThroughTheParentChain) {
  Transform* a = GameObject::Create("a")->transform();
  Transform* b = GameObject::Create("b", a)->transform();
  Transform* c = GameObject::Create("c", b)->transform();
  a->SetLocalPosition({10, 0, 0});
  a->SetLocalRotation(Quaternion::Euler(0, 0, 90));
  a->SetLocalScale({2, 2, 2});
  b->SetLocalPosition({1, 0, 0});  // 2 units along a's x, which points up
  c->SetLocalPosition({0, 1, 0});
  c->SetLocalEulerAngles({0, 0, 45});

  // b's (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0) and moved by (10, 0, 0). For c, (0,
  // 1, 0) is (1, 1, 0) in a's space, then (2, 2, 0), then (-2, 2, 0), which lands at (8, 2, 0).
  ExpectNear(b->position(), {10, 2, 0});
  ExpectNear(c->position(), {8, 2, 0});
  // The z angles add up along the chain: 90 from a, 0 from b and 45 from c.
  EXPECT_NEAR(c->eulerAngles().z, 135.f, 1e-3f);
  ExpectNear(c->lossyScale(), {2, 2, 2});
  ExpectNear(c->InverseTransformPoint(c->TransformPoint({3, -4, 5})), {3, -4, 5});
  ExpectNear(b->up(), Vector3::left());

  // Setting a world position solves for the local one. From a, the origin is (-10, 0, 0); turned
  // back it is (0, 10, 0), halved (0, 5, 0), and less b's offset of 1 it is (-1, 5, 0).
  c->SetPosition({0, 0, 0});
  ExpectNear(c->position(), {0, 0, 0});
  ExpectNear(c->localPosition(), {-1, 5, 0});
  // The parents turn c by 90, so a world rotation of zero needs a local -90, read back as 270.
  c->SetRotation(Quaternion::identity());
  EXPECT_NEAR(c->localEulerAngles().z, 270.f, 1e-3f);

  // With true the step is along the world axes. Either way its length is in world units: the
  // parent's scale of 2 does not stretch it.
  c->Translate({1, 0, 0}, true);
  ExpectNear(c->position(), {1, 0, 0});
  c->SetRotation(Quaternion::Euler(0, 0, 90));
  c->Translate({1, 0, 0});  // along its own x, which points up
  ExpectNear(c->position(), {1, 1, 0});
}

TEST_F(Transforms, SetParentKeepsWorldOrLocalPlacement) {
  Transform* parent = GameObject::Create("parent")->transform();
  parent->SetPosition({5, 5, 0});
  parent->SetRotation(Quaternion::Euler(0, 0, 90));
  parent->SetLocalScale({2, 1, 1});

  Transform* kept = GameObject::Create("kept")->transform();
  kept->SetPosition({6, 5, 0});
  kept->SetLocalScale({4, 4, 4});
  kept->SetParent(parent);
  EXPECT_EQ(kept->parent(), parent);
  ExpectNear(kept->position(), {6, 5, 0});
  ExpectNear(kept->lossyScale(), {4, 4, 4});
  // World scale is a product per component that ignores rotation, so keeping (4, 4, 4) under a
  // parent of (2, 1, 1) gives 4 / 2 = 2 on x, even though the parent is turned by 90 degrees.
  ExpectNear(kept->localScale(), {2, 4, 4});
  EXPECT_TRUE(kept->rotation() == Quaternion::identity());

  Transform* local = GameObject::Create("local")->transform();
  local->SetLocalPosition({1, 0, 0});
  // With false the local values stay and the object moves in the world: (1, 0, 0) is scaled to 2,
  // turned to point up and added to (5, 5, 0), giving (5, 7, 0).
  local->SetParent(parent, false);
  ExpectNear(local->localPosition(), {1, 0, 0});
  ExpectNear(local->position(), {5, 7, 0});

  // A null parent makes the object a root of the active scene. The second argument defaults to
  // keeping the world placement, so it does not move.
  local->SetParent(nullptr);
  ExpectNear(local->position(), {5, 7, 0});
  EXPECT_EQ(local->parent(), nullptr);
  EXPECT_EQ(local->gameObject()->scene(), scenes.GetActiveScene());
}

TEST_F(Transforms, SetParentRefusesCyclesAndForeignParents) {
  test::LogCapture capture;
  Transform* a = GameObject::Create("a")->transform();
  Transform* b = GameObject::Create("b", a)->transform();
  // Both calls are refused with an error line and leave the hierarchy as it was. Accepting either
  // would close a loop, and walks up the parent chain would never end.
  a->SetParent(b);
  a->SetParent(a);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), a);
  EXPECT_EQ(capture.Count("it is the object itself or one of its descendants"), 2);
  EXPECT_TRUE(b->IsChildOf(a));
  // A transform counts as a child of itself, which callers must allow for when they use this as a
  // descendant test.
  EXPECT_TRUE(b->IsChildOf(b));
  EXPECT_FALSE(a->IsChildOf(b));
  EXPECT_EQ(b->root(), a);
}

TEST_F(Transforms, ChildrenKeepTheirOrderAndSiblingIndexMovesThem) {
  Transform* p = GameObject::Create("p")->transform();
  for (const char* n : {"a", "b", "c", "d"}) GameObject::Create(n, p);
  EXPECT_EQ(ChildNames(p), (std::vector<std::string>{"a", "b", "c", "d"}));

  struct Move {
    const char* name;
    int index;  // INT_MIN: first, INT_MAX: last
    std::vector<std::string> after;
  };
  // The moves run in sequence on the same four children, so each case starts from the order the
  // one above it left; inserting or reordering cases changes all the expected lists after it. The
  // index is the final position: d moved to 1 in a, b, c, d gives a, d, b, c.
  const Move moves[] = {
      {"d", 1, {"a", "d", "b", "c"}},
      {"a", 99, {"d", "b", "c", "a"}},   // clamped to the end
      {"c", -5, {"c", "d", "b", "a"}},   // clamped to the start
      {"b", INT_MAX, {"c", "d", "a", "b"}},
      {"b", INT_MIN, {"b", "c", "d", "a"}},
  };
  for (const Move& m : moves) {
    Transform* t = p->Find(m.name);
    // The two extreme values only select which method is called and are never passed on as an
    // index.
    if (m.index == INT_MAX) {
      t->SetAsLastSibling();
    } else if (m.index == INT_MIN) {
      t->SetAsFirstSibling();
    } else {
      t->SetSiblingIndex(m.index);
    }
    EXPECT_EQ(ChildNames(p), m.after) << m.name << " to " << m.index;
  }
  EXPECT_EQ(p->Find("d")->GetSiblingIndex(), 2);
  EXPECT_EQ(p->GetChild(0)->name(), "b");
  // Unlike SetSiblingIndex, which clamps, reading a child outside 0 to childCount - 1 throws.
  EXPECT_THROW(p->GetChild(4), std::out_of_range);
  EXPECT_THROW(p->GetChild(-1), std::out_of_range);

  // Root objects have sibling order within their scene.
  Scene* scene = scenes.GetActiveScene();
  // p was made before q, so moving it last is a real change of the root order.
  GameObject::Create("q");
  p->SetAsLastSibling();
  EXPECT_EQ(RootNames(scene), (std::vector<std::string>{"q", "p"}));
  EXPECT_EQ(p->GetSiblingIndex(), 1);

  // Detached children join the end of the scene's roots in their sibling order, here b, c, d, a as
  // the moves above left them.
  p->DetachChildren();
  EXPECT_EQ(p->childCount(), 0);
  EXPECT_EQ(RootNames(scene), (std::vector<std::string>{"q", "p", "b", "c", "d", "a"}));
}

TEST_F(Transforms, FindWalksNamePathsIncludingInactiveObjects) {
  Transform* root = GameObject::Create("Canvas")->transform();
  Transform* panel1 = GameObject::Create("Panel", root)->transform();
  Transform* panel2 = GameObject::Create("Panel", root)->transform();
  GameObject* button = GameObject::Create("Button", panel2);
  panel2->gameObject()->SetActive(false);
  GameObject::Create("Label", panel1);

  EXPECT_EQ(root->Find("Panel"), panel1);
  // Panel1 matches the first name but has no Button, so the search has to back out and go on with
  // the next sibling of the same name.
  EXPECT_EQ(root->Find("Panel/Button"), button->transform()) << "the second Panel is tried as well";
  EXPECT_EQ(root->Find("Panel/Label")->parent(), panel1);
  EXPECT_EQ(root->Find("Panel/Missing"), nullptr);
  EXPECT_EQ(root->Find(""), nullptr);
  // Button itself was never switched off; its inactive parent is enough to hide it.
  // Transform::Find above still reached it.
  EXPECT_EQ(GameObject::Find("Canvas/Panel/Button"), nullptr) << "GameObject::Find sees active objects only";
  panel2->gameObject()->SetActive(true);
  EXPECT_EQ(GameObject::Find("Canvas/Panel/Button"), button);
  // A name without a slash matches an object at any depth, not just a root.
  EXPECT_EQ(GameObject::Find("Button"), button);
  EXPECT_EQ(GameObject::Find("Nothing"), nullptr);
}

TEST_F(Transforms, RectTransformsPlaceThemselvesInTheParentRectangle) {
  GameObject* canvasObject = GameObject::Create("Canvas");
  auto* canvas = canvasObject->AddComponent<RectTransform>();
  EXPECT_EQ(canvasObject->transform(), canvas);
  canvas->SetSizeDelta({800, 600});  // a root rectangle is its size delta

  auto* panel = GameObject::Create("Panel", canvas)->AddComponent<RectTransform>();
  panel->SetAnchorMin({0, 0});
  panel->SetAnchorMax({1, 1});
  panel->SetSizeDelta({-20, -40});
  // Stretched anchors make the size the parent's size plus the size delta: 800 - 20 = 780 and 600
  // - 40 = 560. The rectangle is measured from the pivot, which sits in the middle here, hence
  // -390 and -280.
  EXPECT_EQ(panel->rect(), Rect(-390, -280, 780, 560));
  ExpectNear(panel->localPosition(), {0, 0, 0});

  auto* corner = GameObject::Create("Corner", panel)->AddComponent<RectTransform>();
  corner->SetAnchorMin({1, 1});
  corner->SetAnchorMax({1, 1});
  corner->SetPivot({1, 1});
  corner->SetSizeDelta({50, 30});
  corner->SetAnchoredPosition({-10, -5});
  // Both anchors sit on the panel's top right corner at (390, 280), and the anchored position
  // (-10, -5) is added to that. With the pivot at (1, 1) the rectangle extends left and down from
  // that point.
  ExpectNear(corner->localPosition(), {380, 275, 0});
  EXPECT_EQ(corner->rect(), Rect(-50, -30, 50, 30));

  // No layout pass: a bigger parent moves the corner at once.
  canvas->SetSizeDelta({1000, 600});
  // The change passes through two levels: the panel becomes 980 wide, its right edge moves to 490,
  // and 490 - 10 = 480.
  ExpectNear(corner->localPosition(), {480, 275, 0});
  ExpectNear(corner->position(), {480, 275, 0});

  // Setting the local (or world) position moves the anchored position.
  corner->SetLocalPosition({0, 0, 7});
  // The anchor point is now (490, 280), so a local position of zero needs the anchored position
  // (-490, -280). Only x and y go through the anchors; z is kept as given.
  EXPECT_EQ(corner->anchoredPosition(), Vector2(-490, -280));
  EXPECT_EQ(corner->localPosition().z, 7.f);

  // The offsets are the rectangle's corners measured from the anchors. With the pivot at the top
  // right, the upper offset equals the anchored position and the lower one is less by the size:
  // -490 - 50 = -540 and -280 - 30 = -310.
  EXPECT_EQ(corner->offsetMin(), Vector2(-540, -310));
  EXPECT_EQ(corner->offsetMax(), Vector2(-490, -280));
  corner->SetOffsetMin({-600, -340});
  EXPECT_EQ(corner->offsetMax(), Vector2(-490, -280)) << "the other corner stays";
  // Moving only the lower corner changes the size: -490 + 600 = 110 and -280 + 340 = 60.
  EXPECT_EQ(corner->sizeDelta(), Vector2(110, 60));
  corner->SetOffsetMax({0, 0});
  EXPECT_EQ(corner->offsetMin(), Vector2(-600, -340));
  EXPECT_EQ(corner->anchoredPosition(), Vector2(0, 0));
  EXPECT_EQ(corner->rect().size(), Vector2(600, 340));

  panel->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
  EXPECT_EQ(panel->rect().width, 300.f);
  // The panel's anchors span the whole canvas width of 1000, so a width of 300 is stored as 300 -
  // 1000 = -700.
  EXPECT_EQ(panel->sizeDelta().x, -700.f);
}

TEST_F(Transforms, BecomingARectTransformKeepsPlacementAndHierarchy) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* go = GameObject::Create("widget", parent->transform());
  GameObject* child = GameObject::Create("child", go->transform());
  GameObject::Create("sibling", parent->transform());
  // The widget is sent to the end and back so that its index is 0 through explicit moves before
  // the component is swapped.
  go->transform()->SetAsLastSibling();
  go->transform()->SetAsFirstSibling();
  go->transform()->SetLocalPosition({3, 4, 5});
  go->transform()->SetLocalScale({2, 2, 2});
  // A Ref can be asked whether its object still exists; a raw pointer to the old transform would
  // dangle after the swap below.
  Ref<Transform> old = go->transform();

  RectTransform* rt = go->AddComponent<RectTransform>();
  ASSERT_NE(rt, nullptr);
  EXPECT_FALSE(old) << "the plain Transform is replaced";
  EXPECT_EQ(go->transform(), rt);
  EXPECT_EQ(go->GetComponent<Transform>(), rt);
  EXPECT_EQ(rt->parent(), parent->transform());
  EXPECT_EQ(rt->GetSiblingIndex(), 0);
  EXPECT_EQ(child->transform()->parent(), rt);
  // A rectangle's position comes from its anchors, so the swap has to turn the old local position
  // into a matching anchored one for this to hold.
  ExpectNear(rt->localPosition(), {3, 4, 5});
  ExpectNear(rt->localScale(), {2, 2, 2});
  EXPECT_EQ(go->AddComponent<RectTransform>(), rt) << "a second request gives the same one";
}


// A widget's rectangle worked out afresh from its values and those of the rectangles it is anchored
// in, without anything kept (a transform that is not a rectangle counts as a zero-size one).
Rect FreshRect(const Transform* t) {
  // The cast of a null parent is null too, which ends the recursion at the root with a zero
  // rectangle. A root widget's size is therefore just its size delta.
  const auto* r = dynamic_cast<const RectTransform*>(t);
  if (r == nullptr) return Rect::zero();
  const Rect parent = FreshRect(t->parent());
  // ExpectSameWorld compares the result exactly, so regrouping these float operations, though
  // equal on paper, could change the last bits and fail the comparison.
  const Vector2 size = Vector2::Scale(parent.size(), r->anchorMax() - r->anchorMin()) + r->sizeDelta();
  return {-r->pivot().x * size.x, -r->pivot().y * size.y, size.x, size.y};
}

// The local position, a widget's afresh from its anchors in its parent's fresh rectangle.
Vector3 FreshLocalPosition(const Transform* t) {
  const auto* r = dynamic_cast<const RectTransform*>(t);
  if (r == nullptr) return t->localPosition();
  const Rect parent = FreshRect(t->parent());
  // The reference point lies between the two anchors at the pivot's fraction. With anchors 0.2 and
  // 0.6 and a pivot of 0.5 it is 0.2 + 0.4 * 0.5 = 0.4 of the parent's size.
  const Vector2 at = r->anchorMin() + Vector2::Scale(r->anchorMax() - r->anchorMin(), r->pivot());
  const Vector2 p = parent.position() + Vector2::Scale(parent.size(), at) + r->anchoredPosition();
  return {p.x, p.y, t->localPosition().z};
}

// World placement composed afresh from the local values up the parent chain, without anything
// kept: what every kept world value must match.
Vector3 FreshPoint(const Transform* t, Vector3 local) {
  // Each level scales, then rotates, then moves the point, from t outwards. A null t returns the
  // point unchanged, which lets ExpectSameWorld pass a root's parent.
  for (; t; t = t->parent()) local = FreshLocalPosition(t) + t->localRotation() * Vector3::Scale(t->localScale(), local);
  return local;
}
Quaternion FreshRotation(const Transform* t) {
  // The parent's rotation goes on the left, because it is applied after the child's own.
  return t->parent() ? FreshRotation(t->parent()) * t->localRotation() : t->localRotation();
}
Vector3 FreshScale(const Transform* t) {
  return t->parent() ? Vector3::Scale(FreshScale(t->parent()), t->localScale()) : t->localScale();
}

// A world point brought into t's local space afresh, level by level from the root down.
Vector3 FreshLocal(const Transform* t, Vector3 world) {
  // The parents are undone first, then this level in the reverse order of FreshPoint: move back,
  // turn back, divide by the scale. A zero scale on any axis would divide by zero.
  if (t->parent()) world = FreshLocal(t->parent(), world);
  const Vector3 s = t->localScale();
  const Vector3 v = Quaternion::Inverse(t->localRotation()) * (world - FreshLocalPosition(t));
  return {v.x / s.x, v.y / s.y, v.z / s.z};
}

// The size of the terms the composition adds up (rounding goes with them, not with the result,
// which may be small where large terms cancel).
float CompositionSize(const Transform* t, Vector3 local) {
  float size = local.magnitude();
  for (; t; t = t->parent()) {
    const Vector3 s = t->localScale();
    // The largest scale component bounds how far a level can stretch the size so far. A position
    // of length 5 and a scale of at most 2 turn a size of 3 into 5 + 2 * 3 = 11.
    size = t->localPosition().magnitude() + std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) * size;
  }
  return size;
}

// Reads the world values through the engine and checks them against the fresh ones. The reads
// matter in themselves: they let the engine keep values that the next change has to make stale.
void ExpectSameWorld(const Transform* t, const std::string& when) {
  if (const auto* r = dynamic_cast<const RectTransform*>(t)) {
    // A kept rectangle is the one worked out afresh, to the bit.
    const Rect fresh = FreshRect(t);
    const Rect kept = r->rect();
    EXPECT_TRUE(kept.x == fresh.x && kept.y == fresh.y && kept.width == fresh.width && kept.height == fresh.height)
        << t->name() << " after " << when << ": kept (" << kept.x << ", " << kept.y << ", " << kept.width << ", "
        << kept.height << "), fresh (" << fresh.x << ", " << fresh.y << ", " << fresh.width << ", " << fresh.height << ")";
    const Vector3 local = t->localPosition();
    const Vector3 freshLocal = FreshLocalPosition(t);
    EXPECT_TRUE(local.x == freshLocal.x && local.y == freshLocal.y && local.z == freshLocal.z)
        << t->name() << " after " << when << ": " << local << " against " << freshLocal;
  }
  const Vector3 position = FreshPoint(t->parent(), FreshLocalPosition(t));
  // Terms adding up to 99 allow an error of 1e-5 * 100 = 0.001; the 1 keeps the tolerance above
  // zero for tiny placements.
  const float eps = 1e-5f * (1.f + CompositionSize(t, {1, 1, 1}));
  SCOPED_TRACE(t->name() + " after " + when + ", terms up to " + std::to_string(CompositionSize(t, {1, 1, 1})));
  ExpectNear(t->position(), position, eps);
  ExpectNear(t->TransformPoint({1, -2, 0.5f}), FreshPoint(t, {1, -2, 0.5f}), eps * 3);
  ExpectNear(t->lossyScale(), FreshScale(t), 1e-3f * (1.f + FreshScale(t).magnitude()));
  // A quaternion and its negative are the same rotation, so the dot product may be near 1 or near
  // -1.
  EXPECT_GT(std::fabs(Quaternion::Dot(t->rotation(), FreshRotation(t))), 1.f - 1e-4f) << t->rotation();
  ExpectNear(t->forward(), FreshRotation(t) * Vector3::forward(), 1e-3f);
  const Vector3 local = FreshLocal(t, {3, -1, 2});
  ExpectNear(t->InverseTransformPoint({3, -1, 2}), local, 1e-5f * (1.f + CompositionSize(t, local)));
}

struct PlacementRun {
  const char* name;
  unsigned seed;
  int objects;
  int steps;
  bool withRects;  // some objects become widgets' rectangles on the way
  bool chain;      // made as one chain (each under the one before) rather than a random tree
  // GoogleTest finds this by argument lookup and prints the run's name instead of the struct's raw
  // bytes.
  friend void PrintTo(const PlacementRun& r, std::ostream* os) { *os << r.name; }
};

class TransformWorldKept : public test::SceneFixture, public ::testing::WithParamInterface<PlacementRun> {};

// Random sequences of local and world setters, reparenting (keeping world or local placement),
// sibling moves and detaching, with world values read here and there between them so that some
// are kept and some not when the next change comes; every read must match the fresh composition.
TEST_P(TransformWorldKept, MatchesTheFreshCompositionAfterEveryChange) {
  const PlacementRun& run = GetParam();
  // A fixed seed repeats a run on one build. The standard does not fix what the distributions
  // yield, nor the order in which arguments such as vec(8) and rot() are evaluated, so another
  // toolchain may walk through different steps.
  std::mt19937 rng(run.seed);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  // Picks from 0 to n - 1, so n must be at least 1.
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  auto vec = [&](float r) { return Vector3{uniform(-r, r), uniform(-r, r), uniform(-r, r)}; };
  auto rot = [&] { return Quaternion::Euler(vec(180)); };
  // Scales stay well away from zero, because the inverse transforms divide by them.
  auto scale = [&] { return Vector3{uniform(0.5f, 2), uniform(0.5f, 2), uniform(0.5f, 2)}; };
  std::vector<GameObject*> objects;
  for (int i = 0; i < run.objects; ++i) {
    // Each object goes under one made earlier, so the start has no cycles: the previous one for a
    // chain, any earlier one for a tree.
    objects.push_back(GameObject::Create("o" + std::to_string(i), i == 0 ? nullptr : objects[static_cast<std::size_t>(run.chain ? i - 1 : pick(i))]->transform()));
  }
  test::LogCapture quiet;  // refused cycles log an error line
  for (int step = 0; step < run.steps; ++step) {
    // The list holds game objects and asks for the transform every step, since adding a
    // RectTransform replaces the old transform and a stored pointer to it would dangle.
    Transform* t = objects[static_cast<std::size_t>(pick(run.objects))]->transform();
    Transform* other = objects[static_cast<std::size_t>(pick(run.objects))]->transform();
    std::string what;
    // Without rectangles only cases 0 to 11 can come up. With them, 12 turns an object into a
    // widget and 13 to 17 all fall to the default, so about 5 in 18 steps try a rectangle setter.
    switch (pick(run.withRects ? 18 : 12)) {
      case 0: t->SetLocalPosition(vec(5)); what = "SetLocalPosition"; break;
      case 1: t->SetLocalRotation(rot()); what = "SetLocalRotation"; break;
      case 2: t->SetLocalScale(scale()); what = "SetLocalScale"; break;
      case 3: t->SetLocalEulerAngles(vec(90)); what = "SetLocalEulerAngles"; break;
      case 4: t->SetPosition(vec(8)); what = "SetPosition"; break;
      case 5: t->SetRotation(rot()); what = "SetRotation"; break;
      case 6: t->SetPositionAndRotation(vec(8), rot()); what = "SetPositionAndRotation"; break;
      case 7: t->Translate(vec(2), pick(2) == 0); what = "Translate"; break;
      // The other transform may be t itself or one of its descendants; the call is then refused
      // and the placement must still match.
      case 8: t->SetParent(pick(5) == 0 ? nullptr : other, pick(2) == 0); what = "SetParent"; break;
      case 9: t->SetSiblingIndex(pick(3)); what = "SetSiblingIndex"; break;
      // Detaching happens in only a quarter of these picks, so the tree is not flattened too soon.
      // The label is set even when nothing was detached.
      case 10: if (pick(4) == 0) t->DetachChildren(); what = "DetachChildren"; break;
      case 11: t->SetParent(other, true); what = "SetParent keeping the world placement"; break;
      case 12: t->gameObject()->AddComponent<RectTransform>(); what = "AddComponent<RectTransform>"; break;
      default:
        if (auto* r = dynamic_cast<RectTransform*>(t)) {
          // Each of the rectangle's setters, so that a kept rectangle meets every way it changes.
          switch (pick(8)) {
            case 0: r->SetSizeDelta({uniform(1, 50), uniform(1, 50)}); what = "SetSizeDelta"; break;
            // The minimum anchor stays at or below 0.5 and the maximum at or above it, so the
            // anchors never cross.
            case 1: r->SetAnchorMin({uniform(0, 0.5f), uniform(0, 0.5f)}); what = "SetAnchorMin"; break;
            case 2: r->SetAnchorMax({uniform(0.5f, 1), uniform(0.5f, 1)}); what = "SetAnchorMax"; break;
            case 3: r->SetPivot({uniform(0, 1), uniform(0, 1)}); what = "SetPivot"; break;
            case 4: r->SetOffsetMin({uniform(-20, 0), uniform(-20, 0)}); what = "SetOffsetMin"; break;
            case 5: r->SetOffsetMax({uniform(0, 20), uniform(0, 20)}); what = "SetOffsetMax"; break;
            case 6:
              r->SetSizeWithCurrentAnchors(pick(2) == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                           uniform(1, 80));
              what = "SetSizeWithCurrentAnchors";
              break;
            default: r->SetAnchoredPosition({uniform(-10, 10), uniform(-10, 10)}); what = "SetAnchoredPosition"; break;
          }
        } else {
          what = "nothing (not a rectangle)";
        }
        break;
    }
    // Read a few, so the next change meets a mix of kept and unkept values.
    for (int k = 0; k < 3; ++k) ExpectSameWorld(objects[static_cast<std::size_t>(pick(run.objects))]->transform(), what);
    // Checking every object brings all their values up to date, so doing it at every step would
    // remove the mix of kept and unkept ones. After a failure it runs at once, to show how far the
    // mismatch spreads.
    if (step % 10 == 0 || HasFailure()) {
      for (GameObject* go : objects) ExpectSameWorld(go->transform(), what);
    }
    // Later steps would build on the mismatch and bury the change that first caused it.
    if (HasFailure()) return;
  }
}

// The run's name becomes part of the test's name, so each must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Transforms, TransformWorldKept,
                         ::testing::Values(PlacementRun{"RandomTree", 1, 12, 400, false, false},
                                           PlacementRun{"DeepChain", 2, 10, 400, false, true},
                                           PlacementRun{"ManyObjects", 3, 40, 600, false, false},
                                           PlacementRun{"WithRectangles", 4, 10, 500, true, false},
                                           PlacementRun{"WithRectanglesInAChain", 5, 8, 500, true, true},
                                           PlacementRun{"MostlyRectanglesInAChain", 6, 12, 800, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });


// A widget's four corners placed together are, to the bit, the corners TransformPoint places one
// by one: through widgets' levels, a plain transform between them and plain ones above.
TEST_F(Transforms, WorldCornersAreTheCornersPlacedOneByOne) {
  // Rotation on all axes, uneven scales and fractions that floats cannot hold exactly make a
  // different order of operations show in the last bits.
  GameObject* root = GameObject::Create("root");
  root->transform()->SetLocalPosition({3.25f, -1.5f, 2});
  root->transform()->SetLocalRotation(Quaternion::Euler({10, 20, 30}));
  root->transform()->SetLocalScale({0.7f, 1.3f, 1.1f});
  auto widget = [](const char* name, Transform* parent, float angle, Vector3 scale) {
    GameObject* go = GameObject::Create(name, parent);
    auto* r = go->AddComponent<RectTransform>();
    r->SetAnchorMin({0.1f, 0.2f});
    r->SetAnchorMax({0.7f, 0.9f});
    r->SetPivot({0.3f, 0.6f});
    r->SetSizeDelta({13.7f, -4.1f});
    r->SetAnchoredPosition({5.3f, -7.9f});
    r->SetLocalRotation(Quaternion::Euler({0, 0, angle}));
    r->SetLocalScale(scale);
    return r;
  };
  // The chain is root, outer, plain, inner, deepest, so the corners pass through plain levels both
  // between widgets and above them.
  RectTransform* outer = widget("outer", root->transform(), 17, {1.5f, 0.8f, 1});
  GameObject* plain = GameObject::Create("plain", outer);
  plain->transform()->SetLocalPosition({0.37f, 1.9f, -0.4f});
  plain->transform()->SetLocalRotation(Quaternion::Euler({5, -8, 40}));
  RectTransform* inner = widget("inner", plain->transform(), -33, {0.9f, 1.1f, 1});
  RectTransform* deepest = widget("deepest", inner, 71, {2.1f, 0.45f, 1});
  for (const RectTransform* r : {outer, inner, deepest}) {
    Vector3 together[4];
    Vector3 alone[4];
    ui::RectTransformUtility::GetWorldCorners(r, together);
    ui::RectTransformUtility::GetLocalCorners(r, alone);
    for (int i = 0; i < 4; ++i) {
      const Vector3 one = r->TransformPoint(alone[i]);
      EXPECT_TRUE(together[i].x == one.x && together[i].y == one.y && together[i].z == one.z)
          << r->name() << " corner " << i << ": " << together[i] << " against " << one;
    }
  }
}

// What counts as a change of the hierarchy: the canvases' placement and the panels' arrangement
// skip their walks while the count stands, so every change of what they walk must raise it.
TEST_F(Transforms, HierarchyChangesAreCounted) {
  GameObject* holder = GameObject::Create("Holder");
  auto* rect = GameObject::Create("Rect", holder->transform())->AddComponent<RectTransform>();
  auto* other = GameObject::Create("Other", holder->transform())->AddComponent<RectTransform>();
  // The probe sits on a root object of its own, so disabling it touches nothing that the other
  // cases move or destroy.
  auto* behaviour = GameObject::Create("Probe")->AddComponent<test::Probe>(&log, "probe");
  struct Case {
    const char* what;
    std::function<void()> change;
    bool counted;
  };
  // The cases share their objects and run in this order: the object is reparented and then made a
  // root, switched off and then on. Destroying it comes last, because other dangles from then on.
  const Case cases[] = {
      {"a new size", [&] { rect->SetSizeDelta({41, 40}); }, false},
      {"a move", [&] { holder->transform()->SetLocalPosition({9, 0, 0}); }, false},
      {"a reparenting", [&] { other->SetParent(rect, false); }, true},
      {"a reparenting to a root", [&] { other->SetParent(nullptr); }, true},
      {"a new order of children", [&] { rect->SetAsLastSibling(); }, true},
      {"an object switched off", [&] { other->gameObject()->SetActive(false); }, true},
      {"an object switched on", [&] { other->gameObject()->SetActive(true); }, true},
      {"a behaviour disabled", [&] { behaviour->SetEnabled(false); }, true},
      {"an object made", [&] { GameObject::Create("Made", holder->transform()); }, true},
      {"a component added", [&] { holder->AddComponent<test::Probe>(&log, "added"); }, true},
      {"an object destroyed", [&] { Object::DestroyImmediate(other->gameObject()); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint64_t before = HierarchyChanges();
    c.change();
    // Only whether the count moved is checked, since one edit may raise it more than once. A
    // resize and a move must leave it alone, or walks that depend on it would be repeated for
    // plain motion.
    EXPECT_EQ(HierarchyChanges() != before, c.counted);
  }
}

}  // namespace
}  // namespace lv::engine
