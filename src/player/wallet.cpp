/*
 * Keeps the player's currency amounts, fills them from the account's wallet text or from ready
 * data, and answers whether prices can be paid. Text passes through ParseWallet and FromJson into
 * a WalletData that replaces the current one. The Init overloads replace it silently, while
 * UpdateWallet, MergeWallet and UpdateWalletAsync also raise OnWalletUpdate. The affordability
 * checks read the same data and can show a not-enough message; they deduct nothing.
 */
#include "player/wallet.hpp"

#include <boost/json.hpp>

#include <utility>

#include "base/errors.hpp"
#include "base/json/document.hpp"
#include "base/json/enum_names.hpp"
#include "core/extensions.hpp"
#include "engine/debug.hpp"
#include "player/inventory.hpp"
#include "player/player_server.hpp"
#include "localization/localization_system.hpp"
#include "core/navigation_hooks.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

// Shows a not-enough message now, or after the alert that is showing hides (the alert's one
// follow-up: a later message replaces an earlier one waiting there).
void ShowAfterShowingAlert(std::function<void()> show) {
  AlertPopupState& alert = NavigatorState::AlertPopup();
  if (alert.IsShowing()) {
    alert.OnHide = std::move(show);
  } else {
    show();
  }
}

}  // namespace

WalletData Wallet::ParseWallet(std::string_view walletJson) {
  boost::json::value value;
  try {
    value = lv::json::ParseValue(walletJson);
  } catch (const std::exception& error) {
    // Parser errors become FormatError, so callers handle the same type for broken text as for
    // JSON that is not an object.
    throw lv::FormatError(std::string("The wallet text is not JSON: ") + error.what());
  }
  const boost::json::object* object = value.if_object();
  if (!object) throw lv::FormatError("The wallet text is not a JSON object");
  return FromJson(*object);
}

WalletData Wallet::FromJson(const boost::json::object& object) {
  WalletData wallet;
  for (const auto& member : object) {
    const std::string_view name(member.key().data(), member.key().size());
    const CurrencyType* currency = lv::json::detail::EnumTable<CurrencyType>::FindExact(name);
    // An unknown currency is skipped with a warning, but a bad amount of a known one rejects the
    // whole wallet.
    if (!currency) {
      lv::engine::Debug::LogWarning("The wallet names no currency \"" + std::string(name) + "\"");
      continue;
    }
    const boost::json::value& amount = member.value();
    std::int64_t number = 0;
    if (amount.is_int64()) {
      // The JSON library may hold an integer as signed or unsigned, so both kinds are accepted as
      // long as the value fits in int64. A fraction such as 1.5, a quoted number or a larger value
      // throws.
      number = amount.as_int64();
    } else if (amount.is_uint64() && amount.as_uint64() <= static_cast<std::uint64_t>(INT64_MAX)) {
      number = static_cast<std::int64_t>(amount.as_uint64());
    } else {
      throw lv::FormatError("The wallet amount of \"" + std::string(name) + "\" is not a 64-bit integer");
    }
    wallet.Set(*currency, number);
  }
  return wallet;
}

std::vector<std::shared_ptr<WalletData>> Wallet::ConvertBulkStringWallet(const std::vector<std::string>& walletJsons) {
  std::vector<std::shared_ptr<WalletData>> wallets;
  wallets.reserve(walletJsons.size());
  // Results keep the order of the input texts. One text that does not parse throws and discards
  // the whole batch.
  for (const auto& text : walletJsons) wallets.push_back(std::make_shared<WalletData>(ParseWallet(text)));
  return wallets;
}

std::int64_t Wallet::GetWalletByCurrency(CurrencyType currency) const {
  // No wallet and a currency missing from it both read as 0.
  if (!CurrentWalletData) return 0;
  const std::int64_t* amount = CurrentWalletData->Find(currency);
  return amount ? *amount : 0;
}

std::string Wallet::MintText() const { return LongExtension::ToCurrencyFormat(Mint()); }
std::string Wallet::MoonText() const { return LongExtension::ToCurrencyFormat(Moon()); }
std::string Wallet::SunText() const { return LongExtension::ToCurrencyFormat(Sun()); }

void Wallet::Init() { UpdateOwnWalletData(); }

// Parsing finishes before the assignment, so text that fails leaves the current wallet untouched.
void Wallet::Init(std::string_view walletJson) { CurrentWalletData = std::make_shared<WalletData>(ParseWallet(walletJson)); }

// Shares the caller's object instead of copying it. A null pointer clears the wallet, whereas
// UpdateWallet ignores null.
void Wallet::Init(std::shared_ptr<WalletData> walletDict) { CurrentWalletData = std::move(walletDict); }

void Wallet::UpdateOwnWalletData() { Init(PlayerServer::Get().Account().WalletJson); }

void Wallet::UpdateWallet(std::shared_ptr<WalletData> walletData) {
  if (!walletData) return;
  CurrentWalletData = std::move(walletData);
  OnWalletUpdate.Invoke();
}

void Wallet::MergeWallet(const WalletData& totals) {
  // Works on a copy, because others may hold the current object through its shared pointer. The
  // totals replace amounts and are not added: 100 held and a total of 30 leave 30. Currencies not
  // named in the totals keep their amounts.
  auto merged = CurrentWalletData ? std::make_shared<WalletData>(*CurrentWalletData) : std::make_shared<WalletData>();
  for (const auto& [currency, amount] : totals) merged->Set(currency, amount);
  UpdateWallet(std::move(merged));
}

