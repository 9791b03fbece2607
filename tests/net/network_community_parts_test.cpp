// The community's parts over the in-process server with two and more accounts: the friend lists
// read from the friends API, the follow lists from their remote procedures, and the online status
// of followed users (the follow in batches, the status text "online", the presence events and the
// unfollow).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/network_community_parts.hpp"
#include "player/community.hpp"
#include "player/player_data.hpp"
#include "player/social_services.hpp"
#include "request_road_fixture.hpp"
#include "services/gameserver/socket.hpp"

namespace {

namespace gs = lv::services::gameserver;
using Lumaville::CommunityMember;
using Lumaville::CommunitySubtype;
using Lumaville::NetworkCommunityParts;
using Lumaville::NetworkService;
using Lumaville::PlayerData;
using Lumaville::SocialServices;
using Sub = CommunitySubtype;

// The list holds this one member, so comparing a whole friend list with it also fails when an
// unexpected extra member is present.
std::vector<CommunityMember> One(const std::string& userId, const std::string& name) {
  return std::vector<CommunityMember>(1, CommunityMember(userId, name));
}

class NetworkCommunityPartsTest : public lv::test::RequestRoadFixture {
 protected:
  // The base class is built first, so its session can be used here. The reset comes before Install
  // because the service registry is static: resetting afterwards would throw the installed parts
  // away. PlayerData::UserId is static too and tells the parts whose lists to read and which id is
  // the player's own.
  NetworkCommunityPartsTest() {
    SocialServices::ResetForTests();
    NetworkCommunityParts::Install();
    PlayerData::UserId = session.UserId;
  }

  // The sockets are closed while the fixture can still run the awaited close, so the base TearDown
  // has to come last. The user id and the social services outlive the fixture object and are
  // cleared for the next test.
  void TearDown() override {
    for (auto& socket : sockets_) Await(socket->CloseAsync());
    sockets_.clear();
    PlayerData::UserId.clear();
    SocialServices::ResetForTests();
    RequestRoadFixture::TearDown();
  }

  // Ticks until the condition holds (the server's pushes arrive on the main thread).
  template <class Condition>
  bool TickUntil(Condition condition) {
    return TickUntilReal([&] { return condition(); });
  }

  // ASSERT_TRUE only leaves this helper, not the test that called it. The tick afterwards lets
  // work queued by the connection run before the test goes on.
  void ConnectOwnSocket() {
    ASSERT_TRUE(Await(NetworkService::ReconnectSocket()));
    Tick();
  }

  // The name is also the account's username, which the friend list tests expect back as the
  // member's name.
  gs::Session NewUser(const std::string& name) { return server.AuthenticateCustom("custom-" + name, name, true, {}); }

  // Another player of the server on a socket of its own, with its status set when one is given.
  std::shared_ptr<gs::ISocket> OnlinePlayer(const gs::Session& other, std::optional<std::string> status) {
    // The status is sent only after the connection stands. With nullopt the player is connected
    // but has published no status, a state the online checks must tell apart from "online".
    auto socket = client->NewSocket(true);
    Await(socket->ConnectAsync(other));
    if (status) Await(socket->UpdateStatusAsync(status));
    Tick();
    // Keeping the socket here lets callers ignore the returned pointer: the player stays connected
    // until TearDown.
    sockets_.push_back(socket);
    return socket;
  }

  Lumaville::ICommunityParts& Parts() { return SocialServices::CommunityParts(); }

