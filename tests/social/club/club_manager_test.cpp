// The club visit: what SetVisitingClub keeps for each combination of id and metadata, and the
// visit's end with the next leave of the match module, once however often it was asked for; the
// privileges of each role in the own club, another club and no club.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "world/match/main_game_match_manager.hpp"
#include "player/club_records.hpp"
#include "player/player_data.hpp"
#include "social/club/club_manager.hpp"

namespace Lumaville {
namespace {

// Builds the least a visit needs: a group with an id and a name. VisitingClubName gives the name
// back without the "Club:" prefix, so "Lotus" is stored as "Club:Lotus" and reads "Lotus" again.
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
    // The event outlives the test, and a handler added in one holds a reference to a local
    // counter, so without this Clear a later Invoke would call into a dead frame.
    MainGameMatchManager::OnLeaveMatchSuccess.Clear();
  }
  // Bound before the constructor's body resets the manager, so it stays valid only while
  // ResetForTests clears the instance in place.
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
  // The rows run in order on one manager, and each starts from the visit the row before left.
  // "fern" without a record reads "Lotus" in the second row but nothing in the last, because the
  // fourth has cleared the record in between.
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
  // Added behind the manager's handler to show that the event still reaches the others while one
  // takes itself off, and again at the second Invoke.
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

TEST_F(ClubManagerTest, EachRoleHasItsPrivilegesInTheOwnClubAndNoneOfTheRuledOnesElsewhere) {
  using A = ClubActivityAction;
  using S = ClubMemberState;
  struct Case {
    const char* what;
    S role;
    A action;
    std::string visiting;
    std::string target;
    bool allowed;
  };
  // Room actions look at the visited club, the other ruled ones at the target, where an empty
  // target means the own club. So a leader with no club room visited may not edit although the
  // target is empty, and an action without a rule passes even for "fern".
  const Case cases[] = {
      {"an admin approves in the own club", S::Admin, A::approve, "", "", true},
      {"a member does not kick", S::Member, A::kick, "", "", false},
      {"an admin does not promote", S::Admin, A::promote, "", "", false},
      {"the leader disbands", S::Superadmin, A::disband, "", "", true},
      {"the leader edits the own club room", S::Superadmin, A::roomEdit, "own", "", true},
      {"an admin edits the own club room", S::Admin, A::roomEdit, "own", "", true},
      {"a member does not edit the club room", S::Member, A::roomEdit, "own", "", false},
      {"the leader does not edit a room of another club being visited", S::Superadmin, A::roomEdit, "fern", "", false},
      {"the leader does not edit with no club room visited", S::Superadmin, A::roomEdit, "", "", false},
      {"an admin buys a floor of the own club room", S::Admin, A::purchase_floor, "own", "", true},
      {"the leader does not approve in another club", S::Superadmin, A::approve, "", "fern", false},
      {"a member donates", S::Member, A::donate_mint, "", "", true},
      {"an unruled action is allowed in another club", S::Member, A::checkin, "", "fern", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clubs.SetMyClub("own", c.role);
    // An empty id with no record clears the visit, so no row inherits the club room of the one
    // before.
    clubs.SetVisitingClub(c.visiting, c.visiting.empty() ? nullptr : Club(c.visiting, c.visiting));
    EXPECT_EQ(clubs.CheckPermission(c.action, c.target), c.allowed);
  }
  // Without a club nothing is allowed, not even an unruled action; the role reads as none.
  clubs.SetMyClub("", ClubMemberState::Superadmin);
  // Superadmin was passed together with an empty id; the missing club outweighs the role, which is
  // why it reads as None below.
  EXPECT_FALSE(clubs.CheckPermission(ClubActivityAction::checkin));
  EXPECT_EQ(clubs.MyMemberState(), ClubMemberState::None);
  EXPECT_EQ(clubs.GetMemberStateByClubId(""), ClubMemberState::None);
}

}  // namespace
}  // namespace Lumaville
