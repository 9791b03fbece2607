/*
 * Turns bytes into Base64 text and back, in the padded form and in the URL form, which is written
 * without padding. Padded decoding goes through Base64DecodeInto: it sizes the output, lets the
 * AVX2 loop take whole 32-character blocks where the processor can, gives the rest to the scalar
 * loop and decodes the last group by itself. It throws on bad text, where TryBase64Decode and the
 * URL decoder return nullopt. Both forms refuse non-zero leftover bits.
 */
#include "base/base64.hpp"

#include <fmt/format.h>

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define LV_BASE64_AVX2 1
#else
#define LV_BASE64_AVX2 0
#endif

namespace lv {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kBad = 0xFF;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
  std::array<std::uint8_t, 256> table{};
  // Zero is the value of 'A', so unused entries, '=' among them, need a marker. Real values end at
  // 63, so bit 0x80 is set in the marker alone.
  for (auto& v : table) v = kBad;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  return table;
}
constexpr auto kDecode = MakeDecodeTable();

// The two characters of every 12-bit value: one lookup per half of a 3-byte group.
constexpr std::array<char, 8192> MakePairTable() {
  std::array<char, 8192> table{};
  for (int v = 0; v < 4096; ++v) {
    table[2 * v] = kAlphabet[v >> 6];
    table[2 * v + 1] = kAlphabet[v & 63];
  }
  return table;
}
constexpr auto kPairs = MakePairTable();

std::string Describe(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u > 0x20 && u < 0x7F) return fmt::format("'{}'", c);
  return fmt::format("0x{:02X}", static_cast<unsigned>(u));
}

[[noreturn]] void BadCharacter(std::string_view text, std::size_t offset) {
  if (text[offset] == '=') {
    throw Base64Error(fmt::format("Base64 padding '=' misplaced at offset {}", offset));
  }
  throw Base64Error(
      fmt::format("invalid Base64 character {} at offset {}", Describe(text[offset]), offset));
}

[[noreturn]] void NonZeroPadBits(std::size_t offset) {
  throw Base64Error(fmt::format(
      "Base64 character at offset {} carries non-zero bits into the padding (not canonical)", offset));
}

// Decodes the whole 4-character groups of text[begin, end) to `out`; throws at the first bad
// character.
void DecodeGroups(std::string_view text, std::size_t begin, std::size_t end, std::uint8_t* out) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  // The range must be a multiple of 4 long, as each step reads four characters unchecked, and
  // `out` needs three bytes for each group.
  for (std::size_t i = begin; i < end; i += 4) {
    const std::uint32_t a = kDecode[in[i]];
    const std::uint32_t b = kDecode[in[i + 1]];
    const std::uint32_t c = kDecode[in[i + 2]];
    const std::uint32_t d = kDecode[in[i + 3]];
    if (((a | b | c | d) & 0x80U) != 0) {
      for (std::size_t k = 0; k < 4; ++k) {
        if (kDecode[in[i + k]] == kBad) BadCharacter(text, i + k);
      }
    }
    // "TWFu" has the values 19, 22, 5 and 46, which join to 0x4D616E, the bytes of "Man".
    const std::uint32_t v = a << 18 | b << 12 | c << 6 | d;
    out[0] = static_cast<std::uint8_t>(v >> 16);
    out[1] = static_cast<std::uint8_t>(v >> 8);
    out[2] = static_cast<std::uint8_t>(v);
    out += 3;
  }
}

#if LV_BASE64_AVX2
bool HasAvx2() {
  // Asked once and kept. DecodeAvx2 may run only when this is true, since a processor without AVX2
  // faults on its instructions.
  static const bool has = __builtin_cpu_supports("avx2") != 0;
  return has;
}

