// The world's work board and careers: jobs run one after another on the world's clock, the jobs
// that ended are paid once, the rent slot costs moon, the careers' skills follow the active career,
// every refusal leaves the records as they were, and the level a player reaches opens the growth
// achievements.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/procedures/work_rules.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

// Each test sends requests as one signed-in player through Call, then reads the stored records
// back through PlayerInfo and Wallet, so it checks what was saved as well as what was answered.
// Time moves only when a test sets clock.
class WorkProcedures : public WorldFixture {
 protected:
  WorkProcedures() : hana(SignIn("hana-00000001")) {}

  // Reads the stored record anew at each call, so a test that compares before and after has to
  // keep the first value in a variable before it sends the request.
  std::int64_t Stamina() { return IntMember(PlayerInfo(hana.UserId).at("stamina").as_object(), "stamina"); }
  std::int64_t Currency(const char* name) { return IntMember(Wallet(hana.UserId), name); }
  // The result refers into the object passed in. A temporary is fine within one expression, as in
  // Skills(PlayerInfo(...)).contains(...), but keeping the reference beyond that statement would
  // leave it dangling.
  const json::object& Skills(const json::object& info) {
    return info.at("activities").as_object().at("activeSkills").as_object();
  }
  // The skill in the log without end, as if the world had granted it.
  void Grant(const std::string& skillId) {
    // Works on a local copy; the world sees the skill only after the Write below.
    json::object info = PlayerInfo(hana.UserId);
    ObjectMember(ObjectMember(info, "activities"), "activeSkills")[skillId] =
        json::object{{"skillId", skillId}, {"effectStartAt", IsoTime(clock)}, {"effectEndAt", "0001-01-01T00:00:00+00:00"}};
    PlayerRecords(server).Write(hana.UserId, info);
  }
  // Replaces the whole baseLevel object, so the experience falls back to 0. It edits the record
  // directly and pays no job, which lets a test reach a level without the steps that normally go
  // with a level-up.
  void SetLevel(std::int64_t level) {
    json::object info = PlayerInfo(hana.UserId);
    info["baseLevel"] = json::object{{"level", level}, {"exp", 0}};
    PlayerRecords(server).Write(hana.UserId, info);
  }

  // Not const, because a test that moves the clock by a day has to sign in again and replace it.
  gs::Session hana;
};

