// The daily-mission boards against the world: boards assigned on the first request of a game day
// (the rising-star board only while its access skill runs), submissions within the day's limit
// with the items taken and the points given, milestones claimed in order with the last one
// starting the strip again, rerolls for moon, the access pack giving its skill, and every refusal
// leaving the records as they were.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/player_records.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

// The fixture writes a board, a skill or items straight into the stored player, then sends real
// requests for the signed-in alice and reads the records back. Change and PlayerInfo go to the
// store, so a check sees what was saved and not only what a reply claimed. Time is the fixture's
// clock, which a test moves by hand to reach another game day.
class DailyMissionWorld : public OnePlayerWorld {
 protected:
  // Payload shared by the submit and the reroll requests, which both name a mission and its board.
  static std::string Mission(const std::string& id, const std::string& board) {
    return json::serialize(json::object{{"missionId", id}, {"categoryId", board}});
  }
  // A milestone claim names its target with rewardId where a mission request has missionId.
  static std::string Milestone(const std::string& id, const std::string& board) {
    return json::serialize(json::object{{"rewardId", id}, {"categoryId", board}});
  }
  // The board as stored, with today's missions fixed (assigned until the next day starts).
  void SetBoard(const std::string& board, std::vector<std::string> ids, std::int64_t point = 0, std::int64_t bar = 0,
                std::vector<std::string> claimed = {}) {
    // The whole record is replaced, so points, claims and bar of an earlier setup never leak into
    // the next one. The end of the assignment comes from the clock at this moment; once a test
    // moves the clock past the next reset, the fixed missions no longer hold.
    Change([&](json::object& info) {
      json::array missionIds;
      for (const std::string& id : ids) missionIds.emplace_back(id);
      json::array done;
      for (const std::string& id : claimed) done.emplace_back(id);
      ObjectMember(ObjectMember(info, "activities"), "dailyMissions")[board] =
          json::object{{"categoryId", board}, {"missionIds", missionIds}, {"claimed", done}, {"point", point},
                       {"rewardBar", bar}, {"assignedUntil", IsoTime(NextDailyReset(clock))}};
    });
  }
  // Gives a copy, so a board read before a request can be compared with the one after it. A player
  // without any boards and a player without this one both give an empty object, which is how the
  // tests check that a board is absent.
  json::object Board(const std::string& board) {
    const json::object info = PlayerInfo(alice.UserId);
    const json::value* boards = info.at("activities").as_object().if_contains("dailyMissions");
    const json::value* record = boards ? boards->as_object().if_contains(board) : nullptr;
    return record ? record->as_object() : json::object();
  }
  // An item the player has no entry for counts as 0, so a test need not tell a missing entry from
  // an empty one.
  std::int64_t Owned(const std::string& itemId) {
    const json::object info = PlayerInfo(alice.UserId);
    const json::value* item = info.at("items").as_object().if_contains(itemId);
    return item ? IntMember(item->as_object(), "amount") : 0;
  }
  // The start lies 10 seconds in the past, so the skill is already running at the current clock;
  // the end is the given number of seconds ahead of it.
  void StartSkill(const std::string& skillId, std::int64_t seconds) {
    Change([&](json::object& info) {
      ObjectMember(ObjectMember(info, "activities"), "activeSkills")[skillId] =
          json::object{{"skillId", skillId}, {"effectStartAt", IsoTime(clock - 10)}, {"effectEndAt", IsoTime(clock + seconds)}};
    });
  }
  // Player info and wallet as one string. Comparing it before and after a refused request catches
  // any change in either, also in fields the test does not think of.
  std::string Records() { return json::serialize(PlayerInfo(alice.UserId)) + json::serialize(Wallet(alice.UserId)); }
};

