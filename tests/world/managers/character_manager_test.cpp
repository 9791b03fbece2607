// The character managers against the in-process server: templates and their pools, characters by
// user id, the look handed over before a character exists, the three despawn forms, the clears,
// the main character kept across matches, and the external games' manager.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/main_game_message.hpp"
#include "engine/tasks.hpp"
#include "net/request_road_fixture.hpp"
#include "player/player_data.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/managers/character_pool.hpp"
#include "world/managers/external_game_character_manager.hpp"
#include "world/managers/test_player_templates.hpp"
#include "world/player_character.hpp"
#include "engine/scene_manager.hpp"
#include "engine/transform.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_control.hpp"
#include "world/characters/unit_move_component.hpp"
#include "net/realtime/match_message.hpp"

namespace Lumaville {
namespace {

using lv::engine::Task;

// The two template names double as the keys of the pools, which is why the tests can ask
// CharacterPools for its counts without going through a manager.
constexpr const char* kOnline = "OnlinePlayerV2";
constexpr const char* kLocal = "PlayerV2";

std::shared_ptr<AvatarData> Look(const std::string& skin) {
  auto look = std::make_shared<AvatarData>();
  look->skin = skin;
  return look;
}

// The characters here read their players' records from the in-process server of the base fixture,
// so making one takes several frames, and the tests drive the loop through Run instead of reading
// a result straight away.
class CharacterManagerFixture : public lv::test::RequestRoadFixture {
 protected:
  CharacterManagerFixture() {
    scenes.emplace(loop_);
    templates.emplace();
    // A static flag that outlives each manager. It is set here so that a test which cleared it
    // cannot change where the next test's main character appears.
    MainGameCharacterManager::IsResetPosition = true;
    // The local player is the account of the session that the base fixture signed in, so the id
    // used by the characters is one the server knows.
    PlayerData::UserId = session.UserId;
    PlayerData::Name = "road";
    PlayerData::AvatarData = Look("skin_me");
  }
  // Undoes the constructor in reverse and leaves the base's TearDown to the end, because the
  // characters still need the task side while they are destroyed.
  void TearDown() override {
    templates.reset();
    scenes.reset();
    PlayerData::ResetForTests();
    RequestRoadFixture::TearDown();
  }

  // The characters are scene objects: the scene manager goes before the task scheduler.
  std::optional<lv::engine::SceneManager> scenes;
  std::optional<test::TestPlayerTemplates> templates;

  // Another account of the world, with a display name and a record holding its look.
  std::string AddPlayer(const std::string& name, const std::string& recordJson) {
    // The custom id is derived from the name, so each player of a test is given a name of its own.
    // The returned id is the server's, and tests must use it instead of the name.
    const lv::services::gameserver::Session other = server.AuthenticateCustom("custom-" + name, name, true, {});
    lv::services::gameserver::AccountUpdate update;
    update.DisplayName = name;
    server.AdminUpdateAccount(other.UserId, update);
    server.AdminSetMetadata(other.UserId, recordJson);
    return other.UserId;
  }

