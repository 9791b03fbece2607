#pragma once
// The fast path of reading a JSON string's text: eight bytes at a time are copied while none of
// them needs a look of its own (a quote, a backslash, a control character and, where the reader
// takes ASCII only, a byte of 0x80 or more).
#include <bit>
#include <cstdint>
#include <cstring>

namespace lv::json {

// Copies the bytes from `from` up to the first one that needs a look, or until fewer than eight
// are left before `end`, to `to`, and moves both past what it copied. Each word is written whole
// before its stop is found, so `to` needs room for what is left to read (it may be `from` itself or
// behind it: the word is read before it is written).
inline void CopyPlainStringBytes(const char*& from, const char* end, char*& to, bool asciiOnly) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  // The lowest marked byte of these masks is the first byte below `n` (or equal to `c`); the marks
  // above it may be wrong and are never read.
  const auto below = [](std::uint64_t bytes, unsigned n) { return (bytes - kOnes * n) & ~bytes & kHighs; };
  const auto equal = [&below](std::uint64_t bytes, unsigned char c) { return below(bytes ^ (kOnes * c), 1); };
  const char* at = from;
  char* out = to;
  while (end - at >= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, 8);
    std::memcpy(out, &word, 8);
    const std::uint64_t stops =
        equal(word, '"') | equal(word, '\\') | below(word, 0x20) | (asciiOnly ? word & kHighs : 0);
    if (stops == 0) {
      at += 8;
      out += 8;
      continue;
    }
    const int plain = std::countr_zero(stops) / 8;
    at += plain;
    out += plain;
    break;
  }
  from = at;
  to = out;
}

}  // namespace lv::json
