// Where the player is: the radio key of a map channel, the onsen flag, and the reset to channel 1.
#include "world/areas/area_data.hpp"

#include <gtest/gtest.h>

#include <string>

namespace Lumaville {
namespace {

// AreaData and AreaConfig keep the player's place in static members, which outlive a test.
// Resetting on both sides of each test gives it the start state and leaves nothing behind for the
// next suite.
class AreaDataTest : public ::testing::Test {
 protected:
  AreaDataTest() { AreaData::ResetForTests(); }
  ~AreaDataTest() override { AreaData::ResetForTests(); }
};

TEST_F(AreaDataTest, StartsOnChannelOneWithEmptyIds) {
  EXPECT_EQ(AreaData::CurrentChannel, 1);
  EXPECT_TRUE(AreaData::CurrentMapId.empty());
  EXPECT_TRUE(AreaData::CurrentZoneId.empty());
  EXPECT_TRUE(AreaData::LastJoinedCustomMatchUid.empty());
  EXPECT_FALSE(AreaConfig::IsOnsenMode);
  // An empty map id has no special case: the key is still "" + "-" + 1, so "-1" here is text and
  // not a negative number.
  EXPECT_EQ(AreaData::GetRadioKey(), "-1");
}

TEST_F(AreaDataTest, TheRadioKeyIsTheMapAHyphenAndTheChannel) {
  AreaData::CurrentMapId = "map_poseidonpub";
  EXPECT_EQ(AreaData::GetRadioKey(), "map_poseidonpub-1");
  AreaData::CurrentChannel = 12;
  EXPECT_EQ(AreaData::GetRadioKey(), "map_poseidonpub-12");
}

TEST_F(AreaDataTest, OnsenModeIsOnForExactlyTheOnsenZone) {
  struct Case {
    const char* zone;
    bool onsen;
  };
  // The case with the trailing space shows that the zone id must match exactly, without trimming.
  for (const Case& c : {Case{"zone_onsen01", true}, Case{"zone_onsen02", false}, Case{"zone_onsen01 ", false},
                        Case{"", false}, Case{"zone_town01", false}}) {
    // Each pass first turns the flag on, so an expected false proves that the second call cleared
    // it.
    AreaConfig::SetOnsenMode("zone_onsen01");
    AreaConfig::SetOnsenMode(c.zone);
    EXPECT_EQ(AreaConfig::IsOnsenMode, c.onsen) << "'" << c.zone << "'";
  }
}

TEST_F(AreaDataTest, TheFixedIdsOfThePrivatePlaces) {
  EXPECT_EQ(AreaConfig::SystemOwnerId, "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(AreaConfig::DefaultChannel, 1);
  EXPECT_EQ(AreaConfig::MyRoomMapId, "map_myroom");
  EXPECT_EQ(AreaConfig::MyClubZoneId, "zone_myclub");
  EXPECT_EQ(AreaConfig::MyMaritalMapId, "map_coupleroom");
  EXPECT_EQ(AreaConfig::MarriageRoomZoneId, "zone_coupleroom01");
  EXPECT_EQ(AreaConfig::PoseidonpubMapId, "map_poseidonpub");
}

}  // namespace
}  // namespace Lumaville
