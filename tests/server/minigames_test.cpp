// The gathering minigames' rounds against the world: a fishing round takes one bait and needs its
// rod, a mining round takes stamina, the reward comes from the spot's table, and every refusal
// leaves the player's records as they were. The selfie spots: the hour's set within the spawn
// limit, told to the online players as each hour begins, and claims of it within the points left.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/reply.hpp"
#include "support/notification_sink.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

// Plays gathering rounds and selfie claims by request and compares the player's stored records
// before and after. MinigameRounds prepares a case by writing items and stamina straight into the
// records, then sends a payload and reads the records again. SelfieSpots instead changes the
// server's configuration and moves the clock, since its set depends on both. Refusal tests take a
// Snapshot of the records after all preparation and expect the identical text afterwards. Time
// comes from the fixture's clock, and some tests that move it far ahead sign alice in again to get
// a session of that time.
class MinigameRounds : public WorldFixture {
 protected:
  MinigameRounds() : alice(SignIn("alice-000001")) {}

  boost::json::object Info() { return PlayerInfo(alice.UserId); }
  std::int64_t Owned(const std::string& itemId) {
    // Kept in a local because if_contains returns a pointer into it; calling Info() inside the
    // next expression would leave that pointer dangling.
    const boost::json::object info = Info();
    const boost::json::value* item = info.at("items").as_object().if_contains(itemId);
    // An item without an entry counts as 0, so tests need not care whether a used-up item is
    // removed or kept with a zero amount.
    return item ? IntMember(item->as_object(), "amount") : 0;
  }
  std::int64_t Stamina() { return IntMember(Info().at("stamina").as_object(), "stamina"); }
  // Replaces the item's whole entry, not just its amount: setting a locked rod again with only an
  // amount also removes its isLocked. The rest of the record is read first and written back
  // unchanged.
  void SetItem(const std::string& itemId, boost::json::object item) {
    PlayerRecords records(server);
    boost::json::object info = records.Read(alice.UserId);
    ObjectMember(info, "items")[itemId] = std::move(item);
    records.Write(alice.UserId, info);
  }
  void SetStamina(std::int64_t amount) {
    PlayerRecords records(server);
    boost::json::object info = records.Read(alice.UserId);
    // Only this number changes; other members of the stamina object stay as they were read.
    ObjectMember(info, "stamina")["stamina"] = amount;
    records.Write(alice.UserId, info);
  }
  static std::string Payload(const std::string& spot, const std::string& equipment, const std::string& bait,
                             bool fever = false) {
    return boost::json::serialize(boost::json::object{
        {"groupId", ""}, {"spotId", spot}, {"equipmentId", equipment}, {"isFever", fever}, {"baitId", bait}});
  }
  // The one rewarded item of an answer.
  static std::string RewardOf(const Reply& reply) {
    // A reply without a reward set makes at() throw. If there were several items, only the first
    // key would be returned, so this does not prove that there was just one.
    const boost::json::object& items = reply.data.at("rewardSet").at("items").as_object();
    return items.empty() ? std::string() : std::string(items.begin()->key());
  }

  gs::Session alice;
};

TEST_F(MinigameRounds, AFishingRoundTakesOneBaitKeepsTheRodAndGivesAnItemOfItsTable) {
  SetItem("ctr00001__", boost::json::object{{"amount", 1}});
  // Two baits allow exactly two rounds: 2 to 1, then 1 to 0, and the third is refused.
  SetItem("ccf00001__", boost::json::object{{"amount", 2}});
  const std::int64_t stamina = Stamina();
  // The reward is picked from the spot's table, so the test asks for membership and not for one
  // certain item.
  const std::set<std::string> table{"mat00003__", "mat00002__", "mat00378__"};

  const Reply round = Call(alice, "do_minigame", Payload("fishing_01", "ctr00001__", "ccf00001__", true));
  ASSERT_TRUE(round.ok) << round.message;
  const std::string reward = RewardOf(round);
  EXPECT_TRUE(table.contains(reward)) << reward;
  EXPECT_EQ(Owned("ccf00001__"), 1);
  EXPECT_EQ(Owned("ctr00001__"), 1) << "the rod is not used up";
  EXPECT_EQ(Stamina(), stamina) << "a bait minigame takes no stamina";
  // The answer reports the bait left in two places, the reward's finalItems and the player info,
  // and both must agree with the stored amount of 1.
  EXPECT_EQ(round.data.at("rewardSet").at("finalItems").at("ccf00001__").at("amount").as_int64(), 1);
  EXPECT_EQ(round.data.at("playerInfo").at("items").at("ccf00001__").at("amount").as_int64(), 1);

  ASSERT_TRUE(Call(alice, "do_minigame", Payload("fishing_01", "ctr00001__", "ccf00001__")).ok);
  EXPECT_EQ(Owned("ccf00001__"), 0);
  // The rod is still held, so this NotEnough can only come from the bait.
  const Reply none = Call(alice, "do_minigame", Payload("fishing_01", "ctr00001__", "ccf00001__"));
  EXPECT_EQ(none.code, static_cast<int>(ReplyCode::NotEnough)) << "the last bait is gone";
}

