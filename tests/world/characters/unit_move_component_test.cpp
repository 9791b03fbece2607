// The movement record: its wire form (keys in order, enums as numbers, null texts), the record
// that carries no position, and what a stop, a direction and another record carry of the sender.
#include <gtest/gtest.h>

#include "core/main_game_message.hpp"
#include "world/characters/character_fixture.hpp"
#include "world/characters/local_character_control.hpp"
#include "world/characters/unit_move_component.hpp"

namespace Lumaville::test {
namespace {

// The whole text is compared because it is what other clients read: a renamed key, a changed order
// or an enum written as a name would fail here.
TEST(UnitMoveComponentTest, AFreshRecordIsWrittenWithEveryKeyInOrderAndCarriesNoPosition) {
  const UnitMoveComponent record;
  EXPECT_EQ(record.ToJson(),
            R"({"posX":-1.0,"posY":-1.0,"posZ":-1.0,"animationData":null,"moveType":0,"isVisible":false,)"
            R"("facingDirection":0,"workId":null,"animationId":null,"state":0,"hasAnimationState":false})");
  // Starts from a value that is not the default to show that a failed call still writes to its
  // argument: (5, 5, 5) is replaced. Callers must check the result instead of counting on their
  // old position being kept.
  Vector3 position{5, 5, 5};
  EXPECT_FALSE(record.TryGetPosition(position));
  EXPECT_EQ(position, Vector3());
}

TEST(UnitMoveComponentTest, ARecordReadsBackAndTextThatIsNoRecordIsRefused) {
  // WorkId stays unset, so the round trip also covers a text written as null. The position mixes a
  // fraction, a zero and a negative number, none of which may be taken for a missing position.
  UnitMoveComponent record;
  record.PosX = 1.5f;
  record.PosY = 0;
  record.PosZ = -2;
  record.MoveAnimationData = MoveAnimationData{"walk_front", "walk_back", "idle_front", "idle_back"};
  record.MoveType = UnitMoveType::SetPositiom;
  record.FacingDirection = FacingDirection::BackwardLeft;
  record.AnimationId = "sit_front";
  record.State = CharacterAnimationState::Sit;
  record.HasAnimationState = true;
  const std::string json = record.ToJson();
  // The keys on the wire differ from the names of the fields, so the nested part is checked as
  // text; reading it back alone would not notice a changed key.
  EXPECT_NE(json.find(R"("animationData":{"moveForward":"walk_front","moveBackward":"walk_back","idleFront":"idle_front","idleBack":"idle_back"})"),
            std::string::npos);
  EXPECT_EQ(UnitMoveComponent::FromJson(json), record);
  Vector3 position;
  EXPECT_TRUE(record.TryGetPosition(position));
  EXPECT_EQ(position, Vector3(1.5f, 0, -2));
  // Covers empty text, JSON that is not an object, a key with the wrong type, and text that is not
  // JSON. Each gives an empty optional, not a half-filled record.
  for (const char* bad : {"", "[1,2]", "{\"posX\":\"left\"}", "not json"}) {
    EXPECT_FALSE(UnitMoveComponent::FromJson(bad).has_value()) << bad;
  }
}

class UnitMoveRecordTest : public CharacterFixture {
 protected:
  // The current message is shared state, and one test sets it to Working. Left that way, it could
  // make later records name a work in place of an animation.
  ~UnitMoveRecordTest() override { MainGameMessageState::SetCurrentMessage(MainGameMessage::Unknown); }
};

TEST_F(UnitMoveRecordTest, WhatEachKindOfRecordCarriesOfTheSender) {
  TestCharacter* me = Make<LocalCharacterControl>("me", {1, 0, 2});
  // The looping "wave" and the Action state give the sender something to carry, so the records
  // below differ by what they leave out.
  me->Animator()->PlayLoopAnimation("wave", true, eAnimationOffsetTarget::Skipped, true, true);
  me->Animator()->SetCharacterAnimationState(CharacterAnimationState::Action);
  const Vector3 at{1, 0, 2};

  // The true marks a stop. It takes along the playing animation, its state and the facing passed
  // in, so that the receiver can end the walk in the same pose.
  const UnitMoveComponent stop =
      UnitMoveComponent::GetUnitMoveComponent(at, *me, FacingDirection::BackwardLeft, true, UnitMoveType::MovePosition);
  EXPECT_EQ(stop.FacingDirection, FacingDirection::BackwardLeft);
  EXPECT_EQ(stop.AnimationId, "wave");
  EXPECT_TRUE(stop.HasAnimationState);
  EXPECT_EQ(stop.State, CharacterAnimationState::Action);
  EXPECT_FALSE(stop.WorkId.has_value());
  EXPECT_EQ(stop.MoveAnimationData, me->Control()->GetMoveAnimationData());
  EXPECT_TRUE(stop.IsVisible);

  // A step keeps the facing, since the receiver's walk animation depends on it, but leaves out the
  // animation although "wave" is still playing.
  const UnitMoveComponent step =
      UnitMoveComponent::GetUnitMoveComponent(at, *me, FacingDirection::BackwardLeft, false, UnitMoveType::MoveDirection);
  EXPECT_EQ(step.FacingDirection, FacingDirection::BackwardLeft);
  EXPECT_FALSE(step.AnimationId.has_value());
  EXPECT_FALSE(step.HasAnimationState);

  // The same type as the stop but with false: a walk to a target. The BackwardLeft passed in is
  // not taken over, and the record reads ForwardRight.
  const UnitMoveComponent target =
      UnitMoveComponent::GetUnitMoveComponent(at, *me, FacingDirection::BackwardLeft, false, UnitMoveType::MovePosition);
  EXPECT_EQ(target.FacingDirection, FacingDirection::ForwardRight) << "only stops and steps carry the facing";
  EXPECT_FALSE(target.AnimationId.has_value());

  WorkAnimationData work;
  work.workAnimationId = "work_cook";
  work.action = "work";
  Avatar(me).PlayWorkAnimation(work, false, eAnimationOffsetTarget::WorkingInWorld);
  // The work animation is playing and the current message is Working before the record is built.
  // The work's id then takes the place of the animation id, so a receiver never gets both.
  MainGameMessageState::SetCurrentMessage(MainGameMessage::Working);
  const UnitMoveComponent working =
      UnitMoveComponent::GetUnitMoveComponent(at, *me, FacingDirection::ForwardLeft, true, UnitMoveType::MovePosition);
  EXPECT_EQ(working.WorkId, "work_cook");
  EXPECT_FALSE(working.AnimationId.has_value());
  EXPECT_FALSE(working.HasAnimationState);
  EXPECT_TRUE(working.IsWorking());
}

TEST_F(UnitMoveRecordTest, AStopWithNothingPlayingNamesTheIdleFrontId) {
  TestCharacter* me = Make<LocalCharacterControl>("me");
  // With no animation playing there is no id to send, so the stop falls back on the idle front id
  // of the move data.
  Avatar(me).SetEmptyAnimation();
  MoveAnimationData data = me->Control()->GetMoveAnimationData();
  // The id differs from the usual idle to show that it is read from the sender's own data. The
  // change is made on a local copy and has to be set back to count.
  data.IdleFrontAnimationId = "costume_idle";
  me->Control()->SetMoveAnimationData(data);
  const UnitMoveComponent stop =
      UnitMoveComponent::GetUnitMoveComponent({}, *me, FacingDirection::ForwardLeft, true, UnitMoveType::MovePosition);
  EXPECT_EQ(stop.AnimationId, "costume_idle");
}

}  // namespace
}  // namespace Lumaville::test
