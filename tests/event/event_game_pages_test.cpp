// The event games' pages against the embedded world: the bingo's draws with their points, marks and
// rows and its refusals before any request; the pairs' turns, matches, mismatches and the board
// change; the dice roll's walk and a roll that fails; the scratch card's purchase, cover steps and
// reveal with the ticket count.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "content/sprite_loader.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "event/games/anniversary_dice_reward.hpp"
#include "event/games/bingo_game_event.hpp"
#include "event/games/event_game_pages.hpp"
#include "event/games/matching_card_section_event.hpp"
#include "event/games/scratch_card.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "server/player_records.hpp"
#include "tests/event/event_world_fixture.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::Event {
namespace {

namespace json = boost::json;

// Runs event pages against an embedded server. The server's record is the source, and LoadPlayer
// copies it into the client's static PlayerData. Master data is absent until a test calls Ready,
// which one test relies on to see a page without its sheet.
class EventGamePagesTest : public test::EventWorldFixture {
 protected:
  // The base SetUp comes first, because LoadPlayer needs the server and the session. Notifications
  // are shared between tests and are reset here, since the toast checks compare the whole visible
  // list.
  void SetUp() override {
    test::EventWorldFixture::SetUp();
    EventGamePages::RegisterTemplates();
    NavigatorState::Notifications().Reset();
    LoadPlayer();
  }
  void TearDown() override {
    // The pages go before the base fixture takes the world down, and they go immediately rather
    // than at a later frame.
    for (lv::engine::GameObject* root : roots) lv::engine::Object::DestroyImmediate(root);
    test::EventWorldFixture::TearDown();
  }
  // Serialises the server's record and parses it back as PlayerInfo, so the client's data comes
  // through its JSON reading rather than being set field by field.
  void LoadPlayer() {
    Server::PlayerRecords records(server);
    PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(json::serialize(records.Read(session.UserId))));
  }
  // Reads the whole record, lets the caller edit it in place, writes it back and reloads the
  // client. A page already on screen is not told about it: the tests call ShowEvent, UpdateData or
  // RefreshButton afterwards to make it take the change.
  void ChangeRecord(const std::function<void(json::object&)>& change) {
    Server::PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    change(info);
    records.Write(session.UserId, info);
    LoadPlayer();
  }
  // The world's master data in the client, and the player's record read again after it.
  void Ready() {
    LoadGameDatabase();
    LoadPlayer();
  }
  // Reads the server's record, not the client's copy, so a check through it shows what was stored.
  // The object is returned by value because the record it comes from is a temporary. A missing key
  // throws.
  json::object Activity(const std::string& key) {
    return Server::PlayerRecords(server).Read(session.UserId).at("activities").at(key).as_object();
  }
  // Builds a page by its address and waits until its data is set and it is shown. The root is
  // noted before the first wait, so TearDown destroys the page even if a later step fails. The
  // callback counts the page's badge refreshes in badgeRefreshes.
  template <class Page>
  Page* Make(const std::string& address, SectionEventType section) {
    lv::engine::GameObject* root = lv::engine::PrefabRegistry::Instantiate(address);
    roots.push_back(root);
    Page* page = root->GetComponent<Page>();
    Await(page->SetData(section, std::nullopt, [this] { ++badgeRefreshes; }, nullptr));
    Await(page->ShowEvent());
    return page;
  }
  std::vector<std::string> Toasts() const {
    std::vector<std::string> texts;
    for (const NotificationToast& toast : NavigatorState::Notifications().Visible()) texts.push_back(toast.dataText);
    return texts;
  }
  // Turns a time into frames at 60 a second, plus one to spare: 1.5 gives 91. The ASSERT returns
  // from this helper only, so a timeout marks the test as failed but the caller carries on.
  void Seconds(double seconds) {
    const int frames = static_cast<int>(seconds * 60) + 1;
    int done = 0;
    ASSERT_TRUE(TickUntilReal([&done, frames] { return ++done > frames; }));
  }

  std::vector<lv::engine::GameObject*> roots;
  int badgeRefreshes = 0;
};

