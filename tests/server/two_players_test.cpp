// Two players of one world see each other's public changes.
#include <gtest/gtest.h>

#include "base/json/json.hpp"
#include "player/player_records.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

using TwoPlayers = WorldFixture;

TEST_F(TwoPlayers, AFriendRequestReachesTheOtherPlayer) {
  const gs::Session alice = SignIn("alice-000001");
  const gs::Session bob = SignIn("bob-00000001");
  server.AddFriends(alice, {bob.UserId}, {});
  const gs::FriendList received = server.ListFriends(bob, gs::FriendState::InviteReceived, 100, "");
  ASSERT_EQ(received.Friends.size(), 1u);
  EXPECT_EQ(received.Friends.front().User.Id, alice.UserId);
  // Accepted, each is the other's friend, and the friend count says so.
  server.AddFriends(bob, {alice.UserId}, {});
  EXPECT_EQ(server.ListFriends(alice, gs::FriendState::Friend, 100, "").Friends.size(), 1u);
  const Reply count = Call(bob, "target_friend_count", R"({"targetId":")" + alice.UserId + R"("})");
  ASSERT_TRUE(count.ok);
  EXPECT_EQ(count.data.at("count").as_int64(), 1);
}

TEST_F(TwoPlayers, APopularityVoteShowsInTheOtherPlayersRecordAndMetadata) {
  const gs::Session alice = SignIn("alice-000001");
  const gs::Session bob = SignIn("bob-00000001");
  ASSERT_TRUE(Call(alice, "add_popular", R"({"uid":")" + bob.UserId + R"("})").ok);
  // Bob reads his own record as the client does.
  const std::vector<gs::StorageObject> own = server.ReadStorageObjects(bob, {{"Metadata", "PlayerInfo", bob.UserId, ""}});
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(lv::json::Parse<::Lumaville::PlayerInfo>(own.front().Value).Profile.PopularPoint, 1.0f);
  // Alice reads Bob's public metadata.
  const std::vector<gs::User> users = server.GetUsers(alice, {bob.UserId}, {}, {});
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(lv::json::Parse<::Lumaville::Metadata>(users.front().Metadata).Profile.PopularPoint, 1.0f);
  // Bob's own record stays his: Alice cannot read it.
  EXPECT_TRUE(server.ReadStorageObjects(alice, {{"Metadata", "PlayerInfo", bob.UserId, ""}}).empty());
}

}  // namespace
}  // namespace Lumaville::Server::test
