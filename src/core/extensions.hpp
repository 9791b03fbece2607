#pragma once
// Stateless helpers on lists, maps, arrays, texts and numbers that features use everywhere:
// ListExtension, ListUtils, ArrayExtension, StringExtension, LongExtension and FloatExtension.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/culture.hpp"
#include "base/errors.hpp"
#include "base/text.hpp"
#include "core/enum_utils.hpp"
#include "core/value_text.hpp"
#include "engine/debug.hpp"
#include "engine/math.hpp"
#include "engine/random.hpp"

namespace Lumaville {

// Where an argument "may be none" it can be a std::optional or a pointer (an empty optional or a
// null pointer is none); a plain container is never none.

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsPair : std::false_type {};
template <class A, class B>
struct IsPair<std::pair<A, B>> : std::true_type {};

// True when an argument that may be none is none.
template <class C>
bool IsNone(const C& c) {
  if constexpr (IsOptional<C>::value) {
    return !c.has_value();
  } else if constexpr (std::is_pointer_v<C>) {
    return c == nullptr;
  } else {
    return false;
  }
}

// The collection behind an argument that may be none (call only when it is not none).
template <class C>
const auto& Items(const C& c) {
  if constexpr (IsOptional<C>::value || std::is_pointer_v<C>) {
    return *c;
  } else {
    return c;
  }
}

template <class C>
using ItemsOf = std::remove_cvref_t<decltype(Items(std::declval<const C&>()))>;
template <class C>
using ElementOf = std::remove_cvref_t<decltype(*std::begin(std::declval<const ItemsOf<C>&>()))>;

template <class C>
bool IsEmptySequence(const C& c) {
  return std::begin(c) == std::end(c);
}

// A text: an element that is a text is itself; a text that may be none counts as empty.
template <class T>
std::string_view TextOf(const T& t) {
  if constexpr (IsOptional<T>::value) {
    return t ? std::string_view(*t) : std::string_view();
  } else if constexpr (std::is_pointer_v<T>) {
    return t != nullptr ? std::string_view(t) : std::string_view();
  } else {
    return std::string_view(t);
  }
}
template <class T>
bool IsNoneText(const T& t) {
  if constexpr (IsOptional<T>::value) {
    return !t.has_value();
  } else if constexpr (std::is_pointer_v<T>) {
    return t == nullptr;
  } else {
    return false;
  }
}

template <class T>
concept Hashable = requires(const T& t) {
  { std::hash<T>{}(t) } -> std::convertible_to<std::size_t>;
};

// The distinct elements seen so far (hashed when the type can be, else by a linear search).
template <class T>
class SeenSet {
 public:
  // True when `value` was not seen before (and records it).
  bool Add(const T& value) {
    if constexpr (Hashable<T>) {
      return seen_.insert(value).second;
    } else {
      if (std::find(seen_.begin(), seen_.end(), value) != seen_.end()) return false;
      seen_.push_back(value);
      return true;
    }
  }

 private:
  std::conditional_t<Hashable<T>, std::unordered_set<T>, std::vector<T>> seen_;
};

// An element's text as the runtime writes it in lists and log lines: a text as it is, "True" or
// "False", a number in the current culture's general format, an enumeration member's name, a
// pair as "(first, second)", a value with ToString() its result.
template <class T>
std::string ElementText(const T& value) {
  if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(value));
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, char>) {
    return lv::FormatNumber(value, "", lv::CultureInfo::Current());
  } else if constexpr (IsPair<T>::value) {
    std::string text = "(";
    text.append(ElementText(value.first)).append(", ").append(ElementText(value.second)).append(")");
    return text;
  } else if constexpr (IsOptional<T>::value) {
    return value ? ElementText(*value) : std::string();
  } else {
    return ValueText(value);
  }
}

}  // namespace detail

class ListExtension {
 public:
  // `dict` maps keys to lists: appends value to the list of key, adding the key with a new list.
  template <class Map, class K, class V>
  static void AddNewOrAddToListValue(Map& dict, const K& key, V&& value) {
    auto it = dict.find(key);
    if (it == dict.end()) {
      typename Map::mapped_type list;
      list.push_back(std::forward<V>(value));
      dict.emplace(key, std::move(list));
    } else {
      it->second.push_back(std::forward<V>(value));
    }
  }

