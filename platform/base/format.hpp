#pragma once
// Composite formatting in the runtime's way: Format("{0} of {1:N0}", a, b), with alignment, format
// strings per argument and doubled braces; a stray brace or a missing argument throws FormatError.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/culture.hpp"
#include "base/date_time.hpp"
#include "base/errors.hpp"
#include "base/time_span.hpp"

namespace lv {

// One argument of a composite format, holding or viewing its value for the call.
class FormatArg {
 public:
  struct Integer {
    std::int64_t value;
    int byteWidth;
  };
  struct Owned {};  // the text is in owned_
  // Only trivially destructible alternatives: an owned text lives beside the variant.
  using Value = std::variant<std::monostate, Integer, std::uint64_t, double, float, bool, std::string_view, Owned,
                             TimeSpan, DateTime, DateTimeOffset>;

  FormatArg() = default;  // formats as the empty text (a null argument)
  FormatArg(bool v) : value_(v) {}
  FormatArg(char v) : value_(Owned{}), owned_(1, v) {}
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  FormatArg(T v) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) == 8) {
      value_ = static_cast<std::uint64_t>(v);
    } else if constexpr (std::is_unsigned_v<T>) {
      value_ = Integer{static_cast<std::int64_t>(v), 8};
    } else {
      value_ = Integer{static_cast<std::int64_t>(v), static_cast<int>(sizeof(T))};
    }
  }
  FormatArg(double v) : value_(v) {}
  FormatArg(float v) : value_(v) {}
  FormatArg(const char* v) : value_(v != nullptr ? std::string_view(v) : std::string_view()) {}
  FormatArg(std::string_view v) : value_(v) {}
  FormatArg(const std::string& v) : value_(std::string_view(v)) {}
  FormatArg(std::string&& v) : value_(Owned{}), owned_(std::move(v)) {}
  FormatArg(TimeSpan v) : value_(v) {}
  FormatArg(const DateTime& v) : value_(v) {}
  FormatArg(const DateTimeOffset& v) : value_(v) {}
  template <typename T>
  FormatArg(const std::optional<T>& v) {
    if (v) *this = FormatArg(*v);
  }
  // Any other type with a ToString() member that gives a text.
  template <typename T>
    requires requires(const T& t) {
      { t.ToString() } -> std::convertible_to<std::string>;
    } && (!std::same_as<T, TimeSpan> && !std::same_as<T, DateTime> && !std::same_as<T, DateTimeOffset>)
  FormatArg(const T& v) : value_(Owned{}), owned_(v.ToString()) {}

  // The argument's text under a format string ("" for none) in a culture.
  std::string ToString(std::string_view format, const CultureInfo& culture) const;

 private:
  Value value_;
  std::string owned_;
};

// The composite format over a list of arguments.
std::string FormatList(const CultureInfo& culture, std::string_view pattern, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(const CultureInfo& culture, std::string_view pattern, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return FormatList(culture, pattern, {});
  } else {
    const FormatArg list[] = {FormatArg(args)...};
    return FormatList(culture, pattern, list);
  }
}

// In the current culture.
template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  return Format(CultureInfo::Current(), pattern, args...);
}

}  // namespace lv
