// Composite and number formats: a pattern formats its arguments or throws lv::FormatError.
// Input: "<composite pattern>\n<number format>".
#include <array>

#include "base/culture.hpp"
#include "base/errors.hpp"
#include "base/format.hpp"
#include "fuzz_support.hpp"

// FormatError is the one exception a run accepts; any other leaves this function and ends the
// fuzzer as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [pattern, numberFormat] = lv::fuzz::SplitLine(lv::fuzz::Text(data, size));
  // Indexes 0 to 3 of a pattern find an argument: a negative integer, a fraction, a text and a
  // default-made one.
  const std::array<lv::FormatArg, 4> args = {lv::FormatArg(std::int32_t{-1234567}), lv::FormatArg(3.25),
                                             lv::FormatArg(std::string("text")), lv::FormatArg()};
  for (const lv::CultureInfo* culture : {&lv::CultureInfo::EnUs(), &lv::CultureInfo::ThTh()}) {
    try {
      (void)lv::FormatList(*culture, pattern, args);
    } catch (const lv::FormatError&) {
    }
    // A try of its own, so that a refused composite pattern does not skip the number format.
    try {
      (void)lv::FormatNumber(std::int64_t{-9876543210}, numberFormat, *culture);
      (void)lv::FormatNumber(std::uint64_t{18446744073709551615ULL}, numberFormat, *culture);
      (void)lv::FormatNumber(-0.000123456789, numberFormat, *culture);
      (void)lv::FormatNumber(1.5e300, numberFormat, *culture);
    } catch (const lv::FormatError&) {
    }
  }
  return 0;
}
