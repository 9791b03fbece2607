// Duz Uda Vireva against the world on the virtual clock, in the scene its content lays out: the
// draw ranges of the four target kinds, a tap over a target hitting it (the bubble's text, the
// score floored at 0), a miss, a target that runs off its rail, the 20-second play ending in a
// victory whose score the world pays once with a ticket, and a quit during play that claims nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/camera.hpp"
#include "engine/input.hpp"
#include "engine/transform.hpp"
#include "engine/ui/text.hpp"
#include "games/arcade/hit_the_duck/hit_the_duck_manager.hpp"
#include "tests/games/arcade_world_fixture.hpp"

namespace Lumaville {
namespace {

using lv::engine::Vector2;
using lv::engine::Vector3;

class HitTheDuckTest : public test::ArcadeWorldFixture {
 protected:
  void SetUp() override {
    ArcadeWorldFixture::SetUp();
    HitTheDuckGameManager::RegisterScene(*scenes);
  }
  HitTheDuckGameManager* Playing() {
    HitTheDuckGameManager* game = StartGame<HitTheDuckGameManager>("ard00006");
    if (game == nullptr || !EnterPlay(*game)) return nullptr;
    return game;
  }
  static HitTheDuckMainGamePanel& Panel(HitTheDuckGameManager& game) { return *game.MainGamePanel(); }
  // A target of the kind on a rail (spawned until one comes).
  static DuckieObject* Spawned(HitTheDuckGameManager& game, std::int32_t scoreBonus) {
    for (int i = 0; i < 400; ++i) {
      game.SpawnObject();
      DuckieObject* last = game.arrivedObjects.back().Get();
      if (last->Info().scoreBonus == scoreBonus) return last;
    }
    return nullptr;
  }
  // A tap with the pointer at the world point.
  static void TapAt(HitTheDuckGameManager& game, Vector3 world) {
    const Vector3 screen = game.overlayCamera->WorldToScreenPoint(world);
    lv::engine::Input::FeedPointerPosition(Vector2(screen.x, screen.y));
    Panel(game).OnMouseDown(Vector2(screen.x, screen.y));
  }
  static std::string Score() { return Ui().infomationElement->totalScoreText->text(); }
};

TEST_F(HitTheDuckTest, TheDrawRangesOfTheFourKinds) {
  HitTheDuckGameManager* game = StartGame<HitTheDuckGameManager>("ard00006");
  ASSERT_NE(game, nullptr);
  using T = DuckieObjectType;
  struct Case {
    std::int32_t draw;
    T type;
  };
  for (const Case c : {Case{1, T::General}, Case{30, T::General}, Case{31, T::YelloDuck}, Case{40, T::YelloDuck},
                       Case{41, T::WhiteDuck}, Case{70, T::WhiteDuck}, Case{71, T::Goose}, Case{100, T::Goose},
                       Case{0, T::General}, Case{101, T::General}}) {
    EXPECT_EQ(game->TypeOfDraw(c.draw), c.type) << c.draw;
  }
  EXPECT_EQ(game->objectInfos.at(T::Goose).scoreBonus, -20);
  EXPECT_EQ(game->objectInfos.at(T::YelloDuck).scoreBonus, 50);
}

TEST_F(HitTheDuckTest, ATapOverATargetHitsItAndTheScoreNeverFallsBelowZero) {
  HitTheDuckGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  game->spawnLooperCountdown.Clear();

  // A miss: nothing scores.
  TapAt(*game, Vector3(0, 4.5f, 0));
  EXPECT_EQ(game->score, 0);

  struct Step {
    std::int32_t bonus;
    std::int32_t score;
    const char* bubble;
  };
  // A goose first at 0 leaves 0; then a yellow duck, a goose, a white duck and a target.
  for (const Step step : {Step{-20, 0, "-20 pt"}, Step{50, 50, "+50 pt"}, Step{-20, 30, "-20 pt"}, Step{20, 50, "+20 pt"},
                          Step{10, 60, "+10 pt"}}) {
    DuckieObject* target = Spawned(*game, step.bonus);
    ASSERT_NE(target, nullptr) << step.bonus;
    // Only this one stays on the rails.
    for (const auto& other : std::vector(game->arrivedObjects)) {
      if (other.Get() != target) game->RemoveObject(*other.Get());
    }
    ASSERT_TRUE(TickUntilReal([target] { return target->transform()->position().x > -2.5f; }));
    TapAt(*game, target->transform()->position());
    EXPECT_EQ(game->score, step.score) << step.bonus;
    EXPECT_EQ(Panel(*game).LastBubble(), step.bubble);
    EXPECT_EQ(Score(), std::to_string(step.score));
    EXPECT_TRUE(game->arrivedObjects.empty()) << "a hit target leaves the rails";
    EXPECT_FALSE(target->gameObject()->activeSelf()) << "and goes back to its pool";
  }
}

TEST_F(HitTheDuckTest, ATargetThatIsNotHitRunsOffItsRailWithoutScoring) {
  HitTheDuckGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  game->spawnLooperCountdown.Clear();
  game->SpawnObject();
  DuckieObject* target = game->arrivedObjects.back().Get();
  EXPECT_FLOAT_EQ(target->transform()->position().x, -3.f) << "at the rail's start";
  ASSERT_TRUE(TickUntilReal([game] { return game->arrivedObjects.empty(); }));
  EXPECT_FALSE(target->gameObject()->activeSelf());
  EXPECT_EQ(game->score, 0);
  EXPECT_EQ(game->state.Current(), ArcadeGameState::Play);
}

TEST_F(HitTheDuckTest, TheTwentySecondsEndInAVictoryThatTheWorldPaysOnce) {
  HitTheDuckGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  lv::engine::ui::Text& clock = *Panel(*game).textPlayTime;
  ASSERT_TRUE(TickUntilReal([&clock] { return clock.text() == "19 s."; }));
  ASSERT_TRUE(TickUntilReal([game] { return game->arrivedObjects.size() >= 2; })) << "targets come while it runs";
  ASSERT_TRUE(TickUntilReal([game] { return game->state.Current() != ArcadeGameState::Play; }));
  EXPECT_EQ(game->state.Current(), ArcadeGameState::Victory) << "the time up is always a victory";
  EXPECT_EQ(clock.text(), "0 s.");
  EXPECT_TRUE(game->arrivedObjects.empty()) << "the end of play takes every target back";
  ArcadeGameResultPanel& result = *Ui().resultPanel;
  ASSERT_TRUE(TickUntilReal([&result] { return result.IsDraining(); }));
  EXPECT_EQ(Tickets("mat00443__"), 2);

  // Continue: the introduction at 0 points; the next play asks for the ticket again.
  ASSERT_TRUE(result.playAgainButton->Click());
  ASSERT_TRUE(result.playAgainButton->Click());
  ASSERT_EQ(game->state.Current(), ArcadeGameState::Intro);
  EXPECT_EQ(game->score, 0);
  ASSERT_TRUE(EnterPlay(*game));
  EXPECT_EQ(game->score, 0);
}

TEST_F(HitTheDuckTest, ARewardedResultClosesWithItsCloseButton) {
  HitTheDuckGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  game->score = 360;
  game->playTimeCountdown.Set(0.05f);
  ASSERT_TRUE(TickUntilReal([game] { return game->state.Current() == ArcadeGameState::Victory; }));
  ArcadeGameResultPanel& result = *Ui().resultPanel;
  ASSERT_TRUE(TickUntilReal([&result] { return result.IsDraining(); }));
  EXPECT_TRUE(result.closeButton->Click()) << "the first press ends the count-up";
  EXPECT_FALSE(result.IsDraining());
  EXPECT_TRUE(result.closeButton->Click()) << "the second quits";
  ASSERT_TRUE(Unloaded());
  EXPECT_EQ(Tickets("mat00443__"), 2);
}

TEST_F(HitTheDuckTest, AQuitDuringPlayTakesTheTargetsAndClaimsNothing) {
  HitTheDuckGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(TickUntilReal([game] { return !game->arrivedObjects.empty(); }));
  DuckieObject* target = game->arrivedObjects.front().Get();
  ASSERT_TRUE(Panel(*game).closeButton->Click());
  EXPECT_FALSE(target->gameObject()->activeSelf());
  ASSERT_TRUE(Unloaded());
  EXPECT_EQ(unloads, std::vector<bool>{false});
  EXPECT_EQ(Tickets("mat00443__"), 3);
}

// A panel opened during a frame's updates starts only in the next frame; a press in between (the
// client's in-process world can answer the claim within that frame) still reaches the panel.
TEST_F(HitTheDuckTest, APanelTakesAPressInTheFrameItOpens) {
  enum class From { MainPanel, ResultWithoutClaim, ResultWithClaim };
  struct Case {
    const char* name;
    From from;
  };
  for (const Case c : {Case{"the main panel's close right after the ticket", From::MainPanel},
                       Case{"the result's close right after it opens", From::ResultWithoutClaim},
                       Case{"the result's close right after the victory, its claim on its way", From::ResultWithClaim}}) {
    SCOPED_TRACE(c.name);
    HitTheDuckGameManager* game = StartGame<HitTheDuckGameManager>("ard00006");
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(EnterPlay(*game));
    lv::engine::ui::Button* close = Panel(*game).closeButton.Get();
    if (c.from != From::MainPanel) {
      const std::int64_t later = Frame() + 3;
      ASSERT_TRUE(TickUntilReal([this, later] { return Frame() >= later; }));
      if (c.from == From::ResultWithClaim) {
        game->Victory();
      } else {
        // The result opened as the frame opens it, without a claim in flight.
        game->state.Change(ArcadeGameState::Lose);
      }
      close = Ui().resultPanel->closeButton.Get();
    }
    // The world may answer the claim before the victory returns (its answer is awaited only when
    // it has not come yet): the count-up then runs, and the first press ends it and keeps the
    // result; the next press quits.
    const bool countingUp = c.from == From::ResultWithClaim && Ui().resultPanel->IsDraining();
    ASSERT_TRUE(close->Click());
    if (countingUp) {
      EXPECT_FALSE(Ui().resultPanel->IsDraining());
      EXPECT_TRUE(Ui().resultPanel->gameObject()->activeSelf()) << "the first press only ended the count-up";
      ASSERT_TRUE(close->Click());
    }
    ASSERT_TRUE(Unloaded()) << "the press quits the game";
    EXPECT_EQ(unloads, std::vector<bool>{false});
    if (c.from == From::ResultWithClaim) {
      // An answer that comes after the scene has gone is still the player's.
      ASSERT_TRUE(TickUntilReal([] { return PlayerData::Inventory.GetItemAmount("mat00443__") == 2; }));
      EXPECT_EQ(Tickets("mat00443__"), 2) << "the victory is claimed once";
    } else {
      EXPECT_EQ(Tickets("mat00443__"), 3) << "nothing was claimed";
    }
    SetItem("mat00443__", {{"amount", 3}});
  }
}

}  // namespace
}  // namespace Lumaville
