// The furniture state of segment matches (requests 21 and 22): one value per key, the owner's hold
// with nx, the persisted value outliving its match, the requests the world cannot serve, and the
// furniture slots: free until claimed, released by their holder or by its leaving the match, and
// the resting stamina of their holders.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/world.hpp"
#include "services/realtime_fixture.hpp"

namespace Lumaville::Server {
namespace {

using lv::test::Player;

// Drives requests 21, 22, 302 and 303 through real match sockets against a World that has just the
// furniture state feature. A test makes matches with NewMatch, puts players in with Join, then
// sends with Request or Data. A request of code c goes out as opcode 1000 + c and comes back as
// 2000 + c with an envelope (ok, then data or code), or as 3000 + c for an error: a save is sent
// as 1021 and answered as 2021 or 3021. Data insists on an ok envelope, so refusals with ok false
// have to go through Request.
class FurnitureStateTest : public lv::test::RealtimeTest {
 protected:
  // The feature is added before Install, and the rules are the defaults rather than those of a
  // file.
  FurnitureStateTest() : world(std::make_unique<World>(server, WorldRules())) {
    AddFurnitureStateFeature(*world);
    world->Install();
  }

  // Each call makes another match although the label is the same, which lets the tests compare two
  // matches sharing a key.
  std::string NewMatch() { return server.CreateAuthoritativeMatch(kSegmentMatchHandler, "{}"); }
  Player& Join(const std::string& name, const std::string& match) {
    Player& p = AddPlayer(name);
    Await(p.socket->JoinMatchAsync(match));
    Tick();
    // Drops whatever the arrival brought, so it is not taken for the answer to a later request.
    p.states.clear();
    return p;
  }
  // The sender's answer to one request: its opcode and text.
  std::pair<std::int64_t, std::string> Request(Player& p, const std::string& match, std::int64_t code,
                                               std::string payload) {
    // Cleared before sending, so the count of one below covers just this request; it also fails if
    // the sender gets a push besides its answer.
    p.states.clear();
    Await(p.socket->SendMatchStateAsync(match, 1000 + code, std::move(payload)));
    Ticks(3);
    EXPECT_EQ(p.states.size(), 1u);
    // The count check above does not stop the test, so an empty list has to be caught before
    // back(). Opcode 0 then fails the caller's comparison.
    if (p.states.empty()) return {0, ""};
    return {p.states.back().OpCode, p.states.back().State};
  }
  // An ok envelope does not mean the save took place: a save refused by nx arrives here as data
  // with the key and no value, and a key with nothing stored arrives as null.
  boost::json::value Data(Player& p, const std::string& match, std::int64_t code, std::string payload) {
    auto [opCode, text] = Request(p, match, code, std::move(payload));
    EXPECT_EQ(opCode, 2000 + code) << text;
    const boost::json::value reply = boost::json::parse(text);
    EXPECT_TRUE(reply.at("ok").as_bool()) << text;
    return reply.at("data");
  }

