// The HUD's procedures against the world: a floor of the own room and of the club room bought
// within the limit and paid in moons, the megaphone line sent to every online player for one
// item; every refusal leaves the world as it was.
#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "base/json/json.hpp"
#include "protocol/hud_records.hpp"
#include "server/reply.hpp"
#include "support/notification_sink.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

// The tests set moons, levels, items and club data directly in the stores, call a procedure, and
// check both its reply and the state read back afterwards. Whatever the server pushes to a
// connected player ends up in that player's NotificationSink, so the sinks show who received a
// line and how often. Refusals are compared against a snapshot of the players, and where clubs or
// sockets are involved, those are checked separately. One test goes past the procedures and writes
// to the world chat through a socket session.
constexpr const char* kMegaphoneItem = "con00010__";

using NotificationSink = lv::test::NotificationSink;

// Alice acts as buyer, club leader and sender in most tests, with bob as the plain member or the
// listener. Neither is connected by a socket until a test calls Connect.
class HudProcedures : public WorldFixture {
 protected:
  HudProcedures() : alice(SignIn("alice-000001")), bob(SignIn("bob-00000001")) {}

  // Sets the balance outright and leaves the wallet's other currencies alone.
  void SetMoons(const gs::Session& player, std::int64_t moons) {
    json::object wallet = Wallet(player.UserId);
    wallet["currency02"] = moons;
    PlayerRecords(server).WriteWallet(player.UserId, wallet);
  }
  // Throws if the wallet has no currency02, instead of reading that as 0.
  std::int64_t Moons(const gs::Session& player) { return Wallet(player.UserId).at("currency02").as_int64(); }
  // Gives 0 for a player who has never bought a floor. The stored count includes the ground floor,
  // so the first purchase takes it from nothing to 2, not to 1.
  std::int64_t OwnFloors(const gs::Session& player) {
    const json::object info = PlayerInfo(player.UserId);
    const json::value* activities = info.if_contains("activities");
    return activities ? IntMember(activities->as_object(), "purchasedFloor") : 0;
  }
  // Changes the player's record in place.
  template <class Change>
  void EditRecord(const gs::Session& player, Change change) {
    // The record is read, changed as a copy and written back whole. A change that wrote the same
    // record itself would be overwritten by the last step.
    json::object info = PlayerInfo(player.UserId);
    change(info);
    PlayerRecords(server).Write(player.UserId, info);
  }
  void SetLevel(const gs::Session& player, std::int64_t level) {
    EditRecord(player, [level](json::object& info) { ObjectMember(info, "baseLevel")["level"] = level; });
  }
  void SetMegaphones(const gs::Session& player, std::int64_t amount, bool locked = false) {
    // Replaces the item's entry, lock included, so calling it without the lock argument also
    // unlocks the item.
    EditRecord(player, [amount, locked](json::object& info) {
      ObjectMember(info, "items")[kMegaphoneItem] = json::object{{"amount", amount}, {"isLocked", locked}};
    });
  }
  std::int64_t Megaphones(const gs::Session& player) {
    const json::object info = PlayerInfo(player.UserId);
    const json::value* item = info.at("items").as_object().if_contains(kMegaphoneItem);
    return item ? IntMember(item->as_object(), "amount") : 0;
  }
  std::shared_ptr<NotificationSink> Connect(const gs::Session& player) {
    // The server and the test share the sink, so the test can go on reading what arrives after the
    // connection is made. Being connected this way is what makes a player online.
    auto sink = std::make_shared<NotificationSink>();
    server.SocketConnect(player, true, "en", sink);
    return sink;
  }
  json::object ClubSummary(const std::string& groupId) {
    // Searches the clubs alice belongs to, so it finds only those. For another id it returns an
    // empty object, in which a floor count reads as 0. Each call asks the server again and does
    // not keep an older state.
    for (const gs::UserGroup& entry : server.ListUserGroups(alice, alice.UserId, std::nullopt, 100, "").UserGroups) {
      if (entry.Group.Id == groupId) return json::parse(entry.Group.Metadata).as_object();
    }
    return {};
  }
  // A club led by alice, bob a plain member, one floor.
  std::string MakeClub() {
    const gs::Group club = WorldGroup(server, kClubKind, alice.UserId, "Club:Harbour", {bob.UserId});
    // The club starts with a stored floor count of 1, the ground floor, so its first purchase
    // gives 2.
    server.AdminSetGroupMetadata(club.Id, R"({"clubLevel":1,"purchasedFloor":1,"memberCount":2})");
    return club.Id;
  }
  // The id is put into the text unescaped, so it must not contain quotes or backslashes.
  static std::string GroupPayload(const std::string& id) { return R"({"groupId":")" + id + R"("})"; }

