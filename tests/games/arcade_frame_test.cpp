// The arcade launcher and game frame against the world, with the world's content and a small game
// on the frame in the scene of "ard00006" (no main scene runs): the launcher's record around a
// play, the ticket question and its refusals, a play from the question to the claim the world
// pays, continuing to the next play, and the quits that close the game by themselves.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "town/main_scene_pause.hpp"
#include "content/additive_scene_handler.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "games/arcade/arcade_external_game_manager.hpp"
#include "games/arcade/arcade_game_launcher.hpp"
#include "games/arcade/arcade_panels.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/match_message_receiver.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "server/player_records.hpp"
#include "tests/games/arcade_world_fixture.hpp"
#include "world/input/raycast_controller.hpp"

namespace Lumaville {
namespace {

using lv::engine::GameObject;

// Runs a bare game, with no rules of its own, on the arcade frame and checks what the launcher,
// the panels and the server make of it. SetUp registers a hand-built scene, Start has the launcher
// load it, and the tests then click the panels' buttons and tick until the answers arrive. Results
// are read on both sides: tickets and mint from the server's records, and the labels, bag and
// wallet from the client. The launcher's state is static and it holds one game at a time, so a
// test that starts another waits for the last to unload.
class DuckGame final : public ArcadeExternalGameManager<DuckGame> {
 public:
  std::string SceneKey() override { return "ArcadeMinigame/Duz Uda Vireva"; }
  std::string GameId() override { return "ard00006"; }
  std::string TicketId() override { return "mat00443__"; }
  DuckGame* module() override { return this; }
};

// A panel's object, inactive until the frame opens it.
template <class T>
T* Part(GameObject* root, const std::string& name, bool active = false) {
  GameObject* object = GameObject::Create(name);
  object->transform()->SetParent(root->transform());
  // The active flag is set before the component is added, so a panel's component joins an object
  // that is already inactive.
  object->SetActive(active);
  return object->AddComponent<T>();
}

// Buttons and labels are active in themselves and are hidden only through their panel. A button
// whose own activeSelf is false, like the cancel button of a refusal, was therefore switched off
// by the frame.
lv::engine::ui::Button* Button(GameObject* root, const std::string& name) {
  return Part<lv::engine::ui::Button>(root, name, true);
}

lv::engine::ui::Text* Label(GameObject* root, const std::string& name) {
  return Part<lv::engine::ui::Text>(root, name, true);
}

// The game's scene as a game's content lays it out.
void BuildDuckScene() {
  GameObject* root = GameObject::Create("DuckGame");
  auto* ui = root->AddComponent<ArcadeExternalUIManager>();
  ui->introductionPanel = Part<ArcadeIntroductionPanel>(root, "Introduction");
  ui->introductionPanel->startButton = Button(ui->introductionPanel->gameObject(), "Start");
  ui->introductionPanel->quitButton = Button(ui->introductionPanel->gameObject(), "Quit");
  // Of the parts directly under the root, this bar alone starts active; the panels and the popup
  // wait to be opened.
  ui->infomationElement = Part<ArcadeInfomationElement>(root, "Information", true);
  ui->infomationElement->ticketText = Label(ui->infomationElement->gameObject(), "Tickets");
  ui->mainGamePanel = Part<ArcadeMainGamePanel>(root, "MainGame");
  ui->mainGamePanel->closeButton = Button(ui->mainGamePanel->gameObject(), "Close");
  ui->resultPanel = Part<ArcadeGameResultPanel>(root, "Result");
  GameObject* result = ui->resultPanel->gameObject();
  ui->resultPanel->window = Part<ExternalPanel>(result, "Window");
  ui->resultPanel->textScore = Label(result, "Score");
  ui->resultPanel->title = Label(result, "Title");
  ui->resultPanel->closeButton = Button(result, "Close");
  ui->resultPanel->playAgainButton = Button(result, "Again");
  // The reward rows go under this object, which starts without children, so its child count is the
  // number of rewards listed.
  GameObject* rewards = GameObject::Create("Rewards");
  rewards->transform()->SetParent(result->transform());
  ui->resultPanel->rewardNotifyParent = rewards;
  ui->alertPopup = Part<ArcadeAlertPopup>(root, "Alert");
  GameObject* alert = ui->alertPopup->gameObject();
  ui->alertPopup->title = Label(alert, "Title");
  ui->alertPopup->message = Label(alert, "Message");
  ui->alertPopup->confirmButton = Button(alert, "Confirm");
  ui->alertPopup->cancelButton = Button(alert, "Cancel");
  ui->alertPopup->closeButton = Button(alert, "Close");
  // The game is added last, when every panel and button it may reach through the interface manager
  // is in place.
  root->AddComponent<DuckGame>();
}

class ArcadeFrameTest : public test::ArcadeWorldFixture {
 protected:
  void SetUp() override {
    ArcadeWorldFixture::SetUp();
    // The key has to match the one the launcher looks up for "ard00006", or Start would find no
    // scene to load.
    scenes->RegisterScene("ArcadeMinigame/Duz Uda Vireva", [](lv::engine::Scene&) { BuildDuckScene(); });
  }
  DuckGame* Start() { return StartGame<DuckGame>("ard00006"); }
  std::int64_t TicketsOnServer() { return Tickets("mat00443__"); }
  // The client has taken in the change by the time this returns: the tests read the ticket label
  // right after it without ticking.
  void SetTicket(boost::json::object item) { SetItem("mat00443__", std::move(item)); }
  std::int64_t WorldMint() {
    // This is the server's own balance, kept apart from PlayerHub's wallet so that a payment can
    // be checked on each side.
    return Server::IntMember(Server::PlayerRecords(server).Wallet(session.UserId), "currency01");
  }
};

TEST_F(ArcadeFrameTest, TheLauncherHoldsOneGameAndGivesTheWorldBackWhenItUnloads) {
  DuckGame* game = Start();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(ArcadeGameLauncher::CurrentPlayingGameId(), "ard00006");
  EXPECT_EQ(ArcadeGameLauncher::CurrentSceneKey(), "ArcadeMinigame/Duz Uda Vireva");
  EXPECT_FALSE(RaycastController::AllowInteractable) << "world taps are blocked while the game runs";
  EXPECT_TRUE(Ui().introductionPanel->gameObject()->activeSelf());
  EXPECT_EQ(Ui().infomationElement->ticketText->text(), "3");

  // A second game while one is loaded, and an unknown game, start nothing.
  bool otherCalled = false;
  // "ard00001" is a real game of the table, so only the game already loaded stands in its way. A
  // refusal completes with false and leaves the callback uncalled.
  auto second = ArcadeGameLauncher::Play("ard00001", [&otherCalled](bool) { otherCalled = true; });
  ASSERT_TRUE(TickUntilReal([&second] { return second.IsCompleted(); }));
  EXPECT_FALSE(second.GetResult());
  auto unknown = ArcadeGameLauncher::Play("ard00099", nullptr);
  ASSERT_TRUE(TickUntilReal([&unknown] { return unknown.IsCompleted(); }));
  EXPECT_FALSE(unknown.GetResult());
  EXPECT_EQ(ArcadeGameLauncher::CurrentPlayingGameId(), "ard00006");

  std::vector<bool> events;
  // The event is a second way to hear of the unload, beside the callback whose values the fixture
  // keeps in unloads. Both carry false when the player quits and true when the game closed by
  // itself.
  lv::Connection event = ArcadeGameLauncher::AddOnUnloadedGameCallback([&events](bool flag) { events.push_back(flag); });
  ASSERT_TRUE(Ui().introductionPanel->quitButton->Click());
  ASSERT_TRUE(Unloaded());
  EXPECT_EQ(unloads, std::vector<bool>{false});
  EXPECT_TRUE(TickUntilReal([&events] { return !events.empty(); }));
  EXPECT_EQ(events, std::vector<bool>{false});
  EXPECT_FALSE(RaycastController::AllowInteractable) << "without a main scene there is no world to give back";
  EXPECT_FALSE(otherCalled);
  EXPECT_EQ(TicketsOnServer(), 3) << "a game quit before its result claims nothing";
  // A game of the table whose scene this client cannot build starts nothing.
  RaycastController::AllowInteractable = true;
  // The flag was still false from the game before, so it is set to true by hand first; otherwise
  // the check below could not tell whether a failed start leaves world taps blocked.
  auto missing = ArcadeGameLauncher::Play("ard00002", [&otherCalled](bool) { otherCalled = true; });
  ASSERT_TRUE(TickUntilReal([&missing] { return missing.IsCompleted(); }));
  EXPECT_FALSE(missing.GetResult());
  EXPECT_FALSE(ArcadeGameLauncher::IsPlaying());
  EXPECT_TRUE(RaycastController::AllowInteractable);
  EXPECT_FALSE(otherCalled);
  // Once it has gone, a game starts again.
  ASSERT_NE(Start(), nullptr);
}

TEST_F(ArcadeFrameTest, APlayAsksForItsTicketAndItsScoreIsPaidByTheWorld) {
  DuckGame* game = Start();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(Ui().introductionPanel->startButton->Click());
  ArcadeAlertPopup& alert = *Ui().alertPopup;
  ASSERT_TRUE(alert.IsShowing());
  EXPECT_EQ(alert.Shown().title, LocalizationSystem::GetArcadeGameLocalized("UseTicketAlertTitle"));
  EXPECT_TRUE(alert.cancelButton->gameObject()->activeSelf());
  // Cancelling stays in the introduction; confirming plays.
  ASSERT_TRUE(alert.cancelButton->Click());
  EXPECT_FALSE(alert.IsShowing());
  EXPECT_EQ(game->state.Current(), ArcadeGameState::Intro);
  ASSERT_TRUE(Ui().introductionPanel->startButton->Click());
  ASSERT_TRUE(alert.confirmButton->Click());
  EXPECT_EQ(game->state.Current(), ArcadeGameState::Play);
  EXPECT_TRUE(Ui().mainGamePanel->gameObject()->activeSelf());
  EXPECT_FALSE(Ui().introductionPanel->gameObject()->activeSelf());
  // The count stays at 3 through the question and the start of play, and falls to 2 only with the
  // claim after the result.
  EXPECT_EQ(TicketsOnServer(), 3) << "the client never takes a ticket itself";

  game->Victory();
  EXPECT_FALSE(Ui().mainGamePanel->gameObject()->activeSelf());
  ArcadeGameResultPanel& result = *Ui().resultPanel;
  EXPECT_TRUE(result.gameObject()->activeSelf());
  // Read before the claim, so that the payment shows as a difference of exactly 30.
  const std::int64_t mint = WorldMint();
  // The task is let go rather than awaited, because it would run on into the count-up. IsDraining
  // marks the moment between, when the claim has been answered and the score is still counting;
  // the checks up to the next click rely on it.
  game->GetAndShowReward(250).Forget();
  ASSERT_TRUE(TickUntilReal([&result] { return result.IsDraining(); }));
  EXPECT_EQ(TicketsOnServer(), 2) << "the claim took one ticket";
  EXPECT_EQ(PlayerData::Inventory.GetItemAmount("mat00443__"), 2) << "the answer reached the player's bag";
  EXPECT_EQ(Ui().infomationElement->ticketText->text(), "2") << "the bar shows the ticket the claim took";
  // A ticket the player gets meanwhile (the record read again in full) shows too.
  SetTicket({{"amount", 5}});
  EXPECT_EQ(Ui().infomationElement->ticketText->text(), "5");
  // Back to the 2 that the claim left, which the next introduction is expected to show at the end
  // of the test.
  SetTicket({{"amount", 2}});
  EXPECT_EQ(WorldMint(), mint + 30) << "the world paid the score's tier";
  EXPECT_EQ(PlayerHub::Wallet().Mint(), mint + 30) << "the wallet holds the new total before the count-up ends";
  EXPECT_TRUE(result.ShownRewards().empty()) << "the rewards wait for the count-up";
  // The first press of continue only skips the count-up to its total, and the card lists the
  // score's rewards (250 reaches the tier of 100: 30 mint).
  ASSERT_TRUE(result.playAgainButton->Click());
  EXPECT_FALSE(result.IsDraining());
  // Only the number is looked for, so the label may carry other text around the total.
  EXPECT_NE(result.textScore->text().find("250"), std::string::npos) << result.textScore->text();
  ASSERT_EQ(result.ShownRewards().size(), 1u);
  EXPECT_EQ(result.ShownRewards()[0].icon, "UI[icon_cur_currency01]");
  EXPECT_EQ(result.ShownRewards()[0].amount, 30);
  lv::engine::Transform* row = result.rewardNotifyParent->transform();
  ASSERT_EQ(row->childCount(), 1);
  const auto* amount = row->GetChild(0)->Find("Amount");
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->gameObject()->GetComponent<lv::engine::ui::Text>()->text(), "+30");
  EXPECT_EQ(PlayerHub::Wallet().Mint(), mint + 30) << "listing the rewards pays nothing twice";
  EXPECT_EQ(game->state.Current(), ArcadeGameState::Victory);
  // The second continues to the next introduction, which shows the tickets left.
  ASSERT_TRUE(result.playAgainButton->Click());
  EXPECT_EQ(game->state.Current(), ArcadeGameState::Intro);
  EXPECT_EQ(Ui().infomationElement->ticketText->text(), "2");
}

TEST_F(ArcadeFrameTest, ALockedOrMissingTicketExplainsItselfAndNoPlayStarts) {
  struct Case {
    boost::json::object ticket;
    std::string message;
  };
  // The first case holds 2 tickets and is still refused, so the lock counts even when the amount
  // would do. The second has no lock and fails on the amount alone.
  const std::vector<Case> cases = {
      {{{"amount", 2}, {"isLocked", true}}, "The item is locked"},
      {{{"amount", 0}}, LocalizationSystem::GetPartyGameLocalized("Ticket_Not_Enough")},
  };
  // Each case needs a game of its own, started after its ticket is set and unloaded before the
  // next Start, which would otherwise be refused.
  for (const Case& c : cases) {
    SetTicket(c.ticket);
    DuckGame* game = Start();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(Ui().introductionPanel->startButton->Click());
    ArcadeAlertPopup& alert = *Ui().alertPopup;
    ASSERT_TRUE(alert.IsShowing());
    EXPECT_EQ(alert.Shown().message, c.message);
    EXPECT_FALSE(alert.cancelButton->gameObject()->activeSelf()) << "no cancel: only OK";
    ASSERT_TRUE(alert.confirmButton->Click());
    EXPECT_EQ(game->state.Current(), ArcadeGameState::Intro);
    ASSERT_TRUE(Ui().introductionPanel->quitButton->Click());
    ASSERT_TRUE(Unloaded());
  }
  // A rented ticket of 0 whose rent runs plays.
  SetTicket({{"amount", 0}, {"rentEndAt", Server::IsoTime(server.Now() + 3600)}});
  // The amount is 0 as in the refused case above; only the rent's end, 3600 ahead of the server's
  // clock, makes the difference, and the popup asks the usual question instead of refusing.
  DuckGame* game = Start();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(Ui().introductionPanel->startButton->Click());
  EXPECT_EQ(Ui().alertPopup->Shown().title, LocalizationSystem::GetArcadeGameLocalized("UseTicketAlertTitle"));
}

TEST_F(ArcadeFrameTest, APauseOrAFailedRequestClosesTheGameByItself) {
  // Round 0 closes the game by a pause, round 1 by a request error. Both are in play by then, past
  // the ticket question.
  for (int round = 0; round < 2; ++round) {
    DuckGame* game = Start();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(Ui().introductionPanel->startButton->Click());
    ASSERT_TRUE(Ui().alertPopup->confirmButton->Click());
    if (round == 0) {
      MainScenePause::OnPauseCallback().Invoke();
    } else {
      // The running game has to have set this handler; calling it empty would break the test
      // instead of failing it.
      ASSERT_TRUE(OpCodeRpcExecute::onError);
      OpCodeRpcExecute::onError();
    }
    ASSERT_TRUE(Unloaded());
    // One value in each round: the game reports its end once, and the list does not carry the
    // first round's value into the second.
    EXPECT_EQ(unloads, std::vector<bool>{true});
  }
  EXPECT_FALSE(OpCodeRpcExecute::onError) << "a game that has gone hears no more request errors";
}

}  // namespace
}  // namespace Lumaville
