// The channel, warp, wedding and rejoin travels end to end: the channel chosen in the popup (with
// and without the check of its zone), the warp to another zone of the map in the same channel at a
// spawn point, the wedding hall whose match the wedding chose, and the rejoin of the current place
// with and without putting the character back at its spawn point.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "world/match/match_records.hpp"
#include "channel_popup_fixture.hpp"
#include "support/game/world_groups.hpp"
#include "world/level/area_spawner.hpp"
#include "world/player_character.hpp"

namespace Lumaville {
namespace {

using lv::engine::Task;
using Strings = std::vector<std::string>;

// Adds a start in the town to the channel popup's helpers. Channel 2 matters for the tests that
// begin there: private rooms report channel 1, so a travel that keeps channel 2 can be told from
// one that falls back to 1.
class PublicPlaceTravelTest : public lv::test::ChannelPopupFixture {
 protected:
  // Into channel 2 of the town's first zone, as a player gets there.
  void EnterTheTown() {
    // The town is reached from a place the player is already in. The location request opens the
    // popup, Choose answers it, and the null argument means that no zone check is made.
    EnterTheOwnRoom();
    TravelController::GoToSegmentByLocationId("loc_town", nullptr);
    Choose(Channel("zone_town01", 2), "map_town01");
    ASSERT_TRUE(UntilPlayingAndClear());
    // Drops what the way in has recorded. Tests that wait for the log to be no longer empty depend
    // on this, since old entries would end that wait at once.
    ForgetRecords();
  }
};

// The travel has two halves: the location request only asks for the popup, and everything else
// starts with the choice. The map comes from the choice, the match and the channel number from the
// listed channel.
TEST_F(PublicPlaceTravelTest, AChosenChannelIsJoinedByTheIdThePopupListedAndNamesTheReportedMap) {
  EnterTheOwnRoom();
  TravelController::GoToSegmentByLocationId("loc_town", nullptr);
  EXPECT_EQ(askedLocation, "loc_town");
  EXPECT_TRUE(log.empty()) << "nothing happens before the player's choice";
  // Fetched before the request log is cleared, so that a request made by the helper itself is not
  // counted as one of the travel's.
  const SystemChannelInfo channel = Channel("zone_town01", 2);
  server.ClearRequestLog();
  Choose(channel, "map_town01");
  ASSERT_TRUE(UntilPlayingAndClear());

  EXPECT_EQ(Procedures(), Strings{}) << "the popup's list already carries the match";
  // Unlike a direct travel to a room, the first message already finds the screen covered, because
  // the cover goes up before the segment's loading is announced.
  EXPECT_EQ(log, (Strings{"LoadingSegment (covered)", "leave", "FinishLoadingSegment (covered, loading)",
                          "Playing (covered)", "join"}));
  EXPECT_EQ(manager.currentMatchId, channel.Id);
  EXPECT_EQ(Segment().ZoneId(), "zone_town01");
  EXPECT_EQ(Segment().Type(), SegmentType::System);
  EXPECT_EQ(AreaData::CurrentMapId, "map_town01");
  EXPECT_EQ(AreaData::CurrentZoneId, "zone_town01");
  EXPECT_EQ(AreaData::CurrentChannel, 2);
  EXPECT_EQ(TravelEvents(), Strings{"2 map_town01 zone_town01"});
}

// The zone check runs after the choice and before LoadingSegment. A refusal therefore only has to
// take the cover away: match, segment and map stay those of the own room, although the choice
// named map_town01.
TEST_F(PublicPlaceTravelTest, AChannelWhoseZoneCheckRefusesUncoversTheScreenAndChangesNothing) {
  EnterTheOwnRoom();
  const std::string room = manager.currentMatchId;
  std::vector<std::string> checked;
  // The check is asynchronous and gets the zone id of the chosen channel. This one answers with a
  // task that is already complete, and the list shows that it was asked exactly once.
  TravelController::GoToSegmentByLocationId("loc_town", [&checked](std::string zone) -> Task<bool> {
    checked.push_back(zone);
    return lv::engine::FromResult(false);
  });
  Choose(Channel("zone_town02", 1), "map_town01");
  ASSERT_TRUE(Until([this] { return Clear(); }));
  // A few more ticks after the screen is clear give a travel that wrongly went on the time to post
  // a message before the log is checked.
  Ticks(5);
  EXPECT_EQ(checked, Strings{"zone_town02"});
  EXPECT_TRUE(log.empty()) << "no LoadingSegment";
  EXPECT_EQ(manager.currentMatchId, room);
  EXPECT_EQ(Segment().ZoneId(), "zone_myroom01");
  EXPECT_EQ(AreaData::CurrentMapId, "map_myroom");
  // A refused travel has to give its turn back, or the travels queued after it would never start.
  EXPECT_FALSE(level->Turns().IsUnderWay());
}

// The counterpart of the refusal: with the same zone and channel, a true answer carries the travel
// through to zone_town02, channel 1.
TEST_F(PublicPlaceTravelTest, AChannelWhoseZoneCheckAcceptsGoesOn) {
  EnterTheOwnRoom();
  TravelController::GoToSegmentByLocationId("loc_town", [](std::string) { return lv::engine::FromResult(true); });
  Choose(Channel("zone_town02", 1), "map_town01");
  ASSERT_TRUE(UntilPlayingAndClear());
  EXPECT_EQ(Segment().ZoneId(), "zone_town02");
  EXPECT_EQ(AreaData::CurrentChannel, 1);
}

// The caller gives only a zone and a spawn point; the channel is taken from the current place.
// From channel 2 of zone_town01 the request becomes zone_town02 with ChannelNumber 2, and the
// match found is that channel's.
TEST_F(PublicPlaceTravelTest, AWarpKeepsTheMapAndTheChannelAndArrivesAtItsSpawnPoint) {
  EnterTheTown();
  int finished = 0;
  TravelController::WarpToSegment("zone_town02", 5, [&finished] { ++finished; });
  // The town is already playing and clear, so the first message is awaited before the arrival.
  ASSERT_TRUE(Until([this] { return !log.empty(); }));
  ASSERT_TRUE(UntilPlayingAndClear());
  EXPECT_EQ(Procedures(), Strings{R"(query_system_match {"area":"zone_town02","areas":null,"ChannelNumber":2})"});
  EXPECT_EQ(manager.currentMatchId, ChannelMatch("zone_town02", 2));
  EXPECT_EQ(AreaData::CurrentMapId, "map_town01");
  EXPECT_EQ(AreaData::CurrentChannel, 2);
  EXPECT_EQ(AreaData::CurrentZoneId, "zone_town02");
  // The requested id is kept as it was given even though the zone lacks that point; only the
  // character's position falls back, to the origin.
  EXPECT_EQ(level->LevelSpawnPoint.SpawnId, 5);
  EXPECT_EQ(finished, 1);
  const lv::engine::Vector3 at = characters.GetMainCharacter()->Position();
  EXPECT_EQ(at, lv::engine::Vector3(0, 0, 0)) << "the zone has no spawn point 5";
  EXPECT_EQ(TravelEvents(), Strings{"2 map_town01 zone_town02"});
}

// A wedding skips the look-up and joins the match set beforehand. The segment then shows the
// hall's zone while AreaData keeps the place left behind, so the two disagree on purpose during a
// wedding.
TEST_F(PublicPlaceTravelTest, AWeddingJoinsTheMatchItsWeddingChoseAndKeepsThePlaceLeftBehind) {
  EnterTheTown();
  const std::string hall = ChannelMatch("zone_town02", 1);
  server.ClearRequestLog();
  // Has to come before the warp, whose arguments name a zone and a spawn point but no match.
  manager.SetTargetMatchId(hall);
  int finished = 0;
  Task<void> travel = TravelController::WarpToWedding("zone_town02", 2, [&finished] { ++finished; });
  ASSERT_TRUE(Drive(travel));
  ASSERT_TRUE(UntilPlayingAndClear());
  EXPECT_EQ(Procedures(), Strings{}) << "no look-up";
  EXPECT_EQ(log, (Strings{"LoadingSegment", "leave", "FinishLoadingSegment (covered, loading)",
                          "Playing (covered)", "join"}));
  EXPECT_EQ(manager.currentMatchId, hall);
  EXPECT_EQ(Segment().ZoneId(), "zone_town02");
  EXPECT_EQ(AreaData::CurrentZoneId, "zone_town01") << "the zone left behind";
  // The hall is channel 1 of zone_town02, so a 2 here can only be the channel of the town left
  // behind.
  EXPECT_EQ(AreaData::CurrentChannel, 2);
  EXPECT_EQ(level->LevelSpawnPoint.SpawnId, 2);
  EXPECT_EQ(finished, 1);
}

// A rejoin looks up the current zone and channel again, leaves the match and joins the same one.
// Nothing is loaded, so the character's position survives unless a reset is asked for: from (3, 0,
// 4) it stays there with false and goes to (-6, 0, 0) with true.
TEST_F(PublicPlaceTravelTest, ARejoinFindsTheSameMatchAgainWithoutCoverOrLoadAndKeepsOrResetsThePosition) {
  EnterTheTown();
  const std::string channel = manager.currentMatchId;
  struct Case {
    bool resetPos;
    lv::engine::Vector3 expected;
  };
  const lv::engine::Vector3 stood(3, 0, 4);
  for (const Case c : {Case{false, stood}, Case{true, lv::engine::Vector3(-6, 0, 0)}}) {  // the zone's point 1
    SCOPED_TRACE(c.resetPos ? "reset" : "kept");
    // Both cases start from the same spot, which is not the spawn point, so that keeping and
    // resetting give different results.
    characters.SetLocalCharacterPositionByPostion(stood);
    ForgetRecords();
    int finished = 0;
    Task<void> rejoin = TravelController::RejoinCurrentMap(c.resetPos, [&finished] { ++finished; });
    ASSERT_TRUE(Drive(rejoin));
    EXPECT_EQ(Procedures(), Strings{R"(query_system_match {"area":"zone_town01","areas":null,"ChannelNumber":2})"});
    EXPECT_EQ(log, (Strings{"LoadingSegment", "leave", "FinishLoadingSegment", "Playing", "join"}))
        << "never covered, no loading screen";
    EXPECT_EQ(manager.currentMatchId, channel);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(characters.GetMainCharacter()->Position(), c.expected);
    // The flag is true after both cases, also after the rejoin that asked for no reset, so its
    // value afterwards does not tell which kind of rejoin took place.
    EXPECT_TRUE(MainGameCharacterManager::IsResetPosition) << "set again by the character's initialisation";
    EXPECT_EQ(AreaData::CurrentZoneId, "zone_town01");
    EXPECT_EQ(TravelEvents(), Strings{"2 map_town01 zone_town01"});
  }
}

// In onsen mode the false passed for the reset is overruled.
TEST_F(PublicPlaceTravelTest, ARejoinInTheOnsenAlwaysGoesBackToTheSpawnPoint) {
  EnterTheTown();
  TravelController::WarpToSegment("zone_onsen01", 2, nullptr);
  ASSERT_TRUE(Until([this] { return !log.empty(); }));
  ASSERT_TRUE(UntilPlayingAndClear());
  ASSERT_TRUE(AreaConfig::IsOnsenMode);
  EXPECT_EQ(characters.GetMainCharacter()->Position(), lv::engine::Vector3(0, 0, 5)) << "the warp's spawn point 2";
  // This spot is neither point 1 nor point 2. Ending at (0, 0, -5) therefore shows a real reset,
  // and one to point 1 rather than to the point the warp arrived at.
  characters.SetLocalCharacterPositionByPostion(lv::engine::Vector3(3, 0, 1));
  Task<void> rejoin = TravelController::RejoinCurrentMap(false, nullptr);
  ASSERT_TRUE(Drive(rejoin));
  EXPECT_EQ(characters.GetMainCharacter()->Position(), lv::engine::Vector3(0, 0, -5)) << "the onsen's point 1";
}

// A rejoin repeats the request of the kind of place it is in, here the club's instead of the
// system match query. The same match comes back, and the visit cleared by the leave has to be
// recorded anew.
TEST_F(PublicPlaceTravelTest, ARejoinInAClubRoomVisitsTheClubAgain) {
  const auto club = lv::test::WorldClub(server, session.UserId, "Club:Lotus");
  EnterTheOwnRoom();
  Task<bool> travel = TravelController::GoToMyClub(club.Id, 1, nullptr);
  ASSERT_TRUE(Drive(travel));
  ASSERT_TRUE(UntilPlayingAndClear());
  const std::string room = manager.currentMatchId;
  ForgetRecords();
  Task<void> rejoin = TravelController::RejoinCurrentMap(false, nullptr);
  ASSERT_TRUE(Drive(rejoin));
  EXPECT_EQ(Procedures(), Strings{"club_get_or_create_my_club {\"groupId\":\"" + club.Id +
                                  "\",\"areaId\":\"zone_myclub01\"}"});
  EXPECT_EQ(manager.currentMatchId, room);
  EXPECT_EQ(ClubManager::Instance().VisitingClubId(), club.Id) << "the rejoin's own leave ended the visit";

  // The next leave still ends it.
  TravelController::GoToMyRoom(session.UserId, 1);
  // Waiting for the visit to end proves that the leave happened; the club room itself was already
  // playing and clear.
  ASSERT_TRUE(Until([] { return ClubManager::Instance().VisitingClubId().empty(); }));
  ASSERT_TRUE(UntilPlayingAndClear());
}

}  // namespace
}  // namespace Lumaville
