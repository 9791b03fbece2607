// VuduvAdido's characters on the virtual clock: the interaction system's distances (take, keep and
// drop furniture and down players), the local player's mirrored position and peer messages (room
// change, search status, the fall and its place after 500 ms), the joystick while frozen or down,
// and another player's peer messages as its control shows them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json/json.hpp"
#include "data/records/vuduvadido/vuduvadido_messages.hpp"
#include "engine/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/tags.hpp"
#include "games/party/party_game_character_control.hpp"
#include "games/vuduvadido/kkr_characters.hpp"
#include "games/vuduvadido/kkr_game_manager.hpp"
#include "games/vuduvadido/kkr_interaction_system.hpp"
#include "games/vuduvadido/kkr_inventory_panel.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "support/log_capture.hpp"
#include "world/characters/character_fixture.hpp"

namespace Lumaville::test {
namespace {

// Unity-style bit masks are built from this number: 1u << 8 is 256. The player mask in MakeLocal
// is 1u, which is layer 0, so a furniture and a character never answer the same query.
constexpr int kFurnitureLayer = 8;

// One outgoing message. Requests and peer messages go into the same list, so a test can check
// their order relative to each other and not just their contents.
struct Sent {
  std::string kind;  // "request" or "peer"
  std::int64_t code;
  std::string payload;
};

// Holds a game manager with recording senders and builds characters on demand. MakeLocal has to
// run before MoveLocalTo, since me and system are null until then. Game pushes reach a character
// only because the Make helpers register it under its player id.
class KKRCharactersTest : public CharacterFixture {
 protected:
  KKRCharactersTest() {
    game.SetLocalPlayer("me");
    game.SetPlayerName("me", "Albina");
    game.SetPlayerName("you", "Bruno");
    // An absent payload is recorded as the text "null", so a request without a payload and one
    // carrying a JSON null look the same in the expectations.
    game.SetSender([this](std::int64_t code, std::optional<std::string> payload) {
      sent.push_back({"request", code, payload.value_or("null")});
    });
    game.SetPeerSender([this](std::int64_t code, std::optional<std::string> payload) {
      sent.push_back({"peer", code, payload.value_or("null")});
    });
    // Both Make helpers pass these stats to InitStats. Tests rely on the numbers: the whole search
    // waits about searchSpeed seconds, and hp 100 is the full health against which pushed hp
    // values become fractions.
    game.DefaultPlayerStats.hp = 100;
    game.DefaultPlayerStats.searchSpeed = 3;
    game.DefaultPlayerStats.pullUpSpeed = 4;
    game.DefaultPlayerStats.moveSpeed = 3;
  }

  // The round under way: the house drawn and both players spawned.
  void StartRound() {
    // State "3" is the round being played, 631 draws the rooms of the house and 632 spawns one
    // player. Only "me" and "you" are spawned, so a test with a third character must push its own
    // 632.
    game.OnServerPush(671, "3");
    game.OnServerPush(631, R"({"randomZone":[1,2,3,4,5,6]})");
    game.OnServerPush(632, R"({"playerId":"me","posX":0,"posY":0,"stat":{"hp":100}})");
    game.OnServerPush(632, R"({"playerId":"you","posX":1,"posY":0,"stat":{"hp":100}})");
  }

  // Wires the control and the interaction system to each other: the masks are set before Init, and
  // the control keeps the system for its own interactions. The pointers in me and system refer to
  // this latest character, and the caller gets the typed control.
  VuduvAdidoLocalCharacterControl* MakeLocal(Vector3 at = {}) {
    me = Make<VuduvAdidoLocalCharacterControl>("me", at);
    auto* control = dynamic_cast<VuduvAdidoLocalCharacterControl*>(me->Control());
    control->game = &game;
    system = me->gameObject()->AddComponent<KKRInteractionSystem>();
    system->furnitureMask = 1u << kFurnitureLayer;
    system->onlinePlayerMask = 1u;
    control->interactionSystem = system;
    system->Init(control);
    control->InitStats(game.DefaultPlayerStats);
    game.RegisterCharacter("me", control);
    return control;
  }

  // Does for another player what MakeLocal does, but without an interaction system. The Player tag
  // goes on the game object, and registering under the id lets health and revive pushes find this
  // control.
  VuduvAdidoOnlineCharacterControl* MakeOnline(const std::string& id, Vector3 at) {
    TestCharacter* other = Make<VuduvAdidoOnlineCharacterControl>(id, at);
    other->gameObject()->SetTag(lv::engine::Tags::Player);
    auto* control = dynamic_cast<VuduvAdidoOnlineCharacterControl*>(other->Control());
    control->game = &game;
    control->InitStats(game.DefaultPlayerStats);
    game.RegisterCharacter(id, control);
    return control;
  }

