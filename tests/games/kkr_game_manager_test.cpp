// VuduvAdido's game manager as one client follows a round from the world's pushes: the bag's id
// ranges and slots, the state machine and its lock, spectating, the house of a draw, pushes that name unknown players
// or furniture or do not parse, the consumables that never count below 0, the escape's id and countdown, a gone player
// who stays gone, the health rule, the cipher's repeated digit and the local player's requests.
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/firebase_analytics_manager.hpp"
#include "games/vuduvadido/kkr_characters.hpp"
#include "games/vuduvadido/kkr_game_manager.hpp"
#include "localization/localization_system.hpp"
#include "services/analytics/local_analytics.hpp"
#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

// Feeds KKRGameManager opcodes with their payload text through OnServerPush and checks what a
// client can read back: the bag, the lines, the players, the state and the calls that reach its
// hooks. Time passes only when a test hands seconds to UpdateStates, UpdateGhosts or
// UpdateStartCountdown, or calls OnSecond, so no test waits on a clock. Tests on the fixture start
// inside a running round with two players; the plain ones build their own manager, or a bare
// KKRInventory or KKRBuffController. Pushes build on the earlier ones, so their order within a
// test is part of what it checks.
TEST(KKRInventory, ItemIdsFallIntoTheirGroupsByExactRanges) {
  struct Case {
    const char* id;
    KKRItemType type;
  };
  // Each typed group is tested at both ends of its range, and the gaps at theirs, so a bound moved
  // by one fails here. "item01" is None although 1 lies in the Mystic range: two digits are not
  // enough for an id.
  const Case cases[] = {{"item001", KKRItemType::Mystic},      {"item010", KKRItemType::Mystic},
                        {"item011", KKRItemType::Key},         {"item014", KKRItemType::Key},
                        {"item015", KKRItemType::Consumable},  {"item017", KKRItemType::Consumable},
                        {"item018", KKRItemType::None},        {"item029", KKRItemType::None},
                        {"item030", KKRItemType::CipherDigit}, {"item039", KKRItemType::CipherDigit},
                        {"item040", KKRItemType::None},        {"item000", KKRItemType::None},
                        {"item01", KKRItemType::None},         {"Key_1", KKRItemType::None},
                        {"itemabc", KKRItemType::None},        {"", KKRItemType::None}};
  for (const Case& c : cases) EXPECT_EQ(KKRInventory::GetItemTypeById(c.id), c.type) << c.id;
  // The digit is the id's number less 30, so item037 gives 7, and DigitItem goes the other way. An
  // id outside that group gives no value at all, which keeps it apart from a true digit 0.
  EXPECT_EQ(KKRInventory::DigitOf("item037"), 7);
  EXPECT_EQ(KKRInventory::DigitOf("item011"), std::nullopt);
  EXPECT_EQ(KKRInventory::DigitItem(0), "item030");
}

// A round already in play, with Albina as the local player and Bruno beside her. GoogleTest builds
// a new fixture for each test, so bags, lines and requests do not carry over.
class KKRGameManagerTest : public ::testing::Test {
 protected:
  KKRGameManagerTest() {
    game.SetLocalPlayer("me");
    game.SetPlayerName("me", "Albina");
    game.SetPlayerName("you", "Bruno");
    // A request without a payload is recorded as the text "null", which the checks on sent compare
    // with.
    game.SetSender([this](std::int64_t code, std::optional<std::string> payload) {
      sent.emplace_back(code, payload.value_or("null"));
    });
    // The round is built in steps: the playing state, the draw of the rooms, then the two players.
    // The draw lists 1 to 6 in order, so room "1" lies at the start and room "2" at x = 20; tests
    // that place ghosts by x rely on that.
    game.OnServerPush(671, "3");
    game.OnServerPush(631, R"({"randomZone":[1,2,3,4,5,6]})");
    game.OnServerPush(632, R"({"playerId":"me","posX":-1,"posY":-1,"stat":{"hp":100}})");
    game.OnServerPush(632, R"({"playerId":"you","posX":1,"posY":-1,"stat":{"hp":100}})");
  }
  KKRGameManager game;
  // Opcode and payload of each request, oldest first.
  std::vector<std::pair<std::int64_t, std::string>> sent;
};

