// The procedures that read their payloads and master tables as the shared records: what the client
// writes is what the world reads, a member of the wrong kind is refused with its name, and a master
// table that does not fit fails the request without changing anything.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/json/json.hpp"
#include "protocol/request_records.hpp"
#include "protocol/social_records.hpp"
#include "server/player_records.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

class TypedPayloads : public WorldFixture {
 protected:
  TypedPayloads() : alice(SignIn("alice-000001")), bob(SignIn("bob-00000001")), cid(SignIn("cid-000000001")) {}
  gs::Session alice, bob, cid;
};

TEST_F(TypedPayloads, TheRequestsTheClientWritesPageTheFollowLists) {
  ASSERT_TRUE(Call(bob, "follow", lv::json::WriteText(FollowPayLoad{alice.UserId})).ok);
  ASSERT_TRUE(Call(cid, "follow", lv::json::WriteText(FollowPayLoad{alice.UserId})).ok);
  ASSERT_TRUE(Call(bob, "follow", lv::json::WriteText(FollowPayLoad{cid.UserId})).ok);

  ListFollowersRequest followers;
  followers.destinationId = alice.UserId;
  followers.offset = 1;
  followers.limit = 5;
  const Reply page = Call(alice, "list_followers", lv::json::WriteText(followers));
  ASSERT_TRUE(page.ok) << page.message;
  const auto answer = lv::json::Read<ListFollowerResponse>(page.data);
  EXPECT_EQ(answer.count, 2) << "every follower is counted";
  ASSERT_TRUE(answer.followers);
  EXPECT_EQ(answer.followers->size(), 1u) << "the page starts at the offset";

  ListFollowingsRequest followings;
  followings.sourceId = bob.UserId;
  const auto bobs = lv::json::Read<ListFollowingResponse>(Call(alice, "list_followings", lv::json::WriteText(followings)).data);
  EXPECT_EQ(bobs.count, 2);
  EXPECT_EQ(bobs.followings, (std::vector<std::string>{alice.UserId, cid.UserId}));

  const Reply count = Call(bob, "target_friend_count", lv::json::WriteText(CommunityRequest{alice.UserId}));
  ASSERT_TRUE(count.ok) << count.message;
  EXPECT_EQ(lv::json::Read<TargetFriendCountResponse>(count.data).Count, 0);
  const Reply banned = Call(bob, "is_ban_by", lv::json::WriteText(CommunityRequest{alice.UserId}));
  ASSERT_TRUE(banned.ok) << banned.message;
  EXPECT_FALSE(lv::json::Read<IsBlockResponse>(banned.data).IsBanned);
}

struct MistypedPayload {
  const char* procedure;
  const char* payload;
  const char* member;  // named in the refusal
};

TEST_F(TypedPayloads, AMemberOfTheWrongKindIsRefusedWithItsName) {
  const std::vector<MistypedPayload> cases = {
      {"is_ban_by", R"({"targetId":12})", "targetId"},
      {"target_friend_count", R"({"targetId":true})", "targetId"},
      {"add_popular", R"({"uid":["a"]})", "uid"},
      {"list_followings", R"({"sourceId":"x","offset":"first"})", "offset"},
      {"list_followers", R"({"destinationId":"x","limit":2.5})", "limit"},
      {"claim_vip_rank_reward", R"({"vipId":{"id":"vip001"}})", "vipId"},
      {"multiverse_warp", R"({"ZoneId":1})", "ZoneId"},
      {"area_purchase_protect", R"({"roomId":"r","zoneId":null})", "zoneId"},
      {"area_purchase_protect", R"({"roomId":5,"zoneId":"z"})", "roomId"},
      {"claim_daily_reward", R"({"boardId":"rwd00001","rewardId":3})", "rewardId"},
      {"quest_start", R"({"questId":"qss0002","addKeyIds":"k1"})", "addKeyIds"},
      {"quest_update", R"({"questId":"qss0002","claimItems":[{"itemId":"a","count":"2"}]})", "claimItems[0].count"},
      {"quest_reward", R"({"questId":"qss0002","keyId":"k","isFinishQuest":"yes"})", "isFinishQuest"},
      {"quest_progress", R"({"questId":"qss0002"})", "keyId"},
      {"quest_cancel", R"({"questIds":[1]})", "questIds[0]"},
      {"claim_daily_reward", R"({"boardId":7,"rewardId":"rwd00001_01"})", "boardId"},
      {"update_profile", R"({"like":["con00001__",7]})", "like[1]"},
      {"update_profile", R"({"status":false})", "status"},
      {"update_profile", R"({"gender":5})", "gender"},
      {"update_profile", R"({"birthDate":"2001-02-30T00:00:00+07:00"})", "birthDate"},
      {"get_account", R"({"targetId":5})", "targetId"},
      {"get_accounts", R"({"targetIds":["a",2]})", "targetIds[1]"},
      {"trigger_game_start", R"({"clubId":{"id":"c"}})", "clubId"},
  };
  const std::string before = Snapshot({alice.UserId, bob.UserId});
  for (const MistypedPayload& c : cases) {
    const Reply reply = Call(bob, c.procedure, c.payload);
    EXPECT_FALSE(reply.ok) << c.procedure << " " << c.payload;
    EXPECT_EQ(reply.code, static_cast<int>(ReplyCode::BadRequest)) << c.procedure << " " << c.payload;
    EXPECT_NE(reply.message.find(c.member), std::string::npos) << reply.message;
  }
  EXPECT_EQ(Snapshot({alice.UserId, bob.UserId}), before);
}

