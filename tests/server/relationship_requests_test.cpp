// The relationship requests a profile sends: the club join request ("club_request") with its
// gates and refusals and its withdrawal by the group leave, and the engagement request (match request 401)
// that reaches the target in the same match only when both are single.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <boost/json.hpp>

#include "server/club_memberships.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "server/masterdata_world.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/world.hpp"
#include "services/realtime_fixture.hpp"
#include "world_fixture.hpp"

namespace Lumaville::Server {
namespace {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

// Checks requests between profiles through two fixtures. The club tests call procedures as
// signed-in players and read the outcome back from the server's own list of each player's groups,
// so a reply is never taken as proof by itself. The engagement tests build their own world over a
// real-time server, put players into one match, send a request over the sender's socket and then
// read what the sockets received. In both, a player's account is set up before the record is
// edited, and the record must be in place before the request that depends on it.
class ClubRequestTest : public test::WorldFixture {
 protected:
  // A club led by a new player; closed clubs take join requests.
  gs::Group NewClub(const std::string& leaderId, const std::string& name, bool open) {
    const gs::Session leader = SignIn(leaderId);
    world->SetUpAccount(leader.UserId);
    return test::WorldGroup(server, kClubKind, leader.UserId, std::string(kClubMark) + name, {}, open);
  }
  std::vector<gs::UserGroup> GroupsOf(const std::string& userId) {
    return server.AdminListUserGroups(userId).UserGroups;
  }
  static std::string Payload(const std::string& groupId) {
    return json::serialize(json::object{{"groupId", groupId}});
  }
  // A player of the clubs' level.
  gs::Session Player(const std::string& customId) {
    const gs::Session session = SignIn(customId);
    world->SetUpAccount(session.UserId);
    PlayerRecords records(server);
    // The record is read, changed and written back whole, so whatever the account set-up put there
    // survives and only the level differs.
    json::object info = records.Read(session.UserId);
    info["baseLevel"] = json::object{{"level", 20}, {"exp", 0}};
    records.Write(session.UserId, info);
    return session;
  }
};

TEST_F(ClubRequestTest, AJoinRequestIsPendingUntilItsCancelWithdrawsIt) {
  const gs::Group club = NewClub("leader-a", "Pond", false);
  const gs::Session caller = Player("caller-1");

  const test::Reply reply = Call(caller, "club_request", Payload(club.Id));
  ASSERT_TRUE(reply.ok) << reply.message;
  std::vector<gs::UserGroup> groups = GroupsOf(caller.UserId);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].Group.Id, club.Id);
  // A pending request is listed like a membership, so the count alone would also fit an accepted
  // player; the state tells the two apart.
  EXPECT_EQ(groups[0].State, gs::GroupUserState::JoinRequest);

  // A second request on the same club is refused; another club takes one of its own.
  const gs::Group other = NewClub("leader-b", "Hill", false);
  EXPECT_FALSE(Call(caller, "club_request", Payload(club.Id)).ok);
  EXPECT_EQ(GroupsOf(caller.UserId).size(), 1u);
  EXPECT_TRUE(Call(caller, "club_request", Payload(other.Id)).ok);
  EXPECT_EQ(GroupsOf(caller.UserId).size(), 2u);

  EXPECT_TRUE(Call(caller, "club_cancel_request", Payload(club.Id)).ok);
  // The count falls from two to one, so the withdrawal touches the named club and leaves the
  // request to the other one standing. The next call shows that a withdrawn request does not bar a
  // new one.
  EXPECT_EQ(GroupsOf(caller.UserId).size(), 1u);
  EXPECT_TRUE(Call(caller, "club_request", Payload(club.Id)).ok);
}

TEST_F(ClubRequestTest, RefusalsChangeNothing) {
  const gs::Group club = NewClub("leader-a", "Pond", false);
  const gs::Group open = NewClub("leader-b", "Hill", true);
  const gs::Session member = Player("member-1");
  // This has to succeed, because the case of a caller already in a club relies on it.
  EXPECT_TRUE(Call(member, "club_request", Payload(open.Id)).ok);
  // A couple's group is no club.
  const gs::Session partner = SignIn("partner-1");
  // The group does exist, so its refusal below comes from its kind and not from an unknown id.
  const gs::Group coupleGroup = test::WorldGroup(server, kCoupleKind, partner.UserId, "Couple:two", {}, false);
  const gs::Session loner = Player("loner-1");
  // Signed in without the Player helper, so no level is written and the account stays at its
  // starting level.
  const gs::Session novice = SignIn("novice-1");
  world->SetUpAccount(novice.UserId);

  struct Case {
    const char* what;
    const gs::Session* caller;
    std::string payload;
  };
  const Case cases[] = {
      {"an unknown club", &loner, Payload("no-such-group")},
      {"a couple's group", &loner, Payload(coupleGroup.Id)},
      {"a caller already in a club", &member, Payload(club.Id)},
      {"no group id", &loner, "{}"},
      {"a player below level 20", &novice, Payload(club.Id)},
  };
  for (const Case& c : cases) {
    // The count is taken per case because the callers start differently: the member already has
    // one group, the others have none.
    const std::size_t before = GroupsOf(c.caller->UserId).size();
    EXPECT_FALSE(Call(*c.caller, "club_request", c.payload).ok) << c.what;
    EXPECT_EQ(GroupsOf(c.caller->UserId).size(), before) << c.what;
  }
}

