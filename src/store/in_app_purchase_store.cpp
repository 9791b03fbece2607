#include "store/in_app_purchase_store.hpp"

#include <any>
#include <utility>

#include "app/main_scene/panel_template.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

void InAppPurchaseStore::WhenOpen() {
  currentPanel_ = Store::ShopPanelType::Promotion;
  if (!initParameters.empty()) {
    if (const Store::ShopPanelType* page = std::any_cast<Store::ShopPanelType>(&initParameters.front())) {
      currentPanel_ = *page;
    } else {
      lv::engine::Debug::LogWarning("The store was opened with a page of another kind; it shows the promotions");
    }
  }
  NavigationNode::WhenOpen();
}

void InAppPurchaseStore::WhenClose() {
  std::function<void()> closed = std::move(onPopupClose);
  onPopupClose = nullptr;
  NavigationNode::WhenClose();
  if (closed) closed();
}

void InAppPurchaseStore::RegisterTemplate() {
  RegisterClosablePanelTemplate<InAppPurchaseStore>(Node::InAppPurchaseStore);
}

}  // namespace Lumaville
