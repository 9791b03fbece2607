// The network facade against the embedded world, with a second player on its own socket: the
// socket-event relays, chat, accounts and users, each with its failures. Storage, friends,
// parties, clubs and matches are in facade_storage_and_social_test.cpp.
#include <gtest/gtest.h>

#include "facade_fixture.hpp"
#include "support/game/world_groups.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;
using Relay = NetworkService::Relay;
using test::FacadeTest;

// ---- relays

TEST_F(FacadeTest, ARelayIsSubscribedOnceClearedOnRestartAndMadeAgainOnANewSocket) {
  // SecondPlayer gives the test a client of its own, `other`, so what it writes comes in through
  // this player's socket like any other player's message.
  Connect();
  SecondPlayer();
  std::vector<std::string> first;
  std::vector<std::string> second;
  // Both registrations use the same slot, so the second callback replaces the first. A second
  // subscription made along the way would deliver "hello" twice to the callback now in the slot,
  // which is why the exact list is compared below.
  NetworkService::AddEventOnReceiveChannelMessageUpdate([&first](const MessageContent& m) { first.push_back(m.Message); });
  NetworkService::AddEventOnReceiveChannelMessageUpdate([&second](const MessageContent& m) { second.push_back(m.Message); });
  EXPECT_TRUE(NetworkService::IsRelaySubscribed(Relay::ChannelMessage));

  ASSERT_TRUE(Await(NetworkService::JoinChatRoomAsync("lobby", ChatRoomCategory::world, true, false)).has_value());
  gs::IChannel channel = Await(other->JoinChatAsync("lobby", gs::ChannelType::Room, true, false));
  Await(other->WriteChatMessageAsync(channel.Id, R"({"message":"hello"})"));
  Until([&second] { return !second.empty(); });
  // Until returns as soon as the first message is in. The extra ticks give a duplicate delivery
  // time to arrive; without them the comparison could pass too early.
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_TRUE(first.empty()) << "the replaced callback hears nothing";
  EXPECT_EQ(second, std::vector<std::string>{"hello"}) << "one subscription, however often registered";

  // The restart unsubscribes; the slot keeps its callback but hears nothing.
  NetworkService::ClearActionCallBack();
  EXPECT_FALSE(NetworkService::IsRelaySubscribed(Relay::ChannelMessage));
  Await(other->WriteChatMessageAsync(channel.Id, R"({"message":"after restart"})"));
  // Nothing is expected here, so there is no condition to wait for. Time is simply allowed to pass
  // before the count is checked to be still one.
  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_EQ(second.size(), 1u);

  // Registered again, then a socket made anew: the subscription follows the new socket.
  NetworkService::AddEventOnReceiveChannelMessageUpdate([&second](const MessageContent& m) { second.push_back(m.Message); });
  // The order matters: the old socket is closed, Init makes the new one, and the relay is checked
  // before Connect. The subscription is therefore already on the new socket when it opens, and no
  // early message can be missed. The room has to be joined again because the first join belonged
  // to the old socket.
  Await(NetworkService::DisconnectSocket());
  Service().nakamaSocket().Init(*client, Executor(), nullptr);
  EXPECT_TRUE(NetworkService::IsRelaySubscribed(Relay::ChannelMessage));
  Connect();
  ASSERT_TRUE(Await(NetworkService::JoinChatRoomAsync("lobby", ChatRoomCategory::world, true, false)).has_value());
  Await(other->WriteChatMessageAsync(channel.Id, R"({"message":"new socket"})"));
  Until([&second] { return second.size() > 1; });
  EXPECT_EQ(second.back(), "new socket");
  EXPECT_EQ(second.size(), 2u);
}

