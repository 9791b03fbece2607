#pragma once
// RestartEvent: the one event of the game's restart. Long-lived parts of every layer subscribe to
// clear their state when the game goes back to the splash scene; the navigator raises it once per
// restart. Adding and removing handlers is safe from any thread; raising happens on the main
// thread.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>

namespace Lumaville {

class RestartEvent {
 public:
  using Handler = std::function<void()>;
  using HandlerId = std::uint64_t;

  RestartEvent() = delete;

  // Adds a handler after those already added and returns its id (never 0). Any thread.
  static HandlerId Add(Handler handler);
  // Removes the handler; false when it is not subscribed (any more). Any thread.
  static bool Remove(HandlerId id);
  static bool HasSubscribers();
  static std::size_t SubscriberCount();

  // Runs the handlers in the order they were added. When all of them ran, they are dropped (a
  // part subscribes again when it is created again) and nothing is returned. When one throws, the
  // handlers after it do not run, every handler stays subscribed, and its exception is returned.
  // Handlers added while it runs are kept for the next restart. Main thread.
  static std::exception_ptr Raise();

  // Drops every handler (tests).
  static void ResetForTests();
};

}  // namespace Lumaville
