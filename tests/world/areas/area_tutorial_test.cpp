// The zone tutorials: the onsen's one-time message through the tutorial panel (not while another
// tutorial runs, not once seen, an error without data) and the zone guide checks.
#include "world/areas/area_tutorial.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/client_world_doors.hpp"
#include "app/hud/hud_doors.hpp"
#include "app/main_scene/main_scene_chat.hpp"
#include "data/game_database.hpp"
#include "data/tutorial_data_container.hpp"
#include "dialog/tutorial_controller.hpp"
#include "player/local_save_manager.hpp"
#include "support/game/local_save_store.hpp"
#include "support/log_capture.hpp"
#include "support/task_fixture.hpp"
#include "support/temp_data_dir.hpp"
#include "town/beginner_guide_events.hpp"
#include "town/town.hpp"
#include "world/areas/area_data.hpp"
#include "world/world_town.hpp"

namespace Lumaville {
namespace {

// The panel, the database, the tutorial door and the handed town are all reached through static
// calls, so the constructor sets them up afresh and TearDown takes them back.
class AreaTutorialTest : public lv::test::TaskFixture {
 protected:
  AreaTutorialTest() {
    saveStore.emplace(dataDir.Path());
    AreaData::ResetForTests();
    TutorialPanel::ResetForTests();
    GameDatabase::ResetForTests();
    // The guides and the tutorial panel's messages, as the composition root hands them.
    town.SetDoor<WorldDoors>(&worldDoors);
    // WorldTown is handed a pointer to a member of this fixture, so TearDown hands it null while
    // the town still exists.
    WorldTown::Hand(&town);
    BeginnerGuideEvents::SetTutorialDoor(
        [](std::string_view key) { TutorialPanel::ShowTutorialMessage(key, nullptr, nullptr); });
  }
  void TearDown() override {
    BeginnerGuideEvents::SetTutorialDoor({});
    WorldTown::Hand(nullptr);
    AreaData::ResetForTests();
    TutorialPanel::ResetForTests();
    GameDatabase::ResetForTests();
    saveStore.reset();
    TaskFixture::TearDown();
  }
  // Reads the shipped tutorial steps.
  void LoadTutorialData() {
    // The load is a task that the fixture has to drive to its end. The ASSERTs leave only this
    // helper when they fail, and the calling test goes on.
    auto load = GameDatabase::Instance().TutorialDataContainer().InitAsync();
    ASSERT_TRUE(RunUntilCompleted(load));
    ASSERT_TRUE(load.GetResult());
  }

  // Declared before saveStore, which works on its path, so the directory is also destroyed after
  // the store.
  lv::test::TempDataDir dataDir;
  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
  ClientWorldDoors worldDoors;
  HudDoors hud;
  MainSceneChat chat;
  // Members are built in declaration order, so hud and chat exist before the town is made from
  // them, and they outlive it.
  Town town{hud, chat};
};

// The data is loaded for both halves, so the empty result for the town zone comes from the onsen
// flag and not from missing steps.
TEST_F(AreaTutorialTest, TheOnsenShowsItsMessageOutsideTheOnsenNothing) {
  LoadTutorialData();
  AreaConfig::SetOnsenMode("zone_town01");
  AreaTutorial::TryShowTutorial();
  EXPECT_TRUE(TutorialPanel::ShownKeys().empty());
  AreaConfig::SetOnsenMode("zone_onsen01");
  AreaTutorial::TryShowTutorial();
  EXPECT_EQ(TutorialPanel::ShownKeys(), (std::vector<std::string>{"Onsen System"}));
}

TEST_F(AreaTutorialTest, ASeenKeyShowsNothing) {
  LoadTutorialData();
  // The seen mark is the value 1 saved under the tutorial's own key. It goes to this test's store,
  // so no other test finds the onsen message already seen.
  LocalSaveManager::Instance().Save(std::string(TutorialKey::Onsen_System), 1);
  AreaConfig::SetOnsenMode("zone_onsen01");
  AreaTutorial::TryShowTutorial();
  EXPECT_TRUE(TutorialPanel::ShownKeys().empty());
}

TEST_F(AreaTutorialTest, AKeyWithoutDataIsAnError) {
  // The capture has to exist before the call whose message it looks for.
  lv::test::LogCapture log;
  AreaConfig::SetOnsenMode("zone_onsen01");
  AreaTutorial::TryShowTutorial();  // no tutorial data loaded
  EXPECT_TRUE(TutorialPanel::ShownKeys().empty());
  EXPECT_TRUE(log.Contains("Tutorial data not found"));
}

TEST_F(AreaTutorialTest, TheGuideZonesStartTheirGuideWhichEndsAtOnceWithoutTutorialData) {
  lv::test::LogCapture log;
  for (const char* zone : {"zone_mypark01", "zone_mypark02", "zone_fashionmall01", "zone_town01", ""}) {
    AreaTutorial::CheckTutorial(zone);
    Ticks(60);  // the guide's preparation
    EXPECT_FALSE(TutorialController::IsTutorialMode()) << zone;
  }
  // The count runs over the whole loop: five zones checked, three errors in total. The town zone
  // and the empty id are there to show that not every zone adds one.
  EXPECT_EQ(log.Count("Tutorial data not found"), 3);
}

}  // namespace
}  // namespace Lumaville
