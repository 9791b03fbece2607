#pragma once
// BannerStore: what the notice banners ask of the store above the mail: whether a first-step
// package's step is open, whether a package shows by its display condition, and a product's in-game
// cost text. The store hands them at registration (`MailTown::Own().bannerStore`, StoreNotices).
// Without them a banner shown on the store's condition stays hidden and a cost label is empty. Main
// thread.
#include <string>
#include <string_view>

namespace Lumaville {

struct BannerStore {
  bool (*stepAvailable)(std::string_view productId) = nullptr;
  bool (*productShown)(std::string_view productId) = nullptr;
  std::string (*productCost)(std::string_view productId) = nullptr;

  bool StepAvailable(std::string_view productId) const { return stepAvailable != nullptr && stepAvailable(productId); }
  bool ProductShown(std::string_view productId) const { return productShown != nullptr && productShown(productId); }
  std::string ProductCost(std::string_view productId) const {
    return productCost != nullptr ? productCost(productId) : std::string();
  }
};

}  // namespace Lumaville
