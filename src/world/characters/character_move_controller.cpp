/*
 * Moves a character over the navigation mesh and keeps its facing, animation and model offset in
 * step with the movement. The lower half wraps the agent and does nothing when there is none; the
 * upper half decides between joystick steps, positions received for another player, and path walks
 * to a target. A path walk is started by MoveToPosition, followed by Update from the agent's
 * velocity, and ended through StopMoveFromPath, which reports to the walk's callback. Init must
 * run before path walks, since it creates the path object they fill.
 */
#include "world/characters/character_move_controller.hpp"

#include <cmath>
#include <utility>

#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/player_loop.hpp"
#include "engine/transform.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_control.hpp"
#include "world/level/level_controller.hpp"
#include "world/level/level_room.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

namespace {

// The fixed physics step the joystick steps at, in seconds.
float FixedStep() { return lv::engine::Time::fixedDeltaTime(); }

// The current room's active furniture action ends when the joystick walks the character off.
void EndRoomAction() {
  if (LevelController* level = WorldTown::Level()) level->Room().EndActionCurrentObject();
}

}  // namespace

// ---- NavAgentController

NavAgentController::NavAgentController() = default;
NavAgentController::~NavAgentController() = default;

// Without an agent no path object is made, and TryCalculateAndSetPath then refuses every request.
// Rotation is taken from the agent because facing is shown by flipping the avatar, not by turning
// its object.
void NavAgentController::Init() {
  lv::engine::NavMeshAgent* agent = navAgent.Get();
  if (!agent) return;
  navMeshPath_ = std::make_unique<lv::engine::NavMeshPath>();
  agent->updateRotation = false;
  agent->autoRepath = true;
  agent->speed = defaultMoveSpeed;
}

bool NavAgentController::IsOnNavMesh() const {
  lv::engine::NavMeshAgent* agent = navAgent.Get();
  return agent && agent->isOnNavMesh();
}

float NavAgentController::Speed() const {
  lv::engine::NavMeshAgent* agent = navAgent.Get();
  return agent ? agent->speed : 0.0f;
}

float NavAgentController::RemainingDistance() const {
  lv::engine::NavMeshAgent* agent = navAgent.Get();
  return agent ? agent->remainingDistance() : 0.0f;
}

lv::engine::Vector3 NavAgentController::Velocity() const {
  lv::engine::NavMeshAgent* agent = navAgent.Get();
  if (!agent) return {};
  const lv::engine::Vector3 velocity = agent->velocity();
  const float length = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
  if (length > 0.00001f) return {velocity.x / length, velocity.y / length, velocity.z / length};
  return {};
}

void NavAgentController::Move(lv::engine::Vector3 offset) {
  if (lv::engine::NavMeshAgent* agent = navAgent.Get()) agent->Move(offset);
}

void NavAgentController::SetDestination(lv::engine::Vector3 position) {
  if (lv::engine::NavMeshAgent* agent = navAgent.Get()) static_cast<void>(agent->SetDestination(position));
}

// The multiplier is a surplus over the default speed: 0 gives the default, 0.5 gives one and a
// half times it, and -1 gives a standstill. It starts from the default each time, so repeated
// calls do not add up.
void NavAgentController::SetSpeedMultiplier(float speedMultiplier) {
  if (lv::engine::NavMeshAgent* agent = navAgent.Get()) agent->speed = defaultMoveSpeed * speedMultiplier + defaultMoveSpeed;
}

void NavAgentController::SetPosition(lv::engine::Vector3 position) {
  lv::engine::NavMeshAgent* agent = navAgent.Get();
  if (agent == nullptr) return;
  // An agent that is not running (its character hidden in an inactive area) does not move its
  // object: the object goes there itself, and the agent takes the place when it runs again.
  if (!agent->isActiveAndEnabled()) {
    groundPosition_.reset();
    agent->transform()->SetPosition(position);
    return;
  }
  // Read before the warp, which may take the agent off the surface and its last walkable place
  // with it. An agent already off the surface keeps the earlier place, so moving from one seat
  // straight to another still leads back to where the character first stepped up.
  const std::optional<lv::engine::Vector3> ground =
      agent->isOnNavMesh() ? std::optional<lv::engine::Vector3>(agent->nextPosition()) : groundPosition_;
  if (agent->Warp(position)) {
    groundPosition_.reset();
  } else {
    groundPosition_ = ground;
  }
}

