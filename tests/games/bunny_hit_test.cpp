// Vedav Azu against the world on the virtual clock, in the scene its content lays out: a tap throws
// a bunny that flies into the wheel and sticks, the level's counts and the wheel's speeds, a carrot
// worth double, the first bunny that strikes another losing the game, and a perfect game of three
// levels whose 510 points the world pays.
#include <gtest/gtest.h>

#include <string>

#include "engine/transform.hpp"
#include "engine/ui/text.hpp"
#include "games/arcade/bunny_hit/bunny_hit_manager.hpp"
#include "tests/games/arcade_world_fixture.hpp"

namespace Lumaville {
namespace {

class BunnyHitTest : public test::ArcadeWorldFixture {
 protected:
  void SetUp() override {
    ArcadeWorldFixture::SetUp();
    BunnyHitManager::RegisterScene(*scenes);
  }
  // A game in play, past its first level banner.
  BunnyHitManager* Playing() {
    BunnyHitManager* game = StartGame<BunnyHitManager>("ard00001");
    if (game == nullptr || !EnterPlay(*game)) return nullptr;
    if (!TickUntilReal([game] { return !game->IsLevelBannerShown(); })) return nullptr;
    return game;
  }
  static BunnyHitMainGamePanel& Panel(BunnyHitManager& game) { return *game.MainGamePanel(); }
  // A throw and the bunny it put in flight.
  static BunnyArrow& Throw(BunnyHitManager& game) {
    game.ThrowBunny();
    return *game.arrivedArrows.back().Get();
  }
};

TEST_F(BunnyHitTest, ATapThrowsABunnyThatSticksToTheWheel) {
  BunnyHitManager* game = Playing();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->levelInfo.bunnyCount, 5);
  EXPECT_EQ(game->arrivedCarrots.size(), 2u);
  ASSERT_EQ(Panel(*game).activeBunnySlots.size(), 5u);
  game->wheelController->ChangeVelocityWithoutTransition(0);

  Panel(*game).OnMouseDown(lv::engine::Vector2(300, 400));
  EXPECT_EQ(game->currentBunnyRemainCount, 4);
  EXPECT_FALSE(Panel(*game).activeBunnySlots[4]->IsFilled()) << "the slots empty from the last one";
  EXPECT_TRUE(Panel(*game).activeBunnySlots[3]->IsFilled());
  ASSERT_TRUE(TickUntilReal([game] { return game->bunnySuccessHitCountTotal == 1 || game->state.Current() != ArcadeGameState::Play; }));
  EXPECT_EQ(game->state.Current(), ArcadeGameState::Play);
  EXPECT_TRUE(game->score == 15 || game->score == 30) << game->score;
  EXPECT_EQ(game->arrivedBunnyObstacles.size(), 1u);
  EXPECT_TRUE(game->arrivedArrows.empty()) << "the flying bunny went back to its pool";
  EXPECT_EQ(game->arrivedBunnyObstacles[0]->transform()->parent(), game->wheelController->transform())
      << "a stuck bunny turns with the wheel";
}

TEST_F(BunnyHitTest, TheWheelsSpeedsAndTransitions) {
  BunnyHitManager* game = Playing();
  ASSERT_NE(game, nullptr);
  WheelController& wheel = *game->wheelController;
  struct Case {
    float target;
    float seconds;
  };
  for (const Case c : {Case{0, 1.8f}, Case{90, 1.5f}, Case{-270, 0.5f + 90.f / 270.f}, Case{45, 1.8f}}) {
    EXPECT_FLOAT_EQ(wheel.TransitionDuration(c.target), c.seconds) << c.target;
  }
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(wheel.RandomInfo(2, 4).speed, 90.f);
    EXPECT_EQ(wheel.RandomInfo(4, 6).speed, 270.f);
    EXPECT_EQ(wheel.RandomInfo(-3, 2).speed, 45.f);
  }
  // Level 1 turns at 90 degrees a second, in either direction, once its transition ends.
  ASSERT_TRUE(TickUntilReal([&wheel] { return std::abs(wheel.velocity.z) == 90.f; }));
}

