#pragma once
// Reading and writing C++ values as JSON with the system's rules, by compile-time dispatch over the
// Boost.Describe descriptions of records and enums. Boost.JSON supplies only the document: our
// records never go through boost::json::value_to, whose strict rules differ from ours.
#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/string.hpp>
#include <boost/json/value.hpp>
#include <boost/mp11/algorithm.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/json/document.hpp"
#include "base/json/enum_names.hpp"
#include "base/json/error.hpp"
#include "base/json/ordered_map.hpp"
#include "base/json/tables.hpp"

namespace lv::json {

// An optional member that its record leaves out of the written object when it holds nothing, where
// a plain std::optional is written as null. It reads as an optional: a missing or null member
// leaves it empty.
template <class T>
struct Omittable : std::optional<T> {
  using std::optional<T>::optional;
  using std::optional<T>::operator=;
  friend bool operator==(const Omittable& a, const Omittable& b) {
    return static_cast<const std::optional<T>&>(a) == static_cast<const std::optional<T>&>(b);
  }
};

// What a read carries down to converters.
class ReadContext {
 public:
  explicit ReadContext(const ReadOptions& options) noexcept : options_(&options) {}
  const ReadOptions& Options() const noexcept { return *options_; }

 private:
  const ReadOptions* options_;
};

// What a write carries down to converters.
class WriteContext {
 public:
  explicit WriteContext(const WriteOptions& options) noexcept : options_(&options) {}
  const WriteOptions& Options() const noexcept { return *options_; }

