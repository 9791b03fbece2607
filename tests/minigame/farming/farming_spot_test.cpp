// The farming spots on the virtual clock: the request of each state, the growth step, the state and
// graphic a plot and a public plant draw from their records, the growing loop's ripening, starving
// and protection's end, the time panel's texts, pushes of other players, and a request that cannot
// be sent.
#include "minigame/farming/farming_spot_kinds.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/time_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "minigame/gathering/reward_popup.hpp"
#include "minigame/gathering/sweep_leaves.hpp"
#include "net/realtime/match_message.hpp"
#include "net/realtime/op_code_executors.hpp"
#include "player/reward_set_data.hpp"
#include "room/function/room_states.hpp"
#include "minigame/minigame_furniture.hpp"
#include "support/task_fixture.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

const lv::DateTimeOffset kFarmNow = lv::DateTimeOffset::FromUnixTimeSeconds(1'798'347'600);

// Builds a record from offsets in seconds from kFarmNow, negative for the past. They stay tied to
// that constant even after a test has ticked the clock on. The one begin fills both the plant's
// and the hunger's start, so Record(-30, 60, 570, 180) has 90 s to ripen and 600 s until it
// starves.
PlantStateData Record(double begin, double ripe, double hungryEnd, double protectedEnd, bool collected = false) {
  PlantStateData plant;
  plant.seedId = "fip00002__";
  plant.resultId = "mat00003__";
  plant.animationId = 1;
  plant.plantBeginAt = kFarmNow.AddSeconds(begin);
  plant.hungryBeginAt = kFarmNow.AddSeconds(begin);
  plant.plantRipeAt = kFarmNow.AddSeconds(ripe);
  plant.hungryEndAt = kFarmNow.AddSeconds(hungryEnd);
  plant.protectedEndAt = kFarmNow.AddSeconds(protectedEnd);
  if (collected) plant.collectedAt = kFarmNow.AddSeconds(-1);
  return plant;
}

TEST(FarmingStateOpCodeHandler, EachCurrentStateSendsItsRequest) {
  using C = OpCodeConst;
  // Both ripe states map to the same harvest request; the states without a request must give
  // nullopt and not some default code. The cast value covers a state that no named row lists.
  const std::vector<std::pair<FarmingState, std::optional<C>>> cases = {
      {FarmingState::idle, C::OpCodePlantSeed},       {FarmingState::seed, std::nullopt},
      {FarmingState::young, std::nullopt},            {FarmingState::grow, std::nullopt},
      {FarmingState::growing, C::OpCodePlantWater},   {FarmingState::protect, C::OpCodePlantHarvest},
      {FarmingState::unProtect, C::OpCodePlantHarvest}, {FarmingState::harvest, std::nullopt},
      {FarmingState::dead, C::OpCodePlantClear},      {static_cast<FarmingState>(9), std::nullopt},
  };
  for (const auto& [state, code] : cases) EXPECT_EQ(FarmingStateOpCodeHandler::GetActionOpCode(state), code) << static_cast<int>(state);
}

TEST(PlantExecuteFinishAll, AnEmptyAnswerLeavesTheRoomsPlantsAsTheyAre) {
  RoomPlantState plants(nullptr, nullptr);
  plants.TrySetOrInitailizePlantAreaDatas(RoomPlantState::PlantMap{{"a", Record(-10, 100, 200, 300)}});
  for (std::int32_t code : {15, 17, 31}) {
    EXPECT_TRUE(PlantExecute::UpdatePlantDataAndArea(code, {}, &plants)) << code;
    EXPECT_TRUE(plants.GetPlantStateData("a")) << code;
  }
  // An entry in the answer is merged by furniture id: b is added and a stays. The record holds a
  // seed id alone, and that is enough for it to be stored.
  const std::vector<PlantResponseData> finished =
      lv::json::Parse<std::vector<PlantResponseData>>(R"([{"furnitureId":"b","action":"finish","areaPlant":{"seedId":"x"}}])");
  EXPECT_TRUE(PlantExecute::UpdatePlantDataAndArea(31, finished, &plants));
  EXPECT_TRUE(plants.GetPlantStateData("a")) << "other plots stay";
  EXPECT_EQ(plants.GetPlantStateData("b")->seedId, "x");
}

// The quotient has to be bounded before the conversion, because turning an infinite, NaN or too
// large double into an int is undefined in C++. 10 / 4 = 2.5 gives 2, -10 / 4 gives 0 and not -2,
// and 1e12 / 1e-3 = 1e15 stops at the int32 maximum.
TEST(GrowthStep, TruncatesAndBoundsTheQuotient) {
  EXPECT_EQ(GrowthStepOf(10, 4), 2);
  EXPECT_EQ(GrowthStepOf(5, 4), 1);
  EXPECT_EQ(GrowthStepOf(3.99, 4), 0);
  EXPECT_EQ(GrowthStepOf(10, 0), 0) << "a step of 0 gives no finite quotient";
  EXPECT_EQ(GrowthStepOf(0, 0), 0);
  EXPECT_EQ(GrowthStepOf(-10, 4), 0) << "a plant begun in the future";
  EXPECT_EQ(GrowthStepOf(1e12, 1e-3), std::numeric_limits<std::int32_t>::max());
}

TEST(SystemPlantSetting, TheTwoSystemPlotsMapSeedAndDeadToYoung) {
  const PlantSettingData* plot = SystemPlantSetting::GetSettingData("fip00015__");
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->PlantType, "plot");
  EXPECT_EQ(plot->GrowSpriteAtlasGroup, SpriteAtlasGroup::DefaultPlant);
  EXPECT_EQ(plot->DefaultSpriteAtlasGroup, SpriteAtlasGroup::fip00015__);
  const PlantSettingData* own = SystemPlantSetting::GetSettingData("fip00022__");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->PlantType, "fip00022__");
  EXPECT_EQ(own->StartState, FarmingState::young);
  EXPECT_EQ(own->IgnoreStates, (std::vector<FarmingState>{FarmingState::seed, FarmingState::dead}));
  // An ordinary item has no entry and gives null, so a caller must test the pointer before reading
  // a setting.
  EXPECT_EQ(SystemPlantSetting::GetSettingData("fip00001__"), nullptr);
}

