// The onsen's soak pings (requests 301 and 305) on the server's clock: a stay started by the first
// ping and continued by the next ones, a new stay after a pause that answers the day's earlier soak,
// the stay's expiry, the zone rule, the VIP skill rule and the day's end.
#include <gtest/gtest.h>

#include <cstdint>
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
namespace json = boost::json;

constexpr std::int64_t kNanos = 1'000'000'000;

class OnsenTest : public lv::test::RealtimeTest {
 protected:
  // 2026-12-27 12:00:00 +07:00.
  static constexpr std::int64_t kNoon = 1'798'347'600;

  OnsenTest() {
    server.SetClock([this] { return clock; });
    world = std::make_unique<World>(server, WorldRules());
    AddOnsenFeature(*world);
    AddPlayerFeature(*world);  // the player records the VIP rule reads
    world->Install();
    onsen = NewMatch("zone_onsen01");
  }

  std::string NewMatch(const std::string& zoneId) {
    return server.CreateAuthoritativeMatch(kSegmentMatchHandler, "{\"zoneId\":\"" + zoneId + "\"}",
                                           {{kMatchZoneParam, zoneId}});
  }
  Player& Join(const std::string& name, const std::string& match) {
    Player& p = AddPlayer(name);
    world->SetUpAccount(p.Id());
    Await(p.socket->JoinMatchAsync(match));
    Tick();
    p.states.clear();
    return p;
  }
  // The reply envelope of one ping.
  json::object Ping(Player& p, const std::string& match, std::int64_t code = 301) {
    p.states.clear();
    Await(p.socket->SendMatchStateAsync(match, 1000 + code, "{}"));
    Ticks(3);
    EXPECT_EQ(p.states.size(), 1u);
    if (p.states.empty()) return {};
    EXPECT_EQ(p.states.back().OpCode, 2000 + code) << p.states.back().State;
    return json::parse(p.states.back().State).as_object();
  }
  static std::int64_t TimeOf(const json::object& reply, const char* member) {
    return ParseTime(reply.at("data").as_object(), member).value_or(-1);
  }
  static std::int64_t LastDuration(const json::object& reply) { return reply.at("data").at("lastDuration").as_int64(); }
  void GiveSkill(Player& p, const std::string& skillId, std::int64_t startAt, std::int64_t endAt) {
    PlayerRecords records(server);
    json::object info = records.Read(p.Id());
    ObjectMember(ObjectMember(info, "activities"), "activeSkills")[skillId] =
        json::object{{"skillId", skillId}, {"effectStartAt", IsoTime(startAt)}, {"effectEndAt", IsoTime(endAt)}};
    records.Write(p.Id(), info);
  }

  std::int64_t clock = kNoon;
  std::unique_ptr<World> world;
  std::string onsen;
};

TEST_F(OnsenTest, PingsStartAndContinueAStayAndAPauseStartsANewOneWithTheEarlierSoak) {
  Player& ann = Join("ann", onsen);
  const json::object first = Ping(ann, onsen);
  ASSERT_TRUE(first.at("ok").as_bool()) << json::serialize(first);
  EXPECT_EQ(TimeOf(first, "startedAt"), kNoon);
  EXPECT_EQ(TimeOf(first, "expiredAt"), kNoon + 1800);
  EXPECT_EQ(LastDuration(first), 0);

  // The pings every 10 s continue the same stay.
  for (int i = 1; i <= 3; ++i) {
    clock = kNoon + 10 * i;
    const json::object next = Ping(ann, onsen);
    ASSERT_TRUE(next.at("ok").as_bool());
    EXPECT_EQ(TimeOf(next, "startedAt"), kNoon);
    EXPECT_EQ(TimeOf(next, "expiredAt"), kNoon + 1800);
    EXPECT_EQ(LastDuration(next), 0);
  }

  // Out of the water for a minute: the next ping starts a new stay, answering the 30 s soaked.
  clock = kNoon + 90;
  const json::object again = Ping(ann, onsen);
  ASSERT_TRUE(again.at("ok").as_bool());
  EXPECT_EQ(TimeOf(again, "startedAt"), kNoon + 90);
  EXPECT_EQ(TimeOf(again, "expiredAt"), kNoon + 90 + 1800);
  EXPECT_EQ(LastDuration(again), 30 * kNanos);

  // Another player's stay is its own.
  Player& bob = Join("bob", onsen);
  EXPECT_EQ(TimeOf(Ping(bob, onsen), "startedAt"), kNoon + 90);
  EXPECT_EQ(LastDuration(Ping(bob, onsen)), 0);
}

