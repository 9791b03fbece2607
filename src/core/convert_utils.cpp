/*
 * Holds the two conversions that report bad text in the log and return a fallback value instead of
 * throwing: the minimum date-time, or the zero vector. Both are independent and keep no state.
 */
#include "core/convert_utils.hpp"

#include <exception>
#include <vector>

#include "base/format.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

lv::DateTimeOffset ConvertUtils::ConvertDateTimeOffset(std::string_view value) {
  if (const std::optional<lv::DateTimeOffset> parsed = lv::DateTimeOffset::TryParse(value)) {
    lv::engine::Debug::Log(lv::Format("try parse datetimeOffset exact -> {0} from {1}", *parsed, value));
    return *parsed;
  }
  // The fallback is an ordinary value, so a caller can tell a failure from a parsed minimum only
  // by the log.
  const lv::DateTimeOffset minimum = lv::DateTimeOffset::MinValue();
  lv::engine::Debug::LogError(lv::Format("try parse datetimeOffset exact -> {0} from {1}", minimum, value));
  return minimum;
}

lv::engine::Vector3 ConvertUtils::ConvertStringToVector3(std::string_view input) {
  try {
    std::string cleaned = lv::Replace(lv::Replace(input, "(", ""), ")", "");
    const std::vector<std::string> parts = lv::Split(cleaned, ',');
    // The count is checked before indexing. "(1, 2)" splits into two parts, so the throw goes to
    // the handler below and the result is the zero vector.
    if (parts.size() != 3) throw lv::FormatError("Input string must contain 3 values separated by commas.");
    return {lv::ParseFloat(parts[0]), lv::ParseFloat(parts[1]), lv::ParseFloat(parts[2])};
  } catch (const lv::FormatError& error) {
    lv::engine::Debug::LogError(std::string("Could not convert string to Vector3: ") + error.what());
  } catch (const std::exception& error) {
    lv::engine::Debug::LogError(std::string("An unexpected error occured: ") + error.what());
  }
  return lv::engine::Vector3::zero();
}

}  // namespace Lumaville