// Decodes 32 characters into 24 bytes per step: a nibble lookup classifies every character (any
// character outside the alphabet sets a bit shared by its two lookups), a second lookup maps the
// characters to their 6-bit values, and two multiply-adds pack four values into three bytes. Each
// step stores 32 bytes, so it runs while 32 bytes of output remain. Stops before a block holding a
// bad character, which the scalar loop then reports. Returns the characters consumed (a multiple
// of 32).
__attribute__((target("avx2"))) std::size_t DecodeAvx2(const char* in, std::size_t chars,
                                                        std::uint8_t* out, std::size_t outSize) {
  // Byte shuffles work within each 128-bit half, so the tables hold 16 entries twice. 'A' (0x41)
  // finds 0x11 here and 0x04 in lutHi, no shared bit; '=' (0x3D) finds 0x1B and 0x02, which clash.
  const __m256i lutLo = _mm256_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                                         0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A, 0x15, 0x11, 0x11, 0x11,
                                         0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B,
                                         0x1B, 0x1A);
  const __m256i lutHi = _mm256_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10,
                                         0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x01, 0x02,
                                         0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10,
                                         0x10, 0x10);
  // What to add to a character, by its high nibble: 'A' - 65 = 0, 'a' - 71 = 26. '/' and '+' share
  // nibble 2, so isSlash (-1) moves '/' to entry 1: 47 + 16 = 63, while '+' gives 43 + 19 = 62.
  const __m256i lutRoll = _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0,
                                           0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m256i slash = _mm256_set1_epi8(0x2F);
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  // Joins two 6-bit values as first * 64 + second; mergeQuads then joins two 12-bit results as
  // first * 4096 + second.
  const __m256i mergePairs = _mm256_set1_epi32(0x01400140);
  const __m256i mergeQuads = _mm256_set1_epi32(0x00011000);
  const __m256i pack = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1,
                                        0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  const __m256i gather = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
  std::size_t pos = 0;
  std::size_t outPos = 0;
  // Each store is 24 decoded bytes and eight zeros, which must fall inside the output, where later
  // steps or the scalar code overwrite them. An unpadded 44-character text arrives as 40
  // characters and 33 bytes, so one step runs.
  while (pos + 32 <= chars && outPos + 32 <= outSize) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + pos));
    const __m256i hiNibbles = _mm256_and_si256(_mm256_srli_epi32(s, 4), nibble);
    const __m256i loNibbles = _mm256_and_si256(s, nibble);
    const __m256i lo = _mm256_shuffle_epi8(lutLo, loNibbles);
    const __m256i hi = _mm256_shuffle_epi8(lutHi, hiNibbles);
    if (!_mm256_testz_si256(lo, hi)) break;
    const __m256i isSlash = _mm256_cmpeq_epi8(s, slash);
    const __m256i roll = _mm256_shuffle_epi8(lutRoll, _mm256_add_epi8(isSlash, hiNibbles));
    __m256i v = _mm256_add_epi8(s, roll);
    v = _mm256_maddubs_epi16(v, mergePairs);
    v = _mm256_madd_epi16(v, mergeQuads);
    v = _mm256_shuffle_epi8(v, pack);
    v = _mm256_permutevar8x32_epi32(v, gather);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + outPos), v);
    pos += 32;
    outPos += 24;
  }
  return pos;
}
#endif

}  // namespace

std::string Base64Encode(ByteSpan bytes) {
  std::string out(Base64EncodedSize(bytes.size()), '\0');
  char* o = out.data();
  const std::uint8_t* p = bytes.data();
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    const std::uint32_t v = std::uint32_t{p[i]} << 16 | std::uint32_t{p[i + 1]} << 8 | p[i + 2];
    std::memcpy(o, &kPairs[2 * (v >> 12)], 2);
    std::memcpy(o + 2, &kPairs[2 * (v & 0xFFF)], 2);
    o += 4;
  }
  // "M" (0x4D) gives the values 19 and 16, so "TQ=="; "Ma" gives "TWE=". The unused low bits are
  // zero, as the decoder demands.
  if (n - i == 1) {
    const std::uint32_t v = std::uint32_t{p[i]} << 16;
    o[0] = kAlphabet[v >> 18];
    o[1] = kAlphabet[(v >> 12) & 63];
    o[2] = '=';
    o[3] = '=';
  } else if (n - i == 2) {
    const std::uint32_t v = std::uint32_t{p[i]} << 16 | std::uint32_t{p[i + 1]} << 8;
    o[0] = kAlphabet[v >> 18];
    o[1] = kAlphabet[(v >> 12) & 63];
    o[2] = kAlphabet[(v >> 6) & 63];
    o[3] = '=';
  }
  return out;
}

std::string Base64Encode(std::string_view text) { return Base64Encode(AsBytes(text)); }

