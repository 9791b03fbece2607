/*
 * Turns a module value and its opening parameters into a filled detail panel.
 * DetailModules::Create makes the matching module object and runs its Build, which reads master
 * data and player state, calls InitPanel, adds the boxes and ends by asking for a rebuild of the
 * main layout or the recycling list. The VIP and ring-bell modules also keep a list of their
 * reward boxes, because a claim is answered later and must find its box again by index. Such a
 * claim sends the request, merges the answer into PlayerData and only then recomputes box states.
 * Popular and gacha rates go to the recycling list, the others to the main layout.
 */
#include "app/detail/detail_modules.hpp"

#include "ui/popups/base_popup.hpp"

#include <algorithm>
#include <any>
#include <exception>
#include <utility>

#include "base/format.hpp"
#include "base/json/enum_names.hpp"
#include "base/json/json.hpp"
#include "content/sprite_loader.hpp"
#include "data/base_reward_class_extension.hpp"
#include "data/career_master_data_container.hpp"
#include "data/character_profile_data_container.hpp"
#include "data/gacha_data_container.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/item_utils.hpp"
#include "ui/popups/base_popup.hpp"
#include "protocol/request_records.hpp"
#include "protocol/ring_bell_records.hpp"
#include "data/ring_bell_data_container.hpp"
#include "data/skill_effect_data_container.hpp"
#include "data/vip_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/ui/text.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "player/unlockable_manager.hpp"
#include "services/content/content_system.hpp"
#include "social/community/base_ring_bell_info.hpp"
#include "social/profile/target_profile_data.hpp"
#include "localization/localization_system.hpp"
#include "localization/localized_text_ui.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/popup_manager.hpp"
#include "ui/widgets/open_parameter.hpp"
#include "work/effect_manager.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {


