#pragma once
// Wallet: the amounts of the game's currencies for one account, the price checks the features ask
// before they buy, and the not-enough popups (shown in the navigator's alert popup).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/object.hpp>

#include "base/event.hpp"
#include "base/json/ordered_map.hpp"
#include "engine/tasks.hpp"
#include "data/base_reward.hpp"
#include "protocol/item_enums.hpp"

namespace Lumaville {

class PlayerInventory;

using WalletData = lv::OrderedMap<CurrencyType, std::int64_t>;

class Wallet {
 public:
  static constexpr CurrencyType MintCurrency = CurrencyType::currency01;
  static constexpr CurrencyType MoonCurrency = CurrencyType::currency02;
  static constexpr CurrencyType StardustCurrency = CurrencyType::currency03;
  static constexpr CurrencyType MoonshardCurrency = CurrencyType::currency04;
  static constexpr CurrencyType CandyCurrency = CurrencyType::currency05;
  static constexpr CurrencyType ShellCurrency = CurrencyType::currency06;
  static constexpr CurrencyType SunCurrency = CurrencyType::currency07;
  // The shops' buy limit (GetMaxAffordableCost caps the count there).
  static constexpr std::int64_t MaxSellValue = 99;
  // The navigator node of the store, which the moon popup's confirm opens.
  static constexpr std::string_view StoreNodeName = "StorePanel";

  // Raised after UpdateWallet replaced the amounts. Subscribing reads nothing into the wallet, so a
  // reader of a const wallet (the player's, PlayerHub::Wallet) subscribes too.
  mutable lv::Event<> OnWalletUpdate;
  // The amounts; absent until the wallet is loaded. Replaced whole, never changed in place.
  std::shared_ptr<WalletData> CurrentWalletData;

  // A wallet text: an object of CurrencyType member names to integers. Text that is not JSON, not
  // an object, or an amount that is not an integer throws lv::FormatError naming the member;
  // members that name no currency are skipped with a warning.
  static WalletData ParseWallet(std::string_view walletJson);
  static WalletData FromJson(const boost::json::object& wallet);
  static std::vector<std::shared_ptr<WalletData>> ConvertBulkStringWallet(const std::vector<std::string>& walletJsons);

  std::int64_t GetWalletByCurrency(CurrencyType currency) const;
  std::int64_t Mint() const { return GetWalletByCurrency(MintCurrency); }
  std::int64_t Moon() const { return GetWalletByCurrency(MoonCurrency); }
  std::int64_t Stardust() const { return GetWalletByCurrency(StardustCurrency); }
  std::int64_t Moonshard() const { return GetWalletByCurrency(MoonshardCurrency); }
  std::int64_t Candy() const { return GetWalletByCurrency(CandyCurrency); }
  std::int64_t Shell() const { return GetWalletByCurrency(ShellCurrency); }
  std::int64_t Sun() const { return GetWalletByCurrency(SunCurrency); }
  std::string MintText() const;
  std::string MoonText() const;
  std::string SunText() const;

  // The signed-in account's wallet (PlayerServer's account).
  void Init();
  void Init(std::string_view walletJson);
  void Init(std::shared_ptr<WalletData> walletDict);
  void UpdateOwnWalletData();
  // Absent: nothing. Otherwise the amounts become the map and OnWalletUpdate is raised.
  void UpdateWallet(std::shared_ptr<WalletData> walletData);
  // The named totals replace their currencies in a copy of the amounts; the others keep theirs
  // (an answer naming only the changed currencies loses nothing). Raises OnWalletUpdate.
  void MergeWallet(const WalletData& totals);
  // Reloads the signed-in account, then its wallet; raises OnWalletUpdate.
  lv::engine::Task<void> UpdateWalletAsync();

  // Every price held (a currency missing from the wallet fails, even at price 0); the first
  // failing entry in map order is the insufficient one. With showAlertNotEnough its popup is shown,
  // or deferred to the hide action of an alert that is showing.
  bool IsEnoughWallet(const WalletData& priceData, bool showAlertNotEnough) const;
  // One reward-shaped price: false without a popup unless its class is "currency" and its id a
  // currency name.
  bool IsEnoughWallet(const BaseReward& cost, CurrencyType& currency, bool showAlertNotEnough) const;
  // Every ticket held in the inventory; the first short one shows its popup, or defers it to the
  // hide action of an alert that is showing.
  bool IsEnoughTicket(const lv::OrderedMap<std::string, std::int64_t>& ticketData, const PlayerInventory& inventory) const;
  // Nothing for currency00. The moon: "popup_not_moon" with "ok" and "cancel", confirming opens
  // the store node (StoreNodeName). Any other currency: "popup_not_enough" formatted with the
  // currency's localized name (the text of its member name). Main thread.
  static void ShowNotEnoughMoneyPopup(CurrencyType insufficientCurrency);
  // "popup_not_enough" formatted with the item's localized name.
  static void ShowNotEnoughTicket(const std::string& itemId);
  bool CheckEnoughMoon(float moonValue) const;
  // The affordable count (capped at MaxSellValue; 0 for a unit cost of 0 or less) and its total.
  std::int64_t GetMaxAffordableCost(std::int64_t costEach, CurrencyType currency, std::int64_t& maxCount) const;

  // The member name ("currency01" ...): the JSON key and the text key of the currency's name.
  static std::string CurrencyName(CurrencyType currency);
  static std::string GetCurrencyColorCode(CurrencyType currency, bool isPopup);
};

}  // namespace Lumaville