TEST_F(EventGamePagesTest, BingoDrawsRevealADealtNumberAndMarkItsCell) {
  Ready();
  auto* page = Make<BingoGameEvent>("SectionEvent/sectionevent00028", SectionEventType::sectionevent00028);
  const json::object dealt = Activity("eventValentine2025");
  std::vector<std::string> shown;
  for (const auto& label : page->numberTableLabels) shown.push_back(label->text());
  ASSERT_EQ(shown.size(), 16u);
  EXPECT_EQ(shown.front(), std::to_string(dealt.at("numberIds").as_array().front().as_int64()));
  EXPECT_EQ(page->AvailableNumbersLeft().size(), 16u);
  EXPECT_EQ(page->RewardBoardId(), std::optional<std::string>("rwe00028"));

  page->randomButton->Click();
  // IsDrawing turns false when the draw ends, but the mark on the board comes later, so more
  // frames must pass before its scale is read.
  ASSERT_TRUE(TickUntilReal([page] { return !page->IsDrawing(); }));
  Seconds(1.2);  // the mark's delay and animation
  const json::object drawn = Activity("eventValentine2025");
  ASSERT_EQ(drawn.at("revealedNumbers").as_array().size(), 1u);
  const std::int64_t number = drawn.at("revealedNumbers").as_array().front().as_int64();
  EXPECT_EQ(page->randomNumberLabel->text(), std::to_string(number));
  EXPECT_EQ(page->AvailableNumbersLeft().size(), 15u);
  const auto& numbers = drawn.at("numberIds").as_array();
  // Marks and labels share the order of numberIds, so the drawn number's position there is its
  // cell. If the list began 7, 3, 12 and 3 was drawn, the cell would be 1.
  const std::size_t cell = static_cast<std::size_t>(std::find(numbers.begin(), numbers.end(), json::value(number)) - numbers.begin());
  EXPECT_FLOAT_EQ(page->numberTableClaimedObjects[cell]->transform()->localScale().x, 1.0f);
  // The neighbouring cell stands for the unmarked ones, whose scale is 0. The remainder makes cell
  // 15 look at cell 0 instead of running past the end.
  EXPECT_FLOAT_EQ(page->numberTableClaimedObjects[(cell + 1) % 16]->transform()->localScale().x, 0.0f);
  EXPECT_EQ(badgeRefreshes, 1);
  EXPECT_TRUE(page->randomButton->interactable());
}

TEST_F(EventGamePagesTest, BingoRefusesBeforeAnyRequest) {
  Ready();
  // No point left: the toast, even with numbers left.
  ChangeRecord([](json::object& info) {
    // ObjectMember gives a reference into the record, so assigning through it changes the object
    // that ChangeRecord then writes back.
    Server::ObjectMember(Server::ObjectMember(info, "activities"), "eventValentine2025")["point01"] = 0;
  });
  auto* page = Make<BingoGameEvent>("SectionEvent/sectionevent00028", SectionEventType::sectionevent00028);
  page->randomButton->Click();
  EXPECT_EQ(page->RequestsSent(), 0);
  EXPECT_EQ(Toasts(), (std::vector<std::string>{LocalizationSystem::GetEventMenuLocalized("bingo_alert_no_point01")}));
  // Every number revealed: the other toast, with points.
  ChangeRecord([](json::object& info) {
    json::object& record = Server::ObjectMember(Server::ObjectMember(info, "activities"), "eventValentine2025");
    record["point01"] = 3;
    record["revealedNumbers"] = record.at("numberIds");
  });
  // Showing the page again makes it take the changed record. The page is the same one, so its
  // request count runs on and must still be 0 after the second refusal.
  Await(page->ShowEvent());
  EXPECT_TRUE(page->AvailableNumbersLeft().empty());
  page->randomButton->Click();
  EXPECT_EQ(page->RequestsSent(), 0);
  // The first toast may still be visible, so only the last one is compared.
  EXPECT_EQ(Toasts().back(), LocalizationSystem::GetEventMenuLocalized("bingo_alert_no_more_rewards"));
  // The marks are at full size although nothing was drawn here: showing the page restores them
  // from the revealed numbers.
  for (const auto& mark : page->numberTableClaimedObjects) EXPECT_FLOAT_EQ(mark->transform()->localScale().x, 1.0f);
}

