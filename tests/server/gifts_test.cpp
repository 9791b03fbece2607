// Gifts against the world: a friend gift reaches each receiver's mailbox once a day, an NPC takes
// materials for relationship points, an exchange trades its costs for its rewards; every refusal
// leaves the records as they were.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/json/json.hpp"
#include "protocol/gift_records.hpp"
#include "server/player_records.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

// The tests write alice's items straight into her record with Hold, send a procedure through Call,
// and then compare the reply with what Owned, Relationship, Wallet or the stored mails show. Alice
// is friends with bob and with carol, which friend gifts depend on; a test that needs a stranger
// signs in one of its own. Refusals run from tables: a snapshot is taken, the bad payload is sent,
// the reply code is checked and the snapshot must come out the same. Some tables build on what the
// earlier part of their test left in the record, so the order of the steps matters.
class Gifts : public WorldFixture {
 protected:
  Gifts() : alice(SignIn("alice-000001")), bob(SignIn("bob-0000001")), carol(SignIn("carol-000001")) {
    // Each friendship is added from both sides, so that it is mutual and not just a one-sided
    // request.
    server.AddFriends(alice, {bob.UserId}, {});
    server.AddFriends(bob, {alice.UserId}, {});
    server.AddFriends(alice, {carol.UserId}, {});
    server.AddFriends(carol, {alice.UserId}, {});
  }
  // Replaces the whole entry for the item, amount and lock together. A second call for the same
  // item sets a new amount and does not add to the old one.
  void Hold(const std::string& itemId, std::int64_t amount, bool locked = false) {
    PlayerRecords records(server);
    boost::json::object info = records.Read(alice.UserId);
    ObjectMember(info, "items")[itemId] = boost::json::object{{"amount", amount}, {"isLocked", locked}};
    records.Write(alice.UserId, info);
  }
  std::int64_t Owned(const std::string& itemId) {
    // The record is kept in a local because the item pointer below points into it. An item missing
    // from the record counts as 0.
    const boost::json::object info = PlayerInfo(alice.UserId);
    const boost::json::value* item = info.at("items").as_object().if_contains(itemId);
    return item ? IntMember(item->as_object(), "amount") : 0;
  }
  std::int64_t Relationship(const std::string& relationId) {
    // Works on a local copy, so walking down through ObjectMember cannot change the stored record.
    boost::json::object info = PlayerInfo(alice.UserId);
    return IntMember(ObjectMember(ObjectMember(ObjectMember(info, "activities"), "npcRelationships"), relationId),
                     "count");
  }
  static std::string GiftPayload(const std::string& itemId, const std::vector<std::string>& receivers) {
    boost::json::array ids;
    for (const std::string& id : receivers) ids.emplace_back(id);
    // The key is spelled "recivers" in the request the procedure reads, as in its own name.
    // Correcting the spelling here would make the payload lack its receivers.
    return boost::json::serialize(boost::json::object{{"itemId", itemId}, {"recivers", std::move(ids)}});
  }
  gs::Session alice;
  gs::Session bob;
  gs::Session carol;
};