  // The collider's radius of 0.4 makes the furniture touchable before its centre is in reach: with
  // the centre 2.2 away the nearest surface is 1.8 away. Center is set apart from the transform
  // because the distance rules measure to the centre.
  KKRFurnitureObject* Furniture(const std::string& id, Vector3 at, KKRFurnitureType type = KKRFurnitureType::Furniture) {
    lv::engine::GameObject* object = lv::engine::GameObject::Create("Furniture " + id);
    object->SetLayer(kFurnitureLayer);
    object->transform()->SetPosition(at);
    object->AddComponent<lv::engine::SphereCollider>()->radius = 0.4f;
    auto* furniture = object->AddComponent<KKRFurnitureObject>();
    furniture->decorId = id;
    furniture->furnitureType = type;
    furniture->Center = at;
    return furniture;
  }

  // Detection is called by hand straight after the move, so the expectations that follow see the
  // result for exactly this position without waiting for a frame.
  void MoveLocalTo(Vector3 at) {
    PlaceCharacterAt(*me->Control(), at);
    system->DectectInteractionObject();
  }

  // Returns what was sent since the last call and leaves the list empty. Calling it without using
  // the result throws away set-up messages, so the next check sees only the step under test.
  std::vector<Sent> Take() { return std::exchange(sent, {}); }
  static std::vector<std::int64_t> Codes(const std::vector<Sent>& list) {
    std::vector<std::int64_t> codes;
    for (const Sent& s : list) codes.push_back(s.code);
    return codes;
  }

