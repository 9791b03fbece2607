// The looks of the match: the local player's saved equipment (response 2) and another player's new
// look (push 2), through the steps the composition root puts in the dispatch table.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/client_world_doors.hpp"
#include "app/hud/hud_doors.hpp"
#include "app/main_scene/main_scene_chat.hpp"
#include "net/realtime/match_dispatch_tables.hpp"
#include "player/player_data.hpp"
#include "social/community/psn_matching_manager.hpp"
#include "support/log_capture.hpp"
#include "support/task_fixture.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/managers/avatar_op_code_execute.hpp"
#include "world/managers/character_pool.hpp"
#include "town/town.hpp"
#include "world/player_character.hpp"
#include "world/world_town.hpp"
#include "engine/scene_manager.hpp"
#include "world/characters/character_animator.hpp"
#include "world/managers/test_player_templates.hpp"

namespace Lumaville {
namespace {

// The constructor builds the world around loop_ of the base and TearDown takes it down in reverse:
// first the door to the town, then templates, then scenes, and the base's TearDown last, so no
// scene object is left when the task side goes.
class AvatarOpCodeExecuteTest : public lv::test::TaskFixture {
 protected:
  AvatarOpCodeExecuteTest() {
    scenes.emplace(loop_);
    templates.emplace();
    PlayerData::UserId = "me";
    PlayerData::Name = "Me";
    auto look = std::make_shared<AvatarData>();
    look->skin = "skin_old";
    PlayerData::AvatarData = look;
    Psn::PSNMatchingManager::ResetForTests();
    town.SetDoor<WorldDoors>(&worldDoors);  // the matching of the looks, as the composition root hands it
    WorldTown::Hand(&town);
  }
  void TearDown() override {
    // WorldTown was handed the address of the member town, so it has to let go of it before the
    // fixture is destroyed; otherwise the next test would start with a dangling pointer.
    WorldTown::Hand(nullptr);
    templates.reset();
    scenes.reset();
    Psn::PSNMatchingManager::ResetForTests();
    PlayerData::ResetForTests();
    TaskFixture::TearDown();
  }
  // The user id serves as the name too. The check is an EXPECT because the fatal ASSERT form
  // cannot be used in a function that returns a value.
  PlayerCharacter* Online(const std::string& userId) {
    auto made = characters.CreateOnlineCharacter(userId, userId);
    EXPECT_TRUE(RunUntilCompleted(made));
    return made.GetResult();
  }
  // Builds the push as the dispatch step receives it: senderUserId alone says whose look it is,
  // and data is the raw JSON text, so a test can also pass text that does not parse.
  static ServerMessage Push(const std::string& sender, const std::string& data) {
    ServerMessage push;
    push.type = OpCodeType::ServerPush;
    push.code = 2;
    push.data = data;
    push.senderUserId = sender;
    return push;
  }