TEST_F(TypedPayloads, AListOverItsLimitIsRefusedBeforeTheQuestIsLookedAt) {
  std::string keys;
  for (int i = 0; i <= 100; ++i) keys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\"";
  const Reply reply = Call(alice, "quest_start", R"({"questId":"no-such-quest","addKeyIds":[)" + keys + "]}");
  EXPECT_EQ(reply.code, static_cast<int>(ReplyCode::BadRequest)) << reply.message;
  EXPECT_NE(reply.message.find("addKeyIds"), std::string::npos) << reply.message;
}

TEST_F(TypedPayloads, AMasterTableThatDoesNotFitFailsTheRequestAndChangesNothing) {
  PlayerRecords records(server);
  boost::json::object info = records.Read(alice.UserId);
  ObjectMember(info, "activities")["vipPoint"] = 5000;
  records.Write(alice.UserId, info);
  const std::string before = Snapshot({alice.UserId});

  WriteSystemObject(server, "Static", "VIPs", boost::json::parse(R"({"data":[{"vipId":"vip001","point":"many"}]})").as_object());
  const Reply vip = Call(alice, "claim_vip_rank_reward", lv::json::WriteText(VipRewardClaimRequest{"vip001"}));
  EXPECT_FALSE(vip.ok);
  EXPECT_EQ(vip.code, static_cast<int>(ReplyCode::Internal));

  WriteSystemObject(server, "Static", "Travels", boost::json::parse(R"({"zones":[{"zoneId":"zone_town01","enabled":"yes"}]})").as_object());
  const Reply warp = Call(alice, "multiverse_warp", lv::json::WriteText(Travel::MultiverseWarpRequest{"zone_town01"}));
  EXPECT_FALSE(warp.ok);
  EXPECT_EQ(warp.code, static_cast<int>(ReplyCode::Internal));
  EXPECT_EQ(Snapshot({alice.UserId}), before);
}

