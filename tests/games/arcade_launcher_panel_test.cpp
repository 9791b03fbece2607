// The arcade launcher panel against the world with Vedav Azu's scene: a button starts its game with
// the interface input switched off and the panel out of sight, a quit by the player gives the input
// back and shows the panel again, and a game that closed by itself (a pause) closes the panel too.
#include <gtest/gtest.h>

#include "town/main_scene_pause.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "games/arcade/arcade_game_launcher.hpp"
#include "games/arcade/arcade_launcher_panel.hpp"
#include "games/arcade/arcade_panels.hpp"
#include "games/arcade/bunny_hit/bunny_hit_manager.hpp"
#include "tests/games/arcade_world_fixture.hpp"

namespace Lumaville {
namespace {

using lv::engine::GameObject;

// Drives the launcher panel through its buttons and watches what it does to the interface around
// it while a game runs. SetUp builds a HUD with a raycaster, which stands for the interface's
// input, and opens the panel from its own template; the only scene it registers is the bunny
// game's. A click starts the game through the launcher, and the game's end comes back to the
// panel, which switches the raycaster on again and then either shows itself or closes. Loading and
// unloading take several ticks, so the tests wait on conditions between steps.
class ArcadeLauncherPanelTest : public test::ArcadeWorldFixture {
 protected:
  void SetUp() override {
    ArcadeWorldFixture::SetUp();
    BunnyHitManager::RegisterScene(*scenes);
    GameObject* hud = GameObject::Create("Hud");
    hud->AddComponent<lv::engine::ui::Canvas>();
    raycaster = hud->AddComponent<lv::engine::ui::GraphicRaycaster>();
    panelObject = ArcadeGameLauncherPanel::BuildTemplate();
    panel = panelObject->GetComponent<ArcadeGameLauncherPanel>();
    panel->WhenOpen();
  }
  void TearDown() override {
    // The panel and the HUD are this class's own objects, so they go before the fixture takes down
    // the world they were built in.
    GameObject::DestroyImmediate(panelObject);
    GameObject::DestroyImmediate(raycaster->gameObject());
    ArcadeWorldFixture::TearDown();
  }
  // Vedav Azu started from the panel, in its introduction.
  BunnyHitManager* Start() {
    panel->bunnyHitPlayButton->onClick.Invoke();
    BunnyHitManager* game = nullptr;
    // The click only begins the loading, so this ticks until the manager exists and has reached
    // its introduction, where its buttons can be used.
    TickUntilReal([&game] {
      game = dynamic_cast<BunnyHitManager*>(ArcadeExternalGameManager<BunnyHitManager>::Instance());
      return game != nullptr && game->state.Current() == ArcadeGameState::Intro;
    });
    return game;
  }
  bool Gone() {
    // The panel starts these games itself, not through the fixture's StartGame, so their end is
    // read from the launcher.
    return TickUntilReal([] { return !ArcadeGameLauncher::IsPlaying(); });
  }

