// The realtime socket through the facade: connect and close, a connection lost from outside (logout,
// OnSocketClosed, the disconnected popup, the wait for the clean close before a reconnect), and the
// socket family of the service on a connected and on a closed socket.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/nakama_service.hpp"
#include "net/network_request_execute.hpp"
#include "net/realtime/join_match_data.hpp"
#include "net/realtime/nakama_socket.hpp"
#include "net/realtime/network_service.hpp"
#include "request_road_fixture.hpp"
#include "services/gameserver/socket.hpp"
#include "support/log_capture.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace {

namespace gs = lv::services::gameserver;
using Lumaville::NakamaService;
using Lumaville::NakamaSocket;
using Lumaville::NetworkService;
using Lumaville::NavigatorState;
using Lumaville::SceneNavigator;

class NakamaSocketTest : public lv::test::RequestRoadFixture {
 protected:
  NakamaSocketTest() {
    Service().SetSocketLogout([this]() -> lv::engine::Task<void> {
      ++logouts;
      return lv::engine::CompletedTask();
    });
    closedConnection = Service().AddOnSocketClosedListener([this] { ++closedEvents; });
    connectedConnection = Service().AddOnSocketConnectedListener([this] { ++connectedEvents; });
  }
  void TearDown() override {
    Service().RemoveSocketClosedListener(closedConnection);
    Service().RemoveSocketConnectedListener(connectedConnection);
    Service().SetSocketLogout(nullptr);
    RequestRoadFixture::TearDown();
  }

  static NakamaService& Service() { return NetworkService::nakamaService(); }

  void Connect() {
    ASSERT_TRUE(Await(NetworkService::ReconnectSocket()));
    Tick();
  }

  // Another player of the same server with a raw socket.
  std::shared_ptr<gs::ISocket> OtherPlayer(const std::string& name, gs::Session& otherSession) {
    otherSession = server.AuthenticateCustom("custom-" + name, name, true, {});
    auto other = client->NewSocket(true);
    Await(other->ConnectAsync(otherSession));
    Tick();
    return other;
  }

  int logouts = 0;
  int closedEvents = 0;
  int connectedEvents = 0;
  lv::Connection closedConnection;
  lv::Connection connectedConnection;
};

TEST_F(NakamaSocketTest, ConnectsOnceAndClosesWithoutTakingItForALoss) {
  EXPECT_FALSE(NetworkService::IsSocketConnected());
  Connect();
  EXPECT_TRUE(NetworkService::IsSocketConnected());
  EXPECT_EQ(connectedEvents, 1);
  EXPECT_FALSE(Service().nakamaSocket().IsCompletelyClose());
  EXPECT_TRUE(Service().nakamaSocket().IsSetOnClose());

  // Connected already: true at once, no second connection.
  EXPECT_TRUE(Await(NetworkService::ReconnectSocket()));
  EXPECT_EQ(server.SocketsOf(session.UserId).size(), 1u);

  Await(NetworkService::DisconnectSocketAsync());
  Tick();
  EXPECT_FALSE(NetworkService::IsSocketConnected());
  EXPECT_TRUE(Service().nakamaSocket().IsCompletelyClose());
  EXPECT_FALSE(Service().nakamaSocket().IsSetOnClose());
  EXPECT_EQ(closedEvents, 0);
  EXPECT_EQ(logouts, 0);
  EXPECT_FALSE(NavigatorState::IsPopupShowing());

  // Resume: the connect proceeds at once and the close handler is subscribed again.
  Connect();
  EXPECT_TRUE(Service().nakamaSocket().IsSetOnClose());
  EXPECT_EQ(connectedEvents, 2);
}

// The session renewal closes the socket without waiting and connects again: the close event of the
// former connection is still queued for the main thread when the new one subscribes its handler.
TEST_F(NakamaSocketTest, TheQueuedCloseOfAFormerConnectionIsNotTakenForALossOfTheNewOne) {
  Connect();
  NakamaSocket& socket = Service().nakamaSocket();
  socket.DisconnectSocket().Forget();
  auto reconnect = socket.ConnectSocketAsync(session);
  EXPECT_TRUE(Await(std::move(reconnect)));
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_TRUE(NetworkService::IsSocketConnected());
  EXPECT_TRUE(socket.IsSetOnClose());
  EXPECT_EQ(closedEvents, 0);
  EXPECT_EQ(logouts, 0);
  EXPECT_FALSE(NavigatorState::IsPopupShowing());

  // The new connection's own loss is still reported.
  server.DropConnections(session.UserId);
  TickUntilReal([this] { return closedEvents > 0; });
  EXPECT_EQ(closedEvents, 1);
  EXPECT_EQ(logouts, 1);
}

