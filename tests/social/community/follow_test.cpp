// Following against the embedded world with two and three accounts: the two lists loaded through
// their procedures, the follow state of a user, following and unfollowing with the followed
// user's presence, a failed request, and the first page only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "community_fixture.hpp"

namespace lv::test {
namespace {

// Checks that the local follow lists, the server's lists and the presence reasons agree after
// loading, following, unfollowing and failures. SetFollowings changes the server directly, and the
// local lists notice at InitCommunity or at the next UpdateFollowUserAsync. FollowUser and
// UnFollowUser change both sides and adjust why a user's presence is watched.
class FollowTest : public CommunityFixture {
 protected:
  // Just the accounts are made here. Each test calls InitCommunity itself, so it can first arrange
  // what the initial load is to find.
  void SetUp() override {
    bob = NewPlayer("bob");
    carol = NewPlayer("carol");
  }
  // The friend list, the follow lists and presence, as the main scene's load does.
  void InitCommunity() {
    ConnectSocket();
    Await(Community().Init());
  }
  // Asks the server and bypasses the local list. A failed read gives a marker entry, so it cannot
  // pass for an empty list.
  std::vector<std::string> WorldFollowings() {
    auto ids = Await(Lumaville::Follow::ListFollowingUser(session.UserId, 0, 100));
    return ids.value_or(std::vector<std::string>{"<failed>"});
  }