// Walks one player through three game days: the first request, a repeat on the same day, the next
// day with the skill, and a day after the skill has ended. Each part builds on the records the one
// before left, so the order matters.
TEST_F(DailyMissionWorld, BoardsAreAssignedOnceADayAndTheRisingStarBoardOnlyWithItsSkill) {
  const Reply started = Call(alice, "trigger_game_start", R"({"clubId":"","marryId":""})");
  ASSERT_TRUE(started.ok) << started.message;
  const json::object general = Board("daily_mission");
  ASSERT_EQ(general.at("missionIds").as_array().size(), 3u) << "appearPerDay missions";
  std::vector<std::string> ids;
  for (const json::value& id : general.at("missionIds").as_array()) ids.emplace_back(id.as_string());
  // A set drops duplicates, so its size stays 3 only when the three ids differ.
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 3u) << "no mission twice";
  // rfind with position 0 can match only at the start, so this tests the prefix of the id.
  for (const std::string& id : ids) EXPECT_EQ(id.rfind("dms_g", 0), 0u) << id << " of the general board";
  EXPECT_EQ(Board("daily_mission_halloween").at("missionIds").as_array().size(), 3u);
  EXPECT_TRUE(Board("daily_mission_risingstar").empty()) << "no access skill";

  // A second request of the day keeps the board; the next day gives a new one with the points kept.
  Change([](json::object& info) {
    // Points and one claim are written by hand to tell the two apart later: the same day keeps
    // both, the next day clears the claim and keeps the 35 points.
    json::object& board = info["activities"].as_object()["dailyMissions"].as_object()["daily_mission"].as_object();
    board["point"] = 35;
    board["claimed"] = json::array{board["missionIds"].as_array()[0]};
  });
  ASSERT_TRUE(Call(alice, "trigger_game_start", R"({"clubId":"","marryId":""})").ok);
  // general was copied before the second request, so a new draw of missions would show here.
  EXPECT_EQ(Board("daily_mission").at("missionIds"), general.at("missionIds"));
  EXPECT_EQ(Board("daily_mission").at("claimed").as_array().size(), 1u);
  // A full day of 86400 seconds crosses one daily reset whatever the hour the clock started at.
  clock += 86400;
  alice = SignIn("alice-000001");  // a day later the session is new
  StartSkill("skl_risingstar", 3 * 86400);
  ASSERT_TRUE(Call(alice, "trigger_game_start", R"({"clubId":"","marryId":""})").ok);
  EXPECT_TRUE(Board("daily_mission").at("claimed").as_array().empty()) << "the day's submissions start again";
  EXPECT_EQ(IntMember(Board("daily_mission"), "point"), 35);
  const json::object premium = Board("daily_mission_risingstar");
  ASSERT_EQ(premium.at("missionIds").as_array().size(), 3u) << "the skill opens the rising-star board";
  EXPECT_EQ(std::string(premium.at("missionIds").as_array()[0].as_string()).rfind("dms_r", 0), 0u);

  // The skill was given three days and the clock moves four, so it ended a day ago and the
  // rising-star board must be gone although it was stored before.
  clock += 4 * 86400;  // the skill has ended
  alice = SignIn("alice-000001");
  ASSERT_TRUE(Call(alice, "trigger_game_start", R"({"clubId":"","marryId":""})").ok);
  EXPECT_TRUE(Board("daily_mission_risingstar").empty());
}

// First one submission is followed through items, wallet, points and reply, then the daily limit
// is tried for each board with and without the skill.
TEST_F(DailyMissionWorld, ASubmitTakesTheItemsGivesRewardsAndPointsWithinTheDaysLimit) {
  SetBoard("daily_mission", {"dms_g001", "dms_g002", "dms_g003"}, 10);
  Hold("mat00001__", 5);
  // The balance is read first because the test checks the gain of 200, not a fixed total.
  const std::int64_t mint = IntMember(Wallet(alice.UserId), "currency01");
  const Reply submitted = Call(alice, "daily_mission_submit_v2", Mission("dms_g001", "daily_mission"));
  ASSERT_TRUE(submitted.ok) << submitted.message;
  // The mission takes 3 of the 5 items held.
  EXPECT_EQ(Owned("mat00001__"), 2);
  EXPECT_EQ(IntMember(Wallet(alice.UserId), "currency01"), mint + 200);
  const json::object board = Board("daily_mission");
  // The board started with 10 points and the mission adds 20.
  EXPECT_EQ(IntMember(board, "point"), 30);
  EXPECT_EQ(board.at("claimed").as_array(), (json::array{"dms_g001"}));
  // The reply must carry the same new values as the records: 30 points on the board and 2 items
  // left.
  const json::object& rewardSet = submitted.data.at("rewardSet").as_object();
  EXPECT_EQ(rewardSet.at("dailyMissions").at("daily_mission").at("point").as_int64(), 30) << "the client merges the board";
  EXPECT_EQ(rewardSet.at("finalItems").at("mat00001__").at("amount").as_int64(), 2);

  // Five submissions a day; the rising-star skill's capacity adds two on the general board only.
  struct Case {
    const char* board;
    bool skill;
    std::size_t limit;
  };
  // With the skill the limit is 7 on the general and the halloween board, while the rising-star
  // board stays at 5.
  for (const Case& c : {Case{"daily_mission", false, 5}, Case{"daily_mission", true, 7}, Case{"daily_mission_halloween", true, 7},
                        Case{"daily_mission_risingstar", true, 5}}) {
    SCOPED_TRACE(std::string(c.board) + (c.skill ? " with the skill" : ""));
    // The skill of the case before would still be running, so it is removed first and started
    // again only where the case asks for it.
    Change([](json::object& info) { ObjectMember(info, "activities").erase("activeSkills"); });
    if (c.skill) StartSkill("skl_risingstar", 86400);
    // The mission must belong to the board under test, so the id is picked by board name.
    const std::string first = std::string(c.board) == "daily_mission" ? "dms_g004" : std::string(c.board) == "daily_mission_halloween" ? "dms_h001" : "dms_r004";
    std::vector<std::string> claimed;
    // Fills the day up to one below the limit: for a limit of 5 the names done0 to done3 are
    // already submitted, and the request below is the fifth.
    for (std::size_t i = 0; i + 1 < c.limit; ++i) claimed.push_back("done" + std::to_string(i));
    SetBoard(c.board, {first}, 0, 0, claimed);
    // Both materials are stocked anew for each case, since the submission before it may have used
    // some up.
    Hold("mat00003__", 10);
    Hold("mat00001__", 10);
    const Reply last = Call(alice, "daily_mission_submit_v2", Mission(first, c.board));
    EXPECT_TRUE(last.ok) << last.message;
    claimed.push_back(first);
    SetBoard(c.board, {first}, 0, 0, claimed);
    // Taken after the board is rewritten, so only the refused request could make a difference.
    const std::string before = Records();
    const Reply over = Call(alice, "daily_mission_submit_v2", Mission(first, c.board));
    EXPECT_FALSE(over.ok);
    EXPECT_EQ(Records(), before);
  }
}