TEST_F(OnsenTest, AStayExpiresAfterItsLengthWhileThePlayerStaysIn) {
  Player& ann = Join("ann", onsen);
  ASSERT_TRUE(Ping(ann, onsen).at("ok").as_bool());
  for (clock = kNoon + 10; clock < kNoon + 1800; clock += 10) ASSERT_TRUE(Ping(ann, onsen).at("ok").as_bool());
  // At the expiry and after it, still pinging: refused.
  const json::object expired = Ping(ann, onsen);
  EXPECT_FALSE(expired.at("ok").as_bool());
  EXPECT_EQ(expired.at("code").as_int64(), 409);
  clock += 10;
  EXPECT_FALSE(Ping(ann, onsen).at("ok").as_bool());
  // Out for a while, then in again: a new stay that answers the whole earlier one.
  clock += 60;
  const json::object fresh = Ping(ann, onsen);
  ASSERT_TRUE(fresh.at("ok").as_bool());
  EXPECT_EQ(TimeOf(fresh, "startedAt"), clock);
  EXPECT_EQ(LastDuration(fresh), 1800 * kNanos);
}

TEST_F(OnsenTest, TheDaysEarlierSoakEndsWithTheDay) {
  // 23:59:00 +07:00: a 30 s stay, then a pause across midnight.
  clock = kNoon + 12 * 3600 - 60;
  Player& ann = Join("ann", onsen);
  ASSERT_TRUE(Ping(ann, onsen).at("ok").as_bool());
  clock += 30;
  ASSERT_TRUE(Ping(ann, onsen).at("ok").as_bool());
  clock += 60;
  EXPECT_EQ(LastDuration(Ping(ann, onsen)), 0) << "a new day";
}

TEST_F(OnsenTest, PingsOutsideTheOnsenAndVipPingsWithoutTheSkillAreRefused) {
  struct Case {
    const char* name;
    bool inOnsen;
    std::int64_t code;
    std::int64_t skillStart;  // 0: no skill
    std::int64_t skillEnd;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"a town zone", false, 301, 0, 0, false},
      {"a town zone for a VIP", false, 305, kNoon - 60, kNoon + 3600, false},
      {"VIP without the skill", true, 305, 0, 0, false},
      {"VIP whose skill ended", true, 305, kNoon - 3600, kNoon - 1, false},
      {"VIP whose skill has not started", true, 305, kNoon + 60, kNoon + 3600, false},
      {"VIP with the skill", true, 305, kNoon - 60, kNoon + 3600, true},
      {"a plain ping of a VIP", true, 301, kNoon - 60, kNoon + 3600, true},
  };
  const std::string town = NewMatch("zone_town01");
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player& p = Join("p" + std::to_string(n++), c.inOnsen ? onsen : town);
    if (c.skillStart != 0) GiveSkill(p, "skill0254", c.skillStart, c.skillEnd);
    const json::object reply = Ping(p, c.inOnsen ? onsen : town, c.code);
    EXPECT_EQ(reply.at("ok").as_bool(), c.ok) << json::serialize(reply);
    if (!c.ok) {
      EXPECT_EQ(reply.at("code").as_int64(), 403);
    }
  }
}

// Leaving the onsen's match writes the skills of the steps the day's soak reached: per effect the
// longest step's, once a day, replacing an earlier step's skill of that effect.
class OnsenSkillTest : public lv::test::RealtimeTest {
 protected:
  static constexpr std::int64_t kNoon = 1'798'347'600;

