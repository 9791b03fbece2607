// Two worlds on one PostgreSQL database, as two world processes share it (each world on a server
// of its own): a purchase one answered is not made again by the other, neither for the same
// request id (a once-only procedure stays once-only) nor from the wallet the other read before it
// (an account is written only over the wallet it read); the buyer pays once and holds one pair.
#include <string>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "server/player_records.hpp"
#include "tests/server/stored_world.hpp"
#include "tests/server/world_fixture.hpp"
#include "tests/support/postgres_server.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

constexpr std::int64_t kMint = 1000;
constexpr std::int64_t kJeansPrice = 150;  // "clw00001__" of "shop_cos_00", in mint (currency01)
const std::string kOrder = R"({"shopId":"shop_cos_00","items":[{"itemId":"clw00001__","amount":1}]})";

std::int64_t JeansHeld(gs::LocalServer& server, const std::string& userId) {
  const json::object info = PlayerRecords(server).Read(userId);
  const json::value* jeans = info.at("items").as_object().if_contains("clw00001__");
  return jeans ? IntMember(jeans->as_object(), "amount") : 0;
}

TEST(WorldSharedStore, APurchaseIsMadeOnceWhicheverWorldAnswersIt) {
  std::string whyNot;
  lv::test::PostgresServer* postgres = lv::test::PostgresServer::Shared(whyNot);
  if (!postgres) GTEST_SKIP() << whyNot;
  struct Case {
    const char* name;
    const char* secondRequestId;  // the other world's request
    bool racing;                  // made in a transaction the other world opened before the first purchase
  };
  const Case cases[] = {
      {"the same request id again on the other world", "req-1", false},
      {"another request on the other world, from the wallet it read before the first", "req-2", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StoredWorldStore store{{}, postgres->NewDatabase()};
    StoredWorld first(store);
    const gs::Session buyer = first.server.AuthenticateCustom("shared-buyer", std::nullopt, true, {});
    json::object wallet = PlayerRecords(first.server).Wallet(buyer.UserId);
    wallet["currency01"] = kMint;
    PlayerRecords(first.server).WriteWallet(buyer.UserId, wallet);
    // The other world reads the world as it is now.
    StoredWorld second(store);
    const gs::Session again = second.server.AuthenticateCustom("shared-buyer", std::nullopt, false, {});

    if (c.racing) {
      // Its transaction began before the first purchase: its wallet is the one from before.
      gs::LocalServer::Transaction open(second.server);
      ASSERT_TRUE(ReadReply(first.server.CallRpc(buyer, "purchase", kOrder, "req-1").Payload).ok);
      second.server.CallRpc(again, "purchase", kOrder, c.secondRequestId);
      EXPECT_THROW(open.Commit(), gs::ApiResponseException)
          << "the other world bought from what it read before the first purchase";
    } else {
      ASSERT_TRUE(ReadReply(first.server.CallRpc(buyer, "purchase", kOrder, "req-1").Payload).ok);
      // The other world reads the first one's answer to the request id and gives it again.
      EXPECT_TRUE(ReadReply(second.server.CallRpc(again, "purchase", kOrder, c.secondRequestId).Payload).ok);
    }

    StoredWorld reader(store);
    EXPECT_EQ(IntMember(PlayerRecords(reader.server).Wallet(buyer.UserId), "currency01"), kMint - kJeansPrice);
    EXPECT_EQ(JeansHeld(reader.server, buyer.UserId), 1);
    // The first world's answer stands for its request id.
    EXPECT_TRUE(ReadReply(first.server.CallRpc(buyer, "purchase", kOrder, "req-1").Payload).ok);
    EXPECT_EQ(JeansHeld(first.server, buyer.UserId), 1);
  }
}

}  // namespace
}  // namespace Lumaville::Server::test