 private:
  const WriteOptions* options_;
};

// Customization point for a type the layer does not know (the date-time with offset, for one).
// Specialize it with
//   static void Read(const boost::json::value& json, T& out, ReadContext& ctx);
//   static void Write(const T& in, boost::json::value& out, WriteContext& ctx);
// and optionally `static constexpr bool readsNull = true;` to be handed JSON null instead of the
// member keeping its value. Throw JsonError("expected ...") on bad input; the path is added.
// A specialization also takes precedence over the built-in rules of a described type.
template <class T>
struct JsonConverter {};

// The conversion of one described record (struct or class). Declared here and defined below, so
// that a records header can declare its instantiations extern (LV_JSON_EXTERN) and one source
// defines them (LV_JSON_INSTANTIATE).
template <class T>
struct RecordConverter {
  static void Read(const boost::json::value& json, T& out, ReadContext& ctx);
  // `defaults`: when given, members equal to the same member of *defaults are left out.
  static void Write(const T& in, boost::json::value& out, WriteContext& ctx, const T* defaults);
  // Member by member over the described members.
  static bool Equal(const T& a, const T& b);
};

// Reads `json` into `out` with the rules of T (used by converters for their parts). JSON null
// leaves `out` as it is, unless T's converter reads null.
template <class T>
void ReadValue(const boost::json::value& json, T& out, ReadContext& ctx);

// Writes `in` into `out` (replacing what it held; `out` keeps its memory resource).
template <class T>
void WriteValue(const T& in, boost::json::value& out, WriteContext& ctx);

namespace detail {

// ---- cold paths: messages are built only when something is wrong ----
[[noreturn]] void ThrowExpected(std::string_view what);
[[noreturn]] void ThrowNotWhole(double got);
[[noreturn]] void ThrowIntegerRange(const boost::json::value& got, std::string_view low, std::string_view high);
[[noreturn]] void ThrowFloatRange(std::string_view type, double got);
[[noreturn]] void ThrowEnum(std::string_view type, const boost::json::value* got);
[[noreturn]] void ThrowEnumName(std::string_view type, std::string_view got);
[[noreturn]] void ThrowEnumValue(std::string_view type, const boost::json::value& got);
[[noreturn]] void ThrowKey(std::string_view what, std::string_view got);
[[noreturn]] void ThrowUnableToConvert(const boost::json::value& token, std::string_view type);

template <class I>
[[noreturn]] void ThrowRange(const boost::json::value& got) {
  ThrowIntegerRange(got, std::to_string(std::numeric_limits<I>::min()), std::to_string(std::numeric_limits<I>::max()));
}

// ---- type categories ----
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsOptional<Omittable<T>> : std::true_type {};
template <class T> struct IsOmittable : std::false_type {};
template <class T> struct IsOmittable<Omittable<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsStdMap : std::false_type {};
template <class K, class V, class C, class A> struct IsStdMap<std::map<K, V, C, A>> : std::true_type {};
template <class T> struct IsOrderedMap : std::false_type {};
template <class K, class V> struct IsOrderedMap<OrderedMap<K, V>> : std::true_type {};

template <class T>
concept HasConverter = requires(const boost::json::value& j, T& t, ReadContext& r, const T& c,
                                boost::json::value& o, WriteContext& w) {
  JsonConverter<T>::Read(j, t, r);
  JsonConverter<T>::Write(c, o, w);
};

template <class C>
constexpr bool ReadsNull() {
  if constexpr (requires { C::readsNull; }) {
    return C::readsNull;
  } else {
    return false;
  }
}

template <class T>
concept Record = std::is_class_v<T> && boost::describe::has_describe_members<T>::value;

template <class T>
concept Integer = std::is_integral_v<T> && !std::is_same_v<T, bool>;

template <class T>
concept Raw = std::is_same_v<T, boost::json::value> || std::is_same_v<T, boost::json::object> ||
              std::is_same_v<T, boost::json::array>;

template <class T>
inline constexpr bool kAlwaysFalse = false;

inline constexpr unsigned kMemberMods = boost::describe::mod_any_access | boost::describe::mod_inherited;
template <class T>
using MembersOf = boost::describe::describe_members<T, kMemberMods>;

template <class P> struct MemberOwner;
template <class M, class C> struct MemberOwner<M C::*> { using type = C; };
template <class D>
using OwnerOf = typename MemberOwner<std::remove_cv_t<decltype(D::pointer)>>::type;
template <class T, class D>
using MemberType = std::remove_reference_t<decltype(std::declval<T&>().*D::pointer)>;

// The JSON name of member D of T: T's rename table, then the table of the class declaring it.
template <class T, class D>
constexpr std::string_view JsonNameOf() {
  constexpr std::string_view cpp = D::name;
  if constexpr (HasRename<T>(cpp)) {
    return RenamedIn<T>(cpp);
  } else {
    return RenamedIn<OwnerOf<D>>(cpp);
  }
}

template <class Tuple, int I>
struct ConverterAt {
  using type = typename std::tuple_element_t<static_cast<std::size_t>(I), Tuple>::converter;
};
template <class Tuple>
struct ConverterAt<Tuple, -1> {
  using type = void;
};

// The converter attached to member D of T, or void.
template <class T, class D>
struct MemberConverter {
  static constexpr int own = ConverterIndexIn<T>(D::name);
  static constexpr int inherited = ConverterIndexIn<OwnerOf<D>>(D::name);
  using type = std::conditional_t<
      (own >= 0), typename ConverterAt<decltype(ConvertersOf<T>()), own>::type,
      typename ConverterAt<decltype(ConvertersOf<OwnerOf<D>>()), (own >= 0 ? -1 : inherited)>::type>;
};

template <class T, template <class...> class L, class... D>
constexpr std::array<std::string_view, sizeof...(D)> CppNames(L<D...>) {
  return std::array<std::string_view, sizeof...(D)>{std::string_view(D::name)...};
}
template <class T, template <class...> class L, class... D>
constexpr std::array<std::string_view, sizeof...(D)> JsonNames(L<D...>) {
  return std::array<std::string_view, sizeof...(D)>{JsonNameOf<T, D>()...};
}

template <class T>
constexpr bool RenamesValid() {
  constexpr auto cpp = CppNames<T>(MembersOf<T>{});
  for (const Rename& r : RenamesOf<T>()) {
    if (std::find(cpp.begin(), cpp.end(), r.from) == cpp.end()) return false;
  }
  return true;
}

template <class T>
constexpr bool ConvertersValid() {
  constexpr auto cpp = CppNames<T>(MembersOf<T>{});
  bool ok = true;
  std::apply(
      [&](const auto&... entry) {
        ((ok = ok && std::find(cpp.begin(), cpp.end(), entry.member) != cpp.end()), ...);
      },
      ConvertersOf<T>());
  return ok;
}

template <class T>
constexpr bool JsonNamesUnique() {
  constexpr auto names = JsonNames<T>(MembersOf<T>{});
  for (std::size_t i = 0; i < names.size(); ++i) {
    for (std::size_t j = i + 1; j < names.size(); ++j) {
      if (names[i] == names[j]) return false;
    }
  }
  return true;
}

template <class T>
const T& DefaultOf() {
  static const T instance{};
  return instance;
}

inline std::string_view ViewOf(const boost::json::string& s) noexcept { return {s.data(), s.size()}; }

// A key compare whose length is a constant, so that the compiler compares in place.
template <std::size_t N>
inline bool KeyIs(boost::json::string_view key, const char* expected) noexcept {
  return key.size() == N && std::memcmp(key.data(), expected, N) == 0;
}

// ---- scalars ----

inline void ReadBool(const boost::json::value& json, bool& out) {
  if (const bool* b = json.if_bool()) {
    out = *b;
    return;
  }
  ThrowExpected("boolean");
}

template <class I>
void ReadInteger(const boost::json::value& json, I& out) {
  switch (json.kind()) {
    case boost::json::kind::int64: {
      const std::int64_t v = json.get_int64();
      if (std::in_range<I>(v)) {
        out = static_cast<I>(v);
        return;
      }
      ThrowRange<I>(json);
    }
    case boost::json::kind::uint64: {
      const std::uint64_t v = json.get_uint64();
      if (std::in_range<I>(v)) {
        out = static_cast<I>(v);
        return;
      }
      ThrowRange<I>(json);
    }
    case boost::json::kind::double_: {
      const double d = json.get_double();
      if (!std::isfinite(d) || std::trunc(d) != d) ThrowNotWhole(d);
      // The bounds are powers of two (or zero), exact as doubles; d is whole.
      constexpr double low = static_cast<double>(std::numeric_limits<I>::min());
      constexpr double high = std::is_signed_v<I> ? -low : 2.0 * static_cast<double>(std::numeric_limits<I>::max() / 2 + 1);
      if (d >= low && d < high) {
        out = static_cast<I>(d);
        return;
      }
      ThrowRange<I>(json);
    }
    default:
      ThrowExpected("integer");
  }
}

template <class F>
void ReadFloat(const boost::json::value& json, F& out) {
  double d = 0;
  switch (json.kind()) {
    case boost::json::kind::double_: d = json.get_double(); break;
    case boost::json::kind::int64: d = static_cast<double>(json.get_int64()); break;
    case boost::json::kind::uint64: d = static_cast<double>(json.get_uint64()); break;
    default: ThrowExpected("number");
  }
  if constexpr (std::is_same_v<F, float>) {
    // Below this bound a double rounds to a finite float.
    if (!(std::fabs(d) < 0x1.ffffffp+127)) ThrowFloatRange("float", d);
  } else {
    if (!std::isfinite(d)) ThrowFloatRange("double", d);
  }
  out = static_cast<F>(d);
}

inline void ReadString(const boost::json::value& json, std::string& out) {
  if (const boost::json::string* s = json.if_string()) {
    out.assign(s->data(), s->size());
    return;
  }
  ThrowExpected("string");
}

template <class F>
void WriteFloat(F in, boost::json::value& out) {
  if (!std::isfinite(in)) {
    out = nullptr;
  } else if constexpr (std::is_same_v<F, float>) {
    out = FloatToDouble(in);
  } else {
    out = static_cast<double>(in);
  }
}

// ---- enums ----

// The usual enum rules: a member name (exact, then ignoring case), an integer as text, or a JSON
// number (whole doubles too) inside the underlying type's range.
template <class E>
void ReadEnum(const boost::json::value& json, E& out) {
  using Table = EnumTable<E>;
  switch (json.kind()) {
    case boost::json::kind::string: {
      const std::string_view text = ViewOf(json.get_string());
      if (auto v = TryParseEnum<E>(text)) {
        out = *v;
        return;
      }
      ThrowEnumValue(TypeName<E>(), json);
    }
    case boost::json::kind::int64:
      if (auto v = Table::FromNumber(json.get_int64())) {
        out = *v;
        return;
      }
      break;
    case boost::json::kind::uint64:
      if (auto v = Table::FromNumber(json.get_uint64())) {
        out = *v;
        return;
      }
      break;
    case boost::json::kind::double_: {
      const double d = json.get_double();
      if (!std::isfinite(d) || std::trunc(d) != d) ThrowEnumValue(TypeName<E>(), json);
      std::optional<E> v;
      if (d >= 0 && d < 0x1p64) {
        v = Table::FromNumber(static_cast<std::uint64_t>(d));
      } else if (d < 0 && d >= -0x1p63) {
        v = Table::FromNumber(static_cast<std::int64_t>(d));
      }
      if (v) {
        out = *v;
        return;
      }
      break;
    }
    default:
      ThrowEnum(TypeName<E>(), nullptr);
  }
  ThrowEnum(TypeName<E>(), &json);
}

template <class E>
void WriteEnumNumber(E in, boost::json::value& out) {
  using U = std::underlying_type_t<E>;
  if constexpr (std::is_signed_v<U>) {
    out = static_cast<std::int64_t>(static_cast<U>(in));
  } else {
    out = static_cast<std::uint64_t>(static_cast<U>(in));
  }
}

template <class E>
void WriteEnumName(E in, boost::json::value& out) {
  const std::string_view name = ::lv::EnumName(in);
  if (name.empty()) {
    WriteEnumNumber(in, out);
  } else {
    out = boost::json::string_view(name.data(), name.size());
  }
}

template <class E>
void WriteEnum(E in, boost::json::value& out, const WriteContext& ctx) {
  if (EnumStyleOf<E>() == EnumStyle::Name || ctx.Options().enumNames) {
    WriteEnumName(in, out);
  } else {
    WriteEnumNumber(in, out);
  }
}

// ---- map keys ----

template <class K>
K ReadKey(std::string_view text) {
  if constexpr (std::is_same_v<K, std::string>) {
    return K(text);
  } else if constexpr (DescribedEnum<K>) {
    if (auto v = TryParseEnum<K>(text)) return *v;
    ThrowEnumName(TypeName<K>(), text);
  } else if constexpr (Integer<K>) {
    K k{};
    if (ParseIntegerText(text, k)) return k;
    ThrowKey("integer", text);
  } else {
    static_assert(kAlwaysFalse<K>, "map keys are strings, integers or described enums");
  }
}

template <class K>
void WriteKey(const K& key, std::string& buf) {
  if constexpr (std::is_same_v<K, std::string>) {
    buf = key;
  } else if constexpr (DescribedEnum<K>) {
    buf = ::lv::EnumToString(key);
  } else if constexpr (Integer<K>) {
    char tmp[24];
    const auto r = std::to_chars(tmp, tmp + sizeof tmp, key);
    buf.assign(tmp, r.ptr);
  } else {
    static_assert(kAlwaysFalse<K>, "map keys are strings, integers or described enums");
  }
}

// ---- containers ----

template <class T, class ReadOne>
void ReadArray(const boost::json::value& json, std::vector<T>& out, ReadOne&& readOne) {
  const boost::json::array* a = json.if_array();
  if (!a) ThrowExpected("array");
  out.clear();
  out.resize(a->size());
  std::size_t i = 0;
  try {
    for (; i < a->size(); ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        readOne((*a)[i], b);
        out[i] = b;
      } else {
        readOne((*a)[i], out[i]);
      }
    }
  } catch (JsonError& e) {
    e.PrependIndex(i);
    throw;
  }
}

template <class M>
void ReadMap(const boost::json::value& json, M& out, ReadContext& ctx) {
  using K = typename M::key_type;
  using V = typename M::mapped_type;
  const boost::json::object* o = json.if_object();
  if (!o) ThrowExpected("object");
  out = M{};
  if constexpr (IsOrderedMap<M>::value) out.Reserve(o->size());
  std::string_view key;
  if constexpr (IsOrderedMap<M>::value && std::is_same_v<K, std::string>) {
    // The keys of a JSON object are distinct: appended as they come and indexed once at the end.
    typename M::BulkAppend bulk(out);
    try {
      for (const auto& kv : *o) {
        key = std::string_view(kv.key().data(), kv.key().size());
        ReadValue(kv.value(), bulk.AppendNew(K(key)), ctx);
      }
    } catch (JsonError& e) {
      e.PrependKey(key);
      throw;
    }
    return;
  }
  try {
    for (const auto& kv : *o) {
      key = std::string_view(kv.key().data(), kv.key().size());
      K k = ReadKey<K>(key);
      V* slot = nullptr;
      if constexpr (IsOrderedMap<M>::value) {
        slot = &out.Set(std::move(k), V{});
      } else {
        auto [it, added] = out.insert_or_assign(std::move(k), V{});
        slot = &it->second;
      }
      ReadValue(kv.value(), *slot, ctx);
    }
  } catch (JsonError& e) {
    e.PrependKey(key);
    throw;
  }
}

template <class T>
void WriteWithDefaults(const T& in, boost::json::value& out, WriteContext& ctx, const T* defaults);

template <class M>
void WriteMap(const M& in, boost::json::value& out, WriteContext& ctx) {
  boost::json::object& o = out.emplace_object();
  o.reserve(in.size());
  std::string key;
  for (const auto& [k, v] : in) {
    WriteKey(k, key);
    auto slot = o.emplace(key, nullptr);
    WriteWithDefaults(v, slot.first->value(), ctx, static_cast<const typename M::mapped_type*>(nullptr));
  }
}

// ---- dispatch ----

template <class T>
void ReadBuiltin(const boost::json::value& json, T& out, ReadContext& ctx) {
  static_assert(!std::is_const_v<T>, "const members cannot be read");
  if constexpr (std::is_same_v<T, bool>) {
    ReadBool(json, out);
  } else if constexpr (std::is_same_v<T, char>) {
    static_assert(kAlwaysFalse<T>, "use std::int8_t or std::uint8_t for small numbers, std::string for text");
  } else if constexpr (Integer<T>) {
    ReadInteger(json, out);
  } else if constexpr (std::is_floating_point_v<T>) {
    ReadFloat(json, out);
  } else if constexpr (std::is_same_v<T, std::string>) {
    ReadString(json, out);
  } else if constexpr (std::is_enum_v<T>) {
    static_assert(DescribedEnum<T>,
                  "enum is not described: put LV_JSON_ENUM (or LV_JSON_NESTED_ENUM inside its class) in "
                  "the enum's own namespace, right under it");
    ReadEnum(json, out);
  } else if constexpr (IsOptional<T>::value) {
    if (!out) out.emplace();
    ReadValue(json, *out, ctx);
  } else if constexpr (IsVector<T>::value) {
    ReadArray(json, out, [&ctx](const boost::json::value& e, auto& slot) { ReadValue(e, slot, ctx); });
  } else if constexpr (IsStdMap<T>::value || IsOrderedMap<T>::value) {
    ReadMap(json, out, ctx);
  } else if constexpr (std::is_same_v<T, boost::json::value>) {
    out = boost::json::value(json, out.storage());
  } else if constexpr (std::is_same_v<T, boost::json::object>) {
    const boost::json::object* o = json.if_object();
    if (!o) ThrowExpected("object");
    out = boost::json::object(*o, out.storage());
  } else if constexpr (std::is_same_v<T, boost::json::array>) {
    const boost::json::array* a = json.if_array();
    if (!a) ThrowExpected("array");
    out = boost::json::array(*a, out.storage());
  } else if constexpr (Record<T>) {
    RecordConverter<T>::Read(json, out, ctx);
  } else {
    static_assert(kAlwaysFalse<T>,
                  "no JSON conversion for this type: describe it (LV_JSON_STRUCT, LV_JSON_CLASS, LV_JSON_ENUM) in "
                  "its own namespace, or specialize lv::json::JsonConverter");
  }
}

template <class T>
void WriteWithDefaults(const T& in, boost::json::value& out, WriteContext& ctx, const T* defaults) {
  if constexpr (HasConverter<T>) {
    JsonConverter<T>::Write(in, out, ctx);
  } else if constexpr (std::is_same_v<T, bool>) {
    out = in;
  } else if constexpr (Integer<T>) {
    if constexpr (std::is_signed_v<T> || sizeof(T) < sizeof(std::uint64_t)) {
      out = static_cast<std::int64_t>(in);
    } else {
      out = static_cast<std::uint64_t>(in);
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    WriteFloat(in, out);
  } else if constexpr (std::is_same_v<T, std::string>) {
    out = boost::json::string_view(in.data(), in.size());
  } else if constexpr (std::is_enum_v<T>) {
    WriteEnum(in, out, ctx);
  } else if constexpr (IsOptional<T>::value) {
    if (!in) {
      out = nullptr;
    } else {
      WriteWithDefaults(*in, out, ctx, defaults && *defaults ? &**defaults : nullptr);
    }
  } else if constexpr (IsVector<T>::value) {
    boost::json::array& a = out.emplace_array();
    a.reserve(in.size());
    for (const auto& e : in) {
      a.emplace_back(nullptr);
      if constexpr (std::is_same_v<typename T::value_type, bool>) {
        a.back() = static_cast<bool>(e);
      } else {
        WriteWithDefaults(e, a.back(), ctx, static_cast<const typename T::value_type*>(nullptr));
      }
    }
  } else if constexpr (IsStdMap<T>::value || IsOrderedMap<T>::value) {
    WriteMap(in, out, ctx);
  } else if constexpr (Raw<T>) {
    out = boost::json::value(in, out.storage());
  } else if constexpr (Record<T>) {
    if (!defaults && ctx.Options().omitDefaults) defaults = &DefaultOf<T>();
    RecordConverter<T>::Write(in, out, ctx, defaults);
  } else {
    static_assert(kAlwaysFalse<T>,
                  "no JSON conversion for this type: describe it (LV_JSON_STRUCT, LV_JSON_CLASS, LV_JSON_ENUM) in "
                  "its own namespace, or specialize lv::json::JsonConverter");
  }
}

// Equality as the JSON sees it (described members only), for leaving out default members.
template <class T>
bool DeepEqual(const T& a, const T& b) {
  if constexpr (HasConverter<T> && std::equality_comparable<T>) {
    return a == b;
  } else if constexpr (HasConverter<T>) {
    const WriteOptions plain;
    WriteContext ctx(plain);
    boost::json::value ja;
    boost::json::value jb;
    JsonConverter<T>::Write(a, ja, ctx);
    JsonConverter<T>::Write(b, jb, ctx);
    return ja == jb;
  } else if constexpr (IsOptional<T>::value) {
    return a.has_value() == b.has_value() && (!a || DeepEqual(*a, *b));
  } else if constexpr (IsVector<T>::value) {
    if constexpr (std::is_same_v<typename T::value_type, bool>) {
      return a == b;
    } else {
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (!DeepEqual(a[i], b[i])) return false;
      }
      return true;
    }
  } else if constexpr (IsStdMap<T>::value || IsOrderedMap<T>::value) {
    if (a.size() != b.size()) return false;
    auto ib = b.begin();
    for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib) {
      if (!(ia->first == ib->first) || !DeepEqual(ia->second, ib->second)) return false;
    }
    return true;
  } else if constexpr (Record<T>) {
    return RecordConverter<T>::Equal(a, b);
  } else {
    return a == b;
  }
}

