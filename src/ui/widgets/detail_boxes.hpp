#pragma once
// The detail boxes the information sheets are built of: a title box (icon, title, subtitle), a
// description box (header and body), a label box, a reward box (reward icons with a claim button
// and the claimed look) and an item-list box (one reward with two texts). Each is the component on
// the root of its template; it is initialised directly, or as a cell of a recycling list from the
// record its static GetInfiniteLoopItem packs. Pooled copies of a template are made by
// Object::Instantiate, which keeps the template's references: TakeOwnWidgets points a copy's
// widgets (and those of the views inside it) at its own before it is filled. Main thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/base_reward.hpp"
#include "data/base_reward_class_extension.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui/lists/start_infinite_loop.hpp"

namespace Lumaville {

// Points the references of copy's widgets that lead into the template at the copy's own parts.
void TakeOwnWidgets(const lv::engine::GameObject* templateObject, lv::engine::GameObject* copy);

namespace detail_boxes {
// The cell records of the boxes (a label box's record is its text, a description box's the pair of
// its title and text).
struct TitlePackedData {
  std::string icon;  // a sprite name; empty for none
  std::string title;
  std::string subTitle;
};
struct ItemListPackedData {
  BaseReward imageRewardData;
  std::string text1;
  std::string text2;
  bool skipAmountLabel = false;
};
// A reward box's record; `rewards` none stands for no reward array.
struct RewardPackedData {
  std::optional<std::vector<BaseReward>> rewards;
  eRewardClaimState claimState = eRewardClaimState::cannotClaim;
  std::function<void()> onClickClaim;
  bool isDisposeOnDisable = true;
};
struct RewardPackedDataWithTitle : RewardPackedData {
  std::string title;
};
}  // namespace detail_boxes

class TitleBoxSubModule : public lv::engine::Cloneable<TitleBoxSubModule, lv::engine::ui::UIBehaviour>,
                          public IInfiniteScrollCell<detail_boxes::TitlePackedData> {
 public:
  using PackedData = detail_boxes::TitlePackedData;
  void InitInfiniteScrollView(const PackedData& data) override { Init(data.icon, data.title, data.subTitle); }

  lv::engine::Ref<lv::engine::ui::Image> titleIcon;
  lv::engine::Ref<lv::engine::ui::Text> titleLabel1;
  lv::engine::Ref<lv::engine::ui::Text> titleLabel2;

  void Init(const std::string& icon, const std::string& title, const std::string& subTitle);
  static PackedData GetInfiniteLoopItem(std::string icon, std::string title, std::string subTitle) {
    return {std::move(icon), std::move(title), std::move(subTitle)};
  }
  // The template (inactive), named "TitleBox".
  static TitleBoxSubModule* BuildTemplate(lv::engine::Transform* parent);
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;
};

class DescriptionBoxSubModule : public lv::engine::Cloneable<DescriptionBoxSubModule, lv::engine::ui::UIBehaviour>,
                                public IInfiniteScrollCell<std::pair<std::string, std::string>> {
 public:
  using PackedData = std::pair<std::string, std::string>;  // title, description

  lv::engine::Ref<lv::engine::ui::Text> descHeader;
  lv::engine::Ref<lv::engine::ui::Text> descLabel;
  lv::engine::Ref<lv::engine::RectTransform> descLayout;

  void Init(const std::string& title, const std::string& description);
  void InitInfiniteScrollView(const PackedData& data) override { Init(data.first, data.second); }
  static PackedData GetInfiniteLoopItem(std::string title, std::string description) {
    return {std::move(title), std::move(description)};
  }
  static DescriptionBoxSubModule* BuildTemplate(lv::engine::Transform* parent);
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;
};

class LabelBoxSubModule : public lv::engine::Cloneable<LabelBoxSubModule, lv::engine::ui::UIBehaviour>,
                          public IInfiniteScrollCell<std::string> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> label;

  void Initialize(const std::string& text);
  void InitInfiniteScrollView(const std::string& text) override { Initialize(text); }
  static std::string GetInfiniteLoopItem(std::string text) { return text; }
  static LabelBoxSubModule* BuildTemplate(lv::engine::Transform* parent);
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;
};