TEST(KKRInventory, EachItemTakesTheFirstFreeSlotOfItsTypeThatFitsAndIsNotStoredWithoutOne) {
  KKRInventory bag;
  ASSERT_EQ(bag.Slots(KKRItemType::Key).size(), 4u);
  ASSERT_EQ(bag.Slots(KKRItemType::Mystic).size(), 10u);
  ASSERT_EQ(bag.Slots(KKRItemType::CipherDigit).size(), 4u);
  ASSERT_EQ(bag.Slots(KKRItemType::Consumable).size(), 3u);
  // The key slots are fixed to their keys, in order: a key goes to its own slot whatever came first.
  EXPECT_TRUE(bag.Add("item013"));
  // A key's slot is its number less 11, so item013 lands in slot 2 while slot 0 stays empty for
  // item011.
  EXPECT_EQ(bag.Slots(KKRItemType::Key)[2].itemId, "item013");
  EXPECT_TRUE(bag.Slots(KKRItemType::Key)[0].itemId.empty());
  EXPECT_FALSE(bag.Add("item013")) << "its one slot is taken";
  EXPECT_EQ(bag.Count("item013"), 1);
  for (const char* key : {"item011", "item012"}) EXPECT_TRUE(bag.Add(key));
  EXPECT_FALSE(bag.HasAllKeys());
  EXPECT_TRUE(bag.Add("item014"));
  EXPECT_TRUE(bag.HasAllKeys());
  EXPECT_TRUE(bag.IsFull(KKRItemType::Key));

  struct Case {
    KKRItemType type;
    std::size_t slots;
    const char* first;
  };
  // These two groups do not stack: the same id given again takes another slot, so ten of item001
  // fill all ten Mystic slots and Count adds up the slots that hold it.
  for (const Case c : {Case{KKRItemType::Mystic, 10, "item001"}, Case{KKRItemType::CipherDigit, 4, "item030"}}) {
    for (std::size_t i = 0; i < c.slots; ++i) EXPECT_TRUE(bag.Add(c.first)) << i;
    EXPECT_TRUE(bag.IsFull(c.type));
    EXPECT_FALSE(bag.Add(c.first)) << "no slot left";
    EXPECT_EQ(bag.Count(c.first), static_cast<std::int32_t>(c.slots));
    // A used one frees its slot, which the next takes.
    bag.Remove(c.first);
    // With every slot holding the same id, Remove empties the first of them, and the next Add must
    // fill that gap at index 0.
    EXPECT_TRUE(bag.Slots(c.type)[0].itemId.empty());
    EXPECT_TRUE(bag.Add(c.first));
    EXPECT_EQ(bag.Slots(c.type)[0].itemId, c.first);
  }
  // The potions stack on their own slots without a limit; an id of no type is not stored.
  for (int i = 0; i < 12; ++i) EXPECT_TRUE(bag.Add("item016"));
  // item015 to item017 own slots 0 to 2, so all twelve of item016 are counted in slot 1.
  EXPECT_EQ(bag.Slots(KKRItemType::Consumable)[1].count, 12);
  EXPECT_FALSE(bag.Add("item020"));
  bag.Clear();
  EXPECT_TRUE(bag.Items().empty());
  // Clear takes the items out but keeps the key each slot is bound to; without that binding the
  // next round's keys would have no slot of their own.
  EXPECT_EQ(bag.Slots(KKRItemType::Key)[3].fixedItemId, "item014");
}

TEST(KKRStateMachine, AStateTextThatIsNoNumberOrNamesNoStateChangesNothingAndIsLogged) {
  struct Case {
    const char* text;
    const char* logged;
  };
  // The first three texts fail as numbers, the last three are numbers without a usable state.
  // "3.5" must be refused whole: cut down to 3 it would name the playing state already set, and
  // only the log check would notice.
  const Case cases[] = {
      {"x", "OnReceiveGameState => Cant' cast <x> to int"},
      {"", "OnReceiveGameState => Cant' cast <> to int"},
      {"3.5", "OnReceiveGameState => Cant' cast <3.5> to int"},
      {"0", "The type None of not exit or set contein on state machine contein"},
      {"6", "The type GameError of not exit or set contein on state machine contein"},
      {"9", "The type 9 of not exit or set contein on state machine contein"},
  };
  for (const Case& c : cases) {
    // A new manager is first put into the playing state, so an unchanged state can be told from a
    // default one. The log capture starts after that push and sees only the refused text.
    KKRGameManager game;
    game.OnServerPush(671, "3");
    lv::test::LogCapture logs;
    game.OnServerPush(671, c.text);
    EXPECT_EQ(game.CurrentState(), KKRGameManager::kPlaying) << c.text;
    EXPECT_TRUE(logs.Contains(c.logged)) << c.text;
  }
}