// ---- member converters: applied to the member's type, or through an optional or vector of it ----

template <class C, class M>
void ReadWith(const boost::json::value& json, M& out, ReadContext& ctx) {
  using V = typename C::value_type;
  if constexpr (std::is_same_v<M, V>) {
    if (json.is_null() && !ReadsNull<C>()) return;
    C::Read(json, out, ctx);
  } else if constexpr (IsOptional<M>::value) {
    if (json.is_null()) return;
    if (!out) out.emplace();
    ReadWith<C>(json, *out, ctx);
  } else if constexpr (IsVector<M>::value) {
    if (json.is_null()) return;
    ReadArray(json, out, [&ctx](const boost::json::value& e, auto& slot) { ReadWith<C>(e, slot, ctx); });
  } else {
    static_assert(kAlwaysFalse<M>, "the member converter does not fit the member's type");
  }
}

template <class C, class M>
void WriteWith(const M& in, boost::json::value& out, WriteContext& ctx) {
  using V = typename C::value_type;
  if constexpr (std::is_same_v<M, V>) {
    C::Write(in, out, ctx);
  } else if constexpr (IsOptional<M>::value) {
    if (!in) {
      out = nullptr;
    } else {
      WriteWith<C>(*in, out, ctx);
    }
  } else if constexpr (IsVector<M>::value) {
    boost::json::array& a = out.emplace_array();
    a.reserve(in.size());
    for (const auto& e : in) {
      a.emplace_back(nullptr);
      WriteWith<C>(static_cast<const typename M::value_type&>(e), a.back(), ctx);
    }
  } else {
    static_assert(kAlwaysFalse<M>, "the member converter does not fit the member's type");
  }
}

}  // namespace detail

