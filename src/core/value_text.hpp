#pragma once
// The text of a state or key value inside a log line or an error message: a described enumeration
// gives its member name (its number when the value has no name), anything fmt can format gives that,
// a type with ToString() gives its result, and any other type gives its type name.
#include <fmt/format.h>

#include <boost/describe/enum.hpp>
#include <boost/describe/enum_to_string.hpp>
#include <boost/core/demangle.hpp>
#include <boost/describe/enumerators.hpp>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Lumaville::detail {

template <class T>
std::string ValueText(const T& value) {
  if constexpr (std::is_enum_v<T>) {
    if constexpr (boost::describe::has_describe_enumerators<T>::value) {
      if (const char* name = boost::describe::enum_to_string(value, nullptr)) return name;
    }
    return fmt::format("{}", static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (fmt::is_formattable<T>::value) {
    return fmt::format("{}", value);
  } else if constexpr (requires { value.ToString(); }) {
    return std::string(value.ToString());
  } else {
    return boost::core::demangle(typeid(T).name());  // like an object without its own text: its type
  }
}

}  // namespace Lumaville::detail
