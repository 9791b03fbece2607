// Presence against the embedded world: other clients' status drives who is online, with the chat
// line of each join chosen by the reasons a user is followed; reasons dropped one at a time, the
// server asked to unfollow only users left without one; strangers asked about; the follows in
// batches of 50.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "community_fixture.hpp"
#include "net/realtime/network_service.hpp"
#include "support/log_capture.hpp"

namespace lv::test {
namespace {

using Lumaville::CommunityMember;
using Lumaville::NetworkService;

std::vector<CommunityMember> One(const std::string& userId, const std::string& name) {
  return std::vector<CommunityMember>(1, CommunityMember(userId, name));
}

class OnlineStatusTest : public CommunityFixture {
 protected:
  void SetUp() override {
    StartChat();
    Await(Presence().Initialize());
  }
  void Follow(Sub reason, const Session& other, const std::string& name) {
    Await(Presence().FollowOnlineStatusBySubtypeAndUserIds(reason, One(other.UserId, name)));
  }
  bool UntilOnline(const std::string& userId, bool online) {
    return Until([&] { return Community().IsOnline(userId) == online; });
  }
};

TEST_F(OnlineStatusTest, AnotherClientsStatusDrivesPresenceAndWritesTheLineOfItsFirstReason) {
  const Session bob = NewPlayer("bob"), carol = NewPlayer("carol"), dave = NewPlayer("dave"), erin = NewPlayer("erin");
  OtherPlayer& bobs = Online(bob, std::nullopt);
  OtherPlayer& carols = Online(carol, std::nullopt);
  OtherPlayer& daves = Online(dave, std::nullopt);
  OtherPlayer& erins = Online(erin, std::nullopt);
  // bob a friend and a club member, carol a club member, dave followed, erin asked about only.
  Follow(Sub::club, bob, "bob");
  Follow(Sub::friend_, bob, "bob");
  Follow(Sub::club, carol, "carol");
  Follow(Sub::following, dave, "");
  EXPECT_FALSE(Await(Community().IsUnidentifiedUserOnline(erin.UserId, "erin")));
  EXPECT_FALSE(Community().IsOnline(bob.UserId)) << "connected without a status";

  struct Case {
    OtherPlayer* player;
    std::string line;  // empty: none
  };
  const std::vector<Case> cases{{&bobs, "bob the friend is online"},
                                {&carols, "carol of the club is online"},
                                {&daves, "dave whom you follow is online"},
                                {&erins, ""}};
  for (const Case& c : cases) {
    const std::size_t before = SystemLines().size();
    Await(c.player->socket->UpdateStatusAsync(std::string("online")));
    EXPECT_TRUE(UntilOnline(c.player->session.UserId, true)) << c.player->session.UserId;
    Ticks(3);
    const std::vector<std::string> lines = SystemLines();
    if (c.line.empty()) {
      EXPECT_EQ(lines.size(), before) << "no line for a user followed only as unidentified";
    } else {
      ASSERT_EQ(lines.size(), before + 1);
      EXPECT_EQ(lines.back(), c.line);
    }
  }
  // The name of the event is the one shown, also for a user followed without a name.
  EXPECT_EQ(Presence().Data().TryGetFollowStatusData(dave.UserId)->username, "");

  // Going away: offline, no line.
  const std::size_t lines = SystemLines().size();
  Await(bobs.socket->UpdateStatusAsync(std::nullopt));
  EXPECT_TRUE(UntilOnline(bob.UserId, false));
  EXPECT_EQ(SystemLines().size(), lines);
}

TEST_F(OnlineStatusTest, ThePlayersOwnIdIsNeverRecorded) {
  const Session bob = NewPlayer("bob");
  Online(bob, std::string("online"));
  Await(Presence().FollowOnlineStatusBySubtypeAndUserIds(
      Sub::friend_, std::vector<CommunityMember>{{bob.UserId, "bob"}, {session.UserId, "road"}}));
  EXPECT_TRUE(Community().IsOnline(bob.UserId)) << "the follow's answer marks him online at once";
  EXPECT_FALSE(Presence().Data().IsFollowOnlineStatus(session.UserId));
  // An event about the player itself changes nothing and writes nothing.
  services::gameserver::IStatusPresenceEvent own;
  own.Joins.push_back(services::gameserver::UserPresence{session.UserId, "", "road", false, "online"});
  Presence().ApplyStatusPresence(own);
  EXPECT_TRUE(SystemLines().empty());
  // A status other than exactly "online" is not online.
  const Session carol = NewPlayer("carol");
  Online(carol, std::string("Online"));
  Follow(Sub::friend_, carol, "carol");
  EXPECT_FALSE(Community().IsOnline(carol.UserId));
}

TEST_F(OnlineStatusTest, DroppingOneReasonKeepsThePresenceOfAUserStillFollowedForAnother) {
  const Session bob = NewPlayer("bob"), carol = NewPlayer("carol");
  OtherPlayer& bobs = Online(bob, std::string("online"));
  OtherPlayer& carols = Online(carol, std::string("online"));
  Follow(Sub::following, bob, "");
  Follow(Sub::club, bob, "bob");
  Follow(Sub::club, carol, "carol");
  ASSERT_TRUE(Community().IsOnline(bob.UserId));

  EXPECT_FALSE(Presence().Data().RemoveFollowingUserData(Sub::friend_, bob.UserId)) << "a reason he lacks";
  Await(Presence().UnFollowOnlineStatusBySubtypeAndUserId(Sub::following, {bob.UserId}));
  EXPECT_EQ(*Presence().Data().TryGetStatusDataByUserId(bob.UserId), std::vector<Sub>{Sub::club});
  EXPECT_TRUE(Presence().Data().TryGetUserIdsBySubtype(Sub::following)->empty());
  EXPECT_EQ(Presence().Data().TryGetFollowStatusData(bob.UserId)->username, "bob") << "the first name given";
  // Still followed on the server: his going away is seen.
  Await(bobs.socket->UpdateStatusAsync(std::nullopt));
  EXPECT_TRUE(UntilOnline(bob.UserId, false));

  // The club's presence stops: both are forgotten and the server stops telling about them.
  Await(Presence().UnFollowOnlineStatusBySubtype(Sub::club));
  EXPECT_FALSE(Presence().Data().IsFollowOnlineStatus(bob.UserId));
  EXPECT_FALSE(Presence().Data().IsFollowOnlineStatus(carol.UserId));
  Await(carols.socket->UpdateStatusAsync(std::nullopt));
  Await(carols.socket->UpdateStatusAsync(std::string("online")));
  Ticks(20);
  EXPECT_FALSE(Community().IsOnline(carol.UserId));
  EXPECT_TRUE(SystemLines().empty());
}

TEST_F(OnlineStatusTest, AFailedUnfollowChangesNothing) {
  const Session bob = NewPlayer("bob");
  Online(bob, std::string("online"));
  Follow(Sub::friend_, bob, "bob");
  Await(NetworkService::DisconnectSocketAsync());
  Tick();
  Await(Presence().UnFollowOnlineStatusBySubtypeAndUserId(Sub::friend_, {bob.UserId}));
  EXPECT_TRUE(Community().IsOnline(bob.UserId));
  EXPECT_EQ(*Presence().Data().TryGetStatusDataByUserId(bob.UserId), std::vector<Sub>{Sub::friend_});
}

TEST_F(OnlineStatusTest, AStrangerIsFollowedOnTheFirstQuestionOnly) {
  const Session bob = NewPlayer("bob");
  Online(bob, std::string("online"));
  EXPECT_TRUE(Await(Community().IsUnidentifiedUserOnline(bob.UserId, "bob")));
  // The second question is answered from what is kept: no follow on the closed socket.
  LogCapture log;
  Await(NetworkService::DisconnectSocketAsync());
  Tick();
  EXPECT_TRUE(Await(Community().IsUnidentifiedUserOnline(bob.UserId, "bob")));
  EXPECT_FALSE(log.Contains("did not come back"));
  // Resuming forgets strangers.
  ConnectSocket();
  Await(Community().RefreshFollowOnlineStatus());
  EXPECT_FALSE(Presence().Data().IsFollowOnlineStatus(bob.UserId));
}

TEST_F(OnlineStatusTest, FollowsGoInBatchesOfFiftyAndAMissingAnswerCountsAsOffline) {
  std::vector<std::string> ids;
  std::vector<std::string> online;
  for (int i = 0; i < 120; ++i) {
    const Session other = server.AuthenticateCustom("custom-user" + std::to_string(i), "user" + std::to_string(i), true, {});
    ids.push_back(other.UserId);
    if (i == 0 || i == 60 || i == 110) {
      Online(other, std::string("online"));
      online.push_back(other.UserId);
    }
  }
  auto found = Await(NetworkService::FollowAndGetOnlineUsersAsync(ids));
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, online) << "every batch followed, in order";

  Await(NetworkService::DisconnectSocketAsync());
  Tick();
  EXPECT_FALSE(Await(NetworkService::FollowAndGetOnlineUsersAsync(ids)).has_value());
  Await(Presence().FollowOnlineStatusBySubtypeAndUserIds(Sub::friend_, One(ids[0], "")));
  EXPECT_TRUE(Presence().Data().IsFollowOnlineStatus(ids[0])) << "recorded";
  EXPECT_FALSE(Community().IsOnline(ids[0])) << "offline";
}

TEST_F(OnlineStatusTest, TheCommunityLoadFollowsFriendsAndFollowedUsers) {
  const Session bob = NewPlayer("bob"), carol = NewPlayer("carol");
  BeFriends(session, bob);
  SetFollowings(session.UserId, {carol.UserId});
  Online(bob, std::string("online"));
  Online(carol, std::string("online"));
  Await(Community().Init());
  EXPECT_TRUE(Community().IsOnline(bob.UserId)) << "a friend";
  EXPECT_TRUE(Community().IsOnline(carol.UserId)) << "a followed player";
  EXPECT_EQ(Presence().Data().TryGetFollowStatusData(bob.UserId)->username, "bob");
}

}  // namespace
}  // namespace lv::test
