/*
 * Checks the club and marriage records: which values come from the server group, which survive a
 * copy, which JSON keys are read and written, and what the daily reset clears. Marriage state is
 * tested through the PlayerData statics, where the current player record decides the answer. Most
 * records are parsed from short JSON texts, so the key spelling is under test along with the
 * values.
 */
#include <gtest/gtest.h>

#include <string>

#include "player/club_records.hpp"
#include "player/marry_records.hpp"
#include "player/player_data.hpp"
#include "player_fixture.hpp"

namespace Lumaville::test {
namespace {

using ClubMarryTest = PlayerFixture;

lv::services::gameserver::Group GroupNamed(std::string name, std::int32_t maxCount) {
  lv::services::gameserver::Group group;
  group.Id = "g1";
  group.CreatorId = "u1";
  group.Name = std::move(name);
  group.MaxCount = maxCount;
  return group;
}

TEST_F(ClubMarryTest, SummaryNameAndCapacityFollowTheGroup) {
  ClubMetadata summary;
  // The name reads from the group record, so setting it before there is a group has no visible
  // effect. Capacity differs: the 7 set below can be read back at once, until the group's 30
  // replaces it.
  summary.SetName("Kept");
  EXPECT_EQ(summary.Name(), "") << "without a group record the name reads empty";
  // With no avatar in the profile, a fixed default image id is returned.
  EXPECT_EQ(summary.ProfileImage(), "ecs00058__");
  summary.SetMemberCapacity(7);
  EXPECT_EQ(summary.MemberCapacity(), 7);
  // The marker "Club:" is dropped wherever it stands, not just at the front: "Club:Sun Club:rise"
  // becomes "Sun rise".
  summary.InitClubData(GroupNamed("Club:Sun Club:rise", 30));
  EXPECT_EQ(summary.Name(), "Sun rise");
  EXPECT_EQ(summary.name, "Sun rise");
  EXPECT_EQ(summary.MemberCapacity(), 30);
  EXPECT_EQ(summary.Id(), "g1");
  EXPECT_EQ(summary.HeadmasterId(), "u1");
}

TEST_F(ClubMarryTest, CopiesKeepWhatTheyMustKeep) {
  auto source = Parse<ClubInfo>(R"({"name": "New", "clubLevel": 3, "memberCapacity": 40, "itemCapacityBonus": 5,
      "items": {"csm00001__": {"amount": 1}}, "point": {"fame": 2, "dividend": 5, "donateTotal": 9},
      "profile": {"avatar": "ecs00001__"}, "activities": {"gachaMachine": {"g": {"target": "t", "counter": 1}}}})");
  // The target has its own items and an empty gachaMachine where the source has other values, so a
  // kept field can be told from a copied one.
  ClubInfo target = Parse<ClubInfo>(R"({"name": "Old", "items": {"fur00001__": {"amount": 2}},
      "activities": {"gachaMachine": {}}})");
  const auto items = target.items;
  // A partial copy takes name, bonus and points but leaves items and activities alone; the
  // source's entry "g" must not turn up in the target.
  target.PartialCopyFrom(source);
  EXPECT_EQ(target.Name(), "New");
  EXPECT_EQ(target.itemCapacityBonus, 5);
  EXPECT_EQ(target.point.dividend, 5);
  EXPECT_EQ(target.items, items);
  EXPECT_TRUE(target.activities.gachaMachine->empty());

  ClubMetadata summary;
  // Set before the copy to show that CopyFrom leaves the group type as it was.
  summary.groupType = UserGroupType::couple;
  summary.CopyFrom(source);
  EXPECT_EQ(summary.point.fame, 2);
  EXPECT_EQ(summary.memberCapacity, 40);
  EXPECT_EQ(summary.groupType, UserGroupType::couple);
  EXPECT_EQ(summary.ProfileImage(), "ecs00001__");
  const std::string json = lv::json::WriteText(summary);
  // The source held dividend 5 and donateTotal 9, yet neither key may appear in the summary's
  // JSON, while fame is carried over.
  EXPECT_EQ(json.find("dividend"), std::string::npos);
  EXPECT_EQ(json.find("donateTotal"), std::string::npos);
}

