/*
 * Runs the 2D physics world through scene objects and checks motion, contact messages and spatial
 * queries against values worked out by hand. Placed and Widget build the objects, Step or Frames
 * advances time, and ContactLog writes each message it receives into the fixture's log, whose
 * order is part of what is tested. Physics2DTest moves time in whole fixed steps. CanvasTriggers
 * keeps fixed steps out, so its trigger messages must come from ordinary frames.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tags.hpp"
#include "engine/transform.hpp"
#include "support/scene_fixture.hpp"

namespace lv::engine {
namespace {

GameObject* Placed(const char* name, Vector3 position) {
  auto* go = GameObject::Create(name);
  go->transform()->SetPosition(position);
  return go;
}

// Turns contact messages into text lines in a list shared by several objects, so one comparison
// checks who was told, how often and in what order. The list is not owned and must outlive the
// component.
class ContactLog : public Behaviour, public ICollisionHandler2D {
 public:
  explicit ContactLog(std::vector<std::string>* out) : out_(out) {}
  void OnCollisionEnter2D(Collider2D& other) override {
    out_->push_back(gameObject()->name() + " hit " + other.gameObject()->name());
  }
  void OnTriggerEnter2D(Collider2D& other) override { out_->push_back(gameObject()->name() + " met " + Named(other)); }
  void OnTriggerExit2D(Collider2D& other) override { out_->push_back(gameObject()->name() + " left " + Named(other)); }

 private:
  // The other's name, and its tag when it has one.
  static std::string Named(const Collider2D& other) {
    const GameObject* go = other.gameObject();
    return go->name() + (go->tag() == Tags::Untagged ? std::string() : " (" + Tags::TagToName(go->tag()) + ")");
  }
  std::vector<std::string>* out_;
};

// A widget's rectangle under `parent`, at an anchored position.
GameObject* Widget(const char* name, Transform* parent, Vector2 at, Vector2 size) {
  auto* go = GameObject::Create(name);
  auto* rect = go->AddComponent<RectTransform>();
  // With false the widget keeps its local values under the new parent, so the canvas's scale
  // applies to it in full.
  rect->SetParent(parent, false);
  rect->SetAnchoredPosition(at);
  rect->SetSizeDelta(size);
  return go;
}

class Physics2DTest : public test::SceneFixture {
 protected:
  Physics2DTest() {
    loop.SetFixedDeltaTime(0.02f);
    // Gravity is static and shared by all tests, so the destructor sets it again for whatever runs
    // next. The value -10 keeps the sums in the tests round.
    Physics2D::gravity = Vector2{0, -10};
  }
  ~Physics2DTest() override { Physics2D::gravity = Vector2{0, -9.81f}; }
  // One frame of exactly one fixed step.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) Tick(0.02);
  }
};

constexpr float kClose = 1e-3f;

TEST_F(Physics2DTest, AForceActsOverOneStepAndAnImpulseAtOnce) {
  // Without gravity, the forces below are the sole source of velocity.
  Physics2D::gravity = Vector2{};
  auto* goose = Placed("goose", {0, 0, 5});
  auto* body = goose->AddComponent<Rigidbody2D>();
  body->SetMass(2);
  goose->AddComponent<CircleCollider2D>();
  Step();
  body->AddForce({100, 0});  // 100 / 2 * 0.02 = 1 unit a second, once
  Step();
  EXPECT_NEAR(body->velocity().x, 1, kClose);
  Step(4);
  EXPECT_NEAR(body->velocity().x, 1, kClose) << "the force acted over one step only";
  // An impulse is divided by the mass but not multiplied by the step time: 4 / 2 = 2 units a
  // second at once.
  body->AddForce({0, 4}, ForceMode2D::Impulse);
  Step();
  EXPECT_NEAR(body->velocity().y, 2, kClose);
  EXPECT_FLOAT_EQ(goose->transform()->position().z, 5) << "the plane's depth is the object's own";
  // At 1 unit a second, five steps of 0.02 s already cover 0.1 units; the bound leaves a little
  // room for rounding.
  EXPECT_GT(goose->transform()->position().x, 0.09f);
}

TEST_F(Physics2DTest, GravityScalesAndKinematicBodiesMoveByTheirVelocityOnly) {
  auto* falling = Placed("falling", {0, 10, 0});
  falling->AddComponent<Rigidbody2D>();
  falling->AddComponent<BoxCollider2D>();
  auto* floating = Placed("floating", {5, 10, 0});
  floating->AddComponent<Rigidbody2D>()->gravityScale = 0;
  floating->AddComponent<BoxCollider2D>();
  auto* platform = Placed("platform", {10, 10, 0});
  auto* kinematic = platform->AddComponent<Rigidbody2D>();
  kinematic->bodyType = RigidbodyType2D::Kinematic;
  kinematic->SetVelocity({0, 1});
  platform->AddComponent<BoxCollider2D>();
  Step(50);  // one second
  // Free fall for 1 s at 10 units a second squared covers about 5 units, so y ends near 5. The
  // three boxes stand 5 apart and never touch.
  EXPECT_LT(falling->transform()->position().y, 6);
  EXPECT_NEAR(floating->transform()->position().y, 10, kClose);
  EXPECT_NEAR(platform->transform()->position().y, 11, 1e-2f);
  EXPECT_NEAR(platform->transform()->position().x, 10, kClose);
}

TEST_F(Physics2DTest, TheSameStepsMoveTheSameWay) {
  // Builds the same scene, runs it for 120 steps (2.4 s) and returns x, y and rotation for the
  // ground and the six boxes. The list is compared for exact equality, so even a difference in the
  // last bit between two runs fails.
  auto run = [this] {
    std::vector<GameObject*> made;
    auto* ground = Placed("ground", {0, -1, 0});
    ground->AddComponent<BoxCollider2D>()->size = Vector2{40, 1};
    made.push_back(ground);
    for (int i = 0; i < 6; ++i) {
      // The boxes start with gaps of 0.1 in height, shifted sideways by 0.3 and pushed left and
      // right in turn, so they collide and tip. That makes the result sensitive to the order in
      // which contacts are solved.
      auto* box = Placed("box", {i * 0.3f, 1.f + i * 1.1f, 0});
      box->AddComponent<Rigidbody2D>()->AddForce({50.f * (i % 2 ? 1 : -1), 0});
      box->AddComponent<BoxCollider2D>();
      made.push_back(box);
    }
    Step(120);
    std::vector<float> where;
    for (GameObject* go : made) {
      where.push_back(go->transform()->position().x);
      where.push_back(go->transform()->position().y);
      where.push_back(go->transform()->eulerAngles().z);
    }
    for (GameObject* go : made) Object::DestroyImmediate(Ref<GameObject>(go));
    // Lets the world drop the destroyed bodies. Leftovers would collide with the boxes of the
    // second run and change its result.
    Step();
    return where;
  };
  const auto first = run();
  EXPECT_EQ(scenes.physics2d().BodyCount(), 0u);
  EXPECT_EQ(scenes.physics2d().ColliderCount(), 0u);
  EXPECT_EQ(first, run());
}

TEST_F(Physics2DTest, ContactsAndTriggersReachBothObjectsOnceWhenTheyBegin) {
  auto* ball = Placed("ball", {0, 2, 0});
  ball->AddComponent<Rigidbody2D>();
  ball->AddComponent<CircleCollider2D>();
  ball->AddComponent<ContactLog>(&log);
  auto* gate = Placed("gate", {0, 0.5f, 0});
  auto* area = gate->AddComponent<BoxCollider2D>();
  area->isTrigger = true;
  // The gate covers y 0.4 to 0.6. The ground's top is at -0.5, so a ball of radius 0.5 rests at y
  // 0 with its top at 0.5, inside the gate.
  area->size = Vector2{4, 0.2f};
  gate->AddComponent<ContactLog>(&log);
  auto* ground = Placed("ground", {0, -1, 0});
  ground->AddComponent<BoxCollider2D>()->size = Vector2{10, 1};
  ground->AddComponent<ContactLog>(&log);
  Step(100);
  // It rests with its top still in the gate: no exit.
  EXPECT_EQ(log, (test::Lines{"ball met gate", "gate met ball", "ball hit ground", "ground hit ball"}));
  EXPECT_NEAR(ball->transform()->position().y, 0, 0.05f) << "the ball rests on the ground";
}

TEST_F(Physics2DTest, CollidersWithoutABodyFollowTheirTransformAndTheirParent) {
  auto* wheel = Placed("wheel", {0, 0, 0});
  auto* carrot = Placed("carrot", {2, 0, 0});
  // With true the carrot keeps its world position of (2, 0), which the first query relies on.
  carrot->transform()->SetParent(wheel->transform(), true);
  carrot->AddComponent<BoxCollider2D>()->size = Vector2{0.5f, 0.5f};
  EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), carrot->GetComponent<Collider2D>());
  wheel->transform()->SetEulerAngles({0, 0, 90});  // the carrot goes round to (0, 2)
  // No step runs between the turn and this query, so the query itself has to pick up the parent's
  // new rotation.
  EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 2}), carrot->GetComponent<Collider2D>());
}

TEST_F(Physics2DTest, QueriesKeepToTheirMaskAndSkipDisabledAndInactive) {
  auto* near = Placed("near", {3, 0, 0});
  auto* nearCollider = near->AddComponent<BoxCollider2D>();
  auto* far = Placed("far", {6, 0, 0});
  far->AddComponent<CircleCollider2D>();
  far->SetLayer(4);
  auto* hidden = Placed("hidden", {9, 0, 0});
  hidden->AddComponent<BoxCollider2D>();
  hidden->SetActive(false);
  struct Case {
    const char* what;
    Vector2 origin, direction;
    float distance;
    std::uint32_t mask;
    const char* expected;
    float at;
  };
  // The distances are to the near edge: the box at 3 is 1 wide and starts at 2.5, the circle at 6
  // has radius 0.5 and starts at 5.5. A ray that starts inside a shape hits it at distance 0. A
  // null name means that no hit is expected.
  const Case cases[] = {
      {"nearest first", {0, 0}, {1, 0}, INFINITY, Physics2D::AllLayers, "near", 2.5f},
      {"the mask passes over", {0, 0}, {1, 0}, INFINITY, 1u << 4, "far", 5.5f},
      {"too short", {0, 0}, {1, 0}, 2.f, Physics2D::AllLayers, nullptr, 0},
      {"from inside", {3, 0.2f}, {1, 0}, 1.f, Physics2D::AllLayers, "near", 0},
      {"a zero direction is a point query", {6, 0.3f}, {0, 0}, INFINITY, Physics2D::AllLayers, "far", 0},
      {"nothing at the point", {4.5f, 0}, {0, 0}, INFINITY, Physics2D::AllLayers, nullptr, 0},
      {"downwards misses", {0, 0}, {0, -1}, INFINITY, Physics2D::AllLayers, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask);
    if (!c.expected) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.at, kClose);
  }
  // Disabling takes effect for the next query without a step. The ray then reaches the circle,
  // whose normal points back towards the ray's start.
  nearCollider->SetEnabled(false);
  const RaycastHit2D past = Physics2D::Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(past);
  EXPECT_EQ(past.collider->gameObject()->name(), "far");
  EXPECT_NEAR(past.normal.x, -1, kClose);
}

TEST_F(Physics2DTest, ACircleOverlapFillsTheCallersBufferEarliestMadeFirst) {
  std::vector<Collider2D*> made;
  for (int i = 0; i < 8; ++i) {
    // 0.785 is about an eighth of a turn in radians, so the eight fish stand evenly on a ring of
    // radius 1.5.
    auto* fish = Placed("fish", {std::cos(i * 0.785f) * 1.5f, std::sin(i * 0.785f) * 1.5f, 0});
    auto* c = fish->AddComponent<CircleCollider2D>();
    c->radius = 0.2f;
    made.push_back(c);
  }
  auto* away = Placed("away", {10, 0, 0});
  away->AddComponent<CircleCollider2D>();
  std::array<Collider2D*, 5> small{};
  // The return value is the number written, capped by the buffer: 5 here, although 8 fish are in
  // reach.
  EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1.4f, small), 5);
  EXPECT_EQ(std::vector<Collider2D*>(small.begin(), small.end()),
            std::vector<Collider2D*>(made.begin(), made.begin() + 5));
  std::array<Collider2D*, 50> all{};
  EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1.4f, all), 8) << "touching by the fish's own radius";
  // A fish is touched when the query radius plus its own 0.2 reaches 1.5: 1.4 + 0.2 = 1.6 does,
  // 1.2 + 0.2 = 1.4 does not.
  EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1.2f, all), 0);
}

TEST_F(Physics2DTest, ShapesFollowTheirChangesAndABadShapeStaysOut) {
  auto* block = Placed("block", {0, 0, 0});
  auto* box = block->AddComponent<BoxCollider2D>();
  // The default box reaches 0.5 from its centre, so 0.9 lies outside until the size becomes 2.
  EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0}), nullptr);
  box->size = Vector2{2, 2};
  EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0}), box);
  box->offset = Vector2{5, 0};
  EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({5.9f, 0}), box);
  block->transform()->SetLocalScale({2, 1, 1});  // the offset and size scale with the object
  // The scale of 2 moves the centre from 5 to 10 and widens the box to 4, so it covers x 8 to 12.
  EXPECT_EQ(Physics2D::OverlapPoint({11.9f, 0}), box);

  auto* odd = Placed("odd", {20, 0, 0});
  auto* polygon = odd->AddComponent<PolygonCollider2D>();
  // Two points enclose no area, so the collider stays without a shape until a third is given.
  polygon->points = {{0, 0}, {1, 0}};
  EXPECT_EQ(Physics2D::OverlapPoint({20.1f, 0}), nullptr);
  polygon->points = {{0, 0}, {1, 0}, {0, 1}};
  EXPECT_EQ(Physics2D::OverlapPoint({20.2f, 0.2f}), polygon);
  // One point moved: the shape is made again from its points.
  polygon->points[2] = {3, 3};
  // The corner was changed in place with no setter called, so the collider has to notice by
  // itself. The point is (1.4, 1.3) from the object: outside the old triangle, inside the new one.
  EXPECT_EQ(Physics2D::OverlapPoint({21.4f, 1.3f}), polygon);
  // Nine points are more than a shape takes; a point twice over is one corner.
  polygon->points = {{0, 0}, {1, 0}, {2, 0.5f}, {2.5f, 1}, {2.5f, 2}, {2, 2.5f}, {1, 3}, {0, 3}, {-0.5f, 1.5f}};
  EXPECT_EQ(Physics2D::OverlapPoint({21, 1}), nullptr);
  polygon->points = {{0, 0}, {0, 0}, {1, 0}, {0, 1}};
  // The repeated corner is merged first, which leaves three different ones, enough for a triangle.
  EXPECT_EQ(Physics2D::OverlapPoint({20.2f, 0.2f}), polygon);
  polygon->points = {{0, 0}, {0, 0}, {1, 0}, {1, 0}};
  EXPECT_EQ(Physics2D::OverlapPoint({20.5f, 0}), nullptr) << "two corners make no shape";

  auto* heavy = Placed("heavy", {0, 0, 0});
  auto* body = heavy->AddComponent<Rigidbody2D>();
  body->SetMass(0);  // refused
  EXPECT_FLOAT_EQ(body->mass(), 1);
}

TEST_F(Physics2DTest, ABodyDestroyedOrDisabledMidGameLeavesTheWorld) {
  auto* ball = Placed("ball", {0, 5, 0});
  ball->AddComponent<Rigidbody2D>();
  auto* round = ball->AddComponent<CircleCollider2D>();
  ball->AddComponent<ContactLog>(&log);
  Step();
  EXPECT_EQ(scenes.physics2d().BodyCount(), 1u);
  round->SetEnabled(false);
  Step();
  EXPECT_EQ(scenes.physics2d().ColliderCount(), 0u);
  round->SetEnabled(true);
  Step();
  EXPECT_EQ(scenes.physics2d().ColliderCount(), 1u);
  Object::Destroy(ball);
  // The counts are read after further steps, once the destroyed object has gone through the frame
  // loop.
  Step(2);
  EXPECT_EQ(scenes.physics2d().BodyCount(), 0u);
  EXPECT_EQ(scenes.physics2d().ColliderCount(), 0u);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 5}), nullptr);
}

// The camera frame and the bird of a panel: widgets on a scaled canvas, no body on either side, the
// bird moved by hand each frame with no fixed step between.
class CanvasTriggers : public Physics2DTest {
 protected:
  CanvasTriggers() {
    // Replaces the 0.02 s set by the base class. The frames of a test must add up to less than 1
    // s, or a fixed step would run among them.
    loop.SetFixedDeltaTime(1.0f);  // no fixed step within the frames below
    canvas = GameObject::Create("canvas");
    auto* rect = canvas->AddComponent<RectTransform>();
    rect->SetSizeDelta({1600, 900});
    // Positions and sizes shrink by the same half, so the tests can work out edges in canvas units
    // and ignore the scale.
    rect->SetLocalScale({0.5f, 0.5f, 1});
  }
  GameObject* Frame() {
    GameObject* frame = Widget("frame", canvas->transform(), {200, 0}, {260, 200});
    auto* box = frame->AddComponent<BoxCollider2D>();
    // Centred on x 200 with a width of 260, the box covers x 70 to 330 in canvas units.
    box->size = Vector2{260, 200};
    box->isTrigger = true;
    frame->AddComponent<ContactLog>(&log);
    return frame;
  }
  GameObject* Bird(Vector2 at) {
    GameObject* bird = Widget("bird", canvas->transform(), at, {80, 80});
    bird->SetTag(Tags::NameToTag("Minigame"));
    bird->AddComponent<CircleCollider2D>()->radius = 40;
    bird->AddComponent<ContactLog>(&log);
    return bird;
  }
  void Frames(int n) {
    // Each frame lasts 1/120 s, so the 70 frames of the longest test take about 0.58 s.
    for (int i = 0; i < n; ++i) Tick(1.0 / 120);
  }
  GameObject* canvas = nullptr;
};

TEST_F(CanvasTriggers, AWidgetEntersAndLeavesATriggerOnTheFrameItCrossesItsEdge) {
  Frame();
  GameObject* bird = Bird({605, 0});
  auto* rect = static_cast<RectTransform*>(bird->transform());
  // 10 units a frame to the left: the circle reaches the box's right edge (330) at x 365 (frame 24)
  // and leaves its left edge (70) at x 25 (frame 58).
  std::vector<int> metAt;
  std::vector<int> leftAt;
  for (int frame = 1; frame <= 70; ++frame) {
    // Starting from 605 keeps the bird off the exact touching points at 370 and 30. It passes from
    // 375 to 365 and from 35 to 25, so rounding cannot shift the frame in which a crossing is
    // seen.
    rect->SetAnchoredPosition({605 - 10.f * frame, 0});
    // Lines from this index on were written during this frame. Both sides are told of a crossing,
    // which is why each frame number is expected twice.
    const std::size_t before = log.size();
    Frames(1);
    for (std::size_t i = before; i < log.size(); ++i) {
      (log[i].find(" met ") != std::string::npos ? metAt : leftAt).push_back(frame);
    }
  }
  EXPECT_EQ(log, (test::Lines{"frame met bird (Minigame)", "bird met frame", "frame left bird (Minigame)", "bird left frame"}));
  EXPECT_EQ(metAt, (std::vector<int>{24, 24}));
  EXPECT_EQ(leftAt, (std::vector<int>{58, 58}));
}

TEST_F(CanvasTriggers, APairEndsWithAnExitUnlessASideIsDestroyed) {
  struct Case {
    const char* what;
    void (*end)(GameObject* bird);
    test::Lines told;
  };
  // Each case ends, or tries to end, an overlap that has already been reported. Disabling the
  // collider and moving away tell both sides, deactivating tells the one still active, and
  // destroying tells nobody.
  const Case cases[] = {
      {"the bird's collider disabled", [](GameObject* b) { b->GetComponent<Collider2D>()->SetEnabled(false); },
       {"frame left bird (Minigame)", "bird left frame"}},
      {"the bird moved away", [](GameObject* b) { static_cast<RectTransform*>(b->transform())->SetAnchoredPosition({-600, 0}); },
       {"frame left bird (Minigame)", "bird left frame"}},
      // Its own handler is inactive with it.
      {"the bird deactivated", [](GameObject* b) { b->SetActive(false); }, {"frame left bird (Minigame)"}},
      {"the bird destroyed", [](GameObject* b) { Object::Destroy(b); }, {}},
      {"the bird's tag changed: the pair goes on", [](GameObject* b) { b->SetTag(Tags::Untagged); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* frame = Frame();
    GameObject* bird = Bird({250, 0});
    // Tests false once the bird is destroyed, so the clean-up below does not destroy it a second
    // time in the case that already did.
    const Ref<GameObject> kept(bird);
    Frames(1);
    EXPECT_EQ(log, (test::Lines{"frame met bird (Minigame)", "bird met frame"}));
    log.clear();
    c.end(bird);
    Frames(2);
    EXPECT_EQ(log, c.told);
    log.clear();
    Object::Destroy(frame);
    if (kept) Object::Destroy(kept.Get());
    Frames(1);
    // The streamed front() is evaluated when the check fails, so it is never called on an empty
    // log.
    EXPECT_TRUE(log.empty()) << log.front();
    // Cleared even after a failed check, so that stray lines do not spoil the next case.
    log.clear();
  }
}

TEST_F(CanvasTriggers, TwoTriggersMeetOnceAndNoColliderMeetsItsOwnObjectOrBody) {
  GameObject* frame = Frame();
  // The lens covers x 195 to 245, well inside the frame. It has no ContactLog, so the frame's line
  // is the one message this pair can leave.
  GameObject* lens = Widget("lens", canvas->transform(), {220, 0}, {50, 50});
  auto* round = lens->AddComponent<CircleCollider2D>();
  round->radius = 25;
  round->isTrigger = true;
  // The frame's own second collider, and a body whose trigger child overlaps its own shape.
  auto* own = frame->AddComponent<BoxCollider2D>();
  own->size = Vector2{60, 60};
  // Puts the second collider at x 70 to 130: over the frame's own trigger, but clear of the lens,
  // which would otherwise meet it too.
  own->offset = Vector2{-100, 0};
  auto* carried = Placed("carried", {500, 500, 0});
  carried->AddComponent<Rigidbody2D>()->gravityScale = 0;
  carried->AddComponent<BoxCollider2D>();
  carried->AddComponent<ContactLog>(&log);
  auto* sensor = GameObject::Create("sensor");
  // The sensor sits at its parent's centre and overlaps the parent's box, but belongs to the same
  // body. Both objects log, so a message between them would show up.
  sensor->transform()->SetParent(carried->transform(), false);
  sensor->AddComponent<BoxCollider2D>()->isTrigger = true;
  sensor->AddComponent<ContactLog>(&log);
  // Several frames, so that a pair reported again on a later frame would add a line.
  Frames(3);
  EXPECT_EQ(log, (test::Lines{"frame met lens"}));
}

}  // namespace
}  // namespace lv::engine
