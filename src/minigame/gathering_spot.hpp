#pragma once
// GatheringSpot: a minigame spot of the world (fishing, bird watching, insect catching ...): the
// panel its minigame opens, the templates of its reward popup and spot animation, and, as far as
// other players' characters use it, the objects it prepares for an online player, its end
// animation and that player's reward popup. The spot kinds a piece of furniture can carry follow
// it. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"
#include "base/event.hpp"
#include "core/lifetime.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/visibility.hpp"
#include "core/time_schedule.hpp"
#include "engine/tasks/task.hpp"
#include "ui/navigation/node.hpp"
#include "world/characters/gathering_place.hpp"
#include "world/characters/interactable_object_by_condition.hpp"

namespace Lumaville {

class CharacterAnimator;

class FurnitureAnimation;
class PublicMinigameRewardPopup;

// One player's objects at a spot: the spot's animation and the reward popup (either may be null).
struct MinigameObject {
  lv::engine::Ref<FurnitureAnimation> MinigameAnimation;
  lv::engine::Ref<PublicMinigameRewardPopup> RewardPopup;
};

// The spot's two templates and the objects made from them for the local player and for each
// online player at the spot. Each object comes from the pool named after its template (so spots of
// one template share a pool) and goes back there.
class SpotAnimationAndReward : public lv::core::WithLifetime {
 public:
  static constexpr std::string_view DefaultRewardPopupPath = "Prefabs/Minigame/MinigameRewardPopup";

  lv::engine::Ref<FurnitureAnimation> SpotAnimationPrefab;
  lv::engine::Ref<PublicMinigameRewardPopup> RewardPopupPrefab;

  // The reward popup's template from the path (empty: the default one); none when it cannot load.
  void SetRewardPrefab(const std::string& path);
  // The spot animation's template from the path.
  void SetAnimationPrefab(const std::string& path);
  // The local player's pair is completed at the spot: the objects still missing whose template
  // exists.
  void SetRewardAndAnimation(lv::engine::Transform* spot);
  // A popup at the spot's world position (no parent), reset; an animation object under the spot at
  // its origin, reset to its setup pose. Null without the template.
  PublicMinigameRewardPopup* GenerateReward(lv::engine::Transform* spot);
  FurnitureAnimation* GenerateAnimation(lv::engine::Transform* spot);
  // One popup preloaded into the template's pool when that pool does not exist yet.
  void SetPoolReward();
  void ReturnLocalMinigameObject();
  // Each object of the pair back to its template's pool; the pair's members become null.
  void ReturnAnimationAndReward(MinigameObject& pair);
  // On the main thread: that user's pair made at the spot, unless the user has one.
  void SetRewardAndAnimationForOnlineUser(const std::string& userId, lv::engine::Transform* spot);
  bool TryGetMinigameObjectByUserId(const std::string& userId, MinigameObject& pair) const;
  // That user's pair, or null.
  MinigameObject* GetMinigameObjectByUserId(const std::string& userId);
  // On the main thread: that user's pair back to the pools and forgotten (an empty id or a user
  // without a pair: nothing).
  void RemoveMinigameObjectByUserId(const std::string& userId);
  bool HasObjectsOf(const std::string& userId) const { return onlinePlayerDataDict_.count(userId) != 0; }
  // A reward of that user on its way to his popup (after his end animation and reaction): his
  // leave meanwhile returns his pair only once the reward has shown.
  void HoldForReward(const std::string& userId) { ++rewardsOnTheirWay_[userId]; }
  void ReleaseAfterReward(const std::string& userId);
  // Every pair back to the pools (the spot is gone): objects under the spot die with it.
  void ReturnAll(lv::engine::Transform* spot);

  FurnitureAnimation* MinigameAnimation() const { return localMinigameObject_.MinigameAnimation.Get(); }
  PublicMinigameRewardPopup* RewardPopup() const { return localMinigameObject_.RewardPopup.Get(); }
  const std::map<std::string, MinigameObject>& OnlinePlayers() const { return onlinePlayerDataDict_; }

 private:
  MinigameObject localMinigameObject_;
  std::map<std::string, MinigameObject> onlinePlayerDataDict_;
  std::map<std::string, int> rewardsOnTheirWay_;
  std::map<std::string, bool> leftDuringReward_;

 public:
  ~SpotAnimationAndReward() { EndLifetime(); }
};

class BaseGatheringMinigameController;
class InteractionGatheringState;
class NavigationNode;
class ResourceValidator;
class SpotEquipmentAndComsume;
enum class MatchOperationCode : std::int32_t;

class GatheringSpot : public InteractableObjectByCondition, public GatheringPlace {
 public:
  GatheringSpot();
  ~GatheringSpot() override;

  // The navigation node of the minigame's panel.
  ::Lumaville::Node node = ::Lumaville::Node::Unknown;
  // The panel's parameters (a seasonal zone's window: its start and end).
  std::vector<lv::DateTimeOffset> nodeParameters;
  // The reward popup's and spot animation's templates; empty: the spot's defaults.
  std::string rewardPopupPath;
  std::string spotAnimationPath;
  SpotAnimationAndReward spotAnimationAndReward;
  // The end animation and how long it lasts, in milliseconds (empty: none).
  std::string endAnimationId;
  int endAnimationDurationMs = 0;
  // The start and idle animations of a round and the start's length (from the interaction record).
  std::string startAnimationId;
  int startAnimationDurationMs = 0;
  std::string idleAnimationId;

