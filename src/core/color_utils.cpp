/*
 * Parses HTML colour codes, keeps the results in one process-wide map, and picks readable text
 * colours from luminance. Lookups that may create an entry lock the map, then return the stored
 * colour or parse and store a new one through GenerateLocked. The parser, the luminance functions
 * and the text formatters work on their arguments alone and take no lock.
 */
#include "core/color_utils.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "base/errors.hpp"
#include "base/text.hpp"

namespace Lumaville {
namespace {

using lv::engine::Color;
using lv::engine::Color32;

// The mutex guards every access to the map. std::less<> lets a string_view be looked up without
// building a std::string.
struct Cache {
  std::mutex mutex;
  std::map<std::string, Color, std::less<>> rgbColorDict;
};

Cache& ColorCache() {
  static Cache cache;
  return cache;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Caller holds the lock.
Color GenerateLocked(Cache& cache, std::string_view code) {
  // After a miss in CachedOrGenerate this cannot throw; it is GenerateRGBColor, which does not
  // look first, that can meet the duplicate.
  if (cache.rgbColorDict.contains(code))
    throw lv::ArgumentError("An item with the same key has already been added. Key: " + std::string(code));
  // A text that is no colour is stored too, so repeated lookups of it do not parse again.
  const Color color = ColorUtils::ParseHtmlColor(code).value_or(Color::clear());
  cache.rgbColorDict.emplace(std::string(code), color);
  return color;
}

// "#" + code (built by appending: GCC 12 warns falsely on a one-character literal + string).
std::string WithHash(std::string_view code) {
  std::string out;
  out.reserve(code.size() + 1);
  out.push_back('#');
  out.append(code);
  return out;
}

// Search and insert share one lock: if it were released in between, two threads could miss the
// same code and the second would throw on the duplicate.
Color CachedOrGenerate(std::string_view code) {
  Cache& cache = ColorCache();
  std::lock_guard lock(cache.mutex);
  if (auto it = cache.rgbColorDict.find(code); it != cache.rgbColorDict.end()) return it->second;
  return GenerateLocked(cache, code);
}

}  // namespace

std::optional<Color> ColorUtils::ParseHtmlColor(std::string_view code) {
  if (code.empty() || code.front() != '#') return std::nullopt;
  const std::string_view digits = code.substr(1);
  const std::size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  int values[8] = {};
  for (std::size_t i = 0; i < n; ++i) {
    values[i] = HexValue(digits[i]);
    if (values[i] < 0) return std::nullopt;
  }
  // Alpha starts at 255 and is overwritten only by a 4- or 8-digit code.
  std::uint8_t channels[4] = {0, 0, 0, 255};
  if (n <= 4) {
    // A short digit counts as itself doubled: 8 gives 8 * 17 = 136, which is 0x88, and f gives
    // 255.
    for (std::size_t i = 0; i < n; ++i) channels[i] = static_cast<std::uint8_t>(values[i] * 17);
  } else {
    for (std::size_t i = 0; i < n / 2; ++i) channels[i] = static_cast<std::uint8_t>(values[2 * i] * 16 + values[2 * i + 1]);
  }
  return Color(Color32(channels[0], channels[1], channels[2], channels[3]));
}

// The length test counts the code as given, so "#f00" with 4 units is refused here, while
// GetRGBColor parses it.
bool ColorUtils::TryGetRGBColor(std::string_view codeColor, Color& color) {
  const std::size_t length = lv::Utf16Length(codeColor);
  if (length < 6) {
    color = Color::clear();
    return false;
  }
  color = length == 6 ? CachedOrGenerate(WithHash(codeColor)) : CachedOrGenerate(codeColor);
  return true;
}

Color ColorUtils::GetRGBColor(std::string_view codeColor) {
  if (codeColor.empty()) return Color::clear();
  if (lv::Utf16Length(codeColor) == 6) return CachedOrGenerate(WithHash(codeColor));
  return CachedOrGenerate(codeColor);
}

Color ColorUtils::GenerateRGBColor(std::string_view codeColor) {
  Cache& cache = ColorCache();
  std::lock_guard lock(cache.mutex);
  return GenerateLocked(cache, codeColor);
}

std::string ColorUtils::GetColorCodeFromColor(Color color) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const Color32 c(color);
  std::string out(6, '0');
  const std::uint8_t channels[3] = {c.r, c.g, c.b};
  for (int i = 0; i < 3; ++i) {
    out[2 * i] = kHex[channels[i] >> 4];
    out[2 * i + 1] = kHex[channels[i] & 0xF];
  }
  return out;
}

float ColorUtils::GetNormalizedLuma(Color color) {
  return LumaRmultiplier * color.r + LumaGmultiplier * color.g + LumaBmultiplier * color.b;
}

// Weighs the channels as they are, without the linear step of ContrastRatio: pure red, 0.2126,
// gets white text and pure green, 0.7152, gets black.
Color32 ColorUtils::GetBlackOrWhiteByInvertedLuma(Color color) {
  if (GetNormalizedLuma(color) > ThresholdLumaChatBoxColor) return BlackColor32;
  return Color32(255, 255, 255, 255);
}

namespace {

float RelativeLuminance(Color color) {
  const auto linear = [](float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
  return ColorUtils::LumaRmultiplier * linear(color.r) + ColorUtils::LumaGmultiplier * linear(color.g) +
         ColorUtils::LumaBmultiplier * linear(color.b);
}

}  // namespace

// The argument order does not matter. Black on white gives (1 + 0.05) / (0 + 0.05) = 21.
float ColorUtils::ContrastRatio(Color a, Color b) {
  const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color ColorUtils::ReadableInk(Color ink, Color paper, float minimum) {
  if (ContrastRatio(ink, paper) >= minimum) return ink;
  const Color black{0, 0, 0, 1}, white{1, 1, 1, 1};
  return ContrastRatio(black, paper) >= ContrastRatio(white, paper) ? black : white;
}

std::string ColorUtils::GetTextColor(std::string_view codeColor, std::string_view text) {
  if (codeColor.empty()) return {};
  std::string out = "<color=#";
  out.append(codeColor).append(">").append(text).append("</color>");
  return out;
}

// Looks up the exact key and does not parse: a colour cached by GetRGBColor("ff0000") is found
// under "#ff0000".
std::optional<Color> ColorUtils::CachedColor(std::string_view code) {
  Cache& cache = ColorCache();
  std::lock_guard lock(cache.mutex);
  if (auto it = cache.rgbColorDict.find(code); it != cache.rgbColorDict.end()) return it->second;
  return std::nullopt;
}

std::size_t ColorUtils::CachedColorCount() {
  Cache& cache = ColorCache();
  std::lock_guard lock(cache.mutex);
  return cache.rgbColorDict.size();
}

void ColorUtils::ClearCache() {
  Cache& cache = ColorCache();
  std::lock_guard lock(cache.mutex);
  cache.rgbColorDict.clear();
}

}  // namespace Lumaville