TEST_F(Gifts, AFriendGiftMailsEachReceiverAndListsThemUntilTheDailyReset) {
  // The mailbox may already hold mail from signing in, so the test counts the increase and not the
  // total.
  const std::size_t bobMails = MailKeys(bob.UserId).size();
  const Reply sent = Call(alice, "gift_by_recivers", GiftPayload("con00001__", {bob.UserId, carol.UserId}));
  ASSERT_TRUE(sent.ok) << sent.message;
  const boost::json::array& gifted = sent.data.at("playerInfo").at("rewardCount").at("lastGiftUids").as_array();
  ASSERT_EQ(gifted.size(), 2u);
  // The list keeps the order in which the payload named the receivers.
  EXPECT_EQ(gifted[0].as_string(), bob.UserId);
  EXPECT_EQ(gifted[1].as_string(), carol.UserId);

  const auto mails = server.AdminListStorage("Mails", bob.UserId, 100, "").Objects;
  ASSERT_EQ(mails.size(), bobMails + 1);
  bool found = false;
  for (const gs::StorageObject& mail : mails) {
    const boost::json::object value = boost::json::parse(mail.Value).as_object();
    // Mail without a sender is not a friend gift and is skipped. The found flag then makes sure
    // that the loop did check a gift and did not pass by skipping everything.
    if (!value.contains("senderUserId")) continue;
    found = true;
    EXPECT_EQ(value.at("senderUserId").as_string(), alice.UserId);
    EXPECT_EQ(value.at("category").as_int64(), 1);
    EXPECT_EQ(value.at("attachments").at(0).at("itemId").as_string(), "con00001__");
  }
  EXPECT_TRUE(found);

  // Bob is on today's list from the first call, so a second gift to him is refused even though the
  // request itself is valid.
  const Reply again = Call(alice, "gift_by_recivers", GiftPayload("con00001__", {bob.UserId}));
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.code, static_cast<int>(ReplyCode::AlreadyDone));

  // A full day passes on the fixture's clock, which brings the daily reset whatever the hour at
  // the start.
  clock += 24 * 3600;
  alice = SignIn("alice-000001");  // the day's sessions have run out
  const Reply nextDay = Call(alice, "gift_by_recivers", GiftPayload("con00001__", {bob.UserId}));
  ASSERT_TRUE(nextDay.ok) << nextDay.message;
  // The list holds bob alone. Had the old day's entries stayed, carol would still be on it.
  EXPECT_EQ(nextDay.data.at("playerInfo").at("rewardCount").at("lastGiftUids").as_array().size(), 1u);
}

TEST_F(Gifts, RefusedFriendGiftsChangeNothing) {
  // Dave has an account but is nobody's friend, so he stands for the stranger in the cases below.
  gs::Session dave = SignIn("dave-0000001");
  // 101 entries, one more than a gift may have.
  std::vector<std::string> tooMany(101, bob.UserId);
  struct Case {
    const char* name;
    std::string payload;
    ReplyCode code;
  };
  // A list with one friend and one stranger is refused as a whole; the friend does not get his
  // gift while the stranger is left out.
  const Case cases[] = {
      {"no friend", GiftPayload("con00001__", {dave.UserId}), ReplyCode::Forbidden},
      {"one friend and one stranger", GiftPayload("con00001__", {bob.UserId, dave.UserId}), ReplyCode::Forbidden},
      {"an item that is no gift", GiftPayload("eis00001__", {bob.UserId}), ReplyCode::Forbidden},
      {"no such item", GiftPayload("zzz00001__", {bob.UserId}), ReplyCode::NotFound},
      {"no receiver", GiftPayload("con00001__", {}), ReplyCode::BadRequest},
      {"a receiver twice", GiftPayload("con00001__", {bob.UserId, bob.UserId}), ReplyCode::BadRequest},
      {"more than a hundred", GiftPayload("con00001__", tooMany), ReplyCode::BadRequest},
  };
  for (const Case& c : cases) {
    // Taken anew for each case, so a change is reported under the name of the case that caused it.
    const std::string before = Snapshot({alice.UserId, bob.UserId, dave.UserId});
    const Reply reply = Call(alice, "gift_by_recivers", c.payload);
    EXPECT_FALSE(reply.ok) << c.name;
    EXPECT_EQ(reply.code, static_cast<int>(c.code)) << c.name;
    EXPECT_EQ(Snapshot({alice.UserId, bob.UserId, dave.UserId}), before) << c.name;
  }
}

TEST_F(Gifts, AnNpcTakesHeldMaterialsForRelationshipPointsUpToItsLastStep) {
  Hold("mat00002__", 50);
  // npc001 likes eis00002__ only: a tier-0 material gives 10 points each; its last step is 300.
  const Reply given = Call(alice, "relationship_gift", R"({"itemId":"mat00002__","npcId":"npc001","count":3})");
  ASSERT_TRUE(given.ok) << given.message;
  // 3 materials at 10 points each make 30, and 50 - 3 leaves 47.
  EXPECT_EQ(Relationship("rel_npc001"), 30);
  EXPECT_EQ(Owned("mat00002__"), 47);
  // The reward set reports the amount left after the gift, not the amount given.
  EXPECT_EQ(given.data.at("rewardSet").at("finalItems").at("mat00002__").at("amount").as_int64(), 47);

  // 40 more would make 30 + 400 = 430 points, but the total stops at 300. All 40 materials are
  // taken all the same, 47 - 40 = 7, not just the 27 that were needed to get there.
  ASSERT_TRUE(Call(alice, "relationship_gift", R"({"itemId":"mat00002__","npcId":"npc001","count":40})").ok);
  EXPECT_EQ(Relationship("rel_npc001"), 300);
  EXPECT_EQ(Owned("mat00002__"), 7);
}

