#pragma once
// Conditions that gate quest, achievement and dialog steps: a measured value against a target by one
// of six operators, the parsers of "key, operator, number" texts and the condition-text records.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/callback.hpp"

namespace Lumaville {

// The six comparison operators: a small value type over its number (0 is "no operator").
class OperatorType {
 public:
  std::uint32_t type = 0;

  constexpr OperatorType() = default;
  constexpr explicit OperatorType(std::uint32_t value) : type(value) {}
  constexpr operator std::uint32_t() const { return type; }  // NOLINT: implicit by design

  static const OperatorType Equal;         // 1 "="
  static const OperatorType Greater;       // 2 ">"
  static const OperatorType Lesser;        // 3 "<"
  static const OperatorType GreaterEqual;  // 4 ">="
  static const OperatorType LesserEqual;   // 5 "<="
  static const OperatorType NotEqual;      // 6 "!="
  static constexpr std::uint32_t Total = 6;
  // The operator texts in the order of the numbers: texts[type - 1].
  static constexpr std::array<std::string_view, 6> texts = {"=", ">", "<", ">=", "<=", "!="};

  // The operator's text; empty for 0 and for numbers above Total.
  std::string ToString() const;
  // The operator with that number.
  static constexpr OperatorType At(std::uint32_t index) { return OperatorType(index); }
  // True with the operator whose text equals `operatorText` exactly; otherwise false with
  // operatorType set to Equal.
  static bool TryParse(std::string_view operatorText, OperatorType& operatorType);

  friend constexpr bool operator==(OperatorType a, OperatorType b) { return a.type == b.type; }
};

inline constexpr OperatorType OperatorType::Equal{1};
inline constexpr OperatorType OperatorType::Greater{2};
inline constexpr OperatorType OperatorType::Lesser{3};
inline constexpr OperatorType OperatorType::GreaterEqual{4};
inline constexpr OperatorType OperatorType::LesserEqual{5};
inline constexpr OperatorType OperatorType::NotEqual{6};

class OperatorExtension {
 public:
  // False (output 0) for an empty text. Otherwise true: output is the first operator whose text
  // occurs anywhere in `text`, tested in the order "!=", "<=", ">=", "<", ">", "=" (so the
  // two-character operators win over their parts), or 0 when none occurs.
  static bool TryGetOperator(std::string_view text, OperatorType& output);
  // "npc01>=3" gives key "npc01", GreaterEqual, 3 and true. key and value start empty and 0; the
  // text is split at every occurrence of the operator's text (empty parts dropped, a text without
  // operator stays whole); fewer than two parts give false; key is the first part; the result is
  // whether the second part is a 32-bit integer (then stored in value). Further parts are ignored.
  static bool TryConvertOperationCondition(std::string_view text, std::string& key, OperatorType& operatorType,
                                           std::int32_t& value);
};

// A condition's key or target as the quest data boxes it: nothing, a flag, a number of one of the
// runtime's kinds, or a text. Two values are equal only when they are of the same kind and equal
// (a boxed 64-bit 3 is not the 32-bit 3).
class ConditionValue {
 public:
  using Value = std::variant<std::monostate, bool, std::int32_t, std::int64_t, std::uint32_t, std::uint64_t, float,
                             double, std::string>;

  ConditionValue() = default;
  ConditionValue(bool v) : value_(v) {}  // NOLINT: implicit, like boxing
  template <class T>
    requires std::is_integral_v<T> && (!std::is_same_v<T, bool>) && (!std::is_same_v<T, char>)
  ConditionValue(T v) {  // NOLINT: implicit, like boxing
    if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
      value_ = static_cast<std::int32_t>(v);
    } else if constexpr (std::is_signed_v<T>) {
      value_ = static_cast<std::int64_t>(v);
    } else if constexpr (sizeof(T) <= 4) {
      value_ = static_cast<std::uint32_t>(v);
    } else {
      value_ = static_cast<std::uint64_t>(v);
    }
  }
  ConditionValue(float v) : value_(v) {}                       // NOLINT
  ConditionValue(double v) : value_(v) {}                      // NOLINT
  ConditionValue(const char* v) : value_(std::string(v)) {}    // NOLINT
  ConditionValue(std::string_view v) : value_(std::string(v)) {}  // NOLINT
  ConditionValue(std::string v) : value_(std::move(v)) {}      // NOLINT

