// The leader statue read from the world's public record of top leaderboards: the statue of the
// board's entry under its parent, none for a board without an entry, and none once the parent has
// gone before the answer.
#include "event/leader_statue.hpp"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "app/settings/client_world_fixture.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "player/player_records.hpp"
#include "server/procedures/room_documents.hpp"

namespace Lumaville::test {
namespace {

namespace json = boost::json;

class LeaderStatueTest : public ClientWorldFixture {
 protected:
  LeaderStatueTest() {
    Server::WritePublicDocument(
        server, Server::AreaDocument{"Configs", "TopLeaderboards", ""},
        json::object{{"rank_level", json::object{{"score", 12},
                                                 {"userId", "u-leader"},
                                                 {"username", "Ann"},
                                                 {"playerMetadata", json::object{{"Career", "chef"}}}}}});
  }
  static TopLeaderboardFurniture* StatueUnder(lv::engine::GameObject& parent) {
    return parent.GetComponentInChildren<TopLeaderboardFurniture>(true);
  }
};

TEST_F(LeaderStatueTest, TheBoardsLeaderStandsOnThePieceAndAnEmptyBoardLeavesItBare) {
  lv::engine::GameObject* piece = lv::engine::GameObject::Create("statue piece");
  Await(TopLeaderboardFurniture::GetDataAndSetAvatar(piece->transform(), "rank_level"));
  TopLeaderboardFurniture* statue = StatueUnder(*piece);
  ASSERT_NE(statue, nullptr);
  EXPECT_EQ(statue->UserId(), "u-leader");
  EXPECT_EQ(statue->Username(), "Ann");
  ASSERT_NE(statue->PlayerMetadata(), nullptr);
  EXPECT_EQ(statue->PlayerMetadata()->Career, "chef");
  EXPECT_EQ(statue->GetExecuteType(), ExecuteType::OnMouseUpAsButton);
  EXPECT_TRUE(statue->gameObject()->activeSelf());

  lv::engine::GameObject* other = lv::engine::GameObject::Create("fame piece");
  Await(TopLeaderboardFurniture::GetDataAndSetAvatar(other->transform(), "rank_fame"));
  EXPECT_EQ(StatueUnder(*other), nullptr);
}

TEST_F(LeaderStatueTest, APieceRemovedBeforeTheAnswerGetsNoStatue) {
  lv::engine::GameObject* piece = lv::engine::GameObject::Create("statue piece");
  lv::engine::Task<void> read = TopLeaderboardFurniture::GetDataAndSetAvatar(piece->transform(), "rank_level");
  lv::engine::Object::DestroyImmediate(piece);
  Await(std::move(read));
  EXPECT_EQ(lv::engine::Object::FindObjectOfType<TopLeaderboardFurniture>(), nullptr);
}

}  // namespace
}  // namespace Lumaville::test
