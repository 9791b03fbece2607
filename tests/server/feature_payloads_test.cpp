// The bag's, the daily missions', the machines', the club gacha's, the package store's and the
// match look-ups' procedures read their payloads as the records the client writes: a member of the
// wrong kind is refused with its name and changes nothing, a count the client always writes is
// refused when a payload leaves it out, and what the client's records write the world answers.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/json/json.hpp"
#include "protocol/match_lookup_records.hpp"
#include "protocol/store_package_records.hpp"
#include "server/player_records.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

using FeaturePayloads = OnePlayerWorld;

// Feeds raw JSON to procedures through Call and checks each reply's code and message, with a
// Snapshot of alice before and after a batch to show that refused payloads changed nothing. The
// refusal tables share this row type, whose payloads are hand-written text because the typed
// records could not carry a wrong kind or drop a count. The tests of accepted requests go the
// other way: they mostly write the typed request record with WriteText and read the answer back
// with Read. Setup through Hold and Fund has to come before the first Snapshot, or it would itself
// count as a change.
struct MistypedPayload {
  const char* procedure;
  const char* payload;
  // Looked up as a substring of the message, so a full path such as items[0].amount pins the index
  // too, while a bare amount matches at any depth.
  const char* member;  // named in the refusal
};

TEST_F(FeaturePayloads, AMemberOfTheWrongKindIsRefusedWithItsName) {
  // The item and the currency are there so that an empty bag or purse is not a ready reason to
  // refuse; the kind of the member has to be.
  Hold("eis00001__", 3);
  Fund("currency02", 1000);
  // Each row spoils one member and keeps the others plausible. Two rows differ: in
  // club_advanced_craft_set furnitureUid is null, yet the refusal must name itemId, and in the
  // last update_equipment row the value under cape is text like the hat's, so it is the key that
  // gets refused.
  const std::vector<MistypedPayload> cases = {
      {"sell", R"({"items":[{"itemId":"eis00001__","amount":"1"}]})", "items[0].amount"},
      {"sell", R"({"items":{"itemId":"eis00001__"}})", "items"},
      {"bag_capacity_increase", R"({"count":"3"})", "count"},
      {"bag_capacity_increase_item", R"({"itemId":5,"count":1})", "itemId"},
      {"consume", R"({"itemId":"eis00001__","amount":[1]})", "amount"},
      {"gacha_box_v2", R"({"itemId":"eis00001__","multiple":true})", "multiple"},
      {"gacha_gift_box", R"({"itemId":"eis00001__","multiple":2.5})", "multiple"},
      {"craft_unlock", R"({"itemId":{},"multiple":1})", "itemId"},
      {"player_mark_item", R"({"marks":[{"itemId":"eis00001__","isLocked":"yes"}]})", "marks[0].isLocked"},
      {"daily_mission_submit_v2", R"({"missionId":1,"categoryId":"general"})", "missionId"},
      {"daily_mission_reroll_v2", R"({"missionId":"m","categoryId":false})", "categoryId"},
      {"daily_mission_reward_claim_v2", R"({"rewardId":["r"],"categoryId":"general"})", "rewardId"},
      {"purchase_package", R"({"shopId":"moon002","packId":"mpk00003","amount":"1"})", "amount"},
      {"claim_vip_reward", R"({"boardId":3,"rewardId":"r"})", "boardId"},
      {"club_advanced_craft_fill",
       R"({"groupId":"g","areaId":"zone_myclub01","furnitureUid":"f","itemId":"i","fillItemId":"m","fillItemAmount":"4"})",
       "fillItemAmount"},
      {"club_advanced_craft_claim", R"({"groupId":7,"areaId":"zone_myclub01","furnitureUid":"f"})", "groupId"},
      {"club_advanced_craft_set", R"({"groupId":"g","areaId":"zone_myclub01","furnitureUid":null,"itemId":3})",
       "itemId"},
      {"gacha_club_v2", R"({"boxId":"club_gasha_01","groupId":"g","useTicket":"no","multiple":1})", "useTicket"},
      {"query_system_match", R"({"areas":"zone_town01"})", "areas"},
      {"query_system_match", R"({"area":"zone_town01","ChannelNumber":"2"})", "ChannelNumber"},
      {"get_or_create_my_room_match", R"({"userId":1,"areaId":"zone_myroom01"})", "userId"},
      {"club_get_or_create_my_club", R"({"groupId":"g","areaId":2})", "areaId"},
      {"marry_get_or_create_marry", R"({"groupId":[],"areaId":"zone_coupleroom01"})", "groupId"},
      {"update_equipment", R"({"costumes":{"hat":"cht00000__"},"info":{"gender":[]}})", "info.gender"},
      {"update_equipment", R"({"costumes":{"hat":"cht00000__"},"info":{"gender":1},"skin":5})", "skin"},
      {"update_equipment", R"({"costumes":{"cape":"cht00000__"},"info":{"gender":1}})", "cape"},
      {"club_purchase", R"({"groupId":"g","shopId":"shop_club_00001","items":[{"itemId":"con00001__","amount":"1"}]})",
       "items[0].amount"},
      {"club_purchase", R"({"groupId":"g","shopId":9,"items":[]})", "shopId"},
  };
  // Taken once for the whole table: a difference at the end tells that some row changed alice's
  // state, not which one.
  const std::string before = Snapshot({alice.UserId});
  for (const MistypedPayload& c : cases) {
    const Reply reply = Call(alice, c.procedure, c.payload);
    EXPECT_FALSE(reply.ok) << c.procedure << " " << c.payload;
    // The code separates a payload that could not be read from a refusal on other grounds, such as
    // an unknown club "g", which would also leave ok false.
    EXPECT_EQ(reply.code, static_cast<int>(ReplyCode::BadRequest)) << c.procedure << " " << c.payload << ": " << reply.message;
    EXPECT_NE(reply.message.find(c.member), std::string::npos) << c.procedure << ": " << reply.message;
  }
  EXPECT_EQ(Snapshot({alice.UserId}), before);
}

