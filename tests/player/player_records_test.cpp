/*
 * Tests the JSON records of the player: how their members are spelled, what counts as empty, what
 * copies share, and how partial data is merged in. Most tests parse a text into a record and check
 * its fields, or write it back and compare texts. Two tests build an answer with the protocol's
 * own record types, write it, and read it with the client's types, so a name that differs between
 * the two sides shows up as an unread member. The last test does the same kind of check for the
 * default settings.
 */
#include "player/player_records.hpp"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>

#include "player/account_records.hpp"
#include "player/player_data.hpp"
#include "player/reward_set_data.hpp"
#include "player/setting_data.hpp"
#include "protocol/account_records.hpp"
#include "protocol/common_response_records.hpp"
#include "player_fixture.hpp"

namespace Lumaville::test {
namespace {

using PlayerRecordsTest = PlayerFixture;

// A record with nearly every part filled. Spellings such as backgroud, headerBarFrontColor,
// subScribe and welcomback are the names in the stored data and must stay as they are.
// followerCount, lastOnsenDuration and the event point of 12345678901 do not fit in 32 bits, so a
// narrower field would fail.
constexpr std::string_view kPlayerInfo = R"({
  "resetTimer": "2025-01-15T08:00:00.0000000+07:00", "isGameMaster": true, "isCustomerService": false,
  "toBeDeleteAt": "0001-01-01T00:00:00.0000000+00:00",
  "profile": {"gender": 1, "description": "d", "status": "s", "followerCount": 9000000000, "popularPoint": 1.5,
              "like": ["a", "b"], "birthDate": "2000-02-29T00:00:00.0000000+07:00", "backgroud": "bg",
              "avatarBackgroud": "abg", "headerBarFrontColor": "#fff", "subScribe": "2024-01-01T00:00:00.0000000+07:00",
              "gift": 3, "donate": ["x"]},
  "avatar": {"costumes": {"hat": "cos00001__"}, "info": {"gender": "male"}, "appearances": {}, "skin": "skn00001__"},
  "quest": {"questLogs": [{"questId": "q1", "startTime": "2025-01-01T00:00:00.0000000+07:00", "keys": ["k"],
                           "progresses": []}],
            "questKeys": {"rk": "2025-01-02T00:00:00.0000000+07:00"},
            "questFinishes": {"q0": {"updatedAt": "2025-01-03T00:00:00.0000000+07:00", "count": 2}},
            "questRewardeds": {}, "achievementStats": {"a": 1}, "achievementFinishes": {}},
  "rewardCount": {"vipRank": 1, "packageLimits": {"p1": 2}, "partyGame": 3, "selfieUid": ["u"],
                  "lastOnsenDuration": 5000000000, "bindAccount": 1, "eventSongkran2025Uids": []},
  "stamina": {"capacity": 100, "bonus": 2, "updatedAt": "2025-01-15T07:00:00.0000000+07:00", "stamina": 40},
  "activities": {"dailyMissions": {"c": {"categoryId": "c", "missionIds": ["m"], "claimed": [], "point": 1, "rewardBar": 2}},
                 "gachaMachine": {"g": {"target": "t", "counter": 4}}, "gachaPools": {"gp": {"i": 3}},
                 "eventNewYear2025": {"point01": 8, "cardIds": [1, 2]}, "eventPoints": {"e": 12345678901},
                 "dailyRewards": {"rwd00001": {"number": 1, "claimed": 0}},
                 "stickerbook": {"stats": {"s": 1}, "purchased": {"b": "2025-01-01T00:00:00.0000000+00:00"}},
                 "activeSkills": {"k": {"skillId": "sk", "effectStartAt": "2025-01-01T00:00:00.0000000+00:00"}},
                 "vipPoint": 3, "npcRelationships": {"n": {"count": 5, "claimLevel": 1}},
                 "workboardActions": [{"workboardId": "w1"}], "craftUnlocked": ["c1"],
                 "event1YearReward": {"1": {"claim": 2}}, "welcomback": 1},
  "club": {"clubUid": "c1", "DonatePoint": 5, "availableAt": "2025-01-01T00:00:00.0000000+07:00"},
  "marry": {"State": 2, "marryUid": "m", "partnerUid": "p"},
  "career": "car_0002", "baseLevel": {"level": 12, "exp": 340},
  "jobLevels": {"car_0002": {"level": 3, "exp": 1}},
  "items": {"cos00001__": {"amount": 1, "rentEndAt": "2025-02-01T00:00:00.0000000+07:00", "rentSeconds": 60,
                           "isSkillItem": false, "isFavorite": true, "isLocked": true}},
  "itemCapacityBonus": 10,
  "equipmentPersonality": {"realistic": 1}, "myRoomPersonality": {"social": 2},
  "softban": {"banUntil": "2024-01-01T00:00:00.0000000+07:00", "reason": "r", "note": "n", "refundPackages": ["p"]}
})";