TEST_F(MinigameRounds, AMiningRoundTakesItsStaminaAndRefusesWhenTooLittleIsLeft) {
  // The round costs 2: from 3 it leaves 1, which is too little for the second round.
  SetStamina(3);
  ASSERT_TRUE(Call(alice, "do_minigame", Payload("mining_02", "", "")).ok);
  EXPECT_EQ(Stamina(), 1);
  // Taken after the paid round, so it holds the stamina of 1 that the refused round must leave
  // alone.
  const std::string before = Snapshot({alice.UserId});
  const Reply tired = Call(alice, "do_minigame", Payload("mining_02", "", ""));
  EXPECT_EQ(tired.code, static_cast<int>(ReplyCode::NotEnough)) << tired.message;
  EXPECT_EQ(Snapshot({alice.UserId}), before);
}

TEST_F(MinigameRounds, RefusalsTakeNothing) {
  SetItem("ccf00001__", boost::json::object{{"amount", 2}});
  SetItem("ctr00001__", boost::json::object{{"amount", 1}, {"isLocked", true}});
  // The player owns five of this item on purpose: when it is named as rod or bait, the refusal
  // must come from its kind and not from its absence.
  SetItem("mat00001__", boost::json::object{{"amount", 5}});
  const std::string before = Snapshot({alice.UserId});
  struct Case {
    const char* what;
    std::string payload;
    ReplyCode code;
  };
  // The payload without a spot is written by hand because Payload puts a spotId into each text it
  // builds.
  const Case cases[] = {
      {"an unknown spot", Payload("fishing_99", "ctr00001__", "ccf00001__"), ReplyCode::NotFound},
      {"no spot", R"({"equipmentId":"ctr00001__","baitId":"ccf00001__"})", ReplyCode::BadRequest},
      {"a locked rod", Payload("fishing_01", "ctr00001__", "ccf00001__"), ReplyCode::Forbidden},
      {"no rod named", Payload("fishing_01", "", "ccf00001__"), ReplyCode::BadRequest},
      {"an item that is no rod", Payload("fishing_01", "mat00001__", "ccf00001__"), ReplyCode::BadRequest},
  };
  for (const Case& c : cases) {
    const Reply reply = Call(alice, "do_minigame", c.payload);
    EXPECT_FALSE(reply.ok) << c.what;
    EXPECT_EQ(reply.code, static_cast<int>(c.code)) << c.what << ": " << reply.message;
  }
  EXPECT_EQ(Snapshot({alice.UserId}), before);

  // The bait cases need a usable rod, or they would stop at the lock with Forbidden. Writing the
  // entry anew changes the records, so a second snapshot is needed for the comparison.
  SetItem("ctr00001__", boost::json::object{{"amount", 1}});
  const std::string unlocked = Snapshot({alice.UserId});
  const Case baits[] = {
      {"an item that is no bait", Payload("fishing_01", "ctr00001__", "mat00001__"), ReplyCode::BadRequest},
      {"no bait named", Payload("fishing_01", "ctr00001__", ""), ReplyCode::BadRequest},
  };
  for (const Case& c : baits) {
    const Reply reply = Call(alice, "do_minigame", c.payload);
    EXPECT_EQ(reply.code, static_cast<int>(c.code)) << c.what << ": " << reply.message;
  }
  EXPECT_EQ(Snapshot({alice.UserId}), unlocked);
  // The entry stays in the record with amount 0, so a check that only looks for the key would take
  // the rod as held.
  SetItem("ctr00001__", boost::json::object{{"amount", 0}});
  const Reply noRod = Call(alice, "do_minigame", Payload("fishing_01", "ctr00001__", "ccf00001__"));
  EXPECT_EQ(noRod.code, static_cast<int>(ReplyCode::NotEnough)) << "a rod of amount 0 is not held";
}