// The records' defaults (one unit, ten slots) are what the client's screens start from; a payload
// without the count is refused, never read as that default.
TEST_F(FeaturePayloads, ACountThePayloadLeavesOutIsRefusedRatherThanTakenAsTheDefault) {
  // Three units are held of both items, so a missing count wrongly read as one would have
  // something to use up and could show in the snapshot.
  Hold("eis00001__", 3);
  Hold("con00001__", 3);
  // The gacha_gift_box row writes null instead of leaving the member out; both count as missing.
  // The sell row looks for amount alone, so it does not fix how the path to the list entry is
  // written.
  const std::vector<MistypedPayload> cases = {
      {"consume", R"({"itemId":"eis00001__"})", "amount"},
      {"gacha_box_v2", R"({"itemId":"eis00001__"})", "multiple"},
      {"gacha_gift_box", R"({"itemId":"eis00001__","multiple":null})", "multiple"},
      {"craft_unlock", R"({"itemId":"eis00001__"})", "multiple"},
      {"bag_capacity_increase_item", R"({"itemId":"con00001__"})", "count"},
      {"bag_capacity_increase", R"({})", "count"},
      {"sell", R"({"items":[{"itemId":"eis00001__"}]})", "amount"},
  };
  const std::string before = Snapshot({alice.UserId});
  for (const MistypedPayload& c : cases) {
    const Reply reply = Call(alice, c.procedure, c.payload);
    EXPECT_EQ(reply.code, static_cast<int>(ReplyCode::BadRequest)) << c.procedure << " " << c.payload << ": " << reply.message;
    EXPECT_NE(reply.message.find(c.member), std::string::npos) << c.procedure << ": " << reply.message;
  }
  // Guards against a procedure that takes something first and only then finds the count missing.
  EXPECT_EQ(Snapshot({alice.UserId}), before);
}

