/*
 * Parses JSON text into a Boost.JSON value and writes values back as text. ParseValue drives a
 * Boost basic_parser whose handler pushes finished items onto a value stack, and it hands out the
 * result once the whole text is consumed. Doubles are converted again from their literal where
 * that is needed. Writing is a recursion over the value that appends to one string. The
 * process-wide settings kept here are consulted by neither direction.
 */
#include "base/json/document.hpp"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/value_stack.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

#include "base/json/error.hpp"

namespace lv::json {
namespace {

// std::from_chars rounds correctly and ignores the locale. The whole literal must be consumed,
// otherwise the fallback stands.
double Exact(std::string_view literal, double fallback) {
  double d = 0;
  const auto [end, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), d);
  // Out of range keeps what Boost computed (an infinity or a zero of the right sign).
  if (ec != std::errc() || end != literal.data() + literal.size()) return fallback;
  return d;
}

}  // namespace

double detail::RoundExactly(double parsed, std::string_view last, std::string& parts) {
  // A literal that came in pieces is joined first and converted again whatever its length.
  // Clearing afterwards leaves the buffer ready for the next number.
  if (!parts.empty()) {
    parts.append(last.data(), last.size());
    const double d = Exact(parts, parsed);
    parts.clear();
    return d;
  }
  // With a decimal point among them, 16 characters hold at most 15 digits, so 0.5 is returned as
  // parsed while 0.12345678901234567 is converted again.
  if (last.size() > 16 || last.find_first_of("eE") != std::string_view::npos) return Exact(last, parsed);
  return parsed;
}

namespace {

// Builds values like Boost's own parser, but rounds doubles exactly (detail::RoundExactly).
class ExactHandler {
 public:
  // basic_parser takes these limits from its handler and fails the parse when one is exceeded.
  static constexpr std::size_t max_object_size = boost::json::object::max_size();
  static constexpr std::size_t max_array_size = boost::json::array::max_size();
  static constexpr std::size_t max_key_size = boost::json::string::max_size();
  static constexpr std::size_t max_string_size = boost::json::string::max_size();

  ExactHandler(unsigned char* temp, std::size_t tempSize) : st({}, temp, tempSize) {}

  bool on_document_begin(boost::json::error_code&) { return true; }
  bool on_document_end(boost::json::error_code&) { return true; }
  bool on_object_begin(boost::json::error_code&) { return true; }
  // The members are already on the stack: {"a":1,"b":2} arrives with n = 2, and push_object
  // replaces those two pairs by one object. That is why on_object_begin has nothing to do; arrays
  // work the same way.
  bool on_object_end(std::size_t n, boost::json::error_code&) {
    st.push_object(n);
    return true;
  }
  bool on_array_begin(boost::json::error_code&) { return true; }
  bool on_array_end(std::size_t n, boost::json::error_code&) {
    st.push_array(n);
    return true;
  }
  // Pieces gather on the stack until on_key delivers the last one; string pieces wait for
  // on_string likewise.
  bool on_key_part(boost::json::string_view s, std::size_t, boost::json::error_code&) {
    st.push_chars(s);
    return true;
  }
  bool on_key(boost::json::string_view s, std::size_t, boost::json::error_code&) {
    st.push_key(s);
    return true;
  }
  bool on_string_part(boost::json::string_view s, std::size_t, boost::json::error_code&) {
    st.push_chars(s);
    return true;
  }
  bool on_string(boost::json::string_view s, std::size_t, boost::json::error_code&) {
    st.push_string(s);
    return true;
  }
  // Earlier pieces of a number wait here. Each callback that ends a number empties the buffer, or
  // its digits would be put in front of a later double.
  bool on_number_part(boost::json::string_view s, boost::json::error_code&) {
    numberPart_.append(s.data(), s.size());
    return true;
  }
  bool on_int64(std::int64_t i, boost::json::string_view, boost::json::error_code&) {
    numberPart_.clear();
    st.push_int64(i);
    return true;
  }
  bool on_uint64(std::uint64_t u, boost::json::string_view, boost::json::error_code&) {
    numberPart_.clear();
    st.push_uint64(u);
    return true;
  }
  bool on_double(double d, boost::json::string_view s, boost::json::error_code&) {
    st.push_double(detail::RoundExactly(d, std::string_view(s.data(), s.size()), numberPart_));
    return true;
  }
  bool on_bool(bool b, boost::json::error_code&) {
    st.push_bool(b);
    return true;
  }
  bool on_null(boost::json::error_code&) {
    st.push_null();
    return true;
  }
  bool on_comment_part(boost::json::string_view, boost::json::error_code&) { return true; }
  bool on_comment(boost::json::string_view, boost::json::error_code&) { return true; }

