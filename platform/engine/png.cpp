#include "engine/png.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace lv::engine {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void PutU32(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

std::uint32_t GetU32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

void PutChunk(Bytes& out, const char (&type)[5], ByteSpan data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out, Png::Crc32(ByteSpan(out.data() + start, out.size() - start)));
}

int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// The filtered byte of filter type f for raw byte x with left a, up b and upper-left c.
std::uint8_t Filter(int f, int x, int a, int b, int c) {
  switch (f) {
    case 1: return static_cast<std::uint8_t>(x - a);
    case 2: return static_cast<std::uint8_t>(x - b);
    case 3: return static_cast<std::uint8_t>(x - ((a + b) >> 1));
    case 4: return static_cast<std::uint8_t>(x - Paeth(a, b, c));
    default: return static_cast<std::uint8_t>(x);
  }
}

bool Fail(std::string* error, std::string_view reason) {
  if (error) *error = std::string(reason);
  return false;
}

struct Header {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int bitDepth = 0;
  int colourType = 0;
  int interlace = 0;
};

int ChannelsOf(int colourType) {
  switch (colourType) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    case 6: return 4;
    default: return 0;
  }
}

bool DepthAllowed(int colourType, int depth) {
  switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    default: return false;
  }
}

bool Inflate(ByteSpan compressed, std::vector<std::uint8_t>& out, std::string* error) {
  if (compressed.size() > std::numeric_limits<uInt>::max()) return Fail(error, "the image data is too large");
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return Fail(error, "the decompressor could not start");
  zs.next_in = const_cast<Bytef*>(compressed.data());
  zs.avail_in = static_cast<uInt>(compressed.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&zs, Z_FINISH);
  const std::size_t produced = out.size() - zs.avail_out;
  inflateEnd(&zs);
  if (rc == Z_STREAM_END && produced == out.size()) return true;
  if (rc == Z_STREAM_END || (rc == Z_BUF_ERROR && zs.avail_in == 0 && zs.avail_out > 0)) {
    return Fail(error, "the image data is shorter than the picture's size");
  }
  if (rc == Z_BUF_ERROR || rc == Z_OK) return Fail(error, "the image data is longer than the picture's size");
  return Fail(error, "the image data is not a valid zlib stream");
}

}  // namespace

std::uint32_t Png::Crc32(ByteSpan data) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes the length as uInt; feed large inputs in parts.
  const std::uint8_t* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const auto n = static_cast<uInt>(std::min<std::size_t>(left, std::numeric_limits<uInt>::max()));
    crc = crc32(crc, p, n);
    p += n;
    left -= n;
  }
  return static_cast<std::uint32_t>(crc);
}