  OnsenSkillTest() {
    server.SetClock([this] { return clock; });
    WorldRules rules;
    rules.onsenSoakSteps = {{60, "skl_soak_a1"}, {120, "skl_soak_b1"}, {300, "skl_soak_a2"}, {600, "skl_soak_a3"}};
    world = std::make_unique<World>(server, rules);
    AddOnsenFeature(*world);
    AddPlayerFeature(*world);
    world->Install();
    WriteSystemObject(server, "Static", "Skills", json::parse(R"({
      "skl_soak_a1": {"skillId":"skl_soak_a1","effectId":"eff_a","duration":600},
      "skl_soak_a2": {"skillId":"skl_soak_a2","effectId":"eff_a","duration":1200},
      "skl_soak_a3": {"skillId":"skl_soak_a3","effectId":"eff_a","duration":1800},
      "skl_soak_b1": {"skillId":"skl_soak_b1","effectId":"eff_b","duration":0}})").as_object());
  }
  std::string NewMatch() {
    return server.CreateAuthoritativeMatch(kSegmentMatchHandler, R"({"zoneId":"zone_onsen01"})", {{kMatchZoneParam, "zone_onsen01"}});
  }
  Player& Join(const std::string& name, const std::string& match) {
    Player& p = AddPlayer(name);
    world->SetUpAccount(p.Id());
    Await(p.socket->JoinMatchAsync(match));
    Tick();
    return p;
  }
  // Pings every 10 s from now for that many seconds.
  void Soak(Player& p, const std::string& match, std::int64_t seconds) {
    const std::int64_t end = clock + seconds;
    for (; clock <= end; clock += 10) {
      Await(p.socket->SendMatchStateAsync(match, 1301, "{}"));
      Ticks(2);
    }
    clock = end;
  }
  void Leave(Player& p, const std::string& match) {
    Await(p.socket->LeaveMatchAsync(match));
    Ticks(3);
  }
  json::object Log(Player& p) {
    const json::object info = PlayerRecords(server).Read(p.Id());
    const json::value* activities = info.if_contains("activities");
    const json::value* log = activities ? activities->as_object().if_contains("activeSkills") : nullptr;
    return log && log->is_object() ? log->as_object() : json::object();
  }

  std::int64_t clock = kNoon;
  std::unique_ptr<World> world;
};

TEST_F(OnsenSkillTest, LeavingWritesTheLongestStepReachedPerEffectOnceADay) {
  const std::string onsen = NewMatch();
  Player& ann = Join("ann", onsen);
  Soak(ann, onsen, 130);
  Leave(ann, onsen);
  json::object log = Log(ann);
  ASSERT_TRUE(log.contains("skl_soak_a1")) << json::serialize(log);
  ASSERT_TRUE(log.contains("skl_soak_b1"));
  EXPECT_EQ(ParseTime(log.at("skl_soak_a1").as_object(), "effectStartAt"), kNoon + 130);
  EXPECT_EQ(ParseTime(log.at("skl_soak_a1").as_object(), "effectEndAt"), kNoon + 130 + 600);
  EXPECT_EQ(log.at("skl_soak_b1").at("effectEndAt"), "0001-01-01T00:00:00+00:00") << "no duration: no end";

  // Back in the water later the same day: the day's soak reaches 300 s, whose skill replaces the
  // first step's; the second effect's skill, earned today, stays as it was.
  clock += 100;
  Join("ann-again", onsen);  // another presence keeps the match alive
  Await(ann.socket->JoinMatchAsync(onsen));
  Tick();
  Soak(ann, onsen, 180);
  const std::int64_t leftAt = clock;
  Leave(ann, onsen);
  log = Log(ann);
  EXPECT_FALSE(log.contains("skl_soak_a1"));
  ASSERT_TRUE(log.contains("skl_soak_a2")) << json::serialize(log);
  EXPECT_EQ(ParseTime(log.at("skl_soak_a2").as_object(), "effectStartAt"), leftAt);
  EXPECT_EQ(ParseTime(log.at("skl_soak_b1").as_object(), "effectStartAt"), kNoon + 130);
  EXPECT_FALSE(log.contains("skl_soak_a3"));
}

TEST_F(OnsenSkillTest, ASoakShorterThanTheFirstStepEarnsNothing) {
  const std::string onsen = NewMatch();
  Player& ann = Join("ann", onsen);
  Soak(ann, onsen, 40);
  Leave(ann, onsen);
  const json::object log = Log(ann);
  for (const char* skill : {"skl_soak_a1", "skl_soak_a2", "skl_soak_a3", "skl_soak_b1"}) EXPECT_FALSE(log.contains(skill)) << skill;
}

}  // namespace
}  // namespace Lumaville::Server
