#pragma once
// The kinds of farming spot. Player plots (PlotFarmingSpot) stand in rooms players own and run the
// whole cycle of planting, watering, harvest and clearing, their tap collider growing with the
// plant. Public plants (SystemPlantSpot and its kinds) stand in public segments: ripe from the
// start, harvested by anyone with the system-harvest request (16) and growing again afterwards.
// The kinds differ in plant type, atlases and the graphic of each state. RegisterTemplates gives
// the farming furniture's templates (one object carrying the kind) to the prefab registry.
// Main thread.
#include <functional>
#include <memory>
#include <string>

#include "engine/math.hpp"
#include "data/interaction_records.hpp"
#include "minigame/farming/base_farming_spot.hpp"
#include "minigame/gathering/sweep_leaves.hpp"
#include "player/reward_set_data.hpp"

namespace lv::engine {
class BoxCollider;
}

namespace Lumaville {

class PlotFarmingSpot : public BaseFarmingSpot {
 public:
  static constexpr float YoungYSize = 0.2f;
  static constexpr lv::engine::Vector3 YoungSize{0.3f, 0.3f, 0.3f};
  static constexpr float GrowAndDeadYSize = 0.6f;
  static constexpr lv::engine::Vector3 GrowAndDeadSize{0.5f, 0.5f, 0.5f};
  static constexpr float HarvestYSize = 0.8f;
  static constexpr lv::engine::Vector3 HarvestSize{0.6f, 0.6f, 0.6f};
  static constexpr const char* PlotPlantType = "plot";

  lv::engine::Ref<lv::engine::BoxCollider> plantRaycastCollider;
  // The plot's own sprite: "DefaultPlant[FarmingId]".
  std::string plotGraphic;

  std::unique_ptr<lv::engine::Component> Clone() const override { return std::make_unique<PlotFarmingSpot>(); }
  std::string PlantType() const override { return PlotPlantType; }
  void Init() override;
  void SetState(FarmingState state) override;
  void GetAndShowReward(const std::shared_ptr<RewardSetData>& rewardSet, const std::optional<std::string>& resultId) override;

  // The atlas group named like the item id becomes the grow atlas.
  void SetSpriteAtlasGroup();
  static void SetPlotSprite(std::string& plotSprite, const std::string& farmingId);
  static void SetSizaAndCenterCollider(lv::engine::BoxCollider* collider, float sizeY, lv::engine::Vector3 size);
  static void DisableCollider(lv::engine::BoxCollider* collider);
};

class SystemPlantSpot : public BaseFarmingSpot {
 public:
  SystemPlantSpot();
  std::unique_ptr<lv::engine::Component> Clone() const override { return std::make_unique<SystemPlantSpot>(); }
  virtual bool IsShowTime() const { return false; }
  std::string PlantType() const override { return "system"; }
  FarmingState StartState() const override { return FarmingState::harvest; }
  void SetStartPlantPayload() override;
  // The room's record, else a local ripe record of the most likely result (none without chances).
  void SetPlantStateData(LevelController* level) override;
  void SetState(FarmingState state) override;
  lv::engine::Task<void> NextState() override;
  using BaseFarmingSpot::ExecuteServerResponse;
  void ExecuteServerResponse(const PlantResponseData& data) override;
  void ExecuteServerPush(const PlantResponseData& data) override;
  void GetAndShowReward(const std::shared_ptr<RewardSetData>& rewardSet, const std::optional<std::string>& resultId) override;

 protected:
  // The shared tail of the kinds' SetState: idle and grow the grow graphic, seed, young and dead
  // the seed graphic, growing the loop, the ripe states unProtect with the ripe graphic.
  void SetSeasonalState(FarmingState state);
};

class PlotSystemFarmingSpot : public SystemPlantSpot {
 public:
  lv::engine::Ref<lv::engine::BoxCollider> plantRaycastCollider;
  std::string plotGraphic;
  const PlantSettingData* _plantSettingData = nullptr;

