// VuduvAdido's rooms on the virtual clock: a draw puts the room templates into the scene's zones,
// every room's open doors are the corners its zone links, the local player's collider walking into
// a door moves the player into the room behind it (at the opposite door), a locked door only says
// so, another player's character never opens one, the exit door follows the generator and the
// keys, and a draw the templates cannot make leaves the house not ready.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "driver/kkr_script_actions.hpp"
#include "data/records/vuduvadido/vuduvadido_messages.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/tags.hpp"
#include "games/vuduvadido/kkr_characters.hpp"
#include "games/vuduvadido/kkr_game_manager.hpp"
#include "games/vuduvadido/kkr_house.hpp"
#include "games/vuduvadido/kkr_rooms.hpp"
#include "localization/localization_system.hpp"
#include "support/log_capture.hpp"
#include "world/characters/character_fixture.hpp"

namespace Lumaville::test {
namespace {

// Three zones in a row: 0 -(upper right)- 1 -(upper right)- 2; room "3" holds the exit door.
constexpr const char* kThreeZoneHouse = R"({"zoneSize":16,
  "zones":[{"id":0,"x":0,"z":0,"links":[{"anchor":1,"zone":1}]},
           {"id":1,"x":20,"z":0,"links":[{"anchor":2,"zone":0},{"anchor":1,"zone":2}]},
           {"id":2,"x":40,"z":0,"links":[{"anchor":2,"zone":1}]}],
  "rooms":[{"id":"1","name":"Hall","furniture":[],"doors":[0,1,2,3]},
           {"id":"2","name":"Kitchen","furniture":[],"doors":[0,1,2,3]},
           {"id":"3","name":"Cellar","furniture":[],"doors":[0,1,2,3],"exitDoor":{"x":6,"z":0}}]})";

struct PeerSent {
  std::int64_t code;
  std::string payload;
};

class KKRRoomsTest : public CharacterFixture {
 protected:
  KKRRoomsTest() {
    std::string error;
    EXPECT_TRUE(house.Parse(kThreeZoneHouse, error)) << error;
    VuduvAdidoRoomManager::RegisterTemplates(house);
    lv::engine::GameObject* scene = lv::engine::GameObject::Create("VuduvAdido");
    VuduvAdidoRoomManager::BuildHouse(scene->transform(), house, zones, rooms);
    rooms->game = &game;
    game.SetLocalPlayer("me");
    game.SetPlayerName("me", "Albina");
    game.SetSender([this](std::int64_t code, std::optional<std::string> payload) {
      requests.push_back({code, payload.value_or("null")});
    });
    game.SetPeerSender([this](std::int64_t code, std::optional<std::string> payload) {
      peers.push_back({code, payload.value_or("null")});
    });
    game.DefaultPlayerStats.hp = 100;
    game.DefaultPlayerStats.moveSpeed = 3;
  }

  // The round under way with the local player spawned in its first room.
  VuduvAdidoLocalCharacterControl* StartWithLocal() {
    me = Make<VuduvAdidoLocalCharacterControl>("me", {});
    me->gameObject()->SetTag(lv::engine::Tags::NameToTag(VuduvAdidoRoomManager::kLocalPlayerTag));
    auto* control = dynamic_cast<VuduvAdidoLocalCharacterControl*>(me->Control());
    control->game = &game;
    control->InitStats(game.DefaultPlayerStats);
    game.RegisterCharacter("me", control);
    game.OnServerPush(671, "3");
    game.OnServerPush(632, R"({"playerId":"me","posX":20,"posY":0,"stat":{"hp":100}})");
    EXPECT_TRUE(zones->GenerateRoom({3, 1, 2}));
    rooms->ChangeToFirstRoom();
    PlaceCharacterAt(*control, Vector3{20, 0, 0});
    Ticks(3);
    return control;
  }