// The numbers follow from two jobs: wrk_0001 costs 5 stamina, lasts 300 seconds and pays 50;
// wrk_0002 costs 10, lasts 600 and pays 100. Together they take 15 stamina, end at kNoon + 900 and
// pay 150.
TEST_F(WorkProcedures, JobsRunOneAfterAnotherAndOnlyTheFinishedOnesArePaidOnce) {
  const std::int64_t stamina = Stamina();
  const std::int64_t mint = Currency("currency01");
  const Reply started = Call(hana, "workboard_start", R"({"workboardIds":["wrk_0001","wrk_0002"]})");
  ASSERT_TRUE(started.ok) << started.message;
  EXPECT_EQ(Stamina(), stamina - 15) << "5 + 10 stamina taken";
  const json::array& actions =
      started.data.at("playerInfo").at("activities").at("workboardActions").as_array();
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0].at("workboardId"), "wrk_0001");
  EXPECT_EQ(actions[0].at("startTime"), IsoTime(kNoon).c_str());
  EXPECT_EQ(actions[0].at("finishTime"), IsoTime(kNoon + 300).c_str());
  EXPECT_EQ(actions[1].at("startTime"), IsoTime(kNoon + 300).c_str()) << "the second starts when the first finishes";
  // The second job's 600 seconds count from the first one's finish: 300 + 600 = 900.
  EXPECT_EQ(actions[1].at("finishTime"), IsoTime(kNoon + 900).c_str());
  EXPECT_EQ(started.data.at("rewardSet").at("consumeStamina"), 15);

  const Reply again = Call(hana, "workboard_start", R"({"workboardIds":["wrk_0001"]})");
  EXPECT_EQ(again.code, static_cast<int>(ReplyCode::AlreadyDone)) << "work is running";

  // One second before the first job's finish time, to pin the boundary from below.
  clock = kNoon + 299;
  EXPECT_EQ(Call(hana, "workboard_finish", R"({"finishCount":1})").code, static_cast<int>(ReplyCode::Forbidden))
      << "the first job has not finished";
  // The first job is finished at this very second, but a count of 2 also covers the one that runs
  // until kNoon + 900. The whole request is refused; the finished job is not paid on its own.
  clock = kNoon + 300;
  const std::string before = Snapshot({hana.UserId});
  EXPECT_EQ(Call(hana, "workboard_finish", R"({"finishCount":2})").code, static_cast<int>(ReplyCode::Forbidden));
  EXPECT_EQ(Snapshot({hana.UserId}), before) << "a refusal changes nothing";

  // The finish time itself counts as finished, so no extra second is needed.
  clock = kNoon + 900;
  const Reply finished = Call(hana, "workboard_finish", R"({"finishCount":2})");
  ASSERT_TRUE(finished.ok) << finished.message;
  const json::object& rewardSet = finished.data.at("rewardSet").as_object();
  EXPECT_EQ(rewardSet.at("baseExp"), 60);
  EXPECT_EQ(rewardSet.at("jobExp"), 30);
  EXPECT_EQ(Currency("currency01"), mint + 150);
  EXPECT_EQ(rewardSet.at("updatedWallet").at("currency01"), mint + 150);
  // The answer and the stored record differ here: the answer carries the key with null, while the
  // record checked below has no such key at all.
  EXPECT_TRUE(finished.data.at("playerInfo").at("activities").at("workboardActions").is_null())
      << "the answer tells the client the work is over";
  const json::object info = PlayerInfo(hana.UserId);
  EXPECT_FALSE(info.at("activities").as_object().contains("workboardActions"));
  EXPECT_EQ(info.at("jobLevels").at("car_0001").at("exp"), 30) << "the job's career gains its experience";
  EXPECT_EQ(info.at("baseLevel").at("exp"), 60);

  // The first finish removed the running work, so a repeat finds nothing to pay. This is what
  // keeps a request sent twice from paying twice.
  EXPECT_EQ(Call(hana, "workboard_finish", R"({"finishCount":2})").code, static_cast<int>(ReplyCode::NotFound))
      << "paid once";
}

TEST_F(WorkProcedures, AnAbandonedRunPaysTheFinishedJobsAndACountOfZeroOnlyClears) {
  ASSERT_TRUE(Call(hana, "workboard_start", R"({"workboardIds":["wrk_0001","wrk_0002"]})").ok);
  // At 400 seconds the first job (done at 300) can be paid and the second (done at 900) cannot.
  clock = kNoon + 400;
  const std::int64_t mint = Currency("currency01");
  const Reply one = Call(hana, "workboard_finish", R"({"finishCount":1})");
  ASSERT_TRUE(one.ok) << one.message;
  EXPECT_EQ(Currency("currency01"), mint + 50) << "only the first job";

  // This start succeeds only because the finish with a count of 1 also dropped the unfinished
  // second job; running work would have answered AlreadyDone.
  ASSERT_TRUE(Call(hana, "workboard_start", R"({"workboardIds":["wrk_0002"]})").ok);
  // The clock has not moved since the start, so the job is unfinished, yet a count of 0 is
  // accepted because work is running. Without running work the same count is answered with
  // NotFound, as the refusal table below has it.
  const Reply empty = Call(hana, "workboard_finish", R"({"finishCount":0})");
  ASSERT_TRUE(empty.ok) << empty.message;
  EXPECT_EQ(Currency("currency01"), mint + 50);
  EXPECT_EQ(empty.data.at("rewardSet").at("baseExp"), 0);
  EXPECT_FALSE(PlayerInfo(hana.UserId).at("activities").as_object().contains("workboardActions"));
}

