// VuduvAdido's master data and constants: the first of equal skill ids wins, the stats handed out
// are copies, the baby ghosts' touches, the ghost and digit tables and the event reskin.
#include <gtest/gtest.h>

#include "container_fixture.hpp"
#include "data/kkr_game_config.hpp"
#include "data/vuduv_adido_data_container.hpp"

namespace Lumaville {
namespace {

class VuduvAdidoDataContainerTest : public test::ContainerFixture {};

// skill_001 appears twice, the second time with 99 in both numbers, so a wrong winner would show
// at once. Four entries therefore leave three skills.
constexpr const char* kData =
    R"({"playerStat":{"hp":100,"moveSpeed":4},)"
    R"("skillData":[{"id":"skill_001","duration":3,"reduceAmount":0.5,"addId":"a"},)"
    R"({"id":"skill_013","duration":5,"reduceAmount":1},)"
    R"({"id":"skill_001","duration":99,"reduceAmount":99},)"
    R"({"id":"skill_002","reduceAmount":0.3}]})";

TEST_F(VuduvAdidoDataContainerTest, KeepsTheFirstSkillOfAnIdAndHandsOutCopiesOfTheStats) {
  VuduvAdidoDataContainer container;
  ASSERT_TRUE(Deliver(container, "MinigameVuduvAdido", kData));
  EXPECT_EQ(container.skillDatas().size(), 3u);

  // The ghost id is mapped to a skill: the values 3 and 0.5 are those of skill_001. The document
  // has no reduceId, so that name comes from the ghost mapping and not from the skill data.
  const auto touch = container.GetGhostSkill("ghost_001");
  ASSERT_TRUE(touch.has_value());
  EXPECT_EQ(touch->duration, 3.0f);
  EXPECT_EQ(touch->reduceAmount, 0.5f);
  EXPECT_EQ(touch->reduceId, "BabyGhostTouch");
  EXPECT_EQ(touch->addId, "");  // only duration and amount travel
  // The values here come from skill_013, under a different reduceId than the touch above.
  const auto blind = container.GetGhostSkill("ghost_021");
  ASSERT_TRUE(blind.has_value());
  EXPECT_EQ(blind->reduceId, "VisionBlind");
  EXPECT_EQ(blind->duration, 5.0f);
  EXPECT_FALSE(container.GetGhostSkill("ghost_002").has_value());
  EXPECT_FALSE(container.GhostSkill("skill_404").has_value());
  // The 0.3 is the amount of skill_002. It has no exact binary form, unlike the 0.5 and whole
  // numbers above, so the comparison allows for rounding.
  EXPECT_FLOAT_EQ(container.GetYukiReduceSpeed(), 0.3f);

  Stats stats = container.DefaultStatsPlayer();
  EXPECT_EQ(stats.hp, 100.0f);
  // Changing the returned stats must not reach the container, or one game could alter the defaults
  // of the next.
  stats.hp = 1;
  EXPECT_EQ(container.DefaultStatsPlayer().hp, 100.0f);

  // A later read replaces the stats and adds only new ids; a missing record keeps everything.
  ASSERT_TRUE(Deliver(container, "MinigameVuduvAdido",
                      R"({"playerStat":{"hp":80},"skillData":[{"id":"skill_013","duration":1},{"id":"skill_020"}]})"));
  EXPECT_EQ(container.DefaultStatsPlayer().hp, 80.0f);
  // The second read offered a duration of 1 for skill_013, but the id was already known and 5
  // stays. Only skill_020 is added, which makes four.
  EXPECT_EQ(container.GhostSkill("skill_013")->duration, 5.0f);
  EXPECT_EQ(container.skillDatas().size(), 4u);
  EXPECT_FALSE(Deliver(container, "MinigameVuduvAdido", "null"));
  EXPECT_EQ(container.DefaultStatsPlayer().hp, 80.0f);
}

TEST_F(VuduvAdidoDataContainerTest, GhostAndDigitTables) {
  struct GhostCase {
    const char* id;
    std::int32_t index;
  };
  for (const GhostCase& c : {GhostCase{"0", 0}, GhostCase{"ghost_030", 1}, GhostCase{"ghost_029", 12},
                             GhostCase{"ghost_001", 0}, GhostCase{"", 0}}) {
    // An empty id gives index 0, the same as ghost_001, so a 0 on its own does not prove that the
    // ghost was found.
    EXPECT_EQ(KKRGameConfig::GetCurrentGhostIndex(c.id), c.index) << c.id;
  }
  struct DigitCase {
    std::int32_t digit;
    const char* item;
  };
  // Digits 0 to 9 select item030 to item039, so 7 gives item037. A number outside that range falls
  // back to the item of digit 0.
  for (const DigitCase& c : {DigitCase{0, "item030"}, DigitCase{7, "item037"}, DigitCase{9, "item039"},
                             DigitCase{10, "item030"}, DigitCase{-1, "item030"}}) {
    EXPECT_EQ(KKRGameConfig::GetItemDecipherId(c.digit), c.item) << c.digit;
  }
}

TEST_F(VuduvAdidoDataContainerTest, AGhostWearsTheSubEventSkinOnlyWhileAListingSectionRuns) {
  using Map = Data::EventDataContainer::EventDataMap;
  // The main and sub event are fixed here, so the section and its window are what a caller can
  // vary.
  auto section = [&](SectionEventType id, const char* start, const char* end) {
    EventData data;
    data.MainEventType = MainEventType::event00003;
    data.SubEventType = static_cast<SubEventType>(4);
    data.SectionEventType = id;
    data.StartAt = At(start);
    data.EndAt = At(end);
    return data;
  };
  Map schedule;
  Data::EventDataContainer::AddNewEventData(
      schedule, section(SectionEventType::sectionevent00015, "2024-06-01T00:00:00+07:00", "2024-07-01T00:00:00+07:00"));

  // The shipped table lists no ghost.
  EXPECT_EQ(KKRGameConfig::GetResultGhostSkin("ghost_010", schedule, KKRGameConfig::mainEventReskinGhosts()),
            "ghost_010");

  // The table is a copy, so adding a ghost does not change the shipped one. Using its first entry
  // requires that the table is not empty.
  KKRGameConfig::ReskinTable table = KKRGameConfig::mainEventReskinGhosts();
  table.begin()->second[SectionEventType::sectionevent00015].push_back("ghost_010");
  EXPECT_EQ(KKRGameConfig::GetResultGhostSkin("ghost_010", schedule, table), "ghost_010_jod8riew");
  EXPECT_EQ(KKRGameConfig::GetResultGhostSkin("ghost_002", schedule, table), "ghost_002");

  // Table and schedule stay as they were and the clock moves one day past the end, so the skin is
  // decided at each call.
  SetNow("2024-07-02T00:00:00+07:00");  // the section has ended
  EXPECT_EQ(KKRGameConfig::GetResultGhostSkin("ghost_010", schedule, table), "ghost_010");
  EXPECT_EQ(KKRGameConfig::GetResultGhostSkin("ghost_010", Map{}, table), "ghost_010");
}

}  // namespace
}  // namespace Lumaville