// The metadata has its own shape: the member is activity and not activities, and
// achievementFinishes is a list here but an object in the player record. The two samples therefore
// cannot be swapped.
constexpr std::string_view kMetadata = R"({
  "isGameMaster": false, "isCustomerService": true, "profile": {"gender": 2},
  "avatar": {"costumes": {}, "info": {"gender": "female"}, "appearances": {}, "skin": ""},
  "stamina": {"capacity": 120}, "club": {"clubUid": "c", "donatePoint": 7},
  "marry": {"State": 1, "marryUid": "m", "partnerUid": "p"},
  "activity": {"vipPoint": 2, "kkrTotalPoint": 10, "hideAndSeekTotalPoint": 20},
  "quest": {"achievementFinishes": ["a1"]}, "career": "car_0001", "baseLevel": {"level": 4, "exp": 1},
  "personality": {"artistic": 3}
})";

// Checks both that nothing is lost when a record is written and read again, and that single values
// land in the right fields.
TEST_F(PlayerRecordsTest, BothRecordsSurviveAJsonRoundTrip) {
  const auto info = Parse<PlayerInfo>(kPlayerInfo);
  const std::string once = lv::json::WriteText(info);
  // The second text is compared with the first written one and not with the sample, whose member
  // order, spacing and number format need not match the writer's. A member lost on the very first
  // read would not show here, which is why the fields are also checked one by one.
  const std::string twice = lv::json::WriteText(Parse<PlayerInfo>(once));
  EXPECT_EQ(once, twice);
  EXPECT_EQ(info.Profile.FollowerCount, 9000000000);
  EXPECT_EQ(info.Profile.Background, "bg");
  EXPECT_EQ(info.Profile.HeaderBarFontColor, "#fff");
  EXPECT_EQ(info.Profile.Gender(), Gender::male);
  EXPECT_EQ(info.Activity->EventPoint->At("e"), 12345678901);
  EXPECT_EQ(info.Activity->WelcomeBack, 1);
  // JSON keys are texts, but this map is looked up by number: "1" is read as 1.
  EXPECT_EQ(info.Activity->Event1YearRewards->At(1).ClaimCount, 2);
  EXPECT_TRUE(info.Activity->WorkboardActions);
  EXPECT_EQ(info.Club->donatePoint, 5);
  EXPECT_EQ(info.Marry.MarryState(), MarryState::Married);
  EXPECT_EQ(info.ItemInventoryDict->At("cos00001__")->rentSeconds, 60);
  EXPECT_TRUE(info.ItemInventoryDict->At("cos00001__")->isLocked);
  EXPECT_EQ(info.RewardCount->LastOnsenDuration, 5000000000);
  // An empty list and a missing one are different states: the sample has eventSongkran2025Uids as
  // [], so the pointer is set and the list is empty.
  EXPECT_TRUE(info.RewardCount->EventSongkran2025Uids && info.RewardCount->EventSongkran2025Uids->empty());
  EXPECT_FALSE(info.RewardCount->LastGiftUids) << "a missing list stays absent";
  // The names are searched with their quotes, so a corrected or differently cased spelling in the
  // output fails. Reading ignores case, so only a check of the written text can catch this.
  for (const char* exact : {"\"backgroud\"", "\"avatarBackgroud\"", "\"headerBarFrontColor\"", "\"subScribe\"",
                            "\"welcomback\"", "\"DonatePoint\"", "\"State\"", "\"activities\"", "\"softban\""}) {
    EXPECT_NE(once.find(exact), std::string::npos) << exact;
  }

  const auto metadata = Parse<Metadata>(kMetadata);
  const std::string meta = lv::json::WriteText(metadata);
  EXPECT_EQ(meta, lv::json::WriteText(Parse<Metadata>(meta)));
  // Holds although isGameMaster is false in this sample; isCustomerService is the flag that is
  // true.
  EXPECT_TRUE(metadata.IsDeveloper());
  // The field's name differs from its JSON member, hideAndSeekTotalPoint, which the last check
  // also looks for in the output.
  EXPECT_EQ(metadata.Activity->MTFTotalPoint, 20);
  EXPECT_EQ(metadata.Club->DonatePoint, 7);
  EXPECT_NE(meta.find("\"activity\""), std::string::npos);
  EXPECT_NE(meta.find("\"hideAndSeekTotalPoint\""), std::string::npos);
}