TEST_F(WorkProcedures, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    const char* payload;
    ReplyCode code;
  };
  // The rows share one new player and none may change the records, so every row meets the same
  // state. The row with three jobs fails on the two slots a new player has, not on the repeated
  // id: the rent test starts a list with a duplicate successfully.
  const Case cases[] = {
      {"workboard_start", R"({"workboardIds":[]})", ReplyCode::BadRequest},
      {"workboard_start", R"({})", ReplyCode::BadRequest},
      {"workboard_start", R"({"workboardIds":["wrk_0001","wrk_0001","wrk_0001"]})", ReplyCode::LimitReached},
      {"workboard_start", R"({"workboardIds":["wrk_9999"]})", ReplyCode::NotFound},
      {"workboard_start", R"({"workboardIds":["wrk_0005"]})", ReplyCode::Forbidden},  // car_0003 needs level 10
      {"workboard_start", R"({"workboardIds":[7]})", ReplyCode::BadRequest},
      {"workboard_finish", R"({"finishCount":0})", ReplyCode::NotFound},  // no running work
      {"workboard_finish", R"({})", ReplyCode::BadRequest},
      {"activate_career", R"({"careerId":"car_0003"})", ReplyCode::Forbidden},
      {"activate_career", R"({"careerId":"car_0006"})", ReplyCode::Forbidden},  // tier 5 is not released
      {"activate_career", R"({"careerId":"car_9999"})", ReplyCode::NotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.payload);
    // Taken anew for each row, so a change is reported under the row that made it.
    const std::string state = Snapshot({hana.UserId});
    const Reply reply = Call(hana, c.name, c.payload);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.code, static_cast<int>(c.code)) << reply.message;
    EXPECT_EQ(Snapshot({hana.UserId}), state);
  }

  // Too little stamina for the sum of the costs.
  json::object info = PlayerInfo(hana.UserId);
  // 14 covers either job alone (5 or 10) but not both (15). The refusal shows that the sum is
  // checked before anything is taken, so the first job is not started by itself.
  info["stamina"].as_object()["stamina"] = 14;
  PlayerRecords(server).Write(hana.UserId, info);
  // Taken after the Write, so that the lowered stamina belongs to the state that must survive the
  // refusal.
  const std::string state = Snapshot({hana.UserId});
  EXPECT_EQ(Call(hana, "workboard_start", R"({"workboardIds":["wrk_0001","wrk_0002"]})").code,
            static_cast<int>(ReplyCode::NotEnough));
  EXPECT_EQ(Snapshot({hana.UserId}), state);
  EXPECT_TRUE(Call(hana, "workboard_start", R"({"workboardIds":["wrk_0002"]})").ok) << "10 of 14";
}

TEST_F(WorkProcedures, TheRentSlotCostsMoonOncePerRentAndOpensAThirdSlot) {
  // Three jobs, one more than the two slots without rent. The same list is sent before and after
  // renting, so the rent alone explains the different answer.
  const char* three = R"({"workboardIds":["wrk_0001","wrk_0003","wrk_0001"]})";
  EXPECT_EQ(Call(hana, "workboard_start", three).code, static_cast<int>(ReplyCode::LimitReached));
  const std::int64_t moon = Currency("currency02");
  // An assertion that stops the test, since the later steps need a balance that pays exactly one
  // rent: 20 before, 0 after.
  ASSERT_EQ(moon, 20) << "the new player's moon pays the rent once";
  const Reply rented = Call(hana, "workboard_rent", "{}");
  ASSERT_TRUE(rented.ok) << rented.message;
  EXPECT_EQ(Currency("currency02"), 0);
  EXPECT_EQ(rented.data.at("rewardSet").at("updatedWallet").at("currency02"), 0);
  const json::object info = PlayerInfo(hana.UserId);
  // The rent is kept as a skill with an end time, 86400 seconds (one day) after the purchase.
  EXPECT_EQ(Skills(info).at("skl00001").at("effectEndAt"), IsoTime(kNoon + 86400).c_str());

  // The moon is already 0 here, yet the answer is AlreadyDone and not NotEnough: a running rent is
  // noticed before the balance matters.
  EXPECT_EQ(Call(hana, "workboard_rent", "{}").code, static_cast<int>(ReplyCode::AlreadyDone));
  EXPECT_TRUE(Call(hana, "workboard_start", three).ok) << "the rented slot takes the third job";

  // At the exact end time the rent no longer counts as running, which is why the answer below
  // changes from AlreadyDone to NotEnough.
  clock = kNoon + 86400;  // the rent has ended; moon is short now
  hana = SignIn("hana-00000001");  // a day later: a new session
  const std::string state = Snapshot({hana.UserId});
  EXPECT_EQ(Call(hana, "workboard_rent", "{}").code, static_cast<int>(ReplyCode::NotEnough));
  EXPECT_EQ(Snapshot({hana.UserId}), state);
}

