/*
 * Plays the premium store, its gachapon, the first-step offer and the local in-app store by
 * invoking the same buttons and popups a player would tap. Most steps press something and then
 * poll once per frame, because panels, popups and purchase results arrive later. A purchase's end
 * is noticed by comparing `lastReport` with a copy taken beforehand, so that copy has to be made
 * before the press that starts the purchase. The store is looked up again after long waits, since
 * it may have closed meanwhile.
 */
#include "driver/script_store_actions.hpp"

#include <memory>
#include <utility>

#include "driver/script_shop_actions.hpp"
#include "app/detail/common_detail_panel.hpp"
#include "app/hud/ui_main_game.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/ui/button.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "services/iap/iap_store.hpp"
#include "services/iap/local_iap_store.hpp"
#include "store/iap_purchases.hpp"
#include "store/in_app_purchase_store.hpp"
#include "store/premium/first_step_store.hpp"
#include "store/premium/gachapon_store.hpp"
#include "store/premium/shop_stores.hpp"
#include "store/premium/store_manager.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

using Clock = std::chrono::steady_clock;
using Store::ShopPanelType;

// An instance that exists but is inactive in the hierarchy counts as closed, so callers open it
// again instead of pressing hidden cards.
InAppPurchaseStore* OpenStore() {
  InAppPurchaseStore* store = InAppPurchaseStore::Instance();
  return store != nullptr && store->gameObject()->activeInHierarchy() ? store : nullptr;
}

// Prints the tabs first and then the cards of the tab on show. A tab without a package list ends
// after the first line, while an empty list prints "nothing on sale".
void PrintStore(const ScriptPrint& print, InAppPurchaseStore& store) {
  std::string tabs;
  for (ShopPanelType type : store.ShownTabs()) tabs += (tabs.empty() ? "" : ", ") + type.ToString();
  print("Store tabs: " + tabs + " (on " + store.CurrentPanel().ToString() + (store.TopupButtonShown() ? ", top-up shown)" : ")"));
  Store::PackageListStore* list = store.ActiveList();
  if (list == nullptr) return;
  std::string cards;
  for (const Store::StoreCard& card : list->Cards()) cards += (cards.empty() ? "" : "; ") + card.productId + " " + card.Line();
  print("Store " + store.CurrentPanel().ToString() + ": " + (cards.empty() ? std::string("nothing on sale") : cards));
}

// Looks before it suspends, so a store that is already open costs no frame. `started` comes from
// the caller, so time spent before this call counts against the same limit.
lv::engine::Task<InAppPurchaseStore*> WaitForStore(Clock::time_point started, std::chrono::seconds limit) {
  while (OpenStore() == nullptr) {
    if (Clock::now() - started > limit) co_return nullptr;
    co_await lv::engine::NextFrame();
  }
  co_return OpenStore();
}

// Skips panels that are inactive or have no module yet, so a returned sheet has content behind it.
CommonDetailPanel* OpenDetail() {
  for (CommonDetailPanel* panel : lv::engine::Object::FindObjectsOfType<CommonDetailPanel>(false)) {
    if (panel->gameObject()->activeInHierarchy() && panel->Module()) return panel;
  }
  return nullptr;
}

// Confirms the product sheet and the popups that follow until nothing is left to answer and the
// purchase has reported (or the limit passes).
lv::engine::Task<bool> AnswerPurchase(const std::string& reportBefore, Clock::time_point started, std::chrono::seconds limit) {
  // The sheet is confirmed once. It may still be on screen in the following frames, and without
  // this flag it would be confirmed again and would keep the popups behind it from being answered.
  bool sheetPressed = false;
  int quiet = 0;
  for (;;) {
    if (Clock::now() - started > limit) co_return false;
    CommonDetailPanel* sheet = sheetPressed ? nullptr : OpenDetail();
    if (sheet != nullptr && sheet->confirmButton && sheet->confirmButton->gameObject()->activeInHierarchy()) {
      sheetPressed = true;
      sheet->confirmButton->onClick.Invoke();
      quiet = 0;
    } else if (NavigatorState::IsPopupShowing()) {
      NavigatorState::ConfirmPopup();
      quiet = 0;
    } else if (!NavigatorState::IsClearOverlayShown() && !NavigatorState::IsAlphaOverlayShown()) {
      // Counts frames with no sheet, popup or overlay; a press or a confirmed popup starts the
      // count again, an overlay merely pauses it. With a new report the sixth quiet frame ends the
      // wait, without one the 121st does. True therefore means that nothing is left to answer, not
      // that the purchase succeeded.
      if (++quiet > 5 && (IapPurchases::Instance().lastReport != reportBefore || quiet > 120)) co_return true;
    }
    co_await lv::engine::NextFrame();
  }
}