Bytes Png::Encode(int width, int height, int channels, ByteSpan pixels) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    throw std::invalid_argument("PNG encode: a size of " + std::to_string(width) + " x " +
                                std::to_string(height) + " is outside 1.." + std::to_string(kMaxSide));
  }
  if (channels != 3 && channels != 4) {
    throw std::invalid_argument("PNG encode: " + std::to_string(channels) +
                                " channels; only 3 (RGB) and 4 (RGBA) are written");
  }
  const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  if (pixels.size() != stride * static_cast<std::size_t>(height)) {
    throw std::invalid_argument("PNG encode: " + std::to_string(pixels.size()) +
                                " bytes of pixels for a picture that needs " +
                                std::to_string(stride * static_cast<std::size_t>(height)));
  }

  // Filtered scan lines: each row is its filter type byte and the filtered bytes.
  std::vector<std::uint8_t> raw((stride + 1) * static_cast<std::size_t>(height));
  std::vector<std::uint8_t> candidate(stride);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = pixels.data() + stride * static_cast<std::size_t>(y);
    const std::uint8_t* up = y > 0 ? row - stride : nullptr;
    std::uint8_t* dest = raw.data() + (stride + 1) * static_cast<std::size_t>(y);
    std::uint64_t bestScore = std::numeric_limits<std::uint64_t>::max();
    for (int f = 0; f < 5; ++f) {
      std::uint64_t score = 0;
      for (std::size_t i = 0; i < stride; ++i) {
        const int a = i >= static_cast<std::size_t>(channels) ? row[i - static_cast<std::size_t>(channels)] : 0;
        const int b = up ? up[i] : 0;
        const int c = up && i >= static_cast<std::size_t>(channels) ? up[i - static_cast<std::size_t>(channels)] : 0;
        const std::uint8_t v = Filter(f, row[i], a, b, c);
        candidate[i] = v;
        score += static_cast<std::uint64_t>(v < 128 ? v : 256 - v);
      }
      if (score < bestScore) {
        bestScore = score;
        dest[0] = static_cast<std::uint8_t>(f);
        std::memcpy(dest + 1, candidate.data(), stride);
      }
    }
  }

  uLongf compressedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> compressed(compressedSize);
  if (compress2(compressed.data(), &compressedSize, raw.data(), static_cast<uLong>(raw.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK) {
    throw std::runtime_error("PNG encode: the compressor failed");
  }
  compressed.resize(compressedSize);

  Bytes out(kSignature.begin(), kSignature.end());
  Bytes ihdr;
  PutU32(ihdr, static_cast<std::uint32_t>(width));
  PutU32(ihdr, static_cast<std::uint32_t>(height));
  ihdr.push_back(8);                                          // bit depth
  ihdr.push_back(static_cast<std::uint8_t>(channels == 4 ? 6 : 2));  // colour type
  ihdr.push_back(0);                                          // compression: deflate
  ihdr.push_back(0);                                          // filter method: adaptive
  ihdr.push_back(0);                                          // no interlace
  PutChunk(out, "IHDR", ihdr);
  PutChunk(out, "IDAT", compressed);
  PutChunk(out, "IEND", {});
  return out;
}

std::optional<PngImage> Png::Decode(ByteSpan data, std::string* error) {
  if (data.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), data.begin())) {
    Fail(error, "not a PNG file (bad signature)");
    return std::nullopt;
  }
  Header h;
  bool haveHeader = false;
  bool haveEnd = false;
  bool idatDone = false;  // IDAT chunks must be consecutive
  bool inIdat = false;
  std::vector<std::uint8_t> compressed;
  std::array<std::array<std::uint8_t, 4>, 256> palette{};
  int paletteSize = 0;
  bool haveTrns = false;
  std::array<std::uint16_t, 3> colourKey{};

  std::size_t pos = kSignature.size();
  while (!haveEnd) {
    if (data.size() - pos < 12) {
      Fail(error, "the file ends inside a chunk (no IEND)");
      return std::nullopt;
    }
    const std::uint32_t length = GetU32(data.data() + pos);
    if (length > 0x7FFFFFFFu || data.size() - pos - 12 < length) {
      Fail(error, "a chunk is longer than the file");
      return std::nullopt;
    }
    const std::uint8_t* type = data.data() + pos + 4;
    const std::uint8_t* body = type + 4;
    const std::uint32_t stored = GetU32(body + length);
    if (Crc32(ByteSpan(type, length + 4)) != stored) {
      Fail(error, "CRC mismatch in chunk " + std::string(reinterpret_cast<const char*>(type), 4));
      return std::nullopt;
    }
    const std::string_view name(reinterpret_cast<const char*>(type), 4);
    pos += 12 + length;

    if (!haveHeader && name != "IHDR") {
      Fail(error, "the first chunk is not IHDR");
      return std::nullopt;
    }
    if (inIdat && name != "IDAT") {
      inIdat = false;
      idatDone = true;
    }
    if (name == "IHDR") {
      if (haveHeader || length != 13) {
        Fail(error, haveHeader ? "a second IHDR chunk" : "IHDR has the wrong length");
        return std::nullopt;
      }
      haveHeader = true;
      h.width = GetU32(body);
      h.height = GetU32(body + 4);
      h.bitDepth = body[8];
      h.colourType = body[9];
      h.interlace = body[12];
      if (h.width < 1 || h.height < 1 || h.width > kMaxSide || h.height > kMaxSide) {
        Fail(error, "a size of " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                        " is outside 1.." + std::to_string(kMaxSide));
        return std::nullopt;
      }
      if (std::int64_t{h.width} * h.height > kMaxDecodedPixels) {
        Fail(error, "a picture of " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                        " pixels is larger than the decoder accepts");
        return std::nullopt;
      }
      if (ChannelsOf(h.colourType) == 0 || !DepthAllowed(h.colourType, h.bitDepth)) {
        Fail(error, "colour type " + std::to_string(h.colourType) + " at bit depth " +
                        std::to_string(h.bitDepth) + " is not a valid combination");
        return std::nullopt;
      }
      if (body[10] != 0 || body[11] != 0) {
        Fail(error, "unknown compression or filter method");
        return std::nullopt;
      }
      if (h.interlace != 0) {
        Fail(error, "interlaced pictures are not supported");
        return std::nullopt;
      }
    } else if (name == "PLTE") {
      if (length % 3 != 0 || length / 3 > 256 || length == 0 || !compressed.empty()) {
        Fail(error, "a malformed or misplaced PLTE chunk");
        return std::nullopt;
      }
      paletteSize = static_cast<int>(length / 3);
      for (int i = 0; i < paletteSize; ++i) {
        palette[static_cast<std::size_t>(i)] = {body[i * 3], body[i * 3 + 1], body[i * 3 + 2], 255};
      }
    } else if (name == "tRNS") {
      if (h.colourType == 3) {
        if (length > static_cast<std::uint32_t>(paletteSize)) {
          Fail(error, "tRNS has more entries than the palette");
          return std::nullopt;
        }
        for (std::uint32_t i = 0; i < length; ++i) palette[i][3] = body[i];
      } else if (h.colourType == 0 && length == 2) {
        colourKey[0] = static_cast<std::uint16_t>((body[0] << 8) | body[1]);
        haveTrns = true;
      } else if (h.colourType == 2 && length == 6) {
        for (int i = 0; i < 3; ++i) colourKey[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>((body[i * 2] << 8) | body[i * 2 + 1]);
        haveTrns = true;
      } else {
        Fail(error, "a tRNS chunk that does not fit the colour type");
        return std::nullopt;
      }
    } else if (name == "IDAT") {
      if (idatDone) {
        Fail(error, "IDAT chunks are not consecutive");
        return std::nullopt;
      }
      inIdat = true;
      compressed.insert(compressed.end(), body, body + length);
    } else if (name == "IEND") {
      haveEnd = true;
    } else if ((type[0] & 0x20) == 0) {
      Fail(error, "unknown critical chunk " + std::string(name));
      return std::nullopt;
    }
  }
  if (compressed.empty()) {
    Fail(error, "no IDAT chunk");
    return std::nullopt;
  }
  if (h.colourType == 3 && paletteSize == 0) {
    Fail(error, "a palette picture without PLTE");
    return std::nullopt;
  }

  const int channels = ChannelsOf(h.colourType);
  const std::size_t bitsPerPixel = static_cast<std::size_t>(channels) * static_cast<std::size_t>(h.bitDepth);
  const std::size_t stride = (static_cast<std::size_t>(h.width) * bitsPerPixel + 7) / 8;
  const std::size_t bpp = std::max<std::size_t>(1, bitsPerPixel / 8);
  std::vector<std::uint8_t> raw((stride + 1) * h.height);
  if (!Inflate(compressed, raw, error)) return std::nullopt;

  // Undo the filters in place.
  for (std::uint32_t y = 0; y < h.height; ++y) {
    std::uint8_t* line = raw.data() + (stride + 1) * y;
    const int f = line[0];
    std::uint8_t* row = line + 1;
    const std::uint8_t* up = y > 0 ? row - (stride + 1) : nullptr;
    if (f > 4) {
      Fail(error, "unknown filter type " + std::to_string(f) + " on row " + std::to_string(y));
      return std::nullopt;
    }
    for (std::size_t i = 0; i < stride; ++i) {
      const int a = i >= bpp ? row[i - bpp] : 0;
      const int b = up ? up[i] : 0;
      const int c = up && i >= bpp ? up[i - bpp] : 0;
      int pred = 0;
      switch (f) {
        case 1: pred = a; break;
        case 2: pred = b; break;
        case 3: pred = (a + b) >> 1; break;
        case 4: pred = Paeth(a, b, c); break;
        default: break;
      }
      row[i] = static_cast<std::uint8_t>(row[i] + pred);
    }
  }

  PngImage img;
  img.width = static_cast<int>(h.width);
  img.height = static_cast<int>(h.height);
  img.rgba.resize(static_cast<std::size_t>(h.width) * h.height * 4);
  const int depth = h.bitDepth;
  const int maxSample = (1 << std::min(depth, 8)) - 1;
  for (std::uint32_t y = 0; y < h.height; ++y) {
    const std::uint8_t* row = raw.data() + (stride + 1) * y + 1;
    // The s-th sample of the row, at full precision.
    auto sample = [&](std::size_t s) -> std::uint16_t {
      if (depth == 8) return row[s];
      if (depth == 16) return static_cast<std::uint16_t>((row[s * 2] << 8) | row[s * 2 + 1]);
      const std::size_t bit = s * static_cast<std::size_t>(depth);
      const int shift = 8 - depth - static_cast<int>(bit % 8);
      return static_cast<std::uint16_t>((row[bit / 8] >> shift) & maxSample);
    };
    // A sample scaled to 8 bits.
    auto to8 = [&](std::uint16_t v) -> std::uint8_t {
      if (depth == 16) return static_cast<std::uint8_t>(v >> 8);
      if (depth == 8) return static_cast<std::uint8_t>(v);
      return static_cast<std::uint8_t>(v * 255 / maxSample);
    };
    for (std::uint32_t x = 0; x < h.width; ++x) {
      std::uint8_t* out = img.rgba.data() + (static_cast<std::size_t>(y) * h.width + x) * 4;
      const std::size_t s = static_cast<std::size_t>(x) * static_cast<std::size_t>(channels);
      switch (h.colourType) {
        case 0: {
          const std::uint16_t g = sample(s);
          out[0] = out[1] = out[2] = to8(g);
          out[3] = haveTrns && g == colourKey[0] ? 0 : 255;
          break;
        }
        case 2: {
          const std::uint16_t r = sample(s), g = sample(s + 1), b = sample(s + 2);
          out[0] = to8(r);
          out[1] = to8(g);
          out[2] = to8(b);
          out[3] = haveTrns && r == colourKey[0] && g == colourKey[1] && b == colourKey[2] ? 0 : 255;
          break;
        }
        case 3: {
          const std::uint16_t index = sample(s);
          if (index >= paletteSize) {
            Fail(error, "a palette index beyond the palette");
            return std::nullopt;
          }
          const auto& p = palette[index];
          out[0] = p[0];
          out[1] = p[1];
          out[2] = p[2];
          out[3] = p[3];
          break;
        }
        case 4:
          out[0] = out[1] = out[2] = to8(sample(s));
          out[3] = to8(sample(s + 1));
          break;
        default:
          out[0] = to8(sample(s));
          out[1] = to8(sample(s + 1));
          out[2] = to8(sample(s + 2));
          out[3] = to8(sample(s + 3));
          break;
      }
    }
  }
  return img;
}

}  // namespace lv::engine