// Case is ignored but letters are not: Backgroud fills Background, while the correctly spelled
// "background" that follows it is passed over as unknown and does not overwrite b1.
TEST_F(PlayerRecordsTest, MemberNamesMatchInAnyCaseButOnlyTheirOwnSpelling) {
  const auto info = Parse<PlayerInfo>(R"({"PROFILE": {"Backgroud": "b1", "background": "wrong", "AvatarBackgroud": "a"},
                                         "Activities": {"VIPPOINT": 4}, "activity": {"vipPoint": 9},
                                         "Marry": {"state": 2}, "Club": {"donatepoint": 3}})");
  EXPECT_EQ(info.Profile.Background, "b1");
  EXPECT_EQ(info.Profile.AvatarBackground, "a");
  // Fatal, because the next line goes through the pointer.
  ASSERT_TRUE(info.Activity);
  EXPECT_EQ(info.Activity->VipPoint, 4) << "\"activity\" is the metadata's member, not the record's";
  EXPECT_EQ(info.Marry.State, 2);
  EXPECT_EQ(info.Club->donatePoint, 3);
}

// A member given as null counts the same as a missing one, and an unknown member is ignored. An
// empty object is different: "quest": {} creates the part, and the record is no longer empty.
TEST_F(PlayerRecordsTest, EmptyObjectAndNullsGiveTheEmptyRecord) {
  EXPECT_TRUE(Parse<PlayerInfo>("{}").IsEmpty());
  EXPECT_TRUE(PlayerInfo().IsEmpty());
  EXPECT_TRUE(Parse<PlayerInfo>(R"({"quest": null, "items": null, "career": null, "unknown": 1})").IsEmpty());
  EXPECT_FALSE(Parse<PlayerInfo>(R"({"quest": {}})").IsEmpty());
  EXPECT_FALSE(Parse<PlayerInfo>(R"({"itemCapacityBonus": 1})").IsEmpty());
  EXPECT_TRUE(Parse<Metadata>("{}").IsEmpty());
  EXPECT_FALSE(Parse<Metadata>(R"({"career": "c"})").IsEmpty());
}

// Clone copies plain values but only the pointers to the sub-records. A new career stays in the
// copy, while a quest key added through the copy also appears in the original, so a clone is no
// snapshot of those parts.
TEST_F(PlayerRecordsTest, CopiesShareTheSubRecords) {
  const auto info = Parse<PlayerInfo>(kPlayerInfo);
  PlayerInfo copy = info.Clone();
  copy.Career = "other";
  copy.Quest->QuestKeys->Set("new", lv::DateTimeOffset());
  EXPECT_EQ(info.Career, "car_0002");
  EXPECT_TRUE(info.Quest->HasRewardKey("new"));
}