template <class T>
void ReadValue(const boost::json::value& json, T& out, ReadContext& ctx) {
  if constexpr (detail::HasConverter<T>) {
    if (json.is_null() && !detail::ReadsNull<JsonConverter<T>>()) return;
    JsonConverter<T>::Read(json, out, ctx);
  } else {
    if (json.is_null()) return;
    detail::ReadBuiltin(json, out, ctx);
  }
}

template <class T>
void WriteValue(const T& in, boost::json::value& out, WriteContext& ctx) {
  detail::WriteWithDefaults(in, out, ctx, static_cast<const T*>(nullptr));
}

// ---- the record converter ----

template <class T>
void RecordConverter<T>::Read(const boost::json::value& json, T& out, ReadContext& ctx) {
  using Members = detail::MembersOf<T>;
  static_assert(detail::RenamesValid<T>(), "the rename table of this record names a member it does not describe");
  static_assert(detail::ConvertersValid<T>(), "the converter table of this record names a member it does not describe");
  static_assert(detail::JsonNamesUnique<T>(), "two members of this record have the same JSON name");
  // Objects up to this size are searched by comparing keys rather than through their hash.
  constexpr std::size_t kScanUpTo = 12;
  const boost::json::object* obj = json.if_object();
  if (!obj) detail::ThrowExpected("object");
  const std::size_t size = obj->size();
  const boost::json::key_value_pair* const first = obj->begin();
  std::size_t next = 0;
  std::string_view current;
  try {
    boost::mp11::mp_for_each<Members>([&](auto member) {
      using D = decltype(member);
      constexpr std::string_view key = detail::JsonNameOf<T, D>();
      const boost::json::value* found = nullptr;
      // Records are mostly written in member order: try the next position before a lookup.
      if (next < size && detail::KeyIs<key.size()>(first[next].key(), key.data())) {
        found = &first[next].value();
        ++next;
      } else if (size <= kScanUpTo) {
        // A small object: comparing its keys costs less than hashing the name.
        for (std::size_t i = 0; i < size; ++i) {
          if (detail::KeyIs<key.size()>(first[i].key(), key.data())) {
            found = &first[i].value();
            next = i + 1;
            break;
          }
        }
      } else if (const auto it = obj->find(boost::json::string_view(key.data(), key.size())); it != obj->end()) {
        found = &it->value();
        next = static_cast<std::size_t>(it - first) + 1;
      }
      if (!found) return;
      current = key;
      using Converter = typename detail::MemberConverter<T, D>::type;
      if constexpr (std::is_void_v<Converter>) {
        ReadValue(*found, out.*D::pointer, ctx);
      } else {
        detail::ReadWith<Converter>(*found, out.*D::pointer, ctx);
      }
    });
  } catch (JsonError& e) {
    e.PrependMember(current);
    throw;
  }
}

