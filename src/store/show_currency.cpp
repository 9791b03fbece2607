#include "store/show_currency.hpp"

#include <utility>

#include "ui/widgets/setting_page_widgets.hpp"
#include "engine/game_object.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"

namespace Lumaville::Store {

using ::Lumaville::PlayerHub;
using ::Lumaville::Wallet;

ShowCurrency* ShowCurrency::BuildBar(lv::engine::Transform* at) {
  lv::engine::GameObject* bar = setting_page::MakePage("Currency", at);
  auto* currency = bar->AddComponent<ShowCurrency>();
  currency->mintText = setting_page::MakeText("Mint", bar->transform());
  currency->moonText = setting_page::MakeText("Moon", bar->transform());
  bar->SetActive(false);
  return currency;
}

void ShowCurrency::Init(TopupMode topupMode, std::function<void()> onTopupPanelClosed) {
  topupMode_ = topupMode;
  onTopupPanelClosed_ = std::move(onTopupPanelClosed);
  walletUpdated_.Disconnect();
  walletUpdated_ = PlayerHub::Wallet().OnWalletUpdate.Add([this] { ShowLastestPlayerCurrency(true); });
  ShowLastestPlayerCurrency(false);
}

void ShowCurrency::ShowLastestPlayerCurrency(bool isShowEffect) {
  const Wallet& wallet = PlayerHub::Wallet();
  if (auto* mint = mintText.Get()) mint->SetText(wallet.MintText());
  if (auto* moon = moonText.Get()) moon->SetText(wallet.MoonText());
  lastShownWithEffect_ = isShowEffect;
}

void ShowCurrency::SetMode(DisplayMode mode) {
  displayMode_ = mode;
  const bool mint = mode == DisplayMode::MintAndMoon || mode == DisplayMode::TicketAndMint || mode == DisplayMode::Mint;
  const bool moon = mode == DisplayMode::MintAndMoon || mode == DisplayMode::TicketAndMoon || mode == DisplayMode::Moon;
  if (auto* text = mintText.Get()) text->gameObject()->SetActive(mint);
  if (auto* text = moonText.Get()) text->gameObject()->SetActive(moon);
}

void ShowCurrency::OnTopupPanelClosed() {
  if (onTopupPanelClosed_) onTopupPanelClosed_();
}

}  // namespace Lumaville::Store
