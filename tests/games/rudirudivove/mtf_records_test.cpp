// RuDiruDivove's records and rules without a scene: the messages' JSON (the keys "jar" and "box",
// posY as the z), the rank suffixes, the skills used once per game across roles, the hidden
// stacks a viewer sees and the seeker's round-end test.
#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "games/rudirudivove/mtf_game_manager.hpp"

namespace Lumaville {
namespace {

// Two kinds of absence parse differently: an unknown or missing key inside "parameter" leaves the
// count at 0, while a missing "parameter" leaves the optional empty, so a reader must test the
// optional before using it.
TEST(MTFRecordsTest, TheMessagesReadAndWriteTheirOwnKeys) {
  EXPECT_EQ(lv::json::Parse<MTFParseHideUpdateMessage>(R"({"parameter":{"jar":16}})").parameter->bushCount, 16);
  EXPECT_EQ(lv::json::Parse<MTFParseHideUpdateMessage>(R"({"parameter":{"bushCount":16}})").parameter->bushCount, 0)
      << "the count travels as \"jar\" only";
  EXPECT_FALSE(lv::json::Parse<MTFParseHideUpdateMessage>("{}").parameter);
  const auto reward = lv::json::Parse<MTFEndGameRewardMessage>(
      R"({"players":[{"userId":"u1","item":{"itemId":"a","tier":2},"box":{"itemId":"b","tier":3},)"
      R"("leftOverItems":[{"itemId":"c"}],"rank":1,"score":250,"finalRewardCount":2}]})");
  // ASSERT stops the test here and at the bonus item, because the lines after them index the list
  // and dereference the optional.
  ASSERT_EQ(reward.players.size(), 1u);
  ASSERT_TRUE(reward.players[0].bonusItem);
  EXPECT_EQ(reward.players[0].bonusItem->itemId, "b");
  EXPECT_EQ(reward.players[0].leftOverItems.at(0).itemId, "c");
  const auto phase = lv::json::Parse<MTFGameParseChangeMessage>(R"({"parseId":13,"match":1,"round":0,"duration_sec":12.5})");
  EXPECT_FLOAT_EQ(phase.duration_sec, 12.5f);
  // A character at (5, 0, -3) reports posX 5 and posY -3.
  const MTFPlayerMoveMessage move{"u1", 5.0f, -3.0f};
  const boost::json::object written = boost::json::parse(lv::json::WriteText(move)).as_object();
  EXPECT_DOUBLE_EQ(written.at("posX").to_number<double>(), 5.0);
  EXPECT_DOUBLE_EQ(written.at("posY").to_number<double>(), -3.0);
  EXPECT_EQ(MTFGameOpCodeName(640), "PlayerHide");
  // A code without a name comes back as its number in text, so the result can be logged for any
  // code tried here.
  EXPECT_EQ(MTFGameOpCodeName(676), "676");
}

// Only the ranks 1, 2 and 3 have their own ending; the last digit is not looked at, so 21 gives
// "21th" and 22 gives "22th". A change to English ordinals would fail this table.
TEST(MTFRecordsTest, RanksTakeTheirSuffixByTheWholeRank) {
  const std::pair<int, const char*> cases[] = {{1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"},
                                               {11, "11th"}, {12, "12th"}, {21, "21th"}, {22, "22th"}};
  for (const auto& [rank, text] : cases) EXPECT_EQ(RankWithSuffix(rank), text) << rank;
}

// GenerateSkill rebuilds the skills from the current role, so it must follow each change of role.
// The used mark outlives the rebuild: skill0004 is spent as a seeker, and is still spent after a
// turn as a hider.
TEST(MTFRecordsTest, ASkillUsedOnceStaysUsedAcrossRoleChanges) {
  MTFPlayerRuntimeInfo info("u1");
  EXPECT_FALSE(info.IsSkillReady("skill0004")) << "no role, no skills";
  info.role = eMTFPlayerRole::RoleSeeker;
  info.GenerateSkill();
  EXPECT_TRUE(info.IsSkillReady("skill0004"));
  EXPECT_FALSE(info.IsSkillReady("skill0001")) << "a hider's skill";
  info.MarkUsedSkill("skill0004");
  info.role = eMTFPlayerRole::RoleHider;
  info.GenerateSkill();
  EXPECT_TRUE(info.IsSkillReady("skill0001"));
  info.role = eMTFPlayerRole::RoleSeeker;
  info.GenerateSkill();
  EXPECT_FALSE(info.IsSkillReady("skill0004")) << "used this game";
  EXPECT_TRUE(info.IsSkillReady("skill0005"));
}

TEST(MTFRecordsTest, HiddenStacksShowToHidersOnlyAndBreaksClearTheMarks) {
  MTFGameSettings settings;
  // A set is stored under its bush count as text, and ActiveBush(9) picks the set "9". The points
  // stay at their defaults because only counts and marks are tested.
  settings.bushSets.Set("9", std::vector<MTFBushPoint>(9));
  settings.bushSets.Set("16", std::vector<MTFBushPoint>(16));
  MTFBushManager bushes;
  bushes.Initialize(settings);
  bushes.ActiveBush(9);
  EXPECT_EQ(bushes.ActiveCount(), 9);
  bushes.AddBushStackCount("a", 3);
  bushes.AddBushStackCount("b", 3);
  EXPECT_EQ(bushes.VisibleStack(3, eMTFPlayerRole::RoleHider, true), 2);
  EXPECT_EQ(bushes.VisibleStack(3, eMTFPlayerRole::RoleSeeker, true), 0);
  EXPECT_EQ(bushes.VisibleStack(3, eMTFPlayerRole::RoleHider, false), 0);
  bushes.AddBushStackCount("a", 4);  // a move to another bush
  // A player counts in one bush at a time. Bush 3 held "a" and "b"; adding "a" to bush 4 takes it
  // out of bush 3, so 2 becomes 1.
  EXPECT_EQ(bushes.VisibleStack(3, eMTFPlayerRole::RoleHider, true), 1);
  bushes.Find(4)->camera = true;
  bushes.Find(4)->blocked = true;
  bushes.BraakBush(4);
  EXPECT_TRUE(bushes.Find(4)->broken);
  EXPECT_FALSE(bushes.Find(4)->camera);
  EXPECT_FALSE(bushes.Find(4)->blocked);
  bushes.ActiveBush(16);
  EXPECT_FALSE(bushes.Find(4)->broken) << "a new set stands whole";
}

TEST(MTFRecordsTest, ASeekerIsHappyOnlyWhenAHiderDiedThisRound) {
  MTFCharacterManager characters;
  characters.Ensure("h", "Hana", false);
  characters.Ensure("s", "Sora", true);
  MTFPlayerRuntimeInfo hider("h");
  hider.role = eMTFPlayerRole::RoleHider;
  MTFPlayerRuntimeInfo seeker("s");
  seeker.role = eMTFPlayerRole::RoleSeeker;
  const std::vector<MTFPlayerRuntimeInfo> infos{hider, seeker};
  // The last argument lists who was alive when the round began. A death counts only for an id in
  // that list, and it is read from the character record, not from the runtime infos copied
  // earlier.
  EXPECT_FALSE(HasPlayerOut(infos, characters, {"h", "s"}));
  characters.Get("h")->alive = false;
  EXPECT_TRUE(HasPlayerOut(infos, characters, {"h", "s"}));
  EXPECT_FALSE(HasPlayerOut(infos, characters, {"s"})) << "dead before the round";
}

}  // namespace
}  // namespace Lumaville
