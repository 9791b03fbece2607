/*
 * Evaluates conditions and reads the texts that describe them. A subclass of BaseCondition
 * measures its input in Checking() and passes the number to Checking(inputValue), which sets
 * IsFulFilled; Process then runs the callback. Two parsers stand apart: OperatorExtension finds
 * the operator text and splits at it, while ConditionManager::RegexSplit cuts a text into the
 * parts that the ConditionData constructor takes by position.
 */
#include "core/conditions.hpp"

#include <algorithm>
#include <optional>

#include "base/culture.hpp"
#include "base/errors.hpp"
#include "base/format.hpp"
#include "base/regex.hpp"
#include "base/text.hpp"
#include "core/operation_errors.hpp"
#include "core/text_table.hpp"
#include "engine/debug.hpp"

namespace Lumaville {
namespace {

// The operators in the order TryGetOperator tests them: two-character texts before their parts.
constexpr std::array<OperatorType, 6> kSearchOrder = {OperatorType::NotEqual,    OperatorType::LesserEqual,
                                                      OperatorType::GreaterEqual, OperatorType::Lesser,
                                                      OperatorType::Greater,     OperatorType::Equal};

const lv::Regex& ConditionPattern() {
  static const lv::Regex pattern("(.*?)([=><]+)([0-9]+)");
  return pattern;
}

}  // namespace

// ---- OperatorType ----

std::string OperatorType::ToString() const {
  return type == 0 ? std::string() : std::string(TextAt(texts, type - 1));
}

bool OperatorType::TryParse(std::string_view operatorText, OperatorType& operatorType) {
  // Positions count from 0 and operator numbers from 1: ">=" at position 3 becomes 4.
  if (const auto position = PositionOfText(texts, operatorText)) {
    operatorType = OperatorType(*position + 1);
    return true;
  }
  operatorType = Equal;
  return false;
}

// ---- OperatorExtension ----

bool OperatorExtension::TryGetOperator(std::string_view text, OperatorType& output) {
  output = OperatorType();
  if (text.empty()) return false;
  for (const OperatorType op : kSearchOrder) {
    if (text.find(OperatorType::texts[op.type - 1]) != std::string_view::npos) {
      output = op;
      break;
    }
  }
  // Also true when no operator was found; the caller can tell by output still being 0.
  return true;
}

bool OperatorExtension::TryConvertOperationCondition(std::string_view text, std::string& key,
                                                     OperatorType& operatorType, std::int32_t& value) {
  key.clear();
  value = 0;
  if (!TryGetOperator(text, operatorType)) return false;
  const std::string separator = operatorType.ToString();
  const std::vector<std::string> parts = lv::Split(text, separator, lv::StringSplitOptions::RemoveEmptyEntries);
  // ">=3" has no key and leaves one part once the empty one is dropped, so it fails here. Past
  // this check key is filled even when the number is unreadable and the result is false.
  if (parts.size() < 2) return false;
  key = parts[0];
  const std::optional<std::int32_t> parsed = lv::TryParseInt32(parts[1]);
  if (!parsed) return false;
  value = *parsed;
  return true;
}

// ---- ConditionValue ----

std::string ConditionValue::ToString() const {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return {};
        } else if constexpr (std::is_same_v<T, bool>) {
          return v ? "True" : "False";
        } else if constexpr (std::is_same_v<T, std::string>) {
          return v;
        } else {
          // The remaining kinds are the six number types; nothing, the flag and the text had to be
          // taken out first.
          return lv::FormatNumber(v, "", lv::CultureInfo::Current());
        }
      },
      value_);
}

// ---- BaseCondition ----

void BaseCondition::Process() {
  // Checking() comes first because it is what sets IsFulFilled; asked earlier, the flag would hold
  // the previous run's result.
  Checking();
  if (IsFulFilled && OnFulFilled) OnFulFilled();
}

