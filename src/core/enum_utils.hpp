#pragma once
// Member names of described enumerations (BOOST_DESCRIBE_ENUM): the name of a value, and the value
// of a name (exactly or ignoring case) or of a number text, as text parsers and data files read them.
#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

#include "base/culture.hpp"
#include "base/text.hpp"

namespace Lumaville {

template <class E>
concept DescribedEnum = std::is_enum_v<E> && boost::describe::has_describe_enumerators<E>::value;

// The name of the first member with this value, or nullptr when no member has it.
template <DescribedEnum E>
const char* EnumName(E value) {
  const char* name = nullptr;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
    if (name == nullptr && d.value == value) name = d.name;
  });
  return name;
}

// The member whose name equals `name`; with ignoreCase, when no name is equal, the first whose
// name equals it ignoring case. No trimming.
template <DescribedEnum E>
std::optional<E> EnumFromName(std::string_view name, bool ignoreCase) {
  std::optional<E> found;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
    if (!found && std::string_view(d.name) == name) found = d.value;
  });
  if (found || !ignoreCase) return found;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
    if (!found && lv::EqualsIgnoreCase(std::string_view(d.name), name)) found = d.value;
  });
  return found;
}

// The value of an integer text (blanks and a sign allowed) when it fits the enumeration's
// underlying type; declared or not, as the runtime's enum parse takes it.
template <class E>
  requires std::is_enum_v<E>
std::optional<E> EnumFromNumberText(std::string_view text) {
  using U = std::underlying_type_t<E>;
  const std::optional<std::int64_t> number = lv::TryParseInt64(text);
  if (!number) return std::nullopt;
  if constexpr (std::is_signed_v<U>) {
    if (*number < static_cast<std::int64_t>(std::numeric_limits<U>::min()) ||
        *number > static_cast<std::int64_t>(std::numeric_limits<U>::max()))
      return std::nullopt;
  } else {
    if (*number < 0 || static_cast<std::uint64_t>(*number) > std::numeric_limits<U>::max()) return std::nullopt;
  }
  return static_cast<E>(static_cast<U>(*number));
}

// A member name (exactly, or ignoring case) or a number, with blanks around either.
template <DescribedEnum E>
std::optional<E> EnumFromNameOrNumber(std::string_view text, bool ignoreCase) {
  const std::string trimmed = lv::Trim(text);
  if (trimmed.empty()) return std::nullopt;
  const char first = trimmed.front();
  if ((first >= '0' && first <= '9') || first == '-' || first == '+') return EnumFromNumberText<E>(trimmed);
  return EnumFromName<E>(trimmed, ignoreCase);
}

}  // namespace Lumaville