namespace {

using Sprite = SpriteLoader::Sprite;
using LoadSpriteType = SpriteLoader::LoadSpriteType;

// The panel's setters take icon names, not sprites, so a sprite that failed to load becomes an
// empty name here.
std::string NameOf(const Sprite& sprite) { return sprite ? sprite->name() : std::string(); }

// The sheets' icons come from the content; without a content system a sheet shows no icons.
bool ContentRuns() {
  // The check comes before any SpriteLoader call, so the sheet is still built with its texts when
  // no content system is there. The warning is logged for every icon asked for.
  if (lv::services::content::ContentSystem::Current() != nullptr) return true;
  lv::engine::Debug::LogWarning("[CommonDetailPanel] No icons: the content system is not running");
  return false;
}

std::string UiIcon(const std::string& name) {
  return ContentRuns() ? NameOf(SpriteLoader::LoadUIIconAndMainSprite(name)) : std::string();
}

std::string AtlasIcon(SpriteAtlasGroup group, const std::string& name, LoadSpriteType type) {
  return ContentRuns() ? NameOf(SpriteLoader::LoadSpritesFromAtlasGroup(group, name, type)) : std::string();
}

// N0 groups the thousands and drops decimals: 12500 with "Point" gives "12,500 Point". The unit is
// joined to the format string before formatting, so it must not contain braces.
std::string PointText(std::int64_t point, const char* unit) { return lv::Format(std::string("{0:N0} ") + unit, point); }

// The claimed rank and the VIP points of the local player.
std::pair<std::int32_t, std::int32_t> VipProgress() {
  // Either record can be absent, for instance before the player's data has arrived; the missing
  // number then counts as 0, which reads as no tier claimed or no points.
  const auto& counts = PlayerData::RewardCount();
  const auto& activity = PlayerData::Activities();
  return {counts ? counts->VipRank : 0, activity ? activity->VipPoint : 0};
}

// The answer of a claim, or none for a failed request.
std::optional<CommonResponse> Accepted(std::pair<CommonResponse, ResponseErrorType> answer) {
  // An answer without an error but without a reward set is treated as refused too, so ApplyClaim
  // can count on RewardSetData being there.
  if (answer.second != ResponseErrorType::None || !answer.first.RewardSetData) return std::nullopt;
  return std::move(answer.first);
}

// The reward popup of the answer, then the player's state merged with it.
void ApplyClaim(CommonResponse& response) {
  // The popup reads the reward set before the response is taken apart. PlayerInfo is moved out in
  // the next call, so a response can be applied once only.
  RewardSetDisplay::ShowRewardPopup(response.RewardSetData, {}, false, true, true);
  PlayerData::UpdatePlayerInfoData(std::move(response.PlayerInfo), response.RewardSetData);
}

// A refused claim: the box shows its state again (the claim button as before the press) and the
// player is told.
void RestoreBox(const lv::engine::Ref<RewardBoxSubModule>& box) {
  if (RewardBoxSubModule* b = box.Get()) b->UpdateClaimStateGraphic();
  PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
}

// An accepted claim: box k claimed, the box after it (when there is one) given its state anew.
template <class StateOf>
void MarkClaimed(const std::vector<lv::engine::Ref<RewardBoxSubModule>>& boxes, int index, StateOf stateOf) {
  // Index is the box's position in the build loop, so it is never negative. With five boxes and
  // index 2, box 2 becomes claimed outright, box 3 is asked for its state again because it may now
  // be next in turn, and boxes 0, 1 and 4 stay untouched. For the last box k + 1 equals the size
  // and the second step is skipped.
  const std::size_t k = static_cast<std::size_t>(index);
  if (k < boxes.size()) {
    if (RewardBoxSubModule* box = boxes[k].Get()) box->SetClaimState(eRewardClaimState::alreadyClaimed);
  }
  if (k + 1 < boxes.size()) {
    if (RewardBoxSubModule* next = boxes[k + 1].Get()) next->SetClaimState(stateOf(index + 1));
  }
}

// A refused claim leaves box k as it was.
void RefuseClaim(const std::vector<lv::engine::Ref<RewardBoxSubModule>>& boxes, int index) {
  // The same bounds check as for an accepted claim; with no box at that index neither the box nor
  // the message popup is touched.
  const std::size_t k = static_cast<std::size_t>(index);
  if (k < boxes.size()) RestoreBox(boxes[k]);
}

void FinishClaimSheet(lv::engine::Ref<CommonDetailPanel> panel, int claimableIndex);

// The content is made visible first and the scroll waits one frame, so the position is set on
// content that is already shown. The panel can go away during that frame, hence the second Get. A
// sheet with nothing to claim passes -1, which becomes 0, and SetFocusAt leaves the list at its
// top for anything below 1. The parameters are taken by value because the coroutine outlives its
// caller's call.
lv::engine::Task<void> ShowAndFocus(lv::engine::Ref<CommonDetailPanel> panel, int claimableIndex) {
  if (CommonDetailPanel* p = panel.Get()) p->SetContentActive(true, true, true);
  co_await lv::engine::NextFrame();
  if (CommonDetailPanel* p = panel.Get()) BaseDetailModule::SetFocusAt(*p, claimableIndex < 0 ? 0 : claimableIndex);
}

// The claim sheets show their content once the layout is rebuilt, then focus the first claimable box.
void FinishClaimSheet(lv::engine::Ref<CommonDetailPanel> panel, int claimableIndex) {
  CommonDetailPanel* p = panel.Get();
  if (p == nullptr) return;
  // The claim sheets hide their content while they build, and this callback is what shows it
  // again, so their Build must end here even when there are no tiers. The callback holds a Ref
  // rather than p because it runs a frame later.
  p->RebuildMainLayout([panel, claimableIndex] { ShowAndFocus(panel, claimableIndex).Forget(); });
}

}  // namespace

// ---- the factory

