/*
 * A thin front over the scheduler's post queue: empty actions are refused, and any post result but
 * Posted comes back as false.
 */
#include "engine/tasks/main_thread_dispatcher.hpp"

#include "engine/tasks/scheduler.hpp"

namespace lv::engine {

bool MainThreadDispatcher::Enqueue(std::function<void()> action) {
  if (!action) return false;
  return detail::PostToMain(std::move(action)) == detail::PostResult::Posted;
}

bool MainThreadDispatcher::RunOrEnqueue(std::function<void()> action) {
  if (!action) return false;
  if (!detail::OnMainThread()) return Enqueue(std::move(action));
  // Runs ahead of actions that are still queued.
  action();
  return true;
}

std::size_t MainThreadDispatcher::PendingCount() {
  Scheduler* s = Scheduler::Current();
  return s != nullptr ? s->PendingPostCount() : 0;
}

}  // namespace lv::engine