template <class T>
void RecordConverter<T>::Write(const T& in, boost::json::value& out, WriteContext& ctx, const T* defaults) {
  using Members = detail::MembersOf<T>;
  static_assert(detail::RenamesValid<T>(), "the rename table of this record names a member it does not describe");
  static_assert(detail::ConvertersValid<T>(), "the converter table of this record names a member it does not describe");
  static_assert(detail::JsonNamesUnique<T>(), "two members of this record have the same JSON name");
  boost::json::object& obj = out.emplace_object();
  obj.reserve(boost::mp11::mp_size<Members>::value);
  boost::mp11::mp_for_each<Members>([&](auto member) {
    using D = decltype(member);
    using M = detail::MemberType<const T, D>;
    using Converter = typename detail::MemberConverter<T, D>::type;
    constexpr std::string_view key = detail::JsonNameOf<T, D>();
    const auto& value = in.*D::pointer;
    const std::remove_const_t<M>* memberDefault = defaults ? &(defaults->*D::pointer) : nullptr;
    if constexpr (detail::IsOmittable<std::remove_const_t<M>>::value) {
      if (!value) return;
    }
    if (memberDefault && detail::DeepEqual(value, *memberDefault)) return;
    auto slot = obj.emplace(boost::json::string_view(key.data(), key.size()), nullptr);
    if constexpr (std::is_void_v<Converter>) {
      detail::WriteWithDefaults(value, slot.first->value(), ctx, memberDefault);
    } else {
      detail::WriteWith<Converter>(value, slot.first->value(), ctx);
    }
  });
}

