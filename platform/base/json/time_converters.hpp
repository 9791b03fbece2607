#pragma once
// JSON conversion of the base layer's time types. A date-time with offset is an ISO 8601 text
// ("2024-03-10T23:59:30.0000000+07:00"; "Z" or no offset read as +00:00); a plain date-time is an
// ISO text without offset; a time span is the constant form "[-][d.]hh:mm:ss[.fffffff]".
// WriteOptions::dateTimeFormat, when set, is the custom format date-times are written with.
#include <boost/json/value.hpp>

#include <algorithm>
#include <string>
#include <string_view>

#include "base/culture.hpp"
#include "base/date_time.hpp"
#include "base/json/convert.hpp"
#include "base/json/error.hpp"
#include "base/time_span.hpp"

namespace lv::json {

namespace detail {
// Reads a JSON text through T::TryParse; `what` names the expected kind in the error.
template <class T>
T ParseTimeText(const boost::json::value& json, const char* what) {
  const auto* text = json.if_string();
  if (!text) throw JsonError(std::string("expected ") + what + " text");
  auto parsed = T::TryParse(std::string_view(*text));
  if (!parsed) {
    const auto shown = text->subview(0, std::min<std::size_t>(text->size(), 40));
    throw JsonError(std::string("invalid ") + what + " \"" + std::string(shown) + "\"");
  }
  return *parsed;
}
}  // namespace detail

template <>
struct JsonConverter<DateTimeOffset> {
  static void Read(const boost::json::value& json, DateTimeOffset& out, ReadContext&) {
    out = detail::ParseTimeText<DateTimeOffset>(json, "date-time");
  }
  static void Write(const DateTimeOffset& in, boost::json::value& out, WriteContext& ctx) {
    const auto& format = ctx.Options().dateTimeFormat;
    out = format.empty() ? in.ToIsoString() : in.ToString(format, CultureInfo::InvariantCulture());
  }
};

template <>
struct JsonConverter<DateTime> {
  static void Read(const boost::json::value& json, DateTime& out, ReadContext&) {
    out = detail::ParseTimeText<DateTime>(json, "date-time");
  }
  static void Write(const DateTime& in, boost::json::value& out, WriteContext& ctx) {
    const auto& plain = ctx.Options().plainDateTimeFormat;
    const auto& format = plain.empty() ? ctx.Options().dateTimeFormat : plain;
    out = format.empty() ? in.ToIsoString() : in.ToString(format, CultureInfo::InvariantCulture());
  }
};

template <>
struct JsonConverter<TimeSpan> {
  static void Read(const boost::json::value& json, TimeSpan& out, ReadContext&) {
    out = detail::ParseTimeText<TimeSpan>(json, "time-span");
  }
  static void Write(const TimeSpan& in, boost::json::value& out, WriteContext&) { out = in.ToString(); }
};

}  // namespace lv::json
