// The ring bell against the world: one ring per house and one compliment per kind of house a
// period, each raising the house's points and logging in order; the fame claims of the house's
// owners; refusals change nothing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/json/json.hpp"
#include "protocol/ring_bell_records.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

// Plays visitors and owners against the world's ring bell procedures. A call by one player changes
// two places: the caller's record, which counts what was used up in the period, and the house,
// whose points and log grow. The helpers read the house side back from storage, while snapshots
// show that a refusal left the players alone. Fame claims then turn the points into rewards, step
// by step, so tests set the points directly where many visits would be needed.
class RingBell : public WorldFixture {
 protected:
  // Level 2 is what a compliment asks for, so by default the three players can both ring and
  // compliment.
  RingBell() : alice(SignIn("alice-000001")), bob(SignIn("bob-0000001")), carol(SignIn("carol-000001")) {
    for (const gs::Session* session : {&alice, &bob, &carol}) SetLevel(*session, 2);
  }
  void SetLevel(const gs::Session& session, std::int64_t level) {
    PlayerRecords records(server);
    boost::json::object info = records.Read(session.UserId);
    // Only the level member is changed in place, which leaves the rest of baseLevel as the record
    // had it.
    ObjectMember(info, "baseLevel")["level"] = level;
    records.Write(session.UserId, info);
  }
  static std::string Target(const gs::Session& session) { return R"({"targetId":")" + session.UserId + R"("})"; }
  double Point(const gs::Session& owner, const char* name) {
    boost::json::object info = PlayerInfo(owner.UserId);
    const boost::json::object& profile = ObjectMember(info, "profile");
    const boost::json::value& value = profile.at(name);
    // A point may be stored as a floating number, as setPoints writes it below, or as an integer,
    // so both forms are accepted.
    return value.is_double() ? value.as_double() : static_cast<double>(value.to_number<std::int64_t>());
  }
  boost::json::array Logs(const gs::Session& owner) {
    const auto objects = server.AdminReadStorage({{"ZoneActivities", owner.UserId, "", ""}});
    // No log object exists until something is logged for the owner, so its absence means an empty
    // log and not an error.
    if (objects.empty()) return {};
    return boost::json::parse(objects.front().Value).at("ringLogs").as_array();
  }
  gs::Session alice;
  gs::Session bob;
  gs::Session carol;
};

TEST_F(RingBell, OneRingPerRoomAPeriodRaisesTheVisitPointsAndLogsInOrder) {
  const Reply rung = Call(alice, "social_ring_visit_player", Target(bob));
  ASSERT_TRUE(rung.ok) << rung.message;
  // The caller's own record lists the house just rung, which lets the client know that this bell
  // is used up.
  EXPECT_EQ(rung.data.at("playerInfo").at("rewardCount").at("lastVisitUids").at(0).as_string(), bob.UserId);
  EXPECT_DOUBLE_EQ(Point(bob, "visitPoint"), 1);
  ASSERT_TRUE(Call(carol, "social_ring_visit_player", Target(bob)).ok);
  EXPECT_DOUBLE_EQ(Point(bob, "visitPoint"), 2);

  const Reply again = Call(alice, "social_ring_visit_player", Target(bob));
  EXPECT_FALSE(again.ok);
  // The refusal is tied to the pair of caller and house: carol could ring the same bell, and alice
  // can still ring another.
  EXPECT_EQ(again.code, static_cast<int>(ReplyCode::AlreadyDone));
  // Another room is another bell.
  EXPECT_TRUE(Call(alice, "social_ring_visit_player", Target(carol)).ok);

  const boost::json::array logs = Logs(bob);
  // Three rings succeeded but only two were at bob's house; neither the refused repeat nor the
  // ring at carol's may show up here. The oldest entry comes first.
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0].at("userId").as_string(), alice.UserId);
  EXPECT_EQ(logs[1].at("userId").as_string(), carol.UserId);
  EXPECT_EQ(logs[0].at("type").as_int64(), 1);
  EXPECT_EQ(logs[0].at("username").as_string(), server.AdminGetAccount(alice.UserId)->User.Username);

  // One day later a new period has begun, so the same bell can be rung again.
  clock += 24 * 3600;
  alice = SignIn("alice-000001");  // the day's sessions have run out
  EXPECT_TRUE(Call(alice, "social_ring_visit_player", Target(bob)).ok);
}

