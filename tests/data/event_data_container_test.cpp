// The event container: the load of both keys, the order that decides which of two records of one
// section remains, the active-time windows at their ends, and what a bad document leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "container_fixture.hpp"
#include "game_database_fixture.hpp"
#include "data/event_data_container.hpp"
#include "data/player_state_hooks.hpp"

namespace Lumaville::test {
namespace {

using Data::EventDataContainer;

// The dates go into the JSON text exactly as given and nothing is escaped, so the arguments must
// not contain quotes. Zero is written like any other number, which is how the tests make records
// without a main event, sub-event or section.
std::string Record(int main, int sub, int section, const std::string& start, const std::string& end,
                   bool showUi = true) {
  return R"({"showUI":)" + std::string(showUi ? "true" : "false") + R"(,"eventId":)" + std::to_string(main) +
         R"(,"subEventId":)" + std::to_string(sub) + R"(,"startAt":")" + start + R"(","endAt":")" + end +
         R"(","sectionId":)" + std::to_string(section) + "}";
}

// Wraps the records in the object with a "datas" array that the event container reads. The comma
// goes before each record but the first, so one record gets no comma and an empty vector gives an
// empty array.
std::string List(const std::vector<std::string>& records) {
  std::string text = R"({"datas":[)";
  for (std::size_t i = 0; i < records.size(); ++i) text += (i ? "," : "") + records[i];
  return text + "]}";
}

// Lets a test name a section by the number that Record wrote into the JSON, 0 included, without
// needing an enumerator for it.
SectionEventType SectionOf(int n) { return static_cast<SectionEventType>(n); }

// GoogleTest builds a new fixture object for each test, so the container starts unloaded every
// time and no test sees the records of another.
class EventDataContainerTest : public ContainerFixture {
 protected:
  EventDataContainer container;
};

TEST_F(EventDataContainerTest, AsksForBothKeysInOrderAndAnswersNothingBeforeALoad) {
  StorageRequestList requests;
  container.AddStaticStorageObjects(requests);
  // An assertion rather than an expectation, because the lines below index the list and must not
  // run on a shorter one.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]->collection(), "Static");
  EXPECT_EQ(requests[0]->key(), "EventDatas");
  EXPECT_EQ(requests[1]->key(), "EventExchanges");

  // Before a load the map is a null pointer, while the queries answer with empty results. A load
  // whose records are all invalid gives an empty map instead, so callers can tell the two states
  // apart.
  EXPECT_EQ(container.EventDatas(), nullptr);
  EXPECT_TRUE(container.GetActiveSectionEvents().empty());
  EXPECT_TRUE(container.GetActiveSectionEventDatas(nullptr).empty());
  EXPECT_FALSE(container.GetEventData(SectionOf(1)).has_value());
  EXPECT_EQ(container.GetEventExchageDatas("event00001"), nullptr);
}

// Of seven records, the three with a zero id are dropped and the two of section 5 collapse into
// one, which leaves sections 5, 6 and 7 under two main events.
TEST_F(EventDataContainerTest, NestsValidRecordsAndTheEarliestStartOfOneSectionRemains) {
  const std::string end = "2024-12-31T00:00:00+07:00";
  ASSERT_TRUE(Deliver(container, "EventDatas",
                      List({Record(1, 1, 5, "2024-03-01T00:00:00+07:00", end),   // March
                            Record(1, 1, 5, "2024-04-01T00:00:00+07:00", end),   // April, same section
                            Record(1, 2, 6, "2024-05-01T00:00:00+07:00", end),
                            Record(2, 3, 7, "2024-02-01T00:00:00+07:00", end),
                            Record(0, 3, 8, "2024-02-01T00:00:00+07:00", end),   // no main event
                            Record(2, 0, 9, "2024-02-01T00:00:00+07:00", end),   // no sub-event
                            Record(2, 3, 0, "2024-02-01T00:00:00+07:00", end)})));  // no section
  const auto map = container.EventDatas();
  ASSERT_NE(map, nullptr);
  // Latest start first decides the map order: main 1 (May/April) before main 2 (February).
  ASSERT_EQ(map->size(), 2u);
  EXPECT_EQ(map->begin()->first, MainEventType::event00001);
  const auto& subEvents = map->At(MainEventType::event00001);
  ASSERT_EQ(subEvents.size(), 2u);
  // Sub-event 2 comes first because its section starts in May, later than the April and March
  // starts under sub-event 1. The order follows start times, not ids.
  EXPECT_EQ(subEvents.begin()->first, SubEventType::subevent00002);
  const auto& sections = subEvents.At(SubEventType::subevent00001);
  ASSERT_EQ(sections.size(), 1u);
  // With the latest start first, April is met before March, and the record met last is the one
  // that stays. Reversing the order would leave April here and also turn the map order round.
  EXPECT_EQ(sections.At(SectionOf(5)).StartAt, At("2024-03-01T00:00:00+07:00"));
  EXPECT_EQ(map->At(MainEventType::event00002).size(), 1u);
  // Sections 8, 9 and 0 belong to the records with a zero main event, sub-event and section in
  // turn. Each must be missing from the lookup by section as well as from the nested map.
  for (int invalid : {8, 9, 0}) EXPECT_FALSE(container.GetEventData(SectionOf(invalid)).has_value()) << invalid;
}

