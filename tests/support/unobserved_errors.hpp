#pragma once
// Records the messages of the task failures that reach the scheduler's unobserved-error handler
// while it is alive ("?" for a failure that is not a std::exception), then puts the old handler back.
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "engine/tasks/scheduler.hpp"

namespace lv::test {

class UnobservedErrors {
 public:
  UnobservedErrors() {
    previous_ = engine::Scheduler::SetUnobservedErrorHandler([this](std::exception_ptr error) {
      std::lock_guard lock(mutex_);
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        messages_.push_back(e.what());
      } catch (...) {
        messages_.push_back("?");
      }
    });
  }
  ~UnobservedErrors() { engine::Scheduler::SetUnobservedErrorHandler(previous_); }
  UnobservedErrors(const UnobservedErrors&) = delete;
  UnobservedErrors& operator=(const UnobservedErrors&) = delete;

  std::vector<std::string> Messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> messages_;
  engine::Scheduler::UnobservedErrorHandler previous_;
};

}  // namespace lv::test