TEST_F(FeaturePayloads, TheMatchLookUpsAnswerTheClientsRecords) {
  // Written by the record's own writer, so the member names on the wire are those of the record
  // and a renamed member shows up here.
  QuerySystemChannelMatchRequest channel;
  channel.areas = std::vector<std::string>{"zone_town01"};
  channel.ChannelNumber = 2;
  const Reply channels = Call(alice, "query_system_match", lv::json::WriteText(channel));
  // ASSERT rather than EXPECT, since the data of a refused reply is not worth reading as a
  // SystemChannelResponse.
  ASSERT_TRUE(channels.ok) << channels.message;
  const auto found = lv::json::Read<SystemChannelResponse>(channels.data);
  // One zone and one channel number leave room for a single entry; an answer listing the zone's
  // other channels would fail here.
  ASSERT_EQ(found.matchInfos.size(), 1u) << "only the channel asked for";
  EXPECT_EQ(found.matchInfos[0].Area, "zone_town01");
  EXPECT_EQ(found.matchInfos[0].ChannelNumber, 2);
  EXPECT_FALSE(found.matchInfos[0].Id.empty());

  const Reply room = Call(alice, "get_or_create_my_room_match",
                          lv::json::WriteText(GetMyRoomPayload{alice.UserId, std::string(GetMyRoomPayload::DefaultAreaId)}));
  ASSERT_TRUE(room.ok) << room.message;
  const auto made = lv::json::Read<MyRoomResponse>(room.data);
  EXPECT_FALSE(made.MatchId.empty());
  // The same payload a second time has to give the same MatchId; a new id would put two visitors
  // of one room into different matches.
  const Reply again = Call(alice, "get_or_create_my_room_match",
                           lv::json::WriteText(GetMyRoomPayload{alice.UserId, std::string(GetMyRoomPayload::DefaultAreaId)}));
  EXPECT_EQ(lv::json::Read<MyRoomResponse>(again.data).MatchId, made.MatchId) << "the room's match is found, not made again";
}

TEST_F(FeaturePayloads, AZoneListWithAnEmptyZoneIsRefusedAndAnEmptyListFallsBackToTheArea) {
  // One bad entry refuses the whole list: the valid zone_town01 beside it is not answered on its
  // own.
  const Reply empty = Call(alice, "query_system_match", R"({"areas":["zone_town01",""]})");
  EXPECT_EQ(empty.code, static_cast<int>(ReplyCode::BadRequest)) << empty.message;
  const Reply unnamed = Call(alice, "query_system_match", R"({"areas":["zone_town01",null]})");
  EXPECT_EQ(unnamed.code, static_cast<int>(ReplyCode::BadRequest)) << unnamed.message;
  // An empty list is no error, unlike a list with an empty entry: it counts as no list, and area
  // decides the zone.
  const Reply fallback = Call(alice, "query_system_match", R"({"areas":[],"area":"zone_town01"})");
  ASSERT_TRUE(fallback.ok) << fallback.message;
  EXPECT_FALSE(lv::json::Read<SystemChannelResponse>(fallback.data).matchInfos.empty());
}

TEST_F(FeaturePayloads, APackageRequestWithoutAmountBuysOne) {
  Fund("currency02", 1000);
  // Unlike the counts in the table above, this amount may be missing: nullopt stands for one
  // package.
  const Reply bought = Call(alice, "purchase_package", lv::json::WriteText(PurchasePackageRequest{"moon002", "mpk00003", std::nullopt}));
  ASSERT_TRUE(bought.ok) << bought.message;
  const boost::json::object info = PlayerInfo(alice.UserId);
  // The purchase counter in the player's record shows how many were bought, which the reply's ok
  // alone would not.
  EXPECT_EQ(IntMember(info.at("rewardCount").at("packageLimits").as_object(), "mpk00003"), 1);
}

}  // namespace
}  // namespace Lumaville::Server::test