  // `dict` maps keys to 32-bit counts: an absent key is added with value (also 0); a present key
  // gets value added and is removed when the sum is 0. A sum beyond 32 bits throws lv::OverflowError
  // and leaves the map unchanged.
  template <class Map, class K>
  static void AddNewOrAddValue(Map& dict, const K& key, std::int32_t value) {
    auto it = dict.find(key);
    if (it == dict.end()) {
      dict.emplace(key, value);
      return;
    }
    const std::int64_t sum = static_cast<std::int64_t>(it->second) + value;
    if (sum < std::numeric_limits<std::int32_t>::min() || sum > std::numeric_limits<std::int32_t>::max())
      throw lv::OverflowError("AddNewOrAddValue: the count goes beyond a 32-bit integer");
    if (sum == 0) {
      dict.erase(it);
    } else {
      it->second = static_cast<std::int32_t>(sum);
    }
  }

  // dict[key] = value, adding the key when absent.
  template <class Map, class K, class V>
  static void AddOrReplace(Map& dict, K&& key, V&& value) {
    dict.insert_or_assign(std::forward<K>(key), std::forward<V>(value));
  }

  // True when an inner collection of `values` (the lists of a map, or the elements of a list of
  // lists) holds searchingValue.
  template <class Values, class T>
  static bool ContainInValues(const Values& values, const T& searchingValue) {
    for (const auto& entry : values) {
      const auto& inner = [&]() -> const auto& {
        if constexpr (requires { entry.second; }) {
          return entry.second;
        } else {
          return entry;
        }
      }();
      if (std::find(std::begin(inner), std::end(inner), searchingValue) != std::end(inner)) return true;
    }
    return false;
  }

  // Writes one debug line: every element's text followed by `joint` (also after the last).
  template <class List>
  static void DebugLog(const List& list, std::string_view joint) {
    std::string line;
    for (const auto& element : list) {
      line += detail::ElementText(element);
      line += joint;
    }
    lv::engine::Debug::Log(line);
  }

  // A uniformly chosen element (the engine's random generator), or the default value when empty.
  template <class List>
  static typename List::value_type GetRandomItem(const List& list) {
    if (list.empty()) return typename List::value_type{};
    const std::int32_t index = lv::engine::Random::Range(0, ClampedCount(list.size()));
    return list[static_cast<std::size_t>(index)];
  }

  // Position of the first element equal to value (under comparer), or -1.
  template <class Seq, class T, class Comparer>
  static std::int32_t IndexOf(const Seq& obj, const T& value, Comparer comparer) {
    std::int32_t index = 0;
    for (const auto& element : obj) {
      if (comparer(element, value)) return index;
      ++index;
    }
    return -1;
  }
  template <class Seq, class T>
  static std::int32_t IndexOf(const Seq& obj, const T& value) {
    return IndexOf(obj, value, std::equal_to<>());
  }

  // True when list2 holds an element that list1 does not.
  template <class L1, class L2>
  static bool IsContainsNewItems(const L1& list1, const L2& list2) {
    for (const auto& element : list2) {
      if (std::find(std::begin(list1), std::end(list1), element) == std::end(list1)) return true;
    }
    return false;
  }

  // True when the sequence or map is none or has no element.
  template <class C>
  static bool IsNullOrEmpty(const C& sequence) {
    return detail::IsNone(sequence) || detail::IsEmptySequence(detail::Items(sequence));
  }

  // The distinct elements of both lists, in no defined order.
  template <class T>
  static std::unordered_set<T> MergeWithoutDuplicate(const std::vector<T>& list1, const std::vector<T>& list2) {
    std::unordered_set<T> merged(list1.begin(), list1.end());
    merged.insert(list2.begin(), list2.end());
    return merged;
  }

