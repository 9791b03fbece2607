/*
 * Reads the members of one JSON object and turns each mismatch into a fault that carries the
 * member's path. The typed readers fetch their member through At, which faults when it is absent,
 * and then check its kind; failures end in Fail, which does not return. For members that hold JSON
 * as text, a Boost.JSON push parser runs over the text with a handler that keeps two flags and
 * builds no value.
 */
#include "base/json/strict_object.hpp"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/parse_options.hpp>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

namespace lv::json {

StrictObject::StrictObject(const boost::json::value& value, std::string where, Fault fault)
    : where_(std::move(where)), fault_(fault) {
  if (!value.is_object()) Fail(where_, "is not an object");
  object_ = &value.get_object();
}

void StrictObject::Fail(const std::string& path, std::string_view what) const {
  if (fault_) fault_(path, what);
  // Also keeps the [[noreturn]] promise when the fault callback returns: readers such as Int have
  // no return statement after their call to Fail.
  throw std::runtime_error(path + " " + std::string(what));
}

std::string StrictObject::Path(std::string_view key) const {
  return where_ + "." + std::string(key);
}

std::string StrictObject::Item(std::string_view list, std::size_t index) {
  return std::string(list) + "[" + std::to_string(index) + "]";
}

const boost::json::value& StrictObject::At(std::string_view key) const {
  // A member whose value is null is present and passes here; the typed readers then fault it for
  // its kind.
  const auto* v = object_->if_contains(key);
  if (!v) Fail(Path(key), "is missing");
  return *v;
}

std::string StrictObject::Str(std::string_view key) const {
  const auto& v = At(key);
  if (!v.is_string()) Fail(Path(key), "is not a text");
  return std::string(v.get_string());
}

std::int64_t StrictObject::Int(std::string_view key) const {
  const auto& v = At(key);
  if (v.is_int64()) return v.get_int64();
  // The parser stores an integer as int64 when it fits, so a uint64 within that range comes from a
  // value built in code. 9223372036854775808 is one too large and faults, and so does the double
  // 3.0.
  if (v.is_uint64() && v.get_uint64() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return static_cast<std::int64_t>(v.get_uint64());
  }
  Fail(Path(key), "is not a 64-bit integer");
}

std::uint64_t StrictObject::Count(std::string_view key) const {
  const auto& v = At(key);
  if (v.is_uint64()) return v.get_uint64();
  // A parsed 5 arrives here, since the parser yields uint64 just for numbers above the int64
  // range; -1 faults.
  if (v.is_int64() && v.get_int64() >= 0) return static_cast<std::uint64_t>(v.get_int64());
  Fail(Path(key), "is not a count");
}

int StrictObject::IntIn(std::string_view key, int min, int max) const {
  const auto n = Int(key);
  // Both ends are allowed values. The comparison is made in 64 bits before the cast, so 4294967297
  // faults instead of wrapping to 1.
  if (n < min || n > max) Fail(Path(key), "is out of range");
  return static_cast<int>(n);
}

bool StrictObject::Bool(std::string_view key) const {
  const auto& v = At(key);
  if (!v.is_bool()) Fail(Path(key), "is not true or false");
  return v.get_bool();
}

const boost::json::array& StrictObject::Array(std::string_view key) const {
  const auto& v = At(key);
  if (!v.is_array()) Fail(Path(key), "is not a list");
  return v.get_array();
}

namespace {

// Reads a JSON text without building anything, noting whether it is an object.
struct ObjectTextCheck {
  // basic_parser requires these four limits of its handler; at their maximum they refuse no text
  // for its size.
  static constexpr std::size_t max_object_size = std::numeric_limits<std::size_t>::max();
  static constexpr std::size_t max_array_size = std::numeric_limits<std::size_t>::max();
  static constexpr std::size_t max_key_size = std::numeric_limits<std::size_t>::max();
  static constexpr std::size_t max_string_size = std::numeric_limits<std::size_t>::max();
  using ec = boost::json::error_code;

  bool started = false;
  bool object = false;

  // The first event tells what the text is.
  bool First(bool isObject) {
    // In {"a":[1]} the object comes first and the later array changes nothing; in [{}] the array
    // comes first, so the flag stays false.
    if (!started) object = isObject;
    started = true;
    return true;
  }
  bool on_document_begin(ec&) { return true; }
  bool on_document_end(ec&) { return true; }
  bool on_object_begin(ec&) { return First(true); }
  bool on_object_end(std::size_t, ec&) { return true; }
  bool on_array_begin(ec&) { return First(false); }
  bool on_array_end(std::size_t, ec&) { return true; }
  bool on_key_part(std::string_view, std::size_t, ec&) { return true; }
  bool on_key(std::string_view, std::size_t, ec&) { return true; }
  // A string may arrive in parts, so either this or on_string can be the first event.
  bool on_string_part(std::string_view, std::size_t, ec&) { return First(false); }
  bool on_string(std::string_view, std::size_t, ec&) { return First(false); }
  bool on_number_part(std::string_view, ec&) { return First(false); }
  bool on_int64(std::int64_t, std::string_view, ec&) { return First(false); }
  bool on_uint64(std::uint64_t, std::string_view, ec&) { return First(false); }
  bool on_double(double, std::string_view, ec&) { return First(false); }
  bool on_bool(bool, ec&) { return First(false); }
  bool on_null(ec&) { return First(false); }
  bool on_comment_part(std::string_view, ec&) { return true; }
  bool on_comment(std::string_view, ec&) { return true; }
};

// Whether `text` is one JSON object, read as boost::json::parse reads by default.
bool IsJsonObjectText(std::string_view text) {
  boost::json::basic_parser<ObjectTextCheck> parser(boost::json::parse_options{});
  boost::json::error_code error;
  // The false says that no more input follows, so a text that stops midway is an error instead of
  // a wait for the rest.
  const std::size_t read = parser.write_some(false, text.data(), text.size(), error);
  // The parser stops without an error after a complete document, so the length check is what
  // refuses "{} x".
  return !error && read == text.size() && parser.done() && parser.handler().object;
}

}  // namespace

std::string StrictObject::JsonObjectText(std::string_view key) const {
  auto text = Str(key);
  if (!IsJsonObjectText(text)) Fail(Path(key), "is not a JSON object text");
  // The text is returned as it was stored, not written anew from parsed JSON.
  return text;
}

}  // namespace lv::json
