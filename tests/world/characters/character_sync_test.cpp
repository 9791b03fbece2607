// Character synchronisation between clients of one segment match of the embedded world: the local
// player's client (the client's own road and socket) publishes its character's movement and actions;
// the other players' clients (sockets of their own, each with its own message routing and an
// online character of the local player) replay them. Joystick cadence and record contents, stops,
// teleports, path walks accepted and refused, the standing state a newcomer gets, and the replays
// of walking, poses, actions, emotions and work.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "app/client_town.hpp"
#include "world/match/match_fixture.hpp"
#include "core/segment_type.hpp"
#include "room/room_manager.hpp"
#include "social/club/club_manager.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/scene_manager.hpp"
#include "net/realtime/match_message_receiver.hpp"
#include "server/match_requests.hpp"
#include "world/characters/character_fixture.hpp"
#include "world/characters/local_character_control.hpp"
#include "world/characters/main_character_control.hpp"
#include "world/characters/online_character_control.hpp"
#include "world/characters/unit_move_component.hpp"

namespace Lumaville::test {
namespace {

namespace gs = lv::services::gameserver;

// Another player's client: what reached its socket, its routing, and its character of the local
// player.
struct PeerClient {
  std::string id;
  std::shared_ptr<gs::ISocket> socket;
  // Empty until the join is done; the receiver's match test compares against it, so no match
  // counts as current before that.
  std::string currentMatch;
  // Everything that reached the socket, including messages addressed to someone else, because it
  // is filled before the routing decides.
  std::vector<MatchMessageData> received;
  std::unique_ptr<MatchMessageReceiver> receiver;
  // The handlers hold a raw pointer to this object, so they have to be dropped before it is
  // destroyed.
  std::vector<lv::ScopedConnection> subscriptions;
  // Not owned; set once the peer has joined.
  TestCharacter* localPlayerThere = nullptr;

  // The movement records that reached it, in order.
  std::vector<std::pair<MessageStateData, UnitMoveComponent>> Records() const {
    // Parses the whole log again on each call and returns a copy, so a caller can poll it while
    // messages are still arriving.
    std::vector<std::pair<MessageStateData, UnitMoveComponent>> out;
    for (const MatchMessageData& m : received) {
      if (m.Opcode != static_cast<std::int64_t>(MatchOperationCode::UnitMove)) continue;
      MessageStateData body = MessageStateData::Parse(m.Data);
      std::optional<UnitMoveComponent> record = UnitMoveComponent::FromJson(body.data.at(OperationHashKey::Value1).Json());
      // A message whose movement data cannot be read is left out, so the counts used by the tests
      // are counts of readable records.
      if (record) out.emplace_back(std::move(body), *record);
    }
    return out;
  }
  // The same filter for any operation code, with the values left unparsed for the caller.
  std::vector<MessageStateData> Bodies(MatchOperationCode code) const {
    std::vector<MessageStateData> out;
    for (const MatchMessageData& m : received) {
      if (m.Opcode == static_cast<std::int64_t>(code)) out.push_back(MessageStateData::Parse(m.Data));
    }
    return out;
  }
};

// Runs all clients of one match in a single process. The local control publishes through the
// client's own socket, the server passes the message to each peer's socket, and the peer logs it
// and routes it to its online copy of the local player. Tests then compare the log, which shows
// what was sent, with the copy, which shows what was replayed. StartMatch has to run first, as it
// creates the match, the local character and the peers.
class CharacterSyncTest : public lv::test::MatchFixture {
 protected:
  CharacterSyncTest() {
    scenes.emplace(loop_);
    SetTestAnimationTable();
    floor = lv::engine::NavMesh::AddNavMeshData(lv::engine::NavMeshData::FromRects({lv::engine::Rect(-10, -10, 20, 20)}));
  }
  void TearDown() override {
    // Subscriptions go first because their handlers point into the peers destroyed next. The base
    // fixture, which owns the loop the scene manager was built on, is torn down last.
    for (auto& peer : peers) peer->subscriptions.clear();
    peers.clear();
    floor.Remove();
    MainCharacterControl::ResetForTests();
    DefaultAnimation::ResetForTests();
    scenes.reset();
    MatchFixture::TearDown();
  }

