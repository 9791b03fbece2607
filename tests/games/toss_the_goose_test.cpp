// Redi Zav Udidi against the world on the virtual clock, in the scene its content lays out, the
// pointer pressing, dragging and releasing the cannon's and the berries' areas at world points:
// the power swing and the aim's limits, a throw over an open field to its rest and the claim the
// world pays once, an obstacle's catch, a spring's two kicks, the berries, a continue that lays the
// field out anew, and a quit during the result's delay that claims nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/animator.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/player_loop.hpp"
#include "engine/transform.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "games/arcade/toss_the_goose/toss_the_goose_manager.hpp"
#include "tests/games/arcade_world_fixture.hpp"

namespace Lumaville {
namespace {

using lv::engine::Vector2;
using lv::engine::Vector3;

// Wraps the game in short helpers: Playing opens a started game, Touch feeds pointer events to the
// areas' handlers, and Fire joins a press, a hold and a release into one throw. All waiting goes
// by the engine's clock through Wait or TickUntilReal, so nothing moves between two calls that do
// not tick, and the tests lean on that to read values at an exact moment.
class TossTheGooseTest : public test::ArcadeWorldFixture {
 protected:
  void SetUp() override {
    ArcadeWorldFixture::SetUp();
    // The scene has to be registered before Playing asks StartGame for the game, so it belongs
    // here and not in the tests.
    TossTheGooseGameManager::RegisterScene(*scenes);
  }
  TossTheGooseGameManager* Playing() {
    TossTheGooseGameManager* game = StartGame<TossTheGooseGameManager>("ard00004");
    // Null stands for either failure, a game that did not start or one that did not reach play, so
    // each test asserts on the result before using it.
    if (game == nullptr || !EnterPlay(*game)) return nullptr;
    return game;
  }
  static TossGooseMainGamePanel& Panel(TossTheGooseGameManager& game) { return *game.MainGamePanel(); }
  // Null while no goose is out, as after a continue. Tests fetch it after the shot and assert on
  // it first.
  static GooseController* Goose(TossTheGooseGameManager& game) { return game.cannonController->CurrentGoose(); }

