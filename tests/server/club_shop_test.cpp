// The world's "club_purchase": a member buys from the club shop by the shops' pricing rule, paid
// from the member's wallet, into the club's warehouse while it has room; the purchase is logged;
// refusals change nothing; a retried purchase is charged once; "purchase" does not sell the club
// shop's goods into the player's bag.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server {
namespace {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

// Buys from the club shop against an in-process world and compares what is stored before and
// after. The constructor makes two funded players and lets the first found a club; the tests then
// send orders through Call, or through the server's CallRpc when a retry must carry the same id.
// Money is read from the stored wallet, goods from the club's stored ClubInfo document. The tests
// share the club's id, which stays empty when the founding failed, so each test asserts it first.
class ClubShopTest : public test::WorldFixture {
 protected:
  // A constructor cannot use ASSERT_*, which returns from the function, so a refused creation is
  // reported with EXPECT and leaves clubId empty for the tests to catch.
  ClubShopTest() : head(Member("head")), outsider(Member("outsider")) {
    const test::Reply created = Call(head, "club_create", json::serialize(json::object{{"name", "Lotus"}, {"description", ""}}));
    EXPECT_TRUE(created.ok) << created.message;
    if (created.ok) clubId = std::string(created.data.at("groupId").as_string());
  }
  // The account is set up before its record is read, and the record is changed in place so that
  // its other members survive. The grant of 5000 currency01 bounds the prices used below: five
  // fii00003__ at 900 would fit, six would not.
  gs::Session Member(const std::string& customId) {
    const gs::Session session = SignIn("player-" + customId);
    world->SetUpAccount(session.UserId);
    PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    info["baseLevel"] = json::object{{"level", 20}, {"exp", 0}};
    records.Write(session.UserId, info);
    records.WriteWallet(session.UserId, json::object{{"currency01", 5000}, {"currency02", 500}});
    return session;
  }
  // Takes the lines as a raw array rather than as typed lines, so that a test can also send null
  // or a plain text where a line belongs.
  std::string Order(const std::string& groupId, const std::string& shopId, const json::array& lines) {
    return json::serialize(json::object{{"groupId", groupId}, {"shopId", shopId}, {"items", lines}});
  }
  static json::object Line(const std::string& itemId, std::int64_t amount) {
    return json::object{{"itemId", itemId}, {"amount", amount}};
  }
  // Reads the stored document, not a reply, so a purchase that was only answered but not saved
  // shows. A club without items gives an empty object, which serializes the same before and after
  // a refusal.
  json::object Warehouse() {
    const json::object info = StoredObject(server, "ClubMetadata", clubId + ":ClubInfo", "");
    const json::value* items = info.if_contains("items");
    return items && items->is_object() ? items->as_object() : json::object();
  }
  std::int64_t Mint(const gs::Session& session) { return IntMember(Wallet(session.UserId), "currency01"); }

