// The world's redemption of store products bought through the in-app store ("iap_purchase"): a
// receipt signed with the world's key for that product, that transaction and the caller gives the
// package's rewards, its limit counter and the VIP points of its moon once; every other receipt,
// and the same transaction again (by any account), is refused and changes nothing.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "server/reply.hpp"
#include "services/iap/iap_receipt.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;
namespace iap = lv::services::iap;

// Signs receipts with iap::SignReceipt, sends them as purchases and reads the moon, the activity
// points and the package counter back from the records. The product and transaction ids travel
// twice, in the payload and inside the signed receipt, and the receipt also names the account, so
// a test can make any one of them disagree. Two accounts are signed in so that a receipt or a
// transaction of one can be tried by the other.
class StoreProducts : public WorldFixture {
 protected:
  StoreProducts() : alice(SignIn("alice-000001")), bob(SignIn("bob-0000001")) {}

  static std::string Payload(const std::string& productId, const std::string& transactionId, const std::string& receipt) {
    return json::serialize(json::object{{"productId", productId}, {"transactionId", transactionId}, {"receipt", receipt}});
  }
  static std::string Receipt(const std::string& productId, const std::string& transactionId, const std::string& accountId,
                             std::string_view key = iap::kDefaultReceiptKey) {
    // The signed fields run transaction, product, account, time, while this helper takes the
    // product first. The first three are strings, so swapping them would still compile and give a
    // receipt for the wrong purchase.
    return iap::SignReceipt(key, {transactionId, productId, accountId, kNoon});
  }
  Reply Redeem(const gs::Session& session, const std::string& productId, const std::string& transactionId,
               const std::string& receipt) {
    return Call(session, "iap_purchase", Payload(productId, transactionId, receipt));
  }
  std::int64_t Moon(const gs::Session& session) { return IntMember(Wallet(session.UserId), "currency02"); }
  // A record without an activities object reads as 0, so the points can be taken before the first
  // purchase.
  std::int64_t Activity(const gs::Session& session, const char* key) {
    const json::object info = PlayerInfo(session.UserId);
    const json::value* activities = info.if_contains("activities");
    return activities && activities->is_object() ? IntMember(activities->as_object(), key) : 0;
  }
  std::int64_t Counted(const gs::Session& session, const std::string& key) {
    const json::object info = PlayerInfo(session.UserId);
    const json::value* counts = info.if_contains("rewardCount");
    const json::value* limits = counts ? counts->as_object().if_contains("packageLimits") : nullptr;
    return limits ? IntMember(limits->as_object(), key) : 0;
  }

  gs::Session alice;
  gs::Session bob;
};

TEST_F(StoreProducts, AReceiptForTheCallerGivesThePackageAndVipPointsOnce) {
  // The starting values are read and not assumed, so the checks below measure only what this
  // purchase added.
  const std::int64_t moon = Moon(alice);
  const std::int64_t vip = Activity(alice, "vipPoint");
  const std::int64_t activity = Activity(alice, "vipActivityPoint");
  const Reply reply = Redeem(alice, "refill001_02", "t-1", Receipt("refill001_02", "t-1", alice.UserId));
  ASSERT_TRUE(reply.ok) << reply.message;
  EXPECT_EQ(Moon(alice), moon + 300);
  // The package gives 300 moon, and both point counters rise by the same 300, one point for each
  // moon.
  EXPECT_EQ(Activity(alice, "vipPoint"), vip + 300);
  EXPECT_EQ(Activity(alice, "vipActivityPoint"), activity + 300);
  EXPECT_EQ(Counted(alice, "refill001_02"), 1);
  EXPECT_TRUE(reply.data.at("rewardSet").is_object());
  EXPECT_TRUE(reply.data.at("playerInfo").is_object());

  // The same transaction again, from its buyer or another account, is refused and changes nothing.
  const std::string after = Snapshot({alice.UserId, bob.UserId});
  const Reply again = Redeem(alice, "refill001_02", "t-1", Receipt("refill001_02", "t-1", alice.UserId));
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.code, static_cast<int>(ReplyCode::AlreadyDone));
  // Bob's receipt is properly signed for his own account, so the transaction id already redeemed
  // by alice is what refuses it.
  EXPECT_FALSE(Redeem(bob, "refill001_02", "t-1", Receipt("refill001_02", "t-1", bob.UserId)).ok);
  EXPECT_EQ(Snapshot({alice.UserId, bob.UserId}), after);
}

TEST_F(StoreProducts, ReceiptsThatDoNotVerifyForThisPurchaseAreRefused) {
  const std::string good = Receipt("refill001_01", "t-2", alice.UserId);
  std::string tampered = good;
  // An 'A' becomes 'B' and any other character becomes 'A', so the text is certain to differ from
  // the good receipt.
  tampered[tampered.size() / 3] = tampered[tampered.size() / 3] == 'A' ? 'B' : 'A';
  struct Case {
    const char* what;
    std::string productId;
    std::string transactionId;
    std::string receipt;
    ReplyCode code;
  };
  // Each Forbidden row breaks one thing about the receipt. The last row is signed correctly for
  // its product, so it gets as far as the store's list and answers NotFound.
  const std::vector<Case> cases = {
      {"signed with another key", "refill001_01", "t-2", Receipt("refill001_01", "t-2", alice.UserId, "other-key"), ReplyCode::Forbidden},
      {"tampered", "refill001_01", "t-2", tampered, ReplyCode::Forbidden},
      {"for another product", "refill001_04", "t-2", good, ReplyCode::Forbidden},
      {"for another transaction", "refill001_01", "t-3", good, ReplyCode::Forbidden},
      {"for another account", "refill001_01", "t-2", Receipt("refill001_01", "t-2", bob.UserId), ReplyCode::Forbidden},
      {"no receipt text", "refill001_01", "t-2", "not-a-receipt", ReplyCode::Forbidden},
      {"a product the store does not list", "nothing", "t-4", Receipt("nothing", "t-4", alice.UserId), ReplyCode::NotFound},
  };
  const std::string before = Snapshot({alice.UserId});
  for (const Case& c : cases) {
    const Reply reply = Redeem(alice, c.productId, c.transactionId, c.receipt);
    EXPECT_FALSE(reply.ok) << c.what;
    EXPECT_EQ(reply.code, static_cast<int>(c.code)) << c.what << ": " << reply.message;
  }
  EXPECT_EQ(Snapshot({alice.UserId}), before);
  // The refusals left the transaction free: its own receipt still redeems it.
  EXPECT_TRUE(Redeem(alice, "refill001_01", "t-2", good).ok);
}

TEST_F(StoreProducts, TheWorldsConfiguredKeyIsTheOneItChecks) {
  world->SetIapReceiptKey("operator-key");
  // Once another key is set, a receipt signed with the default key no longer verifies. The same
  // transaction then passes with the configured key, so the refusal did not use it up.
  EXPECT_FALSE(Redeem(alice, "refill001_01", "t-5", Receipt("refill001_01", "t-5", alice.UserId)).ok);
  EXPECT_TRUE(Redeem(alice, "refill001_01", "t-5", Receipt("refill001_01", "t-5", alice.UserId, "operator-key")).ok);
}

}  // namespace
}  // namespace Lumaville::Server::test