  enum class Pointer { Down, Drag, Up };
  // The pointer at a world point of a shown area; false when the area is hidden.
  static bool Touch(ImageTrigger* area, Pointer what, Vector2 world) {
    // The handlers are called directly, with no raycast to leave out a hidden area, so this check
    // does that. It asks activeInHierarchy, which also turns false when a parent is hidden.
    if (area == nullptr || !area->gameObject()->activeInHierarchy()) return false;
    lv::engine::ui::PointerEventData data;
    // The world point is the one field of the event filled in here; the rest keeps its defaults.
    data.pointerCurrentRaycast.worldPosition = Vector3(world.x, world.y, 0);
    if (what == Pointer::Down) area->OnPointerDown(data);
    if (what == Pointer::Drag) area->OnDrag(data);
    if (what == Pointer::Up) area->OnPointerUp(data);
    return true;
  }
  static bool Cannon(TossTheGooseGameManager& game, Pointer what, Vector2 world) {
    return Touch(Panel(game).CannonTrigger(), what, world);
  }
  // A berry needs no more than the press. The false that Touch returns for a hidden area is what
  // tests use to show that berries are not on offer.
  static bool Berry(TossTheGooseGameManager& game, Vector2 world) {
    return Touch(Panel(game).BerryTrigger(), Pointer::Down, world);
  }
  // A point the pivot sees at the angle (degrees), ten units away.
  static Vector2 AimPoint(TossTheGooseGameManager& game, float degrees) {
    const Vector3 pivot = game.cannonController->pivot->position();
    const float radians = degrees * lv::engine::Mathf::Deg2Rad;
    // At 45 degrees this is the pivot plus about (7.07, 7.07). The offset starts at the pivot and
    // not at the world's origin, because the angle is measured from there.
    return Vector2(pivot.x + 10 * std::cos(radians), pivot.y + 10 * std::sin(radians));
  }
  void Wait(double seconds) {
    // The deadline is fixed before the first tick. The loop ends on the first tick at or past it,
    // so a wait can overrun by up to a tick, and the bounds in the tests leave room for that.
    const double until = lv::engine::Time::TimeAsDouble() + seconds;
    ASSERT_TRUE(TickUntilReal([until] { return lv::engine::Time::TimeAsDouble() >= until; }));
  }
  // The props out of the goose's way, far down the field.
  static void ClearTheField(TossTheGooseGameManager& game) {
    float x = 2500;
    // x grows before each use, so the springs start at 2510 and the obstacles follow on from the
    // last spring: seven springs end at 2570 and three obstacles stand at 2580 to 2600. No two
    // props share a place.
    for (const auto& spring : game.createdSprings) spring->transform()->SetPosition(Vector3(x += 10, 0.5f, 0));
    for (const auto& obstacle : game.createdObstacles) obstacle->transform()->SetPosition(Vector3(x += 10, 0.5f, 0));
  }
  // Aims at the angle, holds the press for the seconds and releases where it aimed.
  void Fire(TossTheGooseGameManager& game, float degrees, double hold) {
    // Worked out once, so the press and the release hit the same point and the release does not
    // change the aim.
    const Vector2 aim = AimPoint(game, degrees);
    ASSERT_TRUE(Cannon(game, Pointer::Down, aim));
    // The pivot turns at 80 degrees a second: a second brings it to any aim.
    if (hold > 0) Wait(hold);
    // A fatal failure in here leaves Fire alone and not the test that called it, which is why
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(Cannon(game, Pointer::Up, aim));
  }
};

// Follows one long press from start to shot: the power's way up and back, the clamped aim, the
// pivot trailing behind it, and finally a release whose speed is worked out from the power read
// just before.
TEST_F(TossTheGooseTest, ThePowerSwingsWhileThePressLastsAndTheAimStaysBetweenItsLimits) {
  TossTheGooseGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(Panel(*game).CannonTrigger()->gameObject()->activeSelf());
  EXPECT_FALSE(Panel(*game).BerryTrigger()->gameObject()->activeSelf());
  EXPECT_EQ(Panel(*game).textDynamicDistance->text(), "0 m.");
  EXPECT_FALSE(Berry(*game, Vector2(5, 1))) << "no berries before the goose is out";
  CannonController& cannon = *game->cannonController;

  ASSERT_TRUE(Cannon(*game, Pointer::Down, AimPoint(*game, 45)));
  EXPECT_TRUE(game->aimingVisual->gameObject()->activeSelf());
  // No tick has run since the press, so the rise above 500 comes from the press handler itself.
  // The upper bound of 520 shows it was a single small step.
  EXPECT_GT(game->currentCannonPower, 500.f) << "the swing takes its first step at the press";
  EXPECT_LT(game->currentCannonPower, 520.f);
  // From 500 to at least 1975 in 2.5 s is roughly 590 a second. The press is never let go, so the
  // second wait carries on the same swing and meets it on its way down.
  Wait(2.5);
  EXPECT_GE(game->currentCannonPower, 1975.f) << "2.5 s of holding reach the top";
  // The bar holds the power itself and not a fraction between 0 and 1.
  EXPECT_FLOAT_EQ(Panel(*game).powerDrainingBar->value(), game->currentCannonPower);
  Wait(2.5);
  EXPECT_LE(game->currentCannonPower, 540.f) << "5 s are back near the bottom";
  EXPECT_GE(game->currentCannonPower, 500.f);

  // Dragging: below the pivot aims level, steeply above at 70 degrees; the origin is no aim.
  struct Case {
    Vector2 point;
    float angle;
  };
  const Vector3 pivot = cannon.pivot->position();
  // Seen from the pivot, (5, -3) lies at about -31 degrees and is raised to 0, while (0.5, 9) lies
  // at about 87 and is cut to 70. The origin leaves the aim as it was, so its expected 70 comes
  // from the case before it: the order of the cases matters.
  for (const Case c : {Case{Vector2(pivot.x + 5, pivot.y - 3), 0.f}, Case{Vector2(pivot.x + 0.5f, pivot.y + 9), 70.f},
                       Case{Vector2(0, 0), 70.f}, Case{AimPoint(*game, 20), 20.f}}) {
    ASSERT_TRUE(Cannon(*game, Pointer::Drag, c.point));
    // AimAngle is the angle aimed for and changes with the drag at once. No tick runs in this
    // loop, so the pivot's own rotation has had no time to follow.
    EXPECT_NEAR(cannon.AimAngle(), c.angle, 0.01f) << c.point.x << ", " << c.point.y;
  }
  // The visual sits on the pointer's point itself, at z 0, and not at a fixed distance along the
  // aim.
  EXPECT_EQ(game->aimingVisual->position(), Vector3(AimPoint(*game, 20).x, AimPoint(*game, 20).y, 0));
  // The pivot lags: from 70 degrees toward 20 it covers 80 degrees a second.
  ASSERT_TRUE(Cannon(*game, Pointer::Drag, AimPoint(*game, 70)));
  // The widest turn, from 0 to 70 degrees, takes 0.875 s at 80 degrees a second, so after one
  // second the pivot surely stands at 70.
  Wait(1);
  ASSERT_TRUE(Cannon(*game, Pointer::Drag, AimPoint(*game, 20)));
  // A quarter of a second covers 20 degrees, which puts the pivot near 50 on its way to 20. The
  // bounds of 40 and 60 allow for the ticks' rounding and still tell it apart from both ends.
  Wait(0.25);
  const float lagging = cannon.pivot->eulerAngles().z;
  EXPECT_GT(lagging, 40.f);
  EXPECT_LT(lagging, 60.f);

  // A release at once after the turn fires along the lagging pivot, with the power of the moment.
  const float power = game->currentCannonPower;
  ASSERT_TRUE(Cannon(*game, Pointer::Up, AimPoint(*game, 20)));
  GooseController* goose = Goose(*game);
  ASSERT_NE(goose, nullptr);
  EXPECT_FALSE(game->IsDrainingCannonPower());
  EXPECT_FALSE(Panel(*game).CannonTrigger()->gameObject()->activeSelf());
  EXPECT_TRUE(Panel(*game).BerryTrigger()->gameObject()->activeSelf());
  EXPECT_FALSE(game->aimingVisual->gameObject()->activeSelf());
  EXPECT_EQ(goose->CurrentState(), GooseStateType::Fly);
  EXPECT_EQ(goose->animator()->GetInteger("State"), 1);
  const float facing = goose->transform()->eulerAngles().z;
  // The aim asks for 20 degrees while the pivot is still near 50, so a match with the pivot proves
  // which of the two sets the goose's direction.
  EXPECT_NEAR(facing, cannon.pivot->eulerAngles().z, 0.01f);
  // The force acts over one fixed step of 0.02 s on a goose of mass 0.5.
  ASSERT_TRUE(TickUntilReal([goose] { return goose->Velocity().x != 0; }));
  const Vector2 velocity = goose->Velocity();
  // Force times time over mass: a power of 1000 gives 1000 * 0.02 / 0.5 = 40 units a second. The
  // speed shows up with a later physics step, hence the wait for a velocity other than zero.
  const float speed = power * 0.02f / 0.5f;
  EXPECT_NEAR(velocity.x, speed * std::cos(facing * lv::engine::Mathf::Deg2Rad), 1.f);
  EXPECT_NEAR(velocity.y, speed * std::sin(facing * lv::engine::Mathf::Deg2Rad), 1.f);
  game->Quit();
  ASSERT_TRUE(Unloaded());
}

// Takes a strong throw from the cannon to the payout: it turns the goose round in mid-air, watches
// it come to rest, compares the score with the labels, then waits out the delay and counts the
// tickets on both sides of leaving the game.
TEST_F(TossTheGooseTest, AThrowEndsWhereTheGooseRestsAndTheWorldPaysItsScoreOnce) {
  struct Case {
    float distance;
    std::int32_t score;
  };
  // The cases fit one point for 30 of distance with the fraction dropped: 2999 / 30 is 99.97 and
  // gives 99, 3000 gives exactly 100, and 29996 / 30 is 999.87 and gives 999.
  for (const Case c : {Case{0, 0}, Case{2999, 99}, Case{3000, 100}, Case{29996, 999}}) {
    EXPECT_EQ(TossTheGooseGameManager::ScoreOfDistance(c.distance), c.score) << c.distance;
  }
  TossTheGooseGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  ClearTheField(*game);
  ASSERT_NO_FATAL_FAILURE(Fire(*game, 45, 2.5));
  GooseController* goose = Goose(*game);
  ASSERT_NE(goose, nullptr);
  // A goose sent left is turned round at the same speed by its next frame.
  ASSERT_TRUE(TickUntilReal([goose] { return goose->CurrentState() == GooseStateType::Fall; }));
  const Vector2 falling = goose->Velocity();
  ASSERT_GT(falling.x, 1.f);
  // Set on the body directly, because a throw over a cleared field gives the goose no reason to
  // turn left by itself.
  goose->rb()->SetVelocity(Vector2(-falling.x, falling.y));
  // Noted after the velocity is changed, so the wait below cannot end before a new frame has seen
  // the leftward speed.
  const std::int64_t frame = Frame();
  ASSERT_TRUE(TickUntilReal([this, frame] { return Frame() > frame; }));
  EXPECT_NEAR(goose->Velocity().x, falling.x, 0.5f);
  // From then on it only goes right, through flight and fall to its rest.
  float lastX = goose->transform()->position().x;
  std::set<GooseStateType> states;
  ASSERT_TRUE(TickUntilReal([&] {
    const float x = goose->transform()->position().x;
    EXPECT_GE(x, lastX - 0.001f);
    lastX = x;
    states.insert(goose->CurrentState());
    // LastScore stays below zero until a throw has been scored, so zero or more marks the end of
    // this one, even for a throw worth nothing.
    return game->LastScore() >= 0;
  }));
  EXPECT_TRUE(states.contains(GooseStateType::Fall));
  EXPECT_EQ(goose->CurrentState(), GooseStateType::Stop);
  EXPECT_EQ(goose->animator()->GetInteger("State"), 3);
  EXPECT_EQ(goose->Velocity(), Vector2(0, 0));
  const float x = goose->transform()->position().x;
  EXPECT_GT(x, 100.f) << "a full-power throw at 45 degrees goes far";
  const float distance = game->GetCurrentGooseDistance();
  // Ten metres of distance to one world unit, so a point of score is three units of field. The
  // score of 100 asked for below therefore needs the goose to rest at x 300 or beyond.
  EXPECT_FLOAT_EQ(distance, x * 10);
  const std::int32_t score = game->LastScore();
  EXPECT_EQ(score, TossTheGooseGameManager::ScoreOfDistance(distance));
  EXPECT_GE(score, 100) << "enough for the lowest tier";
  EXPECT_EQ(Panel(*game).textScore->text(), std::to_string(score));
  // The label shows the distance rounded to a whole metre, while the score is worked out from the
  // unrounded value.
  EXPECT_EQ(Panel(*game).textDynamicDistance->text(), std::to_string(static_cast<int>(std::lround(distance))) + " m.");
  BestScoreLabel& label = *game->bestScoreLabel;
  EXPECT_TRUE(label.gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(label.transform()->position().x, x);
  EXPECT_EQ(label.textDistance->text(), std::to_string(static_cast<int>(std::lround(distance))));
  EXPECT_FALSE(Panel(*game).BerryTrigger()->gameObject()->activeSelf());

  // A tenth of a second short of the delay, so that an overrun of the wait still falls before the
  // win.
  Wait(1.9);
  EXPECT_EQ(game->state.Current(), ArcadeGameState::Play) << "the throw is won 2 s after the rest";
  ASSERT_TRUE(TickUntilReal([game] { return game->state.Current() == ArcadeGameState::Victory; }));
  ArcadeGameResultPanel& result = *Ui().resultPanel;
  // The count-up has to be running before the button is pressed, since the first press is expected
  // to end it and the second to leave.
  ASSERT_TRUE(TickUntilReal([&result] { return result.IsDraining(); }));
  EXPECT_EQ(result.TotalScore(), score);
  EXPECT_EQ(Tickets("mat00277__"), 2);
  EXPECT_TRUE(result.closeButton->Click()) << "the first press ends the count-up";
  EXPECT_TRUE(result.closeButton->Click()) << "the second quits";
  ASSERT_TRUE(Unloaded());
  // One entry means that the game was unloaded a single time.
  EXPECT_EQ(unloads, std::vector<bool>{false});
  EXPECT_EQ(Tickets("mat00277__"), 2) << "paid once";
}

// A level shot into a fence placed close by. The catch ends the throw by another way than coming
// to rest, with the goose hidden and Ready instead of lying in Stop, yet it is scored and won in
// the same manner.
TEST_F(TossTheGooseTest, AnObstacleCatchesTheGooseWhereItIsAndTheThrowEnds) {
  TossTheGooseGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  ClearTheField(*game);
  Obstacle& fence = *game->createdObstacles.front();
  // Moved back into the path after the field was cleared, at x 5 and the height the props use on
  // the ground.
  fence.transform()->SetPosition(Vector3(5, 0.5f, 0));
  ASSERT_NO_FATAL_FAILURE(Fire(*game, 0, 1));
  GooseController* goose = Goose(*game);
  ASSERT_NE(goose, nullptr);
  ASSERT_TRUE(TickUntilReal([game] { return game->LastScore() >= 0; }));
  EXPECT_TRUE(fence.isTrapped);
  EXPECT_EQ(fence.animator()->GetInteger("State"), 1);
  EXPECT_FALSE(goose->gameObject()->activeSelf()) << "a caught goose is gone from the field";
  EXPECT_EQ(goose->CurrentState(), GooseStateType::Ready);
  const float x = goose->transform()->position().x;
  // The catch happens where the two bodies meet, so the goose stays short of the fence's centre at
  // 5, and the best-score label stands at the goose and not at the fence.
  EXPECT_LT(x, 5.f);
  EXPECT_GT(x, 2.f);
  const std::int32_t score = TossTheGooseGameManager::ScoreOfDistance(x * 10);
  EXPECT_EQ(game->LastScore(), score);
  // With x below 5 the distance is below 50, and 50 / 30 drops to 1, so the score can be 0 or 1.
  EXPECT_LE(score, 1);
  EXPECT_FLOAT_EQ(game->bestScoreLabel->transform()->position().x, x);
  // A second touch of the trapped obstacle catches nothing more.
  fence.OnCollisionEnter2D(*goose->GetComponent<lv::engine::Collider2D>());
  EXPECT_EQ(game->LastScore(), score);
  ASSERT_TRUE(TickUntilReal([game] { return game->state.Current() == ArcadeGameState::Victory; }));
  game->Quit();
  ASSERT_TRUE(Unloaded());
}

// Covers two fields in one game: the first throw uses up a spring, then a continue puts goose,
// power and labels back, and the second field has to be as fresh and as well spread as the first.
TEST_F(TossTheGooseTest, ASpringKicksTheGooseTwiceAThrowAndTheNextThrowPlacesTheFieldAnew) {
  TossTheGooseGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  // A reference to the scene's own list of points, which the placing must leave whole: the points
  // used up are taken from propPointTemps.
  const std::vector<Vector2>& authored = game->propVisualizer->objectPoints;
  // Every prop on a point of its own, the first spring on the first point.
  const auto placed = [game, &authored] {
    EXPECT_EQ(game->createdSprings.size(), 7u);
    EXPECT_EQ(game->createdObstacles.size(), 3u);
    // Seven springs and three obstacles take ten points, and the points left over stay in the
    // list.
    EXPECT_EQ(game->propPointTemps.size(), authored.size() - 10);
    std::set<std::pair<float, float>> used;
    for (const auto& spring : game->createdSprings) used.insert({spring->transform()->position().x, spring->transform()->position().y});
    for (const auto& obstacle : game->createdObstacles) {
      used.insert({obstacle->transform()->position().x, obstacle->transform()->position().y});
      EXPECT_FALSE(obstacle->isTrapped);
    }
    // The set keeps equal positions once, so ten entries mean that no two of the ten props share a
    // point.
    EXPECT_EQ(used.size(), 10u);
    const Vector3 first = game->createdSprings.front()->transform()->position();
    EXPECT_EQ(Vector2(first.x, first.y), authored.front());
    EXPECT_EQ(game->createdSprings.front()->gameObject()->name(), "Spring - 0");
  };
  placed();
  ClearTheField(*game);
  Spring& spring = *game->createdSprings.front();
  // Brought back from far down the field to x 4, into the way of the level shot.
  spring.transform()->SetPosition(Vector3(4, 0.5f, 0));
  ASSERT_NO_FATAL_FAILURE(Fire(*game, 0, 1));
  GooseController* goose = Goose(*game);
  ASSERT_NE(goose, nullptr);
  // The low shot runs into the spring's trigger and is thrown up.
  ASSERT_TRUE(TickUntilReal([&spring] { return spring.currentBonceCount == 1; }));
  ASSERT_TRUE(TickUntilReal([goose] { return goose->Velocity().y > 4; }));
  EXPECT_EQ(goose->CurrentState(), GooseStateType::Fly);
  EXPECT_TRUE(spring.springCollider()->enabled());
  // The second kick spends the spring: it lets the goose through after that.
  lv::engine::Collider2D& body = *goose->GetComponent<lv::engine::Collider2D>();
  // The handler is called directly with the goose's collider, which gives the second kick without
  // having to steer the goose back into the spring.
  spring.OnTriggerEnter2D(body);
  EXPECT_EQ(spring.currentBonceCount, 2);
  EXPECT_FALSE(spring.springCollider()->enabled());
  const std::int32_t plays = goose->BounceEffectPlays();
  EXPECT_GE(plays, 2);

  ASSERT_TRUE(TickUntilReal([game] { return game->state.Current() == ArcadeGameState::Victory; }));
  ArcadeGameResultPanel& result = *Ui().resultPanel;
  ASSERT_TRUE(TickUntilReal([&result] { return result.IsDraining(); }));
  EXPECT_TRUE(result.playAgainButton->Click()) << "the first press ends the count-up";
  EXPECT_TRUE(result.playAgainButton->Click()) << "the second continues";
  // From here to the score label no tick runs, so all of this has been put back by the time the
  // second click returns.
  EXPECT_EQ(game->state.Current(), ArcadeGameState::Intro);
  EXPECT_EQ(game->cannonController->CurrentGoose(), nullptr);
  // The pointer from the first throw can still be read, because the goose was hidden and put back
  // in its pool and not destroyed.
  EXPECT_FALSE(goose->gameObject()->activeSelf()) << "the goose went back to its pool";
  EXPECT_FALSE(game->bestScoreLabel->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(game->currentCannonPower, 500.f);
  EXPECT_EQ(game->aimingVisual->position(), game->aimingVisualDefaultPoint->position());
  EXPECT_EQ(Panel(*game).textScore->text(), "0");
  ASSERT_TRUE(EnterPlay(*game));
  placed();
  // The spring spent above had its collider off and a count of 2, so enabled colliders and zero
  // counts show that nothing of the first throw is left on the new field.
  for (const auto& placedSpring : game->createdSprings) {
    EXPECT_TRUE(placedSpring->springCollider()->enabled());
    EXPECT_EQ(placedSpring->currentBonceCount, 0);
  }
  EXPECT_EQ(Tickets("mat00277__"), 2) << "the first throw's claim took one ticket";
  game->Quit();
  ASSERT_TRUE(Unloaded());
}

// Spends the three berries one after another: a miss, a hit and a last miss. The two misses cost
// as much as the hit, and the area closes when the count reaches zero.
TEST_F(TossTheGooseTest, ABerryKicksTheGooseInItsReachAndTheThirdHidesTheBerryArea) {
  TossTheGooseGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  ClearTheField(*game);
  ASSERT_NO_FATAL_FAILURE(Fire(*game, 30, 1));
  GooseController* goose = Goose(*game);
  ASSERT_NE(goose, nullptr);
  // Waits for the fall so that a kick can be seen as a change from Fall back to Fly.
  ASSERT_TRUE(TickUntilReal([goose] { return goose->CurrentState() == GooseStateType::Fall; }));
  TossGooseMainGamePanel& panel = Panel(*game);
  const auto berriesShown = [&panel] {
    // Counts the icons by their own active flag, so the result does not depend on whether the
    // panel around them is shown.
    return std::count_if(panel.berrys.begin(), panel.berrys.end(), [](const auto& icon) { return icon->activeSelf(); });
  };
  EXPECT_EQ(berriesShown(), 3);
  // Far from the goose: spent for nothing.
  const Vector3 at = goose->transform()->position();
  // Ten across and ten up is about 14 units away, outside the berry's reach, so the state must
  // stay Fall.
  ASSERT_TRUE(Berry(*game, Vector2(at.x + 10, at.y + 10)));
  EXPECT_EQ(game->remainigBerryCount, 2);
  EXPECT_EQ(berriesShown(), 2);
  EXPECT_EQ(goose->CurrentState(), GooseStateType::Fall);
  // Within reach: the goose is kicked up and on.
  const float vx = goose->Velocity().x;
  const Vector3 near = goose->transform()->position();
  const std::int32_t plays = goose->BounceEffectPlays();
  ASSERT_TRUE(Berry(*game, Vector2(near.x + 1, near.y)));
  EXPECT_EQ(goose->CurrentState(), GooseStateType::Fly);
  EXPECT_EQ(goose->BounceEffectPlays(), plays + 1);
  // Read before any tick: the fall has been cancelled and the new force has not acted yet.
  EXPECT_FLOAT_EQ(goose->Velocity().y, 0.f) << "the kick starts from no fall";
  ASSERT_TRUE(TickUntilReal([goose] { return goose->Velocity().y != 0; }));
  // 400 * 0.02 / 0.5 is 16 units a second upward. Because the fall was cancelled first, the figure
  // does not depend on how fast the goose was dropping.
  EXPECT_NEAR(goose->Velocity().y, 400 * 0.02f / 0.5f, 0.5f);
  EXPECT_GT(goose->Velocity().x, vx);
  // The berry that missed was created too, so there are two, and the newest stands last, at the
  // very point pressed.
  EXPECT_EQ(game->createdBerrys.size(), 2u);
  EXPECT_EQ(game->createdBerrys.back()->transform()->position(), Vector3(near.x + 1, near.y, 0));
  ASSERT_TRUE(Berry(*game, Vector2(near.x + 40, near.y)));
  EXPECT_EQ(game->remainigBerryCount, 0);
  EXPECT_EQ(berriesShown(), 0);
  EXPECT_FALSE(panel.BerryTrigger()->gameObject()->activeSelf()) << "no berries left";
  // This press would be well placed; it is refused because the area is hidden.
  EXPECT_FALSE(Berry(*game, Vector2(near.x, near.y)));
  game->Quit();
  ASSERT_TRUE(Unloaded());
  // The game was left with the goose still on its way, so no score was claimed and the three
  // tickets are untouched.
  EXPECT_EQ(Tickets("mat00277__"), 3);
}

// Leaves in the gap between the scored throw and the win two seconds later, then waits beyond the
// moment the win would have come.
TEST_F(TossTheGooseTest, AQuitDuringTheResultsDelayClaimsNothing) {
  TossTheGooseGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  ClearTheField(*game);
  // A fence close by ends the throw soon and at a known place.
  game->createdObstacles.front()->transform()->SetPosition(Vector3(5, 0.5f, 0));
  ASSERT_NO_FATAL_FAILURE(Fire(*game, 0, 1));
  ASSERT_TRUE(TickUntilReal([game] { return game->LastScore() >= 0; }));
  // Half of the two-second delay: the score stands, but the claim has not been made.
  Wait(1);
  ASSERT_TRUE(Panel(*game).closeButton->Click());
  ASSERT_TRUE(Unloaded());
  EXPECT_EQ(unloads, std::vector<bool>{false});
  // Longer than what was left of the delay, so a win still pending after the unload would have
  // taken its ticket by now.
  Wait(3);
  EXPECT_EQ(Tickets("mat00277__"), 3);
}

}  // namespace
}  // namespace Lumaville
