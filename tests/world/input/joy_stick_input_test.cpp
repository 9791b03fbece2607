/*
 * Feeds a joystick widget with set values and with simulated pointer drags, then checks the world
 * direction, the facing and the walk orders that JoyStickInput makes of them. The fixture hands
 * the widget to the input directly, and the first two tests call the conversion themselves. The
 * last one binds a recording control and leaves the calls to the ticks, so there the number of
 * recorded moves is the number of physics steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input.hpp"
#include "engine/ui/joystick.hpp"
#include "support/ui_fixture.hpp"
#include "world/characters/character_control.hpp"
#include "world/input/joy_stick_input.hpp"

namespace Lumaville::test {
namespace {

using lv::engine::Vector3;

class StickRecordingControl : public CharacterControl {
 public:
  // Records the order instead of walking, so list size counts steps; the string argument is
  // ignored.
  void MoveToDirection(Vector3 direction, FacingDirection facing, const std::string&) override {
    moves.push_back({direction, facing});
  }
  struct Move {
    Vector3 direction;
    FacingDirection facing;
  };
  std::vector<Move> moves;
};

class JoyStickInputTest : public lv::test::UiFixture {
 protected:
  JoyStickInputTest() {
    auto* area = Box("Floating Joystick", root, 0, 0, 400, 400);
    area->gameObject()->AddComponent<lv::engine::ui::Image>();
    stick = area->gameObject()->AddComponent<lv::engine::ui::Joystick>();
    input = lv::engine::GameObject::Create("JoyStickInput")->AddComponent<JoyStickInput>();
    input->joyStick = lv::engine::Ref<lv::engine::ui::Joystick>(stick);
  }
  lv::engine::ui::Joystick* stick = nullptr;
  JoyStickInput* input = nullptr;
};

TEST_F(JoyStickInputTest, TheStickTurnsIntoTheIsometricWorldAndPicksItsFacing) {
  struct Case {
    float h, v;
    FacingDirection before;
    FacingDirection after;
  };
  const float r = std::sqrt(0.5f);
  const Case cases[] = {
      {0, 1, FacingDirection::ForwardLeft, FacingDirection::ForwardLeft},  // straight up keeps it
      {1, 1, FacingDirection::ForwardLeft, FacingDirection::BackwardRight},
      {-1, 1, FacingDirection::ForwardRight, FacingDirection::BackwardLeft},
      {-1, -1, FacingDirection::ForwardRight, FacingDirection::ForwardLeft},
      {1, 0, FacingDirection::BackwardLeft, FacingDirection::ForwardRight},
      {0, -1, FacingDirection::BackwardLeft, FacingDirection::ForwardRight},
      {0, 0, FacingDirection::BackwardLeft, FacingDirection::ForwardRight},  // at rest: h >= 0, v <= 0
      {-1, 0, FacingDirection::BackwardRight, FacingDirection::BackwardRight},  // straight left keeps it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.h << ", " << c.v);
    // The widget keeps its values on the unit circle; the case gives the raw stick.
    stick->SetValues(c.h, c.v);
    const float h = stick->Horizontal(), v = stick->Vertical();
    // The conversion both returns a direction and writes the facing, so the starting facing has to
    // be set before the call. Where a row expects a new facing, its starting one differs, so a
    // facing left alone would fail.
    input->facingDirection = c.before;
    const Vector3 d = input->ConvertJoystickDirectionToIsmetricDirection();
    // (h, 0, v) turned by -45 degrees: stick up (0, 1) gives (-0.7071, 0, 0.7071).
    EXPECT_NEAR(d.x, (h - v) * r, 1e-4f);
    // For the raw stick (1, 1) the widget holds about (0.7071, 0.7071), which gives x = 0 and z =
    // 1.
    EXPECT_NEAR(d.z, (h + v) * r, 1e-4f);
    EXPECT_EQ(d.y, 0.f);
    EXPECT_EQ(input->facingDirection, c.after);
  }
}

TEST_F(JoyStickInputTest, ADisabledStickGivesZeroAndKeepsTheFacing) {
  stick->SetValues(1, 1);
  input->SetEnableJoystick(false);
  EXPECT_FALSE(stick->enabled());
  input->facingDirection = FacingDirection::ForwardLeft;
  EXPECT_EQ(input->ConvertJoystickDirectionToIsmetricDirection(), (Vector3{}));
  // A stick merely at rest would have turned this to ForwardRight, as in the table above, so the
  // kept value shows that no facing was picked.
  EXPECT_EQ(input->facingDirection, FacingDirection::ForwardLeft);
  input->SetEnableJoystick(true);
  EXPECT_TRUE(stick->enabled());
}

TEST_F(JoyStickInputTest, EveryPhysicsStepWalksTheBoundControlAsADragOfTheStickDirects) {
  auto* control = lv::engine::GameObject::Create("Control")->AddComponent<StickRecordingControl>();
  input->Initialize(control);
  EXPECT_EQ(input->joyStick.Get(), stick) << "a joystick already given is kept";
  Tick(0.02);  // starts the behaviours
  // Drops whatever the starting tick recorded, so the counts below begin with the drag.
  control->moves.clear();
  lv::engine::InputDriver::Press({200, 200});
  // Straight up from the middle of the 400 px area, so the stick reads (0, 1).
  lv::engine::InputDriver::Move({200, 300});
  Tick(0.02);
  ASSERT_EQ(control->moves.size(), 1u);
  EXPECT_NEAR(control->moves[0].direction.x, -0.7071f, 1e-3f);
  EXPECT_NEAR(control->moves[0].direction.z, 0.7071f, 1e-3f);
  EXPECT_TRUE(input->isDrag);
  lv::engine::InputDriver::Release({200, 300});
  Tick(0.04);
  ASSERT_EQ(control->moves.size(), 3u) << "two steps in a frame of 0.04 s";
  EXPECT_EQ(control->moves[2].direction, (Vector3{})) << "at rest";
  EXPECT_FALSE(input->isDrag);
}

}  // namespace
}  // namespace Lumaville::test