// Four jobs fill the two basic slots and the two granted ones. Each costs 10 less 10 %, so 9, and
// the run takes 36 stamina instead of 40.
TEST_F(WorkProcedures, WorkSkillsAddSlotsAndLowerTheStaminaCost) {
  Grant("skl_work_slot_vip");  // two VIP slots
  Grant("skl_work_stamina10");  // 10 % off
  const std::int64_t stamina = Stamina();
  ASSERT_TRUE(Call(hana, "workboard_start", R"({"workboardIds":["wrk_0002","wrk_0002","wrk_0002","wrk_0002"]})").ok);
  EXPECT_EQ(Stamina(), stamina - 4 * 9);
}

TEST_F(WorkProcedures, TheBonusesAndSlotsOfTheWorkSkills) {
  // Maps the effect name a skill carries to what it acts on. A skill whose effect is missing here
  // adds nothing, as the "unknown" row shows even with a value of 9.
  const std::map<std::string, WorkEffect> effects = {{"slot", {"Capacity", "Self"}},
                                                     {"stamina", {"Discount", "Stamina"}},
                                                     {"mint", {"DropBonus", "Currency01"}}};
  struct Case {
    std::vector<WorkSkill> skills;
    bool rented;
    std::int64_t slots;
    std::int64_t cost10;  // the final cost of a job of base 10
    std::int64_t mint100;
  };
  // Percentages apply to the base before flat amounts: 10 * 0.5 - 3 = 2 for stamina, 100 * 1.1 + 5
  // = 115 for mint. A cost of 7.5 becomes 8, and a discount of 30 stops at 0. Slots are capped: 2
  // basic, 1 rented, 5 VIP and 1 subscribed would add up to 9, but 6 are usable.
  const Case cases[] = {
      {{}, false, 2, 10, 100},
      {{}, true, 3, 10, 100},
      {{{"a", "slot", 1, 1, kWorkSystemLevelUp}, {"b", "slot", -1, 1, kWorkSystemLevelUp}}, false, 2, 10, 100},
      {{{"a", "slot", 1, 1, kWorkSystemVip}}, false, 3, 10, 100},
      {{{"a", "slot", 5, 1, kWorkSystemVip}, {"b", "slot", 1, 1, kWorkSystemSubscribe}}, true, 6, 10, 100},
      {{{"a", "slot", 1, 1, 0}}, false, 2, 10, 100},  // a slot of no slot system
      {{{"a", "stamina", 0.25f, kWorkValuePercentage, 0}}, false, 2, 8, 100},
      {{{"a", "stamina", 3, 1, 0}, {"b", "stamina", 0.5f, kWorkValuePercentage, 0}}, false, 2, 2, 100},
      {{{"a", "stamina", 30, 1, 0}}, false, 2, 0, 100},
      {{{"a", "mint", 0.1f, kWorkValuePercentage, 0}, {"b", "mint", 5, 1, 0}}, false, 2, 10, 115},
      {{{"a", "unknown", 9, 1, kWorkSystemVip}}, false, 2, 10, 100},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const WorkBonuses bonuses = SumWorkBonuses(cases[i].skills, effects);
    // The rent is passed separately because it is not part of the summed bonuses.
    EXPECT_EQ(UsableWorkSlots(bonuses, cases[i].rented), cases[i].slots);
    EXPECT_EQ(FinalWorkStamina(10, bonuses), cases[i].cost10);
    EXPECT_EQ(ApplyWorkBonus(100, bonuses.mint), cases[i].mint100);
  }
}

