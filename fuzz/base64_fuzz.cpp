// Base64: decoding gives the bytes or Base64Error; what decodes encodes back to an equal text
// after decoding again.
#include "base/base64.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = lv::fuzz::Text(data, size);
  const auto decoded = lv::TryBase64Decode(text);
  if (decoded) {
    const std::string again = lv::Base64Encode(*decoded);
    const auto twice = lv::TryBase64Decode(again);
    if (!twice || *twice != *decoded) __builtin_trap();
  }
  (void)lv::Base64UrlDecode(text);
  // Any bytes encode and decode back to themselves.
  const lv::Bytes bytes(data, data + size);
  const auto back = lv::TryBase64Decode(lv::Base64Encode(bytes));
  if (!back || *back != bytes) __builtin_trap();
  return 0;
}