TEST(KKRStateMachine, VictoryAndDefeatLockTheStatesAndTheClientReturnsToTheLobbyOnItsOwnTime) {
  lv::services::analytics::LocalAnalytics analytics;
  FirebaseAnalyticsManager::SetService(&analytics);
  // Flattens the string parameters of the ExternalGame events in the order they were sent.
  // std::get throws if a parameter ever holds another type, which fails the test.
  const auto values = [&analytics] {
    std::vector<std::string> out;
    for (const auto& event : analytics.EventsNamed("ExternalGame")) {
      for (const auto& parameter : event.Parameters) out.push_back(std::get<std::string>(parameter.Value));
    }
    return out;
  };
  // Defeat: locked for 2 s (the world's lobby push in between is ignored), then the lobby.
  KKRGameManager game;
  game.OnServerPush(671, "2");
  game.OnServerPush(671, "3");
  game.OnServerPush(671, "5");
  EXPECT_TRUE(game.StateLocked());
  // Both pushes are dropped, not kept for later. Were the 3 replayed at the unlock, the client
  // would end in the playing state and a second StartKKR would be counted below.
  game.OnServerPush(671, "2");
  game.OnServerPush(671, "3");
  // The lock's time adds up over calls: 1.9 s is short of the 2 s, and the further 0.2 s makes 2.1
  // and opens it.
  game.UpdateStates(1.9f);
  EXPECT_EQ(game.CurrentState(), KKRGameManager::kLose);
  game.UpdateStates(0.2f);
  EXPECT_EQ(game.CurrentState(), KKRGameManager::kLobby);
  EXPECT_FALSE(game.StateLocked());
  EXPECT_EQ(values(), (std::vector<std::string>{"StartKKR", "EndKKR"}));

  // Victory: no timer of its own; the reward screen's countdown ends it.
  game.OnServerPush(671, "3");
  game.OnServerPush(671, "4");
  // Thirty seconds is far past the two of a defeat, so this shows that victory has no timeout; the
  // lobby push after it is ignored as well.
  game.UpdateStates(30);
  game.OnServerPush(671, "2");
  EXPECT_EQ(game.CurrentState(), KKRGameManager::kVictory);
  // This call leaves the victory state and lifts the lock in one step, which is why the next push
  // of 3 is obeyed.
  game.ExecuteContiuseState(KKRGameManager::kVictory);
  EXPECT_EQ(game.CurrentState(), KKRGameManager::kLobby);
  game.OnServerPush(671, "3");
  EXPECT_EQ(game.CurrentState(), KKRGameManager::kPlaying) << "unlocked again";
  EXPECT_EQ(values(), (std::vector<std::string>{"StartKKR", "EndKKR", "StartKKR", "EndKKR", "StartKKR"}));
  // The service is held as a plain pointer to a local of this test, so it must be taken back
  // before that local dies.
  FirebaseAnalyticsManager::SetService(nullptr);
}

// A player's character as the round sees it: its room, down and escaped.
class FakeCharacter final : public IKKRCharacterController {
 public:
  explicit FakeCharacter(std::string room) : room_(std::move(room)) {}
  std::string UserName() const override { return {}; }
  const std::string& currentArriveRoomId() const override { return room_; }
  // There are no stats behind this fake, so a caller must cope with null here.
  StatsHandler* statsHandler() override { return nullptr; }
  void SetArriveRoomId(const std::string& roomId, bool) override { room_ = roomId; }
  void EnableSystem(bool) override {}
  void InitStats(const Stats&) override {}
  void SetStatsValue(const Stats&, bool) override {}
  void ExecuteResurection() override {}
  void ExecuteHide(bool) override {}
  void ExecuteStopCastMagicCircle() override {}
  bool isDead() const override { return dead; }
  // The manager calls this when the escape push names the player, so the flag shows that the push
  // reached the character.
  void Exited() override { exited = true; }
  bool isExited() const override { return exited; }
  void ResetAll() override {}
  bool dead = false;
  bool exited = false;

 private:
  std::string room_;
};

