#pragma once
// SecurityButton: one floor of a protectable segment in the protection panel. A protected floor
// counts down to its end (the text written every second); an unprotected one shows its price and
// the 7-day rental period, with the licence as the requirement when the player lacks it. A
// countdown that reaches zero turns the floor back to buyable and tells the panel.
#include <functional>
#include <optional>
#include <string>

#include "base/date_time.hpp"
#include "data/base_reward.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "room/protection/security_data.hpp"

namespace Lumaville::TarnSecurity {

class SecurityButton;

struct SecurityButtonData {
  SecurityType securityType = SecurityType::unknown;
  int Floor = 0;  // 1-based position of the floor in the segment's list
  std::function<void(SecurityButton*)> OnSelcet;
  std::optional<BaseReward> Cost;  // none: the floor has no price
  lv::DateTimeOffset EndAt;
  std::string AreaId;
};

class SecurityButton : public lv::engine::Behaviour {
 public:
  lv::engine::Ref<lv::engine::ui::Button> itemButton;
  lv::engine::Ref<lv::engine::GameObject> selectionHighlightObject;
  lv::engine::Ref<lv::engine::ui::Text> nameText;
  lv::engine::Ref<lv::engine::ui::Text> statustext;
  lv::engine::Ref<lv::engine::ui::Text> priceText;       // the price, or empty while protected
  lv::engine::Ref<lv::engine::ui::Text> conditionText;   // the requirement overlay
  lv::engine::Ref<lv::engine::GameObject> protectImageObject;
  lv::engine::Ref<lv::engine::ui::Text> rentTimeText;
  lv::engine::Ref<lv::engine::GameObject> protectTextObject;
  bool selected = false;
  SecurityButtonData ButtonData;
  std::string iconName;  // "icon_{type}_security"
  // Raised when the countdown reached zero and the floor shows as buyable again.
  std::function<void(SecurityButton*)> onProtectionEnded;

  // A button with its widgets under the parent.
  static SecurityButton* Create(lv::engine::Transform* parent);

  void Initialize(SecurityButtonData data);
  // Marks it selected and calls the panel's selection handler.
  void Select();
  void DeSelect();
  void UpdateSelect(bool isSelected);
  void SetItemDetail();
  void SetActiveProtectImage(bool active);
  void SetActiveProtectText(bool active);
  void SetRentTime(bool active);
  bool IsProtected() const { return SecurityData::IsActive(ButtonData.EndAt); }
  void Dispose();

 protected:
  void OnDestroy() override;

 private:
  lv::engine::Task<void> ContRentTime(lv::engine::CancellationToken token);
  void StopCountdown();

  lv::engine::CancellationTokenSource countdown_;
  bool counting_ = false;
};

}  // namespace Lumaville::TarnSecurity
