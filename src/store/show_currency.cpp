/*
 * Runs the currency bar: mint and moon counters, and on bars built for it a ticket counter with
 * two cost counters. BuildBar makes the widgets, SetMode chooses the counters on show, and Init
 * wires the moon's top-up button and follows the wallet. Each wallet update goes through
 * ShowLastestPlayerCurrency, which floats the drop against the amounts remembered in
 * currentWalletData_, remembers the new ones and calls Show. Gacha screens start with
 * SetupShowCurrency, which sets the mode before anything is drawn, because Show leaves an inactive
 * ticket counter alone.
 */
#include "store/show_currency.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "content/item_icon_name.hpp"
#include "content/sprite_loader.hpp"
#include "core/color_utils.hpp"
#include "core/extensions.hpp"
#include "data/game_database.hpp"
#include "data/item/item_function.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/transform.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "store/currency_show_topup.hpp"
#include "store/purchase_item_data.hpp"
#include "store/store_town.hpp"
#include "ui/effects/particle_factory.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville::Store {

using ::Lumaville::PlayerHub;
using ::Lumaville::Wallet;

namespace {

// A counter of the bar: an icon at its left and its amount beside it.
constexpr lv::engine::Vector2 kCounterSize{200, 56};

lv::engine::GameObject* MakeCounter(const std::string& name, lv::engine::Transform* at) {
  lv::engine::GameObject* counter = lv::engine::GameObject::Create(name, at);
  counter->AddComponent<lv::engine::RectTransform>()->SetSizeDelta(kCounterSize);
  return counter;
}

// The counter's icon (the sprite, or none yet) and its amount text, which it returns.
lv::engine::ui::Text* CounterParts(lv::engine::GameObject* counter, const std::string& sprite) {
  lv::engine::GameObject* icon = lv::engine::GameObject::Create("Icon", counter->transform());
  // A square of 48, the counter's height of 56 less 8, at the left edge.
  setting_page::Place(icon->AddComponent<lv::engine::RectTransform>(), {0, 0.5f}, {0, 0},
                      {kCounterSize.y - 8, kCounterSize.y - 8});
  auto* image = icon->AddComponent<lv::engine::ui::Image>();
  image->SetRaycastTarget(false);
  // The ticket counter passes no sprite, as its icon depends on the ticket and is set later by
  // Show.
  if (!sprite.empty()) image->SetSprite(sprite);
  lv::engine::ui::Text* amount = setting_page::MakeText("Amount", counter->transform());
  // The amount starts at 56, just past the icon's square, and takes the remaining 200 - 56 = 144
  // of the width.
  setting_page::Place(amount->GetComponent<lv::engine::RectTransform>(), {0, 0.5f}, {kCounterSize.y, 0},
                      {kCounterSize.x - kCounterSize.y, kCounterSize.y - 8});
  amount->SetFontSize(26);
  amount->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  return amount;
}

std::string AmountText(const ShowCurrency::Amounts& wallet, CurrencyType currency) {
  const std::int64_t* amount = wallet.Find(currency);
  // A currency the wallet does not list reads "0", so an empty wallet still fills the bar.
  return amount != nullptr ? LongExtension::ToCurrencyFormat(*amount) : "0";
}

std::string TenTimesText(const ShowCurrency::Amounts& wallet, CurrencyType currency) {
  const std::int64_t* amount = wallet.Find(currency);
  return amount != nullptr ? LongExtension::ToCurrencyFormat(*amount * 10) : "0";
}

void SetActive(const lv::engine::Ref<lv::engine::GameObject>& object, bool active) {
  // A counter that was not built or has gone is passed over, which lets the same code serve bars
  // with and without tickets.
  if (lv::engine::GameObject* o = object.Get()) o->SetActive(active);
}

void SetText(const lv::engine::Ref<lv::engine::ui::Text>& label, const std::string& text) {
  if (lv::engine::ui::Text* t = label.Get()) t->SetText(text);
}

// The moon's amount with its top-up "+" a small gap after its figures, wherever they end, and never
// past the counter's right end: the amount's rectangle is as wide as its figures and the "+" stands
// after it.
void ShowMoonAmount(const lv::engine::Ref<lv::engine::ui::Text>& label,
                    const lv::engine::Ref<lv::engine::ui::Button>& topup, const std::string& text) {
  lv::engine::ui::Text* amount = label.Get();
  if (amount == nullptr) return;
  // The text is set before preferredWidth is read below, or the "+" would be placed by the width
  // of the old figures.
  amount->SetText(text);
  lv::engine::ui::Button* plus = topup.Get();
  if (plus == nullptr) return;
  constexpr float kGap = 10;
  // Figures 60 wide put the "+" at 56 + 60 + 10 = 126. Figures 180 wide are held to 144, which
  // puts it at 210.
  const float drawn = std::min(amount->preferredWidth(), kCounterSize.x - kCounterSize.y);
  const float side = kCounterSize.y - 8;
  // A figure wider than the counter runs on under the "+" rather than breaking onto a second line.
  amount->SetHorizontalOverflow(lv::engine::ui::HorizontalWrapMode::Overflow);
  setting_page::Place(amount->rectTransform(), {0, 0.5f}, {kCounterSize.y, 0}, {drawn, side});
  setting_page::Place(plus->GetComponent<lv::engine::RectTransform>(), {0, 0.5f}, {kCounterSize.y + drawn + kGap, 0},
                      {side, side});
}

void ReplaceClick(lv::engine::ui::Button* button, std::function<void()> onClick) {
  // The old listeners go first, so calling Init again or setting another action replaces the click
  // instead of adding a second one. An empty function leaves a button that does nothing.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([onClick = std::move(onClick)] {
    if (onClick) onClick();
  });
}