  gs::Session head;
  gs::Session outsider;
  std::string clubId;
};

TEST_F(ClubShopTest, AMemberBuysForTheClubsWarehouseAtTheShopsPrices) {
  ASSERT_FALSE(clubId.empty());
  const std::int64_t before = Mint(head);
  // The bag is kept as text, so that an added item or a changed amount shows in one comparison.
  const std::string bagBefore = json::serialize(PlayerInfo(head.UserId).at("items"));
  const test::Reply reply =
      Call(head, "club_purchase", Order(clubId, "shop_club_00001", json::array{Line("con00001__", 3), Line("fii00003__", 1)}));
  ASSERT_TRUE(reply.ok) << reply.message;
  // Three con00001__ at 50 and one fii00003__ at 900 make 1050, the same sum the reply states
  // below as a change of -1050.
  EXPECT_EQ(Mint(head), before - 3 * 50 - 900);
  const json::object warehouse = Warehouse();
  EXPECT_EQ(IntMember(warehouse.at("con00001__").as_object(), "amount"), 3);
  EXPECT_EQ(IntMember(warehouse.at("fii00003__").as_object(), "amount"), 1);
  EXPECT_EQ(json::serialize(PlayerInfo(head.UserId).at("items")), bagBefore) << "nothing into the member's bag";
  // The reply tells the purchase in three parts: clubRewardSet holds what was gained, rewardSet
  // the signed change of the wallet, and clubInfo the warehouse as it stands afterwards.
  const json::object& data = reply.data.as_object();
  EXPECT_EQ(IntMember(data.at("clubRewardSet").at("items").at("con00001__").as_object(), "amount"), 3);
  EXPECT_EQ(IntMember(data.at("rewardSet").at("walletChangeSet").as_object(), "currency01"), -1050);
  EXPECT_EQ(IntMember(data.at("clubInfo").at("items").at("fii00003__").as_object(), "amount"), 1);
  // The purchase is in the club's log with the first line.
  const json::object logs = StoredObject(server, "ClubMetadata", clubId + ":ClubActivityLogs", "");
  // New entries are appended, so the purchase just made is the last one.
  const json::object& last = logs.at("activityLogs").as_array().back().as_object();
  EXPECT_EQ(json::serialize(last).find("con00001__") != std::string::npos, true) << json::serialize(last);
}

TEST_F(ClubShopTest, AnOrderOpeningWithAnEmptyLineIsLoggedByItsFirstItem) {
  ASSERT_FALSE(clubId.empty());
  // An older client's order may hold null lines, which the order skips; the log names the first
  // line bought.
  const test::Reply reply =
      Call(head, "club_purchase", Order(clubId, "shop_club_00001", json::array{nullptr, Line("con00001__", 2)}));
  ASSERT_TRUE(reply.ok) << reply.message;
  EXPECT_EQ(IntMember(Warehouse().at("con00001__").as_object(), "amount"), 2);
  const json::object logs = StoredObject(server, "ClubMetadata", clubId + ":ClubActivityLogs", "");
  const json::object& last = logs.at("activityLogs").as_array().back().as_object();
  // "item.id" is one key with a dot in it, not a path, and the amount is logged as text: "2", not
  // the number 2.
  EXPECT_EQ(last.at("metadata").at("item.id"), "con00001__") << json::serialize(last);
  EXPECT_EQ(last.at("metadata").at("item.amount"), "2") << json::serialize(last);
}

TEST_F(ClubShopTest, RefusalsChangeNothing) {
  ASSERT_FALSE(clubId.empty());
  struct Case {
    const char* name;
    const gs::Session* caller;
    std::string payload;
    ReplyCode code;
  };
  // Each order has one reason to be refused. A hundred con00001__ cost 100 * 50 = 5000, no more
  // than the grant, so the count is what refuses it, while six fii00003__ cost 5400 and fail on
  // the money.
  const std::vector<Case> cases = {
      {"not the caller's club", &outsider, Order(clubId, "shop_club_00001", json::array{Line("con00001__", 1)}),
       ReplyCode::Forbidden},
      {"another shop", &head, Order(clubId, "shop_general_00001", json::array{Line("con00001__", 1)}),
       ReplyCode::BadRequest},
      {"an item the club shop does not sell", &head,
       Order(clubId, "shop_club_00001", json::array{Line("fit00001__", 1)}), ReplyCode::NotFound},
      {"too many", &head, Order(clubId, "shop_club_00001", json::array{Line("con00001__", 100)}),
       ReplyCode::BadRequest},
      {"too little money", &head, Order(clubId, "shop_club_00001", json::array{Line("fii00003__", 6)}),
       ReplyCode::NotEnough},
      {"no lines", &head, Order(clubId, "shop_club_00001", json::array{}), ReplyCode::BadRequest},
      {"only an empty line", &head, Order(clubId, "shop_club_00001", json::array{nullptr}), ReplyCode::BadRequest},
      {"an amount that is a text", &head,
       Order(clubId, "shop_club_00001", json::array{json::object{{"itemId", "con00001__"}, {"amount", "3"}}}),
       ReplyCode::BadRequest},
      {"a line that is no object", &head, Order(clubId, "shop_club_00001", json::array{"con00001__"}),
       ReplyCode::BadRequest},
      {"no shop", &head,
       json::serialize(json::object{{"groupId", clubId}, {"items", json::array{Line("con00001__", 1)}}}),
       ReplyCode::BadRequest},
  };
  // One text covers both players and the warehouse, taken before the first case and compared after
  // the last; a difference therefore tells that some case changed something, not which one.
  const std::string before = Snapshot({head.UserId, outsider.UserId}) + json::serialize(Warehouse());
  for (const Case& c : cases) {
    const test::Reply reply = Call(*c.caller, "club_purchase", c.payload);
    EXPECT_FALSE(reply.ok) << c.name;
    EXPECT_EQ(reply.code, static_cast<int>(c.code)) << c.name << ": " << reply.message;
  }
  EXPECT_EQ(Snapshot({head.UserId, outsider.UserId}) + json::serialize(Warehouse()), before);
  // "purchase" does not sell the club shop into the member's bag.
  const test::Reply bag = Call(head, "purchase", json::serialize(json::object{{"shopId", "shop_club_00001"}, {"items", json::array{Line("con00001__", 1)}}}));
  EXPECT_FALSE(bag.ok);
  EXPECT_EQ(bag.code, static_cast<int>(ReplyCode::BadRequest));
}

TEST_F(ClubShopTest, TheWarehouseTakesNewItemsOnlyWhileItHasRoomAndARetryIsChargedOnce) {
  ASSERT_FALSE(clubId.empty());
  // A warehouse of 99 different items at the capacity of 100.
  std::string metadata = "{}";
  // The group's metadata is found through the head's own list of groups. The "{}" set before keeps
  // the parse below valid when the group has none.
  for (const gs::UserGroup& entry : server.AdminListUserGroups(head.UserId).UserGroups) {
    if (entry.Group.Id == clubId && !entry.Group.Metadata.empty()) metadata = entry.Group.Metadata;
  }
  json::object summary = json::parse(metadata).as_object();
  json::object& items = ObjectMember(summary, "items");
  // The fillers are written through the reference into summary and stored in the group's metadata,
  // while Warehouse reads the ClubInfo document.
  for (int i = 0; i < 99; ++i) items["filler" + std::to_string(i)] = json::object{{"amount", 1}};
  server.AdminSetGroupMetadata(clubId, json::serialize(summary));
  // Two new items would make 99 + 2 = 101. The order costs only 50 + 5, so NotEnough here speaks
  // of the room and not of the wallet.
  const std::string twoNew = Order(clubId, "shop_club_00001", json::array{Line("con00001__", 1), Line("mat00002__", 1)});
  const test::Reply full = Call(head, "club_purchase", twoNew);
  EXPECT_FALSE(full.ok);
  EXPECT_EQ(full.code, static_cast<int>(ReplyCode::NotEnough));
  const std::string oneNew = Order(clubId, "shop_club_00001", json::array{Line("mat00002__", 2)});
  const std::int64_t before = Mint(head);
  // Both calls carry the id "club-1". The second must return the first reply's text unchanged, and
  // two mat00002__ at 5 must cost 10 once, not 20.
  const std::string first = server.CallRpc(head, "club_purchase", oneNew, "club-1").Payload;
  ASSERT_TRUE(test::ReadReply(first).ok) << first;
  EXPECT_EQ(server.CallRpc(head, "club_purchase", oneNew, "club-1").Payload, first);
  EXPECT_EQ(Mint(head), before - 10);
  EXPECT_EQ(IntMember(Warehouse().at("mat00002__").as_object(), "amount"), 2);
  // More of an item held needs no new place.
  EXPECT_TRUE(Call(head, "club_purchase", oneNew).ok);
  EXPECT_EQ(IntMember(Warehouse().at("mat00002__").as_object(), "amount"), 4);
}

}  // namespace
}  // namespace Lumaville::Server