// Progress and fulfilment read the target differently: progress parses its text, the comparison
// needs the stored kind to be int32. A target held as the text "5" with input 5 gives progress 1,
// yet Equal sets IsFulFilled to false.
float BaseCondition::Checking(std::int32_t inputValue) {
  float progress = 0.f;
  if (const std::optional<std::int32_t> target = lv::TryParseInt32(value.ToString())) {
    if (*target == 0) {
      // x / 0 is +inf (or NaN for 0 / 0): a target of nothing is reached by any count.
      progress = inputValue >= 0 ? 1.f : 0.f;
    } else {
      // Input 3 against 4 gives 0.75; 9 against 4 is cut to 1.
      progress = std::clamp(static_cast<float>(inputValue) / static_cast<float>(*target), 0.f, 1.f);
    }
  }

  const std::int32_t* target = value.AsInt32();
  // The throw waits inside the lambda so that Equal and NotEqual can handle a target of another
  // kind. IsFulFilled keeps its old value when it throws.
  const auto ordered = [&]() -> std::int32_t {
    if (target == nullptr)
      throw InvalidCastError("The condition's value is not a 32-bit integer: \"" + value.ToString() + "\"");
    return *target;
  };
  switch (operatorType) {
    case OperatorType::Equal.type:
      IsFulFilled = target != nullptr && inputValue == *target;
      break;
    case OperatorType::Greater.type:
      IsFulFilled = inputValue > ordered();
      break;
    case OperatorType::GreaterEqual.type:
      IsFulFilled = inputValue >= ordered();
      break;
    case OperatorType::Lesser.type:
      IsFulFilled = inputValue < ordered();
      break;
    case OperatorType::LesserEqual.type:
      IsFulFilled = inputValue <= ordered();
      break;
    case OperatorType::NotEqual.type:
      IsFulFilled = target == nullptr || inputValue != *target;
      break;
    default:
      break;
  }
  return progress;
}

// ---- ConditionData, Condition ----

ConditionData::ConditionData(const std::vector<std::string>& subStr) {
  if (subStr.empty()) return;
  const std::string& first = subStr[0];
  // The negated form ignores any further parts: "-item01" becomes item01 <= 0.
  if (lv::StartsWith(first, ConditionManager::Not)) {
    itemId = lv::Replace(first, ConditionManager::Not, "");
    operation = OperatorType::LesserEqual.ToString();
    value = 0;
    return;
  }
  itemId = first;
  if (subStr.size() == 1) {
    operation = OperatorType::Greater.ToString();
    value = 0;
    return;
  }
  operation = subStr[1];
  if (subStr.size() < 3) return;
  // A value out of the 32-bit range is as malformed as one that is no number at all.
  const std::optional<std::int32_t> parsed = lv::TryParseInt32(subStr[2]);
  if (!parsed) {
    throw lv::FormatError("The condition's value is not a 32-bit integer: \"" + subStr[2] + "\"");
  }
  value = *parsed;
}

std::string ConditionData::ToString() const {
  return lv::Format("itemId: {0} operation:{1} value:{2}", itemId, operation, value);
}

std::string Condition::ToString() const {
  std::string out;
  for (std::size_t i = 0; i < any.size(); ++i) {
    if (i > 0) out += "/|";
    out += any[i].ToString();
  }
  return out;
}

// ---- ConditionManager ----

std::vector<std::string> ConditionManager::RegexSplit(std::string_view item) {
  // A match over the whole text can leave empty strings around its groups. They must go, because
  // ConditionData takes part 0 as the item id, part 1 as the operator and part 2 as the value.
  std::vector<std::string> parts = ConditionPattern().Split(item);
  std::erase_if(parts, [](const std::string& part) { return part.empty(); });
  return parts;
}

void ConditionManager::DebugCondition(std::string_view log) {
  if (isLogCondition) lv::engine::Debug::Log(log);
}

}  // namespace Lumaville