TEST_F(WorkProcedures, TheActiveCareerSwapsItsSkillAndTheCareersFollowTheLevel) {
  // A copy from before any career change; the later requests do not alter it.
  const json::object start = PlayerInfo(hana.UserId);
  EXPECT_EQ(start.at("career"), "car_0001") << "a new player's first career is the active one";
  EXPECT_TRUE(Skills(start).contains("skl_career1p"));
  EXPECT_TRUE(Skills(start).contains("skl_career2p")) << "car_0002 has no condition";
  EXPECT_TRUE(Skills(start).contains("skl_career1a")) << "the active career's skill";
  EXPECT_FALSE(Skills(start).contains("skl_career2a"));
  EXPECT_FALSE(Skills(start).contains("skl_career3p"));

  // Choosing the career that is already active is accepted, not refused, and must not remove its
  // skill on the way.
  ASSERT_TRUE(Call(hana, "activate_career", R"({"careerId":"car_0001"})").ok);
  EXPECT_TRUE(Skills(PlayerInfo(hana.UserId)).contains("skl_career1a")) << "the active career keeps its skill";

  const Reply changed = Call(hana, "activate_career", R"({"careerId":"car_0002"})");
  ASSERT_TRUE(changed.ok) << changed.message;
  EXPECT_EQ(changed.data.at("career"), "car_0002") << "the answer is the changed record";
  const json::object after = PlayerInfo(hana.UserId);
  // Only the skill tied to being active is swapped. The passive ones of both unlocked careers
  // stay.
  EXPECT_FALSE(Skills(after).contains("skl_career1a"));
  EXPECT_TRUE(Skills(after).contains("skl_career2a"));
  EXPECT_TRUE(Skills(after).contains("skl_career1p")) << "passive while unlocked";
  EXPECT_EQ(Skills(after).at("skl_career2a").at("effectEndAt"), "0001-01-01T00:00:00+00:00");

  // Only the level is written here. The job level entry and the two skills of car_0003 checked
  // below are not set by the test; they have to come from the server.
  SetLevel(10);
  ASSERT_TRUE(Call(hana, "activate_career", R"({"careerId":"car_0003"})").ok) << "level 10 opens car_0003";
  const json::object third = PlayerInfo(hana.UserId);
  EXPECT_TRUE(third.at("jobLevels").as_object().contains("car_0003"));
  EXPECT_TRUE(Skills(third).contains("skl_career3p"));
  EXPECT_TRUE(Skills(third).contains("skl_career3a"));
  EXPECT_FALSE(Skills(third).contains("skl_career2a"));
  // The same job is refused with Forbidden in the refusal table, where the player is still at
  // level 1.
  EXPECT_TRUE(Call(hana, "workboard_start", R"({"workboardIds":["wrk_0005"]})").ok) << "its jobs are open";
}

// Each level's row of the level table says the experience needed in that level: the 60 base and 30
// job experience of two jobs raise a level once they reach the held level's requirement, spend it,
// and the highest level (a requirement of 0) only gathers experience.
TEST_F(WorkProcedures, ExperienceRaisesALevelByTheRowOfTheLevelHeld) {
  struct Level {
    std::int64_t level;
    std::int64_t exp;
  };
  // In the second row the job goes 25 + 30 = 55, spends level 1's 50 and holds 5 at level 2; the
  // base goes 50 + 60 = 110, spends 100 and holds 10. In the fourth row the base reaches exactly
  // 100, which is enough, and 0 is left.
  struct Case {
    Level job, base;              // before the two jobs
    Level jobAfter, baseAfter;
  };
  // The seeds' tier-1 job rows: level 1 needs 50, 2 needs 100, 19 needs 950, 20 nothing; base
  // level 1 needs 100, 2 needs 400.
  const Case cases[] = {
      {{1, 0}, {1, 0}, {1, 30}, {1, 60}},          // below both requirements
      {{1, 25}, {1, 50}, {2, 5}, {2, 10}},         // level 1's row, not level 2's
      {{2, 80}, {2, 0}, {3, 10}, {2, 60}},
      {{19, 930}, {1, 40}, {20, 10}, {2, 0}},      // exactly the requirement
      {{20, 100}, {1, 0}, {20, 130}, {1, 60}},     // the top level asks nothing more
  };
  for (const Case& c : cases) {
    // Packs level and experience into one number to name the failing row: level 2 with 80 shows as
    // 2080.
    SCOPED_TRACE(c.job.level * 1000 + c.job.exp);
    json::object info = PlayerInfo(hana.UserId);
    // Overwrites what the row before left, so the rows do not depend on their order.
    ObjectMember(info, "jobLevels")["car_0001"] = json::object{{"level", c.job.level}, {"exp", c.job.exp}};
    info["baseLevel"] = json::object{{"level", c.base.level}, {"exp", c.base.exp}};
    // Each row spends 15 stamina; refilling keeps a later row from failing for want of it.
    ObjectMember(info, "stamina")["stamina"] = 100;
    PlayerRecords(server).Write(hana.UserId, info);
    // Turns the clock back so that each row runs the same 900 seconds. The previous row's finish
    // cleared its work, so the new start is not refused.
    clock = kNoon;
    ASSERT_TRUE(Call(hana, "workboard_start", R"({"workboardIds":["wrk_0001","wrk_0002"]})").ok);
    clock = kNoon + 900;
    const Reply finished = Call(hana, "workboard_finish", R"({"finishCount":2})");
    ASSERT_TRUE(finished.ok) << finished.message;
    const json::object after = PlayerInfo(hana.UserId);
    EXPECT_EQ(after.at("jobLevels").at("car_0001").at("level"), c.jobAfter.level);
    EXPECT_EQ(after.at("jobLevels").at("car_0001").at("exp"), c.jobAfter.exp);
    EXPECT_EQ(after.at("baseLevel").at("level"), c.baseAfter.level);
    EXPECT_EQ(after.at("baseLevel").at("exp"), c.baseAfter.exp);
    // Expected only when the job level rose, so the first and the last row demand false. A base
    // level-up alone does not set it.
    EXPECT_EQ(finished.data.at("rewardSet").at("isJobLevelUp"), c.jobAfter.level > c.job.level);
  }
}

