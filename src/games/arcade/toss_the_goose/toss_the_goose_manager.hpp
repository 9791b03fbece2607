#pragma once
// Redi Zav Udidi ("ard00004"): a side view of a field. The player aims a cannon with the pointer;
// while the press lasts a power gauge swings from 500 to 2000 and back (600 a second), and the
// release fires a goose to the right with the power of that moment. Springs on the field throw the
// goose onward (each at most twice a throw), obstacles catch it and end the flight, and three
// berries a throw, dropped by taps on the field, kick a goose within their reach upward and on.
// Once the goose lies still or is caught its distance from the cannon is the score (3000 m make 100
// points); two seconds later the throw is won and the score claimed. Every throw is won. Main
// thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/mono_singleton.hpp"
#include "core/state_controller.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/tasks.hpp"
#include "games/arcade/arcade_external_game_manager.hpp"
#include "games/arcade/arcade_panels.hpp"

namespace lv::engine {
class Animator;
class ParticleSystem;
class SceneManager;
class VirtualCamera;
}  // namespace lv::engine

namespace Lumaville {

enum class GooseStateType : std::int32_t { Ready = 0, Fly = 1, Fall = 2, Stop = 3 };

class GooseController;
using GooseStateController = Core::StateMachine::StateController<GooseStateType, GooseController*>;

class GooseState : public Core::StateMachine::State<GooseStateType, GooseController*> {
 public:
  void Enter() override {}
  void Update(float) override {}
  void Exit() override {}

 protected:
  GooseController& Goose() const;
};

class GooseReady final : public GooseState {
 public:
  static constexpr int ReadyAnimState = 0;
  GooseStateType type() const override { return GooseStateType::Ready; }
  void Enter() override;
};

class GooseFly final : public GooseState {
 public:
  static constexpr int FlyAnimState = 1;
  float fallDelay = 0;
  GooseStateType type() const override { return GooseStateType::Fly; }
  void Enter() override;
  void Update(float deltaTime) override;
};

class GooseFall final : public GooseState {
 public:
  static constexpr int FallAnimState = 2;
  static constexpr float RotateSpeed = 100.f;
  float stopDelay = 0;
  GooseStateType type() const override { return GooseStateType::Fall; }
  void Enter() override;
  void Update(float deltaTime) override;
};

class GooseStop final : public GooseState {
 public:
  static constexpr int StopAnimState = 3;
  GooseStateType type() const override { return GooseStateType::Stop; }
  void Enter() override;
};

// The goose: launched once by a force along its facing, kicked by springs and berries, and at rest
// (or caught) it tells the manager through onStopped. It never travels left.
class GooseController : public lv::engine::Cloneable<GooseController>, public lv::engine::ICollisionHandler2D {
 public:
  static constexpr const char* AnimStateParam = "State";
  static constexpr const char* GroundTag = "Floor";
  static constexpr std::int32_t LimitVFXGroundBounceCount = 1;

  GooseController();
  // A pooled copy has states of its own and starts uninitialised.
  GooseController(const GooseController& other);

  GooseStateController stateController;
  std::shared_ptr<GooseReady> ready;
  std::shared_ptr<GooseFly> fly;
  std::shared_ptr<GooseFall> fall;
  std::shared_ptr<GooseStop> stop;
  std::function<void(GooseController&)> onStopped;
  std::int32_t currentGroundBoucneCount = 0;
  bool isInitialized = false;

  // The parts of the goose's own object: its body, animator, the drawn sprite (the child "Sprite")
  // and the bounce effect (the child "BounceEffect").
  lv::engine::Rigidbody2D* rb();
  lv::engine::Animator* animator();
  lv::engine::Transform* spriteTransform();
  lv::engine::ParticleSystem* boucneEffect();

  lv::engine::Vector2 Velocity();
  GooseStateType CurrentState() const { return current_; }
  std::int32_t BounceEffectPlays() const { return bounceEffectPlays_; }

  void Initialize();
  void Launch(float force);
  void Bounce(float force);
  void Die();
  void OnStopEventInvoke();
  void PlayAnimationState(int state);
  void RotateSpritePhysic(lv::engine::Vector3 velocity);
  void ChangeState(GooseStateType state);

  void OnCollisionEnter2D(lv::engine::Collider2D& other) override;

 protected:
  void Update() override;

 private:
  void PlayBounceEffect();
  void RegisterStates();

  GooseStateType current_ = GooseStateType::Ready;
  std::int32_t bounceEffectPlays_ = 0;
  bool statesRegistered_ = false;
};

// The cannon: its pivot turns toward the aim at 80 degrees a second, and the fire point under the
// pivot gives the goose its place and direction.
class CannonController : public lv::engine::Cloneable<CannonController> {
 public:
  static constexpr float AimRate = 80.f;
  static constexpr float MinAngle = 0.f;
  static constexpr float MaxAngle = 70.f;

