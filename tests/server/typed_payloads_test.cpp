// The procedures that read their payloads and master tables as the shared records: what the client
// writes is what the world reads, a member of the wrong kind is refused with its name, and a master
// table that does not fit fails the request without changing anything.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "base/json/json.hpp"
#include "protocol/procedure_records.hpp"
#include "protocol/request_records.hpp"
#include "protocol/social_records.hpp"
#include "server/player_records.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

// Each test sends requests through Call to a world with three signed-in players and judges the
// reply code. BadRequest is expected when the payload does not fit its record, Internal when the
// payload fits but a master table or the game configuration does not. The refusal tests share one
// pattern: prepare the records, take a Snapshot, make the call, then compare a second Snapshot.
// The first Snapshot therefore has to follow the test's own writes. Tables are replaced whole in
// the fixture's server, so a loop over broken tables must start each case from the shipped
// content.
class TypedPayloads : public WorldFixture {
 protected:
  TypedPayloads() : alice(SignIn("alice-000001")), bob(SignIn("bob-00000001")), cid(SignIn("cid-000000001")) {}
  // The sessions are signed in once the WorldFixture base is built, in the order they are declared
  // here, whatever order the constructor's initializer list has.
  gs::Session alice, bob, cid;
};

// The follows form a small graph: bob and cid follow alice, and bob also follows cid. Alice
// therefore has two followers and bob two followings, which the expected counts below rest on.
TEST_F(TypedPayloads, TheRequestsTheClientWritesPageTheFollowLists) {
  ASSERT_TRUE(Call(bob, "follow", lv::json::WriteText(FollowPayLoad{alice.UserId})).ok);
  ASSERT_TRUE(Call(cid, "follow", lv::json::WriteText(FollowPayLoad{alice.UserId})).ok);
  ASSERT_TRUE(Call(bob, "follow", lv::json::WriteText(FollowPayLoad{cid.UserId})).ok);

  ListFollowersRequest followers;
  followers.destinationId = alice.UserId;
  // Skipping one of alice's two followers leaves one, well under the limit of five. A page of one
  // beside a count of two shows that the count covers the whole list and not the page.
  followers.offset = 1;
  followers.limit = 5;
  const Reply page = Call(alice, "list_followers", lv::json::WriteText(followers));
  ASSERT_TRUE(page.ok) << page.message;
  const auto answer = lv::json::Read<ListFollowerResponse>(page.data);
  EXPECT_EQ(answer.count, 2) << "every follower is counted";
  ASSERT_TRUE(answer.followers);
  EXPECT_EQ(answer.followers->size(), 1u) << "the page starts at the offset";

  ListFollowingsRequest followings;
  // Only the source is set, so offset and limit go out with the record's own defaults, and those
  // must let both of bob's entries through. The comparison below also fixes their order: alice,
  // whom bob followed first, then cid.
  followings.sourceId = bob.UserId;
  const auto bobs = lv::json::Read<ListFollowingResponse>(Call(alice, "list_followings", lv::json::WriteText(followings)).data);
  EXPECT_EQ(bobs.count, 2);
  EXPECT_EQ(bobs.followings, (std::vector<std::string>{alice.UserId, cid.UserId}));

  // Alice has two followers by now but follows nobody back, and her friend count is still expected
  // to be 0: a one-way follow makes no friend.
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

// The ids in these payloads need not name anything in the world, because the refusal has to come
// from reading the payload. A procedure that looked up its target first could answer with another
// code and fail its row.
TEST_F(TypedPayloads, AMemberOfTheWrongKindIsRefusedWithItsName) {
  // The member is written as a path, with list positions counted from 0: in ["a",2] the number is
  // targetIds[1], and a text count in the first claimed item is claimItems[0].count. Some rows go
  // beyond a plain wrong kind: quest_progress leaves keyId out, 30 February is text but no date,
  // 2.5 is a number but not a whole one, and a null zoneId does not pass for a missing or empty
  // text.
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
      {"rename", R"({"name":5})", "name"},
      {"club_rename", R"({"name":"Lanterns","groupId":[1]})", "groupId"},
      {"iap_purchase", R"({"productId":"p","transactionId":1,"receipt":"r"})", "transactionId"},
      {"do_minigame", R"({"spotId":"s","isFever":"yes"})", "isFever"},
      {"event_songkran", R"({"spotId":7})", "spotId"},
      {"claim_event_newyear25_reward", R"({"boardId":"rwe00019","cardIndex":"one"})", "cardIndex"},
      {"claim_event_valentine2025_reward", R"({"boardId":28})", "boardId"},
      {"achievement_claim", R"({"achievementId":1})", "achievementId"},
      {"club_achievement_claim", R"({"achievementId":"a","groupId":2})", "groupId"},
      {"workboard_start", R"({"workboardIds":["wrk_0001",2]})", "workboardIds[1]"},
      {"workboard_finish", R"({"finishCount":"all"})", "finishCount"},
      {"activate_career", R"({"careerId":3})", "careerId"},
      {"claim_arcade_reward", R"({"arcadeId":"ard00001","point":10,"at":"yesterday"})", "at"},
      {"gacha_pool", R"({"boxId":"g","multiple":"ten"})", "multiple"},
      {"gacha_machine_v2", R"({"boxId":"g","useTicket":1})", "useTicket"},
      {"gift_vip", R"({"zoneId":"z","channel":"one"})", "channel"},
      {"claim_relationship_reward", R"({"npcId":false})", "npcId"},
      {"create_boardgame_match", R"({"meta":{"GameType":1}})", "GameType"},
      {"purchase", R"({"shopId":"shop_cos_00","items":[{"itemId":"a","amount":"2"}]})", "items[0].amount"},
      {"purchase_and_update_area", R"({"shopId":"shop_fur_00","items":[7]})", "items[0]"},
      {"marry_get_or_create_wedding", R"({"groupId":9})", "groupId"},
      {"follow", R"({"uid":7})", "uid"},
      {"unfollow", R"({"uid":{}})", "uid"},
      {"gift_by_recivers", R"({"itemId":"con00001__","recivers":"x"})", "recivers"},
      {"relationship_gift", R"({"itemId":"mat00001__","npcId":"npc001","count":"1"})", "count"},
      {"event_exchange", R"({"ExchangeId":"exc_0001","Amount":[1]})", "Amount"},
      {"event_songkran_2504_splashwater", R"({"IsWin":"no","OtherPlayerId":"x"})", "IsWin"},
      {"exchange", R"({"shopId":"shop_exc_00001","exchangeId":"1"})", "exchangeId"},
      {"craft", R"({"itemId":"cht00001__","candyCost":1.5})", "candyCost"},
      {"fusion", R"({"ItemIds":"cht00001__"})", "ItemIds"},
      {"do_selfie", R"({"furnitureUids":[1],"spotId":"selfie_01"})", "furnitureUids[0]"},
      {"megaphone", R"({"text":5})", "text"},
      {"club_disband", R"({"groupId":3})", "groupId"},
      {"club_purchase_floor", R"({"groupId":1.5})", "groupId"},
      {"social_ring_visit_player", R"({"targetId":8})", "targetId"},
      {"social_ring_compliment_club", R"({"targetId":[]})", "targetId"},
      {"player_ring_reward_marry", R"({"RewardId":"r","GroupId":2})", "GroupId"},
  };
  // One snapshot serves the whole list, since no row may change anything. If the comparison after
  // the loop fails, it does not tell which row did it; moving the snapshot into the loop would.
  const std::string before = Snapshot({alice.UserId, bob.UserId});
  for (const MistypedPayload& c : cases) {
    const Reply reply = Call(bob, c.procedure, c.payload);
    EXPECT_FALSE(reply.ok) << c.procedure << " " << c.payload;
    EXPECT_EQ(reply.code, static_cast<int>(ReplyCode::BadRequest)) << c.procedure << " " << c.payload;
    // The message only has to contain the path, so its wording may change freely as long as the
    // member is still named.
    EXPECT_NE(reply.message.find(c.member), std::string::npos) << reply.message;
  }
  EXPECT_EQ(Snapshot({alice.UserId, bob.UserId}), before);
}

