#include "apps/world_clock.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "server/local_world.hpp"
#include "server/player_records.hpp"
#include "support/temp_data_dir.hpp"

namespace Lumaville {
namespace {

TEST(WorldClockTest, OnlyATimeOfDayAsHoursAndMinutesIsRead) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> secondOfDay;
  };
  const Case cases[] = {
      {"12:00", 12 * 3600},    {"0:05", 300},        {"23:59", 23 * 3600 + 59 * 60}, {"24:00", std::nullopt},
      {"12:60", std::nullopt}, {"12", std::nullopt}, {"12:5", std::nullopt},         {":30", std::nullopt},
      {"noon", std::nullopt},  {"", std::nullopt},   {"123:00", std::nullopt},       {"-1:00", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeOfDayOf(c.text), c.secondOfDay) << '"' << c.text << '"';
}

// The world's clock reads the time of day asked in the world's calendar zone, on the weekday asked,
// and runs on from there; the line says how far it was moved.
TEST(WorldClockTest, TheWorldsClockReadsTheTimeOfDayAskedAndTheDayAsked) {
  lv::test::TempDataDir data;
  LocalWorldSettings settings;
  settings.folder = data.Path() / "world";
  LocalWorld world(settings);
  const std::string line = SetWorldClockAt(world, 10 * 3600 + 30 * 60, std::nullopt);
  EXPECT_EQ(line.rfind("World clock at 10:30 (UTC+7), ", 0), 0u) << line;
  const std::int64_t read = Server::CalendarSecondOfDay(world.Server().Now());
  EXPECT_GE(read, 10 * 3600 + 30 * 60);
  EXPECT_LT(read, 10 * 3600 + 30 * 60 + 60) << "within the minute it was set at";

  SetWorldClockAt(world, 21 * 3600, 3);
  EXPECT_EQ(Server::CalendarWeekday(world.Server().Now()), 3);
  EXPECT_GE(Server::CalendarSecondOfDay(world.Server().Now()), 21 * 3600);
}

}  // namespace
}  // namespace Lumaville
