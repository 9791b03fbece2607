#pragma once
// The player tests' world: an empty hub and default services, the server clock synchronised to a
// fixed moment (UTC+7), a small item table, and the alert popups recorded instead of shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "base/time_span.hpp"
#include "core/network_ui_hooks.hpp"
#include "core/time_utils.hpp"
#include "data/player_state_hooks.hpp"
#include "engine/clock.hpp"
#include "engine/player_loop.hpp"
#include "player/player_data.hpp"
#include "player/player_services.hpp"

namespace Lumaville::test {

inline const lv::TimeSpan kPlus7 = lv::TimeSpan::FromHours(7);

inline lv::DateTimeOffset Th(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return lv::DateTimeOffset(y, mo, d, h, mi, s, kPlus7);
}

// "Now" of every player test: Wednesday 2025-01-15 12:00 at UTC+7.
inline lv::DateTimeOffset TestNow() { return Th(2025, 1, 15, 12, 0, 0); }

class PlayerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerData::ResetForTests();
    PlayerServices::ResetForTests();
    PlayerStateHooks::ResetForTests();
    TimeUtils::ResetForTests();
    TimeUtils::SetServerTime(TestNow());
    NetworkUiHooks::ResetForTests();
    NetworkUiHooks::SetAlertPopupPresenter([this](const UIAlertPopupData* shown) {
      if (shown) popups_.push_back(*shown);
    });
    LoadItems();
  }

  void TearDown() override {
    PlayerData::ResetForTests();
    PlayerServices::ResetForTests();
    PlayerStateHooks::ResetForTests();
    NetworkUiHooks::ResetForTests();
    TimeUtils::ResetForTests();
  }

  // Items: costumes "cos00001__".."cos00003__", furniture "fur00001__", "fur00002__", a consumable
  // "csm00001__", a skin "skn00001__" (in no bag list).
  static void LoadItems();

  template <class T>
  static T Parse(std::string_view text) {
    return lv::json::Parse<T>(text);
  }

  lv::engine::PlayerLoop loop_{std::make_shared<lv::engine::VirtualClock>()};
  std::vector<UIAlertPopupData> popups_;
};

}  // namespace Lumaville::test
