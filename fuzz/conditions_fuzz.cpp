// Conditions: a condition text either reads or fails with lv::FormatError, as the record promises.
#include <string>
#include <vector>

#include "base/errors.hpp"
#include "core/conditions.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = lv::fuzz::Text(data, size);
  const std::vector<std::string> parts = Lumaville::ConditionManager::RegexSplit(text);
  try {
    const Lumaville::ConditionData condition(parts);
    (void)condition.ToString();
  } catch (const lv::FormatError&) {
  }
  Lumaville::OperatorType op = Lumaville::OperatorType::Equal;
  (void)Lumaville::OperatorType::TryParse(text, op);
  return 0;
}
