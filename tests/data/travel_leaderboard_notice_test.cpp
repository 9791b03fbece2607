// Travel, leaderboard and notice containers: open windows on the client clock (start included,
// end excluded for travel; both ends included for banners), the developer bypass, the offer of a
// location, ranking boards and the duration line, the banner order and the images still in use,
// and bad documents that fail without touching the tables already built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "container_fixture.hpp"
#include "data/leaderboard_data_container.hpp"
#include "data/master_data_error.hpp"
#include "data/notice_data_container.hpp"
#include "data/player_state_hooks.hpp"
#include "data/travel_data_container.hpp"

namespace Lumaville::test {
namespace {

// The returned text ends with the closing brace of the record. Map and Zone open that brace, so
// the window has to be the last part they add.
std::string Window(bool enabled, const char* startAt, const char* endAt) {
  return std::string("\"enabled\": ") + (enabled ? "true" : "false") + ", \"startAt\": \"" + startAt +
         "\", \"endAt\": \"" + endAt + "\"}";
}
std::string Map(const char* mapId, const char* locationId, bool enabled, const char* startAt, const char* endAt) {
  return std::string("{\"locationId\": \"") + locationId + "\", \"mapId\": \"" + mapId + "\", " +
         Window(enabled, startAt, endAt);
}
std::string Zone(const char* zoneId, const char* mapId, bool enabled, const char* startAt, const char* endAt) {
  return std::string("{\"zoneId\": \"") + zoneId + "\", \"mapId\": \"" + mapId + "\", " +
         Window(enabled, startAt, endAt);
}

// Now is 2024-06-15T12:00:00+07:00.
std::string TravelDocument() {
  // These are instants, not flags: "always" is a start long past and "never" is an end far ahead.
  // The third one equals the test clock, so it can serve as a start that is just reached or an end
  // that is just reached.
  const char* always = "2024-01-01T00:00:00+07:00";
  const char* never = "2099-01-01T00:00:00+07:00";
  const char* now = "2024-06-15T12:00:00+07:00";
  // In loc_a, m1 and m3 are enabled and m2 is not. m4 is alone in loc_b and starts at the current
  // instant.
  std::string maps = "[" + Map("m1", "loc_a", true, always, never) + "," + Map("m2", "loc_a", false, always, never) +
                     "," + Map("m3", "loc_a", true, always, never) + "," + Map("m4", "loc_b", true, now, never) + "]";
  // m1 gets three enabled zones, of which z2 ends now. z3 is a good zone under the disabled m2,
  // while z4 and z6 are disabled zones under enabled maps. Each reason for leaving something out
  // of an offer therefore appears on its own.
  std::string zones = "[" + Zone("z1", "m1", true, now, never) + "," + Zone("z2", "m1", true, always, now) + "," +
                      Zone("z3", "m2", true, always, never) + "," + Zone("z4", "m3", false, always, never) + "," +
                      Zone("z5", "m1", true, always, never) + "," + Zone("z6", "m4", false, always, never) + "]";
  return "{\"maps\": " + maps + ", \"zones\": " + zones + "}";
}

void SetDeveloper(bool developer) {
  PlayerStateHooks::Hooks hooks;
  // The flag is captured by value, because the hook is called after this function has returned.
  hooks.IsDeveloper = [developer] { return developer; };
  PlayerStateHooks::Install(hooks);
}

// Copying the offer into a vector of pairs lets one comparison check the order of the maps and
// zones as well as their names.
std::vector<std::pair<std::string, std::vector<std::string>>> Entries(const TravelDataContainer::MapZones& offer) {
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  for (const auto& [map, zones] : offer) out.emplace_back(map, zones);
  return out;
}

using TravelTest = ContainerFixture;

TEST_F(TravelTest, OpenWindowsIncludeTheStartAndExcludeTheEnd) {
  TravelDataContainer travel;
  ASSERT_TRUE(Deliver(travel, "Travels", TravelDocument()));
  struct Case {
    const char* id;
    // The two answers are independent. z2 is enabled although its window has ended, and z4 is open
    // although it is disabled, so a caller who needs both has to ask both.
    bool zoneEnabled;
    bool zoneOpen;
  };
  const std::vector<Case> zones = {
      {"z1", true, true},    // starts now
      {"z2", true, false},   // ends now
      {"z4", false, true},   // disabled but its window runs: open
      {"zz", false, false},  // unknown
  };
  for (const auto& c : zones) {
    EXPECT_EQ(travel.IsZoneEnable(c.id), c.zoneEnabled) << c.id;
    EXPECT_EQ(travel.IsZoneOpen(c.id), c.zoneOpen) << c.id;
  }
  EXPECT_TRUE(travel.IsMapOpen("m4")) << "starts now";
  EXPECT_TRUE(travel.IsMapOpen("m2")) << "the open test does not look at Enabled";
  EXPECT_FALSE(travel.IsMapEnable("m2"));
  EXPECT_FALSE(travel.IsMapOpen("nope"));
  // The document is not delivered again. The open test reads the clock on each call, and m1 closes
  // at exactly its end instant.
  SetNow("2099-01-01T00:00:00+07:00");
  EXPECT_FALSE(travel.IsMapOpen("m1")) << "ends now";
}

TEST_F(TravelTest, OfferOfALocationForPlayersAndDevelopers) {
  TravelDataContainer travel;
  ASSERT_TRUE(Deliver(travel, "Travels", TravelDocument()));
  using Offer = std::vector<std::pair<std::string, std::vector<std::string>>>;
  // m2 is disabled for players; m3's only zone is disabled; z2 has ended.
  EXPECT_EQ(Entries(travel.GetMapDataDictByLocationId("loc_a")), (Offer{{"m1", {"z1", "z5"}}}));
  // A map without a usable zone is left out instead of being offered with an empty list. Here m4
  // is enabled and open, but z6 is not enabled.
  EXPECT_TRUE(travel.GetMapDataDictByLocationId("loc_b").empty()) << "its zone is disabled";
  EXPECT_TRUE(travel.GetMapDataDictByLocationId("loc_none").empty());

  // The hook changes after the document was loaded and the next offer already differs, so the
  // developer state is looked up at query time and not stored with the tables.
  SetDeveloper(true);
  // The bypass lifts the disabled flag of a map and the window of a zone, which brings in m2 with
  // z3 and puts z2 back under m1. It does not lift the disabled flag of a zone, so m3 with its
  // single zone z4 stays out.
  EXPECT_EQ(Entries(travel.GetMapDataDictByLocationId("loc_a")), (Offer{{"m1", {"z1", "z2", "z5"}}, {"m2", {"z3"}}}));
  EXPECT_TRUE(travel.IsMapEnable("m2"));
  EXPECT_TRUE(travel.IsZoneOpen("z2"));
  EXPECT_FALSE(travel.IsZoneEnable("z4")) << "a disabled zone stays disabled for developers";
  EXPECT_FALSE(travel.IsMapOpen("nope")) << "only known maps";
}

TEST_F(TravelTest, BadDocumentsFailAndKeepTheTables) {
  struct Case {
    const char* name;
    std::string json;
    bool throws;
  };
  // The map and zone used in the bad documents are enabled and open. If zx were found later, it
  // could only have come from a document that had to be refused.
  const std::string map = Map("mx", "loc_x", true, "2024-01-01T00:00:00+07:00", "2099-01-01T00:00:00+07:00");
  const std::string zone = Zone("zx", "mx", true, "2024-01-01T00:00:00+07:00", "2099-01-01T00:00:00+07:00");
  const std::vector<Case> cases = {
      {"null", "null", false},
      {"no maps", R"({"zones": []})", false},
      {"empty maps", R"({"maps": [], "zones": []})", false},
      {"maps without zones", "{\"maps\": [" + map + "]}", true},
      {"repeated map id", "{\"maps\": [" + map + "," + map + "], \"zones\": []}", true},
      {"repeated zone id", "{\"maps\": [" + map + "], \"zones\": [" + zone + "," + zone + "]}", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TravelDataContainer travel;
    // Each case starts from a container that already holds good tables, since the point is what
    // remains after the failure.
    ASSERT_TRUE(Deliver(travel, "Travels", TravelDocument()));
    // The receiver's error fails the hand-over like a false result.
    EXPECT_FALSE(Deliver(travel, "Travels", c.json));
    EXPECT_TRUE(travel.IsZoneOpen("z5"));
    // With a repeated zone id, the first zx is valid and the second one fails. Nothing of the new
    // document may show, so the tables must not be changed before the whole document has been
    // accepted.
    EXPECT_FALSE(travel.IsZoneOpen("zx"));
    EXPECT_EQ(travel.GetMapDataDictByLocationId("loc_a").size(), 1u);
  }
}

TEST_F(TravelTest, ASecondLoadReplacesTheTravelDataCompletely) {
  TravelDataContainer travel;
  ASSERT_TRUE(Deliver(travel, "Travels", TravelDocument()));
  const std::string map = Map("mx", "loc_x", true, "2024-01-01T00:00:00+07:00", "2099-01-01T00:00:00+07:00");
  const std::string zone = Zone("zx", "mx", true, "2024-01-01T00:00:00+07:00", "2099-01-01T00:00:00+07:00");
  // Ids of the earlier document must not survive a good load. m1 is then unknown, and an unknown
  // map is not open.
  ASSERT_TRUE(Deliver(travel, "Travels", "{\"maps\": [" + map + "], \"zones\": [" + zone + "]}"));
  EXPECT_FALSE(travel.IsMapOpen("m1"));
  EXPECT_TRUE(travel.GetMapDataDictByLocationId("loc_a").empty());
  EXPECT_EQ(travel.GetMapDataDictByLocationId("loc_x").size(), 1u);
}

using LeaderboardTest = ContainerFixture;

// The map key and the leaderboardId inside a record can differ. "alias" points at another key,
// "renamed" names an id that is no key at all, and "half" has a start but no end, group or unit.
constexpr const char* kBoards = R"({
  "rank_level": {"leaderboardId": "rank_level", "group": "g1", "valueUnit": "Level",
                 "startAt": "2024-01-01T00:00:00+07:00", "endAt": "2024-12-31T23:59:00+07:00"},
  "weekly_fish": {"leaderboardId": "weekly_fish", "group": "g2", "valueUnit": "Score",
                  "startAt": "2024-06-10T10:00:00+07:00", "endAt": "2024-06-16T22:30:00+07:00"},
  "half": {"leaderboardId": "half", "startAt": "2024-06-10T10:00:00+07:00"},
  "alias": {"leaderboardId": "weekly_fish", "group": "other", "startAt": "2023-01-01T00:00:00+07:00",
            "endAt": "2023-01-02T00:00:00+07:00"},
  "renamed": {"leaderboardId": "not_a_key", "group": "g3", "startAt": "2024-06-10T10:00:00+07:00",
              "endAt": "2024-06-16T22:30:00+07:00"}
})";

TEST_F(LeaderboardTest, MasterRecordsOnePerPrototypeCopiedFromTheRecordUnderTheirId) {
  LeaderboardDataContainer boards;
  ASSERT_TRUE(Deliver(boards, "LeaderboardPrototypes", kBoards));
  // Delivery stores the prototypes, and the list of master records is built by InitAsync. Before
  // that it has no value at all.
  EXPECT_FALSE(boards.LeaderboardMasterDatas.has_value());
  ASSERT_TRUE(Await(boards.InitAsync()));
  const auto& masters = *boards.LeaderboardMasterDatas;
  // There is one record for each of the five prototypes, even though two of them end up with the
  // id weekly_fish.
  ASSERT_EQ(masters.size(), 5u);
  std::vector<std::string> ids;
  for (const auto& m : masters) ids.push_back(m.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"rank_level", "weekly_fish", "half", "weekly_fish", "not_a_key"}));
  EXPECT_TRUE(masters[0].isLeaderboard);
  EXPECT_EQ(masters[0].unit, "Level");
  EXPECT_FALSE(masters[1].isLeaderboard);
  // The record stored under "alias" carries the id weekly_fish: it gets that key's values.
  EXPECT_EQ(masters[3].group, "g2");
  // The dates written in "alias" itself, from 2023, are not used. The id is looked up as a key, so
  // the start is that of weekly_fish, 10 June 2024.
  EXPECT_EQ(masters[3].startAt, masters[1].startAt);
  // An id that is not a key keeps only its id.
  EXPECT_EQ(masters[4].group, "");
  // The group g3 and the dates of "renamed" are lost in the same way, because not_a_key leads to
  // no prototype.
  EXPECT_EQ(masters[4].startAt, lv::DateTimeOffset());
}

