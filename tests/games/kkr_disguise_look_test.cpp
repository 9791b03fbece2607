// The look a VuduvAdido disguise takes of a player with no character in the scene, read from his
// account as the embedded world tells it: his display name, his avatar, a game master's mark over
// the name; an account the world does not have gives none.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <boost/json.hpp>

#include "games/vuduvadido/kkr_disguise_look.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "tests/app/settings/client_world_fixture.hpp"

namespace Lumaville::test {
namespace {

class KKRDisguiseLookTest : public ClientWorldFixture {};

TEST_F(KKRDisguiseLookTest, AnotherPlayersAccountGivesHisNameAvatarAndMarkAndAMissingOneNone) {
  const lv::services::gameserver::Session cleona = Server::SignUpSamplePlayer(*world, "cleona-phone", "Cleona");
  Server::PlayerRecords records(server);
  boost::json::object info = records.Read(cleona.UserId);
  info["isGameMaster"] = true;
  info["avatar"] = boost::json::object{{"costumes", boost::json::object{{"upper", "clo00001"}}}};
  records.Write(cleona.UserId, info);

  const std::optional<KKRDisguiseLook> look = Await(FetchDisguiseLook(cleona.UserId));
  ASSERT_TRUE(look.has_value());
  EXPECT_EQ(look->displayName, "Cleona");
  ASSERT_NE(look->skin, nullptr) << "the avatar of his account";
  EXPECT_EQ(look->skin->costumes.size(), 1u);
  EXPECT_EQ(look->popIcon, "icon_pop_gm");

  EXPECT_FALSE(Await(FetchDisguiseLook("no-such-player")).has_value());
}

}  // namespace
}  // namespace Lumaville::test
