// The daily tarot against the embedded world: the deal behind the blocker (taps ignored, the cards
// leaving the stack 30, 40, 50, ... ms apart), the first tap's draw with the card turned over and
// its reading, the card's skill started by the world, the close callbacks in the order added, and
// a second draw the same day refused with the close button offered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tarot_data_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "event/daily_tarot.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "server/player_records.hpp"
#include "tests/room/furniture/machine_world_fixture.hpp"
#include "ui/navigation/node.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

class DailyTarotTest : public test::MachineWorldFixture {
 protected:
  DailyTarotTest() { DailyTarot::RegisterTemplate(); }
  void TearDown() override {
    NavigatorState::ResetForTests();
    test::MachineWorldFixture::TearDown();
  }
  DailyTarot* Open() {
    SceneNavigator::Instance()->GoToNode(Node::DailyTarot, nullptr, false, true);
    EXPECT_TRUE(TickUntilReal([] { return Top() == Node::DailyTarot; }));
    return Shown<DailyTarot>(Node::DailyTarot);
  }
  std::int64_t DrawnToday() {
    const boost::json::object info = Server::PlayerRecords(server).Read(session.UserId);
    const boost::json::value* counts = info.if_contains("rewardCount");
    return counts ? Server::IntMember(counts->as_object(), "drawTarot") : 0;
  }
  static bool CloseShown(DailyTarot* tarot) { return tarot->closeButton->gameObject()->activeSelf(); }
};

TEST_F(DailyTarotTest, TheDealedCardsAreDrawnOnceTurnedOverAndTheirSkillStarts) {
  DailyTarot* tarot = Open();
  ASSERT_NE(tarot, nullptr);
  std::vector<std::string> closed;
  tarot->OnPanelClose.Add([&closed] { closed.push_back("chain"); });
  ASSERT_EQ(tarot->cardObjs.size(), 5u);
  EXPECT_TRUE(tarot->IsBlocked());
  EXPECT_FALSE(CloseShown(tarot));
  // A tap during the deal starts nothing.
  tarot->cardObjs[0]->objectButton->Click();
  Pass(1);
  EXPECT_EQ(DrawnToday(), 0);
  EXPECT_TRUE(tarot->IsBlocked());
  Pass(2);
  ASSERT_TRUE(TickUntilReal([tarot] { return !tarot->IsBlocked(); }));
  EXPECT_EQ(tarot->DealDelays(), (std::vector<int>{30, 40, 50, 60, 70}));
  EXPECT_TRUE(tarot->headerText->gameObject()->activeSelf());
  for (std::size_t i = 0; i < tarot->cardObjs.size(); ++i) {
    auto* rect = dynamic_cast<lv::engine::RectTransform*>(tarot->cardObjs[i]->transform());
    EXPECT_EQ(rect->anchoredPosition().x, tarot->startingPosX[i]) << "card " << i << " is back home";
  }

  tarot->cardObjs[2]->objectButton->Click();
  EXPECT_TRUE(tarot->IsBlocked()) << "the blocker is up while the draw is asked";
  ASSERT_TRUE(TickUntilReal([this, tarot] {
    Pass(1);
    return CloseShown(tarot);
  })) << Logs();
  EXPECT_FALSE(tarot->IsBlocked());
  ASSERT_FALSE(tarot->selectedTarotId.empty());
  const TarotMasterData* card = GameDatabase::Instance().TarotDataContainer().GetTarotDataByTarotId(tarot->selectedTarotId);
  ASSERT_NE(card, nullptr);
  TarotCard* picked = tarot->cardObjs[2].Get();
  EXPECT_TRUE(picked->IsFaceUp);
  EXPECT_EQ(picked->LastAnimation(), TarotCard::animationNameOpen);
  EXPECT_EQ(picked->title->text(), LocalizationSystem::GetTarotTitle(card->id));
  EXPECT_TRUE(picked->title->gameObject()->activeSelf());
  EXPECT_FALSE(tarot->cardObjs[1]->IsFaceUp);
  EXPECT_EQ(tarot->readingText->text(), LocalizationSystem::GetTarotPrediction(card->id));
  EXPECT_TRUE(tarot->alertText->gameObject()->activeSelf());
  EXPECT_EQ(DrawnToday(), 1);
  const auto& activities = PlayerData::Activities();
  ASSERT_TRUE(activities && activities->ActiveSkills);
  EXPECT_NE(activities->ActiveSkills->Find(card->skillId), nullptr) << "the merged record holds the card's skill";

  // Once drawn, taps on the turned card or the others start nothing: no second request, no refusal.
  EXPECT_TRUE(tarot->HasDrawn());
  picked->objectButton->Click();
  tarot->cardObjs[4]->objectButton->Click();
  Pass(2);
  EXPECT_FALSE(tarot->IsBlocked());
  EXPECT_EQ(Logs().find("Cannot draw tarot card!"), std::string::npos) << Logs();
  EXPECT_EQ(tarot->selectedTarotId, card->id);

  tarot->OnClose();
  ASSERT_TRUE(TickUntilReal([] { return Top() != Node::DailyTarot; }));
  EXPECT_EQ(closed, (std::vector<std::string>{"chain"}));
  for (const auto& notice : NavigatorState::Notices()) {
    EXPECT_NE(notice.text, LocalizationSystem::GetText("alert_inventory_full_mail_noti")) << "the card's item reached the bag";
  }

  // The same day the world refuses: the draw ends with the close button and no card turned.
  DailyTarot* again = Open();
  ASSERT_NE(again, nullptr);
  Pass(3);
  ASSERT_TRUE(TickUntilReal([again] { return !again->IsBlocked(); }));
  again->cardObjs[0]->objectButton->Click();
  ASSERT_TRUE(TickUntilReal([this, again] {
    // The request layer's failure popup, when it offers one, is dismissed.
    if (NavigatorState::IsPopupShowing()) NavigatorState::CancelPopup();
    Pass(1);
    return CloseShown(again);
  }));
  EXPECT_FALSE(again->IsBlocked());
  EXPECT_TRUE(again->selectedTarotId.empty());
  EXPECT_FALSE(again->cardObjs[0]->IsFaceUp);
  EXPECT_NE(Logs().find("Cannot draw tarot card!"), std::string::npos) << Logs();
}

}  // namespace
}  // namespace Lumaville
