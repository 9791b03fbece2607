#include "base/json/strict_object.hpp"

#include <boost/json/parse.hpp>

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
  throw std::runtime_error(path + " " + std::string(what));
}

std::string StrictObject::Path(std::string_view key) const {
  return where_ + "." + std::string(key);
}

std::string StrictObject::Item(std::string_view list, std::size_t index) {
  return std::string(list) + "[" + std::to_string(index) + "]";
}

const boost::json::value& StrictObject::At(std::string_view key) const {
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
  if (v.is_uint64() && v.get_uint64() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return static_cast<std::int64_t>(v.get_uint64());
  }
  Fail(Path(key), "is not a 64-bit integer");
}

std::uint64_t StrictObject::Count(std::string_view key) const {
  const auto& v = At(key);
  if (v.is_uint64()) return v.get_uint64();
  if (v.is_int64() && v.get_int64() >= 0) return static_cast<std::uint64_t>(v.get_int64());
  Fail(Path(key), "is not a count");
}

int StrictObject::IntIn(std::string_view key, int min, int max) const {
  const auto n = Int(key);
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

std::string StrictObject::JsonObjectText(std::string_view key) const {
  auto text = Str(key);
  boost::system::error_code ec;
  const auto parsed = boost::json::parse(text, ec);
  if (ec || !parsed.is_object()) Fail(Path(key), "is not a JSON object text");
  return text;
}

}  // namespace lv::json
