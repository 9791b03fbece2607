// Rivuzoda Vuvazidu against the world on the virtual clock, in the scene its content lays out: the
// 13 fish of a game, the soak window of a lift (weakened, broken, fully soaked), the catch count of
// seven colliders, several fish in one lift, the three papers ending in a victory that the world
// pays once with a ticket, and a quit during play that claims nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/camera.hpp"
#include "engine/input.hpp"
#include "engine/player_loop.hpp"
#include "engine/transform.hpp"
#include "engine/ui/text.hpp"
#include "games/arcade/fish_scooping/fish_scooping_manager.hpp"
#include "tests/games/arcade_world_fixture.hpp"

namespace Lumaville {
namespace {

using lv::engine::Vector2;
using lv::engine::Vector3;

class FishScoopingTest : public test::ArcadeWorldFixture {
 protected:
  void SetUp() override {
    ArcadeWorldFixture::SetUp();
    FishScoopingGameManager::RegisterScene(*scenes);
  }
  FishScoopingGameManager* Playing() {
    FishScoopingGameManager* game = StartGame<FishScoopingGameManager>("ard00005");
    if (game == nullptr || !EnterPlay(*game)) return nullptr;
    return game;
  }
  static GoldfishScoopingMainGamePanel& Panel(FishScoopingGameManager& game) { return *game.MainGamePanel(); }
  // A tap with the pointer over the world point.
  static void TapAt(FishScoopingGameManager& game, Vector3 world) {
    const Vector3 screen = game.gameCamera->WorldToScreenPoint(world);
    lv::engine::Input::FeedPointerPosition(Vector2(screen.x, screen.y));
    Panel(game).OnMouseDown(Vector2(screen.x, screen.y));
  }
  // The virtual clock moved on by the seconds.
  void Wait(double seconds) {
    const double until = lv::engine::Time::TimeAsDouble() + seconds;
    ASSERT_TRUE(TickUntilReal([until] { return lv::engine::Time::TimeAsDouble() >= until; }));
  }
  // The fish of a kind still in the pool.
  static std::vector<FishController*> Of(FishScoopingGameManager& game, FishType type) {
    std::vector<FishController*> found;
    for (const auto& ref : game.arrivedFishs) {
      if (ref.Get() != nullptr && ref->Type() == type) found.push_back(ref.Get());
    }
    return found;
  }
  // The fish lying along x with its centre at the point, still.
  static void Lay(FishController& fish, Vector3 at) {
    fish.transform()->SetPosition(at);
    fish.transform()->SetRotation(lv::engine::Quaternion::Euler(0, 0, 0));
  }
  // The rest of the fish far from the scoop.
  static void ClearAround(FishScoopingGameManager& game, const std::vector<FishController*>& kept) {
    for (const auto& ref : game.arrivedFishs) {
      FishController* fish = ref.Get();
      if (fish != nullptr && std::find(kept.begin(), kept.end(), fish) == kept.end()) Lay(*fish, Vector3(0, 40, 0));
    }
  }
};

TEST_F(FishScoopingTest, AGameStartsWithThirteenFishTwoSparePapersAndAFreshOne) {
  FishScoopingGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->arrivedFishs.size(), 13u);
  EXPECT_EQ(Of(*game, FishType::Goldfish).size(), 3u);
  EXPECT_EQ(Of(*game, FishType::Guppyfish).size(), 10u);
  EXPECT_EQ(game->currentFishScoopCount, 2);
  EXPECT_FLOAT_EQ(game->currentFishScoopHealth, 2.f);
  EXPECT_EQ(Panel(*game).scooperCountText->text(), "x 2");
  for (const auto& fish : game->arrivedFishs) {
    const Vector3 at = fish->transform()->position();
    EXPECT_LE(std::abs(at.x), game->poolArea.x);
    EXPECT_LE(std::abs(at.y), game->poolArea.y);
  }
  // The fish wander: each goes from idle to moving within 2.5 s, and stays in the pool.
  std::set<const FishController*> moved;
  const double until = lv::engine::Time::TimeAsDouble() + 2.6;
  ASSERT_TRUE(TickUntilReal([&] {
    for (const auto& fish : game->arrivedFishs) {
      if (fish->CurrentState() == FishStateType::Move) moved.insert(fish.Get());
    }
    return lv::engine::Time::TimeAsDouble() >= until;
  }));
  EXPECT_EQ(moved.size(), 13u);
  for (const auto& fish : game->arrivedFishs) {
    const Vector3 at = fish->transform()->position();
    EXPECT_LE(std::abs(at.x), game->poolArea.x + 0.01f);
    EXPECT_LE(std::abs(at.y), game->poolArea.y + 0.01f);
  }
}

// The lift's moment after the dip against what it does to the paper; each lift catches the fish
// under the scoop.
TEST_F(FishScoopingTest, TheSoakWindowWeakensThePaperAndEveryOtherLiftBreaksIt) {
  struct Case {
    double liftAfter;
    float healthAfter;
    bool broken;
  };
  for (const Case c : {Case{1.7, 1.f, false}, Case{1.5, 0.f, true}, Case{1.8, 0.f, true}, Case{0.1, 0.f, true}}) {
    SCOPED_TRACE(c.liftAfter);
    FishScoopingGameManager* game = Playing();
    ASSERT_NE(game, nullptr);
    FishController* guppy = Of(*game, FishType::Guppyfish).front();
    const Vector3 scoop(1, 1, 0);
    TapAt(*game, scoop);
    ASSERT_TRUE(game->isScooping);
    EXPECT_TRUE(game->scooper->gameObject()->activeSelf());
    EXPECT_EQ(game->scooper->LastAnimation(), "Scooping");
    Wait(c.liftAfter);
    Lay(*guppy, scoop);
    ClearAround(*game, {guppy});
    TapAt(*game, Vector3(-2, -3, 0));  // the lift may be anywhere
    EXPECT_FALSE(game->isScooping);
    EXPECT_FLOAT_EQ(game->currentFishScoopHealth, c.healthAfter);
    EXPECT_EQ(game->score, 20) << "the guppy is caught all the same";
    EXPECT_EQ(Panel(*game).LastBubble(), "+20 pt");
    EXPECT_EQ(game->arrivedFishs.size(), 12u);
    EXPECT_EQ(game->scooper->LastAnimation(), c.broken ? "Broken" : "Scooping");
    if (c.broken) {
      // A broken paper takes no taps; the spare comes 2 s later.
      TapAt(*game, scoop);
      EXPECT_FALSE(game->isScooping);
      Wait(2.1);
      EXPECT_EQ(game->currentFishScoopCount, 1);
      EXPECT_FLOAT_EQ(game->currentFishScoopHealth, 2.f);
      EXPECT_EQ(Panel(*game).scooperCountText->text(), "x 1");
    } else {
      // A second lift in the window breaks the weakened paper.
      TapAt(*game, scoop);
      Wait(1.7);
      TapAt(*game, scoop);
      EXPECT_FLOAT_EQ(game->currentFishScoopHealth, 0.f);
      EXPECT_EQ(game->scooper->LastAnimation(), "Broken");
    }
    game->Quit();
    ASSERT_TRUE(Unloaded());
    SetItem("mat00443__", {{"amount", 3}});
  }
}

TEST_F(FishScoopingTest, APaperLeftInTheWaterBreaksWhenFullAndCatchesNothing) {
  FishScoopingGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  FishController* goldfish = Of(*game, FishType::Goldfish).front();
  TapAt(*game, Vector3(0, 0, 0));
  Lay(*goldfish, Vector3(0, 0, 0));
  ClearAround(*game, {goldfish});
  Wait(1.9);
  EXPECT_TRUE(game->isScooping);
  Wait(0.2);
  EXPECT_FALSE(game->scooper->isScooping);
  EXPECT_FLOAT_EQ(game->scooper->scoopValue, 1.f);
  EXPECT_FLOAT_EQ(game->currentFishScoopHealth, 0.f);
  EXPECT_EQ(game->score, 0);
  EXPECT_EQ(game->arrivedFishs.size(), 13u);
  Wait(0.9);
  EXPECT_FALSE(game->scooper->gameObject()->activeSelf()) << "the broken paper shows for 0.8 s";
}

// A fish along x at a distance from the scoop's centre: 9 colliders 0.1 apart, so at 0.75 seven lie
// in the circle of 1 and at 0.85 only six.
TEST_F(FishScoopingTest, AFishIsCaughtWithSevenOfItsCollidersInTheScoop) {
  struct Case {
    float distance;
    std::int32_t score;
  };
  FishScoopingGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  for (const Case c : {Case{0.75f, 20}, Case{0.85f, 0}}) {
    SCOPED_TRACE(c.distance);
    game->score = 0;
    game->currentFishScoopHealth = 2;
    FishController* guppy = Of(*game, FishType::Guppyfish).front();
    TapAt(*game, Vector3(0, 0, 0));
    Lay(*guppy, Vector3(c.distance, 0, 0));
    ClearAround(*game, {guppy});
    TapAt(*game, Vector3(0, 0, 0));
    EXPECT_EQ(game->score, c.score);
  }
}

TEST_F(FishScoopingTest, OneLiftCatchesSeveralFishAndShowsTheirSum) {
  FishScoopingGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  FishController* goldfish = Of(*game, FishType::Goldfish).front();
  const std::vector<FishController*> guppies = Of(*game, FishType::Guppyfish);
  TapAt(*game, Vector3(1, -1, 0));
  Lay(*goldfish, Vector3(1, -1, 0));
  Lay(*guppies[0], Vector3(1, -0.7f, 0));
  Lay(*guppies[1], Vector3(1, -1.3f, 0));
  ClearAround(*game, {goldfish, guppies[0], guppies[1]});
  TapAt(*game, Vector3(1, -1, 0));
  EXPECT_EQ(game->score, 140);
  EXPECT_EQ(Panel(*game).LastBubble(), "+140 pt");
  EXPECT_EQ(Panel(*game).scoreText->text(), "140");
  EXPECT_EQ(game->arrivedFishs.size(), 10u);
  EXPECT_FALSE(goldfish->gameObject()->activeSelf()) << "a caught fish goes back to its pool";
}

TEST_F(FishScoopingTest, TheThirdBrokenPaperEndsInAVictoryThatTheWorldPaysOnce) {
  FishScoopingGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  FishController* goldfish = Of(*game, FishType::Goldfish).front();
  // Three papers, each lifted at once over a fish: a goldfish first, then empty water.
  for (int paper = 0; paper < 3; ++paper) {
    SCOPED_TRACE(paper);
    TapAt(*game, Vector3(0, 0, 0));
    if (paper == 0) {
      Lay(*goldfish, Vector3(0, 0, 0));
      ClearAround(*game, {goldfish});
    }
    TapAt(*game, Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(game->currentFishScoopHealth, 0.f);
    if (paper < 2) {
      Wait(2.1);
      EXPECT_EQ(game->state.Current(), ArcadeGameState::Play);
    }
  }
  EXPECT_EQ(game->score, 100);
  EXPECT_EQ(game->state.Current(), ArcadeGameState::Play) << "the end comes 2 s after the last break";
  ASSERT_TRUE(TickUntilReal([game] { return game->state.Current() == ArcadeGameState::Victory; }));
  EXPECT_TRUE(game->arrivedFishs.empty()) << "the end of play takes every fish back";
  ArcadeGameResultPanel& result = *Ui().resultPanel;
  ASSERT_TRUE(TickUntilReal([&result] { return result.IsDraining(); }));
  EXPECT_EQ(result.TotalScore(), 100);
  EXPECT_EQ(Tickets("mat00443__"), 2);
  EXPECT_TRUE(result.closeButton->Click()) << "the first press ends the count-up";
  EXPECT_TRUE(result.closeButton->Click()) << "the second quits";
  ASSERT_TRUE(Unloaded());
  EXPECT_EQ(Tickets("mat00443__"), 2) << "paid once";
}

TEST_F(FishScoopingTest, AQuitDuringPlayTakesTheFishAndClaimsNothing) {
  FishScoopingGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  FishController* fish = game->arrivedFishs.front().Get();
  TapAt(*game, Vector3(0, 0, 0));
  TapAt(*game, Vector3(0, 0, 0));  // broken: the refill is pending
  ASSERT_TRUE(Panel(*game).closeButton->Click());
  EXPECT_FALSE(fish->gameObject()->activeSelf());
  ASSERT_TRUE(Unloaded());
  EXPECT_EQ(unloads, std::vector<bool>{false});
  Wait(3);
  EXPECT_EQ(Tickets("mat00443__"), 3);
}

}  // namespace
}  // namespace Lumaville
