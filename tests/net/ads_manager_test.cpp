/*
 * Checks that the ads manager is one shared object that reports no ad as ready, and that the reply
 * to a watched ad parses as the common reward response.
 */
#include "net/ads_manager.hpp"

#include <gtest/gtest.h>

#include <type_traits>

namespace Lumaville {
namespace {

TEST(AdsManager, HoldsItsSettingAndIsNeverReady) {
  AdsManager& ads = AdsManager::Instance();
  EXPECT_EQ(&ads, &AdsManager::Instance());
  EXPECT_FALSE(ads.IsAdReady());
  EXPECT_EQ(ads.adUnitId, AdsManager::DefaultAdUnitId());
}

TEST(AdsManager, AWatchedAdsRewardReadsThePlayerInfoAndTheRewardSet) {
  static_assert(std::is_same_v<AdsManager::ResponseWatchAd, BaseRewardResponse>);
  const auto response =
      lv::json::Parse<AdsManager::ResponseWatchAd>(R"({"playerInfo":{"isGameMaster":true},"rewardSet":{}})");
  EXPECT_TRUE(response.playerInfo.IsGameMaster);
  // An empty rewardSet object still gives a set, not null.
  EXPECT_TRUE(response.rewardSet != nullptr);
}

}  // namespace
}  // namespace Lumaville
