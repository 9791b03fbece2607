// The rock-paper-scissors duel on the characters, on the virtual clock: the local player's duel
// from the choice to the closed bubble, the mirror over the opponent, the winner table, the
// automatic pick, the answer time-out, a new duel overtaking the last one's steps, and answers that
// are not the local duel's.
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/button.hpp"
#include "games/arcade/duel/rps_duel.hpp"
#include "support/log_capture.hpp"
#include "world/characters/character_fixture.hpp"
#include "world/characters/online_character_control.hpp"
#include "world/world_town.hpp"

namespace Lumaville::test {
namespace {

class RpsDuelTest : public CharacterFixture {
 protected:
  RpsDuelTest() {
    WorldTown::Own().characterDuel = &ActionGameCharacterController::AddTo;  // as the composition root hands it
    me = Make<LocalCharacterControl>("me");
    bob = Make<OnlineCharacterControl>("bob");
  }
  ~RpsDuelTest() override {
    InvitationControl::Instance().ResetForTests();
    WorldTown::Own().characterDuel = nullptr;
  }

  RpsCharacterController& Mine() {
    return ActionGameCharacterController::Of(me->Control()->ActionGameController())->rpsBattleController;
  }
  RpsCharacterController& Bobs() {
    return ActionGameCharacterController::Of(bob->Control()->ActionGameController())->rpsBattleController;
  }
  void Seconds(double seconds) { Ticks(static_cast<int>(seconds * 60 + 0.5)); }

  // bob's answer as bob's client sends it, or forged by the fields given.
  void Answer(const char* pick, std::string to = "me", std::string from = "bob", std::string sender = "bob") {
    MessageStateData message;
    message.SenderUserId = sender;
    message.TargetToExecuteUserId = "bob";
    message.data = {{OperationHashKey::State, MatchValue::Of("showAnswer")},
                    {OperationHashKey::Value1, MatchValue::Of(pick)},
                    {OperationHashKey::Value2, MatchValue::Of(to)},
                    {OperationHashKey::Value3, MatchValue::Of(from)}};
    bob->Control()->ReceiveMatchStateMessage(MatchOperationCode::RpsActionGame, message);
    Ticks(2);
  }
  // The local duel against bob, begun as an accepted challenge begins it: the duel, then the mirror.
  void Begin() {
    Mine().StartPlayRps("bob");
    Bobs().StartPlayRpsForOpponent(bob);
    Ticks(1);
  }
  void Tap(RpsChoice choice) {
    lv::engine::ui::Button* button = Mine().rpsBattlePanel.ButtonOf(choice);
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
  }

