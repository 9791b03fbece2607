// The chat rules of the in-process server: membership events of group operations posted into the
// group's channel, writes to a group channel by members only, direct messages refused between
// players when one blocked the other, and lines the server posts into a room itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "realtime_fixture.hpp"

namespace {

using namespace lv::services::gameserver;
using lv::test::Player;
using lv::test::RealtimeTest;

using ChatRulesTest = RealtimeTest;

// Runs five group operations while ann listens in the group's channel, then compares what she
// received with a table in the order of the calls. The same lines are read back from the history,
// and deleting the group adds a last one.
TEST_F(ChatRulesTest, GroupOperationsPostTheirMembershipEventsWithTheServersCodes) {
  Player& a = AddPlayer("ann");
  Player& b = AddPlayer("bob");
  Player& c = AddPlayer("cid");
  Group group = server.CreateGroup(a.session, GroupCreate{"Club:Events", "", "", "", true, 10});
  // Ann joins the channel before the first operation so that she is there for each event. Bob and
  // cid never join it, which shows that an event does not depend on its subject being in the
  // channel.
  IChannel channel = Await(a.socket->JoinChatAsync(group.Id, ChannelType::Group, true));

  server.JoinGroup(b.session, group.Id);                   // 3 joined (open group)
  server.PromoteGroupUsers(a.session, group.Id, {b.Id()});  // 7 promoted
  server.AddGroupUsers(a.session, group.Id, {c.Id()});      // 4 added
  server.KickGroupUsers(a.session, group.Id, {c.Id()});     // 6 kicked
  server.LeaveGroup(b.session, group.Id);                   // 5 left
  // A refused operation posts nothing.
  EXPECT_THROW(server.KickGroupUsers(b.session, group.Id, {a.Id()}), ApiResponseException);
  // The events were queued by the calls above and reach ann's list with this tick. Had the refused
  // kick posted a line, the list would hold six entries instead of five.
  Tick();

  struct Expected {
    std::int32_t code;
    std::string userId;
    std::string username;
  };
  // The sender of an event is the user it happened to, not the one who acted: ann promotes bob,
  // yet the line with code 7 carries bob's id and name.
  const std::vector<Expected> expected = {
      {3, b.Id(), "bob"}, {7, b.Id(), "bob"}, {4, c.Id(), "cid"}, {6, c.Id(), "cid"}, {5, b.Id(), "bob"}};
  ASSERT_EQ(a.messages.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(a.messages[i].ChannelId, channel.Id) << i;
    EXPECT_EQ(a.messages[i].Code, expected[i].code) << i;
    EXPECT_EQ(a.messages[i].SenderId, expected[i].userId) << i;
    EXPECT_EQ(a.messages[i].Username, expected[i].username) << i;
  }
  // They are kept in the history, newest first.
  auto history = Await(ListChannelMessagesAsync(client, a.session, channel.Id, 10, false));
  ASSERT_EQ(history.Messages.size(), expected.size());
  // The leave (5) was the last operation, so it stands first in the history.
  EXPECT_EQ(history.Messages.front().Code, 5);

  // The disband line goes to the members still in the channel.
  server.DeleteGroup(a.session, group.Id);
  Tick();
  ASSERT_EQ(a.messages.size(), expected.size() + 1);
  EXPECT_EQ(a.messages.back().Code, 11);
  EXPECT_NE(a.messages.back().Content.find("club_log_disband"), std::string::npos);
}

// Inside a transaction the events wait for its commit: those of a rolled-back transaction (or of
// a nested level taken back) are never posted, those of a committed one are, in order.
TEST_F(ChatRulesTest, MembershipEventsOfATransactionArePostedAtItsCommitAndDroppedAtItsRollback) {
  Player& a = AddPlayer("ann");
  Player& b = AddPlayer("bob");
  Player& c = AddPlayer("cid");
  Group group = server.CreateGroup(a.session, GroupCreate{"Club:Held", "", "", "", true, 10});
  Await(a.socket->JoinChatAsync(group.Id, ChannelType::Group, true));
  {
    LocalServer::Transaction transaction(server);
    server.AddGroupUsers(a.session, group.Id, {b.Id()});
    // This tick gives a queued event its chance to arrive. Without it the empty list would prove
    // nothing, since events come with a tick in any case.
    Tick();
    EXPECT_TRUE(a.messages.empty()) << "posted before the commit";
    transaction.Rollback();
  }
  Tick();
  EXPECT_TRUE(a.messages.empty()) << "a rolled-back change was posted";
  {
    LocalServer::Transaction transaction(server);
    server.AddGroupUsers(a.session, group.Id, {b.Id()});
    {
      LocalServer::Transaction inner(server);
      server.AddGroupUsers(a.session, group.Id, {c.Id()});
      // Takes back cid's addition alone; bob's, made in the outer transaction, stays pending.
      inner.Rollback();
    }
    server.AdminSetGroupUserState(group.Id, b.Id(), GroupUserState::Admin);
    Tick();
    EXPECT_TRUE(a.messages.empty());
    transaction.Commit();
  }
  Tick();
  // Three changes were made and two are posted: bob added (4), then bob promoted (7). Cid's
  // addition went with the inner rollback.
  ASSERT_EQ(a.messages.size(), 2u);
  EXPECT_EQ(a.messages[0].Code, 4);
  EXPECT_EQ(a.messages[0].SenderId, b.Id());
  EXPECT_EQ(a.messages[1].Code, 7);
  // The rollback undid the membership itself and not just its event.
  EXPECT_EQ(server.AdminListUserGroups(c.Id()).UserGroups.size(), 0u);
}

// Bob keeps his connection and his channel id after the kick, so the refusal shows that membership
// is checked at the write and not only when the channel is joined.
TEST_F(ChatRulesTest, AGroupChannelTakesWritesOfMembersOnly) {
  Player& a = AddPlayer("ann");
  Player& b = AddPlayer("bob");
  Group group = server.CreateGroup(a.session, GroupCreate{"Club:Members", "", "", "", true, 10});
  server.JoinGroup(b.session, group.Id);
  IChannel channel = Await(b.socket->JoinChatAsync(group.Id, ChannelType::Group, true));
  // This write passes while bob is a member, so the later refusal can be put down to the kick.
  Await(b.socket->WriteChatMessageAsync(channel.Id, "{}"));
  server.KickGroupUsers(a.session, group.Id, {b.Id()});
  auto refused = FailureOf<ApiResponseException>(b.socket->WriteChatMessageAsync(channel.Id, "{}"));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->GrpcStatusCode(), static_cast<int>(GrpcCode::PermissionDenied));
}

