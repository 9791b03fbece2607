/*
 * Turns a refused wait into a std::logic_error, testing for a missing scheduler first and
 * otherwise blaming the thread.
 */
#include "engine/tasks/awaiters.hpp"

#include <stdexcept>
#include <string>

namespace lv::engine::detail {

void ThrowNeedsMainScheduler(const char* what) {
  if (Scheduler::Current() == nullptr) {
    throw std::logic_error(std::string(what) + " needs a task scheduler (none is alive)");
  }
  throw std::logic_error(std::string(what) + " is awaited on the main thread only");
}

}  // namespace lv::engine::detail
