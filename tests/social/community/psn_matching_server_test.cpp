// The personality page's question to the matching: another player's personality read from the
// world, matched without being kept; the local player's own id gives none.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "../profile/profile_fixture.hpp"
#include "social/community/psn_matching_manager.hpp"

namespace Lumaville::profile_test {
namespace {

class MatchingFromServer : public ProfileFixture {};

TEST_F(MatchingFromServer, AUserOutsideTheMatchIsMatchedFromTheServerAndNotKept) {
  Psn::PSNMatchingManager manager([]() -> ICharacterManager* { return nullptr; });
  PersonalityData mine;
  mine.realistic = 500;
  manager.RefreshMyMatchingData(mine);
  const gs::Session anna = Other("anna");
  SetMetadataMember(anna.UserId, "personality", boost::json::object{{"realistic", 500}});

  EXPECT_FALSE(Await(manager.GetMatchingDataWith(anna.UserId, false))) << "not met: none without asking";
  std::shared_ptr<Psn::PSNMatchingData> pair = Await(manager.GetMatchingDataWith(anna.UserId, true));
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->rank, Psn::eMatchingRank::Dating);
  EXPECT_FLOAT_EQ(pair->percent, 100.0f);
  EXPECT_TRUE(manager.MatchingDict().empty()) << "returned, not kept";
  EXPECT_FALSE(Await(manager.GetMatchingDataWith(session.UserId, true))) << "the local player";
}

}  // namespace
}  // namespace Lumaville::profile_test