  // The local player in a segment match with `count` other players.
  void StartMatch(int count) {
    ConnectSocket();
    ASSERT_TRUE(Await(NetworkService::nakamaService().LoadAccoutAsync())) << "the sender names the signed-in account";
    // The peers join this same match by its id, so it has to exist before any of them is added.
    matchId = server.CreateAuthoritativeMatch(Server::kSegmentMatchHandler, R"({"segment":1})");
    ASSERT_TRUE(Await(NetworkService::JoinMatchAsync(matchId)));
    ASSERT_EQ(Match::JoinedMatch::Data.MatchId(), matchId);
    // Built under the signed-in user's id, which makes it the local player's character and so the
    // one the main character control finds.
    me = BuildTestCharacter<LocalCharacterControl>(session.UserId, {0, 0, 0});
    OutOfTheCrowd(me);
    // Names are distinct for up to three players: bob, cid and dee.
    for (int i = 0; i < count; ++i) AddPeer(i == 0 ? "bob" : i == 1 ? "cid" : "dee");
    Settle();
  }

  // Adds another client to the running match and returns it. The reference stays valid when more
  // peers are added, since the vector moves owning pointers and not the clients themselves.
  PeerClient& AddPeer(const std::string& name) {
    auto peer = std::make_unique<PeerClient>();
    OtherPlayer& player = AddOtherPlayer(name);
    peer->id = player.session.UserId;
    peer->socket = player.socket;
    // Taken for the handlers before the owning pointer is moved into the vector; the object's
    // address does not change with that move.
    PeerClient* self = peer.get();
    const std::string id = peer->id;
    // The receiver is given this peer's own id and match test, so it judges messages as that
    // client would and not as the local player.
    peer->receiver = std::make_unique<MatchMessageReceiver>(
        MatchContext{[id] { return id; }, [self](const std::string& m) { return m == self->currentMatch; }});
    // Subscribed before the join so that nothing arriving during it is lost from the log.
    peer->subscriptions.emplace_back(peer->socket->ReceivedMatchState().Add([self](const gs::IMatchState& e) {
      const MatchMessageData message = NetworkService::ToMatchMessageData(e);
      // Logged before routing, which lets a test see a message that reached the socket but was not
      // applied.
      self->received.push_back(message);
      self->receiver->ReceiveMatchStateMessage(message);
    }));
    Await(peer->socket->JoinMatchAsync(matchId));
    peer->currentMatch = matchId;
    // The copy carries the local player's id and starts where the local character stands now, so
    // that character has to exist already.
    peer->localPlayerThere = BuildTestCharacter<OnlineCharacterControl>(session.UserId, Where(me));
    OutOfTheCrowd(peer->localPlayerThere);
    // Connects the routing to the copy's control; without it messages would be logged but never
    // replayed.
    peer->receiver->GetOpCodeClientExecute().AddReceiver(peer->localPlayerThere->Control()->Receiver());
    peers.push_back(std::move(peer));
    // Counts the peers plus the local player: two peers give 3.
    Match::JoinedMatch::PlayerCount = static_cast<int>(peers.size()) + 1;
    return *peers.back();
  }

  // The local player's character and its copies in the other clients all walk in this one
  // process, where they would make way for each other: each client has only one of them.
  static void OutOfTheCrowd(TestCharacter* character) {
    if (lv::engine::NavMeshAgent* agent = character->Control()->NavAgent()) agent->avoidOthers = false;
  }

