// Engagements, registrations and divorces on the server's clock, with the shipped configuration:
// the two players' records changed together by an acceptance within 30 seconds of its request,
// the couple's record and house, the ring, the engagement items, the ticket or the moon taken,
// the refusals that change nothing, and the divorce told to the partner (1011).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include "protocol/masterdata_bundle.hpp"
#include "server/masterdata_world.hpp"
#include "server/player_notices.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server_groups.hpp"
#include "services/realtime_fixture.hpp"
#include "world_fixture.hpp"

namespace Lumaville::Server {
namespace {

namespace gs = lv::services::gameserver;
namespace json = boost::json;
using lv::test::Player;
using test::ReadReply;
using test::Reply;

constexpr const char* kRing = "eis00080__";
constexpr const char* kFromItem = "eis00081__";
constexpr const char* kToItem = "eis00082__";
constexpr const char* kTicket = "eis00083__";
constexpr std::int64_t kRegisterCost = 300;
constexpr std::int64_t kDivorceCost = 100;

// What a player got for one request: the response or error of its code, its text.
struct Answer {
  std::int64_t opCode = 0;
  std::string text;
  bool Ok() const { return opCode / 1000 == 2 && json::parse(text).at("ok").as_bool(); }
  json::object Data() const { return json::parse(text).at("data").as_object(); }
};

class MarriageTest : public lv::test::RealtimeTest {
 protected:
  // 2026-12-27 12:00:00 +07:00.
  static constexpr std::int64_t kNoon = 1'798'347'600;

  MarriageTest() {
    server.SetClock([this] { return clock; });
    MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder());
    world = std::make_unique<World>(server, WorldRules());
    AddMarriageFeature(*world);
    AddPlayerFeature(*world);
    AddMatchesFeature(*world);
    world->Install();
    match = server.CreateAuthoritativeMatch(kSegmentMatchHandler, "{\"zoneId\":\"zone_a\"}", {{kMatchZoneParam, "zone_a"}});
  }

  Player& Join(const std::string& name) {
    Player& p = AddPlayer(name);
    world->SetUpAccount(p.Id());
    Await(p.socket->JoinMatchAsync(match));
    Tick();
    p.states.clear();
    return p;
  }
  void Hold(const Player& p, const std::string& itemId, std::int64_t amount, bool locked = false) {
    PlayerRecords records(server);
    json::object info = records.Read(p.Id());
    json::object& item = ObjectMember(ObjectMember(info, "items"), itemId);
    item["amount"] = amount;
    item["isLocked"] = locked;
    records.Write(p.Id(), info);
  }
  void SetMoon(const Player& p, std::int64_t moon) {
    PlayerRecords records(server);
    json::object wallet = records.Wallet(p.Id());
    wallet["currency02"] = moon;
    records.WriteWallet(p.Id(), wallet);
  }
  std::int64_t Amount(const Player& p, const std::string& itemId) {
    json::object info = PlayerRecords(server).Read(p.Id());
    return IntMember(ObjectMember(ObjectMember(info, "items"), itemId), "amount");
  }
  std::int64_t Moon(const Player& p) { return IntMember(PlayerRecords(server).Wallet(p.Id()), "currency02"); }
  json::object Marry(const Player& p) {
    json::object info = *PlayerRecords(server).Find(p.Id());
    return ObjectMember(info, "marry");
  }
  json::object CoupleDocument(const std::string& key) { return StoredObject(server, "MarryMetadata", key, ""); }
  std::string Snapshot(const std::vector<const Player*>& players) {
    std::string text;
    for (const Player* p : players) {
      text += json::serialize(*PlayerRecords(server).Find(p->Id())) + json::serialize(PlayerRecords(server).Wallet(p->Id()));
    }
    return text;
  }

  // Match request `code` with the payload; the response (2xxx) or error (3xxx) the sender got.
  Answer Request(Player& from, std::int64_t code, const json::object& payload) {
    for (Player* p : players_) p->states.clear();
    Await(from.socket->SendMatchStateAsync(match, 1000 + code, json::serialize(payload)));
    Ticks(3);
    for (const gs::IMatchState& state : from.states) {
      if (state.OpCode == 2000 + code || state.OpCode == 3000 + code) return Answer{state.OpCode, state.State};
    }
    ADD_FAILURE() << "no answer to " << code;
    return {};
  }
  Answer Propose(Player& from, const Player& to, std::int64_t code = 401) {
    return Request(from, code, json::object{{"toUid", to.Id()}});
  }
  Answer Accept(Player& by, const Player& from, std::int64_t code = 402, bool invert = false) {
    return Request(by, code, json::object{{"fromUid", from.Id()}, {"invertItem", invert}});
  }
  static std::optional<json::object> PushOf(const Player& p, std::int64_t code) {
    for (const gs::IMatchState& state : p.states) {
      if (state.OpCode == 5000 + code) return json::parse(state.State).as_object();
    }
    return std::nullopt;
  }
  Reply Divorce(const Player& p, const std::string& groupId, const std::string& partnerUid) {
    return ReadReply(server.CallRpc(p.session, "marry_divorce",
                                    json::serialize(json::object{{"groupId", groupId}, {"partnerUid", partnerUid}}))
                         .Payload);
  }
  // Ann and Bob engaged: her proposal accepted by him.
  std::string Engage(Player& ann, Player& bob) {
    EXPECT_TRUE(Propose(ann, bob).Ok());
    EXPECT_TRUE(Accept(bob, ann).Ok());
    return TextMember(Marry(ann), "marryUid");
  }