// The club's share of a round: a member naming the club puts one of the reward into the club's
// warehouse besides the own; a player naming a club not the own, or a club whose warehouse is full,
// plays the round without a share.
TEST_F(MinigameRounds, AClubMembersRoundPutsOneOfTheRewardIntoTheClubsWarehouse) {
  // Gives a new player the level, stamina and money to found a club and play, so that no refusal
  // below stems from a lack of them. The wallet is stored apart from the player record and needs
  // its own write. At 2 a round, the head's three rounds use 6 of the 50 stamina.
  const auto member = [this](const std::string& customId) {
    const gs::Session session = SignIn(customId);
    world->SetUpAccount(session.UserId);
    PlayerRecords records(server);
    boost::json::object info = records.Read(session.UserId);
    info["baseLevel"] = boost::json::object{{"level", 20}, {"exp", 0}};
    ObjectMember(info, "stamina")["stamina"] = 50;
    records.Write(session.UserId, info);
    records.WriteWallet(session.UserId, boost::json::object{{"currency01", 5000}, {"currency02", 500}});
    return session;
  };
  const gs::Session head = member("club-head-0001");
  const gs::Session outsider = member("club-outsider-0001");
  const Reply created =
      Call(head, "club_create", boost::json::serialize(boost::json::object{{"name", "Reeds"}, {"description", ""}}));
  ASSERT_TRUE(created.ok) << created.message;
  const std::string clubId(created.data.at("groupId").as_string());
  // Reads the stored club anew on each call, so that the states before and after a round can be
  // compared. A club that has no items member yet gives an empty object.
  const auto warehouse = [this, &clubId] {
    const boost::json::object info = StoredObject(server, "ClubMetadata", clubId + ":ClubInfo", "");
    const boost::json::value* items = info.if_contains("items");
    return items && items->is_object() ? items->as_object() : boost::json::object();
  };
  // This spot needs neither rod nor bait, so the named club is the only thing that differs between
  // the rounds.
  const auto round = [](const std::string& groupId) {
    return boost::json::serialize(boost::json::object{
        {"groupId", groupId}, {"spotId", "mining_02"}, {"equipmentId", ""}, {"isFever", false}, {"baitId", ""}});
  };

  const Reply first = Call(head, "do_minigame", round(clubId));
  ASSERT_TRUE(first.ok) << first.message;
  const std::string won = RewardOf(first);
  ASSERT_FALSE(won.empty());
  // The new club's warehouse holds nothing of this item before, so exactly 1 is the share. The
  // member's own amount is checked only as at least 1, because the share must come on top of it
  // and not out of it.
  EXPECT_EQ(IntMember(warehouse().at(won).as_object(), "amount"), 1);
  EXPECT_EQ(IntMember(first.data.at("clubRewardSet").at("items").at(won).as_object(), "amount"), 1);
  EXPECT_GE(IntMember(PlayerInfo(head.UserId).at("items").at(won).as_object(), "amount"), 1) << "the member keeps the own";

  // Another player's round naming the club gives the club nothing.
  const std::string before = boost::json::serialize(warehouse());
  const Reply stranger = Call(outsider, "do_minigame", round(clubId));
  ASSERT_TRUE(stranger.ok) << stranger.message;
  EXPECT_FALSE(stranger.data.as_object().contains("clubRewardSet"));
  EXPECT_EQ(boost::json::serialize(warehouse()), before);
  // No club named: no share.
  const Reply alone = Call(head, "do_minigame", round(""));
  ASSERT_TRUE(alone.ok) << alone.message;
  EXPECT_FALSE(alone.data.as_object().contains("clubRewardSet"));

  // A full warehouse (100 places, none of them a reward of the table) takes no share.
  boost::json::object full;
  // The ids run from fill1000 to fill1099, a hundred different keys. Since no reward is among
  // them, a share could not join an existing entry and would need a place of its own.
  for (int i = 0; i < 100; ++i) full["fill" + std::to_string(1000 + i)] = boost::json::object{{"amount", 1}};
  server.AdminSetGroupMetadata(clubId, boost::json::serialize(boost::json::object{{"items", full}}));
  const Reply crowded = Call(head, "do_minigame", round(clubId));
  ASSERT_TRUE(crowded.ok) << crowded.message;
  EXPECT_FALSE(crowded.data.as_object().contains("clubRewardSet")) << boost::json::serialize(crowded.data);
}