  KKRGameManager game;
  std::vector<Sent> sent;
  TestCharacter* me = nullptr;
  KKRInteractionSystem* system = nullptr;
};

// Taking and keeping have different limits, so a target near the edge does not flicker on and off.
// The cases sit on both sides of each limit, including the exact 2.0, which is already too far to
// take.
TEST_F(KKRCharactersTest, TheInteractionDistancesTakeKeepAndDropTheirTargets) {
  MakeLocal({0, 0, 0});
  // A furniture is taken only with its centre strictly within 2, kept up to 2.2 and dropped beyond.
  struct Case {
    const char* what;
    float furnitureAt;                   // the centre's distance when first looked at
    bool taken;
    std::optional<float> thenStandAt;    // the player's distance from the centre afterwards
    bool keptThen;
  };
  const Case cases[] = {
      {"well within reach, kept at 2.1", 1.5f, true, 2.1f, true},
      {"within reach, dropped at 2.3", 1.9f, true, 2.3f, false},
      {"the collider touches but the centre is 2.0 away", 2.0f, false, std::nullopt, false},
      {"the collider touches but the centre is 2.2 away", 2.2f, false, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KKRFurnitureObject* chest = Furniture("chest", {c.furnitureAt, 0, 0});
    MoveLocalTo({0, 0, 0});
    EXPECT_EQ(system->currentInteractFurniture == chest, c.taken);
    EXPECT_EQ(chest->highlighted, c.taken);
    if (c.thenStandAt) {
      // Places the player so that the chest is the wanted distance away: a chest at 1.5 with 2.1
      // asked for puts him at -0.6, and one at 1.9 with 2.3 puts him at -0.4.
      MoveLocalTo({c.furnitureAt - *c.thenStandAt, 0, 0});
      EXPECT_EQ(system->currentInteractFurniture == chest, c.keptThen);
      EXPECT_EQ(chest->highlighted, c.keptThen);
      EXPECT_EQ(system->isDectectingObject, c.keptThen);
    }
    chest->gameObject()->SetActive(false);
    // The first case ends with its chest still held, so the system is initialised anew and the old
    // chest switched off. Otherwise the next case could begin with the previous target.
    system->Init(dynamic_cast<VuduvAdidoLocalCharacterControl*>(me->Control()));
  }
}

// The keep limit for a down player is wider than for furniture: he is still held at 2.5 and let go
// at 2.9. The chest stands off to the side at z 1, within reach throughout, so it competes with
// Bruno at each position.
TEST_F(KKRCharactersTest, ADownPlayerIsKeptUpTo2Point8AndWinsOverFurnitureButNotWhileHiding) {
  StartRound();
  VuduvAdidoLocalCharacterControl* control = MakeLocal({0, 0, 0});
  KKRFurnitureObject* chest = Furniture("chest", {0, 0, 1.0f});
  MoveLocalTo({0, 0, 0});
  ASSERT_EQ(system->currentInteractFurniture, chest);

  VuduvAdidoOnlineCharacterControl* bruno = MakeOnline("you", {1.5f, 0, 0});
  Ticks(1);
  MoveLocalTo({0, 0, 0});
  EXPECT_EQ(system->currentInteractPlayer, nullptr) << "a living player is no target";
  // An hp of 0 is what makes Bruno a target. The push finds his control through its registration,
  // and he must have been spawned by StartRound for the game to know him.
  game.OnServerPush(678, R"({"playerId":"you","hp":0,"Attacker":-1})");
  ASSERT_TRUE(bruno->isDead());
  MoveLocalTo({0, 0, 0});
  EXPECT_EQ(system->currentInteractPlayer, bruno);
  EXPECT_EQ(system->currentInteractFurniture, nullptr) << "the down player wins over the chest";
  EXPECT_FALSE(chest->highlighted);
  EXPECT_TRUE(bruno->reviveHilight);

  // The player stands at x -1.0 here, where the chest is about 1.41 away and could be taken. Bruno
  // keeps his precedence even though he is the farther of the two.
  MoveLocalTo({1.5f - 2.5f, 0, 0});
  EXPECT_EQ(system->currentInteractPlayer, bruno) << "kept at 2.5";
  MoveLocalTo({1.5f - 2.9f, 0, 0});
  EXPECT_EQ(system->currentInteractPlayer, nullptr) << "dropped at 2.9";
  EXPECT_FALSE(bruno->reviveHilight);

  // While hiding no player is taken, but the jar itself still is.
  control->isHiding = true;
  // From here Bruno is 1.0 away and the chest about 1.12, so both are in reach and only the hiding
  // flag decides that the chest is taken instead of him.
  MoveLocalTo({0.5f, 0, 0});
  EXPECT_EQ(system->currentInteractPlayer, nullptr);
  EXPECT_EQ(system->currentInteractFurniture, chest);
}

// Only the nearest player is considered. At x 0 the living one is 1.0 away and Bruno 1.8, so there
// is no target; at x 2.6 Bruno is 0.8 away and the other 1.6, so he is taken.
TEST_F(KKRCharactersTest, ALivingPlayerNearerHidesADownOneAndGoingDownFreezesTheHighlight) {
  StartRound();
  game.OnServerPush(632, R"({"playerId":"they","posX":1,"posY":0,"stat":{"hp":100}})");
  VuduvAdidoLocalCharacterControl* control = MakeLocal({0, 0, 0});
  VuduvAdidoOnlineCharacterControl* bruno = MakeOnline("you", {1.8f, 0, 0});
  MakeOnline("they", {1.0f, 0, 0});
  game.OnServerPush(678, R"({"playerId":"you","hp":0,"Attacker":-1})");
  MoveLocalTo({0, 0, 0});
  EXPECT_EQ(system->currentInteractPlayer, nullptr);

  MoveLocalTo({2.6f, 0, 0});  // now Bruno is the nearer
  ASSERT_EQ(system->currentInteractPlayer, bruno);
  // Once the local player is down, detection reports no target but does not clean up after the
  // previous one. The highlight therefore has to be expected as still on, not as switched off.
  game.OnServerPush(678, R"({"playerId":"me","hp":0,"Attacker":-1})");
  ASSERT_TRUE(control->isDead());
  MoveLocalTo({2.6f, 0, 0});
  EXPECT_FALSE(system->isDectectingObject);
  EXPECT_EQ(system->interactTarget, KKRInteractionSystem::InteractTarget::None);
  EXPECT_TRUE(bruno->reviveHilight) << "the last highlight stays";
}

// The character is made before StartRound, unlike in most of the tests, because the first check
// needs a control that exists while no round is being played.
TEST_F(KKRCharactersTest, ThePositionIsMirroredOnlyWhilePlayingAndNeitherDownNorEscaped) {
  VuduvAdidoLocalCharacterControl* control = MakeLocal({0, 0, 0});
  control->SendPlayerMoved();
  EXPECT_TRUE(Take().empty()) << "nothing in the lobby";

  StartRound();
  Take();
  PlaceCharacterAt(*control, {2, 0, -3});
  control->SendPlayerMoved();
  std::vector<Sent> list = Take();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].kind, "request");
  EXPECT_EQ(list[0].code, 633);
  const auto moved = lv::json::Parse<PlayerMovedMessage>(list[0].payload);
  EXPECT_EQ(moved.PlayerId, "me");
  EXPECT_FLOAT_EQ(moved.PosX, 2);
  // The message's PosY carries the world's z, not its height: the position (2, 0, -3) is sent as
  // PosX 2 and PosY -3.
  EXPECT_FLOAT_EQ(moved.PosY, -3);
  EXPECT_EQ(moved.roomId, "");

  // A room change tells the door, then the position.
  control->SendChangeRoomMessage("1", "2", 1);
  // The door must come before the position, so the order of the codes is checked too. The 100 goes
  // to the peers and the 633 to the server; the anchor given as the number 1 arrives as UperRight.
  list = Take();
  ASSERT_EQ(Codes(list), (std::vector<std::int64_t>{100, 633}));
  EXPECT_EQ(list[0].kind, "peer");
  const auto change = lv::json::Parse<ChangeRoomMessageData>(list[0].payload);
  EXPECT_EQ(change.targetRoomId, "2");
  EXPECT_EQ(change.enterDoorAnchor, DoorAnchor::UperRight);

