/*
 * Feeds pointer and key events through InputDriver and checks what Input, the event system and a
 * Joystick make of them. The driver's calls take effect at once, so some tests read the result
 * without a tick; the others let a Behaviour record what it sees in Update, one entry per Tick.
 * Presses and releases last for the frame they arrive in, which makes the place of each Tick
 * between driver calls part of the test. Input's state is static and is reset around every test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input.hpp"
#include "engine/ui/joystick.hpp"
#include "support/ui_fixture.hpp"

namespace lv::engine {
namespace {

class InputFrames : public test::UiFixture {
 protected:
  // Reset on both sides: a finger or key left down by an earlier test would otherwise count here,
  // and one left by this test in the next.
  InputFrames() { Input::ResetForTests(); }
  ~InputFrames() override { Input::ResetForTests(); }
};

// Reads the input from inside a frame, as game code does.
class Reader : public Behaviour {
 public:
  // Filled by position in Update, so the order of the members has to match the braces there;
  // swapping two of the bools would still compile.
  struct Seen {
    int touches;
    bool down, up, held;
    TouchPhase phase;
    Vector2 delta;
    Vector3 pointer;
  };
  std::vector<Seen> frames;

 protected:
  void Update() override {
    // Taken even when no finger is down; the touch is then a default one, and `touches` tells the
    // two apart.
    const Touch t = Input::GetTouch(0);
    frames.push_back({Input::touchCount(), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), Input::GetMouseButton(0),
                      t.phase, t.deltaPosition, Input::mousePosition()});
  }
};

TEST_F(InputFrames, APressMoveAndReleaseAreSeenInTheFramesTheyArriveFor) {
  auto* reader = GameObject::Create("reader")->AddComponent<Reader>();
  Tick();  // starts the reader
  // Drops the entry of the starting frame, so that index 0 is the frame of the press.
  reader->frames.clear();
  InputDriver::Press({100, 100});
  Tick();
  InputDriver::Move({110, 95});
  InputDriver::Move({120, 90});
  Tick();
  Tick();
  InputDriver::Release({125, 90});
  Tick();
  Tick();
  ASSERT_EQ(reader->frames.size(), 5u);
  const auto& f = reader->frames;
  EXPECT_TRUE(f[0].down && f[0].held && !f[0].up);
  EXPECT_EQ(f[0].phase, TouchPhase::Began);
  EXPECT_EQ(f[1].phase, TouchPhase::Moved);
  // The frame's delta is the sum of its moves: from (100, 100) to (120, 90) by way of (110, 95).
  EXPECT_EQ(f[1].delta, (Vector2{20, -10}));  // both moves of the frame
  EXPECT_FALSE(f[1].down);
  EXPECT_EQ(f[2].phase, TouchPhase::Stationary);
  EXPECT_EQ(f[2].delta, (Vector2{}));
  // The released touch is still listed in this frame, as Ended, and is gone in the next one.
  EXPECT_TRUE(f[3].up && !f[3].held);
  EXPECT_EQ(f[3].phase, TouchPhase::Ended);
  EXPECT_EQ(f[3].pointer, (Vector3{125, 90, 0}));
  EXPECT_EQ(f[4].touches, 0);
  EXPECT_FALSE(f[4].up);
}

TEST_F(InputFrames, SecondFingersAreTouchesButNotThePrimaryButton) {
  InputDriver::Press({10, 10}, 0);
  InputDriver::Press({300, 10}, 1);
  Tick();
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  InputDriver::Release({300, 10}, 1);
  // The button follows the first finger: the second one's release neither raises it nor moves the
  // pointer from (10, 10).
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (Vector3{10, 10, 0}));
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a default touch
  // Moving a finger that is not down only moves the pointer.
  InputDriver::Move({50, 60}, 3);
  // Finger 0 held and finger 1 released in this same frame, still listed until the frame is over;
  // finger 3 adds none.
  EXPECT_EQ(Input::touchCount(), 2);
}

// No Tick in between: the widget, Input and the event system all know of the press as soon as the
// driver call returns.
TEST_F(InputFrames, OnePressReachesTheWidgetsAndTheWorld) {
  auto* button = Box("Button", root, 0, 0, 200, 200);
  button->gameObject()->AddComponent<ui::Image>();
  auto* stick = button->gameObject()->AddComponent<ui::Joystick>();
  InputDriver::Press({100, 100});
  EXPECT_TRUE(stick->IsPressed());
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(events->IsPointerDown(0));
  InputDriver::Release({100, 100});
  EXPECT_FALSE(events->IsPointerDown(0));
}

class JoystickWidget : public InputFrames {
 protected:
  JoystickWidget() {
    auto* area = Box("Floating Joystick", root, 0, 0, 400, 400);
    area->gameObject()->AddComponent<ui::Image>();
    stick = area->gameObject()->AddComponent<ui::Joystick>();
    // Makes the values easy to read: a drag of 100 units is a full deflection.
    stick->SetHandleRange(100);
  }
  ui::Joystick* stick = nullptr;
};

TEST_F(JoystickWidget, ADragAroundThePressPointGivesValuesClampedToTheUnitCircle) {
  struct Case {
    Vector2 to;
    Vector2 expected;
  };
  const Case cases[] = {
      {{250, 200}, {0.5f, 0}},        // half the range to the right
      {{200, 100}, {0, -1}},          // the full range down
      {{500, 200}, {1, 0}},           // beyond the range: clamped
      {{300, 300}, {0.7071f, 0.7071f}},  // diagonal beyond the range: on the circle
  };
  // The value is the offset from the press over the range, cut to length 1. To (300, 300) the
  // offset is (100, 100), so (1, 1) of length 1.414 becomes (0.7071, 0.7071).
  for (const Case& c : cases) {
    InputDriver::Press({200, 200});
    EXPECT_EQ(stick->center(), (Vector2{200, 200}));
    InputDriver::Move(c.to);
    EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-3f);
    InputDriver::Release(c.to);
    EXPECT_EQ(stick->Direction(), (Vector2{}));
  }
}

TEST_F(JoystickWidget, TheCentreFloatsToEachPressAndADisabledStickReadsZero) {
  InputDriver::Press({50, 50});
  InputDriver::Move({60, 50});  // below the event system's drag threshold: still followed
  EXPECT_NEAR(stick->Horizontal(), 0.1f, 1e-4f);
  // Disabled in the middle of a drag: the value drops to zero at once, and neither the finger's
  // next move nor SetValues brings it back.
  stick->SetEnabled(false);
  EXPECT_EQ(stick->Direction(), (Vector2{}));
  InputDriver::Move({150, 50});
  EXPECT_EQ(stick->Direction(), (Vector2{}));
  stick->SetValues(1, 1);
  EXPECT_EQ(stick->Direction(), (Vector2{}));
  InputDriver::Release({150, 50});
  stick->SetEnabled(true);
  // Set values are clamped to the circle like a drag: (3, 4) has length 5 and gives (0.6, 0.8).
  stick->SetValues(3, 4);
  EXPECT_NEAR(stick->Horizontal(), 0.6f, 1e-5f);
  EXPECT_NEAR(stick->Vertical(), 0.8f, 1e-5f);
  stick->SetDeadZone(0.2f);
  InputDriver::Press({300, 300});
  // 15 of 100 is 0.15, inside the dead zone of 0.2.
  InputDriver::Move({315, 300});
  EXPECT_EQ(stick->Direction(), (Vector2{}));
}

// Reads the keys from inside a frame.
class KeyReader : public Behaviour {
 public:
  struct Seen {
    bool down, held, up;
    // Lets the whole list of frames be compared in one check.
    bool operator==(const Seen&) const = default;
  };
  KeyCode key = KeyCode::Q;
  std::vector<Seen> frames;

 protected:
  void Update() override { frames.push_back({Input::GetKeyDown(key), Input::GetKey(key), Input::GetKeyUp(key)}); }
};

TEST_F(InputFrames, AKeyIsDownInTheFrameItIsPressedHeldUntilReleasedAndUpInTheFrameItIsReleased) {
  auto* reader = GameObject::Create("keys")->AddComponent<KeyReader>();
  Tick();
  reader->frames.clear();
  InputDriver::PressKey(KeyCode::Q);
  Tick();
  // A second press of a held key is no new press.
  InputDriver::PressKey(KeyCode::Q);
  Tick();
  InputDriver::ReleaseKey(KeyCode::Q);
  Tick();
  Tick();
  // A tap: pressed and released within one frame.
  InputDriver::TapKey(KeyCode::Q);
  Tick();
  Tick();
  // Another key leaves this one alone; a release of a key not held is nothing.
  InputDriver::TapKey(KeyCode::E);
  InputDriver::ReleaseKey(KeyCode::Q);
  Tick();
  using S = KeyReader::Seen;
  // One row per Tick after the clear. The fifth is the tap: down and up together, but not held,
  // since the key is already released when Update reads it.
  EXPECT_EQ(reader->frames, (std::vector<S>{{true, true, false},
                                            {false, true, false},
                                            {false, false, true},
                                            {false, false, false},
                                            {true, false, true},
                                            {false, false, false},
                                            {false, false, false}}));
  // Letters map to their key in either case, digits to the Alpha keys, and a character without a
  // key to None.
  EXPECT_EQ(Input::KeyOf('q'), KeyCode::Q);
  EXPECT_EQ(Input::KeyOf('T'), KeyCode::T);
  EXPECT_EQ(Input::KeyOf('7'), KeyCode::Alpha7);
  EXPECT_EQ(Input::KeyOf('#'), KeyCode::None);
}

}  // namespace
}  // namespace lv::engine
