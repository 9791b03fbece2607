#pragma once
// LocalAnalytics: the analytics service in process. It checks events against the service's rules
// and records what it would send, for tests and for the client's text view to read.
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/event.hpp"
#include "services/analytics/analytics.hpp"

namespace lv::services::analytics {

struct LoggedEvent {
  std::string Name;
  std::vector<Parameter> Parameters;

  bool operator==(const LoggedEvent&) const = default;
};

// The rules: an event or parameter name is 1 to 40 letters, digits and '_' starting with a letter;
// at most 25 parameters; a user property name is 1 to 24 such characters. An event that breaks
// them is not recorded (a warning names the fault). A text value longer than 100 characters
// (UTF-16 units) is cut to 100, a user property's value to 36, the user id to 256, with a warning;
// a cut never splits a character.
//
// While collection is off, events are counted as dropped and not recorded; the user id and the
// properties are still kept. Safe from any thread; Logged is raised on the calling thread, outside
// the lock.
class LocalAnalytics final : public AnalyticsService {
 public:
  explicit LocalAnalytics(bool collectionEnabled = true);

  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void SetUserId(std::string userId) override;
  void SetUserProperty(std::string name, std::string value) override;

  bool IsCollectionEnabled() const;
  std::vector<LoggedEvent> Events() const;
  std::vector<LoggedEvent> EventsNamed(std::string_view name) const;
  std::optional<std::string> UserId() const;  // nothing until set
  std::map<std::string, std::string> UserProperties() const;
  std::size_t DroppedCount() const;   // events sent while collection was off
  std::size_t RejectedCount() const;  // events that broke the rules
  void Clear();                       // events and counts (not the id, properties or switch)

  // Each recorded event, as it is recorded.
  Event<const LoggedEvent&> Logged;

  static constexpr std::size_t kMaxNameLength = 40;
  static constexpr std::size_t kMaxParameters = 25;
  static constexpr std::size_t kMaxTextLength = 100;
  static constexpr std::size_t kMaxPropertyNameLength = 24;
  static constexpr std::size_t kMaxPropertyValueLength = 36;
  static constexpr std::size_t kMaxUserIdLength = 256;

 protected:
  void Send(std::string name, std::vector<Parameter> parameters) override;

 private:
  mutable std::mutex mutex_;
  bool enabled_;
  std::vector<LoggedEvent> events_;
  std::optional<std::string> userId_;
  std::map<std::string, std::string> properties_;
  std::size_t dropped_ = 0;
  std::size_t rejected_ = 0;
};

}  // namespace lv::services::analytics