TEST_F(RingBell, OneRoomComplimentAPeriodWhicheverRoomItWas) {
  ASSERT_TRUE(Call(alice, "social_ring_visit_player", Target(bob)).ok);
  // A rung bell leaves the compliment open.
  const Reply complimented = Call(alice, "social_ring_compliment_player", Target(bob));
  ASSERT_TRUE(complimented.ok) << complimented.message;
  EXPECT_EQ(complimented.data.at("playerInfo").at("rewardCount").at("complimentPlayer").as_int64(), 1);
  EXPECT_DOUBLE_EQ(Point(bob, "complimentPoint"), 1);
  // Type 2 marks a compliment and type 1 a ring; the newest entry is the last in the log.
  EXPECT_EQ(Logs(bob).back().at("type").as_int64(), 2);

  // Taken after the first compliment, so it holds the used-up count that the refusal must leave as
  // it is. Carol is included because she is the target.
  const std::string before = Snapshot({alice.UserId, carol.UserId});
  const Reply other = Call(alice, "social_ring_compliment_player", Target(carol));
  EXPECT_FALSE(other.ok);
  // The compliment is limited per kind of house and not per target, so another room gets
  // LimitReached, where a repeated ring gets AlreadyDone.
  EXPECT_EQ(other.code, static_cast<int>(ReplyCode::LimitReached));
  EXPECT_EQ(Snapshot({alice.UserId, carol.UserId}), before);
  EXPECT_TRUE(Logs(carol).empty());
}

TEST_F(RingBell, RefusedRingsAndComplimentsChangeNothing) {
  // The compliment asks for level 2, the ring for level 1.
  SetLevel(carol, 1);
  struct Case {
    const char* name;
    const gs::Session* caller;
    const char* procedure;
    std::string payload;
    ReplyCode code;
  };
  // The codes tell the causes apart: a forbidden target or level, an unknown player, and a payload
  // without its target.
  const Case cases[] = {
      {"the own room", &alice, "social_ring_visit_player", Target(alice), ReplyCode::Forbidden},
      {"the own room's compliment", &alice, "social_ring_compliment_player", Target(alice), ReplyCode::Forbidden},
      {"no such player", &alice, "social_ring_visit_player", R"({"targetId":"nobody"})", ReplyCode::NotFound},
      {"no target", &alice, "social_ring_compliment_player", "{}", ReplyCode::BadRequest},
      {"too low a level", &carol, "social_ring_compliment_player", Target(bob), ReplyCode::Forbidden},
  };
  for (const Case& c : cases) {
    // Bob and carol are included along with the caller, so that a refusal which still paid or
    // counted for someone else would be noticed.
    const std::string before = Snapshot({alice.UserId, bob.UserId, carol.UserId});
    const Reply reply = Call(*c.caller, c.procedure, c.payload);
    EXPECT_FALSE(reply.ok) << c.name;
    EXPECT_EQ(reply.code, static_cast<int>(c.code)) << c.name;
    EXPECT_EQ(Snapshot({alice.UserId, bob.UserId, carol.UserId}), before) << c.name;
    EXPECT_TRUE(Logs(bob).empty()) << c.name;
  }
  EXPECT_TRUE(Call(carol, "social_ring_visit_player", Target(bob)).ok);
}

