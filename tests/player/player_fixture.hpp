#pragma once
// The player tests' world: an empty hub and default services, the server clock synchronised to a
// fixed moment (UTC+7), a fresh game database with a small item table, and the alert popups
// recorded instead of shown. The master-data tables the player state reads (levels, careers,
// store packages) are seeded in memory, or read from the shipped master data.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "base/time_span.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/career_records.hpp"
#include "engine/clock.hpp"
#include "engine/player_loop.hpp"

namespace Lumaville::test {

inline const lv::TimeSpan kPlus7 = lv::TimeSpan::FromHours(7);

inline lv::DateTimeOffset Th(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return lv::DateTimeOffset(y, mo, d, h, mi, s, kPlus7);
}

// "Now" of every player test: Wednesday 2025-01-15 12:00 at UTC+7.
inline lv::DateTimeOffset TestNow() { return Th(2025, 1, 15, 12, 0, 0); }

class PlayerFixture : public ::testing::Test {
 protected:
  // In player_fixture.cpp, which alone includes the game database and the navigator.
  void SetUp() override;
  void TearDown() override;

  // Items: costumes "cos00001__".."cos00003__", furniture "fur00001__", "fur00002__", a consumable
  // "csm00001__", a skin "skn00001__" (in no bag list).
  static void LoadItems();

  // The base-level table: level i + 1 needs baseRequirements[i] experience. Every career tier's
  // job level n needs jobStep * n.
  static void LoadLevels(const std::vector<std::uint32_t>& baseRequirements, std::uint32_t jobStep = 10);
  // The level table the game ships (assets/world/masterdata/Static/Levels.json).
  static void LoadShippedLevels();
  static void LoadCareers(const std::vector<CareerSkillData>& careers);
  // Store packages, enabled, each with its limit period (a text of eStorePackageLimitBy).
  static void LoadStorePackages(const std::vector<std::pair<std::string, std::string>>& packIdAndLimitBy);

  template <class T>
  static T Parse(std::string_view text) {
    return lv::json::Parse<T>(text);
  }

  lv::engine::PlayerLoop loop_{std::make_shared<lv::engine::VirtualClock>()};
  std::vector<UIAlertPopupData> popups_;
};

}  // namespace Lumaville::test
