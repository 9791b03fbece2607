// The toy-land skeleton loaded directly: rooms placed from their addresses and cleared, the
// unknown and room-less ids refused with their lines, the platform's one tracked unit, and the
// manager's states with the lobby room shown only in the lobby.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/prefab_registry.hpp"
#include "games/party/toyland/toyland_game.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"

namespace Lumaville::PartyGame::VidOvadAdovud {
namespace {

using lv::engine::GameObject;

// The same strings serve as keys in the prefab registry and as addresses in the room list, and the
// two must match for a room to be found.
constexpr const char* kCardRoom = "Partygames/TLE/Rooms/MatchingCard";
constexpr const char* kBareRoom = "Partygames/TLE/Rooms/Bare";

// Registers two prefabs under room addresses: one carries a room component, the other is a plain
// object that can be created but not accepted as a room.
class ToylandTest : public lv::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    lv::engine::PrefabRegistry::Register(kCardRoom, [] {
      GameObject* room = GameObject::Create("MatchingCard");
      room->AddComponent<TLEMatchingCardRoom>();
      return room;
    });
    lv::engine::PrefabRegistry::Register(kBareRoom, [] { return GameObject::Create("Bare"); });
  }
  void TearDown() override {
    // Both entries are added through static calls, not to an object the test owns, so they are
    // removed by hand and do not reach the next test.
    lv::engine::PrefabRegistry::Unregister(kCardRoom);
    lv::engine::PrefabRegistry::Unregister(kBareRoom);
    EngineFixture::TearDown();
  }
};

// A unit with no behaviour of its own. It lets the platform find an IUnitTrigger on an object, and
// its component side gives the handler a name to record.
struct Unit final : lv::engine::Cloneable<Unit>, IUnitTrigger {
  void OnEnterPaltform(PlatformTrigger&) override {}
  void OnExitPlathform(PlatformTrigger&) override {}
  void ClearTrigger() override {}
};

// Writes the platform's calls down in order. The cast goes from the trigger interface to Unit to
// reach the object's name, so units in these tests have to be of type Unit; a null unit is written
// as "none".
struct Handler final : IPlatformHandler {
  std::vector<std::string> events;
  void OnUnitEnterPlatform(PlatformTrigger&, IUnitTrigger* unit) override {
    events.push_back(std::string("enter ") + (unit != nullptr ? dynamic_cast<Unit*>(unit)->gameObject()->name() : "none"));
  }
  void OnUnitExitPlatform(PlatformTrigger&, IUnitTrigger* unit) override {
    events.push_back(std::string("exit ") + (unit != nullptr ? dynamic_cast<Unit*>(unit)->gameObject()->name() : "none"));
  }
};

// Starts with a room that works, then asks for two ids that fail, each in its own way. A failed
// request does not keep the old room: it leaves no current room and an empty id.
TEST_F(ToylandTest, RoomsArePlacedFromTheirAddressesAndRefusedWithTheirLines) {
  GameObject* object = GameObject::Create("Rooms");
  auto* rooms = object->AddComponent<TLERoomManager>();
  GameObject* container = GameObject::Create("Container");
  container->transform()->SetPosition({4, 0, 2});
  rooms->roomContainer = container->transform();
  // Three entries but two ids. The second "card" points at the bare prefab, so the address kept
  // shows which of the two won.
  rooms->roomAssets = {{"card", kCardRoom}, {"bare", kBareRoom}, {"card", kBareRoom}};
  lv::test::LogCapture log;
  rooms->Initialize();
  EXPECT_EQ(rooms->RoomAsssetsGroup().size(), 2u);
  EXPECT_EQ(rooms->RoomAsssetsGroup().at("card").address, kCardRoom) << "the first of a repeated id stays";

  ASSERT_TRUE(RunUntilCompleted(rooms->GenerateRoom("card")));
  TLERoom* card = rooms->CurrentRoom();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(rooms->CurrentRoomId(), "card");
  EXPECT_EQ(card->transform()->parent(), container->transform());
  // The container was moved off the origin on purpose: a room left at its prefab's own place would
  // not stand at (4, 0, 2).
  EXPECT_EQ(card->transform()->position(), lv::engine::Vector3(4, 0, 2));

  struct Case {
    const char* id;
    const char* logged;
  };
  // "none" has no entry in the list at all, while "bare" has one whose object lacks the room
  // component. The texts have to match the logged lines letter by letter.
  for (const Case& c : {Case{"none", "Room id <none> not exited"}, Case{"bare", "Generate room id <bare> failed"}}) {
    ASSERT_TRUE(RunUntilCompleted(rooms->GenerateRoom(c.id)));
    EXPECT_TRUE(log.Contains(c.logged)) << c.id;
    EXPECT_EQ(rooms->CurrentRoom(), nullptr) << c.id;
    EXPECT_EQ(rooms->CurrentRoomId(), "") << c.id;
  }
  // Objects being destroyed may hang in the container until the frame ends, so the children are
  // counted after a tick.
  Tick();
  EXPECT_EQ(container->transform()->childCount(), 0) << "the replaced room and the room-less object are gone";
  GameObject::DestroyImmediate(object);
  GameObject::DestroyImmediate(container);
}