TEST_F(KKRGameManagerTest, SpectatingWatchesAPlayerStillInTheHouseAndTheLocalEscapeTurnsToOne) {
  FakeCharacter mine("1");
  FakeCharacter anna("2");
  FakeCharacter bruno("3");
  FakeCharacter carla("4");
  game.RegisterCharacter("me", &mine);
  game.RegisterCharacter("anna", &anna);
  game.RegisterCharacter("you", &bruno);
  game.RegisterCharacter("zed", &carla);
  std::vector<std::pair<std::string, std::string>> views;
  // Records each turn of the view. A refused switch must not call the hook, so an empty list means
  // the camera was left alone.
  game.SetViewHook([&views](const std::string& userId, const std::string& room) { views.emplace_back(userId, room); });

  // An escaped player is not watched; an unknown one neither.
  anna.exited = true;
  EXPECT_FALSE(game.SwitchToFocusOtherView("anna"));
  EXPECT_FALSE(game.SwitchToFocusOtherView("nobody"));
  EXPECT_TRUE(views.empty());
  EXPECT_TRUE(game.SwitchToFocusOtherView("zed"));
  EXPECT_EQ(game.FocusedUserId(), "zed");
  EXPECT_TRUE(game.SwitchToFocusLocalView());
  // Another player's view comes with that player's room, the local one with an empty room text.
  EXPECT_EQ(views, (std::vector<std::pair<std::string, std::string>>{{"zed", "4"}, {"me", ""}}));
  views.clear();

  // The first other player neither down nor escaped: anna escaped, Bruno down, so Carla.
  bruno.dead = true;
  game.SpectorOtherPlayerInRoom();
  EXPECT_EQ(views, (std::vector<std::pair<std::string, std::string>>{{"zed", "4"}}));
  carla.exited = true;
  views.clear();
  game.SpectorOtherPlayerInRoom();
  EXPECT_TRUE(views.empty()) << "nobody left to watch: nothing changes";

  // The local player's escape turns the view to one still playing; once escaped the local view
  // is not taken back.
  carla.exited = false;
  game.SwitchToFocusLocalView();
  views.clear();
  // The local character is marked as escaped before a player to watch is looked for. With anna
  // escaped and Bruno down, only zed is left.
  game.OnServerPush(639, R"("me")");
  EXPECT_TRUE(mine.exited);
  EXPECT_EQ(views, (std::vector<std::pair<std::string, std::string>>{{"zed", "4"}}));
  EXPECT_FALSE(game.SwitchToFocusLocalView());
  EXPECT_EQ(game.FocusedUserId(), "zed");
  // The characters are locals while the manager belongs to the fixture and outlives them, so their
  // pointers are taken out before the test body ends.
  for (const char* id : {"me", "anna", "you", "zed"}) game.UnregisterCharacter(id, game.CharacterOf(id));
}

TEST_F(KKRGameManagerTest, ACastAtTheCircleLeavesTheMysticItemInTheBagAndATorchSpendsIt) {
  game.OnServerPush(672, R"({"playerId":"me","itemId":"item003","decorateId":"r1_f1"})");
  // The cast is counted but the item stays, so Count remains 1 here; only the torch push further
  // down brings it to 0.
  game.OnServerPush(675, R"({"playerId":"me","itemId":"item003","decorateId":"CIRCLE"})");
  EXPECT_EQ(game.CircleCasts(), 1);
  EXPECT_EQ(game.Bag().Count("item003"), 1);
  const KKRFurniture* tower = nullptr;
  for (const KKRFurniture& furniture : game.House().Furniture()) {
    if (furniture.type == KKRFurnitureType::FlameTower) tower = &furniture;
  }
  ASSERT_NE(tower, nullptr);
  // The tower's id comes from the drawn house, so the payload is pieced together around it at run
  // time.
  game.OnServerPush(641, R"({"playerId":"me","decorateId":")" + tower->id + R"(","itemId":"item003","enable":true})");
  EXPECT_EQ(game.Bag().Count("item003"), 0);
}

TEST_F(KKRGameManagerTest, TheDrawPlacesTheRoomsInTheirZonesAndThePlayersAtTheSpawn) {
  ASSERT_EQ(game.House().Rooms().size(), 6u);
  const KKRRoom* second = game.House().FindRoom("2");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->at.x, 20);
  ASSERT_NE(game.LocalRoom(), nullptr);
  EXPECT_EQ(game.LocalRoom()->id, "1");
  EXPECT_TRUE(game.LightOn());
  const KKRFurniture* generator = game.House().FindFurniture("LIGHT");
  ASSERT_NE(generator, nullptr);
  EXPECT_EQ(generator->roomId, "2");
  // Furniture positions are those of the house, not of the room: room "2" stands at x = 20 and its
  // generator at 25, five units to the right.
  EXPECT_EQ(generator->at.x, 25);
}

