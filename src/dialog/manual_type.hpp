#pragma once
// ManualType: the pages of the in-game manual, by value, and the pages the manual screen skips.
#include <array>
#include <string>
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

class ManualPanel {
 public:
  // The pages the manual screen skips when pressed (none yet).
  static constexpr std::array<std::int32_t, 0> SkipOnClickManualTypes{};
  // Opens the manual on that page ("manual033"). There is no manual screen yet: the page asked
  // is logged and nothing shows.
  static void OpenManual(const std::string& manualId);
};

}  // namespace Lumaville
