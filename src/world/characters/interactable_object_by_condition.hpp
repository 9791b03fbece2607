#pragma once
// InteractableObjectByCondition: a character that is an interactable of the world (NPCs, dummies,
// furniture interactions, gathering spots): the registry of every such object by its object id, the
// function it serves and its interaction record, whether it is enabled, the spot its executing
// character walks to and how it is placed and turned there, the side buttons, and the senders of
// the furniture messages (FurnitureInteract 10, FurnitureParticle 11) that keep the other players
// of the match in step: each applies its effect on the local piece first.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/records/avatar_animation_records.hpp"
#include "engine/math.hpp"
#include "world/characters/character.hpp"

namespace Lumaville {

struct InteractableObjectData;
class CharacterControlPanel;

class FurniturePiece;
struct AdvanceCraftStateData;

// How the executing character is placed on arrival: the turn reversed, and an offset added to a
// seat spot.
struct InteractSetting {
  bool isInvertDirection = false;
  lv::engine::Vector3 offset{};
  static InteractSetting Default() { return {}; }
};

// Around: the character stays beside the object and turns to it; Center: it is set exactly on the
// spot; Seat: on the spot plus the setting's offset. Center and Seat turn it out of the spot.
enum class SpotType : std::int32_t { Around = 0, Center = 1, Seat = 2 };

// The states of the FurnitureInteract message, written by member name.
enum class FurnitureInteractState : std::int32_t {
  Enter = 0,
  Leave = 1,
  SetRadioStation = 2,
  Animation = 3,
  ChangeExecuteType = 4,
  MachineRewardClaim = 5,
  MachineCraft = 6,
};
enum class FurnitureParticleState : std::int32_t { GenerateParticle = 0 };
std::string_view FurnitureInteractStateName(FurnitureInteractState state);
// The member of that exact name, or none.
std::optional<FurnitureInteractState> FurnitureInteractStateFromName(std::string_view name);

class InteractableObjectByCondition : public Character {
 public:
  ~InteractableObjectByCondition() override;

  // Every registered object by its object id.
  static const std::map<std::string, lv::engine::Ref<InteractableObjectByCondition>>& AllObject();
  // Registers the object under the id (an earlier object of that id is replaced); an empty id is
  // not registered.
  static void Register(const std::string& objectId, InteractableObjectByCondition* object);
  static void Unregister(const std::string& objectId);
  // The living object of that id, or null.
  static InteractableObjectByCondition* Find(const std::string& objectId);

  std::string ObjectId;
  std::string FunctionId;
  bool IsEnable = true;
  std::shared_ptr<const ::Lumaville::InteractableObjectData> InteractableObjectData;
  FacingDirection LookDirection = FacingDirection::ForwardRight;
  // Where the executing character stands to use the object.
  lv::engine::Vector3 activeAreaPosition{};
  // The piece the object belongs to, when it belongs to one.
  lv::engine::Ref<FurniturePiece> RefFurniture;

  std::string CutsceneRefId() const override { return ObjectId; }
  // SetInteractable.
  void Init() override;
  bool IsInteractableDataExist() const { return InteractableObjectData != nullptr; }
  // A seat piece's object without a function id serves "seat"; then the interaction record of
  // FunctionId (none when missing).
  void SetInteractable();