  Session bob, carol;
};

TEST_F(FollowTest, TheListsLoadAndTellTheFollowStateOfAUser) {
  BeFriends(session, carol);
  SetFollowings(session.UserId, {bob.UserId});
  SetFollowings(bob.UserId, {session.UserId});
  InitCommunity();
  EXPECT_EQ(Following().FollowingUserList(), std::vector<std::string>{bob.UserId});
  EXPECT_EQ(Following().FollowerUserList(), std::vector<std::string>{bob.UserId});
  EXPECT_EQ(Following().GetFollowingState(bob.UserId), Sub::following) << "followed wins over follower";
  EXPECT_EQ(Following().GetFollowingState(carol.UserId), Sub::normal) << "a friend is not followed";
  SetFollowings(carol.UserId, {session.UserId});
  // Carol's follow was set on the server after the load, so she counts as a follower once the
  // lists are read again.
  Await(Following().UpdateFollowUserAsync());
  EXPECT_EQ(Following().GetFollowingState(carol.UserId), Sub::follower);
  EXPECT_FALSE(Following().IsFollowing(carol.UserId));
}

TEST_F(FollowTest, RepeatedFollowsAreUndoneByOneUnfollow) {
  InitCommunity();
  Online(bob, std::string("online"));
  ASSERT_TRUE(Await(Following().FollowUser(bob.UserId, "bob")));
  // Following someone already followed succeeds too, and adds neither a second local entry nor a
  // second one on the server.
  ASSERT_TRUE(Await(Following().FollowUser(bob.UserId, "bob")));
  EXPECT_EQ(Following().FollowingUserList(), std::vector<std::string>{bob.UserId}) << "listed once";
  EXPECT_EQ(WorldFollowings(), std::vector<std::string>{bob.UserId});
  EXPECT_TRUE(Community().IsOnline(bob.UserId)) << "followed as following, online at once";

  ASSERT_TRUE(Await(Following().UnFollowUser(bob.UserId)));
  EXPECT_FALSE(Following().IsFollowing(bob.UserId)) << "the local list agrees with the world";
  EXPECT_TRUE(WorldFollowings().empty());
  EXPECT_FALSE(Presence().Data().IsFollowOnlineStatus(bob.UserId)) << "no reason left";
  EXPECT_FALSE(Community().IsOnline(bob.UserId));
}

TEST_F(FollowTest, UnfollowingAFriendKeepsTheFriendsPresence) {
  BeFriends(session, bob);
  Online(bob, std::string("online"));
  InitCommunity();
  ASSERT_TRUE(Await(Following().FollowUser(bob.UserId, "bob")));
  ASSERT_TRUE(Await(Following().UnFollowUser(bob.UserId)));
  EXPECT_FALSE(Following().IsFollowing(bob.UserId));
  EXPECT_TRUE(Community().IsOnline(bob.UserId));
  const auto* reasons = Presence().Data().TryGetStatusDataByUserId(bob.UserId);
  ASSERT_NE(reasons, nullptr);
  // In the test before, unfollowing left no reason at all. For a friend the following reason
  // remains, so its presence in this list does not mean the user is followed; IsFollowing answers
  // that.
  EXPECT_EQ(*reasons, (std::vector<Sub>{Sub::friend_, Sub::following})) << "a friend's follow reason stays";
}

TEST_F(FollowTest, AFailedRequestChangesNothing) {
  InitCommunity();
  // Bob is followed first so that the list is not empty. A failure that wrongly cleared it would
  // otherwise go unnoticed.
  ASSERT_TRUE(Await(Following().FollowUser(bob.UserId, "bob")));
  struct Case {
    const char* what;
    bool follow;
    std::string userId;
  };
  // In each case the request itself is refused, so the call returns false and must not touch bob's
  // entry.
  const std::vector<Case> cases{{"following oneself", true, session.UserId},
                                {"following nobody", true, "no-such-player"},
                                {"unfollowing nobody", false, "no-such-player"}};
  for (const Case& c : cases) {
    const bool done = c.follow ? AwaitDecliningRetries(Following().FollowUser(c.userId, "x"))
                               : AwaitDecliningRetries(Following().UnFollowUser(c.userId));
    EXPECT_FALSE(done) << c.what;
    EXPECT_EQ(Following().FollowingUserList(), std::vector<std::string>{bob.UserId}) << c.what;
  }
  // A request that fails on the server's side: bob stays followed, his presence too.
  server.InjectFault(services::gameserver::RpcOperation("unfollow"), services::gameserver::Fault{});
  server.InjectFault(services::gameserver::RpcOperation("unfollow"), services::gameserver::Fault{});
  EXPECT_FALSE(AwaitDecliningRetries(Following().UnFollowUser(bob.UserId)));
  EXPECT_TRUE(Following().IsFollowing(bob.UserId));
  // Presence is given up after the server has agreed, so the failed unfollow leaves it in place.
  EXPECT_TRUE(Presence().Data().IsFollowOnlineStatus(bob.UserId));
}

TEST_F(FollowTest, AFailedListReadKeepsThePreviousListAndOnlyTheFirstHundredAreKnown) {
  std::vector<std::string> followers;
  // 150 followers against a first page of 100: the load below keeps 100 and does not ask for the
  // other 50.
  for (int i = 0; i < 150; ++i) {
    const Session other = server.AuthenticateCustom("custom-fan" + std::to_string(i), "fan" + std::to_string(i), true, {});
    SetFollowings(other.UserId, {session.UserId});
  }
  InitCommunity();
  EXPECT_EQ(Following().FollowerUserList().size(), 100u);
  SetFollowings(session.UserId, {bob.UserId});
  Await(Following().UpdateFollowUserAsync());
  ASSERT_EQ(Following().FollowingUserList(), std::vector<std::string>{bob.UserId});

  for (int i = 0; i < 2; ++i) {
    // The faults hit the followings alone. The followers are read by a separate request, so their
    // 100 entries are still there at the end.
    server.InjectFault(services::gameserver::RpcOperation("list_followings"), services::gameserver::Fault{});
  }
  // The server's list is now empty, so a read that succeeded would clear the local one. Finding
  // bob still listed shows that the failed read left the old list alone.
  SetFollowings(session.UserId, {});
  AwaitDecliningRetries(Following().UpdateFollowUserAsync());
  EXPECT_EQ(Following().FollowingUserList(), std::vector<std::string>{bob.UserId}) << "kept";
  EXPECT_EQ(Following().FollowerUserList().size(), 100u);
}

}  // namespace
}  // namespace lv::test