TEST_F(Gifts, RefusedNpcGiftsChangeNothing) {
  // Each item used below is held in sufficient number, apart from the case that asks for 6 of 5.
  // The other refusals therefore come from the lock, the kind of item, the NPC or the count, not
  // from a lack of stock.
  Hold("mat00002__", 5);
  Hold("mat00001__", 5, true);
  Hold("mat00071__", 5);
  Hold("con00001__", 5);
  struct Case {
    const char* name;
    std::string payload;
    ReplyCode code;
  };
  // A missing count does not fall back to 1, and the text "2" is not converted to a number; both
  // are bad requests.
  const Case cases[] = {
      {"more than held", R"({"itemId":"mat00002__","npcId":"npc001","count":6})", ReplyCode::NotEnough},
      {"a locked item", R"({"itemId":"mat00001__","npcId":"npc001","count":1})", ReplyCode::Forbidden},
      {"the material no NPC takes", R"({"itemId":"mat00071__","npcId":"npc001","count":1})", ReplyCode::Forbidden},
      {"no material", R"({"itemId":"con00001__","npcId":"npc001","count":1})", ReplyCode::Forbidden},
      {"no such NPC", R"({"itemId":"mat00002__","npcId":"npc999","count":1})", ReplyCode::NotFound},
      {"no count", R"({"itemId":"mat00002__","npcId":"npc001"})", ReplyCode::BadRequest},
      {"a count of 0", R"({"itemId":"mat00002__","npcId":"npc001","count":0})", ReplyCode::BadRequest},
      {"a count that is no number", R"({"itemId":"mat00002__","npcId":"npc001","count":"2"})", ReplyCode::BadRequest},
  };
  for (const Case& c : cases) {
    const std::string before = Snapshot({alice.UserId});
    const Reply reply = Call(alice, "relationship_gift", c.payload);
    EXPECT_FALSE(reply.ok) << c.name;
    EXPECT_EQ(reply.code, static_cast<int>(c.code)) << c.name;
    EXPECT_EQ(Snapshot({alice.UserId}), before) << c.name;
  }
}

TEST_F(Gifts, AnExchangeTakesItsCostsAndGivesItsRewardsAmountTimes) {
  // One exc_0002 costs 5 of the material and gives 500 coins. Two of them turn 12 into 2 and add
  // 1000 coins.
  Hold("mat00002__", 12);
  const std::int64_t coins = IntMember(Wallet(alice.UserId), "currency01");
  const Reply made = Call(alice, "event_exchange", R"({"ExchangeId":"exc_0002","Amount":2})");
  ASSERT_TRUE(made.ok) << made.message;
  EXPECT_EQ(Owned("mat00002__"), 2);
  EXPECT_EQ(IntMember(Wallet(alice.UserId), "currency01"), coins + 1000);
  // walletChangeSet holds the difference for the whole request, both exchanges together, not the
  // new balance.
  EXPECT_EQ(made.data.at("rewardSet").at("walletChangeSet").at("currency01").as_int64(), 1000);

  // Exactly the cost of one exc_0001, so the exchange must bring the material down to 0.
  Hold("mat00001__", 10);
  const std::int64_t cups = Owned("ccf00001__");
  ASSERT_TRUE(Call(alice, "event_exchange", R"({"ExchangeId":"exc_0001","Amount":1})").ok);
  EXPECT_EQ(Owned("ccf00001__"), cups + 1);
  EXPECT_EQ(Owned("mat00001__"), 0);

  struct Case {
    const char* name;
    std::string payload;
    ReplyCode code;
  };
  // The 2 materials left from the first exchange are too few for another at 5. An amount of 1001
  // is a bad request and not a shortage, so the range of the amount is judged before the costs
  // are.
  const Case cases[] = {
      {"costs not held", R"({"ExchangeId":"exc_0002","Amount":1})", ReplyCode::NotEnough},
      {"no such exchange", R"({"ExchangeId":"exc_9999","Amount":1})", ReplyCode::NotFound},
      {"too many at once", R"({"ExchangeId":"exc_0002","Amount":1001})", ReplyCode::BadRequest},
      {"no amount", R"({"ExchangeId":"exc_0002"})", ReplyCode::BadRequest},
  };
  for (const Case& c : cases) {
    const std::string before = Snapshot({alice.UserId});
    const Reply reply = Call(alice, "event_exchange", c.payload);
    EXPECT_FALSE(reply.ok) << c.name;
    EXPECT_EQ(reply.code, static_cast<int>(c.code)) << c.name;
    EXPECT_EQ(Snapshot({alice.UserId}), before) << c.name;
  }
}

