// The JSON conversions of the records in skill_effect_records.hpp, compiled once here.
#include "data/skill_effect_records.hpp"

#include <charconv>
#include <cmath>
#include <string>

#include <boost/json/serialize.hpp>

#include "engine/debug.hpp"

namespace Lumaville {

namespace {

// Supplies the enum's type name for the warning in ReadEffectMember; the final return covers a
// kind value outside the listed cases.
std::string_view EnumTitle(EffectEnumKind kind) {
  switch (kind) {
    case EffectEnumKind::Impression:
      return "eEffectImpression";
    case EffectEnumKind::Category:
      return "eEffectCategory";
    case EffectEnumKind::ClientProcess:
      return "eClientProcessType";
    case EffectEnumKind::Feature:
      return "eEffectFeature";
    case EffectEnumKind::Method:
      return "eEffectMethod";
    case EffectEnumKind::Target:
      return "eEffectTarget";
    case EffectEnumKind::SubFeature:
      return "eEffectSubFeature";
  }
  return "effect member";
}

// Accepts a number only when it is whole and lies in 0..count-1: with 3 members, 2.0 gives 2,
// while 3, -1 and 1.5 give none. The negated comparison also refuses NaN, and the range test comes
// before the cast so that the value fits an int32.
std::optional<std::int32_t> Declared(EffectEnumKind kind, double number) {
  if (!(number >= 0.0) || number >= EffectEnumCount(kind) || std::floor(number) != number) return std::nullopt;
  return static_cast<std::int32_t>(number);
}

}  // namespace

void ReadEffectMember(const boost::json::value& json, EffectEnumKind kind, std::int32_t& out) {
  std::optional<std::int32_t> read;
  if (const boost::json::string* text = json.if_string()) {
    const std::string_view name(text->data(), text->size());
    if (name.empty()) {
      read = 0;
    } else if ((read = EffectEnumParse(kind, name)); !read) {
      // Text that is no member name may still be a number. The end check requires the whole text
      // to be digits, so "2" can pass, "2x" is refused, and "-1" parses but is turned down by
      // Declared.
      std::int64_t number = 0;
      const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
      if (error == std::errc() && end == name.data() + name.size()) read = Declared(kind, static_cast<double>(number));
    }
  } else if (json.is_int64()) {
    read = Declared(kind, static_cast<double>(json.get_int64()));
  } else if (json.is_uint64()) {
    read = Declared(kind, static_cast<double>(json.get_uint64()));
  } else if (json.is_double()) {
    read = Declared(kind, json.get_double());
  }
  if (read) {
    out = *read;
    return;
  }
  // Null, booleans, arrays, objects and refused names or numbers all end here, so out is set on
  // every path.
  out = 0;
  lv::engine::Debug::LogWarning("Unknown " + std::string(EnumTitle(kind)) + " " + boost::json::serialize(json) +
                                " in an effect, read as " + std::string(EffectEnumName(kind, 0)));
}

}  // namespace Lumaville

LV_JSON_INSTANTIATE(Lumaville::SkillMasterData,
                    Lumaville::SkillExtraMasterData,
                    Lumaville::ConsumeSkillData,
                    Lumaville::EffectMasterData)