// Puts an agent that was placed off the surface back on its remembered ground. True means it was
// moved there just now; false also covers an agent that is already on the surface. The remembered
// place is used up by the attempt, even when the warp fails.
bool NavAgentController::TryReturnToSurface() {
  lv::engine::NavMeshAgent* agent = navAgent.Get();
  if (agent == nullptr || !groundPosition_ || agent->isOnNavMesh()) return false;
  const lv::engine::Vector3 ground = *std::exchange(groundPosition_, std::nullopt);
  return agent->Warp(ground);
}

void NavAgentController::ResetPath() {
  if (lv::engine::NavMeshAgent* agent = navAgent.Get()) agent->ResetPath();
}

// Not a pure query: when a walkable point lies within one unit of the position, the agent is
// warped onto it.
bool NavAgentController::SamplePosition(lv::engine::Vector3 position) {
  lv::engine::NavMeshAgent* agent = navAgent.Get();
  lv::engine::NavMeshHit hit;
  if (!agent || !lv::engine::NavMesh::SamplePosition(position, hit, 1.0f, lv::engine::NavMesh::AllAreas)) return false;
  static_cast<void>(agent->Warp(hit.position));
  return true;
}

// Height is ignored, so (0, 5, 0) and (3, 0, 4) are 5 apart.
float NavAgentController::DistanceXZ(lv::engine::Vector3 vector1, lv::engine::Vector3 vector2) {
  const float dx = vector1.x - vector2.x;
  const float dz = vector1.z - vector2.z;
  return std::sqrt(dx * dx + dz * dz);
}

bool NavAgentController::TryCalculateAndSetPath(lv::engine::Vector3 position, lv::engine::Vector3 targetPosition,
                                                const std::function<void()>& onGetPath,
                                                lv::engine::Vector3& destinationPosition) {
  if (!navAgent || !navMeshPath_) return false;
  if (!SamplePosition(position)) return false;
  // A partial path passes this test, as its status is not invalid; the distance check below
  // decides whether it comes near enough. An end 0.8 beside the target is accepted, 1.0 is not.
  if (!lv::engine::NavMesh::CalculatePath(position, targetPosition, lv::engine::NavMesh::AllAreas, *navMeshPath_) ||
      navMeshPath_->status == lv::engine::NavMeshPathStatus::PathInvalid || navMeshPath_->corners.empty()) {
    return false;
  }
  // A path that ends a unit or more beside the target does not reach it.
  if (DistanceXZ(navMeshPath_->corners.back(), targetPosition) >= 1.0f) return false;
  // Must run before SetPath: the caller's callback ends the previous walk and resets the agent's
  // path, which would wipe the new one if the order were reversed.
  if (onGetPath) onGetPath();
  destinationPosition = SetPath();
  return true;
}

// Returns the last corner of the path, which is where the walk really ends and may lie slightly
// beside the requested target.
lv::engine::Vector3 NavAgentController::SetPath() {
  if (!navAgent || !navMeshPath_ || navMeshPath_->corners.empty()) return {};
  static_cast<void>(navAgent->SetPath(*navMeshPath_));
  return navMeshPath_->corners.back();
}

// ---- CharacterMoveController

void CharacterMoveController::Init(CharacterAnimationController* characterAnimationController,
                                   std::function<void()> onLocalCharacterStop) {
  characterAnimationController_ = characterAnimationController;
  onLocalCharacterStop_ = std::move(onLocalCharacterStop);
  navMeshAgentController.Init();
}

void CharacterMoveController::InitCharacter(Character* character) {
  isActionMoveToPosition_ = false;
  character_ = character;
}

float CharacterMoveController::MoveDistancePerFrame() const { return navMeshAgentController.Speed() * FixedStep(); }