// What each entry of the procedures says its request is, by the world's name of the procedure.
struct EntryRequest {
  // An entry with both flags false takes a FreePayload. The test below makes no call for it,
  // because neither a missing nor a surplus payload has a fixed answer there.
  std::string_view name;
  bool record;  // a request record: read before the procedure runs
  bool empty;   // no payload: none is read
};

// This turns the request type of a procedure into plain flags at compile time, so that a run-time
// loop can go over procedures whose types all differ. EmptyPayload gives record false and empty
// true, FreePayload gives false for both, and any other type counts as a request record.
template <ProcedureId Id>
constexpr EntryRequest RequestOf() {
  using Request = typename ProcedureRecords<Id>::Request;
  return {ProcedureRecords<Id>::name, !std::is_same_v<Request, FreePayload> && !std::is_same_v<Request, EmptyPayload>,
          std::is_same_v<Request, EmptyPayload>};
}

// Every procedure the world serves over a request record refuses a request without a payload
// before it changes anything, as its entry says; one that takes no payload is not refused for the
// payload it is sent.
TEST_F(TypedPayloads, EachProcedureReadsThePayloadItsEntryNames) {
  // The procedure list applies the macro to its entries. The macro keeps the first argument, the
  // ProcedureId constant, and drops the rest, and its trailing comma makes the expansion a valid
  // initializer list. A procedure added to the list is thus tested here without a change to this
  // file.
  const EntryRequest entries[] = {
#define LUMAVILLE_ENTRY_REQUEST(constant, ...) RequestOf<ProcedureId::constant>(),
      LUMAVILLE_PROCEDURES(LUMAVILLE_ENTRY_REQUEST)
#undef LUMAVILLE_ENTRY_REQUEST
  };
  int records = 0;
  int empties = 0;
  for (const EntryRequest& entry : entries) {
    const std::string name(entry.name);
    // Entries without a world name, and those for which the server has no handler, are passed
    // over. A call to them would say nothing about how a payload is read.
    if (name.empty() || !server.HasRpc(name)) continue;
    if (entry.record) {
      ++records;
      // The snapshot is taken anew for each record entry, because the calls in the other branch
      // may succeed and change the players' records between two of these.
      const std::string before = Snapshot({alice.UserId, bob.UserId});
      // The payload is an empty string and not "{}". An empty object is still a payload, and a
      // record whose members may all be left out could accept it.
      const Reply reply = Call(bob, name, "");
      EXPECT_EQ(reply.code, static_cast<int>(ReplyCode::BadRequest)) << name << ": " << reply.message;
      EXPECT_EQ(Snapshot({alice.UserId, bob.UserId}), before) << name;
    } else if (entry.empty) {
      ++empties;
      // Only BadRequest is ruled out. The procedure may still refuse for reasons of its own, such
      // as the state bob is in, and that does not count against its entry.
      const Reply reply = Call(bob, name, R"({"unread":["any"]})");
      EXPECT_NE(reply.code, static_cast<int>(ReplyCode::BadRequest)) << name << ": " << reply.message;
    }
  }
  // Without these two checks the test would pass with nothing tested if each entry were skipped or
  // the flags were worked out wrongly.
  EXPECT_GT(records, 0);
  EXPECT_GT(empties, 0);
}