  std::optional<lv::engine::SceneManager> scenes;
  std::optional<test::TestPlayerTemplates> templates;
  MainGameCharacterManager characters;
  ClientWorldDoors worldDoors;
  HudDoors hud;
  MainSceneChat chat;
  // Built from hud and chat, which must stay declared above it: members are initialised in the
  // order of their declaration.
  Town town{hud, chat};
};

TEST_F(AvatarOpCodeExecuteTest, AnotherPlayersNewLookGoesOnItsCharacterOrWaitsForIt) {
  auto made = characters.OnCreateAndInitlocalCharater();
  ASSERT_TRUE(RunUntilCompleted(made));
  PlayerCharacter* anna = Online("anna");
  lv::test::LogCapture logs;

  // One push has to reach two places, the look the animator wears and the record the character
  // keeps, and both are checked below.
  AvatarOpCodeExecute::ExcuteApplyAvatarDataToOtherPlayer(Push("anna", R"({"avatar":{"skin":"skin_new"}})"));
  ASSERT_TRUE(anna->Animator()->CurrentAvatarData().has_value());
  EXPECT_EQ(anna->Animator()->CurrentAvatarData()->skin, "skin_new");
  EXPECT_EQ(anna->AvatarData()->skin, "skin_new");

  // Not there yet: the look waits in the manager and is given to the character when it comes.
  AvatarOpCodeExecute::ExcuteApplyAvatarDataToOtherPlayer(Push("bo", R"({"avatar":{"skin":"skin_bo"}})"));
  EXPECT_TRUE(logs.Contains("Cant Find User bo"));
  ASSERT_NE(characters.PendingAvatarData("bo"), nullptr);
  EXPECT_TRUE(characters.IsPlayerActiveOrInQueue("bo"));
  PlayerCharacter* bo = Online("bo");
  EXPECT_EQ(bo->Animator()->CurrentAvatarData()->skin, "skin_bo") << "no server record: the waiting look is applied";

  // A text that is no record changes nothing.
  AvatarOpCodeExecute::ExcuteApplyAvatarDataToOtherPlayer(Push("anna", "{broken"));
  EXPECT_EQ(anna->AvatarData()->skin, "skin_new");
}

TEST_F(AvatarOpCodeExecuteTest, TheSavedEquipmentBecomesThePlayersLookOnTheNextDispatcherRun) {
  auto made = characters.OnCreateAndInitlocalCharater();
  ASSERT_TRUE(RunUntilCompleted(made));
  ServerMessage refused;
  refused.code = 2;
  // The refusal carries a complete look on purpose: only the ok flag tells it from the saved
  // answer below, so this shows that the flag decides and not the presence of a record.
  refused.data = R"({"ok":false,"code":3,"message":"no","data":{"playerInfo":{"avatar":{"skin":"skin_refused"}}}})";
  AvatarOpCodeExecute::ExecuteApplyAvatarDataToMainPlayer(refused);
  // An accepted look is applied only on a dispatcher run, so without this tick the check below
  // would pass even if the refused one had been queued.
  Tick();
  EXPECT_EQ(PlayerData::AvatarData->skin, "skin_old");

  ServerMessage saved;
  saved.code = 2;
  saved.data = R"({"ok":true,"code":0,"message":"","data":{"playerInfo":{"avatar":{"skin":"skin_saved"}}}})";
  AvatarOpCodeExecute::ExecuteApplyAvatarDataToMainPlayer(saved);
  EXPECT_EQ(PlayerData::AvatarData->skin, "skin_old") << "queued for the dispatcher";
  Tick();
  EXPECT_EQ(PlayerData::AvatarData->skin, "skin_saved");
  EXPECT_EQ(characters.GetMainCharacter()->Animator()->CurrentAvatarData()->skin, "skin_saved");
  ASSERT_NE(characters.GetMainCharacter()->GetAvatarData(), nullptr);
  EXPECT_EQ(characters.GetMainCharacter()->GetAvatarData()->skin, "skin_saved")
      << "the character's own record of its look, which the way out of the onsen puts on again";
}

TEST_F(AvatarOpCodeExecuteTest, LooksCarryThePersonalitiesThatMatchingCompares) {
  auto made = characters.OnCreateAndInitlocalCharater();
  ASSERT_TRUE(RunUntilCompleted(made));
  PlayerCharacter* const anna = Online("anna");
  Psn::PSNMatchingManager& matching = Psn::PSNMatchingManager::Instance();

  // The local player's saved equipment brings the personality of the equipment and the room.
  ServerMessage saved;
  // The avatar and the two personalities travel in one playerInfo; the sum checked below is 300
  // from the equipment plus 200 from the room, 500 in all.
  saved.code = 2;
  saved.data = R"({"ok":true,"code":0,"message":"","data":{"playerInfo":{"avatar":{"skin":"skin_saved"},)"
               R"("equipmentPersonality":{"realistic":300},"myRoomPersonality":{"social":200}}}})";
  AvatarOpCodeExecute::ExecuteApplyAvatarDataToMainPlayer(saved);
  Tick();
  EXPECT_EQ(matching.MyPSN().summary(), 500);

  // Another player's look: its personality is matched in the match, and both wear the effect.
  AvatarOpCodeExecute::ExcuteApplyAvatarDataToOtherPlayer(
      Push("anna", R"({"avatar":{"skin":"skin_new"},"personality":{"realistic":300,"social":200}})"));
  // Anna's push names the same 300 and 200 as the local player's two parts together, so both sides
  // hold equal personalities when they are compared. The ASSERT guards the dereference in the next
  // line.
  ASSERT_TRUE(matching.Find("anna"));
  EXPECT_EQ(matching.Find("anna")->rank, Psn::eMatchingRank::Dating);
  ASSERT_TRUE(anna->CurrentMatchingEffect());
  EXPECT_EQ(anna->CurrentMatchingEffect()->effectId, "026_psn_02_03");
  ASSERT_TRUE(characters.GetMainCharacter()->CurrentMatchingEffect());
  EXPECT_EQ(characters.GetMainCharacter()->CurrentMatchingEffect()->effectId, "026_psn_02_03");
}

}  // namespace
}  // namespace Lumaville