// When the start times tie, they cannot decide, so the position in the list does: the second
// record, ending in August, replaces the one ending in July. An order that shuffled equal starts
// would break this.
TEST_F(EventDataContainerTest, EqualStartsKeepTheLaterRecordOfTheList) {
  const std::string start = "2024-03-01T00:00:00+07:00";
  ASSERT_TRUE(Deliver(container, "EventDatas",
                      List({Record(1, 1, 5, start, "2024-07-01T00:00:00+07:00"),
                            Record(1, 1, 5, start, "2024-08-01T00:00:00+07:00")})));
  EXPECT_EQ(container.GetEventData(SectionOf(5))->EndAt, At("2024-08-01T00:00:00+07:00"));
}

// Dropping every record is not a failed load. Delivery still succeeds and the container holds a
// map, only one without entries.
TEST_F(EventDataContainerTest, AListOfOnlyInvalidRecordsLoadsAsAnEmptyMap) {
  ASSERT_TRUE(Deliver(container, "EventDatas",
                      List({Record(1, 1, 0, "2024-03-01T00:00:00+07:00", "2024-12-01T00:00:00+07:00"),
                            Record(2, 2, 0, "2024-03-01T00:00:00+07:00", "2024-12-01T00:00:00+07:00")})));
  ASSERT_NE(container.EventDatas(), nullptr);
  EXPECT_TRUE(container.EventDatas()->empty());
}