// PersonalityData is computed from the equipment side and the room side on each call, and either
// may be absent.
TEST_F(PlayerRecordsTest, PersonalityAddsBothSidesAndCountsAnAbsentOneAsZero) {
  auto info = Parse<PlayerInfo>(R"({"myRoomPersonality": {"social": 2, "artistic": 1}})");
  const auto only = info.PersonalityData();
  // With the equipment side missing, the result equals the room side: social 2 and artistic 1, in
  // sum 3.
  EXPECT_TRUE(only.IsSameValue(info.MyRoomPersonality.get()));
  EXPECT_TRUE(only.isProcessed());
  EXPECT_EQ(only.summary(), 3);
  // The equipment side adds 1 to social, 4 to realistic and 1 to artistic, so the totals become
  // 2+1=3, 0+4=4 and 1+1=2.
  info.EquipmentPersonality = std::make_shared<PersonalityData>(1, 0, 0, 0, 4, 1);
  const auto both = info.PersonalityData();
  EXPECT_EQ(both.social, 3);
  EXPECT_EQ(both.realistic, 4);
  EXPECT_EQ(both.artistic, 2);
  EXPECT_EQ(info.MyRoomPersonality->social, 2) << "a fresh result; the sides are unchanged";
  // With both sides absent the result is still a processed one with a sum of 0, so callers need no
  // special case.
  const auto none = PlayerInfo().PersonalityData();
  EXPECT_EQ(none.summary(), 0);
  EXPECT_TRUE(none.isProcessed());
}

// This overload takes the ban and the counters as they are given: null clears both parts, though
// the sample had them. The overload with three collections does the opposite and treats null as no
// change.
TEST_F(PlayerRecordsTest, InjectionOfBanAndCounters) {
  auto info = Parse<PlayerInfo>(kPlayerInfo);
  // Typed empty pointers are passed where a reader might expect nullptr; they state which record
  // each argument is.
  info.GetValuesWithInjectionOf(std::shared_ptr<PlayerAccountBanInfo>(), std::shared_ptr<PlayerRewardCount>());
  EXPECT_FALSE(info.SoftBan);
  EXPECT_FALSE(info.RewardCount);
}

// Merges the locally kept collections into a loaded record. What the local side lacks stays as the
// record has it, down to the single maps inside the activity part.
TEST_F(PlayerRecordsTest, InjectionOfLocalCollections) {
  auto info = Parse<PlayerInfo>(kPlayerInfo);
  const std::string before = lv::json::WriteText(info);
  info.GetValuesWithInjectionOf(nullptr, nullptr, nullptr);
  // Comparing whole texts catches a change in any written member, not just in the three parts
  // passed.
  EXPECT_EQ(lv::json::WriteText(info), before) << "all three absent: unchanged";

  // Has missions, claimed sticker pieces, a year reward and vipPoint, but no items, no quest and
  // no daily rewards. The vipPoint of 99 is there to show that plain counters are not taken over.
  auto local = Parse<PlayerInfo>(R"({"activities": {"dailyMissions": {"x": {}}, "stickerbook": {"claimPieces": {"p": "2025-01-01T00:00:00+00:00"}},
                                     "event1YearReward": {"3": {"claim": 1}}, "vipPoint": 99}})");
  // Kept to compare the pointer itself: other holders of this activity record would lose touch
  // with it if the merge replaced it.
  const auto ownActivity = info.Activity;
  info.GetValuesWithInjectionOf(local.ItemInventoryDict, local.Quest, local.Activity);
  EXPECT_EQ(info.Activity, ownActivity) << "the record's own activity record is patched, not replaced";
  EXPECT_TRUE(info.Activity->DailyMissions->ContainsKey("x"));
  EXPECT_TRUE(info.Activity->DailyClaimedRewards->ContainsKey("rwd00001")) << "absent claims keep the record's";
  EXPECT_EQ(info.Activity->StickerBook->GetStatValue("s"), 1) << "absent sticker maps keep the record's";
  EXPECT_TRUE(info.Activity->StickerBook->IsPieceClaimed("p"));
  EXPECT_TRUE(info.Activity->Event1YearRewards->ContainsKey(3));
  // Still the 3 of the sample and not the local 99.
  EXPECT_EQ(info.Activity->VipPoint, 3);
  EXPECT_TRUE(info.ItemInventoryDict) << "absent items keep the record's";

  PlayerInfo bare;
  bare.GetValuesWithInjectionOf(nullptr, nullptr, local.Activity);
  // Compares pointers, so the bare record now shares the local activity record, and a later change
  // through one is seen through the other.
  EXPECT_EQ(bare.Activity, local.Activity) << "a record without an activity part keeps the local one";
}