TEST_F(Gifts, TheRequestsTheClientWritesAreAnsweredAndAMemberOfTheWrongKindIsRefused) {
  Hold("mat00002__", 5);
  // The payloads are written from the request types themselves, so a member name that differed
  // between these types and the procedures would show up here.
  GiftNPCRequest npcGift;
  npcGift.itemId = "mat00002__";
  npcGift.npcId = "npc001";
  npcGift.count = 2;
  const Reply given = Call(alice, "relationship_gift", lv::json::WriteText(npcGift));
  ASSERT_TRUE(given.ok) << given.message;
  EXPECT_EQ(Owned("mat00002__"), 3);
  GiftSendRequest gift;
  gift.itemId = "con00001__";
  gift.recivers = {bob.UserId};
  const Reply sent = Call(alice, "gift_by_recivers", lv::json::WriteText(gift));
  ASSERT_TRUE(sent.ok) << sent.message;

  struct Case {
    const char* procedure;
    std::string payload;
    // Text that the refusal message has to contain, so the reply tells which member was wrong.
    const char* member;
  };
  // 4294967297 is 2^32 + 1, which would turn into a valid count of 1 if it were cut to 32 bits; it
  // has to be refused instead. "recivers[1]" counts from 0 and names the number 3 behind "x".
  // Although "x" is no friend, the answer is a bad request, so the kinds of the members are
  // checked before the friendship.
  const std::vector<Case> cases = {
      {"gift_by_recivers", R"({"itemId":7,"recivers":["x"]})", "itemId"},
      {"gift_by_recivers", R"({"itemId":"con00001__","recivers":"x"})", "recivers"},
      {"gift_by_recivers", R"({"itemId":"con00001__","recivers":["x",3]})", "recivers[1]"},
      {"gift_by_recivers", R"({"itemId":"con00001__","recivers":[""]})", "receiver"},
      {"relationship_gift", R"({"itemId":"mat00002__","npcId":["npc001"],"count":1})", "npcId"},
      {"relationship_gift", R"({"itemId":"mat00002__","npcId":"npc001","count":1.5})", "count"},
      {"relationship_gift", R"({"itemId":"mat00002__","npcId":"npc001","count":4294967297})", "count"},
      {"event_exchange", R"({"ExchangeId":{"id":1},"Amount":1})", "ExchangeId"},
      {"event_exchange", R"({"ExchangeId":"exc_0001","Amount":"1"})", "Amount"},
      {"event_songkran_2504_splashwater", R"({"IsWin":"yes","OtherPlayerId":"x"})", "IsWin"},
      {"event_songkran_2504_splashwater", R"({"IsWin":true,"OtherPlayerId":5})", "OtherPlayerId"},
  };
  // One snapshot serves the whole table, taken after the two accepted gifts above, which did
  // change the records.
  const std::string before = Snapshot({alice.UserId, bob.UserId});
  for (const Case& c : cases) {
    const Reply reply = Call(alice, c.procedure, c.payload);
    EXPECT_FALSE(reply.ok) << c.procedure << " " << c.payload;
    EXPECT_EQ(reply.code, static_cast<int>(ReplyCode::BadRequest)) << c.procedure << ": " << reply.message;
    EXPECT_NE(reply.message.find(c.member), std::string::npos) << c.procedure << ": " << reply.message;
  }
  EXPECT_EQ(Snapshot({alice.UserId, bob.UserId}), before);
}

}  // namespace
}  // namespace Lumaville::Server::test
