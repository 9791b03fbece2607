#pragma once
// CraftMachineInteract: the interaction of a club room's advanced craft machine. The machine's
// stored state (the room's RoomCraftState) gives its interaction type; the machine shows it by its
// animation, its step effect and, while crafting, a floating timer. A tap reloads the room's
// machine states first: a machine someone else changed since it was last shown only shows its new
// state. Otherwise an idle machine opens the recipe chooser, a filling one the advanced craft
// panel (members only), a running one shows its timer, a finished one is claimed (1053) and a
// dirty one cleaned (1054); the other players hear each change through the room's furniture
// messages. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/json/json.hpp"
#include "data/records/craft_machine_records.hpp"
#include "engine/tasks.hpp"
#include "player/player_records.hpp"
#include "player/reward_set_data.hpp"
#include "protocol/machine_records.hpp"
#include "room/furniture/machines/craft_machine_state.hpp"
#include "room/interaction/furniture_interaction.hpp"

namespace Lumaville {

class RoomCraftState;
class SceneNavigator;
enum class eNetworkApi : std::int32_t;
template <class T>
struct RpcOutcome;

// Their answer, and that of the crafting panels' requests.
struct AdvancedCraftResponse {
  ::Lumaville::PlayerInfo playerInfo;
  std::shared_ptr<::Lumaville::RewardSetData> rewardSet;
  std::optional<AdvanceCraftStateData> areaAdvancedCraft;
};
LV_JSON_STRUCT(AdvancedCraftResponse, (), (playerInfo, rewardSet, areaAdvancedCraft))

// The floating timer of a running craft: the crafted item's name and two coloured lines (the craft
// time left and the protection time left), refreshed every second, hidden after three refreshes.
class AdvanceCraftStateText : public lv::engine::Behaviour {
 public:
  static constexpr int RefreshCount = 3;
  static constexpr int RefreshIntervalMS = 1000;

  // "<color=#06F304>" + craft left + "</color>\n<color=#0FF1F0>" + protection left + "</color>", each
  // as hh:mm:ss without a sign (a time already past reads 00:00:00).
  static std::string TimerText(const AdvanceCraftStateData& data, const lv::DateTimeOffset& now);

  void Init(AdvanceCraftStateData data, std::string itemName);
  // Shows the text and starts its refreshes (an earlier run is cancelled).
  void Show();
  bool IsShown() const { return shown_; }
  const std::string& Topic() const { return topic_; }
  const std::string& Text() const { return text_; }

 protected:
  void OnDestroy() override;

 private:
  static lv::engine::Task<void> RefreshAsync(lv::engine::Ref<AdvanceCraftStateText> self, lv::engine::CancellationToken token);

  AdvanceCraftStateData data_;
  std::string topic_;
  std::string text_;
  bool shown_ = false;
  std::optional<lv::engine::CancellationTokenSource> cts_;
};

class CraftMachineInteract : public FurnitureInteraction {
 public:
  static constexpr const char* ADVANCE_CRAFT_STATE_PREFAB_PATH = "Prefabs/Furniture/AdvanceCraft/AdvanceCraftStateText";
  static constexpr const char* RewardAtlasGroup = "AdvanceCraftMachine";

  // The piece's craft machine, or null.
  static CraftMachineInteract* Of(const BaseFurnitureObject& furniture);

  // The room's craft states, the step display, then the base initialisation (which shows the
  // current state).
  void Init() override;
  bool IsManualLeave() const override { return true; }
  void PlayCurrentStateAnimation() override { SetMachineAnimation(); }
  // Value 0 of the item function is the shop id; without one a tap does nothing.
  void ActivateFurnitureAction() override;
  // Enter / Leave with no animation name: the machine keeps its state animation.
  void SetFurnitureInteractAnimation() override;
  void SetFurnitureLeaveAnimation() override;

  // The type afresh, the execution type (remote for Process, Reward and Dirty; walked to for the
  // others), the animation and the step display.
  void SetMachineAnimation();
  // The finish effect goes and the claimed item's reward shows on the machine.
  void ClaimRewardProcessParticle(const std::string& rewardId);

  FurnitureInteractType GetInteractType() const;
  FurnitureInteractType CurrentInteractType() const { return currentInteractType; }
  // The stored state of this machine; none without one.
  std::optional<AdvanceCraftStateData> StoredState() const;
  ::Lumaville::MachineStep* MachineStep() const { return machineStep_.get(); }
  AdvanceCraftStateText* StateText() const { return advanceCraftStateText.Get(); }
  // The reward last shown by a claim ("" before any).
  const std::string& ShownRewardId() const { return shownRewardId_; }
  // The popup's object dropping the claimed item over the machine (null when none shows).
  lv::engine::GameObject* RewardPopup() const { return rewardPopup.Get(); }

  // The club the player visits now, through the room's doors (empty without them).
  static std::string VisitingClubId();
  // The player's club is the visited one.
  static bool IsClubMember();
  // A visitor may claim once the item's protection ended, in a room that is not protected.
  static bool CanNonMemberCollectCraftItem(const AdvanceCraftStateData& data, const lv::DateTimeOffset& now);
  AdvancedCraftRequest Request() const;

  // A machine request of the visited club (claim, clean) and its answer.
  static lv::engine::Task<RpcOutcome<AdvancedCraftResponse>> SendRequest(eNetworkApi api, AdvancedCraftRequest request);

  // The tap's steps (started without waiting by ActivateFurnitureAction).
  static lv::engine::Task<void> MachineInteract(lv::engine::Ref<CraftMachineInteract> self, std::string shopId);
  static lv::engine::Task<void> CollectCraftItem(lv::engine::Ref<CraftMachineInteract> self, AdvanceCraftStateData data);
  static lv::engine::Task<void> CleanCraftMachine(lv::engine::Ref<CraftMachineInteract> self);

 protected:
  void OnDestroy() override;

 private:
  void SetupComponents();
  void ResetAndShowMachineStep();
  void GoToExchangePanel(const std::string& shopId);
  void GoToAdvanceCraftPanel();
  void TryCreateStateText();
  void ShowAdvanceCraftStateText(const AdvanceCraftStateData& data);
  static void SendClubActivityChat(const AdvancedCraftResponse& answer);
  // The minigames' reward popup, from its pool, drops the item over the machine and goes back.
  static lv::engine::Task<void> ShowPopupRewardAsync(lv::engine::Ref<CraftMachineInteract> self, std::string itemId);
  void ReturnReward();
  void ReturnToPool(lv::engine::GameObject* popup) const;
  void LeaveWithoutPermission();
  // For a member: the Enter notice and the navigator to open a panel with; otherwise (or without a
  // navigator) the player is let go and there is none.
  SceneNavigator* PanelNavigator();

  RoomCraftState* roomCraftState = nullptr;
  std::shared_ptr<::Lumaville::MachineStep> machineStep_;
  FurnitureInteractType currentInteractType = FurnitureInteractType::Idle;
  lv::engine::Ref<AdvanceCraftStateText> advanceCraftStateText;
  std::string shownRewardId_;
  lv::engine::Ref<lv::engine::GameObject> rewardPopupPrefab;
  lv::engine::Ref<lv::engine::GameObject> rewardPopup;
};

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::AdvancedCraftResponse)
