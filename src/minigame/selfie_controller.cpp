/*
 * Carries a photo from the points check to the rewards shown over the spots.
 * CheckAndClaimSelfieRewardAsync reads the points again, has the active ids loaded, gathers the
 * claimable spots in view, sends them in one request and applies the answer to the player's data
 * before showing anything. SelfiePoints decides how many spots may be claimed, SelfieReward keeps
 * the spots that will show items, and the controller keeps the spot id sent with the request.
 * Setup has to run first: until the capacity is computed it is 0 and no photo claims anything.
 */
#include "minigame/selfie_controller.hpp"

#include <algorithm>
#include <utility>

#include "base/format.hpp"
#include "base/json/json.hpp"
#include "core/config.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/text.hpp"
#include "minigame/gathering_spot.hpp"
#include "minigame/gathering/reward_popup.hpp"
#include "minigame/selfie_area.hpp"
#include "net/realtime/network_service.hpp"
#include "net/shared_request_records.hpp"
#include "player/player_data.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "work/skill_and_effect.hpp"

namespace Lumaville {

namespace Minigame {

// ---- points

void SelfiePoints::SetupSelfiePoint() {
  // The capacity comes first because the text prints it.
  SetSelfiePointCapacity();
  RefreshAndShowSelfiePointText();
}

void SelfiePoints::SetSelfiePointCapacity() {
  // Computed here and not after each photo, so an effect that changes while the photo mode is open
  // counts from the next Setup.
  maxSelfiePointCap = Config::MaxSelfie() + LocalSkillAndEffect::GetEffectValueInt(SkillAndEffect::RawEffectValueType::SelfieCap);
}

void SelfiePoints::RefreshAndShowSelfiePointText() {
  // Without reward counters, or without a selfie list in them, nothing counts as claimed and the
  // full capacity is left.
  std::vector<std::string> claimed;
  if (const auto& counts = PlayerData::RewardCount(); counts && counts->SelfieUid) claimed = *counts->SelfieUid;
  SetClaimedSelfieFurnitureIds(std::move(claimed));
  SetCurrentRemainSelfiePoint();
}

void SelfiePoints::SetCurrentRemainSelfiePoint() {
  // A capacity of 5 with 2 claimed spots reads "3/5"; if the capacity falls to 1, the same spots
  // give "-1/1".
  SetSelfiePointText(lv::Format("{0}/{1}", CurrentSelfiePoint(), maxSelfiePointCap));
}

void SelfiePoints::SetSelfiePointText(const std::string& text) {
  if (lv::engine::ui::Text* shown = selfiePointText.Get()) shown->SetText(text);
}

bool SelfiePoints::IsPointClaimed(std::string_view furnitureId) const {
  return std::find(claimedSelfieFurnitureIds.begin(), claimedSelfieFurnitureIds.end(), furnitureId) !=
         claimedSelfieFurnitureIds.end();
}

// ---- rewards over the spots

void SelfieReward::AddSelfieSpotsToClaim(SelfieSpot* spot) {
  if (spot == nullptr) return;
  for (const lv::engine::Ref<SelfieSpot>& listed : selfieSpotsToClaimReward) {
    if (listed.Get() == spot) return;
  }
  selfieSpotsToClaimReward.emplace_back(spot);
}

lv::engine::Task<void> SelfieReward::ShowSelfieRewardAsync(std::shared_ptr<RewardSetData> rewardSet) {
  std::vector<std::string> itemIds;
  if (rewardSet && rewardSet->Items) {
    for (const auto& [itemId, item] : *rewardSet->Items) itemIds.push_back(itemId);
  }
  // Not awaited, so the popups over the spots run beside the banner; the summary below waits for
  // the banner's delay, not for them.
  ShowRewardItems(std::move(itemIds)).Forget();
  co_await ShowFeverText();
  if (lv::engine::GameObject* banner = feverText.Get()) banner->SetActive(false);
  if (rewardSet) RewardSetDisplay::ShowRewardFromData(*rewardSet);
}

lv::engine::Task<void> SelfieReward::ShowRewardItems(std::vector<std::string> itemIds) {
  // The spots as the claim listed them, held here: the list may be cleared by the next photo.
  const std::vector<lv::engine::Ref<SelfieSpot>> spots = selfieSpotsToClaimReward;
  // Items and spots are paired by index, and the shorter list sets the end: 3 items over 2 spots
  // show the first 2 here, and the third gets no popup.
  const std::size_t count = std::min(itemIds.size(), spots.size());
  for (std::size_t i = 0; i < count; ++i) {
    co_await ShowRewardAsync(itemIds[i], spots[i]);
  }
}

lv::engine::Task<void> SelfieReward::ShowFeverText() {
  if (lv::engine::GameObject* banner = feverText.Get()) banner->SetActive(true);
  co_await lv::engine::Delay(DelayFever);
}

lv::engine::Task<void> SelfieReward::ShowRewardAsync(std::string itemId, lv::engine::Ref<SelfieSpot> spot) {
  // The spots are served one after another, so this one may have gone while an earlier popup was
  // showing.
  if (!spot) co_return;
  CreateRewardSelfie(spot.Get());
  co_await ShowReward(std::move(itemId), spot);
}

void SelfieReward::CreateRewardSelfie(SelfieSpot* spot) {
  if (spot == nullptr) return;
  // The popup is fetched only after this call has set up the spot's reward and animation; it can
  // still be null, and then the spot shows nothing.
  spot->spotAnimationAndReward.SetRewardAndAnimation(spot->transform());
  PublicMinigameRewardPopup* popup = spot->spotAnimationAndReward.RewardPopup();
  if (popup == nullptr) return;
  // Parent first, then position: the zero offset is relative to the spot only once the popup hangs
  // under it.
  popup->transform()->SetParent(spot->transform(), false);
  popup->transform()->SetLocalPosition({0, 0, 0});
  popup->SetSortOrder(RewardSortOrder);
}

lv::engine::Task<void> SelfieReward::ShowReward(std::string itemId, lv::engine::Ref<SelfieSpot> spot) {
  if (!spot) co_return;
  lv::engine::Debug::Log("[Selfie] The spot " + spot->WorldObjectId() + " shows its reward " + itemId);
  lv::engine::Ref<PublicMinigameRewardPopup> popup(spot->spotAnimationAndReward.RewardPopup());
  if (!popup) co_return;
  // Holds a Ref instead of a raw pointer, because the spot can be destroyed before the popup
  // closes; in that case nothing is returned.
  std::function<void()> onClose = [spot] {
    if (SelfieSpot* shown = spot.Get()) ReturnReward(shown);
  };
  co_await popup->ShowRewardAsync(std::move(itemId), std::string(SelfieNodeName), std::move(onClose));
}

void SelfieReward::ReturnReward(SelfieSpot* spot) {
  if (spot == nullptr) return;
  spot->spotAnimationAndReward.ReturnLocalMinigameObject();
}

}  // namespace Minigame

std::unique_ptr<PhotoSelfies> SelfieController::Make() { return std::make_unique<SelfieController>(); }

void SelfieController::Setup() { selfiePoints.SetupSelfiePoint(); }

lv::engine::Task<void> SelfieController::CheckAndClaimSelfieRewardAsync() {
  lastClaim_ = ClaimRecord{};
  selfiePoints.RefreshAndShowSelfiePointText();
  const bool available = co_await IsSelfieAvalible();
  if (available) {
    // Items are paired with spots by index, so spots left from an earlier photo would take the
    // first rewards of this one.
    selfieReward.ClearSpots();
    std::vector<std::string> ids;
    if (TryGetCanClaimSelfieSpotsAndUpdateSelfiePoints(ids)) co_await SendClaimSelfieRwardAsync(std::move(ids));
  }
  // Counted on both paths, so a photo that claimed nothing also ends its claim.
  ++endedClaims_;
}

lv::engine::Task<bool> SelfieController::IsSelfieAvalible() {
  // The local check comes first and spares a possible server request when no point is left.
  if (!selfiePoints.IsSelfiePointAvailable()) co_return false;
  const bool active = co_await SelfieArea::IsActiveAreasInit();
  co_return active;
}

bool SelfieController::TryGetCanClaimSelfieSpotsAndUpdateSelfiePoints(std::vector<std::string>& ids) {
  // Reset on each photo, so a spot id from an earlier claim is not sent again.
  _spotId = std::string(DefaultSpotId);
  ids.clear();
  const std::int32_t points = selfiePoints.CurrentSelfiePoint();
  for (const lv::engine::Ref<SelfieSpot>& listed : SelfieSpot::VisibleObjecList()) {
    // With 2 points left and 3 claimable spots in view, the first two are taken and the loop stops
    // at the third.
    if (static_cast<std::int32_t>(ids.size()) >= points) break;
    SelfieSpot* spot = listed.Get();
    if (spot == nullptr) continue;
    const std::string furnitureId = spot->WorldObjectId();
    if (!IsPointActiveAndNotClaimed(furnitureId)) continue;
    // Two visible spots can carry the same furniture id; it is sent once and uses one point.
    if (std::find(ids.begin(), ids.end(), furnitureId) != ids.end()) continue;
    ids.push_back(furnitureId);
    selfieReward.AddSelfieSpotsToClaim(spot);
    // The request has room for one spot id, so the last claimed spot with a function id decides
    // it; the default stays when none has one.
    if (!spot->FunctionId.empty()) _spotId = spot->FunctionId;
  }
  return !ids.empty();
}

bool SelfieController::IsPointActiveAndNotClaimed(std::string_view furnitureId) const {
  return SelfieArea::IsAreaActive(furnitureId) && !selfiePoints.IsPointClaimed(furnitureId);
}

lv::engine::Task<void> SelfieController::SendClaimSelfieRwardAsync(std::vector<std::string> ids) {
  // Copied before the ids are moved into the request.
  lastClaim_.claimed = ids;
  std::optional<BaseRewardResponse> answer = co_await SendSelfieRequest(std::move(ids));
  // Without an answer or player info the claim stops here: answered stays false, and the player's
  // data and the points text are left as they were.
  if (!answer || answer->playerInfo.IsEmpty()) co_return;
  lastClaim_.answered = true;
  // Shares ownership of the rewards, which are still needed for the display after the answer has
  // been handed on.
  std::shared_ptr<RewardSetData> rewardSet = answer->rewardSet;
  if (rewardSet && rewardSet->Items) {
    for (const auto& [itemId, item] : *rewardSet->Items) {
      lastClaim_.rewards.push_back(itemId);
      // One event per reward item, not per claimed spot, all under the same spot id.
      FirebaseAnalyticsManager::LogEventActivityGame(_spotId, false);
    }
  }
  // Must precede the refresh below, which reads the claimed spots back from PlayerData; the other
  // way round the text would show the points from before this claim.
  UpdatePlayerData(*answer);
  selfiePoints.RefreshAndShowSelfiePointText();
  co_await selfieReward.ShowSelfieRewardAsync(std::move(rewardSet));
}

lv::engine::Task<std::optional<BaseRewardResponse>> SelfieController::SendSelfieRequest(std::vector<std::string> ids) {
  SelfieRequest request = GetSelfieRequest(std::move(ids));
  std::optional<BaseRewardResponse> answer =
      co_await NetworkService::SendAndReceiveRpcAsync<std::optional<BaseRewardResponse>>(eNetworkApi::RpcDoSelfie, request);
  co_return answer;
}

SelfieController::SelfieRequest SelfieController::GetSelfieRequest(std::vector<std::string> ids) const {
  SelfieRequest request;
  const auto& club = PlayerData::ClubInfo();
  // A player without a club sends an empty group id.
  request.groupId = club ? club->ClubUid : std::string();
  request.furnitureUids = std::move(ids);
  request.spotId = _spotId;
  return request;
}

void SelfieController::UpdatePlayerData(BaseRewardResponse& answer) {
  // Moves the player info out of the answer, so callers must finish with that field before this
  // call.
  PlayerData::UpdatePlayerInfoData(std::move(answer.playerInfo), answer.rewardSet);
}

}  // namespace Lumaville
