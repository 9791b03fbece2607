#pragma once
// A LocalServer served by a WorldGateway on a free loopback port, a RemoteGameServer speaking to
// it, and a sink that records what a remote socket receives, with bounded waits.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "services/gameserver/local_server.hpp"
#include "services/net/remote_game_server.hpp"
#include "services/net/wire_codec.hpp"
#include "services/net/world_gateway.hpp"

namespace lv::test {

namespace gs = lv::services::gameserver;
namespace net = lv::services::net;

// The failure a call raises (null when it raises none of the layer's failures).
template <class F>
std::shared_ptr<const gs::Exception> FailureOfCall(F&& f) {
  try {
    f();
  } catch (const gs::Exception& e) {
    return e.Clone();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "unexpected failure: " << e.what();
    return nullptr;
  }
  return nullptr;
}

class RecordingSink final : public gs::RealtimeSink {
 public:
  void Deliver(gs::RealtimeEvent event) override {
    std::lock_guard lock(m_);
    events_.push_back(std::move(event));
    cv_.notify_all();
  }

  // The events of kind E received so far.
  template <class E>
  std::vector<E> Of() {
    std::lock_guard lock(m_);
    std::vector<E> out;
    for (const auto& e : events_) {
      if (const auto* x = std::get_if<E>(&e)) out.push_back(*x);
    }
    return out;
  }

  // Waits (at most five seconds) until `count` events of kind E have come.
  template <class E>
  std::vector<E> WaitFor(std::size_t count = 1) {
    std::unique_lock lock(m_);
    cv_.wait_for(lock, std::chrono::seconds(5), [&] {
      std::size_t n = 0;
      for (const auto& e : events_) n += std::holds_alternative<E>(e) ? 1 : 0;
      return n >= count;
    });
    lock.unlock();
    auto out = Of<E>();
    EXPECT_GE(out.size(), count) << "events of kind " << typeid(E).name() << " did not come";
    return out;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<gs::RealtimeEvent> events_;
};

class TransportTest : public ::testing::Test {
 protected:
  explicit TransportTest(net::GatewayOptions options = {}) {
    server.SetClock([] { return std::int64_t{1'700'000'000}; });
    Serve(std::move(options));
  }
  ~TransportTest() override {
    remote.reset();
    gateway.reset();
  }

  // A new gateway of these settings and routes in place of the one serving (and a client of it).
  void Serve(net::GatewayOptions options, net::HttpRoutes extra = {}) {
    remote.reset();
    gateway.reset();
    gateway = std::make_unique<net::WorldGateway>(std::move(options), server, server, std::move(extra));
    gateway->Start();
    remote = std::make_unique<net::RemoteGameServer>(
        net::RemoteServerOptions{gateway->Url(), std::chrono::milliseconds(2000),
                                 std::chrono::milliseconds(5000)});
  }

  gs::Session SignIn(const std::string& name) {
    return server.AuthenticateCustom("custom-" + name, name, true, {});
  }

  // A remote socket of a signed-in player.
  struct RemotePlayer {
    gs::Session session;
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    gs::UserPresence self;
  };
  RemotePlayer Connect(const std::string& name) {
    RemotePlayer p;
    p.session = SignIn(name);
    p.self = remote->SocketConnect(p.session, true, "en", p.sink);
    return p;
  }

  template <class T>
  static std::string Json(const T& value) {
    return net::wire::Serialize(net::wire::ToJson(value));
  }

  gs::LocalServer server;
  std::unique_ptr<net::WorldGateway> gateway;
  std::unique_ptr<net::RemoteGameServer> remote;
};

}  // namespace lv::test
