/*
 * Builds the box templates of detail views and fills their copies with titles, texts, rewards or a
 * single item. Each BuildTemplate creates an inactive root with its widgets and stores references
 * to them; the Init methods later write through those references, mostly skipping the ones that
 * are missing. A copied box needs its references redirected to its own widgets, which is the work
 * of the RemapReferences methods. The reward box also draws its icons from a pool, reuses those
 * already under its parent and gives them back in Dispose, and its claim state decides what the
 * button and the claimed mark show.
 */
#include "ui/widgets/detail_boxes.hpp"

#include <utility>

#include "core/pooling.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_utils.hpp"
#include "data/reward_type.hpp"
#include "engine/rect_transform.hpp"
#include "engine/shown.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

namespace {

using lv::engine::GameObject;
using lv::engine::RectTransform;
using lv::engine::Transform;

// A missing label is skipped, so a template may leave it out.
void SetLabel(const lv::engine::Ref<lv::engine::ui::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

using lv::engine::SetShown;

// A box template's root: an inactive rectangle with a layout element of its height.
RectTransform* BoxRoot(const std::string& name, Transform* parent, lv::engine::Vector2 size) {
  RectTransform* rect = PopupParts::Rect(name, parent, size);
  rect->gameObject()->AddComponent<lv::engine::ui::LayoutElement>()->SetPreferredHeight(size.y);
  // Inactive, so the template itself is not displayed; what is made from it has to be activated
  // before it shows.
  rect->gameObject()->SetActive(false);
  return rect;
}

}  // namespace

// Makes a copy use its own widgets instead of those of the template it came from. Without this,
// filling the copy would write into the template. Nothing happens when either object is missing or
// both are the same.
void TakeOwnWidgets(const GameObject* templateObject, GameObject* copy) {
  if (templateObject != nullptr && copy != nullptr && templateObject != copy) {
    lv::engine::ui::RemapWidgetReferences(templateObject, copy);
  }
}

// ---- TitleBoxSubModule

void TitleBoxSubModule::Init(const std::string& icon, const std::string& title, const std::string& subTitle) {
  if (titleIcon) titleIcon->SetSprite(icon);
  SetLabel(titleLabel1, title);
  SetLabel(titleLabel2, subTitle);
}

TitleBoxSubModule* TitleBoxSubModule::BuildTemplate(Transform* parent) {
  RectTransform* root = BoxRoot("TitleBox", parent, {960, 120});
  auto* box = root->gameObject()->AddComponent<TitleBoxSubModule>();
  // The icon at the left, the title and its second line beside it.
  box->titleIcon = PopupParts::Picture("Icon", root, {100, 100});
  // The icon spans 24 to 124 across the box, which leaves 16 before the texts at 140; these end at
  // 140 + 796 = 936, the same margin of 24 on the right.
  setting_page::Place(box->titleIcon->rectTransform(), {0, 0.5f}, {24, 0}, {100, 100});
  box->titleLabel1 = PopupParts::Label("Title", root);
  setting_page::Place(box->titleLabel1->rectTransform(), {0, 1}, {140, -12}, {796, 52});
  box->titleLabel1->SetFontSize(32);
  box->titleLabel1->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  box->titleLabel2 = PopupParts::Label("SubTitle", root);
  // Measured from the bottom edge: 12 + 44 = 56 up, which is 64 down from the top of the 120 high
  // box, exactly where the title ends (12 + 52).
  setting_page::Place(box->titleLabel2->rectTransform(), {0, 0}, {140, 12}, {796, 44});
  box->titleLabel2->SetFontSize(24);
  box->titleLabel2->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  return box;
}

// Every widget reference this class holds has to be listed here. One that is left out would still
// point at the template's widget in a copy.
void TitleBoxSubModule::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  titleIcon = remap(titleIcon);
  titleLabel1 = remap(titleLabel1);
  titleLabel2 = remap(titleLabel2);
}

// ---- DescriptionBoxSubModule

void DescriptionBoxSubModule::Init(const std::string& title, const std::string& description) {
  SetLabel(descHeader, title);
  SetLabel(descLabel, description);
}

