// Another player's character replaying what its player's messages say, the messages handed to its
// control as the match layer hands them: movement records (walks, stops, teleports, sit poses, no
// position, off the floor, the club editor), actions, emotions, poses, work, visibility,
// minigames, and the messages it must not apply (the duels: rps_duel_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/client_town.hpp"
#include "games/arcade/duel/rps_duel.hpp"
#include "minigame/gathering_spot.hpp"
#include "social/club/club_room_editor_info.hpp"
#include "support/log_capture.hpp"
#include "app/hud/hud_doors.hpp"
#include "app/main_scene/main_scene_chat.hpp"
#include "town/town.hpp"
#include "town/world_doors.hpp"
#include "world/characters/character_fixture.hpp"
#include "world/characters/character_state_receiver.hpp"
#include "world/characters/local_character_control.hpp"
#include "world/characters/online_character_control.hpp"
#include "world/characters/unit_move_component.hpp"
#include "world/world_town.hpp"

namespace Lumaville::test {
namespace {

// The client's town handed for one test, as the composition root hands it.
struct ClientTownHanded {
  // Handing and taking back are tied to the object's scope, so the town is withdrawn even when a
  // failed ASSERT returns from the test early.
  ClientTownHanded() { HandClientTown(); }
  ~ClientTownHanded() { TakeBackClientTown(); }
};

// Puts bob at the origin with an online control and feeds him messages. A test sends through
// Receive or Move and then reads the outcome from where he stands, what his animator plays and
// what his control holds.
class OnlineReplayTest : public CharacterFixture {
 protected:
  // The four ids matter to the checks below: "idle_front" is the loop bob is expected to fall back
  // to after a one-shot, a Leave or a plain stop.
  OnlineReplayTest() {
    bob = Make<OnlineCharacterControl>("bob", {0, 0, 0});
    // What bob's first record brought.
    bob->Control()->SetMoveAnimationData({"walk_front", "walk_back", "idle_front", "idle_back"});
  }
  // Both objects are reached through Instance() and outlive the test. Without the reset, the
  // editor named by one test's record would still be set when another test expects nobody to be
  // editing.
  ~OnlineReplayTest() override {
    ClubRoomEditorInfo::Instance().ResetInfo();
    InvitationControl::Instance().ResetForTests();
  }

  // A message of bob's client about bob's character.
  void Receive(MatchOperationCode code, MatchData data, std::string target = "bob") {
    // The sender stays bob in every test, while the target can be changed to show that a message
    // about someone else is dropped. The two ticks afterwards let changes that wait for the next
    // pass, such as visibility, take effect before the caller checks them.
    MessageStateData message;
    message.SenderUserId = "bob";
    message.TargetToExecuteUserId = target;
    message.data = std::move(data);
    bob->Control()->ReceiveMatchStateMessage(code, message);
    Ticks(2);
  }
  // The record travels as JSON under Value1, so a Value1 already in extra is overwritten. Other
  // keys in extra, such as the editor pair in Value4, go along with the record.
  void Move(UnitMoveComponent record, MatchData extra = {}) {
    extra[OperationHashKey::Value1] = MatchValue::FromJson(record.ToJson());
    Receive(MatchOperationCode::UnitMove, std::move(extra));
  }
  // Gives a visible record with a position but no AnimationId and no animation state. A test that
  // wants a pose or a named idle at the end of the walk has to add those fields itself.
  static UnitMoveComponent Record(Vector3 at, UnitMoveType type, FacingDirection facing = FacingDirection::ForwardRight) {
    UnitMoveComponent record;
    record.PosX = at.x;
    record.PosY = at.y;
    record.PosZ = at.z;
    record.MoveType = type;
    record.FacingDirection = facing;
    record.IsVisible = true;
    record.MoveAnimationData = MoveAnimationData{"walk_front", "walk_back", "idle_front", "idle_back"};
    return record;
  }
  // Value1 is the animation's id. Value2 and Value3 are left out, which means a loop with no
  // second animation; tests add them where they need a facing or a one-shot.
  static MatchData Action(const char* state, const std::string& value1) {
    return {{OperationHashKey::State, MatchValue::Of(state)}, {OperationHashKey::Value1, MatchValue::Of(value1)}};
  }
  // Returns false if bob is still on his way when the 2000 ticks are used up, so callers that
  // depend on the arrival assert the result.
  bool Arrive() {
    return TickUntil([this] { return !bob->Control()->IsMoveToPosition(); }, 0.02, 2000);
  }