  lv::engine::ui::GraphicRaycaster* raycaster = nullptr;
  GameObject* panelObject = nullptr;
  ArcadeGameLauncherPanel* panel = nullptr;
};

TEST_F(ArcadeLauncherPanelTest, AQuitGivesTheInputBackAndAGameThatEndedByItselfClosesThePanel) {
  ASSERT_NE(Start(), nullptr);
  EXPECT_EQ(ArcadeGameLauncher::CurrentPlayingGameId(), "ard00001");
  EXPECT_FALSE(raycaster->enabled()) << "the interface ignores taps while the game runs";
  lv::engine::Transform* sheet = panelObject->transform()->Find("Sheet");
  ASSERT_NE(sheet, nullptr);
  EXPECT_FALSE(sheet->gameObject()->activeInHierarchy()) << "the panel's sheet would cover the game's scene";
  EXPECT_TRUE(panel->IsHiddenForGame());
  ASSERT_TRUE(Ui().introductionPanel->quitButton->Click());
  ASSERT_TRUE(Gone());
  // The launcher may let go of the game before the panel has reacted, so the input is waited for
  // separately.
  ASSERT_TRUE(TickUntilReal([this] { return raycaster->enabled(); }));
  EXPECT_TRUE(panel->IsListening()) << "a quit by the player leaves the panel open";
  EXPECT_TRUE(sheet->gameObject()->activeInHierarchy()) << "the panel shows again to pick the next game";
  EXPECT_FALSE(panel->IsHiddenForGame());

  BunnyHitManager* game = Start();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(EnterPlay(*game));
  EXPECT_FALSE(raycaster->enabled());
  // The same pause that closes a running game in the frame's tests; here it is the panel's answer
  // to that end that counts.
  MainScenePause::OnPauseCallback().Invoke();
  ASSERT_TRUE(Gone());
  ASSERT_TRUE(TickUntilReal([this] { return raycaster->enabled(); }));
  EXPECT_FALSE(panel->IsListening()) << "the panel closed as its close button would";
}

TEST_F(ArcadeLauncherPanelTest, AGameThatCannotStartGivesTheInputBackAtOnce) {
  // Dazida Duv Eva's scene is not built by this client.
  panel->meowBoPlayButton->onClick.Invoke();
  ASSERT_TRUE(TickUntilReal([this] { return raycaster->enabled(); }));
  EXPECT_FALSE(ArcadeGameLauncher::IsPlaying());
  EXPECT_TRUE(panel->IsListening());
}

TEST_F(ArcadeLauncherPanelTest, EachGameHasTheButtonItsClickPlays) {
  // Each id is paired with a pointer to the panel's field, so the lookup is compared with the very
  // button that field holds.
  const std::pair<lv::engine::Ref<lv::engine::ui::Button> ArcadeGameLauncherPanel::*, const char*> games[] = {
      {&ArcadeGameLauncherPanel::bunnyHitPlayButton, "ard00001"},
      {&ArcadeGameLauncherPanel::meowBoPlayButton, "ard00002"},
      {&ArcadeGameLauncherPanel::hitTheDuckiePlayButton, "ard00003"},
      {&ArcadeGameLauncherPanel::goldenfishScoopingPlayButton, "ard00004"},
      {&ArcadeGameLauncherPanel::tossTheGoosePlayButton, "ard00005"},
      {&ArcadeGameLauncherPanel::circusTaoKaiPlayButton, "ard00006"}};
  for (const auto& [button, id] : games) {
    EXPECT_EQ(panel->PlayButtonOf(id), (panel->*button).Get()) << id;
    // Without this check a field left unset would pass, as two null pointers are equal.
    EXPECT_NE(panel->PlayButtonOf(id), nullptr) << id;
  }
  // An id past the last game and an empty one both give null, not some default button.
  EXPECT_EQ(panel->PlayButtonOf("ard00007"), nullptr);
  EXPECT_EQ(panel->PlayButtonOf(""), nullptr);
  // The one the answer script presses for Vedav Azu starts it.
  ASSERT_TRUE(panel->PlayButtonOf("ard00001")->Click());
  // The launcher can name the game before its scene is ready, so a second wait for the
  // introduction follows before quit is clicked.
  ASSERT_TRUE(TickUntilReal([] { return ArcadeGameLauncher::CurrentPlayingGameId() == "ard00001"; }));
  ASSERT_TRUE(TickUntilReal([] {
    auto* game = dynamic_cast<BunnyHitManager*>(ArcadeExternalGameManager<BunnyHitManager>::Instance());
    return game != nullptr && game->state.Current() == ArcadeGameState::Intro;
  }));
  ASSERT_TRUE(Ui().introductionPanel->quitButton->Click());
  ASSERT_TRUE(Gone());
}

}  // namespace
}  // namespace Lumaville