// The floating "-n" of a drop over a counter, in its colour, moving down.
void FloatDrop(const lv::engine::Ref<lv::engine::GameObject>& at, std::int64_t drop, CurrencyType colour) {
  lv::engine::GameObject* counter = at.Get();
  if (counter == nullptr) return;
  ParticleFactory::GenerateWithText(counter->transform(), "-" + LongExtension::ToCurrencyFormat(drop),
                                    ColorUtils::GetRGBColor(Wallet::GetCurrencyColorCode(colour, false)), 1.0f, true);
}

}  // namespace

// Builds the bar under the given parent and returns its component, which belongs to the bar's
// object. The bar is left inactive, so the caller has to show it.
ShowCurrency* ShowCurrency::BuildBar(lv::engine::Transform* at, bool withTicket) {
  lv::engine::GameObject* bar = setting_page::MakePage("Currency", at);
  auto* currency = bar->AddComponent<ShowCurrency>();
  lv::engine::GameObject* mint = MakeCounter("Mint", bar->transform());
  currency->mintObject = mint;
  currency->mintText = CounterParts(mint, PopupParts::CurrencyIconName("currency01"));
  lv::engine::GameObject* moon = MakeCounter("Moon", bar->transform());
  currency->moonObject = moon;
  currency->moonText = CounterParts(moon, PopupParts::CurrencyIconName("currency02"));
  // The moon's top-up: a "+" at the counter's right end.
  setting_page::Place(moon->GetComponent<lv::engine::RectTransform>(), {0.5f, 0.5f}, {0, 0},
                      {kCounterSize.x + kCounterSize.y, kCounterSize.y});
  // The moon's counter has been widened by 56 to 256 so that there is room for this button beside
  // the amount.
  currency->topupMoonBtn = setting_page::MakeButton("Topup", moon->transform());
  // This place holds only until amounts are shown; ShowMoonAmount then moves the button to the end
  // of the figures.
  setting_page::Place(currency->topupMoonBtn->GetComponent<lv::engine::RectTransform>(), {1, 0.5f}, {0, 0},
                      {kCounterSize.y - 8, kCounterSize.y - 8});
  if (auto* face = currency->topupMoonBtn->GetComponent<lv::engine::ui::Image>())
    face->SetColor({0.42f, 0.78f, 0.4f, 1});
  lv::engine::ui::Text* plus = setting_page::MakeText("Label", currency->topupMoonBtn->gameObject()->transform());
  plus->SetText("+");
  setting_page::Fill(plus->GetComponent<lv::engine::RectTransform>());
  plus->SetFontSize(34);
  plus->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  if (withTicket) {
    lv::engine::GameObject* ticket = MakeCounter("Ticket", bar->transform());
    currency->gachaTicketObject = ticket;
    currency->gachaTicketText = CounterParts(ticket, "");
    // Finds the icon by the name CounterParts gives it. If the two names differ, gachaTicketIcon
    // stays empty and Show sets no ticket picture.
    if (lv::engine::Transform* icon = ticket->transform()->Find("Icon")) {
      currency->gachaTicketIcon = icon->GetComponent<lv::engine::ui::Image>();
    }
    // The two WithTicket counters show the part of a price paid in moon or mint next to the
    // tickets. They stay hidden until ShowAndCalculateTicketAndCurrency has such a part.
    lv::engine::GameObject* moonPart = MakeCounter("MoonWithTicket", bar->transform());
    currency->moonWithTicketObject = moonPart;
    currency->moonWithTicketText = CounterParts(moonPart, PopupParts::CurrencyIconName("currency02"));
    lv::engine::GameObject* mintPart = MakeCounter("MintWithTicket", bar->transform());
    currency->mintWithTicketObject = mintPart;
    currency->mintWithTicketText = CounterParts(mintPart, PopupParts::CurrencyIconName("currency01"));
    // Comes after the references are assigned, as it hides the ticket and WithTicket counters
    // through them.
    currency->SetMode(DisplayMode::MintAndMoon);
  }
  bar->SetActive(false);
  return currency;
}

