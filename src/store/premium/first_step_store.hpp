#pragma once
// FirstStepStorePanel's chain of starter packs (store products of shop "start001"): the female
// chain pack020, pack022, pack024, pack081, pack083, pack085, any other gender's pack021 ... pack086;
// a pack of the chain that the shop does not list, or whose package is disabled or not on sale to
// the player, is left out. The current pack is the first of the chain the player has not obtained
// (its limit key's counter absent or 0). The HUD's offer button shows while one exists; notice
// banners ask whether a pack is the current one. The chain is built once and built again after a
// restart (Reset). The HUD's offer button opens the current pack's detail. Main thread.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton.hpp"
#include "data/store_records.hpp"

namespace Lumaville::Store {

class FirstStepStorePanel : public Singleton<FirstStepStorePanel> {
 public:
  static constexpr std::string_view BannerPathFormat = "store/{0}.png";
  static constexpr std::string_view ShopId = "start001";
  static constexpr std::array<std::string_view, 6> productStepFemale = {"pack020", "pack022", "pack024",
                                                                        "pack081", "pack083", "pack085"};
  static constexpr std::array<std::string_view, 6> productStepMale = {"pack021", "pack023", "pack025",
                                                                      "pack082", "pack084", "pack086"};

  // The current step: true with its banner id and product id; false (both empty) without one.
  static bool CheckProgress(std::string& bannerId, std::string& productId);
  static bool ShouldShowRecommendButtonMainPage();
  static bool CheckStepAvailable(std::string_view productId);
  // The HUD's offer button: the current pack's detail, bought through the in-app store; false
  // (logged) without a current pack or a card for it.
  static bool OpenCurrentStep();
  // The chain is built again at the next check.
  static void Reset();

  const std::vector<const StoreProductRawData*>& ValidProducts() const { return validProducts_; }

 private:
  std::vector<const StoreProductRawData*> validProducts_;
  bool isInitialized_ = false;
};

}  // namespace Lumaville::Store