  std::vector<std::shared_ptr<gs::ISocket>> sockets_;
};

TEST_F(NetworkCommunityPartsTest, TheFriendListsAreReadByStateAndReplacedByEachRefresh) {
  const gs::Session bob = NewUser("bob"), carol = NewUser("carol"), dave = NewUser("dave"), eve = NewUser("eve");
  // A friendship takes an add from both sides. The one-sided adds that follow leave carol as a
  // request to the player and dave as pending, depending on who asked.
  server.AddFriends(session, {bob.UserId}, {});
  server.AddFriends(bob, {session.UserId}, {});
  server.AddFriends(carol, {session.UserId}, {});  // carol asks the player
  server.AddFriends(session, {dave.UserId}, {});   // the player asks dave
  server.BlockFriends(session, {eve.UserId}, {});

  auto friends = Parts().CreateFriend();
  EXPECT_EQ(friends->GetFriendCountBySubtype(Sub::friend_), 0) << "empty before the first load";
  Await(friends->RefreshFriendsData());
  EXPECT_EQ(friends->GetFriendsBySubtype(Sub::friend_), One(bob.UserId, "bob"));
  EXPECT_EQ(friends->GetFriendsBySubtype(Sub::pending), One(dave.UserId, "dave"));
  EXPECT_EQ(friends->GetFriendsBySubtype(Sub::request), One(carol.UserId, "carol"));
  EXPECT_EQ(friends->GetFriendsBySubtype(Sub::block), One(eve.UserId, "eve"));
  // A subtype this part does not keep answers -1, while one it keeps answers 0 when its list is
  // empty, as before the first load.
  EXPECT_EQ(friends->GetFriendCountBySubtype(Sub::following), -1);

  // Accepting carol and dropping bob: the next load replaces every list.
  server.AddFriends(session, {carol.UserId}, {});
  server.DeleteFriends(session, {bob.UserId}, {});
  Await(friends->RefreshFriendsData());
  // Carol had already asked, so the player's add completes the pair and moves her from the
  // requests to the friends. Dave was not touched and stays pending.
  EXPECT_EQ(friends->GetFriendsBySubtype(Sub::friend_), One(carol.UserId, "carol"));
  EXPECT_EQ(friends->GetFriendCountBySubtype(Sub::request), 0);
  EXPECT_EQ(friends->GetFriendCountBySubtype(Sub::pending), 1);
}

TEST_F(NetworkCommunityPartsTest, AFriendListLongerThanAPageIsReadWhole) {
  // 105 is just over one page: the first request brings 100 friends and the second the remaining
  // 5. Reading a single page would give a count of 100, and asking again after the short page
  // would give a third request.
  for (int i = 0; i < 105; ++i) {
    const gs::Session other = NewUser("friend" + std::to_string(i));
    server.AddFriends(session, {other.UserId}, {});
    server.AddFriends(other, {session.UserId}, {});
  }
  auto friends = Parts().CreateFriend();
  Await(friends->RefreshFriendsData());
  EXPECT_EQ(friends->GetFriendCountBySubtype(Sub::friend_), 105);
  EXPECT_EQ(server.RequestCount(gs::operation::ListFriends), 2) << "pages of 100";
}

TEST_F(NetworkCommunityPartsTest, TheOtherAccountIsFollowedAndItsStatusKeptCurrent) {
  ConnectOwnSocket();
  const gs::Session bob = NewUser("bob");
  // Bob is connected without a status on purpose, so that being connected and being online can be
  // told apart below.
  auto bobSocket = OnlinePlayer(bob, std::nullopt);

  auto status = Parts().CreateOnlineStatus();
  // The socket must be connected before this. The test never sets the player's status by hand, yet
  // bob's follow finds exactly one presence with "online" in it.
  Await(status->Initialize());
  // Bob follows the player: the player's own status is "online".
  gs::IStatus seenByBob = Await(bobSocket->FollowUsersAsync({session.UserId}));
  ASSERT_EQ(seenByBob.Presences.size(), 1u);
  EXPECT_EQ(seenByBob.Presences[0].Status, "online");

  // The player's own id is put in the list deliberately: although the player is online, it must
  // not be recorded as a followed user.
  std::vector<CommunityMember> members{{bob.UserId, "bob"}, {session.UserId, "me"}};
  Await(status->FollowOnlineStatusBySubtypeAndUserIds(Sub::friend_, members));
  EXPECT_FALSE(status->IsFollowedUserOnline(bob.UserId)) << "connected without a status";

  Await(bobSocket->UpdateStatusAsync(std::string("online")));
  // The status change is pushed by the server, so the flag turns some ticks after bob's update has
  // completed and has to be polled for.
  EXPECT_TRUE(TickUntil([&] { return status->IsFollowedUserOnline(bob.UserId); })) << "the presence event";
  EXPECT_FALSE(status->IsFollowedUserOnline(session.UserId)) << "the player's own id is not recorded";

  // Bob's socket stays open. Clearing the status alone must take the flag down, without a
  // disconnect.
  Await(bobSocket->UpdateStatusAsync(std::nullopt));
  EXPECT_TRUE(TickUntil([&] { return !status->IsFollowedUserOnline(bob.UserId); })) << "appearing offline";

  // The follow's answer marks users online at once; a status other than "online" does not count.
  const gs::Session dave = NewUser("dave"), erin = NewUser("erin");
  OnlinePlayer(dave, std::string("online"));
  // The comparison is case-sensitive: "Online" with a capital is an ordinary status text and
  // leaves erin offline.
  OnlinePlayer(erin, std::string("Online"));
  auto later = Parts().CreateOnlineStatus();
  // Dave set his status before this follow, so no later change announces him. His flag has to come
  // from the presences in the follow's answer.
  Await(later->FollowOnlineStatusBySubtypeAndUserIds(
      Sub::club, std::vector<CommunityMember>{{dave.UserId, "dave"}, {erin.UserId, "erin"}}));
  EXPECT_TRUE(later->IsFollowedUserOnline(dave.UserId));
  EXPECT_FALSE(later->IsFollowedUserOnline(erin.UserId));

  // A stranger asked about is followed first.
  const gs::Session carol = NewUser("carol");
  OnlinePlayer(carol, std::string("online"));
  // Carol was in neither of the followed lists, so a plain lookup in the records could not answer
  // true for her.
  EXPECT_TRUE(Await(later->IsUserOnline(carol.UserId, "carol")));
  later->ClearDatas();
  // Dave is still online on the server, so the false answer shows that the local record is gone.
  EXPECT_FALSE(later->IsFollowedUserOnline(dave.UserId));
}

TEST_F(NetworkCommunityPartsTest, AnUnfollowStopsTheEventsAndDropsOnlyItsReason) {
  ConnectOwnSocket();
  const gs::Session bob = NewUser("bob"), carol = NewUser("carol");
  auto bobSocket = OnlinePlayer(bob, std::string("online"));
  OnlinePlayer(carol, std::string("online"));
  auto status = Parts().CreateOnlineStatus();
  Await(status->Initialize());
  // Bob is followed for two reasons, as a friend and through the club, and carol only through the
  // club. Dropping the club must therefore forget carol and keep bob.
  Await(status->FollowOnlineStatusBySubtypeAndUserIds(Sub::friend_, One(bob.UserId, "bob")));
  Await(status->FollowOnlineStatusBySubtypeAndUserIds(
      Sub::club, std::vector<CommunityMember>{{bob.UserId, "bob"}, {carol.UserId, "carol"}}));
  ASSERT_TRUE(status->IsFollowedUserOnline(bob.UserId));
  ASSERT_TRUE(status->IsFollowedUserOnline(carol.UserId));

  // The server knows no reasons: unfollowing the club's ids ends the events for bob as well, even
  // though his friend record remains with its last flag.
  Await(status->UnFollowOnlineStatusBySubtype(Sub::club));
  EXPECT_FALSE(status->IsFollowedUserOnline(carol.UserId)) << "no reason left: forgotten";
  EXPECT_TRUE(status->IsFollowedUserOnline(bob.UserId)) << "still a friend, with his last flag";
  // The server no longer tells about bob: his going offline is not seen.
  Await(bobSocket->UpdateStatusAsync(std::nullopt));
  // There is no condition to wait for when nothing should happen, so a fixed number of ticks gives
  // a stray event time to arrive.
  Ticks(20);
  EXPECT_TRUE(status->IsFollowedUserOnline(bob.UserId));

  // A failed unfollow (socket closed) changes nothing.
  Await(NetworkService::DisconnectSocketAsync());
  Tick();
  // The friend reason is bob's last one, so a successful unfollow would forget him. With the
  // socket closed the call must still complete without throwing and leave his record as it was.
  Await(status->UnFollowOnlineStatusBySubtypeAndUserId(Sub::friend_, {bob.UserId}));
  EXPECT_TRUE(status->IsFollowedUserOnline(bob.UserId));
}

TEST_F(NetworkCommunityPartsTest, FollowsGoInBatchesOfFiftyAndAMissingAnswerGivesNothing) {
  ConnectOwnSocket();
  std::vector<std::string> ids;
  std::vector<std::string> online;
  // The 120 ids split into batches 0 to 49, 50 to 99 and 100 to 119. The online users 0, 60 and
  // 110 put one in each batch, so a skipped batch would lose exactly one of them.
  for (int i = 0; i < 120; ++i) {
    const gs::Session other = NewUser("user" + std::to_string(i));
    ids.push_back(other.UserId);
    if (i == 0 || i == 60 || i == 110) {
      OnlinePlayer(other, std::string("online"));
      online.push_back(other.UserId);
    }
  }
  auto found = Await(NetworkCommunityParts::FollowAndGetOnlineUsersAsync(ids));
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, online) << "every batch followed, in order";

