#pragma once
// PNG encoding and decoding of 8-bit pictures, for screenshots, render captures and pictures the
// game loads from bytes, through libpng. Decoding checks the signature, every CRC and the sizes,
// treats every error libpng would forgive as an error, and refuses with a reason rather than
// guessing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.hpp"

namespace lv::engine {

// A decoded picture: width x height pixels of 4 bytes (R, G, B, A), the top row first.
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

class Png {
 public:
  Png() = delete;

  // The largest width or height accepted by either direction, and the most pixels a decoded
  // picture may have (a small file cannot make the decoder reserve gigabytes).
  static constexpr int kMaxSide = 16384;
  static constexpr std::int64_t kMaxDecodedPixels = std::int64_t{1} << 26;

  // Encodes rows of 8-bit samples, the top row first: channels 3 (RGB, colour type 2) or 4 (RGBA,
  // colour type 6), as IHDR, IDAT and IEND. Each row gets the filter that compresses it best (the
  // smallest sum of absolute differences). Throws std::invalid_argument for a size outside 1..kMaxSide, another
  // channel count, or a pixel buffer of the wrong length.
  static Bytes Encode(int width, int height, int channels, ByteSpan pixels);

  // Decodes a PNG of any colour type (grey, RGB, palette, grey with alpha, RGBA) at bit depths
  // 1, 2, 4, 8 or 16 (16-bit samples keep their high byte), interlaced or not, with transparency
  // from a tRNS chunk. Nothing, with the reason in *error, for anything else: a bad signature,
  // a CRC mismatch, a file that ends inside a chunk, a missing or misplaced chunk, an unknown
  // critical chunk, a size outside 1..kMaxSide or above kMaxDecodedPixels, a palette index
  // beyond the palette, or compressed data that does not inflate to the expected length.
  static std::optional<PngImage> Decode(ByteSpan data, std::string* error = nullptr);

  // The CRC-32 of PNG chunks (ISO 3309, as zlib computes it).
  static std::uint32_t Crc32(ByteSpan data);
};

}  // namespace lv::engine