class FarmingSpotTest : public lv::test::TaskFixture {
 protected:
  FarmingSpotTest() {
    // The scene manager comes first because the spots made later live in its scene.
    // PlantWaitingResponse and the navigator are static, so a request or popup left by an earlier
    // test would show up in this one.
    scenes.emplace(loop_);
    PublicMinigameRewardPopup::RegisterTemplates();
    NavigatorState::ResetForTests();
    PlantOpCodeExecute::PlantWaitingResponse.reset();
    TimeUtils::SetServerTime(kFarmNow);
  }
  void TearDown() override {
    PlantOpCodeExecute::PlantWaitingResponse.reset();
    scenes.reset();
    NavigatorState::ResetForTests();
    TaskFixture::TearDown();
  }

  // The collider is added and the ids are set before Init, so Init finds them in place. spotGuId
  // f1 is the furnitureId the pushes below carry, and FarmingId plot_01 is what the leaf pile's
  // inner spot reports as its function id.
  template <class SpotT>
  SpotT* Make(const std::string& itemId) {
    lv::engine::GameObject* object = lv::engine::GameObject::Create("plot");
    object->AddComponent<lv::engine::BoxCollider>();
    auto* spot = object->AddComponent<SpotT>();
    spot->spotGuId = "f1";
    spot->itemId = itemId;
    spot->FarmingId = "plot_01";
    spot->SetExecuteType(ExecuteType::OnMouseUpAsButton);
    spot->Init();
    return spot;
  }
  // The record reaches the spot as the room's plant map would give it at initialisation.
  static void Give(BaseFarmingSpot& spot, std::optional<PlantStateData> record) {
    spot.SetFarmingState(record);
    // The durations come before the loop is built, because the loop's step is the harvest time
    // divided by animationStep. With a record from -10 to 2 the harvest time is 12 s.
    if (record) DeriveDurations(spot.plantData, *record);
    if (spot.farmingGrowingLoop) spot.farmingGrowingLoop->StopLoop();
    const float step = spot.plantData.harvest / BaseFarmingSpot::animationStep;
    // The loop reads the record and the current state through callbacks, so it sees later changes
    // without being rebuilt. They hold a reference to the spot, which owns the loop and so
    // outlives it.
    spot.farmingGrowingLoop = std::make_unique<FarmingGrowingLoop>(
        [&spot] { return spot.plantStateData; }, [&spot](FarmingState s) { spot.SetState(s); }, step,
        [&spot] { return spot.StateSetup().CurrentState(); });
    FarmingGrowingLoop* loop = spot.farmingGrowingLoop.get();
    // startGrowingLoop keeps a raw pointer, so it has to be set again whenever the loop is
    // replaced; otherwise it would call a destroyed loop.
    spot.StateSetup().startGrowingLoop = [loop] { loop->StartGrowingLoop(); };
    if (record) {
      // With a record the state is worked out from its times and the clock; without one the spot
      // falls back to its kind's start state.
      spot.StateSetup().SetPassedState();
    } else {
      spot.SetState(spot.StartState());
    }
  }

