// Reva Da Vo against the world on the virtual clock, in the scene its content lays out: the
// computer's target charges by wind and draw, the wind's side factor, the score's combo, a bone
// thrown at the hit charge flying onto Meow and one let go at once landing short, the double shot's
// two bones, the turn that passes when the player does not press, the items' buttons, and games
// played to a result whose score the world pays once with a ticket; a quit during the last delay
// claims nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/game_object.hpp"
#include "engine/shown.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "games/arcade/meow_vs_bo/meow_vs_bo_manager.hpp"
#include "tests/games/arcade_world_fixture.hpp"

namespace Lumaville {
namespace {

using Dir = MeowBoWindDirectionType;
using WindT = MeowBoWindType;

// Combat(), Status() and Panel() go through the game's singletons and dereference what they get
// without a test. Call them only after StartGame or Playing() has returned a game, as each test
// here does first.
class MeowVsBoTest : public test::ArcadeWorldFixture {
 protected:
  void SetUp() override {
    ArcadeWorldFixture::SetUp();
    MeowVsBoGameManager::RegisterScene(*scenes);
  }
  // Returns null when the start fails or when the game does not reach play, so a test checks it
  // with ASSERT_NE before it touches a helper.
  MeowVsBoGameManager* Playing() {
    MeowVsBoGameManager* game = StartGame<MeowVsBoGameManager>("ard00003");
    if (game == nullptr || !EnterPlay(*game)) return nullptr;
    return game;
  }
  static MeowBoCombatManager& Combat() { return *MeowBoCombatManager::Instance(); }
  static MeowBoStatusManager& Status() { return *MeowBoStatusManager::Instance(); }
  static MeowBoWindManager& Wind() { return MeowBoWindManager::Instance(); }
  static MeowVsBoMainGamePanel& Panel() { return *MeowVsBoGameManager::MaingamePanel(); }
  static void NoWind() { Wind().SetWindPower(0, Dir::Normal, WindT::Normal); }