TEST_F(KKRGameManagerTest, PushesThatNameNothingKnownOrDoNotParseChangeNothing) {
  // A push that works comes first, with the same opcode and a known furniture id. It proves that
  // the later ones fail by their content and not because the opcode does nothing.
  game.OnServerPush(672, R"({"playerId":"me","itemId":"item011","decorateId":"r1_f1"})");
  EXPECT_EQ(game.Bag().Count("item011"), 1);
  const std::size_t lines = game.Lines().size();
  game.OnServerPush(672, R"({"playerId":"ghost","itemId":"item012","decorateId":"r1_f2"})");
  game.OnServerPush(672, R"({"playerId":"me","itemId":"item012","decorateId":"nowhere"})");
  game.OnServerPush(672, "{not json");
  // The player and the furniture are both known here, but the bag holds no item001.
  game.OnServerPush(641, R"({"playerId":"me","decorateId":"r1_f1","itemId":"item001","enable":true})");
  game.OnServerPush(639, R"("ghost")");
  game.OnServerPush(678, R"({"playerId":"ghost","hp":0,"Attacker":-1})");
  EXPECT_EQ(game.Bag().Count("item012"), 0);
  // A refused push must not leave a line in the log either.
  EXPECT_EQ(game.Lines().size(), lines);
}

TEST_F(KKRGameManagerTest, TheGeneratorsLookFollowsTheWorldButStaysDarkThroughTheNightmare) {
  std::vector<bool> looks;
  game.SetGeneratorLookHook([&looks](bool working) { looks.push_back(working); });
  EXPECT_TRUE(game.GeneratorWorking()) << "it runs from the round's start";
  game.OnServerPush(673, R"({"isActive":false})");
  game.OnServerPush(673, R"({"isActive":true})");
  EXPECT_EQ(looks, (std::vector<bool>{false, true}));
  game.OnServerPush(651, R"({"typeId":"ghost_005","posX":20,"posY":0})");
  // The nightmare runs for 4 seconds from here and darkens the generator at once, which adds the
  // third entry to looks.
  game.OnServerPush(656, R"({"ghostId":0,"targetId":"","skillId":"skill_007","duration":4})");
  EXPECT_FALSE(game.GeneratorWorking());
  game.OnServerPush(673, R"({"isActive":false})");
  game.OnServerPush(673, R"({"isActive":true})");
  EXPECT_FALSE(game.GeneratorWorking()) << "the nightmare keeps it dark while the world repairs it";
  // 4.5 s is past the nightmare's 4. The world's last word was that the generator is active, so
  // the lamps come on again. The two pushes during the nightmare called no hook, hence four
  // entries and not six.
  game.UpdateGhosts(4.5f);
  EXPECT_TRUE(game.GeneratorWorking()) << "the nightmare over, it runs";
  EXPECT_EQ(looks, (std::vector<bool>{false, true, false, true}));
}

TEST_F(KKRGameManagerTest, TheDoorKnocksWhileTheBossIsInARoomJoinedToTheLocalPlayersByADoor) {
  std::vector<std::string> cues;
  // Keeps the door knocks out of all the sounds; a cue other than Loop is written down as "stop".
  game.SetSoundHook([&cues](KKRGameManager::SoundCue cue, SfxEnum sfx, const std::string&) {
    if (sfx == SfxEnum::doorKnock) cues.push_back(cue == KKRGameManager::SoundCue::Loop ? "loop" : "stop");
  });
  // The hall (zone 0) has doors to zones 1 and 3; zone 2 is two rooms away.
  EXPECT_TRUE(game.House().AreNeighbours("1", "2"));
  EXPECT_FALSE(game.House().AreNeighbours("1", "3"));
  EXPECT_FALSE(game.House().AreNeighbours("1", "1"));
  EXPECT_FALSE(game.House().AreNeighbours("1", "99"));
  game.OnServerPush(651, R"({"typeId":"ghost_030","posX":40,"posY":0})");
  game.UpdateGhosts(0.1f);
  EXPECT_TRUE(cues.empty());
  game.OnServerPush(653, R"({"targetingPlayerId":"","ghostId":0,"posX":20,"posY":0})");
  // An empty targetingPlayerId makes the move a roaming one, which settles the boss in the room it
  // reaches. Ten steps let it arrive, and the loop must be started once, not in every step.
  for (int i = 0; i < 10; ++i) game.UpdateGhosts(0.1f);
  EXPECT_EQ(cues, std::vector<std::string>{"loop"});
  game.OnServerPush(655, R"({"type":2,"playerId":"me"})");
  // back() on an empty vector is undefined, so the test stops here if no cue came.
  ASSERT_FALSE(cues.empty());
  EXPECT_EQ(cues.back(), "stop");
  EXPECT_FALSE(game.GhostManager().Knocking());
}

