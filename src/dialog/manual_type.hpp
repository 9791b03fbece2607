#pragma once
// ManualType: the topics of the in-game manual, by value, their names and the section headings.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Lumaville {

// The member names by value (0 to 56): the manual badge's seen ids.
inline constexpr std::array<std::string_view, 57> ManualTypeNames = {
    "manual000",
    "manual001",
    "manual002",
    "manual003",
    "manual004",
    "manual005",
    "manual006",
    "manual007",
    "manual008",
    "manual009",
    "manual010",
    "manual011",
    "manual012",
    "manual013",
    "manual014",
    "manual015",
    "manual016",
    "manual017",
    "manual018",
    "manual019",
    "manual020",
    "manual021",
    "manual022",
    "manual023",
    "manual024",
    "manual025",
    "manual055",
    "manual056",
    "manual026",
    "manual027",
    "manual028",
    "manual029",
    "manual030",
    "manual031",
    "manual032",
    "manual033",
    "manual034",
    "manual035",
    "manual036",
    "manual037",
    "manual038",
    "manual039",
    "manual040",
    "manual041",
    "manual042",
    "manual043",
    "manual044",
    "manual045",
    "manual046",
    "manual047",
    "manual048",
    "manual049",
    "manual050",
    "manual051",
    "manual052",
    "manual053",
    "manual054"};

// A topic of the manual: its member name is the topic title's key (localization type Manual) and
// its picture's name.
enum class ManualType : std::int32_t {
  manual000 = 0,
  manual001 = 1,
  manual002 = 2,
  manual003 = 3,
  manual004 = 4,
  manual005 = 5,
  manual006 = 6,
  manual007 = 7,
  manual008 = 8,
  manual009 = 9,
  manual010 = 10,
  manual011 = 11,
  manual012 = 12,
  manual013 = 13,
  manual014 = 14,
  manual015 = 15,
  manual016 = 16,
  manual017 = 17,
  manual018 = 18,
  manual019 = 19,
  manual020 = 20,
  manual021 = 21,
  manual022 = 22,
  manual023 = 23,
  manual024 = 24,
  manual025 = 25,
  manual055 = 26,
  manual056 = 27,
  manual026 = 28,
  manual027 = 29,
  manual028 = 30,
  manual029 = 31,
  manual030 = 32,
  manual031 = 33,
  manual032 = 34,
  manual033 = 35,
  manual034 = 36,
  manual035 = 37,
  manual036 = 38,
  manual037 = 39,
  manual038 = 40,
  manual039 = 41,
  manual040 = 42,
  manual041 = 43,
  manual042 = 44,
  manual043 = 45,
  manual044 = 46,
  manual045 = 47,
  manual046 = 48,
  manual047 = 49,
  manual048 = 50,
  manual049 = 51,
  manual050 = 52,
  manual051 = 53,
  manual052 = 54,
  manual053 = 55,
  manual054 = 56,
};

inline constexpr std::string_view ManualTypeName(ManualType type) {
  return ManualTypeNames[static_cast<std::size_t>(type)];
}

// The member of that name (false for an empty or unknown name).
inline bool TryParseManualType(std::string_view name, ManualType& type) {
  for (std::size_t value = 0; value < ManualTypeNames.size(); ++value) {
    if (ManualTypeNames[value] != name) continue;
    type = static_cast<ManualType>(value);
    return true;
  }
  return false;
}

// The section headings of the manual: they cannot be selected from the list and carry no red dot.
inline constexpr std::array<ManualType, 11> ManualHeadingTypes = {
    ManualType::manual000, ManualType::manual004, ManualType::manual009, ManualType::manual012,
    ManualType::manual026, ManualType::manual028, ManualType::manual032, ManualType::manual037,
    ManualType::manual044, ManualType::manual046, ManualType::manual052};

}  // namespace Lumaville