TEST_F(EventGamePagesTest, BingoWithoutASheetKeepsItsButtonOff) {
  // The game database not loaded: no sheet for the event.
  auto* page = Make<BingoGameEvent>("SectionEvent/sectionevent00028", SectionEventType::sectionevent00028);
  EXPECT_FALSE(page->RewardBoardId());
  EXPECT_FALSE(page->randomButton->interactable());
  // Calls the method directly, past the disabled button, to check that RandomNumber itself refuses
  // when there is no sheet.
  page->RandomNumber();
  EXPECT_EQ(page->RequestsSent(), 0);
}

TEST_F(EventGamePagesTest, PairsTurnsMatchesMismatchesAndTheNextBoard) {
  Ready();
  auto* page = Make<NewYear25MatchingSectionEvent>("SectionEvent/sectionevent00019", SectionEventType::sectionevent00019);
  ASSERT_EQ(page->matchingCards.size(), 10u);
  // The deal is read from the server's own storage, so the test can pick matching or differing
  // cards on purpose instead of turning them by chance.
  const std::vector<lv::services::gameserver::StorageObject> kept = server.AdminReadStorage({{"EventGames", "newyear25", session.UserId}});
  ASSERT_EQ(kept.size(), 1u);
  std::vector<std::int64_t> pairs;
  // The parsed document is kept: a loop over a member of a temporary would read freed memory.
  const json::value dealt = json::parse(kept.front().Value);
  for (const json::value& pair : dealt.at("pairs").as_array()) pairs.push_back(pair.as_int64());
  // Gives the positions of a pair's cards: if the deal began 3, 0, 3, pair 3 would include cards 0
  // and 2. It describes the first board only, so it no longer applies after the board change.
  auto cardsOf = [&pairs](std::int64_t pair) {
    std::vector<int> cards;
    for (int i = 0; i < 10; ++i) {
      if (pairs[static_cast<std::size_t>(i)] == pair) cards.push_back(i);
    }
    return cards;
  };
  // Turns one card and waits for the answer. The count is taken before the click because a hidden
  // overlay alone proves nothing: it is also hidden before the request goes out. The extra 0.6
  // seconds let the cards settle before their faces are checked.
  auto turn = [this, page](int card) {
    const int sent = page->RequestsSent();
    page->matchingCards[static_cast<std::size_t>(card)]->interactionButton->Click();
    EXPECT_TRUE(TickUntilReal([page, sent] { return page->RequestsSent() > sent && !NavigatorState::IsClearOverlayShown(); }));
    Seconds(0.6);
  };
  // A mismatch: both turn back down, no pair open.
  turn(cardsOf(0)[0]);
  EXPECT_TRUE(page->matchingCards[static_cast<std::size_t>(cardsOf(0)[0])]->IsShowReward()) << "the open card stays up";
  // Pairs 0 and 1 differ, so this second turn must also bring the first card back down.
  turn(cardsOf(1)[0]);
  EXPECT_FALSE(page->matchingCards[static_cast<std::size_t>(cardsOf(0)[0])]->IsShowReward());
  EXPECT_FALSE(page->matchingCards[static_cast<std::size_t>(cardsOf(1)[0])]->IsShowReward());
  EXPECT_EQ(page->Datas()->EventData->PendingCard, "");
  // A match: both up and claimed, the pair's reward on their faces.
  turn(cardsOf(3)[0]);
  turn(cardsOf(3)[1]);
  // Checks both cards of the pair, because the one opened first has to be updated by the answer to
  // the second turn.
  for (int card : cardsOf(3)) {
    const MatchingCardObject& object = *page->matchingCards[static_cast<std::size_t>(card)];
    EXPECT_TRUE(object.IsShowReward());
    EXPECT_TRUE(object.Component()->IsClaimed);
    ASSERT_TRUE(object.ShownReward());
    EXPECT_EQ(object.ShownReward()->amount, 200) << "board 1, pair 3: the entry of time 4";
  }
  // Only the ending is compared, which leaves the number before the slash open.
  EXPECT_EQ(page->boardText->text().substr(page->boardText->text().size() - 3), "/15");
  // The rest of the board (enough points), then the board change after a second.
  ChangeRecord([](json::object& info) { Server::ObjectMember(Server::ObjectMember(info, "activities"), "eventNewYear2025")["point01"] = 9; });
  // ChangeRecord reloaded the player's data but not the page's view of it, so the view is
  // refreshed before the turns go on.
  page->Datas()->UpdateData(true);
  // Pair 3 is already claimed and is left out. Pairs 0 and 1 were turned in the mismatch but
  // stayed open, so they are played here.
  for (std::int64_t pair : {0, 1, 2, 4}) {
    turn(cardsOf(pair)[0]);
    turn(cardsOf(pair)[1]);
  }
  Seconds(1.5);
  EXPECT_EQ(page->Datas()->EventData->CurrentSet, 2) << "moved on locally; the world deals at the next turn";
  for (const auto& card : page->matchingCards) {
    EXPECT_FALSE(card->IsShowReward());
    EXPECT_FALSE(card->ShownReward());
  }
  // The first turn on the new board goes to the server, whose stored record must then agree with
  // the set the client moved to by itself.
  turn(0);
  EXPECT_EQ(Server::IntMember(Activity("eventNewYear2025"), "currentSet"), 2);
}

