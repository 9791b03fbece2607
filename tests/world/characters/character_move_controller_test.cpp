// Character movement over the navigation agent on a 20 x 20 floor: path walks accepted and refused
// by the one-unit rule, a path replaced or cut short by the joystick, arrival with its stop, the
// walk speed, the facing taken from a direction, the local control's stop that a pose refuses, a walk
// whose agent leaves the floor, and a walk from a spot a teleport raised off the floor.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/player_loop.hpp"
#include "world/characters/character_fixture.hpp"
#include "world/characters/local_character_control.hpp"
#include "world/characters/online_character_control.hpp"

namespace Lumaville::test {
namespace {

// Gives the movement tests one shared record of path outcomes on top of the fixture's floor. A
// fresh instance is made for each test, so the record starts empty; tests that run several walks
// clear it between them.
class CharacterMoveTest : public CharacterFixture {
 protected:
  // The callbacks a path gave, in order.
  std::vector<bool> ends;
  // Returns a callback that appends its flag, so comparing the record with a one-element vector
  // checks the outcome and the number of calls together. The callback captures this fixture and
  // must not outlive it.
  std::function<void(bool)> Record() {
    return [this](bool complete) { ends.push_back(complete); };
  }
};

TEST_F(CharacterMoveTest, APathEndingAUnitOrMoreBesideTheTargetIsRefused) {
  struct Case {
    float targetX;
    bool accepted;
  };
  // The floor spans -10 to 10 on x, so 11.5 lies 1.5 units past the edge and is refused, while
  // 10.9 and 10.999 lie 0.9 and 0.999 past it and are accepted at the nearest reachable point. 4
  // is on the floor.
  const Case cases[] = {{11.5f, false}, {10.9f, true}, {4, true}, {10.999f, true}};
  for (const Case& c : cases) {
    // Each case gets its own character, destroyed at the end of the loop body, so no path or
    // remembered position carries over.
    TestCharacter* bob = Make<OnlineCharacterControl>("bob", {0, 0, 0});
    ends.clear();
    std::optional<Vector3> validated;
    bob->Control()->MoveToPosition({c.targetX, 0, 0}, [&validated](Vector3 d) { validated = d; }, Record(), std::nullopt, false);
    // No tick has run since the request, so acceptance or refusal is decided inside the call
    // itself.
    EXPECT_EQ(bob->Control()->IsMoveToPosition(), c.accepted) << c.targetX;
    EXPECT_EQ(validated.has_value(), c.accepted) << c.targetX;
    if (c.accepted) {
      EXPECT_TRUE(ends.empty()) << c.targetX;
      // While a path is under way, Position() gives the validated destination, not the spot where
      // the character stands.
      EXPECT_EQ(bob->Control()->Position(), *validated);
    } else {
      // A refusal calls back at once with false and never reports a validated destination.
      EXPECT_EQ(ends, std::vector<bool>{false}) << c.targetX;
    }
    lv::engine::Object::DestroyImmediate(bob->gameObject());
  }
}

TEST_F(CharacterMoveTest, AWalkArrivesFacingTheWayItWentAndStopsOnce) {
  TestCharacter* bob = Make<OnlineCharacterControl>("bob", {0, 0, 0});
  // The names are in the order walk front, walk back, idle front, idle back; the walk toward +z
  // must pick the second.
  bob->Control()->SetMoveAnimationData({"walk_front", "walk_back", "idle_front", "idle_back"});
  std::vector<std::pair<std::string, FacingDirection>> moves;
  int stops = 0;
  bob->AddEventOnMove([&moves](const std::string& id, FacingDirection f) { moves.emplace_back(id, f); });
  bob->AddEventOnStop([&stops] { ++stops; });
  bob->Control()->MoveToPosition({0, 0, 4}, nullptr, Record(), std::nullopt, false);
  // Four units at speed 3.5 take at least 1.14 s, or about 57 steps of 0.02 s.
  ASSERT_TRUE(TickUntil([bob] { return !bob->Control()->IsMoveToPosition(); }, 0.02, 1000));
  EXPECT_EQ(Where(bob), Vector3(0, 0, 4));
  ASSERT_FALSE(moves.empty());
  // Only the first move event is compared, as the handler may run many times during one walk.
  EXPECT_EQ(moves.front(), std::make_pair(std::string("walk_back"), FacingDirection::BackwardRight)) << "+z is the back right";
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(ends, std::vector<bool>{true});
}

TEST_F(CharacterMoveTest, ANewPathEndsTheOldOneWithFalseBeforeItStarts) {
  TestCharacter* bob = Make<OnlineCharacterControl>("bob", {0, 0, 0});
  std::vector<std::string> order;
  bob->Control()->MoveToPosition({5, 0, 0}, nullptr, [&order](bool c) { order.push_back(c ? "old:true" : "old:false"); },
                                 std::nullopt, false);
  // No tick separates the two requests, so the old path's false and the new path's validated
  // target both come from within this call, in that order.
  bob->Control()->MoveToPosition({-5, 0, 0}, [&order](Vector3) { order.push_back("new"); }, nullptr, std::nullopt, false);
  EXPECT_EQ(order, (std::vector<std::string>{"old:false", "new"}));
  EXPECT_EQ(bob->Control()->Position(), Vector3(-5, 0, 0));
}

TEST_F(CharacterMoveTest, TheJoystickCutsAPathShortStopsOnceAndWalksOn) {
  // The id matches the user id the fixture sets, which makes this the local player's character and
  // gives it the stop handler that also stops the animator.
  TestCharacter* me = Make<LocalCharacterControl>("me", {0, 0, 0});
  int stops = 0;
  me->AddEventOnStop([&stops] { ++stops; });
  me->Control()->MoveToPosition({5, 0, 0}, nullptr, Record(), std::nullopt, false);
  ASSERT_TRUE(me->Control()->IsMoveToPosition());
  Tick(0.02);
  // The first joystick call does the whole handover: it ends the path with false, raises the
  // single stop and switches to direction walking. The empty animation id leaves the choice to the
  // facing, hence walk_back below.
  me->Control()->MoveToDirection({0, 0, 1}, FacingDirection::BackwardRight, "");
  EXPECT_EQ(ends, std::vector<bool>{false});
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(me->Control()->IsMoveToPosition());
  EXPECT_TRUE(me->Control()->IsMoveToDirection());
  // Measured after the first call, so that the difference covers exactly one step. With a fixed
  // step of 0.02 s that is 3.5 x 0.02 = 0.07 units, moved inside the call without a tick.
  const Vector3 before = Where(me);
  me->Control()->MoveToDirection({0, 0, 1}, FacingDirection::BackwardRight, "");
  EXPECT_NEAR(Where(me).z - before.z, 3.5f * lv::engine::Time::fixedDeltaTime(), 1e-4) << "speed x the fixed step";
  EXPECT_EQ(Playing(me), "walk_back");
}

TEST_F(CharacterMoveTest, APathIsRefusedWhileTheJoystickWalksOrOffTheFloor) {
  TestCharacter* me = Make<LocalCharacterControl>("me", {0, 0, 0});
  me->Control()->MoveToDirection({1, 0, 0}, FacingDirection::ForwardRight, "");
  // The target is on the floor and within reach; the joystick walk alone causes the refusal.
  me->Control()->MoveToPosition({0, 0, 3}, nullptr, Record(), std::nullopt, false);
  EXPECT_EQ(ends, std::vector<bool>{false});

  // Here the start is at fault rather than the target: (50, 50) is 40 units past the floor's edge
  // on both axes.
  TestCharacter* away = Make<OnlineCharacterControl>("bob", {50, 0, 50});
  ends.clear();
  away->Control()->MoveToPosition({0, 0, 0}, nullptr, Record(), std::nullopt, false);
  EXPECT_EQ(ends, std::vector<bool>{false});
  // A zero direction is the joystick's release; off the floor it must not leave a path under way
  // either.
  away->Control()->MoveToDirection({0, 0, 0}, FacingDirection::ForwardLeft, "walk_front");
  EXPECT_FALSE(away->Control()->IsMoveToPosition());
}

TEST_F(CharacterMoveTest, TheSpeedMultiplierAddsToTheDefaultSpeed) {
  TestCharacter* bob = Make<OnlineCharacterControl>("bob");
  lv::engine::NavMeshAgent* agent = bob->Control()->NavAgent();
  ASSERT_NE(agent, nullptr);
  EXPECT_FLOAT_EQ(agent->speed, 3.5f);
  // A multiplier of 1 gives 3.5 + 3.5 = 7. Setting 0 afterwards returns to 3.5, so the speed is
  // worked out from the default each time and does not accumulate.
  bob->Control()->SetCharacterSpeed(1);
  EXPECT_FLOAT_EQ(agent->speed, 7.0f);
  bob->Control()->SetCharacterSpeed(0);
  EXPECT_FLOAT_EQ(agent->speed, 3.5f);
  EXPECT_FALSE(agent->updateRotation) << "characters never rotate";
}

// Needs no fixture, as the facing is computed by a static function from the direction alone.
TEST(CharacterFacingTest, AWorldDirectionTurnedByFortyFiveDegreesGivesItsQuadrant) {
  struct Case {
    Vector3 direction;
    FacingDirection facing;
  };
  // Turning (0, 1) in x and z by 45 degrees gives about (0.71, 0.71), right and back. (-1, 0.5)
  // becomes about (-0.35, 1.06), left and back. (1, 1) and (-1, 1) land exactly on an axis and
  // belong to no quadrant, so like the zero direction they fall back to ForwardRight.
  const Case cases[] = {{{0, 0, 1}, FacingDirection::BackwardRight}, {{-1, 0, 0}, FacingDirection::BackwardLeft},
                        {{0, 0, -1}, FacingDirection::ForwardLeft},  {{1, 0, 0}, FacingDirection::ForwardRight},
                        {{1, 0, 1}, FacingDirection::ForwardRight},  {{0, 0, 0}, FacingDirection::ForwardRight},
                        {{-1, 0, 1}, FacingDirection::ForwardRight}, {{-1, 0, 0.5f}, FacingDirection::BackwardLeft}};
  for (const Case& c : cases) {
    EXPECT_EQ(CharacterMoveController::GetFacingDirectionFromDirection(c.direction), c.facing)
        << c.direction.x << "," << c.direction.z;
  }
}

TEST_F(CharacterMoveTest, TheLocalStopDoesNothingWhileSittingOrInAnAction) {
  TestCharacter* me = Make<LocalCharacterControl>("me", {0, 0, 0});
  int stops = 0;
  me->AddEventOnStop([&stops] { ++stops; });
  me->Control()->MoveToPosition({5, 0, 0}, nullptr, Record(), std::nullopt, false);
  // Offsetting the model for a sit animation also puts the control in the Sit state, which is what
  // makes it refuse the stop below. The path itself is left running.
  me->Control()->SetModelOffsetPosition("sit_front", FacingDirection::ForwardLeft);
  ASSERT_EQ(me->Control()->GetAnimationState(), AnimationState::Sit);
  me->Control()->StopMoving(false);
  EXPECT_TRUE(me->Control()->IsMoveToPosition());
  EXPECT_EQ(stops, 0);
  EXPECT_TRUE(ends.empty());
  // The action state must refuse the stop just as sitting does.
  me->Control()->SetAnimationStateToActionState();
  me->Control()->StopMoving(false);
  EXPECT_TRUE(me->Control()->IsMoveToPosition());

  // Back in the default state the same call goes through, which shows that the pose alone held it
  // off. The one false is the only callback of the whole test.
  me->Control()->AnimationController().SetAnimationStateToDefault();
  me->Control()->StopMoving(false);
  EXPECT_FALSE(me->Control()->IsMoveToPosition());
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(ends, std::vector<bool>{false});
}

// A walk whose agent leaves the floor under it (a teleport onto a raised seat, the floor taken
// away) ends unfinished, once, and is no longer under way.
TEST_F(CharacterMoveTest, AWalkWhoseAgentLeavesTheFloorEndsUnfinished) {
  struct Case {
    const char* what;
    bool removeFloor;
  };
  const Case cases[] = {{"lifted off the floor", false}, {"the floor taken away", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestCharacter* bob = Make<OnlineCharacterControl>("bob", {0, 0, 0});
    ends.clear();
    bob->Control()->MoveToPosition({6, 0, 0}, nullptr, Record(), std::nullopt, false);
    Ticks(3);
    // The walk must still be running here, or the false below could come from a refusal instead of
    // the lost floor.
    ASSERT_TRUE(bob->Control()->IsMoveToPosition());
    if (c.removeFloor) {
      floor_.Remove();
    } else {
      // Three units above the floor, the agent has no floor under it although x and z are still
      // within its bounds.
      bob->Control()->SetCharacterPosition({1, 3, 0}, std::nullopt, FacingDirection::ForwardRight);
    }
    Ticks(3);
    EXPECT_EQ(ends, std::vector<bool>{false});
    EXPECT_FALSE(bob->Control()->IsMoveToPosition());
    // More ticks after the end would expose a callback repeated on every update.
    Ticks(3);
    EXPECT_EQ(ends, std::vector<bool>{false}) << "once";
    if (c.removeFloor) {
      // Puts the floor back so that a further case could follow and the fixture's destructor has a
      // floor to remove.
      floor_ = lv::engine::NavMesh::AddNavMeshData(lv::engine::NavMeshData::FromRects({lv::engine::Rect(-10, -10, 20, 20)}));
    }
    lv::engine::Object::DestroyImmediate(bob->gameObject());
  }
}

// A character set on a spot off the floor (a bed's raised side) gets down where it stood before and
// walks, or steps, from there; one that never stood on the floor is still refused.
TEST_F(CharacterMoveTest, ACharacterLiftedOffTheFloorWalksFromWhereItStood) {
  TestCharacter* me = Make<LocalCharacterControl>("me", {2, 0, 0});
  // Only the height takes this spot off the floor. The place to get down to is (2, 0, 0), where
  // the character stood before, not the point below the seat.
  me->Control()->SetCharacterPosition({2, 1.5f, 3}, std::nullopt, FacingDirection::ForwardRight);
  ASSERT_FALSE(me->Control()->characterMoveController.IsOnNavMesh()) << "the raised spot is off the floor";
  EXPECT_EQ(Where(me), Vector3(2, 1.5f, 3));
  me->Control()->MoveToPosition({-3, 0, 0}, nullptr, Record(), std::nullopt, false);
  ASSERT_TRUE(me->Control()->IsMoveToPosition());
  ASSERT_TRUE(TickUntil([me] { return !me->Control()->IsMoveToPosition(); }, 0.02, 1000));
  EXPECT_EQ(ends, std::vector<bool>{true});
  EXPECT_EQ(Where(me), Vector3(-3, 0, 0));

  // Raised twice (from one side to the other) it still gets down where it last stood.
  me->Control()->SetCharacterPosition({-3, 2, 0}, std::nullopt, FacingDirection::ForwardRight);
  // The second lift starts from a spot already off the floor, so it must not replace the
  // remembered place, (-3, 0, 0), where the path ended.
  me->Control()->SetCharacterPosition({-3, 2, 4}, std::nullopt, FacingDirection::ForwardRight);
  // One call both gets the character down and takes a step: x becomes -3 + 0.07 = -2.93 for a 0.02
  // s step, and z is 0, not 4.
  me->Control()->MoveToDirection({1, 0, 0}, FacingDirection::ForwardRight, "");
  EXPECT_NEAR(Where(me).x, -3 + 3.5f * lv::engine::Time::fixedDeltaTime(), 1e-4);
  EXPECT_NEAR(Where(me).y, 0, 1e-5);
  EXPECT_NEAR(Where(me).z, 0, 1e-5);
  // Needed before the next path, since a path is refused while the joystick walks.
  me->Control()->SetIsMoveToDirection(false);  // the joystick let go

  // Set back on the floor and lifted again, it gets down where it was lifted from this time.
  me->Control()->SetCharacterPosition({4, 0, 4}, std::nullopt, FacingDirection::ForwardRight);
  me->Control()->SetCharacterPosition({4, 2, 4}, std::nullopt, FacingDirection::ForwardRight);
  ends.clear();
  me->Control()->MoveToPosition({4, 0, 6}, nullptr, Record(), std::nullopt, false);
  ASSERT_TRUE(TickUntil([me] { return !me->Control()->IsMoveToPosition(); }, 0.02, 1000));
  EXPECT_EQ(ends, std::vector<bool>{true});
  EXPECT_EQ(Where(me), Vector3(4, 0, 6));
}

TEST_F(CharacterMoveTest, ALockedControlDropsRequestsWithoutCallingBack) {
  TestCharacter* me = Make<LocalCharacterControl>("me", {0, 0, 0});
  me->Control()->LockMove();
  me->Control()->MoveToPosition({3, 0, 0}, nullptr, Record(), std::nullopt, false);
  me->Control()->MoveToDirection({1, 0, 0}, FacingDirection::ForwardRight, "");
  // A locked control differs from a refusal: a refused path calls back with false, a dropped one
  // does not call back at all.
  EXPECT_TRUE(ends.empty());
  EXPECT_FALSE(me->Control()->IsMoveToPosition());
  EXPECT_EQ(Where(me), Vector3(0, 0, 0));
}

TEST_F(CharacterMoveTest, ATeleportKeepsTheFacingWithoutMoveDataAndTakesItWithThem) {
  TestCharacter* bob = Make<OnlineCharacterControl>("bob", {0, 0, 0});
  // Sets a known facing that differs from the one passed to both teleports, so a change can be
  // told from a value kept.
  bob->Animator()->Flip(FacingDirection::ForwardLeft);
  // Without move data the position is taken but the facing argument is ignored.
  bob->Control()->SetCharacterPosition({2, 0, 2}, std::nullopt, FacingDirection::BackwardLeft);
  EXPECT_EQ(Where(bob), Vector3(2, 0, 2));
  EXPECT_EQ(bob->Control()->CurrentFaceDirection(), FacingDirection::ForwardLeft);
  MoveAnimationData data{"walk_front", "walk_back", "costume_idle", "idle_back"};
  // With move data the facing is applied and the data replaces the control's own.
  bob->Control()->SetCharacterPosition({3, 0, 3}, data, FacingDirection::BackwardLeft);
  EXPECT_EQ(bob->Control()->CurrentFaceDirection(), FacingDirection::BackwardLeft);
  EXPECT_EQ(bob->Control()->GetMoveAnimationData(), data);
  // Left-facing views are not mirrored, so the scale is 1 and not -1.
  EXPECT_FLOAT_EQ(ScaleX(bob), 1);
}

}  // namespace
}  // namespace Lumaville::test
