#pragma once
// BaseFarmingSpot: the interactive part of one farming furniture (a plot, an animal, a public
// plant). It shows the plant the server keeps for that furniture (the room's PlantStateData of its
// unique id), turns a tap into the one plant request that fits the plant's state (seed 11, water
// 12, harvest 13, clear 14) sent as a match message, applies the answer (it is the plant
// executor's waiting requester) and other players' pushes, shows the water effect, the reward
// popup and the remaining times, and keeps the growth graphics moving with a once-a-second loop.
// Its kinds (farming_spot_kinds.hpp) change the graphics, the start state and, for public plants,
// the request. Only this spot's own answer merges the player's state or shows the reward display;
// a request that cannot be sent, or whose answer does not come within 30 s, frees the overlay.
// Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/sprite_loader.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/tasks/task.hpp"
#include "minigame/farming/farming_growing.hpp"
#include "minigame/farming/plant_execute.hpp"
#include "minigame/gathering_spot.hpp"
#include "net/realtime/op_code_executors.hpp"
#include "minigame/farming/plot_machines.hpp"
#include "core/segment_type.hpp"

namespace Lumaville {

class LevelController;
class RoomManager;
struct RewardSetData;

class BaseFarmingSpot : public GatheringSpot, public IPlotRequester {
 public:
  static constexpr float animationStep = 3.0f;
  static constexpr std::int32_t CoolDownMS = 1000;
  static constexpr std::int32_t ResponseTimeoutMS = 30000;
  static constexpr const char* VfxName = "050_drop_water";

  BaseFarmingSpot();
  ~BaseFarmingSpot() override;

  PlantData plantData;
  PlantPayload plantPayload;
  FarmingTimeUI farmingTimeUI;
  lv::engine::Ref<lv::engine::Transform> vfxContainer;
  std::unique_ptr<FarmingGrowingLoop> farmingGrowingLoop;
  std::optional<PlantStateData> plantStateData;
  std::string spotGuId;
  bool isWaitingResponse = false;
  std::string itemId;
  std::string ownerId;
  bool isCoolDown = false;
  RoomManager* roomManager = nullptr;
  SegmentType segmentType = SegmentType::System;
  // The farming type name of the furniture ("plot_01", "sheep" ...).
  std::string FarmingId;
  // The item ids of the reward popups shown over the spot, in order.
  std::vector<std::string> shownRewardPopups;
  // The water effects played.
  int waterEffects = 0;
  // The world's finishes of the plant applied (push 30, or an entry of 31).
  int worldFinishes = 0;

  // The state setup the machines read the current state of.
  ::Lumaville::FarmingStateSetup& StateSetup() { return farmingStateSetup; }
  const ::Lumaville::FarmingStateSetup& StateSetup() const { return farmingStateSetup; }

  virtual FarmingState StartState() const { return FarmingState::idle; }
  virtual SpriteAtlasGroup GrowSpriteAtlasGroup() const { return growSpriteAtlasGroup_; }
  virtual void SetGrowSpriteAtlasGroup(SpriteAtlasGroup group) { growSpriteAtlasGroup_ = group; }
  virtual SpriteAtlasGroup DefaultSpriteAtlasGroup() const { return defaultSpriteAtlasGroup_; }
  virtual void SetDefaultSpriteAtlasGroup(SpriteAtlasGroup group) { defaultSpriteAtlasGroup_ = group; }
  virtual std::string PlantType() const { return std::string(); }
  virtual FacingDirection ExecuteDirection() const { return FacingDirection::ForwardRight; }
  virtual void SetPlantStateData(LevelController* level);
  virtual void SetStartPlantPayload();
  virtual void SetState(FarmingState state);
  // The tap's request step; the task ends once the request went out (or nothing was sent).
  virtual lv::engine::Task<void> NextState();
  virtual void ExecuteServerResponse(const PlantResponseData& data);
  virtual void ExecuteServerPush(const PlantResponseData& data);
  void EndExcutedResponse() override;
  virtual void GetAndShowReward(const std::shared_ptr<RewardSetData>& rewardSet, const std::optional<std::string>& resultId);

  // The farming furniture set spotGuId, itemId, FarmingId, the function id and the piece.
  void Init() override;
  bool ExecuteInteraction() override;

  // ---- the plant executor's waiting requester
  std::string FurnitureId() const override { return spotGuId; }
  void ExecuteServerResponse(const std::string& plantResponseJson) override;
  void OnPlantStateError() override;

  // ---- the whole-room answers (PlantExecute)
  void HandleWaterAllResponse(std::optional<PlantStateData> state);
  void HandleHarvestAllResponse(std::optional<PlantStateData> state);
  void HandleFinishAllResponse(std::optional<PlantStateData> state);

  bool CanHarvestOnProtectedState(const std::string& userId) const;
  bool IsProtected() const;
  void UpdatePlantData(std::optional<PlantStateData> state, PlantActionType action);
  void SetFarmingState(std::optional<PlantStateData> state);
  void ShowReward(const std::string& rewardItemId);
  void PlayWaterEffect();
  void ShowNotiPlantProtect();
  // The payload as sent: the club, zone and channel of now.
  std::string WritePayload();
  // Whether this spot's answer (not a push) is being applied.
  bool IsApplyingOwnAnswer() const { return applyingOwnAnswer_; }

 protected:
  void OnDestroy() override;
  // The base initialisation (the steps after the furniture's fields are set).
  void InitFarmingSpot();
  // Registers as the waiting requester and sends the code; a failed send frees the slot and the
  // overlay; an answer that does not come in time ends as a failure.
  static lv::engine::Task<void> SendPlantRequest(lv::engine::Ref<BaseFarmingSpot> self, std::int64_t code);
  static lv::engine::Task<void> CoolDownInteract(lv::engine::Ref<BaseFarmingSpot> self);
  std::shared_ptr<IPlotRequester> AsRequester();
  bool IsWaitingSlotMine() const;
  void StopTimeout();

  ::Lumaville::FarmingStateSetup farmingStateSetup;

 private:
  static lv::engine::Task<void> TimeOutAsync(lv::engine::Ref<BaseFarmingSpot> self, lv::engine::CancellationToken token);

  SpriteAtlasGroup growSpriteAtlasGroup_ = SpriteAtlasGroup::None;
  SpriteAtlasGroup defaultSpriteAtlasGroup_ = SpriteAtlasGroup::DefaultPlant;
  bool applyingOwnAnswer_ = false;
  std::optional<lv::engine::CancellationTokenSource> timeout_;
};

}  // namespace Lumaville