// Now is 2024-06-15T12:00:00+07:00.
TEST_F(EventDataContainerTest, ActiveWindowsAtTheirEnds) {
  // Each row describes one record and the two answers expected for it. The showUI flag splits
  // running sections between the queries: shown ones go to the menu, hidden ones to the other
  // list, so no row expects both.
  struct Case {
    const char* name;
    const char* start;
    const char* end;
    bool showUi;
    bool developer;
    bool inMenu;     // GetActiveSectionEventDatas
    bool hiddenRun;  // GetActiveSectionEvents
  };
  // The window includes its start and excludes its end: a start at 12:00:00 counts as running, an
  // end at 12:00:00 as over. Developers skip the start check only, so the future staff row is in
  // the menu and the ended one is not. The UTC row starts at 05:00+00:00, which is 12:00+07:00, so
  // offsets must be applied before comparing.
  const Case cases[] = {
      {"shown and running", "2024-06-01T00:00:00+07:00", "2024-07-01T00:00:00+07:00", true, false, true, false},
      {"hidden and running", "2024-06-01T00:00:00+07:00", "2024-07-01T00:00:00+07:00", false, false, false, true},
      {"starts exactly now", "2024-06-15T12:00:00+07:00", "2024-07-01T00:00:00+07:00", true, false, true, false},
      {"starts in a second", "2024-06-15T12:00:01+07:00", "2024-07-01T00:00:00+07:00", true, false, false, false},
      {"ends exactly now", "2024-06-01T00:00:00+07:00", "2024-06-15T12:00:00+07:00", true, false, false, false},
      {"ends in a second", "2024-06-01T00:00:00+07:00", "2024-06-15T12:00:01+07:00", false, false, false, true},
      {"ended, hidden", "2024-05-01T00:00:00+07:00", "2024-06-01T00:00:00+07:00", false, false, false, false},
      {"same instant in UTC", "2024-06-15T05:00:00+00:00", "2024-07-01T00:00:00+07:00", true, false, true, false},
      {"future, staff", "2024-06-20T00:00:00+07:00", "2024-07-01T00:00:00+07:00", true, true, true, false},
      {"ended, staff", "2024-05-01T00:00:00+07:00", "2024-06-15T12:00:00+07:00", true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The hooks outlive a single pass of the loop, so they are cleared first. Otherwise a
    // developer row would carry its answer into the rows after it.
    PlayerStateHooks::ResetForTests();
    if (c.developer) PlayerStateHooks::Install({.IsDeveloper = [] { return true; }});
    // A new container per row keeps the record of the previous row from answering when this row's
    // load goes wrong.
    EventDataContainer events;
    ASSERT_TRUE(Deliver(events, "EventDatas", List({Record(3, 4, 12, c.start, c.end, c.showUi)})));
    const auto menu = events.GetActiveSectionEventDatas(nullptr);
    EXPECT_EQ(!menu.empty(), c.inMenu);
    if (c.inMenu) {
      EXPECT_EQ(menu.At(static_cast<MainEventType>(3)).At(static_cast<SubEventType>(4)).At(SectionOf(12)).SectionEventType, SectionOf(12));
    }
    const auto hidden = events.GetActiveSectionEvents();
    // Comparing the whole vector also catches a section listed twice or one that should not be
    // there.
    EXPECT_EQ(hidden, c.hiddenRun ? std::vector<SectionEventType>{SectionOf(12)} : std::vector<SectionEventType>{});
    // An ended or future section is still found.
    EXPECT_TRUE(events.GetEventData(SectionOf(12)).has_value());
  }
}

// By latest start the main events run 2 (June 10), 3 (June 2), 1 (June 1), which differs from both
// the list order and the id order. Sections 1 and 2 are hidden, 3 and 4 shown.
TEST_F(EventDataContainerTest, ActiveQueriesKeepMapOrderAcrossMainEvents) {
  const std::string end = "2024-07-01T00:00:00+07:00";
  ASSERT_TRUE(Deliver(container, "EventDatas",
                      List({Record(1, 1, 1, "2024-06-01T00:00:00+07:00", end, false),
                            Record(2, 2, 2, "2024-06-10T00:00:00+07:00", end, false),
                            Record(2, 3, 3, "2024-06-05T00:00:00+07:00", end, true),
                            Record(3, 4, 4, "2024-06-02T00:00:00+07:00", end, true)})));
  EXPECT_EQ(container.GetActiveSectionEvents(), (std::vector<SectionEventType>{SectionOf(2), SectionOf(1)}));
  const auto menu = container.GetActiveSectionEventDatas(nullptr);
  ASSERT_EQ(menu.size(), 2u);
  EXPECT_EQ(menu.begin()->first, MainEventType::event00002);
  // Main event 2 holds sub-events 2 and 3, but the only section of sub-event 2 is hidden, so that
  // sub-event does not appear in the menu as an empty entry.
  EXPECT_EQ(menu.At(MainEventType::event00002).size(), 1u);
  // A gate that holds back sub-event 4 leaves its main event out too.
  std::vector<SubEventType> asked;
  const auto gated = container.GetActiveSectionEventDatas([&asked](SubEventType sub) {
    asked.push_back(sub);
    return sub != static_cast<SubEventType>(4);
  });
  ASSERT_EQ(gated.size(), 1u);
  EXPECT_EQ(gated.begin()->first, MainEventType::event00002);
  // Four calls for four sub-events, although two of them hold only hidden sections: the gate is
  // consulted before the sections are filtered, so it must cope with sub-events that will not be
  // shown.
  EXPECT_EQ(asked.size(), 4u) << "the gate is asked once per sub-event";
}

// All the bad documents go to the same container one after another, so the first good map has to
// survive the whole series and not just one refusal.
TEST_F(EventDataContainerTest, RefusedEventDocumentsKeepThePreviousMap) {
  ASSERT_TRUE(Deliver(container, "EventDatas",
                      List({Record(1, 1, 5, "2024-06-01T00:00:00+07:00", "2024-07-01T00:00:00+07:00")})));
  const auto before = container.EventDatas();
  struct Case {
    const char* name;
    const char* json;
  };
  const Case cases[] = {
      {"no datas member", R"({"list":[1,2,3]})"},
      {"null datas", R"({"datas":null})"},
      {"null document", "null"},
      {"not JSON", "{\"datas\":["},
      {"date that is not a date", R"({"datas":[{"eventId":1,"subEventId":1,"sectionId":2,"startAt":"soon"}]})"},
      {"section of the wrong type", R"({"datas":[{"eventId":1,"subEventId":1,"sectionId":"x"}]})"},
      {"list of the wrong type", R"({"datas":{"a":1}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Deliver(container, "EventDatas", c.json));
    // This compares pointers, not contents: a refused document must leave the very same map in
    // place, and even a rebuilt copy with equal records would fail.
    EXPECT_EQ(container.EventDatas(), before);
    EXPECT_TRUE(container.GetEventData(SectionOf(5)).has_value());
  }
}

// Records b and c share shop1, a is in shop2 and d has no category, so four records give two
// groups.
TEST_F(EventDataContainerTest, ExchangesAreGroupedInStoredOrderAndReplacedWhole) {
  const std::string first = R"({
    "b": {"Id":"b","Costs":[{"rewardClass":"item","itemId":"mat00001__","amount":2}],"Rewards":[],"CategoryId":"shop1"},
    "a": {"Id":"a","Costs":[],"Rewards":[{"rewardClass":"currency","itemId":"currency01","amount":5}],"CategoryId":"shop2"},
    "c": {"Id":"c","Costs":[],"Rewards":[],"CategoryId":"shop1"},
    "d": {"Id":"d","Costs":[],"Rewards":[]}
  })";
  ASSERT_TRUE(Deliver(container, "EventExchanges", first));
  ASSERT_NE(container.ExchangeEventDatas(), nullptr);
  EXPECT_EQ(container.ExchangeEventDatas()->size(), 4u);
  // This list is held across the second load below, to check that a reload builds new groups and
  // does not change those already handed out.
  const auto shop1 = container.GetEventExchageDatas("shop1");
  ASSERT_NE(shop1, nullptr);
  ASSERT_EQ(shop1->size(), 2u);
  EXPECT_EQ((*shop1)[0].Id, "b");
  EXPECT_EQ((*shop1)[0].Costs[0].amount, 2);
  EXPECT_EQ((*shop1)[1].Id, "c");
  EXPECT_EQ(container.GetEventExchageDatas("shop2")->at(0).Rewards[0].itemId, "currency01");
  // Without a category: stored, but under no tab.
  EXPECT_EQ(container.ExchangeEventDatasByCategoryId()->size(), 2u);
  EXPECT_EQ(container.GetEventExchageDatas(""), nullptr);
  EXPECT_EQ(container.GetEventExchageDatas("shop3"), nullptr);

  // The second document has only e in shop2. Merging would have kept shop1 and put a before e, so
  // a missing shop1 and e at index 0 show a full replacement.
  ASSERT_TRUE(Deliver(container, "EventExchanges", R"({"e":{"Id":"e","Costs":[],"Rewards":[],"CategoryId":"shop2"}})"));
  EXPECT_EQ(container.GetEventExchageDatas("shop1"), nullptr);
  EXPECT_EQ(container.GetEventExchageDatas("shop2")->at(0).Id, "e");
  EXPECT_EQ(container.ExchangeEventDatas()->size(), 1u);
  // The list handed out before is untouched.
  ASSERT_EQ(shop1->size(), 2u);
  EXPECT_EQ((*shop1)[1].Id, "c");

  const auto kept = container.ExchangeEventDatas();
  // A null document and a number where the cost list belongs are both refused, and the pointer
  // taken above must still be the current one.
  EXPECT_FALSE(Deliver(container, "EventExchanges", "null"));
  EXPECT_FALSE(Deliver(container, "EventExchanges", R"({"e":{"Costs":7}})"));
  EXPECT_EQ(container.ExchangeEventDatas(), kept);
}

