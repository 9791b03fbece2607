/*
 * Keeps the process-wide list of restart handlers behind one mutex and runs them when a restart is
 * raised. Handlers are called on a copy of the list with the mutex released, so they can add or
 * remove subscriptions themselves. A run without an exception then drops just the subscriptions it
 * started with.
 */
#include "core/restart_event.hpp"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Lumaville {

namespace {

struct Subscription {
  RestartEvent::HandlerId id = 0;
  // Shared so that a snapshot keeps the handler alive when it is removed from the list during a
  // run.
  std::shared_ptr<RestartEvent::Handler> handler;
};

struct Subscribers {
  std::mutex mutex;
  RestartEvent::HandlerId nextId = 1;
  std::vector<Subscription> list;
};

Subscribers& RestartEventState() {
  // Constructed on first use, so a subscription made during static initialisation finds the list
  // ready.
  static Subscribers state;
  return state;
}

}  // namespace

RestartEvent::HandlerId RestartEvent::Add(Handler handler) {
  Subscribers& s = RestartEventState();
  std::lock_guard lock(s.mutex);
  // Ids are not reused, not even after ResetForTests, so a stale id cannot remove a newer handler.
  const HandlerId id = s.nextId++;
  s.list.push_back(Subscription{id, std::make_shared<Handler>(std::move(handler))});
  return id;
}

bool RestartEvent::Remove(HandlerId id) {
  Subscribers& s = RestartEventState();
  std::lock_guard lock(s.mutex);
  const auto it = std::find_if(s.list.begin(), s.list.end(), [id](const Subscription& sub) { return sub.id == id; });
  if (it == s.list.end()) return false;
  s.list.erase(it);
  return true;
}

bool RestartEvent::HasSubscribers() { return SubscriberCount() > 0; }

std::size_t RestartEvent::SubscriberCount() {
  Subscribers& s = RestartEventState();
  std::lock_guard lock(s.mutex);
  return s.list.size();
}

std::exception_ptr RestartEvent::Raise() {
  std::vector<Subscription> snapshot;
  {
    Subscribers& s = RestartEventState();
    std::lock_guard lock(s.mutex);
    // std::mutex is not recursive: a handler calling Add under this lock would deadlock.
    snapshot = s.list;
  }
  for (const Subscription& sub : snapshot) {
    try {
      // Calling an empty std::function would throw, so an empty handler is skipped.
      if (sub.handler && *sub.handler) (*sub.handler)();
    } catch (...) {
      return std::current_exception();
    }
  }
  Subscribers& s = RestartEventState();
  std::lock_guard lock(s.mutex);
  // Matching by id spares late arrivals: if handlers 1 and 2 ran and 1 added 3, the list ends as
  // just 3.
  std::erase_if(s.list, [&snapshot](const Subscription& sub) {
    return std::any_of(snapshot.begin(), snapshot.end(), [&sub](const Subscription& ran) { return ran.id == sub.id; });
  });
  return nullptr;
}

void RestartEvent::ResetForTests() {
  Subscribers& s = RestartEventState();
  std::lock_guard lock(s.mutex);
  s.list.clear();
}

}  // namespace Lumaville
