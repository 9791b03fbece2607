// The local player's character: its look applied on each creation, and the loading screen that
// covered the main scene's start-up faded out once the look is on, the HUD opened when the main
// scene is ready.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/ui/image.hpp"
#include "player/player_data.hpp"
#include "support/game/recorded_navigator_features.hpp"
#include "ui/navigation/image_fader.hpp"
#include "ui/navigation/navigator_fixture.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"
#include "world/characters/character_animator.hpp"
#include "world/managers/test_player_templates.hpp"

namespace Lumaville::navigator_test {
namespace {

class LocalCharacterTest : public NavigatorFixture {
 protected:
  LocalCharacterTest() {
    PlayerData::ResetForTests();
    PlayerData::UserId = "me";
    PlayerData::Name = "Me";
    auto look = std::make_shared<AvatarData>();
    look->skin = "skin_03";
    PlayerData::AvatarData = look;
  }
  ~LocalCharacterTest() override {
    NavigatorFeatures::Install(nullptr);
    PlayerData::ResetForTests();
  }

  ImageFader& Fader() { return *Navigator().GetNavigatorCanvas()->SceneFader(); }

  // The navigator over a scene, the HUD's opener and the main scene's readiness in its features,
  // and the screen covered, as the title leaves it when it loads the main scene.
  void CoverTheScreen() {
    StartAt("Lobby");
    templates.emplace();  // the start cleared the prefab registry
    NavigatorFeatures::Install(&features);  // the start restored the defaults
    auto fade = Navigator().FadeInAsync();
    ASSERT_TRUE(RunUntilCompleted(fade));
    ASSERT_EQ(Fader().Alpha(), 1.0f);
  }

  void CreateLocalCharacter() {
    auto create = characters.OnCreateAndInitlocalCharater();
    ASSERT_TRUE(RunUntilCompleted(create));
    create.GetResult();
  }

  std::optional<test::TestPlayerTemplates> templates;
  MainGameCharacterManager characters;
  // The HUD's openings and the main scene's readiness.
  lv::test::RecordedNavigatorFeatures features;
};

TEST_F(LocalCharacterTest, ThePlayersLookGoesOnAndTheLoadingScreenFadesOutThenTheHudOpensWhenTheSceneIsReady) {
  CoverTheScreen();
  CreateLocalCharacter();

  PlayerCharacter* me = characters.GetMainCharacter();
  ASSERT_NE(me, nullptr);
  ASSERT_TRUE(me->Animator()->CurrentAvatarData().has_value());
  EXPECT_EQ(me->Animator()->CurrentAvatarData()->skin, "skin_03");
  EXPECT_TRUE(me->Animator()->IsAvatarShown());

  ASSERT_TRUE(TickUntil([this] { return !Fader().IsFading() && Fader().Alpha() == 0.0f; }));
  EXPECT_FALSE(Fader().image->enabled()) << "a clear cover is switched off";
  Ticks(5);
  EXPECT_EQ(features.mainGameUiOpened, 0) << "the HUD waits for the main scene's start-up";
  features.mainGameInitialized = true;
  ASSERT_TRUE(TickUntil([this] { return features.mainGameUiOpened == 1; }));
}

TEST_F(LocalCharacterTest, ALaterCreationOnAClearScreenOpensNothingAgain) {
  features.mainGameInitialized = true;
  CoverTheScreen();
  CreateLocalCharacter();
  ASSERT_TRUE(TickUntil([this] { return features.mainGameUiOpened == 1; }));
  PlayerCharacter* first = characters.GetMainCharacter();

  // The next match's join: the same character, the player's new look, the screen already clear.
  PlayerData::AvatarData->skin = "skin_07";
  CreateLocalCharacter();
  Ticks(40);
  EXPECT_EQ(characters.GetMainCharacter(), first);
  EXPECT_EQ(characters.GetMainCharacter()->Animator()->CurrentAvatarData()->skin, "skin_07");
  EXPECT_EQ(Fader().Alpha(), 0.0f);
  EXPECT_EQ(features.mainGameUiOpened, 1);
}

}  // namespace
}  // namespace Lumaville::navigator_test