// "First-step offer: PRODUCT" while the HUD's offer button shows, with the chain's current pack.
std::string OfferLine() {
  UiMainGame* hud = UiMainGame::Current();
  const bool shown = hud != nullptr && hud->iapRecommendButton && hud->iapRecommendButton->gameObject()->activeSelf();
  std::string bannerId;
  std::string productId;
  // Fills both ids. An empty product id means the chain has no pack left, so a hidden button then
  // gives "First-step offer: no button, the chain is done".
  Store::FirstStepStorePanel::CheckProgress(bannerId, productId);
  return "First-step offer: " + (shown ? productId : std::string("no button")) +
         (productId.empty() ? std::string(", the chain is done") : std::string());
}

Store::FirstStepStorePanel* OpenFirstStep() { return Store::FirstStepStorePanel::Current(); }

// "First-step panel: PRODUCT (banner BANNER)" while the panel is open.
std::string FirstStepLine() {
  Store::FirstStepStorePanel* panel = OpenFirstStep();
  if (panel == nullptr) return "First-step panel: closed";
  return "First-step panel: " + panel->ShownProductId() + " (banner " + panel->ShownBannerId() + ")";
}

// Gives null when the running store is of another type, which `RunIapAction` checks before it
// touches any outcome.
lv::services::iap::LocalIapStore* LocalStore() {
  return dynamic_cast<lv::services::iap::LocalIapStore*>(IapPurchases::Instance().Store());
}

}  // namespace