void CharacterMoveController::MoveToDirection(lv::engine::Vector3 direction, FacingDirection facingDirection,
                                              const std::string& animationId) {
  navMeshAgentController.TryReturnToSurface();
  if (!IsOnNavMesh()) return;
  if (characterAnimationController_) characterAnimationController_->SetAnimationStateToDefault();
  // A path walk still under way is told it failed and its path is dropped, so the agent does not
  // pull against the joystick.
  StopMoveFromPath(false);
  IsMoveToDirection = true;
  CurrentFaceDirection = facingDirection;
  navMeshAgentController.Move(direction * MoveDistancePerFrame());
  if (character_) character_->TriggerOnMove(animationId, facingDirection);
  ResetModelPosition();
  EndRoomAction();
}

// The agent walks to the received position by itself instead of being moved by a step. The
// destination is set after StopMoveFromPath because that call resets the agent's path. The
// joystick flag and the room's furniture action are left alone.
void CharacterMoveController::MoveToReceiveDirection(lv::engine::Vector3 position, FacingDirection facingDirection,
                                                     const std::string& animationId) {
  if (characterAnimationController_) characterAnimationController_->SetAnimationStateToDefault();
  StopMoveFromPath(false);
  CurrentFaceDirection = facingDirection;
  navMeshAgentController.SetDestination(position);
  if (character_) character_->TriggerOnMove(animationId, facingDirection);
  ResetModelPosition();
}

void CharacterMoveController::MoveToPosition(lv::engine::Vector3 position, lv::engine::Vector3 targetPosition,
                                             std::function<void(lv::engine::Vector3)> onPathValidate,
                                             StopMoveCallback onStopMove, bool isManualStopMove) {
  // Got down from a seat or a bed: the walk starts where the character stepped up.
  if (!IsMoveToDirection && navMeshAgentController.TryReturnToSurface()) position = NavAgent()->nextPosition();
  // The joystick has priority over a path walk. A refused request still answers its callback with
  // false, so the caller is not left waiting.
  if (!IsOnNavMesh() || IsMoveToDirection) {
    if (onStopMove) onStopMove(false);
    return;
  }
  lv::engine::Vector3 destination;
  // The previous walk is ended from inside the call, once a usable path is known; a failed search
  // leaves its callback pending. That callback runs before the new one is stored below, so neither
  // can receive the other's result.
  const bool found = navMeshAgentController.TryCalculateAndSetPath(position, targetPosition,
                                                                   [this] { StopMoveFromPath(false); }, destination);
  if (!found) {
    if (onStopMove) onStopMove(false);
    return;
  }
  if (characterAnimationController_) characterAnimationController_->SetAnimationStateToDefault();
  Position = destination;
  if (onPathValidate) onPathValidate(destination);
  isManualStopMove_ = isManualStopMove;
  onStopMove_ = std::move(onStopMove);
  IsMoveToPosition = true;
  ResetModelPosition();
  isActionMoveToPosition_ = true;
}

void CharacterMoveController::Update() {
  if (isActionMoveToPosition_) GenerateFacingDirectionOnMoveToPosition();
}

void CharacterMoveController::GenerateFacingDirectionOnMoveToPosition() {
  if (IsMoveToPosition && (!IsNavMeshValid() || !IsOnNavMesh())) {
    // The agent left the surface under the walk (a teleport onto a seat, its surface taken away):
    // the walk fails. The character's pose is whatever moved it; only the walk's end is told.
    isActionMoveToPosition_ = false;
    // The flags are cleared before the callback runs, so it already sees the walk as over.
    IsMoveToPosition = false;
    isManualStopMove_ = false;
    StopMoveFromPath(false);
    // Nor does the agent take the walk up again by itself once a surface is back.
    navMeshAgentController.ResetPath();
    return;
  }
  if (!IsNavMeshValid() || !IsOnNavMesh() || !IsMoveToPosition || IsMoveToDirection) {
    isActionMoveToPosition_ = false;
    return;
  }
  const lv::engine::Vector3 velocity = navMeshAgentController.Velocity();
  // While the agent moves, facing and animation follow its actual direction, corner by corner, and
  // the arrival check below is not reached.
  if (velocity != lv::engine::Vector3()) {
    const FacingDirection facing = GetFacingDirectionFromDirection(velocity);
    CurrentFaceDirection = facing;
    if (character_) {
      CharacterControl* control = character_->Control();
      const std::string animation = control ? control->GetMoveAnimationData().GetMoveAnimation(facing) : std::string();
      character_->TriggerOnMove(animation, facing);
    }
    return;
  }
  // Arrival needs both no velocity and no distance left; an agent that stands still with some way
  // to go remains in its walk.
  if (navMeshAgentController.RemainingDistance() == 0) {
    StopMoving(true);
    IsMoveToPosition = false;
  }
}