TEST_F(LeaderboardTest, DurationLineOnlyForPeriodicBoardsWithBothDates) {
  lv::test::UseTexts({{"unit_title_duration", "Duration"}});
  LeaderboardDataContainer boards;
  ASSERT_TRUE(Deliver(boards, "LeaderboardPrototypes", kBoards));
  ASSERT_TRUE(Await(boards.InitAsync()));
  const std::string line = boards.GetDateRangeText("weekly_fish");
  // The expected text uses the same formatter as the container, so this checks how the parts are
  // joined. The search for 10/06/24 below pins the day, month and year order independently.
  EXPECT_EQ(line,
            "Duration: " + TimeUtils::GetDateTimeTextFull(At("2024-06-10T10:00:00+07:00"), false, true, false, " ") +
                " - " + TimeUtils::GetDateTimeTextFull(At("2024-06-16T22:30:00+07:00"), false, true, false, " ") +
                " (GMT +7)");
  EXPECT_NE(line.find("10/06/24"), std::string::npos) << line;
  // The reasons differ: rank_level is marked as a leaderboard, half has no end, and not_a_key kept
  // no dates. The last two ids match no record.
  for (const char* board : {"rank_level", "half", "not_a_key", "unknown", ""}) {
    EXPECT_EQ(boards.GetDateRangeText(board), "") << board;
  }
}