TEST_F(FacadeTest, AReceivedChatMessageTakesTheServersFieldsWhereTheContentLeftThemUnset) {
  // One content body and the fields it must lead to. The message around it is the same in each
  // case: code 7, sender "server-id" and name "server-name".
  struct Case {
    const char* what;
    std::string content;
    std::int32_t expectedCode;
    std::string expectedName;
    std::string expectedSender;
  };
  // Code and name come from the content when it has them, so code 3 wins over the server's 7 and a
  // null name becomes "server-name". The sender id works differently: "u-mali" in the first case
  // still gives way to "server-id".
  const std::vector<Case> cases = {
      {"a code of its own is kept", R"({"code":3,"senderName":"Mali","senderId":"u-mali"})", 3, "Mali", "server-id"},
      {"no code takes the server's", R"({"senderName":"Mali"})", 7, "Mali", "server-id"},
      {"an empty sender takes the server's", R"({"senderName":null,"senderId":null})", 7, "server-name", "server-id"},
  };
  std::vector<MessageContent> received;
  NetworkService::AddEventOnReceiveChannelMessageUpdate([&received](const MessageContent& m) { received.push_back(m); });
  for (const Case& c : cases) {
    received.clear();
    gs::IApiChannelMessage message;
    message.ChannelId = "channel-1";
    message.Code = 7;
    message.SenderId = "server-id";
    message.Username = "server-name";
    message.Content = c.content;
    message.CreateTime = "2026-12-27T05:00:00Z";
    // The handler is called directly, so the test needs neither a socket nor a second player, and
    // the callback has run by the time the call returns.
    NetworkService::OnReceiveMessage(message);
    ASSERT_EQ(received.size(), 1u) << c.what;
    EXPECT_EQ(received[0].ChannelId, "channel-1") << c.what;
    EXPECT_EQ(static_cast<std::int32_t>(received[0].Code), c.expectedCode) << c.what;
    EXPECT_EQ(received[0].SenderName, c.expectedName) << c.what;
    EXPECT_EQ(received[0].SenderId, c.expectedSender) << c.what;
    EXPECT_EQ(received[0].CreateTime, "2026-12-27T05:00:00Z") << c.what;
  }
  // Content that does not read is dropped, with a warning.
  received.clear();
  // The capture has to exist before the broken message is handled, since the warning is written
  // during that call.
  lv::test::LogCapture log;
  gs::IApiChannelMessage broken;
  broken.Content = "not json";
  NetworkService::OnReceiveMessage(broken);
  EXPECT_TRUE(received.empty());
  EXPECT_TRUE(log.Contains("dropped"));
}

TEST_F(FacadeTest, PartyAndStatusPresenceReachTheirCallbacks) {
  std::vector<std::map<std::string, std::string>> joined;
  int leftCalls = 0;
  // The joins of one event are gathered into a single map of user id to username. Two joins
  // therefore make one call, and an event without leaves does not run the second callback at all.
  NetworkService::AddEventReceivedPartyPresence([&joined](std::map<std::string, std::string> j) { joined.push_back(j); },
                                                [&leftCalls](std::vector<std::string>) { ++leftCalls; });
  gs::IPartyPresenceEvent twoJoins;
  twoJoins.Joins.resize(2);
  twoJoins.Joins[0].UserId = "a";
  twoJoins.Joins[0].Username = "Anong";
  twoJoins.Joins[1].UserId = "b";
  twoJoins.Joins[1].Username = "Boon";
  NetworkService::CallBackReceivedPartyPresence(twoJoins);
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0], (std::map<std::string, std::string>{{"a", "Anong"}, {"b", "Boon"}}));
  EXPECT_EQ(leftCalls, 0);

  std::vector<std::string> leftIds;
  // Registering again replaces both callbacks. The join callback is now null, and an event that
  // only has leaves must still get through to the other one.
  NetworkService::AddEventReceivedPartyPresence(nullptr, [&leftIds](std::vector<std::string> l) { leftIds = l; });
  gs::IPartyPresenceEvent leaves;
  leaves.Leaves.resize(2);
  leaves.Leaves[0].UserId = "z";
  leaves.Leaves[1].UserId = "y";
  NetworkService::CallBackReceivedPartyPresence(leaves);
  EXPECT_EQ(leftIds, (std::vector<std::string>{"z", "y"})) << "in the event's order";
}

// ---- chat

