/*
 * Runs a throwing game in which a cannon fires a pooled goose and the distance it covers becomes a
 * score. Pointer events from the panel's triggers drive the manager: holding the cannon trigger
 * aims and swings the power gauge, releasing it fires, and later presses spend berries that bounce
 * the goose. The goose moves through Ready, Fly, Fall and Stop, and springs, obstacles and berries
 * act on it through Bounce and Die. Its onStopped callback brings the end of the throw back to the
 * manager, which lets one result through and pays it after a delay. GamePlayEnter resets the
 * throw's state and lays out the props, while Continuose and Quit hand the goose back to its pool.
 */
#include "games/arcade/toss_the_goose/toss_the_goose_manager.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/pooling.hpp"
#include "data/records/arcade_records.hpp"
#include "engine/animator.hpp"
#include "engine/debug.hpp"
#include "engine/follow_camera.hpp"
#include "engine/game_object.hpp"
#include "engine/particle_system.hpp"
#include "engine/player_loop.hpp"
#include "engine/random.hpp"
#include "engine/shown.hpp"
#include "engine/tags.hpp"
#include "engine/transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "games/arcade/arcade_town.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Quaternion;
using lv::engine::Ref;
using lv::engine::Task;
using lv::engine::Time;
using lv::engine::Transform;
using lv::engine::Vector2;
using lv::engine::Vector3;

namespace {

Pooling* GoosePools() { return ArcadeTown::Pools(); }

// A null object is ignored, so callers can pass on a reference whose object is gone. Without pools
// the object stays where it is.
void GooseReturnToPool(const std::string& poolName, GameObject* object) {
  if (object == nullptr) return;
  if (Pooling* pools = GoosePools()) pools->ReturnObject(poolName, object);
}

bool GooseHasTag(const GameObject* object, const char* tag) {
  return object != nullptr && object->CompareTag(lv::engine::Tags::NameToTag(tag));
}

// The goose of a collider met, when its object is tagged and carries one.
GooseController* GooseOf(lv::engine::Collider2D& other, const char* tag) {
  GameObject* object = other.gameObject();
  if (!GooseHasTag(object, tag)) return nullptr;
  return object->GetComponent<GooseController>();
}

// A rotate-towards step of at most maxDegrees from one rotation toward another.
Quaternion GooseRotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  const float angle = Quaternion::Angle(from, to);
  // Equal rotations would make the division below divide by zero.
  if (angle == 0) return to;
  // The step is turned into a fraction of the whole angle: 90 degrees apart with a limit of 9
  // gives 0.1. The cap at 1 keeps a large step from overshooting the target.
  return Quaternion::Slerp(from, to, std::min(1.f, maxDegrees / angle));
}

}  // namespace

// ---- goose states

GooseController& GooseState::Goose() const { return *controller->property(); }

void GooseReady::Enter() { Goose().PlayAnimationState(ReadyAnimState); }

void GooseFly::Enter() {
  Goose().PlayAnimationState(FlyAnimState);
  // Bounce zeroes the vertical speed just before it enters this state, so without a delay Update
  // could read y <= 0 at once and go straight to Fall.
  fallDelay = 0.5f;
}

void GooseFly::Update(float deltaTime) {
  fallDelay -= deltaTime;
  // Both conditions must hold: with steps of 0.2 s the delay runs 0.3, 0.1, -0.1, so the third
  // update is the first that may switch, and only if the goose no longer rises.
  if (fallDelay <= 0 && Goose().Velocity().y <= 0) Goose().ChangeState(GooseStateType::Fall);
}

void GooseFall::Enter() {
  stopDelay = 0.5f;
  Goose().PlayAnimationState(FallAnimState);
}

void GooseFall::Update(float deltaTime) {
  GooseController& goose = Goose();
  // The spin factor stays between 0.8 and 1.0, so the sprite keeps turning the same way. A body
  // turning at 300 gives 1.0; a negative value or a missing body gives 0.8.
  const float spin = lv::engine::Mathf::Clamp(goose.rb() ? goose.rb()->angularVelocity() : 0.f, 0.8f, 1.0f);
  goose.RotateSpritePhysic(Vector3(0, 0, -RotateSpeed * deltaTime) * spin);
  const Vector2 velocity = goose.Velocity();
  // A strong enough rebound counts as flying again. The return leaves the stop countdown alone for
  // this frame, and Fall sets it anew when it is next entered.
  if (velocity.y >= 4) {
    goose.ChangeState(GooseStateType::Fly);
    return;
  }
  stopDelay -= deltaTime;
  // The countdown runs during the whole fall, not just at rest, so after half a second the first
  // frame with no motion at all ends the throw. A goose sliding with y at 0 but x above 0 goes on.
  if (stopDelay <= 0 && velocity == Vector2(0, 0)) goose.ChangeState(GooseStateType::Stop);
}

void GooseStop::Enter() {
  Goose().PlayAnimationState(StopAnimState);
  // Reaching this state is what reports the end of a throw that no obstacle cut short.
  Goose().OnStopEventInvoke();
}