TEST_F(KKRGameManagerTest, AConsumableNeverCountsBelowZero) {
  // Bruno finds the potion, yet it shows in the bag the local client reads: the bag takes in what
  // other players find too.
  game.OnServerPush(672, R"({"playerId":"you","itemId":"item015","decorateId":"r1_f1"})");
  game.OnServerPush(634, R"({"playerId":"you","itemId":"item015","decorateId":""})");
  game.OnServerPush(634, R"({"playerId":"you","itemId":"item015","decorateId":""})");
  // One potion is used twice. The count stops at 0 instead of -1, and the item leaves the list
  // rather than staying with a count of 0.
  EXPECT_EQ(game.Bag().Count("item015"), 0);
  EXPECT_TRUE(game.Bag().Items().empty());
}

TEST_F(KKRGameManagerTest, TheEscapeTrimsItsIdStartsTheCountdownAndAGonePlayerStaysGone) {
  game.OnPlayerLeft("you");
  // The payload is a JSON string, quotes included, so the manager must strip them before the id
  // matches a player. The escape comes after the leave and must not overwrite Disconnected.
  game.OnServerPush(639, R"("you")");
  EXPECT_EQ(game.Players().at("you").state, KKRPlayerState::Disconnected);
  game.OnServerPush(639, R"("me")");
  EXPECT_EQ(game.Players().at("me").state, KKRPlayerState::Escape);
  EXPECT_EQ(game.Lines().back(), "Albina escaped");
  game.OnSecond();
  const std::string countdown = LocalizationSystem::GetKKRLocalized("GameCountdown");
  // The line is written before the count goes down, so the first second reads 60 and the next 59.
  EXPECT_EQ(game.Lines().back(), countdown + " : 60 s.");
  game.OnSecond();
  EXPECT_EQ(game.Lines().back(), countdown + " : 59 s.");
  // Pinned first, one second each.
  ASSERT_FALSE(game.Announcements().empty());
  EXPECT_TRUE(game.Announcements().back().first);
  EXPECT_EQ(game.Announcements().back().lifeTime, 1.0f);
  // This push ends the round with 58 seconds still to count; the next OnSecond must add nothing.
  game.OnServerPush(677, R"({"playLogs":{},"rank":"b","isThankyou":false,"isHoly":false})");
  const std::size_t lines = game.Lines().size();
  game.OnSecond();
  EXPECT_EQ(game.Lines().size(), lines) << "the countdown ends with the round";
}

TEST_F(KKRGameManagerTest, HealthReadsZeroWithoutDefaultHitPoints) {
  EXPECT_FLOAT_EQ(KKRGameManager::Health(50, 100), 0.5f);
  // Health is a share, 50 of 100 being 0.5. A default of zero or less gives 0 instead of a
  // division by zero or a negative share.
  EXPECT_FLOAT_EQ(KKRGameManager::Health(50, 0), 0);
  EXPECT_FLOAT_EQ(KKRGameManager::Health(50, -5), 0);
}

TEST_F(KKRGameManagerTest, TheRequestsCarryTheLocalPlayerAndARepeatedDigitSendsNothing) {
  EXPECT_TRUE(game.WalkToFurniture("r1_f2"));
  game.Search("r1_f2");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].first, 633);
  // The whole text is compared, so key order, the capital in PlayerId and the ".0" of a whole
  // number are all part of the format.
  EXPECT_EQ(sent[0].second, R"({"roomId":"","PlayerId":"me","PosX":4.5,"PosY":-4.0})");
  // The search and the repair leave the player to the sender: null on the wire.
  EXPECT_EQ(sent[1], (std::pair<std::int64_t, std::string>{635, R"({"playerId":null,"decorateId":"r1_f2"})"}));
  game.Repair();
  EXPECT_EQ(sent.back(), (std::pair<std::int64_t, std::string>{637, R"({"playerId":null,"decorateId":"LIGHT"})"}));
  // Drops the repair request so that a size of 2 again means that nothing further was sent.
  sent.pop_back();
  // The first code repeats the digit 1, the second holds 10, which is no single digit. Both are
  // refused before a request is made.
  EXPECT_FALSE(game.Decipher({1, 2, 1, 3}));
  EXPECT_FALSE(game.Decipher({1, 2, 10, 3}));
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_TRUE(game.Decipher({4, 0, 9, 2}));
  // Each digit becomes its item id in the order given: 4, 0, 9, 2 turn into item034, item030,
  // item039, item032.
  EXPECT_EQ(sent.back().second, R"({"userId":"me","itemIds":["item034","item030","item039","item032"]})");
  game.PickReward(1);
  // The request goes out without a payload, so the chosen 1 does not travel with it.
  EXPECT_EQ(sent.back(), (std::pair<std::int64_t, std::string>{618, "null"}));
}

