// VipDataContainer: the tier a VIP point total reaches (the two stop rules), HasVip, the first
// claimable tier reward, and documents without tiers.
#include "data/vip_data_container.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commerce_fixture.hpp"

namespace Lumaville::test {
namespace {

class VipDataContainerTest : public CommerceFixture {
 protected:
  VipDataContainerTest() {
    FeedOk(vip, "VIPs", R"({"data": [
      {"vipId": "vip001", "name": "Bronze", "point": 100, "skill1": "s1", "rewards": []},
      {"vipId": 2, "name": "Silver", "point": 500}]})");
  }
  VipDataContainer vip;
};

TEST_F(VipDataContainerTest, TierOfATotal) {
  struct Case {
    int total;
    const char* name;  // GetVipName / GetVipType
    VipType type;
    const char* pairName;  // GetVipTierNameAndType
    VipType pairType;
  };
  const std::vector<Case> cases = {
      {0, "", VipType::vip000, "", VipType::vip000},
      {-5, "", VipType::vip000, "", VipType::vip000},
      {99, "", VipType::vip000, "", VipType::vip000},
      {100, "Bronze", VipType::vip001, "", VipType::vip000},  // equal reaches the tier, except for the pair
      {101, "Bronze", VipType::vip001, "Bronze", VipType::vip001},
      {499, "Bronze", VipType::vip001, "Bronze", VipType::vip001},
      {500, "Silver", VipType::vip002, "Bronze", VipType::vip001},
      {100000, "Silver", VipType::vip002, "Silver", VipType::vip002},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vip.GetVipName(c.total), c.name) << c.total;
    EXPECT_EQ(vip.GetVipType(c.total), c.type) << c.total;
    const auto pair = vip.GetVipTierNameAndType(c.total);
    EXPECT_EQ(pair.first, c.pairName) << c.total;
    EXPECT_EQ(pair.second, c.pairType) << c.total;
  }
}

TEST_F(VipDataContainerTest, HasVipIsTiersKnownAndANonZeroTotal) {
  EXPECT_FALSE(vip.HasVip(0));
  EXPECT_TRUE(vip.HasVip(1));  // below the first tier still counts
  VipDataContainer none;
  EXPECT_FALSE(none.HasVip(1000));
}

TEST_F(VipDataContainerTest, FirstClaimableTierReward) {
  struct Case {
    int total;
    int latestClaimRank;
    int index;
  };
  const std::vector<Case> cases = {
      {100, 0, 0},     {99, 0, -1},      {499, 1, -1},  // the first tier is reached but already claimed
      {500, 1, 1},     {100000, 2, -1},                 // every tier claimed
      {100000, 7, -1}, {100000, -1, -1},                // outside the list
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vip.GetFirstClaimableVipRankRewardIndex(c.total, c.latestClaimRank), c.index)
        << c.total << " from " << c.latestClaimRank;
  }
}

TEST_F(VipDataContainerTest, DocumentsWithoutTiers) {
  // A document without "data" is taken: every lookup answers as for no tier.
  VipDataContainer noData;
  FeedOk(noData, "VIPs", "{}");
  EXPECT_FALSE(noData.VipTierDatas().has_value());
  EXPECT_EQ(noData.GetVipName(1000), "");
  EXPECT_EQ(noData.GetVipType(1000), VipType::vip000);
  EXPECT_FALSE(noData.HasVip(1000));
  EXPECT_EQ(noData.GetFirstClaimableVipRankRewardIndex(1000, 0), -1);

  // No document at all fails and keeps the tiers of the last load.
  const FeedResult result = Feed(vip, "VIPs", "null");
  EXPECT_TRUE(result.converted);
  EXPECT_FALSE(result.received);
  ASSERT_TRUE(vip.VipTierDatas().has_value());
  EXPECT_EQ(vip.VipTierDatas()->size(), 2u);
}

}  // namespace
}  // namespace Lumaville::test