// ---- goose

GooseController::GooseController() = default;

// Copies the Cloneable base alone. A clone therefore does not take over the template's states,
// whose property points at the template, nor its onStopped callback.
GooseController::GooseController(const GooseController& other) : Cloneable(other) {}

lv::engine::Rigidbody2D* GooseController::rb() { return GetComponent<lv::engine::Rigidbody2D>(); }
lv::engine::Animator* GooseController::animator() { return GetComponent<lv::engine::Animator>(); }

// Found by the child's name; when no such child exists, the callers skip the sprite's rotation.
Transform* GooseController::spriteTransform() { return transform()->Find("Sprite"); }

lv::engine::ParticleSystem* GooseController::boucneEffect() {
  Transform* effect = transform()->Find("BounceEffect");
  return effect ? effect->gameObject()->GetComponent<lv::engine::ParticleSystem>() : nullptr;
}

// A goose without a body counts as motionless, so its delays alone carry it from Fly through Fall
// to Stop.
Vector2 GooseController::Velocity() {
  lv::engine::Rigidbody2D* body = rb();
  return body ? body->velocity() : Vector2(0, 0);
}

void GooseController::RegisterStates() {
  ready = std::make_shared<GooseReady>();
  fly = std::make_shared<GooseFly>();
  fall = std::make_shared<GooseFall>();
  stop = std::make_shared<GooseStop>();
  stateController.SetConten(ready);
  stateController.SetConten(fly);
  stateController.SetConten(fall);
  stateController.SetConten(stop);
  // The states reach their goose through this property, so it has to be set before Initialize
  // makes the first state change.
  stateController.SetProperty(this);
  statesRegistered_ = true;
}

void GooseController::ChangeState(GooseStateType state) {
  // Recorded before the change, so code that runs during it already reads the new type.
  current_ = state;
  stateController.ChangeByType(state);
}

// Called for each shot, also on a goose that comes back from the pool. The states are registered
// once and kept, while the bounce count and the state start over.
void GooseController::Initialize() {
  currentGroundBoucneCount = 0;
  if (!statesRegistered_) RegisterStates();
  ChangeState(GooseStateType::Ready);
  isInitialized = true;
}

// Pushes along the goose's own right axis, so the caller must place and rotate it first. A force
// of 1000 at 30 degrees becomes about (866, 500).
void GooseController::Launch(float force) {
  const Vector3 facing = transform()->right();
  if (lv::engine::Rigidbody2D* body = rb()) body->AddForce(Vector2(facing.x, facing.y) * force, lv::engine::ForceMode2D::Force);
  ChangeState(GooseStateType::Fly);
}

void GooseController::Bounce(float force) {
  if (lv::engine::Rigidbody2D* body = rb()) {
    // Dropping the vertical speed first makes the lift independent of how fast the goose was
    // falling. The forward speed is kept.
    body->SetVelocity(Vector2(body->velocity().x, 0));
    // A fifth of the force also pushes forward: 500 gives (100, 500).
    body->AddForce(Vector2(0.2f * force, force), lv::engine::ForceMode2D::Force);
  }
  ChangeState(GooseStateType::Fly);
  // Starting the count again lets the next ground hits show their effect after a bounce in the
  // air.
  currentGroundBoucneCount = 0;
  PlayBounceEffect();
}

void GooseController::Die() {
  // The stop is reported while the goose is still active and in place, because the listener reads
  // its position for the score. Ready then leaves no flying or falling state behind for the pool.
  OnStopEventInvoke();
  ChangeState(GooseStateType::Ready);
  gameObject()->SetActive(false);
}

void GooseController::OnStopEventInvoke() {
  // The callback comes before the reset and is not cleared by it, so a goose that is bounced after
  // stopping can report again; the manager has to sort out the repeats.
  if (onStopped) onStopped(*this);
  transform()->SetRotation(Quaternion::Euler(0, 0, 0));
  if (Transform* sprite = spriteTransform()) sprite->SetRotation(Quaternion::Euler(0, 0, 0));
  if (lv::engine::Rigidbody2D* body = rb()) {
    body->SetAngularVelocity(0);
    body->SetVelocity(Vector2(0, 0));
  }
}

void GooseController::PlayAnimationState(int state) {
  // An animator that is not initialized yet is skipped, and the state number is not sent again
  // later.
  if (lv::engine::Animator* anim = animator(); anim != nullptr && anim->isInitialized()) {
    anim->SetInteger(AnimStateParam, state);
  }
}

// Takes the degrees to turn in this frame, not a speed: GooseFall has already multiplied by the
// frame time.
void GooseController::RotateSpritePhysic(Vector3 velocity) {
  if (Transform* sprite = spriteTransform()) sprite->SetRotation(sprite->rotation() * Quaternion::Euler(velocity));
}