  // The character into the door's volume, and the physics steps that notice it.
  void WalkInto(Character* character, const Door& door) {
    PlaceCharacterAt(*character->Control(), door.transform()->position());
    Ticks(3);
  }

  static std::vector<std::int32_t> OpenCorners(const Room& room) {
    std::vector<std::int32_t> open;
    for (const lv::engine::Ref<Door>& door : room.doors) {
      if (door && !door->isLocked) open.push_back(static_cast<std::int32_t>(door->anchor));
    }
    std::sort(open.begin(), open.end());
    return open;
  }

  std::vector<std::int64_t> PeerCodes() const {
    std::vector<std::int64_t> codes;
    for (const PeerSent& p : peers) codes.push_back(p.code);
    return codes;
  }

  std::int32_t LinesWith(const std::string& text) const {
    return static_cast<std::int32_t>(std::count_if(game.Lines().begin(), game.Lines().end(), [&text](const std::string& l) {
      return l.find(text) != std::string::npos;
    }));
  }

  KKRHouse house;
  KKRGameManager game;
  KKRZoneManager* zones = nullptr;
  VuduvAdidoRoomManager* rooms = nullptr;
  TestCharacter* me = nullptr;
  std::vector<PeerSent> requests;
  std::vector<PeerSent> peers;
};

TEST(KKRDoorHelperTest, TheOppositeCornerOfEachCornerAndAnyOtherValueUnchanged) {
  struct Case {
    std::int32_t anchor;
    std::int32_t opposite;
  };
  for (const Case c : {Case{0, 3}, Case{1, 2}, Case{2, 1}, Case{3, 0}, Case{4, 4}, Case{-1, -1}, Case{17, 17}}) {
    EXPECT_EQ(DoorHelper::NagativeAnchor(c.anchor), c.opposite) << c.anchor;
  }
  EXPECT_EQ(DoorHelper::NagativeAnchor(DoorAnchor::UperLeft), DoorAnchor::LowerRight);
}