  // Public because ParseValue resets it before parsing and releases the result from it afterwards.
  boost::json::value_stack st;

 private:
  std::string numberPart_;
};

[[noreturn]] void ThrowInvalid(std::string_view text, std::size_t offset,
                               const boost::json::error_code& ec) {
  offset = std::min(offset, text.size());
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  throw JsonError("invalid JSON (" + ec.message() + " at line " + std::to_string(line) +
                  ", column " + std::to_string(column) + ")");
}

// ---- text writer ----

constexpr char kHex[] = "0123456789abcdef";

// Length of the valid UTF-8 sequence starting at p (lead byte >= 0x80), or 0 when it is invalid.
std::size_t Utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
  const unsigned char c = p[0];
  const std::size_t left = static_cast<std::size_t>(end - p);
  // The bound is tested before the byte is read, so a sequence cut off by the end of the text
  // counts as invalid.
  auto cont = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
    return i < left && p[i] >= lo && p[i] <= hi;
  };
  // C0 and C1 could only start overlong forms, so two-byte leads begin at C2. The narrowed
  // second-byte ranges below exclude overlong forms (E0, F0), surrogates (ED) and code points
  // above U+10FFFF (F4).
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
  if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
  if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
  if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
  if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
  if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
  return 0;
}

void AppendString(std::string& out, std::string_view text) {
  out += '"';
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  while (p < end) {
    const auto* run = p;
    while (p < end && *p >= 0x20 && *p < 0x80 && *p != '"' && *p != '\\') ++p;
    // Plain ASCII is copied a run at a time; only the byte that ended the run needs a decision.
    out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
    if (p == end) break;
    const unsigned char c = *p;
    if (c >= 0x80) {
      const std::size_t n = Utf8SequenceLength(p, end);
      if (n == 0) {
        out += "\xEF\xBF\xBD";  // U+FFFD
        // Skips a single byte, so a sequence cut short after E2 82 gives two replacement
        // characters.
        ++p;
      } else {
        out.append(reinterpret_cast<const char*>(p), n);
        p += n;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
        break;
    }
    ++p;
  }
  out += '"';
}

void AppendDouble(std::string& out, double d) {
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, d);
  const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
  out += text;
  // Keeps the number a double when it is read back: 3.0 comes out of to_chars as "3", which would
  // parse as an integer.
  if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

template <class I>
void AppendInteger(std::string& out, I i) {
  // The longest 64-bit integers take 20 characters, sign included, so to_chars cannot run out of
  // room.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, i);
  out.append(buf, static_cast<std::size_t>(r.ptr - buf));
}

void NewLine(std::string& out, int depth) {
  out += '\n';
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

// depth is the level of the value itself: children are indented at depth + 1 and the closing
// bracket at depth. The caller has already placed the cursor, so nothing is written before the
// value.
void AppendValue(std::string& out, const boost::json::value& v, bool indented, int depth) {
  switch (v.kind()) {
    case boost::json::kind::null: out += "null"; break;
    case boost::json::kind::bool_: out += v.get_bool() ? "true" : "false"; break;
    case boost::json::kind::int64: AppendInteger(out, v.get_int64()); break;
    case boost::json::kind::uint64: AppendInteger(out, v.get_uint64()); break;
    case boost::json::kind::double_: AppendDouble(out, v.get_double()); break;
    case boost::json::kind::string: {
      const auto& s = v.get_string();
      AppendString(out, std::string_view(s.data(), s.size()));
      break;
    }
    case boost::json::kind::array: {
      const auto& a = v.get_array();
      out += '[';
      bool first = true;
      for (const auto& e : a) {
        if (!first) out += ',';
        first = false;
        if (indented) NewLine(out, depth + 1);
        AppendValue(out, e, indented, depth + 1);
      }
      // An empty array stays "[]" even when indented; the same goes for an empty object.
      if (indented && !a.empty()) NewLine(out, depth);
      out += ']';
      break;
    }
    case boost::json::kind::object: {
      const auto& o = v.get_object();
      out += '{';
      bool first = true;
      for (const auto& kv : o) {
        if (!first) out += ',';
        first = false;
        if (indented) NewLine(out, depth + 1);
        AppendString(out, std::string_view(kv.key().data(), kv.key().size()));
        out += indented ? ": " : ":";
        AppendValue(out, kv.value(), indented, depth + 1);
      }
      if (indented && !o.empty()) NewLine(out, depth);
      out += '}';
      break;
    }
  }
}

}  // namespace

// The local static is built on first use, and that step is thread-safe. Later changes through the
// reference are not synchronized.
JsonSettings& DefaultSettings::Instance() {
  static JsonSettings settings;
  return settings;
}

// Assigns in place, so references obtained earlier stay valid and see the plain settings.
void DefaultSettings::Reset() { Instance() = JsonSettings{}; }

boost::json::value ParseValue(std::string_view text, boost::json::storage_ptr storage) {
  // Text files saved with a UTF-8 byte-order mark read as if it were not there.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  boost::json::parse_options options;
  options.max_depth = kMaxDepth;
  options.allow_comments = true;
  options.allow_trailing_commas = true;
  // First working space of the value stack; declared before the parser so that it outlives it.
  unsigned char temp[2048];
  boost::json::basic_parser<ExactHandler> parser(options, temp, sizeof temp);
  // Has to happen before any input is written, as it decides which storage the resulting value
  // uses.
  parser.handler().st.reset(std::move(storage));
  boost::json::error_code ec;
  // false means that no more input follows, so text that ends too early is an error.
  const std::size_t n = parser.write_some(false, text.data(), text.size(), ec);
  // The parser stops after one complete value: "{} x" leaves the x unread and becomes extra_data.
  if (!ec && n < text.size()) ec = boost::json::error::extra_data;
  if (!ec && !parser.done()) ec = boost::json::error::incomplete;
  // Must come before release(), which requires a completely parsed value.
  if (ec) ThrowInvalid(text, n, ec);
  return parser.handler().st.release();
}

// resource_ is declared before root_, so it exists when parsing starts and is destroyed last.
// root_ refers to it by address, so a Document has to stay where it was built. The text size is
// only a first guess at the memory needed.
Document::Document(std::string_view text)
    : resource_(std::max<std::size_t>(1024, text.size())),
      root_(ParseValue(text, boost::json::storage_ptr(&resource_))) {}

std::string ToText(const boost::json::value& value, bool indented) {
  std::string out;
  AppendText(out, value, indented);
  return out;
}

void AppendText(std::string& out, const boost::json::value& value, bool indented) {
  AppendValue(out, value, indented, 0);
}

// A plain cast of 0.1f gives 0.10000000149011612. Going through the shortest float text "0.1"
// gives the double 0.1 instead. Non-finite values skip the text step.
double FloatToDouble(float f) noexcept {
  if (!std::isfinite(f)) return static_cast<double>(f);
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, f);
  double d = 0;
  std::from_chars(buf, r.ptr, d);
  return d;
}

}  // namespace lv::json