void GooseController::PlayBounceEffect() {
  // Counts the requests, so it also rises when the goose has no effect to play.
  ++bounceEffectPlays_;
  if (lv::engine::ParticleSystem* effect = boucneEffect()) effect->Play();
}

void GooseController::Update() {
  // A goose that was never initialized has no states to update.
  if (!statesRegistered_) return;
  stateController.Update(Time::DeltaTime());
  lv::engine::Rigidbody2D* body = rb();
  // Backward motion is mirrored, so x = -3 becomes 3 and a rebound cannot carry the goose back
  // toward the cannon for longer than a frame.
  if (body != nullptr && body->velocity().x < 0) body->SetVelocity(Vector2(-body->velocity().x, body->velocity().y));
}

void GooseController::OnCollisionEnter2D(lv::engine::Collider2D& other) {
  // Once the limit is reached, ground hits stay without effect until Bounce or Initialize sets the
  // count back to 0.
  if (!GooseHasTag(other.gameObject(), GroundTag) || currentGroundBoucneCount >= LimitVFXGroundBounceCount) return;
  ++currentGroundBoucneCount;
  PlayBounceEffect();
}

// ---- cannon

void CannonController::AimAt(Vector3 targetPosition) {
  // The zero vector stands for no target, and the last aim is kept.
  if (targetPosition == Vector3(0, 0, 0) || !pivot) return;
  const Vector3 from = pivot->position();
  const float degrees = std::atan2(targetPosition.y - from.y, targetPosition.x - from.x) * lv::engine::Mathf::Rad2Deg;
  // A target up and to the right by equal amounts gives 45 degrees. Directions outside the range
  // are held at the nearer limit, so the cannon still answers to them.
  aimAngle_ = lv::engine::Mathf::Clamp(degrees, MinAngle, MaxAngle);
  aimRotation = Quaternion::Euler(0, 0, aimAngle_);
}

void CannonController::UpdateAimRotation(float deltaTime) {
  if (Transform* turning = pivot.Get()) {
    // AimAt only sets the goal; the pivot follows here by at most AimRate degrees a second,
    // independent of the frame rate.
    turning->SetRotation(GooseRotateTowards(turning->rotation(), aimRotation, AimRate * deltaTime));
  }
}

void CannonController::Update() { UpdateAimRotation(Time::DeltaTime()); }

void CannonController::Fire(float force, std::function<void(GooseController&)> onGooseStoped, Transform* worldParent) {
  Pooling* pools = GoosePools();
  if (!gooseTemplate || pools == nullptr) return;
  // The template's object name is the pool's key. ClearCurrentGoose must return the goose under
  // the same name.
  GooseController* goose = pools->GetObject(gooseTemplate->gameObject()->name(), gooseTemplate.Get(), worldParent);
  if (goose == nullptr) return;
  currentGoose_ = goose;
  // Must come before Launch, which takes its direction from the goose's rotation.
  if (Transform* point = firePoint.Get()) goose->transform()->SetPositionAndRotation(point->position(), point->rotation());
  goose->Initialize();
  goose->Launch(force);
  // Attached once the goose flies. Neither Ready nor Fly reports a stop, so nothing is missed by
  // setting it after Launch.
  goose->onStopped = std::move(onGooseStoped);
  if (VirtualCameraController* cameras = VirtualCameraController::Instance()) cameras->SetFollow(goose->transform());
  if (lv::engine::ParticleSystem* effect = fireEffect.Get()) effect->Play();
}

void CannonController::ClearCurrentGoose() {
  GooseController* goose = currentGoose_.Get();
  // Cleared first, so the distance reads 0 from here on and a second call finds nothing to return.
  currentGoose_ = nullptr;
  if (goose == nullptr || !gooseTemplate) return;
  // The callback holds a pointer to the manager; a goose waiting in the pool must not keep it.
  goose->onStopped = nullptr;
  GooseReturnToPool(gooseTemplate->gameObject()->name(), goose->gameObject());
}

// ---- props

lv::engine::Collider2D* Spring::springCollider() { return GetComponent<lv::engine::Collider2D>(); }
lv::engine::Animator* Spring::animator() { return GetComponent<lv::engine::Animator>(); }

void Spring::Initialize(std::string templateName) {
  // Kept because the placed object gets another name, while the pool still knows it by its
  // template's.
  templateName_ = std::move(templateName);
  currentBonceCount = 0;
  // A reused spring may have had its collider switched off by its last bounces.
  if (lv::engine::Collider2D* trigger = springCollider()) trigger->SetEnabled(true);
}

void Spring::OnTriggerEnter2D(lv::engine::Collider2D& other) {
  GooseController* goose = GooseOf(other, TargetTag);
  if (goose == nullptr) return;
  goose->Bounce(force);
  if (lv::engine::Animator* anim = animator(); anim != nullptr && anim->isInitialized()) anim->SetTrigger(BoucneAnimParam);
  ++currentBonceCount;
  // The spring wears out: with a limit of 2, the second goose contact still bounces and then
  // switches the collider off.
  if (currentBonceCount >= LimitCollisionCount) {
    if (lv::engine::Collider2D* trigger = springCollider()) trigger->SetEnabled(false);
  }
}