  lv::engine::Ref<lv::engine::Transform> pivot;
  lv::engine::Ref<lv::engine::Transform> firePoint;
  lv::engine::Ref<lv::engine::ParticleSystem> fireEffect;
  lv::engine::Ref<GooseController> gooseTemplate;
  lv::engine::Quaternion aimRotation = lv::engine::Quaternion::identity();

  GooseController* CurrentGoose() const { return currentGoose_.Get(); }
  // The pivot's aim in degrees (0 to 70) that the pivot turns toward.
  float AimAngle() const { return aimAngle_; }

  void AimAt(lv::engine::Vector3 targetPosition);
  void Fire(float force, std::function<void(GooseController&)> onGooseStoped, lv::engine::Transform* worldParent);
  void ClearCurrentGoose();
  void UpdateAimRotation(float deltaTime);

 protected:
  void Update() override;

 private:
  lv::engine::Ref<GooseController> currentGoose_;
  float aimAngle_ = 0;
};

// A spring on the field: a goose entering its trigger is kicked; after two kicks in a throw the
// trigger is off until the spring is placed again.
class Spring : public lv::engine::Cloneable<Spring>, public lv::engine::ICollisionHandler2D {
 public:
  static constexpr const char* TargetTag = "Goose";
  static constexpr const char* BoucneAnimParam = "Bounce";
  static constexpr std::int32_t LimitCollisionCount = 2;

  float force = 400.f;
  std::int32_t currentBonceCount = 0;

  const std::string& TemplateName() const { return templateName_; }
  lv::engine::Collider2D* springCollider();
  lv::engine::Animator* animator();
  void Initialize(std::string templateName);

  void OnTriggerEnter2D(lv::engine::Collider2D& other) override;

 private:
  std::string templateName_;
};

// An obstacle on the field: the first goose that touches it is caught.
class Obstacle : public lv::engine::Cloneable<Obstacle>, public lv::engine::ICollisionHandler2D {
 public:
  static constexpr const char* TargetTag = "Goose";
  static constexpr const char* AnimStateParam = "State";
  static constexpr int ReadyAnimState = 0;
  static constexpr int TrapedAnimState = 1;

  bool isTrapped = false;

  const std::string& TemplateName() const { return templateName_; }
  lv::engine::Animator* animator();
  void Initialize(std::string templateName);
  void Ready();
  void Trapped();

  void OnCollisionEnter2D(lv::engine::Collider2D& other) override;

 private:
  std::string templateName_;
};

// The authored candidate places of the field's props.
class PropVisualizer : public lv::engine::Cloneable<PropVisualizer> {
 public:
  static constexpr float Depth = 0.f;
  lv::engine::Vector2 startAt;
  float leaght = 9.f;
  std::int32_t count = 10;
  std::vector<lv::engine::Vector2> objectPoints;
};

// The two shots of the game: the field's default shot and the follower that follows the goose.
class VirtualCameraController : public MonoSingletonNonCreation<VirtualCameraController> {
 public:
  lv::engine::Ref<lv::engine::VirtualCamera> mainCamera;
  lv::engine::Ref<lv::engine::VirtualCamera> followerCamera;

  void SetFollow(lv::engine::Transform* target);
  void SetToDefault();
};

// The label in the field at the landing point.
class BestScoreLabel : public lv::engine::Cloneable<BestScoreLabel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textDistance;

  void SetDistanceDisplay(float distance);
  void SetLengthPosition(float xLength);
  void Active(bool active);
};

class TossGooseMainGamePanel : public lv::engine::Cloneable<TossGooseMainGamePanel, ArcadeMainGamePanel> {
 public:
  lv::engine::Ref<ImageTrigger> cannonTrigger;
  lv::engine::Ref<ImageTrigger> berryTrigger;
  lv::engine::Ref<lv::engine::ui::Slider> powerDrainingBar;
  lv::engine::Ref<lv::engine::ui::Text> textScore;
  lv::engine::Ref<lv::engine::ui::Text> textDynamicDistance;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> berrys;

  ImageTrigger* CannonTrigger() const { return cannonTrigger.Get(); }
  ImageTrigger* BerryTrigger() const { return berryTrigger.Get(); }
  void SetDrainingValue(float current);
  void SetScore(std::int32_t score);
  void SetBerry(std::int32_t berryCount);
  void SetDynamicDistance(float distance);
};

class TossGooseInfo : public lv::engine::Cloneable<TossGooseInfo, ArcadeInfomationElement> {
 protected:
  void Start() override;
};

class TossGooseResultPanel : public lv::engine::Cloneable<TossGooseResultPanel, ArcadeGameResultPanel> {};

