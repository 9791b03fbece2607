#pragma once
// InAppPurchaseStore: the store panel of node InAppPurchaseStore. It opens on the page its first
// opening parameter names (a ShopPanelType; the promotion page without one) and keeps that page
// until it closes. Main thread.
#include <functional>

#include "data/records/shop_records.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace Lumaville {

class InAppPurchaseStore : public NavigationNode {
 public:
  Store::ShopPanelType CurrentPanel() const { return currentPanel_; }

  void WhenOpen() override;
  void WhenClose() override;

  // Called once when the panel closes (a top-up's opener refreshes its bar).
  std::function<void()> onPopupClose;

  // The node's template (composition root).
  static void RegisterTemplate();

 private:
  Store::ShopPanelType currentPanel_ = Store::ShopPanelType::Promotion;
};

}  // namespace Lumaville