lv::engine::Animator* Obstacle::animator() { return GetComponent<lv::engine::Animator>(); }

void Obstacle::Initialize(std::string templateName) {
  templateName_ = std::move(templateName);
  // Clears what an earlier throw left on a pooled obstacle; otherwise it would let the next goose
  // pass without effect.
  isTrapped = false;
  Ready();
}

void Obstacle::Ready() {
  if (lv::engine::Animator* anim = animator(); anim != nullptr && anim->isInitialized()) {
    anim->SetInteger(AnimStateParam, ReadyAnimState);
  }
}

void Obstacle::Trapped() {
  if (lv::engine::Animator* anim = animator(); anim != nullptr && anim->isInitialized()) {
    anim->SetInteger(AnimStateParam, TrapedAnimState);
  }
}

void Obstacle::OnCollisionEnter2D(lv::engine::Collider2D& other) {
  // An obstacle catches one goose and then stays inert until it is initialized again.
  if (isTrapped) return;
  GooseController* goose = GooseOf(other, TargetTag);
  if (goose == nullptr) return;
  goose->Die();
  isTrapped = true;
  Trapped();
}

// ---- cameras, label and panels

void VirtualCameraController::SetFollow(Transform* target) {
  lv::engine::VirtualCamera* follower = followerCamera.Get();
  if (follower == nullptr) return;
  follower->gameObject()->SetActive(true);
  follower->follow = target;
  // Called after the new target is set, since the goose has just been placed at the fire point and
  // did not travel there.
  follower->OnTargetObjectWarped();
}

void VirtualCameraController::SetToDefault() {
  lv::engine::VirtualCamera* follower = followerCamera.Get();
  if (follower == nullptr) return;
  follower->gameObject()->SetActive(false);
  follower->follow = nullptr;
  // The follower is parked at the main camera's position, so the next SetFollow starts from there
  // rather than from where the last goose landed.
  if (lv::engine::VirtualCamera* main = mainCamera.Get()) follower->transform()->SetPosition(main->transform()->position());
}

void BestScoreLabel::SetDistanceDisplay(float distance) {
  // Rounds to whole units for display, so 12.6 shows as 13, whereas the score is cut down to a
  // whole number.
  if (lv::engine::ui::Text* text = textDistance.Get()) text->SetText(fmt::format("{:.0f}", distance));
}

void BestScoreLabel::SetLengthPosition(float xLength) {
  const Vector3 at = transform()->position();
  transform()->SetPosition(Vector3(xLength, at.y, at.z));
}

void BestScoreLabel::Active(bool active) { gameObject()->SetActive(active); }

void TossGooseMainGamePanel::SetDrainingValue(float current) {
  if (lv::engine::ui::Slider* bar = powerDrainingBar.Get()) bar->SetValue(current);
}

void TossGooseMainGamePanel::SetScore(std::int32_t score) {
  if (lv::engine::ui::Text* text = textScore.Get()) text->SetText(std::to_string(score));
}

void TossGooseMainGamePanel::SetBerry(std::int32_t berryCount) {
  // Icons with an index below the count are shown: a count of 2 out of 3 shows the first two. Zero
  // or a negative count hides them all.
  for (std::size_t i = 0; i < berrys.size(); ++i) lv::engine::SetShown(berrys[i], static_cast<std::int32_t>(i) < berryCount);
}

void TossGooseMainGamePanel::SetDynamicDistance(float distance) {
  if (lv::engine::ui::Text* text = textDynamicDistance.Get()) text->SetText(fmt::format("{:.0f} m.", distance));
}

void TossGooseInfo::Start() {
  ArcadeInfomationElement::Start();
  SetHowToPlayInfomation(LocalizationSystem::GetTossTheGooseLocalize(ArcadeGameLocalizedKey::HowToPlayInfo));
}

// ---- the manager

std::string TossTheGooseGameManager::SceneKey() { return std::string(ArcadeGameSceneKey::TossTheGoose); }

// Can be null, and the callers test for that, so the throw itself runs without a panel.
TossGooseMainGamePanel* TossTheGooseGameManager::MainGamePanel() const {
  return ArcadeExternalUIManager::MainGamePanelAs<TossGooseMainGamePanel>();
}

lv::engine::CancellationToken TossTheGooseGameManager::PlayToken() {
  if (!play_) play_ = std::make_unique<lv::engine::CancellationTokenSource>();
  return play_->Token();
}

std::int32_t TossTheGooseGameManager::ScoreOfDistance(float distance) {
  // A distance of one and a half times ScorePerDistance gives 150. The cast drops the fraction and
  // does not round.
  return static_cast<std::int32_t>(distance / static_cast<float>(ScorePerDistance) * 100.f);
}