  Player& AddTracked(const std::string& name) {
    Player& p = Join(name);
    players_.push_back(&p);
    return p;
  }

  std::int64_t clock = kNoon;
  std::unique_ptr<World> world;
  std::string match;
  std::vector<Player*> players_;
};

TEST_F(MarriageTest, AnEngagementARegistrationAndADivorceChangeBothPlayersTogether) {
  Player& ann = AddTracked("ann");
  Player& bob = AddTracked("bob");
  Hold(ann, kRing, 1);
  SetMoon(ann, 1000);

  // The proposal reaches him; his acceptance engages both under one new couple id.
  ASSERT_TRUE(Propose(ann, bob).Ok());
  const std::optional<json::object> proposal = PushOf(bob, 401);
  ASSERT_TRUE(proposal);
  EXPECT_EQ(proposal->at("senderUserId").as_string(), ann.Id());
  const Answer accepted = Accept(bob, ann);
  ASSERT_TRUE(accepted.Ok()) << accepted.text;
  const std::string uid = TextMember(Marry(ann), "marryUid");
  EXPECT_FALSE(uid.empty());
  EXPECT_EQ(accepted.Data().at("playerInfo").at("marry"),
            (json::object{{"State", 1}, {"marryUid", uid}, {"partnerUid", ann.Id()}}));
  EXPECT_TRUE(accepted.Data().at("rewardSet").at("items").as_object().contains(kToItem));
  const std::optional<json::object> toAnn = PushOf(ann, 402);
  ASSERT_TRUE(toAnn);
  EXPECT_EQ(toAnn->at("playerInfo").at("marry"), (json::object{{"State", 1}, {"marryUid", uid}, {"partnerUid", bob.Id()}}));
  EXPECT_TRUE(toAnn->at("rewardSet").at("items").as_object().contains(kFromItem));
  EXPECT_EQ(Amount(ann, kRing), 0);
  EXPECT_EQ(Amount(ann, kFromItem), 1);
  EXPECT_EQ(Amount(bob, kToItem), 1);
  json::object record = CoupleDocument(uid + ":MarryInfo");
  EXPECT_EQ(record.at("owners"), (json::array{ann.Id(), bob.Id()}));
  EXPECT_EQ(record.at("state"), 1);

  // Her registration, accepted by him: paid in moon, as she holds no ticket; both married.
  ASSERT_TRUE(Propose(ann, bob, 403).Ok());
  ASSERT_TRUE(PushOf(bob, 403));
  const Answer registered = Accept(bob, ann, 404);
  ASSERT_TRUE(registered.Ok()) << registered.text;
  EXPECT_TRUE(PushOf(ann, 404));
  EXPECT_EQ(Marry(ann), (json::object{{"State", 2}, {"marryUid", uid}, {"partnerUid", bob.Id()}}));
  EXPECT_EQ(Marry(bob), (json::object{{"State", 2}, {"marryUid", uid}, {"partnerUid", ann.Id()}}));
  EXPECT_EQ(Moon(ann), 1000 - kRegisterCost);
  EXPECT_EQ(CoupleDocument(uid + ":MarryInfo").at("state"), 2);
  EXPECT_TRUE(CoupleDocument(uid + ":MarryArea").contains("zone_coupleroom01"));
  // The couple's own stat of its marriage, which its achievements count.
  EXPECT_EQ(CoupleDocument(uid + ":MarryInfo").at("quest").at("achievementStats").at("marry.marry"), 1);

  // Her divorce: both single, the record gone, the price paid, and he is told.
  bob.notifications.clear();
  const Reply divorced = Divorce(ann, uid, bob.Id());
  ASSERT_TRUE(divorced.ok) << divorced.message;
  Ticks(3);
  EXPECT_EQ(TextMember(Marry(ann), "partnerUid"), "");
  EXPECT_EQ(IntMember(Marry(bob), "State"), 0);
  EXPECT_EQ(TextMember(Marry(bob), "marryUid"), "");
  EXPECT_TRUE(CoupleDocument(uid + ":MarryInfo").empty());
  EXPECT_EQ(Moon(ann), 1000 - kRegisterCost - kDivorceCost);
  ASSERT_EQ(bob.notifications.size(), 1u);
  EXPECT_EQ(bob.notifications[0].Code, 1011);
}

TEST_F(MarriageTest, ARefusedAcceptanceChangesNothingAndTheRequestStillWaits) {
  Player& ann = AddTracked("ann");
  Player& bob = AddTracked("bob");
  Player& cat = AddTracked("cat");
  Hold(ann, kRing, 1);
  Hold(cat, kRing, 1);

  // No request of that player waits: an acceptance alone, or one of a player who asked another.
  EXPECT_EQ(Accept(bob, ann).opCode, 3402);
  ASSERT_TRUE(Propose(cat, ann).Ok());
  EXPECT_EQ(Accept(bob, cat).opCode, 3402);

  // A locked ring refuses with its id, the form the client shows as the locked item; once it is
  // unlocked, the same request is accepted.
  ASSERT_TRUE(Propose(ann, bob).Ok());
  Hold(ann, kRing, 1, true);
  const std::string before = Snapshot({&ann, &bob});
  const Answer locked = Accept(bob, ann);
  EXPECT_EQ(locked.opCode, 3402);
  EXPECT_NE(locked.text.find("eis00080__ is locked"), std::string::npos) << locked.text;
  EXPECT_EQ(Snapshot({&ann, &bob}), before);
  Hold(ann, kRing, 1, false);
  EXPECT_TRUE(Accept(bob, ann).Ok());
  EXPECT_EQ(IntMember(Marry(ann), "State"), 1);

  // A request older than 30 seconds is gone.
  Player& dan = AddTracked("dan");
  Player& eve = AddTracked("eve");
  Hold(dan, kRing, 1);
  ASSERT_TRUE(Propose(dan, eve).Ok());
  clock += 31;
  const std::string stale = Snapshot({&dan, &eve});
  EXPECT_EQ(Accept(eve, dan).opCode, 3402);
  EXPECT_EQ(Snapshot({&dan, &eve}), stale);
}

TEST_F(MarriageTest, RequestsAreRefusedWithoutTheRingOrBetweenTheWrongPlayers) {
  Player& ann = AddTracked("ann");
  Player& bob = AddTracked("bob");
  Player& cat = AddTracked("cat");
  struct Case {
    const char* what;
    std::int64_t code;
    Player* from;
    Player* to;
    std::int64_t ring;
    bool locked;
  };
  const Case cases[] = {
      {"a proposal without the ring", 401, &ann, &bob, 0, false},
      {"a proposal with a locked ring", 401, &ann, &bob, 1, true},
      {"a registration of single players", 403, &ann, &bob, 1, false},
  };
  for (const Case& c : cases) {
    Hold(*c.from, kRing, c.ring, c.locked);
    const std::string before = Snapshot({c.from, c.to});
    const Answer answer = Propose(*c.from, *c.to, c.code);
    EXPECT_FALSE(answer.Ok()) << c.what;
    EXPECT_FALSE(PushOf(*c.to, c.code)) << c.what;
    EXPECT_EQ(Snapshot({c.from, c.to}), before) << c.what;
  }
  // A registration with someone else than the partner.
  Hold(ann, kRing, 1);
  Engage(ann, bob);
  EXPECT_FALSE(Propose(ann, cat, 403).Ok());
  EXPECT_FALSE(Propose(cat, ann, 403).Ok());
}

// A registration the requester cannot pay is refused with its price and what the requester holds,
// and changes nothing; once the price is held it goes through.
TEST_F(MarriageTest, ARegistrationWithoutItsPriceSaysThePriceAndWhatIsHeld) {
  Player& ann = AddTracked("ann");
  Player& bob = AddTracked("bob");
  Hold(ann, kRing, 1);
  Engage(ann, bob);
  SetMoon(ann, 120);
  ASSERT_TRUE(Propose(ann, bob, 403).Ok());
  const std::string before = Snapshot({&ann, &bob});
  const Answer refused = Accept(bob, ann, 404);
  EXPECT_EQ(refused.opCode, 3404);
  EXPECT_NE(refused.text.find("The registration costs " + std::to_string(kRegisterCost) + " moon; " +
                              ShownNameOf(server, ann.Id()) + " holds 120"),
            std::string::npos)
      << refused.text;
  EXPECT_EQ(Snapshot({&ann, &bob}), before);
  SetMoon(ann, kRegisterCost);
  EXPECT_TRUE(Accept(bob, ann, 404).Ok());
  EXPECT_EQ(Moon(ann), 0);
}

// Each refused request carries the code of its cause, by which the requester is told why: the
// other player not in the match (404), the ring not held (402), the players not free to (403).
TEST_F(MarriageTest, ARefusedRequestCarriesTheCodeOfItsCause) {
  Player& ann = AddTracked("ann");
  Player& bob = AddTracked("bob");
  const auto code = [](const Answer& answer) { return json::parse(answer.text).at("code").as_int64(); };
  EXPECT_EQ(code(Propose(ann, bob)), 402) << "no ring";
  Hold(ann, kRing, 1);
  EXPECT_EQ(code(Propose(ann, bob, 403)), 403) << "not engaged";
  const Answer absent = Request(ann, 401, json::object{{"toUid", "someone-elsewhere"}});
  EXPECT_EQ(code(absent), 404) << absent.text;
  const Answer partnerAbsent = Request(ann, 403, json::object{{"toUid", "someone-elsewhere"}});
  EXPECT_EQ(code(partnerAbsent), 404) << partnerAbsent.text;
}

TEST_F(MarriageTest, TheRegistrationTakesATicketBeforeMoonAndTheItemsFollowTheRoleFlag) {
  Player& ann = AddTracked("ann");
  Player& bob = AddTracked("bob");
  Hold(ann, kRing, 1);
  SetMoon(ann, 1000);
  ASSERT_TRUE(Propose(ann, bob).Ok());
  ASSERT_TRUE(Accept(bob, ann, 402, true).Ok());
  // The roles reversed: she gets the accepter's item, he the requester's.
  EXPECT_EQ(Amount(ann, kToItem), 1);
  EXPECT_EQ(Amount(bob, kFromItem), 1);

  // A locked ticket refuses with its id; an unlocked one is taken and the moon stays.
  Hold(ann, kTicket, 1, true);
  ASSERT_TRUE(Propose(ann, bob, 403).Ok());
  const Answer locked = Accept(bob, ann, 404);
  EXPECT_EQ(locked.opCode, 3404);
  EXPECT_NE(locked.text.find("eis00083__ is locked"), std::string::npos) << locked.text;
  EXPECT_EQ(IntMember(Marry(bob), "State"), 1);
  Hold(ann, kTicket, 1, false);
  ASSERT_TRUE(Accept(bob, ann, 404).Ok());
  EXPECT_EQ(Amount(ann, kTicket), 0);
  EXPECT_EQ(Moon(ann), 1000);
  EXPECT_EQ(IntMember(Marry(bob), "State"), 2);
}

TEST_F(MarriageTest, ARegistrationWithoutTicketOrMoonIsRefused) {
  Player& ann = AddTracked("ann");
  Player& bob = AddTracked("bob");
  Hold(ann, kRing, 1);
  Engage(ann, bob);
  SetMoon(ann, kRegisterCost - 1);
  ASSERT_TRUE(Propose(ann, bob, 403).Ok());
  const std::string before = Snapshot({&ann, &bob});
  EXPECT_EQ(Accept(bob, ann, 404).opCode, 3404);
  EXPECT_EQ(Snapshot({&ann, &bob}), before);
}

TEST_F(MarriageTest, ADivorceIsRefusedOutsideTheCallersCoupleOrWithoutItsPrice) {
  Player& ann = AddTracked("ann");
  Player& bob = AddTracked("bob");
  Player& cat = AddTracked("cat");
  Hold(ann, kRing, 1);
  const std::string uid = Engage(ann, bob);
  SetMoon(ann, 1000);
  SetMoon(cat, 1000);
  struct Case {
    const char* what;
    Player* caller;
    std::string groupId;
    std::string partner;
    std::int64_t moon;
  };
  const Case cases[] = {
      {"another couple's id", &ann, "someone-else", bob.Id(), 1000},
      {"another partner", &ann, uid, cat.Id(), 1000},
      {"a single caller", &cat, uid, ann.Id(), 1000},
      {"too little moon", &ann, uid, bob.Id(), kDivorceCost - 1},
      {"no couple id", &ann, "", bob.Id(), 1000},
  };
  for (const Case& c : cases) {
    SetMoon(*c.caller, c.moon);
    const std::string before = Snapshot({&ann, &bob, &cat});
    EXPECT_FALSE(Divorce(*c.caller, c.groupId, c.partner).ok) << c.what;
    EXPECT_EQ(Snapshot({&ann, &bob, &cat}), before) << c.what;
    EXPECT_FALSE(CoupleDocument(uid + ":MarryInfo").empty()) << c.what;
  }
  // An engagement is broken off the same way, for the same price.
  SetMoon(ann, kDivorceCost);
  EXPECT_TRUE(Divorce(ann, uid, bob.Id()).ok);
  EXPECT_EQ(Moon(ann), 0);
  EXPECT_EQ(IntMember(Marry(bob), "State"), 0);
}

TEST_F(MarriageTest, ACoupleBedActivityIsCountedForTheMarriedCoupleOnly) {
  Player& ann = AddTracked("ann");
  Player& bob = AddTracked("bob");
  Player& cat = AddTracked("cat");
  Hold(ann, kRing, 1);
  SetMoon(ann, 1000);
  const std::string uid = Engage(ann, bob);
  auto activity = [this](const Player& p, const std::string& groupId, const std::string& partner, const std::string& bed) {
    return ReadReply(server.CallRpc(p.session, "marry_love_activity",
                                    json::serialize(json::object{{"groupId", groupId}, {"partnerUid", partner}, {"furnitureId", bed}}))
                         .Payload);
  };
  auto count = [&] { return CoupleDocument(uid + ":MarryInfo").at("rewardCount").at("loveActivity").as_int64(); };
  EXPECT_FALSE(activity(ann, uid, bob.Id(), "bed1").ok) << "an engaged couple";
  ASSERT_TRUE(Propose(ann, bob, 403).Ok());
  ASSERT_TRUE(Accept(bob, ann, 404).Ok());

  struct Case {
    const char* what;
    Player* caller;
    std::string groupId;
    std::string partner;
    std::string bed;
  };
  const Case refused[] = {
      {"another couple's id", &ann, "someone-else", bob.Id(), "bed1"},
      {"another partner", &ann, uid, cat.Id(), "bed1"},
      {"a single caller", &cat, uid, ann.Id(), "bed1"},
      {"no bed", &ann, uid, bob.Id(), ""},
  };
  for (const Case& c : refused) {
    const std::string before = Snapshot({&ann, &bob, &cat}) + json::serialize(CoupleDocument(uid + ":MarryInfo"));
    EXPECT_FALSE(activity(*c.caller, c.groupId, c.partner, c.bed).ok) << c.what;
    EXPECT_EQ(Snapshot({&ann, &bob, &cat}) + json::serialize(CoupleDocument(uid + ":MarryInfo")), before) << c.what;
  }
  EXPECT_EQ(count(), 0);
  EXPECT_TRUE(activity(ann, uid, bob.Id(), "bed1").ok);
  EXPECT_TRUE(activity(bob, uid, ann.Id(), "bed1").ok);
  EXPECT_EQ(count(), 2);
}

TEST_F(MarriageTest, ANewCoupleGetsItsGroupWhoseHouseOpensAndADivorceDisbandsIt) {
  Player& ann = AddTracked("ann");
  Player& bob = AddTracked("bob");
  SetMoon(ann, 1000);
  SetMoon(bob, 1000);
  const auto coupleGroups = [&](const Player& p) {
    std::vector<gs::UserGroup> found;
    for (const gs::UserGroup& entry : server.AdminListUserGroups(p.Id()).UserGroups) {
      if (entry.Group.Name.rfind("Couple:", 0) == 0) found.push_back(entry);
    }
    return found;
  };
  const auto openHouse = [&](const Player& p, const std::string& uid) {
    try {
      return ReadReply(server.CallRpc(p.session, "marry_get_or_create_marry",
                                      json::serialize(json::object{{"groupId", uid}, {"areaId", "zone_coupleroom01"}}))
                           .Payload);
    } catch (const gs::ApiResponseException& error) {
      return Reply{false, -1, error.what(), {}};
    }
  };

  // The engagement makes the couple's group under the couple's id: she owns it, he is its member.
  Hold(ann, kRing, 1);
  const std::string uid = Engage(ann, bob);
  std::vector<gs::UserGroup> hers = coupleGroups(ann);
  ASSERT_EQ(hers.size(), 1u);
  EXPECT_EQ(hers[0].Group.Id, uid);
  EXPECT_EQ(hers[0].State, gs::GroupUserState::Superadmin);
  ASSERT_EQ(coupleGroups(bob).size(), 1u);
  EXPECT_EQ(coupleGroups(bob)[0].State, gs::GroupUserState::Member);

  // Married, either of them opens the house, which names both.
  ASSERT_TRUE(Propose(ann, bob, 403).Ok());
  ASSERT_TRUE(Accept(bob, ann, 404).Ok());
  for (const Player* p : {&ann, &bob}) {
    const Reply house = openHouse(*p, uid);
    ASSERT_TRUE(house.ok) << house.message;
    std::vector<std::string> owners;
    for (const json::value& owner : house.data.at("owners").as_array()) owners.emplace_back(owner.as_string());
    std::sort(owners.begin(), owners.end());
    std::vector<std::string> expected{ann.Id(), bob.Id()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(owners, expected);
  }

  // The divorce disbands the group: the house no longer opens, and the same two may engage again
  // under a new id.
  ASSERT_TRUE(Divorce(bob, uid, ann.Id()).ok);
  EXPECT_TRUE(coupleGroups(ann).empty());
  EXPECT_TRUE(coupleGroups(bob).empty());
  EXPECT_FALSE(openHouse(ann, uid).ok);
  Hold(ann, kRing, 1);
  const std::string again = Engage(ann, bob);
  EXPECT_FALSE(again.empty());
  EXPECT_NE(again, uid);
  EXPECT_EQ(coupleGroups(bob).size(), 1u);
}

// A couple's group is what the engagement made, not a name: no player names a group so, a group of
// that name made otherwise opens no marital house, and the couple's own group changes by the
// marriage alone (a client's generic join, addition, kick, leave, update or delete of it is
// refused, whoever asks).
TEST_F(MarriageTest, ACouplesGroupIsTheMarriagesOwnAndNoName) {
  Player& ann = AddTracked("ann");
  Player& bob = AddTracked("bob");
  Player& cid = AddTracked("cid");
  const auto openHouse = [&](const Player& p, const std::string& groupId) {
    try {
      return ReadReply(server.CallRpc(p.session, "marry_get_or_create_marry",
                                      json::serialize(json::object{{"groupId", groupId}, {"areaId", "zone_coupleroom01"}}))
                           .Payload)
          .ok;
    } catch (const gs::ApiResponseException&) {
      return false;
    }
  };
  gs::GroupCreate forged;
  forged.Name = "Couple:Forged";
  EXPECT_THROW(server.CreateGroup(cid.session, forged), gs::ApiResponseException);
  const std::string plain = gs::AdminCreateGroup(server, cid.Id(), forged, {}).Id;
  EXPECT_FALSE(openHouse(cid, plain)) << "a plain group of the name";

  Hold(ann, kRing, 1);
  const std::string uid = Engage(ann, bob);
  ASSERT_FALSE(uid.empty());
  gs::GroupUpdate renamed;
  renamed.Name = "Couple:Ours";
  struct Case {
    const char* what;
    std::function<void()> call;
  };
  const Case refused[] = {
      {"a stranger's join", [&] { server.JoinGroup(cid.session, uid); }},
      {"the owner's addition", [&] { server.AddGroupUsers(ann.session, uid, {cid.Id()}); }},
      {"the owner's kick", [&] { server.KickGroupUsers(ann.session, uid, {bob.Id()}); }},
      {"the owner's promotion", [&] { server.PromoteGroupUsers(ann.session, uid, {bob.Id()}); }},
      {"the owner's update", [&] { server.UpdateGroup(ann.session, uid, renamed); }},
      {"the owner's delete", [&] { server.DeleteGroup(ann.session, uid); }},
      {"the partner's leave", [&] { server.LeaveGroup(bob.session, uid); }},
  };
  for (const Case& c : refused) {
    EXPECT_THROW(c.call(), gs::ApiResponseException) << c.what;
    EXPECT_EQ(server.ListGroupUsers(ann.session, uid, std::nullopt, 100, "").GroupUsers.size(), 2u) << c.what;
  }
  EXPECT_TRUE(openHouse(bob, uid));
  EXPECT_FALSE(openHouse(cid, plain));
}

// A couple's wedding kept in the world from before (its matches gone with an earlier run) is taken
// out of the lobby and out of the store; one that does not read is passed over and written over by
// the couple's next wedding, which its ticket pays for.
TEST_F(MarriageTest, AKeptWeddingWhoseMatchesAreGoneIsForgottenAndOneThatDoesNotReadIsWrittenOver) {
  constexpr const char* kWeddingTicket = "eis00085__";
  Player& ann = AddTracked("ann");
  Player& bob = AddTracked("bob");
  SetMoon(ann, 1000);
  Hold(ann, kRing, 1);
  const std::string uid = Engage(ann, bob);
  ASSERT_TRUE(Propose(ann, bob, 403).Ok());
  ASSERT_TRUE(Accept(bob, ann, 404).Ok());
  const gs::StorageObjectId kept{"Weddings", uid, "", ""};
  const std::string stale = json::serialize(json::object{{"groupId", uid},
                                                         {"matchId", "gone.local"},
                                                         {"partyId", "gone-party.local"},
                                                         {"weddingLabel", "{}"},
                                                         {"partyLabel", "{}"},
                                                         {"owners", json::array{ann.Id(), bob.Id()}},
                                                         {"creator", ann.Id()},
                                                         {"partyOpened", false}});
  for (const std::string& value : {stale, std::string(R"({"groupId":7})")}) {
    SCOPED_TRACE(value);
    gs::StorageObjectWrite write;
    write.Collection = kept.Collection;
    write.Key = uid;
    write.Value = value;
    write.PermissionRead = gs::kStorageNoRead;
    write.PermissionWrite = gs::kStorageNoWrite;
    server.AdminWriteStorage("", {write});
    const Reply lobby = ReadReply(server.CallRpc(bob.session, "query_wedding_match", "{}").Payload);
    ASSERT_TRUE(lobby.ok) << lobby.message;
    EXPECT_TRUE(lobby.data.at("matchInfos").as_array().empty());
    // The stale one is gone from the store; the one that does not read stays as it was.
    EXPECT_EQ(server.AdminReadStorage({kept}).empty(), value == stale);

    Hold(ann, kWeddingTicket, 1);
    const Reply made = ReadReply(
        server.CallRpc(ann.session, "marry_get_or_create_wedding", json::serialize(json::object{{"groupId", uid}}))
            .Payload);
    ASSERT_TRUE(made.ok) << made.message;
    EXPECT_NE(made.data.at("matchId").as_string(), "gone.local");
    EXPECT_EQ(Amount(ann, kWeddingTicket), 0);
    const Reply found = ReadReply(
        server.CallRpc(bob.session, "marry_get_or_create_wedding", json::serialize(json::object{{"groupId", uid}}))
            .Payload);
    ASSERT_TRUE(found.ok) << found.message;
    EXPECT_EQ(found.data.at("matchId"), made.data.at("matchId"));
  }
}

TEST_F(MarriageTest, AWeddingIsMadeForOneTicketAndItsCoupleSendsEveryoneToTheParty) {
  constexpr const char* kWeddingTicket = "eis00085__";
  Player& ann = AddTracked("ann");
  Player& bob = AddTracked("bob");
  Player& cat = AddTracked("cat");
  SetMoon(ann, 1000);
  Hold(ann, kRing, 1);
  const std::string uid = Engage(ann, bob);
  ASSERT_TRUE(Propose(ann, bob, 403).Ok());
  ASSERT_TRUE(Accept(bob, ann, 404).Ok());
  const auto wedding = [&](const Player& p, const std::string& groupId) {
    try {
      return ReadReply(server.CallRpc(p.session, "marry_get_or_create_wedding",
                                      json::serialize(json::object{{"groupId", groupId}}))
                           .Payload);
    } catch (const gs::ApiResponseException& error) {
      return Reply{false, -1, error.what(), {}};
    }
  };
  const auto listed = [&] {
    return ReadReply(server.CallRpc(cat.session, "query_wedding_match", "{}").Payload).data.at("matchInfos").as_array();
  };

  // Refused: a single player, another couple's id, no ticket, a locked ticket; nothing taken.
  struct Case {
    const char* what;
    Player* caller;
    std::string groupId;
    std::int64_t tickets;
    bool locked;
  };
  const Case refusals[] = {
      {"a single player", &cat, uid, 1, false},
      {"another couple's id", &ann, "someone-else", 1, false},
      {"no ticket", &ann, uid, 0, false},
      {"a locked ticket", &ann, uid, 1, true},
  };
  for (const Case& c : refusals) {
    Hold(*c.caller, kWeddingTicket, c.tickets, c.locked);
    const std::string before = Snapshot({&ann, &bob, &cat});
    const Reply refused = wedding(*c.caller, c.groupId);
    EXPECT_FALSE(refused.ok) << c.what;
    if (c.locked) {
      EXPECT_NE(refused.message.find("eis00085__ is locked"), std::string::npos) << refused.message;
    }
    EXPECT_EQ(Snapshot({&ann, &bob, &cat}), before) << c.what;
  }
  EXPECT_TRUE(listed().empty());

  // One ticket makes the wedding; asking again, by either of the couple, finds the same one.
  Hold(ann, kWeddingTicket, 2);
  const Reply made = wedding(ann, uid);
  ASSERT_TRUE(made.ok) << made.message;
  const std::string weddingId(made.data.at("matchId").as_string());
  EXPECT_EQ(made.data.at("owners"), (json::array{ann.Id(), bob.Id()}));
  EXPECT_EQ(Amount(ann, kWeddingTicket), 1);
  for (const Player* p : {&ann, &bob}) {
    const Reply again = wedding(*p, uid);
    ASSERT_TRUE(again.ok) << again.message;
    EXPECT_EQ(again.data.at("matchId").as_string(), weddingId);
  }
  EXPECT_EQ(Amount(ann, kWeddingTicket), 1);

  // The couple and a guest in the wedding, which the lobby lists with its population.
  for (Player* p : {&ann, &bob, &cat}) Await(p->socket->JoinMatchAsync(weddingId));
  Ticks(3);
  json::array infos = listed();
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0].at("id").as_string(), weddingId);
  EXPECT_EQ(infos[0].at("zoneId").as_string(), "zone_church02");
  EXPECT_EQ(infos[0].at("population").as_int64(), 3);
  EXPECT_EQ(infos[0].at("size").as_int64(), 50);
  EXPECT_EQ(infos[0].at("creator").as_string(), ann.Id());
  EXPECT_FALSE(infos[0].at("isTerminated").as_bool());

