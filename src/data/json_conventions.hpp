#pragma once
// How the game reads JSON outside the records themselves: the process-wide default settings, a
// plain-settings reader for byte buffers, and the reader for a sequence of object texts from server
// storage. The enum converters are lv::json::GenericEnumConverter / EmptyStringEnumConverter.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.hpp"
#include "base/json/json.hpp"

namespace Lumaville {

// The pattern of date-times without offset in every default read and write:
// "yyyy-MM-ddTHH:mm:ss.fffffffZ" (invariant culture, UTC clock time).
inline constexpr std::string_view kJsonDateTimeFormat = "yyyy-MM-ddTHH:mm:ss.fffffffZ";

// Installs the game's default JSON settings (lv::json::DefaultSettings) once, when the game-server
// client is set up; every later read and write without options uses them. Reading: date-time texts
// with "Z" or an offset give their UTC clock time. Records are values, so there are no reference
// loops to skip. Writing: a date-time without offset as "yyyy-MM-ddTHH:mm:ss.fffffffZ" (its clock
// time taken as UTC), one with offset in the record layer's ISO form with its own offset.
void InitializeJsonConverter();

class JsonBytesUtility {
 public:
  JsonBytesUtility() = delete;

  // The bytes read as UTF-8 JSON into a T with the plain settings (not the default ones). A JSON
  // null gives nothing; text that is not JSON, not UTF-8, or not a T throws lv::json::JsonError.
  template <class T>
  static std::optional<T> Deserialize(lv::ByteSpan data) {
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    const lv::json::Document document(text);
    if (document.Root().is_null()) return std::nullopt;
    T out{};
    lv::json::ReadInto(document.Root(), out, lv::json::ReadOptions{});
    return out;
  }
};

class JsonConvertExtension {
 public:
  JsonConvertExtension() = delete;

  // The texts joined as "{0},{1}", every "," trimmed from both ends of the join, the result put in
  // "[{0}]": the array text DeserializeObjects reads.
  static std::string JoinObjects(const std::vector<std::string>& jsonTexts);

  // One record per text, in order, read with the default settings. An empty sequence gives an
  // empty list; an empty text inside it, or a "," at the end of a text other than the last, makes
  // the read fail with lv::json::JsonError.
  template <class T>
  static std::vector<T> DeserializeObjects(const std::vector<std::string>& jsonArray) {
    return lv::json::Parse<std::vector<T>>(JoinObjects(jsonArray));
  }
};

}  // namespace Lumaville