DescriptionBoxSubModule* DescriptionBoxSubModule::BuildTemplate(Transform* parent) {
  RectTransform* root = BoxRoot("DescriptionBox", parent, {960, 160});
  auto* box = root->gameObject()->AddComponent<DescriptionBoxSubModule>();
  box->descLayout = root;
  // The header along the top, the words under it.
  box->descHeader = PopupParts::Label("Header", root);
  setting_page::Place(box->descHeader->rectTransform(), {0, 1}, {24, -6}, {912, 44});
  box->descHeader->SetFontSize(28);
  box->descHeader->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  box->descLabel = PopupParts::Label("Description", root, {960, 100});
  // The header ends at 6 + 44 = 50, the words run from 54 to 154, and the box is 160 high.
  setting_page::Place(box->descLabel->rectTransform(), {0, 1}, {24, -54}, {912, 100});
  box->descLabel->SetFontSize(24);
  box->descLabel->SetAlignment(lv::engine::ui::TextAnchor::UpperLeft);
  return box;
}

void DescriptionBoxSubModule::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  descHeader = remap(descHeader);
  descLabel = remap(descLabel);
  // The layout is the box's own root, so the root has to be redirected as well as the children.
  descLayout = remap(descLayout);
}

// ---- LabelBoxSubModule

void LabelBoxSubModule::Initialize(const std::string& text) { SetLabel(label, text); }

LabelBoxSubModule* LabelBoxSubModule::BuildTemplate(Transform* parent) {
  RectTransform* root = BoxRoot("LabelBox", parent, {960, 60});
  auto* box = root->gameObject()->AddComponent<LabelBoxSubModule>();
  box->label = PopupParts::Label("Label", root);
  return box;
}

void LabelBoxSubModule::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) { label = remap(label); }

// ---- RewardBoxSubModule

std::string RewardBoxSubModule::PoolName() const { return rewardPrefab ? rewardPrefab->gameObject()->name() : ""; }

// Sets the header, then does the same as the overload without a title.
void RewardBoxSubModule::Init(const std::string& title, const Rewards* rewards, eRewardClaimState state,
                              std::function<void()> onClickClaim, bool isDisposeOnDisable, const DropAmountBonus& buff) {
  SetLabel(rewardHeader, title);
  Init(rewards, state, std::move(onClickClaim), isDisposeOnDisable, buff);
}

// Fills the icons, then the claim state, then the button's listener. Null rewards only hide the
// reward layout: the claim state and the button stay as they were.
void RewardBoxSubModule::Init(const Rewards* rewards, eRewardClaimState state, std::function<void()> onClickClaim,
                              bool isDisposeOnDisable, const DropAmountBonus& buff) {
  if (rewards == nullptr) {
    FillRewards(nullptr, isDisposeOnDisable);
    return;
  }
  if (buff) {
    // Copies: the caller's records keep their amounts.
    Rewards boosted = *rewards;
    // The bonus is worked into the copy before the icons are filled, so they show the raised
    // amounts.
    BaseRewardClassExtension::ApplyBuffAmount(boosted, buff);
    FillRewards(&boosted, isDisposeOnDisable);
  } else {
    FillRewards(rewards, isDisposeOnDisable);
  }
  // Must be set before SetClaimState, which reads it to decide whether the button shows. Without a
  // callback the button stays hidden even in the canClaim state.
  claimable_ = static_cast<bool>(onClickClaim);
  SetClaimState(state);
  lv::engine::ui::Button* button = claimRewardButton.Get();
  if (button == nullptr) return;
  // Done before the callback is checked, so a box that is filled again without a callback does not
  // keep the previous one.
  button->onClick.RemoveAllListeners();
  if (!onClickClaim) return;
  // The listener holds a reference and looks the button up at the press, since a plain pointer
  // could outlive the button.
  const lv::engine::Ref<lv::engine::ui::Button> claim(button);
  button->onClick.AddListener([claim, onClickClaim = std::move(onClickClaim)] {
    // Disabled before the callback runs: a second press cannot claim again, and a callback that
    // sets a new claim state has the last word on the button.
    if (lv::engine::ui::Button* b = claim.Get()) b->SetInteractable(false);
    onClickClaim();
  });
}