lv::engine::Task<void> Wallet::UpdateWalletAsync() {
  // The account has to be reloaded first, since UpdateOwnWalletData reads the wallet text stored
  // there. Listeners are told last, when the new amounts are in place.
  co_await PlayerServer::Get().ReloadAccount();
  UpdateOwnWalletData();
  OnWalletUpdate.Invoke();
}

bool Wallet::IsEnoughWallet(const WalletData& priceData, bool showAlertNotEnough) const {
  for (const auto& [currency, price] : priceData) {
    lv::engine::Debug::Log("Currency Type : " + CurrencyName(currency) + ", Value : " + std::to_string(price));
  }
  std::optional<CurrencyType> insufficient;
  for (const auto& [currency, price] : priceData) {
    const std::int64_t* held = CurrentWalletData ? CurrentWalletData->Find(currency) : nullptr;
    // A currency missing from the wallet counts as insufficient even at price 0, and a price equal
    // to the amount held is enough. The search stops at the first shortage, so the message names
    // one currency.
    if (!held || price > *held) {
      insufficient = currency;
      break;
    }
  }
  if (!insufficient) return true;
  if (showAlertNotEnough) {
    const CurrencyType currency = *insufficient;
    // The currency is captured by value because the message may run after this call has returned.
    ShowAfterShowingAlert([currency] { ShowNotEnoughMoneyPopup(currency); });
  }
  return false;
}

bool Wallet::IsEnoughWallet(const BaseReward& cost, CurrencyType& currency, bool showAlertNotEnough) const {
  // Set before the checks so that the output is defined on every path. A cost that is not a known
  // currency returns false without a message, leaving currency00 here.
  currency = CurrencyType::currency00;
  if (cost.rewardClass != "currency") return false;
  const CurrencyType* parsed = lv::json::detail::EnumTable<CurrencyType>::FindExact(cost.itemId);
  if (!parsed) return false;
  currency = *parsed;
  WalletData price;
  price.Set(currency, cost.amount);
  return IsEnoughWallet(price, showAlertNotEnough);
}

bool Wallet::IsEnoughTicket(const lv::OrderedMap<std::string, std::int64_t>& ticketData, const PlayerInventory& inventory) const {
  for (const auto& [itemId, amount] : ticketData) {
    if (inventory.GetItemAmount(itemId) < amount) {
      // Unlike IsEnoughWallet, this has no switch for the message. The id is copied because the
      // message may wait for an alert to hide.
      ShowAfterShowingAlert([id = itemId] { ShowNotEnoughTicket(id); });
      return false;
    }
  }
  return true;
}

void Wallet::ShowNotEnoughMoneyPopup(CurrencyType insufficientCurrency) {
  // currency00 gets no message at all. currency02 offers the way to the store on confirm, and the
  // remaining currencies get a plain message with their localized name.
  if (insufficientCurrency == CurrencyType::currency00) return;
  if (insufficientCurrency == CurrencyType::currency02) {
    UIAlertPopupData popup;
    popup.message = LocalizationSystem::GetText("popup_not_moon");
    popup.confirm = LocalizationSystem::GetText("ok");
    popup.cancel = LocalizationSystem::GetText("cancel");
    popup.OnConfirm = [] { NavigationHooks::OpenNode(std::string(StoreNodeName)); };
    NavigatorState::ShowAlertPopup(std::move(popup));
    return;
  }
  const std::string name = LocalizationSystem::GetText(CurrencyName(insufficientCurrency));
  NavigatorState::ShowMessagePopup(LocalizationSystem::GetTextFormat("popup_not_enough", name), nullptr);
}

void Wallet::ShowNotEnoughTicket(const std::string& itemId) {
  const std::string name = LocalizationSystem::GetItemName(itemId);
  NavigatorState::ShowMessagePopup(LocalizationSystem::GetTextFormat("popup_not_enough", name), nullptr);
}

bool Wallet::CheckEnoughMoon(float moonValue) const {
  if (moonValue > static_cast<float>(Moon())) {
    // Shown directly, without waiting for an alert that is already showing.
    ShowNotEnoughMoneyPopup(CurrencyType::currency02);
    return false;
  }
  return true;
}

std::int64_t Wallet::GetMaxAffordableCost(std::int64_t costEach, CurrencyType currency, std::int64_t& maxCount) const {
  // With 1050 held and a cost of 100, maxCount is 10 and the result is 1000, provided MaxSellValue
  // allows it. A cost of 0 or less gives count 0, which also avoids dividing by zero, and a
  // negative balance is raised to 0. The product cannot overflow because it does not exceed the
  // amount held.
  maxCount = costEach > 0 ? GetWalletByCurrency(currency) / costEach : 0;
  if (maxCount < 0) maxCount = 0;
  if (maxCount > MaxSellValue) maxCount = MaxSellValue;
  return costEach * maxCount;
}

std::string Wallet::CurrencyName(CurrencyType currency) {
  const std::string_view name = lv::EnumName(currency);
  // A value without an enum name is shown as its number, so logs and messages still have some
  // text.
  return name.empty() ? std::to_string(static_cast<std::int32_t>(currency)) : std::string(name);
}

std::string Wallet::GetCurrencyColorCode(CurrencyType currency, bool isPopup) {
  switch (currency) {
    case CurrencyType::currency02: return isPopup ? "#3242A9" : "#83E1ED";
    case CurrencyType::currency01: return isPopup ? "#B2660F" : "#EDE46C";
    // Other currencies have no color of their own; callers must be ready for an empty string.
    default: return std::string();
  }
}

}  // namespace Lumaville
