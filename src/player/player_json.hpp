#pragma once
// JSON rules of the player records beyond the record layer's: shared sub-records and collections
// held through std::shared_ptr (the record layer's converter: null reads as absent, a read makes a
// fresh object), and member names matched without regard to letter case for the records that opt
// in (LV_PLAYER_JSON_ANY_CASE, core/any_case_json.hpp).
#include <boost/json/value.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "core/any_case_json.hpp"

namespace Lumaville {

// Collections of the player records: maps keep the order in which their entries arrived. Shared
// collections are held by reference (std::shared_ptr), absent when null.
template <class V>
using TextMap = lv::OrderedMap<std::string, V>;
template <class V>
using SharedTextMap = std::shared_ptr<TextMap<V>>;
using SharedTextList = std::shared_ptr<std::vector<std::string>>;

}  // namespace Lumaville
