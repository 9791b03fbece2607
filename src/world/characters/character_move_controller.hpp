#pragma once
// NavAgentController and CharacterMoveController: a character's movement over its navigation
// agent: joystick steps, another player's reported walk steps, path walks to a point with the
// facing taken from the agent's velocity, stops and teleports. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/records/avatar_animation_records.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"

namespace lv::engine {
class NavMeshAgent;
class NavMeshPath;
}  // namespace lv::engine

namespace Lumaville {

class Character;
class CharacterAnimationController;

// The navigation agent of a character (may be absent).
class NavAgentController {
 public:
  // The agent's speed at multiplier 0, world units per second.
  static constexpr float defaultMoveSpeed = 3.5f;

  NavAgentController();
  ~NavAgentController();
  NavAgentController(const NavAgentController&) = delete;
  NavAgentController& operator=(const NavAgentController&) = delete;

  // Wired by the template.
  lv::engine::Ref<lv::engine::NavMeshAgent> navAgent;

  // Without an agent nothing; otherwise the reused path object, no automatic rotation, automatic
  // re-pathing and the default speed.
  void Init();
  lv::engine::NavMeshAgent* NavAgent() const { return navAgent.Get(); }
  bool IsOnNavMesh() const;
  float Speed() const;
  float RemainingDistance() const;
  // The agent's velocity as a unit vector; zero below a length of 0.00001.
  lv::engine::Vector3 Velocity() const;
  void Move(lv::engine::Vector3 offset);
  void SetDestination(lv::engine::Vector3 position);
  // Speed = 3.5 x multiplier + 3.5.
  void SetSpeedMultiplier(float speedMultiplier);
  // A teleport. One that lifts a running agent off the surface (onto a seat or a bed) keeps the
  // surface point it stood on, where the character gets down again (TryReturnToSurface).
  void SetPosition(lv::engine::Vector3 position);
  // Off the surface with a kept point: the agent is put back there (true); the point is dropped.
  bool TryReturnToSurface();
  void ResetPath();
  // The nearest surface point within 1 unit: the agent is warped there and true.
  bool SamplePosition(lv::engine::Vector3 position);
  static float DistanceXZ(lv::engine::Vector3 vector1, lv::engine::Vector3 vector2);
  // The start on the surface, a path to the target, ending less than 1 unit (horizontally) from it:
  // onGetPath runs, the agent takes the path and destination is its last corner. False otherwise.
  bool TryCalculateAndSetPath(lv::engine::Vector3 position, lv::engine::Vector3 targetPosition,
                              const std::function<void()>& onGetPath, lv::engine::Vector3& destinationPosition);
  // Gives the computed path to the agent; its last corner.
  lv::engine::Vector3 SetPath();

 private:
  std::unique_ptr<lv::engine::NavMeshPath> navMeshPath_;
  std::optional<lv::engine::Vector3> groundPosition_;
};

class CharacterMoveController {
 public:
  using StopMoveCallback = std::function<void(bool)>;

  CharacterMoveController() = default;
  virtual ~CharacterMoveController() = default;
  CharacterMoveController(const CharacterMoveController&) = delete;
  CharacterMoveController& operator=(const CharacterMoveController&) = delete;

  NavAgentController navMeshAgentController;

  void Init(CharacterAnimationController* characterAnimationController, std::function<void()> onLocalCharacterStop);
  void InitCharacter(Character* character);

  lv::engine::NavMeshAgent* NavAgent() const { return navMeshAgentController.NavAgent(); }
  bool IsNavMeshValid() const { return NavAgent() != nullptr; }
  bool IsOnNavMesh() const { return navMeshAgentController.IsOnNavMesh(); }
  lv::engine::Vector3 Position = {};
  FacingDirection CurrentFaceDirection = FacingDirection::ForwardRight;
  bool IsMoveToDirection = false;
  bool IsMoveToPosition = false;

  // One joystick step (from the point a teleport lifted the character from, as a path walk).
  void MoveToDirection(lv::engine::Vector3 direction, FacingDirection facingDirection, const std::string& animationId);
  // Another player's reported walk step toward the position.
  void MoveToReceiveDirection(lv::engine::Vector3 position, FacingDirection facingDirection, const std::string& animationId);
  // A path walk; a refused one calls onStopMove(false). A character lifted off the surface by a
  // teleport walks from the point it was lifted from. Every accepted walk ends with onStopMove:
  // true on arrival, false when it is replaced, cut short or its agent leaves the surface.
  void MoveToPosition(lv::engine::Vector3 position, lv::engine::Vector3 targetPosition,
                      std::function<void(lv::engine::Vector3)> onPathValidate, StopMoveCallback onStopMove,
                      bool isManualStopMove);
  float MoveDistancePerFrame() const;
  // The per-frame step: the facing along a path, and its end.
  void Update();
  void GenerateFacingDirectionOnMoveToPosition();
  static FacingDirection GetFacingDirectionFromDirection(lv::engine::Vector3 direction);
  void StopMoving(bool isPathComplete);
  void TriggerLocalCharacterStop();
  void StopMoveFromPath(bool isPathComplete);
  void StopOnTravel();
  void ResetModelPosition();
  void SetCharacterSpeed(float speedMultiplier) { navMeshAgentController.SetSpeedMultiplier(speedMultiplier); }
  // A teleport: the agent warped, the avatar turned to the current facing, the stop subscribers run
  // and the model back at the root.
  virtual void SetCharacterPosition(lv::engine::Vector3 position);
  // Drops the path callback without calling it.
  void CleanUp() { onStopMove_ = nullptr; }
  bool IsActionMoveToPosition() const { return isActionMoveToPosition_; }

 private:
  Character* character_ = nullptr;
  StopMoveCallback onStopMove_;
  std::function<void()> onLocalCharacterStop_;
  CharacterAnimationController* characterAnimationController_ = nullptr;
  bool isActionMoveToPosition_ = false;
  bool isManualStopMove_ = false;
};

}  // namespace Lumaville