template <class T>
bool RecordConverter<T>::Equal(const T& a, const T& b) {
  bool equal = true;
  boost::mp11::mp_for_each<detail::MembersOf<T>>([&](auto member) {
    using D = decltype(member);
    equal = equal && detail::DeepEqual(a.*D::pointer, b.*D::pointer);
  });
  return equal;
}

// ---- enum converters ----

// Reads only texts: "" is the member with value 0, a member name (letter case ignored) or an integer
// text gives that member; any other token, null included, fails with "Unable to convert {token} to
// {type}". Writes the member name (the number as text for a value without a name).
template <class E>
struct GenericEnumConverter {
  using value_type = E;
  static constexpr bool readsNull = true;

  static void Read(const boost::json::value& json, E& out, ReadContext&) {
    if (const boost::json::string* s = json.if_string()) {
      const std::string_view text = detail::ViewOf(*s);
      if (text.empty()) {
        out = static_cast<E>(0);
        return;
      }
      if (auto v = TryParseEnum<E>(text)) {
        out = *v;
        return;
      }
    }
    detail::ThrowUnableToConvert(json, TypeName<E>());
  }

  static void Write(const E& in, boost::json::value& out, WriteContext&) {
    const std::string s = ::lv::EnumToString(in);
    out = boost::json::string_view(s.data(), s.size());
  }
};