// The validity checks do not treat absence alike: an answer of {} has a valid player info and a
// valid club reward set, but no valid reward set and no valid club info.
TEST_F(PlayerRecordsTest, CommonResponseValidity) {
  const auto empty = Parse<CommonResponse>("{}");
  EXPECT_TRUE(empty.IsPlayerInfoValid());
  EXPECT_TRUE(empty.IsClubRewardSetValid());
  EXPECT_FALSE(empty.IsRewardSetDataValid());
  EXPECT_FALSE(empty.IsClubInfoValid());
  const auto withSet = Parse<CommonResponse>(R"({"rewardSet": {"baseExp": 5, "pieceStat": {"s": 1}}, "clubInfo": {"name": "n"}})");
  EXPECT_TRUE(withSet.IsRewardSetDataValid());
  EXPECT_TRUE(withSet.IsClubInfoValid());
  EXPECT_TRUE(withSet.PlayerInfo.IsEmpty());
  // The JSON member is pieceStat, the field StickerbookStat.
  EXPECT_EQ(withSet.RewardSetData->StickerbookStat->At("s"), 1);
  // An empty player info reports no update, even though the reward set that comes with it holds a
  // sticker count.
  EXPECT_FALSE(PlayerData::UpdatePlayerInfoData(withSet.PlayerInfo, withSet.RewardSetData));
}