  // Refused (false, nobody moves) unless the main game is playing and the location guide is off.
  // The spot: TrySetActiveArea, else the piece's work cell for the facing. With a spot the
  // executing character records this object as its target and walks there (stoppable by hand only
  // for Around); the end of the walk runs OnStopMove. Without one clearAction runs. Then true.
  bool OnAutoExecute(std::function<void()> onReadyToExecute, InteractSetting setting, SpotType spotType,
                     FacingDirection facingDirection, const std::function<void()>& clearAction,
                     const std::function<std::optional<lv::engine::Vector3>()>& getActiveAreaPosition);
  // An override set by SetActiveAreaPosition is used once as it stands; otherwise, for an object of
  // a piece, only when its item centres its active area: the centre of the tapped slot, else
  // getActiveAreaPosition (an object of no piece: getActiveAreaPosition).
  bool TrySetActiveArea(const std::function<std::optional<lv::engine::Vector3>()>& getActiveAreaPosition);
  void SetActiveAreaPosition(lv::engine::Vector3 position, bool isOverride);
  static bool IsManualStopMove(SpotType spotType) { return spotType == SpotType::Around; }
  // A walk that did not complete does nothing. Center: the character is set on the spot and turned
  // out of it; Seat: the spot moves by the offset first; Around: it turns toward the spot. Then
  // onReadyToExecute.
  virtual void OnStopMove(bool isPathComplete, SpotType spotType, InteractSetting setting,
                          const std::function<void()>& onReadyToExecute);
  // The facing toward the spot (mirrored with invert), kept in LookDirection and given to the
  // executing character, whose stop is announced.
  void SetDirectionToSpot(bool invert);
  // The piece's facing (mirrored with invert), kept in LookDirection; the character's animator flips.
  void SetDirectionOutSpot(bool invert);
  // ForwardLeft when (target.x - self.x) >= -(target.z - self.z), otherwise ForwardRight.
  static FacingDirection GetDirectionToSpot(lv::engine::Vector3 targetPos, lv::engine::Vector3 selfPos);
  // With d = target - self: d.x >= -d.z gives BackwardRight when target.z > self.z, else
  // ForwardRight; otherwise BackwardLeft when target.z > self.z, else ForwardLeft.
  static FacingDirection GetDirectionOutSpot(lv::engine::Vector3 targetPos, lv::engine::Vector3 selfPos);
  // ForwardRight <-> ForwardLeft, BackwardLeft <-> BackwardRight.
  static FacingDirection Mirror(FacingDirection facing);
  // False unless the record saves its interaction; then whether the piece's use count is full.
  bool HasReachedMaxExecuteCount() const;

  virtual void ExecuteSubInteractionLeft(CharacterControlPanel* panel);
  virtual void ExecuteSubInteractionRight(CharacterControlPanel* panel);
  virtual std::string GetSubinteractionLeftImageId() const { return {}; }
  virtual std::string GetSubinteractionRightImageId() const { return {}; }

  // ---- the furniture messages (nothing is sent while the player is alone in the match)
  static void FurnitureInteractEnterSendMessage(FurniturePiece* baseFurniture, const std::string& animationName);
  static void FurnitureInteractLeaveSendMessage(FurniturePiece* baseFurniture, const std::string& animationName);
  static void FurnitureInteractAnimationSendMessage(FurniturePiece* baseFurniture, const std::string& animationName);
  // The room radio plays the station and keeps it, then SetRadioStation {"", index}.
  static void ConfirmRadioStationSendMessage(FurniturePiece* baseFurniture, int index);
  static void MachineCraftSendMessage(FurniturePiece* baseFurniture,
                                      const AdvanceCraftStateData& advanceCraftStateData);
  // The piece plays the animation, then MachineRewardClaim {reward id, the record}; the claim effect
  // itself is the craft machine's.
  static void MachineRewardClaimSendMessage(FurniturePiece* baseFurniture, const std::string& rewardId,
                                            const AdvanceCraftStateData& advanceCraftStateData,
                                            const std::string& animationName);
  // The effect on the piece (its sprite set when a name is given), then GenerateParticle with the
  // vectors as "(x.xx, y.yy, z.zz)" and the delay as decimal text.
  static void FurnitureInteractParticleSendMessage(FurniturePiece* baseFurniture, const std::string& effectName,
                                                   lv::engine::Vector3 offsetPos, lv::engine::Vector3 scale,
                                                   const std::string& spriteName, float secDelay);
  // "(x, y, z)" with two decimals each, in the invariant culture.
  static std::string VectorText(lv::engine::Vector3 value);

 protected:
  // Set by SetActiveAreaPosition: the next walk uses activeAreaPosition unchanged.
  bool isOverrideActiveArea = false;

 protected:
  InteractableObjectByCondition() = default;
  void OnDestroy() override;
  // The FurnitureInteract message of the state about the piece (nothing without a piece).
  static void SendFurnitureInteract(FurniturePiece* baseFurniture, FurnitureInteractState state,
                                    const std::string& animationName);
};

}  // namespace Lumaville