  bool HasValue() const { return !std::holds_alternative<std::monostate>(value_); }
  // The 32-bit integer held, or nullptr for any other kind.
  const std::int32_t* AsInt32() const { return std::get_if<std::int32_t>(&value_); }
  const Value& Get() const { return value_; }
  // The value's text as the runtime writes it: empty for nothing, "True"/"False", numbers in the
  // current culture's general format, a text as it is.
  std::string ToString() const;

  friend bool operator==(const ConditionValue&, const ConditionValue&) = default;

 private:
  Value value_;
};

// The base of every evaluated condition. A subclass sets id, type, key and value, and implements
// Checking() by measuring its input and calling the base check Checking(inputValue) (written
// BaseCondition::Checking(input) there, since the override hides the other overload).
class BaseCondition {
 public:
  virtual ~BaseCondition() = default;

  std::uint32_t id = 0;
  std::uint32_t type = 0;
  std::uint32_t operatorType = 0;  // an OperatorType number
  ConditionValue key;
  ConditionValue value;  // the target, a 32-bit integer
  Callback<> OnFulFilled;
  bool IsFulFilled = false;

  // Runs Checking(); then, when IsFulFilled and OnFulFilled is set, runs OnFulFilled (every time
  // the condition is found fulfilled, not only when it becomes so).
  void Process();

  virtual void Checking() = 0;
  // The base check. Progress: inputValue / target in 32-bit floating point, clamped to [0, 1], when
  // the text of `value` is a 32-bit integer, else 0; a target of 0 gives 1 for an input of 0 or
  // more. IsFulFilled: inputValue compared with `value` by operatorType; Equal and NotEqual treat a
  // value of another kind as never equal, the four ordering operators throw InvalidCastError for
  // it; any other operator leaves IsFulFilled as it was. Returns the progress.
  virtual float Checking(std::int32_t inputValue);
};

// One alternative of a condition text: an item id, an operator text and a value.
class ConditionData {
 public:
  std::string itemId;
  std::string operation;
  std::int32_t value = 0;

  ConditionData() = default;
  // From the parts of one condition text (as ConditionManager::RegexSplit makes them): no parts
  // leave it empty; a first part starting with "-" gives that part without any "-", "<=" and 0 (the
  // item must be absent); one part gives it, ">" and 0 (the item must be present); otherwise the
  // first part, the second as the operation and the third, when there is one, as the value (a
  // third part that is not a 32-bit integer throws lv::FormatError).
  explicit ConditionData(const std::vector<std::string>& subStr);

  // "itemId: {0} operation:{1} value:{2}"
  std::string ToString() const;
};

// A condition: any of its alternatives.
class Condition {
 public:
  std::vector<ConditionData> any;

  Condition() = default;
  explicit Condition(std::vector<ConditionData> condition) : any(std::move(condition)) {}

  // The texts of the alternatives joined with "/|".
  std::string ToString() const;
};

class ConditionManager {
 public:
  // The separator of alternatives in a condition text and the negation prefix.
  static constexpr char Or = '/';
  static constexpr std::string_view Not = "-";
  // Logging switch of DebugCondition.
  static inline bool isLogCondition = false;

  // The non-empty parts of `item` split by "(.*?)([=><]+)([0-9]+)" with its three groups kept:
  // "item01>=5" gives "item01", ">=", "5"; a text without operator and number comes back whole.
  static std::vector<std::string> RegexSplit(std::string_view item);
  // Logs the text when isLogCondition is set.
  static void DebugCondition(std::string_view log);
};

}  // namespace Lumaville