  PeerClient& Peer(int i) { return *peers[static_cast<std::size_t>(i)]; }
  // The cast relies on StartMatch having built the character with a local control.
  LocalCharacterControl& Local() { return *static_cast<LocalCharacterControl*>(me->Control()); }
  // Advances 0.1 s, used both to let messages arrive and to give an unwanted extra one time to
  // show up.
  void Settle() { Ticks(5, 0.02); }
  // Waits for at least that many records. It does not notice extra ones, so tests that need an
  // exact count settle and compare afterwards.
  bool UntilRecords(PeerClient& peer, std::size_t count) {
    return Until([&peer, count] { return peer.Records().size() >= count; });
  }
  // Also true for a character that is not walking at all, so it proves an arrival only after a
  // walk has begun.
  bool UntilArrived(TestCharacter* character) {
    return Until([character] { return !character->Control()->IsMoveToPosition(); });
  }
  // Holds the joystick for that many fixed steps of 0.02 seconds.
  void HoldJoystick(int steps, Vector3 direction, FacingDirection facing) {
    for (int i = 0; i < steps; ++i) {
      Tick(0.02);
      Local().MoveToDirection(direction, facing, "");
    }
  }

  // Optional so that TearDown can destroy it at a chosen point, before the base fixture.
  std::optional<lv::engine::SceneManager> scenes;
  TestMainCharacters mainCharacters;
  lv::engine::NavMeshDataInstance floor;
  std::string matchId;
  TestCharacter* me = nullptr;
  std::vector<std::unique_ptr<PeerClient>> peers;
};

TEST_F(CharacterSyncTest, AHeldJoystickSendsADirectionRecordEveryThirdStepAndTheReleaseOneStop) {
  StartMatch(2);
  ASSERT_EQ(Match::JoinedMatch::PlayerCount, 3);
  ASSERT_TRUE(me->Control()->characterMoveController.IsOnNavMesh());
  // Nine steps of 0.02 s: the sum reaches 0.06 s at steps 3, 6 and 9, which gives three records.
  HoldJoystick(9, {0, 0, 1}, FacingDirection::BackwardRight);
  ASSERT_GT(Where(me).z, 0);
  for (int p = 0; p < 2; ++p) {
    ASSERT_TRUE(UntilRecords(Peer(p), 3));
    // The wait above ends at the third record; settling leaves room for a fourth, which the exact
    // count would catch.
    Settle();
    const auto records = Peer(p).Records();
    ASSERT_EQ(records.size(), 3u) << "the sum of 0.02 s steps passes 0.05 s on every third step";
    float lastZ = 0;
    for (const auto& [body, record] : records) {
      EXPECT_EQ(body.TargetToExecuteUserId, session.UserId);
      // A missing or empty receiver means the record is meant for every client.
      EXPECT_FALSE(body.ClientToReceiveUserId.has_value() && !body.ClientToReceiveUserId->empty());
      EXPECT_EQ(record.MoveType, UnitMoveType::MoveDirection);
      EXPECT_EQ(record.FacingDirection, FacingDirection::BackwardRight);
      EXPECT_FALSE(record.AnimationId.has_value());
      // A record made while walking carries no animation state; its presence is what marks a stop.
      EXPECT_FALSE(record.HasAnimationState);
      EXPECT_FALSE(record.WorkId.has_value());
      EXPECT_GT(record.PosZ, lastZ) << "each carries the position of its moment";
      lastZ = record.PosZ;
    }
  }

  // Read before the release, because the stop has to carry exactly the position where the last
  // step ended.
  const Vector3 released = Where(me);
  Tick(0.02);
  // A zero direction is the release of the joystick.
  Local().MoveToDirection({0, 0, 0}, FacingDirection::BackwardRight, "");
  ASSERT_TRUE(UntilRecords(Peer(0), 4));
  const UnitMoveComponent stop = Peer(0).Records().back().second;
  // A stop has the same move type as the target of a path walk; the animation state and idle
  // animation tell them apart.
  EXPECT_EQ(stop.MoveType, UnitMoveType::MovePosition);
  EXPECT_EQ(stop.FacingDirection, FacingDirection::BackwardRight);
  EXPECT_EQ(stop.AnimationId, "idle_back");
  EXPECT_TRUE(stop.HasAnimationState);
  EXPECT_EQ(stop.State, CharacterAnimationState::Normal);
  EXPECT_EQ(Vector3(stop.PosX, stop.PosY, stop.PosZ), released);

  Local().MoveToDirection({0, 0, 0}, FacingDirection::BackwardRight, "");
  // Two settles make 0.2 s, several times the 0.05 s between joystick records.
  Settle();
  Settle();
  EXPECT_EQ(Peer(0).Records().size(), 4u) << "releasing again while standing sends nothing";

  // Both other clients walked the local player's character there and left it idle facing back.
  for (int p = 0; p < 2; ++p) {
    TestCharacter* there = Peer(p).localPlayerThere;
    // The copies walk to the stop's position and have to land on it exactly, not merely near it.
    ASSERT_TRUE(Until([there, released] { return Where(there) == released && !there->Control()->IsMoveToPosition(); }));
    EXPECT_EQ(Playing(there), "idle_back");
    EXPECT_EQ(there->Animator()->GetFacingDirection(), FacingDirection::BackwardRight);
  }
}

TEST_F(CharacterSyncTest, ATeleportIsAStopRecordThatPutsTheCharacterThereAtOnce) {
  StartMatch(1);
  Local().SetCharacterPosition({5, 0, -5}, std::nullopt, FacingDirection::ForwardLeft);
  ASSERT_TRUE(UntilRecords(Peer(0), 1));
  const UnitMoveComponent record = Peer(0).Records().back().second;
  // A teleport has a move type of its own, so the receiver places the character instead of walking
  // it.
  EXPECT_EQ(record.MoveType, UnitMoveType::SetPositiom);
  EXPECT_EQ(Vector3(record.PosX, record.PosY, record.PosZ), Vector3(5, 0, -5));
  EXPECT_TRUE(record.HasAnimationState);
  Settle();
  // The spot is about 7.1 units from the start, a walk of 2 s at speed 3.5. Being there after a
  // short settle shows that the copy jumped.
  EXPECT_EQ(Where(Peer(0).localPlayerThere), Vector3(5, 0, -5));
}

TEST_F(CharacterSyncTest, AnAcceptedTapWalkAnnouncesItsTargetAndItsEndAsAStop) {
  StartMatch(1);
  Local().MoveToPosition({3, 0, -2}, nullptr, nullptr, std::nullopt, false);
  ASSERT_TRUE(UntilRecords(Peer(0), 1));
  const UnitMoveComponent target = Peer(0).Records().front().second;
  EXPECT_EQ(target.MoveType, UnitMoveType::MovePosition);
  EXPECT_EQ(Vector3(target.PosX, target.PosY, target.PosZ), Vector3(3, 0, -2));
  EXPECT_FALSE(target.HasAnimationState) << "a walk's target is no stop";

  ASSERT_TRUE(UntilArrived(me));
  // The second record is sent by the end of the path, so it is awaited only after the local
  // character has arrived.
  ASSERT_TRUE(UntilRecords(Peer(0), 2));
  const UnitMoveComponent stop = Peer(0).Records().back().second;
  EXPECT_TRUE(stop.HasAnimationState) << "the path's end publishes the stop";
  EXPECT_EQ(Vector3(stop.PosX, stop.PosY, stop.PosZ), Vector3(3, 0, -2));
  TestCharacter* there = Peer(0).localPlayerThere;
  // The copy began its walk later than the local character and may still be on its way.
  ASSERT_TRUE(Until([there] { return Where(there) == Vector3(3, 0, -2) && !there->Control()->IsMoveToPosition(); }));
  // The walk toward (3, -2) turned by 45 degrees gives about (0.71, -3.54), right and front, so
  // the copy rests in the front idle.
  EXPECT_EQ(Playing(there), "idle_front");
}

TEST_F(CharacterSyncTest, ARefusedTapWalkTellsTheCurrentPositionAsAStopNotTheTarget) {
  StartMatch(1);
  // Moves off the origin first, so that the current position in the refusal's record cannot be
  // mistaken for a default of zero. This teleport accounts for the first record.
  Local().SetCharacterPosition({1, 0, 1}, std::nullopt, FacingDirection::ForwardLeft);
  ASSERT_TRUE(UntilRecords(Peer(0), 1));
  // x = 15 is five units past the floor's edge, well over the one-unit rule.
  Local().MoveToPosition({15, 0, 1}, nullptr, nullptr, std::nullopt, false);
  ASSERT_TRUE(UntilRecords(Peer(0), 2));
  Settle();
  const auto records = Peer(0).Records();
  ASSERT_EQ(records.size(), 2u);
  const UnitMoveComponent refused = records.back().second;
  EXPECT_EQ(refused.MoveType, UnitMoveType::MovePosition);
  EXPECT_EQ(Vector3(refused.PosX, refused.PosY, refused.PosZ), Vector3(1, 0, 1)) << "never the refused target";
  EXPECT_TRUE(refused.HasAnimationState);
  Settle();
  // The copy already stands at the position told, so the refusal leaves it in place with no walk
  // under way.
  EXPECT_EQ(Where(Peer(0).localPlayerThere), Vector3(1, 0, 1));
  EXPECT_FALSE(Peer(0).localPlayerThere->Control()->IsMoveToPosition());
}

TEST_F(CharacterSyncTest, ANewcomerAloneGetsTheStandingStateAndNothingWhileTheJoystickWalks) {
  StartMatch(1);
  // A teleport without move data keeps the facing, so it has to be set here for the newcomer's
  // record to show BackwardLeft.
  me->Animator()->Flip(FacingDirection::BackwardLeft);
  Local().SetCharacterPosition({-3, 0, 2}, std::nullopt, FacingDirection::BackwardLeft);
  ASSERT_TRUE(UntilRecords(Peer(0), 1));
  Settle();
  PeerClient& cid = AddPeer("cid");
  Settle();
  // Taken after cid has joined and things have settled, so that the single extra record expected
  // below comes from the state sent to cid.
  const std::size_t bobBefore = Peer(0).Records().size();

  Local().SendCurrentStateDataToJoinedUser(cid.id);
  ASSERT_TRUE(UntilRecords(cid, 1));
  Settle();
  // Bound by value, since the vector returned by Records() is gone at the end of this line.
  const auto [body, record] = cid.Records().back();
  EXPECT_EQ(body.ClientToReceiveUserId, cid.id) << "addressed to the newcomer alone";
  EXPECT_EQ(record.MoveType, UnitMoveType::MovePosition);
  EXPECT_EQ(record.FacingDirection, FacingDirection::BackwardLeft);
  ASSERT_TRUE(Until([&cid] { return Where(cid.localPlayerThere) == Vector3(-3, 0, 2); }));
  EXPECT_TRUE(UntilRecords(Peer(0), bobBefore + 1));
  Settle();
  // The server delivers to every socket in the match; it is the receiving client's routing that
  // compares the addressed user with its own id and drops the message.
  EXPECT_EQ(Peer(0).Records().size(), bobBefore + 1) << "bob's socket sees it";
  EXPECT_EQ(Where(Peer(0).localPlayerThere), Vector3(-3, 0, 2)) << "but bob's client does not apply it";

  // One step is enough to put the joystick in charge. At 0.02 s it stays below the 0.05 s sending
  // interval, so the hold should add no record of its own.
  HoldJoystick(1, {1, 0, 0}, FacingDirection::ForwardRight);
  const std::size_t cidBefore = cid.Records().size();
  Local().SendCurrentStateDataToJoinedUser(cid.id);
  Settle();
  Settle();
  EXPECT_EQ(cid.Records().size(), cidBefore) << "nothing while the joystick walks";
}

// While the club room is edited, a newcomer is also told who edits it; outside editing nothing more.
TEST_F(CharacterSyncTest, ANewcomerToAClubRoomBeingEditedHearsWhoEditsIt) {
  // The club's editing is reached through the world's doors, as the composition root hands them.
  struct ClientTownHanded {
    // Tied to the scope, so the doors are taken back even when an assertion leaves the test early,
    // and before TearDown runs.
    ClientTownHanded() { HandClientTown(); }
    ~ClientTownHanded() { TakeBackClientTown(); }
  } const handed;
  StartMatch(1);
  ClubManager::Instance().SetVisitingClub("club-1", nullptr);
  // Reads the log anew on every call, so the same name serves for the check before editing and the
  // wait during it.
  auto claims = [this] { return Peer(0).Bodies(MatchOperationCode::EditingRoom); };
  Local().SendCurrentStateDataToJoinedUser(Peer(0).id);
  // The standing record shows that the request was carried out, which gives the empty list of
  // claims below its meaning.
  ASSERT_TRUE(UntilRecords(Peer(0), 1));
  Settle();
  EXPECT_TRUE(claims().empty()) << "nobody edits";

  RoomManager::IsEditing = true;
  Local().SendCurrentStateDataToJoinedUser(Peer(0).id);
  // The result is kept and checked only after the static editing flag and the club manager are
  // reset; asserting here could return early and leave both set for later tests.
  const bool heard = Until([&claims] { return !claims().empty(); });
  RoomManager::IsEditing = false;
  ClubManager::ResetForTests();
  ASSERT_TRUE(heard);
  const MessageStateData claim = claims().front();
  // The claim is a JSON object of three items: the segment being edited, whether it is being
  // edited, and the id of the editing user.
  const boost::json::object value = boost::json::parse(claim.data.at(OperationHashKey::Value1).Json()).as_object();
  EXPECT_EQ(value.at("Item1").as_int64(), static_cast<std::int64_t>(SegmentType::MyClub));
  EXPECT_TRUE(value.at("Item2").as_bool());
  EXPECT_EQ(value.at("Item3").as_string(), session.UserId) << "the local player edits";
}

TEST_F(CharacterSyncTest, ActionsPosesEmotionsAndWorkAreReplayedOnEveryOtherClient) {
  StartMatch(2);
  // Every call below goes through the static main character control, so it has to have found this
  // character.
  ASSERT_EQ(MainCharacterControl::GetCharacter(), me);
  // Adds up action and work messages on each peer, and both peers must reach the total. The total
  // runs through the whole test, so every step below waits for one more than the step before.
  auto untilActions = [this](std::size_t count) {
    return Until([this, count] {
      return Peer(0).Bodies(MatchOperationCode::ActionEmotion).size() + Peer(0).Bodies(MatchOperationCode::Work).size() >= count &&
             Peer(1).Bodies(MatchOperationCode::ActionEmotion).size() + Peer(1).Bodies(MatchOperationCode::Work).size() >= count;
    });
  };

  // Sent ahead of the real one-shot, so that if the empty name were published the count of 1 below
  // would be 2.
  MainCharacterControl::PlayOneShotAnimation("", nullptr);
  MainCharacterControl::PlayOneShotAnimation("wave", nullptr);
  ASSERT_TRUE(untilActions(1));
  Settle();
  EXPECT_EQ(Peer(0).Bodies(MatchOperationCode::ActionEmotion).size(), 1u) << "an empty one-shot sends nothing";
  for (int p = 0; p < 2; ++p) EXPECT_EQ(Playing(Peer(p).localPlayerThere), "wave") << p;
  // 80 steps of 0.02 s make 1.6 s, longer than the 1 s every animation of the test body lasts.
  Ticks(80, 0.02);
  for (int p = 0; p < 2; ++p) EXPECT_EQ(Playing(Peer(p).localPlayerThere), "idle_front") << "the one-shot ends in idle";

  // Both views are named; the copies face forward and so play the first.
  MainCharacterControl::PlayerLoopAnimationAndSendMessage("dance_front", "dance_back", false);
  ASSERT_TRUE(untilActions(2));
  Settle();
  EXPECT_EQ(me->Animator()->GetCharacterAnimationState(), CharacterAnimationState::Action);
  for (int p = 0; p < 2; ++p) {
    EXPECT_EQ(Playing(Peer(p).localPlayerThere), "dance_front");
    EXPECT_EQ(Peer(p).localPlayerThere->Control()->GetAnimationState(), AnimationState::Action);
  }

  MainCharacterControl::PlayerSitAnimationAndSendMessage("sit_front", FacingDirection::ForwardLeft);
  ASSERT_TRUE(untilActions(3));
  Settle();
  const MessageStateData sit = Peer(0).Bodies(MatchOperationCode::ActionEmotion).back();
  EXPECT_EQ(MessageStateData::TryGetText(sit.data, OperationHashKey::Value2), "ForwardLeft") << "the facing by its name";
  EXPECT_EQ(me->Animator()->GetCharacterAnimationState(), CharacterAnimationState::Sit);
  for (int p = 0; p < 2; ++p) {
    EXPECT_EQ(Playing(Peer(p).localPlayerThere), "sit_front");
    // Sitting shifts the animator's local position, while the character's own position stays where
    // it was.
    EXPECT_EQ(Peer(p).localPlayerThere->Animator()->GetLocalPosition(), Vector3(0, -0.75f, -0.4f));
  }

  MainCharacterControl::PlayerLoopFaceEmotionAndSendMessage("emo_smile", false);
  ASSERT_TRUE(untilActions(4));
  Settle();
  for (int p = 0; p < 2; ++p) {
    // Emotions play on the face skeleton, apart from the body, so the face's first track is read
    // instead of the avatar's current loop.
    auto* face = Avatar(Peer(p).localPlayerThere).FaceSkeletonAnimation();
    ASSERT_NE(face->state()->GetCurrent(0), nullptr);
    EXPECT_EQ(face->state()->GetCurrent(0)->animationName, "emo_smile");
  }

  WorkAnimationData work;
  // The work is identified by this id, while the action names the animation, one the test body
  // skeleton has.
  work.workAnimationId = "work_cook";
  work.action = "work";
  MainCharacterControl::PlayerLoopWorkAnimationAndSendMessage(work);
  ASSERT_TRUE(untilActions(5));
  Settle();
  for (int p = 0; p < 2; ++p) {
    TestCharacter* there = Peer(p).localPlayerThere;
    // Asserted first because the next line reads the optional's value.
    ASSERT_TRUE(there->Animator()->GetCurrentWorkAnimation().has_value());
    EXPECT_EQ(there->Animator()->GetCurrentWorkAnimation()->workAnimationId, "work_cook");
    EXPECT_EQ(there->Animator()->GetFacingDirection(), FacingDirection::ForwardLeft);
  }
  MainCharacterControl::EndWorkAnimationAndSendMessage();
  ASSERT_TRUE(untilActions(6));
  Settle();
  for (int p = 0; p < 2; ++p) {
    EXPECT_FALSE(Peer(p).localPlayerThere->Animator()->GetCurrentWorkAnimation().has_value());
    // Ending the work leads to idle, not back to the sitting pose that was played before it.
    EXPECT_EQ(Playing(Peer(p).localPlayerThere), "idle_front");
  }
}

}  // namespace
}  // namespace Lumaville::test
