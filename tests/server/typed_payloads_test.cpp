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

}  // namespace
}  // namespace Lumaville::Server::test
