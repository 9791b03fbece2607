// The world's side of the multiverse warp: the fee of the destination's feature taken once from
// the caller's wallet, a free warp where the feature costs name no fee, and every refusal (unknown,
// disabled or closed zone, a fee the wallet cannot pay, a payload without a zone) taking nothing.
#include <string>

#include <gtest/gtest.h>

#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

// Each test signs in one player, sends the warp through the procedure call and then reads the
// wallet again from the server. The reply and the stored balance are therefore checked separately,
// and a reply that reports a fee without taking it fails.
class MultiverseWarpTest : public WorldFixture {
 protected:
  MultiverseWarpTest() : alice(SignIn("alice-000001")) {}
  std::int64_t Coins() { return Wallet(alice.UserId).at("currency01").as_int64(); }
  // The id is spliced into the JSON text as it stands, without escaping, so pass plain zone ids
  // with no quote or backslash.
  Reply Warp(const std::string& zoneId) { return Call(alice, "multiverse_warp", R"({"ZoneId":")" + zoneId + R"("})"); }
  gs::Session alice;
};

TEST_F(MultiverseWarpTest, TheConfiguredFeeIsTakenOnEachWarp) {
  // The balance is read first, so the test checks differences rather than a fixed starting sum:
  // from 1000 coins the two warps leave 800 and then 600.
  const std::int64_t coins = Coins();
  const Reply paid = Warp("zone_sugarcandytown01");
  ASSERT_TRUE(paid.ok) << paid.message;
  EXPECT_EQ(Coins(), coins - 200);
  EXPECT_EQ(paid.data.at("rewardSet").at("updatedWallet").at("currency01").as_int64(), coins - 200);
  EXPECT_EQ(paid.data.at("rewardSet").at("walletChangeSet").at("currency01").as_int64(), -200);
  EXPECT_TRUE(paid.data.at("playerInfo").is_object());
  // A second warp to the same zone costs another 200: having paid once gives no lasting entry.
  ASSERT_TRUE(Warp("zone_sugarcandytown01").ok);
  EXPECT_EQ(Coins(), coins - 400);
}

TEST_F(MultiverseWarpTest, AnOpenZoneWithoutAFeeWarpsForFree) {
  const std::int64_t coins = Coins();
  const Reply free = Warp("zone_town01");
  ASSERT_TRUE(free.ok) << free.message;
  EXPECT_EQ(Coins(), coins);
  // A free warp answers an empty change set, not an entry of 0, while the updated wallet still
  // names the full balance.
  EXPECT_TRUE(free.data.at("rewardSet").at("walletChangeSet").as_object().empty());
  EXPECT_EQ(free.data.at("rewardSet").at("updatedWallet").at("currency01").as_int64(), coins);
}

struct RefusedWarp {
  const char* name;
  std::string payload;
  std::int64_t coins;  // the wallet's currency01 before the request
  ReplyCode code;
};

class MultiverseWarpRefusalTest : public MultiverseWarpTest, public ::testing::WithParamInterface<RefusedWarp> {};

TEST_P(MultiverseWarpRefusalTest, ARefusedWarpTakesNothing) {
  const RefusedWarp& c = GetParam();
  // The whole wallet is read and only currency01 replaced, so the other currencies keep their
  // amounts.
  boost::json::object wallet = Wallet(alice.UserId);
  wallet["currency01"] = c.coins;
  PlayerRecords(server).WriteWallet(alice.UserId, wallet);
  // Taken after the wallet is seeded; taken earlier, it would differ by the test's own write.
  const std::string before = Snapshot({alice.UserId});
  const Reply refused = Call(alice, "multiverse_warp", c.payload);
  EXPECT_FALSE(refused.ok) << c.name;
  EXPECT_EQ(refused.code, static_cast<int>(c.code)) << c.name << ": " << refused.message;
  EXPECT_EQ(Snapshot({alice.UserId}), before) << c.name;
}

// FeeNotPaid holds 199, one coin short of the 200 fee. The other cases hold 1000, so a lack of
// coins cannot be what refuses them. NotAnObject is valid JSON but a bare string, which must be
// refused like a missing ZoneId. The lambda turns each name into part of the test's name, so names
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MultiverseWarpRefusalTest,
    ::testing::Values(RefusedWarp{"Unknown", R"({"ZoneId":"zone_nowhere"})", 1000, ReplyCode::Forbidden},
                      RefusedWarp{"Disabled", R"({"ZoneId":"zone_sugarcandytown02"})", 1000, ReplyCode::Forbidden},
                      RefusedWarp{"OutsideItsOpeningTime", R"({"ZoneId":"zone_town_event"})", 1000,
                                  ReplyCode::Forbidden},
                      RefusedWarp{"FeeNotPaid", R"({"ZoneId":"zone_sugarcandytown01"})", 199, ReplyCode::NotEnough},
                      RefusedWarp{"NoZone", R"({})", 1000, ReplyCode::BadRequest},
                      RefusedWarp{"NotAnObject", R"("zone_town01")", 1000, ReplyCode::BadRequest}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Lumaville::Server::test
