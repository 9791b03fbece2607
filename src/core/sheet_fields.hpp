#pragma once
// The field registry the spreadsheet reader fills records through: per record type, its public
// fields by name (the record's LV_JSON_STRUCT description, inherited fields included), each with
// its kind (int, array, dictionary, other), a readable type name and a setter from a cell's text.
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include "base/culture.hpp"
#include "base/date_time.hpp"
#include "base/json/ordered_map.hpp"
#include "core/convert_utils.hpp"
#include "core/type_full_name.hpp"

namespace Lumaville {

enum class SheetFieldKind { Int, Array, Dictionary, Other };

// One field: set(record, cell) converts the cell and stores it, or throws what the conversion
// throws (lv::FormatError for a text that does not convert).
struct SheetFieldEntry {
  std::string name;
  SheetFieldKind kind = SheetFieldKind::Other;
  std::string typeName;
  std::function<void(void* record, std::string_view cell)> set;
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
  using Element = E;
};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V>
struct IsMap<lv::OrderedMap<K, V>> : std::true_type {};
template <class T>
struct IsOptionalField : std::false_type {};
template <class V>
struct IsOptionalField<std::optional<V>> : std::true_type {
  using Value = V;
};

// The types ConvertUtils::Convert reads from text.
template <class T>
concept CellConvertible = std::is_enum_v<T> || std::same_as<T, lv::DateTimeOffset> || std::same_as<T, std::string> ||
                          std::same_as<T, bool> || std::same_as<T, float> || std::same_as<T, double> ||
                          (std::is_integral_v<T> && !std::same_as<T, char>);

template <class F>
std::string SheetTypeName() {
  if constexpr (std::same_as<F, std::int32_t>) return "int";
  else if constexpr (std::same_as<F, std::int64_t>) return "long";
  else if constexpr (std::same_as<F, float>) return "float";
  else if constexpr (std::same_as<F, double>) return "double";
  else if constexpr (std::same_as<F, bool>) return "bool";
  else if constexpr (std::same_as<F, std::string>) return "string";
  else if constexpr (IsVector<F>::value) return SheetTypeName<typename IsVector<F>::Element>() + "[]";
  else if constexpr (IsOptionalField<F>::value) return SheetTypeName<typename IsOptionalField<F>::Value>() + "?";
  else return FullTypeName<F>();
}

// Logs one kept part of an array cell ("index: {0} / value = {1}") when the switch is on.
void LogSheetArrayPart(std::size_t index, std::string_view part);
// The parts of an array cell: "[", "]" and blanks stripped from both ends, split at ",".
std::vector<std::string> SplitSheetArray(std::string_view cell);
// A part with backslashes and double quotes stripped from both ends.
std::string StripSheetArrayPart(std::string_view part);

[[noreturn]] void ThrowNoCellConversion(const std::string& typeName);

template <class F>
std::optional<F> ConvertCell(std::string_view text) {
  if constexpr (CellConvertible<F>) {
    return ConvertUtils::Convert<F>(text);
  } else {
    if (text.empty()) return std::nullopt;
    ThrowNoCellConversion(SheetTypeName<F>());
  }
}

template <class F>
SheetFieldEntry MakeSheetField(std::string name, std::function<F&(void*)> access) {
  SheetFieldEntry entry;
  entry.name = std::move(name);
  entry.typeName = SheetTypeName<F>();
  if constexpr (std::same_as<F, std::int32_t>) {
    entry.kind = SheetFieldKind::Int;
    entry.set = [access](void* record, std::string_view cell) { access(record) = lv::TryParseInt32(cell).value_or(0); };
  } else if constexpr (IsVector<F>::value) {
    using E = typename IsVector<F>::Element;
    entry.kind = SheetFieldKind::Array;
    entry.set = [access](void* record, std::string_view cell) {
      F values;
      const std::vector<std::string> parts = SplitSheetArray(cell);
      for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string part = StripSheetArrayPart(parts[i]);
        std::optional<E> value = ConvertCell<E>(part);
        if (parts[i].empty()) continue;  // an empty part is skipped, after its conversion
        LogSheetArrayPart(i, part);
        values.push_back(value ? std::move(*value) : E{});
      }
      access(record) = std::move(values);
    };
  } else if constexpr (IsMap<F>::value) {
    entry.kind = SheetFieldKind::Dictionary;
    entry.set = [](void*, std::string_view) {};
  } else if constexpr (IsOptionalField<F>::value) {
    using V = typename IsOptionalField<F>::Value;
    entry.set = [access](void* record, std::string_view cell) { access(record) = ConvertCell<V>(cell); };
  } else {
    entry.set = [access](void* record, std::string_view cell) {
      std::optional<F> value = ConvertCell<F>(cell);
      access(record) = value ? std::move(*value) : F{};
    };
  }
  return entry;
}

}  // namespace detail

// The registry of T, built once from T's description (LV_JSON_STRUCT or LV_JSON_CLASS); only
// public fields are listed, those of the described bases first.
template <class T>
class SheetFieldRegistry {
 public:
  static const SheetFieldRegistry& Get() {
    static const SheetFieldRegistry registry;
    return registry;
  }

  // The field of exactly that name (case-sensitive), or null.
  const SheetFieldEntry* Find(std::string_view name) const {
    for (const auto& f : fields_) {
      if (f.name == name) return &f;
    }
    return nullptr;
  }
  const std::vector<SheetFieldEntry>& fields() const { return fields_; }

 private:
  SheetFieldRegistry() {
    static_assert(boost::describe::has_describe_members<T>::value,
                  "the sheet reader fills described records only: describe the record with LV_JSON_STRUCT");
    using Members = boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited>;
    boost::mp11::mp_for_each<Members>([this](auto member) {
      using D = decltype(member);
      using F = std::remove_cvref_t<decltype(std::declval<T&>().*D::pointer)>;
      std::function<F&(void*)> access = [](void* record) -> F& { return static_cast<T*>(record)->*D::pointer; };
      fields_.push_back(detail::MakeSheetField<F>(member.name, std::move(access)));
    });
  }

  std::vector<SheetFieldEntry> fields_;
};

}  // namespace Lumaville
