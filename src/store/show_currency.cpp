#include "store/show_currency.hpp"

#include <utility>

#include "player/player_hub.hpp"
#include "player/wallet.hpp"

namespace Lumaville::Store {

using ::Lumaville::PlayerHub;
using ::Lumaville::Wallet;

void ShowCurrency::Init(TopupMode topupMode, std::function<void()> onTopupPanelClosed) {
  topupMode_ = topupMode;
  onTopupPanelClosed_ = std::move(onTopupPanelClosed);
  ShowLastestPlayerCurrency(false);
}

void ShowCurrency::ShowLastestPlayerCurrency(bool isShowEffect) {
  const Wallet& wallet = PlayerHub::Wallet();
  if (auto* mint = mintText.Get()) mint->SetText(wallet.MintText());
  if (auto* moon = moonText.Get()) moon->SetText(wallet.MoonText());
  lastShownWithEffect_ = isShowEffect;
}

void ShowCurrency::OnTopupPanelClosed() {
  if (onTopupPanelClosed_) onTopupPanelClosed_();
}

}  // namespace Lumaville::Store
