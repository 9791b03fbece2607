// The VIP tiers' rewards against the world: the caller's next tier is paid once its points are
// reached, in tier order; every refusal leaves the player's records as they were.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/player_records.hpp"
#include "server/procedures/work_rules.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

// These tests put a player's points and rank straight into the records, claim tiers through
// claim_vip_rank_reward, and compare the rank, the bag and the wallet with what the tier pays. The
// rank is the number of tiers already claimed, so at rank 0 the next is vip001 and a claim raises
// it by one. SetProgress has to come before any Snapshot or balance that a test compares with. The
// last test calls the bonus rules directly, without a request.
class VipClaims : public WorldFixture {
 protected:
  VipClaims() : alice(SignIn("alice-000001")) {}
  // The world's tiers: vip001 100 points (5 con00001__), vip002 500 (1 fii00002__), vip003 2000
  // (1 cwg00001__ and 100 currency02).
  void SetProgress(std::int64_t points, std::int64_t rank) {
    // The full player record is read, changed and written back, so the rest of it survives. Points
    // and rank are set together, which makes a call independent of what earlier claims left
    // behind.
    PlayerRecords records(server);
    boost::json::object info = records.Read(alice.UserId);
    ObjectMember(info, "activities")["vipPoint"] = points;
    ObjectMember(info, "rewardCount")["vipRank"] = rank;
    records.Write(alice.UserId, info);
  }
  std::int64_t Rank() { return IntMember(PlayerInfo(alice.UserId).at("rewardCount").as_object(), "vipRank"); }
  std::int64_t Owned(const std::string& itemId) {
    const boost::json::object info = PlayerInfo(alice.UserId);
    // A player who never had the item has no entry for it, and that counts as 0. The pointer leads
    // into info, so info has to stay a named local until the amount is read.
    const boost::json::value* item = info.at("items").as_object().if_contains(itemId);
    return item ? IntMember(item->as_object(), "amount") : 0;
  }
  std::int64_t Moons() { return IntMember(Wallet(alice.UserId), "currency02"); }
  static std::string Payload(const std::string& vipId) { return R"({"vipId":")" + vipId + R"("})"; }
  gs::Session alice;
};

TEST_F(VipClaims, TheNextReachedTierIsPaidOnceAndTheFollowingOneBecomesNext) {
  // The three tiers ask 100, 500 and 2000, together 2600. All of them are claimed with 2500
  // points, so a claim compares the points with the tier's figure and does not spend them.
  SetProgress(2500, 0);
  const std::int64_t potions = Owned("con00001__");
  const Reply first = Call(alice, "claim_vip_rank_reward", Payload("vip001"));
  ASSERT_TRUE(first.ok) << first.message;
  EXPECT_EQ(Rank(), 1);
  EXPECT_EQ(Owned("con00001__"), potions + 5);
  EXPECT_EQ(first.data.at("rewardSet").at("items").at("con00001__").at("amount").as_int64(), 5);
  EXPECT_EQ(first.data.at("playerInfo").at("rewardCount").at("vipRank").as_int64(), 1);

  const std::string afterFirst = Snapshot({alice.UserId});
  const Reply repeated = Call(alice, "claim_vip_rank_reward", Payload("vip001"));
  EXPECT_FALSE(repeated.ok);
  EXPECT_EQ(repeated.code, static_cast<int>(ReplyCode::AlreadyDone));
  EXPECT_EQ(Snapshot({alice.UserId}), afterFirst);

  ASSERT_TRUE(Call(alice, "claim_vip_rank_reward", Payload("vip002")).ok);
  const std::int64_t moons = Moons();
  const Reply third = Call(alice, "claim_vip_rank_reward", Payload("vip003"));
  ASSERT_TRUE(third.ok) << third.message;
  EXPECT_EQ(Rank(), 3);
  EXPECT_EQ(Moons(), moons + 100);
  // The reward box gives the currency twice: updatedWallet holds the balance after the payment,
  // walletChangeSet only the 100 that were added.
  EXPECT_EQ(third.data.at("rewardSet").at("updatedWallet").at("currency02").as_int64(), moons + 100);
  EXPECT_EQ(third.data.at("rewardSet").at("walletChangeSet").at("currency02").as_int64(), 100);
  EXPECT_EQ(Owned("cwg00001__"), 1);
}

