#pragma once
// LocalCrashReporter: the crash reporter in process. It records what it would send (the last log
// lines, the exceptions, the user id and the custom keys) for tests and the client's text view.
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/crash/crash_reporter.hpp"

namespace lv::services::crash {

// Keeps the last `lineCapacity` log lines and `exceptionCapacity` exceptions (older ones go, as a
// report carries only the recent ones). A key marked secret (RedactKey) never has its value
// stored: it reads "[redacted]". Safe from any thread.
class LocalCrashReporter final : public CrashReporter {
 public:
  explicit LocalCrashReporter(std::size_t lineCapacity = 1000, std::size_t exceptionCapacity = 100);

  void Log(std::string line) override;
  void SetUserId(std::string userId) override;
  void SetCustomKey(std::string key, std::string value) override;

  // From now on the key's values are replaced by "[redacted]" (a value already stored too).
  void RedactKey(std::string key);

  std::vector<std::string> Lines() const;
  std::vector<ExceptionRecord> Exceptions() const;
  std::optional<std::string> UserId() const;
  std::map<std::string, std::string> CustomKeys() const;
  std::optional<std::string> CustomKey(std::string_view key) const;
  void Clear();  // lines and exceptions

  static constexpr std::string_view kRedacted = "[redacted]";

 protected:
  void Record(ExceptionRecord exception) override;

 private:
  mutable std::mutex mutex_;
  std::size_t lineCapacity_;
  std::size_t exceptionCapacity_;
  std::deque<std::string> lines_;
  std::deque<ExceptionRecord> exceptions_;
  std::optional<std::string> userId_;
  std::map<std::string, std::string, std::less<>> keys_;
  std::set<std::string, std::less<>> redacted_;
};

}  // namespace lv::services::crash
