// The tutorials on the virtual clock with the shipped tutorial steps: the done store (remote, local,
// skip, reset, the mall and quest guides), the controller's starts (level, skip flag, done keys,
// overlapping starts), message tutorials with their focus and skip timer, guided steps of each
// type with found and missing maps and targets, the pause and the work-board hold, the costume
// guide's reward once, the UI guide's ends, and a new player's guides walked over the world's first
// layouts of their zones.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/client_navigator_features.hpp"
#include "data/game_database.hpp"
#include "data/records/level_records.hpp"
#include "data/tutorial_data_container.hpp"
#include "town/beginner_guide_events.hpp"
#include "dialog/tutorial_controller.hpp"
#include "dialog/tutorial_panel_canvas.hpp"
#include "dialog/ui_guide_popup.hpp"
#include "engine/file_io.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "player/game_data.hpp"
#include "player/local_save_manager.hpp"
#include "player/player_data.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "server/procedures/features.hpp"
#include "support/engine_fixture.hpp"
#include "support/game/local_save_store.hpp"
#include "support/log_capture.hpp"
#include "ui/navigation/navigator_features.hpp"

namespace Lumaville {
namespace {

using lv::engine::GameObject;

// Base fixture for the tutorial tests. The panel, the UI guide, both saves, the level record and
// the game database are process-wide, so the constructor and TearDown both reset them; a key
// stored or a panel left open by one test would otherwise decide what the next one sees.
// TutorialRoadTest builds on it and adds zones.
class TutorialTest : public lv::test::EngineFixture {
 protected:
  TutorialTest() {
    // Opened first and closed last in TearDown, so what the resets around it read or write of the
    // local save meets this test's own data folder.
    saveStore.emplace(dataDir.Path());
    // The shipped texts, whatever an earlier test of the process installed.
    LocalizationSystem::ResetForTests();
    GameDatabase::ResetForTests();
    TutorialPanel::ResetForTests();
    UiGuidePopup::ResetForTests();
    // An empty object stands for a remote save with no keys, so no tutorial counts as done until a
    // test stores its key.
    StorageSaveManager::Instance().SetupStorageSaveData(std::make_shared<boost::json::object>());
    // Level 1 lets the controller start tutorials; from level 2 on it refuses them, as the table
    // of starts below shows. A test that needs a refusal sets its own level.
    PlayerData::LevelAndExp.Init(ExpData{1, 0}, nullptr);
    // The installed pointer refers to a member of the fixture, so TearDown has to take it out
    // before the fixture is destroyed.
    NavigatorFeatures::Install(&features);
  }
  // Loads the tutorial steps by ticking the loop until the task completes. This sits in SetUp
  // because the fatal ASSERT macros return from their function and cannot be used in a
  // constructor. Without the data, a guide has no steps and ends at once.
  void SetUp() override {
    auto load = GameDatabase::Instance().TutorialDataContainer().InitAsync();
    ASSERT_TRUE(RunUntilCompleted(load));
    ASSERT_TRUE(load.GetResult());
  }
  void TearDown() override {
    NavigatorFeatures::Install(nullptr);
    TutorialPanel::ResetForTests();
    // The tests fill the reach with lambdas that capture their locals by reference or the fixture
    // itself. Those locals are gone once the test body returns, so the lambdas must be dropped
    // before anything can call them.
    TutorialPanel::SetReach({});
    UiGuidePopup::ResetForTests();
    // The fishing guide sets the time scale to 0 for one step. A test that fails within that step
    // would leave game time stopped for the tests after it.
    lv::engine::Time::SetTimeScale(1);
    StorageSaveManager::Instance().SetupStorageSaveData(std::make_shared<boost::json::object>());
    PlayerData::LevelAndExp.Init(ExpData{}, nullptr);
    GameDatabase::ResetForTests();
    saveStore.reset();
    EngineFixture::TearDown();
  }

  // True means the key is stored as done, whatever the name of the called method suggests: with
  // nothing stored it gives false, and after SaveTutorialKey(Build_Guide) it gives true for that
  // key.
  static bool Done(std::string_view key) { return TutorialPanel::CheckTutorialFirstTime(key); }
  static const TutorialPanel::View& View() { return TutorialPanel::CurrentView(); }

  // Waits out the skip time of a message step and taps next.
  void TapNext() {
    // The limit is 120 ticks of 1/60 s, two virtual seconds. A failed ASSERT returns only from
    // this helper, so the calling test runs on and reports its own failures too.
    ASSERT_TRUE(TickUntil([] { return View().nextTutorialInteractable; }, 1.0 / 60, 120));
    TutorialPanel::ShowNextTutorialStep();
  }
  // Runs the guided step routine until its text shows.
  void UntilStep(std::string_view messageId) {
    // Waits for the box as well as the id, so the checks that follow a call see a step that is on
    // show. The limit of 2000 ticks, about 33 virtual seconds, leaves room for a step that looks
    // for its guide map several times before it gives up.
    ASSERT_TRUE(TickUntil([messageId] { return View().messageBox && View().messageId == messageId; }, 1.0 / 60, 2000))
        << "waiting for " << messageId << ", at " << View().messageId;
  }

  // The HUD's guide map of the costume and build guides.
  TutorialGuide* MakeHudGuide() {
    GameObject* hud = GameObject::Create("Hud");
    menuButton = GameObject::Create("OpenMenu")->AddComponent<lv::engine::ui::Button>();
    costumeButton = GameObject::Create("CostumeButton")->AddComponent<lv::engine::ui::Button>();
    GameObject* roomEditor = GameObject::Create("RoomEditor");
    GameObject* fishing = GameObject::Create("FishingRod");
    auto* guide = hud->AddComponent<TutorialGuide>();
    // Entries are found by the step's message id and give the element to point at and the place of
    // the message box. Both guides open with the same menu button. Step ttrcsg0003 has no entry on
    // purpose, and the object of ttrmfg0021 carries no Button component, so tests end that step
    // through UiGuidePopup::ClickButton.
    guide->tutorialUiObjectList = {
        {"ttrcsg0001", UiObjectType::Button, menuButton->gameObject(), 0, TutorialPosition::Left},
        {"ttrcsg0002", UiObjectType::Button, costumeButton->gameObject(), 0, TutorialPosition::Right},
        {"ttrbdg0001", UiObjectType::Button, menuButton->gameObject(), 0, TutorialPosition::Left},
        {"ttrbdg0002", UiObjectType::NonButton, roomEditor, 0, TutorialPosition::Top},
        {"ttrmfg0021", UiObjectType::Button, fishing, 0, TutorialPosition::Top},
    };
    return guide;
  }

