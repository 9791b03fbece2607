#pragma once
// A game-server client over a LocalServer, driven by a frame loop on a virtual clock. The backend
// calls run on real worker threads, so the helpers tick with a short real pause until a task is
// done. Outside the time-out tests the time-out is an hour, far beyond any wait here, so a slow
// worker never turns into a spurious time-out.
#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "services/gameserver/client.hpp"
#include "services/gameserver/local_server.hpp"
#include "failure_of.hpp"
#include "support/task_fixture.hpp"

namespace lv::test {

namespace gs = lv::services::gameserver;

// What a retry listener saw: the retry number, its delays and the unscaled time of the call.
struct ListenerCall {
  int numRetry = 0;
  gs::Retry retry;
  double time = 0;
};

// A gate a remote-procedure handler waits at (on its worker) until the test opens it; it opens
// by itself when it goes, so no worker is left waiting when the scheduler joins its pool.
class Gate {
 public:
  Gate() : future_(promise_.get_future().share()) {}
  ~Gate() { Open(); }
  void Open() {
    if (!open_) promise_.set_value();
    open_ = true;
  }
  std::shared_future<void> Future() const { return future_; }

 private:
  std::promise<void> promise_;
  std::shared_future<void> future_;
  bool open_ = false;
};

class ClientTest : public TaskFixture {
 protected:
  ClientTest() { client.SetTimeout(std::chrono::hours(1)); }

  // Ticks (with a real pause, for the workers) until the task completes; true when it did.
  template <class T>
  bool Drive(const engine::Task<T>& task) {
    return TickUntilReal([&task] { return task.IsCompleted(); });
  }

  // Waits (in real time, without ticking) until a worker has handed work to the main thread.
  bool WaitForPostedWork() {
    for (int i = 0; i < 10000 && Sched().PendingPostCount() == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return Sched().PendingPostCount() > 0;
  }

  // The failure of a finished task, kept with its dynamic type, when it is an E; a test failure
  // (and null) when the task succeeded or failed otherwise.
  template <class E, class T>
  std::shared_ptr<const E> FailureOf(engine::Task<T>& task) {
    static_assert(std::is_base_of_v<gs::Exception, E>);
    if (!task.IsCompleted()) {
      ADD_FAILURE() << "the task has not completed";
      return nullptr;
    }
    return CompletedFailureOf<E>(task);
  }

  // A configuration whose listener records every call into `calls`.
  gs::RetryConfigurationPtr Recording(int baseDelayMs, int maxRetries,
                                      std::vector<ListenerCall>& calls) {
    return gs::MakeRetryConfiguration(baseDelayMs, maxRetries,
                                      [this, &calls](int n, const gs::Retry& r) {
                                        calls.push_back({n, r, loop_.UnscaledTimeAsDouble()});
                                      });
  }

  // A remote procedure "slow" that waits at the gate, then answers "late".
  void RegisterSlowRpc(const Gate& gate) {
    server.RegisterRpc("slow", [future = gate.Future()](const gs::RpcContext&, const std::string&) {
      future.wait();
      return std::string("late");
    });
  }

  gs::Session SignIn(const std::string& customId) {
    return server.AuthenticateCustom(customId, std::nullopt, true, {});
  }

  gs::LocalServer server;
  gs::Client client{"https", "game.example.test", 443, "k3ysecret", server};
};

}  // namespace lv::test
