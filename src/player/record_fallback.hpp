#pragma once
// Reading a stored record that carries a value the client cannot convert (a number past its
// width, a text that is no date): the member that fails is taken out and the record read again,
// so it keeps the value the record's constructor gives it, with a warning naming the member. The
// rest of the record reads as stored, so one bad value never stops every start. A text that is no
// JSON at all still fails.
#include <functional>
#include <string>
#include <string_view>

#include <boost/json/value.hpp>

#include "base/json/json.hpp"

namespace Lumaville {

// Reads `text` with `read` (called again after each member taken out); `what` names the record in
// the log ("The player record"). Throws lv::json::JsonError for an invalid text or a fault at the
// root.
void ReadRecordKeepingDefaults(std::string_view text, std::string_view what,
                               const std::function<void(const boost::json::value&)>& read);

// Takes the member or element the path names ("profile.gift", "items[3]", "map[\"a.b\"]") out of
// `root`: an object's member is erased, an array's element set to null. False when the path names
// the root or nothing in `root`.
bool EraseJsonPath(boost::json::value& root, std::string_view path);

template <class T>
T ReadKeepingDefaults(std::string_view text, std::string_view what) {
  T record;
  ReadRecordKeepingDefaults(text, what, [&record](const boost::json::value& json) {
    record = T();
    lv::json::ReadInto(json, record);
  });
  return record;
}

}  // namespace Lumaville
