#pragma once
// Several players of one LocalServer in one process, each with a client and a socket whose events
// are recorded; the socket calls answer at once, the events come with the next tick.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "services/gameserver/client.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/socket.hpp"
#include "failure_of.hpp"
#include "support/task_fixture.hpp"

namespace lv::test {

namespace gs = lv::services::gameserver;

struct Player {
  gs::Session session;
  std::shared_ptr<gs::ISocket> socket;
  std::vector<gs::IMatchState> states;
  std::vector<gs::IMatchPresenceEvent> presences;
  std::vector<gs::IApiChannelMessage> messages;
  std::vector<gs::IChannelPresenceEvent> channelPresences;
  std::vector<gs::IApiNotification> notifications;
  std::vector<gs::IStatusPresenceEvent> statuses;
  std::vector<std::shared_ptr<const gs::Exception>> errors;
  int connected = 0;
  int closed = 0;
  std::vector<ScopedConnection> subscriptions;

  const std::string& Id() const { return session.UserId; }
  std::string Sid() const { return socket->Self().SessionId; }
  // The payloads of the match states received, in order.
  std::vector<std::string> Payloads() const {
    std::vector<std::string> out;
    for (const auto& s : states) out.push_back(s.State);
    return out;
  }
};

class RealtimeTest : public TaskFixture {
 protected:
  RealtimeTest() { client.SetTimeout(std::chrono::hours(1)); }

  // A signed-in, connected player with every event recorded.
  Player& AddPlayer(const std::string& name, bool useMainThread = true) {
    players_.push_back(std::make_unique<Player>());
    Player& p = *players_.back();
    p.session = server.AuthenticateCustom("custom-" + name, name, true, {});
    p.socket = client.NewSocket(useMainThread);
    Subscribe(p);
    Await(p.socket->ConnectAsync(p.session));
    Tick();
    return p;
  }

  static void Subscribe(Player& p) {
    auto& s = *p.socket;
    p.subscriptions.emplace_back(s.ReceivedMatchState().Add([&p](const gs::IMatchState& e) { p.states.push_back(e); }));
    p.subscriptions.emplace_back(s.ReceivedMatchPresence().Add([&p](const gs::IMatchPresenceEvent& e) { p.presences.push_back(e); }));
    p.subscriptions.emplace_back(s.ReceivedChannelMessage().Add([&p](const gs::IApiChannelMessage& e) { p.messages.push_back(e); }));
    p.subscriptions.emplace_back(s.ReceivedChannelPresence().Add([&p](const gs::IChannelPresenceEvent& e) { p.channelPresences.push_back(e); }));
    p.subscriptions.emplace_back(s.ReceivedNotification().Add([&p](const gs::IApiNotification& e) { p.notifications.push_back(e); }));
    p.subscriptions.emplace_back(s.ReceivedStatusPresence().Add([&p](const gs::IStatusPresenceEvent& e) { p.statuses.push_back(e); }));
    p.subscriptions.emplace_back(s.ReceivedError().Add([&p](std::shared_ptr<const gs::Exception> e) { p.errors.push_back(std::move(e)); }));
    p.subscriptions.emplace_back(s.Connected().Add([&p] { ++p.connected; }));
    p.subscriptions.emplace_back(s.Closed().Add([&p] { ++p.closed; }));
  }

  // The result of a task, driving the loop until it ends; its failure fails the test.
  template <class T>
  T Await(engine::Task<T> task) {
    EXPECT_TRUE(TickUntilReal([&task] { return task.IsCompleted(); }));
    if constexpr (std::is_void_v<T>) {
      task.GetResult();
    } else {
      return task.GetResult();
    }
  }

  // The failure of a task as an E (a test failure and null otherwise).
  template <class E, class T>
  std::shared_ptr<const E> FailureOf(engine::Task<T> task) {
    EXPECT_TRUE(TickUntilReal([&task] { return task.IsCompleted(); }));
    return CompletedFailureOf<E>(task);
  }

  gs::LocalServer server;
  gs::Client client{"http", "127.0.0.1", 7350, "defaultkey", server};

 private:
  std::vector<std::unique_ptr<Player>> players_;
};

}  // namespace lv::test