  const auto ask = [&](Player& from, std::int64_t code, const json::object& payload) {
    for (Player* p : players_) p->states.clear();
    Await(from.socket->SendMatchStateAsync(weddingId, 1000 + code, json::serialize(payload)));
    Ticks(3);
    for (const gs::IMatchState& state : from.states) {
      if (state.OpCode == 2000 + code || state.OpCode == 3000 + code) return Answer{state.OpCode, state.State};
    }
    return Answer{};
  };
  // A guest moves nothing; the owner's 405 reaches the partner alone.
  EXPECT_EQ(ask(cat, 405, json::object{{"toUid", ann.Id()}}).opCode, 3405);
  EXPECT_EQ(ask(cat, 406, json::object{{"fromUid", ann.Id()}}).opCode, 3406);
  ASSERT_TRUE(ask(ann, 405, json::object{{"toUid", bob.Id()}}).Ok());
  const std::optional<json::object> nextStep = PushOf(bob, 405);
  ASSERT_TRUE(nextStep);
  EXPECT_EQ(nextStep->at("senderUserId").as_string(), ann.Id());
  EXPECT_FALSE(PushOf(cat, 405));

  // The partner's 406: everyone gets 408 and then 407 with the party's match, once.
  ASSERT_TRUE(ask(bob, 406, json::object{{"fromUid", ann.Id()}}).Ok());
  std::string partyId;
  for (const Player* p : {&ann, &bob, &cat}) {
    std::vector<std::int64_t> codes;
    for (const gs::IMatchState& state : p->states) {
      if (state.OpCode == 5407 || state.OpCode == 5408) codes.push_back(state.OpCode);
      if (state.OpCode == 5407) partyId = std::string(json::parse(state.State).at("newMatchId").as_string());
    }
    EXPECT_EQ(codes, (std::vector<std::int64_t>{5408, 5407}));
  }
  ASSERT_FALSE(partyId.empty());
  EXPECT_NE(partyId, weddingId);
  EXPECT_EQ(ask(bob, 406, json::object{{"fromUid", ann.Id()}}).opCode, 3406);

