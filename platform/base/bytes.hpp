#pragma once
// The byte buffer and byte view used by the encodings and the crypto: owned bytes are a vector of
// std::uint8_t, read-only input is a span over them; text converts to and from bytes without a copy
// where it can (UTF-8 text is its bytes).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lv {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;
using MutableByteSpan = std::span<std::uint8_t>;

// The bytes of a text, viewed in place (the view lives as long as the text).
inline ByteSpan AsBytes(std::string_view text) noexcept {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A text holding the same bytes (UTF-8 payloads read back as text).
inline std::string ToString(ByteSpan bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline Bytes ToBytes(std::string_view text) {
  const ByteSpan view = AsBytes(text);
  return {view.begin(), view.end()};
}

}  // namespace lv