  lv::test::LogCapture log;
  // Optional so that the constructor body and TearDown choose the moment it opens and closes,
  // rather than the order of the members.
  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
  ClientNavigatorFeatures features;
  // Both buttons stay null until MakeHudGuide creates them; the engine objects own them, not the
  // fixture.
  lv::engine::ui::Button* menuButton = nullptr;
  lv::engine::ui::Button* costumeButton = nullptr;
};

TEST_F(TutorialTest, TheDoneStoreReadsTheRemoteThenTheLocalSave) {
  // Names the writes made before the checks of a case, so the table can pair a sequence of calls
  // with the keys expected to be done and not done afterwards.
  enum class Step { None, RemoteBuild, SkipAll, SkipAllThenReset, RemoteThenReset, SaveMall, SaveQuestGuide, SaveQuestDone };
  struct Case {
    const char* name;
    Step step;
    std::vector<std::string_view> done;
    std::vector<std::string_view> notDone;
  };
  const Case cases[] = {
      {"nothing stored", Step::None, {}, {TutorialKey::Build_Guide, TutorialKey::Player_Status}},
      {"a remote key", Step::RemoteBuild, {TutorialKey::Build_Guide}, {TutorialKey::Costume_Guide}},
      {"skip all",
       Step::SkipAll,
       {TutorialKey::Player_Status, TutorialKey::Tutorial_Skip_Popup, TutorialKey::Tutorial_Reward, TutorialKey::Quest_Guide},
       {TutorialKey::Quest_Done_Guide, TutorialKey::All_Tutorial_Guide_Done}},
      {"skip all, then reset", Step::SkipAllThenReset, {}, {TutorialKey::Player_Status, TutorialKey::Tutorial_Reward}},
      {"a remote key survives the reset", Step::RemoteThenReset, {TutorialKey::Build_Guide}, {TutorialKey::Player_Status}},
      {"the mall guide is never stored", Step::SaveMall, {}, {TutorialKey::Mall_Travel_Guide}},
      {"the quest guide is never stored", Step::SaveQuestGuide, {}, {TutorialKey::Quest_Guide}},
      {"the quest-done guide stores the mall and quest guides",
       Step::SaveQuestDone,
       {TutorialKey::Quest_Done_Guide, TutorialKey::Mall_Travel_Guide, TutorialKey::Quest_Guide},
       {TutorialKey::Park_Travel_Guide}},
  };
  for (const Case& c : cases) {
    // Both stores have to be emptied between cases: the new object clears the remote save, and
    // ResetTutorial clears the skips kept in the local one. Clearing only one would let keys of
    // the case before show up as done.
    StorageSaveManager::Instance().SetupStorageSaveData(std::make_shared<boost::json::object>());
    TutorialPanel::ResetTutorial();
    switch (c.step) {
      case Step::None: break;
      case Step::RemoteBuild: TutorialPanel::SaveTutorialKey(TutorialKey::Build_Guide); break;
      // A skip of all tutorials still leaves Quest_Done_Guide and All_Tutorial_Guide_Done open, so
      // those two cannot be taken as signs that the player skipped.
      case Step::SkipAll: TutorialPanel::SkipAllTutorial(); break;
      case Step::SkipAllThenReset:
        TutorialPanel::SkipAllTutorial();
        TutorialPanel::ResetTutorial();
        break;
      // Puts one key in each store and then resets. Build_Guide went to the remote save and stays
      // done; Player_Status was only skipped, in the local save, and is open again.
      case Step::RemoteThenReset:
        TutorialPanel::SaveTutorialKey(TutorialKey::Build_Guide);
        TutorialPanel::SkipTutorial(TutorialKey::Player_Status);
        TutorialPanel::ResetTutorial();
        break;
      // Saving this key, or the quest guide's below, leaves it not done, so the guide can be
      // offered again. Only saving Quest_Done_Guide closes them, which stores all three keys in
      // one call.
      case Step::SaveMall: TutorialPanel::SaveTutorialKey(TutorialKey::Mall_Travel_Guide); break;
      case Step::SaveQuestGuide: TutorialPanel::SaveTutorialKey(TutorialKey::Quest_Guide); break;
      case Step::SaveQuestDone: TutorialPanel::SaveTutorialKey(TutorialKey::Quest_Done_Guide); break;
    }
    for (std::string_view key : c.done) EXPECT_TRUE(Done(key)) << c.name << ": " << key;
    for (std::string_view key : c.notDone) EXPECT_FALSE(Done(key)) << c.name << ": " << key;
  }
  // The game's own writes go to the remote save as true; the skips to the local save as 1.
  TutorialPanel::SaveTutorialKey(TutorialKey::Costume_Guide);
  EXPECT_TRUE(StorageSaveManager::Instance().LoadBool(TutorialKey::Costume_Guide));
  TutorialPanel::SkipTutorial(TutorialKey::Craft_System);
  EXPECT_EQ(LocalSaveManager::Instance().LoadInt(TutorialKey::Craft_System), 1);
  // A skip must not reach the remote save. If it did, ResetTutorial could not undo it, since
  // remote keys survive the reset.
  EXPECT_FALSE(StorageSaveManager::Instance().HasKey(TutorialKey::Craft_System));
}

TEST_F(TutorialTest, TheControllerStartsOnlyAtLevelOneWithoutTheSkipFlagAndForAKeyNotDone) {
  struct Case {
    const char* name;
    std::uint8_t level;
    bool skip;
    bool done;
    bool starts;
  };
  const Case cases[] = {
      {"a new player", 1, false, false, true},  {"level 0 before the record", 0, false, false, true},
      {"level 2", 2, false, false, false},      {"the skip flag", 1, true, false, false},
      {"a done key", 1, false, true, false},    {"level 2 with the key done", 2, false, true, false},
  };
  for (const Case& c : cases) {
    // The case before may have left a tutorial on show or its key stored, and either would turn
    // the next start into a refusal for the wrong reason.
    TutorialPanel::ResetForTests();
    StorageSaveManager::Instance().SetupStorageSaveData(std::make_shared<boost::json::object>());
    PlayerData::LevelAndExp.Init(ExpData{c.level, 0}, nullptr);
    // The flag is written in all cases, as 0 too, because the local save is shared by the loop and
    // a 1 from the skip case would block the cases after it.
    LocalSaveManager::Instance().Save(TutorialController::SkipTutorialKey, c.skip ? 1 : 0);
    if (c.done) TutorialPanel::SaveTutorialKey(TutorialKey::Player_Status);
    int ended = 0;
    // The task's result says that the tutorial started, not that it finished. For a start it
    // completes with true while the first message shows; the end action comes later, after the
    // last tap.
    auto call = TutorialController::CallTutorialMessage(std::string(TutorialKey::Player_Status), nullptr, [&ended] { ++ended; });
    if (!c.starts) {
      // Stopped at its preconditions: at once, nothing shown, the mode cleared.
      ASSERT_TRUE(call.IsCompleted()) << c.name;
      EXPECT_FALSE(call.GetResult()) << c.name;
      EXPECT_FALSE(TutorialController::IsTutorialMode()) << c.name;
      EXPECT_FALSE(View().shown) << c.name;
      continue;
    }
    // The mode is on from the moment of the call, before anything is drawn. This is what lets a
    // second start be refused while the first is still preparing.
    EXPECT_TRUE(TutorialController::IsTutorialMode()) << c.name << ": the session prepares";
    EXPECT_FALSE(View().shown) << c.name << ": the tutorial shows after the preparation";
    ASSERT_TRUE(RunUntilCompleted(call)) << c.name;
    EXPECT_TRUE(call.GetResult()) << c.name;
    EXPECT_TRUE(View().shown) << c.name;
    EXPECT_EQ(View().messageId, "ttrpst0001") << c.name;
    // Player Status has three steps, so the third tap passes the last one. That tap runs the end
    // action, clears the mode and stores the key, with no further ticks needed before the checks.
    for (int step = 0; step < 3; ++step) TapNext();
    EXPECT_EQ(ended, 1) << c.name;
    EXPECT_FALSE(TutorialController::IsTutorialMode()) << c.name;
    EXPECT_TRUE(Done(TutorialKey::Player_Status)) << c.name;
  }
}

TEST_F(TutorialTest, AStartWhileAnotherTutorialRunsIsRefusedAndTheRunningOneKeepsItsEnd) {
  int firstEnded = 0;
  auto first = TutorialController::CallTutorialMessage(std::string(TutorialKey::Player_Status), nullptr,
                                                       [&firstEnded] { ++firstEnded; });
  // While the first prepares.
  auto during = TutorialController::CallTutorialGuide(std::string(TutorialKey::Costume_Guide), [] {});
  ASSERT_TRUE(during.IsCompleted());
  EXPECT_FALSE(during.GetResult());
  EXPECT_TRUE(log.Contains("Costume Guide is not started: another tutorial is running"));
  ASSERT_TRUE(RunUntilCompleted(first));
  ASSERT_TRUE(first.GetResult());
  // While the first shows: neither the controller nor a screen's direct call disturbs it.
  auto showing = TutorialController::CallTutorialGuide(std::string(TutorialKey::Build_Guide), [] {});
  ASSERT_TRUE(showing.IsCompleted());
  EXPECT_FALSE(showing.GetResult());
  // Goes to the panel directly, past the controller's own check, so it is the panel that has to
  // refuse. It logs the refusal and keeps the key and the end action of the running tutorial.
  TutorialPanel::ShowTutorialMessage(TutorialKey::Onsen_System, nullptr, nullptr);
  EXPECT_TRUE(log.Contains("Tutorial is running"));
  EXPECT_TRUE(TutorialController::IsTutorialMode());
  EXPECT_EQ(View().key, "Player Status");
  for (int step = 0; step < 3; ++step) TapNext();
  EXPECT_EQ(firstEnded, 1);
  EXPECT_FALSE(Done(TutorialKey::Costume_Guide));
  EXPECT_FALSE(Done(TutorialKey::Build_Guide));
}

TEST_F(TutorialTest, AMessageTutorialFocusesItsElementsWaitsOutTheSkipTimeAndEndsOnce) {
  GameObject* screen = GameObject::Create("Screen");
  GameObject* info = GameObject::Create("CharacterInfo");
  info->AddComponent<lv::engine::RectTransform>();
  auto* focus = screen->AddComponent<TutorialFocus>();
  // The three steps of Player Status meet three different cases with this list: an entry with an
  // element, an entry with only a position, and no entry at all, which falls back to the bottom
  // box.
  focus->focusObjectList = {{info, 1, false, TutorialPosition::Top}, {nullptr, 2, false, TutorialPosition::Left}};
  int ended = 0;
  TutorialPanel::ShowTutorialMessage(TutorialKey::Player_Status, focus, [&ended] { ++ended; });
  ASSERT_TRUE(View().shown);
  EXPECT_TRUE(View().overlay);
  EXPECT_EQ(View().text, "This is you: your name, your level and your money.");
  EXPECT_EQ(View().position, TutorialPosition::Top);
  // The element had no Canvas before. The tutorial adds one that overrides the sorting to lift the
  // element above the overlay, and must remove it with the step, or the element would stay above
  // the other screens.
  auto* canvas = info->GetComponent<lv::engine::ui::Canvas>();
  ASSERT_NE(canvas, nullptr) << "the focused element is brought above the overlay";
  EXPECT_TRUE(canvas->overrideSorting());
  EXPECT_EQ(canvas->sortingLayerName(), "UI");
  EXPECT_EQ(canvas->sortingOrder(), TutorialPanel::FocusedObjectSortingOrder);
  // The next-message button takes no tap within the skip time.
  EXPECT_FALSE(View().nextTutorialInteractable);
  // The two counts bracket the skip time: at 20 ticks the button still refuses, at 35 it accepts.
  // A change to the skip time that leaves this range has to move both counts.
  Ticks(20);
  EXPECT_FALSE(View().nextTutorialInteractable);
  Ticks(15);
  EXPECT_TRUE(View().nextTutorialInteractable);
  EXPECT_TRUE(View().skipText);

  TutorialPanel::ShowNextTutorialStep();
  EXPECT_EQ(info->GetComponent<lv::engine::ui::Canvas>(), nullptr) << "the focus canvas goes with its step";
  EXPECT_EQ(View().position, TutorialPosition::Left) << "an entry without element places the box only";
  EXPECT_EQ(View().focused, nullptr);
  TapNext();
  EXPECT_EQ(View().position, TutorialPosition::Bottom) << "a step without entry uses the bottom box";
  // Two taps have passed but the third step is still on show. The end action and the done key
  // belong to the tap that leaves the last step, so a player who quits here gets the tutorial
  // again.
  EXPECT_EQ(ended, 0);
  EXPECT_FALSE(Done(TutorialKey::Player_Status));
  TapNext();
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(View().shown);
  EXPECT_FALSE(TutorialPanel::IsRunning());
  EXPECT_TRUE(StorageSaveManager::Instance().LoadBool(TutorialKey::Player_Status));
  // A done key shows nothing and calls no end.
  TutorialPanel::ShowTutorialMessage(TutorialKey::Player_Status, nullptr, [&ended] { ++ended; });
  EXPECT_FALSE(View().shown);
  EXPECT_EQ(ended, 1);
}

TEST_F(TutorialTest, TheCostumeGuideWaitsOnItsButtonsAndGrantsItsRewardOnce) {
  TutorialGuide* guide = MakeHudGuide();
  std::vector<std::string> claimed;
  TutorialPanel::Reach reach;
  // The lambda returns the same map on each call, so the guide steps find their buttons without a
  // real HUD.
  reach.mainGuide = [guide] { return guide; };
  reach.claimQuestReward = [&claimed](const std::string& questId) { claimed.push_back(questId); };
  TutorialPanel::SetReach(reach);
  int ended = 0;
  auto call = TutorialController::CallTutorialGuide(std::string(TutorialKey::Costume_Guide), [&ended] { ++ended; });
  ASSERT_TRUE(RunUntilCompleted(call));
  ASSERT_TRUE(call.GetResult());
  // The reward is claimed during the start, before the first step is waited for, and
  // Tutorial_Reward is stored with it. The player keeps it even if the guide is never finished.
  EXPECT_EQ(claimed, (std::vector<std::string>{"qss0216"}));
  EXPECT_TRUE(Done(TutorialKey::Tutorial_Reward));

  UntilStep("ttrcsg0001");
  ASSERT_TRUE(UiGuidePopup::IsShown());
  EXPECT_EQ(UiGuidePopup::Target(), menuButton->gameObject());
  EXPECT_TRUE(UiGuidePopup::CurrentView().arrow);
  EXPECT_TRUE(UiGuidePopup::IsUiGuideMode());
  EXPECT_FALSE(View().nextGuideButton) << "a button step waits for its button";
  EXPECT_EQ(View().position, TutorialPosition::Left);
  // Pressing next while the step prepares does nothing; the button's tap goes on.
  menuButton->onClick.Invoke();
  EXPECT_FALSE(UiGuidePopup::IsShown());
  EXPECT_FALSE(UiGuidePopup::IsUiGuideMode());
  // The tap above already moved the guide on and its next step is not on show yet. If this call
  // counted, ttrcsg0002 would be passed over and the wait below would run into its limit.
  TutorialPanel::NextTutorialGuideStep();
  UntilStep("ttrcsg0002");
  EXPECT_EQ(UiGuidePopup::Target(), costumeButton->gameObject());
  // A go-to-node button reaches the guide through the beginner guide's event.
  BeginnerGuideEvents::ClickButtonGuide().Invoke();
  UntilStep("ttrcsg0003");
  EXPECT_TRUE(View().nextGuideButton) << "a step without guide type goes on with the next-guide button";
  EXPECT_EQ(ended, 0);
  TutorialPanel::NextTutorialGuideStep();
  // Unlike a message tutorial, a guide ends some ticks after its last tap, so the end is waited
  // for here and not checked straight away.
  ASSERT_TRUE(TickUntil([&ended] { return ended == 1; }, 1.0 / 60, 200));
  EXPECT_FALSE(View().shown);
  EXPECT_FALSE(TutorialController::IsTutorialMode());
  EXPECT_TRUE(Done(TutorialKey::Costume_Guide));

  // Offered again (the done key lost), the reward is not claimed twice.
  StorageSaveManager::Instance().DeleteKey(TutorialKey::Costume_Guide);
  auto again = TutorialController::CallTutorialGuide(std::string(TutorialKey::Costume_Guide), [] {});
  ASSERT_TRUE(RunUntilCompleted(again));
  EXPECT_TRUE(again.GetResult());
  EXPECT_EQ(claimed.size(), 1u);
}

TEST_F(TutorialTest, GuidedStepsWithoutAMapEntryOrTargetOfferTheNextGuideButton) {
  struct Case {
    const char* name;
    std::string_view key;
    std::string_view messageId;
    bool withMap;
    const char* logged;
  };
  const Case cases[] = {
      {"no HUD guide map after ten looks", TutorialKey::Costume_Guide, "ttrcsg0001", false,
       "No guide map of Main for the step ttrcsg0001"},
      {"a location without its object", TutorialKey::Quest_Guide, "ttrqtg0001", true,
       "No object foi00027___f09d18b0-5249-49de-b933-4fce05a96645 for the step ttrqtg0001"},
  };
  // The first case gives the panel no main guide at all. The second has a map, but its step needs
  // a placed object that the lookup below does not find. Both must still show the message with a
  // next button, or the player would be stuck in the tutorial.
  for (const Case& c : cases) {
    TutorialPanel::ResetForTests();
    UiGuidePopup::ResetForTests();
    TutorialPanel::Reach reach;
    if (c.withMap) {
      auto* empty = GameObject::Create("EmptyHud")->AddComponent<TutorialGuide>();
      reach.mainGuide = [empty] { return empty; };
    }
    reach.findFurniture = [](const std::string&) -> GameObject* { return nullptr; };
    // FAIL returns only from this lambda but still marks the test as failed, which is enough to
    // catch a location guide started with no target.
    reach.startLocationGuide = [](GameObject*, TutorialPanel::Action) { FAIL() << "no target, no guide"; };
    TutorialPanel::SetReach(reach);
    TutorialPanel::ShowTutorialGuide(c.key, nullptr);
    UntilStep(c.messageId);
    EXPECT_TRUE(View().nextGuideButton) << c.name;
    EXPECT_FALSE(UiGuidePopup::IsShown()) << c.name;
    EXPECT_TRUE(log.Contains(c.logged)) << c.name;
    TutorialPanel::NextTutorialGuideStep();
    // Waits for a message that is neither empty nor the first step of either case, which proves
    // that the next button led to another step and did not just close the box.
    ASSERT_TRUE(TickUntil([] { return View().messageId != "" && View().messageId != "ttrcsg0001" && View().messageId != "ttrqtg0001"; },
                          1.0 / 60, 2000))
        << c.name << ": the player goes on";
  }
  // A missing entry in a found map.
  TutorialPanel::ResetForTests();
  // This map exists but its list is empty, which is a different branch from having no map: the log
  // names the entry and not the map, and that tells a maintainer which of the two to look for.
  auto* other = GameObject::Create("OtherHud")->AddComponent<TutorialGuide>();
  TutorialPanel::Reach reach;
  reach.mainGuide = [other] { return other; };
  TutorialPanel::SetReach(reach);
  TutorialPanel::ShowTutorialGuide(TutorialKey::Build_Guide, nullptr);
  UntilStep("ttrbdg0001");
  EXPECT_TRUE(View().nextGuideButton);
  EXPECT_TRUE(log.Contains("No guide entry for the step ttrbdg0001"));
}

TEST_F(TutorialTest, ANonButtonStepPointsWithoutArrowAndIsResetByNext) {
  TutorialGuide* guide = MakeHudGuide();
  TutorialPanel::Reach reach;
  reach.mainGuide = [guide] { return guide; };
  TutorialPanel::SetReach(reach);
  TutorialPanel::ShowTutorialGuide(TutorialKey::Build_Guide, nullptr);
  UntilStep("ttrbdg0001");
  menuButton->onClick.Invoke();
  UntilStep("ttrbdg0002");
  ASSERT_TRUE(UiGuidePopup::IsShown());
  // The step's entry is of type NonButton. There is no click on the target to wait for, so the
  // popup only points at it, without arrow or circle, and the panel's next-guide button is what
  // moves the guide on.
  EXPECT_FALSE(UiGuidePopup::CurrentView().arrow);
  EXPECT_FALSE(UiGuidePopup::CurrentView().focusCircle);
  EXPECT_TRUE(View().nextGuideButton);
  TutorialPanel::NextTutorialGuideStep();
  EXPECT_FALSE(UiGuidePopup::IsShown()) << "the next step resets the UI guide";
  UntilStep("ttrbdg0003");
}

TEST_F(TutorialTest, LocationStepsGuideToTheirObjectAndThePauseStepStopsGameTime) {
  TutorialGuide* guide = MakeHudGuide();
  GameObject* spot = GameObject::Create("foi00043___91865288-2f4a-4d63-9215-c2083cbf5293");
  std::vector<std::string> looked;
  TutorialPanel::Action arrived;
  TutorialPanel::Reach reach;
  reach.mainGuide = [guide] { return guide; };
  // Records the names asked for, so the test can check that the step looks up exactly one object,
  // by its full name, and does not search again once it has found it.
  reach.findFurniture = [&looked, spot](const std::string& name) -> GameObject* {
    looked.push_back(name);
    return name == spot->name() ? spot : nullptr;
  };
  // Keeps the action instead of running it, so the test decides when the player reaches the spot.
  // Until arrived is called the guide stays at ttrmfg0001.
  reach.startLocationGuide = [&arrived, spot](GameObject* target, TutorialPanel::Action action) {
    EXPECT_EQ(target, spot);
    arrived = std::move(action);
  };
  TutorialPanel::SetReach(reach);
  auto call = TutorialController::CheckFishingGuideTutorial();
  ASSERT_TRUE(RunUntilCompleted(call));
  ASSERT_TRUE(call.GetResult());
  UntilStep("ttrmfg0001");
  EXPECT_EQ(looked, (std::vector<std::string>{"foi00043___91865288-2f4a-4d63-9215-c2083cbf5293"}));
  EXPECT_EQ(View().position, TutorialPosition::Right);
  ASSERT_TRUE(arrived);
  arrived();
  UntilStep("ttrmfg0021");
  // Game time stands still here while the guide itself has to keep working, so a step that waited
  // on scaled time would never go on from this point.
  EXPECT_EQ(lv::engine::Time::TimeScale(), 0.0f) << "the step stops game time";
  UiGuidePopup::ClickButton();
  // The scale is back before ClickButton returns, without a tick in between. The tutorial's pause
  // must not last into the preparation of the next step.
  EXPECT_EQ(lv::engine::Time::TimeScale(), 1.0f) << "the next step gives it back";
  UntilStep("ttrmfg0022");
  TutorialPanel::NextTutorialGuideStep();
  ASSERT_TRUE(TickUntil([] { return !TutorialController::IsTutorialMode(); }, 1.0 / 60, 200));
  EXPECT_TRUE(TutorialController::CheckHasDoneFishingTutorial());
}

TEST_F(TutorialTest, TheWorkboardGuideHoldsTheBoardBetweenItsStepsAndMarksAllGuidesDone) {
  auto call = TutorialController::CheckWorkingGuideTutorial();
  ASSERT_TRUE(RunUntilCompleted(call));
  ASSERT_TRUE(call.GetResult());
  // The hold follows the steps and not the start: off when the guide starts, on while ttrwbg0008
  // shows, and off again at ttrwbg0011. A hold that was not released would keep the board back
  // after the guide.
  EXPECT_FALSE(TutorialController::GetHoldWorkBoardForTutorial());
  UntilStep("ttrwbg0008");
  EXPECT_TRUE(TutorialController::GetHoldWorkBoardForTutorial());
  TutorialPanel::NextTutorialGuideStep();
  UntilStep("ttrwbg0011");
  EXPECT_FALSE(TutorialController::GetHoldWorkBoardForTutorial());
  // The last step is on show but not yet passed, so the tutorial must not count as done; the tap
  // below and some ticks make it so.
  EXPECT_FALSE(TutorialController::CheckWorkboardTutorialDone());
  TutorialPanel::NextTutorialGuideStep();
  ASSERT_TRUE(TickUntil([] { return TutorialController::CheckWorkboardTutorialDone(); }, 1.0 / 60, 200));
  EXPECT_TRUE(Done(TutorialKey::Workboard_Guide));
}

TEST_F(TutorialTest, AGuidedKeyWithoutStepsEndsAtOnceThroughItsEndAction) {
  int ended = 0;
  // This key has no guided steps in the tutorial data, which the log confirms. The start still
  // reports true and runs the end action, because a caller that waits for that action would
  // otherwise wait for ever.
  auto call = TutorialController::CallTutorialGuide(std::string(TutorialKey::Craft_System), [&ended] { ++ended; });
  ASSERT_TRUE(RunUntilCompleted(call));
  EXPECT_TRUE(call.GetResult());
  EXPECT_TRUE(log.Contains("Tutorial data not found"));
  EXPECT_EQ(ended, 1) << "a waiting prompt chain goes on";
  EXPECT_FALSE(TutorialController::IsTutorialMode());
  EXPECT_FALSE(View().shown);
}

TEST_F(TutorialTest, TheMallArrivalAfterTheTutorialQuestRunsTheParkTravelGuide) {
  for (const bool rewarded : {false, true}) {
    TutorialPanel::ResetForTests();
    TutorialPanel::Reach reach;
    // Only the tutorial quest qss0215 counts as rewarded, and only in the second round. The same
    // check on arrival then shows Quest Guide in round one and Park Travel Guide in round two.
    reach.questRewarded = [rewarded](const std::string& questId) { return rewarded && questId == "qss0215"; };
    TutorialPanel::SetReach(reach);
    auto call = TutorialController::CheckMall01GuideTutorial();
    ASSERT_TRUE(RunUntilCompleted(call));
    ASSERT_TRUE(call.GetResult());
    EXPECT_EQ(TutorialPanel::ShownKeys().back(), rewarded ? "Park Travel Guide" : "Quest Guide");
  }
  // The quest-done guide stores its key before it shows; its end starts the park travel guide.
  TutorialPanel::ResetForTests();
  auto done = TutorialController::CheckFinishQuestGuideTutorial();
  ASSERT_TRUE(RunUntilCompleted(done));
  ASSERT_TRUE(done.GetResult());
  // Checked before the first message is waited for: the key, and the mall guide's key with it, is
  // stored at the start. A player who leaves in the middle is not given the mall's guide again.
  EXPECT_TRUE(Done(TutorialKey::Quest_Done_Guide));
  EXPECT_TRUE(Done(TutorialKey::Mall_Travel_Guide));
  UntilStep("ttrqdg0001");
  TutorialPanel::NextTutorialGuideStep();
  // No further call is made here. The end of the quest-done guide starts the next guide by itself,
  // so the wait has to cover both that end and the new start.
  ASSERT_TRUE(TickUntil([] { return View().messageId == "ttrptg0001"; }, 1.0 / 60, 400));
  EXPECT_EQ(TutorialPanel::ShownKeys().back(), "Park Travel Guide");
}

TEST_F(TutorialTest, TheUiGuideEndsOnceAndTheFurnitureEndLeavesTheGuideMode) {
  GameObject* target = GameObject::Create("Chair");
  int finished = 0;
  int interacted = 0;
  UiGuidePopup::ShowGuidePanel(target, [&finished] { ++finished; }, true, true);
  // A second show while one is shown is ignored.
  UiGuidePopup::ShowGuidePanel(GameObject::Create("Other"), [&finished] { finished += 10; }, true, true);
  EXPECT_EQ(UiGuidePopup::Target(), target);
  EXPECT_TRUE(UiGuidePopup::IsUiGuideMode());
  // The first call runs both the guide's own end and the action passed in. The repeated call and
  // the button click after it find no guide, so finished and interacted both stay at 1.
  UiGuidePopup::ClickFurniture([&interacted] { ++interacted; });
  UiGuidePopup::ClickFurniture([&interacted] { ++interacted; });
  UiGuidePopup::ClickButton();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(interacted, 1);
  EXPECT_FALSE(UiGuidePopup::IsUiGuideMode()) << "furniture can be held again";
  EXPECT_FALSE(UiGuidePopup::IsShown());
  EXPECT_EQ(UiGuidePopup::Target(), nullptr);
  // The event of the buttons ends no guide once it has ended.
  BeginnerGuideEvents::ClickButtonGuide().Invoke();
  EXPECT_EQ(finished, 1);
}

TEST_F(TutorialTest, TheMessageBoxTakesEachPresetsPositionSizeAndAnchors) {
  TutorialPanelCanvas* panel = TutorialPanelCanvas::Build(GameObject::Create("Navigator")->transform());
  struct Case {
    TutorialPosition position;
    lv::engine::Vector2 anchored, size, anchor;
  };
  // The offsets are measured from the anchor. Top is anchored at (0.5, 1), the middle of the upper
  // edge, so y = -500 puts the box 500 units below that edge; Left is anchored at (0, 0.5) and x =
  // 700 moves it inward.
  const Case cases[] = {
      {TutorialPosition::Top, {0, -500}, {1690, 270}, {0.5f, 1}},
      {TutorialPosition::Bottom, {0, 400}, {1690, 270}, {0.5f, 0}},
      {TutorialPosition::Left, {700, 0}, {630, 460}, {0, 0.5f}},
      {TutorialPosition::Right, {-700, 0}, {630, 460}, {1, 0.5f}},
  };
  for (const Case& c : cases) {
    panel->SetMessageBoxRectTranform(c.position);
    const int n = static_cast<int>(c.position);
    EXPECT_EQ(panel->messageBox->anchoredPosition(), c.anchored) << n;
    EXPECT_EQ(panel->messageBox->sizeDelta(), c.size) << n;
    EXPECT_EQ(panel->messageBox->anchorMin(), c.anchor) << n;
    // Equal minimum and maximum anchors keep the box at a fixed size. With anchors that differ,
    // sizeDelta would be an amount added to the stretched size and not the size itself.
    EXPECT_EQ(panel->messageBox->anchorMax(), c.anchor) << n;
  }
  // A value outside the four leaves the box where it is.
  panel->SetMessageBoxRectTranform(static_cast<TutorialPosition>(7));
  EXPECT_EQ(panel->messageBox->anchoredPosition(), (lv::engine::Vector2{-700, 0}));
}

TEST_F(TutorialTest, TheDrawnPanelSortsAboveTheScreensAndShowsTheRunningStep) {
  GameObject* navigator = GameObject::Create("Navigator");
  TutorialPanel::Reach reach;
  // The panel asks for its parent when it builds its canvas, so the reach has to be set before the
  // first tutorial shows.
  reach.panelParent = [navigator] { return navigator->transform(); };
  TutorialPanel::SetReach(reach);
  EXPECT_EQ(TutorialPanel::Canvas(), nullptr) << "built when a tutorial first shows";

  int ended = 0;
  TutorialPanel::ShowTutorialMessage(TutorialKey::Player_Status, nullptr, [&ended] { ++ended; });
  TutorialPanelCanvas* panel = TutorialPanel::Canvas();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->transform()->parent(), navigator->transform());
  EXPECT_TRUE(panel->canvas->overrideSorting());
  EXPECT_EQ(panel->canvas->sortingLayerName(), TutorialPanel::UiSortingLayer);
  EXPECT_EQ(panel->canvas->sortingOrder(), TutorialPanel::OverlaySortingOrder);
  // The view changes within the call, while the drawn objects follow it on a tick. The checks on
  // the canvas therefore come after at least one tick.
  Ticks(1);
  EXPECT_TRUE(panel->content->activeSelf());
  EXPECT_TRUE(panel->overlay->activeSelf());
  EXPECT_TRUE(panel->messageBox->gameObject()->activeSelf());
  EXPECT_EQ(panel->messageBox->anchoredPosition(), TutorialPanelCanvas::BottomMessageBox.position);
  EXPECT_EQ(panel->tutorialText->text(), View().text);
  EXPECT_FALSE(panel->tutorialText->text().empty());
  // The skip timer: a tap before it ran out does nothing; its circle empties as it runs.
  EXPECT_FALSE(panel->nextTutorialBtn->interactable());
  EXPECT_TRUE(panel->timerCircle->gameObject()->activeSelf());
  EXPECT_FALSE(panel->skipText->activeSelf());
  EXPECT_FALSE(panel->nextGuideBtn->gameObject()->activeSelf());
  const std::string first = View().messageId;
  ASSERT_TRUE(TickUntil([panel] { return panel->nextTutorialBtn->interactable(); }, 1.0 / 60, 120));
  EXPECT_TRUE(panel->skipText->activeSelf());
  panel->nextTutorialBtn->onClick.Invoke();
  Ticks(1);
  EXPECT_NE(View().messageId, first);
  EXPECT_EQ(panel->tutorialText->text(), View().text);