class RewardBoxSubModule : public lv::engine::Cloneable<RewardBoxSubModule, lv::engine::ui::UIBehaviour>,
                           public IInfiniteScrollCell<detail_boxes::RewardPackedData>,
                           public IInfiniteScrollCell<detail_boxes::RewardPackedDataWithTitle> {
 public:
  using PackedData = detail_boxes::RewardPackedData;
  using PackedDataWithTitle = detail_boxes::RewardPackedDataWithTitle;
  using Rewards = std::vector<BaseReward>;
  using DropAmountBonus = BaseRewardClassExtension::DropAmountBonus;

  lv::engine::Ref<lv::engine::ui::Text> rewardHeader;
  lv::engine::Ref<lv::engine::RectTransform> rewardParent;
  lv::engine::Ref<lv::engine::ui::ScrollRect> rewardScroll;  // optional
  lv::engine::Ref<MiniRewardItem> rewardPrefab;  // its object's name names the icon pool
  lv::engine::Ref<lv::engine::ui::Button> claimRewardButton;
  lv::engine::Ref<lv::engine::GameObject> claimedLabel;
  lv::engine::Ref<lv::engine::ui::CanvasGroup> claimedAlphaGroup;
  lv::engine::Ref<lv::engine::RectTransform> rewardLayout;
  std::vector<lv::engine::Ref<MiniRewardItem>> rewardItems;

  // The header, then the form without a title.
  void Init(const std::string& title, const Rewards* rewards, eRewardClaimState state,
            std::function<void()> onClickClaim, bool isDisposeOnDisable = true, const DropAmountBonus& buff = {});
  // No reward array: the icon row hides and nothing else changes. Otherwise the icons (with the
  // buff added to copies of the rewards when one is given), the claim state, and the claim
  // button's one listener, which makes the button non-interactable before it calls onClickClaim.
  void Init(const Rewards* rewards, eRewardClaimState state, std::function<void()> onClickClaim,
            bool isDisposeOnDisable = true, const DropAmountBonus& buff = {});
  // The icons of the visible rewards, reusing those under rewardParent and returning the surplus to
  // the pool; false (and the row hidden) without an array.
  bool FillRewards(const Rewards* rewards, bool isDisposeOnDisable);
  void SetClaimState(eRewardClaimState state);
  eRewardClaimState ClaimState() const { return claimState; }
  void SetShouldShowClaimedLabel(bool show) { shouldShowClaimedLabel = show; }
  void UpdateClaimStateGraphic();
  lv::engine::GameObject* RewardScrollObject() const { return rewardParent ? rewardParent->gameObject() : nullptr; }
  // The icons go back to their pool; the claimed look shows again at the next refresh.
  void Dispose();

  static PackedDataWithTitle GetInfiniteLoopItem(std::string title, std::optional<Rewards> rewards,
                                                 eRewardClaimState state, std::function<void()> onClickClaim,
                                                 bool isDisposeOnDisable = true);
  static PackedData GetInfiniteLoopItem(std::optional<Rewards> rewards, eRewardClaimState state,
                                        std::function<void()> onClickClaim, bool isDisposeOnDisable = true);
  void InitInfiniteScrollView(const PackedData& data) override;
  void InitInfiniteScrollView(const PackedDataWithTitle& data) override;

  // The template (inactive), named "RewardBox", with its icon template inside it.
  static RewardBoxSubModule* BuildTemplate(lv::engine::Transform* parent);
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 private:
  std::string PoolName() const;

  bool shouldShowClaimedLabel = true;
  eRewardClaimState claimState = eRewardClaimState::cannotClaim;
  // Whether the box was given a claim action.
  bool claimable_ = false;
};

class ItemListSubModule : public lv::engine::Cloneable<ItemListSubModule, MiniRewardItem>,
                          public IInfiniteScrollCell<detail_boxes::ItemListPackedData> {
 public:
  using PackedData = detail_boxes::ItemListPackedData;
  void InitInfiniteScrollView(const PackedData& data) override {
    Initialize(data.imageRewardData, data.text1, data.text2, data.skipAmountLabel);
  }

  lv::engine::Ref<lv::engine::ui::Text> titleLabel1;
  lv::engine::Ref<lv::engine::ui::Text> titleLabel2;
  lv::engine::Ref<lv::engine::ui::Image> tierBorderImage;
  lv::engine::Ref<lv::engine::ui::Image> tierBgImage;
  lv::engine::Ref<lv::engine::ui::RectMask2D> iconMask;
  std::function<void()> onClick;
  std::function<void()> onHold;
  bool IsKeepImageBorder() const { return isKeepImageBorder; }

  // The texts; a skill reward keeps no tier frame; then the icon with the amount unless skipped.
  void Initialize(const BaseReward& imageRewardData, const std::string& text1, const std::string& text2,
                  bool skipAmountLabel = false);
  static PackedData GetInfiniteLoopItem(BaseReward reward, std::string text1, std::string text2,
                                        bool skipAmountLabel) {
    return {std::move(reward), std::move(text1), std::move(text2), skipAmountLabel};
  }
  void CreateItemIcon(const std::shared_ptr<const RawItemData>& record, const std::string& sprite) override;
  void SetOnClick(std::function<void()> action) { onClick = std::move(action); }
  void SetOnHold(std::function<void()> action) { onHold = std::move(action); }
  // The hold button's press handling, then onClick.
  void OnPointerDown(lv::engine::ui::PointerEventData& eventData) override;

  static ItemListSubModule* BuildTemplate(lv::engine::Transform* parent);
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 protected:
  // onHold when set, else the item detail popup.
  void OnHoldFinish() override;

 private:
  bool isKeepImageBorder = true;
};

}  // namespace Lumaville