TEST_F(NakamaSocketTest, ALostConnectionLogsOutShowsThePopupAndWaitsForTheCleanClose) {
  Connect();
  lv::test::LogCapture log;
  server.DropConnections(session.UserId);
  TickUntilReal([this] { return closedEvents > 0 && NavigatorState::IsPopupShowing(); });
  EXPECT_EQ(logouts, 1);
  EXPECT_EQ(closedEvents, 1);
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  EXPECT_FALSE(NavigatorState::AlertPopup().alertPopupData().canClose);
  EXPECT_TRUE(log.Contains("Socket_Closed"));

  // What is sent while disconnected is reported as not sent.
  EXPECT_FALSE(Await(Service().SendMatchMessage(5, "{}", "")));
  EXPECT_FALSE(Await(Service().SetStatusAsync("online")));

  // Lost: a connect waits until someone closes cleanly.
  auto reconnect = NetworkService::ReconnectSocket();
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_FALSE(reconnect.IsCompleted());

  // The close sends nothing (the socket is not connected) and keeps the handler subscribed.
  Await(NetworkService::DisconnectSocket());
  EXPECT_TRUE(Service().nakamaSocket().IsSetOnClose());
  EXPECT_TRUE(Await(std::move(reconnect)));
  EXPECT_TRUE(NetworkService::IsSocketConnected());

  // Subscribed once: a second loss is reported once.
  server.DropConnections(session.UserId);
  TickUntilReal([this] { return closedEvents > 1; });
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_EQ(closedEvents, 2);
  EXPECT_EQ(logouts, 2);
}

TEST_F(NakamaSocketTest, NoSecondPopupWhileTheNoInternetPopupIsUp) {
  Connect();
  NetworkService::SetShowNoInternet(true);
  const auto shownBefore = NavigatorState::AlertPopup().ShowCount();
  server.DropConnections(session.UserId);
  TickUntilReal([this] { return closedEvents > 0; });
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_EQ(logouts, 1);
  EXPECT_EQ(NavigatorState::AlertPopup().ShowCount(), shownBefore);
}

TEST_F(NakamaSocketTest, ARefusedConnectLeavesTheSocketClosedAndALaterOneStartsAtOnce) {
  server.RefuseConnects(1);
  EXPECT_FALSE(Await(NetworkService::ReconnectSocket()));
  EXPECT_TRUE(Service().nakamaSocket().IsCompletelyClose());
  EXPECT_FALSE(NetworkService::IsSocketConnected());
  EXPECT_TRUE(Await(NetworkService::ReconnectSocket()));
}

// On a closed socket nothing is sent, and nothing reports that it was; only the leave of a match
// succeeds, since the server has dropped the presence with the socket and the local clean-up must run.
TEST_F(NakamaSocketTest, OnAClosedSocketEveryOperationReportsThatNothingWasSent) {
  NakamaService& service = Service();
  EXPECT_FALSE(Await(service.JoinMatchAsync("m1")));
  EXPECT_TRUE(Await(service.LeaveMatchAsync("m1")));
  EXPECT_FALSE(Await(service.LeaveChatAsync("c1")));
  EXPECT_EQ(Await(service.FollowUserAsync({"u1"})), std::nullopt);
  EXPECT_FALSE(Await(service.UnFollowUserByIdAsync({"u1"})));
  EXPECT_FALSE(Await(service.SetStatusAsync("online")));
  EXPECT_FALSE(Await(service.SendMatchMessage(1001, "{}", "m1")));
  EXPECT_FALSE(Await(service.FindPartyAsync("p1")));
  EXPECT_FALSE(Await(service.JoinPartyAsync("p1")));
  EXPECT_FALSE(Await(service.SendPartyMessageData(1, "x")));
  EXPECT_EQ(Await(service.CreatePartyAsync(true, 4)), std::nullopt);
  EXPECT_EQ(service.CurrentJoinedParty(), std::nullopt);
  const auto written = Await(service.WriteMessageAsync("c1", "hello"));
  EXPECT_FALSE(written.Success);
  EXPECT_EQ(written.Result, std::nullopt);
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
}

