#pragma once
// Records read straight from the text, without a document in between: the parser's events fill
// the records, vectors, text-keyed maps and optionals as they come, and every other value (a
// scalar, or anything with a converter of its own: a converted type, a member converter, a raw
// value, a map with other keys) is read by the record layer's own rules from a value or a small
// document of just that part. Whatever the direct read is not sure to read as the document would
// (a failure of any kind, a key given twice in an object, which a document keeps only once) makes
// it give up, and the text is read through a document: the result and the error are always those
// of Parse.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/json/convert.hpp"
#include "base/json/document.hpp"
#include "base/json/ordered_map.hpp"

namespace lv::json {
namespace detail {

struct DirectOps;

// Where a value goes: the object it fills and how.
struct DirectSlot {
  void* target = nullptr;
  const DirectOps* ops = nullptr;
};

// Space a map's reader keeps while it fills one map (an OrderedMap's bulk appender).
struct alignas(std::max_align_t) DirectMapState {
  unsigned char bytes[2 * sizeof(void*)];
};

// How one C++ type is filled by the direct read.
struct DirectOps {
  enum class Kind : unsigned char { Value, Record, Array, Map, Optional };
  Kind kind = Kind::Value;
  // The whole value from a JSON value (a scalar, or a document of the part): ReadValue's rules.
  void (*read)(void* target, const boost::json::value& json, ReadContext& ctx) = nullptr;
  // std::string only: a JSON string straight into it.
  void (*assignText)(void* target, std::string_view text) = nullptr;
  // Record: the member with this JSON name (its index into `index`), or false for a name it does
  // not describe; `previous` is the index of the member found before it in the object, or
  // kDirectFirst.
  bool (*member)(void* target, std::string_view key, std::size_t previous, std::size_t& index,
                 DirectSlot& slot) = nullptr;
  // Array and Map: emptied before the elements come. Map: starts the fill in `state`.
  void (*begin)(void* target, DirectMapState& state) = nullptr;
  // Array: a new element at the end. Map: a new entry for `key`.
  void* (*element)(void* target, DirectMapState& state, std::string_view key) = nullptr;
  // Map: ends the fill; false when a key came twice.
  bool (*end)(void* target, DirectMapState& state) = nullptr;
  // Optional: the value, made when there is none.
  void* (*engage)(void* target) = nullptr;
  // Array, Map and Optional: the ops of the element, mapped value or contained value.
  const DirectOps& (*inner)() = nullptr;
};

template <class T>
const DirectOps& DirectOpsOf();

template <class T>
void DirectReadValue(void* target, const boost::json::value& json, ReadContext& ctx) {
  ReadValue(json, *static_cast<T*>(target), ctx);
}

template <class C, class M>
void DirectReadWith(void* target, const boost::json::value& json, ReadContext& ctx) {
  ReadWith<C>(json, *static_cast<M*>(target), ctx);
}

template <class C, class M>
const DirectOps& DirectMemberWithOps() {
  static const DirectOps ops{DirectOps::Kind::Value, &DirectReadWith<C, M>};
  return ops;
}

// The ops of member D of T: its type's, or its converter's.
template <class T, class D>
const DirectOps& DirectMemberOps() {
  using Converter = typename MemberConverter<T, D>::type;
  if constexpr (std::is_void_v<Converter>) {
    return DirectOpsOf<MemberType<T, D>>();
  } else {
    return DirectMemberWithOps<Converter, MemberType<T, D>>();
  }
}

struct DirectMember {
  std::string_view name;
  void* (*address)(void* record);
  const DirectOps& (*ops)();
};

template <class T, template <class...> class L, class... D>
const DirectMember* DirectMembers(L<D...>) {
  static const DirectMember members[sizeof...(D) + 1] = {
      DirectMember{JsonNameOf<T, D>(), [](void* r) -> void* { return &(static_cast<T*>(r)->*D::pointer); },
                   &DirectMemberOps<T, D>}...,
      DirectMember{{}, nullptr, nullptr}};
  return members;
}

// Where a record's member lookup starts: the member that followed `previous` (or, for the first
// member of an object, kDirectFirst) last time. Objects of one type are mostly written with their
// members in one order, whatever the order of the record's description.
inline constexpr std::size_t kDirectFirst = static_cast<std::size_t>(-1);

template <class T>
bool DirectRecordMember(void* target, std::string_view key, std::size_t previous, std::size_t& index,
                        DirectSlot& slot) {
  constexpr std::size_t count = boost::mp11::mp_size<MembersOf<T>>::value;
  static_assert(count < 64, "a record read directly has fewer than 64 members");
  const DirectMember* members = DirectMembers<T>(MembersOf<T>{});
  // The member that came after each member (the last slot: after none) in the last object read,
  // shared by the threads that read this type.
  static std::atomic<std::uint8_t> follows[count + 1] = {};
  std::atomic<std::uint8_t>& guess = follows[previous < count ? previous : count];
  std::size_t i = guess.load(std::memory_order_relaxed);
  if (i >= count || members[i].name != key) {
    i = 0;
    while (i < count && members[i].name != key) ++i;
    if (i == count) return false;
    guess.store(static_cast<std::uint8_t>(i), std::memory_order_relaxed);
  }
  index = i;
  slot = DirectSlot{members[i].address(target), &members[i].ops()};
  return true;
}

template <class V>
void DirectVectorBegin(void* target, DirectMapState&) {
  static_cast<std::vector<V>*>(target)->clear();
}

template <class V>
void* DirectVectorElement(void* target, DirectMapState&, std::string_view) {
  return &static_cast<std::vector<V>*>(target)->emplace_back();
}

template <class O>
void* DirectEngage(void* target) {
  auto& optional = *static_cast<O*>(target);
  if (!optional) optional.emplace();
  return &*optional;
}

template <class V>
void DirectOrderedBegin(void* target, DirectMapState& state) {
  using Map = OrderedMap<std::string, V>;
  using Bulk = typename Map::BulkAppend;
  static_assert(sizeof(Bulk) <= sizeof(state.bytes) && alignof(Bulk) <= alignof(DirectMapState));
  auto& map = *static_cast<Map*>(target);
  map = Map{};
  new (state.bytes) Bulk(map);
}

template <class V>
void* DirectOrderedElement(void*, DirectMapState& state, std::string_view key) {
  using Bulk = typename OrderedMap<std::string, V>::BulkAppend;
  return &std::launder(reinterpret_cast<Bulk*>(state.bytes))->AppendNew(std::string(key));
}

template <class V>
bool DirectOrderedEnd(void* target, DirectMapState& state) {
  using Bulk = typename OrderedMap<std::string, V>::BulkAppend;
  std::launder(reinterpret_cast<Bulk*>(state.bytes))->~Bulk();
  // The index now holds every key: a key given twice finds its first entry.
  const auto& map = *static_cast<const OrderedMap<std::string, V>*>(target);
  for (const auto& [key, value] : map) {
    if (map.Find(key) != &value) return false;
  }
  return true;
}

template <class V>
void DirectStdMapBegin(void* target, DirectMapState& state) {
  *static_cast<std::map<std::string, V>*>(target) = std::map<std::string, V>{};
  state.bytes[0] = 0;
}

template <class V>
void* DirectStdMapElement(void* target, DirectMapState& state, std::string_view key) {
  auto& map = *static_cast<std::map<std::string, V>*>(target);
  const auto [it, added] = map.try_emplace(std::string(key));
  // A key given twice: the end of the fill says so.
  if (!added) state.bytes[0] = 1;
  return &it->second;
}

template <class V>
bool DirectStdMapEnd(void*, DirectMapState& state) {
  return state.bytes[0] == 0;
}

template <class T> struct IsDirectVector : std::false_type {};
template <class V, class A> struct IsDirectVector<std::vector<V, A>> : std::true_type {};
template <class A> struct IsDirectVector<std::vector<bool, A>> : std::false_type {};
template <class T> struct IsTextKeyedOrderedMap : std::false_type {};
template <class V> struct IsTextKeyedOrderedMap<OrderedMap<std::string, V>> : std::true_type {};
template <class T> struct IsTextKeyedStdMap : std::false_type {};
template <class V> struct IsTextKeyedStdMap<std::map<std::string, V>> : std::true_type {};

template <class T>
constexpr DirectOps MakeDirectOps() {
  DirectOps ops;
  ops.read = &DirectReadValue<T>;
  if constexpr (HasConverter<T>) {
    ops.kind = DirectOps::Kind::Value;
  } else if constexpr (std::is_same_v<T, std::string>) {
    ops.assignText = [](void* target, std::string_view text) { static_cast<std::string*>(target)->assign(text); };
  } else if constexpr (IsOptional<T>::value) {
    ops.kind = DirectOps::Kind::Optional;
    ops.engage = &DirectEngage<T>;
    ops.inner = &DirectOpsOf<typename T::value_type>;
  } else if constexpr (IsDirectVector<T>::value) {
    ops.kind = DirectOps::Kind::Array;
    ops.begin = &DirectVectorBegin<typename T::value_type>;
    ops.element = &DirectVectorElement<typename T::value_type>;
    ops.inner = &DirectOpsOf<typename T::value_type>;
  } else if constexpr (IsTextKeyedOrderedMap<T>::value) {
    ops.kind = DirectOps::Kind::Map;
    ops.begin = &DirectOrderedBegin<typename T::mapped_type>;
    ops.element = &DirectOrderedElement<typename T::mapped_type>;
    ops.end = &DirectOrderedEnd<typename T::mapped_type>;
    ops.inner = &DirectOpsOf<typename T::mapped_type>;
  } else if constexpr (IsTextKeyedStdMap<T>::value) {
    ops.kind = DirectOps::Kind::Map;
    ops.begin = &DirectStdMapBegin<typename T::mapped_type>;
    ops.element = &DirectStdMapElement<typename T::mapped_type>;
    ops.end = &DirectStdMapEnd<typename T::mapped_type>;
    ops.inner = &DirectOpsOf<typename T::mapped_type>;
  } else if constexpr (Record<T>) {
    ops.kind = DirectOps::Kind::Record;
    ops.member = &DirectRecordMember<T>;
  }
  return ops;
}

template <class T>
const DirectOps& DirectOpsOf() {
  static constexpr DirectOps ops = MakeDirectOps<T>();
  return ops;
}

// Fills `root` from the text; false when the text must be read through a document instead (what
// was filled is then to be thrown away). Never throws but for memory.
bool DirectRead(std::string_view text, DirectSlot root, const ReadOptions& options);

}  // namespace detail

// Parses `text` into a default-constructed T as Parse does, straight from the text where it can.
template <class T>
T ParseDirect(std::string_view text, const ReadOptions& options = DefaultSettings::Instance().read) {
  {
    T out{};
    if (detail::DirectRead(text, detail::DirectSlot{&out, &detail::DirectOpsOf<T>()}, options)) return out;
  }
  return Parse<T>(text, options);
}

}  // namespace lv::json