  // While searching, hiding or immovable no position is mirrored at all.
  control->isHiding = true;
  control->SendPositionDataAsync({0, 0, 0}, true, "", UnitMoveType::SetPositiom);
  // Hiding is undone before movement is barred, so that each condition is shown to hold back the
  // position by itself.
  control->isHiding = false;
  control->SetMovementable(false);
  control->SendPositionDataAsync({0, 0, 0}, true, "", UnitMoveType::SetPositiom);
  control->SetMovementable(true);
  EXPECT_TRUE(Take().empty());

  control->Exited();
  control->SendPlayerMoved();
  EXPECT_TRUE(Take().empty()) << "nothing after the escape";
  EXPECT_EQ(game.Players().at("me").state, KKRPlayerState::Escape);
  control->ResetAll();
  EXPECT_TRUE(me->gameObject()->activeSelf());
}

// Each fall starts its own half-second wait. At 60 frames a second the first is due at frame 30;
// the second fall happens at frame 20 and is due at frame 50, so neither replaces the other.
TEST_F(KKRCharactersTest, GoingDownAnnouncesAndTellsTheFallenBodysPlaceAfterHalfASecondEachTime) {
  StartRound();
  VuduvAdidoLocalCharacterControl* control = MakeLocal({1, 0, 2});
  // The room set here is the one the fallen body's message names later, and the open cipher panel
  // shows that going down closes it.
  control->SetArriveRoomId("1", false);
  game.OpenCipherPanel();
  Take();
  game.OnServerPush(678, R"({"playerId":"me","hp":-5,"Attacker":-1})");
  EXPECT_TRUE(control->isDead());
  EXPECT_FALSE(game.CipherPanelOpen());
  // Health is kept as a fraction of the full hp and is not cut off at zero: -5 of 100 is stored as
  // -0.05.
  EXPECT_FLOAT_EQ(game.Players().at("me").health, -0.05f);
  std::vector<Sent> list = Take();
  ASSERT_EQ(Codes(list), (std::vector<std::int64_t>{109}));
  const auto announcement = lv::json::Parse<AnnoucementMessage>(list[0].payload);
  EXPECT_EQ(announcement.messageId, "Player_Dead_Ms");
  EXPECT_TRUE(announcement.isUseFormat);
  Ticks(20);  // a third of a second
  EXPECT_TRUE(Take().empty());

  // A second fall before the first place was told: two places, in turn.
  game.OnServerPush(678, R"({"playerId":"me","hp":0,"Attacker":-1})");
  Ticks(40);
  list = Take();
  // The 109 is the second fall's announcement. Frames 30 and 50 both lie inside the 60 frames
  // passed by now, so two 110 messages follow it, and list[1] is the place of the first fall.
  ASSERT_EQ(Codes(list), (std::vector<std::int64_t>{109, 110, 110}));
  const auto body = lv::json::Parse<PlayerMovedMessage>(list[1].payload);
  EXPECT_EQ(body.roomId, "1");
  EXPECT_FLOAT_EQ(body.PosX, 1);
  EXPECT_FLOAT_EQ(body.PosY, 2);

  // Down: the joystick is ignored and nothing is mirrored.
  control->MoveToDirection({1, 0, 0}, FacingDirection::ForwardRight, "");
  Ticks(30);
  EXPECT_EQ(Where(me), (Vector3{1, 0, 2}));
  EXPECT_TRUE(Take().empty());

  // The revive push: up again with the default stats.
  game.OnServerPush(679, R"({"sourcePlayerId":"you","targetPlayerId":"me"})");
  EXPECT_FALSE(control->isDead());
  EXPECT_EQ(game.Players().at("me").state, KKRPlayerState::Alive);
  EXPECT_FLOAT_EQ(game.Players().at("me").health, 1);
}

TEST_F(KKRCharactersTest, AFrozenCharacterStaysWhereItIs) {
  StartRound();
  VuduvAdidoLocalCharacterControl* control = MakeLocal({0, 0, 0});
  control->Freeze();
  // The direction is given anew every frame, as a held joystick would do. The same loop runs again
  // after UnFreeze and must move the character, which proves that the standing still came from the
  // freeze.
  for (int i = 0; i < 30; ++i) {
    control->MoveToDirection({1, 0, 0}, FacingDirection::ForwardRight, "");
    Ticks(1);
  }
  EXPECT_EQ(Where(me), (Vector3{0, 0, 0}));
  control->UnFreeze();
  for (int i = 0; i < 30; ++i) {
    control->MoveToDirection({1, 0, 0}, FacingDirection::ForwardRight, "");
    Ticks(1);
  }
  EXPECT_GT(Where(me).x, 0.1f);
}

// A search has two sides: status messages (102) that let the other players show it, and the
// request (635) that asks the server for the find. Interrupting it takes back only the status.
TEST_F(KKRCharactersTest, ASearchTellsItsStartStopAndFinishAndWalkingAwayInterruptsIt) {
  StartRound();
  VuduvAdidoLocalCharacterControl* control = MakeLocal({0, 0, 0});
  Furniture("F_1_1", {1, 0, 0});
  MoveLocalTo({0, 0, 0});
  Take();

  control->InteractObject();
  std::vector<Sent> list = Take();
  ASSERT_EQ(Codes(list), (std::vector<std::int64_t>{102, 635}));
  const auto start = lv::json::Parse<KKRClientOnlyFurnitureActionMessage>(list[0].payload);
  EXPECT_EQ(start.furnitureId, "F_1_1");
  EXPECT_TRUE(start.isSearching);
  EXPECT_EQ(start.furnitureType, KKRFurnitureType::Furniture);
  // The request leaves playerId null, so the client does not name itself. Comparing the whole text
  // also fixes the field names and their order.
  EXPECT_EQ(list[1].payload, R"({"playerId":null,"decorateId":"F_1_1"})");
  EXPECT_TRUE(control->isSearching);
  EXPECT_FALSE(control->IsInteractAble());

  // Walking away stops it: the stop status goes out, the request stands.
  control->MoveToDirection({1, 0, 0}, FacingDirection::ForwardRight, "");
  list = Take();
  // Only the first message is checked, since walking may send others after it. The stop status
  // must go out before them.
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list[0].code, 102);
  EXPECT_FALSE(lv::json::Parse<KKRClientOnlyFurnitureActionMessage>(list[0].payload).isSearching);
  EXPECT_FALSE(control->isSearching);
  // A zero direction lets go of the joystick. The character is then put back beside the furniture
  // and detection run again, so the second search starts from standing with its target found.
  control->MoveToDirection({0, 0, 0}, FacingDirection::ForwardRight, "");
  Ticks(2);
  MoveLocalTo({0, 0, 0});
  Take();