// Matches the icons under rewardParent to the rewards, reusing what is there. Returns false only
// for null; an empty list returns true and shows an empty layout.
bool RewardBoxSubModule::FillRewards(const Rewards* rewards, bool isDisposeOnDisable) {
  if (rewards == nullptr) {
    if (rewardLayout) SetShown(rewardLayout->gameObject(), false);
    return false;
  }
  // Hidden rewards are taken out first, so the counts and indices below refer to visible rewards
  // only.
  const Rewards shown = BaseRewardClassExtension::FilterHiddenReward(*rewards);
  rewardItems.clear();
  std::vector<MiniRewardItem*> present;
  if (rewardParent) {
    for (int i = 0; i < rewardParent->childCount(); ++i) {
      // Collected before any icon moves, so the loops below do not depend on child indices that
      // shift when icons go to or come from the pool. Children without a MiniRewardItem are passed
      // over.
      if (auto* icon = rewardParent->GetChild(i)->gameObject()->GetComponent<MiniRewardItem>()) present.push_back(icon);
    }
  }
  const std::string poolName = PoolName();
  Pooling* pooling = Pooling::Instance();
  // Gives back the surplus: with 5 icons present and 3 rewards, those at index 3 and 4 are
  // returned.
  for (std::size_t i = shown.size(); i < present.size(); ++i) {
    if (pooling != nullptr) pooling->ReturnObject(poolName, present[i]->gameObject());
  }
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // With 2 icons present and 4 rewards, the first two are reused and the other two come from the
    // pool.
    MiniRewardItem* icon = i < present.size() ? present[i] : nullptr;
    if (icon == nullptr && rewardPrefab && rewardParent) {
      icon = PoolHelper::GetPoolUI<MiniRewardItem>(rewardPrefab.Get(), rewardParent.Get());
      // An icon made from the prefab must write to its own picture and amount, not to the
      // prefab's.
      if (icon != nullptr) TakeOwnWidgets(rewardPrefab->gameObject(), icon->gameObject());
    }
    if (icon == nullptr) continue;
    icon->gameObject()->SetActive(true);
    // The false keeps the amount label, which this argument would otherwise skip.
    icon->Initialize(shown[i], false, isDisposeOnDisable);
    // Dispose works from this list, so every icon in use has to be in it.
    rewardItems.emplace_back(icon);
  }
  if (rewardLayout) SetShown(rewardLayout->gameObject(), true);
  // Back to the left end, so a refilled box does not keep the scroll position of its former
  // contents.
  if (rewardScroll) rewardScroll->SetNormalizedPosition({0, 1});
  return true;
}

void RewardBoxSubModule::SetClaimState(eRewardClaimState state) {
  claimState = state;
  UpdateClaimStateGraphic();
}

// Derives the claimed mark, the dimming and the button from claimState, claimable_ and
// shouldShowClaimedLabel. A change to any of them shows only after this has run.
void RewardBoxSubModule::UpdateClaimStateGraphic() {
  const bool claimed = claimState == eRewardClaimState::alreadyClaimed;
  // Turning the flag off suppresses the mark and the dimming only; a claimed box still hides its
  // button.
  const bool claimedLook = claimed && shouldShowClaimedLabel;
  SetShown(claimedLabel.Get(), claimedLook);
  if (claimedAlphaGroup) claimedAlphaGroup->SetEnabled(claimedLook);
  if (lv::engine::ui::Button* button = claimRewardButton.Get()) {
    // A box whose rewards are not claimed here (a pack's contents) shows no claim button.
    SetShown(button->gameObject(), !claimed && claimable_);
    // Any unclaimed state other than canClaim leaves the button visible but not pressable. A
    // claimed box hides it, so its setting does not matter there.
    if (!claimed) button->SetInteractable(claimState == eRewardClaimState::canClaim);
  }
}

void RewardBoxSubModule::Dispose() {
  const std::string poolName = PoolName();
  // May be null, as the check below allows; the icons are then disposed without going back to a
  // pool.
  Pooling* pooling = Pooling::GetExitInstance();
  for (const lv::engine::Ref<MiniRewardItem>& icon : rewardItems) {
    if (!icon) continue;
    // The icon lets go of its contents before it is returned, because the pool may hand it to
    // another box.
    icon->Dispose();
    if (pooling != nullptr) pooling->ReturnObject(poolName, icon->gameObject());
  }
  // Emptied, so a second Dispose cannot return the same icons twice.
  rewardItems.clear();
  // Back to true, so that a later use of this box does not inherit a suppressed mark.
  shouldShowClaimedLabel = true;
}

RewardBoxSubModule::PackedDataWithTitle RewardBoxSubModule::GetInfiniteLoopItem(std::string title,
                                                                                std::optional<Rewards> rewards,
                                                                                eRewardClaimState state,
                                                                                std::function<void()> onClickClaim,
                                                                                bool isDisposeOnDisable) {
  PackedDataWithTitle data;
  // Fills the base part through the overload without a title, so the shared fields are set in one
  // place only.
  static_cast<PackedData&>(data) = GetInfiniteLoopItem(std::move(rewards), state, std::move(onClickClaim),
                                                       isDisposeOnDisable);
  data.title = std::move(title);
  return data;
}