  // Belongs to the derived fixture, so it is destroyed before the base fixture whose server it
  // refers to.
  std::unique_ptr<World> world;
};

TEST_F(FurnitureStateTest, ASavedStationIsWhatTheNextPlayerLoads) {
  const std::string pub = NewMatch();
  Player& ann = Join("ann", pub);
  EXPECT_TRUE(Data(ann, pub, 22, R"({"key":"map_poseidonpub-1"})").is_null()) << "nothing stored yet";

  const boost::json::value saved =
      Data(ann, pub, 21, R"({"key":"map_poseidonpub-1","value":7,"nx":false,"persist":true})");
  EXPECT_EQ(saved.at("key").as_string(), "map_poseidonpub-1");
  EXPECT_EQ(saved.at("value").as_int64(), 7);

  Player& bob = Join("bob", pub);
  const boost::json::value loaded = Data(bob, pub, 22, R"({"key":"map_poseidonpub-1"})");
  EXPECT_EQ(loaded.at("value").as_int64(), 7);
  // The save named no owner; the world filled in the sender.
  EXPECT_EQ(loaded.at("owner").as_string(), ann.Id());
  EXPECT_TRUE(loaded.at("persist").as_bool());
  EXPECT_TRUE(Data(bob, pub, 22, R"({"key":"map_poseidonpub-2"})").is_null()) << "another channel's key";

  // Persisted: a later match of the same channel reads it too.
  const std::string later = NewMatch();
  Player& cid = Join("cid", later);
  // Cid's match is a different one from that of the save, so the value cannot come from the state
  // of a single match.
  EXPECT_EQ(Data(cid, later, 22, R"({"key":"map_poseidonpub-1"})").at("value").as_int64(), 7);
}

TEST_F(FurnitureStateTest, AValueNotPersistedLivesWithItsMatch) {
  const std::string first = NewMatch();
  Player& ann = Join("ann", first);
  Data(ann, first, 21, R"({"key":"box","value":"open","persist":false})");
  EXPECT_EQ(Data(ann, first, 22, R"({"key":"box"})").at("value").as_string(), "open");
  const std::string second = NewMatch();
  Player& bob = Join("bob", second);
  // Same key, other match, while the first match still holds "open": without persist the value is
  // not shared between them.
  EXPECT_TRUE(Data(bob, second, 22, R"({"key":"box"})").is_null());
}

TEST_F(FurnitureStateTest, WithNxOnlyTheHolderMayChangeTheValue) {
  const std::string match = NewMatch();
  Player& ann = Join("ann", match);
  Player& bob = Join("bob", match);
  Data(ann, match, 21, R"({"key":"seat","value":1,"nx":true,"persist":false})");
  // The refusal is told by the missing value member, not by an error or ok false, so a client has
  // to look for value to know whether it got the hold.
  const boost::json::value refused = Data(bob, match, 21, R"({"key":"seat","value":2,"nx":true,"persist":false})");
  EXPECT_EQ(refused.at("key").as_string(), "seat");
  EXPECT_FALSE(refused.as_object().contains("value")) << "not stored";
  EXPECT_EQ(Data(bob, match, 22, R"({"key":"seat"})").at("value").as_int64(), 1);
  const boost::json::value again = Data(ann, match, 21, R"({"key":"seat","value":3,"nx":true,"persist":false})");
  EXPECT_EQ(again.at("value").as_int64(), 3) << "the holder may";
  // Without nx the last save wins.
  Data(bob, match, 21, R"({"key":"seat","value":4,"persist":false})");
  // Bob's save without nx also moves the ownership to him, although ann held the key with nx: nx
  // binds the saves that carry it, not the ones that leave it out.
  EXPECT_EQ(Data(ann, match, 22, R"({"key":"seat"})").at("owner").as_string(), bob.Id());
}

TEST_F(FurnitureStateTest, RequestsTheWorldCannotServeChangeNothing) {
  const std::string match = NewMatch();
  Player& ann = Join("ann", match);
  Player& bob = Join("bob", match);
  // Saved without nx on purpose: bob could overwrite this value with a well-formed save, so its
  // survival below is due to the refusals and not to a hold.
  Data(ann, match, 21, R"({"key":"k","value":1,"persist":true})");
  struct Case {
    std::int64_t code;
    const char* payload;
    std::int64_t opCode;  // 3000 + code: an error; 2000 + code: a refusal in the envelope
  };
  // The split runs along the key. Without a usable key (missing, empty, or a payload that is no
  // object) the answer is an error, 3021 or 3022. With a key but a missing value or a persist of
  // the wrong kind, it is 2021 with ok false.
  for (const Case& c : {Case{21, R"({"value":2})", 3021}, Case{22, R"({})", 3022}, Case{21, R"({"key":""})", 3021},
                        Case{22, R"([1])", 3022}, Case{21, R"({"key":"k"})", 2021},
                        Case{21, R"({"key":"k","value":2,"persist":"yes"})", 2021}}) {
    SCOPED_TRACE(c.payload);
    auto [opCode, text] = Request(bob, match, c.code, c.payload);
    EXPECT_EQ(opCode, c.opCode);
    if (opCode == 2000 + c.code) {
      EXPECT_FALSE(boost::json::parse(text).at("ok").as_bool());
    }
  }
  // A key past 128 bytes and a value past 1 KiB are refused: a persisted value is the world's object.
  for (const std::string& payload : {R"({"key":")" + std::string(129, 'k') + R"(","value":1,"persist":true})",
                                     R"({"key":"k","value":")" + std::string(2000, 'v') + R"(","persist":true})"}) {
    // 129 bytes is the shortest key past the limit, while 2000 is well past 1024; keys of 128
    // bytes and values right at the limit are not tried here.
    auto [refusedCode, refusal] = Request(bob, match, 21, payload);
    EXPECT_EQ(refusedCode, 2021);
    EXPECT_EQ(boost::json::parse(refusal).at("code").as_int64(), 400);
  }
  // A save may not name another owner.
  auto [opCode, text] = Request(bob, match, 21, R"({"key":"k","value":9,"owner":")" + ann.Id() + R"("})");
  EXPECT_EQ(opCode, 2021);
  // 403 tells a question of rights from the 400 of a malformed or oversized save.
  EXPECT_EQ(boost::json::parse(text).at("code").as_int64(), 403);
  // One read after all the attempts covers them together: neither the value nor the owner moved.
  const boost::json::value kept = Data(ann, match, 22, R"({"key":"k"})");
  EXPECT_EQ(kept.at("value").as_int64(), 1);
  EXPECT_EQ(kept.at("owner").as_string(), ann.Id());
}

}  // namespace
}  // namespace Lumaville::Server