float TossTheGooseGameManager::GetCurrentGooseDistance() const {
  const CannonController* cannon = cannonController.Get();
  const GooseController* goose = cannon ? cannon->CurrentGoose() : nullptr;
  if (goose == nullptr) return 0;
  // The two offsets from x = 0 are added, which equals the gap when the cannon stands left of zero
  // and the goose right of it: -8 and 40 give 48, before the multiple.
  return (std::abs(cannon->transform()->position().x) + std::abs(goose->transform()->position().x)) *
         static_cast<float>(DistanceMultiple);
}

void TossTheGooseGameManager::IntroductionEnter() {
  ArcadeExternalGameManager<TossTheGooseGameManager>::IntroductionEnter();
  // Each template is pooled with the full count, because the random choice may pick the same one
  // for all the places.
  for (const Ref<Spring>& spring : springTemplates) PoolHelper::InitPool(spring.Get(), springCount);
  for (const Ref<Obstacle>& obstacle : obstacleTemplates) PoolHelper::InitPool(obstacle.Get(), obstacleCount);
  BindTriggers();
}

void TossTheGooseGameManager::BindTriggers() {
  // Old connections go first, so entering the introduction again does not make one press act
  // twice.
  for (lv::Connection& connection : triggerConnections_) connection.Disconnect();
  triggerConnections_.clear();
  TossGooseMainGamePanel* panel = MainGamePanel();
  if (panel == nullptr) return;
  if (ImageTrigger* cannon = panel->CannonTrigger()) {
    cannon->onMouseDown().Clear();
    cannon->onMouseUp().Clear();
    cannon->onMouseDrag().Clear();
    // The order of a shot is press, drag, release: the press starts the gauge, a drag only moves
    // the aim and the release fires.
    triggerConnections_.push_back(cannon->onMouseDown().Add([this](Vector2 point) { OnBeginAim(point); }));
    triggerConnections_.push_back(cannon->onMouseDrag().Add([this](Vector2 point) { OnUpdateAim(point); }));
    triggerConnections_.push_back(cannon->onMouseUp().Add([this](Vector2 point) { OnFinishAim(point); }));
  }
  if (ImageTrigger* berry = panel->BerryTrigger()) {
    berry->onMouseDown().Clear();
    berry->onMouseUp().Clear();
    berry->onMouseDrag().Clear();
    // A berry is shot on the press itself, so no release handler is bound.
    triggerConnections_.push_back(berry->onMouseDown().Add([this](Vector2 point) {
      OnPrepareShootBerry(point);
      OnShootBerry(point);
    }));
    triggerConnections_.push_back(berry->onMouseDrag().Add([this](Vector2 point) { OnUpdateTargetBerry(point); }));
  }
}

void TossTheGooseGameManager::SetTriggerShown(ImageTrigger* trigger, bool shown) {
  if (trigger != nullptr) trigger->gameObject()->SetActive(shown);
}

void TossTheGooseGameManager::SetAimingShown(bool shown) { lv::engine::SetShown(aimingVisual, shown); }

void TossTheGooseGameManager::GamePlayEnter() {
  ArcadeExternalGameManager<TossTheGooseGameManager>::GamePlayEnter();
  // Cancels a result still waiting from the play before. A cancelled source cannot be used again,
  // hence the new one.
  if (play_) play_->Cancel();
  play_ = std::make_unique<lv::engine::CancellationTokenSource>();
  lastScore_ = -1;
  // Reopens the throw for its one result; while this stays true, OnGooseStopped ignores the
  // reports it gets.
  resultPending_ = false;
  SetBerryCount(DefaultBerryCount);
  TossGooseMainGamePanel* panel = MainGamePanel();
  if (panel != nullptr) {
    // The triggers take turns: the cannon's is shown until the shot, the berry's after it.
    SetTriggerShown(panel->CannonTrigger(), true);
    SetTriggerShown(panel->BerryTrigger(), false);
    panel->SetDynamicDistance(0);
  }
  SetAimingShown(false);
  GenerateProp();
}

void TossTheGooseGameManager::GamePlayExit() {
  ArcadeExternalGameManager<TossTheGooseGameManager>::GamePlayExit();
  // Leaving play while the trigger is still held would otherwise let the gauge swing on, as Update
  // steps it in any game state.
  StopDrainingCannonPower();
  if (TossGooseMainGamePanel* panel = MainGamePanel()) {
    SetTriggerShown(panel->CannonTrigger(), false);
    SetTriggerShown(panel->BerryTrigger(), false);
  }
  SetAimingShown(false);
}

// ---- props

void TossTheGooseGameManager::ClearSpring() {
  for (const Ref<Spring>& spring : createdSprings) {
    // Returned under the stored template name, because PoolSpring renames the object with its
    // index.
    if (Spring* placed = spring.Get()) GooseReturnToPool(placed->TemplateName(), placed->gameObject());
  }
  createdSprings.clear();
}