void ShowCurrency::Init(TopupMode topupMode, std::function<void()> onTopupPanelClosed) {
  topupMode_ = topupMode;
  onTopupPanelClosed_ = std::move(onTopupPanelClosed);
  if (lv::engine::ui::Button* topup = topupMoonBtn.Get()) {
    if (topupMode == TopupMode::None) {
      // The earlier action is removed rather than kept, so a bar set to None does not open the
      // panel of a previous Init.
      ReplaceClick(topup, nullptr);
    } else {
      // The click and the panel's closing callback hold a reference that can be tested, not a bare
      // this, because the bar may be gone by the time the panel closes.
      const lv::engine::Ref<ShowCurrency> self(this);
      ReplaceClick(topup, [self, topupMode] {
        if (self.Get() == nullptr) return;
        CurrencyShowTopup::MoonTopup(topupMode, [self] {
          if (ShowCurrency* bar = self.Get()) bar->OnTopupPanelClosed();
        });
      });
    }
  }
  // The previous subscription is dropped first, so a bar initialised again reacts once to each
  // wallet update.
  walletUpdated_.Disconnect();
  walletUpdated_ = PlayerHub::Wallet().OnWalletUpdate.Add([this] { ShowLastestPlayerCurrency(true); });
  // Without the effect, as this is a first display and not a spending. It also stores the amounts
  // that the next update is compared with.
  ShowLastestPlayerCurrency(false);
}

void ShowCurrency::SetMode(DisplayMode mode) {
  displayMode_ = mode;
  // TicketAndMint, for example, turns the mint and ticket counters on and the moon counter off.
  const bool mint = mode == DisplayMode::MintAndMoon || mode == DisplayMode::TicketAndMint || mode == DisplayMode::Mint;
  const bool moon = mode == DisplayMode::MintAndMoon || mode == DisplayMode::TicketAndMoon || mode == DisplayMode::Moon;
  const bool ticket = mode == DisplayMode::TicketAndMoon || mode == DisplayMode::TicketAndMint;
  SetActive(mintObject, mint);
  SetActive(moonObject, moon);
  // A bar built without tickets has no such counter, so on it TicketAndMoon looks the same as
  // Moon.
  if (gachaTicketObject) {
    SetActive(gachaTicketObject, ticket);
    HideMintAndMoonWithTicketMode();
  }
}

void ShowCurrency::HideMintAndMoonWithTicketMode() {
  SetActive(moonWithTicketObject, false);
  SetActive(mintWithTicketObject, false);
}

void ShowCurrency::Show(const Amounts& wallet, const Tickets* tickets) {
  SetText(mintText, AmountText(wallet, CurrencyType::currency01));
  ShowMoonAmount(moonText, topupMoonBtn, AmountText(wallet, CurrencyType::currency02));
  lv::engine::GameObject* ticketCounter = gachaTicketObject.Get();
  // The ticket part is drawn only while its counter is active, so SetMode has to run before Show.
  // Wallet updates pass no tickets and leave the count on screen untouched.
  if (ticketCounter == nullptr || !ticketCounter->activeSelf() || tickets == nullptr || tickets->empty()) return;
  // Only the first entry is shown; further tickets in the map are ignored.
  const auto& [itemId, held] = *tickets->begin();
  std::int64_t count = 0;
  if (!itemId.empty()) {
    // The count shows whatever becomes of the icon: the loaded icon, or its atlas address, which the
    // view draws while the atlas is not on the device.
    if (lv::engine::ui::Image* icon = gachaTicketIcon.Get()) icon->SetSprite(ItemIconName(itemId));
    count = held;
  }
  // Remembered so that ShowLastestTicket can subtract a cost without asking the inventory. An
  // empty item id is stored with a count of 0, whatever was held.
  currentTicketData_ = {itemId, count};
  ShowTicketCount(count);
}