std::shared_ptr<BaseDetailModule> DetailModules::Create(CommonDetailPanel::eDetailModule module,
                                                        CommonDetailPanel& panel, OpenNodeParameters parameters) {
  using M = CommonDetailPanel::eDetailModule;
  // Build is a separate call after make_shared because the VIP and ring-bell modules use
  // weak_from_this, which yields nothing inside a constructor. A value outside the listed cases
  // falls through to the null return at the end.
  switch (module) {
    case M::Vip: {
      auto vip = std::make_shared<VipDetailModule>(panel);
      vip->Build();
      return vip;
    }
    case M::Popular: {
      auto popular = std::make_shared<PopularDetailModule>();
      popular->Build(panel);
      return popular;
    }
    case M::CareerBonus: {
      auto career = std::make_shared<CareerBonusDetailModule>();
      career->Build(panel);
      return career;
    }
    case M::CoupleLevel: {
      auto couple = std::make_shared<CoupleLevelDetailModule>();
      couple->Build(panel);
      return couple;
    }
    case M::GachaRate: {
      auto gacha = std::make_shared<GachaRateDetailModule>();
      gacha->Build(panel, parameters);
      return gacha;
    }
    case M::Product: {
      auto product = std::make_shared<ProductDetailModule>();
      product->Build(panel, parameters);
      return product;
    }
    case M::RingBell: {
      std::shared_ptr<const BaseRingBellInfo> info;
      if (!parameters.empty()) {
        // any_cast matches the stored type exactly and does not convert, so a pointer to const and
        // a pointer to mutable info have to be tried one after the other. The opener may pass
        // either.
        if (const auto* constInfo = std::any_cast<std::shared_ptr<const BaseRingBellInfo>>(&parameters[0])) {
          info = *constInfo;
        } else if (const auto* mutableInfo = std::any_cast<std::shared_ptr<BaseRingBellInfo>>(&parameters[0])) {
          info = *mutableInfo;
        }
      }
      // Also reached when the parameter holds a null pointer. Build and the claim code dereference
      // the info without checking, so no module is made without it.
      if (!info) {
        lv::engine::Debug::LogError("[CommonDetailPanel] The fame sheet needs the house's ring-bell info");
        return nullptr;
      }
      auto ringBell = std::make_shared<RingBellDetailModule>(panel, std::move(info));
      ringBell->Build();
      return ringBell;
    }
  }
  return nullptr;
}

std::string DetailModules::BonusText(const std::string& skillId, const std::vector<std::string>& itemIds) {
  // Items take precedence over the skill; the dash is for a career that has neither.
  if (skillId.empty() && itemIds.empty()) return "-";
  std::string text;
  if (!itemIds.empty()) {
    const std::string& first = itemIds.front();
    std::string header;
    std::vector<std::string> entries;
    // The first id decides the header and the way of naming for the whole list, so ids of
    // different kinds must not be mixed. Two item ids give three lines: the header with the
    // category's subtype, then one starred line for each item name.
    if (ItemUtils::IsInItemFormat(first)) {
      const CategoryData category = GameDatabase::Instance().ItemDataContainer().GetCategoryDataFromItemId(first);
      header = LocalizationSystem::GetText("noti_get_reward") +
               LocalizationSystem::GetText(lv::EnumName(category.subtype));
      for (const std::string& id : itemIds) entries.push_back("   * " + LocalizationSystem::GetItemName(id));
    } else if (UnlockableManager::IsFrameItem(first)) {
      header = LocalizationSystem::GetText("unlocked");
      for (const std::string& id : itemIds) entries.push_back("   * " + LocalizationSystem::GetText(id));
    }
    if (!entries.empty()) {
      text = header + "\n";
      for (std::size_t i = 0; i < entries.size(); ++i) text += (i == 0 ? "" : "\n") + entries[i];
    }
  }
  // Still empty when there were no items or the first id was of neither kind; the skill's
  // description is used then.
  if (text.empty()) text = LocalizationSystem::GetSkillEffectTitleAndDescription(skillId + "_Description");
  return text;
}

// ---- Vip

eRewardClaimState VipDetailModule::ClaimStateOf(int tierIndex) {
  // On another player's profile every tier is shown as not claimable, since the progress read
  // below is the local player's.
  if (!TargetProfileData::IsSelf()) return eRewardClaimState::cannotClaim;
  const auto [rank, points] = VipProgress();
  // Rank counts the claimed tiers: with rank 2, tiers 0 and 1 are claimed. Of the rest, only the
  // one index the container returns for these points and this rank is claimable, so tiers open one
  // at a time even when the points reach further.
  if (tierIndex < rank) return eRewardClaimState::alreadyClaimed;
  if (tierIndex == GameDatabase::Instance().VipDataContainer().GetFirstClaimableVipRankRewardIndex(points, rank)) {
    return eRewardClaimState::canClaim;
  }
  return eRewardClaimState::cannotClaim;
}