// Starts with 75 points and an empty bar and claims the three milestones in turn. The bar moves to
// 20 with the first and back to 0 with the last, which also takes 60 points off: 75 - 60 leaves
// 15.
TEST_F(DailyMissionWorld, MilestonesAreClaimedInOrderAndTheLastStartsTheStripAgain) {
  SetBoard("daily_mission", {"dms_g001"}, 75, 0);
  const std::int64_t moon = IntMember(Wallet(alice.UserId), "currency02");
  ASSERT_TRUE(Call(alice, "daily_mission_reward_claim_v2", Milestone("dmr_g001", "daily_mission")).ok);
  EXPECT_EQ(IntMember(Board("daily_mission"), "rewardBar"), 20);
  const Reply second = Call(alice, "daily_mission_reward_claim_v2", Milestone("dmr_g002", "daily_mission"));
  ASSERT_TRUE(second.ok) << second.message;
  EXPECT_EQ(Owned("mat00002__"), 2);
  ASSERT_TRUE(Call(alice, "daily_mission_reward_claim_v2", Milestone("dmr_g003", "daily_mission")).ok);
  EXPECT_EQ(IntMember(Board("daily_mission"), "rewardBar"), 0);
  EXPECT_EQ(IntMember(Board("daily_mission"), "point"), 15) << "the points above the last milestone stay";
  // Moon is compared over all three claims, so the 5 is their sum.
  EXPECT_EQ(IntMember(Wallet(alice.UserId), "currency02"), moon + 5);
}

// Four of the general board's missions are set, so the draw has a single candidate and the result
// is fixed. The new id must take the second place, where the old one stood, and the price of 10
// brings the moon from 25 to 15.
TEST_F(DailyMissionWorld, ARerollReplacesTheMissionInPlaceForMoon) {
  SetBoard("daily_mission", {"dms_g001", "dms_g002", "dms_g003", "dms_g004"});
  Fund("currency02", 25);
  const Reply rerolled = Call(alice, "daily_mission_reroll_v2", Mission("dms_g002", "daily_mission"));
  ASSERT_TRUE(rerolled.ok) << rerolled.message;
  EXPECT_EQ(std::string(rerolled.data.at("newMissionId").as_string()), "dms_g005") << "the only one not on the board";
  EXPECT_EQ(Board("daily_mission").at("missionIds").as_array(), (json::array{"dms_g001", "dms_g005", "dms_g003", "dms_g004"}));
  EXPECT_EQ(IntMember(Wallet(alice.UserId), "currency02"), 15);
  // The new balance also comes back in the reply and must agree with the wallet.
  EXPECT_EQ(rerolled.data.at("rewardSet").at("updatedWallet").at("currency02").as_int64(), 15);
  EXPECT_TRUE(rerolled.data.at("rewards").is_array());
}