// The by-name converter: reads with the usual enum rules, writes the member name (a number for a
// value without a name).
template <class E>
struct EnumNameConverter {
  using value_type = E;

  static void Read(const boost::json::value& json, E& out, ReadContext&) { detail::ReadEnum(json, out); }
  static void Write(const E& in, boost::json::value& out, WriteContext&) { detail::WriteEnumName(in, out); }
};

// The by-name converter that reads an empty text, or null, as the member with value 0.
template <class E>
struct EmptyStringEnumConverter {
  using value_type = E;
  static constexpr bool readsNull = true;

  static void Read(const boost::json::value& json, E& out, ReadContext&) {
    if (json.is_null() || (json.is_string() && json.get_string().empty())) {
      out = static_cast<E>(0);
      return;
    }
    detail::ReadEnum(json, out);
  }
  static void Write(const E& in, boost::json::value& out, WriteContext&) { detail::WriteEnumName(in, out); }
};

// ---- entry points ----

// Reads `json` into an existing value: members present in the JSON replace the ones of `out`
// (containers are replaced, nested records are filled in place), the others keep their values.
template <class T>
void ReadInto(const boost::json::value& json, T& out, const ReadOptions& options = DefaultSettings::Instance().read) {
  ReadContext ctx(options);
  ReadValue(json, out, ctx);
}

