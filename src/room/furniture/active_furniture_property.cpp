/*
 * Works out whether a piece is within its active period and hands back both ends of that period.
 * The two ParseActiveTime overloads only differ in how they find the "active" and "inactive"
 * texts; both leave reading the times and comparing them with now to CommonDetermineActiveTime.
 */
#include "room/furniture/active_furniture_property.hpp"

#include "base/regex.hpp"
#include "core/time_utils.hpp"

namespace Lumaville {

namespace {

const lv::Regex& ActivePattern() {
  static const lv::Regex pattern(ActiveFurnitureProperty::ActiveAtPropertyPattern);
  return pattern;
}

const lv::Regex& InactivePattern() {
  static const lv::Regex pattern(ActiveFurnitureProperty::InactiveAtPropertyPattern);
  return pattern;
}

std::string RemoveAll(std::string text, std::string_view word) {
  // The search goes on from the place of the erase, so a word formed by joining the two sides is
  // kept. The word must not be empty: it would be found at each position and the loop would not
  // end.
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) text.erase(at, word.size());
  return text;
}

}  // namespace

bool ActiveFurnitureProperty::ParseActiveTime(const std::vector<std::string>& values, lv::DateTimeOffset& startAt,
                                              lv::DateTimeOffset& endAt) {
  const std::string* active = nullptr;
  const std::string* inactive = nullptr;
  for (const std::string& value : values) {
    if (active == nullptr && ActivePattern().IsMatch(value)) active = &value;
    if (inactive == nullptr && InactivePattern().IsMatch(value)) inactive = &value;
  }
  // Both times are reset before the early return, so a piece without a period does not keep the
  // caller's old values.
  startAt = lv::DateTimeOffset();
  endAt = lv::DateTimeOffset();
  if (active == nullptr || inactive == nullptr) return true;
  return CommonDetermineActiveTime(*active, *inactive, startAt, endAt);
}

bool ActiveFurnitureProperty::ParseActiveTime(const std::string& activeText, const std::string& inactiveText,
                                              lv::DateTimeOffset& startAt, lv::DateTimeOffset& endAt) {
  const lv::RegexMatch active = ActivePattern().Match(activeText);
  const lv::RegexMatch inactive = InactivePattern().Match(inactiveText);
  // Only the matched part is passed on. A text without a match becomes empty and reads as the zero
  // time, so here a missing inactive entry makes the piece inactive, while the list overload calls
  // an incomplete pair active.
  return CommonDetermineActiveTime(active.success ? active.value : std::string(),
                                   inactive.success ? inactive.value : std::string(), startAt, endAt);
}

bool ActiveFurnitureProperty::CommonDetermineActiveTime(const std::string& activeText, const std::string& inactiveText,
                                                        lv::DateTimeOffset& startAt, lv::DateTimeOffset& endAt) {
  startAt = TimeUtils::UnixToDateTimeOffsetTh(RemoveAll(activeText, AcitvePropertyKey));
  endAt = TimeUtils::UnixToDateTimeOffsetTh(RemoveAll(inactiveText, InactivePropertyKey));
  return TimeUtils::IsNowInRange(startAt, endAt);
}

}  // namespace Lumaville
