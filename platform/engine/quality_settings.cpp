/*
 * Holds a quality level and two counters in one process-wide state that every access locks. The
 * preset list is constant and read without the lock; its size bounds the level.
 */
#include "engine/quality_settings.hpp"

#include <algorithm>
#include <mutex>

#include "engine/debug.hpp"

namespace lv::engine {
namespace {

struct QualityState {
  std::mutex mutex;
  // An index into names(): 2 is "High". ResetForTests repeats the number, so a change to the
  // preset list touches both places.
  int level = 2;
  int expensiveChanges = 0;
  int cheapChanges = 0;
};

QualityState& QualityData() {
  static QualityState s;
  return s;
}

}  // namespace

const std::vector<std::string>& QualitySettings::names() {
  static const std::vector<std::string> presets{"Low", "Medium", "High"};
  return presets;
}

int QualitySettings::GetQualityLevel() {
  std::lock_guard lock(QualityData().mutex);
  return QualityData().level;
}

// Index 7 becomes 2 and -1 becomes 0. The warning is logged before the lock is taken, so logging
// never runs under it. A call that sets the level already in use is counted too.
void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
  const int last = static_cast<int>(names().size()) - 1;
  const int level = std::clamp(index, 0, last);
  if (level != index) {
    Debug::LogWarning("QualitySettings.SetQualityLevel: there is no quality level " + std::to_string(index) +
                      "; level " + std::to_string(level) + " is used");
  }
  std::lock_guard lock(QualityData().mutex);
  QualityState& s = QualityData();
  s.level = level;
  if (applyExpensiveChanges) {
    ++s.expensiveChanges;
  } else {
    ++s.cheapChanges;
  }
}

int QualitySettings::ExpensiveChangeCount() {
  std::lock_guard lock(QualityData().mutex);
  return QualityData().expensiveChanges;
}

int QualitySettings::CheapChangeCount() {
  std::lock_guard lock(QualityData().mutex);
  return QualityData().cheapChanges;
}

void QualitySettings::ResetForTests() {
  std::lock_guard lock(QualityData().mutex);
  QualityState& s = QualityData();
  s.level = 2;
  s.expensiveChanges = 0;
  s.cheapChanges = 0;
}

}  // namespace lv::engine
