#pragma once
// The analytics service the game reports usage to: events (a name and typed parameters), the user
// id, user properties, and the switch that turns collection on and off.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace lv::services::analytics {

// The service's standard parameter keys.
namespace ParameterNames {
inline constexpr std::string_view kItemId = "item_id";
inline constexpr std::string_view kItemCategory = "item_category";
inline constexpr std::string_view kItemCategory2 = "item_category2";
inline constexpr std::string_view kQuantity = "quantity";
inline constexpr std::string_view kScore = "score";
inline constexpr std::string_view kValue = "value";
inline constexpr std::string_view kIndex = "index";
inline constexpr std::string_view kCurrency = "currency";
inline constexpr std::string_view kPrice = "price";
inline constexpr std::string_view kAchievementId = "achievement_id";
}  // namespace ParameterNames

// The service's standard events.
namespace EventNames {
inline constexpr std::string_view kLogin = "login";
}  // namespace EventNames

using ParameterValue = std::variant<std::string, std::int64_t, double>;

// One parameter: a key and a text, a 64-bit integer or a double.
struct Parameter {
  std::string Name;
  ParameterValue Value;

  Parameter(std::string_view name, std::string value) : Name(name), Value(std::move(value)) {}
  Parameter(std::string_view name, const char* value) : Name(name), Value(std::string(value)) {}
  Parameter(std::string_view name, std::string_view value)
      : Name(name), Value(std::string(value)) {}
  Parameter(std::string_view name, double value) : Name(name), Value(value) {}
  Parameter(std::string_view name, bool value) = delete;  // the service has no boolean values
  template <std::integral I>
  requires(!std::same_as<I, bool> && !std::same_as<I, char>)
      Parameter(std::string_view name, I value)
      : Name(name), Value(static_cast<std::int64_t>(value)) {}

  bool operator==(const Parameter&) const = default;
};

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void SetUserId(std::string userId) = 0;
  virtual void SetUserProperty(std::string name, std::string value) = 0;

  void LogEvent(std::string_view name) { Send(std::string(name), {}); }
  void LogEvent(std::string_view name, std::vector<Parameter> parameters) {
    Send(std::string(name), std::move(parameters));
  }
  // One parameter: a text, an integer or a double.
  template <class V>
  void LogEvent(std::string_view name, std::string_view parameterName, V&& value) {
    std::vector<Parameter> parameters;
    parameters.emplace_back(parameterName, std::forward<V>(value));
    Send(std::string(name), std::move(parameters));
  }

 protected:
  // One event with its parameters in order.
  virtual void Send(std::string name, std::vector<Parameter> parameters) = 0;
};

}  // namespace lv::services::analytics
