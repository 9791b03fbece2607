// The own-room, club-room and marital-house travels end to end: the match procedure and its
// payload, the order of the messages, the leave and the join, the fade and the loading screen, the
// segment's zone, owner and kind, the ids the travel publishes, the visit it records, the arrival's
// callback and its analytics event.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "player/club_records.hpp"
#include "player/player_data.hpp"
#include "support/game/world_groups.hpp"
#include "travel_fixture.hpp"
#include "world/level/area_spawner.hpp"
#include "world/player_character.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;
using lv::engine::Task;
using Strings = std::vector<std::string>;

// Adds nothing to the base fixture; it only gives the suite its name. The tests start from
// EnterTheOwnRoom and then compare whole lists of requests, messages and events, so that helper
// has to leave the records empty: an entry left over from the way in would fail the exact
// comparisons.
class PrivatePlaceTravelTest : public lv::test::TravelFixture {};

// The floor becomes the two-digit end of the zone id: floor 2 asks for zone_myroom02, as floor 12
// asks for zone_myroom12 in the next test.
TEST_F(PrivatePlaceTravelTest, TheOwnRoomsSecondFloorIsFoundLeftForJoinedAndLogged) {
  EnterTheOwnRoom();
  const std::string firstRoom = manager.currentMatchId;
  int finished = 0;
  TravelController::GoToMyRoom(session.UserId, 2, true, [&finished] { ++finished; }, false);
  ASSERT_TRUE(UntilPlayingAndClear());

  // Comparing with a one-element list also proves that the match is looked up once. The payload is
  // compared as text, so the order of its keys and its spacing count too.
  EXPECT_EQ(Procedures(), Strings{"get_or_create_my_room_match {\"userId\":\"" + session.UserId +
                                  "\",\"areaId\":\"zone_myroom02\"}"});
  // The parentheses around the list are needed because the macro would otherwise split its
  // arguments at the commas inside the braces.
  EXPECT_EQ(log, (Strings{"LoadingSegment", "leave", "FinishLoadingSegment (covered, loading)", "Playing (covered)", "join"}))
      << "the cover and the loading screen come after LoadingSegment, the old match is left before the new "
         "one is joined";
  EXPECT_EQ(finished, 1);
  // Each floor has its own match, so a travel between two floors of the same owner still has to
  // change the match id.
  EXPECT_NE(manager.currentMatchId, firstRoom);
  EXPECT_EQ(Segment().ZoneId(), "zone_myroom02");
  EXPECT_EQ(Segment().SegmentOwnerId(), session.UserId);
  EXPECT_EQ(Segment().Type(), SegmentType::MyRoom);
  EXPECT_EQ(AreaData::CurrentMapId, "map_myroom");
  EXPECT_EQ(AreaData::CurrentZoneId, "zone_myroom02");
  EXPECT_EQ(AreaData::CurrentAreaId, "");
  EXPECT_EQ(AreaData::CurrentChannel, 1);
  // An event reads channel, map, zone; these are the same three values that AreaData holds above.
  EXPECT_EQ(TravelEvents(), Strings{"1 map_myroom zone_myroom02"});
  EXPECT_EQ(characters.GetMainCharacter()->Position(), lv::engine::Vector3(0, 0, -3)) << "the room's spawn point 1";
  EXPECT_EQ(level->CurrentSegment()->SpawnPointList().size(), 2u);
}

// The request does go out for floor 12, so the refusal comes from the answer and not from a check
// of the floor beforehand. The empty message log and the old zone show that the travel ends before
// LoadingSegment.
TEST_F(PrivatePlaceTravelTest, AZoneTheWorldDoesNotHaveIsRefusedBeforeAnythingChanges) {
  EnterTheOwnRoom();
  Task<bool> travel = TravelController::TravelToMyRoom(session.UserId, 12, true, nullptr, false);
  // The drive stops at each popup the refusal brings up. The popup is cancelled, or confirmed when
  // CancelPopup returns false, and the loop goes on until the travel has its result.
  while (!travel.IsCompleted()) {
    if (DriveUntilPopup(travel) && !NavigatorState::CancelPopup()) NavigatorState::ConfirmPopup();
  }
  EXPECT_FALSE(travel.GetResult());
  EXPECT_EQ(Procedures(), Strings{"get_or_create_my_room_match {\"userId\":\"" + session.UserId +
                                  "\",\"areaId\":\"zone_myroom12\"}"});
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Segment().ZoneId(), "zone_myroom01");
}

// The user id passed in decides both the payload and the segment's owner, so the room must carry
// Anna's id although the local player is the one who travels. The floor can be read back from the
// controller as 3.
TEST_F(PrivatePlaceTravelTest, AnotherPlayersRoomIsOwnedByThatPlayer) {
  OtherPlayer& anna = AddOtherPlayer("annaplayer");
  EnterTheOwnRoom();
  Task<bool> travel = TravelController::TravelToMyRoom(anna.session.UserId, 3, true, nullptr, false);
  ASSERT_TRUE(Drive(travel));
  EXPECT_TRUE(travel.GetResult());
  ASSERT_TRUE(UntilPlayingAndClear());
  EXPECT_EQ(Procedures(), Strings{"get_or_create_my_room_match {\"userId\":\"" + anna.session.UserId +
                                  "\",\"areaId\":\"zone_myroom03\"}"});
  EXPECT_EQ(Segment().SegmentOwnerId(), anna.session.UserId);
  EXPECT_EQ(Segment().Type(), SegmentType::MyRoom);
  EXPECT_EQ(TravelController::CurrentFloor(), 3);
}