void TossTheGooseGameManager::ClearObstacle() {
  for (const Ref<Obstacle>& obstacle : createdObstacles) {
    if (Obstacle* placed = obstacle.Get()) GooseReturnToPool(placed->TemplateName(), placed->gameObject());
  }
  createdObstacles.clear();
}

void TossTheGooseGameManager::ClearBerry() {
  const std::string poolName = berryTemplate ? berryTemplate->name() : std::string();
  // Berries share one template and are not renamed here, so a single pool name serves the whole
  // list.
  for (const Ref<GameObject>& berry : createdBerrys) GooseReturnToPool(poolName, berry.Get());
  createdBerrys.clear();
}

void TossTheGooseGameManager::ClearProp() {
  ClearSpring();
  ClearObstacle();
  ClearBerry();
}

const Spring* TossTheGooseGameManager::RandomeSpringTemplate() const {
  if (springTemplates.empty()) return nullptr;
  if (springTemplates.size() == 1) return springTemplates.front().Get();
  // The upper bound has to be exclusive, as the result is used directly as an index.
  return springTemplates[static_cast<std::size_t>(lv::engine::Random::Range(0, static_cast<std::int32_t>(springTemplates.size())))]
      .Get();
}

const Obstacle* TossTheGooseGameManager::RandomObstalceTemplate() const {
  if (obstacleTemplates.empty()) return nullptr;
  if (obstacleTemplates.size() == 1) return obstacleTemplates.front().Get();
  return obstacleTemplates[static_cast<std::size_t>(
                               lv::engine::Random::Range(0, static_cast<std::int32_t>(obstacleTemplates.size())))]
      .Get();
}

