#pragma once
// FirstStepStorePanel: the chain of starter packs (store products of shop "start001"), one pack at
// a time. The female chain is pack020, pack022, pack024, pack081, pack083, pack085, any other
// gender's pack021 ... pack086; a pack of the chain that the shop does not list, or whose package
// is disabled or not on sale to the player, is left out. The current pack is the first of the
// chain the player has not obtained (its limit key's counter absent or 0).
//
// The static checks serve other screens: the HUD's offer button shows while a current pack exists,
// notice banners ask whether a pack is the current one. The chain is built once and built again
// after Reset (the panel's opening and closing, the main scene's start).
//
// The panel (a navigation scene the HUD's offer button opens over the current screen; it is no
// node of the navigator's stack, so its close takes itself down) shows the current pack's banner
// ("store/{imageId}.png") and its next button opens the pack's detail, bought through the in-app
// store. Once the pack's reward popup is confirmed the player record is read again, the refill
// badge re-evaluated, and the panel leads on to the next pack ("iap_step_next") or closes at the
// end of the chain ("iap_step_max"); opened with nothing left it says "iap_first_step_all_depleted"
// and closes. Main thread.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/pin_asset.hpp"
#include "data/store_records.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "services/content/assets.hpp"
#include "ui/navigation/navigation_scene.hpp"

namespace Lumaville {
struct RewardSetData;
}  // namespace Lumaville

namespace Lumaville::Store {

class FirstStepStorePanel : public NavigationScene {
 public:
  static constexpr std::string_view BannerPathFormat = "store/{0}.png";
  static constexpr std::string_view ShopId = "start001";
  static constexpr std::array<std::string_view, 6> productStepFemale = {"pack020", "pack022", "pack024",
                                                                        "pack081", "pack083", "pack085"};
  static constexpr std::array<std::string_view, 6> productStepMale = {"pack021", "pack023", "pack025",
                                                                      "pack082", "pack084", "pack086"};

  lv::engine::Ref<lv::engine::ui::Image> banner;
  lv::engine::Ref<lv::engine::ui::Button> nextButton;

  // The current step: true with its banner id and product id; false (both empty) without one.
  static bool CheckProgress(std::string& bannerId, std::string& productId);
  static bool ShouldShowRecommendButtonMainPage();
  static bool CheckStepAvailable(std::string_view productId);
  // The chain is built again at the next check.
  static void Reset();
  // The chain as built last (empty before the first check).
  static const std::vector<const StoreProductRawData*>& ValidProducts();

  // The HUD's offer button: the panel over the current screen (the open one when there is one);
  // null without a navigator.
  static FirstStepStorePanel* Open();
  // The panel that is open, or null.
  static FirstStepStorePanel* Current();
  // The current pack's detail, bought through the in-app store; false (logged) without a current
  // pack or a card for it.
  static bool OpenCurrentStep();
  // A pack's detail; its purchase hands the confirmed reward to the open panel.
  static bool OpenStepDetail(const std::string& productId);

  // The pack shown: the banner loaded (an empty id keeps the picture), the next button opening its
  // detail.
  static lv::engine::Task<void> Display(lv::engine::Ref<FirstStepStorePanel> self, std::string bannerId,
                                        std::string productId);
  // Nothing left at opening: the alert, then, once it is closed and the main game is not in its
  // error state, the panel closes.
  static lv::engine::Task<void> AlertNoAvailablePackAndClose(lv::engine::Ref<FirstStepStorePanel> self);
  // The obtained pack's reward, its popup confirmed: the player record read again, the refill badge
  // re-evaluated, then the next pack or the end of the chain. Without a reward set nothing changes.
  static lv::engine::Task<void> OnPackObtained(lv::engine::Ref<FirstStepStorePanel> self,
                                               std::shared_ptr<RewardSetData> rewardSet);

  // The banner released and the chain reset, then the panel goes.
  void OnClose() override;

  const std::string& ShownProductId() const { return productId_; }
  const std::string& ShownBannerId() const { return bannerId_; }
  bool IsClosed() const { return closed_; }

 protected:
  // Resets the chain, then shows the current pack or says that none is left.
  void Initialize() override;
  void OnDestroy() override;

 private:
  void ReleaseBanner();

  static std::vector<const StoreProductRawData*> validProducts;
  static bool isInitialized;

  std::optional<Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::Sprite>> pinAsset;
  std::string productId_;
  std::string bannerId_;
  bool closed_ = false;
};

}  // namespace Lumaville::Store