class EngageRequestTest : public lv::test::RealtimeTest {
 protected:
  // The order matters: the master data is seeded before the world is built on the server, the
  // features are added before Install, and the match is created last because it is asked for by
  // its handler's name.
  EngageRequestTest() {
    // The shipped configuration names the engagement ring a proposal needs.
    MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder());
    world = std::make_unique<World>(server, WorldRules());
    AddMarriageFeature(*world);
    AddPlayerFeature(*world);
    world->Install();
    match = server.CreateAuthoritativeMatch(kSegmentMatchHandler, "{\"zoneId\":\"zone_a\"}", {{kMatchZoneParam, "zone_a"}});
  }
  // Tests keep the returned reference while they join further players, so AddPlayer must not move
  // the earlier ones. With joinMatch false the player has an account and a ring but is absent from
  // the match.
  lv::test::Player& Join(const std::string& name, bool joinMatch = true) {
    lv::test::Player& p = AddPlayer(name);
    world->SetUpAccount(p.Id());
    PlayerRecords records(server);
    json::object info = records.Read(p.Id());
    ObjectMember(ObjectMember(info, "items"), "eis00080__")["amount"] = 1;  // the engagement ring
    records.Write(p.Id(), info);
    if (joinMatch) {
      Await(p.socket->JoinMatchAsync(match));
      Tick();
    }
    // Joining can deliver states of its own; dropping them lets a test count only what its request
    // causes.
    p.states.clear();
    return p;
  }
  // State 0 writes an empty marryUid, and another state writes "m1" for whoever is asked. The
  // tests use 1 for engaged and 2 for married.
  void SetMarryState(const std::string& userId, std::int64_t state) {
    PlayerRecords records(server);
    json::object info = records.Read(userId);
    info["marry"] = json::object{{"State", state}, {"marryUid", state == 0 ? "" : "m1"}, {"partnerUid", ""}};
    records.Write(userId, info);
  }
  // The reply envelope the sender got.
  json::object Send(lv::test::Player& from, const std::string& toUid) {
    // Old replies go first, so the first 2401 found below answers this request. If none arrives,
    // the test is marked failed and an empty object returned, on which a caller's at("ok") throws.
    from.states.clear();
    Await(from.socket->SendMatchStateAsync(match, 1401, json::serialize(json::object{{"toUid", toUid}})));
    Ticks(3);
    for (const gs::IMatchState& state : from.states) {
      if (state.OpCode == 2401) return json::parse(state.State).as_object();
    }
    ADD_FAILURE() << "no response 401";
    return {};
  }
  // Counts the 5401 states, the form in which a request reaches its target; the sender's own
  // answer is a 2401 and is not counted.
  static int PushesOf(const lv::test::Player& p) {
    int pushes = 0;
    for (const gs::IMatchState& state : p.states) pushes += state.OpCode == 5401 ? 1 : 0;
    return pushes;
  }

  std::unique_ptr<World> world;
  std::string match;
};

TEST_F(EngageRequestTest, ARequestBetweenSinglePlayersReachesTheTarget) {
  lv::test::Player& ann = Join("ann");
  lv::test::Player& bob = Join("bob");
  const json::object reply = Send(ann, bob.Id());
  EXPECT_TRUE(reply.at("ok").as_bool());
  ASSERT_EQ(PushesOf(bob), 1);
  for (const gs::IMatchState& state : bob.states) {
    if (state.OpCode != 5401) continue;
    const json::object push = json::parse(state.State).as_object();
    EXPECT_EQ(push.at("senderUserId").as_string(), ann.Id());
    EXPECT_EQ(push.at("senderName").as_string(), ann.session.Username);
  }
  EXPECT_EQ(PushesOf(ann), 0);
}

TEST_F(EngageRequestTest, RefusalsAnswerNotOkAndPushNothing) {
  lv::test::Player& ann = Join("ann");
  lv::test::Player& bob = Join("bob");
  lv::test::Player& cat = Join("cat");
  lv::test::Player& dan = Join("dan", false);
  // Written after cat joined the match, so the refusal must come from the record as it stands when
  // the request is handled.
  SetMarryState(cat.Id(), 2);

  struct Case {
    const char* what;
    lv::test::Player* from;
    std::string to;
  };
  const Case cases[] = {
      {"a married target", &ann, cat.Id()},
      {"a married sender", &cat, bob.Id()},
      {"an absent target", &ann, dan.Id()},
      {"the sender itself", &ann, ann.Id()},
  };
  for (const Case& c : cases) {
    // Send clears only the sender's states, so the others are emptied here to keep one case from
    // leaking into the next.
    for (lv::test::Player* p : {&ann, &bob, &cat}) p->states.clear();
    const json::object reply = Send(*c.from, c.to);
    EXPECT_FALSE(reply.at("ok").as_bool()) << c.what;
    EXPECT_EQ(PushesOf(ann) + PushesOf(bob) + PushesOf(cat), 0) << c.what;
  }
  // Done after the loop because the cases sent by ann need her single; otherwise her own state
  // could explain their refusal.
  SetMarryState(ann.Id(), 1);  // engaged
  EXPECT_FALSE(Send(ann, bob.Id()).at("ok").as_bool()) << "an engaged sender";
}

}  // namespace
}  // namespace Lumaville::Server