  std::optional<lv::engine::SceneManager> scenes;
};

TEST_F(FarmingSpotTest, APlotDrawsTheStateItsRecordHasReached) {
  struct Case {
    const char* name;
    std::optional<PlantStateData> record;
    FarmingState state;
    std::string graphic;
    bool loop;
  };
  // Hunger kills just when it ends before ripeness: an end at -1 against ripeness at 100 is dead,
  // an end at -5 after ripeness at -10 is not. The loop column is true where a later moment can
  // still change the state, in growth and under protection.
  const std::vector<Case> cases = {
      {"no record", std::nullopt, FarmingState::idle, "", false},
      {"starved before ripeness", Record(-100, 100, -1, 200), FarmingState::dead, "DefaultPlant[plotdead]", false},
      {"ripe, hunger after ripeness does not count", Record(-100, -10, -5, -1), FarmingState::unProtect,
       "fip00002__[fip00002__1]", false},
      {"ripe and collected", Record(-100, -10, 50, 30, true), FarmingState::dead, "DefaultPlant[plotdead]", false},
      {"ripe, protected", Record(-100, -10, 50, 30), FarmingState::protect, "fip00002__[fip00002__1]", true},
      {"growing 10 s of 12: step 2", Record(-10, 2, 100, 200), FarmingState::growing, "fip00002__[fip00002__grow]", true},
      {"growing 5 s of 12: step 1", Record(-5, 7, 100, 200), FarmingState::growing, "DefaultPlant[plotyoung]", true},
      {"growing with no harvest time: the seed", Record(0, 0.5, 100, 200), FarmingState::growing,
       "DefaultPlant[plotseed]", true},
  };
  for (const Case& c : cases) {
    auto* spot = Make<PlotFarmingSpot>("fip00002__");
    Give(*spot, c.record);
    EXPECT_EQ(spot->StateSetup().CurrentState(), c.state) << c.name;
    EXPECT_EQ(spot->StateSetup().shownGraphic, c.graphic) << c.name;
    EXPECT_EQ(spot->farmingGrowingLoop->IsRunning(), c.loop) << c.name;
    // Destroy is followed by a tick so that the engine can carry it out before the next row makes
    // another plot with the same id.
    lv::engine::Object::Destroy(spot->gameObject());
    Tick();
  }
}

TEST_F(FarmingSpotTest, APlotsColliderGrowsWithThePlant) {
  auto* spot = Make<PlotFarmingSpot>("fip00002__");
  auto* box = spot->GetComponent<lv::engine::BoxCollider>();
  EXPECT_FALSE(box->enabled()) << "an idle plot";
  spot->SetState(FarmingState::young);
  EXPECT_TRUE(box->enabled());
  EXPECT_FLOAT_EQ(box->size.x, 0.3f);
  EXPECT_FLOAT_EQ(box->center.y, 0.2f);
  spot->SetState(FarmingState::dead);
  EXPECT_FLOAT_EQ(box->size.x, 0.5f);
  spot->SetState(FarmingState::harvest);
  EXPECT_FLOAT_EQ(box->size.x, 0.6f);
  EXPECT_FLOAT_EQ(box->center.y, 0.8f);
  // Going from harvest back to seed turns the collider off again, so it follows the current state
  // and does not merely grow. Seed and idle have it disabled, and the box widens from 0.3 (young)
  // to 0.5 (dead) and 0.6 (harvest).
  spot->SetState(FarmingState::seed);
  EXPECT_FALSE(box->enabled());
}