TEST_F(LeaderboardTest, NoDocumentGivesNoBoardsAndANullOneIsRefused) {
  LeaderboardDataContainer boards;
  ASSERT_TRUE(Await(boards.InitAsync()));
  // Initialising without a document gives an empty list, which differs from the missing value
  // before InitAsync.
  EXPECT_TRUE(boards.LeaderboardMasterDatas->empty());
  EXPECT_EQ(boards.GetDateRangeText("x"), "");
  ASSERT_TRUE(Deliver(boards, "LeaderboardPrototypes", kBoards));
  // The refused null leaves the earlier prototypes in place, so the next InitAsync still builds
  // five records.
  EXPECT_FALSE(Deliver(boards, "LeaderboardPrototypes", "null"));
  ASSERT_TRUE(Await(boards.InitAsync()));
  EXPECT_EQ(boards.LeaderboardMasterDatas->size(), 5u);
}

// This returns one member, key included, without outer braces. The caller joins members with
// commas inside its own braces. The image name is the id plus ".png", so expected paths can be
// read off the ids.
std::string Banner(const char* id, const char* group, const char* startAt, const char* endAt) {
  return std::string("\"") + id + "\": {\"id\": \"" + id + "\", \"groupId\": \"" + group + "\", \"startAt\": \"" +
         startAt + "\", \"endAt\": \"" + endAt + "\", \"imageUrl\": \"" + id + ".png\"}";
}