  // The press above passed the first of three steps; these two pass the rest. The button is waited
  // for again before each press, because a press within the skip time would be ignored and the
  // count would fall short.
  for (int step = 0; step < 2; ++step) {
    ASSERT_TRUE(TickUntil([panel] { return panel->nextTutorialBtn->interactable(); }, 1.0 / 60, 120));
    panel->nextTutorialBtn->onClick.Invoke();
  }
  Ticks(1);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(panel->content->activeSelf());
}

TEST_F(TutorialTest, TheDrawnNextGuideButtonAdvancesAGuide) {
  GameObject* navigator = GameObject::Create("Navigator");
  TutorialPanel::Reach reach;
  reach.panelParent = [navigator] { return navigator->transform(); };
  TutorialPanel::SetReach(reach);
  int ended = 0;
  TutorialPanel::ShowTutorialGuide(TutorialKey::Park_Travel_Guide, [&ended] { ++ended; });
  UntilStep("ttrptg0001");
  Ticks(1);
  TutorialPanelCanvas* panel = TutorialPanel::Canvas();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->nextGuideBtn->gameObject()->activeInHierarchy());
  // The panel has two next buttons, one for message steps and one for guided steps, and shows the
  // one that fits. Park Travel Guide has a single step here, so one press on the guide's button
  // ends it.
  EXPECT_FALSE(panel->nextTutorialBtn->gameObject()->activeSelf());
  panel->nextGuideBtn->onClick.Invoke();
  ASSERT_TRUE(TickUntil([&ended] { return ended == 1; }, 1.0 / 60, 200));
  Ticks(1);
  EXPECT_FALSE(panel->content->activeSelf());
}

}  // namespace
}  // namespace Lumaville