void VipDetailModule::Build() {
  CommonDetailPanel* p = panel.Get();
  if (p == nullptr) return;
  // Box positions serve as tier indexes, so a repeated Build must start from an empty list.
  rewardBoxList.clear();
  bonusHeaderLabel = LocalizationSystem::GetText("properties_bonus");
  rewardHeaderLabel = LocalizationSystem::GetText("properties_rewards");
  // InitPanel goes before the adds because it sets the content mode, which decides whether an add
  // makes a scene object or a cell record.
  InitPanel(*p);
  p->SetHeaderIcon(UiIcon("icon_vip"));
  // Hidden until the layout has been rebuilt, so the boxes are not seen while still unplaced.
  // FinishClaimSheet turns the content on again.
  p->SetContentActive(false, false, false);
  int claimableIndex = -1;
  const auto& tiers = GameDatabase::Instance().VipDataContainer().VipTierDatas();
  const std::size_t count = tiers ? tiers->size() : 0;
  // The boxes' claim callbacks hold the module weakly, so a button does not keep it alive; a press
  // after the module is gone does nothing.
  const std::weak_ptr<VipDetailModule> weak = weak_from_this();
  for (std::size_t i = 0; i < count; ++i) {
    const VipTierData& tier = (*tiers)[i];
    // The enum's name serves three uses: part of the icon name, the key of the skill description
    // and the id sent with the claim.
    const std::string vipName(lv::EnumName(tier.vipId));
    p->AddTitleBox(AtlasIcon(SpriteAtlasGroup::Profile, lv::Format("icon_{0}", vipName), LoadSpriteType::Default),
                   tier.name, PointText(tier.point, "Point"));
    p->AddDescriptionBox(bonusHeaderLabel, LocalizationSystem::GetVipSkillDescription(vipName));
    const int index = static_cast<int>(i);
    const eRewardClaimState state = ClaimStateOf(index);
    // The box shows the tier's rewards with the active drop bonus; the master records keep their
    // amounts, so the sheet shows the same amounts when opened again.
    std::vector<BaseReward> rewards = tier.rewards;
    BaseRewardClassExtension::ApplyBuffAmount(rewards, EffectManager::Instance().RewardDropAmountBonus());
    RewardBoxSubModule* box = p->AddRewardBox(rewardHeaderLabel, &rewards, state, [weak, vipName, index] {
      if (std::shared_ptr<VipDetailModule> self = weak.lock()) ClaimAsync(self, vipName, index).Forget();
    });
    // One entry is added for every tier, so entry i belongs to tier i, as MarkClaimed and
    // RefuseClaim expect.
    rewardBoxList.emplace_back(box);
    // A tier takes four children in the layout: title, description, reward box and line. Tier 3
    // therefore starts at child 4 * 3 = 12, and the focus lands on its title. Adding or removing a
    // box for each tier means changing this factor.
    if (state == eRewardClaimState::canClaim && claimableIndex < 0) claimableIndex = 4 * index;
    if (i + 1 < count) p->AddLineObject();
  }
  FinishClaimSheet(panel, claimableIndex);
}

// The coroutine owns copies of its arguments; self keeps the module and its box list alive until
// the answer has been handled, even if the panel has let go of it.
lv::engine::Task<void> VipDetailModule::ClaimAsync(std::shared_ptr<VipDetailModule> self, std::string vipId, int index) {
  NavigatorState::ShowClearOverlay();
  std::exception_ptr failure;
  try {
    VipRewardClaimRequest request{vipId};
    auto answer = co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<CommonResponse, VipRewardClaimRequest>(
        eNetworkApi::RpcVipTierRewardClaim, std::move(request));
    std::optional<CommonResponse> response = Accepted(std::move(answer));
    if (!response) {
      RefuseClaim(self->rewardBoxList, index);
    } else {
      // PlayerData must be updated before the boxes: ClaimStateOf reads the rank and points from
      // there, and the next box would otherwise get its state from before the claim.
      ApplyClaim(*response);
      MarkClaimed(self->rewardBoxList, index, &VipDetailModule::ClaimStateOf);
    }
  } catch (...) {
    // The exception is kept and logged after the handler, so that control reaches HideClearOverlay
    // on every outcome and the overlay raised at the start is lowered again.
    failure = std::current_exception();
  }
  if (failure) lv::engine::Debug::LogException(failure);
  NavigatorState::HideClearOverlay();
}

// ---- Popular

