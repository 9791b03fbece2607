// The currency bar over the world's effect content: the counters each display mode shows, the
// amounts of a wallet ("0" for a missing currency, ten times), the floating "-n" of a drop (none
// for a gain, none at the first showing), the ticket counter and its drop, the mixed
// ticket-and-currency price and the top-up buttons' actions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/color_utils.hpp"
#include "core/move_text.hpp"
#include "core/ui_framework_hooks.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "store/purchase_item_data.hpp"
#include "store/show_currency.hpp"
#include "support/game/content_parts_fixture.hpp"
#include "support/log_capture.hpp"
#include "ui/effects/particle_factory.hpp"
#include "ui/effects/vfx_templates.hpp"

namespace Lumaville {
namespace {

using Store::ShowCurrency;
using Mode = ShowCurrencyDisplayMode;

// Builds a full bar with its ticket counter under a bare root object. The tests feed it wallets
// and tickets and read back its texts, its active counters and the floating texts that Floats
// collects.
class CurrencyBarTest : public lv::test::ContentPartsFixture {
 protected:
  // The catalog comes first, then the effect content is downloaded, and then the effect templates
  // are registered, so that a drop can show its floating text. The hook passes used effects back
  // to the particle factory.
  CurrencyBarTest() {
    BringUpCatalog();
    Download("g_Vfx");
    VfxTemplates::Register();
    UiFrameworkHooks::SetParticleReturner(
        [](lv::engine::GameObject* particle, float delay) { ParticleFactory::ReturnParticle(particle, delay); });
    root = lv::engine::GameObject::Create("Screen");
    bar = ShowCurrency::BuildBar(root->transform(), true);
    bar->gameObject()->SetActive(true);
  }
  // The hooks and the player's wallet are static and would otherwise carry over into the next
  // test, where the first showing must have nothing to compare with.
  ~CurrencyBarTest() override {
    UiFrameworkHooks::ResetForTests();
    PlayerHub::ResetForTests();
  }
  // The labels of the floating texts now under a counter. They stay there until frames remove
  // them, so showings made without a frame in between add up.
  static std::vector<std::string> Floats(const lv::engine::Ref<lv::engine::GameObject>& counter) {
    std::vector<std::string> texts;
    for (MoveText* t : counter->GetComponentsInChildren<MoveText>()) {
      texts.push_back(t->GetComponentInChildren<lv::engine::ui::Text>(true)->text());
    }
    return texts;
  }

