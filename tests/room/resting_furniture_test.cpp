// Beds, chairs and the manual-leave furniture used by one player while another is in the room
// match, against the embedded world on the virtual clock: the claim, the stay pings and the stamina
// they give on the server, leaving (303, the slot freed, the notices the other player sees), one
// match-leave subscription however often a bed is used, the arcade machine whose game does not
// start, the attachment of interactions by the item's function, and the couple bed's side the
// other player lies on, tapped by a walking player.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include "world/match/main_game_match_manager.hpp"
#include "core/main_game_message.hpp"
#include "data/game_database.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/scene_manager.hpp"
#include "player/player_hub.hpp"
#include "player/stamina.hpp"
#include "room/furniture/furniture_select_and_action.hpp"
#include "room/interaction/furniture_interaction.hpp"
#include "room/interaction/furniture_using_state.hpp"
#include "room/interaction/resting_furniture.hpp"
#include "server/player_records.hpp"
#include "social/marriage/couple_manager.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "tests/room/room_match_fixture.hpp"
#include "tests/world/characters/character_fixture.hpp"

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
    AddItem("fiw00001__", ItemSubtype::interactive, 3, 2, "interact-couplebed");
    Texts({{"couple_bed_activity_request", "Rest together?"}, {"you_are_not_on_bed", "Your partner left the bed"},
           {"ok", "OK"}, {"cancel", "Cancel"}});
    // The world's clock follows the virtual one: it counts a resting ping once per interval.
    serverNow = server.Now();
    server.SetClock([this] { return serverNow; });
  }
  void TearDown() override {
    PlayerHub::Stamina().EndSimulateStaminaRegenBonus();
    CoupleManager::Instance().ResetForTests();
    server.SetClock(nullptr);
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
  // A second of frames with short real pauses, so that the world's answers arrive.
  void Settle() { lv::test::TickUntil(loop_, [] { return false; }, 1.0 / 60, 60, std::chrono::microseconds(2000)); }
  // Until the last FurnitureInteract message the other player received is (State, Value2).
  bool UntilLastInteract(const std::pair<std::string, std::string>& last) {
    return TickUntilReal([this, &last] {
      const Messages messages = InteractMessages();
      return !messages.empty() && messages.back() == last;
    });
  }
  // Seconds of the virtual clock, a second a tick, with the world's answers delivered.
  void Seconds(int seconds) {
    for (int i = 0; i < seconds; ++i) {
      ++serverNow;
      Tick(1.0);
      TickUntilReal([] { return true; });
    }
  }

  std::int64_t serverNow = 0;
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
  EXPECT_TRUE(UntilLastInteract({"Leave", "Idle"}));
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
  EXPECT_TRUE(UntilLastInteract({"Enter", "Action"}));
  EXPECT_EQ(InteractMessages(), (Messages{{"Enter", "Action"}}));
  othersStates.clear();
  ASSERT_TRUE(RunUntilCompleted(chair->EndExecuteAsync()));
  Seconds(1);
  EXPECT_TRUE(UntilLastInteract({"Enter", "Idle"}));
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

TEST_F(RestingFurnitureTest, BuildModeSelectsAPieceOnlyWhileNobodyElseUsesIt) {
  FurnitureInteraction* bed = Use("fib00001__", "bed-9");
  BaseFurnitureObject* piece = bed->Furniture();
  OtherHolds("UsingState_bed-9_0");
  RoomManager::IsEditing = true;
  auto asked = piece->SelectAndAction().CheckEditableFurniture();
  Settle();
  EXPECT_EQ(roomManager.CurrentObject.Get(), nullptr) << "the other player lies on it";
  // A late answer about another piece neither selects nor refuses.
  FeatureOpCodeExecute::OnReceieveLoadFurnitureInteractMessage(R"({"ok":true,"data":{"key":"UsingState_x_0","value":false}})");
  EXPECT_EQ(roomManager.CurrentObject.Get(), nullptr);
  OthersRequest(21, R"({"key":"UsingState_bed-9_0","value":null,"nx":true,"persist":false})");
  auto again = piece->SelectAndAction().CheckEditableFurniture();
  EXPECT_TRUE(TickUntilReal([this, piece] { return roomManager.CurrentObject.Get() == piece; }));
  EXPECT_EQ(roomManager.CurrentObject.Get(), piece) << "free again: selected for editing";
  RoomManager::IsEditing = false;
}

// The player lies on slot 0 of a couple bed while the other player, the spouse or not, lies on slot 1.
TEST_F(RestingFurnitureTest, TheCoupleBedOffersTheActivityToTheSpouseAtFullStamina) {
  BaseFurnitureObject* piece = PlacePiece("fiw00001__", "couple-1", 6, 6, 2);
  FurnitureInteraction* bed = RestingFurniture::TryAttach(*piece, &roomManager.FurnitureInteractionManager);
  ASSERT_NE(bed, nullptr);
  ASSERT_EQ(bed->FurnitureUsingState->SlotCount(), 2);
  auto* couple = dynamic_cast<Couplebed*>(bed);
  ASSERT_NE(couple, nullptr);
  EXPECT_EQ(couple->OtherSlotKey(), "UsingState_couple-1_1");
  OtherHolds("UsingState_couple-1_1");
  Stamina& stamina = PlayerHub::Stamina();
  struct Case {
    int missing;  // stamina below the capacity
    MarryState state;
    bool spouse;  // the other player is the spouse
    bool offered;
  };
  const Case cases[] = {{0, MarryState::Married, true, true},
                        {1, MarryState::Married, true, false},
                        {0, MarryState::Engaged, true, false},
                        {0, MarryState::Married, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.missing << " " << static_cast<int>(c.state) << " " << c.spouse);
    NavigatorState::ResetForTests();
    stamina.StaminaCapacity = 20;
    stamina.CurrentStaminaAmount = 20 - c.missing;
    PlayerData::PlayerInfo.Marry.State = static_cast<std::int32_t>(c.state);
    PlayerData::PlayerInfo.Marry.PartnerUid = c.spouse ? otherSession.UserId : "someone-else";
    SitDown(bed);
    EXPECT_EQ(bed->FurnitureUsingState->CurrentInteractIndex, 0);
    Seconds(2);
    Settle();
    if (c.offered) {
      EXPECT_TRUE(TickUntilReal([] { return NavigatorState::IsPopupShowing(); }));
    }
    EXPECT_EQ(NavigatorState::IsPopupShowing(), c.offered);
    if (c.offered) {
      EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "Rest together?");
    }
    othersStates.clear();
    ASSERT_TRUE(RunUntilCompleted(bed->EndExecuteAsync()));
    Settle();
    EXPECT_TRUE(InteractMessages().empty()) << "leaving a couple bed sends no notice";
  }

  // Accepted after the spouse got up: the player is told so and nothing is asked.
  NavigatorState::ResetForTests();
  stamina.CurrentStaminaAmount = 20;
  PlayerData::PlayerInfo.Marry.State = static_cast<std::int32_t>(MarryState::Married);
  PlayerData::PlayerInfo.Marry.PartnerUid = otherSession.UserId;
  SitDown(bed);
  Seconds(2);
  ASSERT_TRUE(TickUntilReal([] { return NavigatorState::IsPopupShowing(); }));
  OthersRequest(21, R"({"key":"UsingState_couple-1_1","value":null,"nx":true,"persist":false})");
  ASSERT_TRUE(NavigatorState::AlertPopup().PressConfirm());
  ASSERT_TRUE(TickUntilReal([] {
    return NavigatorState::IsPopupShowing() &&
           NavigatorState::AlertPopup().alertPopupData().message == "Your partner left the bed";
  }));
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "Your partner left the bed");
  EXPECT_EQ(CoupleManager::Instance().RequestCount(), 0);

  // An answer for another key (a late read of another piece) opens nothing.
  NavigatorState::ResetForTests();
  couple->ShowCoupleActivityPopup(R"({"ok":true,"data":{"key":"UsingState_other_1","value":true,"owner":")" +
                                  otherSession.UserId + R"("}})");
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
  ASSERT_TRUE(RunUntilCompleted(bed->EndExecuteAsync()));
  PlayerData::PlayerInfo.Marry = PlayerMarryInfo();
}

