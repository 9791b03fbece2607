// The reward container names its claim requests by number below the network layer: each must be
// the eNetworkApi member of that name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/reward_data_container.hpp"
#include "net/network_api.hpp"

namespace Lumaville::test {
namespace {

TEST(RewardClaimRequestTest, EachFeatureGivesTheRequestOfItsName) {
  struct Case {
    const char* feature;
    eNetworkApi rpc;
  };
  const std::vector<Case> cases = {
      {"daily", eNetworkApi::RpcDailyLogin},     {"weekly", eNetworkApi::RpcWeeklyLogin},
      {"monthly", eNetworkApi::RpcMonthlyLogin}, {"online", eNetworkApi::RpcOnlineLogin},
      {"vip", eNetworkApi::RpcVipLogin},         {"event_1year", eNetworkApi::RpcEvent1YearLogin},
  };
  for (const auto& c : cases) {
    RewardDataContainer::RewardStorage storage;
    RewardDataContainer::RewardSheet sheet;
    sheet.id = "rwe00013";
    sheet.RpcFeature = c.feature;
    storage.rewards.Set("rwe00013", sheet);
    RewardDataContainer rewards;
    ASSERT_TRUE(rewards.ReadStorageData(storage));
    EXPECT_EQ(rewards.GetClaimingRewardRpc(SectionEventType::sectionevent00032), c.rpc) << c.feature;
  }
}

}  // namespace
}  // namespace Lumaville::test