  // Points at the character that the fixture's Make returned; this class does not delete it.
  TestCharacter* bob = nullptr;
};

// Two steps are sent before the stop because the two kinds end differently: a step keeps the walk
// animation playing at its target, while a stop finishes the walk and takes over the animation and
// facing it names.
TEST_F(OnlineReplayTest, StepsWalkTowardTheReportedPositionsAndAStopEndsInIdleThere) {
  Move(Record({1, 0, 0}, UnitMoveType::MoveDirection, FacingDirection::ForwardRight));
  EXPECT_EQ(Playing(bob), "walk_front");
  Move(Record({2, 0, 0}, UnitMoveType::MoveDirection, FacingDirection::ForwardRight));
  // Waits for the position itself instead of using Arrive, because the next check is about the
  // walk still playing at the very moment the step's target is reached.
  ASSERT_TRUE(TickUntil([this] { return Where(bob) == Vector3(2, 0, 0); }, 0.02, 2000));
  EXPECT_EQ(Playing(bob), "walk_front") << "reaching a step's position does not end the walk";

  // The stop differs from the steps in position, facing and idle id, so each check after the
  // arrival can pass only if that part of the stop was applied.
  UnitMoveComponent stop = Record({3, 0, 1}, UnitMoveType::MovePosition, FacingDirection::BackwardLeft);
  stop.AnimationId = "idle_back";
  stop.HasAnimationState = true;
  Move(stop);
  ASSERT_TRUE(Arrive());
  EXPECT_EQ(Where(bob), Vector3(3, 0, 1));
  EXPECT_EQ(Playing(bob), "idle_back");
  EXPECT_EQ(bob->Animator()->GetFacingDirection(), FacingDirection::BackwardLeft);
  // The receiver remembers the stop's reported position, which here is the same point the
  // character ended on.
  EXPECT_EQ(bob->Control()->StateReceiver().LastSyncPosition(), Vector3(3, 0, 1));
}

TEST_F(OnlineReplayTest, ATeleportMovesAtOnceAndARecordWithoutPositionChangesNothing) {
  Move(Record({-4, 0, 4}, UnitMoveType::SetPositiom));
  EXPECT_EQ(Where(bob), Vector3(-4, 0, 4));
  // Three coordinates of -1 are what a fresh record holds, and they mean that it carries no
  // position. IsVisible is set to false so that the check on the active avatar can tell a skipped
  // record from one whose other fields were still applied.
  UnitMoveComponent none = Record({-1, -1, -1}, UnitMoveType::SetPositiom);
  none.IsVisible = false;
  Move(none);
  EXPECT_EQ(Where(bob), Vector3(-4, 0, 4));
  EXPECT_TRUE(bob->Animator()->gameObject()->activeSelf()) << "nothing of a record without position is applied";
  // Here Value1 is plain text that does not parse as a record. The message is dropped and bob
  // keeps the place the teleport gave him.
  Receive(MatchOperationCode::UnitMove, {{OperationHashKey::Value1, MatchValue::Of("{broken")}});
  EXPECT_EQ(Where(bob), Vector3(-4, 0, 4));
}

TEST_F(OnlineReplayTest, OffTheFloorARecordTeleportsAndAWalkIdIsNotReplayed) {
  // The teleport puts bob outside the walkable area. The assert guards the rest of the test, which
  // would prove nothing if this point were on the nav mesh.
  Move(Record({30, 0, 30}, UnitMoveType::SetPositiom));
  ASSERT_FALSE(bob->Control()->characterMoveController.IsOnNavMesh());
  // On the floor a step like this would start a walk. Off it, bob goes from x 30 to 31 directly,
  // and the walk id is left unplayed because no walk takes place that would end it.
  UnitMoveComponent step = Record({31, 0, 30}, UnitMoveType::MoveDirection, FacingDirection::ForwardLeft);
  step.AnimationId = "walk_front";
  Move(step);
  EXPECT_EQ(Where(bob), Vector3(31, 0, 30));
  EXPECT_EQ(Playing(bob), "idle_front");
}

// The sit is held back until the walk is over. Played at once, it would show bob sliding to his
// seat in a sitting pose.
TEST_F(OnlineReplayTest, AStopNamingASitWalksThereThenSitsWithTheFacingsOffset) {
  UnitMoveComponent stop = Record({2, 0, -2}, UnitMoveType::MovePosition, FacingDirection::ForwardLeft);
  stop.AnimationId = "sit_front";
  stop.HasAnimationState = true;
  // The state travels beside the id: it makes the arrival a sit, with its offset and the control's
  // Sit state, and not just another loop.
  stop.State = CharacterAnimationState::Sit;
  Move(stop);
  // Receive has run two ticks, too few for the walk of about 2.8 units, so bob must still be under
  // way here.
  EXPECT_NE(Playing(bob), "sit_front") << "not before it has arrived";
  ASSERT_TRUE(Arrive());
  Ticks(2);
  EXPECT_EQ(Playing(bob), "sit_front");
  // The offset moves the avatar inside its character and leaves the character's own position
  // alone. This value belongs to the stop's ForwardLeft facing.
  EXPECT_EQ(bob->Animator()->GetLocalPosition(), Vector3(0, -0.75f, -0.4f));
  EXPECT_EQ(bob->Control()->GetAnimationState(), AnimationState::Sit);
}

TEST_F(OnlineReplayTest, ARecordNamesOnlyItsOwnPlayerAsTheClubRoomsEditor) {
  const ClientTownHanded handed;  // the editor is the club's, reached through the world's doors
  // Value4 is a pair: Item1 says whether the player is editing, Item2 names the player. The name
  // is compared with the record's owner, so a pair naming cid is ignored although it arrives in a
  // valid record from bob.
  MatchData mallory{{OperationHashKey::Value4, MatchValue::FromJson(R"({"Item1":true,"Item2":"cid"})")}};
  Move(Record({1, 0, 1}, UnitMoveType::SetPositiom), mallory);
  EXPECT_FALSE(ClubRoomEditorInfo::Instance().IsEditing()) << "bob's record cannot make cid the editor";
  // The same record with bob's own id is accepted, which shows that the first one failed on the
  // name and not on its form.
  MatchData own{{OperationHashKey::Value4, MatchValue::FromJson(R"({"Item1":true,"Item2":"bob"})")}};
  Move(Record({1, 0, 1}, UnitMoveType::SetPositiom), own);
  EXPECT_TRUE(ClubRoomEditorInfo::Instance().IsEditing());
  EXPECT_EQ(ClubRoomEditorInfo::Instance().UserId(), "bob");
}

TEST_F(OnlineReplayTest, AMessageAboutAnotherCharacterOrLockedMovementIsNotApplied) {
  // The record would teleport bob to (4, 0, 4) if it were applied. The target "cid" is what stops
  // it, since the sender is still bob.
  Receive(MatchOperationCode::UnitMove, {{OperationHashKey::Value1, MatchValue::FromJson(Record({4, 0, 4}, UnitMoveType::SetPositiom).ToJson())}},
          "cid");
  EXPECT_EQ(Where(bob), Vector3(0, 0, 0));
  // The cast is needed because the lock belongs to the online control, not to the type Control()
  // returns. The record that follows is addressed to bob, so the lock alone keeps him at the
  // origin.
  static_cast<OnlineCharacterControl*>(bob->Control())->IsLockPosition = true;
  Move(Record({4, 0, 4}, UnitMoveType::SetPositiom));
  EXPECT_EQ(Where(bob), Vector3(0, 0, 0));
}

TEST_F(OnlineReplayTest, AOneShotActionReturnsToIdleAndALoopKeepsPlaying) {
  MatchData once = Action("Action", "wave");
  // Value3 set to true asks for a single play; the same action without it loops, as the second
  // half of the test shows.
  once[OperationHashKey::Value3] = MatchValue::Of(true);
  Receive(MatchOperationCode::ActionEmotion, once);
  EXPECT_EQ(Playing(bob), "wave");
  EXPECT_EQ(bob->Control()->GetAnimationState(), AnimationState::Action);
  // 80 ticks of 0.02 add up to 1.6, enough for one "wave" to finish. The loop below gets the same
  // time, so the two results can be compared directly.
  Ticks(80, 0.02);
  EXPECT_EQ(Playing(bob), "idle_front") << "the one-shot ended in idle";

  Receive(MatchOperationCode::ActionEmotion, Action("Action", "wave"));
  Ticks(80, 0.02);
  EXPECT_EQ(Playing(bob), "wave") << "without Value3 the action loops";

  // Bob is turned to a backward facing first, so that the id in Value2 is chosen over the front id
  // in Value1. Left facing forward, he would not put the choice to the test.
  bob->Animator()->Flip(FacingDirection::BackwardLeft);
  MatchData facing = Action("Action", "dance_front");
  facing[OperationHashKey::Value2] = MatchValue::Of("dance_back");
  Receive(MatchOperationCode::ActionEmotion, facing);
  EXPECT_EQ(Playing(bob), "dance_back") << "a facing-dependent loop follows the current half";
}

TEST_F(OnlineReplayTest, PosesTakeTheFacingByNameOrNumberAndRefuseAnythingElse) {
  struct Case {
    const char* state;
    MatchValue facing;
    bool posed;
  };
  // The first two rows give the facing as a name and as a number. The third has a known pose with
  // an unknown facing, the fourth a known facing with a state that is not a pose.
  const Case cases[] = {{"Sleep", MatchValue::Of("ForwardRight"), true},
                        {"Treadmill", MatchValue::Of(1), true},
                        {"Sit", MatchValue::Of("Upward"), false},
                        {"Dance", MatchValue::Of("ForwardLeft"), false}};
  for (const Case& c : cases) {
    // Puts bob back to idle before each row. Otherwise the "sleep_front" of the Treadmill row
    // would still be playing in the Sit row and a refusal would look like a pose.
    bob->Animator()->PlayLoopAnimation("idle_front", true, eAnimationOffsetTarget::Skipped, true, false);
    MatchData data = Action(c.state, "sleep_front");
    data[OperationHashKey::Value2] = c.facing;
    Receive(MatchOperationCode::ActionEmotion, data);
    Ticks(2);
    // Comparing the two booleans checks both outcomes: the pose must play in the accepted rows and
    // must not play in the refused ones.
    EXPECT_EQ(Playing(bob) == "sleep_front", c.posed) << c.state;
  }
  // Relies on the last row being a refused one, which leaves the idle from the reset playing. With
  // an accepted row at the end of the table this check would fail.
  Receive(MatchOperationCode::ActionEmotion, {{OperationHashKey::State, MatchValue::Of("Action")}});
  EXPECT_EQ(Playing(bob), "idle_front") << "an action without Value1 is ignored";
}

TEST_F(OnlineReplayTest, WorkStartsFacingForwardLeftAndItsEndLoopsTheIdleSent) {
  WorkAnimationData work;
  work.workAnimationId = "work_cook";
  work.action = "work";
  // The key decides the direction: a work record in Value1 starts the work, and an idle id in
  // Value2 ends it.
  Receive(MatchOperationCode::Work, {{OperationHashKey::Value1, MatchValue::FromJson(WorkAnimationJson(work))}});
  ASSERT_TRUE(bob->Animator()->GetCurrentWorkAnimation().has_value());
  EXPECT_EQ(bob->Animator()->GetCurrentWorkAnimation()->workAnimationId, "work_cook");
  EXPECT_EQ(bob->Animator()->GetFacingDirection(), FacingDirection::ForwardLeft);
  EXPECT_EQ(bob->Control()->GetAnimationState(), AnimationState::Action);

  // The idle sent differs from bob's own "idle_front", so the check shows that the message's id is
  // played. The work must be cleared too, and the control's state has to return from Action to
  // Default.
  Receive(MatchOperationCode::Work, {{OperationHashKey::Value2, MatchValue::Of("costume_idle")}});
  EXPECT_FALSE(bob->Animator()->GetCurrentWorkAnimation().has_value());
  EXPECT_EQ(Playing(bob), "costume_idle");
  EXPECT_EQ(bob->Control()->GetAnimationState(), AnimationState::Default);
}

TEST_F(OnlineReplayTest, VisibilityComesOnTheNextPassAndNeedsItsFlag) {
  Receive(MatchOperationCode::Invisible, {{OperationHashKey::IsVisible, MatchValue::Of(false)}});
  EXPECT_FALSE(bob->Animator()->gameObject()->activeSelf());
  // A message without IsVisible is no order to show the character. Bob was hidden by the message
  // before, so reading a missing flag as true would bring him back here.
  Receive(MatchOperationCode::Invisible, {});
  EXPECT_FALSE(bob->Animator()->gameObject()->activeSelf());
}

TEST_F(OnlineReplayTest, ARewardCountsAsGoodForTrueOrZeroOnly) {
  struct Case {
    MatchValue value;
    const char* played;
  };
  // The rule depends on the value's type: the number 0 is good while 1 is not, true is good, and a
  // text is bad whatever it says.
  const Case cases[] = {{MatchValue::Of(0), "happy"}, {MatchValue::Of(1), "sad"}, {MatchValue::Of(true), "happy"},
                        {MatchValue::Of("lucky"), "sad"}};
  lv::engine::GameObject* spotObject = lv::engine::GameObject::Create("Pond");
  auto* spot = spotObject->AddComponent<GatheringSpot>();
  // Messages name a spot by its id, so it must be registered before the first one arrives. With an
  // unknown id the character would be left alone and no reward shown.
  InteractableObjectByCondition::Register("pond_01", spot);
  for (const Case& c : cases) {
    MatchData data{{OperationHashKey::WorldObjectId, MatchValue::Of("pond_01")},
                   {OperationHashKey::State, MatchValue::Of(static_cast<int>(GatheringState::Reward))},
                   {OperationHashKey::Value1, c.value},
                   {OperationHashKey::Reward, MatchValue::Of("fsh00001__")}};
    Receive(MatchOperationCode::Fishing, data);
    EXPECT_EQ(Playing(bob), c.played) << c.value.Json();
  }
  // One reward for each row of the table, the "sad" ones included: the result changes the
  // animation but not whether the reward is shown. The count has to follow the table when rows are
  // added.
  EXPECT_EQ(spot->ShownRewards().size(), 4u);
  EXPECT_EQ(bob->Control()->CurrentTarget(), spot);
}

TEST_F(OnlineReplayTest, MinigameStatesOfUnknownSpotsLeaveTheCharacterAlone) {
  lv::engine::GameObject* plain = lv::engine::GameObject::Create("Bench");
  auto* dummy = plain->AddComponent<TestCharacter>();
  static_cast<void>(dummy);
  bob->Animator()->PlayLoopAnimation("idle_front", true, eAnimationOffsetTarget::Skipped, true, false);
  // This test registers neither id, so the lookup finds no spot. The message must then leave both
  // the idle loop and the empty target as they were.
  for (const char* id : {"nowhere", "bench_01"}) {
    MatchData data{{OperationHashKey::WorldObjectId, MatchValue::Of(id)},
                   {OperationHashKey::State, MatchValue::Of(static_cast<int>(GatheringState::Waiting))}};
    Receive(MatchOperationCode::Fishing, data);
    EXPECT_EQ(Playing(bob), "idle_front") << id;
    EXPECT_EQ(bob->Control()->CurrentTarget(), nullptr) << id;
  }
}

TEST_F(OnlineReplayTest, WaitingAtASpotPlaysItsAnimationTurnedAndLeavingClearsItsObjects) {
  lv::engine::GameObject* spotObject = lv::engine::GameObject::Create("Pond");
  auto* spot = spotObject->AddComponent<GatheringSpot>();
  InteractableObjectByCondition::Register("pond_01", spot);
  // The state comes as the text "1" here and as a number elsewhere; both forms are read. In this
  // state Value1 holds the facing, whereas in a Reward it holds the result.
  MatchData waiting{{OperationHashKey::WorldObjectId, MatchValue::Of("pond_01")},
                    {OperationHashKey::State, MatchValue::Of("1")},
                    {OperationHashKey::Value1, MatchValue::Of(static_cast<int>(FacingDirection::BackwardRight))}};
  Receive(MatchOperationCode::Fishing, waiting);
  EXPECT_EQ(Playing(bob), "fishing");
  EXPECT_EQ(bob->Animator()->GetFacingDirection(), FacingDirection::BackwardRight);
  EXPECT_TRUE(spot->spotAnimationAndReward.HasObjectsOf("bob"));

  // Leaving undoes both effects of the waiting: the character goes back to idle, and the objects
  // the spot keeps under bob's id are removed.
  MatchData leave{{OperationHashKey::WorldObjectId, MatchValue::Of("pond_01")},
                  {OperationHashKey::State, MatchValue::Of(static_cast<int>(GatheringState::Leave))}};
  Receive(MatchOperationCode::Fishing, leave);
  EXPECT_EQ(Playing(bob), "idle_front");
  EXPECT_FALSE(spot->spotAnimationAndReward.HasObjectsOf("bob"));

  // Mining's code is outside the protocol's minigame set, but its spots' states still show.
  Receive(MatchOperationCode::Mining, waiting);
  // The spot is the same one that played "fishing" above, so the animation follows the message's
  // code and not the spot.
  EXPECT_EQ(Playing(bob), "mining");
  EXPECT_TRUE(spot->spotAnimationAndReward.HasObjectsOf("bob"));
}

// The player's client tells the spot's state while the walk to it still replays here, and sends
// stops while it plays there: each replayed stop keeps the spot's animation until the Leave.
TEST_F(OnlineReplayTest, AStopReplayedAtASpotKeepsItsAnimationUntilTheLeave) {
  lv::engine::GameObject* spotObject = lv::engine::GameObject::Create("Vein");
  auto* spot = spotObject->AddComponent<GatheringSpot>();
  InteractableObjectByCondition::Register("vein_01", spot);
  const MatchData waiting{{OperationHashKey::WorldObjectId, MatchValue::Of("vein_01")},
                          {OperationHashKey::State, MatchValue::Of(static_cast<int>(GatheringState::Waiting))}};
  Move(Record({2, 0, 0}, UnitMoveType::MovePosition));
  // Makes sure the walk is still going, so that the next message really arrives in the middle of
  // it. A shorter distance could let bob arrive first and hide the case.
  ASSERT_TRUE(bob->Control()->IsMoveToPosition());
  Receive(MatchOperationCode::Mining, waiting);
  EXPECT_EQ(Playing(bob), "walk_front") << "the walk goes on";
  ASSERT_TRUE(Arrive());
  EXPECT_EQ(Playing(bob), "mining") << "the walk's end plays the spot's animation";

  // This stop names no animation and asks for the place bob already stands on. Handled as a plain
  // stop it would end in "idle_front", so "mining" shows that the spot still holds him.
  Move(Record({2, 0, 0}, UnitMoveType::MovePosition));
  Arrive();
  Ticks(2);
  EXPECT_EQ(Playing(bob), "mining") << "a stop sent at the spot";
  // The same state sent again is harmless: the animation goes on.
  Receive(MatchOperationCode::Mining, waiting);
  EXPECT_EQ(Playing(bob), "mining");

  Receive(MatchOperationCode::Mining, {{OperationHashKey::WorldObjectId, MatchValue::Of("vein_01")},
                                       {OperationHashKey::State, MatchValue::Of(static_cast<int>(GatheringState::Leave))}});
  EXPECT_EQ(Playing(bob), "idle_front");
  // The same kind of record as the stop at the spot, now ending in idle, which shows that the
  // Leave released the hold.
  Move(Record({3, 0, 0}, UnitMoveType::MovePosition));
  ASSERT_TRUE(Arrive());
  EXPECT_EQ(Playing(bob), "idle_front") << "after the Leave a stop is a plain stop";
}

TEST_F(OnlineReplayTest, CodesOfFeaturesWithoutAHandlerAreLoggedAndDropped) {
  lv::test::LogCapture log;
  // This code is 28 in the log. The 31 checked further down is MarryRegis, which has nobody to
  // take it in this test.
  Receive(MatchOperationCode::RejectRequest, {});
  Receive(MatchOperationCode::MarryRegis, {{OperationHashKey::Value1, MatchValue::Of("cid")}});
  EXPECT_TRUE(log.Contains("match message 28 of bob has no handler"));
  Receive(MatchOperationCode::FurnitureInteract, {{OperationHashKey::Value1, MatchValue::Of("no-such-piece")}});
  EXPECT_FALSE(log.Contains("match message 10")) << "the room's receiver takes it: a piece not in the room drops it";
  EXPECT_TRUE(log.Contains("match message 31 of bob has no handler"));
  // The missing Value1 is noticed before a handler is looked for, so nothing is logged. MarryRegis
  // above carries one and therefore gets as far as the log line.
  Receive(MatchOperationCode::Divorce, {});
  EXPECT_FALSE(log.Contains("match message 32")) << "a divorce without Value1 is ignored";
}

// The marriage's and the room's part of another player's messages, carried out through the world's
// doors.
class RecordingWorldDoors final : public WorldDoors {
 public:
  void PlayRoomRadio(const std::string&) override {}
  void ConfirmRadioStation(const std::string&, int) override {}
  bool IsEditingRoom() const override { return false; }
  void ReceiveRoomMessage(MatchOperationCode code, const std::map<OperationHashKey, MatchValue>&,
                          const std::string& targetUserId) override {
    // Notes the code as a number and the target's id, so the expected list can tell the two room
    // messages apart.
    calls.push_back("room " + std::to_string(static_cast<int>(code)) + " " + targetUserId);
  }
  void SelectCharacter(const std::string&, const std::string&, const Metadata&) override {}
  // Marriage and divorce share this door and differ in the flag. The result tells the caller
  // whether anyone took the change; on false the control logs the message as having no handler.
  bool ChangeCoupleLine(const std::string& userId, bool divorced) override {
    calls.push_back((divorced ? "divorce " : "line ") + userId);
    return couplesRun;
  }
  void ReceiveWeddingCeremony(const MessageStateData& message) override {
    calls.push_back("wedding " + message.SenderUserId.value_or(""));
  }
  void ReceiveCoupleActivity(const MessageStateData& message) override {
    calls.push_back("activity " + message.SenderUserId.value_or(""));
  }
  // No message in the test should lead to this door or the next two. They are recorded all the
  // same, because an unexpected call would then break the comparison of the whole list.
  void NpcDialogOpened(const std::string& npcId) override { calls.push_back("npc " + npcId); }
  void ReleaseMaritalHouseEditor(const std::string& userId) override { calls.push_back("release " + userId); }
  void SendEditingMaritalHouse() override { calls.push_back("editing"); }
  void ApplySkillLooks(Character&) override {}
  void RefreshOwnPersonality(const PersonalityData&) override {}
  void RegisterPersonality(const std::string&, const PersonalityData*) override {}
  ExternalCharacterModule* ExternalGameCharacters() override { return nullptr; }
  void PrepareExternalGameForLeave() override {}
  void ClearVuduvadidoRound() override {}
  void VisitClub(const std::string&, std::shared_ptr<const ClubMetadata>) override {}
  void ReleaseClubEditor(const std::string&) override {}
  void SendEditingClub() override {}
  void HoldClubEditor(const std::string&) override {}
  DialogQuests* Quests() override { return nullptr; }
  void CheckZoneGuide(const std::string&) override {}
  void ReachWarpPointInGuide(const std::string&) override {}