TEST_F(ChatRulesTest, DirectMessagesBetweenABlockedPairAreRefusedBothWays) {
  Player& a = AddPlayer("ann");
  Player& b = AddPlayer("bob");
  IChannel ab = Await(a.socket->JoinChatAsync(b.Id(), ChannelType::DirectMessage, true));
  IChannel ba = Await(b.socket->JoinChatAsync(a.Id(), ChannelType::DirectMessage, true));
  Await(a.socket->WriteChatMessageAsync(ab.Id, "{}"));
  // Both channels are open and a message has passed before the block, so the block also acts on
  // conversations that already exist. Bob, who set it, is refused like ann.
  server.BlockFriends(b.session, {a.Id()}, {});
  for (auto* writer : {&a, &b}) {
    // Each writer uses the channel id from its own join, so the test does not rely on the two ids
    // being equal.
    const std::string id = writer == &a ? ab.Id : ba.Id;
    auto refused = FailureOf<ApiResponseException>(writer->socket->WriteChatMessageAsync(id, "{}"));
    ASSERT_TRUE(refused) << writer->session.Username;
    EXPECT_EQ(refused->GrpcStatusCode(), static_cast<int>(GrpcCode::PermissionDenied));
  }
}

TEST_F(ChatRulesTest, TheServerPostsIntoARoomWithoutASender) {
  Player& a = AddPlayer("ann");
  IChannel room = Await(a.socket->JoinChatAsync("World Chat", ChannelType::Room, true));
  // The room is addressed by the name ann joined with, and the message returned here has the id
  // that she receives below.
  const IApiChannelMessage posted = server.PostRoomMessage("World Chat", R"({"code":1015})");
  Tick();
  ASSERT_EQ(a.messages.size(), 1u);
  EXPECT_EQ(a.messages[0].ChannelId, room.Id);
  EXPECT_TRUE(a.messages[0].SenderId.empty());
  EXPECT_EQ(a.messages[0].MessageId, posted.MessageId);
  EXPECT_EQ(Await(ListChannelMessagesAsync(client, a.session, room.Id, 10, false)).Messages.size(), 1u);
  EXPECT_THROW(server.PostRoomMessage("World Chat", "not json"), ApiResponseException);
}

