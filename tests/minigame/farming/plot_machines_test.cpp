// The harvest and water machines in a room match with another player: attached by the item's
// function, a tap with nothing to tend says so and sends nothing, and an answer that never comes
// ends the wait after 30 seconds as a failure, with the overlay hidden and the slot emptied.
#include "minigame/farming/plot_machines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/realtime/op_code_executors.hpp"
#include "room/furniture/machines/machine_furniture.hpp"
#include "room/interaction/furniture_using_state.hpp"
#include "room/room_town.hpp"
#include "tests/room/room_match_fixture.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

// The room reaches the farming code through the attachPlotMachine hook. The hook and the two
// waiting slots are shared by the whole process, so a test that left them set would pass its
// machines or its pending request on to the next one.
class PlotMachinesTest : public test::RoomMatchFixture {
 protected:
  PlotMachinesTest() {
    AddItem("fih00001__", ItemSubtype::interactive, 1, 1, "interact-harvestmachine");
    AddItem("fik00009__", ItemSubtype::interactive, 1, 1, "interact-watermachine");
    AddItem("fib00001__", ItemSubtype::interactive, 1, 1, "interact-bed");
    RoomTown::Own().attachPlotMachine = &PlotMachine::TryAttach;  // as the client hands it
  }
  void TearDown() override {
    RoomTown::Own().attachPlotMachine = nullptr;
    PlantOpCodeExecute::HarvestMachineWaitingResponse.reset();
    PlantOpCodeExecute::WaterMachineWaitingResponse.reset();
    RoomMatchFixture::TearDown();
  }
  // The piece is attached through the general MachineFurniture::TryAttach, so the hook is
  // exercised as well. The cast gives null both when nothing was attached and when the interaction
  // is of another kind, which is why the bed also reads as null.
  PlotMachine* Machine(const std::string& itemId, const std::string& uniqueId) {
    BaseFurnitureObject* piece = PlacePiece(itemId, uniqueId, 6, 6);
    return dynamic_cast<PlotMachine*>(MachineFurniture::TryAttach(*piece, &roomManager.FurnitureInteractionManager));
  }
};

TEST_F(PlotMachinesTest, TheMachinesAreAttachedByTheItemsFunction) {
  PlotMachine* harvest = Machine("fih00001__", "h1");
  ASSERT_NE(harvest, nullptr);
  EXPECT_NE(dynamic_cast<HarvestMachine*>(harvest), nullptr);
  EXPECT_EQ(harvest->MachineKind().code, 17);
  EXPECT_TRUE(harvest->IsManualLeave());
  PlotMachine* water = Machine("fik00009__", "w1");
  ASSERT_NE(water, nullptr);
  EXPECT_NE(dynamic_cast<WaterMachine*>(water), nullptr);
  EXPECT_EQ(water->MachineKind().code, 15);
  EXPECT_EQ(Machine("fib00001__", "b1"), nullptr) << "a bed is the resting furniture's";
  EXPECT_EQ(MachineFurniture::TryAttach(*harvest->Furniture(), &roomManager.FurnitureInteractionManager), harvest)
      << "a piece keeps its interaction";
  // This step comes last because later pieces would find no hook. It needs a new piece, "h2",
  // since "h1" would just return the interaction it already has.
  RoomTown::Own().attachPlotMachine = nullptr;
  EXPECT_EQ(Machine("fih00001__", "h2"), nullptr) << "without the farming the room makes no machine of it";
}

TEST_F(PlotMachinesTest, NothingToTendShowsTheMessageAndSendsNothing) {
  for (const char* itemId : {"fih00001__", "fik00009__"}) {
    SCOPED_TRACE(itemId);
    // The popup's count carries over from the first machine to the second, so it is compared with
    // its value at the start of the pass.
    const std::size_t shown = NavigatorState::AlertPopup().ShowCount();
    PlotMachine* machine = Machine(itemId, std::string("m-") + itemId);
    ASSERT_NE(machine, nullptr);
    othersStates.clear();
    // The player claims the machine's slot; the use starts on the world's answer.
    machine->FurnitureUsingState->SetCurrentInteractFurnitureId(machine->Furniture()->UniqueId);
    machine->FurnitureUsingState->CheckFurnitureSlot();
    EXPECT_TRUE(TickUntilReal([shown] { return NavigatorState::AlertPopup().ShowCount() > shown; }));
    // The wait above stops at the first popup. These extra ticks give a second one time to appear,
    // which the exact count of shown + 1 would then catch.
    Ticks(3);
    EXPECT_EQ(NavigatorState::AlertPopup().ShowCount(), shown + 1) << "the not-found message";
    EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message,
              LocalizationSystem::GetText(machine->MachineKind().notFoundKey));
    EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
    EXPECT_FALSE(machine->IsWaiting());
    EXPECT_EQ(*machine->MachineKind().waitingSlot, nullptr) << "no request";
  }
}

TEST_F(PlotMachinesTest, AFailedAnswerHidesTheOverlayAndEndsTheUse) {
  PlotMachine* machine = Machine("fih00001__", "h1");
  ASSERT_NE(machine, nullptr);
  // The overlay is raised by hand because no request is sent here. Without this line the check
  // that it is hidden would hold even if HandleResponse did nothing. Calling HandleResponse
  // directly also avoids waiting for the real timeout.
  NavigatorState::ShowAlphaOverlay();
  machine->HandleResponse(false, std::nullopt);
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
  EXPECT_FALSE(machine->IsWaiting());
}

}  // namespace
}  // namespace Lumaville
