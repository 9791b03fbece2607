#pragma once
// The small reward views. MiniRewardItem: an icon with an amount for one reward (item, currency or
// an avatar item's figure); holding it opens the item detail popup, lifting the finger hides the
// more-info bubble. WorkRewardItem: a job's reward with an amount and a drop rate, held like the
// mini view. UIRewardItem: the same content without a hold, hidden for an amount of 0.
// RewardItem and RewardLoginItem: the list cells of one reward on the usable item tile; the login
// cell adds the claimed, claimable and locked looks of a login-reward day. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/icon_spine_utils.hpp"
#include "data/base_reward.hpp"
#include "data/item/raw_item_data.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "ui/items/usable_item_button.hpp"
#include "ui/panels/base_image_and_text_ui.hpp"

namespace Lumaville {

// "{rate x 100}%" in the shortest digits of the rate (0.5 gives "50%", 0.125 "12.5%").
std::string RewardRateText(float rate);

// Attaches the process's hold behaviour to `owner`'s object, reporting to the given actions.
void AttachHold(lv::engine::Component* owner, std::function<void()> onHoldFinish, std::function<void()> onHoldCancel);

class MiniRewardItem : public lv::engine::Cloneable<MiniRewardItem, BaseImageAndTextUi> {
 public:
  lv::engine::Ref<lv::engine::Transform> avatarIconParent;
  const std::string& ItemId() const { return itemId; }
  bool IsDisposeOnDisable() const { return isDisposeOnDisable; }

  void Initialize(const BaseReward& reward, bool skipAmountLabel = false, bool disposeOnDisable = true);
  void SetItemId(std::string id) { itemId = std::move(id); }
  // A given sprite, or no record, shows the sprite (none empties the icon); otherwise the item's
  // icon, or for an avatar item its figure (its sprite when the subtype uses one or no figure can
  // be made).
  virtual void CreateItemIcon(const std::shared_ptr<const RawItemData>& record, const std::string& sprite);
  void Dispose() override;

  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnHoldFinish() override;
  void OnHoldCancel() override;

 private:
  void ShowIconSprite(const std::string& sprite);
  void DestroyAvatarIcon();

  std::string itemId;
  bool isDisposeOnDisable = true;
  lv::engine::Ref<SpineIconBase> avatarIcon;
};

class WorkRewardItem : public lv::engine::Cloneable<WorkRewardItem, BaseImageAndTextUi> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> changeText;
  const std::string& RewardId() const { return rewardId; }

  void ApplyItemRewardData(std::string id, std::int32_t value, float rate);
  void ApplyCurrencyRewardData(std::string currencyName, std::int64_t value, float rate);
  // -1 leaves the rate text as it is.
  void SetRate(float rate);

  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 protected:
  void Awake() override;
  void OnHoldFinish() override;
  void OnHoldCancel() override;

 private:
  std::string rewardId;
};

class UIRewardItem : public lv::engine::Cloneable<UIRewardItem, lv::engine::ui::UIBehaviour> {
 public:
  lv::engine::Ref<lv::engine::ui::Image> iconImage;
  lv::engine::Ref<lv::engine::ui::Text> valueText;
  lv::engine::Ref<lv::engine::ui::Text> changeText;

  void ApplyItemRewardData(const std::string& id, std::int32_t value, float rate);
  void ApplyCurrencyRewardData(const std::string& currencyName, std::int32_t value, float rate);
  void ApplyExpRewardData(const std::string& currencyName, std::int64_t value, float rate);
  void SetIcon(const std::string& sprite);
  // 0 hides the whole view.
  void SetValue(std::int64_t value);
  void SetValue(const std::string& text);
  void SetRate(float rate);

  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;
};

class RewardItem : public lv::engine::Cloneable<RewardItem, BaseUsableItemButton>,
                   public IInfiniteScrollCell<std::shared_ptr<const BaseReward>> {
 public:
  using BaseUsableItemButton::InitInfiniteScrollView;

  const std::shared_ptr<const BaseReward>& Data() const { return data; }

  // Shows the reward; an absent reward or the one already shown changes nothing and calls nothing.
  void Init(const std::shared_ptr<const BaseReward>& input, const std::function<void()>& onFinishInit);
  void InitInfiniteScrollView(const std::shared_ptr<const BaseReward>& input) override { Init(input, nullptr); }
  using BaseUsableItemButton::SetItemImage;
  void SetItemImage(const std::string& sprite);
  void SetupScrollText(const std::string& key);
  virtual void SetOtherItemTier();

 protected:
  void OnHoldFinish() override;
  void OnHoldCancel() override;
  void OnDisable() override {}
  void OnDestroy() override { Dispose(); }

  std::shared_ptr<const BaseReward> data;
};

class RewardLoginItem : public lv::engine::Cloneable<RewardLoginItem, RewardItem> {
 public:
  lv::engine::Ref<lv::engine::GameObject> claimedPanel;
  lv::engine::Ref<lv::engine::GameObject> canbeClaimedHighlight;  // optional
  lv::engine::Ref<lv::engine::GameObject> canbeClaimedVfx;
  lv::engine::Ref<lv::engine::ui::Text> dayNumberText;  // optional

  static constexpr float kClaimedScale = 1.3f;
  static constexpr float kClaimedSeconds = 0.7f;
  static constexpr float kPulseScale = 1.03f;
  static constexpr float kPulseSeconds = 0.6f;

  void Init(const std::shared_ptr<const BaseReward>& input, std::int32_t dayNumber,
            const std::function<void()>& onFinishInit);
  // The same with the day text as given (the boards' localized "Day N").
  void Init(const std::shared_ptr<const BaseReward>& input, const std::string& dayText,
            const std::function<void()>& onFinishInit);
  void SetClaimStatus(eRewardClaimState status, bool animated, bool setNotiIfClaimable);
  // The state last set (cannotClaim before any).
  eRewardClaimState ClaimStatus() const { return claimStatus_; }
  // A day cell with every part under `parent` (the boards' templates).
  static RewardLoginItem* Make(const std::string& name, lv::engine::Transform* parent);
  void SetOnClick(std::function<void()> onClick);
  using BaseUsableItemButton::SetItemName;
  void SetItemName(const std::string& message);
  void SetActiveItemAmount(bool active);
  void SetItemTier() override {}
  void SetOtherItemTier() override {}

  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 protected:
  void OnDestroy() override { textScroll.Dispose(); }

 private:
  eRewardClaimState claimStatus_ = eRewardClaimState::cannotClaim;
};

}  // namespace Lumaville