TEST_F(TypedPayloads, AListOverItsLimitIsRefusedBeforeTheQuestIsLookedAt) {
  std::string keys;
  // The loop includes both 0 and 100, so the list holds 101 keys, "k0" to "k100". The first goes
  // in without a comma and the others with one before them, which keeps the array valid JSON; a
  // syntax error would be refused for the wrong reason.
  for (int i = 0; i <= 100; ++i) keys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\"";
  const Reply reply = Call(alice, "quest_start", R"({"questId":"no-such-quest","addKeyIds":[)" + keys + "]}");
  EXPECT_EQ(reply.code, static_cast<int>(ReplyCode::BadRequest)) << reply.message;
  // The quest id is unknown too, so the code alone would not show which check spoke first. The
  // member's name in the message does.
  EXPECT_NE(reply.message.find("addKeyIds"), std::string::npos) << reply.message;
}

TEST_F(TypedPayloads, AMasterTableThatDoesNotFitFailsTheRequestAndChangesNothing) {
  PlayerRecords records(server);
  boost::json::object info = records.Read(alice.UserId);
  // With 5000 points a lack of points cannot be what refuses the claim, which leaves the
  // unreadable tier table as the cause.
  ObjectMember(info, "activities")["vipPoint"] = 5000;
  records.Write(alice.UserId, info);
  const std::string before = Snapshot({alice.UserId});

  // The payload is written from the proper record and names the tier the table holds, so the
  // request itself fits. The text "many" in place of a number is the only thing wrong, and the
  // answer is Internal because the caller did nothing wrong.
  WriteSystemObject(server, "Static", "VIPs", boost::json::parse(R"({"data":[{"vipId":"vip001","point":"many"}]})").as_object());
  const Reply vip = Call(alice, "claim_vip_rank_reward", lv::json::WriteText(VipRewardClaimRequest{"vip001"}));
  EXPECT_FALSE(vip.ok);
  EXPECT_EQ(vip.code, static_cast<int>(ReplyCode::Internal));

  WriteSystemObject(server, "Static", "Travels", boost::json::parse(R"({"zones":[{"zoneId":"zone_town01","enabled":"yes"}]})").as_object());
  const Reply warp = Call(alice, "multiverse_warp", lv::json::WriteText(Travel::MultiverseWarpRequest{"zone_town01"}));
  EXPECT_FALSE(warp.ok);
  EXPECT_EQ(warp.code, static_cast<int>(ReplyCode::Internal));
  // The one snapshot, taken after the points were written, covers both the claim and the warp.
  EXPECT_EQ(Snapshot({alice.UserId}), before);
}