  // The local player's character while the panel is open; the open panel. The character that uses
  // the spot is the interactable's own CurrentExecuteChatacter: the walk to an auto spot and the
  // state messages read the same one.
  lv::engine::Ref<Character> MainCharacter;
  lv::engine::Ref<BaseGatheringMinigameController> CurrentController;

  // The interaction record, the spot's animations, the registry entry under its world object id,
  // the equipment and the check before a round.
  void Init() override;
  // The local player uses the spot: at once on a collision, after the walk for an auto interaction.
  bool ExecuteInteraction() override;
  std::string GetSubinteractionLeftImageId() const override;
  std::string GetSubinteractionRightImageId() const override;
  // The HUD's side buttons: the equipment's and the bait's panel of the spot's items.
  void ExecuteSubInteractionLeft(CharacterControlPanel* panel) override;
  void ExecuteSubInteractionRight(CharacterControlPanel* panel) override;
  // The furniture's unique id, or the function id without a furniture.
  std::string WorldObjectId() const;
  SpotEquipmentAndComsume* Equipment() const { return equipment_.get(); }
  ResourceValidator* Validator() const { return validator_.get(); }
  // The realtime messages' opcode of the spot's minigame (0 without a record).
  MatchOperationCode OpCode() const;

  virtual void InitGatheringSpot();
  // The check, then the panel.
  virtual void ExecuteSpot(bool isValidToSaveState);
  // The local player's objects placed for the round: by default the character turns to the spot's
  // facing (the spot kinds also place the animation and the popup).
  virtual void SetAnimationPos(lv::engine::Transform* animation, PublicMinigameRewardPopup* popup, Character* character);
  // Prepares the spot's reward and animation objects for that online user (queued onto the main
  // thread).
  void GenerateAndSetupForOnlinePlayer(const std::string& userId, GatheringState state, Character* character) override;
  // After each change of the controller's state: a fishing spot tells every state, the others
  // "Waiting".
  virtual void OnGatheringStateChange(GatheringState state);

  void OpenMinigameUI(bool isSuccess);
  void OnMinigameUiOpen(NavigationNode* panel);
  // The State message (direction -1: none) through the executing character's control.
  void SendMinigameState(GatheringState state, MatchOperationCode code, int direction);
  // The panel closed: the using state freed, the local objects returned, Leave told.
  lv::engine::Task<void> OnPlayerLeaveMinigame();
  // The reward shown by that popup, with the spot's node as its pictures' group (1500 ms); no
  // popup completes at once.
  lv::engine::Task<void> ShowRewardPopupAsync(lv::engine::Ref<PublicMinigameRewardPopup> popup, std::string rewardId,
                                              std::function<void()> onClose);

  // Plays the end animation once (when there is one) and waits its length.
  lv::engine::Task<void> PlayEndAnimation(CharacterAnimator* characterAnimator) override;
  // Shows that user's reward popup with the reward item (nothing when the user has none).
  lv::engine::Task<void> ShowRewardPopupForOnlinePlayer(std::string userId, std::string rewardId) override;
  // The online user's objects in spotAnimationAndReward.
  void HoldForReward(const std::string& userId) override { spotAnimationAndReward.HoldForReward(userId); }
  void ReleaseAfterReward(const std::string& userId) override { spotAnimationAndReward.ReleaseAfterReward(userId); }
  void RemoveOnlinePlayer(const std::string& userId) override {
    spotAnimationAndReward.RemoveMinigameObjectByUserId(userId);
  }

  // What the spot did for online players, and the local player's rewards shown (tests and the
  // answer script read it).
  const std::vector<std::pair<std::string, GatheringState>>& SetupLog() const { return setupLog_; }
  const std::vector<std::pair<std::string, std::string>>& ShownRewards() const { return shownRewards_; }
  const std::vector<std::string>& LocalRewards() const { return localRewards_; }

 protected:
  void OnDestroy() override;
  // The using-state check of the furniture's slot that runs ExecuteSpot (a spot of a saved
  // interaction holds the slot while it is used).
  void InitInteractionState(const std::string& furnitureId, int index);
  // Reads the spot's interaction record (by its function id) at the start of Init.
  virtual void LoadInteractableData() { InteractableObjectByCondition::Init(); }
  InteractionGatheringState* InteractionState() const { return interactionState_.get(); }
  // An online player's state at the spot, as told (tests and the answer script read the log).
  void NoteOnlineState(const std::string& userId, GatheringState state) { setupLog_.emplace_back(userId, state); }

