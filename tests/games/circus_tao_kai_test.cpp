// Dazida Duv Eva against the world on the virtual clock, in the scene its content lays out, the
// screen tapped through the input as a player taps it: the track's quotas, coins, gaps and phases
// over many runs, the start countdown and the jump, a loss on the first obstacle touched that the
// podium cannot undo, and a run jumped cleanly to the podium whose 525 points the world pays once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/input.hpp"
#include "engine/player_loop.hpp"
#include "engine/transform.hpp"
#include "engine/ui/text.hpp"
#include "games/arcade/circus_tao_kai/circus_tao_kai_manager.hpp"
#include "tests/games/arcade_world_fixture.hpp"

namespace Lumaville {
namespace {

using lv::engine::Vector2;
using lv::engine::Vector3;
using D = TaoKaiObstacleDistance;

class CircusTaoKaiTest : public test::ArcadeWorldFixture {
 protected:
  void SetUp() override {
    ArcadeWorldFixture::SetUp();
    CircusTaoKaiGameManager::RegisterScene(*scenes);
  }
  // Comes back with the arcade state at Play but the countdown still to run, so he stands idle and
  // gameState is Menu. Gives nullptr when the start or the ticket question fails, which callers
  // must check first.
  CircusTaoKaiGameManager* Playing() {
    CircusTaoKaiGameManager* game = StartGame<CircusTaoKaiGameManager>("ard00002");
    if (game == nullptr || !EnterPlay(*game)) return nullptr;
    return game;
  }
  static CircusToaKaiMainGamePanel& Panel(CircusTaoKaiGameManager& game) { return *game.MainGamePanel(); }
  // A tap anywhere on the screen, held for one frame.
  void Tap() {
    lv::engine::InputDriver::Press(Vector2(300, 900));
    const std::int64_t frame = Frame();
    // The press has to last until the frame count moves; released in the same frame, it could pass
    // unseen. A failed ASSERT leaves only this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(TickUntilReal([this, frame] { return Frame() > frame; }));
    lv::engine::InputDriver::Release(Vector2(300, 900));
  }
  void Wait(double seconds) {
    // Measured on the engine's clock and checked once a tick, so the wait can run over by part of
    // a frame but never ends early.
    const double until = lv::engine::Time::TimeAsDouble() + seconds;
    ASSERT_TRUE(TickUntilReal([until] { return lv::engine::Time::TimeAsDouble() >= until; }));
  }
  // Until he runs, the countdown's texts seen on the way.
  std::vector<std::string> UntilRunning(CircusTaoKaiGameManager& game) {
    std::vector<std::string> shown;
    // The text is read before the state is tested, so one that is up on the very tick he starts to
    // run is still kept. Blank texts are skipped, and a text that stays up for many ticks is kept
    // once.
    TickUntilReal([&] {
      const std::string& text = Panel(game).startText->text();
      if (!text.empty() && (shown.empty() || shown.back() != text)) shown.push_back(text);
      return game.taoKai->state.Current() == TaoKaiState::Runing;
    });
    return shown;
  }
  // The middle of the next solid obstacle ahead of him, or a far point.
  static float NextObstacleX(CircusTaoKaiGameManager& game) {
    const float at = game.taoKai->transform()->position().x;
    // With nothing left ahead this stays the answer, and the distance to it never comes within
    // jumping range.
    float next = 1e9f;
    for (const auto& placed : game.activeObstacle) {
      const float x = placed->transform()->position().x;
      // An obstacle counts as ahead until its middle is 0.2 behind him: with him at 10, one at 9.9
      // still counts and one at 9.7 does not. Taking the minimum makes the order of activeObstacle
      // irrelevant.
      if (x > at - 0.2f) next = std::min(next, x);
    }
    return next;
  }
};

TEST_F(CircusTaoKaiTest, EveryTrackKeepsItsQuotasCoinsAndGapRules) {
  // The game stays in the introduction, so no countdown or run interferes while the test builds
  // tracks by calling the generator itself.
  CircusTaoKaiGameManager* game = StartGame<CircusTaoKaiGameManager>("ard00002");
  ASSERT_NE(game, nullptr);
  // The gap rule as a table: what a drawn gap becomes after the state it meets.
  struct Case {
    std::int32_t duplicates;
    D last;
    D drawn;
    D result;
    std::int32_t duplicatesAfter;
    D lastAfter;
  };
  // Near and medium count together as short gaps. In the second row a medium after a near raises
  // the count from 2 to 3 and leaves the last type at Near. In the third the count is already 3,
  // so the medium drawn becomes Far and the count returns to 0.
  for (const Case c : {Case{0, D::Near, D::Near, D::Near, 1, D::Near}, Case{2, D::Near, D::Medium, D::Medium, 3, D::Near},
                       Case{3, D::Near, D::Medium, D::Far, 0, D::Far}, Case{1, D::Medium, D::Far, D::Far, 0, D::Far}}) {
    // CalculateDistance both reads and changes these two fields, so they are set for each row and
    // no row depends on the one before.
    game->duplicateCount = c.duplicates;
    game->lastDistanceType = c.last;
    EXPECT_EQ(game->CalculateDistance(c.drawn), c.result);
    EXPECT_EQ(game->duplicateCount, c.duplicatesAfter);
    EXPECT_EQ(game->lastDistanceType, c.lastAfter);
  }
  // Either short gap is accepted here. The last type follows whichever came out, while the count
  // keeps its 2, neither raised nor reset.
  game->duplicateCount = 2;
  game->lastDistanceType = D::Far;
  const D turned = game->CalculateDistance(D::Far);
  EXPECT_NE(turned, D::Far) << "a far gap after a far one comes out near or medium";
  EXPECT_EQ(game->lastDistanceType, turned);
  EXPECT_EQ(game->duplicateCount, 2);

  // Repeated because the track is drawn anew each time. All runs use the same game, so the fixed
  // totals also show that nothing piles up from one track to the next: the coin count is 6 every
  // time, not 12 on the second.
  for (int run = 0; run < 40; ++run) {
    SCOPED_TRACE(run);
    game->RateObstacle();
    game->GenerateObstacle();
    // The quotas below add up to this: 8 + 10 + 5 = 23. It is an ASSERT because the loops index
    // all 23 slots.
    ASSERT_EQ(game->activeObstacle.size(), 23u);
    std::map<TaoKaiObstacleType, int> kinds;
    for (TaoKaiObstacleType type : game->typesOfTrack) ++kinds[type];
    EXPECT_EQ(kinds[TaoKaiObstacleType::Flower], 8);
    EXPECT_EQ(kinds[TaoKaiObstacleType::SingleHoop], 10);
    EXPECT_EQ(kinds[TaoKaiObstacleType::DoubleHoop], 5);
    EXPECT_EQ(game->countCreatedCoin, 6);
    // Each slot stands its gap plus 0.35 x i / 3 beyond the one before.
    float x = 0;
    std::vector<int> coinSlots;
    for (int i = 0; i < 23; ++i) {
      // The base gap is 6, 8 or 9, and the slot's index adds a little more. A near gap is 6 at
      // slot 0 and 6.35 at slot 3; a far one at slot 22 is 9 + 2.57, about 11.57.
      const float base = game->gapsOfTrack[static_cast<std::size_t>(i)] == D::Near     ? 6.f
                         : game->gapsOfTrack[static_cast<std::size_t>(i)] == D::Medium ? 8.f
                                                                                        : 9.f;
      x += base + 0.35f * static_cast<float>(i) / 3.f;
      const CircusObstacle& slot = *game->obstacles[static_cast<std::size_t>(i)];
      EXPECT_NEAR(slot.transform()->position().x, x, 1e-3f) << i;
      const TaoKaiObstacleType type = game->typesOfTrack[static_cast<std::size_t>(i)];
      EXPECT_EQ(game->activeObstacle[static_cast<std::size_t>(i)]->transform()->position(), slot.GetPosition(type));
      // A coin carries no slot number here, so its slot is found by an exact match of positions.
      // Slots are visited in rising order, which keeps coinSlots sorted for the steps measured
      // below.
      for (const auto& coin : game->coins) {
        if (coin->transform()->position() == slot.hoopPosition->position()) coinSlots.push_back(i);
      }
      EXPECT_TRUE(game->activeObstacle[static_cast<std::size_t>(i)]->activeSelf());
    }
    ASSERT_EQ(coinSlots.size(), 6u);
    EXPECT_EQ(coinSlots.front(), 2);
    // Starting at slot 2, five steps of 3 or 4 put the last coin between slot 17 and slot 22, so
    // it still fits on the track.
    for (std::size_t k = 1; k < coinSlots.size(); ++k) {
      const int step = coinSlots[k] - coinSlots[k - 1];
      EXPECT_TRUE(step == 3 || step == 4) << step;
    }
    for (const auto& coin : game->coins) EXPECT_TRUE(coin->activeSelf());
    // In phase 3 (slot 8 on) a far gap is never drawn: it only follows three near or medium ones.
    for (int i = 8; i < 23; ++i) {
      if (game->gapsOfTrack[static_cast<std::size_t>(i)] != D::Far) continue;
      for (int back = 1; back <= 3; ++back) EXPECT_NE(game->gapsOfTrack[static_cast<std::size_t>(i - back)], D::Far) << i;
    }
    game->coins.front()->SetActive(false);  // a collected coin shows again on the next track
  }
  game->Quit();
  ASSERT_TRUE(Unloaded());
}

TEST_F(CircusTaoKaiTest, TheCountdownStartsTheRunAndATapJumpsOnlyWhenHeRuns) {
  CircusTaoKaiGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  TaoKaiController& runner = *game->taoKai;
  EXPECT_EQ(runner.transform()->position(), CircusGameConfig::ToakaiStartPosition);
  EXPECT_EQ(Panel(*game).meterText->text(), "0M");
  EXPECT_EQ(game->gameState, TaoKaiGameState::Menu);
  // Long enough to be inside the countdown, short enough that he does not run yet. It also means
  // that UntilRunning starts to watch late, so the first text it records is "2".
  Wait(1.5);
  ASSERT_NO_FATAL_FAILURE(Tap());
  EXPECT_EQ(runner.state.Current(), TaoKaiState::Idle) << "no jump during the countdown";
  const std::vector<std::string> shown = UntilRunning(*game);
  EXPECT_EQ(shown, (std::vector<std::string>{"2", "1", "Go"}));
  EXPECT_EQ(Panel(*game).startText->text(), "");
  EXPECT_EQ(game->gameState, TaoKaiGameState::Gameplay);
  EXPECT_EQ(runner.LastAnimation(), "Run");
  // The state can change before the body has its speed, so the test waits for the first velocity
  // that is not zero.
  ASSERT_TRUE(TickUntilReal([&runner] { return runner.gameRigidbody->velocity().x != 0; }));
  EXPECT_FLOAT_EQ(runner.gameRigidbody->velocity().x, 6.f);
  // The meter counts from the start point on.
  ASSERT_TRUE(TickUntilReal([game] { return game->isAbleMeter; }));
  const float meter = game->meter;
  Wait(0.5);
  // The meter gains about 100 a second at the run's speed of 6. The margin of 3 is worth 0.03 s,
  // enough for a wait that ends slightly late.
  EXPECT_NEAR(game->meter - meter, 50.f, 3.f);
  // Out of the obstacles' way for the jump.
  for (const auto& placed : game->activeObstacle) placed->transform()->SetPosition(Vector3(500, -3.2f, 0));
  ASSERT_NO_FATAL_FAILURE(Tap());
  // Read after Tap has let a frame pass, so the jump began a little before this time. The lower
  // bound below is therefore 0.79 and not the full 0.8.
  const double jumped = lv::engine::Time::TimeAsDouble();
  EXPECT_EQ(runner.state.Current(), TaoKaiState::Jumping);
  EXPECT_EQ(runner.LastAnimation(), "JumpUp");
  ASSERT_TRUE(TickUntilReal([&runner] { return runner.gameRigidbody->velocity().y > 0; }));
  EXPECT_NEAR(runner.gameRigidbody->velocity().y, 10.f, 0.5f);
  EXPECT_FLOAT_EQ(runner.gameRigidbody->velocity().x, 6.f) << "the run goes on in the air";
  ASSERT_NO_FATAL_FAILURE(Tap());
  EXPECT_EQ(runner.state.Current(), TaoKaiState::Jumping) << "a tap in the air does nothing";
  // He lands once the jump's 0.8 s lock is over and he stands on the ground.
  ASSERT_TRUE(TickUntilReal([&runner] { return runner.state.Current() == TaoKaiState::Runing; }));
  EXPECT_GE(lv::engine::Time::TimeAsDouble() - jumped, 0.79);
  EXPECT_LT(lv::engine::Time::TimeAsDouble() - jumped, 1.0);
  EXPECT_FLOAT_EQ(runner.gameRigidbody->velocity().x, 6.f);
  game->Quit();
  ASSERT_TRUE(Unloaded());
}

TEST_F(CircusTaoKaiTest, TheFirstObstacleTouchedLosesTheRunAndThePodiumCannotUndoIt) {
  CircusTaoKaiGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  TaoKaiController& runner = *game->taoKai;
  UntilRunning(*game);
  // The ticket is taken with the claim and not at the start, so the count read during the run is
  // still the full one and must be one lower after the loss.
  const std::int64_t tickets = Tickets("mat00277__");
  ASSERT_TRUE(TickUntilReal([game] { return game->state.Current() == ArcadeGameState::Lose; }));
  EXPECT_TRUE(runner.isDead);
  EXPECT_FALSE(game->isAbleMeter) << "the meter stops";
  EXPECT_EQ(runner.overObstacleCount, 0);
  EXPECT_EQ(game->score, 0);
  const float meter = game->meter;
  EXPECT_GT(meter, 0.f);
  // The podium touched after the loss is no win.
  runner.OnCollisionEnter2D(*game->podium->gameObject()->GetComponent<lv::engine::Collider2D>());
  // Leaves time for a win to show, had the touch started one. The meter saved above must not have
  // moved in the meantime either.
  Wait(2.5);
  EXPECT_EQ(game->state.Current(), ArcadeGameState::Lose);
  EXPECT_FLOAT_EQ(game->meter, meter);
  ArcadeGameResultPanel& result = *Ui().resultPanel;
  // The score is 0, so the panel may have nothing to count up; a hidden loading icon is accepted
  // as a sign as well. The tickets are read only after one of the two.
  ASSERT_TRUE(TickUntilReal([&result] { return result.IsDraining() || !result.loadingIcon->activeSelf(); }));
  EXPECT_EQ(Tickets("mat00277__"), tickets - 1) << "a loss claims its score too";
  game->Quit();
  ASSERT_TRUE(Unloaded());
}

TEST_F(CircusTaoKaiTest, ARunJumpedCleanlyToThePodiumScores525AndTheWorldPaysItOnce) {
  CircusTaoKaiGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  TaoKaiController& runner = *game->taoKai;
  UntilRunning(*game);
  // Each obstacle jumped when its middle is 2.4 ahead.
  ASSERT_TRUE(TickUntilReal([&] {
    // Pressed only while he runs. On the tick after the jump begins his state is Jumping, so the
    // other branch releases the pointer and the next obstacle gets a fresh press.
    if (runner.state.Current() == TaoKaiState::Runing && NextObstacleX(*game) - runner.transform()->position().x <= 2.4f) {
      lv::engine::InputDriver::Press(Vector2(300, 900));
    } else {
      lv::engine::InputDriver::Release(Vector2(300, 900));
    }
    return game->state.Current() != ArcadeGameState::Play || game->gameState == TaoKaiGameState::Reward;
  }));
  // The wait can end on a tick that left the pointer down, so it is let go before anything else is
  // checked.
  lv::engine::InputDriver::Release(Vector2(300, 900));
  ASSERT_EQ(game->state.Current(), ArcadeGameState::Play) << "he touched an obstacle at x " << runner.transform()->position().x;
  EXPECT_EQ(runner.overObstacleCount, 23);
  EXPECT_EQ(game->score, 525);
  EXPECT_EQ(Panel(*game).LastBubble(), "+15 pt");
  ASSERT_TRUE(TickUntilReal([game] { return game->state.Current() == ArcadeGameState::Victory; }));
  EXPECT_EQ(runner.LastAnimation(), "Idle");
  EXPECT_FALSE(game->isAbleMeter) << "the end point stops the meter";
  EXPECT_TRUE(Panel(*game).scorePopups.empty()) << "leaving play takes the popups back";
  ArcadeGameResultPanel& result = *Ui().resultPanel;
  // The claim is under way until the panel drains, so the record is read after that. It holds 2 of
  // the 3 tickets.
  ASSERT_TRUE(TickUntilReal([&result] { return result.IsDraining(); }));
  EXPECT_EQ(result.TotalScore(), 525);
  EXPECT_EQ(Tickets("mat00277__"), 2);
  // The first press ends the count-up and the second quits the game.
  EXPECT_TRUE(result.closeButton->Click());
  EXPECT_TRUE(result.closeButton->Click());
  ASSERT_TRUE(Unloaded());
  // One entry, so the unload callback ran a single time, and with autoClose false.
  EXPECT_EQ(unloads, std::vector<bool>{false});
  EXPECT_EQ(Tickets("mat00277__"), 2) << "paid once";
}

TEST_F(CircusTaoKaiTest, AQuitDuringTheWinsPauseClaimsNothing) {
  CircusTaoKaiGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  TaoKaiController& runner = *game->taoKai;
  UntilRunning(*game);
  // The touch is reported directly, which starts the win without running the track.
  runner.OnCollisionEnter2D(*game->podium->gameObject()->GetComponent<lv::engine::Collider2D>());
  EXPECT_EQ(runner.LastAnimation(), "Win");
  EXPECT_EQ(runner.state.Current(), TaoKaiState::Idle);
  Wait(1);
  ASSERT_TRUE(Panel(*game).closeButton->Click());
  ASSERT_TRUE(Unloaded());
  // Outlasts what was left of the win's pause, so a claim still pending from it would have taken a
  // ticket by now.
  Wait(3);
  EXPECT_EQ(Tickets("mat00277__"), 3) << "nothing claims after the quit";
}

}  // namespace
}  // namespace Lumaville