// The game configuration's player and social sections are read as the records the client reads:
// a section that does not fit fails every request that reads it, and changes nothing.
TEST_F(TypedPayloads, AGameConfigurationThatDoesNotFitFailsTheRequestAndChangesNothing) {
  // The whole configuration is kept so that each case can start from it and the closing check can
  // put it back.
  const boost::json::object shipped = SystemObject(server, "Configs", "ServerConfigs");
  PlayerRecords records(server);
  boost::json::object info = records.Read(alice.UserId);
  // Level 30 and 100000 of both currencies keep a low level or an empty purse from being the
  // reason for a refusal. Such a refusal would come with another code and hide whether the section
  // was read.
  ObjectMember(info, "baseLevel")["level"] = 30;
  records.Write(alice.UserId, info);
  boost::json::object wallet = records.Wallet(alice.UserId);
  wallet["currency01"] = 100000;
  wallet["currency02"] = 100000;
  records.WriteWallet(alice.UserId, wallet);

  struct Case {
    const char* section;
    const char* member;
    // The text is parsed as JSON before it is stored, so a string needs its own quotes inside the
    // literal: R"("cheap")" becomes the text cheap, while "3" becomes the number 3.
    const char* value;  // JSON of the wrong kind
    const char* procedure;
    // This is a std::string and not a pointer like the other members, because several payloads are
    // put together at run time around bob's user id.
    std::string payload;
  };
  // Two rows replace a whole sub-object and put the fault one level down: workboard gets a text
  // rentCost beside a rentSkill, and register a text inviteCardTextLimit. The megaphone rows break
  // one member in "player" and one in "social", so that request has to read both sections.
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
      {"player", "accountDeletionGraceDays", R"("thirty")", "account_deactivate", "{}"},
      {"club", "clubShop", "5", "purchase", R"({"shopId":"shop_fur_00001","items":[{"itemId":"fit00001__","amount":1}]})"},
      {"marry", "register", R"({"inviteCardTextLimit":"long"})", "marry_invite",
       R"({"text":"hi","receivers":[")" + bob.UserId + R"("]})"},
      {"matchLimit", "boardGame", R"("big")", "create_boardgame_match", R"({"meta":{"GameType":"SpyfallTextMode"}})"},
      {"partyGame", "ticketPerDay", R"("three")", "party_game_create_kkr", R"({"matchName":"m","maxPlayer":4})"},
      {"matchLimit", "hideandseek", "[20]", "party_game_create_hideandseek", R"({"matchName":"m","maxPlayer":4})"},
      {"system", "auctionReset", "7", "auction_buy", R"({"auctionId":"auc00001"})"},
  };
  for (const Case& c : cases) {
    // Copying the shipped configuration for each case leaves exactly one member broken. If the
    // faults piled up, a later request could fail over an earlier row's member and the row would
    // prove nothing.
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
  // The price is taken from the configuration, so a new price does not break the test. Starting
  // from the full 100000 also shows that none of the refused requests above took coins.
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
  // The gift, sell and consume rows for this item need some in alice's bag. Since refused requests
  // must not use any up, the stock is still there for the closing gift.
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
  // A request must fail over any table it reads, not just the one its payload points at. Consuming
  // ccf00001__ fails once over its Consumes entry and once over the skill skl_career1p, which the
  // payload never mentions.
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
    // This reads the table back from the server, so it is the shipped one only because the
    // previous round restored it at its end.
    const boost::json::object shipped = SystemObject(server, "Static", c.table);
    boost::json::object broken = shipped;
    // operator[] on a boost::json object adds a null member for a missing key, and as_object would
    // then throw without saying which row is out of date. The assertion names the table and the
    // entry.
    ASSERT_TRUE(broken.contains(c.entry)) << c.table << " " << c.entry;
    boost::json::object* at = &broken[c.entry].as_object();
    std::string path = c.path;
    // Each dot moves one object deeper and cuts the front off the path. For "condition.baseLevel"
    // the dot is at 9, so at moves to the condition object and path becomes "baseLevel", the
    // member written below. A path without a dot, such as "repeat", skips the loop and is written
    // into the entry itself.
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
  // The gift only has to get past the tables and may still be refused under the gift rules, so
  // Internal is the one code ruled out. The quest has to start.
  EXPECT_NE(gift.code, static_cast<int>(ReplyCode::Internal)) << gift.message;
  const Reply quest = Call(alice, "quest_start", R"({"questId":"qss0001"})");
  EXPECT_TRUE(quest.ok) << quest.message;
}