  // Kept in order of arrival, so the test checks the sequence as well as the calls.
  std::vector<std::string> calls;
  bool couplesRun = true;
};

TEST_F(OnlineReplayTest, ACouplesMessagesReachTheMarriageThroughTheWorldsDoors) {
  HudDoors hud;
  MainSceneChat chat;
  Town town(hud, chat);
  RecordingWorldDoors doors;
  town.SetDoor<WorldDoors>(&doors);
  // The world now points at objects local to this test, so it must be cleared at the end before
  // they go out of scope. Keep to EXPECT in between: a failed ASSERT would return before the
  // clearing call.
  WorldTown::Hand(&town);
  lv::test::LogCapture log;

  // The doors receive different ids: the couple's line gets cid from Value1, the wedding and the
  // activity get the whole message with bob as sender, and the room gets the target, which is bob
  // by default.
  Receive(MatchOperationCode::MarryRegis, {{OperationHashKey::Value1, MatchValue::Of("cid")}});
  Receive(MatchOperationCode::Divorce, {{OperationHashKey::Value1, MatchValue::Of("cid")}});
  Receive(MatchOperationCode::WeddingCeremony, {});
  Receive(MatchOperationCode::CoupleActivity, {});
  Receive(MatchOperationCode::FurnitureInteract, {});
  Receive(MatchOperationCode::EditRoom, {});
  EXPECT_EQ(doors.calls, (std::vector<std::string>{"line cid", "divorce cid", "wedding bob", "activity bob",
                                                   "room 10 bob", "room 12 bob"}));
  EXPECT_FALSE(log.Contains("match message 31 of bob has no handler"));

  // The door is still called but now answers false, and the message that passed without a log line
  // above is reported as unhandled.
  doors.couplesRun = false;
  Receive(MatchOperationCode::MarryRegis, {{OperationHashKey::Value1, MatchValue::Of("cid")}});
  EXPECT_TRUE(log.Contains("match message 31 of bob has no handler")) << "no couple lines run: dropped";
  WorldTown::Hand(nullptr);
}

}  // namespace
}  // namespace Lumaville::test