// Checks that the visit outlives the leave that is part of the same travel: the own room's match
// is left on the way to the club, and that leave must not clear the club just recorded.
TEST_F(PrivatePlaceTravelTest, AClubRoomRecordsTheVisitUntilItsMatchIsLeft) {
  const gs::Group club = lv::test::WorldClub(server, session.UserId, "Club:Lotus");
  EnterTheOwnRoom();
  // The metadata is where the visited name comes from. The group is made as "Club:Lotus" and shows
  // up as "Lotus", without the part up to the colon.
  auto metadata = std::make_shared<ClubMetadata>();
  metadata->clubRawData = club;

  Task<bool> travel = TravelController::GoToMyClub(club.Id, 2, metadata);
  ASSERT_TRUE(Drive(travel));
  EXPECT_TRUE(travel.GetResult());
  ASSERT_TRUE(UntilPlayingAndClear());
  EXPECT_EQ(Procedures(), Strings{"club_get_or_create_my_club {\"groupId\":\"" + club.Id +
                                  "\",\"areaId\":\"zone_myclub02\"}"});
  EXPECT_EQ(log, (Strings{"LoadingSegment", "leave", "FinishLoadingSegment (covered, loading)", "Playing (covered)", "join"}));
  EXPECT_EQ(Segment().ZoneId(), "zone_myclub02");
  EXPECT_EQ(Segment().SegmentOwnerId(), "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(Segment().Type(), SegmentType::MyClub);
  EXPECT_EQ(AreaData::CurrentMapId, "map_myclub");
  // The area id is the club's id with a fixed ending, while the own room leaves it empty. The club
  // appears here and in the visit, not as the segment's owner.
  EXPECT_EQ(AreaData::CurrentAreaId, club.Id + ":ClubArea");
  EXPECT_EQ(AreaData::LastVisitedClubId, club.Id);
  EXPECT_EQ(AreaData::LastVisitedClubName, "Lotus");
  EXPECT_EQ(ClubManager::Instance().VisitingClubId(), club.Id) << "the leave of the room before kept the new visit";
  EXPECT_EQ(ClubManager::Instance().VisitingClubName(), "Lotus");
  EXPECT_EQ(TravelEvents(), Strings{"1 map_myclub zone_myclub02"});

  // Leaving the club's match ends the visit; the last visited club stays named.
  TravelController::GoToMyRoom(session.UserId, 1);
  // The club room was already playing and clear, so the wait for that state alone could end before
  // the travel has done anything. The visit becoming empty shows that the club's match has been
  // left.
  ASSERT_TRUE(Until([] { return ClubManager::Instance().VisitingClubId().empty(); }));
  ASSERT_TRUE(UntilPlayingAndClear());
  EXPECT_EQ(AreaData::LastVisitedClubId, club.Id);
  EXPECT_EQ(Segment().Type(), SegmentType::MyRoom);
}

// Null metadata is accepted: the travel succeeds and the visit is recorded by id. Both names stay
// empty and are not filled from the group, although it has a name.
TEST_F(PrivatePlaceTravelTest, AClubTravelWithoutMetadataLeavesTheNameEmpty) {
  const gs::Group club = lv::test::WorldClub(server, session.UserId, "Club:Fern");
  EnterTheOwnRoom();
  Task<bool> travel = TravelController::GoToMyClub(club.Id, 1, nullptr);
  ASSERT_TRUE(Drive(travel));
  EXPECT_TRUE(travel.GetResult());
  ASSERT_TRUE(UntilPlayingAndClear());
  EXPECT_EQ(Segment().ZoneId(), "zone_myclub01");
  EXPECT_EQ(AreaData::LastVisitedClubName, "");
  EXPECT_EQ(ClubManager::Instance().VisitingClubId(), club.Id);
  EXPECT_EQ(ClubManager::Instance().VisitingClubName(), "");
}

// The call takes the couple's id and no floor, and the request names zone_coupleroom01.
TEST_F(PrivatePlaceTravelTest, AMaritalHouseIsTheCouplesWhateverTheFloor) {
  const gs::Group couple = lv::test::WorldCouple(server, session.UserId, "Couple:road");
  EnterTheOwnRoom();
  TravelController::GoToMarriageRoom(couple.Id);
  // GoToMarriageRoom is not awaited here, and the own room already counts as playing and clear.
  // Waiting for the first message makes sure the next wait is about the arrival in the house.
  ASSERT_TRUE(Until([this] { return !log.empty(); }));
  ASSERT_TRUE(UntilPlayingAndClear());
  EXPECT_EQ(Procedures(), Strings{"marry_get_or_create_marry {\"groupId\":\"" + couple.Id +
                                  "\",\"areaId\":\"zone_coupleroom01\"}"});
  EXPECT_EQ(Segment().ZoneId(), "zone_coupleroom01");
  EXPECT_EQ(Segment().Type(), SegmentType::MaritalHouse);
  EXPECT_EQ(AreaData::CurrentMapId, "map_coupleroom");
  // Built like a club's area id, from the group's id and an ending of its own.
  EXPECT_EQ(AreaData::CurrentAreaId, couple.Id + ":MarryArea");
  EXPECT_EQ(AreaData::LastVisitedMaritalHouseId, couple.Id);
  EXPECT_EQ(LevelController::GetOwnerSegmentId(), couple.Id) << "not the segment's system owner";
  EXPECT_EQ(TravelEvents(), Strings{"1 map_coupleroom zone_coupleroom01"});
}

}  // namespace
}  // namespace Lumaville
