// The mailbox procedures: reading and claiming the caller's own mails, all or none, the bag's room,
// the expiry, and the new-mail notification of every written mail.
#include <gtest/gtest.h>

#include <string>

#include "server/mail_writer.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

// Checks mail reading and claiming by comparing each reply with what is in storage afterwards, so
// a reply that reports success without saving would still fail. Every test starts with two
// signed-in players, which lets it act as one and confirm that the other's records stay put.
// Refusals are mostly checked by comparing a snapshot taken just before the call with one taken
// after it. The two helpers read through the admin listing and the player record, not through the
// mail procedures under test.
class Mailbox : public WorldFixture {
 protected:
  void SetUp() override { alice = SignIn("mailbox-alice"); bob = SignIn("mailbox-bob"); }
  boost::json::object Stored(const std::string& userId, const std::string& key) {
    for (const gs::StorageObject& mail : server.AdminListStorage("Mails", userId, 100, "").Objects) {
      if (mail.Key == key) return boost::json::parse(mail.Value).as_object();
    }
    // An unknown key gives an empty object, so a caller's at("isReaded") throws and the test fails
    // instead of passing on a missing mail. Only the first 100 listed mails are searched.
    return {};
  }
  std::int64_t Held(const std::string& userId, const std::string& itemId) {
    const auto info = PlayerInfo(userId);
    const auto* item = info.at("items").as_object().if_contains(itemId);
    // An item absent from the bag counts as 0, so callers can compare amounts before and after
    // without a special case.
    return item ? item->at("amount").as_int64() : 0;
  }
  gs::Session alice;
  gs::Session bob;
};

TEST_F(Mailbox, ReadMarksOnlyTheCallersOwnMails) {
  const Reply read = Call(alice, "mail_read", R"({"uuids":["welcome"]})");
  ASSERT_TRUE(read.ok) << read.message;
  ASSERT_EQ(read.data.as_array().size(), 1u);
  EXPECT_TRUE(read.data.at(0).at("isReaded").as_bool());
  EXPECT_TRUE(Stored(alice.UserId, "welcome").at("isReaded").as_bool());
  // Both players have a mail under the same key "welcome", so this catches a write that goes by
  // key and ignores the owner.
  EXPECT_FALSE(Stored(bob.UserId, "welcome").at("isReaded").as_bool());
}

TEST_F(Mailbox, ClaimGivesTheAttachmentsOnceAndRefusesExpiredMail) {
  // Taken as a baseline because the player may already hold the item; the checks below look at the
  // gain of 2, not at a fixed total.
  const std::int64_t before = Held(alice.UserId, "con00001__");
  const Reply claim = Call(alice, "mail_claim", R"({"uuids":["announce-opening","welcome"]})");
  ASSERT_TRUE(claim.ok) << claim.message;
  EXPECT_EQ(Held(alice.UserId, "con00001__"), before + 2);
  EXPECT_TRUE(claim.data.as_object().contains("rewardSet"));
  EXPECT_TRUE(Stored(alice.UserId, "announce-opening").at("isClaimed").as_bool());
  EXPECT_TRUE(Stored(alice.UserId, "welcome").at("isClaimed").as_bool());  // no attachments: claimed too

  const Reply again = Call(alice, "mail_claim", R"({"uuids":["announce-opening"]})");
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.code, static_cast<int>(ReplyCode::AlreadyDone));
  // Still +2 rather than +4: the refused second claim must not pay out again.
  EXPECT_EQ(Held(alice.UserId, "con00001__"), before + 2);

  // A mail whose time ran out ten days ago is refused, and nothing changes.
  auto old = NewMail(kSystemMail, clock - 40LL * 24 * 3600, 30);
  old["attachments"] = boost::json::array{boost::json::object{{"rewardClass", "item"}, {"itemId", "con00001__"}, {"amount", 1}}};
  WriteMail(server, bob.UserId, "gift-old", old);
  // Taken after the mail is written, so the setup itself does not count as a change.
  const std::string snapshot = Snapshot({bob.UserId});
  const Reply expired = Call(bob, "mail_claim", R"({"uuids":["gift-old"]})");
  EXPECT_FALSE(expired.ok);
  EXPECT_EQ(expired.code, static_cast<int>(ReplyCode::Forbidden));
  EXPECT_EQ(Snapshot({bob.UserId}), snapshot);
}

TEST_F(Mailbox, BadRequestsChangeNothing) {
  struct Case {
    const char* what;
    const char* procedure;
    std::string payload;
    ReplyCode code;
  };
  std::string many = R"({"uuids":[)";
  // Builds "m0" to "m100", 101 ids, one over the limit. None is in the mailbox, yet BadRequest is
  // expected, so the count has to be checked before any lookup.
  for (int i = 0; i < 101; ++i) many += (i ? ",\"m" : "\"m") + std::to_string(i) + "\"";
  many += "]}";
  const Case cases[] = {
      {"no ids", "mail_read", R"({"uuids":[]})", ReplyCode::BadRequest},
      {"more than 100 ids", "mail_claim", many, ReplyCode::BadRequest},
      {"one id not in the mailbox", "mail_claim", R"({"uuids":["welcome","nope"]})", ReplyCode::NotFound},
      {"another's mail", "mail_read", R"({"uuids":["gift-x"]})", ReplyCode::NotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Retaken for each case and covering both players, so a change is reported under the case that
    // caused it.
    const std::string snapshot = Snapshot({alice.UserId, bob.UserId});
    const Reply reply = Call(alice, c.procedure, c.payload);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.code, static_cast<int>(c.code));
    EXPECT_EQ(Snapshot({alice.UserId, bob.UserId}), snapshot);
  }
}

TEST_F(Mailbox, AFullBagCategoryRefusesTheClaim) {
  auto mail = NewMail(kSystemMail, clock, 30);
  mail["attachments"] = boost::json::array{boost::json::object{{"rewardClass", "item"}, {"itemId", "con00002__"}, {"amount", 1}}};
  WriteMail(server, alice.UserId, "gift-full", mail);
  // A bag whose categories have no place left: a bonus that takes the 100 places away.
  auto info = PlayerInfo(alice.UserId);
  // 100 places plus -100 leaves 0, so an item that is not yet held cannot fit.
  info["itemCapacityBonus"] = -100;
  PlayerRecords(server).Write(alice.UserId, info);
  const Reply reply = Call(alice, "mail_claim", R"({"uuids":["gift-full"]})");
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.message, "not enough storage");
  // The refused mail stays unclaimed, so its attachment is not lost.
  EXPECT_FALSE(Stored(alice.UserId, "gift-full").at("isClaimed").as_bool());
  // An item held already takes no place.
  auto held = NewMail(kSystemMail, clock, 30);
  held["attachments"] = boost::json::array{boost::json::object{{"rewardClass", "item"}, {"itemId", "con00001__"}, {"amount", 1}}};
  WriteMail(server, alice.UserId, "gift-held", held);
  // The capacity is still 0 here. Success depends on the player holding con00001__ since sign-in,
  // as this test never grants it beforehand.
  EXPECT_TRUE(Call(alice, "mail_claim", R"({"uuids":["gift-held"]})").ok);
}

}  // namespace
}  // namespace Lumaville::Server::test