void PopularDetailModule::Build(CommonDetailPanel& panel) const {
  InitPanel(panel);
  panel.SetSpacing(SpaceY);
  panel.SetHeaderIcon(UiIcon("icon_poppular_vote"));
  // Without the master list the loop is skipped and the recycling list is rebuilt with no records.
  if (const auto& steps = GameDatabase::Instance().CharacterProfileDataContainer().PopularDatas()) {
    for (const PopularData& step : *steps) {
      panel.AddTitleBox(UiIcon("icon_" + step.id), LocalizationSystem::GetText(step.id), PointText(step.point, "Point"));
    }
  }
  // The recycling list has a single template, so this sheet may add title boxes only. The prefab
  // given here must be of the same kind as the records added above.
  panel.RebuildInfiniteScroll(panel.titleBoxPrefab ? panel.titleBoxPrefab->gameObject() : nullptr);
}

// ---- CareerBonus

void CareerBonusDetailModule::Build(CommonDetailPanel& panel) const {
  InitPanel(panel);
  const std::string tierFormat = LocalizationSystem::GetText("properties_tier");
  const std::string activeTitle = LocalizationSystem::GetText("properties_activate_bonus");
  const std::string passiveTitle = LocalizationSystem::GetText("properties_passive_bonus");
  const std::vector<const CareerSkillData*> careers =
      GameDatabase::Instance().CareerMasterDataContainer().GetReleasedCareerData();
  for (std::size_t i = 0; i < careers.size(); ++i) {
    const CareerSkillData& career = *careers[i];
    panel.AddTitleBox(AtlasIcon(SpriteAtlasGroup::Career, "icon_" + career.careerId, LoadSpriteType::Panel),
                      LocalizationSystem::GetText(career.careerId), lv::Format(tierFormat, career.tier));
    panel.AddDescriptionBox(activeTitle, DetailModules::BonusText(career.activeSkillId, career.activeItemIds));
    panel.AddDescriptionBox(passiveTitle, DetailModules::BonusText(career.passiveSkillId, career.passiveItemIds));
    // Lines stand between careers only: three careers get two lines.
    if (i + 1 < careers.size()) panel.AddLineObject();
  }
  panel.RebuildMainLayout();
}

// ---- CoupleLevel

void CoupleLevelDetailModule::Build(CommonDetailPanel& panel) const {
  InitPanel(panel);
  const std::string icon = AtlasIcon(SpriteAtlasGroup::Profile, "icon_lover_level", LoadSpriteType::Panel);
  panel.SetHeaderIcon(icon);
  panel.SetContentActive(false, false, false);
  const std::string bonusTitle = LocalizationSystem::GetText("properties_bonus");
  const std::string levelLabel = LocalizationSystem::GetText("menu_couple_level");
  // Counts the couple skills only; skipped entries do not advance it. The level shown is derived
  // from this position and not read from the skill, so it follows the iteration order of the
  // dictionary.
  int n = 0;
  for (const auto& [skillId, skill] : GameDatabase::Instance().SkillEffectDataContainer().AllSkillDict()) {
    if (!skill || skill->system != eTargetSystem::Couple) continue;
    const int level = LevelOf(n);
    panel.AddTitleBox(icon, lv::Format("{0} {1}", levelLabel, level), "");
    panel.AddDescriptionBox(bonusTitle, LocalizationSystem::GetSkillEffectTitleAndDescription(skill->skillId + "_Description"));
    // 10 * 19 = 190 passes and 10 * 20 = 200 does not, so entries 0 to 19 are followed by a line.
    if (10 * n <= 199) panel.AddLineObject();
    ++n;
  }
  // The callback runs after the rebuild, a frame later, when the panel may be gone; a Ref can
  // tell, a plain pointer could not.
  const lv::engine::Ref<CommonDetailPanel> owner(&panel);
  panel.RebuildMainLayout([owner] {
    if (CommonDetailPanel* p = owner.Get()) p->SetContentActive(true, true, true);
  });
}

// ---- Product

