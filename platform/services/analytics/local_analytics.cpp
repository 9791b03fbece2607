/*
 * Keeps analytics in memory: the accepted events, the user id and the user properties, with counts
 * of dropped and refused events. Send checks the names and the parameter count, then the
 * collection switch, then shortens long texts, stores the event and raises Logged. One mutex
 * guards the stored state; warnings and Logged run outside it, and the readers return copies.
 */
#include "services/analytics/local_analytics.hpp"

#include "base/text.hpp"
#include "engine/debug.hpp"

namespace lv::services::analytics {

namespace {

// Accepts ASCII letters, digits and underscores after a leading letter: "item_2" passes, while
// "2nd", "_id" and an empty name fail. Bytes of non-ASCII characters fail too, so the byte count
// equals the character count of a valid name.
bool IsValidName(std::string_view name, std::size_t maxLength) {
  if (name.empty() || name.size() > maxLength) return false;
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!letter(name.front())) return false;
  for (char c : name) {
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

// Cuts a text to its limit with a warning naming what was cut.
void Limit(std::string& text, std::size_t maxUnits, std::string_view what) {
  // Measured with Utf16Length because size() counts bytes, which would shorten non-ASCII texts too
  // early.
  if (Utf16Length(text) <= maxUnits) return;
  text = Utf16Truncate(text, maxUnits);
  engine::Debug::LogWarning("Analytics: " + std::string(what) + " cut to " +
                            std::to_string(maxUnits) + " characters");
}

}  // namespace

LocalAnalytics::LocalAnalytics(bool collectionEnabled) : enabled_(collectionEnabled) {}

void LocalAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  enabled_ = enabled;
}

void LocalAnalytics::SetUserId(std::string userId) {
  Limit(userId, kMaxUserIdLength, "the user id");
  std::lock_guard lock(mutex_);
  userId_ = std::move(userId);
}

void LocalAnalytics::SetUserProperty(std::string name, std::string value) {
  if (!IsValidName(name, kMaxPropertyNameLength)) {
    // A refused name may hold arbitrary bytes, so it is sanitized before it is logged; past this
    // check the name is plain ASCII and is used as it stands.
    engine::Debug::LogWarning("Analytics: user property \"" + SanitizeUtf8(name) +
                              "\" refused: its name is not valid");
    return;
  }
  Limit(value, kMaxPropertyValueLength, "the value of user property " + name);
  std::lock_guard lock(mutex_);
  // Stored whether or not collection is on; setting a name again replaces its value.
  properties_[std::move(name)] = std::move(value);
}

void LocalAnalytics::Send(std::string name, std::vector<Parameter> parameters) {
  // Stays empty while the event is acceptable; otherwise it holds the first reason found.
  std::string fault;
  if (!IsValidName(name, kMaxNameLength)) {
    fault = "its name is not valid";
  } else if (parameters.size() > kMaxParameters) {
    fault = "it has more than " + std::to_string(kMaxParameters) + " parameters";
  } else {
    for (const auto& p : parameters) {
      if (!IsValidName(p.Name, kMaxNameLength)) {
        fault = "parameter name \"" + SanitizeUtf8(p.Name) + "\" is not valid";
        break;
      }
    }
  }
  // Refusal comes before the collection switch, so an invalid event counts as rejected, not
  // dropped, even while collection is off.
  if (!fault.empty()) {
    engine::Debug::LogWarning("Analytics: event \"" + SanitizeUtf8(name) + "\" refused: " + fault);
    std::lock_guard lock(mutex_);
    ++rejected_;
    return;
  }
  {
    std::lock_guard lock(mutex_);
    if (!enabled_) {
      ++dropped_;
      return;
    }
  }
  // Long texts are shortened, not refused; integers and doubles pass unchanged. This comes before
  // the name is moved into the event, since the warning still quotes it.
  for (auto& p : parameters) {
    if (auto* text = std::get_if<std::string>(&p.Value))
      Limit(*text, kMaxTextLength, "parameter " + p.Name + " of " + name);
  }
  LoggedEvent event{std::move(name), std::move(parameters)};
  {
    std::lock_guard lock(mutex_);
    // Pushes a copy, as the local event is still needed for Logged. That is raised after the lock
    // is released, so a handler can call Events or log another event without meeting a held mutex.
    events_.push_back(event);
  }
  Logged.Invoke(event);
}

bool LocalAnalytics::IsCollectionEnabled() const {
  std::lock_guard lock(mutex_);
  return enabled_;
}

std::vector<LoggedEvent> LocalAnalytics::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<LoggedEvent> LocalAnalytics::EventsNamed(std::string_view name) const {
  std::lock_guard lock(mutex_);
  std::vector<LoggedEvent> named;
  for (const auto& e : events_) {
    if (e.Name == name) named.push_back(e);
  }
  return named;
}

std::optional<std::string> LocalAnalytics::UserId() const {
  std::lock_guard lock(mutex_);
  return userId_;
}

std::map<std::string, std::string> LocalAnalytics::UserProperties() const {
  std::lock_guard lock(mutex_);
  return properties_;
}

std::size_t LocalAnalytics::DroppedCount() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

std::size_t LocalAnalytics::RejectedCount() const {
  std::lock_guard lock(mutex_);
  return rejected_;
}

void LocalAnalytics::Clear() {
  std::lock_guard lock(mutex_);
  // Resets the events and both counts; the user id, the properties and the collection switch stay
  // as set.
  events_.clear();
  dropped_ = 0;
  rejected_ = 0;
}

}  // namespace lv::services::analytics