RewardBoxSubModule::PackedData RewardBoxSubModule::GetInfiniteLoopItem(std::optional<Rewards> rewards,
                                                                       eRewardClaimState state,
                                                                       std::function<void()> onClickClaim,
                                                                       bool isDisposeOnDisable) {
  return PackedData{std::move(rewards), state, std::move(onClickClaim), isDisposeOnDisable};
}

void RewardBoxSubModule::InitInfiniteScrollView(const PackedData& data) {
  // An empty optional becomes a null pointer, which hides the layout. The callback is copied, so
  // the same data can fill a box again when it scrolls back into view. No bonus is passed on this
  // path.
  Init(data.rewards ? &*data.rewards : nullptr, data.claimState, data.onClickClaim, data.isDisposeOnDisable);
}

void RewardBoxSubModule::InitInfiniteScrollView(const PackedDataWithTitle& data) {
  Init(data.title, data.rewards ? &*data.rewards : nullptr, data.claimState, data.onClickClaim,
       data.isDisposeOnDisable);
}

RewardBoxSubModule* RewardBoxSubModule::BuildTemplate(Transform* parent) {
  // The box's title along its top, the rewards in a row under it, the claim button (or the
  // claimed mark) at its right.
  RectTransform* root = BoxRoot("RewardBox", parent, {960, 220});
  auto* box = root->gameObject()->AddComponent<RewardBoxSubModule>();
  box->rewardHeader = PopupParts::Label("Header", root);
  setting_page::Place(box->rewardHeader->rectTransform(), {0, 1}, {24, -6}, {700, 44});
  box->rewardHeader->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  box->rewardLayout = PopupParts::Rect("RewardLayout", root, {720, 150});
  // The rewards span 24 to 724 across and 56 to 206 down in a box of 960 by 220. The claim button
  // starts at 960 - 24 - 200 = 736, so the two do not overlap.
  setting_page::Place(box->rewardLayout.Get(), {0, 1}, {24, -56}, {700, 150});
  RectTransform* view = PopupParts::Rect("Scroll", box->rewardLayout.Get(), {700, 150});
  setting_page::Fill(view);
  box->rewardScroll = view->gameObject()->AddComponent<lv::engine::ui::ScrollRect>();
  box->rewardScroll->SetVertical(false);
  box->rewardParent = PopupParts::Rect("Rewards", view, {700, 150});
  setting_page::Place(box->rewardParent.Get(), {0, 1}, {0, 0}, {700, 150});
  auto* row = box->rewardParent->gameObject()->AddComponent<lv::engine::ui::HorizontalLayoutGroup>();
  row->SetSpacing(16);
  // The row only positions its icons and leaves their size alone, so each stays 120 by 150. Five
  // icons take 5 * 120 + 4 * 16 = 664 of the 700.
  row->SetChildForceExpandWidth(false);
  row->SetChildForceExpandHeight(false);
  row->SetChildControlWidth(false);
  row->SetChildControlHeight(false);
  box->rewardScroll->SetViewport(view);
  box->rewardScroll->SetContent(box->rewardParent.Get());
  // The icon template lies outside the icons' parent, so it never counts as an icon in use: its
  // picture with the amount under it.
  RectTransform* icon = PopupParts::Rect("MiniRewardItem", root, {120, 150});
  auto* mini = icon->gameObject()->AddComponent<MiniRewardItem>();
  mini->iconImage = PopupParts::Picture("Icon", icon, {100, 100});
  setting_page::Place(mini->iconImage->rectTransform(), {0.5f, 1}, {0, -4}, {100, 100});
  mini->valueText = PopupParts::Label("Value", icon, {120, 36});
  setting_page::Place(mini->valueText->rectTransform(), {0.5f, 0}, {0, 4}, {120, 36});
  mini->valueText->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  icon->gameObject()->SetActive(false);
  box->rewardPrefab = mini;
  // Created without an action; Init attaches the claim callback.
  box->claimRewardButton = PopupParts::PushButton("ClaimButton", root, nullptr, {200, 80});
  setting_page::Place(box->claimRewardButton->rectTransform(), {1, 0.5f}, {-24, -20}, {200, 80});
  setting_page::LabelWithKey(box->claimRewardButton->transform(), "achievement_claim", 28);
  box->claimedLabel = PopupParts::Label("Claimed", root, {200, 80})->gameObject();
  // Same place and size as the claim button. The two never show together, since the mark needs the
  // claimed state and the button needs any other.
  setting_page::Place(box->claimedLabel->GetComponent<RectTransform>(), {1, 0.5f}, {-24, -20}, {200, 80});
  box->claimedLabel->SetActive(false);
  box->claimedAlphaGroup = root->gameObject()->AddComponent<lv::engine::ui::CanvasGroup>();
  // The strength is fixed here while the group is off; UpdateClaimStateGraphic only enables it,
  // which dims the whole box to half.
  box->claimedAlphaGroup->SetAlpha(0.5f);
  box->claimedAlphaGroup->SetEnabled(false);
  return box;
}