TEST_F(ChatRulesTest, WhatAClientSendsOnTheSocketIsBoundedAndTheGamesContentRuleIsAsked) {
  Player& a = AddPlayer("ann");
  Player& b = AddPlayer("bob");
  IChannel room = Await(a.socket->JoinChatAsync("World Chat", ChannelType::Room, true));
  Await(b.socket->JoinChatAsync("World Chat", ChannelType::Room, true));
  // A content of 8 KiB is taken, a longer one refused and kept nowhere.
  const auto padded = [](std::size_t bytes) { return R"({"p":")" + std::string(bytes - 8, 'a') + R"("})"; };
  // The JSON around the letters takes 8 bytes, 6 before and 2 after, so 8192 bytes need 8184
  // letters. If the wrapper in padded changes, its 8 must change with it, and this check catches a
  // mismatch.
  ASSERT_EQ(padded(8 * 1024).size(), 8u * 1024);
  const IChannelMessageAck kept = Await(a.socket->WriteChatMessageAsync(room.Id, padded(8 * 1024)));
  // One byte over the limit tests the boundary; the second size is far beyond it.
  for (const std::size_t bytes : {std::size_t{8 * 1024 + 1}, std::size_t{100'000}}) {
    auto refused = FailureOf<ApiResponseException>(a.socket->WriteChatMessageAsync(room.Id, padded(bytes)));
    ASSERT_TRUE(refused) << bytes;
    EXPECT_EQ(refused->GrpcStatusCode(), static_cast<int>(GrpcCode::InvalidArgument));
    // An edit has the same bound as a new message, so an accepted message cannot be grown past it
    // afterwards.
    EXPECT_TRUE(FailureOf<ApiResponseException>(a.socket->UpdateChatMessageAsync(room.Id, kept.MessageId, padded(bytes))));
  }
  // The game's rule refuses what it will not carry; the refusal's text reaches the writer.
  server.SetChatContentRule([](const std::string& content) {
    // A returned text refuses the content and becomes the error's message; an empty one lets it
    // pass.
    return content.find("forbidden") != std::string::npos ? std::string("Content invalid: not this") : std::string();
  });
  auto ruled = FailureOf<ApiResponseException>(a.socket->WriteChatMessageAsync(room.Id, R"({"m":"forbidden"})"));
  ASSERT_TRUE(ruled);
  EXPECT_EQ(ruled->Message(), "Content invalid: not this");
  EXPECT_TRUE(FailureOf<ApiResponseException>(a.socket->UpdateChatMessageAsync(room.Id, kept.MessageId, R"({"m":"forbidden"})")));
  Await(a.socket->WriteChatMessageAsync(room.Id, R"({"m":"fine"})"));
  Tick();
  // The two are the 8 KiB message and the "fine" one. The refused edits reached bob as little as
  // the refused writes did.
  EXPECT_EQ(b.messages.size(), 2u) << "only the accepted messages reach the room";
  EXPECT_EQ(Await(ListChannelMessagesAsync(client, a.session, room.Id, 10, false)).Messages.size(), 2u);

  // A status of 2 KiB is taken, a longer one refused; match and party data stop at 256 KiB.
  Await(a.socket->UpdateStatusAsync(std::string(2 * 1024, 's')));
  EXPECT_TRUE(FailureOf<ApiResponseException>(a.socket->UpdateStatusAsync(std::string(2 * 1024 + 1, 's'))));
  const IParty party = Await(a.socket->CreatePartyAsync(true, 4));
  // Exactly 256 KiB still passes, and one byte more fails on the next line. For match data only
  // the refused side is tried.
  Await(a.socket->SendPartyDataAsync(party.Id, 1, std::string(256 * 1024, 'd')));
  EXPECT_TRUE(FailureOf<ApiResponseException>(a.socket->SendPartyDataAsync(party.Id, 1, std::string(256 * 1024 + 1, 'd'))));
  const IMatch match = Await(a.socket->CreateMatchAsync(std::nullopt));
  EXPECT_TRUE(FailureOf<ApiResponseException>(a.socket->SendMatchStateAsync(match.Id, 1, std::string(256 * 1024 + 1, 'd'), {})));
}

}  // namespace