TEST_F(FarmingSpotTest, TheLoopRipensProtectsAndEndsOnTheClock) {
  auto* spot = Make<PlotFarmingSpot>("fip00002__");
  // Ripe in 3 s, protected 2 s after, starving long after.
  Give(*spot, Record(-6, 3, 100, 5));
  EXPECT_EQ(spot->StateSetup().CurrentState(), FarmingState::growing);
  // Sixty ticks make a second. After four seconds the clock is past ripeness at 3 and short of the
  // protection's end at 5; three more bring it to 7, past both.
  Ticks(4 * 60);
  EXPECT_EQ(spot->StateSetup().CurrentState(), FarmingState::protect);
  EXPECT_EQ(spot->StateSetup().shownGraphic, "fip00002__[fip00002__1]");
  EXPECT_TRUE(spot->farmingGrowingLoop->IsRunning()) << "it watches the protection's end";
  Ticks(3 * 60);
  EXPECT_EQ(spot->StateSetup().CurrentState(), FarmingState::unProtect);
  EXPECT_FALSE(spot->farmingGrowingLoop->IsRunning());

  // A plant that starves before it ripens dies and its loop stops.
  Give(*spot, Record(-1, 100, 2, 200));
  Ticks(3 * 60);
  EXPECT_EQ(spot->StateSetup().CurrentState(), FarmingState::dead);
  EXPECT_FALSE(spot->farmingGrowingLoop->IsRunning());
}

TEST_F(FarmingSpotTest, TheTimePanelShowsTheThreeRemainingTimes) {
  FarmingTimeUI panel;
  PlantData durations;
  const PlantStateData record = Record(-30, 60, 570, 180);
  DeriveDurations(durations, record);
  // Each duration is a difference of two times in the record: 60 - (-30) = 90 to ripen, 570 -
  // (-30) = 600 of hunger, and 180 - 60 = 120 of protection, which counts from ripeness.
  EXPECT_FLOAT_EQ(durations.harvest, 90);
  EXPECT_FLOAT_EQ(durations.hungry, 600);
  EXPECT_FLOAT_EQ(durations.protect, 120);
  panel.SetDataAndComponent(record, durations);
  // While the plant grows, the third line shows the whole protection window of 120 s, not the 180
  // s left until its end, as protection starts at ripeness.
  panel.CalculaterAndShowTime(FarmingState::growing, kFarmNow);
  EXPECT_EQ(panel.timeText,
            "<color=#06F304>00:01:00</color>\n<color=#FEFE00>00:09:30</color>\n<color=#0FF1F0>00:02:00</color>");
  // Ripe and protected: the hunger line shows the whole window; past times clamp to 00:00:00.
  panel.CalculaterAndShowTime(FarmingState::protect, kFarmNow.AddSeconds(100));
  // At 100 s ripeness at 60 is past and clamps to zero, and protection has 180 - 100 = 80 s left,
  // shown as 00:01:20.
  EXPECT_EQ(panel.timeText,
            "<color=#06F304>00:00:00</color>\n<color=#FEFE00>00:10:00</color>\n<color=#0FF1F0>00:01:20</color>");

  // Two displays within a second: shown throughout, hidden three refreshes after the second.
  panel.ShowTime(FarmingState::growing);
  EXPECT_TRUE(panel.panelActive);
  Ticks(30);
  panel.ShowTime(FarmingState::growing);
  // The second display began at tick 30, so after these ticks it has run 150, or 2.5 s, and is
  // still up. The next 40 bring it to 190, past the three seconds.
  Ticks(150);
  EXPECT_TRUE(panel.panelActive);
  Ticks(40);
  EXPECT_FALSE(panel.panelActive);
}

// The panel drawn above a spot: its three fields show the texts while the display runs, and the
// panel hides with it.
TEST_F(FarmingSpotTest, TheDrawnTimePanelShowsItsTextsAboveTheSpotForThreeRefreshes) {
  FarmingTemplates::RegisterTemplates();
  lv::engine::GameObject* spotObject =
      lv::engine::Object::Instantiate(std::string(FarmingFurniture::TemplateFolder) + "PlotFarmingFurniturePrefab");
  ASSERT_NE(spotObject, nullptr);
  auto* spot = spotObject->GetComponent<BaseFarmingSpot>();
  ASSERT_NE(spot, nullptr);
  FarmingTimeUI& panel = spot->farmingTimeUI;
  ASSERT_TRUE(panel.showStateObject);
  ASSERT_TRUE(panel.timeTextField);
  EXPECT_FALSE(panel.showStateObject->activeSelf());
  EXPECT_EQ(panel.canvas->renderMode(), lv::engine::ui::RenderMode::WorldSpace);
  PlantData durations;
  const PlantStateData record = Record(-30, 60, 570, 180);
  DeriveDurations(durations, record);
  panel.SetDataAndComponent(record, durations);
  panel.ShowTime(FarmingState::growing);
  EXPECT_TRUE(panel.showStateObject->activeSelf());
  EXPECT_EQ(panel.timeTextField->text(), panel.timeText);
  EXPECT_FALSE(panel.timeText.empty());
  EXPECT_EQ(panel.topicTextField->text(), panel.topicText);
  EXPECT_EQ(panel.itemNameTextField->text(), panel.itemNameText);
  EXPECT_TRUE(panel.timeTextField->supportRichText()) << "the colour tags are drawn, not shown";
  Ticks(200);
  EXPECT_FALSE(panel.showStateObject->activeSelf());
  lv::engine::Object::DestroyImmediate(spotObject);
}

