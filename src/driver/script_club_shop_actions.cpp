/*
 * Carries out the club shop, warehouse, creation and gacha steps for the player's own club and
 * prints their outcome. Shop and warehouse lists come from panels built under a temporary root
 * object, read once and destroyed, so no screen has to be open for them. Buying, discarding and
 * adding places call the panels' own confirm methods directly. Creation and the gacha open their
 * real screens through the navigator and poll frame by frame. They tell a new popup from an old
 * one by comparing the popup's show count before and after a step.
 */
#include "driver/script_club_shop_actions.hpp"

#include <memory>
#include <optional>
#include <utility>

#include "base/culture.hpp"
#include "core/config.hpp"
#include "data/item/raw_item_data.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "localization/localization_system.hpp"
#include "engine/ui/button.hpp"
#include "ui/widgets/reward_notify.hpp"
#include "player/inventory.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "social/club/club_create.hpp"
#include "social/club/club_data.hpp"
#include "social/club/club_manager.hpp"
#include "social/club/club_shop.hpp"
#include "social/club/club_warehouse.hpp"
#include "social/club/gacha_club.hpp"
#include "store/confirm_shop.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

using ClubScriptClock = std::chrono::steady_clock;

// Asks the manager anew at each call, so a read after a wait sees the club as it is then, as when
// the name of a newly created club is printed.
ClubData<ClubInfo>& ScriptClub() { return ClubManager::Instance().PlayerClub(); }

std::string ClubScriptWallet() {
  return "Wallet: " + std::to_string(PlayerHub::Wallet().Mint()) + " mint, " + std::to_string(PlayerHub::Wallet().Moon()) +
         " moon";
}

// The warehouse as its tab shows it: every furniture subtype's pieces, and the count.
std::string WarehouseText() {
  lv::engine::GameObject* root = lv::engine::GameObject::Create("ClubWarehouseProbe");
  root->AddComponent<lv::engine::RectTransform>();
  std::string line;
  {
    // This inner scope ends the panel's life before the root it was built under is destroyed.
    ClubWarehouse warehouse;
    warehouse.Build(root->transform());
    warehouse.Init();
    std::string pieces;
    for (const auto& [category, instances] : warehouse.itemDictionaryDict) {
      for (const auto& instance : instances) {
        // The first piece brings the space after the colon and later ones a comma: two pieces A
        // and B read " A x2, B x1".
        if (instance != nullptr) pieces += (pieces.empty() ? " " : ", ") + instance->ItemId + " x" + std::to_string(instance->amount);
      }
    }
    const lv::engine::ui::Text* capacity = warehouse.clubWarehourseCap.amountItemText.Get();
    line = "Club warehouse " + (capacity != nullptr ? capacity->text() : std::string()) + ":" +
           (pieces.empty() ? std::string(" empty") : pieces);
    // Has to run while the panel and its root both still exist, after the last read from them.
    warehouse.ForgetSubtypeButtons();
  }
  // By now the line holds copies of the texts, so nothing from the destroyed tree is used
  // afterwards.
  lv::engine::Object::DestroyImmediate(root);
  return line;
}

// A club without a loaded inventory gives 0, the same as one that holds none of the item.
std::int32_t HeldByClub(const std::string& itemId) {
  const std::shared_ptr<ClubInventory>& inventory = ScriptClub().Inventory;
  return inventory != nullptr ? inventory->GetItemAmount(itemId) : 0;
}

}  // namespace

