/*
 * Holds report data in memory, with one mutex guarding the lines, exceptions, user id, keys and
 * redaction marks. Exceptions arrive through the base class's LogException, which builds the
 * record before Record takes the lock. Readers return copies, so later writes don't alter what a
 * caller already holds.
 */
#include "services/crash/local_crash_reporter.hpp"

#include <algorithm>

namespace lv::services::crash {

// A capacity of 0 becomes 1, so the trimming after an insert can't drop the entry just added.
LocalCrashReporter::LocalCrashReporter(std::size_t lineCapacity, std::size_t exceptionCapacity)
    : lineCapacity_(std::max<std::size_t>(lineCapacity, 1)),
      exceptionCapacity_(std::max<std::size_t>(exceptionCapacity, 1)) {}

void LocalCrashReporter::Log(std::string line) {
  std::lock_guard lock(mutex_);
  // Appending comes before trimming: with capacity 2, adding c to a, b leaves b, c.
  lines_.push_back(std::move(line));
  while (lines_.size() > lineCapacity_) lines_.pop_front();
}

void LocalCrashReporter::Record(ExceptionRecord exception) {
  std::lock_guard lock(mutex_);
  exceptions_.push_back(std::move(exception));
  while (exceptions_.size() > exceptionCapacity_) exceptions_.pop_front();
}

void LocalCrashReporter::SetUserId(std::string userId) {
  std::lock_guard lock(mutex_);
  userId_ = std::move(userId);
}

void LocalCrashReporter::SetCustomKey(std::string key, std::string value) {
  std::lock_guard lock(mutex_);
  // Checked under the lock that also covers the store, so RedactKey can't slip in between.
  if (redacted_.contains(key)) value = std::string(kRedacted);
  keys_[std::move(key)] = std::move(value);
}

void LocalCrashReporter::RedactKey(std::string key) {
  std::lock_guard lock(mutex_);
  // A key not yet set gets no entry here, only the mark that SetCustomKey consults.
  if (auto it = keys_.find(key); it != keys_.end()) it->second = std::string(kRedacted);
  redacted_.insert(std::move(key));
}

std::vector<std::string> LocalCrashReporter::Lines() const {
  std::lock_guard lock(mutex_);
  return {lines_.begin(), lines_.end()};
}

std::vector<ExceptionRecord> LocalCrashReporter::Exceptions() const {
  std::lock_guard lock(mutex_);
  return {exceptions_.begin(), exceptions_.end()};
}

std::optional<std::string> LocalCrashReporter::UserId() const {
  std::lock_guard lock(mutex_);
  return userId_;
}

std::map<std::string, std::string> LocalCrashReporter::CustomKeys() const {
  std::lock_guard lock(mutex_);
  return {keys_.begin(), keys_.end()};
}

std::optional<std::string> LocalCrashReporter::CustomKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = keys_.find(key);
  if (it == keys_.end()) return std::nullopt;
  return it->second;
}

// The user id, custom keys and redaction marks stay.
void LocalCrashReporter::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
  exceptions_.clear();
}

}  // namespace lv::services::crash