TEST_F(NakamaSocketTest, WithoutACurrentPartyLeavingAndClosingFaultBeforeSending) {
  auto leave = Service().LeavePartyAsync();
  auto close = Service().ClosePartyAsync();
  EXPECT_TRUE(leave.IsFaulted());
  EXPECT_TRUE(close.IsFaulted());
}

TEST_F(NakamaSocketTest, MatchesChatStatusAndPartiesOnAConnectedSocket) {
  Connect();
  NakamaService& service = Service();
  gs::Session otherSession;
  auto other = OtherPlayer("other", otherSession);
  std::vector<std::string> otherReceived;
  lv::ScopedConnection received = other->ReceivedMatchState().Add(
      [&otherReceived](const gs::IMatchState& state) { otherReceived.push_back(state.State); });

  // Two joins: the record keeps the last and the one before.
  const auto first = Await(other->CreateMatchAsync(std::string("first")));
  const auto second = Await(other->CreateMatchAsync(std::string("second")));
  ASSERT_TRUE(Await(service.JoinMatchAsync(first.Id)));
  ASSERT_TRUE(Await(service.JoinMatchAsync(second.Id)));
  auto& joined = Lumaville::Match::JoinedMatch::Data;
  EXPECT_EQ(joined.MatchId(), second.Id);
  EXPECT_EQ(joined.PreviousMatchId(), first.Id);
  ASSERT_EQ(joined.Presences().size(), 1u);
  EXPECT_EQ(joined.Presences()[0].UserId, otherSession.UserId);

  // A join that fails leaves the record as it was; the player is asked whether to try again when
  // the failure allows it.
  auto failedJoin = service.JoinMatchAsync("no-such-match");
  if (DriveUntilPopup(failedJoin)) NavigatorState::CancelPopup();
  EXPECT_FALSE(Await(std::move(failedJoin)));
  NavigatorState::HideAlertPopup();
  EXPECT_EQ(joined.MatchId(), second.Id);

  // A client-to-client message (type 0) is relayed to every presence.
  EXPECT_TRUE(Await(service.SendMatchMessage(5, R"({"x":1})", second.Id)));
  TickUntilReal([&otherReceived] { return !otherReceived.empty(); });
  EXPECT_EQ(otherReceived, std::vector<std::string>{R"({"x":1})"});
  EXPECT_TRUE(Await(service.LeaveMatchAsync(second.Id)));
  EXPECT_EQ(joined.MatchId(), second.Id);

  // Chat: join, write, read back the history.
  const auto channel =
      Await(service.JoinChatASync("town", "Area", gs::ChannelType::Room, true, false));
  ASSERT_TRUE(channel.has_value());
  const auto ack = Await(service.WriteMessageAsync(channel->Id, R"({"text":"hi"})"));
  EXPECT_TRUE(ack.Success);
  ASSERT_TRUE(ack.Result.has_value());
  const auto history = Await(service.GetChannelMessageHistory(channel->Id, 10, true, ""));
  ASSERT_TRUE(history.has_value());
  ASSERT_EQ(history->Messages.size(), 1u);
  EXPECT_TRUE(Await(service.LeaveChatAsync(channel->Id)));

  // Status and follows.
  EXPECT_TRUE(Await(service.SetStatusAsync("online")));
  const auto status = Await(service.FollowUserAsync({otherSession.UserId}));
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(Await(service.UnFollowUserByIdAsync({otherSession.UserId})));

  // Parties: the created one is the current one.
  const auto party = Await(service.CreatePartyAsync(true, 4));
  ASSERT_TRUE(party.has_value());
  ASSERT_TRUE(service.CurrentJoinedParty().has_value());
  EXPECT_EQ(service.CurrentJoinedParty()->Id, party->Id);
  EXPECT_TRUE(Await(service.SendPartyMessageData(7, "data")));
  EXPECT_TRUE(Await(service.FindPartyAsync(party->Id)));
  EXPECT_TRUE(Await(service.ClosePartyAsync()));
}

}  // namespace
