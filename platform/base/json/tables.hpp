#pragma once
// Compile-time tables that records and enums attach to their type: JSON names that differ from the
// C++ names, per-member converters and how an enum is written. Found by argument-dependent lookup
// on TypeTag<T>, so each table stands in the namespace of its type, right under it.
#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace lv {

// The qualified C++ name of T, as the compiler spells it ("Lumaville::Quest::eQuestType").
template <class T>
constexpr std::string_view TypeName() noexcept;

namespace json {

// Tag argument through which the tables of a type are looked up.
template <class T>
struct TypeTag {};

// How an enum is written by default: its number or its member name. Reading accepts both.
enum class EnumStyle : unsigned char { Number, Name };

// One entry of a rename table: the C++ member (or enumerator) name and its JSON name.
struct Rename {
  std::string_view from;
  std::string_view to;
};

template <std::size_t N>
constexpr std::array<Rename, N> RenameTable(const Rename (&items)[N]) {
  std::array<Rename, N> table{};
  for (std::size_t i = 0; i < N; ++i) table[i] = items[i];
  return table;
}

// One entry of a member converter table: the member (by C++ name) read and written through
// Converter instead of the rules of its type.
template <class Converter>
struct ConvertWith {
  using converter = Converter;
  std::string_view member;
  constexpr explicit ConvertWith(std::string_view memberName) : member(memberName) {}
};

namespace detail {

template <class T>
constexpr std::string_view RawTypeName() noexcept {
  return __PRETTY_FUNCTION__;
}

template <class T>
constexpr auto RenamesOf() {
  if constexpr (requires { LvJsonRenames(TypeTag<T>{}); }) {
    return LvJsonRenames(TypeTag<T>{});
  } else {
    return std::array<Rename, 0>{};
  }
}

template <class T>
constexpr auto ConvertersOf() {
  if constexpr (requires { LvJsonConverters(TypeTag<T>{}); }) {
    return LvJsonConverters(TypeTag<T>{});
  } else {
    return std::tuple<>{};
  }
}

template <class E>
constexpr EnumStyle EnumStyleOf() {
  if constexpr (requires { LvJsonEnumStyle(TypeTag<E>{}); }) {
    return LvJsonEnumStyle(TypeTag<E>{});
  } else {
    return EnumStyle::Number;
  }
}

// The JSON name of `cppName` in T's rename table, or cppName itself.
template <class T>
constexpr std::string_view RenamedIn(std::string_view cppName) {
  constexpr auto table = RenamesOf<T>();
  for (const Rename& r : table) {
    if (r.from == cppName) return r.to;
  }
  return cppName;
}

template <class T>
constexpr bool HasRename(std::string_view cppName) {
  constexpr auto table = RenamesOf<T>();
  for (const Rename& r : table) {
    if (r.from == cppName) return true;
  }
  return false;
}

// Index of the converter entry for `cppName` in T's converter table, or -1.
template <class T>
constexpr int ConverterIndexIn(std::string_view cppName) {
  constexpr auto table = ConvertersOf<T>();
  int found = -1;
  std::apply(
      [&](const auto&... entry) {
        int i = 0;
        ((found = (found < 0 && entry.member == cppName) ? i : found, ++i), ...);
      },
      table);
  return found;
}

}  // namespace detail
}  // namespace json

template <class T>
constexpr std::string_view TypeName() noexcept {
  constexpr std::string_view raw = json::detail::RawTypeName<T>();
  constexpr std::size_t begin = raw.find("T = ") + 4;
  constexpr std::size_t end = raw.find_first_of(";]", begin);
  return raw.substr(begin, end - begin);
}

}  // namespace lv