  // Bo's turn from its start, with no wind (the computer's aim stopped).
  static void BoTurn(MeowVsBoGameManager& game) {
    // The order matters: a throw still being prepared is stopped first, turnState is set before
    // StartTurn begins the turn, and the wind is cleared last, so whatever wind StartTurn leaves
    // is replaced.
    Combat().StopThrows();
    game.turnState = MeowBoTurnState::BoTurn;
    game.StartTurn();
    NoWind();
  }
  // The player's press and release with the charge at `charge`.
  static void Throw(MeowVsBoGameManager& game, float charge) {
    // The charge is written between the press and the release with no tick in between, so the bone
    // leaves with exactly this charge and not with what the time held would have built up.
    Panel().OnMouseDown(lv::engine::Vector2(540, 960));
    Combat().bonusPower = charge;
    Panel().OnMouseUp(lv::engine::Vector2(540, 960));
    (void)game;
  }
};

// Needs only a started game, not one in play: the wind and the target charge are called directly
// and no tick runs.
TEST_F(MeowVsBoTest, TheComputersTargetChargeByWindAndDraw) {
  MeowVsBoGameManager* game = StartGame<MeowVsBoGameManager>("ard00003");
  ASSERT_NE(game, nullptr);
  MeowBoCombatManager& combat = Combat();
  struct Case {
    WindT type;
    Dir direction;
    float chance;
    float power;
  };
  // The draw is a planned hit above the wind's miss chance; below it the first threshold at or
  // above the draw picks the miss.
  for (const Case c : {Case{WindT::Normal, Dir::Normal, 0, 2.9f}, Case{WindT::Normal, Dir::Normal, 12, 2.9f},
                       Case{WindT::Normal, Dir::Normal, 13, 3.6f}, Case{WindT::Normal, Dir::Normal, 25, 3.6f},
                       Case{WindT::Normal, Dir::Normal, 26, 5.5f}, Case{WindT::Normal, Dir::Normal, 39, 4.8f},
                       Case{WindT::Normal, Dir::Normal, 50, 4.8f}, Case{WindT::Normal, Dir::Normal, 51, 4.7f},
                       Case{WindT::Normal, Dir::Normal, 100, 4.7f}, Case{WindT::Soft, Dir::Left, 17, 4.5f},
                       Case{WindT::Soft, Dir::Left, 65, 7.6f}, Case{WindT::Soft, Dir::Left, 66, 4.9f},
                       Case{WindT::Soft, Dir::Right, 16, 1.8f}, Case{WindT::Soft, Dir::Right, 90, 2.9f},
                       Case{WindT::Strong, Dir::Left, 30, 3.5f}, Case{WindT::Strong, Dir::Left, 75, 7.6f},
                       Case{WindT::Strong, Dir::Left, 76, 6.4f}, Case{WindT::Strong, Dir::Right, 54, 3.8f},
                       Case{WindT::Strong, Dir::Right, 76, 3.4f}}) {
    // The power is 0 in each row, windy ones included: the target charge comes from the type and
    // the direction alone.
    Wind().SetWindPower(0, c.direction, c.type);
    // The comparison is strict, so a draw equal to the miss chance is still a miss.
    const bool hit = MeowBoMissChanceDefine::MissChance(c.type) < c.chance;
    combat.RandomPower(hit, c.chance);
    EXPECT_FLOAT_EQ(combat.powerTarget, c.power) << static_cast<int>(c.type) << "/" << static_cast<int>(c.direction) << " draw " << c.chance;
  }
  // The computer's stop-wind: its target is the no-wind one, and the display shows no wind.
  Wind().SetWindPower(2.5f, Dir::Left, WindT::Strong);
  // The panel is asked to show the wind after it was set; the checks below need a visible wind
  // first, or the item's clearing of it would prove nothing.
  Panel().SetWindDisplay();
  MeowBoWindPanel& windPanel = *Panel().windPanel;
  EXPECT_TRUE(windPanel.imageWindDirectionLeft->activeSelf());
  EXPECT_FLOAT_EQ(windPanel.imagePowerWind->transform()->localScale().x, 0.3f);
  // The wind set above is strong and to the left, where the table's draw of 76 aims at 6.4.
  // Getting the no-wind charge from the next RandomPower shows that the item changed the wind used
  // for the aim, not only the display.
  combat.ActiveItemEffect(MeowBoItemType::StopWind);
  combat.RandomPower(true, 60);
  EXPECT_FLOAT_EQ(combat.powerTarget, MeowBoPowerDefine::HIT_POWER_NORMAL);
  EXPECT_FALSE(windPanel.imageWindDirectionLeft->activeSelf());
  EXPECT_FALSE(windPanel.imageWindDirectionRight->activeSelf());
  EXPECT_FLOAT_EQ(windPanel.imagePowerWind->transform()->localScale().x, 0.f);
  EXPECT_TRUE(Panel().itemPanel->iconStopWind->activeSelf());

  // A wind type without a direction aims at 0.
  Wind().SetWindPower(0, Dir::Left, WindT::Normal);
  EXPECT_EQ(Wind().GetHitPower(), 0.f);

  // The side factor: a wind in the thrower's direction adds to the speed, against it takes.
  struct Side {
    Dir direction;
    MeowBoUnitType unit;
    float factor;
  };
  for (const Side s : {Side{Dir::Normal, MeowBoUnitType::Meow, 1}, Side{Dir::Normal, MeowBoUnitType::Bo, 1},
                       Side{Dir::Right, MeowBoUnitType::Meow, 1}, Side{Dir::Right, MeowBoUnitType::Bo, -1},
                       Side{Dir::Left, MeowBoUnitType::Meow, -1}, Side{Dir::Left, MeowBoUnitType::Bo, 1}}) {
    // For a wind to the right and Bo as the thrower the result is 2.5 * -1 = -2.5. GetPowerWind
    // also leaves the factor in powerDrian, so that field is read after the call; SetWindPower is
    // not told the unit and could not know it.
    Wind().SetWindPower(2.5f, s.direction, WindT::Strong);
    EXPECT_FLOAT_EQ(Wind().GetPowerWind(s.unit), 2.5f * s.factor);
    EXPECT_FLOAT_EQ(Wind().powerDrian, s.factor);
  }
  // The wind's draw: no wind comes without a type and power; a wind has a type and its power.
  for (int i = 0; i < 50; ++i) {
    // The draw is random, so the loop checks that direction, type and power agree with each other
    // and does not insist that a certain wind turns up.
    Wind().RandomWind();
    if (Wind().CurrentWindDirection == Dir::Normal) {
      EXPECT_EQ(Wind().CurrentWindType, WindT::Normal);
      EXPECT_EQ(Wind().windPower, 0.f);
    } else {
      EXPECT_NE(Wind().CurrentWindType, WindT::Normal);
      EXPECT_EQ(Wind().windPower, Wind().CurrentWindType == WindT::Soft ? 1.5f : 2.5f);
    }
  }
}

// TakeDamage names the unit that was struck, while ResetCombo names the thrower that missed. Only
// Bo is the player, so hits on Meow score and only a miss by Bo breaks the combo.
TEST_F(MeowVsBoTest, HitsOnMeowScoreWithEverySecondInARowWorthAHundredMore) {
  MeowVsBoGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  MeowBoStatusManager& status = Status();
  EXPECT_EQ(status.meowHealth, 50.f);
  status.TakeDamage(MeowBoUnitType::Meow);
  EXPECT_EQ(status.score, 60);
  // The second hit in a row pays 60 + 100, so the score goes from 60 to 220. The bonus uses the
  // combo up, and the next hit pays 60 again.
  status.TakeDamage(MeowBoUnitType::Meow);
  EXPECT_EQ(status.score, 220) << "the second in a row scores 160";
  status.TakeDamage(MeowBoUnitType::Bo);
  status.ResetCombo(MeowBoUnitType::Meow);
  status.TakeDamage(MeowBoUnitType::Meow);
  EXPECT_EQ(status.score, 280) << "the combo starts again after its bonus";
  status.ResetCombo(MeowBoUnitType::Meow);
  EXPECT_EQ(status.combo, 1) << "neither the computer's miss nor a hit on Bo breaks the combo";
  // The combo stands at 1 here, so without this reset the next hit would pay 160 and the score
  // would be 440 instead of 340.
  status.ResetCombo(MeowBoUnitType::Bo);
  status.TakeDamage(MeowBoUnitType::Meow);
  EXPECT_EQ(status.score, 340) << "the player's miss broke it";
  // Each hit takes 10: four on Meow leave 50 - 40 = 10, and one on Bo leaves 40.
  EXPECT_EQ(status.meowHealth, 10.f);
  EXPECT_EQ(status.boHealth, 40.f);
  // No tick has run since the hits, so the text is written together with the score.
  EXPECT_EQ(Ui().infomationElement->totalScoreText->text(), "340");
  // The health bar runs down at 0.5 a second: 0.2 of it in 0.4 s.
  FillAmountBar& bar = *Panel().meowHealthBar;
  ASSERT_TRUE(TickUntilReal([&bar] { return !bar.IsRunning(); }));
  // 10 of 50 health is a fill of 0.2. The bar moves over time, hence the wait before this check.
  EXPECT_FLOAT_EQ(bar.Fill(), 0.2f);

  // Both at 0: Meow is tested first.
  MeowBoUnitType loser = MeowBoUnitType::Bo;
  // The healths are set after Init, so nothing it resets can undo them. The callback receives the
  // loser, and loser starts as Bo so that the first answer, Meow, is a visible change.
  status.Init([&loser](MeowBoUnitType unit) { loser = unit; });
  status.meowHealth = 0;
  status.boHealth = 0;
  EXPECT_TRUE(status.IsEndGame());
  EXPECT_EQ(loser, MeowBoUnitType::Meow);
  status.meowHealth = 10;
  EXPECT_TRUE(status.IsEndGame());
  EXPECT_EQ(loser, MeowBoUnitType::Bo);
  status.boHealth = 10;
  EXPECT_FALSE(status.IsEndGame());
}

TEST_F(MeowVsBoTest, ABoneAtTheHitChargeFliesOntoMeowAndOneLetGoAtOnceLandsShort) {
  MeowVsBoGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  BoTurn(*game);
  Throw(*game, MeowBoPowerDefine::HIT_POWER_NORMAL);
  EXPECT_TRUE(Combat().IsAttacked);
  ASSERT_EQ(Combat().activedWeapons.size(), 1u);
  // The wait also ends when no weapon is left. A bone that missed then fails at the health check
  // with its value, not at the wait.
  ASSERT_TRUE(TickUntilReal([] { return Status().meowHealth < 50.f || Combat().activedWeapons.empty(); }));
  EXPECT_EQ(Status().meowHealth, 40.f) << "the bone struck Meow's body";
  EXPECT_EQ(Status().score, 60);
  // triggerTarget counts the landings of the turn; the turn can end once it reaches the number of
  // bones expected.
  EXPECT_EQ(game->triggerTarget, 1);
  // A second press after the throw does nothing.
  Panel().OnMouseDown(lv::engine::Vector2(0, 0));
  EXPECT_FALSE(Combat().isCharging);
  // The turn ends 1.5 s after the landing: Meow's turn.
  ASSERT_TRUE(TickUntilReal([game] { return game->turnState == MeowBoTurnState::MeowTurn; }));
  EXPECT_TRUE(Combat().activedWeapons.empty()) << "the bone went back to its pool a second after it landed";
  EXPECT_TRUE(Combat().IsMeowAiming());

  BoTurn(*game);
  // Set by hand so that the 0 expected below can only come from the miss.
  Status().combo = 1;
  Throw(*game, 0);
  // This relies on the new turn starting its count at 0. If the 1 of the first throw were kept,
  // the wait would end at once, before the bone had landed.
  ASSERT_TRUE(TickUntilReal([game] { return game->triggerTarget == 1; }));
  EXPECT_EQ(Status().meowHealth, 40.f) << "a bone at speed 10 lands short";
  EXPECT_EQ(Status().combo, 0) << "the player's miss breaks the combo";
}

TEST_F(MeowVsBoTest, ADoubleShotThrowsTwoBonesAndTheTurnWaitsForBoth) {
  MeowVsBoGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  BoTurn(*game);
  MeowBoItemPanel& items = *Panel().itemPanel;
  // Click() returning true says only that the button took the click. It does so further down as
  // well, where the item is refused, so the item's effect or its remaining amount is checked
  // separately.
  ASSERT_TRUE(items.doubleShootButton->Click());
  EXPECT_TRUE(items.iconDoubleShoot->activeSelf());
  EXPECT_FALSE(items.doubleShootButton->gameObject()->activeSelf()) << "one double shot a game";
  // The item raises the number of landings the turn waits for from one to two; otherwise the turn
  // would run out after the first bone.
  EXPECT_EQ(game->WaitTriggerCount, 2);
  Throw(*game, MeowBoPowerDefine::HIT_POWER_NORMAL);
  // Only one bone is out right after the release; the second follows later, while the turn is
  // still running.
  EXPECT_EQ(Combat().activedWeapons.size(), 1u);
  // The enlarged shot cannot be used once the bone has left.
  ASSERT_TRUE(items.exspaneButton->Click());
  EXPECT_EQ(MeowBoItemManager::Instance().boItem.expaneShot, 1);
  ASSERT_TRUE(TickUntilReal([] { return Status().meowHealth <= 30.f || Combat().activedWeapons.empty(); }));
  // Two hits of 10 take 50 to 30, and since they are in a row they score 60 + 160 = 220.
  EXPECT_EQ(Status().meowHealth, 30.f) << "both bones struck";
  EXPECT_EQ(Status().score, 220);
  EXPECT_EQ(game->triggerTarget, 2);
  EXPECT_EQ(game->turnState, MeowBoTurnState::BoTurn) << "the turn ends 1.5 s after the second landing";
  ASSERT_TRUE(TickUntilReal([game] { return game->turnState == MeowBoTurnState::MeowTurn; }));
  EXPECT_FALSE(items.iconDoubleShoot->activeSelf()) << "the next turn hides the active icons";
  // Items do nothing in the computer's turn.
  ASSERT_TRUE(items.stopWindButton->Click());
  EXPECT_EQ(MeowBoItemManager::Instance().boItem.stopWind, 1);
}

TEST_F(MeowVsBoTest, AWeaponPassesOverItsThrowerAndWhatItMeetsAfterItsLanding) {
  MeowVsBoGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  BoTurn(*game);
  Throw(*game, MeowBoPowerDefine::HIT_POWER_NORMAL);
  // The collisions below are passed to the bone by hand and no tick runs between them, so the
  // order of contacts is fixed and the flight plays no part.
  ASSERT_EQ(Combat().activedWeapons.size(), 1u);
  MeowBoWeapon& bone = *Combat().activedWeapons.front();
  EXPECT_EQ(bone.owner, MeowBoUnitType::Bo);
  EXPECT_EQ(bone.target, MeowBoUnitType::Meow);
  auto* bo = lv::engine::GameObject::Find("Bo")->GetComponent<lv::engine::Collider2D>();
  auto* meow = lv::engine::GameObject::Find("Meow")->GetComponent<lv::engine::Collider2D>();
  auto* ground = lv::engine::GameObject::Find("Ground")->GetComponent<lv::engine::Collider2D>();
  // A combo to lose makes the difference visible between a contact that is ignored and one that
  // counts as a miss.
  Status().combo = 1;
  bone.OnCollisionEnter2D(*bo);
  EXPECT_FALSE(bone.isHit) << "its own thrower: it flies on";
  EXPECT_EQ(game->triggerTarget, 0);
  EXPECT_EQ(Status().combo, 1);
  // The ground is a landing without a hit: it marks the bone as landed, breaks the combo and
  // counts toward the turn.
  bone.OnCollisionEnter2D(*ground);
  EXPECT_TRUE(bone.isHit);
  EXPECT_EQ(Status().combo, 0);
  EXPECT_EQ(game->triggerTarget, 1);
  // isHit closes the bone to further contacts. Without it one bone could count twice, and a double
  // shot's turn would end before the second bone was down.
  bone.OnCollisionEnter2D(*meow);
  EXPECT_EQ(Status().meowHealth, 50.f) << "a landed bone scores nothing more";
  EXPECT_EQ(game->triggerTarget, 1);
}

TEST_F(MeowVsBoTest, TheSecondBoneOfADoubleShotStillScoresAfterMeowIsDown) {
  MeowVsBoGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  BoTurn(*game);
  // One hit from 0: the first bone brings Meow to 0 and the second to -10, so health is not held
  // at 0 and the second hit still earns its combo bonus.
  Status().meowHealth = 10;
  ASSERT_TRUE(Panel().itemPanel->doubleShootButton->Click());
  Throw(*game, MeowBoPowerDefine::HIT_POWER_NORMAL);
  ASSERT_TRUE(TickUntilReal([game] { return game->triggerTarget == 2 || Combat().activedWeapons.empty(); }));
  EXPECT_EQ(Status().meowHealth, -10.f);
  EXPECT_EQ(Status().score, 220);
  // Health at or below 0 does not stop play by itself, which is what lets the second bone score;
  // the result comes when the turn is over.
  EXPECT_EQ(game->state.Current(), ArcadeGameState::Play) << "the game ends with the turn";
  ASSERT_TRUE(TickUntilReal([game] { return game->state.Current() == ArcadeGameState::Victory; }));
  ASSERT_TRUE(TickUntilReal([] { return MeowVsBoGameManager::ResultPanel()->IsDraining(); }));
  EXPECT_EQ(MeowVsBoGameManager::ResultPanel()->TotalScore(), 220);
  EXPECT_EQ(Tickets("mat00277__"), 2);
  // The ticket is already gone from Tickets() above, while the player's own inventory may follow
  // some ticks later, so it is waited for.
  ASSERT_TRUE(TickUntilReal([] { return PlayerData::Inventory.GetItemAmount("mat00277__") == 2; }));
}

TEST_F(MeowVsBoTest, WithoutAPressTheAlertCountsDownAndTheTurnPassesToMeow) {
  MeowVsBoGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  BoTurn(*game);
  lv::engine::GameObject& alert = *Panel().turnAlertPopup;
  EXPECT_FALSE(alert.activeSelf());
  std::vector<std::string> shown;
  ASSERT_TRUE(TickUntilReal([&] {
    // The condition runs again and again while one number is showing, so a text is stored only
    // when it differs from the last one. The test for an empty list comes first because back()
    // needs an element.
    if (alert.activeSelf() && (shown.empty() || shown.back() != Panel().turnText->text())) shown.push_back(Panel().turnText->text());
    return game->turnState == MeowBoTurnState::MeowTurn;
  }));
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
  EXPECT_FALSE(alert.activeSelf());
  EXPECT_TRUE(Combat().activedWeapons.empty()) << "no bone was thrown";
  EXPECT_TRUE(Combat().IsMeowAiming());
}

TEST_F(MeowVsBoTest, AGameToItsResultIsClaimedOnceWonOrLost) {
  MeowVsBoGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(Ui().infomationElement->howToPlayInfoText->text().empty());
  // The player aims every throw at the hit charge without wind; the computer plays as it draws.
  ASSERT_TRUE(TickUntilReal([game] {
    if (game->state.Current() != ArcadeGameState::Play) return true;
    if (game->turnState == MeowBoTurnState::BoTurn && !Combat().IsAttacked && !game->isGameEnd) {
      NoWind();
      Throw(*game, MeowBoPowerDefine::HIT_POWER_NORMAL);
    }
    return false;
  }));
  const bool won = game->state.Current() == ArcadeGameState::Victory;
  // The computer's draws are random, so both results are accepted and the checks below follow the
  // one that came.
  EXPECT_TRUE(won || game->state.Current() == ArcadeGameState::Lose);
  const std::int32_t score = Status().score;
  // A win takes five hits of 10 on Meow's 50. With no miss by the player they pay 60 + 160 + 60 +
  // 160 + 60 = 500. A lost game has no such floor.
  EXPECT_GE(score, won ? 500 : 0);
  MeowVsBoResultPanel& result = *MeowVsBoGameManager::ResultPanel();
  EXPECT_EQ(result.imageBoWin->activeSelf(), won);
  EXPECT_EQ(result.imageMeowWin->activeSelf(), !won);
  ASSERT_TRUE(TickUntilReal([&result] { return result.IsDraining(); }));
  EXPECT_EQ(result.TotalScore(), score);
  EXPECT_EQ(Tickets("mat00277__"), 2);
  ASSERT_TRUE(TickUntilReal([] { return PlayerData::Inventory.GetItemAmount("mat00277__") == 2; }));

  // Again: full health, no score, one of each item and the computer's whole list.
  ASSERT_TRUE(result.playAgainButton->Click());
  ASSERT_TRUE(result.playAgainButton->Click());
  ASSERT_EQ(game->state.Current(), ArcadeGameState::Intro);
  ASSERT_TRUE(EnterPlay(*game));
  EXPECT_EQ(Status().meowHealth, 50.f);
  EXPECT_EQ(Status().boHealth, 50.f);
  EXPECT_EQ(Status().score, 0);
  // The computer may have used items in the first game, so its stock and its list of four show
  // that a new game fills them again.
  EXPECT_EQ(MeowBoItemManager::Instance().meowItem.doubleShot, 1);
  EXPECT_EQ(Combat().meowPotentialItems.size(), 4u);
  EXPECT_TRUE(Panel().itemPanel->doubleShootButton->gameObject()->activeSelf());
}

TEST_F(MeowVsBoTest, AQuitDuringTheLastDelayClaimsNothing) {
  MeowVsBoGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  BoTurn(*game);
  Status().meowHealth = 10;
  Throw(*game, MeowBoPowerDefine::HIT_POWER_NORMAL);
  // With Meow at 10 a single hit decides the game. The wait stops inside the delay before the
  // result is claimed, when the winner's picture is already set.
  ASSERT_TRUE(TickUntilReal([game] { return game->IsEndGameWaiting(); }));
  EXPECT_TRUE(MeowVsBoGameManager::ResultPanel()->imageBoWin->activeSelf());
  game->Quit();
  ASSERT_TRUE(Unloaded());
  EXPECT_EQ(unloads, (std::vector<bool>{false}));
  // Ticks on after the unload, so that a claim still waiting on the delay would have time to
  // arrive and take a ticket.
  for (int i = 0; i < 120; ++i) Tick();
  EXPECT_EQ(Tickets("mat00277__"), 3) << "nothing was claimed";
}

TEST_F(MeowVsBoTest, APauseDuringPlayClosesTheGameByItself) {
  MeowVsBoGameManager* game = Playing();
  ASSERT_NE(game, nullptr);
  BoTurn(*game);
  Throw(*game, MeowBoPowerDefine::HIT_POWER_NORMAL);
  // The pause comes while the bone is still in flight. The game unloads without a call to Quit,
  // and the recorded flag is true here where a quit records false.
  game->OnPause();
  ASSERT_TRUE(Unloaded());
  EXPECT_EQ(unloads, (std::vector<bool>{true}));
  EXPECT_EQ(Tickets("mat00277__"), 3);
}

}  // namespace
}  // namespace Lumaville