// The game configuration's player and social sections are read as the records the client reads:
// a section that does not fit fails every request that reads it, and changes nothing.
TEST_F(TypedPayloads, AGameConfigurationThatDoesNotFitFailsTheRequestAndChangesNothing) {
  const boost::json::object shipped = SystemObject(server, "Configs", "ServerConfigs");
  PlayerRecords records(server);
  boost::json::object info = records.Read(alice.UserId);
  ObjectMember(info, "baseLevel")["level"] = 30;
  records.Write(alice.UserId, info);
  boost::json::object wallet = records.Wallet(alice.UserId);
  wallet["currency01"] = 100000;
  wallet["currency02"] = 100000;
  records.WriteWallet(alice.UserId, wallet);

  struct Case {
    const char* section;
    const char* member;
    const char* value;  // JSON of the wrong kind
    const char* procedure;
    std::string payload;
  };
  const std::vector<Case> cases = {
      {"player", "radioCost", R"("cheap")", "radio_confirm_channel", "{}"},
      {"player", "purchaseFloorCost", "[1]", "purchase_floor", "{}"},
      {"player", "megaphoneMinLevel", "true", "megaphone", R"({"text":"hi"})"},
      {"social", "megaphoneItem", "3", "megaphone", R"({"text":"hi"})"},
      {"social", "ringVisitMinLevel", R"("two")", "social_ring_visit_player", R"({"targetId":")" + bob.UserId + R"("})"},
      {"social", "ringComplimentMinLevel", "{}", "social_ring_compliment_player",
       R"({"targetId":")" + bob.UserId + R"("})"},
      {"social", "popularDailyLimit", R"("ten")", "add_popular", R"({"uid":")" + bob.UserId + R"("})"},
      {"player", "bagIncreaseCost", R"("many")", "bag_capacity_increase", R"({"count":1})"},
      {"player", "bagCapacityBonusLimit", "[]", "bag_capacity_increase", R"({"count":1})"},
      {"player", "craftUnlockItem", "7", "craft_unlock", R"({"itemId":"eis00001__","multiple":1})"},
      {"player", "workboard", R"({"rentCost":"cheap","rentSkill":"skl_rent"})", "workboard_rent", "{}"},
  };
  for (const Case& c : cases) {
    boost::json::object config = shipped;
    ObjectMember(config, c.section)[c.member] = boost::json::parse(c.value);
    WriteSystemObject(server, "Configs", "ServerConfigs", config);
    const std::string before = Snapshot({alice.UserId, bob.UserId});
    const Reply reply = Call(alice, c.procedure, c.payload);
    EXPECT_FALSE(reply.ok) << c.procedure << " " << c.member;
    EXPECT_EQ(reply.code, static_cast<int>(ReplyCode::Internal)) << c.procedure << " " << c.member << ": " << reply.message;
    EXPECT_EQ(Snapshot({alice.UserId, bob.UserId}), before) << c.procedure << " " << c.member;
  }
  // The shipped configuration fits: the radio takes its price.
  WriteSystemObject(server, "Configs", "ServerConfigs", shipped);
  const Reply radio = Call(alice, "radio_confirm_channel", "{}");
  ASSERT_TRUE(radio.ok) << radio.message;
  const std::int64_t cost = IntMember(shipped.at("player").as_object(), "radioCost");
  EXPECT_EQ(IntMember(Wallet(alice.UserId), "currency01"), 100000 - cost);
}