void RewardBoxSubModule::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  rewardHeader = remap(rewardHeader);
  rewardParent = remap(rewardParent);
  rewardScroll = remap(rewardScroll);
  rewardPrefab = remap(rewardPrefab);
  claimRewardButton = remap(claimRewardButton);
  // This refers to an object and not to a component, so it is mapped as a pointer and wrapped
  // again.
  claimedLabel = lv::engine::Ref<GameObject>(remap.Map(claimedLabel.Get()));
  claimedAlphaGroup = remap(claimedAlphaGroup);
  rewardLayout = remap(rewardLayout);
  // The icons in use are redirected too; otherwise a copy's Dispose would return the icons of the
  // box it was copied from.
  for (lv::engine::Ref<MiniRewardItem>& icon : rewardItems) icon = remap(icon);
}

// ---- ItemListSubModule

void ItemListSubModule::Initialize(const BaseReward& imageRewardData, const std::string& text1,
                                   const std::string& text2, bool skipAmountLabel) {
  SetLabel(titleLabel1, text1);
  SetLabel(titleLabel2, text2);
  // Everything but a skill keeps its tier border. Set before the base class initializes, because
  // CreateItemIcon reads it.
  isKeepImageBorder = imageRewardData.RewardClassType() != static_cast<std::uint32_t>(RewardType::Skill);
  MiniRewardItem::Initialize(imageRewardData, skipAmountLabel, IsDisposeOnDisable());
}

void ItemListSubModule::CreateItemIcon(const std::shared_ptr<const RawItemData>& record, const std::string& sprite) {
  // Tier colours need a record with a master item id; without one the images keep the colours they
  // have.
  if (record && !record->masterItemId.empty() && isKeepImageBorder) {
    const auto [border, background] = ItemUtils::GetItemTierColor(record->masterItem.tier);
    if (tierBorderImage) tierBorderImage->SetColor(border);
    if (tierBgImage) tierBgImage->SetColor(background);
  }
  if (tierBorderImage) SetShown(tierBorderImage->gameObject(), isKeepImageBorder);
  // For a skill the mask goes off together with the border, so its picture is not clipped to the
  // frame.
  if (iconMask) iconMask->SetEnabled(isKeepImageBorder);
  MiniRewardItem::CreateItemIcon(record, sprite);
}

void ItemListSubModule::OnPointerDown(lv::engine::ui::PointerEventData& eventData) {
  MiniRewardItem::OnPointerDown(eventData);
  // Runs at the press and not at the release, so it comes before it is known whether the press
  // becomes a hold.
  if (onClick) onClick();
}

void ItemListSubModule::OnHoldFinish() {
  // A hold callback replaces the base class's reaction; it does not run in addition to it.
  if (onHold) {
    onHold();
    return;
  }
  MiniRewardItem::OnHoldFinish();
}

ItemListSubModule* ItemListSubModule::BuildTemplate(Transform* parent) {
  RectTransform* root = BoxRoot("ItemListBox", parent, {960, 140});
  auto* box = root->gameObject()->AddComponent<ItemListSubModule>();
  box->tierBgImage = PopupParts::Picture("TierBg", root, {120, 120});
  RectTransform* frame = PopupParts::Rect("IconFrame", root, {120, 120});
  // Only the icon is a child of this frame, so the mask clips the icon and leaves the tier
  // background and border whole.
  box->iconMask = frame->gameObject()->AddComponent<lv::engine::ui::RectMask2D>();
  box->iconImage = PopupParts::Picture("Icon", frame, {100, 100});
  box->tierBorderImage = PopupParts::Picture("TierBorder", root, {120, 120});
  box->valueText = PopupParts::Label("Amount", root, {120, 30});
  box->titleLabel1 = PopupParts::Label("Text1", root);
  box->titleLabel2 = PopupParts::Label("Text2", root);
  return box;
}

void ItemListSubModule::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  // The picture and the amount label are inherited and not listed below, so the base class has to
  // redirect them.
  MiniRewardItem::RemapReferences(remap);
  titleLabel1 = remap(titleLabel1);
  titleLabel2 = remap(titleLabel2);
  tierBorderImage = remap(tierBorderImage);
  tierBgImage = remap(tierBgImage);
  iconMask = remap(iconMask);
}

}  // namespace Lumaville