// Loads the master data files of the source tree instead of text built here, so editing those
// files can change the ids and counts expected below.
TEST_F(EventDataContainerTest, TheEmbeddedEventDataLoadsCoherently) {
  const auto events = EmbeddedValueOf("EventDatas");
  const auto exchanges = EmbeddedValueOf("EventExchanges");
  ASSERT_TRUE(events && exchanges);
  ASSERT_TRUE(Deliver(container, "EventDatas", *events));
  ASSERT_TRUE(Deliver(container, "EventExchanges", *exchanges));
  // On 2024-06-15 the June sections run (one in the menu, one hidden); July's has not started.
  EXPECT_EQ(container.GetActiveSectionEvents(), std::vector<SectionEventType>{SectionOf(2)});
  const auto menu = container.GetActiveSectionEventDatas(nullptr);
  ASSERT_EQ(menu.size(), 1u);
  EXPECT_TRUE(menu.At(MainEventType::event00001).At(SubEventType::subevent00001).ContainsKey(SectionOf(1)));
  // Section 3 is found by its number although its main event is absent from the menu: this lookup
  // ignores the active window.
  EXPECT_EQ(container.GetEventData(SectionOf(3))->MainEventType, MainEventType::event00002);
  EXPECT_EQ(container.GetEventExchageDatas("event00001")->size(), 2u);
  EXPECT_EQ(container.GetEventExchageDatas("event00002")->size(), 1u);
}

}  // namespace
}  // namespace Lumaville::test