namespace Lumaville {
namespace {

// The tutorials' zones as the world first lays them out: each piece an object named as the room
// names it (its item, "_", its id) in one furniture container.
class TutorialRoadTest : public TutorialTest {
 protected:
  // Replaces the current zone. The old container is destroyed at once and not at the end of the
  // frame, and its pieces go with it as children, so a lookup right after the change cannot find a
  // piece of the zone just left.
  void EnterZone(const std::string& zoneId) {
    if (container != nullptr) lv::engine::Object::DestroyImmediate(container);
    container = GameObject::Create("Furniture");
    const boost::json::object layout = boost::json::parse(Server::FirstSystemLayout(zoneId)).as_object();
    for (const boost::json::value& piece : layout.at("furnitures").as_array()) {
      const boost::json::object& fields = piece.as_object();
      const std::string name =
          std::string(fields.at("itemId").as_string()) + "_" + std::string(fields.at("id").as_string());
      GameObject::Create(name, container->transform());
    }
    zone = zoneId;
  }
  // The item function of a placed piece: the part of its name before "_" and its id.
  std::string FunctionOf(const GameObject& piece) const {
    // Item ids end in two underscores and the name adds a third before the piece's id. For
    // "foi00027___f09d18b0" the search finds position 8, and 8 + 2 = 10 characters give the item
    // id "foi00027__". An item that is not in the prototypes gives an empty function.
    const std::string itemId = piece.name().substr(0, piece.name().find("___") + 2);
    const boost::json::object* item = items.if_contains(itemId) ? &items.at(itemId).as_object() : nullptr;
    return item ? std::string(item->at("masterItem").at("functionId").as_string()) : std::string();
  }
  void SetUp() override {
    TutorialTest::SetUp();
    // Read from the source tree's own data, so the test compares the tutorials with the items and
    // quests the game uses. A changed function id or quest NPC shows up here as a failure.
    items = boost::json::parse(
                lv::engine::File::ReadAllText(MasterdataBundle::SourceTreeFolder() / "Static" / "ItemPrototypes.json"))
                .as_object();
    quests = boost::json::parse(lv::engine::File::ReadAllText(MasterdataBundle::SourceTreeFolder() / "Static" /
                                                              "QuestPrototypes.json"))
                 .as_object();
    guide = MakeHudGuide();
    reach.mainGuide = [this] { return guide; };
    // Looks only in the current zone's container and gives null before a zone is entered, so a
    // step whose piece is not in the layout fails at Arrive.
    reach.findFurniture = [this](const std::string& name) -> GameObject* {
      lv::engine::Transform* found = container ? container->transform()->Find(name) : nullptr;
      return found ? found->gameObject() : nullptr;
    };
    reach.startLocationGuide = [this](GameObject* target, TutorialPanel::Action action) {
      led = target ? target->name() : std::string();
      ledFunction = target ? FunctionOf(*target) : std::string();
      arrived = std::move(action);
    };
    // Stores the target's name but not its function, so after an object guide ledFunction still
    // holds the value of the last location guide. Check led for these steps.
    reach.startObjectGuide = [this](GameObject* target, TutorialPanel::Action action) {
      led = target ? target->name() : std::string();
      arrived = std::move(action);
    };
    reach.questRewarded = [this](const std::string& questId) { return rewarded == questId; };
    // The lambdas read the fixture's fields through this when they are called, so a later
    // EnterZone or a new value of rewarded takes effect without setting the reach again.
    TutorialPanel::SetReach(reach);
  }
  // Runs a step that waits for its guide to arrive: the guide leads to a piece of the zone.
  void Arrive() {
    ASSERT_TRUE(arrived) << "no guide at " << View().messageId << " in " << zone;
    // The action is taken out and the field cleared before the call, since the action may lead to
    // the next guide, which stores its own action here. Clearing afterwards would throw that one
    // away.
    TutorialPanel::Action action = std::move(arrived);
    arrived = nullptr;
    action();
  }
  void Tap() { TutorialPanel::NextTutorialGuideStep(); }