TEST_F(KKRRoomsTest, ADrawPlacesTheRoomsInZoneOrderAndOpensOnlyTheLinkedDoors) {
  ASSERT_TRUE(zones->GenerateRoom({3, 1, 2}));
  EXPECT_TRUE(zones->IsReady);
  struct Case {
    const char* zone;
    const char* room;
    float x;
    std::vector<std::int32_t> open;
  };
  for (const Case& c : {Case{"0", "3", 0, {1}}, Case{"1", "1", 20, {1, 2}}, Case{"2", "2", 40, {2}}}) {
    Zone* zone = zones->GetZone(c.zone);
    ASSERT_NE(zone, nullptr) << c.zone;
    ASSERT_TRUE(zone->PlacementRoom) << c.zone;
    EXPECT_EQ(zone->PlacementRoom->id, c.room) << c.zone;
    EXPECT_EQ(zones->GetZoneWithRoomId(c.room), zone);
    EXPECT_FLOAT_EQ(zone->PlacementRoom->transform()->position().x, c.x);
    EXPECT_EQ(OpenCorners(*zone->PlacementRoom), c.open) << c.room;
  }
  // The exit door is no corner door: the links never lock it.
  Room* cellar = rooms->GetRoom("3");
  ASSERT_TRUE(cellar->exitDoor);
  EXPECT_FALSE(cellar->exitDoor->isLocked);
  EXPECT_EQ(Door::EscapDoor(), cellar->exitDoor.Get());
  EXPECT_TRUE(rooms->GetIsNearyRoom("3", "1"));
  EXPECT_FALSE(rooms->GetIsNearyRoom("2", "3"));
  EXPECT_FALSE(rooms->GetIsNearyRoom("1", ""));

  // The next round's draw rebuilds the house from nothing.
  ASSERT_TRUE(zones->GenerateRoom({1, 2, 3}));
  Ticks(1);
  EXPECT_EQ(rooms->createdRoomDictionary.size(), 3u);
  EXPECT_EQ(OpenCorners(*rooms->GetRoom("1")), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(OpenCorners(*rooms->GetRoom("2")), (std::vector<std::int32_t>{1, 2}));
}

TEST_F(KKRRoomsTest, ADrawTheTemplatesCannotMakeLeavesTheHouseNotReady) {
  lv::test::LogCapture log;
  struct Case {
    const char* what;
    std::vector<std::int32_t> draw;
    const char* logged;
  };
  for (const Case& c : {Case{"a room without a template", {3, 1, 9}, "No room template is listed under 9"},
                        Case{"a room drawn twice", {3, 1, 3}, "The draw names room 3 twice"},
                        Case{"fewer rooms than zones", {3, 1}, "The draw names 2 rooms for 3 zones"}}) {
    ASSERT_TRUE(zones->GenerateRoom({1, 2, 3}));
    EXPECT_FALSE(zones->GenerateRoom(c.draw)) << c.what;
    EXPECT_FALSE(zones->IsReady) << c.what;
    EXPECT_TRUE(log.Contains(c.logged)) << c.what;
  }
}

TEST_F(KKRRoomsTest, ADoorMovesTheLocalPlayerToTheOppositeDoorOfTheRoomBehindIt) {
  StartWithLocal();
  ASSERT_TRUE(rooms->currentRoom);
  EXPECT_EQ(rooms->currentRoom->id, "1");
  auto* control = dynamic_cast<VuduvAdidoLocalCharacterControl*>(me->Control());
  EXPECT_EQ(control->currentArriveRoomId(), "1");
  peers.clear();
  requests.clear();

  WalkInto(me, *rooms->GetRoom("1")->GetDoor(DoorAnchor::UperRight));
  ASSERT_TRUE(rooms->currentRoom);
  EXPECT_EQ(rooms->currentRoom->id, "2");
  EXPECT_EQ(rooms->priviouseRoom->id, "1");
  EXPECT_EQ(control->currentArriveRoomId(), "2");
  const Vector3 out = rooms->GetRoom("2")->GetDoor(DoorAnchor::LowerLeft)->OutPoint();
  EXPECT_NEAR(Where(me).x, out.x, 1e-4);
  EXPECT_NEAR(Where(me).z, out.z, 1e-4);
  EXPECT_NEAR(out.x, 40 - 4, 1e-4);
  EXPECT_NEAR(out.z, -4, 1e-4);
  // The others learn the door passed (peer 100) and the world the new place (633).
  ASSERT_FALSE(peers.empty());
  EXPECT_EQ(peers.front().code, 100);
  const auto change = lv::json::Parse<ChangeRoomMessageData>(peers.front().payload);
  EXPECT_EQ(change.currentRoomId, "1");
  EXPECT_EQ(change.targetRoomId, "2");
  EXPECT_EQ(change.enterDoorAnchor, DoorAnchor::UperRight);
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().code, 633);
  EXPECT_NEAR(lv::json::Parse<PlayerMovedMessage>(requests.back().payload).PosX, 36, 1e-4) << requests.back().payload;

  // And back through the door it came in by.
  WalkInto(me, *rooms->GetRoom("2")->GetDoor(DoorAnchor::LowerLeft));
  EXPECT_EQ(rooms->currentRoom->id, "1");
  EXPECT_NEAR(Where(me).x, 20 + 4, 1e-4);
  EXPECT_NEAR(Where(me).z, 4, 1e-4);
}

// The back of a neighbouring room's door, touched from the room the player is in, is no door of
// this room: it neither moves the player nor falls back to the first room.
TEST_F(KKRRoomsTest, ADoorOfARoomThePlayerIsNotInLeadsNowhere) {
  StartWithLocal();
  ASSERT_EQ(rooms->currentRoom->id, "1");
  peers.clear();
  lv::test::LogCapture log;
  WalkInto(me, *rooms->GetRoom("2")->GetDoor(DoorAnchor::LowerLeft));
  EXPECT_EQ(rooms->currentRoom->id, "1");
  EXPECT_FALSE(log.Contains("not matches in room id")) << "no fall-back to the first room";
  EXPECT_TRUE(peers.empty()) << "no door passed";
  // Its own door still leads on.
  WalkInto(me, *rooms->GetRoom("1")->GetDoor(DoorAnchor::UperRight));
  EXPECT_EQ(rooms->currentRoom->id, "2");
}

