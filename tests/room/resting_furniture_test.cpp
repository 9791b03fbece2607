// Beds, chairs and the manual-leave furniture used by one player while another is in the room
// match, against the embedded world on the virtual clock: the claim, the stay pings and the stamina
// they give on the server, leaving (303, the slot freed, the notices the other player sees), one
// match-leave subscription however often a bed is used, the arcade machine whose game does not
// start, and the attachment of interactions by the item's function.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include "app/match/main_game_match_manager.hpp"
#include "player/player_hub.hpp"
#include "player/stamina.hpp"
#include "room/interaction/furniture_interaction.hpp"
#include "room/interaction/furniture_using_state.hpp"
#include "room/interaction/resting_furniture.hpp"
#include "server/player_records.hpp"
#include "tests/room/room_match_fixture.hpp"

namespace Lumaville {
namespace {

using Messages = std::vector<std::pair<std::string, std::string>>;

class RestingFurnitureTest : public test::RoomMatchFixture {
 protected:
  RestingFurnitureTest() {
    AddItem("fib00001__", ItemSubtype::interactive, 3, 2, "interact-bed");
    AddItem("fic00001__", ItemSubtype::interactive, 1, 1, "interact-massagechair");
    AddItem("fis00001__", ItemSubtype::seat, 1, 1, "");
    AddItem("fia00001__", ItemSubtype::interactive, 1, 1, "interact-arcade-space_dash");
    AddItem("fid00001__", ItemSubtype::decor, 1, 1, "");
  }
  void TearDown() override {
    PlayerHub::Stamina().EndSimulateStaminaRegenBonus();
    RoomMatchFixture::TearDown();
  }
  // The interaction of a placed piece of the item.
  FurnitureInteraction* Use(const std::string& itemId, const std::string& uniqueId) {
    BaseFurnitureObject* piece = PlacePiece(itemId, uniqueId, 6, 6);
    FurnitureInteraction* interaction = RestingFurniture::TryAttach(*piece, &roomManager.FurnitureInteractionManager);
    EXPECT_NE(interaction, nullptr) << itemId;
    return interaction;
  }
  // The player sits down: the slot is found and claimed, and the use starts on the answer.
  void SitDown(FurnitureInteraction* interaction) {
    StartUse(interaction);
    ASSERT_TRUE(TickUntilReal([interaction] { return interaction->isStayOnFurniture; }));
  }
  void StartUse(FurnitureInteraction* interaction) {
    interaction->FurnitureUsingState->SetCurrentInteractFurnitureId(interaction->Furniture()->UniqueId);
    interaction->FurnitureUsingState->CheckFurnitureSlot();
  }
  std::int64_t ServerStamina() {
    const boost::json::object info = Server::PlayerRecords(server).Read(session.UserId);
    return info.at("stamina").at("stamina").as_int64();
  }
  void SetServerStamina(std::int64_t amount) {
    Server::PlayerRecords records(server);
    boost::json::object info = records.Read(session.UserId);
    info["stamina"].as_object()["stamina"] = amount;
    records.Write(session.UserId, info);
  }
  std::int64_t Capacity() {
    return Server::PlayerRecords(server).Read(session.UserId).at("stamina").at("capacity").as_int64();
  }
  // Seconds of the virtual clock, a second a tick, with the world's answers delivered.
  void Seconds(int seconds) {
    for (int i = 0; i < seconds; ++i) {
      Tick(1.0);
      TickUntilReal([] { return true; });
    }
  }
};

TEST_F(RestingFurnitureTest, InteractionsAreAttachedByTheItemsFunction) {
  struct Case {
    const char* itemId;
    bool attached;
    bool manualLeave;
    bool bonus;
  };
  const Case cases[] = {{"fib00001__", true, false, true},
                        {"fic00001__", true, false, true},
                        {"fis00001__", true, false, false},
                        {"fia00001__", true, true, false},
                        {"fid00001__", false, false, false}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.itemId);
    BaseFurnitureObject* piece = PlacePiece(c.itemId, "piece-" + std::to_string(n), 2 + 2 * n, 2);
    ++n;
    FurnitureInteraction* interaction = RestingFurniture::TryAttach(*piece, &roomManager.FurnitureInteractionManager);
    ASSERT_EQ(interaction != nullptr, c.attached);
    if (!interaction) continue;
    EXPECT_EQ(RestingFurniture::TryAttach(*piece, &roomManager.FurnitureInteractionManager), interaction) << "once";
    EXPECT_EQ(interaction->IsManualLeave(), c.manualLeave);
    EXPECT_EQ(interaction->IsRegenBonusStamina(), c.bonus);
    ASSERT_NE(interaction->FurnitureUsingState, nullptr);
    EXPECT_EQ(interaction->FurnitureUsingState->SlotCount(), 1) << "its own collider is no slot";
  }
  EXPECT_EQ(RestingFurniture::InteractionOf(*PlacePiece("fis00001__", "bare", 20, 20)), nullptr);
}

TEST_F(RestingFurnitureTest, ABedRestsWithPingsUntilThePlayerLeaves) {
  FurnitureInteraction* bed = Use("fib00001__", "bed-1");
  ASSERT_EQ(bed->FunctionId, "bed");
  SetServerStamina(Capacity() - 5);
  SitDown(bed);
  EXPECT_TRUE(HeldByMe("UsingState_bed-1_0"));
  Seconds(25);  // pings at 0, 10 and 20 s
  EXPECT_EQ(ServerStamina(), Capacity() - 2) << "three pings, one point each";
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());