// The second word picks the action. The offer actions and "close" return early; the others make
// sure the store is open, act on it and, unless they return themselves, end by printing it. A word
// that matches no action just opens and prints the store.
lv::engine::Task<void> RunStoreAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  const Clock::time_point started = Clock::now();
  const std::string what = words.size() > 1 ? words[1] : std::string();
  if (what == "offer") {
    // The HUD's first-step offer, tapped: its panel, then the pack's detail; "offer buy" also
    // confirms the detail and answers the chain's popups that follow.
    print(OfferLine());
    UiMainGame* hud = UiMainGame::Current();
    if (hud == nullptr || !hud->iapRecommendButton || !hud->iapRecommendButton->gameObject()->activeSelf()) co_return;
    hud->iapRecommendButton->onClick.Invoke();
    // The panel shows its pack once it has started (or says that none is left).
    for (int frame = 0; frame < 120; ++frame) {
      Store::FirstStepStorePanel* opening = OpenFirstStep();
      if (opening != nullptr && !opening->ShownProductId().empty()) break;
      // A popup here also ends the wait, as the panel may have no pack to show and its product id
      // would then stay empty.
      if (NavigatorState::IsPopupShowing()) break;
      co_await lv::engine::NextFrame();
    }
    Store::FirstStepStorePanel* panel = OpenFirstStep();
    print(FirstStepLine());
    if (panel == nullptr || !panel->nextButton) co_return;
    panel->nextButton->onClick.Invoke();
    for (int frame = 0; frame < 60 && OpenDetail() == nullptr; ++frame) co_await lv::engine::NextFrame();
    print(OpenDetail() != nullptr ? "The offer opened its pack's detail" : "The offer opened no detail");
    if (words.size() == 3 && words[2] == "buy" && OpenDetail() != nullptr) {
      // Copied before the sheet is confirmed, so that `AnswerPurchase` can tell this purchase's
      // report from the previous one.
      const std::string before = IapPurchases::Instance().lastReport;
      const bool answered = co_await AnswerPurchase(before, started, limit);
      print(answered ? "The offer's purchase: " + IapPurchases::Instance().lastReport : "The offer's purchase did not end within the limit");
      // The chain's popup (the next pack, or the end of the chain) follows the player record's read.
      for (int frame = 0; frame < 600 && !NavigatorState::IsPopupShowing(); ++frame) co_await lv::engine::NextFrame();
      if (NavigatorState::IsPopupShowing()) {
        const UIAlertPopupData& shown = NavigatorState::AlertPopup().alertPopupData();
        print("First-step popup: " + shown.title + " | " + shown.message);
        NavigatorState::ConfirmPopup();
        for (int frame = 0; frame < 10; ++frame) co_await lv::engine::NextFrame();
      }
      print(FirstStepLine());
      print(WalletText());
      print(OfferLine());
    } else if (CommonDetailPanel* sheet = OpenDetail()) {
      // Without "buy" the sheet was opened just to be reported, so it is closed again and does not
      // cover later actions.
      sheet->TriggerOnClose();
    }
    co_return;
  }
  if (what == "offer-close") {
    if (Store::FirstStepStorePanel* panel = OpenFirstStep(); panel != nullptr && panel->closeButton) panel->closeButton->onClick.Invoke();
    for (int frame = 0; frame < 5; ++frame) co_await lv::engine::NextFrame();
    print(FirstStepLine());
    co_return;
  }
  if (what == "topup") {
    // Raises the popup and confirms it at once; the store is then expected to open by itself, so
    // this branch does not navigate and goes straight to the wait below.
    Wallet::ShowNotEnoughMoneyPopup(CurrencyType::currency02);
    NavigatorState::ConfirmPopup();
  } else if (what == "close") {
    if (InAppPurchaseStore* store = OpenStore()) store->TriggerOnClose();
    print("Store closed");
    co_return;
  } else if (OpenStore() == nullptr) {
    if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->GoTo(Node::InAppPurchaseStore);
  }
  InAppPurchaseStore* store = co_await WaitForStore(started, limit);
  if (store == nullptr) {
    print("The store did not open");
    co_return;
  }
  if (what == "tab" && words.size() == 3) {
    // A refused tab is reported but does not end the action: the store is still printed, with the
    // tab that stayed on show.
    if (!store->PressTab(ShopPanelType(std::string_view(words[2])))) print("No tab " + words[2] + " shows");
  } else if (what == "look" && words.size() == 3) {
    // The card tapped and its sheet left open to be read.
    Store::PackageListStore* list = store->ActiveList();
    if (list == nullptr || !list->Press(words[2])) {
      print("No card " + words[2] + " on the tab " + store->CurrentPanel().ToString());
      co_return;
    }
    for (int frame = 0; frame < 120 && OpenDetail() == nullptr; ++frame) co_await lv::engine::NextFrame();
    print(OpenDetail() != nullptr ? "The card " + words[2] + " opened its sheet"
                                  : "The card " + words[2] + " opened no sheet");
    co_return;
  } else if (what == "buy" && words.size() == 3) {
    Store::PackageListStore* list = store->ActiveList();
    // Taken ahead of the press, so a report that arrives while the card is handled still counts as
    // new.
    const std::string before = IapPurchases::Instance().lastReport;
    if (list == nullptr || !list->Press(words[2])) {
      print("No card " + words[2] + " on the tab " + store->CurrentPanel().ToString());
      co_return;
    }
    const bool answered = co_await AnswerPurchase(before, started, limit);
    if (!answered) print("The purchase of " + words[2] + " did not end within the limit");
    // Checked apart from `answered`: a report that came in before the limit ran out is still
    // printed, and an old one is not repeated.
    if (IapPurchases::Instance().lastReport != before) print(IapPurchases::Instance().lastReport);
    print(WalletText());
    // Many frames have passed since the pointer was fetched and the store may have closed, so it
    // is looked up again before printing.
    store = OpenStore();
    if (store == nullptr) co_return;
  }
  PrintStore(print, *store);
}