// A move straight into another room (a script's walk beside a ghost) takes the player into that
// room as a door would: the other clients are told and the player arrives there.
TEST_F(KKRRoomsTest, AMoveIntoAnotherRoomArrivesThereAndTellsTheOthers) {
  auto* control = StartWithLocal();
  // The round's house in the draw's order, as the rooms stand: room 1 in the middle zone.
  game.OnServerPush(631, R"({"randomZone":[3,1,2,4,5,6]})");
  ASSERT_NE(game.LocalRoom(), nullptr);
  ASSERT_EQ(game.LocalRoom()->id, "1");
  peers.clear();
  ASSERT_TRUE(game.WalkTo(KKRPoint{40, 0}));
  EXPECT_EQ(control->currentArriveRoomId(), "2");
  ASSERT_FALSE(peers.empty());
  EXPECT_EQ(peers.front().code, 100);
  const auto change = lv::json::Parse<ChangeRoomMessageData>(peers.front().payload);
  EXPECT_EQ(change.currentRoomId, "1");
  EXPECT_EQ(change.targetRoomId, "2");
  // Within the room: nothing more to tell.
  peers.clear();
  ASSERT_TRUE(game.WalkTo(KKRPoint{41, 1}));
  EXPECT_TRUE(peers.empty());
}

// A scripted walk beside someone who stands in a corner of his room, as far in it as a ghost comes
// (two units from its walls), ends beside him and clear of the corner's door: a touch of the door
// would take the player on into the next room.
TEST_F(KKRRoomsTest, AWalkBesideSomeoneInACornerStaysInHisRoom) {
  StartWithLocal();
  game.OnServerPush(631, R"({"randomZone":[3,1,2,4,5,6]})");
  ASSERT_EQ(game.LocalRoom()->id, "1");
  for (const KKRPoint corner : {KKRPoint{-6, 6}, KKRPoint{6, 6}, KKRPoint{-6, -6}, KKRPoint{6, -6}}) {
    const KKRPoint someone{20 + corner.x, corner.z};
    const KKRPoint beside = BesideTowardsTheMiddle(game.House(), someone, 0.5f);
    ASSERT_TRUE(game.WalkTo(beside));
    Ticks(3);
    EXPECT_EQ(rooms->currentRoom->id, "1") << corner.x << "," << corner.z;
    EXPECT_EQ(game.LocalRoom()->id, "1") << corner.x << "," << corner.z;
    // Near enough for a ghost's blow.
    EXPECT_LE(Distance(beside, someone), 1.5f) << corner.x << "," << corner.z;
    game.WalkTo(KKRPoint{20, 0});
    Ticks(3);
  }
  EXPECT_EQ(LinesWith("Came through a door"), 0);
}

TEST_F(KKRRoomsTest, ALockedDoorSaysSoAtEveryTouchAndAnotherPlayerNeverOpensADoor) {
  StartWithLocal();
  const std::string locked = LocalizationSystem::GetKKRLocalized("DoorLock");
  Door* nowhere = rooms->GetRoom("1")->GetDoor(DoorAnchor::UperLeft);
  ASSERT_TRUE(nowhere->isLocked);
  peers.clear();
  for (int touch = 1; touch <= 2; ++touch) {
    WalkInto(me, *nowhere);
    EXPECT_EQ(LinesWith(locked), touch);
    EXPECT_EQ(rooms->currentRoom->id, "1");
    PlaceCharacterAt(*me->Control(), Vector3{20, 0, 0});
    Ticks(3);
  }
  EXPECT_TRUE(peers.empty());

  TestCharacter* other = Make<VuduvAdidoOnlineCharacterControl>("you", {});
  other->gameObject()->SetTag(lv::engine::Tags::Player);
  WalkInto(other, *rooms->GetRoom("1")->GetDoor(DoorAnchor::UperRight));
  WalkInto(other, *nowhere);
  EXPECT_EQ(rooms->currentRoom->id, "1");
  EXPECT_EQ(LinesWith(locked), 2);
  EXPECT_TRUE(peers.empty());
}