void ProductDetailModule::Build(CommonDetailPanel& panel, const OpenNodeParameters& parameters) {
  // Checked before the two elements are read. With another count the panel is left as it was,
  // without even its size set.
  if (parameters.size() != 2) return;
  const auto* product = std::any_cast<ProductDetailData>(&parameters[0]);
  // The stored type must be exactly std::function<void()>. A bare lambda put into the parameters
  // does not match, and the cast gives null instead of throwing.
  const auto* confirm = std::any_cast<std::function<void()>>(&parameters[1]);
  if (product == nullptr || confirm == nullptr) {
    lv::engine::Debug::LogError("[CommonDetailPanel] The product sheet needs the product and its confirm action");
    return;
  }
  data = *product;
  InitPanel(panel);
  // After InitPanel, which sets the title from the module's key; the product's own title has to
  // replace it.
  panel.SetPopupTitleText(data.title);
  panel.AddDescriptionBox(data.title, data.description);
  if (!data.purchaseDetail.empty()) panel.AddLabelBox(data.purchaseDetail);
  if (!data.limitText.empty()) panel.AddLabelBox(data.limitText);
  // The box only displays what the product contains, so it gets no header, no claim state to act
  // on and no callback.
  if (!data.rewards.empty()) panel.AddRewardBox(std::string(), &data.rewards, eRewardClaimState::cannotClaim, nullptr);
  // The price's currency by its icon (a store product's real money has none).
  const std::string currencyIcon =
      data.currencyIcon.empty() ? std::string() : PopupParts::CurrencyIconName(data.currencyIcon);
  panel.SetConfirmButtonActive(data.priceText, std::string(), currencyIcon, *confirm);
  panel.RebuildMainLayout();
}

// ---- GachaRate

std::string GachaRateDetailModule::RateText(float weight) {
  // The weight is a fraction of one: 0.0125 becomes "1.25%", and 0.5 becomes "50.00%".
  return lv::Format("{0:0.00}%", static_cast<double>(weight) * 100.0);
}

void GachaRateDetailModule::Build(CommonDetailPanel& panel, const OpenNodeParameters& parameters) {
  if (parameters.size() != 2) return;
  const std::optional<std::string> gachaId = OpenParameterText(parameters[0]);
  const std::optional<std::string> itemId = OpenParameterText(parameters[1]);
  if (!gachaId || !itemId) return;
  gachaItemId = *itemId;
  gachaData = GameDatabase::Instance().GachaDataContainer().FindGacha(*gachaId);
  // Returning before InitPanel leaves the size, title and content mode unset as well as the boxes.
  if (gachaData == nullptr) {
    lv::engine::Debug::LogWarning("[CommonDetailPanel] No gacha " + *gachaId + ": the rates sheet stays empty");
    return;
  }
  InitPanel(panel);
  if (panel.popupTitle != nullptr) {
    // The title is an item's name here and not the text of a fixed key, so the localizing
    // component is switched off before the name is written.
    if (auto* localized = panel.popupTitle->gameObject()->GetComponent<LocalizedTextUI>()) localized->SetEnabled(false);
  }
  panel.SetPopupTitleText(LocalizationSystem::GetItemName(gachaItemId));
  panel.SetSpacing(SpaceY);
  panel.SetPaddingOffset(PaddingLeftRight, PaddingLeftRight, PaddingTopBottom, PaddingTopBottom);
  panel.SetHeaderIcon(UiIcon("icon_gachapon"));
  // A copy is sorted, so the order of the master data stays as loaded; a gacha without a reward
  // list gives an empty sheet.
  std::vector<GachaReward> rewards = gachaData->Rewards ? *gachaData->Rewards : std::vector<GachaReward>();
  // Highest tier first, within a tier the rarest first, then the higher Order. For example tier 3
  // at 0.01 comes before tier 3 at 0.05, and both before tier 2 at 0.01. Entries equal in all
  // three keep their master order.
  std::stable_sort(rewards.begin(), rewards.end(), [](const GachaReward& a, const GachaReward& b) {
    if (a.Tier != b.Tier) return a.Tier > b.Tier;
    if (a.Weight != b.Weight) return a.Weight < b.Weight;
    return a.Order > b.Order;
  });
  for (const GachaReward& reward : rewards) {
    if (!reward.Reward) continue;
    panel.AddItemListBox(*reward.Reward, reward.Reward->GetItemName(), RateText(reward.Weight), true);
  }
  panel.RebuildInfiniteScroll(panel.itemListBoxPrefab ? panel.itemListBoxPrefab->gameObject() : nullptr);
}

// ---- RingBell

