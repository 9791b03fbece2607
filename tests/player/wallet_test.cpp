/*
 * Checks the wallet's amounts, price checks, updates and parsing, with its popups going through
 * the navigator state. The fixture resets the navigator, installs a probe and a small text table,
 * hooks a view to the alert popup and fills the wallet from JSON. A price check that falls short
 * builds a message from the table and hands it to the alert popup, whose view writes it to the
 * recorder. While another alert is open the message waits, so tests close one alert before they
 * look for the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/errors.hpp"
#include "player/inventory.hpp"
#include "player/wallet.hpp"
#include "support/log_capture.hpp"
#include "support/game/test_texts.hpp"
#include "support/game/navigation_probe.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

// The wallet's popups, shown in the navigator's alert popup, recorded as the messages shown.
struct RecordedPopups {
  std::vector<std::string> shown;
};

class WalletTest : public ::testing::Test {
 protected:
  lv::test::NavigationProbe navigation;
  void SetUp() override {
    SceneNavigator::ResetForTests();
    navigation.Install();
    lv::test::UseTexts({{"popup_not_moon", "Not enough moon"},
                        {"popup_not_enough", "Not enough {0}"},
                        {"ok", "OK"},
                        {"cancel", "Cancel"},
                        {"currency01", "Mint"},
                        {"currency04", "Moonshard"},
                        {"currency05", "Candy"}});
    LocalizationSystem::SetTable(lv::engine::SystemLanguage::English, LocalizationType::ItemName,
                                 {{"tkt00001__", "Ferry ticket"}});
    NavigatorState::AlertPopup().SetView([this](const UIAlertPopupData* shown) {
      if (shown) popups->shown.push_back(shown->message);
    });
    // currency03 is held at zero while currency04 and later ones are absent: both read as 0, yet a
    // price check treats them differently.
    wallet.Init(R"({"currency01":1500,"currency02":20,"currency03":0})");
  }
  void TearDown() override {
    SceneNavigator::ResetForTests();
    lv::test::ResetTexts();
  }

  static WalletData Price(std::initializer_list<std::pair<CurrencyType, std::int64_t>> entries) {
    WalletData price;
    // Entries keep the order of the list, which decides the currency a price check names first.
    for (const auto& [currency, amount] : entries) price.Set(currency, amount);
    return price;
  }

  std::shared_ptr<RecordedPopups> popups = std::make_shared<RecordedPopups>();
  Wallet wallet;
};

TEST_F(WalletTest, AmountsReadPerCurrencyAndMissingOnesReadAsZero) {
  EXPECT_EQ(wallet.Mint(), 1500);
  EXPECT_EQ(wallet.Moon(), 20);
  EXPECT_EQ(wallet.Stardust(), 0);
  EXPECT_EQ(wallet.Sun(), 0);
  EXPECT_EQ(wallet.GetWalletByCurrency(CurrencyType::currency09), 0);
  Wallet empty;
  EXPECT_EQ(empty.Mint(), 0);
}

TEST_F(WalletTest, PriceChecksPerCurrency) {
  struct Case {
    const char* name;
    WalletData price;
    bool enough;
    std::vector<std::string> shown;
  };
  // A currency passes if the wallet has an entry for it and the amount covers the price, so 0 of
  // currency03 passes and 0 of currency04 does not. With several short, the first in insertion
  // order is named: currency01 covers 5, currency05 is absent and gives Candy, and currency02,
  // also short with 20 of 99, is not reported.
  const std::vector<Case> cases = {
      {"mint held", Price({{CurrencyType::currency01, 1500}}), true, {}},
      {"mint one short", Price({{CurrencyType::currency01, 1501}}), false, {"Not enough Mint"}},
      {"moon short offers the store", Price({{CurrencyType::currency02, 21}}), false, {"Not enough moon"}},
      {"held at zero, price zero", Price({{CurrencyType::currency03, 0}}), true, {}},
      {"missing currency fails even at zero", Price({{CurrencyType::currency04, 0}}), false, {"Not enough Moonshard"}},
      {"currency00 fails silently", Price({{CurrencyType::currency00, 1}}), false, {}},
      {"first short in map order", Price({{CurrencyType::currency01, 5}, {CurrencyType::currency05, 1},
                                          {CurrencyType::currency02, 99}}),
       false, {"Not enough Candy"}},
      {"empty price is affordable", WalletData(), true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    popups->shown.clear();
    EXPECT_EQ(wallet.IsEnoughWallet(c.price, true), c.enough);
    EXPECT_EQ(popups->shown, c.shown);
    // An alert left open would make the next message wait behind it. The record is then cleared so
    // that the silent check is judged alone.
    NavigatorState::HideAlertPopup();
    popups->shown.clear();
    EXPECT_EQ(wallet.IsEnoughWallet(c.price, false), c.enough);
    EXPECT_TRUE(popups->shown.empty());
  }
}

TEST_F(WalletTest, AShortfallFoundUnderAnOpenAlertIsShownWhenTheAlertCloses) {
  NavigatorState::ShowMessagePopup("Buy the hat?", nullptr);
  popups->shown.clear();
  EXPECT_FALSE(wallet.IsEnoughWallet(Price({{CurrencyType::currency02, 50}}), true));
  EXPECT_TRUE(popups->shown.empty()) << "the open alert is not replaced";
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "Buy the hat?");
  ASSERT_TRUE(NavigatorState::DismissPopup());
  EXPECT_EQ(popups->shown, std::vector<std::string>{"Not enough moon"});
  EXPECT_TRUE(NavigatorState::IsPopupShowing());
}

TEST_F(WalletTest, TheNotEnoughPopupsReachTheAlertPopup) {
  Wallet::ShowNotEnoughMoneyPopup(CurrencyType::currency02);
  const AlertPopupState& alert = NavigatorState::AlertPopup();
  ASSERT_TRUE(alert.IsShowing());
  EXPECT_EQ(alert.alertPopupData().message, "Not enough moon");
  EXPECT_EQ(alert.alertPopupData().confirm, "OK");
  EXPECT_EQ(alert.alertPopupData().cancel, "Cancel");
  // Starting from another node makes the move to the store visible when the popup is confirmed.
  NavigationHooks::OpenNode("Bag");
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  EXPECT_EQ(navigation.CurrentNode(), Wallet::StoreNodeName) << "confirming opens the store";

  Wallet::ShowNotEnoughMoneyPopup(CurrencyType::currency01);
  EXPECT_EQ(alert.alertPopupData().message, "Not enough Mint");
  EXPECT_TRUE(alert.IsCloseVisible());
  ASSERT_TRUE(NavigatorState::DismissPopup());

  Wallet::ShowNotEnoughTicket("tkt00001__");
  EXPECT_EQ(alert.alertPopupData().message, "Not enough Ferry ticket");
  ASSERT_TRUE(NavigatorState::DismissPopup());

  // Comparing the count also catches a popup that opened and closed again, which IsShowing alone
  // would miss.
  const auto shownBefore = alert.ShowCount();
  Wallet::ShowNotEnoughMoneyPopup(CurrencyType::currency00);
  EXPECT_EQ(alert.ShowCount(), shownBefore) << "no popup for currency00";
  EXPECT_FALSE(alert.IsShowing());
}

// A short ticket waits behind a showing alert as the money does, and shows once it hides.
TEST_F(WalletTest, AShortTicketWaitsBehindAShowingAlert) {
  PlayerInventory inventory;  // holds no ticket
  lv::OrderedMap<std::string, std::int64_t> tickets;
  tickets.Set("tkt00001__", 1);
  UIAlertPopupData open;
  open.message = "Board the ferry?";
  NavigatorState::ShowAlertPopup(open);
  EXPECT_FALSE(wallet.IsEnoughTicket(tickets, inventory));
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "Board the ferry?") << "not replaced";
  ASSERT_TRUE(NavigatorState::DismissPopup());
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "Not enough Ferry ticket");
  ASSERT_TRUE(NavigatorState::DismissPopup());
  EXPECT_FALSE(wallet.IsEnoughTicket(tickets, inventory));
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "Not enough Ferry ticket") << "no alert: at once";
}

TEST_F(WalletTest, RewardShapedPrices) {
  // Starts on a currency that no call names, so the values read back must have been written by the
  // check.
  CurrencyType currency = CurrencyType::currency05;
  EXPECT_TRUE(wallet.IsEnoughWallet(BaseReward{"currency", "currency01", 100}, currency, true));
  EXPECT_EQ(currency, CurrencyType::currency01);
  // A reward of another type sets the out value back to currency00 and fails without a popup,
  // though the wallet holds the 1 asked for.
  EXPECT_FALSE(wallet.IsEnoughWallet(BaseReward{"item", "currency01", 1}, currency, true));
  EXPECT_EQ(currency, CurrencyType::currency00);
  EXPECT_FALSE(wallet.IsEnoughWallet(BaseReward{"currency", "gold", 1}, currency, true));
  EXPECT_TRUE(popups->shown.empty());
  EXPECT_FALSE(wallet.IsEnoughWallet(BaseReward{"currency", "currency02", 21}, currency, true));
  EXPECT_EQ(popups->shown, std::vector<std::string>{"Not enough moon"});
}

TEST_F(WalletTest, MoonCheckAndMaxAffordableCount) {
  EXPECT_TRUE(wallet.CheckEnoughMoon(20.0f));
  // 20 held against 20.5 fails, so the price is not cut down to a whole number first.
  EXPECT_FALSE(wallet.CheckEnoughMoon(20.5f));
  EXPECT_EQ(popups->shown, std::vector<std::string>{"Not enough moon"});

  struct Case {
    std::int64_t held, costEach, count, total;
  };
  // 100 / 30 gives 3 for 90; 10000 / 10 would give 1000 but the count stops at 99, for 990. A cost
  // of zero or less gives a count of 0, which also keeps zero out of the division.
  for (const Case& c : {Case{100, 30, 3, 90}, Case{10000, 10, 99, 990}, Case{100, 0, 0, 0}, Case{5, 30, 0, 0},
                        Case{100, -5, 0, 0}}) {
    SCOPED_TRACE(c.held);
    Wallet w;
    w.Init(std::make_shared<WalletData>(Price({{CurrencyType::currency01, c.held}})));
    std::int64_t count = -1;
    EXPECT_EQ(w.GetMaxAffordableCost(c.costEach, CurrencyType::currency01, count), c.total);
    EXPECT_EQ(count, c.count);
  }
}

TEST_F(WalletTest, UpdatesReplaceOrMergeAndRaiseTheEvent) {
  int raised = 0;
  wallet.OnWalletUpdate += [&] { ++raised; };
  wallet.UpdateWallet(nullptr);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(wallet.Mint(), 1500);

  // A merge of the named totals keeps the currencies the answer does not name.
  const auto before = wallet.CurrentWalletData;
  // Merging sets totals and does not add: 20 becomes 5, not 25.
  wallet.MergeWallet(Price({{CurrencyType::currency02, 5}}));
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(wallet.Moon(), 5);
  EXPECT_EQ(wallet.Mint(), 1500);
  EXPECT_EQ(before->At(CurrencyType::currency02), 20) << "the earlier map is never changed in place";

  auto replaced = std::make_shared<WalletData>(Price({{CurrencyType::currency07, 3}}));
  wallet.UpdateWallet(replaced);
  EXPECT_EQ(raised, 2);
  // Compares pointers: the wallet takes over the given map itself, and currencies it lacks, such
  // as Mint, then read as zero.
  EXPECT_EQ(wallet.CurrentWalletData, replaced);
  EXPECT_EQ(wallet.Mint(), 0);
}

TEST_F(WalletTest, WalletTextsThatDoNotReadAreClearErrors) {
  // Text that is no JSON, a root that is no object and amounts that are no whole number all throw.
  for (const char* text : {"not json", "[1,2]", R"({"currency01":"many"})", R"({"currency01":1.5})"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Wallet::ParseWallet(text), lv::FormatError);
  }
  lv::test::LogCapture log;
  // An unknown currency name is milder: it is logged and skipped, and the rest is kept.
  const WalletData read = Wallet::ParseWallet(R"({"gold":5,"currency06":7})");
  EXPECT_EQ(read.size(), 1u);
  EXPECT_EQ(read.At(CurrencyType::currency06), 7);
  EXPECT_TRUE(log.Contains("gold"));
  const auto bulk = Wallet::ConvertBulkStringWallet({R"({"currency01":1})", "{}"});
  ASSERT_EQ(bulk.size(), 2u);
  EXPECT_EQ(bulk[0]->At(CurrencyType::currency01), 1);
  // Each text gives one map in the same order; an empty object gives an empty map, not null.
  EXPECT_TRUE(bulk[1]->empty());
}

TEST_F(WalletTest, ColourCodes) {
  // The flag picks between two colours of a currency; one without colours gives an empty text.
  EXPECT_EQ(Wallet::GetCurrencyColorCode(CurrencyType::currency02, true), "#3242A9");
  EXPECT_EQ(Wallet::GetCurrencyColorCode(CurrencyType::currency02, false), "#83E1ED");
  EXPECT_EQ(Wallet::GetCurrencyColorCode(CurrencyType::currency01, true), "#B2660F");
  EXPECT_EQ(Wallet::GetCurrencyColorCode(CurrencyType::currency01, false), "#EDE46C");
  EXPECT_EQ(Wallet::GetCurrencyColorCode(CurrencyType::currency05, true), "");
}

}  // namespace
}  // namespace Lumaville
