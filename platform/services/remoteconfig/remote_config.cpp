#include "services/remoteconfig/remote_config.hpp"

#include <boost/json.hpp>
#include <cmath>

#include "base/culture.hpp"
#include "base/text.hpp"

namespace lv::services::remoteconfig {

namespace {

[[noreturn]] void WrongType(std::string_view key, std::string_view what) {
  throw RemoteConfigException("The remote configuration value of \"" + SanitizeUtf8(key) +
                              "\" is not " + std::string(what) + ".");
}

}  // namespace

std::string DependencyStatusName(DependencyStatus status) { return lv::EnumToString(status); }

std::optional<std::string> RemoteConfigService::GetString(std::string_view key) const {
  auto value = GetValue(key);
  if (!value || value->is_null()) return std::nullopt;
  if (value->is_string()) return std::string(value->as_string());
  if (value->is_object() || value->is_array()) WrongType(key, "a text");
  return boost::json::serialize(*value);
}

std::optional<bool> RemoteConfigService::GetBool(std::string_view key) const {
  auto value = GetValue(key);
  if (!value || value->is_null()) return std::nullopt;
  if (value->is_bool()) return value->as_bool();
  if (value->is_string()) {
    const std::string_view text = value->as_string();
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
  }
  WrongType(key, "true or false");
}

std::optional<std::int64_t> RemoteConfigService::GetLong(std::string_view key) const {
  auto value = GetValue(key);
  if (!value || value->is_null()) return std::nullopt;
  if (value->is_int64()) return value->as_int64();
  if (value->is_uint64() && value->as_uint64() <= static_cast<std::uint64_t>(INT64_MAX)) {
    return static_cast<std::int64_t>(value->as_uint64());
  }
  if (value->is_double()) {
    const double d = value->as_double();
    // 2^63 is exactly representable; every whole double below it and from -2^63 fits.
    if (std::isfinite(d) && d == std::trunc(d) && d >= -9223372036854775808.0 &&
        d < 9223372036854775808.0) {
      return static_cast<std::int64_t>(d);
    }
  }
  if (value->is_string()) {
    if (auto parsed = TryParseInt64(value->as_string())) return parsed;
  }
  WrongType(key, "a whole number");
}

std::optional<double> RemoteConfigService::GetDouble(std::string_view key) const {
  auto value = GetValue(key);
  if (!value || value->is_null()) return std::nullopt;
  if (value->is_number()) return value->to_number<double>();
  if (value->is_string()) {
    if (auto parsed = TryParseDouble(value->as_string())) return parsed;
  }
  WrongType(key, "a number");
}

}  // namespace lv::services::remoteconfig
