// Item ids: the canonical grammar and the id extraction never fail other than as documented.
// Input: "<prefix>\n<text>".
#include <string>

#include "data/item_id.hpp"
#include "data/item_utils.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = lv::fuzz::Text(data, size);
  Lumaville::ItemId::CanonicalError error{};
  const auto parsed = Lumaville::ItemId::TryParseCanonical(text, &error);
  if (parsed.has_value() != (Lumaville::ItemId::CheckCanonical(text) == Lumaville::ItemId::CanonicalError::None)) {
    __builtin_trap();
  }
  Lumaville::ItemId loose;
  (void)Lumaville::ItemId::TryParse(text, loose);
  const auto [prefix, input] = lv::fuzz::SplitLine(text);
  std::string result;
  (void)Lumaville::ItemUtils::ExtractItemId(prefix, input, result);
  return 0;
}