// The growth steps ask for a level: a job that raises the player to level 5 makes the first one
// claimable, and the answer shows the stat; the next step (level 10) stays out of reach.
TEST_F(WorkProcedures, TheLevelAJobReachesOpensTheGrowthAchievements) {
  json::object info = PlayerInfo(hana.UserId);
  // The two jobs add 60 base experience: 1590 + 60 = 1650, enough to leave level 4.
  info["baseLevel"] = json::object{{"level", 4}, {"exp", 1590}};
  ObjectMember(info, "stamina")["stamina"] = 100;
  PlayerRecords(server).Write(hana.UserId, info);
  // Also shows that a refused claim does not use the achievement up, since the same one is claimed
  // below.
  EXPECT_FALSE(Call(hana, "achievement_claim", R"({"achievementId":"ach_growth_001"})").ok) << "level 4 of 5";

  clock = kNoon;
  ASSERT_TRUE(Call(hana, "workboard_start", R"({"workboardIds":["wrk_0001","wrk_0002"]})").ok);
  clock = kNoon + 900;
  const Reply finished = Call(hana, "workboard_finish", R"({"finishCount":2})");
  ASSERT_TRUE(finished.ok) << finished.message;
  // Stops the test if the level was not reached, because the claims below would then fail for the
  // wrong reason.
  ASSERT_EQ(PlayerInfo(hana.UserId).at("baseLevel").at("level"), 5);
  EXPECT_EQ(finished.data.at("playerInfo").at("quest").at("achievementStats").at("level.level"), 5)
      << "the answer shows the stat";

  // Read after the jobs were paid, so the difference of 100 is the achievement's reward alone.
  const std::int64_t mint = Currency("currency01");
  const Reply claimed = Call(hana, "achievement_claim", R"({"achievementId":"ach_growth_001"})");
  ASSERT_TRUE(claimed.ok) << claimed.message;
  EXPECT_EQ(Currency("currency01"), mint + 100);
  EXPECT_FALSE(Call(hana, "achievement_claim", R"({"achievementId":"ach_growth_002"})").ok) << "level 5 of 10";
}

// A record that reached its level before the stat was kept: the claim itself sees the level.
TEST_F(WorkProcedures, AClaimCountsTheLevelTheRecordAlreadyHolds) {
  // Writes the level past the job payment, so no finished job has reported it. The claims have to
  // take it from the record.
  SetLevel(10);
  ASSERT_TRUE(Call(hana, "achievement_claim", R"({"achievementId":"ach_growth_001"})").ok);
  // One level can open several steps: level 10 satisfies both the first (5) and the second (10).
  ASSERT_TRUE(Call(hana, "achievement_claim", R"({"achievementId":"ach_growth_002"})").ok);
  EXPECT_FALSE(Call(hana, "achievement_claim", R"({"achievementId":"ach_growth_003"})").ok) << "level 10 of 20";
}

}  // namespace
}  // namespace Lumaville::Server::test
