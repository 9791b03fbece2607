#pragma once
// Enum name tables built at compile time from the Boost.Describe description of an enum (and its
// rename table): member name to value and back, for logs, analytics and the JSON readers.
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>

#include "base/json/tables.hpp"

namespace lv {

template <class E>
struct EnumEntry {
  std::string_view name;
  E value;
};

namespace json::detail {

template <class E>
concept DescribedEnum = std::is_enum_v<E> && boost::describe::has_describe_enumerators<E>::value;

template <class E, template <class...> class L, class... D>
constexpr std::array<EnumEntry<E>, sizeof...(D)> MakeEnumEntries(L<D...>) {
  return std::array<EnumEntry<E>, sizeof...(D)>{EnumEntry<E>{RenamedIn<E>(D::name), D::value}...};
}

template <class E, template <class...> class L, class... D>
constexpr std::array<std::string_view, sizeof...(D)> EnumCppNames(L<D...>) {
  return std::array<std::string_view, sizeof...(D)>{std::string_view(D::name)...};
}

constexpr char AsciiLower(char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// An integer written as text: an optional sign and decimal digits, nothing else.
template <class I>
constexpr bool ParseIntegerText(std::string_view text, I& out) noexcept {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

template <class E>
struct EnumTable {
  static_assert(DescribedEnum<E>,
                "enum is not described: put LV_JSON_ENUM (or LV_JSON_NESTED_ENUM inside its class) "
                "in the enum's own namespace, right under it");
  using U = std::underlying_type_t<E>;
  using List = boost::describe::describe_enumerators<E>;
  static constexpr std::size_t size = boost::mp11::mp_size<List>::value;
  static constexpr std::array<EnumEntry<E>, size> entries = MakeEnumEntries<E>(List{});

  static constexpr bool RenamesValid() {
    constexpr auto cpp = EnumCppNames<E>(List{});
    for (const Rename& r : RenamesOf<E>()) {
      if (std::find(cpp.begin(), cpp.end(), r.from) == cpp.end()) return false;
    }
    return true;
  }
  static_assert(RenamesValid(), "the rename table of this enum names an enumerator it does not have");

  static constexpr bool NamesUnique() {
    for (std::size_t i = 0; i < size; ++i) {
      for (std::size_t j = i + 1; j < size; ++j) {
        if (entries[i].name == entries[j].name) return false;
      }
    }
    return true;
  }
  static_assert(NamesUnique(), "two enumerators of this enum have the same JSON name");

  // Entry indexes sorted by name, and by value (the first declared first among equal values).
  static constexpr std::array<std::size_t, size> byName = [] {
    std::array<std::size_t, size> idx{};
    for (std::size_t i = 0; i < size; ++i) idx[i] = i;
    std::sort(idx.begin(), idx.end(),
              [](std::size_t a, std::size_t b) { return entries[a].name < entries[b].name; });
    return idx;
  }();
  static constexpr std::array<std::size_t, size> byValue = [] {
    std::array<std::size_t, size> idx{};
    for (std::size_t i = 0; i < size; ++i) idx[i] = i;
    std::sort(idx.begin(), idx.end(), [](std::size_t a, std::size_t b) {
      const U va = static_cast<U>(entries[a].value);
      const U vb = static_cast<U>(entries[b].value);
      return va < vb || (va == vb && a < b);
    });
    return idx;
  }();
  // Values 0, 1, 2 ... in declaration order: the name is found by indexing.
  static constexpr bool dense = [] {
    for (std::size_t i = 0; i < size; ++i) {
      if (static_cast<U>(entries[i].value) != static_cast<U>(i)) return false;
    }
    return true;
  }();

  static constexpr std::string_view NameOf(E value) noexcept {
    const U u = static_cast<U>(value);
    if constexpr (dense) {
      if (std::in_range<std::size_t>(u) && static_cast<std::size_t>(u) < size) {
        return entries[static_cast<std::size_t>(u)].name;
      }
      return {};
    } else {
      const auto it = std::lower_bound(byValue.begin(), byValue.end(), u, [](std::size_t i, U v) {
        return static_cast<U>(entries[i].value) < v;
      });
      if (it != byValue.end() && static_cast<U>(entries[*it].value) == u) return entries[*it].name;
      return {};
    }
  }

  static constexpr const E* FindExact(std::string_view name) noexcept {
    if constexpr (size <= 16) {
      for (const auto& e : entries) {
        if (e.name.size() == name.size() && e.name == name) return &e.value;
      }
      return nullptr;
    }
    const auto it = std::lower_bound(byName.begin(), byName.end(), name,
                                     [](std::size_t i, std::string_view n) { return entries[i].name < n; });
    if (it != byName.end() && entries[*it].name == name) return &entries[*it].value;
    return nullptr;
  }

  static constexpr const E* FindIgnoreCase(std::string_view name) noexcept {
    for (const auto& e : entries) {
      if (EqualsIgnoreCase(e.name, name)) return &e.value;
    }
    return nullptr;
  }

  // A number inside the underlying type's range, whether or not a member has that value.
  template <class I>
  static constexpr std::optional<E> FromNumber(I number) noexcept {
    if (!std::in_range<U>(number)) return std::nullopt;
    return static_cast<E>(static_cast<U>(number));
  }

  static constexpr std::optional<E> FromNumberText(std::string_view text) noexcept {
    if constexpr (std::is_signed_v<U>) {
      std::int64_t n = 0;
      if (ParseIntegerText(text, n)) return FromNumber(n);
    } else {
      std::uint64_t n = 0;
      if (ParseIntegerText(text, n)) return FromNumber(n);
    }
    return std::nullopt;
  }
};

}  // namespace json::detail

// The member name of `value` (its JSON name where the enum renames it), or "" when no member has it.
template <json::detail::DescribedEnum E>
constexpr std::string_view EnumName(E value) noexcept {
  return json::detail::EnumTable<E>::NameOf(value);
}

// The member name, or the number as text when no member has the value.
template <json::detail::DescribedEnum E>
std::string EnumToString(E value) {
  const std::string_view name = ::lv::EnumName(value);
  if (!name.empty()) return std::string(name);
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// Reads a member name (exact first, then ignoring ASCII letter case) or an integer written as text
// inside the underlying type's range. Nothing for anything else.
template <json::detail::DescribedEnum E>
constexpr std::optional<E> TryParseEnum(std::string_view text) noexcept {
  using Table = json::detail::EnumTable<E>;
  if (const E* v = Table::FindExact(text)) return *v;
  if (const E* v = Table::FindIgnoreCase(text)) return *v;
  return Table::FromNumberText(text);
}

// Every member in declaration order.
template <json::detail::DescribedEnum E>
constexpr std::span<const EnumEntry<E>> EnumEntries() noexcept {
  return json::detail::EnumTable<E>::entries;
}

}  // namespace lv