lv::engine::Task<void> RunClubShopAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  (void)limit;
  // Checked before anything is built or bought, so each shop step below can count on a club.
  if (!ScriptClub().HasClub()) {
    print("The player has no club");
    co_return;
  }
  const std::string what = words.size() >= 2 ? words[1] : std::string();
  if (what.empty()) {
    lv::engine::GameObject* root = lv::engine::GameObject::Create("ClubShopProbe");
    root->AddComponent<lv::engine::RectTransform>();
    std::string items;
    {
      // Same pattern as in WarehouseText: the shop panel lives only in this scope, and its item
      // texts are copied out before the root goes.
      ClubShop shop;
      shop.Build(root->transform());
      shop.Init();
      for (const auto& item : shop.ShownItems()) {
        items += (items.empty() ? " " : ", ") + item->itemId + " " + std::to_string(item->masterItem.buy.amount) + " " +
                 item->masterItem.buy.CurrencyId();
      }
      shop.ForgetSubtypeButtons();
    }
    lv::engine::Object::DestroyImmediate(root);
    print("Club shop " + ClubShop::ShopId() + ":" + (items.empty() ? std::string(" nothing") : items));
    co_return;
  }
  if (what == "buy" && (words.size() == 3 || words.size() == 4)) {
    const std::optional<std::int32_t> amount = words.size() == 4 ? lv::TryParseInt32(words[3]) : std::optional<std::int32_t>(1);
    if (!amount || *amount < 1) {
      // The fourth word exists whenever this runs, because a missing amount is 1 and passes the
      // test.
      print("An amount is a number from 1: " + words[3]);
      co_return;
    }
    // Never shown; it only supplies the purchase data the real dialog would make, and it needs its
    // shop id before that. It lives in the coroutine's frame, so it is still there while the
    // purchase is awaited.
    ClubShopBuy buy;
    buy.shopId = ClubShop::ShopId();
    PurchaseItemData data = buy.OnConfirmAmountShopItem(words[2], *amount);
    // With the callback cleared, the outcome is handled only here, through the awaited result.
    data.OnBuyComplete = nullptr;
    const PurchaseCallbackParam result = co_await ConfirmShop::Purchase(std::move(data));
    const std::string order = std::to_string(*amount) + " " + words[2] + " for the club";
    // The warehouse count is read after the purchase has finished. The wallet follows for a
    // refused purchase too, so that an unchanged balance can be seen.
    print(result.IsSuccess ? "Bought " + order + ": the warehouse holds " + std::to_string(HeldByClub(words[2]))
                           : "Purchase of " + order + " refused");
    print(ClubScriptWallet());
    co_return;
  }
  if (what == "warehouse" && words.size() == 2) {
    print(WarehouseText());
    co_return;
  }
  if (what == "discard" && words.size() == 4) {
    const std::optional<std::int32_t> amount = lv::TryParseInt32(words[3]);
    if (!amount || *amount < 1) {
      print("An amount is a number from 1: " + words[3]);
      co_return;
    }
    // The club's kick permission is what decides here, and a player without it is stopped before
    // the discard is tried.
    if (!ClubManager::Instance().CheckPermission(ClubActivityAction::kick)) {
      print("Only the club's head and admins discard");
      co_return;
    }
    // The shared pointer stays in the coroutine's frame, which keeps the object and its token
    // alive until the discard is answered.
    auto discard = std::make_shared<ClubDiscard>();
    const bool done = co_await ClubDiscard::OnConfirmDiscard(discard->AliveToken(), discard.get(), words[2], *amount);
    print(done ? "Discarded " + words[3] + " " + words[2] : "The discard of " + words[3] + " " + words[2] + " was refused");
    // Builds the warehouse afresh, so it shows the stock after the discard, or the untouched stock
    // after a refusal.
    print(WarehouseText());
    co_return;
  }
  if (what == "cap" && words.size() == 3) {
    const std::optional<std::int32_t> amount = lv::TryParseInt32(words[2]);
    if (!amount || *amount < 1) {
      print("An amount is a number from 1: " + words[2]);
      co_return;
    }
    auto cap = std::make_shared<ClubWarehouseCap>();
    // The awaited call's result is not used, so success is read from the bonus: a rise from 10 to
    // 15 counts as bought, an unchanged 10 as not. The number printed is the one asked for.
    const std::int32_t before = cap->BagCapBonus();
    co_await cap->OnConfirmAddCap(*amount);
    print(cap->BagCapBonus() > before ? "Bought " + words[2] + " warehouse places" : "No warehouse places were bought");
    print(WarehouseText());
    co_return;
  }
  // A known step with the wrong number of words lands here too, such as "clubshop discard ITEM"
  // without its amount.
  print("A club shop action is \"clubshop\", \"clubshop buy ITEM [N]\", \"clubshop warehouse\", \"clubshop discard ITEM N\" "
        "or \"clubshop cap N\"");
}

lv::engine::Task<void> RunClubCreateAction(ScriptPrint print, std::string name, std::chrono::seconds limit) {
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  if (navigator == nullptr) {
    print("No navigator outside the main scene");
    co_return;
  }
  // Taken before the panel is asked for, so that a popup already up is not mistaken for a refusal
  // to open it.
  const std::uint64_t popupsBefore = NavigatorState::AlertPopup().ShowCount();
  ClubManager::OpenCreateClubPanel();
  const ClubScriptClock::time_point started = ClubScriptClock::now();
  ClubCreate* panel = nullptr;
  while (ClubScriptClock::now() - started < limit) {
    // The stack is tested first because the current node is read only when there is one. The node
    // can be current before its object is there, in which case polling goes on.
    if (!navigator->IsStackEmpty() && navigator->GetCurrentNode().node == Node::ClubCreate) {
      panel = dynamic_cast<ClubCreate*>(navigator->GetCurrentNode().nodeObject);
      if (panel != nullptr) break;
    }
    // A popup that came up since the snapshot means the panel was refused, and waiting out the
    // limit would be pointless.
    if (NavigatorState::AlertPopup().ShowCount() != popupsBefore && NavigatorState::IsPopupShowing()) break;
    co_await lv::engine::NextFrame();
  }
  if (panel == nullptr) {
    const std::string shown = NavigatorState::IsPopupShowing() ? NavigatorState::AlertPopup().alertPopupData().message : "";
    print("The club creation panel did not open" + (shown.empty() ? std::string() : ": " + shown));
    co_return;
  }
  print("Club creation: " + (panel->costLabel.Get() != nullptr ? panel->costLabel.Get()->text() : std::string()));
  // CreateClub is given the panel and no name, so the name has to be in the panel's field before
  // the call.
  if (lv::engine::ui::InputField* field = panel->clubNameInput.nameInputText.Get()) field->SetText(name);
  // A second snapshot, since the first would also count popups raised while the panel was opening.
  const std::uint64_t popupsTyped = NavigatorState::AlertPopup().ShowCount();
  // The panel is not touched after this wait, as it may be closed by then.
  const bool created = co_await ClubCreate::CreateClub(panel->AliveToken(), panel);
  if (created) {
    print("Club " + ScriptClub().Name + " created");
  } else {
    const bool popup = NavigatorState::AlertPopup().ShowCount() != popupsTyped && NavigatorState::IsPopupShowing();
    print("The club was not created" + (popup ? ": " + NavigatorState::AlertPopup().alertPopupData().message : std::string()));
  }
}

