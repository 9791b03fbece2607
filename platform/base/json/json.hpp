#pragma once
// The JSON record layer: include this one header to describe records and enums and to read and
// write them. The rules every record follows:
//   - missing or null members keep the values the record's constructor gave them; unknown members
//     are ignored; members are looked up at the next position of the object first, then by key;
//   - bool and string are strict; integers are range-checked per width and accept whole doubles
//     (3.0); floats and doubles accept any number; non-finite values are written as null;
//   - enums read a member name (exact, then ignoring case), an integer text or a number inside the
//     underlying type's range, and are written as numbers unless described with the _NAMES macros,
//     attached to a name-writing converter, or written with WriteOptions::enumNames;
//   - maps (lv::OrderedMap keeps the source order, std::map sorts) take string, integer or
//     described-enum keys, enum keys read as name or number and written as names;
//   - a mismatch throws JsonError naming the member path ("items[3].price: expected number").
//
// How a records header and its conversion source are organised. Conversion code over the described
// members is what costs compile time (about a quarter of a second per record at -O2), so it is
// compiled once, in a source of its own, while every other file only sees the descriptions:
//
//   // quest_records.hpp
//   #include "base/json/json.hpp"
//   namespace Lumaville::Quest {
//   enum class eQuestKind { Main, Side };
//   LV_JSON_ENUM(eQuestKind, Main, Side)
//   struct QuestRow { std::int32_t id = 0; eQuestKind kind{}; std::string default_; };
//   LV_JSON_STRUCT(QuestRow, (), (id, kind, default_))
//   LV_JSON_RENAME(QuestRow, {"default_", "default"})
//   }  // namespace Lumaville::Quest
//   LV_JSON_EXTERN(Lumaville::Quest::QuestRow)           // global scope, qualified names
//
//   // quest_records_json.cpp: the only source that instantiates the conversions
//   #include "quest_records.hpp"
//   LV_JSON_INSTANTIATE(Lumaville::Quest::QuestRow)
//
// Group some tens of records per conversion source so that the build compiles the groups in
// parallel. A record without LV_JSON_EXTERN still works: each source that reads it then compiles
// its conversion itself.
#include "base/json/convert.hpp"      // IWYU pragma: export
#include "base/json/describe.hpp"     // IWYU pragma: export
#include "base/json/document.hpp"     // IWYU pragma: export
#include "base/json/enum_names.hpp"   // IWYU pragma: export
#include "base/json/error.hpp"        // IWYU pragma: export
#include "base/json/ordered_map.hpp"  // IWYU pragma: export
#include "base/json/pointer_converters.hpp"  // IWYU pragma: export
#include "base/json/time_converters.hpp"  // IWYU pragma: export