  othersStates.clear();
  ASSERT_TRUE(RunUntilCompleted(bed->EndExecuteAsync()));
  Seconds(25);
  EXPECT_EQ(ServerStamina(), Capacity() - 2) << "no ping after leaving";
  EXPECT_FALSE(bed->isStayOnFurniture);
  EXPECT_EQ(InteractMessages(), (Messages{{"Leave", "Idle"}}));
  EXPECT_EQ(Held("UsingState_bed-1_0").at("value"), false) << "the slot is freed";
  EXPECT_EQ(PlayerHub::Stamina().CollectiveStaminaRegenBonus(), 0);
}

TEST_F(RestingFurnitureTest, RestingIsCappedAndNeedsAHeldSlot) {
  SetServerStamina(Capacity() - 1);
  const boost::json::value refused = OthersRequest(302, "{}");
  EXPECT_TRUE(refused.is_null()) << "the other player holds no slot";
  FurnitureInteraction* chair = Use("fic00001__", "chair-1");
  SitDown(chair);
  Seconds(35);
  EXPECT_EQ(ServerStamina(), Capacity()) << "never past the capacity";
}

TEST_F(RestingFurnitureTest, UsingABedAgainKeepsOneMatchLeaveSubscription) {
  FurnitureInteraction* bed = Use("fib00001__", "bed-2");
  const std::size_t before = MainGameMatchManager::OnLeaveMatchSuccess.Count();
  for (int use = 0; use < 3; ++use) {
    SitDown(bed);
    Seconds(2);
    ASSERT_TRUE(RunUntilCompleted(bed->EndExecuteAsync()));
    Seconds(1);
  }
  EXPECT_EQ(MainGameMatchManager::OnLeaveMatchSuccess.Count(), before + 1);
  MainGameMatchManager::OnLeaveMatchSuccess.Invoke();
  EXPECT_EQ(MainGameMatchManager::OnLeaveMatchSuccess.Count(), before) << "the handler unsubscribes itself";
}

TEST_F(RestingFurnitureTest, LeavingAMassageChairTellsIdleAsAnEnter) {
  FurnitureInteraction* chair = Use("fic00001__", "chair-2");
  SitDown(chair);
  Seconds(1);
  EXPECT_EQ(InteractMessages(), (Messages{{"Enter", "Action"}}));
  othersStates.clear();
  ASSERT_TRUE(RunUntilCompleted(chair->EndExecuteAsync()));
  Seconds(1);
  EXPECT_EQ(InteractMessages(), (Messages{{"Enter", "Idle"}}));
}

TEST_F(RestingFurnitureTest, AnArcadeMachineWhoseGameDoesNotStartLetsThePlayerGo) {
  FurnitureInteraction* arcade = Use("fia00001__", "arcade-1");
  roomManager.FurnitureInteractionManager.SetCurrentInteractFurniture(arcade);
  StartUse(arcade);
  ASSERT_TRUE(TickUntilReal([this] { return InteractMessages().size() >= 2; }));
  EXPECT_FALSE(arcade->isStayOnFurniture) << "left at once";
  EXPECT_EQ(InteractMessages(), (Messages{{"Enter", ""}, {"Leave", ""}}));
  Seconds(1);
  EXPECT_EQ(Held("UsingState_arcade-1_0").at("value"), false) << "the slot is free again";
  // A manual-leave interaction is never ended by the manager.
  roomManager.FurnitureInteractionManager.EndActionCurrentObject();
  EXPECT_EQ(roomManager.FurnitureInteractionManager.CurrentObject.Get(), arcade);
}

}  // namespace
}  // namespace Lumaville
