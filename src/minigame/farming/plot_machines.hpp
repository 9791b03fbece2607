#pragma once
// The harvest and water machines: a tap harvests every ripe plot, or waters every growing plot, of
// the shown room through one request over the room's match (17 / 15). The answer comes to the
// machine waiting in its kind's slot of the plant executor; one that does not come within 30 s ends
// the wait as a failed answer, so the overlay and the machine are freed. The room attaches them
// through `RoomKinds::attachPlotMachine`. Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "engine/tasks.hpp"
#include "engine/tasks/cancellation.hpp"
#include "minigame/farming/plant_execute.hpp"
#include "player/player_records.hpp"
#include "player/reward_set_data.hpp"
#include "protocol/farming_records.hpp"
#include "room/interaction/furniture_interaction.hpp"

namespace Lumaville {

class BaseFurnitureObject;
class FurnitureInteractionManager;
class IMachineRequester;

// The answer's data of requests 15 and 17.
struct PlantResponses {
  ::Lumaville::PlayerInfo playerInfo;
  std::shared_ptr<::Lumaville::RewardSetData> rewardSet;
  std::vector<PlantResponseData> responses;
};
LV_JSON_STRUCT(PlantResponses, (), (playerInfo, rewardSet, responses))

class PlotMachine : public FurnitureInteraction {
 public:
  static constexpr int particleDelayMS = 2000;
  static constexpr float particleLifetimeSec = 2.0f;
  static constexpr int ResponseTimeoutMS = 30000;

  struct Kind {
    std::int32_t code;
    const char* notFoundKey;
    const char* successKey;
    const char* particleName;
    bool showRewards;
    bool (*accepts)(FarmingState);
    std::shared_ptr<IMachineRequester>* waitingSlot;
  };

  // The harvest or water machine of the piece's item on a child "Interaction" of the piece, bound
  // to the manager as the resting furniture is; none for any other item.
  static FurnitureInteraction* TryAttach(BaseFurnitureObject& furniture, FurnitureInteractionManager* manager);

  void Init() override;
  bool IsManualLeave() const override { return true; }
  void ActivateFurnitureAction() override;
  // No animation and no Leave message when the player leaves.
  void SetFurnitureLeaveAnimation() override {}

  // The answer (on the main thread): none on a refusal, a failed send or the time-out.
  void HandleResponse(bool isSuccess, std::optional<PlantResponses> answer);

  // Whether a plot of the shown room is in a state this machine acts on: a plot whose piece is in
  // the room, by its state at now.
  bool HasPlotToTend(const lv::DateTimeOffset& now) const;
  const PlantPayload& Payload() const { return plantPayload; }
  bool IsWaiting() const { return waiting_; }
  const Kind& MachineKind() const { return kind_; }

 protected:
  explicit PlotMachine(Kind kind) : kind_(kind) {}
  void OnDestroy() override;

 private:
  void IntializePayload();
  static lv::engine::Task<void> SendAsync(lv::engine::Ref<PlotMachine> self, std::string payload);
  static lv::engine::Task<void> TimeOutAsync(lv::engine::Ref<PlotMachine> self, lv::engine::CancellationToken token);
  static lv::engine::Task<void> ShowSuccessAsync(lv::engine::Ref<PlotMachine> self,
                                                 std::optional<PlantResponses> answer);

  Kind kind_;
  PlantPayload plantPayload;
  bool waiting_ = false;
  std::optional<lv::engine::CancellationTokenSource> timeout_;
};

class HarvestMachine final : public PlotMachine {
 public:
  static constexpr const char* HarvestParticleName = "036_seeds_robot";
  HarvestMachine();
};

class WaterMachine final : public PlotMachine {
 public:
  static constexpr const char* WaterParticleName = "036_water_robot";
  WaterMachine();
};

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::PlantResponses)