  // A whole search in a Normal match: stop, then the finished mark.
  control->InteractObject();
  Take();
  // This is 185 frames, 3 seconds and five frames to spare, long enough for the searchSpeed of 3
  // set in the fixture.
  Ticks(60 * 3 + 5);
  list = Take();
  std::vector<Sent> statuses;
  // Other messages may lie between the statuses, so just the 102s are kept. The plain stop must
  // come before the finished mark, and there must be exactly two.
  for (const Sent& s : list) {
    if (s.code == 102) statuses.push_back(s);
  }
  ASSERT_EQ(statuses.size(), 2u);
  EXPECT_FALSE(lv::json::Parse<KKRClientOnlyFurnitureActionMessage>(statuses[0].payload).isFinishSearch);
  EXPECT_TRUE(lv::json::Parse<KKRClientOnlyFurnitureActionMessage>(statuses[1].payload).isFinishSearch);

  // Without the generator, the search is refused with its announcement and sends nothing.
  game.OnServerPush(673, R"({"isActive":false})");
  control->InteractObject();
  EXPECT_TRUE(Take().empty());
  const std::string& refusal = game.Lines().back();
  // The line may hold the message key or a text that mentions the generator, and either is
  // accepted.
  EXPECT_TRUE(refusal.find("RepairGeneratorFirst") != std::string::npos || refusal.find("generator") != std::string::npos)
      << refusal;
}

