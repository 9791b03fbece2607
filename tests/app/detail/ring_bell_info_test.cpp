// The ring-bell infos of the three kinds of house: whether the house is the player's own, the fame
// steps the player claimed for that kind, the group sent with a claim and its request.
#include "social/community/base_ring_bell_info.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "player/player_data.hpp"
#include "social/profile/target_profile_data.hpp"

namespace Lumaville {
namespace {

class RingBellInfoTest : public ::testing::Test {
 protected:
  // The three claimed ranks are all different, so an info that reads the record of another kind of
  // house gives a wrong number and not a lucky match.
  RingBellInfoTest() {
    // The player data is global, so it is reset before it is filled and again in the destructor.
    PlayerData::ResetForTests();
    PlayerData::UserId = "me";
    PlayerData::PlayerInfo.Club = std::make_shared<PlayerClubInfo>();
    PlayerData::PlayerInfo.Club->ClubUid = "club-1";
    PlayerData::PlayerInfo.Marry.MarryUid = "marry-1";
    PlayerData::PlayerInfo.RewardCount = std::make_shared<PlayerRewardCount>();
    PlayerData::PlayerInfo.RewardCount->ComplimentPlayerRank = 1;
    PlayerData::PlayerInfo.RewardCount->ComplimentClubRank = 2;
    PlayerData::PlayerInfo.RewardCount->ComplimentMarryRank = 3;
  }
  ~RingBellInfoTest() override {
    PlayerData::ResetForTests();
    TargetProfileData::Clear();
  }
};

TEST_F(RingBellInfoTest, EachKindOfHouseReadsItsOwnRecords) {
  // One row states all that an info answers, so a new kind of house needs only new rows.
  struct Case {
    std::shared_ptr<BaseRingBellInfo> info;
    bool own;
    int rank;
    std::string group;
    eNetworkApi api;
    SegmentType segment;
  };
  // Each kind appears once as the player's own and once as not. The rank stays the same in both,
  // since it comes from the player's record and not from the house. A room sends no group, and a
  // marital house with an empty id is not the player's own, because the player's id is "marry-1".
  const Case cases[] = {
      {std::make_shared<RingBell::RoomInfo>("me", 10), true, 1, "", eNetworkApi::RpcRingRewardPlayer,
       SegmentType::MyRoom},
      {std::make_shared<RingBell::RoomInfo>("you", 10), false, 1, "", eNetworkApi::RpcRingRewardPlayer,
       SegmentType::MyRoom},
      {std::make_shared<RingBell::ClubInfo>("club-1", 10), true, 2, "club-1", eNetworkApi::RpcRingRewardClub,
       SegmentType::MyClub},
      {std::make_shared<RingBell::ClubInfo>("club-2", 10), false, 2, "club-2", eNetworkApi::RpcRingRewardClub,
       SegmentType::MyClub},
      {std::make_shared<RingBell::MaritalInfo>("marry-1", 10), true, 3, "marry-1", eNetworkApi::RpcRingRewardMarry,
       SegmentType::MaritalHouse},
      {std::make_shared<RingBell::MaritalInfo>("", 10), false, 3, "", eNetworkApi::RpcRingRewardMarry,
       SegmentType::MaritalHouse},
  };
  for (const Case& c : cases) {
    // Segment and group name the row in a failure message; the two room rows share the same label.
    const std::string name = std::string(lv::EnumName(c.segment)) + " " + c.group;
    EXPECT_EQ(c.info->IsOwnRoom(), c.own) << name;
    EXPECT_EQ(c.info->GetClaimedComplimentRank(), c.rank) << name;
    EXPECT_EQ(c.info->GetGroupId(), c.group) << name;
    EXPECT_EQ(c.info->RingRewardApi(), c.api) << name;
    EXPECT_EQ(c.info->GetSegmentType(), c.segment) << name;
    EXPECT_FLOAT_EQ(c.info->GetComplimentPoint(), 10) << name;
  }
}

TEST_F(RingBellInfoTest, TheProfileOnScreenIsThePlayersOwnUntilAnotherPlayersShows) {
  EXPECT_TRUE(TargetProfileData::IsSelf()) << "none shown";
  TargetProfileData::SetTargetUserId("you");
  EXPECT_FALSE(TargetProfileData::IsSelf());
  // Setting the player's own id counts as the own profile too, so the answer comes from comparing
  // ids, not from whether one is set.
  TargetProfileData::SetTargetUserId("me");
  EXPECT_TRUE(TargetProfileData::IsSelf());
  TargetProfileData::Clear();
  EXPECT_TRUE(TargetProfileData::IsSelf());
}

}  // namespace
}  // namespace Lumaville
