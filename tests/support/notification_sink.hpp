#pragma once
// Connections of the in-process server, as the server sees a player's socket: one that keeps the
// notifications delivered to it, and one that lets everything go. Deliveries come from the
// server's threads.
#include <mutex>
#include <variant>
#include <vector>

#include "services/gameserver/realtime.hpp"

namespace lv::test {

struct NotificationSink : services::gameserver::RealtimeSink {
  void Deliver(services::gameserver::RealtimeEvent event) override {
    if (auto* notification = std::get_if<services::gameserver::IApiNotification>(&event)) {
      std::lock_guard lock(mutex);
      received.push_back(*notification);
    }
  }
  std::vector<services::gameserver::IApiNotification> Received() {
    std::lock_guard lock(mutex);
    return received;
  }

  std::mutex mutex;
  std::vector<services::gameserver::IApiNotification> received;
};

// A socket whose deliveries nobody reads.
struct DiscardingSink final : services::gameserver::RealtimeSink {
  void Deliver(services::gameserver::RealtimeEvent) override {}
};

}  // namespace lv::test