// The panel shows the game's bag only as of its last Follow, so Follow comes after the pushes and
// before the cells are read. A click goes the other way, through the control to the senders.
TEST_F(KKRCharactersTest, TheBagsCellsFollowTheFindsAndAHeldItemIsUsedThroughTheLocalControl) {
  StartRound();
  VuduvAdidoLocalCharacterControl* control = MakeLocal({0, 0, 0});
  VuduvAdidoInventoryPanel* bag = VuduvAdidoInventoryPanel::Build(me->transform());
  bag->Initialize();
  bag->control = control;
  // The id comes from the house that was drawn, so the finds below name a furniture the game
  // knows.
  const std::string at = game.House().Furniture().front().id;
  auto find = [this, &at](const std::string& who, const std::string& item) {
    game.OnServerPush(672, R"({"playerId":")" + who + R"(","itemId":")" + item + R"(","decorateId":")" + at + R"("})");
  };
  bag->Follow(game);
  EXPECT_EQ(bag->Describe(), "keys 0/4, mystic none, potions 0/0/0, digits 0");
  for (const auto& cell : bag->consumableItemBoxs) EXPECT_TRUE(cell->invalideMask->activeSelf());

  // The same key twice fills its own cell once; another player's find fills the shared bag too.
  find("me", "item012");
  find("you", "item012");
  find("you", "item016");
  find("me", "item033");
  // Eleven finds, item001 twice, against ten cells: the count below must stop at 10.
  for (const char* mysticItem : {"item001", "item002", "item003", "item004", "item005", "item006", "item007", "item008",
                                 "item009", "item010", "item001"}) {
    find("me", mysticItem);
  }
  bag->Follow(game);
  EXPECT_EQ(bag->keyItemBoxs[1]->masterId, "item012");
  EXPECT_TRUE(bag->keyItemBoxs[0]->masterId.empty()) << "a key goes only into its own cell";
  EXPECT_EQ(bag->consumableItemBoxs[1]->textAmount->text(), "1");
  EXPECT_FALSE(bag->consumableItemBoxs[1]->invalideMask->activeSelf());
  EXPECT_TRUE(bag->consumableItemBoxs[0]->invalideMask->activeSelf());
  std::size_t mystic = 0;
  for (const auto& cell : bag->mysticItemBoxs) mystic += cell->IsValidable() ? 1 : 0;
  EXPECT_EQ(mystic, 10u) << "the cells hold ten mystic items, more stay out of sight";
  EXPECT_EQ(bag->ciphNumberItemBoxs[0]->masterId, "item033");
  Take();

  // A potion at 0 sends nothing; a held one asks the world and rests 0.6 s before the next press.
  bag->consumableItemBoxs[0]->useButton->Click();
  EXPECT_TRUE(Take().empty());
  ASSERT_TRUE(bag->consumableItemBoxs[1]->useButton->Click());
  std::vector<Sent> list = Take();
  ASSERT_EQ(Codes(list), (std::vector<std::int64_t>{634}));
  EXPECT_EQ(lv::json::Parse<StartUseItemMessage>(list[0].payload).itemId, "item016");
  EXPECT_FALSE(bag->consumableItemBoxs[1]->useButton->Click());
  // 40 frames are about 0.67 s, just past the 0.6 s rest, so the button can be pressed again.
  Ticks(40);
  EXPECT_TRUE(bag->consumableItemBoxs[1]->useButton->interactable());

  // The use push takes it from the bag; a mystic item away from a tower is cast (638).
  game.OnServerPush(634, R"({"playerId":"me","itemId":"item016","decorateId":""})");
  bag->Follow(game);
  EXPECT_EQ(bag->consumableItemBoxs[1]->textAmount->text(), "0");
  EXPECT_TRUE(bag->consumableItemBoxs[1]->invalideMask->activeSelf());
  // The same kind of click sends a different code by item: a potion goes out as 634, a mystic item
  // with no tower at hand as 638.
  ASSERT_TRUE(bag->mysticItemBoxs[0]->useButton->Click());
  EXPECT_EQ(Codes(Take()), (std::vector<std::int64_t>{638}));

  // While hiding nothing is used; the code accepted dims the digits; the round's end empties the cells.
  control->isHiding = true;
  bag->mysticItemBoxs[0]->useButton->Click();
  EXPECT_TRUE(Take().empty());
  control->isHiding = false;
  game.OnServerPush(642, "null");
  bag->Follow(game);
  EXPECT_EQ(bag->ciphNumberItemBoxs[0]->imageIcon->color().r, bag->ciphNumberItemBoxs[0]->primaryCooldownColor.r);
  bag->ResetInventory();
  EXPECT_EQ(bag->Describe(), "keys 0/4, mystic none, potions 0/0/0, digits 0");
}

// The rest starts from the cast push, not from the player's own click, so a cast by another player
// makes the mystic cells here rest too.
TEST_F(KKRCharactersTest, AfterACastTheMysticCellsRestFourSecondsAndAFindPopsUpOverItsFurniture) {
  StartRound();
  VuduvAdidoLocalCharacterControl* control = MakeLocal({0, 0, 0});
  VuduvAdidoInventoryPanel* bag = VuduvAdidoInventoryPanel::Build(me->transform());
  bag->Initialize();
  bag->control = control;
  const KKRFurniture& furniture = game.House().Furniture().front();
  game.OnServerPush(672, R"({"playerId":"me","itemId":"item003","decorateId":")" + furniture.id + R"("})");
  game.OnServerPush(672, R"({"playerId":"me","itemId":"item004","decorateId":")" + furniture.id + R"("})");
  ASSERT_EQ(game.Finds().size(), 2u);
  EXPECT_EQ(game.Finds()[0].itemId, "item003");
  EXPECT_FLOAT_EQ(game.Finds()[0].at.x, furniture.at.x);
  bag->Follow(game);
  Take();

  game.OnServerPush(675, R"({"playerId":"you","itemId":"item009","decorateId":"CIRCLE"})");
  bag->Follow(game);
  for (const auto& cell : bag->mysticItemBoxs) EXPECT_FLOAT_EQ(cell->cooldownTimer, VuduvAdidoInventoryPanel::itemCooldownTime);
  EXPECT_TRUE(bag->mysticItemBoxs[0]->cooldownImageFill->gameObject()->activeSelf());
  bag->mysticItemBoxs[0]->useButton->Click();
  EXPECT_TRUE(Take().empty()) << "a resting mystic item is not used";
  Ticks(120);
  // 120 frames are 2 of the 4 seconds, so the ring is half full; the tolerance allows for frame
  // rounding.
  EXPECT_NEAR(bag->mysticItemBoxs[0]->cooldownImageFill->fillAmount(), 0.5f, 0.05f);
  bag->mysticItemBoxs[0]->useButton->Click();
  EXPECT_TRUE(Take().empty());
  // The same frame's following looks change nothing; the rest ends after its 4 s.
  bag->Follow(game);
  // Together 250 frames, about 4.17 s, have passed since the cast. Had the second Follow started
  // the rest again at 2 s, nearly 2 s would still be left and the click below would fail.
  Ticks(130);
  EXPECT_FALSE(bag->mysticItemBoxs[0]->cooldownImageFill->gameObject()->activeSelf());
  ASSERT_TRUE(bag->mysticItemBoxs[0]->useButton->Click());
  EXPECT_EQ(Codes(Take()), (std::vector<std::int64_t>{638}));

  // A find without furniture (a developer's grant) fills the bag and searches nothing.
  game.OnServerPush(672, R"({"playerId":"me","itemId":"item011","decorateId":""})");
  EXPECT_EQ(game.Bag().Count("item011"), 1);
  EXPECT_EQ(game.Finds().size(), 2u);
  // A reset ends a running rest.
  game.OnServerPush(675, R"({"playerId":"you","itemId":"item009","decorateId":"CIRCLE"})");
  bag->Follow(game);
  bag->ResetInventory();
  EXPECT_FLOAT_EQ(bag->mysticItemBoxs[0]->cooldownTimer, 0);
}