// The player's own character walks on a floor beside a couple bed whose sides' spots lie half a
// cell off its edge: a character raised on a side's spot stands off the floor.
class CoupleBedSidesTest : public RestingFurnitureTest {
 protected:
  CoupleBedSidesTest() {
    scenes.emplace(loop_);
    test::SetTestAnimationTable();
    // The sides are the cells the character lies on.
    itemMap.At("fiw00001__").masterItem.isActiveAreaCenter = true;
    GameDatabase::Instance().ItemDataContainer().ReadItemDataStorageData(itemMap);
  }
  void TearDown() override {
    if (me != nullptr) lv::engine::Object::DestroyImmediate(me->gameObject());
    floor.Remove();
    MainGameMessageState::ResetForTests();
    MainCharacterControl::ResetForTests();
    DefaultAnimation::ResetForTests();
    scenes.reset();
    RestingFurnitureTest::TearDown();
  }
  // The floor along the two sides, from `gap` beyond them (half a cell; more where the surface
  // keeps a character's radius from the bed); the player's character on it.
  void FloorBeside(const lv::engine::Vector3& side0, const lv::engine::Vector3& side1, float gap = 0.5f) {
    const bool alongX = std::abs(side1.x - side0.x) > std::abs(side1.z - side0.z);
    lv::engine::Vector3 start;
    lv::engine::Rect rect;
    if (alongX) {
      rect = lv::engine::Rect(std::min(side0.x, side1.x) - 3, side0.z + gap, std::abs(side1.x - side0.x) + 6, 4);
      start = {(side0.x + side1.x) / 2, 0, side0.z + gap + 2.5f};
    } else {
      rect = lv::engine::Rect(side0.x + gap, std::min(side0.z, side1.z) - 3, 4, std::abs(side1.z - side0.z) + 6);
      start = {side0.x + gap + 2.5f, 0, (side0.z + side1.z) / 2};
    }
    floor = lv::engine::NavMesh::AddNavMeshData(lv::engine::NavMeshData::FromRects({rect}));
    me = test::BuildTestCharacter<LocalCharacterControl>(session.UserId, start);
    Ticks(2);
  }

