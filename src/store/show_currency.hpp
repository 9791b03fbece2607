#pragma once
// ShowCurrency: the currency bar of the shop screens: the player's mint and moon, on gacha screens
// a ticket counter with its icon and the currency part of a mixed ticket-and-currency price. It is
// shown again whenever the wallet changes (OnWalletUpdate) and when a top-up panel closes; a drop
// of mint or moon floats "-n" over its counter. Its moon top-up button opens the premium store on
// Refill as the top-up mode says.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "base/event.hpp"
#include "base/json/ordered_map.hpp"
#include "data/gacha_data_container.hpp"
#include "engine/object.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace Lumaville {
struct PurchaseItemData;
}  // namespace Lumaville

namespace Lumaville::Store {

enum class TopupMode : std::int32_t { None = 0, Replace = 1, Close = 2, Additive = 3 };

class ShowCurrency : public lv::engine::Cloneable<ShowCurrency, lv::engine::ui::UIBehaviour> {
 public:
  // Which counters the bar shows (mint, moon, ticket).
  using DisplayMode = ::Lumaville::ShowCurrencyDisplayMode;
  using Amounts = lv::OrderedMap<CurrencyType, std::int64_t>;
  // Ticket item id to count; the bar shows the first entry only.
  using Tickets = lv::OrderedMap<std::string, std::int64_t>;

  lv::engine::Ref<lv::engine::ui::Text> mintText;
  lv::engine::Ref<lv::engine::ui::Text> moonText;
  lv::engine::Ref<lv::engine::ui::Text> gachaTicketText;
  lv::engine::Ref<lv::engine::ui::Text> moonWithTicketText;
  lv::engine::Ref<lv::engine::ui::Text> mintWithTicketText;
  lv::engine::Ref<lv::engine::ui::Image> gachaTicketIcon;
  lv::engine::Ref<lv::engine::GameObject> mintObject;
  lv::engine::Ref<lv::engine::GameObject> moonObject;
  lv::engine::Ref<lv::engine::GameObject> gachaTicketObject;  // may be absent
  lv::engine::Ref<lv::engine::GameObject> moonWithTicketObject;
  lv::engine::Ref<lv::engine::GameObject> mintWithTicketObject;
  lv::engine::Ref<lv::engine::ui::Button> topupMintBtn;  // may be absent
  lv::engine::Ref<lv::engine::ui::Button> topupMoonBtn;  // may be absent

  // A hidden bar "Currency" under `at`: the "Mint" and "Moon" counters, the moon's "Topup" button
  // and, with `withTicket`, the "Ticket" counter with its icon and the two mixed-price parts.
  static ShowCurrency* BuildBar(lv::engine::Transform* at, bool withTicket = false);

  // Wires the moon top-up for the mode (None: a tap opens nothing), keeps what to do when the
  // store closes, shows the latest currency and follows the wallet's updates from then on.
  void Init(TopupMode topupMode, std::function<void()> onTopupPanelClosed);
  // The counters of the mode shown: mint for MintAndMoon, TicketAndMint and Mint; moon for
  // MintAndMoon, TicketAndMoon and Moon; the ticket for the two ticket modes. A bar with a ticket
  // counter hides both mixed-price parts too.
  void SetMode(DisplayMode mode);
  // Mint and moon labels from the wallet ("0" without an entry); with a ticket map and an active
  // ticket counter, its first entry: the icon of the item, the count ("N0"), kept as the ticket shown.
  void Show(const Amounts& wallet, const Tickets* tickets = nullptr);
  // The player's wallet shown; with the flag, a drop since the wallet shown last floats first.
  void ShowLastestPlayerCurrency(bool isShowEffect);
  // The ticket count shown less `cost`; with the flag, "-cost" floats over the ticket counter.
  void ShowLastestTicket(std::int32_t cost, bool isShowEffect);
  // For a gacha screen: the mode from the gacha's price, the store opened additively from the moon
  // button, the wallet and the owned tickets shown; ticketAmount is the tickets owned.
  void SetupShowCurrency(const GachaCostData& cost, std::int64_t& ticketAmount);
  void UpdateCurrencyAndTicket(const GachaCostData& cost, std::int64_t& ticketAmount);
  // Mint and moon labels at ten times the wallet's amounts.
  void ShowTenTimes(const Amounts& wallet);
  // The mixed price of a gacha purchase: the ticket label shows the tickets of the pulls, the
  // mode's mixed part the currency of the rest (shown when at least 1).
  void ShowAndCalculateTicketAndCurrency(const PurchaseItemData& record, std::int32_t ticketMultiplier,
                                         std::int32_t mintOrMoonMultiplier);
  // The top-up buttons' only action (a bar without the button logs it and does nothing).
  void SetTopupMoonOnClick(std::function<void()> onClick);
  void SetTopupMintOnClick(std::function<void()> onClick);
  void SetActiveTopupMoon(bool active);
  // The mint top-up shows exactly when the bar itself is enabled.
  void SetActiveTopupMint();
  // A top-up panel closed.
  void OnTopupPanelClosed();

  TopupMode Mode() const { return topupMode_; }
  DisplayMode CurrentDisplayMode() const { return displayMode_; }
  bool LastShownWithEffect() const { return lastShownWithEffect_; }
  const std::pair<std::string, std::int64_t>& CurrentTicketData() const { return currentTicketData_; }
  // A bar destroyed without having woken (a panel closed while its shop was never shown) is told
  // no OnDestroy: it lets go of the wallet here too.
  ~ShowCurrency() override { walletUpdated_.Disconnect(); }
  void OnDestroy() override { walletUpdated_.Disconnect(); }
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 private:
  void ShowUpdateWalletVfx(const Amounts& updatedWallet);
  void ShowTicketVfx(std::int64_t value);
  void HideMintAndMoonWithTicketMode();
  void ShowTicketCount(std::int64_t count);

  TopupMode topupMode_ = TopupMode::None;
  DisplayMode displayMode_ = DisplayMode::MintAndMoon;
  std::function<void()> onTopupPanelClosed_;
  bool lastShownWithEffect_ = false;
  std::shared_ptr<const Amounts> currentWalletData_;
  std::pair<std::string, std::int64_t> currentTicketData_;
  lv::Connection walletUpdated_;
};

}  // namespace Lumaville::Store