std::size_t Base64DecodedSize(std::string_view text) {
  if (text.size() % 4 != 0) {
    throw Base64Error(
        fmt::format("Base64 text length {} is not a multiple of 4", text.size()));
  }
  if (text.empty()) return 0;
  std::size_t pad = 0;
  // Looks at the last two characters only; an '=' further forward is left for the decoding to
  // refuse. "TWE=" gives 3 - 1 = 2.
  if (text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
  return text.size() / 4 * 3 - pad;
}

// Returns the bytes written. When bad text throws, groups before the error may already be in
// `out`.
std::size_t Base64DecodeInto(std::string_view text, MutableByteSpan out) {
  const std::size_t size = Base64DecodedSize(text);
  if (out.size() < size) {
    throw std::invalid_argument(fmt::format(
        "Base64DecodeInto: the output holds {} bytes, the text decodes to {}", out.size(), size));
  }
  if (text.empty()) return 0;
  const std::size_t body = text.size() - 4;  // every group but the last, which may be padded
  std::size_t done = 0;
#if LV_BASE64_AVX2
  // Passes the decoded size, not out.size(), so that the wide stores leave the rest of a larger
  // buffer alone.
  if (HasAvx2()) done = DecodeAvx2(text.data(), body, out.data(), size);
#endif
  // 32 characters consumed mean 24 bytes written. If the AVX2 loop stopped at a bad block, this
  // starts there and throws with the exact offset.
  DecodeGroups(text, done, body, out.data() + done / 4 * 3);

  const auto* in = reinterpret_cast<const unsigned char*>(text.data()) + body;
  std::uint8_t* o = out.data() + body / 4 * 3;
  const std::uint32_t a = kDecode[in[0]];
  const std::uint32_t b = kDecode[in[1]];
  if (a == kBad) BadCharacter(text, body);
  if (b == kBad) BadCharacter(text, body + 1);
  o[0] = static_cast<std::uint8_t>(a << 2 | b >> 4);
  // The branches match the padding count in Base64DecodedSize, so o[1] and o[2] are written only
  // when the size includes them. "TQ=A" fails here on the '=' at offset 2.
  if (in[3] != '=') {
    const std::uint32_t c = kDecode[in[2]];
    const std::uint32_t d = kDecode[in[3]];
    if (c == kBad) BadCharacter(text, body + 2);
    if (d == kBad) BadCharacter(text, body + 3);
    o[1] = static_cast<std::uint8_t>(b << 4 | c >> 2);
    o[2] = static_cast<std::uint8_t>(c << 6 | d);
  } else if (in[2] != '=') {
    const std::uint32_t c = kDecode[in[2]];
    if (c == kBad) BadCharacter(text, body + 2);
    // With one '=' the third value's low two bits go unused: "TWE=" (4) passes, "TWF=" (5) is
    // refused, though both would give "Ma".
    if ((c & 0x03U) != 0) NonZeroPadBits(body + 2);
    o[1] = static_cast<std::uint8_t>(b << 4 | c >> 2);
  } else if ((b & 0x0FU) != 0) {
    // Likewise for two '=': "TQ==" (16) passes, "TR==" (17) is refused.
    NonZeroPadBits(body + 1);
  }
  return size;
}

Bytes Base64Decode(std::string_view text) {
  Bytes out(Base64DecodedSize(text));
  Base64DecodeInto(text, out);
  return out;
}

std::optional<Bytes> TryBase64Decode(std::string_view text) noexcept {
  try {
    return Base64Decode(text);
  } catch (const std::exception&) {
    // Any std::exception ends here, so a failed allocation gives the same answer as bad text.
    return std::nullopt;
  }
}

namespace {
constexpr std::string_view kUrlAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
}  // namespace

std::string Base64UrlEncode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // The cast to std::uint8_t stops a negative char from spreading its sign over the other bytes.
    std::uint32_t n = (std::uint32_t(std::uint8_t(bytes[i])) << 16) |
                      (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8) | std::uint8_t(bytes[i + 2]);
    out += kUrlAlphabet[(n >> 18) & 63];
    out += kUrlAlphabet[(n >> 12) & 63];
    out += kUrlAlphabet[(n >> 6) & 63];
    out += kUrlAlphabet[n & 63];
  }
  std::size_t rest = bytes.size() - i;
  // One byte gives two characters, two give three: 0xFB becomes "-w".
  if (rest == 1) {
    std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
    out += kUrlAlphabet[(n >> 18) & 63];
    out += kUrlAlphabet[(n >> 12) & 63];
  } else if (rest == 2) {
    std::uint32_t n = (std::uint32_t(std::uint8_t(bytes[i])) << 16) |
                      (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8);
    out += kUrlAlphabet[(n >> 18) & 63];
    out += kUrlAlphabet[(n >> 12) & 63];
    out += kUrlAlphabet[(n >> 6) & 63];
  }
  return out;
}

std::optional<std::string> Base64UrlDecode(std::string_view text) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  // A single leftover character carries six bits, too few for a byte. Empty text passes and gives
  // an empty string, not nullopt.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() * 3 / 4);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    auto pos = kUrlAlphabet.find(c);
    if (pos == std::string_view::npos) return std::nullopt;
    // Bits shifted out of the top were already written: at most 12 are pending at a time.
    buffer = (buffer << 6) | static_cast<std::uint32_t>(pos);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  // Leftover bits must be zero, so that every text has one decoding.
  if (bits > 0 && (buffer & ((1u << bits) - 1)) != 0) return std::nullopt;
  return out;
}

}  // namespace lv