class TossTheGooseGameManager final : public ArcadeExternalGameManager<TossTheGooseGameManager> {
 public:
  static constexpr float MinCannonPower = 500.f;
  static constexpr float MaxCannonPower = 2000.f;
  static constexpr float CannonPowerDrainingScale = 600.f;
  static constexpr std::int32_t ScorePerDistance = 3000;
  static constexpr std::int32_t DistanceMultiple = 10;
  static constexpr std::int32_t DefaultBerryCount = 3;
  static constexpr const char* TargetBerryTag = "Goose";
  static constexpr std::int64_t kResultDelayMs = 2000;

  lv::engine::Ref<CannonController> cannonController;
  lv::engine::Ref<BestScoreLabel> bestScoreLabel;
  lv::engine::Ref<PropVisualizer> propVisualizer;
  lv::engine::Ref<lv::engine::Transform> aimingVisualDefaultPoint;
  lv::engine::Ref<lv::engine::Transform> aimingVisual;
  lv::engine::Ref<lv::engine::Transform> worldParent;
  lv::engine::Ref<lv::engine::GameObject> berryTemplate;
  std::uint32_t berryTargetMask = lv::engine::Physics2D::AllLayers;
  float berryHitRadius = 1.5f;
  float berryHitForce = 400.f;
  std::vector<lv::engine::Ref<Spring>> springTemplates;
  std::int32_t springCount = 7;
  std::vector<lv::engine::Ref<Obstacle>> obstacleTemplates;
  std::int32_t obstacleCount = 3;

  std::vector<lv::engine::Ref<lv::engine::GameObject>> createdBerrys;
  std::vector<lv::engine::Ref<Spring>> createdSprings;
  std::vector<lv::engine::Ref<Obstacle>> createdObstacles;
  std::vector<lv::engine::Vector2> propPointTemps;
  float currentCannonPower = 0;
  std::int32_t remainigBerryCount = DefaultBerryCount;

  std::string SceneKey() override;
  std::string GameId() override { return "ard00004"; }
  std::string TicketId() override { return "mat00277__"; }
  TossTheGooseGameManager* module() override { return this; }

  void IntroductionEnter() override;
  void GamePlayEnter() override;
  void GamePlayExit() override;
  void Continuose() override;
  void Quit() override;

  TossGooseMainGamePanel* MainGamePanel() const;

  // The score of a distance in metres: distance / 3000 x 100, toward zero.
  static std::int32_t ScoreOfDistance(float distance);
  // (|x of the cannon| + |x of the goose|) x 10, or 0 without a goose.
  float GetCurrentGooseDistance() const;
  bool IsDrainingCannonPower() const { return gauge_ != Gauge::None; }
  // The score of the throw's result, once the goose has stopped (-1 before).
  std::int32_t LastScore() const { return lastScore_; }

  void OnBeginAim(lv::engine::Vector2 point);
  void OnUpdateAim(lv::engine::Vector2 point);
  void OnFinishAim(lv::engine::Vector2 point);
  void OnPrepareShootBerry(lv::engine::Vector2 point);
  void OnUpdateTargetBerry(lv::engine::Vector2 point);
  void OnShootBerry(lv::engine::Vector2 point);
  void OnGooseStopped(GooseController& goose);

  void GenerateProp();
  void ClearProp();
  void SetCannonPower(float power);
  void SetBerryCount(std::int32_t count);
  void ModiflyBerryCount(std::int32_t change);

  // The game's scene, as its content lays it out: the cannon, the field with its floor and end
  // wall, the prop points, the templates, the cameras and the panels.
  static void RegisterScene(lv::engine::SceneManager& scenes);
  static void BuildScene();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Gauge { None, Increasing, Decreasing };

  void BindTriggers();
  void SetAiming(lv::engine::Vector2 point);
  void StartDrainingCannonPower();
  void StopDrainingCannonPower();
  void StepCannonPower(float deltaTime);
  void ClearSpring();
  void ClearObstacle();
  void ClearBerry();
  void GenerateSpring();
  void GenerateObstacle();
  void PoolSpring(bool isFirstPosition, std::int32_t index);
  bool TakePropPosition(bool first, lv::engine::Vector2& point);
  const Spring* RandomeSpringTemplate() const;
  const Obstacle* RandomObstalceTemplate() const;
  void SetTriggerShown(ImageTrigger* trigger, bool shown);
  void SetAimingShown(bool shown);
  lv::engine::Task<void> GameResult(lv::engine::CancellationToken token);
  lv::engine::Task<void> GetReward(std::int32_t score);
  lv::engine::CancellationToken PlayToken();

  Gauge gauge_ = Gauge::None;
  std::int64_t gaugeSteppedFrame_ = -1;
  std::int32_t lastScore_ = -1;
  bool resultPending_ = false;
  std::unique_ptr<lv::engine::CancellationTokenSource> play_;
  std::vector<lv::Connection> triggerConnections_;
};

}  // namespace Lumaville
