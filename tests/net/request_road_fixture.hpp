#pragma once
// The request road against the in-process server: the one client (seeded jitter, a time-out far
// beyond the tests' waits), a signed-in session, and every hook of the road reset before and after.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <type_traits>

#include "services/gameserver/client.hpp"
#include "services/gameserver/local_server.hpp"
#include "support/task_fixture.hpp"

namespace Lumaville {
class NetworkRequestExecute;
}  // namespace Lumaville

namespace lv::test {

class RequestRoadFixture : public TaskFixture {
 protected:
  static constexpr std::uint64_t kSeed = 20261226;
  static constexpr const char* kServerKey = "roadkeys";

  // In tests/support/game/request_road_fixture.cpp (the suites of several folders use it), which
  // alone includes the client's network road.
  RequestRoadFixture();
  void TearDown() override;
  static void ResetHooks();
  Lumaville::NetworkRequestExecute& Executor();
  static bool PopupShowing();

  // Ticks (with a short real pause, for the server's worker threads) until the task completes.
  template <class T>
  bool Drive(const engine::Task<T>& task) {
    return TickUntilReal([&task] { return task.IsCompleted(); });
  }
  // Ticks until the alert popup shows (or the task completes without it).
  template <class T>
  bool DriveUntilPopup(const engine::Task<T>& task) {
    return TickUntilReal([&task] { return PopupShowing() || task.IsCompleted(); }) && PopupShowing();
  }

  // Drives the task to its end and gives its result (rethrows its error).
  template <class T>
  T Await(engine::Task<T> task) {
    EXPECT_TRUE(Drive(task));
    if constexpr (std::is_void_v<T>) {
      task.GetResult();
    } else {
      return task.GetResult();
    }
  }

  services::gameserver::LocalServer server;
  std::shared_ptr<services::gameserver::Client> client;
  services::gameserver::Session session;
};

}  // namespace lv::test