// Picks one of four diagonal facings from the signs of the turned vector. For example (0, 0, 1)
// turns into about (0.71, 0.71) and gives BackwardRight, while (-1, 0, 0) turns into (-0.71, 0.71)
// and gives BackwardLeft.
FacingDirection CharacterMoveController::GetFacingDirectionFromDirection(lv::engine::Vector3 direction) {
  // Turned by +45 degrees about the vertical axis (undoing the joystick's -45 degrees).
  constexpr float c = 0.70710678118654752f;
  const float x = direction.x * c + direction.z * c;
  const float z = -direction.x * c + direction.z * c;
  if (x > 0 && z > 0) return FacingDirection::BackwardRight;
  if (x < 0 && z > 0) return FacingDirection::BackwardLeft;
  if (x < 0 && z < 0) return FacingDirection::ForwardLeft;
  // Also takes the directions on a border between two facings: (1, 0, 1) turns into x 1.41 and z 0
  // and ends here.
  return FacingDirection::ForwardRight;
}

// Ends a walk by arrival or on request. With a manual stop, neither the local stop listener nor
// the character's stop subscribers are told, but the walk's own callback still runs. The manual
// flag holds for one stop and is cleared at the end.
void CharacterMoveController::StopMoving(bool isPathComplete) {
  TriggerLocalCharacterStop();
  if (!characterAnimationController_ || characterAnimationController_->GetAnimationState() == AnimationState::Default) {
    IsMoveToPosition = false;
    if (!isManualStopMove_ && character_) character_->TriggerOnStop();
    StopMoveFromPath(isPathComplete);
  }
  isManualStopMove_ = false;
}

void CharacterMoveController::TriggerLocalCharacterStop() {
  if (!isManualStopMove_ && onLocalCharacterStop_) onLocalCharacterStop_();
  if (characterAnimationController_) characterAnimationController_->SetAnimationStateToDefault();
  ResetModelPosition();
}

void CharacterMoveController::StopMoveFromPath(bool isPathComplete) {
  // The callback is taken out of the member before it is called, so it runs once at most, even if
  // it leads back into this method.
  if (StopMoveCallback callback = std::exchange(onStopMove_, nullptr)) callback(isPathComplete);
  if (IsOnNavMesh()) navMeshAgentController.ResetPath();
}

// Unlike StopMoving, this leaves the animation state, the model offset and the local stop listener
// untouched.
void CharacterMoveController::StopOnTravel() {
  if (character_) character_->TriggerOnStop();
  StopMoveFromPath(false);
}

void CharacterMoveController::ResetModelPosition() {
  CharacterAnimator* animator = character_ ? character_->Animator() : nullptr;
  if (!animator) return;
  const lv::engine::Vector3 local = animator->GetLocalPosition();
  // Within 0.00001 units of the root the model counts as already back, which spares a write on
  // each joystick step.
  if (local.x * local.x + local.y * local.y + local.z * local.z < 1e-10f) return;
  animator->SetLocalPosition({});
}

// The avatar turns to the current facing, so a new facing has to be set before this call. The
// model goes back to its root last, so an offset applied by a stop subscriber does not remain.
void CharacterMoveController::SetCharacterPosition(lv::engine::Vector3 position) {
  navMeshAgentController.SetPosition(position);
  if (character_) {
    if (CharacterAnimator* animator = character_->Animator()) animator->Flip(CurrentFaceDirection);
    character_->TriggerOnStop();
    if (CharacterAnimator* animator = character_->Animator()) animator->SetLocalPosition({});
  }
}

}  // namespace Lumaville