TEST_F(MinigameRounds, ASplashTurnPaysOnlyInsideTheZonesWindowBothEndsIncluded) {
  const std::string payload = R"({"groupId":"","spotId":"songkran_01"})";
  // The zone's window: 2025-04-10 07:00 to 2025-04-20 07:00 (+07:00).
  const std::int64_t opens = 1744243200;
  // 864000 seconds after the opening, which is ten days of 86400.
  const std::int64_t closes = 1745107200;
  struct Case {
    std::int64_t at;
    bool ok;
  };
  // The four times lie at each end and one second outside it, so a strict comparison used in place
  // of an inclusive one fails at opens or at closes.
  for (const Case c : {Case{opens - 1, false}, Case{opens, true}, Case{closes, true}, Case{closes + 1, false}}) {
    clock = c.at;
    // Read after the clock has moved, so whatever the new time does to the stamina is not mistaken
    // for the cost of the turn.
    const std::int64_t stamina = Stamina();
    const Reply turn = Call(alice, "event_songkran", payload);
    EXPECT_EQ(turn.ok, c.ok) << c.at << ": " << turn.message;
    if (c.ok) {
      EXPECT_FALSE(RewardOf(turn).empty());
      EXPECT_EQ(Stamina(), stamina - 1);
    } else {
      EXPECT_EQ(turn.code, static_cast<int>(ReplyCode::Forbidden));
      EXPECT_EQ(Stamina(), stamina);
    }
  }
  // NotFound and not Forbidden: a spot that never has a window is told apart from a splash zone
  // that is closed at the moment.
  EXPECT_EQ(Call(alice, "event_songkran", R"({"spotId":"fishing_01"})").code, static_cast<int>(ReplyCode::NotFound))
      << "a spot without a window is no splash zone";
}

// ---- selfie spots

constexpr const char* kSpotA = "5e1f1e10-0000-4000-8000-000000000001";
constexpr const char* kSpotB = "5e1f1e10-0000-4000-8000-000000000002";
constexpr const char* kSpotC = "5e1f1e10-0000-4000-8000-000000000003";

// Two states are followed here: the set offered for the current hour, read with Latest, and the
// spots alice has already claimed, read with Claimed from the selfieUid list in her record.
class SelfieSpots : public WorldFixture {
 protected:
  SelfieSpots() : alice(SignIn("alice-000001")) {}

  void SetMinigameConfig(const std::string& key, std::int64_t value) {
    // The whole configuration is read, one key is changed and all of it is written back, so
    // settings made by earlier calls remain: a test can set maxSelfie and then selfieSpawnLimit
    // and have both.
    boost::json::object configs = SystemObject(server, "Configs", "ServerConfigs");
    ObjectMember(configs, "minigame")[key] = value;
    WriteSystemObject(server, "Configs", "ServerConfigs", configs);
  }
  // Keeps the order of the answer, so comparisons of these lists are sensitive to order as well as
  // to content.
  static std::vector<std::string> Ids(const boost::json::value& point) {
    std::vector<std::string> ids;
    for (const boost::json::value& id : point.at("furnituresUid").as_array()) ids.emplace_back(id.as_string());
    return ids;
  }
  std::vector<std::string> Latest() {
    const Reply reply = Call(alice, "get_latest_selfie_point", "{}");
    // An ASSERT cannot be used in a function that returns a value, so a failed request is recorded
    // here and an empty list is returned instead of reading ids from a reply that has none.
    EXPECT_TRUE(reply.ok) << reply.message;
    return reply.ok ? Ids(reply.data) : std::vector<std::string>{};
  }
  static std::string Claim(const std::vector<std::string>& ids, const std::string& spotId = "selfie_01") {
    boost::json::array list;
    for (const std::string& id : ids) list.emplace_back(id);
    // The claim names its list "furnitureUids", while the announced set calls it "furnituresUid"
    // (see Ids); the two spellings are not interchangeable.
    return boost::json::serialize(boost::json::object{{"groupId", ""}, {"furnitureUids", std::move(list)}, {"spotId", spotId}});
  }
  std::vector<std::string> Claimed() {
    std::vector<std::string> ids;
    const boost::json::object info = PlayerInfo(alice.UserId);
    // The counter object and its list may both be missing, for instance before a first claim; each
    // is tested, and the result is then an empty list.
    const boost::json::value* counts = info.if_contains("rewardCount");
    const boost::json::value* list = counts ? counts->as_object().if_contains("selfieUid") : nullptr;
    if (list && list->is_array()) {
      for (const boost::json::value& id : list->as_array()) ids.emplace_back(id.as_string());
    }
    return ids;
  }