  lv::engine::GameObject* root = nullptr;
  ShowCurrency* bar = nullptr;
};

// The table ties each mode to its counters. The mixed price parts are not part of any mode, so a
// change of mode must switch them off.
TEST_F(CurrencyBarTest, EachModeShowsItsCountersAndHidesTheMixedPrice) {
  struct Case {
    Mode mode;
    bool mint, moon, ticket;
  };
  const std::vector<Case> cases = {
      {Mode::MintAndMoon, true, true, false},   {Mode::TicketAndMoon, false, true, true},
      {Mode::TicketAndMint, true, false, true}, {Mode::Moon, false, true, false},
      {Mode::Mint, true, false, false},         {Mode::None, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Switched on again for each row, so that finding them off shows the work of SetMode and not a
    // state left from before.
    bar->moonWithTicketObject->SetActive(true);
    bar->mintWithTicketObject->SetActive(true);
    bar->SetMode(c.mode);
    EXPECT_EQ(bar->mintObject->activeSelf(), c.mint);
    EXPECT_EQ(bar->moonObject->activeSelf(), c.moon);
    EXPECT_EQ(bar->gachaTicketObject->activeSelf(), c.ticket);
    EXPECT_FALSE(bar->moonWithTicketObject->activeSelf());
    EXPECT_FALSE(bar->mintWithTicketObject->activeSelf());
  }

  // A bar without a ticket counter ignores ticket maps and leaves the mixed parts as they are.
  ShowCurrency* plain = ShowCurrency::BuildBar(root->transform());
  plain->moonWithTicketObject = lv::engine::GameObject::Create("MoonWithTicket", plain->transform());
  // The part is attached by hand to a bar that has no ticket counter; it was created active and
  // must stay so.
  plain->SetMode(Mode::TicketAndMoon);
  EXPECT_TRUE(plain->moonWithTicketObject->activeSelf());
  const ShowCurrency::Tickets tickets{{"con00030__", 4}};
  plain->Show(ShowCurrency::Amounts{}, &tickets);
  EXPECT_TRUE(plain->CurrentTicketData().first.empty());
}

// Each call is given a whole wallet and not an update: the second map lacks the first currency, so
// its counter goes from 12,345 back to 0. The tenfold showing turns 150 into 1,500.
TEST_F(CurrencyBarTest, AWalletShowsItsAmountsAndZeroForAMissingCurrency) {
  bar->Show(ShowCurrency::Amounts{{CurrencyType::currency01, 12345}});
  EXPECT_EQ(bar->mintText->text(), "12,345");
  EXPECT_EQ(bar->moonText->text(), "0");
  bar->ShowTenTimes(ShowCurrency::Amounts{{CurrencyType::currency02, 150}});
  EXPECT_EQ(bar->moonText->text(), "1,500");
  EXPECT_EQ(bar->mintText->text(), "0");
}

// The drop is the difference from the amount last shown: 1,000 to 500 floats "-500", while 50 to
// 80 is a gain and floats nothing. The bar must therefore have shown a wallet once before it can
// float anything.
TEST_F(CurrencyBarTest, ADropFloatsOverItsCounterAndAGainFloatsNothing) {
  PlayerHub::InitWallet(std::string_view(R"({"currency01": 1000, "currency02": 50})"));
  bar->ShowLastestPlayerCurrency(true);
  EXPECT_TRUE(Floats(bar->mintObject).empty()) << "the first showing has nothing to compare with";
  EXPECT_EQ(bar->mintText->text(), "1,000");

  PlayerHub::InitWallet(std::string_view(R"({"currency01": 500, "currency02": 80})"));
  bar->ShowLastestPlayerCurrency(true);
  EXPECT_EQ(bar->mintText->text(), "500");
  EXPECT_EQ(Floats(bar->mintObject), (std::vector<std::string>{"-500"}));
  EXPECT_TRUE(Floats(bar->moonObject).empty()) << "a gain floats nothing";
  MoveText* drop = bar->mintObject->GetComponentInChildren<MoveText>();
  EXPECT_LT(drop->speed(), 0) << "it floats down";
  EXPECT_EQ(drop->GetComponentInChildren<lv::engine::ui::Text>(true)->color(), ColorUtils::GetRGBColor("#EDE46C"));

  // Without the effect the amounts follow and nothing more floats.
  PlayerHub::InitWallet(std::string_view(R"({"currency01": 100, "currency02": 80})"));
  bar->ShowLastestPlayerCurrency(false);
  // The one left is the earlier "-500", still there because no frame has passed. With the effect
  // on there would be a second one for the 400 lost.
  EXPECT_EQ(Floats(bar->mintObject).size(), 1u);
  EXPECT_EQ(bar->mintText->text(), "100");
}

// Of two tickets in the map the first by id is shown and remembered. The later drop needs just an
// amount, as it is taken off that remembered count: 1,200 less 10 gives 1,190.
TEST_F(CurrencyBarTest, TheTicketCounterShowsTheFirstTicketAndItsDrop) {
  bar->SetMode(Mode::TicketAndMoon);
  const ShowCurrency::Tickets tickets{{"con00030__", 1200}, {"con00031__", 5}};
  bar->Show(ShowCurrency::Amounts{}, &tickets);
  EXPECT_EQ(bar->gachaTicketText->text(), "1,200");
  EXPECT_EQ(bar->CurrentTicketData(), (std::pair<std::string, std::int64_t>{"con00030__", 1200}));
  bar->ShowLastestTicket(10, true);
  EXPECT_EQ(bar->gachaTicketText->text(), "1,190");
  EXPECT_EQ(Floats(bar->gachaTicketObject), (std::vector<std::string>{"-10"}));

  const ShowCurrency::Tickets none{{"", 9}};
  bar->Show(ShowCurrency::Amounts{}, &none);
  EXPECT_EQ(bar->gachaTicketText->text(), "0") << "an empty ticket id counts nothing";

  // A hidden ticket counter keeps what it showed.
  bar->SetMode(Mode::MintAndMoon);
  // The map holds 1,200 tickets, so the "0" that stays shows that the hidden counter was not
  // written to.
  bar->Show(ShowCurrency::Amounts{}, &tickets);
  EXPECT_EQ(bar->gachaTicketText->text(), "0");
}

TEST_F(CurrencyBarTest, TheTopupButtonsTakeOneActionAndABarWithoutOneLogsIt) {
  int taps = 0;
  // Adds 100 so that a listener that was not replaced would show clearly: the tap would give 101
  // instead of 1.
  bar->topupMoonBtn->onClick.AddListener([&taps] { taps += 100; });
  bar->SetTopupMoonOnClick([&taps] { ++taps; });
  bar->topupMoonBtn->onClick.Invoke();
  EXPECT_EQ(taps, 1) << "the earlier listeners are replaced";
  // With no top-up mode the action set before is dropped as well, so the tap below leaves the
  // count at 1.
  bar->Init(Store::TopupMode::None, nullptr);
  bar->topupMoonBtn->onClick.Invoke();
  EXPECT_EQ(taps, 1) << "no top-up: a tap opens nothing";
  bar->SetActiveTopupMoon(false);
  EXPECT_FALSE(bar->topupMoonBtn->gameObject()->activeSelf());

  // The capture starts before the calls whose messages it must hold. The built bar has no mint
  // top-up button, so setting its action logs a message and does not fail.
  lv::test::LogCapture logs;
  bar->SetTopupMintOnClick([&taps] { ++taps; });
  EXPECT_TRUE(logs.Contains("Did not assigned mint topup button"));
  ShowCurrency* plain = ShowCurrency::BuildBar(root->transform());
  // Taking the button away leads the moon action down the same path.
  plain->topupMoonBtn = nullptr;
  plain->SetTopupMoonOnClick([&taps] { ++taps; });
  EXPECT_TRUE(logs.Contains("Did not assigned moon topup button"));
}

// The record names an item that belongs to no gacha, so no split between tickets and currency can
// be worked out. The call logs this and hides the mixed part, which was switched on beforehand to
// make the hiding visible.
TEST_F(CurrencyBarTest, AMixedPriceWithoutAGachaLogsAndShowsNoPart) {
  bar->SetMode(Mode::TicketAndMoon);
  bar->moonWithTicketObject->SetActive(true);
  lv::test::LogCapture logs;
  PurchaseItemData record;
  record.ShopItemIdDict["nothing__"] = 1;
  bar->ShowAndCalculateTicketAndCurrency(record, 10, 1);
  EXPECT_TRUE(logs.Contains("Gacha Box Id Not Found."));
  EXPECT_FALSE(bar->moonWithTicketObject->activeSelf());
}

}  // namespace
}  // namespace Lumaville