TEST_F(KKRCharactersTest, TheDeveloperKeysSendTheirRequestsOnlyWhilePlaying) {
  using lv::engine::InputDriver;
  using lv::engine::KeyCode;
  // Taps the key, runs the detection by hand and lets one frame pass so that the tap is over
  // before the next key. It returns only what this key sent.
  const auto press = [this](KeyCode key) {
    InputDriver::TapKey(key);
    game.ChestInputDetection();
    Ticks(1);
    return Take();
  };
  game.OnServerPush(671, "2");
  EXPECT_TRUE(press(KeyCode::F).empty()) << "not in the lobby";
  StartRound();
  Take();
  struct Case {
    KeyCode key;
    std::int64_t code;
    const char* payload;
  };
  // Q expects "false" because the generator is running at the start of the round and the request
  // asks for its opposite.
  const Case cases[] = {{KeyCode::Q, 694, "false"}, {KeyCode::E, 695, "null"}, {KeyCode::F, 691, "true"},
                        {KeyCode::R, 692, "null"}, {KeyCode::T, 699, "null"}};
  for (const Case& c : cases) {
    const std::vector<Sent> list = press(c.key);
    ASSERT_EQ(list.size(), 1u) << c.code;
    EXPECT_EQ(list[0].code, c.code);
    EXPECT_EQ(list[0].payload, c.payload) << c.code;
  }
  // The light asked for is the opposite of the generator here.
  game.OnServerPush(673, R"({"isActive":false})");
  EXPECT_EQ(press(KeyCode::Q).at(0).payload, "true");
  // Two keys of one frame: the first in the order Q, E, F, R, T.
  InputDriver::TapKey(KeyCode::T);
  // T is tapped first, yet E is what gets sent: the order of checking decides, not the order of
  // tapping, and one frame sends a single request.
  InputDriver::TapKey(KeyCode::E);
  game.ChestInputDetection();
  EXPECT_EQ(Codes(Take()), (std::vector<std::int64_t>{695}));
  Ticks(1);
  EXPECT_TRUE(press(KeyCode::Z).empty());
  game.SendDebugMatchMessage();
  EXPECT_EQ(Codes(Take()), (std::vector<std::int64_t>{901}));
}

// Feeds peer messages straight into Bruno's control, with no network between. Each test must set
// bruno through MakeOnline before calling Receive.
class KKROnlineCharacterTest : public KKRCharactersTest {
 protected:
  void Receive(std::int64_t code, std::optional<std::string> payload) {
    // Without a payload the message is built with no value at all, which differs from an empty
    // text; the door-lock countdown arrives that way.
    std::optional<MatchValue> value;
    if (payload) value = MatchValue::Of(*payload);
    bruno->ReceivePartyGameMsg(MatchOperationCode::PartyGameMsg,
                               CreatePartyGameMessage(PartyGameOpCodeState::Game, code, std::move(value)), "you");
  }
  VuduvAdidoOnlineCharacterControl* bruno = nullptr;
};