  gs::Session alice;
};

TEST_F(SelfieSpots, TheHoursSetKeepsToTheSpawnLimitStaysThroughTheHourAndFollowsTheRulesWindows) {
  EXPECT_EQ(Latest(), (std::vector<std::string>{kSpotA, kSpotB, kSpotC}));
  // In 2020 the fourth spot of the rules was active too.
  clock = 1590000000;
  EXPECT_EQ(Latest().size(), 4u);
  // The clock goes back before the limit is set, so the picks below are made among three active
  // spots and not four.
  clock = kNoon;

  // Two places for three active spots force a pick, which the unlimited set at the top of the test
  // did not need.
  SetMinigameConfig("selfieSpawnLimit", 2);
  const std::vector<std::string> noon = Latest();
  ASSERT_EQ(noon.size(), 2u);
  // The last second of the hour that starts at kNoon; one more second would begin the next.
  clock = kNoon + 3599;
  EXPECT_EQ(Latest(), noon) << "the same set all hour";
  // Over a day of hours the pick changes and every spot has its turn.
  std::set<std::string> seen;
  bool changed = false;
  // The noon set is not added to seen, so the 24 later hours must bring up all three spots by
  // themselves. changed stays true once any hour differs from noon.
  for (int hour = 1; hour <= 24; ++hour) {
    clock = kNoon + hour * 3600;
    alice = SignIn("alice-000001");  // a session of that time
    const std::vector<std::string> set = Latest();
    ASSERT_EQ(set.size(), 2u);
    changed = changed || set != noon;
    seen.insert(set.begin(), set.end());
  }
  EXPECT_TRUE(changed);
  EXPECT_EQ(seen, (std::set<std::string>{kSpotA, kSpotB, kSpotC}));
}

TEST_F(SelfieSpots, EachNewHourIsToldOnceToTheOnlinePlayersWithItsSet) {
  auto sink = std::make_shared<lv::test::NotificationSink>();
  // Connected before the world first looks at the clock, so an announcement for the starting hour
  // would have landed in the sink and failed the check below.
  server.SocketConnect(alice, true, "en", sink);
  world->AdvanceClock();
  clock = kNoon + 1800;
  world->AdvanceClock();
  EXPECT_TRUE(sink->Received().empty()) << "the hour the world first sees is asked for, not told";

  clock = kNoon + 3600;
  world->AdvanceClock();
  // A second pass within the same hour; the count of 1 shows that the hour is remembered as told.
  world->AdvanceClock();
  ASSERT_EQ(sink->Received().size(), 1u) << "once for the new hour";
  EXPECT_EQ(sink->Received()[0].Code, 1004);
  EXPECT_EQ(Ids(boost::json::parse(sink->Received()[0].Content)), Latest());

  // A request of the next hour tells it before it is answered, and the loop then does not again.
  SetMinigameConfig("selfieSpawnLimit", 1);
  clock = kNoon + 7200;
  alice = SignIn("alice-000001");
  // The request comes before AdvanceClock on purpose, since here the request is what notices the
  // new hour. The total is then 2: one notice for each of the two new hours, and none added by the
  // pass after it.
  const std::vector<std::string> next = Latest();
  world->AdvanceClock();
  ASSERT_EQ(sink->Received().size(), 2u);
  EXPECT_EQ(Ids(boost::json::parse(sink->Received()[1].Content)), next);
}