TEST_F(KKRRoomsTest, TheExitDoorAsksTheGeneratorFirstAndOpensForTheEscapeWithTheKeys) {
  StartWithLocal();
  Door* exit = Door::EscapDoor();
  ASSERT_NE(exit, nullptr);
  EXPECT_TRUE(exit->closeDoorModel->activeSelf());
  EXPECT_FALSE(exit->openDoorModel->activeSelf());
  const auto escapes = [this] {
    return std::count_if(requests.begin(), requests.end(), [](const PeerSent& r) { return r.code == 639; });
  };
  const auto away = [this] {
    PlaceCharacterAt(*me->Control(), Vector3{20, 0, 0});
    Ticks(3);
  };

  game.OnServerPush(673, R"({"isActive":false})");
  WalkInto(me, *exit);
  EXPECT_EQ(LinesWith(LocalizationSystem::GetKKRLocalized("RepairGeneratorFirst")), 1);
  EXPECT_EQ(escapes(), 0);
  away();

  game.OnServerPush(673, R"({"isActive":true})");
  WalkInto(me, *exit);
  EXPECT_EQ(escapes(), 0);
  away();

  exit->SetEscapValide();
  EXPECT_FALSE(exit->closeDoorModel->activeSelf());
  EXPECT_TRUE(exit->openDoorModel->activeSelf());
  WalkInto(me, *exit);
  EXPECT_EQ(escapes(), 1);
  // The exit door never changes the room.
  EXPECT_EQ(rooms->currentRoom->id, "1");
}

TEST_F(KKRRoomsTest, ACornerWithoutALinkFallsBackToTheFirstRoomAndThePreviewKeepsItsState) {
  StartWithLocal();
  rooms->PrimaryChangeRoom("3");
  ASSERT_EQ(rooms->currentRoom->id, "3");
  lv::test::LogCapture log;
  rooms->EnterRoom(DoorAnchor::LowerLeft);
  EXPECT_TRUE(log.Contains("Anchor <2> not matches in room id <3>"));
  EXPECT_EQ(rooms->currentRoom->id, "1");

  rooms->PrimaryChangeRoom("");
  EXPECT_TRUE(log.Contains("Target room id can't be null or empty"));
  EXPECT_EQ(rooms->currentRoom->id, "1");

  rooms->ShowPreviewRoom("2");
  EXPECT_TRUE(rooms->isPreviewMode);
  EXPECT_TRUE(rooms->IsMatchesPreviewRoom("2"));
  rooms->ShowPreviewRoom("");
  rooms->ShowPreviewRoom("9");
  EXPECT_TRUE(log.Contains("Target preview room id can't be null or empty"));
  EXPECT_TRUE(log.Contains("Target preview room not found or correct"));
  EXPECT_TRUE(rooms->IsMatchesPreviewRoom("2"));
  rooms->HidePreviewRoom();
  EXPECT_FALSE(rooms->isPreviewMode);
  EXPECT_FALSE(rooms->previewRoom);

  // The lobby: no current room, no rooms after the clearing.
  rooms->ChangeToLobby();
  rooms->ClearRoom();
  zones->ClearReady();
  EXPECT_FALSE(rooms->currentRoom);
  EXPECT_TRUE(rooms->createdRoomDictionary.empty());
  EXPECT_FALSE(zones->IsReady);
}

}  // namespace
}  // namespace Lumaville::test
