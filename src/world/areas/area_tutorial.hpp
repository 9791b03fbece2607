#pragma once
// AreaTutorial: the tutorials that belong to zones. At the end of every segment load a zone may
// start its beginner guide; after the load the onsen shows its one-time tutorial message.
#include <string>
#include <string_view>

namespace Lumaville {

class AreaTutorial {
 public:
  AreaTutorial() = delete;

  static constexpr std::string_view Park01ZoneId = "zone_mypark01";
  static constexpr std::string_view Park02ZoneId = "zone_mypark02";
  static constexpr std::string_view Mall01ZoneId = "zone_fashionmall01";

  // Starts the zone's guide check without waiting for it: the first park leads on to the second
  // park's guide, the second park to the fishing guide, the fashion mall to its own; other zones
  // nothing.
  static void CheckTutorial(const std::string& zoneId);
  // In the onsen: the tutorial panel shows the "Onsen System" message (once: a seen key shows
  // nothing), with no focus and no end callback.
  static void TryShowTutorial();
};

}  // namespace Lumaville