lv::engine::Task<void> RunGachaponAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  const Clock::time_point started = Clock::now();
  if (OpenStore() == nullptr) {
    if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->GoTo(Node::InAppPurchaseStore);
  }
  InAppPurchaseStore* store = co_await WaitForStore(started, limit);
  if (store == nullptr) {
    print("The store did not open");
    co_return;
  }
  // Pressed just when another tab is on show. The gachapon must be on the current tab and filled
  // before a pull can be asked for.
  if (store->CurrentPanel() != ShopPanelType::Gacha) store->PressTab(ShopPanelType::Gacha);
  auto* gachapon = dynamic_cast<Store::GachaponStore*>(store->SubStore(ShopPanelType::Gacha));
  if (gachapon == nullptr || !gachapon->IsFilled()) {
    print("The gachapon has nothing to pull");
    co_return;
  }
  bool ticket = false;
  bool ten = false;
  // The words may come in any order, so "gachapon ticket 10" equals "gachapon 10 ticket". Without
  // them it is a single pull that is not paid with tickets.
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (words[i] == "ticket") ticket = true;
    if (words[i] == "10") ten = true;
  }
  // The pull count has to be set before the confirmation is asked for, because `AskConfirmPull` is
  // given the payment kind alone.
  gachapon->SetMultiplePull(ten);
  const std::string before = gachapon->lastReport;
  gachapon->AskConfirmPull(ticket);
  int quiet = 0;
  while (Clock::now() - started < limit) {
    store = OpenStore();
    // `gachapon` belongs to the store, so the loop stops waiting on it once the store is no longer
    // open.
    if (store == nullptr) break;
    if (NavigatorState::IsPopupShowing()) {
      NavigatorState::ConfirmPopup();
      quiet = 0;
    } else if (gachapon->lastReport != before && gachapon->Interactable() && ++quiet > 5) {
      break;
    } else if (gachapon->lastReport == before && ++quiet > 600) {
      break;
    }
    co_await lv::engine::NextFrame();
  }
  print(gachapon->lastReport == before ? std::string("Gachapon: no pull") : gachapon->lastReport);
  print(WalletText());
}

lv::engine::Task<void> RunIapAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  using Outcome = lv::services::iap::LocalIapStore::Outcome;
  const Clock::time_point started = Clock::now();
  lv::services::iap::LocalIapStore* local = LocalStore();
  if (local == nullptr) {
    print("No local in-app store");
    co_return;
  }
  const std::string what = words.size() > 1 ? words[1] : std::string();
  // Copied before `ApprovePending` or `FailPending` runs, since the report may already change
  // inside that call.
  const std::string before = IapPurchases::Instance().lastReport;
  bool ended = false;
  if (what == "approve") {
    local->SetOutcome(Outcome::Approve);
    // True when a pending purchase was ended, which makes the code below wait for its report.
    // "cancel" and "hold" set the outcome for later purchases and leave `ended` false.
    ended = local->ApprovePending();
  } else if (what == "fail") {
    local->SetOutcome(Outcome::Fail);
    ended = local->FailPending();
  } else if (what == "cancel") {
    local->SetOutcome(Outcome::Cancel);
  } else if (what == "hold") {
    local->SetOutcome(Outcome::Hold);
  } else if (!what.empty()) {
    print("Not an in-app store action: " + what);
    co_return;
  }
  if (ended) {
    while (IapPurchases::Instance().lastReport == before && Clock::now() - started < limit) co_await lv::engine::NextFrame();
    // Popups are confirmed after the report has come, and within the same limit, so the line
    // printed next is the finished purchase's.
    while (NavigatorState::IsPopupShowing() && Clock::now() - started < limit) {
      NavigatorState::ConfirmPopup();
      co_await lv::engine::NextFrame();
    }
    print(IapPurchases::Instance().lastReport);
    print(WalletText());
  }
  std::string line;
  for (const lv::services::iap::IapTransaction& transaction : local->UnfinishedTransactions()) {
    line += (line.empty() ? "" : ", ") + transaction.productId + " " +
            (transaction.state == lv::services::iap::PurchaseState::Purchased ? "purchased" : "pending");
  }
  // Plain "iap" changes nothing and, with no transactions, prints "In-app store: next purchases
  // unchanged; unfinished: none".
  print("In-app store: next purchases " + what + (what.empty() ? "unchanged" : "") + "; unfinished: " +
        (line.empty() ? std::string("none") : line));
}

// Buys directly through `StoreManager` without opening the store screen. It takes no limit, so its
// lines appear when the purchase call returns.
lv::engine::Task<void> BuyPackage(ScriptPrint print, std::string shopId, std::string packId, std::int32_t amount) {
  const auto outcome = co_await StoreManager::PurchaseMoonItem(shopId, packId, amount, false);
  const std::string order = std::to_string(amount) + " " + packId + " at " + shopId;
  print(outcome.first ? "Bought package " + order : "Purchase of package " + order + " refused");
  print(WalletText());
}

}  // namespace Lumaville
