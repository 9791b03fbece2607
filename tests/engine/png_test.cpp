/*
 * Tests Png::Encode, Png::Decode and Png::Crc32 with a second, small implementation of the format.
 * Encoder output is cut into chunks, inflated by zlib and unfiltered by helpers that never call
 * the Png class, so a mistake shared by encoder and decoder cannot cancel itself out. For the
 * decoder, MakePng turns hand-written filtered rows into complete files with correct checksums,
 * and the tests compare the RGBA result or the reason given for a refusal.
 */
#include "engine/png.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace lv::engine {
namespace {

// An independent CRC-32 (bitwise, polynomial 0xEDB88320) to check the encoder's chunks.
std::uint32_t BitwiseCrc(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t U32(const std::uint8_t* p) {
  // PNG numbers are big-endian. The bytes are widened to unsigned first, as a promoted int would
  // reach its sign bit at 0x80 << 24.
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

struct Chunk {
  std::string type;
  Bytes data;
  // Recorded rather than asserted here, so that the test can name the chunk that failed.
  bool crcOk;
};

std::vector<Chunk> Chunks(const Bytes& png) {
  std::vector<Chunk> out;
  // Skips the signature. A chunk takes 12 bytes besides its data (length, type, CRC), so a 13-byte
  // IHDR puts the next chunk at 8 + 25 = 33.
  std::size_t pos = 8;
  while (pos + 12 <= png.size()) {
    const std::uint32_t len = U32(&png[pos]);
    Chunk c;
    c.type.assign(reinterpret_cast<const char*>(&png[pos + 4]), 4);
    c.data.assign(png.begin() + static_cast<std::ptrdiff_t>(pos + 8), png.begin() + static_cast<std::ptrdiff_t>(pos + 8 + len));
    // The CRC covers the type and the data but not the length field, hence the start at pos + 4
    // and the len + 4 bytes.
    c.crcOk = BitwiseCrc(&png[pos + 4], len + 4) == U32(&png[pos + 8 + len]);
    out.push_back(std::move(c));
    pos += 12 + len;
  }
  return out;
}

// Builds a PNG from raw (already filtered) scan lines, for the decoder's cases.
void PutU32(Bytes& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}
void PutChunk(Bytes& out, const std::string& type, const Bytes& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length, which the CRC leaves out. It is an index because the inserts below may
  // move the buffer.
  const std::size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out, BitwiseCrc(&out[start], out.size() - start));
}
Bytes Deflate(const Bytes& raw) {
  // The bound is the worst case; compress() then replaces size with the real length, and the
  // resize cuts off the unused tail.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(size);
  EXPECT_EQ(compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
  out.resize(size);
  return out;
}
// Gives the 13 bytes of an IHDR, the two fixed zeros being the compression and filter methods.
// Values are not checked, so the refusal cases can ask for width 0 or depth 3.
Bytes Ihdr(std::uint32_t w, std::uint32_t h, int depth, int colour, int interlace = 0) {
  Bytes d;
  PutU32(d, w);
  PutU32(d, h);
  d.push_back(static_cast<std::uint8_t>(depth));
  d.push_back(static_cast<std::uint8_t>(colour));
  d.push_back(0);
  d.push_back(0);
  d.push_back(static_cast<std::uint8_t>(interlace));
  return d;
}
Bytes MakePng(const Bytes& ihdr, const Bytes& raw, const std::vector<std::pair<std::string, Bytes>>& extra = {}) {
  Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(png, "IHDR", ihdr);
  // PLTE and tRNS have to stand before the image data, so the extra chunks go in here.
  for (const auto& [type, data] : extra) PutChunk(png, type, data);
  PutChunk(png, "IDAT", Deflate(raw));
  PutChunk(png, "IEND", {});
  return png;
}

// Reverses the PNG filters of inflated scan lines (independently of the decoder).
Bytes Unfilter(const Bytes& raw, int width, int height, int bpp) {
  const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(bpp);
  Bytes out(stride * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t f = raw[static_cast<std::size_t>(y) * (stride + 1)];
    const std::uint8_t* in = &raw[static_cast<std::size_t>(y) * (stride + 1) + 1];
    std::uint8_t* row = &out[static_cast<std::size_t>(y) * stride];
    // Prediction works on restored bytes, so the row above is read from the output and not from
    // the filtered input.
    const std::uint8_t* up = y > 0 ? row - stride : nullptr;
    for (std::size_t i = 0; i < stride; ++i) {
      // The left neighbour is the same byte of the previous pixel, bpp bytes back. Neighbours
      // outside the picture count as 0.
      const int a = i >= static_cast<std::size_t>(bpp) ? row[i - static_cast<std::size_t>(bpp)] : 0;
      const int b = up ? up[i] : 0;
      const int c = up && i >= static_cast<std::size_t>(bpp) ? up[i - static_cast<std::size_t>(bpp)] : 0;
      int pred = 0;
      if (f == 1) pred = a;
      if (f == 2) pred = b;
      if (f == 3) pred = (a + b) / 2;
      if (f == 4) {
        // Paeth picks the neighbour nearest to a + b - c, with ties going to a, then b. For a =
        // 10, b = 20, c = 12, p is 18 and the distances are 8, 2 and 6, so b is taken.
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        pred = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
      }
      // The cast wraps modulo 256, as the filters require: 250 + 10 gives 4.
      row[i] = static_cast<std::uint8_t>(in[i] + pred);
    }
  }
  return out;
}

// A picture with smooth and sharp parts, so that different rows pick different filters.
Bytes TestPixels(int w, int h, int channels) {
  Bytes px;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      px.push_back(static_cast<std::uint8_t>(x * 9 + y));
      px.push_back(static_cast<std::uint8_t>(y * 40));
      // The jumpy channel: x * 37 passes 255 at x = 7, where 259 wraps to 3 in the first row. The
      // two channels above change evenly instead.
      px.push_back(static_cast<std::uint8_t>((x * 37) ^ (y * 11)));
      if (channels == 4) px.push_back(static_cast<std::uint8_t>(255 - x * 3));
    }
  }
  return px;
}

TEST(Png, EncodedFileHasTheSignatureHeaderAndValidChunks) {
  for (int channels : {3, 4}) {
    const int w = 17, h = 6;
    const Bytes pixels = TestPixels(w, h, channels);
    const Bytes png = Png::Encode(w, h, channels, pixels);
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(Bytes(png.begin(), png.begin() + 8), (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    const std::vector<Chunk> chunks = Chunks(png);
    // Exactly three chunks also means a single IDAT, so chunks[1] holds the whole compressed
    // stream below.
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[2].type, "IEND");
    for (const Chunk& c : chunks) EXPECT_TRUE(c.crcOk) << c.type;
    EXPECT_EQ(chunks[0].data, Ihdr(w, h, 8, channels == 4 ? 6 : 2));
    EXPECT_TRUE(chunks[2].data.empty());

    // The image data inflates to the filtered rows, which give back the pixels.
    const std::size_t stride = static_cast<std::size_t>(w * channels);
    // Every row carries one filter byte before its pixels: 6 * (51 + 1) = 312 bytes for RGB. A
    // longer stream would not fit and uncompress() would fail; a shorter one shows in rawSize.
    Bytes raw(static_cast<std::size_t>(h) * (stride + 1));
    uLongf rawSize = static_cast<uLongf>(raw.size());
    ASSERT_EQ(uncompress(raw.data(), &rawSize, chunks[1].data.data(), static_cast<uLong>(chunks[1].data.size())), Z_OK);
    ASSERT_EQ(rawSize, raw.size());
    // Checked on its own because Unfilter treats an unknown filter number like None.
    for (int y = 0; y < h; ++y) EXPECT_LE(raw[static_cast<std::size_t>(y) * (stride + 1)], 4) << "filter of row " << y;
    EXPECT_EQ(Unfilter(raw, w, h, channels), pixels);

    // And the decoder reads it back (as RGBA).
    const auto decoded = Png::Decode(png);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, w);
    EXPECT_EQ(decoded->height, h);
    for (std::size_t i = 0; i < static_cast<std::size_t>(w * h); ++i) {
      for (int k = 0; k < 3; ++k) ASSERT_EQ(decoded->rgba[i * 4 + static_cast<std::size_t>(k)], pixels[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(k)]);
      ASSERT_EQ(decoded->rgba[i * 4 + 3], channels == 4 ? pixels[i * 4 + 3] : 255);
    }
  }
}

TEST(Png, EncodeRefusesBadInput) {
  EXPECT_THROW(Png::Encode(0, 1, 4, {}), std::invalid_argument);
  // The buffer has the right size for two channels (2 * 2 * 2), so only the channel count can be
  // refused. The next case is one byte short of 16, and the last has a matching buffer but too
  // long a side.
  EXPECT_THROW(Png::Encode(2, 2, 2, Bytes(8)), std::invalid_argument);
  EXPECT_THROW(Png::Encode(2, 2, 4, Bytes(15)), std::invalid_argument);
  EXPECT_THROW(Png::Encode(Png::kMaxSide + 1, 1, 4, Bytes(static_cast<std::size_t>(Png::kMaxSide + 1) * 4)),
               std::invalid_argument);
}

TEST(Png, DecodesOtherColourTypesAndDepths) {
  // Grey 8-bit, 2 x 1, filter None.
  auto grey = Png::Decode(MakePng(Ihdr(2, 1, 8, 0), {0, 10, 200}));
  ASSERT_TRUE(grey);
  EXPECT_EQ(grey->rgba, (Bytes{10, 10, 10, 255, 200, 200, 200, 255}));

  // Palette at 2 bits with transparency: indexes 0, 1, 2, 1 in one byte.
  auto pal = Png::Decode(MakePng(Ihdr(4, 1, 2, 3), {0, 0b00011001},
                                 {{"PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255}}, {"tRNS", {128}}}));
  ASSERT_TRUE(pal);
  EXPECT_EQ(pal->rgba, (Bytes{255, 0, 0, 128, 0, 255, 0, 255, 0, 0, 255, 255, 0, 255, 0, 255}));

  // RGB at 16 bits (high bytes kept), with the Sub filter.
  auto deep = Png::Decode(MakePng(Ihdr(2, 1, 16, 2), {1, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00}));
  ASSERT_TRUE(deep);
  EXPECT_EQ(deep->rgba, (Bytes{0x12, 0x56, 0x9A, 255, 0x13, 0x57, 0x9B, 255}));

  // Grey with alpha, two rows, the second with the Up filter.
  auto ga = Png::Decode(MakePng(Ihdr(1, 2, 8, 4), {0, 50, 100, 2, 10, 5}));
  ASSERT_TRUE(ga);
  EXPECT_EQ(ga->rgba, (Bytes{50, 50, 50, 100, 60, 60, 60, 105}));

  // Interlaced (Adam7): a 2 x 1 picture holds its first pixel in pass 1 and its second in pass 6.
  auto interlaced = Png::Decode(MakePng(Ihdr(2, 1, 8, 0, 1), {0, 1, 0, 2}));
  ASSERT_TRUE(interlaced);
  EXPECT_EQ(interlaced->rgba, (Bytes{1, 1, 1, 255, 2, 2, 2, 255}));

  // Grey at 1 bit scales to 0 and 255; an ancillary chunk is skipped.
  auto bits = Png::Decode(MakePng(Ihdr(3, 1, 1, 0), {0, 0b10100000}, {{"tEXt", {'a', 0, 'b'}}}));
  ASSERT_TRUE(bits);
  EXPECT_EQ(bits->rgba, (Bytes{255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}));
}

TEST(Png, DecodeRefusesWithAReason) {
  const Bytes good = MakePng(Ihdr(2, 1, 8, 0), {0, 1, 2});
  struct Case {
    const char* what;
    Bytes data;
    const char* reason;
  };
  Bytes badCrc = good;
  // Offset 20 is the first byte of the height: 8 for the signature, 8 for length and type, 4 for
  // the width.
  badCrc[20] ^= 1;  // inside IHDR
  // Leaves 6 of the 12 bytes of IEND: its length and half of its type.
  Bytes truncated(good.begin(), good.end() - 6);
  Bytes badSig = good;
  badSig[1] = 'J';
  // MakePng computes matching CRCs, so its cases get past the checksum and fail for the listed
  // reason. "short data" needs 2 * (2 + 1) = 6 bytes and has 3; "long data" needs 2 and has 4.
  const std::vector<Case> cases = {
      {"empty", {}, "bad signature"},
      {"signature", badSig, "bad signature"},
      {"crc", badCrc, "CRC mismatch in chunk IHDR"},
      {"truncated", truncated, "ends inside a chunk"},
      {"short data", MakePng(Ihdr(2, 2, 8, 0), {0, 1, 2}), "shorter than the picture"},
      {"long data", MakePng(Ihdr(1, 1, 8, 0), {0, 1, 2, 3}), "longer than the picture"},
      {"zero width", MakePng(Ihdr(0, 1, 8, 0), {0}), "Image width is zero"},
      {"too wide", MakePng(Ihdr(Png::kMaxSide + 1, 1, 8, 0), {0}), "exceeds user limit"},
      {"huge", MakePng(Ihdr(16000, 16000, 8, 0), {0}), "larger than the decoder accepts"},
      {"bad depth", MakePng(Ihdr(2, 1, 3, 0), {0, 1}), "Invalid bit depth"},
      {"bad filter", MakePng(Ihdr(2, 1, 8, 0), {7, 1, 2}), "bad adaptive filter value"},
      {"no palette", MakePng(Ihdr(2, 1, 8, 3), {0, 0, 0}), "Missing PLTE"},
      {"palette index", MakePng(Ihdr(1, 1, 8, 3), {0, 5}, {{"PLTE", {1, 2, 3}}}), "beyond the palette"},
      {"critical chunk", MakePng(Ihdr(2, 1, 8, 0), {0, 1, 2}, {{"ZZZZ", {}}}), "unhandled critical chunk"},
      {"bad IEND crc", [] {
         Bytes b = MakePng(Ihdr(2, 1, 8, 0), {0, 1, 2});
         b[b.size() - 1] ^= 1;
         return b;
       }(), "CRC mismatch in chunk IEND"},
  };
  for (const Case& c : cases) {
    std::string reason;
    EXPECT_FALSE(Png::Decode(c.data, &reason).has_value()) << c.what;
    // Only a part of the message has to match, so the text around it may change.
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
  }
}

TEST(Png, CrcMatchesTheStandardCheckValue) {
  const std::string text = "123456789";
  EXPECT_EQ(Png::Crc32(AsBytes(text)), 0xCBF43926u);
}

}  // namespace
}  // namespace lv::engine