TEST_F(FacadeTest, ChatChannelsOfEachKind) {
  Connect();
  SecondPlayer();
  // The second player is in the room first, so there is somebody present whom the empty user list
  // below could have shown.
  Await(other->JoinChatAsync("plaza", gs::ChannelType::Room, true, false));
  auto room = Await(NetworkService::JoinChatRoomAsync("plaza", ChatRoomCategory::zone, true, false));
  ASSERT_TRUE(room.has_value());
  EXPECT_EQ(room->RoomName(), "plaza");
  EXPECT_EQ(room->RoomCategory(), ChatRoomCategory::zone);
  EXPECT_TRUE(room->userInChannelList.empty()) << "a room starts with no present users";

  const gs::Group group = lv::test::WorldClub(server, otherSession.UserId, "Club:Chat", {session.UserId});
  // The other member joins the group chat first, so the server has a presence to report. The
  // expected list holds that member alone and not the player who is joining.
  Await(other->JoinChatAsync(group.Id, gs::ChannelType::Group, true, false));
  auto groupChannel = Await(NetworkService::JoinChatGroupAsync(group.Id, ChatRoomCategory::club, true, false));
  ASSERT_TRUE(groupChannel.has_value());
  EXPECT_EQ(groupChannel->RoomName(), group.Id);
  EXPECT_EQ(groupChannel->userInChannelList, std::vector<std::string>{otherSession.UserId}) << "a group takes the server's list";

  // A direct channel has no name of its own: RoomName gives the other player's user id, and
  // RemoteUsername is the name passed in here.
  auto direct = Await(NetworkService::JoinDirectMessageAsync(otherSession.UserId, "niran", ChatRoomCategory::direct, true, false));
  ASSERT_TRUE(direct.has_value());
  EXPECT_EQ(direct->RoomName(), otherSession.UserId);
  EXPECT_EQ(direct->RemoteUserId, otherSession.UserId);
  EXPECT_EQ(direct->RemoteUsername, "niran");

  // History: a first page has no previous-page cursor, so the "next" read gives none.
  auto sent = Await(NetworkService::SendChatMessageAsync(room->ChannelId(), R"({"message":"hi"})"));
  EXPECT_TRUE(sent.Success);
  auto page = Await(NetworkService::GetChatMessageHistory(room->ChannelId(), 100, false, ""));
  ASSERT_TRUE(page.has_value());
  EXPECT_FALSE(page->Messages.empty());
  EXPECT_FALSE(Await(NetworkService::GetNextChatMessageHistory(room->ChannelId(), 100, "", false)).has_value());

  EXPECT_TRUE(Await(NetworkService::LeaveChatAsync(room->ChannelId())));
}

TEST_F(FacadeTest, AFailedChatSendNeverLogsTheMessageText) {
  Connect();
  // The local reporter keeps its lines readable, so the test can search what would be reported. It
  // must be set before the send that fails.
  auto reporter = std::make_shared<lv::services::crash::LocalCrashReporter>();
  NetworkEnvironment::SetCrashReporter(reporter);
  lv::test::LogCapture log;
  auto task = NetworkService::SendChatMessageAsync("2.not-joined.", R"({"message":"my secret words"})");
  // The row offers a retry; the player declines.
  if (DriveUntilPopup(task)) {
    ASSERT_TRUE(NavigatorState::CancelPopup());
  }
  auto refused = Await(std::move(task));
  EXPECT_FALSE(refused.Success);
  EXPECT_EQ(refused.ResponseErrorType, ResponseErrorType::ChatSendChannel);
  // The lines are joined so that one search covers the whole report. Finding the channel id first
  // proves that the failure really was reported; otherwise the missing message text would prove
  // nothing.
  std::string reported;
  for (const std::string& line : reporter->Lines()) reported += line + "\n";
  EXPECT_NE(reported.find("WriteMessage 2.not-joined."), std::string::npos) << reported;
  EXPECT_EQ(reported.find("my secret words"), std::string::npos) << reported;
  EXPECT_FALSE(log.Contains("my secret words"));

  // A closed socket sends nothing and says so.
  Await(NetworkService::DisconnectSocket());
  auto closed = Await(NetworkService::SendChatMessageAsync("2.not-joined.", R"({"message":"x"})"));
  EXPECT_FALSE(closed.Success);
  EXPECT_FALSE(Await(NetworkService::LeaveChatAsync("2.not-joined.")));
}

// ---- the main player, accounts and users

TEST_F(FacadeTest, TheMainPlayerGettersNeedTheAccountButItsMetadataAnswersWithout) {
  // These checks must come before LoadAccount. Without an account the id and the wallet throw,
  // while the metadata answers with an empty record that callers can read without a guard.
  EXPECT_THROW(NetworkService::GetMainPlayerUserId(), std::logic_error);
  EXPECT_THROW(NetworkService::GetMainPlayerWallet(), std::logic_error);
  EXPECT_TRUE(NetworkService::GetMainPlayerMetadata().IsEmpty());
  EXPECT_FALSE(NetworkService::IsReady());
  // This starts the watcher, which looks for the account as time is ticked. That is why one Tick
  // is needed after LoadAccount before IsReady turns true.
  NetworkService::CheckAccountReady();
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_FALSE(NetworkService::IsReady()) << "the watcher waits as long as nobody signs in";

  LoadAccount();
  Tick();
  EXPECT_TRUE(NetworkService::IsReady());
  EXPECT_EQ(NetworkService::GetMainPlayerUserId(), session.UserId);
  EXPECT_EQ(NetworkService::GetMainPlayerMetadata().BaseLevel.Level, 1) << "the world's new-account metadata";
  // Logging out drops the account but not the ready state. Code that needs an account must ask
  // HasMainPlayerAccount, because IsReady only tells that one was loaded at some time.
  NetworkService::LogoutAllLinked();
  EXPECT_FALSE(NetworkService::HasMainPlayerAccount());
  EXPECT_TRUE(NetworkService::IsReady()) << "never false again in a run";
}