TEST_F(BunnyHitTest, ACarrotScoresDoubleAndAStruckBunnyLosesTheGame) {
  BunnyHitManager* game = Playing();
  ASSERT_NE(game, nullptr);
  lv::engine::GameObject* carrot = game->arrivedCarrots.front().Get();
  game->OnArrowImpactSuccess(Throw(*game), carrot);
  EXPECT_EQ(game->score, 30);
  EXPECT_EQ(game->carrotSuccessHitCountTotal, 1);
  EXPECT_EQ(game->arrivedCarrots.size(), 1u) << "the carrot was taken";
  EXPECT_FALSE(carrot->activeSelf());
  game->OnArrowImpactSuccess(Throw(*game), nullptr);
  EXPECT_EQ(game->score, 45);

  game->OnArrowImpactFail(Throw(*game));
  EXPECT_EQ(game->wheelController->velocity.z, 0.f) << "the wheel stops at once";
  EXPECT_FALSE(Panel(*game).TapScreenInteractable());
  EXPECT_EQ(game->state.Current(), ArcadeGameState::Play) << "the loss comes after a second";
  ASSERT_TRUE(TickUntilReal([game] { return game->state.Current() == ArcadeGameState::Lose; }));
  ASSERT_TRUE(TickUntilReal([this] { return Tickets("mat00277__") == 2; })) << "the loss's 45 points are claimed";
  // The world has written the claim before its answer has left it: the test ends once the answer
  // has reached the player's bag, so the world is not taken down under a call still running.
  ASSERT_TRUE(TickUntilReal([] { return PlayerData::Inventory.GetItemAmount("mat00277__") == 2; }));
}

TEST_F(BunnyHitTest, APerfectGameClearsThreeLevelsForFiveHundredTenPoints) {
  BunnyHitManager* game = Playing();
  ASSERT_NE(game, nullptr);
  for (int level = 1; level <= 3; ++level) {
    ASSERT_EQ(game->currentLevel, level);
    ASSERT_TRUE(TickUntilReal([game] { return !game->IsLevelBannerShown(); }));
    const int bunnies = game->levelInfo.bunnyCount;
    const int carrots = game->levelInfo.carrotCount;
    constexpr int kBunnies[] = {5, 8, 11};
    EXPECT_EQ(bunnies, kBunnies[level - 1]);
    ASSERT_EQ(static_cast<int>(game->arrivedCarrots.size()), carrots);
    for (int i = 0; i < bunnies; ++i) {
      lv::engine::GameObject* carrot = game->arrivedCarrots.empty() ? nullptr : game->arrivedCarrots.front().Get();
      game->OnArrowImpactSuccess(Throw(*game), carrot);
    }
  }
  EXPECT_EQ(game->score, 510);
  EXPECT_EQ(game->bunnySuccessHitCountTotal, 24);
  EXPECT_EQ(game->carrotSuccessHitCountTotal, 10);
  ASSERT_TRUE(TickUntilReal([game] { return game->state.Current() == ArcadeGameState::Victory; }));
  ArcadeGameResultPanel& result = *Ui().resultPanel;
  ASSERT_TRUE(TickUntilReal([&result] { return result.IsDraining(); }));
  EXPECT_EQ(Tickets("mat00277__"), 2);
  // Continue: a new game starts at level 1 with 0 points.
  ASSERT_TRUE(result.playAgainButton->Click());
  ASSERT_TRUE(result.playAgainButton->Click());
  ASSERT_EQ(game->state.Current(), ArcadeGameState::Intro);
  ASSERT_TRUE(EnterPlay(*game));
  EXPECT_EQ(game->score, 0);
  EXPECT_EQ(game->currentLevel, 1);
}

}  // namespace
}  // namespace Lumaville
