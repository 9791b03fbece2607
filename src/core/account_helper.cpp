#include "core/account_helper.hpp"

#include <cstddef>
#include <cstdint>

namespace Lumaville {
namespace {

// The length of UTF-8 text in UTF-16 code units: a character beyond the basic plane counts 2.
// A byte that does not start a well-formed sequence counts 1 (it would read as U+FFFD).
std::size_t Utf16Length(std::string_view text) {
  std::size_t units = 0;
  std::size_t i = 0;
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  const auto continuation = [&](std::size_t k) { return k < text.size() && (byte(k) & 0xC0) == 0x80; };
  while (i < text.size()) {
    const std::uint8_t b = byte(i);
    std::size_t length = 1;
    std::size_t count = 1;
    if (b >= 0xC2 && b <= 0xDF && continuation(i + 1)) {
      length = 2;
    } else if (b >= 0xE0 && b <= 0xEF && continuation(i + 1) && continuation(i + 2)) {
      length = 3;
    } else if (b >= 0xF0 && b <= 0xF4 && continuation(i + 1) && continuation(i + 2) && continuation(i + 3)) {
      length = 4;
      count = 2;
    }
    units += count;
    i += length;
  }
  return units;
}

bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool AccountHelper::IsLegalUsername(std::string_view str, std::string& errorMessage) {
  errorMessage.clear();
  if (Utf16Length(str) < 5) {
    errorMessage = "Name has to be longer than 4 letters";
    return false;
  }
  for (char c : str) {
    if (!IsAsciiLetterOrDigit(c)) {
      errorMessage = "Name has to be a-z,0-9";
      return false;
    }
  }
  return true;
}

}  // namespace Lumaville