  std::unique_ptr<lv::engine::Component> Clone() const override { return std::make_unique<PlotSystemFarmingSpot>(); }
  bool IsShowTime() const override { return true; }
  std::string PlantType() const override { return _plantSettingData ? _plantSettingData->PlantType : std::string(); }
  // Without settings the spot stays uninitialised.
  void Init() override;
  void SetState(FarmingState state) override;
};

class EasterEggSpot : public SystemPlantSpot {
 public:
  EasterEggSpot();
  std::unique_ptr<lv::engine::Component> Clone() const override { return std::make_unique<EasterEggSpot>(); }
  bool IsShowTime() const override { return true; }
  std::string PlantType() const override { return "easter"; }
  void SetState(FarmingState state) override { SetSeasonalState(state); }
};

class PineAppleSpot : public SystemPlantSpot {
 public:
  PineAppleSpot();
  std::unique_ptr<lv::engine::Component> Clone() const override { return std::make_unique<PineAppleSpot>(); }
  bool IsShowTime() const override { return true; }
  std::string PlantType() const override { return "pineapple"; }
  void SetState(FarmingState state) override { SetSeasonalState(state); }
};

class SheepFarmingSpot : public SystemPlantSpot {
 public:
  SheepFarmingSpot();
  std::unique_ptr<lv::engine::Component> Clone() const override { return std::make_unique<SheepFarmingSpot>(); }
  bool IsShowTime() const override { return true; }
  std::string PlantType() const override { return "sheep"; }
  void SetState(FarmingState state) override { SetSeasonalState(state); }
};

// A leaf pile of a public segment: a public plant the world refills. A full pile (ripe) reacts to
// the player; the sweep request (20) empties it, pays its reward and it grows again; a growing or
// empty pile is ignored by the interaction system. The pile is left out of the walkable surface's
// build, so players walk through it. A tap walks the local character to the pile, looks whether
// another player holds it and opens the sweep minigame through its SweepLeavesSpot (node
// SweepLeaves, stamina by the plant); the panel's round sends the request and takes the answer
// through updateDataAndShowReward. Without that step the answer is merged and shown here.
class SweepLeavesFarmingSpot : public SystemPlantSpot {
 public:
  static constexpr const char* SweepLeavesId = "sweep_leaves_01";
  using ResponseStep = std::function<void(const CommonResponse&)>;

  ResponseStep updateDataAndShowReward;
  // The sweep's minigame record: its id and the pile's stamina cost.
  MinigameData minigameData;
  // The gathering spot that opens the sweep panel (a child object of the pile, made when missing).
  lv::engine::Ref<SweepLeavesSpot> sweepLeavesSpot;

  std::unique_ptr<lv::engine::Component> Clone() const override { return std::make_unique<SweepLeavesFarmingSpot>(); }
  FacingDirection ExecuteDirection() const override { return FacingDirection::BackwardRight; }
  void Init() override;
  // The pile's using state is looked at under the furniture's id; the registry of used objects
  // holds its sweep spot, not the pile.
  void InitGatheringSpot() override;
  bool ExecuteInteraction() override;
  void ExecuteSpot(bool isValidToSaveState) override;
  void SetPlantStateData(LevelController* level) override;
  void SetState(FarmingState state) override;
  lv::engine::Task<void> NextState() override;
  lv::engine::Task<void> SendSweepLeaveRequest(ResponseStep action);
  using BaseFarmingSpot::ExecuteServerResponse;
  void ExecuteServerResponse(const PlantResponseData& data) override;
  void ExecuteServerPush(const PlantResponseData& data) override;
  void EndExcutedResponse() override;

 private:
  void SetupMinigameSpot();
};

class FarmingTemplates {
 public:
  FarmingTemplates() = delete;
  // The farming furniture's templates under "Prefabs/Furniture/FunctionFurniture/".
  static void RegisterTemplates();
};

}  // namespace Lumaville