TEST_F(EventGamePagesTest, ADiceRollWalksTheBoardAndAFailedRollLetsGo) {
  Ready();
  auto* page = Make<AnniversaryDiceReward>("SectionEvent/sectionevent00049", SectionEventType::sectionevent00049);
  ASSERT_NE(page->Variant(), nullptr);
  EXPECT_EQ(DiceEventComponent::Instance(), page->Variant());
  EXPECT_EQ(page->PanelData()->ClaimCount, 1);
  EXPECT_EQ(page->diceNodeController->diceNodes.size(), 12u);
  // The roll depends on this button, so the test stops here if it is off rather than wait for a
  // request that would not come.
  ASSERT_TRUE(page->diceButton->rollDiceButton->interactable()) << "the new account holds dice";
  page->diceButton->rollDiceButton->Click();
  // The dice (1.8 s), the walk (0.5 s a step); the reward popup closes at once without a display.
  ASSERT_TRUE(TickUntilReal([page] { return page->diceButton->RequestsSent() == 1 && !NavigatorState::IsClearOverlayShown(); }));
  // Five seconds cover the dice and a walk of six steps: 1.8 + 6 * 0.5 = 4.8.
  Seconds(5);
  const json::object info = Server::PlayerRecords(server).Read(session.UserId);
  // The server stores how far the player has come, and the panel stands one further on, as it
  // began at 1 before any roll: a stored 4 puts it on 5.
  const std::int64_t number = Server::IntMember(info.at("activities").at("dailyRewards").at("rwe00017").as_object(), "number");
  EXPECT_EQ(page->PanelData()->ClaimCount, number + 1);
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());

  // No dice left: the button is off; a roll the world refuses hides the overlay and changes nothing.
  ChangeRecord([](json::object& record) { Server::ObjectMember(Server::ObjectMember(record, "items"), "con00033__")["amount"] = 0; });
  // The reload alone does not touch the button, so it is refreshed by hand to see that there are
  // no dice.
  page->diceButton->RefreshButton();
  EXPECT_FALSE(page->diceButton->rollDiceButton->interactable());
  // Called directly because the button is off. The request therefore reaches the server and is
  // refused, which is the path this part needs.
  page->diceButton->RollDice();
  ASSERT_TRUE(TickUntilReal([page] { return page->diceButton->RequestsSent() == 2 && !NavigatorState::IsClearOverlayShown(); }));
  while (NavigatorState::IsPopupShowing()) NavigatorState::CancelPopup();
  // The number was read before the refused roll, so this shows that the panel has not moved since.
  EXPECT_EQ(page->PanelData()->ClaimCount, number + 1);

  // Another dice page keeps its own variant; only the page on screen is the current one.
  auto* other = Make<AnniversaryDiceReward>("SectionEvent/sectionevent00002", SectionEventType::sectionevent00002);
  EXPECT_EQ(DiceEventComponent::Instance(), other->Variant());
  EXPECT_TRUE(other->diceNodeController->diceNodes.empty()) << "section 2 has no board";
  EXPECT_FALSE(other->diceButton->rollDiceButton->interactable());
  // The first page is no longer the current one, so disposing of it must not clear the instance
  // that now belongs to the other page.
  page->Dispose();
  EXPECT_EQ(DiceEventComponent::Instance(), other->Variant()) << "a page away takes only its own variant";
  Await(page->ShowEvent());
  EXPECT_EQ(DiceEventComponent::Instance(), page->Variant()) << "shown again, it is current again";
  page->Dispose();
  // The other page still exists, but the instance does not fall back to it: it stays null until a
  // dice page is shown.
  EXPECT_EQ(DiceEventComponent::Instance(), nullptr);
}