  // An empty request gives an empty list, which is a real answer. nullopt is kept for a follow
  // that failed, as after the disconnect below.
  auto none = Await(NetworkCommunityParts::FollowAndGetOnlineUsersAsync({}));
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());

  Await(NetworkService::DisconnectSocketAsync());
  Tick();
  EXPECT_FALSE(Await(NetworkCommunityParts::FollowAndGetOnlineUsersAsync(ids)).has_value());
  auto status = Parts().CreateOnlineStatus();
  // The failed follow does not throw here. The user simply reads as offline, since no answer has
  // marked him otherwise.
  Await(status->FollowOnlineStatusBySubtypeAndUserIds(Sub::friend_, One(ids[0], "")));
  EXPECT_FALSE(status->IsFollowedUserOnline(ids[0])) << "recorded, offline";
}

TEST_F(NetworkCommunityPartsTest, TheFollowListsComeFromTheirProceduresAndAFailedReadKeepsThem) {
  std::vector<std::string> payloads;
  // Both handlers capture these strings by reference, so assigning new text below changes the next
  // answer without registering the procedures again.
  std::string followers = R"({"ok":true,"data":{"count":2,"followers":["a","b"]}})";
  std::string followings = R"({"ok":true,"data":{"count":1,"followings":["c"]}})";
  server.RegisterRpc("list_followers", [&](const gs::RpcContext&, const std::string& payload) {
    payloads.push_back(payload);
    return followers;
  });
  server.RegisterRpc("list_followings", [&](const gs::RpcContext&, const std::string& payload) {
    payloads.push_back(payload);
    return followings;
  });
  auto follow = Parts().CreateFollow();
  Await(follow->UpdateFollowUserAsync());
  EXPECT_EQ(follow->FollowerUserList(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(follow->FollowingUserList(), std::vector<std::string>{"c"});
  ASSERT_EQ(payloads.size(), 2u);
  // The payloads are compared as exact text, so the order of the keys counts. The followers are
  // asked for first, with the player as destinationId, and the followings second, with the player
  // as sourceId.
  EXPECT_EQ(payloads[0], R"({"offset":0,"limit":100,"destinationId":")" + session.UserId + R"("})");
  EXPECT_EQ(payloads[1], R"({"offset":0,"limit":100,"sourceId":")" + session.UserId + R"("})");

  followers = R"({"ok":false})";
  // This answer is accepted and says count 0, but it has no "followings" array. The count alone
  // must not empty the list, so "c" stays.
  followings = R"({"ok":true,"data":{"count":0}})";
  Await(follow->UpdateFollowUserAsync());
  EXPECT_EQ(follow->FollowerUserList(), (std::vector<std::string>{"a", "b"})) << "a refused read keeps the list";
  EXPECT_EQ(follow->FollowingUserList(), std::vector<std::string>{"c"}) << "an answer without a list too";
}

TEST_F(NetworkCommunityPartsTest, TheCommunityLoadsItsFriendsAndFollowsTheirStatusThroughTheParts) {
  ConnectOwnSocket();
  const gs::Session bob = NewUser("bob"), carol = NewUser("carol");
  server.AddFriends(session, {bob.UserId}, {});
  server.AddFriends(bob, {session.UserId}, {});
  // Both players are online before Init, so the follows made during Init can already find them;
  // the test waits for no presence event.
  OnlinePlayer(bob, std::string("online"));
  OnlinePlayer(carol, std::string("online"));
  server.RegisterRpc("list_followers",
                     [](const gs::RpcContext&, const std::string&) { return std::string(R"({"ok":true,"data":{"followers":[]}})"); });
  // Carol is no friend, only a followed player, so her online flag can come only through the
  // follow list.
  std::string followings = R"({"ok":true,"data":{"followings":[")" + carol.UserId + R"("]}})";
  server.RegisterRpc("list_followings", [&](const gs::RpcContext&, const std::string&) { return followings; });

  Lumaville::Community community;
  Await(community.Init());
  EXPECT_EQ(community.Friend().GetFriendsBySubtype(Sub::friend_), One(bob.UserId, "bob"));
  ASSERT_NE(community.Follow(), nullptr);
  EXPECT_EQ(community.Follow()->FollowingUserList(), std::vector<std::string>{carol.UserId});
  EXPECT_TRUE(community.IsOnline(bob.UserId)) << "a friend";
  EXPECT_TRUE(community.IsOnline(carol.UserId)) << "a followed player";

  // A resume (the socket closed on pause, connected again) follows everything again from the lists.
  Await(NetworkService::DisconnectSocketAsync());
  Tick();
  ConnectOwnSocket();
  // The friend and follow lists were loaded before the disconnect and are not reloaded by the
  // test. This call follows their users again on the new socket.
  Await(community.RefreshFollowOnlineStatus());
  EXPECT_TRUE(community.IsOnline(bob.UserId));
  // Being a friend is the only reason bob is followed. Once it is dropped he reads as offline,
  // although his own socket still carries "online".
  Await(community.OnlineStatus().UnFollowOnlineStatusBySubtypeAndUserId(Sub::friend_, {bob.UserId}));
  EXPECT_FALSE(community.IsOnline(bob.UserId));
}

}  // namespace