// Every other master table the world acts on, read as the protocol's record: an entry with a member
// of the wrong kind (a path of object keys and list positions) fails the request that reads it
// (500) and changes nothing; the shipped tables fit.
TEST_F(TypedPayloads, TheShopWorkEventAndGachaTablesThatDoNotFitFailTheRequest) {
  PlayerRecords records(server);
  boost::json::object info = records.Read(alice.UserId);
  boost::json::object& items = ObjectMember(info, "items");
  // The items reference points into info and is used up here, before other members of info are
  // touched. Adding a member to a boost::json object can move its storage and leave such a
  // reference dangling.
  for (const char* itemId : {"mat00001__", "con00002__"}) ObjectMember(items, itemId)["amount"] = 20;
  ObjectMember(info, "activities")["vipActivityPoint"] = 10;
  ObjectMember(info, "activities")["workboardActions"] = boost::json::array();
  ObjectMember(info, "quest")["achievementFinishes"] = boost::json::object{{"ach_growth_002", "2026-12-01T00:00:00+07:00"}};
  records.Write(alice.UserId, info);
  boost::json::object wallet = records.Wallet(alice.UserId);
  wallet["currency01"] = 100000;
  wallet["currency02"] = 100000;
  records.WriteWallet(alice.UserId, wallet);

  struct Case {
    const char* table;
    // A step is a key where the value reached is an object and a position from 0 where it is a
    // list, so "jobLevels/0/1/expRequirment" goes through a list inside a list. Keys are spelled
    // exactly as the table has them.
    const char* path;   // "key/0/key": the member made to not fit
    const char* value;  // JSON of the wrong kind
    const char* procedure;
    std::string payload;
  };
  const std::string splash = R"({"IsWin":true,"OtherPlayerId":")" + bob.UserId + R"("})";
  // Rows that share a payload show one request depending on several tables: the same purchase
  // fails over the shop and over the item's prototype, and the same workboard_finish over the
  // boards and over the levels, even with a finish count of 0. The endAt row holds text, which is
  // the right kind, but text that is no time.
  const std::vector<Case> cases = {
      {"Shops", "shop_fur_00001/items/0/day/monday", R"("yes")", "purchase",
       R"({"shopId":"shop_fur_00001","items":[{"itemId":"fit00001__","amount":1}]})"},
      {"ItemPrototypes", "fit00001__/masterItem/gender", "1", "purchase",
       R"({"shopId":"shop_fur_00001","items":[{"itemId":"fit00001__","amount":1}]})"},
      {"IapShops", "iapShops/pack00001/package/limitCount", R"("one")", "purchase_package",
       R"({"shopId":"store_package","packId":"pack00001","amount":1})"},
      {"Skills", "skl00001/duration", R"("long")", "workboard_rent", "{}"},
      {"Npcs", "npc001/likeItems", R"("eis00002__")", "relationship_gift", R"({"itemId":"mat00001__","npcId":"npc001","count":1})"},
      {"Npcs", "npc001/npcRelations/0/relationPoint", R"("many")", "claim_relationship_reward", R"({"npcId":"npc001"})"},
      {"EventExchanges", "exc_0001/Costs/0/amount", R"("ten")", "event_exchange", R"({"ExchangeId":"exc_0001","Amount":1})"},
      {"EventDatas", "datas/3/showUI", R"("yes")", "event_songkran_2504_splashwater", splash},
      {"EventDatas", "datas/3/endAt", R"("the end of May")", "event_songkran_2504_splashwater", splash},
      {"WorkBoards", "wrk_0001/itemRewards/0/rate", R"("often")", "workboard_finish", R"({"finishCount":0})"},
      {"Levels", "jobLevels/0/1/expRequirment", "{}", "workboard_finish", R"({"finishCount":0})"},
      {"Achievements", "achievements/1/trophyId", "7", "update_profile", R"({"achievements":["trp00401"]})"},
      {"ArcadeGames", "games/ard00001/tiers/0/minPoint", R"("low")", "claim_arcade_reward",
       R"({"arcadeId":"ard00001","point":10,"at":"2026-12-27T11:59:00+07:00"})"},
      {"AuctionPrototypes", "auc00001/limitCount", R"("one")", "auction_buy", R"({"auctionId":"auc00001"})"},
      {"DailyRewards", "rewards/rwd00005/entries/0/time", R"("soon")", "claim_vip_reward",
       R"({"boardId":"rwd00005","rewardId":"rwd00005_01"})"},
      {"StickerBooks", "pieces/stp0001/requestAmount", R"("ten")", "sticker_book_claim_piece", R"({"pieceId":"stp0001","isPremium":false})"},
      {"Gachas", "rwd00001/rewards/0/weight", R"("heavy")", "gacha_gift_box", R"({"itemId":"con00002__","multiple":1})"},
      {"Gachas", "rwd00001/rewards/0/reward/amount", R"("one")", "gacha_gift_box", R"({"itemId":"con00002__","multiple":1})"},
  };
  for (const Case& c : cases) {
    const boost::json::object shipped = SystemObject(server, "Static", c.table);
    boost::json::value broken = shipped;
    boost::json::value* at = &broken;
    std::string path = c.path;
    std::string last;
    // The loop stops at the container of the last step, because that is where the new value has to
    // be stored. For "skl00001/duration" the first round moves at to the skill; the second finds
    // no slash, keeps "duration" in last and breaks out before moving. Without a slash, substr(0,
    // npos) returns all that is left.
    for (std::size_t slash = 0; slash != std::string::npos;) {
      slash = path.find('/');
      last = path.substr(0, slash);
      path = slash == std::string::npos ? std::string() : path.substr(slash + 1);
      if (slash == std::string::npos) break;
      // at throws for a missing key or position, where operator[] would add the key. A path that
      // no longer matches the table thus stops the test and does not build a branch nobody reads.
      at = at->is_array() ? &at->as_array().at(std::stoul(last)) : &at->as_object().at(last);
    }
    if (at->is_array()) {
      at->as_array().at(std::stoul(last)) = boost::json::parse(c.value);
    } else {
      // Storing under a key the table lacks would only add a stray member. The request might then
      // succeed, and the failure would look like a fault in the reader, not in the row.
      ASSERT_TRUE(at->as_object().contains(last)) << c.table << " " << c.path;
      at->as_object()[last] = boost::json::parse(c.value);
    }
    WriteSystemObject(server, "Static", c.table, broken.as_object());
    const std::string before = Snapshot({alice.UserId, bob.UserId});
    const Reply reply = Call(alice, c.procedure, c.payload);
    EXPECT_FALSE(reply.ok) << c.table << " " << c.path;
    EXPECT_EQ(reply.code, static_cast<int>(ReplyCode::Internal)) << c.table << " " << c.path << ": " << reply.message;
    EXPECT_EQ(Snapshot({alice.UserId, bob.UserId}), before) << c.table << " " << c.path;
    // The next row may use the same table and takes whatever the server holds as its shipped copy,
    // so the table goes back before the round ends.
    WriteSystemObject(server, "Static", c.table, shipped);
  }
  // The shipped tables fit: the exchange, the refill board and the gift box answer.
  const Reply exchange = Call(alice, "event_exchange", R"({"ExchangeId":"exc_0001","Amount":1})");
  EXPECT_TRUE(exchange.ok) << exchange.message;
  const Reply refill = Call(alice, "claim_vip_reward", R"({"boardId":"rwd00005","rewardId":"rwd00005_01"})");
  EXPECT_TRUE(refill.ok) << refill.message;
  const Reply box = Call(alice, "gacha_gift_box", R"({"itemId":"con00002__","multiple":1})");
  ASSERT_TRUE(box.ok) << box.message;
  // A drawn reward is answered as the table holds it.
  const boost::json::array& drawn = box.data.as_object().at("rewards").as_array();
  ASSERT_EQ(drawn.size(), 1u);
  bool held = false;
  // The table is held in a named object because the loop below runs over an array inside it. A
  // temporary used there could be destroyed before the first round.
  const boost::json::object gachas = SystemObject(server, "Static", "Gachas");
  for (const boost::json::value& entry : gachas.at("rwd00001").at("rewards").as_array()) {
    // The rewards carry weights, so the test does not expect a particular one. It accepts the draw
    // if it equals any reward of the table as a whole, so an answer with a member dropped or
    // altered on the way would match none.
    held = held || entry.at("reward") == drawn[0];
  }
  EXPECT_TRUE(held) << boost::json::serialize(drawn[0]);
}

