/*
 * Opens the premium store on its Refill page for a moon top-up and hands the store the callback to
 * run when it closes. Show passes on only currency02, and MoonTopup turns the mode into one of the
 * navigator's ways to open a node.
 */
#include "store/currency_show_topup.hpp"

#include <any>
#include <utility>

#include "store/in_app_purchase_store.hpp"
#include "store/store_town.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

void CurrencyShowTopup::Show(CurrencyType currency, Store::TopupMode mode, std::function<void()> onTopupPanelClosed) {
  if (currency == CurrencyType::currency02) MoonTopup(mode, std::move(onTopupPanelClosed));
}

void CurrencyShowTopup::MoonTopup(Store::TopupMode mode, std::function<void()> onTopupPanelClosed) {
  if (mode == Store::TopupMode::None) return;
  SceneNavigator* navigator = StoreTown::Navigator();
  if (navigator == nullptr) return;
  // The callback can be set only on a node that exists, so it travels in this action and lands in
  // onPopupClose, which the store's WhenClose takes and runs once.
  SceneNavigator::NodeAction ready = [closed = std::move(onTopupPanelClosed)](NavigationNode* node) {
    if (auto* store = dynamic_cast<InAppPurchaseStore*>(node)) store->onPopupClose = closed;
  };
  OpenNodeParameters parameters{std::any(ShopType)};
  switch (mode) {
    case Store::TopupMode::Replace:
      navigator->GoToNode(Node::InAppPurchaseStore, std::move(ready), false, false, std::move(parameters));
      break;
    case Store::TopupMode::Close:
      navigator->CloseAndOpenNewNode(Node::InAppPurchaseStore, std::move(ready), std::move(parameters));
      break;
    case Store::TopupMode::Additive:
      navigator->GoToNode(Node::InAppPurchaseStore, std::move(ready), false, true, std::move(parameters));
      break;
    case Store::TopupMode::None:
      break;
  }
}

}  // namespace Lumaville