  gs::Session alice;
  gs::Session bob;
};

TEST_F(HudProcedures, TheOwnRoomGainsFloorsUpToTheLimitEachPaidInMoons) {
  // Three floors cost 1500, which leaves 500, enough for one more. The refusal at the end can then
  // only come from the limit, and is Forbidden rather than NotEnough.
  SetMoons(alice, 2000);
  // The configuration: 500 moons a floor, at most 3 floors beyond the ground floor.
  for (std::int64_t floors = 2; floors <= 4; ++floors) {
    const Reply reply = Call(alice, "purchase_floor", "{}");
    ASSERT_TRUE(reply.ok) << reply.message;
    EXPECT_EQ(OwnFloors(alice), floors);
    const json::object& data = reply.data.as_object();
    // Where the client's record reads it.
    EXPECT_EQ(data.at("playerInfo").at("activities").at("purchasedFloor").as_int64(), floors);
    // updatedWallet carries the balance after the purchase, 1500, 1000 and 500 in turn, while
    // walletChangeSet carries the difference, -500 each time.
    EXPECT_EQ(data.at("rewardSet").at("updatedWallet").at("currency02").as_int64(), Moons(alice));
    EXPECT_EQ(data.at("rewardSet").at("walletChangeSet").at("currency02").as_int64(), -500);
  }
  EXPECT_EQ(Moons(alice), 2000 - 3 * 500);

  const std::string state = Snapshot({alice.UserId});
  const Reply refused = Call(alice, "purchase_floor", "{}");
  EXPECT_FALSE(refused.ok) << "the fourth floor is the last";
  EXPECT_EQ(refused.code, static_cast<int>(ReplyCode::Forbidden));
  EXPECT_EQ(Snapshot({alice.UserId}), state);
}

TEST_F(HudProcedures, AFloorCountKeptWhereEarlierWorldsKeptItIsTakenOver) {
  SetMoons(alice, 2000);
  // The count is placed under "activity", not under "activities" where OwnFloors looks. The
  // purchase has to start from this 2 and reach 3; if it overlooked the count, it would give 2
  // again.
  EditRecord(alice, [](json::object& info) { info["activity"] = json::object{{"purchasedFloor", 2}}; });
  const Reply reply = Call(alice, "purchase_floor", "{}");
  ASSERT_TRUE(reply.ok) << reply.message;
  EXPECT_EQ(OwnFloors(alice), 3);
  // The old member must go once its count is taken over, so that the record does not hold two
  // counts that drift apart.
  EXPECT_FALSE(PlayerInfo(alice.UserId).contains("activity"));
}

TEST_F(HudProcedures, AFloorThePlayerCannotPayIsRefusedWithNothingTaken) {
  // One moon short of the price of 500.
  SetMoons(alice, 499);
  const std::string state = Snapshot({alice.UserId});
  const Reply refused = Call(alice, "purchase_floor", "{}");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.code, static_cast<int>(ReplyCode::NotEnough));
  EXPECT_EQ(Snapshot({alice.UserId}), state);
  EXPECT_EQ(OwnFloors(alice), 0) << "the room keeps its ground floor only";
}