eRewardClaimState RingBellDetailModule::ClaimStateOf(int stepIndex) const {
  // Only the owner of the room can claim; a visitor sees every step as not claimable.
  if (!ringBellInfo || !ringBellInfo->IsOwnRoom()) return eRewardClaimState::cannotClaim;
  const std::vector<FameReward>* steps =
      GameDatabase::Instance().RingBellDataContainer().GetFameRewards(ringBellInfo->GetSegmentType());
  if (steps == nullptr || stepIndex < 0 || static_cast<std::size_t>(stepIndex) >= steps->size()) {
    return eRewardClaimState::cannotClaim;
  }
  const float points = ringBellInfo->GetComplimentPoint();
  // The points are tested before the claimed rank, so a step above the current points is never
  // shown as claimed.
  if (points < static_cast<float>((*steps)[static_cast<std::size_t>(stepIndex)].Point)) {
    return eRewardClaimState::cannotClaim;
  }
  const std::int32_t claimed = ringBellInfo->GetClaimedComplimentRank();
  // Claimed is the number of steps already taken and so also the index of the next one. With
  // points 500, steps at 100, 200, 300, 400 and 1000 and claimed 2, steps 0 and 1 are claimed,
  // step 2 is claimable, step 3 must wait for step 2 and step 4 lacks the points.
  if (stepIndex < claimed) return eRewardClaimState::alreadyClaimed;
  return stepIndex == claimed ? eRewardClaimState::canClaim : eRewardClaimState::cannotClaim;
}

void RingBellDetailModule::Build() {
  CommonDetailPanel* p = panel.Get();
  if (p == nullptr) return;
  rewardBoxList.clear();
  rewardHeaderLabel = LocalizationSystem::GetText("properties_rewards");
  InitPanel(*p);
  p->SetHeaderIcon(UiIcon("icon_poppular_vote"));
  p->SetContentActive(false, false, false);
  int claimableIndex = -1;
  const std::vector<FameReward>* steps =
      GameDatabase::Instance().RingBellDataContainer().GetFameRewards(ringBellInfo->GetSegmentType());
  const std::size_t count = steps ? steps->size() : 0;
  const std::weak_ptr<RingBellDetailModule> weak = weak_from_this();
  for (std::size_t i = 0; i < count; ++i) {
    const FameReward& step = (*steps)[i];
    p->AddTitleBox(AtlasIcon(SpriteAtlasGroup::Profile, step.TrophyId, LoadSpriteType::Panel), step.Name,
                   PointText(step.Point, "Points"));
    const int index = static_cast<int>(i);
    const eRewardClaimState state = ClaimStateOf(index);
    std::vector<BaseReward> rewards = step.Rewards;
    BaseRewardClassExtension::ApplyBuffAmount(rewards, EffectManager::Instance().RewardDropAmountBonus());
    const std::string rewardId = step.RewardId;
    RewardBoxSubModule* box = p->AddRewardBox(rewardHeaderLabel, &rewards, state, [weak, rewardId, index] {
      if (std::shared_ptr<RingBellDetailModule> self = weak.lock()) {
        // The executor provides the overlay for the request, which is why ClaimAsync here raises
        // and lowers none itself, unlike the VIP claim.
        OverlayUITaskExecute::Instance().ExecuteWithClearOverlayVoid(
            [self, rewardId, index] { return ClaimAsync(self, rewardId, index); });
      }
    });
    rewardBoxList.emplace_back(box);
    if (i + 1 < count) p->AddLineObject();
    // Three children for each step, as there is no description box: title, reward box and line.
    // Step 2 starts at child 3 * 2 = 6.
    if (state == eRewardClaimState::canClaim && claimableIndex < 0) claimableIndex = 3 * index;
  }
  FinishClaimSheet(panel, claimableIndex);
}

// The info supplies both the group id and the rpc to call, so this one claim path serves whatever
// kind of ring-bell info the sheet was opened with.
lv::engine::Task<void> RingBellDetailModule::ClaimAsync(std::shared_ptr<RingBellDetailModule> self,
                                                        std::string rewardId, int index) {
  RingBell::RingRewardRequest request{rewardId, self->ringBellInfo->GetGroupId()};
  auto answer = co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<CommonResponse, RingBell::RingRewardRequest>(
      self->ringBellInfo->RingRewardApi(), std::move(request));
  std::optional<CommonResponse> response = Accepted(std::move(answer));
  if (!response) {
    RefuseClaim(self->rewardBoxList, index);
    co_return;
  }
  ApplyClaim(*response);
  // A plain pointer is enough: self holds the module for the whole coroutine, and MarkClaimed uses
  // the lambda before it returns.
  const RingBellDetailModule* module = self.get();
  MarkClaimed(self->rewardBoxList, index, [module](int step) { return module->ClaimStateOf(step); });
}

}  // namespace Lumaville