TEST_F(KKRGameManagerTest, TheLocalRewardAndItsCurrencyAreTheLocalPlayersOnly) {
  EXPECT_EQ(game.LocalCurrency(), 0);
  game.OnServerPush(680, R"({"players":[{"userId":"me","item":{"itemId":"eis00001__","amount":1},"currency01":150},
                                        {"userId":"you","item":{"itemId":"eis00002__","amount":1},"currency01":900}]})");
  // The push lists every player's reward; the entry is picked by the local id, giving 150 and not
  // Bruno's 900. Before it arrives the currency reads 0.
  EXPECT_EQ(game.LocalCurrency(), 150);
  ASSERT_TRUE(game.LocalReward().has_value());
  EXPECT_EQ(game.LocalReward()->item.itemId, "eis00001__");
}

TEST_F(KKRGameManagerTest, AGhostUnderAHeldIndexIsRefusedAndNoBossIsSentAwayWithoutOne) {
  const KKRGhostManager& ghosts = game.GhostManager();
  EXPECT_FALSE(ghosts.HasBoss());
  EXPECT_FALSE(ghosts.IsOnNightmareMode());
  game.OnServerPush(655, R"({"type":1,"playerId":"me"})");
  EXPECT_EQ(ghosts.Count(), 0u);
  game.OnServerPush(652, R"({"typeId":"","ghostBabyId":3,"ghostId":"ghost_001","posX":0,"posY":0})");
  // Same index 3, other ghost: the first body keeps its place and the count stays at 1.
  game.OnServerPush(652, R"({"typeId":"","ghostBabyId":3,"ghostId":"ghost_021","posX":1,"posY":1})");
  EXPECT_EQ(ghosts.Count(), 1u);
  game.OnServerPush(651, R"({"typeId":"ghost_030","posX":0,"posY":0})");
  EXPECT_TRUE(ghosts.HasBoss());
  // The baby under index 3 goes at once, while the text that is no number removes nothing. That
  // leaves the boss as the one body counted below.
  game.OnServerPush(657, "3");
  game.OnServerPush(657, "x");
  game.OnServerPush(655, R"({"type":1,"playerId":"me"})");
  // The boss's body goes once its death has shown.
  EXPECT_EQ(ghosts.Count(), 1u);
  game.UpdateGhosts(3.0f);
  EXPECT_EQ(ghosts.Count(), 0u);
  KKRBuffController buffs;
  bool down = true;
  // The controller asks this callback whether its player is down, and a player who is down takes
  // no new buff.
  buffs.isDead = [&down] { return down; };
  EXPECT_FALSE(buffs.AddBuff("Freeze"));
}

TEST(KKRStartCountdown, TheHostAsksTheWorldAfterFiveSecondsTheOthersWaitTenAndAJoinCancels) {
  KKRGameManager game;
  std::vector<std::int64_t> requests;
  std::vector<std::int64_t> lobbyPeers;
  game.SetSender([&requests](std::int64_t code, std::optional<std::string>) { requests.push_back(code); });
  // There are two ways out: requests to the world and messages to the others in the lobby. The
  // host uses both, at the start and at the end of the countdown.
  game.SetLobbyPeerSender([&lobbyPeers](std::int64_t code) { lobbyPeers.push_back(code); });
  game.OnServerPush(671, "2");

  // The host: the others told at once, one line a second, the start asked at the end.
  game.SendClientStartingGameMessage();
  // A second call while the countdown runs must neither tell the others again nor start it over.
  game.SendClientStartingGameMessage();
  EXPECT_EQ(lobbyPeers, (std::vector<std::int64_t>{99}));
  EXPECT_TRUE(game.LoadingCover());
  // 294 frames of a sixtieth are 4.9 s, and the 12 after them make 5.1 s. The six frames on either
  // side keep float rounding from deciding the result.
  for (int frame = 0; frame < 60 * 5 - 6; ++frame) game.UpdateStartCountdown(1.0f / 60);
  EXPECT_TRUE(requests.empty());
  for (int frame = 0; frame < 12; ++frame) game.UpdateStartCountdown(1.0f / 60);
  EXPECT_EQ(requests, (std::vector<std::int64_t>{617}));
  std::vector<std::string> seconds;
  // The log may hold other lines, so they are picked by their prefix. The seconds run from 5 down
  // to 1 with no line for 0.
  for (const std::string& line : game.Lines()) {
    if (line.starts_with("GameStarting : ")) seconds.push_back(line);
  }
  EXPECT_EQ(seconds, (std::vector<std::string>{"GameStarting : 5 s.", "GameStarting : 4 s.", "GameStarting : 3 s.",
                                               "GameStarting : 2 s.", "GameStarting : 1 s."}));

  // Another player: ten seconds under the cover; in the lobby still, the cover goes.
  KKRGameManager other;
  other.OnServerPush(671, "2");
  other.OnReceiveGameStarting();
  EXPECT_TRUE(other.LoadingCover());
  // 540 frames are 9 s, still covered; 70 more make about 10.2 s, just past the ten.
  for (int frame = 0; frame < 60 * 9; ++frame) other.UpdateStartCountdown(1.0f / 60);
  EXPECT_TRUE(other.LoadingCover());
  for (int frame = 0; frame < 70; ++frame) other.UpdateStartCountdown(1.0f / 60);
  EXPECT_FALSE(other.LoadingCover());
  EXPECT_FALSE(other.StartingCountdown());

  // A join during the countdown cancels it once; the map hides the cover too.
  other.OnReceiveGameStarting();
  // Counted after the new countdown has begun, so that only what the joins add is measured.
  const std::size_t before = other.Lines().size();
  other.OnPlayerJoined();
  other.OnPlayerJoined();
  EXPECT_FALSE(other.StartingCountdown());
  EXPECT_FALSE(other.LoadingCover());
  EXPECT_EQ(other.Lines().size(), before + 1) << "one cancel, one alert";
  other.OnReceiveGameStarting();
  other.OnServerPush(671, "3");
  // No time passes here, so it is the arrival of the rooms that lifts the cover, not the ten
  // seconds.
  other.OnServerPush(631, R"({"randomZone":[1,2,3,4,5,6]})");
  EXPECT_FALSE(other.LoadingCover());
}

