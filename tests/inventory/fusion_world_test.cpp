// Fusion against the world: six costumes give one prize of the pool of the hour, paid in the
// pool's own currency; a full bag sends the prize to the mailbox; every refusal (five ids, a
// non-costume, a costume below the least tier, one not held, a locked one, a worn one's last unit,
// too little of the pool's currency, no pool at the hour) leaves the records as they were.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "server/player_records.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

class FusionWorld : public OnePlayerWorld {
 protected:
  std::int64_t Owned(const std::string& itemId) {
    const json::object info = PlayerInfo(alice.UserId);
    const json::value* item = info.at("items").as_object().if_contains(itemId);
    return item ? IntMember(item->as_object(), "amount") : 0;
  }
  std::int64_t Currency(const std::string& currency) { return IntMember(Wallet(alice.UserId), currency); }
  static std::string Fuse(const std::vector<std::string>& ids) {
    json::array list;
    for (const std::string& id : ids) list.emplace_back(id);
    return json::serialize(json::object{{"ItemIds", list}});
  }
  // Three round glasses and three fishing rods (tier 1), the least tier being 1.
  const std::vector<std::string> six{"cgs00001__", "cgs00001__", "cgs00001__", "ctr00001__", "ctr00001__", "ctr00001__"};
};

TEST_F(FusionWorld, SixCostumesGiveAPrizeOfThePoolOfTheHourPaidInItsCurrency) {
  Hold("cgs00001__", 4);
  Hold("ctr00001__", 3);
  Fund("currency02", 50);
  const std::int64_t mint = Currency("currency01");
  // Noon at +07:00 folded by 5 is 2: the Diamond pool, 30 moon, tier-4 prizes.
  const Reply fused = Call(alice, "fusion", Fuse(six));
  ASSERT_TRUE(fused.ok) << fused.message;
  EXPECT_EQ(Owned("cgs00001__"), 1);
  EXPECT_EQ(Owned("ctr00001__"), 0);
  EXPECT_EQ(Currency("currency02"), 20);
  EXPECT_EQ(Currency("currency01"), mint) << "the pool's own currency, not mint";
  const json::object& reward = fused.data.at("reward").as_object();
  const std::string prize(reward.at("itemId").as_string());
  EXPECT_TRUE(prize == "cfg00001__" || prize == "cwg00002__") << prize;
  EXPECT_EQ(reward.at("amount").as_int64(), 1);
  EXPECT_EQ(Owned(prize), 1);
  const json::object& rewardSet = fused.data.at("rewardSet").as_object();
  EXPECT_FALSE(rewardSet.at("isSendToMail").as_bool());
  EXPECT_EQ(rewardSet.at("items").at(prize).at("amount").as_int64(), 1);
  EXPECT_EQ(rewardSet.at("walletChangeSet").at("currency02").as_int64(), -30);

  // One o'clock: 13 folded by 5 is 3, the Club pool at 300 mint.
  clock = kNoon + 3600;
  Hold("cgs00001__", 3);
  Hold("ctr00001__", 3);
  const Reply club = Call(alice, "fusion", Fuse(six));
  ASSERT_TRUE(club.ok) << club.message;
  EXPECT_EQ(Currency("currency01"), mint - 300);
}

TEST_F(FusionWorld, AFullBagSendsThePrizeToTheMailbox) {
  Hold("cgs00001__", 3);
  Hold("ctr00001__", 3);
  Fund("currency02", 30);
  Change([](json::object& info) { info["itemCapacityBonus"] = -200; });
  const std::size_t mails = MailKeys(alice.UserId).size();
  const Reply fused = Call(alice, "fusion", Fuse(six));
  ASSERT_TRUE(fused.ok) << fused.message;
  EXPECT_TRUE(fused.data.at("rewardSet").at("isSendToMail").as_bool());
  const std::string prize(fused.data.at("reward").at("itemId").as_string());
  EXPECT_EQ(Owned(prize), 0);
  EXPECT_EQ(MailKeys(alice.UserId).size(), mails + 1);
  EXPECT_EQ(Owned("cgs00001__"), 0) << "the costumes are given up all the same";
}

TEST_F(FusionWorld, ARefusalLeavesTheRecordsAsTheyWere) {
  const auto with = [this](std::size_t at, const std::string& id) {
    std::vector<std::string> ids = six;
    ids[at] = id;
    return Fuse(ids);
  };
  struct Case {
    const char* why;
    std::function<void()> arrange;
    std::string payload;
    ReplyCode code;
  };
  const Case cases[] = {
      {"five costumes", [] {}, Fuse({"cgs00001__", "cgs00001__", "cgs00001__", "ctr00001__", "ctr00001__"}),
       ReplyCode::BadRequest},
      {"a material", [this] { Hold("mat00376__", 6); }, with(0, "mat00376__"), ReplyCode::Forbidden},
      {"a costume below the least tier", [this] { Hold("csh00001__", 1); }, with(0, "csh00001__"), ReplyCode::Forbidden},
      {"a costume not held so often", [this] { Hold("ctr00001__", 2); }, Fuse(six), ReplyCode::NotEnough},
      {"a locked costume", [this] { Hold("ctr00001__", 3, json::object{{"isLocked", true}}); }, Fuse(six),
       ReplyCode::Forbidden},
      {"the worn costume's last unit",
       [this] {
         Hold("cgs00001__", 3);
         Change([](json::object& info) { ObjectMember(ObjectMember(info, "avatar"), "costumes")["glasses"] = "cgs00001__"; });
       },
       Fuse(six), ReplyCode::Forbidden},
      {"too little of the pool's currency", [this] { Fund("currency02", 29); }, Fuse(six), ReplyCode::NotEnough},
      {"no pool at the hour",
       [this] {
         json::object prototypes = SystemObject(server, "Static", "FusionPrototypes");
         for (json::value& pool : prototypes.at("pools").as_array()) pool.as_object()["hourMod"] = 9;
         WriteSystemObject(server, "Static", "FusionPrototypes", prototypes);
       },
       Fuse(six), ReplyCode::NotFound},
  };
  for (const Case& c : cases) {
    Hold("cgs00001__", 4);
    Hold("ctr00001__", 3);
    Fund("currency02", 100);
    Change([](json::object& info) { ObjectMember(ObjectMember(info, "avatar"), "costumes").erase("glasses"); });
    c.arrange();
    const std::string before = json::serialize(PlayerInfo(alice.UserId)) + json::serialize(Wallet(alice.UserId));
    const Reply refused = Call(alice, "fusion", c.payload);
    EXPECT_FALSE(refused.ok) << c.why;
    EXPECT_EQ(refused.code, static_cast<std::int64_t>(c.code)) << c.why << ": " << refused.message;
    EXPECT_EQ(json::serialize(PlayerInfo(alice.UserId)) + json::serialize(Wallet(alice.UserId)), before) << c.why;
  }
}

}  // namespace
}  // namespace Lumaville::Server::test