TEST_F(EventGamePagesTest, AScratchCardIsBoughtScratchedAndRevealed) {
  Ready();
  lv::engine::GameObject* root = lv::engine::PrefabRegistry::Instantiate("SubEvent/subevent00052");
  // This page is built without Make, as it is shown with no SetData call, so its root is added by
  // hand for TearDown to destroy.
  roots.push_back(root);
  auto* page = root->GetComponent<ScratchCard>();
  Await(page->ShowEvent());
  EXPECT_EQ(page->CurrentTicketAmount(), 3);
  EXPECT_EQ(page->rewardRows.size(), 5u) << "the last prize has no row";
  Await(page->SendRequestGacha());
  EXPECT_EQ(page->RequestsSent(), 1);
  ScratchCardGenerate* card = page->cardGenerate.Get();
  EXPECT_EQ(card->ScratchCount(), 1) << "the first cover shown";
  EXPECT_TRUE(card->scratchButton->gameObject()->activeSelf());
  EXPECT_EQ(page->CurrentTicketAmount(), 3) << "the count waits for the reveal";
  // Four taps must leave the cover button in place, and the fifth hides it and runs the reveal,
  // which is also when the ticket count drops from 3 to 2.
  for (int tap = 1; tap <= 4; ++tap) card->scratchButton->Click();
  EXPECT_TRUE(card->scratchButton->gameObject()->activeSelf());
  card->scratchButton->Click();
  EXPECT_FALSE(card->scratchButton->gameObject()->activeSelf()) << "revealed at the fifth tap";
  EXPECT_EQ(page->CurrentTicketAmount(), 2);
  const int pattern = card->CardPatternShown();
  EXPECT_GE(pattern, 1);
  // Pattern 1 is the last prize, which is dealt without a line, so it has no reward cells. The
  // other patterns have three.
  EXPECT_EQ(card->LastDeal().rewardCells.size(), pattern == 1 ? 0u : 3u);
  int lit = 0;
  for (const auto& node : card->cardPatternNodes) lit += node->IsHighlighted() ? 1 : 0;
  // The line is lit where its symbols could be drawn (the event atlas of the content).
  const bool drawn = SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::Event, "card_pattern_01") != nullptr;
  EXPECT_EQ(lit, pattern == 1 || !drawn ? 0 : 3);
  // Two cards bought before scratching: both reveals run at the next one.
  Await(page->SendRequestGacha());
  Await(page->SendRequestGacha());
  // Each purchase adds its own completion callback, while the second card replaces nothing in the
  // queue. Five taps on one card then run both, taking the count from 2 to 0.
  EXPECT_EQ(card->OnScratchComplete.size(), 2u);
  for (int tap = 0; tap < 5; ++tap) card->scratchButton->Click();
  EXPECT_TRUE(card->OnScratchComplete.empty());
  EXPECT_EQ(page->CurrentTicketAmount(), 0);
  // Out of tickets: no request.
  Await(page->SendRequestGacha());
  // One purchase and then two more make three requests, and the attempt without a ticket adds
  // none.
  EXPECT_EQ(page->RequestsSent(), 3);
  // The notice that says so may have one button only.
  for (int i = 0; i < 5 && NavigatorState::IsPopupShowing(); ++i) {
    if (!NavigatorState::CancelPopup() && !NavigatorState::DismissPopup()) NavigatorState::ConfirmPopup();
  }
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
}

}  // namespace
}  // namespace Lumaville::Event