lv::engine::Task<void> RunClubGachaAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  // "clubgacha ten moon" has three words and pulls ten times; "clubgacha moon" has two and pulls
  // once. "clubgacha ten" makes "ten" the payment and gets the usage line.
  const bool ten = words.size() >= 3 && words[1] == "ten";
  const std::string payment = words.empty() ? std::string() : words.back();
  if (navigator == nullptr || (payment != "moon" && payment != "ticket")) {
    print(navigator == nullptr ? "No navigator outside the main scene" : "A club gacha action is \"clubgacha [ten] moon|ticket\"");
    co_return;
  }
  navigator->GoTo(Node::GachaClub, OpenNodeParameters{});
  // The waits for the screen, the answer and the reward notice all count from this moment and
  // share the one limit.
  const ClubScriptClock::time_point started = ClubScriptClock::now();
  GachaClub* screen = nullptr;
  while (screen == nullptr && ClubScriptClock::now() - started < limit) {
    if (!navigator->IsStackEmpty() && navigator->GetCurrentNode().node == Node::GachaClub) {
      screen = dynamic_cast<GachaClub*>(navigator->Record(Node::GachaClub).navigationScene);
      // The scene sets itself up when it starts, a frame after it is loaded.
      if (screen != nullptr && !screen->IsInitialized()) screen = nullptr;
    }
    if (screen == nullptr) co_await lv::engine::NextFrame();
  }
  if (screen == nullptr) {
    print("The club gacha did not open");
    co_return;
  }
  // The screen may be destroyed during the pull, and this token tells so without touching it.
  const lv::core::LifetimeToken alive = screen->AliveToken();
  if (lv::engine::ui::Toggle* toggle = screen->toggleMultiple.Get()) toggle->SetIsOn(ten);
  print("Club gacha: " + std::string(ten ? "ten pulls" : "one pull") + " for " +
        (screen->moonPriceText.Get() != nullptr ? screen->moonPriceText.Get()->text() : std::string()) + " or " +
        (screen->ticketPriceText.Get() != nullptr ? screen->ticketPriceText.Get()->text() : std::string()) + " tickets");
  // Emptied before the pull, because a filled report is the sign that an answer has come; an old
  // text would end the wait at once.
  screen->lastReport.clear();
  const std::uint64_t popupsBefore = NavigatorState::AlertPopup().ShowCount();
  if (payment == "moon") {
    screen->OnClickMoonBuy();
  } else {
    screen->OnClickTicketBuy();
  }
  // The popup is looked for straight after the press, with no frame between. If none came, the
  // code goes on to wait for the report.
  if (NavigatorState::AlertPopup().ShowCount() != popupsBefore && NavigatorState::IsPopupShowing()) {
    const std::string message = NavigatorState::AlertPopup().alertPopupData().message;
    // The question and a refusal use the same popup, so its localized text tells them apart. A
    // text other than the gacha's question is printed as the refusal and closed.
    if (message != LocalizationSystem::GetText("gacha_confirm")) {
      print("The pull was refused: " + message);
      NavigatorState::AlertPopup().PressClose();
      co_return;
    }
    NavigatorState::AlertPopup().PressConfirm();
  }
  while (alive && screen->lastReport.empty() && ClubScriptClock::now() - started < limit) co_await lv::engine::NextFrame();
  if (!alive || screen->lastReport.empty()) {
    print("The club gacha gave no answer");
    co_return;
  }
  // The reward notice confirmed as the player taps it: the prizes go to the club's chat.
  while (ClubScriptClock::now() - started < limit && !navigator->IsStackEmpty() && navigator->GetCurrentNode().node != Node::RewardNotify &&
         screen->lastReport.rfind("Club gacha: won", 0) == 0) {
    // Frames are waited only while the report begins with "Club gacha: won", as a report of any
    // other kind brings no notice to confirm.
    co_await lv::engine::NextFrame();
  }
  // Asked again because the loop also ends at the limit or on another report, with no notice on
  // top.
  if (!navigator->IsStackEmpty() && navigator->GetCurrentNode().node == Node::RewardNotify) {
    if (auto* notify = dynamic_cast<RewardNotify*>(navigator->GetCurrentNode().nodeObject)) notify->OnConfirmButtonClick();
  }
  print(screen->lastReport + "; target " + (screen->gachaCount.target.empty() ? std::string("none") : screen->gachaCount.target));
  print(ClubScriptWallet());
}

}  // namespace Lumaville