void ShowCurrency::ShowTicketCount(std::int64_t count) {
  SetText(gachaTicketText, LongExtension::ToThousandSeparators(count));
}

void ShowCurrency::ShowLastestPlayerCurrency(bool isShowEffect) {
  std::shared_ptr<const Amounts> wallet = PlayerHub::Wallet().CurrentWalletData;
  // Without wallet data an empty set of amounts stands in, so the counters read "0" and the code
  // below needs no null test.
  if (!wallet) wallet = std::make_shared<const Amounts>();
  // Must run before currentWalletData_ is replaced on the next line, or the new wallet would be
  // compared with itself and no drop would ever float.
  if (isShowEffect) ShowUpdateWalletVfx(*wallet);
  currentWalletData_ = wallet;
  Show(*wallet);
  lastShownWithEffect_ = isShowEffect;
}

void ShowCurrency::ShowUpdateWalletVfx(const Amounts& updatedWallet) {
  // Nothing has been shown yet, so there is no earlier amount to compare with.
  if (!currentWalletData_) return;
  for (const auto& [currency, amount] : updatedWallet) {
    if (currency != CurrencyType::currency01 && currency != CurrencyType::currency02) continue;
    const std::int64_t* old = currentWalletData_->Find(currency);
    // A currency the earlier wallet did not list has no starting amount, so it floats nothing.
    if (old == nullptr) continue;
    // Going from 500 to 380 gives 120 and floats "-120"; going from 500 to 650 gives -150 and
    // floats nothing, as only spending is shown.
    const std::int64_t drop = *old - amount;
    if (drop < 1) continue;
    FloatDrop(currency == CurrencyType::currency01 ? mintObject : moonObject, drop, currency);
  }
}

void ShowCurrency::ShowLastestTicket(std::int32_t cost, bool isShowEffect) {
  // Lowers the remembered count by the cost without reading the inventory: 5 held and a cost of 1
  // show 4. The next UpdateCurrencyAndTicket puts the inventory's own number in its place.
  currentTicketData_.second -= cost;
  ShowTicketCount(currentTicketData_.second);
  if (isShowEffect) ShowTicketVfx(cost);
}

void ShowCurrency::ShowTicketVfx(std::int64_t value) { FloatDrop(gachaTicketObject, value, CurrencyType::currency01); }

// Sets the bar up for one gacha and returns the number of tickets held through ticketAmount.
void ShowCurrency::SetupShowCurrency(const GachaCostData& cost, std::int64_t& ticketAmount) {
  if (!cost.HasTicket()) {
    SetMode(DisplayMode::MintAndMoon);
  } else if (cost.CurrencyType == CurrencyType::currency02) {
    // A ticket gacha shows its ticket beside the currency that pays for the rest: moon for
    // currency02, mint for any other.
    SetMode(DisplayMode::TicketAndMoon);
  } else {
    SetMode(DisplayMode::TicketAndMint);
  }
  // Init draws the wallet but no tickets, so UpdateCurrencyAndTicket has to follow. The null
  // callback also drops one given to an earlier Init.
  Init(TopupMode::Additive, nullptr);
  UpdateCurrencyAndTicket(cost, ticketAmount);
}

void ShowCurrency::UpdateCurrencyAndTicket(const GachaCostData& cost, std::int64_t& ticketAmount) {
  ticketAmount = PlayerData::Inventory.GetItemAmount(cost.TicketItemId);
  std::shared_ptr<const Amounts> wallet = PlayerHub::Wallet().CurrentWalletData;
  const Tickets tickets{{cost.TicketItemId, ticketAmount}};
  // Show is called directly and currentWalletData_ is left alone, so the next wallet update still
  // measures its drop from the amounts last stored by ShowLastestPlayerCurrency.
  Show(wallet ? *wallet : Amounts(), &tickets);
}

// Only the texts are changed: an amount of 120 is written as 1200, while currentWalletData_ keeps
// what it had. The next Show brings the real amounts back.
void ShowCurrency::ShowTenTimes(const Amounts& wallet) {
  SetText(mintText, TenTimesText(wallet, CurrencyType::currency01));
  ShowMoonAmount(moonText, topupMoonBtn, TenTimesText(wallet, CurrencyType::currency02));
}