TEST_F(KKROnlineCharacterTest, PeerMessagesMoveAnnounceAndMarkAsTheSenderDid) {
  StartRound();
  bruno = MakeOnline("you", {1, 0, 0});
  bruno->GetCharacter()->CharacterName = "Bruno";

  // Through a door: at the target room's out point of the opposite door.
  ChangeRoomMessageData change;
  change.currentRoomId = "1";
  change.targetRoomId = "2";
  change.enterDoorAnchor = DoorAnchor::UperLeft;
  Receive(100, lv::json::WriteText(change));
  // UperLeft is anchor 0 and its opposite is 3, so someone leaving by the upper left door comes
  // out at door 3 of the next room.
  const KKRPoint out = game.House().RoomOutPoint("2", 3);
  EXPECT_EQ(bruno->currentArriveRoomId(), "2");
  EXPECT_NEAR(Where(bruno->GetCharacter()).x, out.x, 1e-4f);
  EXPECT_NEAR(Where(bruno->GetCharacter()).z, out.z, 1e-4f);

  // The announcement names the sender, whatever the payload says.
  AnnoucementMessage message;
  message.userName = "Somebody Else";
  message.messageId = "Player_Dead_Ms";
  message.isUseFormat = true;
  Receive(109, lv::json::WriteText(message));
  EXPECT_NE(game.Lines().back().find("Bruno"), std::string::npos);
  EXPECT_EQ(game.Lines().back().find("Somebody Else"), std::string::npos);

  // A finished search marks the furniture here too.
  ASSERT_FALSE(game.House().Furniture().empty());
  const std::string chest = game.House().Furniture().front().id;
  KKRClientOnlyFurnitureActionMessage finished;
  finished.furnitureId = chest;
  finished.isFinishSearch = true;
  finished.furnitureType = KKRFurnitureType::Furniture;
  Receive(102, lv::json::WriteText(finished));
  // The mark is set in the game's own house, so the local player sees a furniture that someone
  // else has finished searching.
  EXPECT_TRUE(game.House().FindFurniture(chest)->marked);

  // The door-lock countdown.
  Receive(107, std::nullopt);
  EXPECT_EQ(game.EscapeSecondsLeft(), 60);

  // Unreadable codes and payloads change nothing.
  lv::test::LogCapture log;
  PartyGameMessage bad = CreatePartyGameMessage(PartyGameOpCodeState::Game, 0, std::nullopt);
  // A well-formed message is made first and then its code overwritten with a name that no code
  // has, so reading the code is the only thing that can fail.
  bad[OperationHashKey::Value1] = MatchValue::Of("NoSuchCode");
  bruno->ReceivePartyGameMsg(MatchOperationCode::PartyGameMsg, bad, "you");
  EXPECT_TRUE(log.Contains("Can't parse enum <NoSuchCode> to kkr game commnad op code"));
  Receive(100, "{not json");
  EXPECT_EQ(bruno->currentArriveRoomId(), "2");
}

// The lock on a down player stops movement of his own, but messages that state a place outright
// (110 and 676) still apply, so the body lies where its owner says.
TEST_F(KKROnlineCharacterTest, ADownPlayerIgnoresWalkingButTheFallenPlaceAndPositionUpdatesPlaceIt) {
  StartRound();
  bruno = MakeOnline("you", {1, 0, 0});
  game.OnServerPush(678, R"({"playerId":"you","hp":0,"Attacker":-1})");
  EXPECT_TRUE(bruno->isDead());
  EXPECT_TRUE(bruno->IsLockPosition);
  EXPECT_EQ(game.Players().at("you").state, KKRPlayerState::Dead);

  // A search status of a down player moves nothing.
  KKRClientOnlyFurnitureActionMessage searching;
  searching.furnitureId = "F";
  searching.isSearching = true;
  searching.furnitureType = KKRFurnitureType::Furniture;
  Receive(102, lv::json::WriteText(searching));
  EXPECT_EQ(Where(bruno->GetCharacter()), (Vector3{1, 0, 0}));

  PlayerMovedMessage body;
  body.roomId = "3";
  body.PlayerId = "you";
  body.PosX = 4;
  body.PosY = -2;
  Receive(110, lv::json::WriteText(body));
  EXPECT_EQ(bruno->currentArriveRoomId(), "3");
  EXPECT_EQ(Where(bruno->GetCharacter()), (Vector3{4, 0, -2}));
  // Only x changes between the two messages, so the 5 can come from nowhere but the 676. PosY -2
  // again lands in z.
  body.PosX = 5;
  Receive(676, lv::json::WriteText(body));
  EXPECT_EQ(Where(bruno->GetCharacter()), (Vector3{5, 0, -2}));

  // Revived: unlocked again.
  game.OnServerPush(679, R"({"sourcePlayerId":"me","targetPlayerId":"you"})");
  EXPECT_FALSE(bruno->isDead());
  EXPECT_FALSE(bruno->IsLockPosition);
}

// For the corners 0 to 3 the result is 3 minus the anchor, so applying it twice gives the first
// door back. Values outside that range, such as 4 and -1, come back unchanged.
TEST(KKROppositeDoor, TheFourCornersFaceTheirOppositeAndOtherAnchorsStay) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 3}, {1, 2}, {2, 1}, {3, 0}, {4, 4}, {-1, -1}};
  for (const auto& [in, out] : cases) EXPECT_EQ(OppositeDoorAnchor(in), out) << in;
}

}  // namespace
}  // namespace Lumaville::test
