#include "core/extensions.hpp"

#include "base/regex.hpp"
#include "core/color_utils.hpp"

namespace Lumaville {
namespace {

const lv::Regex& SplitPattern() {
  static const lv::Regex pattern("(.*?)([=><]+)([0-9]+)");
  return pattern;
}

bool IsLineBreak(char32_t c) {
  switch (c) {
    case U'\n':
    case U'\v':
    case U'\f':
    case U'\r':
    case U'\u0085':
    case U'\u2028':
    case U'\u2029':
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---- StringExtension ----

std::string StringExtension::InColor(std::string_view msg, lv::engine::Color c) {
  std::string out = "<color=#";
  out.append(ColorUtils::GetColorCodeFromColor(c)).append(">").append(msg).append("</color>");
  return out;
}

std::string StringExtension::InColor(std::string_view msg, std::string_view color) {
  if (color.empty()) return {};
  std::string out = "<color=#";
  out.append(color).append(">").append(msg);
  return out;
}

std::string StringExtension::ToColorString(bool value) {
  return value ? InColor("True", lv::engine::Color(0, 1, 0)) : InColor("False", lv::engine::Color(1, 0, 0));
}

std::vector<std::string> StringExtension::RegexSplit(std::string_view item) {
  std::vector<std::string> parts = SplitPattern().Split(item);
  std::erase_if(parts, [](const std::string& part) { return part.empty(); });
  return parts;
}

std::int32_t StringExtension::AlphabetToNumber(char32_t alphabet) {
  return static_cast<std::int32_t>(lv::ToUpper(alphabet)) - 65;
}

std::string StringExtension::CleanNewline(std::string_view str) {
  std::string out;
  out.reserve(str.size());
  std::size_t offset = 0;
  while (offset < str.size()) {
    const lv::Utf8Char ch = lv::DecodeUtf8(str, offset);
    if (!ch.valid || !IsLineBreak(ch.codePoint)) out.append(str.substr(offset, ch.length));
    offset += ch.length;
  }
  return out;
}

bool StringExtension::ParseBool(std::string_view value) { return lv::ParseBool(value); }

std::int32_t StringExtension::ParseInt(std::string_view value) { return lv::ParseInt32(value); }

float StringExtension::ParseFloat(std::string_view value) { return lv::ParseFloat(value); }

bool StringExtension::StartWithAny(std::string_view value, std::initializer_list<std::string_view> words) {
  for (const std::string_view word : words) {
    if (lv::StartsWith(value, word)) return true;
  }
  return false;
}

// ---- LongExtension ----

std::string LongExtension::ToCurrencyFormat(std::int64_t num) {
  const lv::CultureInfo& culture = lv::CultureInfo::Current();
  if (num <= 10'000'000) return lv::FormatNumber(num, "N0", culture);
  // Large amounts go through single precision, the threshold too, as every client shows them.
  const float x = static_cast<float>(num);
  if (x >= 1e12f) return lv::FormatNumber(x / 1e12f, "N3", culture) + "T";
  return lv::FormatNumber(x / 1'000'000.f, "N3", culture) + "M";
}

std::string LongExtension::ToShortCurrencyFormat(std::int64_t num, bool isShortThousand, bool isShortMillion,
                                                 bool isShortBillion) {
  const lv::CultureInfo& culture = lv::CultureInfo::Current();
  // k = the number of digits beyond the first three: the integer part of log10(num) - 2, counted
  // exactly (a floating-point logarithm rounds up just below the powers of ten).
  std::int64_t p = 1;
  if (num > 0) {
    int digits = 0;
    for (std::int64_t rest = num; rest > 0; rest /= 10) ++digits;
    for (int k = digits - 3; k > 0; --k) p *= 10;
  }
  const std::int64_t n = (num / p) * p;
  if (n >= 1'000'000'000 && isShortBillion) return lv::FormatNumber(static_cast<double>(n) / 1e9, "0.##", culture) + "B";
  if (n >= 1'000'000 && isShortMillion) return lv::FormatNumber(static_cast<double>(n) / 1e6, "0.##", culture) + "M";
  if (n >= 1'000 && isShortThousand) return lv::FormatNumber(static_cast<double>(n) / 1e3, "0.##", culture) + "K";
  return lv::FormatNumber(n, "#,0", culture);
}

std::string LongExtension::ToThousandSeparators(std::int64_t num) {
  return lv::FormatNumber(num, "#,##0", lv::CultureInfo::Current());
}

}  // namespace Lumaville