TEST_F(SelfieSpots, AClaimPaysEachActiveUnclaimedSpotOnceAndRecordsIt) {
  // The claim skips the middle spot, so the stored list has to follow what was asked for and not
  // simply the start of the set.
  const Reply claim = Call(alice, "do_selfie", Claim({kSpotA, kSpotC}));
  ASSERT_TRUE(claim.ok) << claim.message;
  EXPECT_EQ(Claimed(), (std::vector<std::string>{kSpotA, kSpotC}));
  std::int64_t given = 0;
  for (const auto& [itemId, item] : claim.data.at("rewardSet").at("items").as_object()) {
    EXPECT_TRUE(itemId == "mat00003__" || itemId == "mat00002__") << itemId;
    // Amounts are summed because both spots may give the same item: one entry of 2 and two entries
    // of 1 are equally right.
    given += IntMember(item.as_object(), "amount");
  }
  EXPECT_EQ(given, 2) << "one reward a spot";
  const boost::json::array& answered = claim.data.at("playerInfo").at("rewardCount").at("selfieUid").as_array();
  ASSERT_EQ(answered.size(), 2u) << "the answer's player info carries the claimed list";
  EXPECT_EQ(answered[1].as_string(), kSpotC);

  // The next day's reset empties the list: the spots may be claimed again.
  clock = kNoon + 24 * 3600;
  alice = SignIn("alice-000001");
  // kSpotA was claimed the day before, so it is payable only if the list was emptied. The list
  // afterwards holds kSpotA alone, which shows that kSpotC went as well.
  const Reply again = Call(alice, "do_selfie", Claim({kSpotA}));
  ASSERT_TRUE(again.ok) << again.message;
  EXPECT_EQ(Claimed(), (std::vector<std::string>{kSpotA}));
}

TEST_F(SelfieSpots, ClaimsOutsideTheSetTwiceOrOverThePointsLeftAreRefusedAndChangeNothing) {
  ASSERT_TRUE(Call(alice, "do_selfie", Claim({kSpotB})).ok);
  // kSpotB is already claimed, so a capacity of 2 leaves 2 - 1 = 1 point for the cases below.
  SetMinigameConfig("maxSelfie", 2);
  // A limit of 0 does not empty the set: kSpotC can still be claimed further down.
  SetMinigameConfig("selfieSpawnLimit", 0);
  struct Case {
    const char* name;
    std::vector<std::string> ids;
    std::int64_t code;
  };
  // The expected codes also fix which check wins. kSpotA named twice would exceed the one point
  // too, yet it is answered as a bad request and not as NotEnough. Two different spots for one
  // point are refused as a whole, not paid in part.
  const Case cases[] = {
      {"no spot", {}, static_cast<std::int64_t>(ReplyCode::BadRequest)},
      {"a spot of no set", {"5e1f1e10-0000-4000-8000-000000000004"}, static_cast<std::int64_t>(ReplyCode::Forbidden)},
      {"claimed today", {kSpotB}, static_cast<std::int64_t>(ReplyCode::AlreadyDone)},
      {"named twice", {kSpotA, kSpotA}, static_cast<std::int64_t>(ReplyCode::BadRequest)},
      {"over the one point left", {kSpotA, kSpotC}, static_cast<std::int64_t>(ReplyCode::NotEnough)},
  };
  const std::string before = Snapshot({alice.UserId});
  for (const Case& c : cases) {
    const Reply reply = Call(alice, "do_selfie", Claim(c.ids));
    EXPECT_FALSE(reply.ok) << c.name;
    EXPECT_EQ(reply.code, c.code) << c.name << ": " << reply.message;
    // Compared after each case rather than once at the end, so a failure names the claim that
    // changed something.
    EXPECT_EQ(Snapshot({alice.UserId}), before) << c.name;
  }
  // The one point left takes one spot; then none is left.
  ASSERT_TRUE(Call(alice, "do_selfie", Claim({kSpotC})).ok);
  // kSpotB and kSpotC now fill the capacity: 2 - 2 leaves 0.
  EXPECT_EQ(Call(alice, "do_selfie", Claim({kSpotA})).code, static_cast<std::int64_t>(ReplyCode::NotEnough));
  // A capacity lowered under the claimed count leaves no point (never a negative count passing).
  SetMinigameConfig("maxSelfie", 1);
  // Two spots are claimed against a capacity of 1, a difference of -1; a check for exactly zero
  // would let this claim through.
  EXPECT_EQ(Call(alice, "do_selfie", Claim({kSpotA})).code, static_cast<std::int64_t>(ReplyCode::NotEnough));
}

}  // namespace
}  // namespace Lumaville::Server::test
