// A floor warp through the world's travel: the HUD made over the match module's first travel into
// the own room shows the player's floors, and a floor button takes the player to that floor's
// room match; the load the warp causes keeps the floor.
#include <gtest/gtest.h>

#include <memory>

#include "app/hud/ui_main_game.hpp"
#include "app/hud/ui_maingame_map_zone.hpp"
#include "world/match/main_game_match_manager.hpp"
#include "world/match/match_fixture.hpp"
#include "core/main_game_message.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "player/player_data.hpp"
#include "server/player_records.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/travel_controller.hpp"

namespace Lumaville {
namespace {

class FloorWarpTest : public lv::test::MatchFixture {
 protected:
  void SetUp() override {
    // The player's own room has two floors.
    Server::PlayerRecords records(server);
    boost::json::object info = records.Read(session.UserId);
    Server::ObjectMember(info, "activities")["purchasedFloor"] = 2;
    records.Write(session.UserId, info);
    PlayerData::PlayerInfo.Activity = std::make_shared<PlayerActivityInfo>();
    PlayerData::PlayerInfo.Activity->PurchasedFloor = 2;
    scenes.emplace(loop_);
    ASSERT_TRUE(Await(NetworkService::UpdateLocalAccount()));
    ASSERT_TRUE(Await(NetworkService::ReconnectSocket()));
    Tick();
    hud = UiMainGame::Create();
    hud->InitializeModule();
    // As the main scene does: a new message becomes current and reaches the HUD.
    MainGameMessageState::SetForwarder([this](MainGameMessage m) {
      if (m == MainGameMessageState::CurrentMessage()) return;
      MainGameMessageState::SetCurrentMessage(m);
      if (UiMainGame::Current() != nullptr) hud->OnMessageReceived(m);
    });
    ASSERT_TRUE(StartMatchModule(manager, characters));
  }
  void TearDown() override {
    MainGameMessageState::SetForwarder(nullptr);
    if (UiMainGame::Current() != nullptr) lv::engine::Object::DestroyImmediate(hud->gameObject());
    scenes.reset();
    MatchFixture::TearDown();
  }

  MainGameCharacterManager characters;
  MainGameMatchManager manager;
  std::optional<lv::engine::SceneManager> scenes;
  UiMainGame* hud = nullptr;
};

TEST_F(FloorWarpTest, AFloorButtonTakesThePlayerToThatFloorsRoom) {
  UiMaingameMapZone& zone = *hud->uiMaingameMapZone;
  EXPECT_EQ(TravelController::CurrentZoneId(), "zone_myroom01");
  EXPECT_EQ(zone.ownerRoomPurchasedFloor(), 2) << "the own room's floors from the player";
  const std::string firstMatch = manager.currentMatchId;

  zone.ToggleFloorButtonGroup();
  ASSERT_TRUE(zone.floorButtons[1]->gameObject()->activeSelf());
  ASSERT_TRUE(zone.floorButtons[1]->button->Click());
  EXPECT_EQ(UiMaingameMapZone::CurrentFloor(), 2);
  ASSERT_TRUE(Until([] { return TravelController::CurrentZoneId() == "zone_myroom02"; }));
  ASSERT_TRUE(Until([this, &firstMatch] { return MainGameMessageState::CurrentMessage() == MainGameMessage::Playing &&
                                    manager.currentMatchId != firstMatch && !manager.currentMatchId.empty(); }));
  EXPECT_EQ(TravelController::CurrentOwnerId(), session.UserId);
  EXPECT_EQ(TravelController::CurrentFloor(), 2);
  EXPECT_EQ(UiMaingameMapZone::CurrentFloor(), 2) << "the warp's own load keeps the floor";
  EXPECT_EQ(zone.location().zoneId, "zone_myroom02");
}

}  // namespace
}  // namespace Lumaville