// The item catalogue, the careers, the quests: a master table with a member of the wrong kind fails
// every request that reads it (500), and changes nothing.
TEST_F(TypedPayloads, TheBagGiftCareerAndQuestTablesThatDoNotFitFailTheRequest) {
  server.AddFriends(alice, {bob.UserId}, {});
  server.AddFriends(bob, {alice.UserId}, {});
  PlayerRecords records(server);
  boost::json::object info = records.Read(alice.UserId);
  ObjectMember(ObjectMember(info, "items"), "eis00001__")["amount"] = 3;
  records.Write(alice.UserId, info);

  struct Case {
    const char* table;
    const char* entry;   // the entry of the table made to not fit
    const char* path;    // its member, "a.b"
    const char* value;   // JSON of the wrong kind
    const char* procedure;
    std::string payload;
  };
  const std::vector<Case> cases = {
      {"ItemPrototypes", "eis00001__", "masterItem.giftable", R"("yes")", "gift_by_recivers",
       R"({"itemId":"eis00001__","recivers":[")" + bob.UserId + R"("]})"},
      {"ItemPrototypes", "eis00001__", "masterItem.tier", R"("high")", "sell", R"({"items":[{"itemId":"eis00001__","amount":1}]})"},
      {"ItemPrototypes", "eis00001__", "masterItem.functionId", "[]", "consume", R"({"itemId":"eis00001__","amount":1})"},
      {"Consumes", "ccf00001", "stackId", "1", "consume", R"({"itemId":"ccf00001__","amount":1})"},
      {"Skills", "skl_career1p", "duration", R"("long")", "consume", R"({"itemId":"ccf00001__","amount":1})"},
      {"CareerPrototypes", "car_0001", "tier", R"("one")", "activate_career", R"({"careerId":"car_0001"})"},
      {"QuestPrototypes", "qss0001", "repeat", R"("once")", "quest_start", R"({"questId":"qss0001"})"},
      {"QuestPrototypes", "qss0001", "condition.baseLevel", "{}", "quest_start", R"({"questId":"qss0001"})"},
  };
  for (const Case& c : cases) {
    const boost::json::object shipped = SystemObject(server, "Static", c.table);
    boost::json::object broken = shipped;
    ASSERT_TRUE(broken.contains(c.entry)) << c.table << " " << c.entry;
    boost::json::object* at = &broken[c.entry].as_object();
    std::string path = c.path;
    for (std::size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.')) {
      at = &ObjectMember(*at, path.substr(0, dot));
      path = path.substr(dot + 1);
    }
    (*at)[path] = boost::json::parse(c.value);
    WriteSystemObject(server, "Static", c.table, broken);
    const std::string before = Snapshot({alice.UserId, bob.UserId});
    const Reply reply = Call(alice, c.procedure, c.payload);
    EXPECT_FALSE(reply.ok) << c.procedure << " " << c.path;
    EXPECT_EQ(reply.code, static_cast<int>(ReplyCode::Internal)) << c.procedure << " " << c.path << ": " << reply.message;
    EXPECT_EQ(Snapshot({alice.UserId, bob.UserId}), before) << c.procedure << " " << c.path;
    WriteSystemObject(server, "Static", c.table, shipped);
  }
  // The shipped tables fit: the gift goes, the quest starts.
  const Reply gift = Call(alice, "gift_by_recivers", R"({"itemId":"eis00001__","recivers":[")" + bob.UserId + R"("]})");
  EXPECT_NE(gift.code, static_cast<int>(ReplyCode::Internal)) << gift.message;
  const Reply quest = Call(alice, "quest_start", R"({"questId":"qss0001"})");
  EXPECT_TRUE(quest.ok) << quest.message;
}

// The fame tables of "Static"/"RingABells" read in either letter case, the steps' rewards too.
TEST_F(TypedPayloads, TheFameTablesAreReadInEitherLetterCase) {
  PlayerRecords records(server);
  boost::json::object info = records.Read(alice.UserId);
  ObjectMember(info, "profile")["complimentPoint"] = 5;
  records.Write(alice.UserId, info);
  const auto claim = [this](const char* rewardId) {
    return Call(alice, "player_ring_reward_player", std::string(R"({"RewardId":")") + rewardId + R"(","GroupId":""})");
  };
  const char* tables[] = {
      R"({"playerFame":[{"point":0,"rewards":[],"rewardId":""},
                        {"point":5,"rewards":[{"rewardClass":"currency","itemId":"currency01","amount":40}],"rewardId":"r1"}]})",
      R"({"PLAYERFAME":[{"POINT":0,"REWARDS":[],"REWARDID":""},
                        {"Point":5,"Rewards":[{"RewardClass":"currency","ItemId":"currency01","Amount":40}],"RewardId":"r1"}]})",
  };
  for (const char* table : tables) {
    ObjectMember(info, "rewardCount")["complimentPlayerRank"] = 0;
    records.Write(alice.UserId, info);
    WriteSystemObject(server, "Static", "RingABells", boost::json::parse(table).as_object());
    ASSERT_TRUE(claim("").ok) << table;
    const std::int64_t coins = IntMember(Wallet(alice.UserId), "currency01");
    const Reply reached = claim("r1");
    ASSERT_TRUE(reached.ok) << reached.message;
    EXPECT_EQ(IntMember(Wallet(alice.UserId), "currency01"), coins + 40) << table;
  }

  WriteSystemObject(server, "Static", "RingABells",
                    boost::json::parse(R"({"PlayerFame":[{"Point":"none","RewardId":""}]})").as_object());
  ObjectMember(info, "rewardCount")["complimentPlayerRank"] = 0;
  records.Write(alice.UserId, info);
  const std::string before = Snapshot({alice.UserId});
  const Reply unfit = claim("");
  EXPECT_EQ(unfit.code, static_cast<int>(ReplyCode::Internal)) << unfit.message;
  EXPECT_EQ(Snapshot({alice.UserId}), before);
}

}  // namespace
}  // namespace Lumaville::Server::test
