#include "minigame/selfie_controller.hpp"

#include <algorithm>

#include "base/format.hpp"
#include "core/config.hpp"
#include "engine/ui/text.hpp"
#include "minigame/selfie_area.hpp"
#include "player/player_data.hpp"

namespace Lumaville {

namespace Minigame {

void SelfiePoints::SetupSelfiePoint() {
  SetSelfiePointCapacity();
  RefreshAndShowSelfiePointText();
}

void SelfiePoints::SetSelfiePointCapacity() { maxSelfiePointCap = Config::MaxSelfie(); }

void SelfiePoints::RefreshAndShowSelfiePointText() {
  claimedSelfieFurnitureIds.clear();
  if (const auto& counts = PlayerData::RewardCount(); counts && counts->SelfieUid) {
    claimedSelfieFurnitureIds = *counts->SelfieUid;
  }
  if (lv::engine::ui::Text* text = selfiePointText.Get()) {
    text->SetText(lv::Format("{0}/{1}", CurrentSelfiePoint(), maxSelfiePointCap));
  }
}

bool SelfiePoints::IsPointClaimed(std::string_view furnitureId) const {
  return std::find(claimedSelfieFurnitureIds.begin(), claimedSelfieFurnitureIds.end(), furnitureId) !=
         claimedSelfieFurnitureIds.end();
}

}  // namespace Minigame

void SelfieController::Setup() { selfiePoints.SetupSelfiePoint(); }

lv::engine::Task<bool> SelfieController::CheckAndClaimSelfieRewardAsync() {
  selfiePoints.RefreshAndShowSelfiePointText();
  if (!selfiePoints.IsSelfiePointAvailable()) co_return false;
  if (SelfieArea::ActiveSelfieFurnitureIds().empty()) co_await SelfieArea::RefreshSelfieArea();
  co_return !SelfieArea::ActiveSelfieFurnitureIds().empty();
}

}  // namespace Lumaville
