#pragma once
// TarnSecurityHousePanel: the scene root of the security NPC's protection service (node
// TarnSecurityHouse). One tab per protectable segment (own room, marital house), one button per
// stored floor of the chosen segment; the buy button is interactable exactly for a selected floor
// that is not protected while the player holds the licence. A purchase is confirmed first, paid
// through "area_purchase_protect", and the floor's new end shown.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/base_reward.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "room/protection/security_button.hpp"
#include "room/protection/security_data.hpp"
#include "ui/navigation/navigation_scene.hpp"

namespace lv::engine {
class SceneManager;
namespace ui {
class GridLayoutGroup;
}
}  // namespace lv::engine

namespace Lumaville {
class RoomData;
}

namespace Lumaville::TarnSecurity {

// The purchase of one floor's protection.
class PurchaseSecurity {
 public:
  explicit PurchaseSecurity(std::function<void(const RoomData&)> onPurchaseComplete)
      : onPurchaseComplete(std::move(onPurchaseComplete)) {}

  std::function<void(const RoomData&)> onPurchaseComplete;

  // "tarn_confirm_buy" with the segment's text and the floor; confirming buys under the alpha overlay.
  void ShowConfirmBuyService(const SecurityButtonData& data);
  // The licence and wallet checks, request 1142, the answer applied, one frame, then the completion popup.
  // A cost that is no currency price sends nothing and shows the request-failed message.
  lv::engine::Task<void> BuyService(SecurityButtonData data);
  void ShowPopupBuyComplete(const RoomData& roomData, SecurityType type, int floor);
};

class TarnSecurityHousePanel : public NavigationScene {
 public:
  static constexpr std::string_view kNpcId = "npc_0011";
  static constexpr std::string_view kSecurityButtonPath = "Assets/QvResources/Prefabs/UI/ItemButton/SecurityButton.prefab";

  // The tabs, in this order.
  std::vector<SecurityType> protectSegments{SecurityType::map_myroom, SecurityType::map_coupleroom};
  std::map<SecurityType, std::optional<BaseReward>> costs;

  lv::engine::Ref<lv::engine::RectTransform> itemContainerTransform;
  lv::engine::Ref<lv::engine::ui::GridLayoutGroup> gridLayoutGroup;
  lv::engine::Ref<lv::engine::Transform> menuButtonContainer;
  lv::engine::Ref<lv::engine::ui::Button> purchaseButton;
  std::vector<lv::engine::Ref<lv::engine::ui::Button>> menuButtons;  // one per protectSegments entry

  SecurityButton* selectedButton = nullptr;
  std::vector<lv::engine::Ref<SecurityButton>> securityButtons;
  std::shared_ptr<SecurityData> securityData;
  std::unique_ptr<PurchaseSecurity> purchaseSecurity;
  SecurityType currentType = SecurityType::unknown;

  TarnSecurityHousePanel();

  const SecurityButtonData* SelectedData() const;
  // Runs once the opening's loads are done (tests wait for it).
  bool IsReady() const { return ready_; }

  void OnChangeProtectSegment(SecurityType type);
  void RefillSecurityButtons(SecurityType type);
  void ResetButtons();
  void OnSelectSecurityButton(SecurityButton* button);
  void SetActivePurchaseButton();
  void OnPurchaseComplete(const RoomData& roomData);
  void OnClose() override;

  static void RegisterScene(lv::engine::SceneManager& scenes);

 protected:
  void Initialize() override;

 private:
  static lv::engine::Task<void> InitializeAsync(lv::engine::Ref<TarnSecurityHousePanel> self);
  void SetGridSize();
  void InitMenuButton();
  void OnBuyPressed();

  bool ready_ = false;
};

}  // namespace Lumaville::TarnSecurity