TEST_F(FarmingSpotTest, PushesOfOtherPlayersChangeThePlotButNotThePlayer) {
  auto* spot = Make<PlotFarmingSpot>("fip00002__");
  PlantResponseData push = lv::json::Parse<PlantResponseData>(
      R"({"furnitureId":"f1","action":"seed","areaPlant":{"seedId":"fip00002__","resultId":"mat00003__",)"
      R"("plantBeginAt":"2026-12-28T10:00:00+00:00","plantRipeAt":"2099-01-01T00:00:00+00:00",)"
      R"("hungryBeginAt":"2026-12-28T10:00:00+00:00","hungryEndAt":"2099-02-01T00:00:00+00:00",)"
      R"("protectedEndAt":"2099-03-01T00:00:00+00:00"}})");
  // Ripeness and the hunger's end lie in 2099, so the pushed plant is still growing at the test's
  // clock. The spot had no record before; the push supplies it.
  spot->ExecuteServerPush(push);
  EXPECT_EQ(spot->StateSetup().CurrentState(), FarmingState::growing);
  ASSERT_TRUE(spot->plantStateData);

  // Another player's harvest: the popup of each reward over the plot, the plot dead.
  PlantResponseData harvest = lv::json::Parse<PlantResponseData>(
      R"({"furnitureId":"f1","action":3,"areaPlant":{"seedId":"fip00002__","resultId":"mat00003__"},)"
      R"("rewardSet":{"items":{"mat00003__":{"amount":2}}}})");
  // The action came as the number 3 here and as a name in the push before; the parser takes both
  // forms. This one drops the reward and leaves the plot dead.
  spot->ExecuteServerPush(harvest);
  EXPECT_EQ(spot->shownRewardPopups, (std::vector<std::string>{"mat00003__"}));
  EXPECT_EQ(spot->StateSetup().CurrentState(), FarmingState::dead);
  EXPECT_FALSE(spot->isWaitingResponse);
  // The reward drops from the spot's popup, on the plot, and the popup goes back after its drop.
  PublicMinigameRewardPopup* popup = spot->spotAnimationAndReward.RewardPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->gameObject()->name(), "MinigameRewardPopup");
  EXPECT_EQ(popup->transform()->parent(), spot->transform());
  EXPECT_EQ(popup->transform()->localPosition(), (lv::engine::Vector3{0, 0, 0}));
  EXPECT_EQ(popup->ShownRewardId(), "mat00003__");
  EXPECT_EQ(popup->CurrentAnimation(), PublicMinigameRewardPopup::DropRewardAnimationName);
  // The popup's pointer is used once more after the spot has let go of it, which relies on the
  // popup being given back and not destroyed.
  ASSERT_TRUE(TickUntilReal([spot] { return spot->spotAnimationAndReward.RewardPopup() == nullptr; }));
  EXPECT_EQ(popup->CurrentAnimation(), "") << "reset before it went back";

  // A clear leaves the spot without a record, drawn idle; a push of none only drops the record.
  spot->ExecuteServerPush(lv::json::Parse<PlantResponseData>(R"({"furnitureId":"f1","action":"clear"})"));
  EXPECT_EQ(spot->StateSetup().CurrentState(), FarmingState::idle);
  EXPECT_FALSE(spot->plantStateData);
}

