#pragma once
// SelfieController: the photo mode's selfie section. The selfie points are the spots a player may
// still claim (the server configuration's limit and the selfie capacity of the player's effects,
// less the spots claimed since the daily reset, as the player's reward counters list them). After
// each photo every active, not yet claimed selfie spot in view is claimed in one "do_selfie", up to
// the points left, and each spot shows the reward it brought. Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "protocol/selfie_records.hpp"
#include "world/photo/photo_selfies.hpp"

namespace lv::engine {
class GameObject;
}  // namespace lv::engine
namespace lv::engine::ui {
class Text;
}  // namespace lv::engine::ui

namespace Lumaville {

class SelfieSpot;
struct BaseRewardResponse;
struct RewardSetData;

namespace Minigame {

// The selfie points: the capacity and the points left, shown as "{left}/{capacity}".
class SelfiePoints {
 public:
  lv::engine::Ref<lv::engine::ui::Text> selfiePointText;
  std::int32_t maxSelfiePointCap = 0;
  std::vector<std::string> claimedSelfieFurnitureIds;

  // Points left: the capacity less the claimed spots (negative when the capacity fell).
  std::int32_t CurrentSelfiePoint() const {
    return maxSelfiePointCap - static_cast<std::int32_t>(claimedSelfieFurnitureIds.size());
  }
  // When the photo mode opens: the capacity, then the text.
  void SetupSelfiePoint();
  // The capacity: the server configuration's selfie limit and the effects' selfie capacity.
  void SetSelfiePointCapacity();
  // The claimed spots from the player's reward counters, and the text.
  void RefreshAndShowSelfiePointText();
  void SetClaimedSelfieFurnitureIds(std::vector<std::string> ids) { claimedSelfieFurnitureIds = std::move(ids); }
  void SetCurrentRemainSelfiePoint();
  void SetSelfiePointText(const std::string& text);
  // A point is left: none when the capacity fell to or below the spots already claimed.
  bool IsSelfiePointAvailable() const { return CurrentSelfiePoint() > 0; }
  bool IsPointClaimed(std::string_view furnitureId) const;
};

// The rewards of a claim over the photographed spots: item i over spot i, the banner, the summary.
class SelfieReward {
 public:
  static constexpr int DelayFever = 1000;
  static constexpr int RewardSortOrder = 1;
  // The sprite group of the rewards' pictures: the selfie node's name.
  static constexpr const char* SelfieNodeName = "Selfie";

  std::vector<lv::engine::Ref<SelfieSpot>> selfieSpotsToClaimReward;
  lv::engine::Ref<lv::engine::GameObject> feverText;

  void ClearSpots() { selfieSpotsToClaimReward.clear(); }
  // Once per spot, in claim order.
  void AddSelfieSpotsToClaim(SelfieSpot* spot);
  lv::engine::Task<void> ShowSelfieRewardAsync(std::shared_ptr<RewardSetData> rewardSet);
  lv::engine::Task<void> ShowRewardItems(std::vector<std::string> itemIds);
  lv::engine::Task<void> ShowFeverText();
  lv::engine::Task<void> ShowRewardAsync(std::string itemId, lv::engine::Ref<SelfieSpot> spot);
  void CreateRewardSelfie(SelfieSpot* spot);
  lv::engine::Task<void> ShowReward(std::string itemId, lv::engine::Ref<SelfieSpot> spot);
  // The spot's popup back to its pool.
  static void ReturnReward(SelfieSpot* spot);
};

}  // namespace Minigame

class SelfieController final : public PhotoSelfies {
 public:
  static constexpr std::string_view DefaultSpotId = "selfie_01";

  // The payload of "do_selfie".
  using SelfieRequest = ::Lumaville::SelfieRequest;
  // What the last photo did (the answer script and tests read it): the spots claimed and the
  // reward items the world gave for them; claimed is empty when no request went out.
  struct ClaimRecord {
    std::vector<std::string> claimed;
    std::vector<std::string> rewards;
    bool answered = false;
  };

  Minigame::SelfiePoints selfiePoints;
  Minigame::SelfieReward selfieReward;

  // The maker the world is handed for its photo mode.
  static std::unique_ptr<PhotoSelfies> Make();
  // The selfie spots of the photo mode, none when they are not the minigame's.
  static SelfieController* Of(PhotoSelfies* selfies) { return dynamic_cast<SelfieController*>(selfies); }

  // The selfie points of the photo mode that opens.
  void Setup() override;
  // After a photo: the points read again; with a point left and spots active, the active,
  // unclaimed spots in view claimed and their rewards shown.
  lv::engine::Task<void> CheckAndClaimSelfieRewardAsync() override;
  lv::engine::Task<bool> IsSelfieAvalible();
  // The spots to claim in view order, at most the points left; false when there is none.
  bool TryGetCanClaimSelfieSpotsAndUpdateSelfiePoints(std::vector<std::string>& ids);
  bool IsPointActiveAndNotClaimed(std::string_view furnitureId) const;
  lv::engine::Task<void> SendClaimSelfieRwardAsync(std::vector<std::string> ids);
  lv::engine::Task<std::optional<BaseRewardResponse>> SendSelfieRequest(std::vector<std::string> ids);
  SelfieRequest GetSelfieRequest(std::vector<std::string> ids) const;
  static void UpdatePlayerData(BaseRewardResponse& answer);

  const std::string& SpotId() const { return _spotId; }
  const ClaimRecord& LastClaim() const { return lastClaim_; }
  // Photos whose claim has ended (whatever it did).
  std::int32_t EndedClaims() const { return endedClaims_; }

 private:
  std::string _spotId = std::string(DefaultSpotId);
  ClaimRecord lastClaim_;
  std::int32_t endedClaims_ = 0;
};

}  // namespace Lumaville