  TestCharacter* me = nullptr;
  TestCharacter* bob = nullptr;
};

TEST_F(RpsDuelTest, TheWinnerTableJudgesEveryPairAndNothingWithoutAPick) {
  using C = RpsChoice;
  using R = ActionGameResultType;
  const struct {
    C own, other;
    std::optional<R> result;
  } cases[] = {{C::rock, C::rock, R::draw},      {C::rock, C::paper, R::lose},     {C::rock, C::scissors, R::win},
               {C::paper, C::rock, R::win},      {C::paper, C::paper, R::draw},    {C::paper, C::scissors, R::lose},
               {C::scissors, C::rock, R::lose},  {C::scissors, C::paper, R::win},  {C::scissors, C::scissors, R::draw},
               {C::none, C::rock, std::nullopt}, {C::paper, C::none, std::nullopt}};
  for (const auto& c : cases) {
    EXPECT_EQ(RpsResult(c.own, c.other), c.result) << static_cast<int>(c.own) << " " << static_cast<int>(c.other);
  }
  std::set<RpsChoice> drawn;
  for (int i = 0; i < 200; ++i) drawn.insert(RpsCharacterController::GetRandomChoice());
  EXPECT_EQ(drawn, (std::set<RpsChoice>{C::rock, C::paper})) << "the automatic pick is rock or paper, never scissors";
}

TEST_F(RpsDuelTest, ATappedDuelRunsFromTheChoiceToTheClosedBubbleWithTheMirrorOverTheOpponent) {
  Begin();
  RpsBattlePanel& panel = Mine().rpsBattlePanel;
  EXPECT_EQ(Mine().State(), RpsGameState::ShowChoice);
  EXPECT_TRUE(panel.IsChoiceShown());
  EXPECT_EQ(panel.CountdownSprite(), "char_number_09");
  EXPECT_TRUE(Bobs().rpsBattlePanel.IsAnswerShown());
  EXPECT_EQ(Bobs().rpsBattlePanel.AnswerSprite(), "icon_none") << "the opponent is thinking";

  Tap(RpsChoice::rock);
  EXPECT_FALSE(panel.IsChoiceShown()) << "a tap hides the choice at once";
  EXPECT_EQ(panel.AnswerSprite(), "icon_rock");
  Tap(RpsChoice::paper);
  EXPECT_EQ(Mine().SelectChoice(), RpsChoice::rock) << "the pick cannot change";

  Answer("scissors");  // bob's answer comes before the own countdown ended
  Seconds(4);
  EXPECT_EQ(Mine().State(), RpsGameState::ShowChoice) << "the reveal waits for the own answer to go out";
  Seconds(5.2);
  EXPECT_EQ(Mine().State(), RpsGameState::ShowAnswer);
  EXPECT_EQ(panel.AnswerSprite(), "icon_none");
  Seconds(3.2);
  EXPECT_EQ(panel.AnswerSprite(), "icon_rock");
  Seconds(3.2);
  EXPECT_EQ(Mine().State(), RpsGameState::GameEnd);
  EXPECT_EQ(Mine().LastResult(), ActionGameResultType::win);
  EXPECT_TRUE(panel.IsResultShown());
  EXPECT_EQ(panel.ResultSprite(), "label_win");
  EXPECT_EQ(Bobs().LastResult(), ActionGameResultType::lose) << "the mirror judges from the opponent's side";
  Seconds(3.2);
  EXPECT_FALSE(Mine().IsShown()) << "the bubble closes 3 s after the result";
  EXPECT_FALSE(Bobs().rpsBattlePanel.IsResultShown());
}

TEST_F(RpsDuelTest, ASilentOpponentEndsTheDuelAfterTheAnswerTimeOutAndALateAnswerIsNotTaken) {
  Begin();
  Seconds(9.1);
  const RpsChoice automatic = Mine().SelectChoice();
  EXPECT_TRUE(automatic == RpsChoice::rock || automatic == RpsChoice::paper);
  EXPECT_TRUE(Mine().IsAnswerSent());
  Seconds(3.1);
  EXPECT_EQ(Mine().State(), RpsGameState::GameEnd);
  EXPECT_FALSE(Mine().IsShown());
  EXPECT_FALSE(Bobs().IsShown()) << "the mirror closes with the time-out";
  Answer("rock");
  Seconds(4);
  EXPECT_EQ(Mine().State(), RpsGameState::GameEnd) << "a late answer moves nothing";
  EXPECT_FALSE(Mine().LastResult().has_value());
}

TEST_F(RpsDuelTest, ANewDuelIsNotClosedByTheLastOnesPendingSteps) {
  Begin();
  Seconds(12.2);  // the first duel timed out; its close is due 3 s later
  ASSERT_EQ(Mine().State(), RpsGameState::GameEnd);
  Seconds(1);
  Begin();
  Seconds(2.5);
  EXPECT_TRUE(Mine().IsShown()) << "the first duel's close belongs to it";
  EXPECT_EQ(Mine().State(), RpsGameState::ShowChoice);
}

TEST_F(RpsDuelTest, AnswersThatAreNotTheLocalDuelsAreDropped) {
  Begin();
  lv::test::LogCapture log;
  Answer("rock", "me", "cid");         // bob's client speaking for another player
  Answer("rock", "me", "bob", "cid");  // another client speaking as bob
  Answer("rock", "ann", "bob");        // bob's answer to another duel
  Answer("stone");                     // no pick
  Seconds(9.1);
  Seconds(3.1);
  EXPECT_EQ(Mine().State(), RpsGameState::GameEnd) << "none of them was taken: the duel timed out";
  EXPECT_FALSE(Mine().LastResult().has_value());
  EXPECT_TRUE(log.Contains("names another sender; dropped"));

  // A player who is not the local duel's opponent.
  TestCharacter* cid = Make<OnlineCharacterControl>("cid");
  Begin();
  MessageStateData message;
  message.SenderUserId = "cid";
  message.TargetToExecuteUserId = "cid";
  message.data = {{OperationHashKey::State, MatchValue::Of("showAnswer")},
                  {OperationHashKey::Value1, MatchValue::Of("rock")},
                  {OperationHashKey::Value2, MatchValue::Of("me")},
                  {OperationHashKey::Value3, MatchValue::Of("cid")}};
  cid->Control()->ReceiveMatchStateMessage(MatchOperationCode::RpsActionGame, message);
  Ticks(2);
  EXPECT_EQ(Mine().OpponentChoice(), RpsChoice::none);
  EXPECT_TRUE(log.Contains("that is not the local duel's; dropped"));
}

}  // namespace
}  // namespace Lumaville::test