// Reads `json` into a default-constructed T.
template <class T>
T Read(const boost::json::value& json, const ReadOptions& options = DefaultSettings::Instance().read) {
  T out{};
  ReadInto(json, out, options);
  return out;
}

// Parses `text` (through a monotonic resource released at the end of the call) into `out`.
template <class T>
void ParseInto(std::string_view text, T& out, const ReadOptions& options = DefaultSettings::Instance().read) {
  const Document document(text);
  ReadInto(document.Root(), out, options);
}

// Parses `text` into a default-constructed T.
template <class T>
T Parse(std::string_view text, const ReadOptions& options = DefaultSettings::Instance().read) {
  T out{};
  ParseInto(text, out, options);
  return out;
}

// Writes `in` into `out`, which keeps its memory resource.
template <class T>
void WriteInto(const T& in, boost::json::value& out, const WriteOptions& options = DefaultSettings::Instance().write) {
  WriteContext ctx(options);
  WriteValue(in, out, ctx);
}

template <class T>
boost::json::value Write(const T& in, const WriteOptions& options = DefaultSettings::Instance().write) {
  boost::json::value out;
  WriteInto(in, out, options);
  return out;
}

// Writes `in` as JSON text (compact, or indented when the options say so).
template <class T>
std::string WriteText(const T& in, const WriteOptions& options = DefaultSettings::Instance().write) {
  boost::json::monotonic_resource resource;
  const boost::json::storage_ptr storage(&resource);
  boost::json::value out(storage);
  WriteInto(in, out, options);
  return ToText(out, options.indented);
}

}  // namespace lv::json