  // Shuffles the list in place and returns it. A seed other than -1 first re-seeds the engine's
  // random generator (for every draw that follows anywhere). Only the first floor(n / 2)
  // positions are drawn: for each i below that, j is drawn from [i, n) and the elements at i and j
  // change places. Seeded orders must agree between clients: keep this draw as it is.
  template <class List>
  static List& Shuffle(List& list, std::int32_t seed) {
    if (seed != -1) lv::engine::Random::InitState(seed);
    const std::int32_t n = ClampedCount(list.size());
    if (n <= 1) return list;
    for (std::int32_t i = 0; i < n / 2; ++i) {
      const std::int32_t j = lv::engine::Random::Range(i, n);
      if (j != i) std::iter_swap(std::begin(list) + i, std::begin(list) + j);
    }
    return list;
  }

  // The distinct elements of all collections in the order first met; a none collection counts as
  // empty. Computed at the call (the list is complete when it is returned).
  template <class First, class... Rest>
  static std::vector<detail::ElementOf<First>> UnionAll(const First& first, const Rest&... rest) {
    using T = detail::ElementOf<First>;
    std::vector<T> out;
    detail::SeenSet<T> seen;
    const auto add = [&](const auto& collection) {
      if (detail::IsNone(collection)) return;
      for (const auto& element : detail::Items(collection)) {
        if (seen.Add(element)) out.push_back(element);
      }
    };
    add(first);
    (add(rest), ...);
    return out;
  }

 private:
  template <class Size>
  static std::int32_t ClampedCount(Size size) {
    return static_cast<std::int32_t>(std::min<std::size_t>(size, std::numeric_limits<std::int32_t>::max()));
  }
};

class ListUtils {
 public:
  // Removes a uniformly chosen element and returns it; an empty list throws lv::ArgumentOutOfRange.
  template <class List>
  static typename List::value_type GetRandomValueOut(List& list) {
    if (list.empty()) throw lv::ArgumentOutOfRange("GetRandomValueOut: the list is empty");
    const auto count = static_cast<std::int32_t>(
        std::min<std::size_t>(list.size(), std::numeric_limits<std::int32_t>::max()));
    const std::int32_t index = lv::engine::Random::Range(0, count);
    auto it = std::begin(list) + index;
    typename List::value_type value = std::move(*it);
    list.erase(it);
    return value;
  }
};

class ArrayExtension {
 public:
  // True when the array is none or has length 0.
  template <class C>
  static bool IsNullOrEmpty(const C& array) {
    return ListExtension::IsNullOrEmpty(array);
  }
};

class StringExtension {
 public:
  // "<color=#RRGGBB>" + msg + "</color>", the channels as 8-bit values (alpha not written).
  static std::string InColor(std::string_view msg, lv::engine::Color c);
  // "<color=#" + color + ">" + msg, with no closing tag; an empty colour gives the empty text.
  static std::string InColor(std::string_view msg, std::string_view color);
  template <class T>
    requires detail::IsOptional<T>::value
  static std::string InColor(std::string_view msg, const T& color) {
    return color ? InColor(msg, std::string_view(*color)) : std::string();
  }
  // "True" in green (00FF00) or "False" in red (FF0000).
  static std::string ToColorString(bool value);

  // The non-empty parts of item split by "(.*?)([=><]+)([0-9]+)", its groups kept.
  static std::vector<std::string> RegexSplit(std::string_view item);
  // The upper-cased character's code minus 65 ('A' and 'a' give 0).
  static std::int32_t AlphabetToNumber(char32_t alphabet);
  // The text without line feed, vertical tab, form feed, carriage return, U+0085, U+2028 and U+2029.
  static std::string CleanNewline(std::string_view str);

  // "true"/"false" in any case; a 32-bit integer; a 32-bit float. Malformed text throws
  // lv::FormatError (lv::OverflowError for an integer beyond 32 bits).
  static bool ParseBool(std::string_view value);
  static std::int32_t ParseInt(std::string_view value);
  static float ParseFloat(std::string_view value);
  // The member of T whose name equals value, ignoring case (blanks around it allowed); any other
  // text throws lv::ArgumentError.
  template <DescribedEnum T>
  static T ParseEnum(std::string_view value) {
    if (const std::optional<T> member = EnumFromName<T>(lv::Trim(value), true)) return *member;
    throw lv::ArgumentError("Requested value '" + std::string(value) + "' was not found.");
  }

