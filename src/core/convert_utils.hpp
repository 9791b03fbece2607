#pragma once
// ConvertUtils: texts of data files and sheets to typed values (enumerations by name or number,
// date-times with offset, numbers, flags, texts) and to 3D vectors.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/culture.hpp"
#include "base/date_time.hpp"
#include "base/errors.hpp"
#include "base/text.hpp"
#include "core/enum_utils.hpp"
#include "engine/math.hpp"

namespace Lumaville {

class ConvertUtils {
 public:
  // An empty value gives nothing. Otherwise, by T:
  //  - an enumeration: the member of that name (exact case) or number, blanks around allowed; any
  //    other text throws lv::ArgumentError (an enumeration without names takes numbers only);
  //  - lv::DateTimeOffset: an ISO 8601 date-time (without an offset it is read at UTC); logs
  //    "try parse datetimeOffset exact -> {0} from {1}" and gives the value, or logs the same as an
  //    error with the minimum date-time and gives that;
  //  - std::string: the text; bool: "true"/"false" in any case; integers and floating point: the
  //    number parse of the cultures the game runs in ("." decimal point, "," groups for floating
  //    point). A text that does not convert throws lv::FormatError, a number beyond T
  //    lv::OverflowError.
  template <class T>
  static std::optional<T> Convert(std::string_view value) {
    if (value.empty()) return std::nullopt;
    if constexpr (std::is_enum_v<T>) {
      std::optional<T> member;
      if constexpr (DescribedEnum<T>) {
        member = EnumFromNameOrNumber<T>(value, false);
      } else {
        member = EnumFromNumberText<T>(value);
      }
      if (!member) throw lv::ArgumentError("Requested value '" + std::string(value) + "' was not found.");
      return member;
    } else if constexpr (std::is_same_v<T, lv::DateTimeOffset>) {
      return ConvertDateTimeOffset(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
      return std::string(value);
    } else if constexpr (std::is_same_v<T, bool>) {
      return lv::ParseBool(value);
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, char>) {
      const std::int64_t number = lv::ParseInt64(value);
      if constexpr (std::is_signed_v<T>) {
        if (number < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            number > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
          throw lv::OverflowError("Value was either too large or too small: " + std::string(value));
      } else {
        if (number < 0 || static_cast<std::uint64_t>(number) > std::numeric_limits<T>::max())
          throw lv::OverflowError("Value was either too large or too small: " + std::string(value));
      }
      return static_cast<T>(number);
    } else if constexpr (std::is_same_v<T, float>) {
      return lv::ParseFloat(value);
    } else if constexpr (std::is_same_v<T, double>) {
      return lv::ParseDouble(value);
    } else {
      static_assert(sizeof(T) == 0, "ConvertUtils::Convert: no conversion from text to this type");
    }
  }

  // "(1, 2, 3)" gives (1, 2, 3): every "(" and ")" removed, the rest split at ",", exactly three
  // numbers (blanks around them allowed). Never throws: a text that does not give three numbers
  // logs "Could not convert string to Vector3: " + the reason as an error and gives the zero vector.
  static lv::engine::Vector3 ConvertStringToVector3(std::string_view input);

 private:
  static lv::DateTimeOffset ConvertDateTimeOffset(std::string_view value);
};

}  // namespace Lumaville
