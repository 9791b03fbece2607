/*
 * Decides whether a number or a text names a member of KKRGameOpCode, using the list of members
 * that Boost.Describe holds for the enum. Number texts are parsed and then checked by
 * IsKKRGameOpCode, other texts are looked up as member names, and a failure on either path comes
 * back as an empty optional.
 */
#include "data/records/vuduvadido/kkr_game_op_code.hpp"

#include <boost/describe/enum_from_string.hpp>
#include <boost/mp11/algorithm.hpp>

#include <charconv>
#include <string>
#include <system_error>

namespace Lumaville {

// Compares in 64 bits, so a large number is not cut down to a member's value: 4294967299 would
// become 3 in 32 bits, but here it matches nothing.
bool IsKKRGameOpCode(std::int64_t code) {
  bool found = false;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<KKRGameOpCode>>([&](auto member) {
    if (static_cast<std::int64_t>(member.value) == code) found = true;
  });
  return found;
}

std::optional<KKRGameOpCode> ParseKKRGameOpCode(std::string_view text) {
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  // Text made of digits, with or without a leading minus, is settled in this branch and never
  // tried as a name. "3" gives PlayingStateId; "-3", "7" and a number too large for 64 bits give
  // none.
  if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !IsKKRGameOpCode(value)) return std::nullopt;
    return static_cast<KKRGameOpCode>(value);
  }
  // The lookup takes a null-terminated string, which a string_view does not promise, hence the
  // copy. Names must match exactly, including case.
  KKRGameOpCode named{};
  if (!text.empty() && boost::describe::enum_from_string(std::string(text).c_str(), named)) return named;
  return std::nullopt;
}

}  // namespace Lumaville
