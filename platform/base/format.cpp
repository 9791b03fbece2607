/*
 * Expands patterns such as "{0,-8:N2}" into text. FormatList scans the pattern once from left to
 * right, copying literal characters and turning doubled braces into single ones. For each item it
 * passes the format to FormatArg::ToString, which picks a formatter by the type of the held value,
 * and then pads the result. A malformed pattern ends in Bad, so the caller gets a FormatError and
 * no partial text.
 */
#include "base/format.hpp"

#include "base/errors.hpp"
#include "base/text.hpp"

namespace lv {
namespace {

// Both limits are tested after every digit, so the int accumulators peak at 9,999,999 and cannot
// overflow.
constexpr int kMaxIndex = 1'000'000;
constexpr int kMaxWidth = 1'000'000;

// The position is a zero-based byte offset into the pattern.
[[noreturn]] void Bad(std::string_view pattern, std::size_t pos, std::string_view why) {
  throw FormatError("Input string was not in a correct format: " + std::string(why) + " at position " +
                    std::to_string(pos) + " in \"" + std::string(pattern) + "\"");
}

// Inherits the call operators of all its lambdas, so std::visit can choose one by the held type.
template <typename... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

// Text and bool arguments ignore the format: {0:N2} prints a string unchanged.
std::string FormatArg::ToString(std::string_view format, const CultureInfo& culture) const {
  return std::visit(
      Overloaded{
          [](std::monostate) { return std::string(); },
          [&](const Integer& v) { return FormatInteger(v.value, v.byteWidth, format, culture); },
          [&](std::uint64_t v) { return FormatNumber(v, format, culture); },
          [&](double v) { return FormatNumber(v, format, culture); },
          [&](float v) { return FormatNumber(v, format, culture); },
          [](bool v) { return std::string(v ? "True" : "False"); },
          [](std::string_view v) { return std::string(v); },
          [&](Owned) { return owned_; },
          [&](TimeSpan v) { return format.empty() ? v.ToString() : v.ToString(format, culture); },
          [&](const DateTime& v) { return v.ToString(format, culture); },
          [&](const DateTimeOffset& v) { return v.ToString(format, culture); },
      },
      value_);
}

std::string FormatList(const CultureInfo& culture, std::string_view pattern, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(pattern.size() + args.size() * 8);
  std::size_t pos = 0;
  const std::size_t len = pattern.size();
  while (pos < len) {
    const char c = pattern[pos];
    if (c == '}') {
      if (pos + 1 < len && pattern[pos + 1] == '}') {
        out += '}';
        pos += 2;
        continue;
      }
      Bad(pattern, pos, "a lone '}'");
    }
    if (c != '{') {
      out += c;
      ++pos;
      continue;
    }
    // With 5 as argument, "{{{0}}}" gives "{5}": the first two braces are a literal, the item
    // closes at the first '}', and the remaining pair is a literal again.
    if (pos + 1 < len && pattern[pos + 1] == '{') {
      out += '{';
      pos += 2;
      continue;
    }
    // A format item: {index[,alignment][:format]}
    const std::size_t start = pos;
    ++pos;
    if (pos >= len || pattern[pos] < '0' || pattern[pos] > '9') Bad(pattern, start, "a '{' without an item number");
    int index = 0;
    while (pos < len && pattern[pos] >= '0' && pattern[pos] <= '9') {
      index = index * 10 + (pattern[pos] - '0');
      if (index >= kMaxIndex) Bad(pattern, start, "an item number too large");
      ++pos;
    }
    if (static_cast<std::size_t>(index) >= args.size())
      Bad(pattern, start, "item {" + std::to_string(index) + "} has no argument (" + std::to_string(args.size()) +
                              " given)");
    while (pos < len && pattern[pos] == ' ') ++pos;
    int width = 0;
    bool left = false;
    if (pos < len && pattern[pos] == ',') {
      ++pos;
      while (pos < len && pattern[pos] == ' ') ++pos;
      if (pos < len && pattern[pos] == '-') {
        left = true;
        ++pos;
      }
      if (pos >= len || pattern[pos] < '0' || pattern[pos] > '9') Bad(pattern, start, "an alignment without digits");
      while (pos < len && pattern[pos] >= '0' && pattern[pos] <= '9') {
        width = width * 10 + (pattern[pos] - '0');
        if (width >= kMaxWidth) Bad(pattern, start, "an alignment too large");
        ++pos;
      }
      while (pos < len && pattern[pos] == ' ') ++pos;
    }
    // Stays empty for "{0}" and "{0:}" alike.
    std::string_view itemFormat;
    if (pos < len && pattern[pos] == ':') {
      ++pos;
      const std::size_t formatStart = pos;
      // The format ends at the first '}', so it cannot contain a brace, not even a doubled one.
      while (pos < len && pattern[pos] != '}') {
        if (pattern[pos] == '{') Bad(pattern, pos, "a '{' inside a format string");
        ++pos;
      }
      itemFormat = pattern.substr(formatStart, pos - formatStart);
    }
    // Catches the end of the pattern as well as stray characters, as in "{0x}".
    if (pos >= len || pattern[pos] != '}') Bad(pattern, start, "an unclosed format item");
    ++pos;
    const std::string text = args[static_cast<std::size_t>(index)].ToString(itemFormat, culture);
    const std::size_t units = Utf16Length(text);
    // Compared before subtracting because the unsigned difference would wrap. Text wider than the
    // alignment is kept whole; "abc" in {0,6} gets three blanks in front.
    const std::size_t pad = units < static_cast<std::size_t>(width) ? static_cast<std::size_t>(width) - units : 0;
    if (!left) out.append(pad, ' ');
    out += text;
    if (left) out.append(pad, ' ');
  }
  return out;
}

}  // namespace lv
