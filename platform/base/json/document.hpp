#pragma once
// JSON documents and the options of the record layer: parsing a text into a Boost.JSON value
// (doubles rounded exactly, memory from a monotonic resource scoped to the document) and writing a
// value back to text (non-finite numbers as null, numbers in their shortest form).
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/storage_ptr.hpp>
#include <boost/json/value.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace lv::json {

// Options of a read. A default-constructed ReadOptions is the plain settings.
struct ReadOptions {
  // Pattern that date-time converters expect; empty means ISO 8601 with offset.
  std::string dateTimeFormat;
};

// Options of a write. A default-constructed WriteOptions is the plain settings.
struct WriteOptions {
  // Leave out members equal to the value the record's default constructor gives them.
  bool omitDefaults = false;
  // Write every enum by member name (a value without a name stays a number).
  bool enumNames = false;
  // Two-space indented text instead of the compact form.
  bool indented = false;
  // Pattern that date-time converters write; empty means ISO 8601 with offset.
  std::string dateTimeFormat;
  // Pattern that date-times without offset are written with, ahead of dateTimeFormat (which then
  // applies to date-times with offset only); empty: dateTimeFormat's rule for both.
  std::string plainDateTimeFormat;
};

struct JsonSettings {
  ReadOptions read;
  WriteOptions write;
};

// The process-wide default settings, used by every read and write not given options of its own.
// The network layer installs its date-time format here at start-up, before other threads read.
class DefaultSettings {
 public:
  static JsonSettings& Instance();
  // Back to the plain settings (tests).
  static void Reset();
};

// How deep arrays and objects may nest in a parsed text.
inline constexpr std::size_t kMaxDepth = 64;

// Parses a whole text (comments, trailing commas and a leading UTF-8 byte-order mark allowed,
// UTF-8 checked) into a value whose
// memory comes from `storage`. Throws JsonError "<root>: invalid JSON (...)".
boost::json::value ParseValue(std::string_view text, boost::json::storage_ptr storage = {});

// A parsed text that owns the memory of its values: a monotonic resource that is released at once
// when the document goes away. Values read out of it into records are copied.
class Document {
 public:
  explicit Document(std::string_view text);
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  const boost::json::value& Root() const noexcept { return root_; }

 private:
  boost::json::monotonic_resource resource_;
  boost::json::value root_;
};

// The value as JSON text: compact, or indented by two spaces. Non-finite doubles become null,
// doubles take their shortest round-trip form (1.0 stays "1.0"), invalid UTF-8 becomes U+FFFD.
std::string ToText(const boost::json::value& value, bool indented = false);
void AppendText(std::string& out, const boost::json::value& value, bool indented = false);

// The double nearest to the shortest decimal text of `f`, so that 0.1f is written as 0.1.
double FloatToDouble(float f) noexcept;

namespace detail {
// The double of a number literal as the parser gave it, whose last part is `last` and whose
// earlier parts (when the literal came in pieces) are in `parts`, which is emptied: Boost's value,
// or the literal's exact one where Boost's fast conversion may be a unit off (more than 15 digits,
// or an exponent; Boost is exact only for a mantissa below 2^53 scaled by 10^e with |e| <= 22).
double RoundExactly(double parsed, std::string_view last, std::string& parts);
}  // namespace detail

}  // namespace lv::json
