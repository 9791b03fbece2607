// DailyMissionDataContainer: missions by id, milestone rewards grouped by their condition's
// category keeping only the daily-mission class, and the values it refuses without touching its maps.
#include "data/daily_mission_data_container.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "local_data_fixture.hpp"
#include "support/log_capture.hpp"

namespace Lumaville::test {
namespace {

using DailyMissionDataContainerTest = LocalDataFixture;
using lv::test::LogCapture;

// A null map gives the same empty list as a map without entries, so a test that must tell a
// missing group from an empty one checks the pointer itself. The keys come out in the map's own
// iteration order, which lets the comparisons check order as well as content.
std::vector<std::string> Keys(const DailyMissionDataContainer::MilestoneMap* map) {
  std::vector<std::string> keys;
  if (map) {
    for (const auto& [key, value] : *map) keys.push_back(key);
  }
  return keys;
}

// The entries are laid out so that order and filtering show: m2 stands before m1, r3 of category B
// sits between the two rewards of A, r4 shares category A but has another class, and r5 has a
// class that differs from daily_mission only in letter case.
constexpr const char* kStorage = R"({
  "prototypes": {
    "m2": {"id":"m2","cost":{"rewardClass":"item","itemId":"fod00001","amount":3},"tier":1,"npcId":"npc01",
           "weight":10,"categoryId":"A","rewards":[{"rewardClass":"currency","itemId":"currency01","amount":100}]},
    "m1": {"id":"m1","tier":2,"categoryId":"B"}
  },
  "reward": {
    "r1": {"rewardId":"r1","assert":{"rewardClass":"daily_mission","itemId":"A","amount":10}},
    "r3": {"rewardId":"r3","assert":{"rewardClass":"daily_mission","itemId":"B","amount":10}},
    "r2": {"rewardId":"r2","reset":true,"assert":{"rewardClass":"daily_mission","itemId":"A","amount":20}},
    "r4": {"rewardId":"r4","assert":{"rewardClass":"quest","itemId":"A","amount":30}},
    "r5": {"rewardId":"r5","assert":{"rewardClass":"Daily_Mission","itemId":"C","amount":30}}
  }
})";

TEST_F(DailyMissionDataContainerTest, AsksForDailyMissionsOnly) {
  DailyMissionDataContainer container;
  StorageRequestList requests;
  container.AddStaticStorageObjects(requests);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]->key(), "DailyMissions");
  // Before any data is read, a lookup answers null instead of failing.
  EXPECT_EQ(container.GetMissionMilestoneRewards("A"), nullptr);
}

TEST_F(DailyMissionDataContainerTest, MilestonesAreGroupedByCategoryKeepingOnlyTheCountedClass) {
  DailyMissionDataContainer container;
  ASSERT_TRUE(container.ReadStorageData(Parse<RawDailyMissionsStorage>(kStorage)));

  // Of the three rewards with itemId A, r1 and r2 stay and r4 is dropped for its class quest; r3
  // between them does not split the group.
  EXPECT_EQ(Keys(container.GetMissionMilestoneRewards("A")), (std::vector<std::string>{"r1", "r2"}));
  EXPECT_EQ(Keys(container.GetMissionMilestoneRewards("B")), (std::vector<std::string>{"r3"}));
  // C had only a reward of another class: its map exists and is empty.
  ASSERT_NE(container.GetMissionMilestoneRewards("C"), nullptr);
  EXPECT_TRUE(container.GetMissionMilestoneRewards("C")->empty());
  EXPECT_EQ(container.GetMissionMilestoneRewards("D"), nullptr);
  // Groups in the order of their first appearance.
  std::vector<std::string> groups;
  // r1 opens A, r3 opens B and r5 opens C, although r5 itself is not kept.
  for (const auto& [key, map] : *container.MilestoneRewards()) groups.push_back(key);
  EXPECT_EQ(groups, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_TRUE(container.GetMissionMilestoneRewards("A")->At(std::string("r2")).reset);

  const MissionMasterData* m2 = container.GetMissionData("m2");
  ASSERT_NE(m2, nullptr);
  EXPECT_EQ(m2->requirement.itemId, "fod00001");
  EXPECT_EQ(m2->requirement.amount, 3);
  EXPECT_EQ(m2->rewards.size(), 1u);
  EXPECT_EQ(container.GetMissionData("m3"), nullptr);
  // The first mission is m2, as in the JSON text; sorting by id would put m1 first.
  EXPECT_EQ(container.Missions().begin()->first, "m2");
}

TEST_F(DailyMissionDataContainerTest, AnEmptyRewardObjectGivesAnEmptyMilestoneMap) {
  DailyMissionDataContainer container;
  // Present but empty objects are accepted, unlike the absent ones that the refusal test passes
  // in.
  ASSERT_TRUE(container.ReadStorageData(Parse<RawDailyMissionsStorage>(R"({"prototypes":{},"reward":{}})")));
  ASSERT_TRUE(container.MilestoneRewards().has_value());
  EXPECT_TRUE(container.MilestoneRewards()->empty());
  EXPECT_EQ(container.GetMissionMilestoneRewards("A"), nullptr);
}

TEST_F(DailyMissionDataContainerTest, RefusedValuesLeaveBothMapsAsTheyWere) {
  struct Case {
    const char* name;
    std::optional<std::string> text;  // none: no value at all
    const char* logged;               // the error line, or none when the read throws
  };
  // Wherever prototypes are given they hold a valid mission x, so a read that stored missions
  // before checking the rewards would leave x behind.
  const std::vector<Case> cases = {
      {"no value", std::nullopt, "MissionMasterData is empty."},
      {"no prototypes", R"({"reward":{}})", "MissionMasterData is empty."},
      {"no reward", R"({"prototypes":{"x":{"id":"x"}}})", "rewardMilestoneData  is empty."},
      {"reward without condition", R"({"prototypes":{"x":{"id":"x"}},"reward":{"r":{"rewardId":"r"}}})", nullptr},
      {"condition without category",
       R"({"prototypes":{"x":{"id":"x"}},"reward":{"r":{"assert":{"rewardClass":"daily_mission"}}}})", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DailyMissionDataContainer container;
    // Each case starts from a new container filled with good data, so there is something to lose
    // and no case can affect the next.
    ASSERT_TRUE(container.ReadStorageData(Parse<RawDailyMissionsStorage>(kStorage)));
    std::optional<RawDailyMissionsStorage> value;
    if (c.text) value = Parse<RawDailyMissionsStorage>(*c.text);
    LogCapture log;
    // A null text here selects the cases that must throw instead of returning false.
    if (c.logged) {
      EXPECT_FALSE(container.ReadStorageData(value));
      EXPECT_TRUE(log.Contains(c.logged));
    } else {
      EXPECT_THROW(container.ReadStorageData(value), std::invalid_argument);
    }
    // m1 still present shows the old missions were not cleared, and x absent shows the refused
    // ones were not merged in.
    EXPECT_NE(container.GetMissionData("m1"), nullptr);
    EXPECT_EQ(container.GetMissionData("x"), nullptr);
    EXPECT_EQ(Keys(container.GetMissionMilestoneRewards("A")), (std::vector<std::string>{"r1", "r2"}));
  }
}

}  // namespace
}  // namespace Lumaville::test