  // The lobby now lists the wedding as ended and the party on the party zone.
  infos = listed();
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_TRUE(infos[0].at("isTerminated").as_bool());
  EXPECT_EQ(infos[1].at("id").as_string(), partyId);
  EXPECT_EQ(infos[1].at("zoneId").as_string(), "zone_wedding02");
  EXPECT_FALSE(infos[1].at("isTerminated").as_bool());
  // A wedding whose party opened is over: the next one takes another ticket.
  const Reply next = wedding(ann, uid);
  ASSERT_TRUE(next.ok) << next.message;
  EXPECT_NE(next.data.at("matchId").as_string(), weddingId);
  EXPECT_EQ(Amount(ann, kWeddingTicket), 0);
}

// A married player's invitation takes one card and reaches the friends among its receivers as a
// friend mail with the text; a text over the limit, no card, a single sender or no friend among
// the receivers is refused with nothing taken or sent.
TEST_F(MarriageTest, AnInvitationTakesOneCardAndMailsTheFriendsAmongItsReceivers) {
  constexpr const char* kCard = "eis00086__";
  Player& ann = AddTracked("ann");
  Player& bob = AddTracked("bob");
  Player& cat = AddTracked("cat");
  Player& dan = AddTracked("dan");
  SetMoon(ann, 1000);
  Hold(ann, kRing, 1);
  Engage(ann, bob);
  ASSERT_TRUE(Propose(ann, bob, 403).Ok());
  ASSERT_TRUE(Accept(bob, ann, 404).Ok());
  server.AddFriends(ann.session, {cat.Id()}, {});
  server.AddFriends(cat.session, {ann.Id()}, {});
  const auto invite = [&](const Player& p, const std::string& text, const json::array& receivers) {
    return ReadReply(server.CallRpc(p.session, "marry_invite",
                                    json::serialize(json::object{{"text", text}, {"receivers", receivers}}))
                         .Payload);
  };
  const auto mails = [&](const Player& p) { return server.AdminListStorage("Mails", p.Id(), 100, "").Objects; };
  const std::size_t catMails = mails(cat).size();
  const std::size_t danMails = mails(dan).size();

  struct Case {
    const char* what;
    const Player* caller;
    std::string text;
    std::int64_t cards;
    json::array receivers;
  };
  const Case refusals[] = {
      {"a text over the limit", &ann, std::string(101, 'a'), 1, json::array{cat.Id()}},
      {"no card", &ann, "Come!", 0, json::array{cat.Id()}},
      {"a single sender", &dan, "Come!", 1, json::array{cat.Id()}},
      {"no friend among the receivers", &ann, "Come!", 1, json::array{dan.Id()}},
      {"no receiver", &ann, "Come!", 1, json::array{}},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.what);
    Hold(*c.caller, kCard, c.cards);
    EXPECT_FALSE(invite(*c.caller, c.text, c.receivers).ok);
    EXPECT_EQ(Amount(*c.caller, kCard), c.cards);
    EXPECT_EQ(mails(cat).size(), catMails);
  }

  // A hundred Thai characters are within the limit of a hundred characters.
  std::string text;
  for (int i = 0; i < 100; ++i) text += "\u0e01";
  Hold(ann, kCard, 2);
  const Reply sent = invite(ann, text, json::array{cat.Id(), dan.Id(), cat.Id()});
  ASSERT_TRUE(sent.ok) << sent.message;
  EXPECT_EQ(Amount(ann, kCard), 1);
  const auto catNow = mails(cat);
  ASSERT_EQ(catNow.size(), catMails + 1);
  EXPECT_EQ(mails(dan).size(), danMails);
  bool found = false;
  for (const auto& mail : catNow) {
    const json::object value = json::parse(mail.Value).as_object();
    if (TextMember(value, "senderUserId") != ann.Id()) continue;
    found = true;
    EXPECT_EQ(TextMember(value, "message"), text);
    EXPECT_EQ(TextMember(value, "subject"), "marriage_wedding_invitation_title");
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace Lumaville::Server
