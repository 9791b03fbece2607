#pragma once
// QualitySettings: the project's rendering quality presets and the one in use. The headless
// engine renders nothing; it keeps the level the game sets (beside the frame rate of Application
// and the sleep time-out of Screen) and counts the changes applied with their expensive part, so
// the game and its tests read what a device would be running with.
#include <string>
#include <vector>

namespace lv::engine {

class QualitySettings {
 public:
  QualitySettings() = delete;

  // The presets in level order: "Low", "Medium", "High".
  static const std::vector<std::string>& names();
  // The level in use (the last preset, "High", at start).
  static int GetQualityLevel();
  // Switches to the preset at index; an index outside the presets is clamped to them, with a
  // warning. applyExpensiveChanges also applies what a device changes only on request (anti-
  // aliasing and the like); either way the level reads as the new one at once.
  static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
  // How many level changes applied their expensive part, and how many did not (tests).
  static int ExpensiveChangeCount();
  static int CheapChangeCount();

  // Back to the start level and no counted changes (tests).
  static void ResetForTests();
};

}  // namespace lv::engine
