// Chat channels with history and cursors, notifications, status presence and parties over the
// in-process server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "realtime_fixture.hpp"

namespace {

using namespace lv::services::gameserver;
using lv::test::Player;
using lv::test::RealtimeTest;

using ChatTest = RealtimeTest;

// Builds a small JSON object, so Content(3) is {"n":3}. The number shows which message came back
// and in what order, and the JSON form matters because a chat write of plain text is refused
// further down.
std::string Content(int i) { return "{\"n\":" + std::to_string(i) + "}"; }

// Keeps the order of the page, so comparing the result checks the direction of a listing as well
// as which messages it holds.
std::vector<std::string> Contents(const IApiChannelMessageList& list) {
  std::vector<std::string> out;
  for (const auto& m : list.Messages) out.push_back(m.Content);
  return out;
}

TEST_F(ChatTest, MessagesReachTheChannelAndPersistentOnesFormTheHistory) {
  Player& a = AddPlayer("ann");
  Player& b = AddPlayer("bob");
  IChannel ca = Await(a.socket->JoinChatAsync("lobby", ChannelType::Room, true));
  IChannel cb = Await(b.socket->JoinChatAsync("lobby", ChannelType::Room, true));
  EXPECT_EQ(ca.Id, cb.Id);
  EXPECT_EQ(cb.RoomName, "lobby");
  // The answer to a join lists who was there before: bob sees ann and not himself.
  ASSERT_EQ(cb.Presences.size(), 1u);
  EXPECT_EQ(cb.Presences[0].UserId, a.Id());
  Tick();
  // One event only: ann is told of bob's join, not of her own. The ASSERT stops the test before an
  // empty list is indexed.
  ASSERT_EQ(a.channelPresences.size(), 1u);
  EXPECT_EQ(a.channelPresences[0].Joins.at(0).UserId, b.Id());

  // Each write is acknowledged before the next one starts, which fixes the order 1 to 5 that the
  // paging below relies on.
  for (int i = 1; i <= 5; ++i) {
    IChannelMessageAck ack = Await(a.socket->WriteChatMessageAsync(ca.Id, Content(i)));
    EXPECT_EQ(ack.ChannelId, ca.Id);
    EXPECT_TRUE(ack.Persistent);
  }
  Tick();
  ASSERT_EQ(b.messages.size(), 5u);
  EXPECT_EQ(b.messages[0].SenderId, a.Id());
  EXPECT_EQ(b.messages[0].Username, "ann");
  EXPECT_EQ(a.messages.size(), 5u) << "the writer gets its own message";

  // Forward pages of two, then back.
  auto p1 = Await(ListChannelMessagesAsync(client, b.session, ca.Id, 2, true));
  // Five messages in pages of two split into 1 2, then 3 4, then 5. Nothing lies before the first
  // page, so its PrevCursor is empty.
  EXPECT_EQ(Contents(p1), (std::vector<std::string>{Content(1), Content(2)}));
  EXPECT_TRUE(p1.PrevCursor.empty());
  ASSERT_FALSE(p1.NextCursor.empty());
  auto p2 = Await(ListChannelMessagesAsync(client, b.session, ca.Id, 2, true, p1.NextCursor));
  EXPECT_EQ(Contents(p2), (std::vector<std::string>{Content(3), Content(4)}));
  // The last page is short and has an empty NextCursor, which is how a caller knows to stop.
  auto p3 = Await(ListChannelMessagesAsync(client, b.session, ca.Id, 2, true, p2.NextCursor));
  EXPECT_EQ(Contents(p3), std::vector<std::string>{Content(5)});
  EXPECT_TRUE(p3.NextCursor.empty());
  // PrevCursor reads away from the start of page two, so the messages come nearest first, 2 then
  // 1, even though the forward flag is still true.
  auto back = Await(ListChannelMessagesAsync(client, b.session, ca.Id, 2, true, p2.PrevCursor));
  EXPECT_EQ(Contents(back), (std::vector<std::string>{Content(2), Content(1)}));
  // Without a cursor and with the forward flag false the listing starts at the newest message.
  auto newest = Await(ListChannelMessagesAsync(client, b.session, ca.Id, 3, false));
  EXPECT_EQ(Contents(newest), (std::vector<std::string>{Content(5), Content(4), Content(3)}));

  // A message written without persistence is delivered and not kept.
  IChannel lc = Await(b.socket->JoinChatAsync("lobby", ChannelType::Room, false));
  // Persistence follows the join and not the room: bob has joined lobby again with it off, and
  // this write goes out under that join.
  Await(b.socket->WriteChatMessageAsync(lc.Id, Content(6)));
  // The limit of 100 is far above the five kept messages, so a stored sixth one would show up
  // here.
  auto all = Await(ListChannelMessagesAsync(client, a.session, ca.Id, 100, true));
  EXPECT_EQ(all.Messages.size(), 5u);
  // A cursor of another channel is refused.
  IChannel other = Await(a.socket->JoinChatAsync("other", ChannelType::Room, true));
  EXPECT_TRUE(FailureOf<ApiResponseException>(
      ListChannelMessagesAsync(client, a.session, other.Id, 2, true, p1.NextCursor)));
}

TEST_F(ChatTest, WritingOutsideTheChannelAndChangingOthersMessagesFail) {
  Player& a = AddPlayer("ann");
  Player& b = AddPlayer("bob");
  IChannel ch = Await(a.socket->JoinChatAsync("lobby", ChannelType::Room, true));
  // Bob has the right channel id but has not joined, so knowing the id is not enough to write.
  auto unjoined = FailureOf<ApiResponseException>(b.socket->WriteChatMessageAsync(ch.Id, Content(1)));
  ASSERT_TRUE(unjoined);
  EXPECT_EQ(unjoined->Message(), "Must join channel before sending messages");
  // Ann is a member, so this refusal comes from the content, which is not JSON.
  EXPECT_TRUE(FailureOf<ApiResponseException>(a.socket->WriteChatMessageAsync(ch.Id, "not json")));

  // Bob joins first so that the two refusals below come from his not being the writer, and not
  // from his being outside the channel.
  Await(b.socket->JoinChatAsync("lobby", ChannelType::Room, true));
  IChannelMessageAck ack = Await(a.socket->WriteChatMessageAsync(ch.Id, Content(1)));
  EXPECT_TRUE(FailureOf<ApiResponseException>(
      b.socket->UpdateChatMessageAsync(ch.Id, ack.MessageId, Content(9))));
  EXPECT_TRUE(FailureOf<ApiResponseException>(b.socket->RemoveChatMessageAsync(ch.Id, ack.MessageId)));
  Await(a.socket->UpdateChatMessageAsync(ch.Id, ack.MessageId, Content(2)));
  auto list = Await(ListChannelMessagesAsync(client, a.session, ch.Id, 10, true));
  // An update replaces the content in place: the history still has one entry, now with Content(2).
  EXPECT_EQ(Contents(list), std::vector<std::string>{Content(2)});
  Await(a.socket->RemoveChatMessageAsync(ch.Id, ack.MessageId));
  Tick();
  // The three are the write, the update with code 1 and the removal with code 2. Bob's refused
  // attempts add nothing.
  ASSERT_EQ(b.messages.size(), 3u);
  EXPECT_EQ(b.messages[1].Code, 1);
  EXPECT_EQ(b.messages[2].Code, 2);
  EXPECT_TRUE(Await(ListChannelMessagesAsync(client, a.session, ch.Id, 10, true)).Messages.empty());

  // A hidden member sees the channel and is not announced.
  Player& c = AddPlayer("cid");
  // Drops the events recorded so far, so that only the hidden join, asked for by the last argument
  // below, could fill the list again.
  b.channelPresences.clear();
  Await(c.socket->JoinChatAsync("lobby", ChannelType::Room, false, true));
  Tick();
  EXPECT_TRUE(b.channelPresences.empty());
}

TEST_F(ChatTest, DirectAndGroupChannels) {
  Player& a = AddPlayer("ann");
  Player& b = AddPlayer("bob");
  Player& c = AddPlayer("cid");
  IChannel ab = Await(a.socket->JoinChatAsync(b.Id(), ChannelType::DirectMessage, true));
  IChannel ba = Await(b.socket->JoinChatAsync(a.Id(), ChannelType::DirectMessage, true));
  // Each side opens the channel by naming the other, and both must arrive at the same id, or the
  // two would write past each other.
  EXPECT_EQ(ab.Id, ba.Id);
  Await(a.socket->WriteChatMessageAsync(ab.Id, Content(1)));
  // Holding the channel id does not open a direct history to a third user.
  EXPECT_TRUE(FailureOf<ApiResponseException>(ListChannelMessagesAsync(client, c.session, ab.Id, 10, true)));
  // A direct channel needs two different users, so naming oneself is refused.
  EXPECT_TRUE(FailureOf<ApiResponseException>(a.socket->JoinChatAsync(a.Id(), ChannelType::DirectMessage)));
  EXPECT_TRUE(FailureOf<ApiResponseException>(
      a.socket->JoinChatAsync("00000000-0000-0000-0000-000000000000", ChannelType::DirectMessage)));

  Group group = server.CreateGroup(a.session, GroupCreate{"Club:One", "", "", "", true, 10});
  IChannel gc = Await(a.socket->JoinChatAsync(group.Id, ChannelType::Group, true));
  EXPECT_EQ(gc.GroupId, group.Id);
  // Cid never becomes a member of the group, so the channel and its history are both closed to
  // him, while ann, who created it, gets in.
  EXPECT_TRUE(FailureOf<ApiResponseException>(c.socket->JoinChatAsync(group.Id, ChannelType::Group)));
  EXPECT_TRUE(FailureOf<ApiResponseException>(ListChannelMessagesAsync(client, c.session, gc.Id, 10, true)));
}

TEST_F(ChatTest, NotificationsDeliveredListedAndDeleted) {
  Player& a = AddPlayer("ann");
  server.SendNotification(a.Id(), "gift", "{\"item\":1}", 101, "", true);
  server.SendNotification(a.Id(), "ping", "{}", 102, "", false);
  Tick();
  // Both kinds reach a connected user; persistence only decides what can be listed later, as the
  // last listing in this test shows.
  ASSERT_EQ(a.notifications.size(), 2u);
  EXPECT_EQ(a.notifications[0].Code, 101);
  EXPECT_TRUE(a.notifications[0].Persistent);
  // Offline users get the persistent ones later.
  Session offline = server.AuthenticateCustom("custom-off", std::nullopt, true, {});
  // This user has a session but no socket, so listing is the only way to see these. Contents and
  // codes run from 0 to 2.
  for (int i = 0; i < 3; ++i) server.SendNotification(offline.UserId, "s", Content(i), i, a.Id(), true);
  auto page = Await(ListNotificationsAsync(client, offline, 2));
  ASSERT_EQ(page.Notifications.size(), 2u);
  ASSERT_FALSE(page.CacheableCursor.empty());
  // Three notifications in pages of two leave one after the cursor. It is Content(2), the last
  // sent, so the listing runs oldest first.
  auto rest = Await(ListNotificationsAsync(client, offline, 2, page.CacheableCursor));
  ASSERT_EQ(rest.Notifications.size(), 1u);
  EXPECT_EQ(rest.Notifications[0].Content, Content(2));
  EXPECT_EQ(rest.Notifications[0].SenderId, a.Id());
  // Deleting one of the three by its id must leave the other two.
  Await(DeleteNotificationsAsync(client, offline, {page.Notifications[0].Id}));
  EXPECT_EQ(Await(ListNotificationsAsync(client, offline, 10)).Notifications.size(), 2u);
  auto mine = Await(ListNotificationsAsync(client, a.session, 10));
  ASSERT_EQ(mine.Notifications.size(), 1u) << "the non-persistent one is not kept";
  // The content must be a JSON object: an array is valid JSON and still refused. SendNotification
  // is a direct call with no task, so the exception comes straight out of it.
  EXPECT_THROW(server.SendNotification(a.Id(), "bad", "[1]", 1, "", true), ApiResponseException);
}

TEST_F(ChatTest, StatusGoesToFollowers) {
  Player& a = AddPlayer("ann");
  Player& b = AddPlayer("bob");
  // Bob is connected but has set no status, and followers see a user only once he has one.
  IStatus none = Await(a.socket->FollowUsersAsync({b.Id()}));
  EXPECT_TRUE(none.Presences.empty()) << "bob does not appear online yet";
  Await(b.socket->UpdateStatusAsync(std::string("fishing")));
  Tick();
  // Setting the first status is a join with no earlier status to replace. Bob gets no event for
  // his own change.
  ASSERT_EQ(a.statuses.size(), 1u);
  ASSERT_EQ(a.statuses[0].Joins.size(), 1u);
  EXPECT_EQ(a.statuses[0].Joins[0].Status, "fishing");
  EXPECT_TRUE(b.statuses.empty());
  Await(b.socket->UpdateStatusAsync(std::string("mining")));
  Tick();
  // A change of status comes as a single event that carries both the leave of the old status and
  // the join of the new one.
  ASSERT_EQ(a.statuses.size(), 2u);
  EXPECT_EQ(a.statuses[1].Leaves.at(0).Status, "fishing");
  EXPECT_EQ(a.statuses[1].Joins.at(0).Status, "mining");
  Player& c = AddPlayer("cid");
  // The second argument follows by username. The status bob already has comes back in the result,
  // not as an event, so cid's list is still empty.
  IStatus some = Await(c.socket->FollowUsersAsync({}, {"bob"}));
  ASSERT_EQ(some.Presences.size(), 1u);
  EXPECT_EQ(some.Presences[0].Status, "mining");
  // Ann must unfollow before bob closes. Her count then stays at 2, while cid, who still follows,
  // gets the leave.
  Await(a.socket->UnfollowUsersAsync({b.Id()}));
  Await(b.socket->CloseAsync());
  Tick();
  EXPECT_EQ(a.statuses.size(), 2u);
  ASSERT_EQ(c.statuses.size(), 1u);
  EXPECT_EQ(c.statuses[0].Leaves.at(0).UserId, b.Id());
}

TEST_F(ChatTest, PartiesJoinSendAndClose) {
  Player& a = AddPlayer("ann");
  Player& b = AddPlayer("bob");
  Player& c = AddPlayer("cid");
  std::vector<IPartyData> got;
  std::vector<IPartyPresenceEvent> joins;
  int closes = 0;
  // The handlers write to the locals above by reference, so they may run only while this test body
  // does.
  auto s1 = b.socket->ReceivedPartyData().Add([&](const IPartyData& d) { got.push_back(d); });
  auto s2 = a.socket->ReceivedPartyPresence().Add([&](const IPartyPresenceEvent& e) { joins.push_back(e); });
  auto s3 = b.socket->ReceivedPartyClose().Add([&](const IPartyClose&) { ++closes; });
  // The party holds at most two, so ann and bob fill it and cid is turned away.
  IParty party = Await(a.socket->CreatePartyAsync(true, 2));
  IParty joined = Await(b.socket->JoinPartyAsync(party.Id));
  EXPECT_EQ(joined.Leader.UserId, a.Id());
  // Unlike a chat join, the answer counts the joiner too: ann and bob make two.
  EXPECT_EQ(joined.Presences.size(), 2u);
  auto full = FailureOf<ApiResponseException>(c.socket->JoinPartyAsync(party.Id));
  ASSERT_TRUE(full);
  EXPECT_EQ(full->Message(), "Party is full");
  Await(a.socket->SendPartyDataAsync(party.Id, 7, "go"));
  // Two different refusals: cid is not in the party at all, while bob is a member but not its
  // leader, and closing takes the leader.
  EXPECT_TRUE(FailureOf<ApiResponseException>(c.socket->SendPartyDataAsync(party.Id, 7, "no")));
  EXPECT_TRUE(FailureOf<ApiResponseException>(b.socket->ClosePartyAsync(party.Id)));
  Tick();
  // Only ann's data arrives; the refused "no" from cid must not reach a member.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Data, "go");
  EXPECT_EQ(got[0].Presence.UserId, a.Id());
  // The one event is bob's join. Cid's refused attempt is not announced to ann.
  ASSERT_EQ(joins.size(), 1u);
  Await(a.socket->ClosePartyAsync(party.Id));
  Tick();
  EXPECT_EQ(closes, 1);
  // Detaches the handlers before got, joins and closes go out of scope, since a later event would
  // otherwise write to locals that no longer exist.
  s1.Disconnect();
  s2.Disconnect();
  s3.Disconnect();
}

}  // namespace