  boost::json::object items;
  boost::json::object quests;
  TutorialGuide* guide = nullptr;
  TutorialPanel::Reach reach;
  GameObject* container = nullptr;
  std::string zone;
  std::string led;
  std::string ledFunction;
  // Holds the one quest that counts as rewarded; while it is empty the tutorial quest is still
  // open and the mall offers the quest guide.
  std::string rewarded;
  TutorialPanel::Action arrived;
};

TEST_F(TutorialRoadTest, ANewPlayersGuidesLeadToPiecesTheWorldPlacesInTheirZones) {
  // The build guide's last step points at the piece the room editor has just placed.
  EnterZone("zone_myroom01");
  // The zone's layout has no such piece, so it is added by hand under the container, where the
  // lookup of the guide's last step searches by name.
  GameObject::Create("FurniturePrefab(Clone)", container->transform());
  auto build = TutorialController::CallTutorialGuide(std::string(TutorialKey::Build_Guide), [] {});
  ASSERT_TRUE(RunUntilCompleted(build));
  ASSERT_TRUE(build.GetResult());
  UntilStep("ttrbdg0001");
  // Moves on from a button step through the panel instead of the HUD button. Once a step is on
  // show this is accepted, unlike while it prepares.
  Tap();
  UntilStep("ttrbdg0002");
  Tap();
  UntilStep("ttrbdg0003");
  Tap();
  UntilStep("ttrbdg0005");
  EXPECT_EQ(led, "FurniturePrefab(Clone)");
  EXPECT_FALSE(View().nextGuideButton) << "the object step waits for the tap on the piece";
  Arrive();
  ASSERT_TRUE(TickUntil([] { return Done(TutorialKey::Build_Guide); }, 1.0 / 60, 200));

  // The mall's guide leads to the NPC that gives the tutorial quest.
  EnterZone("zone_fashionmall01");
  auto mall = TutorialController::CheckMall01GuideTutorial();
  ASSERT_TRUE(RunUntilCompleted(mall));
  ASSERT_TRUE(mall.GetResult());
  UntilStep("ttrqtg0001");
  const std::string questNpc(quests.at("qss0215").at("npcId").as_string());
  // A search with rfind from position 0 that gives 0 means the text starts with the prefix. The
  // dash after the NPC's id keeps an id from matching a longer one that begins the same way.
  EXPECT_EQ(ledFunction.rfind("npc-" + questNpc + "-", 0), 0u) << led << ": " << ledFunction;
  Arrive();
  UntilStep("ttrqtg0002");
  Tap();
  // The quest guide stores no key when it ends, so in practice the wait ends when the panel stops
  // running.
  ASSERT_TRUE(TickUntil([] { return Done(TutorialKey::Quest_Guide) || !TutorialPanel::IsRunning(); }, 1.0 / 60, 200));

  // The quest's reward: the quest-done guide, then the way to the park.
  rewarded = "qss0215";
  auto done = TutorialController::CheckFinishQuestGuideTutorial();
  ASSERT_TRUE(RunUntilCompleted(done));
  ASSERT_TRUE(done.GetResult());
  UntilStep("ttrqdg0001");
  Tap();
  UntilStep("ttrptg0001");
  Tap();
  ASSERT_TRUE(TickUntil([] { return Done(TutorialKey::Park_Travel_Guide); }, 1.0 / 60, 200));

  // The first park's guide leads to the gate whose warp enters the second park; the second park's
  // guide, reached while the first one's last step shows, follows it.
  EnterZone("zone_mypark01");
  auto park = TutorialController::CheckMyPark02GuideTutorial();
  ASSERT_TRUE(RunUntilCompleted(park));
  ASSERT_TRUE(park.GetResult());
  UntilStep("ttrmpt0001");
  EXPECT_EQ(ledFunction.rfind("warp-zone_mypark02", 0), 0u) << led << ": " << ledFunction;
  Arrive();
  UntilStep("ttrmpt0002");
  // The player walks into the second park while the first park's last message is still open, so
  // the fishing spot's zone must be in place before that guide starts.
  EnterZone("zone_mypark02");
  auto fishing = TutorialController::CheckFishingGuideTutorial();
  ASSERT_TRUE(RunUntilCompleted(fishing));
  // The result is false, as for a refused start, but this check is remembered. The tap below ends
  // the park's guide and ttrmfg0001 then shows without another call.
  EXPECT_FALSE(fishing.GetResult()) << "it waits for the park's guide";
  EXPECT_EQ(View().messageId, "ttrmpt0002");
  Tap();
  UntilStep("ttrmfg0001");
  EXPECT_TRUE(Done(TutorialKey::Mypark02_Guide));
  EXPECT_EQ(ledFunction.rfind("minigame-fishing_", 0), 0u) << led << ": " << ledFunction;
  Arrive();
  UntilStep("ttrmfg0021");
  UiGuidePopup::ClickButton();
  UntilStep("ttrmfg0022");
  Tap();
  ASSERT_TRUE(TickUntil([] { return TutorialController::CheckHasDoneFishingTutorial(); }, 1.0 / 60, 200));
  EXPECT_TRUE(Done(TutorialKey::Quest_Done_Guide) && Done(TutorialKey::Quest_Guide) &&
              Done(TutorialKey::Mall_Travel_Guide));
  if (container != nullptr) lv::engine::Object::DestroyImmediate(container);
}

TEST_F(TutorialRoadTest, AWaitingGuideCheckIsDroppedByARestart) {
  EnterZone("zone_mypark01");
  auto park = TutorialController::CheckMyPark02GuideTutorial();
  ASSERT_TRUE(RunUntilCompleted(park));
  UntilStep("ttrmpt0001");
  auto fishing = TutorialController::CheckFishingGuideTutorial();
  ASSERT_TRUE(RunUntilCompleted(fishing));
  EXPECT_FALSE(fishing.GetResult());
  // Drops the waiting fishing check along with the run in progress, so the park's guide can be
  // started again from its first step.
  TutorialController::ResetInitTutorial();
  auto again = TutorialController::CheckMyPark02GuideTutorial();
  ASSERT_TRUE(RunUntilCompleted(again));
  UntilStep("ttrmpt0001");
  Arrive();
  UntilStep("ttrmpt0002");
  Tap();
  ASSERT_TRUE(TickUntil([] { return Done(TutorialKey::Mypark02_Guide); }, 1.0 / 60, 200));
  // Gives a remembered check 60 ticks to start its guide. Checking straight after the park guide's
  // end could pass even if the fishing guide were about to follow, as it does in the test above.
  for (int i = 0; i < 60; ++i) Tick();
  EXPECT_FALSE(TutorialPanel::IsRunning()) << "the restart forgot the second park's check";
  if (container != nullptr) lv::engine::Object::DestroyImmediate(container);
}

}  // namespace
}  // namespace Lumaville
