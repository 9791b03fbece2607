// The pirate fight's schedule at its edges, and the pirate ship shown only inside it.
#include "event/fight_pirate_event.hpp"

#include <gtest/gtest.h>

#include "engine/game_object.hpp"
#include "support/engine_fixture.hpp"

namespace Lumaville {
namespace {

// Builds an instant in December 2026 at offset +07:00, so Thai(28, 22, 0, 1) is 22:00:01 in
// Thailand and 15:00:01 UTC. The offset is part of the value, which keeps the cases independent of
// the machine's time zone.
lv::DateTimeOffset Thai(int day, int hour, int minute, int second = 0) {
  return lv::DateTimeOffset(2026, 12, day, hour, minute, second, lv::TimeSpan::FromHours(7));
}

TEST(FightPirateEvent, MondayWednesdayAndFridayFromSixToTenInTheEvening) {
  // 2026-12-28 is a Monday.
  EXPECT_TRUE(FightPirateEvent::IsInSchedule(Thai(28, 18, 0)));
  EXPECT_TRUE(FightPirateEvent::IsInSchedule(Thai(28, 22, 0, 0))) << "the end is inside";
  // One second past the end is already outside. A test on the hour alone would let 22:00:01
  // through, so the bound has to be compared to the second.
  EXPECT_FALSE(FightPirateEvent::IsInSchedule(Thai(28, 22, 0, 1)));
  EXPECT_FALSE(FightPirateEvent::IsInSchedule(Thai(28, 17, 59, 59)));
  EXPECT_TRUE(FightPirateEvent::IsInSchedule(Thai(30, 21, 0)));
  EXPECT_TRUE(FightPirateEvent::IsInSchedule(Thai(25, 19, 0)));
  // Saturday, Sunday, Tuesday and Thursday. 19:00 lies within the hours, so the weekday alone must
  // refuse these.
  for (int day : {26, 27, 29, 31}) EXPECT_FALSE(FightPirateEvent::IsInSchedule(Thai(day, 19, 0))) << day;
  // Wednesday 23:30 UTC is Thursday in Thailand.
  EXPECT_FALSE(FightPirateEvent::IsInSchedule(lv::DateTimeOffset(2026, 12, 30, 23, 30, 0, lv::TimeSpan())));
}

TEST(FightPirateEvent, ThePagesFightingHoursLastUntilElevenInTheEvening) {
  // Both questions are asked of the same instant: page is the answer expected from
  // IsInRewardHours, ship the one from IsInSchedule. They part after 22:00:00 and agree again
  // after 23:00:00.
  struct Case {
    lv::DateTimeOffset now;
    bool page;
    bool ship;
  };
  // 2026-12-30 is a Wednesday.
  const Case cases[] = {
      {Thai(30, 18, 0), true, true},        {Thai(30, 22, 0), true, true},
      {Thai(30, 22, 30), true, false},      {Thai(30, 23, 0, 0), true, false},
      {Thai(30, 23, 0, 1), false, false},   {Thai(30, 17, 59, 59), false, false},
      {Thai(29, 20, 0), false, false},      {Thai(25, 23, 0), true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FightPirateEvent::IsInRewardHours(c.now), c.page) << c.now.ToString();
    EXPECT_EQ(FightPirateEvent::IsInSchedule(c.now), c.ship) << c.now.ToString();
  }
}

class PirateShipTest : public lv::test::EngineFixture {};

TEST_F(PirateShipTest, IsShownOnlyInsideTheSchedule) {
  lv::engine::GameObject* holder = lv::engine::GameObject::Create("PirateShip");
  PirateShip* ship = holder->AddComponent<PirateShip>();
  ship->Initialize(Thai(28, 20, 0));
  EXPECT_TRUE(holder->activeSelf());
  // Tuesday, on the same component: a later Initialize must also hide a ship that an earlier one
  // showed.
  ship->Initialize(Thai(29, 20, 0));
  EXPECT_FALSE(holder->activeSelf());
  ship->SetActive(true);
  EXPECT_TRUE(holder->activeSelf());
  ship->SetActive(true);
  EXPECT_TRUE(holder->activeSelf()) << "an unchanged state is left alone";
}

}  // namespace
}  // namespace Lumaville