TEST_F(ClubMarryTest, ClubRecordsReadTheirOwnKeys) {
  // The metadata keys contain dots and do not match the field names: "upgrade.to" fills Level. The
  // amount "3" arrives as a string and must not make the read fail.
  const auto log = Parse<ClubActivityLog>(R"({"action": "donate_moon", "metadata": {"item.id": "i", "donate.cost": 5,
                                              "upgrade.to": 2, "craft.amount": "3"}})");
  EXPECT_EQ(log.action, ClubActivityAction::donate_moon);
  EXPECT_EQ(log.metadata.ItemId, "i");
  EXPECT_EQ(log.metadata.DonateCost, 5);
  EXPECT_EQ(log.metadata.Level, 2);
  // An action is accepted by name or by number; 12 reads as upgrade.
  EXPECT_EQ(Parse<ClubActivityLog>(R"({"action": 12})").action, ClubActivityAction::upgrade);
  // Two records spell the same value differently, "DonatePoint" and "donatePoint", so each must
  // keep its own key, in writing too.
  EXPECT_EQ(Parse<PlayerClubInfo>(R"({"DonatePoint": 4})").donatePoint, 4);
  EXPECT_EQ(Parse<PlayerClubMetadata>(R"({"donatePoint": 4})").DonatePoint, 4);
  const std::string written = lv::json::WriteText(Parse<PlayerClubInfo>(R"({"DonatePoint": 4})"));
  EXPECT_NE(written.find("\"DonatePoint\":4"), std::string::npos);
}

TEST_F(ClubMarryTest, ClubDailyResetClearsTodayAndReloadsTheClub) {
  int reloads = 0;
  PlayerClubInfo::OnDailyReset.Add([&reloads] { ++reloads; });
  auto club = Parse<PlayerClubInfo>(R"({"mintDonate": 1, "moonDonate": 2, "checkin": 1, "checkinCount": 9,
                                        "famePoint": 3, "DonatePoint": 4})");
  // Only today's donations and check-in go to zero; the running check-in count, the fame and the
  // donate points stay.
  club.DailyReset();
  EXPECT_EQ(club.MintDonate + club.MoonDonate + club.Checkin, 0);
  EXPECT_EQ(club.CheckinCount, 9);
  EXPECT_EQ(club.FamePoint, 3);
  EXPECT_EQ(club.donatePoint, 4);
  EXPECT_EQ(reloads, 1) << "the club holder is told to reload the club";
}

TEST_F(ClubMarryTest, MarriageStateComesFromTheCurrentRecord) {
  EXPECT_EQ(PlayerData::Marry.MarryState(), MarryState::Single);
  EXPECT_FALSE(PlayerData::Marry.IsMarried());
  // Replacing the player's record is enough to change the answer, with no initialising call: state
  // 1 is engaged but not married, state 2 is married.
  PlayerData::PlayerInfo.Marry = Parse<PlayerMarryInfo>(R"({"State": 1, "marryUid": "m"})");
  EXPECT_EQ(PlayerData::Marry.MarryState(), MarryState::Engaged);
  EXPECT_FALSE(PlayerData::Marry.IsMarried());
  PlayerData::PlayerInfo.Marry = Parse<PlayerMarryInfo>(R"({"State": 2})");
  EXPECT_TRUE(PlayerData::Marry.IsMarried());
  // The couple record uses a lower-case "state" key, where the player's record uses "State".
  const auto couple = Parse<MarryProfileInfo>(R"({"state": 3, "owners": ["a", "b"], "quest": {"achievementStats": {"x": 1}}})");
  EXPECT_EQ(couple.State, 3);
  EXPECT_EQ(couple.Quest.achievementStats->At("x"), 1);
}

TEST_F(ClubMarryTest, TheMetadataFollowsTheMarriageOfEachUpdate) {
  // One update call must also carry the marriage over into PlayerData::Metadata, not just into
  // PlayerInfo.
  ASSERT_TRUE(PlayerData::UpdatePlayerInfoDataAll(Parse<PlayerInfo>(
      R"({"resetTimer": "2025-01-15T09:00:00+07:00", "marry": {"State": 2, "marryUid": "m9", "partnerUid": "p"}})")));
  EXPECT_EQ(PlayerData::Metadata.Marry.MarryUid, "m9");
  EXPECT_EQ(PlayerData::Metadata.Marry.MarryState(), MarryState::Married);
}

}  // namespace
}  // namespace Lumaville::test