TEST_F(HudProcedures, AClubFloorIsBoughtByARoleThatMayAndRefusedOtherwise) {
  const std::string club = MakeClub();
  // Both have more than enough moons, so no refusal in this test can be about money.
  SetMoons(alice, 5000);
  SetMoons(bob, 5000);
  const std::string untouched = Snapshot({alice.UserId, bob.UserId});
  struct Case {
    const char* name;
    const gs::Session* player;
    std::string payload;
    ReplyCode code;
  };
  // A club the caller does not belong to is answered with Forbidden, the same as a role that may
  // not buy. Only a payload that names no club is a bad request.
  const Case refusals[] = {
      {"a plain member", &bob, GroupPayload(club), ReplyCode::Forbidden},
      {"a club that is not the caller's", &bob, GroupPayload("no-such-club"), ReplyCode::Forbidden},
      {"no club named", &alice, "{}", ReplyCode::BadRequest},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.name);
    const Reply reply = Call(*c.player, "club_purchase_floor", c.payload);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.code, static_cast<int>(c.code));
    EXPECT_EQ(Snapshot({alice.UserId, bob.UserId}), untouched);
    // The floor count lives in the club's metadata and not in a player's record, so it needs its
    // own check next to the snapshot.
    EXPECT_EQ(IntMember(ClubSummary(club), "purchasedFloor"), 1);
  }

  // The club's limit is 2 floors beyond the ground floor, 1000 moons each, paid by the buyer.
  for (std::int64_t floors = 2; floors <= 3; ++floors) {
    const Reply reply = Call(alice, "club_purchase_floor", GroupPayload(club));
    ASSERT_TRUE(reply.ok) << reply.message;
    EXPECT_EQ(reply.data.at("clubInfo").at("purchasedFloor").as_int64(), floors);
    // The reply gives the group's name whole, with its "Club:" prefix.
    EXPECT_EQ(reply.data.at("clubInfo").at("name").as_string(), "Club:Harbour");
    EXPECT_EQ(IntMember(ClubSummary(club), "purchasedFloor"), floors);
  }
  // Two floors at 1000 each bring 5000 down to 3000. Bob's balance stays as it was, since the
  // buyer alone pays for the club.
  EXPECT_EQ(Moons(alice), 3000);
  EXPECT_EQ(Moons(bob), 5000);
  EXPECT_EQ(OwnFloors(alice), 0) << "the own room is another room";
  // Alice still has 3000 moons here, so it is the floor limit that refuses the third purchase.
  const Reply full = Call(alice, "club_purchase_floor", GroupPayload(club));
  EXPECT_FALSE(full.ok);
  EXPECT_EQ(full.code, static_cast<int>(ReplyCode::Forbidden));
  EXPECT_EQ(Moons(alice), 3000);
}

TEST_F(HudProcedures, AMegaphoneLineReachesEveryOnlinePlayerForOneItem) {
  // 10 is the lowest level that may send; the refusals further down show 9 being turned away.
  SetLevel(alice, 10);
  // Two items, one for each of the two lines this test sends.
  SetMegaphones(alice, 2);
  // Carol has a session but no socket, which is what offline means here.
  const gs::Session carol = SignIn("carol-000001");
  auto aliceSocket = Connect(alice);
  auto bobSocket = Connect(bob);
  // carol is offline: nothing is kept for her.
  const Reply reply = Call(alice, "megaphone", R"({"text":"Party at the pier {0}!","autoBuy":false})");
  ASSERT_TRUE(reply.ok) << reply.message;
  EXPECT_EQ(Megaphones(alice), 1);
  EXPECT_EQ(reply.data.at("playerInfo").at("items").at(kMegaphoneItem).at("amount").as_int64(), 1);
  EXPECT_EQ(reply.data.at("rewardSet").at("finalItems").at(kMegaphoneItem).at("amount").as_int64(), 1);
  EXPECT_FALSE(reply.data.at("rewardSet").as_object().contains("items")) << "a used item is no reward";
  // The sender gets her own line too, exactly once, like everyone else who is connected.
  for (const auto& socket : {aliceSocket, bobSocket}) {
    const auto received = socket->Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].Code, 1005);
    const json::object content = json::parse(received[0].Content).as_object();
    EXPECT_EQ(content.at("SenderUserId").as_string(), alice.UserId);
    EXPECT_EQ(content.at("SenderUsername").as_string(), server.AdminGetAccount(alice.UserId)->User.Username);
    // The braces in the text must survive as typed and not be taken for a placeholder to fill in.
    EXPECT_EQ(content.at("Message").as_string(), "Party at the pier {0}!") << "the line goes out as sent";
  }
  EXPECT_TRUE(server.ListNotifications(carol, 10, "").Notifications.empty());
  // The longest line the input field takes goes out whole: 100 characters, Thai ones too.
  std::string longest;
  // The Thai letter takes three bytes in UTF-8, so the line has 100 characters but 300 bytes. A
  // limit that counted bytes would refuse it.
  for (int i = 0; i < 100; ++i) longest += "\u0e01";
  ASSERT_TRUE(Call(alice, "megaphone", json::serialize(json::object{{"text", longest}, {"autoBuy", false}})).ok);
  const auto received = bobSocket->Received();
  // The sink keeps everything it has received, so the second line stands at index 1 behind the
  // first.
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(json::parse(received[1].Content).at("Message").as_string(), longest);
}