// The world's finish of a plant (push 30, or an entry of 31) draws it as it stands at its ripeness
// at the earliest: the client's clock a moment behind the world's does not keep it growing.
TEST_F(FarmingSpotTest, APlantTheWorldFinishedIsDrawnRipeEvenAMomentBeforeTheClientsClockSaysSo) {
  struct Case {
    const char* name;
    PlantStateData record;
    FarmingState state;
  };
  // The state is judged at the later of the client's now and the plant's ripeness. In the first
  // row that is +2, inside the protection that ends at +32, so the plot is protected. Hunger that
  // ended at -1, before ripeness at +2, still means dead.
  const Case cases[] = {
      {"ripe two seconds after the client's now", Record(-40, 2, 600, 32), FarmingState::protect},
      {"ripe a second ago", Record(-40, -1, 600, 29), FarmingState::protect},
      {"its protection over", Record(-100, -60, 600, -30), FarmingState::unProtect},
      {"starved before its ripeness", Record(-40, 2, -1, 32), FarmingState::dead},
      {"collected", Record(-100, -60, 600, 30, true), FarmingState::dead},
  };
  for (const bool all : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (all ? " (push 31)" : " (push 30)"));
      auto* spot = Make<PlotFarmingSpot>("fip00002__");
      // The plot starts with a plant 100 s from ripeness, so the new state can come from the
      // finish record alone.
      Give(*spot, Record(-40, 100, 600, 130));
      ASSERT_EQ(spot->StateSetup().CurrentState(), FarmingState::growing);
      if (all) {
        spot->HandleFinishAllResponse(c.record);
      } else {
        PlantResponseData push;
        push.furnitureId = "f1";
        push.action = PlantActionType::finish;
        push.areaPlant = c.record;
        spot->ExecuteServerPush(push);
      }
      EXPECT_EQ(spot->StateSetup().CurrentState(), c.state);
      EXPECT_EQ(spot->worldFinishes, 1);
      lv::engine::Object::DestroyImmediate(spot->gameObject());
    }
  }
}

TEST_F(FarmingSpotTest, ARequestThatIsNotSentFreesTheSlotAndTheOverlay) {
  auto* spot = Make<PlotFarmingSpot>("fip00002__");
  Give(*spot, Record(-10, 100, 200, 300));  // growing: the tap waters
  // The tap is accepted, so this returns true even though no request goes out. The failure shows
  // afterwards, once ticks have run: the slot, the waiting flag and the overlay are freed.
  ASSERT_TRUE(spot->ExecuteInteraction());
  Ticks(10);
  EXPECT_EQ(PlantOpCodeExecute::PlantWaitingResponse, nullptr) << "no match: nothing went out";
  EXPECT_FALSE(spot->isWaitingResponse);
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
  EXPECT_TRUE(spot->isCoolDown) << "a growing plot's tap cools down";
  EXPECT_FALSE(spot->ExecuteInteraction());
  // With the ten ticks before, 80 have passed since the tap, and the cool-down is over; at ten it
  // still refused a second tap.
  Ticks(70);
  EXPECT_FALSE(spot->isCoolDown);
}

TEST_F(FarmingSpotTest, APublicPlantWithoutARecordStartsRipeWithItsLikeliestResult) {
  auto* spot = Make<SystemPlantSpot>("fip00015__");
  // Without master data the plant has no chances: no local record, the start state's ripe graphic.
  EXPECT_FALSE(spot->plantStateData);
  EXPECT_EQ(spot->StateSetup().CurrentState(), FarmingState::unProtect);
  EXPECT_EQ(spot->plantPayload.userId, "");
  EXPECT_FALSE(spot->plantPayload.seedId);
  // Outside a public segment a tap sends nothing.
  spot->NextState().Forget();
  EXPECT_EQ(PlantOpCodeExecute::PlantWaitingResponse, nullptr);
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());

  auto* plot = Make<PlotSystemFarmingSpot>("fip00022__");
  plot->SetState(FarmingState::dead);
  EXPECT_EQ(plot->StateSetup().shownGraphic, "fip00022__[fip00022__young]") << "dead is shown as young";
  // The box has young's width of 0.3 and not dead's 0.5, so the mapped state decides the collider
  // as well as the graphic.
  EXPECT_FLOAT_EQ(plot->GetComponent<lv::engine::BoxCollider>()->size.x, 0.3f);
}