namespace Lumaville::Server {
namespace {

// Adds builders for the payloads of slot keys, those starting with UsingState_. Claiming and
// releasing are both plain saves (request 21) with nx, differing in their value, and keys are
// pasted in unescaped, so they must not contain quotes or backslashes.
class FurnitureSlotTest : public FurnitureStateTest {
 protected:
  static std::string Claim(const std::string& key) {
    return R"({"key":")" + key + R"(","value":true,"nx":true,"persist":false})";
  }
  // Null is a stored-value request, not a missing member: leaving value out is refused, while null
  // from the holder frees the slot.
  static std::string Release(const std::string& key) {
    return R"({"key":")" + key + R"(","value":null,"nx":true,"persist":false})";
  }
  static std::string Load(const std::string& key) { return R"({"key":")" + key + R"("})"; }
};

TEST_F(FurnitureSlotTest, ASlotIsFreeUntilClaimedAndAgainOnceReleasedByItsHolder) {
  const std::string match = NewMatch();
  Player& ann = Join("ann", match);
  Player& bob = Join("bob", match);
  const std::string key = "UsingState_bed-1_0";
  // A free slot answers an object with value false instead of null, so the reader needs no special
  // case for a slot nobody has touched.
  const boost::json::value free = Data(bob, match, 22, Load(key));
  EXPECT_EQ(free.at("key").as_string(), key);
  EXPECT_EQ(free.at("value"), false) << "a slot nobody holds reads as free";
  EXPECT_TRUE(Data(bob, match, 22, Load("box")).is_null()) << "other keys keep their empty answer";

  EXPECT_EQ(Data(ann, match, 21, Claim(key)).at("value"), true);
  EXPECT_FALSE(Data(bob, match, 21, Release(key)).as_object().contains("value")) << "only the holder releases";
  EXPECT_EQ(Data(bob, match, 22, Load(key)).at("owner").as_string(), ann.Id());
  // An accepted release carries value as null; a refused one, as bob's above, has no value member
  // at all.
  const boost::json::value released = Data(ann, match, 21, Release(key));
  EXPECT_TRUE(released.at("value").is_null());
  EXPECT_EQ(Data(bob, match, 22, Load(key)).at("value"), false);
  EXPECT_EQ(Data(bob, match, 21, Claim(key)).at("value"), true);
}

TEST_F(FurnitureSlotTest, TheHoldsOfAPlayerWhoLeavesTheMatchAreFreed) {
  const std::string match = NewMatch();
  const std::string elsewhere = NewMatch();
  Player& ann = Join("ann", match);
  Player& bob = Join("bob", match);
  Player& cid = Join("cid", elsewhere);
  // Two slots for one player, so that freeing just the first hold found would fail the loop below.
  Data(ann, match, 21, Claim("UsingState_seat-2_0"));
  Data(ann, match, 21, Claim("UsingState_seat-2_1"));
  Data(bob, match, 21, Claim("UsingState_bed-1_0"));
  // The same key as ann's first slot in another match: clearing by key without regard to the match
  // would take cid's hold too.
  Data(cid, elsewhere, 21, Claim("UsingState_seat-2_0"));
  Await(ann.socket->LeaveMatchAsync(match));
  Ticks(3);
  for (const char* key : {"UsingState_seat-2_0", "UsingState_seat-2_1"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Data(bob, match, 22, Load(key)).at("value"), false);
  }
  EXPECT_EQ(Data(bob, match, 22, Load("UsingState_bed-1_0")).at("owner").as_string(), bob.Id()) << "others keep theirs";
  EXPECT_EQ(Data(cid, elsewhere, 22, Load("UsingState_seat-2_0")).at("owner").as_string(), cid.Id())
      << "another match keeps its own";
}

TEST_F(FurnitureSlotTest, APersistedHoldIsItsHoldersAndGoesWithIt) {
  const std::string match = NewMatch();
  Player& ann = Join("ann", match);
  Player& bob = Join("bob", match);
  const std::string held = "UsingState_bed-1_0";
  const std::string kept = "UsingState_bed-1_1";
  // The value is pasted in as raw JSON, so "true" claims and "null" releases.
  auto persisted = [](const std::string& key, const char* value) {
    return R"({"key":")" + key + R"(","value":)" + value + R"(,"nx":true,"persist":true})";
  };
  EXPECT_EQ(Data(ann, match, 21, persisted(held, "true")).at("value"), true);
  EXPECT_EQ(Data(bob, match, 21, persisted(kept, "true")).at("value"), true);
  EXPECT_FALSE(Data(bob, match, 21, persisted(held, "null")).as_object().contains("value")) << "only the holder releases";
  EXPECT_EQ(Data(bob, match, 22, Load(held)).at("owner").as_string(), ann.Id());
  // Persisting does not carry a slot past its holder's stay, unlike the ordinary persisted values
  // above.
  Await(ann.socket->LeaveMatchAsync(match));
  Ticks(3);
  EXPECT_EQ(Data(bob, match, 22, Load(held)).at("value"), false) << "the holder left: the slot is free";
  EXPECT_EQ(Data(bob, match, 22, Load(kept)).at("owner").as_string(), bob.Id()) << "the one still there keeps its own";
  EXPECT_TRUE(Data(bob, match, 21, persisted(kept, "null")).at("value").is_null());
  EXPECT_EQ(Data(bob, match, 22, Load(kept)).at("value"), false) << "released by its holder";

  // A hold persisted by a player who is gone when the world starts again is nobody's.
  EXPECT_EQ(Data(bob, match, 21, persisted(kept, "true")).at("value"), true);
  // A second World over the same server and storage plays the restart. Building it and adding the
  // feature is enough to drop the hold; Install is not called, and bob has not left the match, so
  // it is not a leave that clears it.
  World restarted(server, WorldRules());
  AddFurnitureStateFeature(restarted);
  // Read from storage rather than through a request, since a request would answer false for a free
  // slot whether the object is gone or not.
  EXPECT_TRUE(server.AdminReadStorage({{"FurnitureState", kept, "", ""}}).empty());
}

TEST_F(FurnitureSlotTest, RestingGivesStaminaOnlyToAHolderAndOnlyUpToTheCapacity) {
  const std::string match = NewMatch();
  Player& ann = Join("ann", match);
  std::int64_t now = server.Now();
  // The clock reads the local by reference, so advancing now moves the server's time.
  server.SetClock([&now] { return now; });
  PlayerRecords records(server);
  const std::int64_t capacity = 10;
  // Starts two below the capacity, at 8 of 10, so a few pings are enough to reach it.
  boost::json::object info{{"stamina", boost::json::object{{"capacity", capacity}, {"stamina", capacity - 2}}}};
  records.Write(ann.Id(), info);
  auto stamina = [&] { return PlayerRecords(server).Read(ann.Id()).at("stamina").at("stamina").as_int64(); };

  auto [opCode, text] = Request(ann, match, 302, "{}");
  EXPECT_EQ(opCode, 2302);
  EXPECT_FALSE(boost::json::parse(text).at("ok").as_bool()) << "no slot held: no stay";
  EXPECT_EQ(stamina(), capacity - 2);

  Data(ann, match, 21, Claim("UsingState_bed-1_0"));
  // The pings are 10 s apart, so each one counts: 8 becomes 9, then 10, and the last two leave it
  // at 10.
  for (int ping = 0; ping < 4; ++ping, now += 10) Data(ann, match, 302, "{}");
  EXPECT_EQ(stamina(), capacity) << "one point a ping, never past the capacity";
  EXPECT_TRUE(Data(ann, match, 303, "{}").is_object());
  Data(ann, match, 21, Release("UsingState_bed-1_0"));
  info = records.Read(ann.Id());
  // Lowered to 8 again, since at full stamina a ping wrongly accepted would not show.
  info["stamina"].as_object()["stamina"] = capacity - 2;
  records.Write(ann.Id(), info);
  // The last ping was 10 s ago, so the interval would allow this one; the released slot is what
  // refuses it.
  std::tie(opCode, text) = Request(ann, match, 302, "{}");
  EXPECT_FALSE(boost::json::parse(text).at("ok").as_bool()) << "released: the stay is over";
  EXPECT_EQ(stamina(), capacity - 2);
}

// A ping counts once per interval (10 s; the clock reads whole seconds, so a ping 9 s after the
// last counted one counts too), however fast pings come, and only for a slot the world granted.
TEST_F(FurnitureSlotTest, RestingPingsCountOncePerIntervalAndOnlyForAGrantedSlot) {
  const std::string match = NewMatch();
  Player& ann = Join("ann", match);
  Player& bob = Join("bob", match);
  std::int64_t now = server.Now();
  server.SetClock([&now] { return now; });
  PlayerRecords records(server);
  for (const Player* p : {&ann, &bob}) {
    // With a capacity of 100 the cap cannot hide a ping that counts too often.
    records.Write(p->Id(), boost::json::object{{"stamina", boost::json::object{{"capacity", 100}, {"stamina", 0}}}});
  }
  auto stamina = [&](const Player& p) { return PlayerRecords(server).Read(p.Id()).at("stamina").at("stamina").as_int64(); };

  Data(ann, match, 21, Claim("UsingState_bed-1_0"));
  // Data expects ok each time: a ping that comes too early is still answered, it just adds
  // nothing.
  for (int ping = 0; ping < 50; ++ping) Data(ann, match, 302, "{}");
  EXPECT_EQ(stamina(ann), 1) << "fifty pings within a second";
  struct Step {
    std::int64_t after;  // seconds since the previous ping
    std::int64_t stamina;
  };
  // Time runs from the last counted ping, not the last one sent. After 5 s nothing is added; 4 s
  // later it is 9 s and the value becomes 2. Then 3 s adds nothing and 7 more make 10 s, giving 3.
  // The gap of 60 s gives one point, not six.
  for (const Step& step : {Step{5, 1}, Step{4, 2}, Step{3, 2}, Step{7, 3}, Step{10, 4}, Step{60, 5}, Step{1, 5}}) {
    now += step.after;
    SCOPED_TRACE(step.after);
    EXPECT_EQ(Data(ann, match, 302, "{}").at("stamina").at("stamina").as_int64(), step.stamina);
    EXPECT_EQ(stamina(ann), step.stamina);
  }
  // Ending the stay and resting again starts no new interval.
  Data(ann, match, 303, "{}");
  // Only 1 s has passed since the last counted ping. Were the interval forgotten at the end of a
  // stay, alternating 303 and 302 would give a point each time.
  Data(ann, match, 302, "{}");
  EXPECT_EQ(stamina(ann), 5);

  // A using state saved without nx takes the key without the world granting it: no stay.
  now += 60;
  // Comes 60 s later, so neither player's refusal below can be put down to the interval.
  Data(bob, match, 21, R"({"key":"UsingState_bed-1_0","value":true,"nx":false,"persist":false})");
  auto [opCode, text] = Request(bob, match, 302, "{}");
  EXPECT_EQ(opCode, 2302);
  EXPECT_EQ(boost::json::parse(text).at("code").as_int64(), 403) << text;
  EXPECT_EQ(stamina(bob), 0);
  // Ann never released the slot, but the key now carries bob's value, so her grant is gone and the
  // world has nobody resting there.
  std::tie(opCode, text) = Request(ann, match, 302, "{}");
  EXPECT_EQ(boost::json::parse(text).at("code").as_int64(), 403) << "ann's hold was taken over: " << text;
  EXPECT_EQ(stamina(ann), 5);
}

}  // namespace
}  // namespace Lumaville::Server