  // Takes the task by value, so a task held in a variable has to be moved in. GetResult throws
  // what the task threw, which makes Run unfit for a test that expects a failure; such a test
  // drives the loop itself.
  template <class T>
  T Run(Task<T> task) {
    EXPECT_TRUE(RunUntilCompleted(task));
    return task.GetResult();
  }
  // Chosen over the template for Task<void>. GetResult is called although it gives nothing back,
  // so that an exception inside the task fails the test and is not lost.
  void Run(Task<void> task) {
    EXPECT_TRUE(RunUntilCompleted(task));
    task.GetResult();
  }
  // Takes the base class of the managers, so the main game's manager and the party game's go
  // through the same creation path.
  PlayerCharacter* Online(CharacterManager& manager, const std::string& userId, const std::string& name) {
    return Run(manager.CreateOnlineCharacter(userId, name));
  }
};

class CharacterManagerTest : public CharacterManagerFixture {
 protected:
  // The base constructor has registered the templates by now, and characters is initialised before
  // this body runs, so loading the module here finds both. TearDown runs before any destructor, so
  // the manager outlives the scenes.
  CharacterManagerTest() { Run(characters.InitializeModule()); }
  MainGameCharacterManager characters;
};

TEST_F(CharacterManagerTest, TheModuleLoadsBothTemplatesAndPreloadsTheirPoolsOnceAcrossManagers) {
  EXPECT_EQ(CharacterPools::IdleCount(kOnline), 19);
  EXPECT_EQ(CharacterPools::IdleCount(kLocal), 1);

  // A second manager of the same names finds the pools made and preloads nothing.
  MainGameCharacterManager second;
  // The pools are keyed by template name and shared by all managers. The counts below therefore
  // stay at 19 and 1; a pool for each manager would show 38 and 2.
  Run(second.InitializeModule());
  EXPECT_EQ(CharacterPools::MadeCount(kOnline), 19);
  EXPECT_EQ(CharacterPools::MadeCount(kLocal), 1);

  // Twenty players take the nineteen idle copies and one new one: the pool never refuses.
  std::set<PlayerCharacter*> distinct;
  // The first nineteen requests bring the idle count from 19 to 0, and the twentieth makes one
  // more copy, so the made count ends at 20. The set proves that no copy was handed out twice.
  for (int i = 0; i < 20; ++i) {
    distinct.insert(Online(characters, "user-" + std::to_string(i), "P" + std::to_string(i)));
  }
  EXPECT_EQ(distinct.size(), 20u);
  EXPECT_EQ(CharacterPools::IdleCount(kOnline), 0);
  EXPECT_EQ(CharacterPools::MadeCount(kOnline), 20);
  for (PlayerCharacter* character : distinct) {
    EXPECT_TRUE(character->IsOnlinePlayer());
    EXPECT_TRUE(character->IsActive());
  }
}

TEST_F(CharacterManagerTest, AMissingTemplateLeavesTheManagerUnableToMakeCharacters) {
  // Names templates that nobody registered. Loading the module still completes; the failure shows
  // only when a character is asked for.
  class Unknown final : public CharacterManager {
   public:
    std::string onlineCharacterPrefabName() const override { return "NoSuchOnline"; }
    std::string localCharacterPrefabName() const override { return "NoSuchLocal"; }
    std::string prefabPath() const override { return "Prefabs/Nowhere/"; }
    Task<void> OnCreateAndInitlocalCharater() override { co_return; }
  } unknown;
  Run(unknown.InitializeModule());
  Task<PlayerCharacter*> made = unknown.CreateOnlineCharacter("anna", "Anna");
  // A task that ends with an exception counts as completed, so this passes and the exception comes
  // out of GetResult in the next line.
  ASSERT_TRUE(RunUntilCompleted(made));
  EXPECT_THROW(made.GetResult(), std::runtime_error);
  // The failed creation must not leave an entry behind, or lookups would find a user without a
  // character.
  EXPECT_TRUE(unknown.ActiveCharacters().empty());
}

TEST_F(CharacterManagerTest, AnOnlineCharacterReadsItsPlayersRecordNameAndLook) {
  const std::string anna = AddPlayer("Anna", R"({"avatar":{"skin":"skin_anna"},"profile":{"pop":"icon_pop_star"}})");
  // The name passed in differs from the account's display name, so the checks below can tell which
  // of the two the character ended up with.
  PlayerCharacter* character = Online(characters, anna, "old name");
  EXPECT_EQ(character->UserId, anna);
  EXPECT_EQ(character->CharacterName, "Anna") << "the server's display name replaces the announced one";
  EXPECT_EQ(character->NameText(), "Anna");
  EXPECT_EQ(character->PopImage(), "icon_pop_star");
  ASSERT_NE(character->AvatarData(), nullptr);
  EXPECT_EQ(character->AvatarData()->skin, "skin_anna");
  ASSERT_TRUE(character->Animator()->CurrentAvatarData().has_value());
  EXPECT_EQ(character->Animator()->CurrentAvatarData()->skin, "skin_anna");
  EXPECT_EQ(character->HookedMoveEvents(), PlayerCharacter::MoveEvents::Online);
  EXPECT_EQ(character->Control()->UserId(), anna);
}

TEST_F(CharacterManagerTest, ALookThatCameEarlyWaitsForTheCharacterAndTheRecordTakesOver) {
  const std::string anna = AddPlayer("Anna", R"({"avatar":{"skin":"skin_from_record"}})");
  // The account has a record with a third skin, so each stage can be told apart: skin_early is
  // replaced in the queue, skin_newer waits, and skin_from_record is worn at the end.
  characters.AddAvatarDataToExecute(anna, Look("skin_early"));
  characters.AddAvatarDataToExecute(anna, Look("skin_newer"));
  EXPECT_TRUE(characters.IsPlayerActiveOrInQueue(anna)) << "waiting in the queue";
  EXPECT_EQ(characters.PendingAvatarData(anna)->skin, "skin_newer") << "a later look replaces the waiting one";

  PlayerCharacter* character = Online(characters, anna, "Anna");
  EXPECT_EQ(characters.PendingAvatarData(anna), nullptr) << "consumed at creation";
  EXPECT_TRUE(characters.IsPlayerActiveOrInQueue(anna)) << "now active";
  EXPECT_EQ(character->AvatarData()->skin, "skin_from_record") << "the server record's look replaces it";
}

TEST_F(CharacterManagerTest, AnOnlineCharacterWithoutAServerRecordKeepsItsNameAndTheLookHandedOver) {
  // The server has no account with this id, so the record step brings nothing and the look from
  // the queue is the only source left. Compare the test above, where the record wins.
  characters.AddAvatarDataToExecute("ghost", Look("skin_early"));
  PlayerCharacter* character = Online(characters, "ghost", "Ghost");
  EXPECT_EQ(character->CharacterName, "Ghost");
  EXPECT_TRUE(character->Metadata().Profile.Pop.empty());
  EXPECT_FALSE(character->Metadata().IsGameMaster);
  ASSERT_NE(character->AvatarData(), nullptr);
  EXPECT_EQ(character->AvatarData()->skin, "skin_early");
  EXPECT_EQ(characters.GetPlayerCharacter("ghost"), character);
}

// A character destroyed while its player's record is on its way (its scene unloaded when the
// connection went) is not touched again when the record comes: its making ends with nothing.
TEST_F(CharacterManagerTest, ACharacterDestroyedWhileItsRecordIsOnItsWayIsNotTouchedWhenItComes) {
  const std::string anna = AddPlayer("Anna", R"({"avatar":{"skin":"skin_anna"}})");
  Task<PlayerCharacter*> making = characters.CreateOnlineCharacter(anna, "Anna");
  // The character is listed before its record has arrived. This stops at the first frame in which
  // the table has it, which is the gap the test needs: the object exists and its making is still
  // suspended.
  ASSERT_TRUE(lv::test::TickUntil(loop_, [&] { return characters.GetPlayerCharacter(anna) != nullptr; }));
  ASSERT_FALSE(making.IsCompleted()) << "the record is read over the network, a frame or more later";
  lv::engine::Object::DestroyImmediate(characters.GetPlayerCharacter(anna)->gameObject());
  // The making has to notice that its character is gone and end with null. An exception would come
  // out of Run here and fail the test.
  EXPECT_EQ(Run(std::move(making)), nullptr);
}

TEST_F(CharacterManagerTest, ASecondCharacterOfAUserReplacesTheFirstWhichIsPooledInALaterFrame) {
  PlayerCharacter* first = Online(characters, "anna", "Anna");
  // The user id is the key of the table, so the second creation takes over the entry of the first.
  // The first copy is still waiting for its reset, which is why the pool gives out another one.
  PlayerCharacter* second = Online(characters, "anna", "Anna");
  ASSERT_NE(first, second);
  EXPECT_EQ(characters.ActiveCharacters().size(), 1u);
  EXPECT_EQ(characters.GetPlayerCharacter("anna"), second);
  Tick();
  EXPECT_FALSE(first->IsActive());
  EXPECT_FALSE(first->IsVisible);
  EXPECT_EQ(first->AvatarData(), nullptr);
  EXPECT_TRUE(second->IsActive()) << "the new character of the same user is untouched";
  // The pooled copy has also left the parent object; if it stayed there, the sweep that goes by
  // the parent's children would meet it again.
  EXPECT_EQ(characters.ParentChildren().size(), 1u);
}

TEST_F(CharacterManagerTest, AnOnlineCharacterWaitsAtTheParkingPlaceUntilItsPlayersFirstPositionPutsItThere) {
  // A copy made anew, then one taken back from the pool for another player.
  for (const char* id : {"anna", "bert"}) {
    SCOPED_TRACE(id);
    // Neither id is an account of the server, so the character gets no record and nothing but its
    // player's message can move it.
    PlayerCharacter* character = Online(characters, id, id);
    EXPECT_EQ(character->Position(), CharacterManager::tmpPosition) << "nowhere in the area before its player says where";

    UnitMoveComponent stop;
    stop.PosX = -6;
    stop.PosY = 0;
    stop.PosZ = 2;
    stop.MoveType = UnitMoveType::MovePosition;
    stop.FacingDirection = FacingDirection::ForwardRight;
    stop.IsVisible = true;
    MessageStateData message;
    message.SenderUserId = id;
    message.TargetToExecuteUserId = id;
    // The move travels as JSON under Value1, so the test goes through the same reading as a
    // message from the match instead of setting the position directly.
    message.data[OperationHashKey::Value1] = MatchValue::FromJson(stop.ToJson());
    character->Control()->ReceiveMatchStateMessage(MatchOperationCode::UnitMove, message);
    Tick();
    Tick();
    EXPECT_EQ(character->Position(), (lv::engine::Vector3{-6, 0, 2})) << "put there in one go, not walked to";
    // Run to its end, so the copy is idle again before the next id asks for one, and the second
    // round covers a reused character as well as a new one.
    Run(characters.DespawnCharacterAsync(id));
  }
}

TEST_F(CharacterManagerTest, ADespawnedCharacterGoesBackToThePoolOfItsOwnTemplate) {
  // A local-template character left listed under the local user id is replaced by an online one.
  PlayerCharacter* local = Run(characters.CreateLocalCharacter(PlayerData::UserId, "road"));
  ASSERT_EQ(local->TemplateName(), kLocal);
  // Same user id, other template: the local character loses its entry and must go back by its own
  // template name, not by the kind of character that replaced it.
  Online(characters, PlayerData::UserId, "road");
  Tick();
  EXPECT_EQ(CharacterPools::IdleCount(kLocal), 1) << "back in the local pool";
  // Every character the online pool gives out afterwards is another player's kind.
  for (int i = 0; i < 20; ++i) {
    EXPECT_TRUE(Online(characters, "user-" + std::to_string(i), "P")->IsOnlinePlayer());
  }
}

// The three despawn forms: when the entry goes, when the character is reset, and how much of its
// avatar it keeps.
TEST_F(CharacterManagerTest, TheThreeDespawnFormsDifferInTimingAndInWhatTheyRelease) {
  struct Case {
    const char* name;
    bool queued;          // the reset runs in a later frame
    bool entryRemoved;    // the user leaves the table
    bool parked;          // moved to the parking position
    bool lookForgotten;   // the applied look is cleared (not only the skin)
  };
  const Case cases[] = {
      {"DespawnCharacter(userId)", true, true, false, true},
      {"DespawnCharacterAsync(userId)", false, true, true, false},
      {"DespawnCharacterAsync(character)", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case name is part of the id, so each case works on a user of its own and the entry of
    // one case cannot hide that of another.
    const std::string id = std::string("user-") + c.name;
    // These users have no server record, so the look has to be handed over first; without it there
    // would be nothing to tell a kept look from a forgotten one.
    characters.AddAvatarDataToExecute(id, Look("skin_x"));
    PlayerCharacter* character = Online(characters, id, "P");
    // Moved away from the parking place where a new online character waits, or the parked check
    // would hold for each form without anything being moved.
    character->transform()->SetPosition({5, 0, 5});
    // Counted after the character was taken, so one correct return gives exactly one more. A copy
    // returned twice would show as two.
    const int idleBefore = CharacterPools::IdleCount(kOnline);
    if (std::string(c.name) == "DespawnCharacter(userId)") {
      characters.DespawnCharacter(id);
      EXPECT_EQ(characters.GetPlayerCharacter(id), nullptr) << "the entry goes at once";
      // Between the call and the next frame the character is in no table and yet still active, so
      // code that despawns by id must not expect the object to be reset on return.
      EXPECT_TRUE(character->IsActive());
      Tick();
    } else if (std::string(c.name) == "DespawnCharacterAsync(userId)") {
      Run(characters.DespawnCharacterAsync(id));
    } else {
      Run(characters.DespawnCharacterAsync(character));
    }
    EXPECT_FALSE(character->IsActive());
    EXPECT_FALSE(character->IsVisible);
    EXPECT_FALSE(character->Animator()->IsAvatarShown());
    EXPECT_EQ(character->AvatarData(), nullptr);
    EXPECT_EQ(CharacterPools::IdleCount(kOnline), idleBefore + 1);
    EXPECT_EQ(characters.GetPlayerCharacter(id) == nullptr, c.entryRemoved);
    EXPECT_EQ(character->Position() == CharacterManager::tmpPosition, c.parked);
    // The character's own record is null after all three forms, while the animator keeps its
    // applied look after the two awaited ones. The two records are separate and must not be taken
    // for each other.
    EXPECT_EQ(!character->Animator()->CurrentAvatarData().has_value(), c.lookForgotten);
    if (!c.entryRemoved) characters.DespawnCharacter(id);
    Tick();
  }
}

TEST_F(CharacterManagerTest, DespawnsOfUnknownOrEmptyIdsDoNothingAndLookupsFindNothing) {
  Online(characters, "anna", "Anna");
  for (const std::string id : {"", "nobody"}) {
    SCOPED_TRACE(id);
    // Starts as null and must still be null after the failed lookup, so callers may rely on the
    // pointer as well as on the returned bool.
    PlayerCharacter* found = nullptr;
    EXPECT_FALSE(characters.TryGetPlayerCharacter(id, found));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(characters.GetPlayerCharacter(id), nullptr);
    EXPECT_FALSE(characters.IsPlayerActiveOrInQueue(id));
    characters.DespawnCharacter(id);
    Run(characters.DespawnCharacterAsync(id));
  }
  Tick();
  EXPECT_EQ(characters.ActiveCharacters().size(), 1u);
  EXPECT_TRUE(characters.GetPlayerCharacter("anna")->IsActive());
}

TEST_F(CharacterManagerTest, ActiveUsersKeepEveryUserIdAlsoWhenTwoPlayersShareAName) {
  Run(characters.OnCreateAndInitlocalCharater());
  const std::string one = AddPlayer("Twin", "{}");
  const std::string two = AddPlayer("Twin2", "{}");
  Online(characters, one, "Twin");
  PlayerCharacter* second = Online(characters, two, "Twin2");
  // Set by hand after the creation, because the creation would replace the name with the display
  // name from the server.
  second->CharacterName = "Twin";  // both show the same display name

  // The users come back as display name to user id. Comparing only the ids keeps the test free of
  // the key that the second player of a shared name is listed under.
  auto values = [](const std::map<std::string, std::string>& users) {
    std::set<std::string> ids;
    for (const auto& [name, id] : users) ids.insert(id);
    return ids;
  };
  const std::map<std::string, std::string> others = characters.GetActiveUser(false);
  // Two entries although both characters are called Twin: a map filled by name alone would keep
  // one of them and lose the other player's id.
  EXPECT_EQ(others.size(), 2u);
  EXPECT_EQ(values(others), (std::set<std::string>{one, two}));
  EXPECT_EQ(others.count("Twin"), 1u);
  const std::map<std::string, std::string> everyone = characters.GetActiveUser(true);
  EXPECT_EQ(values(everyone), (std::set<std::string>{one, two, PlayerData::UserId}));
}

TEST_F(CharacterManagerTest, TheClearKeepsTheMainCharacterAndCatchesPlacedCharactersNoTableLists) {
  Run(characters.OnCreateAndInitlocalCharater());
  PlayerCharacter* me = characters.GetMainCharacter();
  // With only the main character under the parent the object sweep does nothing.
  Run(characters.ClearCharacterObjectRemainAsync());
  EXPECT_TRUE(me->IsActive());

  PlayerCharacter* anna = Online(characters, "anna", "Anna");
  PlayerCharacter* bo = Online(characters, "bo", "Bo");
  // Placed under the parent but in no table (its entry was dropped by hand).
  PlayerCharacter* stray = Online(characters, "stray", "Stray");
  // Drops the entry at once and queues the reset for a later frame. No tick follows before the
  // clear, so the character is still active and under the parent, which only the sweep of the
  // parent's children can find.
  characters.DespawnCharacter("stray");
  ASSERT_TRUE(stray->IsActive());
  Run(characters.ClearAllRemainCharacterAsync());
  EXPECT_EQ(characters.ActiveCharacters().size(), 1u);
  EXPECT_EQ(characters.GetPlayerCharacter(PlayerData::UserId), me);
  EXPECT_TRUE(me->IsActive());
  for (PlayerCharacter* gone : {anna, bo, stray}) EXPECT_FALSE(gone->IsActive()) << gone->UserId;
  // Only the main character is left under the parent.
  EXPECT_EQ(characters.ParentChildren().size(), 1u);
  Tick();
  // Three copies were taken, leaving 16, and three came back. The reset queued for the stray one
  // also runs in this tick, after the sweep has already returned it; if it were pooled again the
  // count would be 20.
  EXPECT_EQ(CharacterPools::IdleCount(kOnline), 19) << "every copy is back, none twice";
}

TEST_F(CharacterManagerTest, TheMainCharacterIsKeptAcrossMatchesAndARejoinKeepsItWhereItStood) {
  std::vector<MainGameMessage> sent;
  Run(characters.OnCreateAndInitlocalCharater());
  PlayerCharacter* me = characters.GetMainCharacter();
  ASSERT_NE(me, nullptr);
  EXPECT_FALSE(me->IsOnlinePlayer());
  EXPECT_EQ(me->TemplateName(), kLocal);
  EXPECT_EQ(me->Animator()->CurrentAvatarData()->skin, "skin_me");
  EXPECT_EQ(me->HookedMoveEvents(), PlayerCharacter::MoveEvents::Local);
  EXPECT_EQ(me->Position(), MainGameCharacterManager::CurrentSpawnPointPosition());
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Playing);

  // A rejoin clears the reset for one initialisation: the character stays where it stood.
  me->transform()->SetPosition({3, 0, 4});
  PlayerData::AvatarData = Look("skin_changed");
  // The flag works for a single initialisation: the call below reads it and sets it back to true,
  // so a rejoin has to clear it each time just before it initialises.
  MainGameCharacterManager::IsResetPosition = false;
  Run(characters.OnCreateAndInitlocalCharater());
  EXPECT_EQ(characters.GetMainCharacter(), me) << "the same object";
  EXPECT_EQ(me->Position(), (lv::engine::Vector3{3, 0, 4}));
  EXPECT_EQ(me->Animator()->CurrentAvatarData()->skin, "skin_changed") << "its look is read again";
  EXPECT_TRUE(MainGameCharacterManager::IsResetPosition);
  // The next travel puts it at the spawn point again.
  Run(characters.OnCreateAndInitlocalCharater());
  EXPECT_EQ(me->Position(), MainGameCharacterManager::CurrentSpawnPointPosition());
  // Three initialisations and still one local copy made: the main character is reused, so pointers
  // to it stay valid from one match to the next.
  EXPECT_EQ(CharacterPools::MadeCount(kLocal), 1);
}

// A party game's manager: its own templates, 3 preloaded, its own table of online characters.
class PartyGameManager final : public ExternalGameCharacterManager {
 public:
  std::string onlineCharacterPrefabName() const override { return "Party_OnlinePlayer"; }
  std::string localCharacterPrefabName() const override { return "Party_LocalPlayer"; }
  std::string prefabPath() const override { return "Partygames/Test/Prefabs/Characters/"; }
};

class ExternalGameCharacterManagerTest : public CharacterManagerFixture {
 protected:
  ExternalGameCharacterManagerTest() {
    // The key is prefabPath() followed by the prefab name, and both templates must be registered
    // before Initialize, which looks them up to fill the pools.
    PlayerCharacterBuilder::Register("Partygames/Test/Prefabs/Characters/Party_OnlinePlayer", true, nullptr, nullptr, false);
    PlayerCharacterBuilder::Register("Partygames/Test/Prefabs/Characters/Party_LocalPlayer", false, nullptr, nullptr, false);
    // Set before any character is made, since this manager puts both the main character and the
    // online ones there instead of at the parking place.
    game.spawnPoint = {7, 0, 7};
    Run(game.Initialize());
  }
  PartyGameManager game;
};

TEST_F(ExternalGameCharacterManagerTest, ItsCharactersAppearAtTheSpawnPointAndItsTableFollowsTheDespawns) {
  EXPECT_EQ(CharacterPools::IdleCount("Party_OnlinePlayer"), 3);
  EXPECT_EQ(CharacterPools::IdleCount("Party_LocalPlayer"), 1);
  Run(game.OnCreateAndInitlocalCharater());
  ASSERT_NE(game.GetMainCharacter(), nullptr);
  EXPECT_EQ(game.GetMainCharacter()->Position(), game.spawnPoint);

  PlayerCharacter* anna = Online(game, "anna", "Anna");
  Online(game, "bo", "Bo");
  EXPECT_EQ(anna->Position(), game.spawnPoint);
  EXPECT_EQ(game.GetOnlineCharacter("anna"), anna);
  EXPECT_EQ(game.GetOnlineCharacter(""), nullptr);

  // The user leaves the table of active characters but stays in the game's own one, so the two
  // lookups disagree from here on. A plain DespawnCharacter, as for bo below, clears both.
  game.DespawnWithoutRemoveDict("anna");
  EXPECT_EQ(game.GetPlayerCharacter("anna"), nullptr);
  EXPECT_EQ(game.GetOnlineCharacter("anna"), anna) << "the game's own table keeps the user";
  game.DespawnCharacter("bo");
  EXPECT_EQ(game.GetOnlineCharacter("bo"), nullptr);

  Online(game, "cy", "Cy");
  game.DespawnAllOnlineCharacter();
  EXPECT_TRUE(game.GameOnlineCharacters().empty());
  Tick();
  // Anna, bo and cy each gave their copy back once. Anna went through the form that keeps her
  // listed and is then met again by the despawn of all, which must not pool her a second time.
  EXPECT_EQ(CharacterPools::IdleCount("Party_OnlinePlayer"), 3);
}

TEST_F(ExternalGameCharacterManagerTest, TheClearAlsoReturnsTheMainCharacterToTheLocalPoolKeepingItsReference) {
  Run(game.OnCreateAndInitlocalCharater());
  PlayerCharacter* me = game.GetMainCharacter();
  Online(game, "anna", "Anna");
  // Unlike the main game's clear, this one does not spare the main character. The pointer from
  // GetMainCharacter stays non-null afterwards while the object is inactive, so a null check alone
  // does not tell whether it is in play.
  Run(game.ClearAllRemainCharacterAsync());
  Tick();
  EXPECT_EQ(game.GetMainCharacter(), me);
  EXPECT_FALSE(me->IsActive());
  EXPECT_EQ(CharacterPools::IdleCount("Party_LocalPlayer"), 1);
  EXPECT_EQ(CharacterPools::IdleCount("Party_OnlinePlayer"), 3);
  EXPECT_TRUE(game.GameOnlineCharacters().empty());
}

}  // namespace
}  // namespace Lumaville