// A leaf pile: its sweep spot opens the SweepLeaves panel with the sweep's minigame record (the
// pile's stamina); only a full pile takes the player; the sweep's answer goes to the panel's step and
// grows the pile again; a failed answer hands the step an empty answer.
TEST_F(FarmingSpotTest, ALeafPileSweepsThroughItsMinigameSpotAndGrowsAgain) {
  auto* pile = Make<SweepLeavesFarmingSpot>("fip00019__");
  EXPECT_EQ(pile->FunctionId, SweepLeavesFarmingSpot::SweepLeavesId);
  SweepLeavesSpot* spot = pile->sweepLeavesSpot.Get();
  ASSERT_NE(spot, nullptr);
  EXPECT_EQ(spot->sweepLeavesFarmingSpot.Get(), pile);
  EXPECT_EQ(spot->node, Node::SweepLeaves);
  EXPECT_EQ(spot->FunctionId, "plot_01") << "the function id is the pile's farming id";
  EXPECT_EQ(spot->GetExecuteType(), ExecuteType::Ignore) << "the pile takes the taps";
  ASSERT_NE(spot->InteractableObjectData, nullptr);
  ASSERT_NE(spot->InteractableObjectData->MinigameData, nullptr);
  EXPECT_EQ(spot->InteractableObjectData->MinigameData->MinigameId, "sweep_leaves_01");
  EXPECT_EQ(spot->InteractableObjectData->MinigameData->StaminaRequest, pile->plantData.stamina);
  EXPECT_EQ(spot->InteractableObjectData->OpCode, static_cast<std::int32_t>(MatchOperationCode::SweepLeaves));
  ASSERT_NE(spot->Validator(), nullptr);

  // Only a full pile reacts to the player.
  struct Case {
    FarmingState state;
    ExecuteType type;
    bool enabled;
  };
  // Both ripe states are full piles, so protection does not keep the player off a pile. The
  // enabled rows come first, which makes the later ones check that the interaction is switched off
  // again.
  const Case cases[] = {{FarmingState::unProtect, ExecuteType::OnAutoInteract, true},
                        {FarmingState::protect, ExecuteType::OnAutoInteract, true},
                        {FarmingState::growing, ExecuteType::Ignore, false},
                        {FarmingState::dead, ExecuteType::Ignore, false},
                        {FarmingState::idle, ExecuteType::Ignore, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(FarmingStateName(c.state));
    pile->SetState(c.state);
    EXPECT_EQ(pile->GetExecuteType(), c.type);
    EXPECT_EQ(pile->IsEnable, c.enabled);
  }
  pile->farmingGrowingLoop->StopLoop();

  // The sweep's answer: the pile grows again and the panel's step gets the reward.
  pile->SetState(FarmingState::unProtect);
  std::vector<CommonResponse> answers;
  pile->updateDataAndShowReward = [&answers](const CommonResponse& answer) { answers.push_back(answer); };
  // Set by hand, as if a sweep request were on its way; the answer has to clear it.
  pile->isWaitingResponse = true;
  PlantResponseData data;
  data.furnitureId = "f1";
  data.action = PlantActionType::havest;
  // Ripe in 180 s, so the answered plant starts out growing and the pile stops taking the player.
  data.areaPlant = Record(0, 180, 3600, 181);
  data.rewardSet = std::make_shared<RewardSetData>();
  pile->ExecuteServerResponse(data);
  ASSERT_EQ(answers.size(), 1u);
  // Compares shared pointers: the panel's step receives the very same reward set, not an equal
  // copy.
  EXPECT_EQ(answers[0].RewardSetData, data.rewardSet);
  EXPECT_FALSE(answers[0].ClubRewardSet.items) << "a sweep carries no club share";
  EXPECT_FALSE(pile->isWaitingResponse);
  EXPECT_EQ(pile->StateSetup().CurrentState(), FarmingState::growing);
  ASSERT_TRUE(pile->plantStateData);
  EXPECT_EQ(pile->plantStateData->animationId, 1);
  EXPECT_EQ(pile->GetExecuteType(), ExecuteType::Ignore);
  pile->farmingGrowingLoop->StopLoop();

  // A failed answer: the panel's step gets an empty answer (the panel closes on it).
  pile->isWaitingResponse = true;
  // Ends the wait without data. The callback still runs, a second time, with an answer whose
  // reward set is null, and the waiting flag and overlay are cleared.
  pile->EndExcutedResponse();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_FALSE(answers[1].RewardSetData);
  EXPECT_FALSE(pile->isWaitingResponse);
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
}

}  // namespace
}  // namespace Lumaville