// The client's records read every member of the common answer the world writes by the protocol's
// record: a name spelled otherwise on one side leaves its member unread here.
TEST_F(PlayerRecordsTest, TheClientReadsEveryMemberOfTheWorldsCommonAnswer) {
  namespace json = boost::json;
  // Gives every plain number its own value from 11 to 15, so that two members mixed up on either
  // side would be noticed. When a member is added to the protocol's record, it needs a Give here
  // and a check below.
  RewardSetRecord given;
  given.Give(&RewardSetRecord::baseExp, 11).Give(&RewardSetRecord::jobExp, 12);
  given.Give(&RewardSetRecord::consumeStamina, 13).Give(&RewardSetRecord::rewardStamina, 14);
  given.Give(&RewardSetRecord::selfieConsume, 15).Give(&RewardSetRecord::isBaseLevelUp, true);
  given.Give(&RewardSetRecord::isJobLevelUp, true).Give(&RewardSetRecord::isSendToMail, true);
  given.Give(&RewardSetRecord::items, json::object{{"mat00001__", json::object{{"amount", 2}}}});
  given.Give(&RewardSetRecord::finalItems, json::object{{"mat00002__", json::object{{"amount", 3}}}});
  given.Give(&RewardSetRecord::updatedWallet, json::object{{"currency01", 90}});
  // A change may be negative, so the reading side has to keep the sign; the check below expects
  // -10.
  given.Give(&RewardSetRecord::walletChangeSet, json::object{{"currency01", -10}});
  given.Give(&RewardSetRecord::achievementStat, json::object{{"quest.q1", 1}});
  given.Give(&RewardSetRecord::pieceStat, json::object{{"stp0001", 2}});
  given.Give(&RewardSetRecord::questLogs, json::array{json::object{{"questId", "q1"}}});
  given.Give(&RewardSetRecord::questKeys, json::object{{"k", "2025-01-02T00:00:00.0000000+07:00"}});
  given.Give(&RewardSetRecord::questFinishes, json::object{{"q0", json::object{{"count", 2}}}});
  given.Give(&RewardSetRecord::questRewardeds, json::object{{"r", "2025-01-03T00:00:00.0000000+07:00"}});
  given.Give(&RewardSetRecord::rewardCount, json::object{{"vipRank", 4}});
  given.Give(&RewardSetRecord::dailyMissions, json::object{{"c1", json::object()}});
  given.Give(&RewardSetRecord::dailyRewards, json::object{{"b1", json::object()}});
  given.Give(&RewardSetRecord::event1YearReward, json::object{{"1", json::object()}});
  CommonResponseRecord answer;
  // The second member has no counterpart in the client's record and must not disturb the reading
  // of career.
  answer.playerInfo = json::object{{"career", "car_0002"}, {"memberOnlyTheWorldKeeps", 1}};
  answer.rewardSet = std::move(given);
  answer.clubInfo = json::object{{"name", "n"}};
  answer.clubRewardSet =
      ClubRewardSetRecord{json::object{{"craft.x", 5}}, json::object{{"fur00001__", json::object()}}};

  // Goes through real text, as over the network, so both the protocol's writer and the client's
  // parser take part.
  const auto read = Parse<CommonResponse>(json::serialize(WriteCommonResponse(answer)));
  EXPECT_EQ(read.PlayerInfo.Career, "car_0002");
  ASSERT_TRUE(read.IsRewardSetDataValid());
  const RewardSetData& set = *read.RewardSetData;
  EXPECT_EQ(set.BaseExp, 11u);
  EXPECT_EQ(set.JobExp, 12u);
  EXPECT_EQ(set.ConsumeStamina, 13);
  EXPECT_EQ(set.RewardStamina, 14);
  EXPECT_EQ(set.SelfieConsume, 15);
  EXPECT_TRUE(set.IsBaseLevelUp && set.IsJobLevelUp && set.IsSendToMail);
  // The parts are optional pointers. They are checked with a fatal assert first, since the lines
  // after it dereference them and a misspelled name would otherwise crash the test instead of
  // failing it.
  ASSERT_TRUE(set.Items && set.FinalItems && set.UpdatedWallet && set.WalletChangeSet);
  EXPECT_EQ(set.Items->size(), 1u);
  EXPECT_EQ(set.FinalItems->size(), 1u);
  EXPECT_EQ(set.UpdatedWallet->at("currency01").as_int64(), 90);
  EXPECT_EQ(set.WalletChangeSet->at("currency01").as_int64(), -10);
  ASSERT_TRUE(set.AchievementStat && set.StickerbookStat && set.QuestLogs && set.QuestKeys && set.QuestFinishes &&
              set.QuestRewardeds && set.PlayerRewardCount && set.DailyMissions && set.RewardsActivity &&
              set.Event1YearRewards);
  EXPECT_EQ(set.AchievementStat->At("quest.q1"), 1);
  EXPECT_EQ(set.StickerbookStat->At("stp0001"), 2);
  // The size is asserted before front is called, which is undefined on an empty list.
  ASSERT_EQ(set.QuestLogs->size(), 1u);
  EXPECT_EQ(set.QuestLogs->front().QuestId, "q1");
  EXPECT_EQ(set.PlayerRewardCount->VipRank, 4);
  EXPECT_EQ(set.QuestKeys->size(), 1u);
  EXPECT_EQ(set.QuestFinishes->size(), 1u);
  EXPECT_EQ(set.QuestRewardeds->size(), 1u);
  EXPECT_EQ(set.DailyMissions->size(), 1u);
  // dailyRewards on the protocol's side is RewardsActivity on the client's; as with the other maps
  // here, one entry shows that the name was recognised.
  EXPECT_EQ(set.RewardsActivity->size(), 1u);
  EXPECT_EQ(set.Event1YearRewards->size(), 1u);
  ASSERT_TRUE(read.IsClubInfoValid());
  ASSERT_TRUE(read.ClubRewardSet.achievementStats && read.ClubRewardSet.items);
  EXPECT_EQ(read.ClubRewardSet.achievementStats->At("craft.x"), 5);
  EXPECT_EQ(read.ClubRewardSet.items->size(), 1u);
}

