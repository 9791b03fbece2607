// The club visit: what SetVisitingClub keeps for each combination of id and metadata, and the
// visit's end with the next leave of the match module, once however often it was asked for.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/match/main_game_match_manager.hpp"
#include "player/club_records.hpp"
#include "player/player_data.hpp"
#include "social/club/club_manager.hpp"

namespace Lumaville {
namespace {

std::shared_ptr<const ClubMetadata> Club(const std::string& id, const std::string& name) {
  auto club = std::make_shared<ClubMetadata>();
  lv::services::gameserver::Group group;
  group.Id = id;
  group.Name = "Club:" + name;
  club->clubRawData = group;
  return club;
}

class ClubManagerTest : public ::testing::Test {
 protected:
  ClubManagerTest() {
    ClubManager::ResetForTests();
    PlayerData::ResetForTests();
    PlayerData::PlayerInfo.Club = std::make_shared<PlayerClubInfo>();
    PlayerData::PlayerInfo.Club->ClubUid = "own";
  }
  ~ClubManagerTest() override {
    ClubManager::ResetForTests();
    PlayerData::ResetForTests();
    MainGameMatchManager::OnLeaveMatchSuccess.Clear();
  }
  ClubManager& clubs = ClubManager::Instance();
};

TEST_F(ClubManagerTest, TheVisitTakesTheGivenRecordTheOwnClubsOrTheOneHeld) {
  clubs.MyClubMetadata = Club("own", "Home");
  struct Case {
    const char* what;
    std::string id;
    std::shared_ptr<const ClubMetadata> meta;
    std::string expectedName;
  };
  const Case cases[] = {
      {"a given record", "lotus", Club("lotus", "Lotus"), "Lotus"},
      {"another club without a record keeps the record held", "fern", nullptr, "Lotus"},
      {"the own club without a record takes the own club's", "own", nullptr, "Home"},
      {"no id and no record clears the visit", "", nullptr, ""},
      {"another club with nothing held has no name", "fern", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clubs.SetVisitingClub(c.id, c.meta);
    EXPECT_EQ(clubs.VisitingClubId(), c.id);
    EXPECT_EQ(clubs.VisitingClubName(), c.expectedName);
  }
}

TEST_F(ClubManagerTest, TheNextLeaveEndsTheVisitOnceAndTakesTheHandlerOff) {
  clubs.SetVisitingClub("lotus", Club("lotus", "Lotus"));
  clubs.ResetVisitOnNextLeave();
  clubs.ResetVisitOnNextLeave();  // asked again: still one handler
  int others = 0;
  MainGameMatchManager::OnLeaveMatchSuccess.Add([&others] { ++others; });
  MainGameMatchManager::OnLeaveMatchSuccess.Invoke();
  EXPECT_EQ(clubs.VisitingClubId(), "");
  EXPECT_EQ(clubs.VisitingClubName(), "");
  EXPECT_EQ(clubs.VisitingClubMetadata(), nullptr);

  clubs.SetVisitingClub("fern", Club("fern", "Fern"));
  MainGameMatchManager::OnLeaveMatchSuccess.Invoke();
  EXPECT_EQ(clubs.VisitingClubId(), "fern") << "the handler took itself off after the first leave";
  EXPECT_EQ(others, 2);
}

}  // namespace
}  // namespace Lumaville
