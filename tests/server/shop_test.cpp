// The world's "purchase": a shop of the master data sells each line's item for its buy price,
// taken from the wallet, and the items go into the bag; an unknown shop, an item the shop does
// not sell or has no record, an empty order and too little money are refused with nothing changed.
#include <string>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

class ShopProcedures : public WorldFixture {
 protected:
  ShopProcedures() : alice(SignIn("alice-000001")) {}

  void SetMint(std::int64_t mint, std::int64_t moon = 0) {
    json::object wallet = Wallet(alice.UserId);
    wallet["currency01"] = mint;
    wallet["currency02"] = moon;
    PlayerRecords(server).WriteWallet(alice.UserId, wallet);
  }
  std::int64_t Held(const std::string& itemId) {
    const json::object info = PlayerInfo(alice.UserId);
    const json::value* items = info.if_contains("items");
    const json::value* item = items ? items->as_object().if_contains(itemId) : nullptr;
    return item ? IntMember(item->as_object(), "amount") : 0;
  }
  static std::string Order(const std::string& shopId, const json::array& lines) {
    return json::serialize(json::object{{"shopId", shopId}, {"items", lines}});
  }
  static json::object Line(const std::string& itemId, std::int64_t amount) {
    return json::object{{"itemId", itemId}, {"amount", amount}};
  }

  gs::Session alice;
};

TEST_F(ShopProcedures, TheCostumeShopSellsForTheBuyPricesAndTheItemsGoIntoTheBag) {
  SetMint(1000, 50);
  // Round glasses 200 mint, jeans 150 mint each, feather wings 40 moon.
  const Reply reply =
      Call(alice, "purchase", Order("shop_cos_00", json::array{Line("cgs00001__", 1), Line("clw00001__", 2), Line("cwg00001__", 1)}));
  ASSERT_TRUE(reply.ok) << reply.message;
  EXPECT_EQ(IntMember(Wallet(alice.UserId), "currency01"), 1000 - 200 - 300);
  EXPECT_EQ(IntMember(Wallet(alice.UserId), "currency02"), 10);
  EXPECT_EQ(Held("cgs00001__"), 1);
  EXPECT_EQ(Held("clw00001__"), 2);
  const json::object& rewardSet = reply.data.at("rewardSet").as_object();
  EXPECT_EQ(IntMember(rewardSet.at("walletChangeSet").as_object(), "currency01"), -500);
  EXPECT_EQ(IntMember(rewardSet.at("updatedWallet").as_object(), "currency02"), 10);
  EXPECT_EQ(IntMember(rewardSet.at("finalItems").at("clw00001__").as_object(), "amount"), 2);
  EXPECT_EQ(IntMember(reply.data.at("playerInfo").at("items").at("cgs00001__").as_object(), "amount"), 1);
  // A second purchase adds to what is owned.
  ASSERT_TRUE(Call(alice, "purchase", Order("shop_cos_00", json::array{Line("clw00001__", 1)})).ok);
  EXPECT_EQ(Held("clw00001__"), 3);
}

TEST_F(ShopProcedures, RefusalsChangeNothing) {
  SetMint(300);
  struct Case {
    const char* name;
    std::string payload;
    ReplyCode code;
  };
  const Case cases[] = {
      {"an unknown shop", Order("shop_cos_99", json::array{Line("cgs00001__", 1)}), ReplyCode::NotFound},
      {"an item the shop does not sell", Order("shop_cos_00", json::array{Line("ctr00001__", 1)}), ReplyCode::NotFound},
      {"too little money", Order("shop_cos_00", json::array{Line("cgs00001__", 1), Line("clw00001__", 1)}),
       ReplyCode::NotEnough},
      {"no amount", Order("shop_cos_00", json::array{Line("cgs00001__", 0)}), ReplyCode::BadRequest},
      {"no line", Order("shop_cos_00", json::array{}), ReplyCode::BadRequest},
  };
  const std::string before = Snapshot({alice.UserId});
  for (const Case& c : cases) {
    const Reply reply = Call(alice, "purchase", c.payload);
    EXPECT_FALSE(reply.ok) << c.name;
    EXPECT_EQ(reply.code, static_cast<int>(c.code)) << c.name;
  }
  EXPECT_EQ(Snapshot({alice.UserId}), before);
}

}  // namespace
}  // namespace Lumaville::Server::test