// The purchase alone must start the skill and assign the board: no game start is requested in
// between. The pack costs 50 of the 60 moon.
TEST_F(DailyMissionWorld, TheAccessPackGivesItsSkillAndTheRisingStarBoard) {
  Fund("currency02", 60);
  const Reply bought = Call(alice, "purchase_package", R"({"shopId":"moon003","packId":"dailymss001","amount":1})");
  ASSERT_TRUE(bought.ok) << bought.message;
  EXPECT_EQ(IntMember(Wallet(alice.UserId), "currency02"), 10);
  const json::object info = PlayerInfo(alice.UserId);
  const json::object& skill = info.at("activities").at("activeSkills").at("skl_risingstar").as_object();
  // The clock stands still during the request, so the 30 days can be compared exactly, without a
  // tolerance.
  EXPECT_EQ(*ParseTime(skill, "effectEndAt") - clock, 30 * 86400);
  EXPECT_EQ(Board("daily_mission_risingstar").at("missionIds").as_array().size(), 3u);
  // The moon is filled up again so that the second purchase is not refused for want of money.
  Fund("currency02", 60);
  const std::string before = Records();
  EXPECT_FALSE(Call(alice, "purchase_package", R"({"shopId":"moon003","packId":"dailymss001","amount":1})").ok)
      << "not offered while the skill runs";
  EXPECT_EQ(Records(), before);
}

// Each case spoils one condition of an otherwise valid setup and names the request that must then
// fail.
TEST_F(DailyMissionWorld, ARefusalLeavesTheRecordsAsTheyWere) {
  struct Case {
    const char* why;
    // Runs after the common setup and overrides the part of it the case is about; an empty one
    // means the request itself is wrong.
    std::function<void()> arrange;
    const char* name;
    std::string payload;
  };
  const Case cases[] = {
      {"a mission not on the board", [] {}, "daily_mission_submit_v2", Mission("dms_g005", "daily_mission")},
      {"an unknown board", [] {}, "daily_mission_submit_v2", Mission("dms_g001", "daily_mission_detective")},
      {"too few items", [this] { Hold("mat00001__", 2); }, "daily_mission_submit_v2", Mission("dms_g001", "daily_mission")},
      {"locked items", [this] { Hold("mat00001__", 5, json::object{{"isLocked", true}}); }, "daily_mission_submit_v2",
       Mission("dms_g001", "daily_mission")},
      {"submitted today", [this] { SetBoard("daily_mission", {"dms_g001", "dms_g002"}, 0, 0, {"dms_g001"}); },
       "daily_mission_submit_v2", Mission("dms_g001", "daily_mission")},
      {"a mission the master data lacks", [this] { SetBoard("daily_mission", {"dms_gone"}); }, "daily_mission_submit_v2",
       Mission("dms_gone", "daily_mission")},
      {"a milestone of too many points", [] {}, "daily_mission_reward_claim_v2", Milestone("dmr_g002", "daily_mission")},
      {"a milestone claimed", [this] { SetBoard("daily_mission", {"dms_g001"}, 30, 20); }, "daily_mission_reward_claim_v2",
       Milestone("dmr_g001", "daily_mission")},
      {"a milestone of another board", [this] { SetBoard("daily_mission", {"dms_g001"}, 90); }, "daily_mission_reward_claim_v2",
       Milestone("dmr_h001", "daily_mission")},
      {"a reroll short of moon", [this] { Fund("currency02", 9); }, "daily_mission_reroll_v2", Mission("dms_g002", "daily_mission")},
      {"a reroll of a submitted mission", [this] { SetBoard("daily_mission", {"dms_g001", "dms_g002"}, 0, 0, {"dms_g002"}); },
       "daily_mission_reroll_v2", Mission("dms_g002", "daily_mission")},
      {"a reroll with no other mission",
       [this] { SetBoard("daily_mission", {"dms_g001", "dms_g002", "dms_g003", "dms_g004", "dms_g005"}); },
       "daily_mission_reroll_v2", Mission("dms_g002", "daily_mission")},
  };
  for (const Case& c : cases) {
    // The common start: three missions, 25 points, 5 items and 100 moon, enough for a submission
    // of dms_g001 or a reroll. It is set anew for each case, so no case depends on the one before.
    SetBoard("daily_mission", {"dms_g001", "dms_g002", "dms_g003"}, 25);
    Hold("mat00001__", 5);
    Fund("currency02", 100);
    c.arrange();
    // The snapshot must follow arrange, whose own writes would otherwise count as a change.
    const std::string before = Records();
    const Reply refused = Call(alice, c.name, c.payload);
    EXPECT_FALSE(refused.ok) << c.why;
    EXPECT_EQ(Records(), before) << c.why;
  }
}

}  // namespace
}  // namespace Lumaville::Server::test
