// Dates and cultures: ISO texts parse or give nothing; a parsed date-time keeps its instant and
// offset through the JSON conventions the client runs with; custom date patterns format or throw
// lv::FormatError. Input: "<date text>\n<format pattern>".
#include "base/culture.hpp"
#include "base/date_time.hpp"
#include "base/errors.hpp"
#include "base/json/json.hpp"
#include "base/time_span.hpp"
#include "data/json_conventions.hpp"
#include "fuzz_support.hpp"
#include "net/network_request_execute.hpp"

namespace {

struct Conventions {
  Conventions() {
    Lumaville::InitializeJsonConverter();
    Lumaville::NetworkRequestExecute executor;
    executor.InitializeJsonConverter();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Conventions conventions;
  const auto [dateText, pattern] = lv::fuzz::SplitLine(lv::fuzz::Text(data, size));
  if (const auto parsed = lv::DateTimeOffset::TryParse(dateText)) {
    const std::string written = lv::json::WriteText(*parsed);
    const auto back = lv::json::Parse<lv::DateTimeOffset>(written);
    if (back.UtcTicks() != parsed->UtcTicks() || back.Offset().Ticks() != parsed->Offset().Ticks()) __builtin_trap();
    for (const lv::CultureInfo* culture : {&lv::CultureInfo::EnUs(), &lv::CultureInfo::ThTh(), &lv::CultureInfo::InvariantCulture()}) {
      try {
        (void)lv::FormatDateTime(parsed->DateTime(), parsed->Offset(), pattern, *culture);
      } catch (const lv::FormatError&) {
      }
    }
  }
  (void)lv::DateTime::TryParse(dateText);
  (void)lv::TimeSpan::TryParse(dateText);
  return 0;
}
