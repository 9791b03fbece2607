#pragma once
// ShowCurrency: the currency bar of the shop screens: the player's mint and moon, shown again
// whenever the wallet changes (OnWalletUpdate, with the change effect) and when a top-up panel
// closes.
#include <cstdint>
#include <functional>
#include <string>

#include "data/gacha_data_container.hpp"
#include "base/event.hpp"
#include "engine/object.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace Lumaville::Store {

enum class TopupMode : std::int32_t { None = 0, Replace = 1, Close = 2, Additive = 3 };

class ShowCurrency : public lv::engine::Cloneable<ShowCurrency, lv::engine::ui::UIBehaviour> {
 public:
  // Which counters the bar shows (mint, moon, ticket).
  using DisplayMode = ::Lumaville::ShowCurrencyDisplayMode;

  lv::engine::Ref<lv::engine::ui::Text> mintText;
  lv::engine::Ref<lv::engine::ui::Text> moonText;

  // A hidden bar "Currency" under `at` with its "Mint" and "Moon" texts (the shops' templates).
  static ShowCurrency* BuildBar(lv::engine::Transform* at);

  // The top-up mode and what to do when a top-up panel closes; shows the latest currency and
  // follows the wallet's updates from then on.
  void Init(TopupMode topupMode, std::function<void()> onTopupPanelClosed);
  // The wallet shown again; with the flag, the change effect plays (the amounts flagged changed).
  void ShowLastestPlayerCurrency(bool isShowEffect);
  // A top-up panel closed.
  void OnTopupPanelClosed();

  TopupMode Mode() const { return topupMode_; }
  // The counters of the mode shown: mint for MintAndMoon, TicketAndMint and Mint; moon for
  // MintAndMoon, TicketAndMoon and Moon.
  void SetMode(DisplayMode mode);
  DisplayMode CurrentDisplayMode() const { return displayMode_; }
  bool LastShownWithEffect() const { return lastShownWithEffect_; }
  // A bar destroyed without having woken (a panel closed while its shop was never shown) is told
  // no OnDestroy: it lets go of the wallet here too.
  ~ShowCurrency() override { walletUpdated_.Disconnect(); }
  void OnDestroy() override { walletUpdated_.Disconnect(); }
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override {
    mintText = remap(mintText);
    moonText = remap(moonText);
  }

 private:
  TopupMode topupMode_ = TopupMode::None;
  DisplayMode displayMode_ = DisplayMode::MintAndMoon;
  std::function<void()> onTopupPanelClosed_;
  bool lastShownWithEffect_ = false;
  lv::Connection walletUpdated_;
};

}  // namespace Lumaville::Store
