// Another player's club as the world lists it: the club of a member, none for a player without one
// or with only a join request.
#include "social/club/club_lookup.hpp"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "../profile/profile_fixture.hpp"
#include "player/club_records.hpp"
#include "support/game/world_groups.hpp"

namespace Lumaville::profile_test {
namespace {

class ClubLookupTest : public ProfileFixture {};

TEST_F(ClubLookupTest, TheClubOfAMemberAndNoneOtherwise) {
  const gs::Session anna = Other("anna");
  const gs::Session bo = Other("bo");
  const gs::Session cid = Other("cid");
  const gs::Group club = lv::test::WorldClub(server, anna.UserId, "Club:Lotus", {}, false);
  boost::json::object summary{{"clubLevel", 1}, {"creatorName", "anna"}, {"memberCount", 1}, {"groupType", 0}};
  server.AdminSetGroupMetadata(club.Id, boost::json::serialize(summary));
  gs::JoinGroupAs(server, cid.UserId, club.Id);  // a closed club: a join request only

  std::shared_ptr<const ClubMetadata> found = Await(ClubLookup::GetUserClub(anna.UserId));
  ASSERT_TRUE(found);
  ASSERT_TRUE(found->clubRawData);
  EXPECT_EQ(found->clubRawData->Id, club.Id);
  EXPECT_FALSE(Await(ClubLookup::GetUserClub(bo.UserId))) << "no club";
  EXPECT_FALSE(Await(ClubLookup::GetUserClub(cid.UserId))) << "a join request is no membership";
}

}  // namespace
}  // namespace Lumaville::profile_test