// The client's account reads every member of the account the look-ups answer by the protocol's
// record, the metadata and wallet texts among them.
TEST_F(PlayerRecordsTest, TheClientReadsEveryMemberOfTheWorldsAccount) {
  // The metadata and the wallet are JSON texts carried inside strings, so they are escaped on
  // writing and must come back unchanged. The two times differ by 100 seconds to tell creation and
  // update apart.
  const AccountRecord written{
      AccountUserRecord{"u1", "hana", "Hana", "th", R"({"playerMetadata":{"career":"car_0002"}})",
                        AccountTimeRecord{1700000000}, AccountTimeRecord{1700000100}},
      R"({"currency01":5})"};
  // Written and read as a list, with one account in it, the form the look-ups answer in.
  const auto read =
      Parse<std::vector<AccountBulk>>(lv::json::WriteText(AccountRecords{written}, lv::json::WriteOptions{}));
  ASSERT_EQ(read.size(), 1u);
  const User& user = read[0].User;
  EXPECT_EQ(user.Id, "u1");
  EXPECT_EQ(user.Username, "hana");
  EXPECT_EQ(user.Display_name, "Hana");
  EXPECT_EQ(user.Lang_tag, "th");
  // Compared with the text that went in, so quotes and braces have to survive the escaping and
  // unescaping exactly.
  EXPECT_EQ(user.MetadataString, written.user.metadata);
  EXPECT_EQ(user.Create_time.seconds, 1700000000);
  EXPECT_EQ(user.Update_time.seconds, 1700000100);
  EXPECT_EQ(read[0].WalletString, written.wallet);
}

}  // namespace
}  // namespace Lumaville::test

namespace Lumaville::test {
namespace {

// Fixes the complete written form of default settings, including the member order and the .0 of
// whole floating-point values. Changing a default, adding a member or reordering them makes this
// test fail, so the expected text must be changed along with it.
TEST(SettingDataTest, ANewInstallationSavesTheDefaults) {
  const std::string text = lv::json::WriteText(SettingData());
  EXPECT_EQ(text,
            R"({"bgmVol":5000.0,"sfxVol":5000.0,"voiceChatVol":0.0,"maxValue":10000.0,"showParticle":true,)"
            R"("showFps":false,"qualityLevel":0,"targetFramerateSettingType":1,"currentLanguage":36,)"
            R"("staminaFull":true,"workingFinish":true,"eventNotices":true,"dailyNotices":true,"announcementNotices":true})");
  // Only three members are given, as in a file saved with fewer settings; bgmVol then keeps 5000
  // instead of falling to 0.
  const auto read = lv::json::Parse<SettingData>(R"({"currentLanguage": 10, "qualityLevel": 2, "voiceChatVol": 300})");
  EXPECT_EQ(read.currentLanguage, static_cast<lv::engine::SystemLanguage>(10));
  // Enumerations are stored as numbers: 2 reads as High, so the order of the enumerators is part
  // of the saved format.
  EXPECT_EQ(read.qualityLevel, TextureQualityLevel::High);
  EXPECT_FLOAT_EQ(read.voiceChatVol, 300);
  EXPECT_FLOAT_EQ(read.bgmVol, 5000) << "missing members keep the defaults";
}

}  // namespace
}  // namespace Lumaville::test