  std::optional<lv::engine::SceneManager> scenes;
  lv::engine::NavMeshDataInstance floor;
  test::TestCharacter* me = nullptr;
};

// The other player lies on the side the player taps: the player's character, raised on that side,
// gets down, walks to the free side and lies there, holding it.
TEST_F(CoupleBedSidesTest, ATapOnTheSideTheOtherPlayerHoldsLaysThePlayerOnTheFreeOne) {
  BaseFurnitureObject* piece = PlacePiece("fiw00001__", "couple-2", 6, 6, 2);
  FurnitureInteraction* bed = RestingFurniture::TryAttach(*piece, &roomManager.FurnitureInteractionManager);
  ASSERT_NE(bed, nullptr);
  const lv::engine::Vector3 side0 = bed->FurnitureUsingState->GetCenterArea(0);
  const lv::engine::Vector3 side1 = bed->FurnitureUsingState->GetCenterArea(1);
  ASSERT_FALSE(side0 == side1);
  FloorBeside(side0, side1);
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
  OtherHolds("UsingState_couple-2_0");
  bed->CurrentExecuteChatacter = me;
  bed->HitCollider = lv::engine::RaycastHit{};
  bed->HitCollider.collider = bed->FurnitureUsingState->SlotCollider(0);
  bed->ExecuteInteraction();
  ASSERT_TRUE(TickUntilReal([bed] { return bed->isStayOnFurniture; })) << "the player never lay down";
  EXPECT_EQ(bed->FurnitureUsingState->CurrentInteractIndex, 1);
  EXPECT_TRUE(HeldByMe("UsingState_couple-2_1"));
  EXPECT_EQ(Held("UsingState_couple-2_0").at("owner").as_string(), otherSession.UserId) << "the other side stays the other's";
  const lv::engine::Vector3 at = me->transform()->position();
  EXPECT_NEAR(at.x, side1.x, 1e-4);
  EXPECT_NEAR(at.y, side1.y + 1, 1e-4) << "raised on the side";
  EXPECT_NEAR(at.z, side1.z, 1e-4);
  EXPECT_FALSE(me->Control()->IsMoveToPosition());
  Settle();
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown()) << "the controls are back";
  ASSERT_TRUE(RunUntilCompleted(bed->EndExecuteAsync()));
  Settle();
}

// A side's spot lies on the bed, more than a unit from the floor the surface leaves beside it: the
// walk ends on the floor nearest the spot and the player lies on the spot itself.
TEST_F(CoupleBedSidesTest, ASideFarFromTheFloorIsReachedFromTheFloorBesideIt) {
  BaseFurnitureObject* piece = PlacePiece("fiw00001__", "couple-3", 6, 6, 2);
  FurnitureInteraction* bed = RestingFurniture::TryAttach(*piece, &roomManager.FurnitureInteractionManager);
  ASSERT_NE(bed, nullptr);
  const lv::engine::Vector3 side0 = bed->FurnitureUsingState->GetCenterArea(0);
  const lv::engine::Vector3 side1 = bed->FurnitureUsingState->GetCenterArea(1);
  FloorBeside(side0, side1, 1.3f);
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
  bed->CurrentExecuteChatacter = me;
  bed->HitCollider = lv::engine::RaycastHit{};
  bed->HitCollider.collider = bed->FurnitureUsingState->SlotCollider(0);
  bed->ExecuteInteraction();
  ASSERT_TRUE(TickUntilReal([bed] { return bed->isStayOnFurniture; })) << "the player never lay down";
  EXPECT_EQ(bed->FurnitureUsingState->CurrentInteractIndex, 0);
  const lv::engine::Vector3 at = me->transform()->position();
  EXPECT_NEAR(at.x, side0.x, 1e-4);
  EXPECT_NEAR(at.z, side0.z, 1e-4);
  Settle();
  ASSERT_TRUE(RunUntilCompleted(bed->EndExecuteAsync()));
  Settle();
}

}  // namespace
}  // namespace Lumaville