// Gives out a free point and removes it, so no two props get the same entry. From A, B, C the
// first call with first set takes A and leaves B and C to chance. Returns false with point
// unchanged when none is left.
bool TossTheGooseGameManager::TakePropPosition(bool first, Vector2& point) {
  if (propPointTemps.empty()) return false;
  const std::size_t index =
      first ? 0 : static_cast<std::size_t>(lv::engine::Random::Range(0, static_cast<std::int32_t>(propPointTemps.size())));
  point = propPointTemps[index];
  propPointTemps.erase(propPointTemps.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

void TossTheGooseGameManager::PoolSpring(bool isFirstPosition, std::int32_t index) {
  const Spring* prefab = RandomeSpringTemplate();
  Pooling* pools = GoosePools();
  if (prefab == nullptr || pools == nullptr) {
    lv::engine::Debug::LogWarning("Redi Zav Udidi: the field has no spring template; no spring is placed");
    return;
  }
  Vector2 point;
  // The point is taken before the pool is asked, so it stays used up even if no spring comes back.
  if (!TakePropPosition(isFirstPosition, point)) {
    lv::engine::Debug::LogWarning("Redi Zav Udidi: more props than the field's points; a spring is not placed");
    return;
  }
  const std::string poolName = prefab->gameObject()->name();
  Spring* spring = pools->GetObject(poolName, prefab, worldParent.Get());
  if (spring == nullptr) return;
  spring->Initialize(poolName);
  // Named after its template and its place in the throw (a reused copy does not grow its name).
  spring->gameObject()->SetName(poolName + " - " + std::to_string(index));
  spring->transform()->SetPosition(Vector3(point.x, point.y, 0));
  createdSprings.emplace_back(spring);
}

void TossTheGooseGameManager::GenerateSpring() {
  // Only the first spring gets the list's first point; the others are spread at random.
  for (std::int32_t i = 0; i < springCount; ++i) PoolSpring(i == 0, i);
}

// Runs on the points the springs left over: 10 points and 4 springs leave 6. A missing template or
// point ends the loop, while a failed pool request skips just that obstacle.
void TossTheGooseGameManager::GenerateObstacle() {
  Pooling* pools = GoosePools();
  for (std::int32_t i = 0; i < obstacleCount; ++i) {
    const Obstacle* prefab = RandomObstalceTemplate();
    if (prefab == nullptr || pools == nullptr) {
      lv::engine::Debug::LogWarning("Redi Zav Udidi: the field has no obstacle template; no obstacle is placed");
      return;
    }
    Vector2 point;
    if (!TakePropPosition(false, point)) {
      lv::engine::Debug::LogWarning("Redi Zav Udidi: more props than the field's points; an obstacle is not placed");
      return;
    }
    const std::string poolName = prefab->gameObject()->name();
    Obstacle* obstacle = pools->GetObject(poolName, prefab);
    if (obstacle == nullptr) continue;
    obstacle->Initialize(poolName);
    obstacle->transform()->SetPosition(Vector3(point.x, point.y, 0));
    createdObstacles.emplace_back(obstacle);
  }
}

void TossTheGooseGameManager::GenerateProp() {
  // The last throw's props go back first, so they can be handed out again below.
  ClearProp();
  propPointTemps.clear();
  // Worked on as a copy, since placing props erases points and the visualizer's own list must stay
  // whole for the next throw.
  if (const PropVisualizer* points = propVisualizer.Get()) propPointTemps = points->objectPoints;
  GenerateSpring();
  GenerateObstacle();
}

// ---- aiming and the power gauge

void TossTheGooseGameManager::SetAiming(Vector2 point) {
  // A zero point is taken as no position and leaves both the aim and the marker as they were.
  if (point == Vector2(0, 0)) return;
  if (CannonController* cannon = cannonController.Get()) cannon->AimAt(Vector3(point.x, point.y, 0));
  if (Transform* marker = aimingVisual.Get()) marker->SetPosition(Vector3(point.x, point.y, 0));
}

void TossTheGooseGameManager::OnBeginAim(Vector2 point) {
  SetAimingShown(true);
  SetAiming(point);
  StartDrainingCannonPower();
}

void TossTheGooseGameManager::OnUpdateAim(Vector2 point) { SetAiming(point); }

void TossTheGooseGameManager::SetCannonPower(float power) {
  currentCannonPower = power;
  if (TossGooseMainGamePanel* panel = MainGamePanel()) panel->SetDrainingValue(power);
}

void TossTheGooseGameManager::StartDrainingCannonPower() {
  currentCannonPower = MinCannonPower;
  gauge_ = Gauge::Increasing;
  // No frame has this number, so the step below is sure to run. It then records the current frame,
  // and Update does not step a second time in it.
  gaugeSteppedFrame_ = -1;
  StepCannonPower(Time::DeltaTime());
}

void TossTheGooseGameManager::StopDrainingCannonPower() { gauge_ = Gauge::None; }

// One frame of the gauge's swing: a turn at either end starts the other way in the same frame.
void TossTheGooseGameManager::StepCannonPower(float deltaTime) {
  const std::int64_t frame = Time::FrameCount();
  if (gauge_ == Gauge::None || frame == gaugeSteppedFrame_) return;
  gaugeSteppedFrame_ = frame;
  if (gauge_ == Gauge::Increasing) {
    // The range is checked before the step, so a value can pass an end for one frame. With a
    // maximum of 100 and steps of 5, 98 goes to 103; the next frame sets 100, turns and ends at
    // 95.
    if (currentCannonPower < MaxCannonPower) {
      SetCannonPower(currentCannonPower + CannonPowerDrainingScale * deltaTime);
      return;
    }
    SetCannonPower(MaxCannonPower);
    gauge_ = Gauge::Decreasing;
    SetCannonPower(currentCannonPower - CannonPowerDrainingScale * deltaTime);
    return;
  }
  if (currentCannonPower > MinCannonPower) {
    SetCannonPower(currentCannonPower - CannonPowerDrainingScale * deltaTime);
    return;
  }
  // The same turn at the lower end: the overshoot is pulled back to the minimum before the first
  // step up.
  SetCannonPower(MinCannonPower);
  gauge_ = Gauge::Increasing;
  SetCannonPower(currentCannonPower + CannonPowerDrainingScale * deltaTime);
}

void TossTheGooseGameManager::OnFinishAim(Vector2 point) {
  // Freezes the gauge first, so the power fired is the one last shown on the bar.
  StopDrainingCannonPower();
  SetAiming(point);
  if (CannonController* cannon = cannonController.Get()) {
    // The callback captures this manager. Continuose and Quit drop it through ClearCurrentGoose.
    cannon->Fire(currentCannonPower, [this](GooseController& goose) { OnGooseStopped(goose); }, worldParent.Get());
  }
  SetAimingShown(false);
  if (TossGooseMainGamePanel* panel = MainGamePanel()) {
    // Hiding the cannon trigger limits a play to one shot, and berries become available only now
    // that a goose can be hit.
    SetTriggerShown(panel->CannonTrigger(), false);
    SetTriggerShown(panel->BerryTrigger(), true);
  }
}

// ---- berries

void TossTheGooseGameManager::SetBerryCount(std::int32_t count) {
  remainigBerryCount = count;
  if (TossGooseMainGamePanel* panel = MainGamePanel()) panel->SetBerry(remainigBerryCount);
}

void TossTheGooseGameManager::ModiflyBerryCount(std::int32_t change) { SetBerryCount(remainigBerryCount + change); }

void TossTheGooseGameManager::OnPrepareShootBerry(Vector2 point) {
  SetAimingShown(true);
  if (Transform* marker = aimingVisual.Get()) marker->SetPosition(Vector3(point.x, point.y, 0));
}

void TossTheGooseGameManager::OnUpdateTargetBerry(Vector2 point) {
  if (Transform* marker = aimingVisual.Get()) marker->SetPosition(Vector3(point.x, point.y, 0));
}

void TossTheGooseGameManager::OnShootBerry(Vector2 point) {
  SetAimingShown(false);
  Pooling* pools = GoosePools();
  if (berryTemplate && pools != nullptr) {
    if (GameObject* berry = pools->GetObject(berryTemplate->name(), berryTemplate.Get(), worldParent.Get())) {
      berry->transform()->SetPosition(Vector3(point.x, point.y, 0));
      createdBerrys.emplace_back(berry);
    }
  }
  // A berry is spent on each press, whether or not it hits a goose.
  ModiflyBerryCount(-1);
  if (remainigBerryCount < 1) {
    if (TossGooseMainGamePanel* panel = MainGamePanel()) SetTriggerShown(panel->BerryTrigger(), false);
  }
  std::array<lv::engine::Collider2D*, 16> found{};
  // At most 16 colliders are looked at, those the mask lets through around the pressed point.
  const int count = lv::engine::Physics2D::OverlapCircle(point, berryHitRadius, found, berryTargetMask);
  for (int i = 0; i < count; ++i) {
    if (GooseController* goose = GooseOf(*found[static_cast<std::size_t>(i)], TargetBerryTag)) {
      goose->Bounce(berryHitForce);
      // Stops at the first goose found, so one with several colliders in the circle is bounced
      // once.
      return;
    }
  }
}

// ---- the throw's end

void TossTheGooseGameManager::Update() {
  // Stepped before the state check, so the gauge depends on its own mode alone; it does nothing
  // when the mode is None.
  StepCannonPower(Time::DeltaTime());
  if (state.Current() != ArcadeGameState::Play) return;
  const CannonController* cannon = cannonController.Get();
  if (cannon == nullptr || cannon->CurrentGoose() == nullptr) return;
  if (TossGooseMainGamePanel* panel = MainGamePanel()) panel->SetDynamicDistance(GetCurrentGooseDistance());
}

void TossTheGooseGameManager::OnGooseStopped(GooseController& goose) {
  // One result a throw: a goose caught as it comes to rest tells of its stop once more.
  if (resultPending_ || state.Current() != ArcadeGameState::Play) return;
  resultPending_ = true;
  // Read now, while the goose still lies where it stopped; the label is moved to this x to mark
  // the spot.
  const float x = goose.transform()->position().x;
  const float distance = GetCurrentGooseDistance();
  // Stored because GameResult pays it out only after the delay.
  lastScore_ = ScoreOfDistance(distance);
  if (BestScoreLabel* label = bestScoreLabel.Get()) {
    label->SetDistanceDisplay(distance);
    label->SetLengthPosition(x);
    label->Active(true);
  }
  if (TossGooseMainGamePanel* panel = MainGamePanel()) {
    panel->SetScore(lastScore_);
    SetTriggerShown(panel->BerryTrigger(), false);
  }
  // The token lets a new play, Quit or OnDestroy cancel the wait before the reward is given.
  GameResult(PlayToken()).Forget();
}

Task<void> TossTheGooseGameManager::GameResult(lv::engine::CancellationToken token) {
  const lv::core::LifetimeToken alive = AliveToken();
  co_await lv::engine::Delay(kResultDelayMs, false, token);
  // The game may have left Play or been destroyed during the delay; in either case no victory or
  // reward follows.
  if (!alive || state.Current() != ArcadeGameState::Play) co_return;
  Victory();
  co_await GetReward(lastScore_);
}

Task<void> TossTheGooseGameManager::GetReward(std::int32_t score) { co_await GetAndShowReward(score); }

// Puts the field back to its state before the shot: goose, camera, marker, score, label and gauge.
// The base call comes last, so it starts from a cleared field. resultPending_ is left to
// GamePlayEnter.
void TossTheGooseGameManager::Continuose() {
  if (CannonController* cannon = cannonController.Get()) {
    cannon->ClearCurrentGoose();
    cannon->transform()->SetRotation(Quaternion::Euler(0, 0, 0));
  }
  if (VirtualCameraController* cameras = VirtualCameraController::Instance()) cameras->SetToDefault();
  if (Transform* marker = aimingVisual.Get()) {
    if (const Transform* rest = aimingVisualDefaultPoint.Get()) marker->SetPosition(rest->position());
  }
  if (TossGooseMainGamePanel* panel = MainGamePanel()) panel->SetScore(0);
  if (BestScoreLabel* label = bestScoreLabel.Get()) label->Active(false);
  SetCannonPower(MinCannonPower);
  ArcadeExternalGameManager<TossTheGooseGameManager>::Continuose();
}

void TossTheGooseGameManager::Quit() {
  // Cancelled first, so no delayed result can arrive while the goose and props are being returned.
  if (play_) play_->Cancel();
  StopDrainingCannonPower();
  if (CannonController* cannon = cannonController.Get()) cannon->ClearCurrentGoose();
  ClearProp();
  ArcadeExternalGameManager<TossTheGooseGameManager>::Quit();
}

void TossTheGooseGameManager::OnDestroy() {
  if (play_) play_->Cancel();
  // The trigger handlers capture this and must not outlive the manager.
  for (lv::Connection& connection : triggerConnections_) connection.Disconnect();
  triggerConnections_.clear();
  ArcadeExternalGameManager<TossTheGooseGameManager>::OnDestroy();
}

}  // namespace Lumaville