// Drives the platform's trigger handlers by hand with two tagged units and one of another tag,
// then compares the whole list of events, so a call too many fails as surely as a missing one.
TEST_F(ToylandTest, ThePlatformTracksOneUnitOfItsTagAtATime) {
  constexpr int kPlayerTag = 7;
  GameObject* platformObject = GameObject::Create("Platform");
  auto* platform = platformObject->AddComponent<PlatformTrigger>();
  platform->targetTag = kPlayerTag;
  Handler handler;
  // The platform is given the address of a local, so the handler has to live as long as events can
  // arrive.
  platform->Initialize(&handler);
  auto unit = [](const std::string& name, int tag) {
    GameObject* go = GameObject::Create(name);
    go->SetTag(tag);
    go->AddComponent<Unit>();
    // The collider is handed back because the trigger handlers take one; the unit and the tag are
    // reached through its object.
    return go->AddComponent<lv::engine::BoxCollider>();
  };
  lv::engine::BoxCollider* anna = unit("anna", kPlayerTag);
  lv::engine::BoxCollider* bert = unit("bert", kPlayerTag);
  lv::engine::BoxCollider* crate = unit("crate", 1);

  platform->OnTriggerEnter(*crate);
  platform->OnTriggerEnter(*anna);
  // Bert enters while anna is being tracked, so he is neither recorded nor put in her place.
  platform->OnTriggerEnter(*bert);
  EXPECT_TRUE(platform->IsStaying);
  platform->OnTriggerExit(*crate);
  EXPECT_TRUE(platform->IsStaying) << "another tag's leave ends nothing";
  // Bert is the one leaving, yet the event names anna, since the exit is reported for the tracked
  // unit. Her own exit further down then finds no stay to end and adds nothing.
  platform->OnTriggerExit(*bert);
  EXPECT_FALSE(platform->IsStaying) << "any unit of the tag leaving ends the stay";
  EXPECT_EQ(platform->StayingUnitTrigger, nullptr);
  platform->OnTriggerExit(*anna);
  EXPECT_EQ(handler.events, (std::vector<std::string>{"enter anna", "exit anna"}));

  // With nobody tracked bert is accepted now, which gives Clear something to drop.
  platform->OnTriggerEnter(*bert);
  platform->Clear();
  EXPECT_FALSE(platform->IsStaying);
  EXPECT_EQ(platform->StayingUnitTrigger, nullptr);
}

// Builds the root by hand and walks the manager through Init, Lobby and Playing, looking at the
// lobby room's own active flag after the changes.
TEST_F(ToylandTest, TheManagerShowsTheLobbyRoomOnlyInTheLobby) {
  GameObject* object = GameObject::Create("TLERoot");
  auto* root = object->AddComponent<TLEGameRoot>();
  auto* manager = object->AddComponent<TLEGameManager>();
  auto* rooms = object->AddComponent<TLERoomManager>();
  rooms->lobbyRoom = GameObject::Create("LobbyRoom");
  // Hidden at first, so that finding it shown later can be put down to the lobby state.
  rooms->lobbyRoom->SetActive(false);
  // The manager and the rooms are linked through the root before OnSetup, so the lobby state has a
  // room to show.
  root->GameManager = manager;
  root->RoomManager = rooms;
  ASSERT_EQ(TLEGameRoot::Root(), root);
  EXPECT_EQ(root->GetCharacterManager(), root->CharacterManager.get());
  EXPECT_EQ(root->CharacterManager->localCharacterPrefabName(), "TLELocalPlayer_Test");
  EXPECT_THROW(root->CharacterManager->onlineCharacterPrefabName(), std::logic_error);

  manager->OnSetup();
  EXPECT_EQ(manager->CurrentState(), PartyGameMainState::Init);
  manager->OnJoinMatchSuccess("tle.local");
  EXPECT_EQ(manager->CurrentState(), PartyGameMainState::Lobby);
  EXPECT_TRUE(manager->isJoinOrInitializeSuccess());
  EXPECT_TRUE(rooms->lobbyRoom->activeSelf());
  // Moves the state directly through the controller, with no match started, which is enough to
  // leave the lobby.
  manager->stateControlelr.ChangeByType(PartyGameMainState::Playing);
  EXPECT_FALSE(rooms->lobbyRoom->activeSelf());
  // The lobby room is an object of its own and not a child of the root, so destroying the root
  // would leave it behind.
  GameObject::DestroyImmediate(rooms->lobbyRoom.Get());
  GameObject::DestroyImmediate(object);
}

}  // namespace
}  // namespace Lumaville::PartyGame::VidOvadAdovud