TEST_F(VipClaims, RefusedClaimsChangeNothing) {
  struct Case {
    const char* name;
    std::int64_t points;
    std::int64_t rank;
    std::string payload;
    ReplyCode code;
  };
  // 99 is one short of the 100 that vip001 asks. In the second row 2500 points would be enough for
  // vip002, so it is the order of the tiers that refuses it; at rank 2 the same vip001 is not
  // forbidden but already done.
  const Case cases[] = {
      {"too few points", 99, 0, Payload("vip001"), ReplyCode::Forbidden},
      {"a later tier before the next", 2500, 0, Payload("vip002"), ReplyCode::Forbidden},
      {"an earlier tier again", 2500, 2, Payload("vip001"), ReplyCode::AlreadyDone},
      {"no such tier", 2500, 0, Payload("vip009"), ReplyCode::NotFound},
      {"no tier named", 2500, 0, "{}", ReplyCode::BadRequest},
      {"a tier id that is no text", 2500, 0, R"({"vipId":3})", ReplyCode::BadRequest},
  };
  for (const Case& c : cases) {
    SetProgress(c.points, c.rank);
    const std::string before = Snapshot({alice.UserId});
    const Reply reply = Call(alice, "claim_vip_rank_reward", c.payload);
    EXPECT_FALSE(reply.ok) << c.name;
    EXPECT_EQ(reply.code, static_cast<int>(c.code)) << c.name;
    EXPECT_EQ(Snapshot({alice.UserId}), before) << c.name;
  }
}

TEST_F(VipClaims, ExperienceIsPaidWithTheDropBonusOfAnyActivityTheRewardBoxShows) {
  // vip001 pays 200 base experience. The running skills: 10% and 5% base experience of any activity,
  // a work-board bonus and an ended food bonus, which add nothing here.
  SetProgress(100, 0);
  PlayerRecords records(server);
  boost::json::object info = records.Read(alice.UserId);
  // Level and experience are fixed here so that the level-up below can be worked out exactly,
  // whatever a new player starts with.
  info["baseLevel"] = boost::json::object{{"level", 1}, {"exp", 0}};
  boost::json::object skills;
  const auto entry = [](const char* skillId, const std::string& endAt) {
    return boost::json::object{{"skillId", skillId}, {"effectStartAt", IsoTime(kNoon - 3600)}, {"effectEndAt", endAt}};
  };
  // The end time in the year 1 stands for no end: the expected 230 is reached only if this skill
  // still counts as running. The one under "d" ended a minute before kNoon and adds nothing.
  skills["a"] = entry("skl_vip01", "0001-01-01T00:00:00+00:00");
  skills["b"] = entry("skl_work_exp", IsoTime(kNoon + 3600));
  skills["c"] = entry("skl_work_mint10", "0001-01-01T00:00:00+00:00");
  skills["d"] = entry("skl_food02", IsoTime(kNoon - 60));
  ObjectMember(info, "activities")["activeSkills"] = skills;
  records.Write(alice.UserId, info);

  const Reply reply = Call(alice, "claim_vip_rank_reward", Payload("vip001"));
  ASSERT_TRUE(reply.ok) << reply.message;
  // 10% and 5% of 200 are 20 and 10, which makes 230. Level 1 takes 100 of that, and the remaining
  // 130 are carried into level 2.
  EXPECT_EQ(reply.data.at("rewardSet").at("baseExp").as_int64(), 230);
  EXPECT_TRUE(reply.data.at("rewardSet").at("isBaseLevelUp").as_bool());
  const boost::json::object after = PlayerInfo(alice.UserId);
  const boost::json::object& level = after.at("baseLevel").as_object();
  EXPECT_EQ(IntMember(level, "level"), 2) << "level 1 asks 100";
  EXPECT_EQ(IntMember(level, "exp"), 130);
  EXPECT_EQ(reply.data.at("playerInfo").at("baseLevel").at("exp").as_int64(), 130);
}

TEST_F(VipClaims, TheBonusAndTheExperienceKindsFollowTheClient) {
  // The third and fourth rows would each add 50 if they counted. One has 0.5 where the others have
  // 1.0, the other a value type that is neither percentage nor point, and both must add nothing.
  const std::vector<ActivityBonusSkill> skills = {{"BaseExp", 1.0f, 0.1f, kWorkValuePercentage},
                                                  {"BaseExp", 1.0f, 3.0f, kWorkValuePoint},
                                                  {"BaseExp", 0.5f, 50.0f, kWorkValuePoint},
                                                  {"BaseExp", 1.0f, 50.0f, 0},
                                                  {"JobExp", 1.0f, 0.5f, kWorkValuePercentage}};
  // 10% of 55 is 5.5, and the 3 points make 8.5, cut down to 8. In the next line half of 3 is 1.5,
  // cut down to 1.
  EXPECT_EQ(ActivityDropBonus(skills, "BaseExp", 55), 8) << "5.5 and 3, cut once";
  EXPECT_EQ(ActivityDropBonus(skills, "JobExp", 3), 1);
  EXPECT_EQ(ActivityDropBonus(skills, "Currency01", 100), 0);
  EXPECT_EQ(ActivityExperienceKind("base"), 1);
  EXPECT_EQ(ActivityExperienceKind("job"), 2);
  // The kind is matched on the whole word, so a name that merely begins with "base" gives 0, just
  // as currencies and items do.
  EXPECT_EQ(ActivityExperienceKind("base-lv-micro"), 0);
  EXPECT_EQ(ActivityExperienceKind("currency01"), 0);
  EXPECT_EQ(ActivityExperienceKind("con00001__"), 0);
}

}  // namespace
}  // namespace Lumaville::Server::test