 private:
  std::vector<std::pair<std::string, GatheringState>> setupLog_;
  std::vector<std::pair<std::string, std::string>> shownRewards_;
  std::vector<std::string> localRewards_;
  std::unique_ptr<SpotEquipmentAndComsume> equipment_;
  std::unique_ptr<ResourceValidator> validator_;
  std::shared_ptr<InteractionGatheringState> interactionState_;
};

// The spot kinds furniture sets up; they differ from the plain spot by what their minigames do.

// A fishing spot: the rod (the spot's animation; its animations 0 at rest, 1 cast, 2 playing,
// 3 ending) stands beside the character who fishes and follows each state of the round, and the
// states go to the room. Another player's rod follows that player's messages. Without a rod the
// spot tells and shows nothing, and the round goes on.
class FishingSpot : public GatheringSpot {
 public:
  FishingSpot();

  // The rod's orientation while fishing and at rest.
  lv::engine::Quaternion fishingAnimationRotate;
  lv::engine::Quaternion defaultRotate;

  // The local player's rod (null until the panel opened, and without a rod template).
  FurnitureAnimation* MinigameAnimation() const { return spotAnimationAndReward.MinigameAnimation(); }

  // The rod at rest, 4.5 to the right of the character (its own height kept), with the reward
  // popup under it, unmirrored.
  void SetAnimationPos(lv::engine::Transform* animation, PublicMinigameRewardPopup* popup, Character* character) override;
  // That user's objects made when missing; then, on the main thread behind that, his rod placed
  // beside his character and set to the state.
  void GenerateAndSetupForOnlinePlayer(const std::string& userId, GatheringState state, Character* character) override;
  void OnGatheringStateChange(GatheringState state) override;
  // Another player's rod in the state of his message (a null rod: nothing).
  virtual void ShowRecieveStateChange(GatheringState state, FurnitureAnimation* otherAnimator);
  // Asks for that user's objects at the spot when it holds none.
  void SetupMinigameObject(const std::string& userId);
  // The popup unmirrored: scale one, no rotation in the world.
  static void SetRightDirection(lv::engine::Transform* popup);
  // What the other players' rods showed after each of their messages, in order: the user and the
  // rod's animation ("hidden", or "still" before any) (the answer script reads it).
  const std::vector<std::pair<std::string, std::string>>& OnlineRodLog() const { return onlineRodLog_; }

 protected:
  // The rod turned and playing animation `number` (looped or once).
  void PlayRod(FurnitureAnimation* rod, const lv::engine::Quaternion* rotation, int number, bool loop) const;

 private:
  std::vector<std::pair<std::string, std::string>> onlineRodLog_;
};

// The float festival's spot: the character faces the other way, the rod stands at a fixed offset
// from the character and shows only once play starts.
class LoykratongSpot : public FishingSpot {
 public:
  static constexpr lv::engine::Vector3 animatorPoisition{-3.324647f, 0, -3.363064f};

  void SetAnimationPos(lv::engine::Transform* animation, PublicMinigameRewardPopup* popup, Character* character) override;
  void OnGatheringStateChange(GatheringState state) override;
  void ShowRecieveStateChange(GatheringState state, FurnitureAnimation* otherAnimator) override;
};
// The pirate fight's spot: its rounds run while the event's weekly schedule is on. Used outside
// it, the pirates flee: the room's ship goes from this player's view, with a notice.
class FightPirateSpot : public GatheringSpot {
 public:
  static constexpr const char* FleeKey = "pirate_flee";
  // The ship's schedule, made again at every use; the fight's controller reads it after a reward.
  Tools::TimeSchedule TimeSchedule = ShipSchedule();

  // The pirate ship's schedule (FightPirateEvent's).
  static Tools::TimeSchedule ShipSchedule();
  static bool IsInSchedule(const lv::DateTimeOffset& now);
  // Inside the schedule the spot's own interaction; outside it the event ends here (handled, no
  // minigame).
  bool ExecuteInteraction() override;
  // The event ended at the spot: the first pirate ship among the room's pieces is hidden, and the
  // event text "pirate_flee" is shown (echoed to the system chat, not stacked) with or without one.
  void OnEventEnd();
  // Every state goes to the room, with the spot's opcode and facing.
  void OnGatheringStateChange(GatheringState state) override;
};

// A selfie point: the camera frames it; its point id names it among the server's selfie points.
// Its object carries a renderer visibility watch: while a camera sees the spot it stands in
// VisibleObjecList, the spots in the order they came into view.
class SelfieSpot : public GatheringSpot, public lv::engine::VisibilityReceiver {
 public:
  std::int32_t selfieSpotId = 0;

  // A selfie point takes no part in the registry of used objects and opens no panel: a photo
  // claims it. Its reward pool is made ready.
  void InitGatheringSpot() override { spotAnimationAndReward.SetPoolReward(); }

  static std::vector<lv::engine::Ref<SelfieSpot>> VisibleObjecList();
  // Looks again whether a camera sees the spot (each frame's late update does it).
  void RefreshVisibility();
  bool IsVisible() const { return visible_; }
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
  // Raised when the spot is destroyed (a quest's spot is then no longer its quest's).
  lv::Event<> onDestroyed;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool visible_ = false;
  std::int64_t seenFrame_ = 0;  // the frame it came into view
};

}  // namespace Lumaville
