#include "base/json/convert.hpp"

#include <string>

namespace lv::json::detail {
namespace {

std::string TextOf(const boost::json::value& v) { return ToText(v); }

std::string DoubleText(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  return ToText(boost::json::value(d));
}

}  // namespace

void ThrowExpected(std::string_view what) { throw JsonError("expected " + std::string(what)); }

void ThrowNotWhole(double got) { throw JsonError("expected integer, got " + DoubleText(got)); }

void ThrowIntegerRange(const boost::json::value& got, std::string_view low, std::string_view high) {
  throw JsonError("expected integer in [" + std::string(low) + ", " + std::string(high) + "], got " + TextOf(got));
}

void ThrowFloatRange(std::string_view type, double got) {
  throw JsonError("expected number in " + std::string(type) + " range, got " + DoubleText(got));
}

void ThrowEnum(std::string_view type, const boost::json::value* got) {
  if (!got) throw JsonError("expected " + std::string(type) + " name or number");
  throw JsonError("expected " + std::string(type) + " number in the range of its underlying type, got " +
                  TextOf(*got));
}

void ThrowEnumValue(std::string_view type, const boost::json::value& got) {
  throw JsonError("expected " + std::string(type) + " name or number, got " + TextOf(got));
}

void ThrowEnumName(std::string_view type, std::string_view got) {
  ThrowEnumValue(type, boost::json::value(boost::json::string_view(got.data(), got.size())));
}

void ThrowKey(std::string_view what, std::string_view got) {
  throw JsonError("expected " + std::string(what) + " key, got " +
                  ToText(boost::json::value(boost::json::string_view(got.data(), got.size()))));
}

void ThrowUnableToConvert(const boost::json::value& token, std::string_view type) {
  std::string text;
  if (const boost::json::string* s = token.if_string()) {
    text.assign(s->data(), s->size());
  } else if (!token.is_null()) {
    text = TextOf(token);
  }
  throw JsonError("Unable to convert " + text + " to " + std::string(type));
}

}  // namespace lv::json::detail
