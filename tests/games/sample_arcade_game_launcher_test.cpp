// The developer launcher of the arcade games on the virtual clock: its test scene ready once the
// content is, a game's scene loaded straight from its button with the raycaster off and no launcher
// record, the game's quit unloading that scene and turning the raycaster on again, and a button
// whose game this client cannot build loading nothing.
#include <gtest/gtest.h>

#include <string>

#include "content/additive_scene_handler.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "games/arcade/fish_scooping/fish_scooping_manager.hpp"
#include "games/arcade/sample_arcade_game_launcher.hpp"
#include "tests/games/arcade_world_fixture.hpp"

namespace Lumaville {
namespace {

class SampleArcadeGameLauncherTest : public test::ArcadeWorldFixture {
 protected:
  void SetUp() override {
    ArcadeWorldFixture::SetUp();
    FishScoopingGameManager::RegisterScene(*scenes);
    SampleArcadeGameLauncher::BuildScene();
    launcher = SampleArcadeGameLauncher::Instance();
  }
  static FishScoopingGameManager* Game() {
    return dynamic_cast<FishScoopingGameManager*>(ArcadeExternalGameManager<FishScoopingGameManager>::Instance());
  }
  SampleArcadeGameLauncher* launcher = nullptr;
};

TEST_F(SampleArcadeGameLauncherTest, AGameLoadsFromItsButtonAndItsQuitUnloadsTheScene) {
  ASSERT_NE(launcher, nullptr);
  int initialized = 0;
  const lv::Connection counted = launcher->onInitialized.Add([&initialized] { ++initialized; });
  ASSERT_TRUE(TickUntilReal([this] { return launcher->IsInitialized(); }));
  EXPECT_EQ(initialized, 1);

  ASSERT_TRUE(launcher->goldenfishScoopingButton->Click());
  EXPECT_FALSE(launcher->raycaster->enabled()) << "the test scene takes no taps while a game runs";
  ASSERT_TRUE(TickUntilReal([] { return Game() != nullptr && Game()->state.Current() == ArcadeGameState::Intro; }));
  const std::string path = "ArcadeMinigame/Didoruzeru Zevudavu.scene";
  EXPECT_EQ(launcher->LoadedScene(), path);
  EXPECT_TRUE(AdditiveSceneHandler::IsRegistered(path));
  EXPECT_FALSE(ArcadeGameLauncher::IsPlaying()) << "the arcade launcher holds no record of it";
  const std::size_t loaded = AdditiveSceneHandler::Count();
  ASSERT_TRUE(launcher->goldenfishScoopingButton->Click());
  ASSERT_TRUE(TickUntilReal([] { return true; }));
  EXPECT_EQ(AdditiveSceneHandler::Count(), loaded) << "a second press while it runs loads nothing more";
  EXPECT_EQ(launcher->LoadedScene(), path);

  ASSERT_TRUE(Ui().introductionPanel->quitButton->Click());
  ASSERT_TRUE(TickUntilReal([] { return Game() == nullptr; })) << "the scene it loaded is unloaded";
  EXPECT_TRUE(launcher->LoadedScene().empty());
  EXPECT_FALSE(AdditiveSceneHandler::IsRegistered(path));
  EXPECT_TRUE(launcher->raycaster->enabled());

  // A game whose scene this client cannot build loads nothing.
  ASSERT_TRUE(launcher->meowVsBoButton->Click());
  EXPECT_TRUE(launcher->LoadedScene().empty());
  EXPECT_TRUE(launcher->raycaster->enabled());
}

}  // namespace
}  // namespace Lumaville