using NoticeTest = ContainerFixture;

TEST_F(NoticeTest, ActiveBannersNewestStartFirstThenByGroupThenDocumentOrder) {
  NoticeDataContainer notice;
  const char* end = "2024-07-01T00:00:00+07:00";
  // The document order is deliberately not the result order: b10 comes before a10, although both
  // start at 10:00 and group A sorts first. The start of a10bis, 03:00 in UTC, is 10:00 at +07:00,
  // so it ties with a10 by instant and not by text.
  const std::string document = "{" + Banner("b10", "B", "2024-06-15T10:00:00+07:00", end) + "," +
                               Banner("a09", "A", "2024-06-15T09:00:00+07:00", end) + "," +
                               Banner("a10", "A", "2024-06-15T10:00:00+07:00", end) + "," +
                               Banner("a10bis", "A", "2024-06-15T03:00:00+00:00", end) + "," +
                               Banner("ends_now", "C", "2024-06-01T00:00:00+07:00", "2024-06-15T12:00:00+07:00") + "," +
                               Banner("starts_now", "C", "2024-06-15T12:00:00+07:00", end) + "," +
                               Banner("ended", "A", "2024-06-01T00:00:00+07:00", "2024-06-15T11:59:59+07:00") + "," +
                               Banner("future", "A", "2024-06-15T12:00:01+07:00", end) + "}";
  ASSERT_TRUE(Deliver(notice, "Banners", document));
  // Delivering the document does not build the list. The pointer stays null until InitAsync has
  // run.
  EXPECT_EQ(notice.bannerDatas(), nullptr);
  ASSERT_TRUE(Await(notice.InitAsync()));
  std::vector<std::string> ids;
  for (const auto& banner : *notice.bannerDatas()) ids.push_back(banner.id);
  // 10:00 A (a10, then a10bis: the same instant, document order), 10:00 B, 09:00 A; the windows
  // include both ends.
  EXPECT_EQ(ids, (std::vector<std::string>{"starts_now", "a10", "a10bis", "b10", "a09", "ends_now"}));
  // Groups are listed once each and in their own order: C comes last here although a banner of
  // group C leads the list.
  EXPECT_EQ(notice.GetActiveBannerGroupIds(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(NoticeTest, GroupQueriesAndImagesInUse) {
  NoticeDataContainer notice;
  // x1 ends five seconds after the test clock, so a small step of the clock ends it while x2 keeps
  // running.
  const std::string document = "{" + Banner("x1", "A", "2024-06-01T00:00:00+07:00", "2024-06-15T12:00:05+07:00") + "," +
                               Banner("x2", "B", "2024-06-02T00:00:00+07:00", "2024-07-01T00:00:00+07:00") + "}";
  ASSERT_TRUE(Deliver(notice, "Banners", document));
  ASSERT_TRUE(Await(notice.InitAsync()));
  // No filter and an empty filter are opposites: the first gives the shared list of all banners,
  // the second gives a list with none.
  EXPECT_EQ(notice.GetActiveBannersByGroupId(std::nullopt), notice.bannerDatas()) << "the very list";
  EXPECT_TRUE(notice.GetActiveBannersByGroupId(std::vector<std::string>{})->empty());
  // The group Z matches nothing and is ignored; it does not make the query fail.
  const auto a = notice.GetActiveBannersByGroupId(std::vector<std::string>{"A", "Z"});
  ASSERT_EQ(a->size(), 1u);
  EXPECT_EQ(a->front().id, "x1");
  // The paths follow the banner order, newest start first, so x2 from 2 June precedes x1 from 1
  // June.
  EXPECT_EQ(notice.GetBannerPathsInUse(), (std::vector<std::string>{"x2.png", "x1.png"}));

  // x1 ends; until the next initialisation it stays listed, but its image is no longer in use.
  SetNow("2024-06-15T12:00:06+07:00");
  EXPECT_EQ(notice.GetActiveBannersByGroupId(std::vector<std::string>{"A"})->size(), 1u);
  // This query checks the windows against the clock again, whereas the group query returns what
  // the last initialisation selected. The two can disagree until the list is rebuilt.
  EXPECT_EQ(notice.GetBannerPathsInUse(), (std::vector<std::string>{"x2.png"}));
  ASSERT_TRUE(Await(notice.ReInitializeAsync()));
  EXPECT_EQ(notice.GetActiveBannerGroupIds(), (std::vector<std::string>{"B"}));
}

TEST_F(NoticeTest, NoDocumentGivesNoBannersAndANullOneIsRefused) {
  NoticeDataContainer notice;
  ASSERT_TRUE(Await(notice.InitAsync()));
  EXPECT_TRUE(notice.bannerDatas()->empty());
  EXPECT_TRUE(notice.GetBannerPathsInUse().empty());
  ASSERT_TRUE(Deliver(notice, "Banners",
                      "{" + Banner("x1", "A", "2024-06-01T00:00:00+07:00", "2024-07-01T00:00:00+07:00") + "}"));
  // x1 was delivered after InitAsync, so it is not listed yet. The null document is refused and x1
  // stays stored, which is what lets the refresh below find it.
  EXPECT_FALSE(Deliver(notice, "Banners", "null"));
  notice.RefreshDatabase();
  EXPECT_EQ(notice.bannerDatas()->size(), 1u) << "the refresh ran before it returned";
}

}  // namespace
}  // namespace Lumaville::test