// The fame tables of "Static"/"RingABells" read in either letter case, the steps' rewards too.
TEST_F(TypedPayloads, TheFameTablesAreReadInEitherLetterCase) {
  PlayerRecords records(server);
  boost::json::object info = records.Read(alice.UserId);
  // Five points are exactly what the second step of both tables asks, so this also shows that
  // reaching the figure is enough.
  ObjectMember(info, "profile")["complimentPoint"] = 5;
  records.Write(alice.UserId, info);
  const auto claim = [this](const char* rewardId) {
    return Call(alice, "player_ring_reward_player", std::string(R"({"RewardId":")") + rewardId + R"(","GroupId":""})");
  };
  // Both texts describe the same two steps. The second mixes capitals even between its entries,
  // POINT in one and Point in the other, so the case cannot be settled once for the whole table.
  const char* tables[] = {
      R"({"playerFame":[{"point":0,"rewards":[],"rewardId":""},
                        {"point":5,"rewards":[{"rewardClass":"currency","itemId":"currency01","amount":40}],"rewardId":"r1"}]})",
      R"({"PLAYERFAME":[{"POINT":0,"REWARDS":[],"REWARDID":""},
                        {"Point":5,"Rewards":[{"RewardClass":"currency","ItemId":"currency01","Amount":40}],"RewardId":"r1"}]})",
  };
  for (const char* table : tables) {
    // info is the copy read before any claim, so writing it back with rank 0 undoes the previous
    // round's claims. The wallet is stored apart and keeps its coins, which is why the balance is
    // read anew in each round.
    ObjectMember(info, "rewardCount")["complimentPlayerRank"] = 0;
    records.Write(alice.UserId, info);
    WriteSystemObject(server, "Static", "RingABells", boost::json::parse(table).as_object());
    ASSERT_TRUE(claim("").ok) << table;
    // The balance is read after the step with the empty id, which has no rewards, so the rise of
    // 40 below belongs to r1 alone.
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
  // This is the claim that succeeded in both rounds above. Reading keys in either case does not
  // loosen the kinds of their values: "none" is still no number of points.
  const Reply unfit = claim("");
  EXPECT_EQ(unfit.code, static_cast<int>(ReplyCode::Internal)) << unfit.message;
  EXPECT_EQ(Snapshot({alice.UserId}), before);
}

}  // namespace
}  // namespace Lumaville::Server::test