TEST_F(RingBell, TheOwnerClaimsEachReachedFameStepInOrder) {
  // The player's fame steps: "" at 0 (nothing), rrb00003 at 100 (300 currency01), rrb00004 at 1000
  // (one cht10001__).
  const auto setPoints = [this](double points) {
    // Writes the points straight into bob's record, without a visitor and without a log entry.
    PlayerRecords records(server);
    boost::json::object info = records.Read(bob.UserId);
    ObjectMember(info, "profile")["complimentPoint"] = points;
    records.Write(bob.UserId, info);
  };
  const auto claim = [this](const char* rewardId) {
    return Call(bob, "player_ring_reward_player", std::string(R"({"RewardId":")") + rewardId + R"(","GroupId":""})");
  };
  setPoints(99);
  // The step at 0 is claimed first, as the steps go in order; with it out of the way, the next
  // refusal can only come from the 99 points, one short of 100.
  ASSERT_TRUE(claim("").ok);
  const std::string before = Snapshot({bob.UserId});
  const Reply early = claim("rrb00003");
  EXPECT_FALSE(early.ok);
  EXPECT_EQ(early.code, static_cast<int>(ReplyCode::Forbidden));
  EXPECT_EQ(Snapshot({bob.UserId}), before);

  setPoints(100);
  // Read right before the claim, so the 300 coins are measured against whatever the account
  // started with.
  const std::int64_t coins = IntMember(Wallet(bob.UserId), "currency01");
  const Reply reached = claim("rrb00003");
  ASSERT_TRUE(reached.ok) << reached.message;
  EXPECT_EQ(IntMember(Wallet(bob.UserId), "currency01"), coins + 300);
  // The counter holds the number of steps claimed: the empty first step made it 1, and rrb00003
  // makes it 2.
  EXPECT_EQ(reached.data.at("playerInfo").at("rewardCount").at("complimentPlayerRank").as_int64(), 2);
  EXPECT_EQ(reached.data.at("rewardSet").at("walletChangeSet").at("currency01").as_int64(), 300);

  struct Case {
    const char* name;
    const char* rewardId;
    ReplyCode code;
  };
  // With 100 points and two steps claimed, rrb00003 is already used, rrb00004 still needs 1000,
  // and the last id matches no step.
  const Case cases[] = {
      {"a claimed step", "rrb00003", ReplyCode::AlreadyDone},
      {"a step not reached", "rrb00004", ReplyCode::Forbidden},
      {"no such step", "rrb09999", ReplyCode::NotFound},
  };
  for (const Case& c : cases) {
    const std::string unchanged = Snapshot({bob.UserId});
    const Reply reply = claim(c.rewardId);
    EXPECT_FALSE(reply.ok) << c.name;
    EXPECT_EQ(reply.code, static_cast<int>(c.code)) << c.name;
    EXPECT_EQ(Snapshot({bob.UserId}), unchanged) << c.name;
  }
  // Compliments raise the points to the last step.
  setPoints(999);
  // The points stand at 999, and this one compliment brings them to 1000, exactly the last step's
  // threshold, which must count as reached.
  ASSERT_TRUE(Call(alice, "social_ring_compliment_player", Target(bob)).ok);
  const Reply last = claim("rrb00004");
  ASSERT_TRUE(last.ok) << last.message;
  EXPECT_EQ(last.data.at("rewardSet").at("items").at("cht10001__").at("amount").as_int64(), 1);
}

TEST_F(RingBell, TheSampleClubAndCoupleHousesTakeVisitorsAndTheirMembersClaim) {
  SeedSamplePair(*world);
  // This one sample player belongs to both the club and the couple, so the same session can claim
  // for each house in the loop.
  const gs::Session member = SignIn("sample-player-somchai");
  struct Kind {
    const char* name;
    const char* collection;
    const char* tag;
    const char* visit;
    const char* compliment;
    const char* reward;
    const char* rankCounter;
  };
  // Both kinds run through the same checks; what differs is the storage collection, the key's
  // ending, the procedures and the counter of claimed steps.
  const Kind kinds[] = {
      {"club", "ClubMetadata", ":ClubInfo", "social_ring_visit_club", "social_ring_compliment_club",
       "player_ring_reward_club", "complimentClubRank"},
      {"couple", "MarryMetadata", ":MarryInfo", "social_ring_visit_marry", "social_ring_compliment_marry",
       "player_ring_reward_marry", "complimentMarryRank"},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    std::string houseId;
    for (const gs::StorageObject& object : server.AdminListStorage(kind.collection, "", 100, "").Objects) {
      // A house record's key is the house id followed by the tag, so cutting the tag off gives the
      // id: "abc:ClubInfo" yields "abc". If several keys match, the last one listed is used.
      if (object.Key.ends_with(kind.tag)) houseId = object.Key.substr(0, object.Key.size() - std::string(kind.tag).size());
    }
    ASSERT_FALSE(houseId.empty());
    const std::string target = R"({"targetId":")" + houseId + R"("})";
    // Reads the record anew at each call, so the value is what is stored after the latest request.
    // The record must exist, which holds because the id was taken from its key.
    const auto points = [&](const char* name) {
      const auto objects = server.AdminReadStorage({{kind.collection, houseId + kind.tag, "", ""}});
      return boost::json::parse(objects.front().Value).at("profile").at(name).to_number<double>();
    };
    const auto logs = [&]() {
      const auto objects = server.AdminReadStorage({{"ZoneActivities", houseId, "", ""}});
      return objects.empty() ? boost::json::array() : boost::json::parse(objects.front().Value).at("ringLogs").as_array();
    };

    const Reply rung = Call(alice, kind.visit, target);
    ASSERT_TRUE(rung.ok) << rung.message;
    EXPECT_DOUBLE_EQ(points("visitPoint"), 1);
    EXPECT_EQ(Call(alice, kind.visit, target).code, static_cast<int>(ReplyCode::AlreadyDone));
    ASSERT_TRUE(Call(alice, kind.compliment, target).ok);
    EXPECT_DOUBLE_EQ(points("complimentPoint"), 1);
    // One ring and one compliment make two entries; the repeated ring between them was refused and
    // must not add a third.
    ASSERT_EQ(logs().size(), 2u);
    EXPECT_EQ(logs()[1].at("type").as_int64(), 2);

    // Refusals: the member's own house, an unknown house, a claim by a visitor, a step not reached.
    struct Refused {
      const char* what;
      const gs::Session* caller;
      const char* procedure;
      std::string payload;
      ReplyCode code;
    };
    // Claims the first step, which has an empty id. The visitor sends this same payload below and
    // is refused, then the member sends it and succeeds, so the caller alone decides.
    const std::string claimFirst = R"({"RewardId":"","GroupId":")" + houseId + R"("})";
    // A plain group of the member's named as a house, with a record under its id (as an earlier
    // world let such a group write), is no house.
    const std::string forged = std::string(kind.collection) == "ClubMetadata" ? "Club:Forged" : "Couple:Forged";
    // The group gets the name prefix of the kind under test but no kind of its own; together with
    // the record written next, it looks like a house in all but its kind.
    const std::string plain = WorldGroup(server, "", member.UserId, forged).Id;
    WriteSystemObject(server, kind.collection, plain + kind.tag, boost::json::object{{"profile", boost::json::object()}});
    // The plain group is NotFound for a visitor and even for its own member, which shows that
    // neither name nor record makes a house. The member's own house is known but Forbidden to
    // ring, and a claim without GroupId is a bad request.
    const Refused refusals[] = {
        {"a plain group's house", &alice, kind.visit, R"({"targetId":")" + plain + R"("})", ReplyCode::NotFound},
        {"a plain group's claim", &member, kind.reward, R"({"RewardId":"","GroupId":")" + plain + R"("})", ReplyCode::NotFound},
        {"the member's own house", &member, kind.visit, target, ReplyCode::Forbidden},
        {"an unknown house", &alice, kind.visit, R"({"targetId":"no-such-house"})", ReplyCode::NotFound},
        {"a visitor's claim", &alice, kind.reward, claimFirst, ReplyCode::Forbidden},
        {"a claim without a house", &member, kind.reward, R"({"RewardId":""})", ReplyCode::BadRequest},
    };
    for (const Refused& r : refusals) {
      const std::string before = Snapshot({alice.UserId, member.UserId});
      // The log belongs to the house and not to a player, so its length is compared separately
      // from the snapshot.
      const std::size_t logCount = logs().size();
      const Reply reply = Call(*r.caller, r.procedure, r.payload);
      EXPECT_FALSE(reply.ok) << r.what;
      EXPECT_EQ(reply.code, static_cast<int>(r.code)) << r.what;
      EXPECT_EQ(Snapshot({alice.UserId, member.UserId}), before) << r.what;
      EXPECT_EQ(logs().size(), logCount) << r.what;
    }

    const Reply claimed = Call(member, kind.reward, claimFirst);
    ASSERT_TRUE(claimed.ok) << claimed.message;
    // One step claimed, counted under the name for this kind of house, so club and couple claims
    // do not mix.
    EXPECT_EQ(claimed.data.at("playerInfo").at("rewardCount").at(kind.rankCounter).as_int64(), 1);
    EXPECT_EQ(Call(member, kind.reward, claimFirst).code, static_cast<int>(ReplyCode::AlreadyDone));
  }
}

TEST_F(RingBell, TheRequestsTheClientWritesAreAnsweredAndAMemberOfTheWrongKindIsRefused) {
  // The payload is written from the client's own request type, so a member name that differs
  // between client and server would fail here; the hand-written payloads elsewhere could not show
  // that.
  const Reply rung = Call(alice, "social_ring_visit_player", lv::json::WriteText(::Lumaville::RingBell::RingBellRequest{bob.UserId}));
  ASSERT_TRUE(rung.ok) << rung.message;
  EXPECT_DOUBLE_EQ(Point(bob, "visitPoint"), 1);
  const Reply complimented =
      Call(alice, "social_ring_compliment_player", lv::json::WriteText(::Lumaville::RingBell::RingBellRequest{bob.UserId}));
  ASSERT_TRUE(complimented.ok) << complimented.message;
  EXPECT_DOUBLE_EQ(Point(bob, "complimentPoint"), 1);
  // An empty request need not earn a reward; the test only rules out that its form is rejected.
  const Reply claimed = Call(bob, "player_ring_reward_player", lv::json::WriteText(::Lumaville::RingBell::RingRewardRequest{}));
  EXPECT_NE(claimed.code, static_cast<int>(ReplyCode::BadRequest)) << claimed.message;

  struct Case {
    const char* procedure;
    std::string payload;
    const char* member;
  };
  // Each payload has the expected member but with a wrong type: a number, an object, an array or
  // null where text belongs. The third column is the member that the message must name.
  const std::vector<Case> cases = {
      {"social_ring_visit_player", R"({"targetId":5})", "targetId"},
      {"social_ring_visit_club", R"({"targetId":{"id":"x"}})", "targetId"},
      {"social_ring_compliment_player", R"({"targetId":["x"]})", "targetId"},
      {"social_ring_compliment_marry", R"({"targetId":null})", "targetId"},
      {"player_ring_reward_player", R"({"RewardId":3,"GroupId":""})", "RewardId"},
      {"player_ring_reward_club", R"({"RewardId":"","GroupId":7})", "GroupId"},
  };
  // Taken after the accepted calls above, which did change both players, so that it covers only
  // the malformed requests.
  const std::string before = Snapshot({alice.UserId, bob.UserId});
  for (const Case& c : cases) {
    const Reply reply = Call(carol, c.procedure, c.payload);
    EXPECT_FALSE(reply.ok) << c.procedure << " " << c.payload;
    EXPECT_EQ(reply.code, static_cast<int>(ReplyCode::BadRequest)) << c.procedure << ": " << reply.message;
    // The code alone would also fit another fault in the payload; finding the member's name in the
    // message shows that the right one was rejected.
    EXPECT_NE(reply.message.find(c.member), std::string::npos) << c.procedure << ": " << reply.message;
  }
  EXPECT_EQ(Snapshot({alice.UserId, bob.UserId}), before);
}

}  // namespace
}  // namespace Lumaville::Server::test