TEST(KKRItemDropTable, HoldsItsTwentyEightRowsHandsEachOutOnceAndIsFilledAgainByAClear) {
  KKRGameManager game;
  ItemDropDataMock& table = game.ItemDropManager.itemDropMock;
  EXPECT_TRUE(table.dropedItemUId_List.empty());
  game.ItemDropManager.Initialize();
  ASSERT_EQ(table.dropedItemUId_List.size(), 28u);
  // Row ids are texts counted from 0 while the master ids count from 1 within their kind, so row
  // "3" is Key_4 and row "13" is MT_Item0010.
  EXPECT_EQ(table.dropedItemUId_List.front(), "0");
  EXPECT_EQ(table.dropedItemUId_List.back(), "27");
  EXPECT_EQ(table.dropedItemData_Dict.at("3").masterId, "Key_4");
  EXPECT_EQ(table.dropedItemData_Dict.at("13").masterId, "MT_Item0010");
  EXPECT_EQ(table.dropedItemData_Dict.at("13").name, "Red braided rope");
  EXPECT_EQ(table.dropedItemData_Dict.at("14").count, 5);
  EXPECT_EQ(table.dropedItemData_Dict.at("15").name, "HP_Potion_1");
  EXPECT_EQ(table.dropedItemData_Dict.at("27").masterId, "CS_Item003");

  // The seed makes a failing run repeatable. The checks do not lean on the order drawn, only on 28
  // draws giving 28 different ids.
  std::mt19937 random(7);
  std::set<std::string> seen;
  for (int i = 0; i < 28; ++i) {
    const std::optional<ItemData> row = table.GetResearchAndGetOutItem(random);
    ASSERT_TRUE(row.has_value());
    EXPECT_TRUE(seen.insert(row->uniqueId).second) << row->uniqueId;
  }
  // An emptied table answers with no value, so a caller must test the result before using it.
  EXPECT_FALSE(table.GetResearchAndGetOutItem(random).has_value());
  EXPECT_TRUE(table.dropedItemData_Dict.empty());
  // A row no longer in the table changes nothing.
  table.RemoveItemFromDrop(*table.item_ref);
  game.ClearGameInfo();
  // Clearing the game's data fills the table again, so each round starts with all 28 rows.
  EXPECT_EQ(table.dropedItemUId_List.size(), 28u);
  table.RemoveItemFromDrop(table.dropedItemData_Dict.at("5"));
  // A removal must take the id out of both the list and the dictionary, as a draw picks from what
  // is left; here 28 becomes 27 and "5" is gone.
  EXPECT_EQ(table.dropedItemUId_List.size(), 27u);
  EXPECT_FALSE(table.dropedItemData_Dict.contains("5"));
}

}  // namespace
}  // namespace Lumaville