void ShowCurrency::ShowAndCalculateTicketAndCurrency(const PurchaseItemData& record, std::int32_t ticketMultiplier,
                                                     std::int32_t mintOrMoonMultiplier) {
  // Hidden before the lookup, so that neither a failed lookup nor a price with no rest leaves the
  // cost of an earlier record on screen.
  HideMintAndMoonWithTicketMode();
  const GachaCostData* gacha = nullptr;
  if (!record.ShopItemIdDict.empty()) {
    const GameDatabase& database = StoreTown::Database();
    // The record's first shop item alone decides the gacha.
    const std::shared_ptr<const RawItemData> item =
        database.ItemDataContainer().GetItemDataByItemId(record.ShopItemIdDict.begin()->first);
    if (item != nullptr) {
      // The box is found from the item's function together with the player's info, so the same
      // item can lead to different boxes for different players.
      const std::string boxId =
          Function::ItemFunctionExtension::ToBoxId(item->masterItem.ItemFunction(), PlayerData::Info());
      gacha = boxId.empty() ? nullptr : database.GachaDataContainer().FindGacha(boxId);
    }
  }
  if (gacha == nullptr) {
    lv::engine::Debug::LogError("Gacha Box Id Not Found.");
    return;
  }
  // A gacha of 1 ticket with a multiplier of 10 shows 10. The amount is widened before the
  // multiplication so that the product is worked out in 64 bits.
  ShowTicketCount(static_cast<std::int64_t>(gacha->TicketAmount) * ticketMultiplier);
  const std::int64_t rest = gacha->Cost * mintOrMoonMultiplier;
  // Tickets cover the whole price, for example with a multiplier of 0, so the cost counters stay
  // hidden.
  if (rest < 1) return;
  const std::string text = LongExtension::ToThousandSeparators(rest);
  // The rest goes to the counter of the mode's currency. In a mode without tickets neither is
  // shown.
  if (displayMode_ == DisplayMode::TicketAndMoon) {
    SetText(moonWithTicketText, text);
    SetActive(moonWithTicketObject, true);
  } else if (displayMode_ == DisplayMode::TicketAndMint) {
    SetText(mintWithTicketText, text);
    SetActive(mintWithTicketObject, true);
  }
}

void ShowCurrency::SetTopupMoonOnClick(std::function<void()> onClick) {
  lv::engine::ui::Button* topup = topupMoonBtn.Get();
  if (topup == nullptr) {
    lv::engine::Debug::Log("Did not assigned moon topup button");
    return;
  }
  // Takes the place of the action Init installed. A later Init puts its own back, so this has to
  // be called after it.
  ReplaceClick(topup, std::move(onClick));
}

// Init wires only the moon's button, so the mint's gets its action from here. BuildBar makes no
// such button, and on a bar without one the call just logs.
void ShowCurrency::SetTopupMintOnClick(std::function<void()> onClick) {
  lv::engine::ui::Button* topup = topupMintBtn.Get();
  if (topup == nullptr) {
    lv::engine::Debug::Log("Did not assigned mint topup button");
    return;
  }
  ReplaceClick(topup, std::move(onClick));
}

void ShowCurrency::SetActiveTopupMoon(bool active) {
  if (lv::engine::ui::Button* topup = topupMoonBtn.Get()) topup->gameObject()->SetActive(active);
}

void ShowCurrency::SetActiveTopupMint() {
  if (lv::engine::ui::Button* topup = topupMintBtn.Get()) topup->gameObject()->SetActive(enabled());
}

void ShowCurrency::OnTopupPanelClosed() {
  // Reached from the callback that Init hands to the top-up panel. The caller of Init may have
  // given no function.
  if (onTopupPanelClosed_) onTopupPanelClosed_();
}

// Exchanges each widget reference of the bar for the one remap gives. A widget field added to the
// class needs a line here too, or it keeps pointing at the old object.
void ShowCurrency::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  mintText = remap(mintText);
  moonText = remap(moonText);
  gachaTicketText = remap(gachaTicketText);
  moonWithTicketText = remap(moonWithTicketText);
  mintWithTicketText = remap(mintWithTicketText);
  gachaTicketIcon = remap(gachaTicketIcon);
  mintObject = lv::engine::Ref<lv::engine::GameObject>(remap.Map(mintObject.Get()));
  moonObject = lv::engine::Ref<lv::engine::GameObject>(remap.Map(moonObject.Get()));
  gachaTicketObject = lv::engine::Ref<lv::engine::GameObject>(remap.Map(gachaTicketObject.Get()));
  moonWithTicketObject = lv::engine::Ref<lv::engine::GameObject>(remap.Map(moonWithTicketObject.Get()));
  mintWithTicketObject = lv::engine::Ref<lv::engine::GameObject>(remap.Map(mintWithTicketObject.Get()));
  topupMintBtn = remap(topupMintBtn);
  topupMoonBtn = remap(topupMoonBtn);
}

}  // namespace Lumaville::Store
