// PNG: a picture decodes or gives nothing with an error text; never a crash or an overlong image.
#include <string>

#include "engine/png.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto image = lv::engine::Png::Decode(lv::ByteSpan(data, size), &error);
  if (image && static_cast<std::int64_t>(image->width) * image->height > lv::engine::Png::kMaxDecodedPixels) {
    __builtin_trap();
  }
  return 0;
}