TEST_F(FacadeTest, AccountsOfOtherPlayersAndTheirFailures) {
  SecondPlayer();
  auto account = Await(NetworkService::GetAccount(otherSession.UserId));
  ASSERT_TRUE(account.has_value());
  EXPECT_EQ(account->User.Id, otherSession.UserId);
  EXPECT_FALSE(account->WalletString.empty());

  // An unknown id is left out and does not fail the read, so positions can shift: this player is
  // third in the request but second in the answer. Callers have to match by id, not by index.
  auto accounts = Await(NetworkService::GetAccounts({otherSession.UserId, "nobody", session.UserId}));
  ASSERT_TRUE(accounts.has_value());
  ASSERT_EQ(accounts->size(), 2u);
  EXPECT_EQ((*accounts)[0].User.Id, otherSession.UserId);
  EXPECT_EQ((*accounts)[1].User.Id, session.UserId);

  struct Case {
    const char* what;
    std::string id;
    bool offline;
  };
  // The offline case uses an id that was read successfully above, so only the connection can make
  // it fail.
  for (const Case& c : std::vector<Case>{{"an empty id", "", false}, {"an unknown id", "nobody", false},
                                         {"offline", otherSession.UserId, true}}) {
    server.SetOffline(c.offline);
    EXPECT_FALSE(Await(NetworkService::GetAccount(c.id)).has_value()) << c.what;
  }
  server.SetOffline(false);
}

TEST_F(FacadeTest, UserReadsSendNothingForAnEmptyIdAndAnswerEmptyForNobody) {
  SecondPlayer();
  // Cleared after SecondPlayer so that the count below covers these reads alone. One empty id
  // refuses the whole list, even next to a valid one, before a request is made.
  server.ClearRequestLog();
  EXPECT_FALSE(Await(NetworkService::GetUsersById({otherSession.UserId, ""})).has_value());
  EXPECT_FALSE(Await(NetworkService::GetUserById("")).has_value());
  EXPECT_EQ(server.RequestCount(gs::operation::GetUsers), 0);

  // A user who does not exist gives an empty name, not an error, so the caller cannot tell the two
  // apart by a failure.
  EXPECT_EQ(Await(NetworkService::GetUserDisplayNameFromUserId("nobody")), "");
  auto user = Await(NetworkService::GetUserById(otherSession.UserId));
  ASSERT_TRUE(user.has_value());
  EXPECT_EQ(user->Username, "niran");
  EXPECT_EQ(Await(NetworkService::GetUserIdFromDisplayName("niran")), otherSession.UserId);
  EXPECT_EQ(Await(NetworkService::GetPlayerInfoAsyncByUserId(otherSession.UserId)).BaseLevel.Level, 1);
  EXPECT_EQ(Await(NetworkService::GetMetadataAsyncByUserIds({otherSession.UserId, session.UserId})).size(), 2u);
}

TEST_F(FacadeTest, ThePlaySessionStartsWithTheStoredRecordAndAForeignClubIsRefused) {
  server.ClearRequestLog();
  CommonResponse start = Await(NetworkService::TriggerGameStart("", ""));
  EXPECT_TRUE(start.IsRewardSetDataValid()) << "the world answers an (empty) reward set";
  EXPECT_EQ(start.PlayerInfo.BaseLevel.Level, 1);
  const auto log = server.RequestLog(gs::RpcOperation("trigger_game_start"));
  ASSERT_EQ(log.size(), 1u);
  // Empty ids are sent as JSON null and not as empty strings.
  EXPECT_EQ(log[0].payload, R"({"clubId":null,"marryId":null})");

  SecondPlayer();
  // The club is made for the second player and this one is not listed as a member, which is what
  // gets the start refused.
  const gs::Group theirs = lv::test::WorldClub(server, otherSession.UserId, "Club:Theirs");
  CommonResponse refused = Await(NetworkService::TriggerGameStart(theirs.Id, ""));
  EXPECT_FALSE(refused.IsRewardSetDataValid()) << "a refusal gives the empty record";
}

}  // namespace
}  // namespace Lumaville