// The client posts the megaphone's line into the world chat too: the world's chat takes it, and no
// line longer than a chat line may be (200 characters: a typed line is 50 without its Thai marks).
TEST_F(HudProcedures, TheWorldChatTakesTheMegaphonesLineButNoLongerLine) {
  auto sink = std::make_shared<NotificationSink>();
  const gs::UserPresence presence = server.SocketConnect(alice, true, "en", sink);
  const gs::IChannel world = server.SocketJoinChat(presence.SessionId, "World Chat", gs::ChannelType::Room, true, false);
  // Takes any JSON value as the message, so that null and a number can be tried as well as text.
  const auto content = [](const json::value& line) {
    return json::serialize(json::object{{"Message", line}, {"Code", 1014}, {"SenderName", "Alice"}});
  };
  std::string megaphone;
  for (int i = 0; i < 100; ++i) megaphone += "\u0e01";
  const std::string& sid = presence.SessionId;
  // The acknowledgement is kept because its message id is needed below to try changing this
  // accepted line.
  const gs::IChannelMessageAck sent = server.SocketWriteChatMessage(sid, world.Id, content(json::value(megaphone)));
  // 200 characters is the longest line taken; 201 in the loop below is the first one refused.
  EXPECT_NO_THROW(server.SocketWriteChatMessage(sid, world.Id, content(json::value(std::string(200, 'a')))));
  EXPECT_NO_THROW(server.SocketWriteChatMessage(sid, world.Id, content(nullptr))) << "a sticker";
  for (const json::value& refused : {json::value(std::string(201, 'a')), json::value(std::string(100'000, 'a')),
                                     json::value(5)}) {
    // Writing and updating must apply the same limit. Otherwise an accepted short line could
    // afterwards be changed into one that is too long.
    EXPECT_THROW(server.SocketWriteChatMessage(sid, world.Id, content(refused)), gs::ApiResponseException);
    EXPECT_THROW(server.SocketUpdateChatMessage(sid, world.Id, sent.MessageId, content(refused)),
                 gs::ApiResponseException);
  }
  const gs::IApiChannelMessageList history = server.ListChannelMessages(alice, world.Id, 100, true, "");
  // The three are the megaphone's line, the one of 200 characters and the sticker.
  ASSERT_EQ(history.Messages.size(), 3u) << "only the accepted lines are kept";
  // The oldest message comes first. That it still reads as sent also shows that none of the
  // refused updates touched it.
  EXPECT_EQ(json::parse(history.Messages[0].Content).at("Message").as_string(), megaphone);
}

TEST_F(HudProcedures, AMegaphoneIsRefusedWithNothingTakenOrSent) {
  const gs::Session carol = SignIn("carol-000001");
  // Bob is connected before the first case, so any line that got out would reach his sink.
  auto bobSocket = Connect(bob);
  struct Case {
    const char* name;
    std::int64_t level;
    std::int64_t items;
    bool locked;
    std::string payload;
    ReplyCode code;
  };
  const std::string line = R"({"text":"hello","autoBuy":false})";
  // A locked megaphone counts as not held and gets the same NotFound as having none. A line of
  // spaces is refused like an empty one. The cases about the text have level 10 and three unlocked
  // items, so the text alone is at fault.
  const Case cases[] = {
      {"level below the minimum", 9, 3, false, line, ReplyCode::Forbidden},
      {"no megaphone", 10, 0, false, line, ReplyCode::NotFound},
      {"a locked megaphone", 10, 3, true, line, ReplyCode::NotFound},
      {"an empty line", 10, 3, false, R"({"text":"","autoBuy":false})", ReplyCode::BadRequest},
      {"a blank line", 10, 3, false, R"({"text":"  ","autoBuy":false})", ReplyCode::BadRequest},
      {"no line", 10, 3, false, "{}", ReplyCode::BadRequest},
      {"a line one character past 100", 10, 3, false,
       R"({"text":")" + std::string(101, 'a') + R"(","autoBuy":false})", ReplyCode::BadRequest},
      {"a line of 100 kB", 10, 3, false, R"({"text":")" + std::string(100'000, 'a') + R"(","autoBuy":false})",
       ReplyCode::BadRequest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Level and items are set again for each case and before its snapshot, so no case depends on
    // the one before it.
    SetLevel(carol, c.level);
    SetMegaphones(carol, c.items, c.locked);
    const std::string state = Snapshot({carol.UserId});
    const Reply reply = Call(carol, "megaphone", c.payload);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.code, static_cast<int>(c.code));
    EXPECT_EQ(Snapshot({carol.UserId}), state);
  }
  // Checked once after the loop, since the sink would still hold a line sent in any of the cases.
  EXPECT_TRUE(bobSocket->Received().empty());
}

TEST_F(HudProcedures, TheLineTheClientWritesIsSentAndAMemberOfTheWrongKindIsRefused) {
  SetLevel(alice, 10);
  SetMegaphones(alice, 2);
  auto bobSocket = Connect(bob);
  // The request is filled in member order, first the text and then autoBuy, and written by the
  // same type the client uses.
  const Reply sent = Call(alice, "megaphone", lv::json::WriteText(MegaphoneRequest{"Hello pier", false}));
  ASSERT_TRUE(sent.ok) << sent.message;
  // One megaphone is left, so the malformed requests below are not refused for want of an item.
  EXPECT_EQ(Megaphones(alice), 1);
  ASSERT_EQ(bobSocket->Received().size(), 1u);

  struct Case {
    const char* procedure;
    const char* payload;
    const char* member;
  };
  // An empty groupId is a bad request, while the unknown but well-formed id in the club test above
  // is Forbidden.
  const Case cases[] = {
      {"megaphone", R"({"text":5,"autoBuy":false})", "text"},
      {"megaphone", R"({"text":"hi","autoBuy":"yes"})", "autoBuy"},
      {"club_purchase_floor", R"({"groupId":3})", "groupId"},
      {"club_purchase_floor", R"({"groupId":""})", "groupId"},
  };
  const std::string state = Snapshot({alice.UserId});
  for (const Case& c : cases) {
    const Reply reply = Call(alice, c.procedure, c.payload);
    EXPECT_FALSE(reply.ok) << c.procedure << " " << c.payload;
    EXPECT_EQ(reply.code, static_cast<int>(ReplyCode::BadRequest)) << c.procedure << ": " << reply.message;
    EXPECT_NE(reply.message.find(c.member), std::string::npos) << c.procedure << ": " << reply.message;
  }
  EXPECT_EQ(Snapshot({alice.UserId}), state);
  // Still just the first line: the refused requests sent nothing to bob.
  EXPECT_EQ(bobSocket->Received().size(), 1u);
}

}  // namespace
}  // namespace Lumaville::Server::test