  // True when value starts with one of words (ordinal); no words give false.
  static bool StartWithAny(std::string_view value, std::initializer_list<std::string_view> words);
  template <class Words>
  static bool StartWithAny(std::string_view value, const Words& words) {
    if (detail::IsNone(words)) return false;
    for (const auto& word : detail::Items(words)) {
      if (lv::StartsWith(value, detail::TextOf(word))) return true;
    }
    return false;
  }

  // True when array holds a text equal to comparer.
  template <class Array>
  static bool ContainMatchesString(const Array& array, std::string_view comparer) {
    return Contain(array, comparer);
  }

  // True when text contains a text of arrayComparer (ordinal); none gives false.
  template <class Array>
  static bool ContainAny(std::string_view text, const Array& arrayComparer) {
    if (detail::IsNone(arrayComparer)) return false;
    for (const auto& part : detail::Items(arrayComparer)) {
      if (text.find(detail::TextOf(part)) != std::string_view::npos) return true;
    }
    return false;
  }

  // True when some text of keys is held by findKeys; findKeys none gives false.
  template <class Keys, class FindKeys>
    requires(!std::is_convertible_v<const Keys&, std::string_view>)
  static bool ContainAny(const Keys& keys, const FindKeys& findKeys) {
    if (detail::IsNone(findKeys) || detail::IsNone(keys)) return false;
    for (const auto& key : detail::Items(keys)) {
      if (Contain(findKeys, detail::TextOf(key))) return true;
    }
    return false;
  }

  // True when every text of findKeys equals some text of keys: findKeys none gives false, empty
  // gives true (also for an empty or none keys).
  template <class Keys, class FindKeys>
  static bool ContainAll(const Keys& keys, const FindKeys& findKeys) {
    if (detail::IsNone(findKeys)) return false;
    for (const auto& find : detail::Items(findKeys)) {
      if (!Contain(keys, detail::TextOf(find))) return false;
    }
    return true;
  }

  // True when keys holds a text equal to findKey; keys none gives false.
  template <class Keys>
  static bool Contain(const Keys& keys, std::string_view findKey) {
    if (detail::IsNone(keys)) return false;
    for (const auto& key : detail::Items(keys)) {
      if (!detail::IsNoneText(key) && detail::TextOf(key) == findKey) return true;
    }
    return false;
  }

  // True when the sequence is none or holds a none or empty text (an empty sequence gives false).
  template <class Array>
  static bool HasNullOrEmpty(const Array& array) {
    if (detail::IsNone(array)) return true;
    for (const auto& text : detail::Items(array)) {
      if (detail::IsNoneText(text) || detail::TextOf(text).empty()) return true;
    }
    return false;
  }

  // The elements' texts joined with "," (a pair written "(first, second)"); none or empty give "".
  template <class Seq>
  static std::string ToStringList(const Seq& value) {
    std::string out;
    if (detail::IsNone(value)) return out;
    bool first = true;
    for (const auto& element : detail::Items(value)) {
      if (!first) out += ',';
      first = false;
      out += detail::ElementText(element);
    }
    return out;
  }
};

// Amount texts in the current culture's number format.
class LongExtension {
 public:
  // Up to 10,000,000 the grouped whole number ("N0"); above it, through a 32-bit float x: from
  // 10^12 x / 10^12 in "N3" and "T", else x / 10^6 in "N3" and "M" (10000001 gives 10.000M).
  static std::string ToCurrencyFormat(std::int64_t num);
  // Three leading digits kept (the rest zeroed), then from 10^9 "B", from 10^6 "M", from 1000 "K"
  // (each when its flag is on) with "0.##", else the grouped whole number ("#,0"): 1234 gives 1.23K,
  // 1999999 gives 1.99M, -5000 gives -5,000.
  static std::string ToShortCurrencyFormat(std::int64_t num, bool isShortThousand = true, bool isShortMillion = true,
                                           bool isShortBillion = true);
  // "#,##0": 1234567 gives 1,234,567.
  static std::string ToThousandSeparators(std::int64_t num);
};

class FloatExtension {
 public:
  // min < value < max (both ends excluded).
  template <class T>
    requires std::is_arithmetic_v<T>
  static bool IsBetween(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
    return min < value && value < max;
  }
};

}  // namespace Lumaville
