// The world's "purchase": a shop of the master data sells each line's item for its buy price,
// taken from the wallet, and the items go into the bag; an unknown shop, an item the shop does
// not sell or has no record, an empty order and too little money are refused with nothing changed.
// The one pricing rule: lines on sale for the caller now, amounts 1 to 99, the caller's shop
// discount, the bag's room; a repeated request id is answered from the first answer.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

  // A shop of the master data for the test: "shop_test_01" of kind Default with these lines.
  void AddShop(const std::string& shopId, json::array lines, json::object extra = {}) {
    json::object shops = SystemObject(server, "Static", "Shops");
    json::object shop{{"name", "Test"}, {"npcId", "npc00001"}, {"items", std::move(lines)}};
    for (const auto& [key, value] : extra) shop[key] = value;
    shops[shopId] = std::move(shop);
    gs::StorageObjectWrite write;
    write.Collection = "Static";
    write.Key = "Shops";
    write.Value = json::serialize(shops);
    write.PermissionRead = gs::kStoragePublicRead;
    write.PermissionWrite = gs::kStorageNoWrite;
    server.AdminWriteStorage("", {write});
  }
  static json::object AllDays(bool on = true) {
    json::object day;
    for (const char* name : {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"}) day[name] = on;
    return day;
  }
  static json::object ShopLine(const std::string& itemId, json::object extra = {}) {
    json::object line{{"itemId", itemId}, {"conditionItemId", ""}, {"conditionQuestKey", ""}, {"day", AllDays()}};
    for (const auto& [key, value] : extra) line[key] = value;
    return line;
  }
  void EditInfo(const std::function<void(json::object&)>& edit) {
    json::object info = PlayerInfo(alice.UserId);
    edit(info);
    PlayerRecords(server).Write(alice.UserId, info);
  }
  void GiveSkill(const std::string& skillId) {
    EditInfo([&](json::object& info) {
      ObjectMember(ObjectMember(info, "activities"), "activeSkills")[skillId] =
          json::object{{"skillId", skillId}, {"effectStartAt", IsoTime(clock - 60)}, {"effectEndAt", IsoTime(clock + 3600)}};
    });
  }
  std::int64_t Mint() { return IntMember(Wallet(alice.UserId), "currency01"); }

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

TEST_F(ShopProcedures, OnlyLinesOnSaleForTheCallerNowAreSold) {
  SetMint(100000);
  // kNoon is a Sunday at +07:00.
  json::object sundayOff = AllDays();
  sundayOff["sunday"] = false;
  AddShop("shop_test_01",
          json::array{
              ShopLine("cgs00001__"),
              ShopLine("clw00001__", {{"day", sundayOff}}),
              ShopLine("cse00001__", {{"startAt", IsoTime(kNoon + 3600)}, {"endAt", IsoTime(kNoon + 7200)}}),
              ShopLine("ctr00001__", {{"conditionQuestKey", "qss9999_reward"}}),
              ShopLine("cbg00001__", {{"conditionItemId", "con00002__"}}),
              ShopLine("cht20002_ff6699_"),  // a female costume
              ShopLine("csh00001__", {{"startAt", IsoTime(kNoon - 3600)}, {"endAt", IsoTime(kNoon)}}),
          });
  EditInfo([](json::object& info) { ObjectMember(ObjectMember(info, "avatar"), "info")["gender"] = "male"; });
  struct Case {
    const char* name;
    const char* itemId;
    bool sold;
  };
  const Case cases[] = {
      {"always on sale", "cgs00001__", true},
      {"not on sale on Sunday", "clw00001__", false},
      {"its sale starts in an hour", "cse00001__", false},
      {"a quest key the caller lacks", "ctr00001__", false},
      {"a condition item the caller lacks", "cbg00001__", false},
      {"another gender's costume", "cht20002_ff6699_", false},
      {"its sale ends this second", "csh00001__", true},
  };
  for (const Case& c : cases) {
    const Reply reply = Call(alice, "purchase", Order("shop_test_01", json::array{Line(c.itemId, 1)}));
    EXPECT_EQ(reply.ok, c.sold) << c.name << ": " << reply.message;
    if (!c.sold) {
      EXPECT_EQ(reply.code, static_cast<int>(ReplyCode::NotFound)) << c.name;
    }
  }
  // With the key, the item and a game master's flag the lines are on sale.
  EditInfo([](json::object& info) {
    ObjectMember(ObjectMember(info, "quest"), "questKeys")["qss9999_reward"] = IsoTime(kNoon - 60);
    ObjectMember(ObjectMember(info, "items"), "con00002__")["amount"] = 1;
    info["isGameMaster"] = true;
  });
  for (const char* itemId : {"ctr00001__", "cbg00001__", "cht20002_ff6699_"}) {
    EXPECT_TRUE(Call(alice, "purchase", Order("shop_test_01", json::array{Line(itemId, 1)})).ok) << itemId;
  }
  // A shop whose dates have passed sells nothing.
  AddShop("shop_test_02", json::array{ShopLine("cgs00001__")},
          {{"startAt", IsoTime(kNoon - 7200)}, {"endAt", IsoTime(kNoon - 3600)}});
  EXPECT_EQ(Call(alice, "purchase", Order("shop_test_02", json::array{Line("cgs00001__", 1)})).code,
            static_cast<int>(ReplyCode::NotFound));
}

TEST_F(ShopProcedures, AmountsAreOneToNinetyNineAndOtherKindsOfShopBuyElsewhere) {
  SetMint(1'000'000);
  const std::string before = Snapshot({alice.UserId});
  struct Case {
    const char* name;
    std::string payload;
    ReplyCode code;
  };
  const Case cases[] = {
      {"100 of one line", Order("shop_cos_00", json::array{Line("clw00001__", 100)}), ReplyCode::BadRequest},
      {"99 and 1 of one item", Order("shop_cos_00", json::array{Line("clw00001__", 99), Line("clw00001__", 1)}),
       ReplyCode::BadRequest},
      {"a negative amount", Order("shop_cos_00", json::array{Line("clw00001__", -5)}), ReplyCode::BadRequest},
      {"a huge amount", Order("shop_cos_00", json::array{Line("clw00001__", INT64_MAX)}), ReplyCode::BadRequest},
      {"an exchange shop", Order("exchange_00001", json::array{Line("clw00001__", 1)}), ReplyCode::BadRequest},
      {"the auction", Order("shop_auction_00001", json::array{Line("clw00001__", 1)}), ReplyCode::BadRequest},
      {"an appearance shop", Order("shop_app_00001", json::array{Line("clw00001__", 1)}), ReplyCode::BadRequest},
  };
  for (const Case& c : cases) {
    const Reply reply = Call(alice, "purchase", c.payload);
    EXPECT_FALSE(reply.ok) << c.name;
    EXPECT_EQ(reply.code, static_cast<int>(c.code)) << c.name << ": " << reply.message;
  }
  EXPECT_EQ(Snapshot({alice.UserId}), before);
  ASSERT_TRUE(Call(alice, "purchase", Order("shop_cos_00", json::array{Line("clw00001__", 99)})).ok);
  EXPECT_EQ(Mint(), 1'000'000 - 99 * 150);
  // The room editor's shop is of kind Default by its id, and sells by "purchase" too.
  EXPECT_TRUE(Call(alice, "purchase", Order("shop_fur_00", json::array{Line("fit00001__", 1)})).ok);
}

TEST_F(ShopProcedures, TheCallersActiveDiscountLowersMintPricesByShopKind) {
  SetMint(10000, 100);
  AddShop("shop_general_test", json::array{ShopLine("clw00001__"), ShopLine("cwg00001__")});
  struct Case {
    const char* name;
    std::vector<std::string> skills;
    std::string shopId;
    const char* itemId;
    std::int64_t mint;  // taken
    std::int64_t moon;
  };
  const Case cases[] = {
      {"no skill", {}, "shop_cos_00", "clw00001__", 150, 0},
      // 10 % of 150 = 15.
      {"the costume discount in the costume shop", {"skl_costume_discount"}, "shop_cos_00", "clw00001__", 135, 0},
      {"the costume discount in a general shop", {"skl_costume_discount"}, "shop_general_test", "clw00001__", 150, 0},
      // 5 % of 150 = 7.5, cut to 7.
      {"the general discount in a general shop", {"skl_shop_discount"}, "shop_general_test", "clw00001__", 143, 0},
      // The costume kind takes the discounts of every shop too: 15 % of 150 = 22.5, cut to 22.
      {"both in the costume shop", {"skl_costume_discount", "skl_shop_discount"}, "shop_cos_00", "clw00001__", 128, 0},
      {"moon prices are not discounted", {"skl_costume_discount"}, "shop_cos_00", "cwg00001__", 0, 40},
  };
  for (const Case& c : cases) {
    EditInfo([](json::object& info) { ObjectMember(info, "activities").erase("activeSkills"); });
    for (const std::string& skill : c.skills) GiveSkill(skill);
    SetMint(10000, 100);
    const Reply reply = Call(alice, "purchase", Order(c.shopId, json::array{Line(c.itemId, 1)}));
    ASSERT_TRUE(reply.ok) << c.name << ": " << reply.message;
    EXPECT_EQ(10000 - Mint(), c.mint) << c.name;
    EXPECT_EQ(100 - IntMember(Wallet(alice.UserId), "currency02"), c.moon) << c.name;
  }
  // A skill that ended gives nothing.
  EditInfo([this](json::object& info) {
    ObjectMember(ObjectMember(info, "activities"), "activeSkills")["skl_costume_discount"] = json::object{
        {"skillId", "skl_costume_discount"}, {"effectStartAt", IsoTime(clock - 7200)}, {"effectEndAt", IsoTime(clock - 60)}};
  });
  SetMint(10000, 100);
  ASSERT_TRUE(Call(alice, "purchase", Order("shop_cos_00", json::array{Line("clw00001__", 2)})).ok);
  EXPECT_EQ(10000 - Mint(), 300);
}

TEST_F(ShopProcedures, AFullBagRefusesANewItemButNotMoreOfAnOwnedOne) {
  SetMint(100000);
  ASSERT_TRUE(Call(alice, "purchase", Order("shop_cos_00", json::array{Line("clw00001__", 1)})).ok);
  // The bag's room for avatar items is 1 (100 less 99), taken by the jeans.
  EditInfo([](json::object& info) {
    json::object& items = ObjectMember(info, "items");
    const json::value jeans = items.at("clw00001__");
    items.clear();
    items["clw00001__"] = jeans;
    items["con00001__"] = json::object{{"amount", 3}};  // a consumable, in a bag of its own
    info["itemCapacityBonus"] = -99;
  });
  const std::string before = Snapshot({alice.UserId});
  const Reply full = Call(alice, "purchase", Order("shop_cos_00", json::array{Line("cse00001__", 1)}));
  EXPECT_EQ(full.code, static_cast<int>(ReplyCode::NotEnough)) << full.message;
  EXPECT_EQ(Snapshot({alice.UserId}), before);
  EXPECT_TRUE(Call(alice, "purchase", Order("shop_cos_00", json::array{Line("clw00001__", 1)})).ok);
  // One more place makes room.
  EditInfo([](json::object& info) { info["itemCapacityBonus"] = -98; });
  EXPECT_TRUE(Call(alice, "purchase", Order("shop_cos_00", json::array{Line("cse00001__", 1)})).ok);
}

TEST_F(ShopProcedures, ARepeatedRequestIdGetsTheFirstAnswerAndIsChargedOnce) {
  SetMint(1000);
  const std::string order = Order("shop_cos_00", json::array{Line("clw00001__", 2)});
  const std::string first = server.CallRpc(alice, "purchase", order, "req-1").Payload;
  ASSERT_TRUE(ReadReply(first).ok);
  EXPECT_EQ(Mint(), 700);
  // The same id again (a retry after a lost answer): the same answer, nothing bought again.
  EXPECT_EQ(server.CallRpc(alice, "purchase", order, "req-1").Payload, first);
  EXPECT_EQ(Mint(), 700);
  EXPECT_EQ(Held("clw00001__"), 2);
  // A new id is a new purchase; after it the first id is forgotten.
  ASSERT_TRUE(ReadReply(server.CallRpc(alice, "purchase", order, "req-2").Payload).ok);
  EXPECT_EQ(Mint(), 400);
  // Another player's id of the same text is that player's own.
  gs::Session bob = SignIn("bob-00000001");
  json::object bobWallet = Wallet(bob.UserId);
  bobWallet["currency01"] = 1000;
  PlayerRecords(server).WriteWallet(bob.UserId, bobWallet);
  ASSERT_TRUE(ReadReply(server.CallRpc(bob, "purchase", order, "req-2").Payload).ok);
  EXPECT_EQ(IntMember(Wallet(bob.UserId), "currency01"), 700);
  // A refusal keeps nothing: once the wallet pays, the same id buys.
  SetMint(100);
  EXPECT_FALSE(ReadReply(server.CallRpc(alice, "purchase", order, "req-3").Payload).ok);
  SetMint(1000);
  EXPECT_TRUE(ReadReply(server.CallRpc(alice, "purchase", order, "req-3").Payload).ok);
  EXPECT_EQ(Mint(), 700);
  // Without an id every call acts.
  ASSERT_TRUE(Call(alice, "purchase", order).ok);
  ASSERT_TRUE(Call(alice, "purchase", order).ok);
  EXPECT_EQ(Mint(), 100);
  // A request id over the world's limit is refused.
  EXPECT_EQ(ReadReply(server.CallRpc(alice, "purchase", order, std::string(200, 'x')).Payload).code,
            static_cast<int>(ReplyCode::BadRequest));
}

}  // namespace
}  // namespace Lumaville::Server::test
