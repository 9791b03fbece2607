#pragma once
// Rivuzoda Vuvazidu ("ard00005"): goldfish and guppies wander about a pool seen from above. A tap
// dips a paper scoop where the pointer is and a soak bar fills (0.5 a second); the next tap lifts
// it, and every fish with at least 7 of its colliders inside the scoop's circle is caught and
// scores. A lift while the bar is within 0.82 to 0.87 only weakens the paper (a paper takes two
// such lifts); any other lift, or a full bar, breaks it. A spare paper comes 2 s after a break;
// when the last paper breaks the game is won and the score is claimed. No fish come during a game.
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/count_down.hpp"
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
class Camera;
class SceneManager;
}  // namespace lv::engine

namespace Lumaville {

enum class FishStateType : std::int32_t { Idle = 0, Move = 1 };
enum class FishType : std::int32_t { Goldfish = 0, Guppyfish = 1 };

struct FishInfo {
  std::int32_t spawnCount = 0;
  std::int32_t scoreBonus = 0;
};

class FishController;
using FishStateController = Core::StateMachine::StateController<FishStateType, FishController*>;

class FishState : public Core::StateMachine::State<FishStateType, FishController*> {
 public:
  void Enter() override {}
  void Update(float) override {}
  void Exit() override {}

 protected:
  FishController* Fish() const;
};

class FishIdle final : public FishState {
 public:
  static constexpr float StandybyTimeMin = 1.0f;
  static constexpr float StandybyTimeMax = 2.5f;
  static constexpr int AnimationIdleState = 0;

  FishStateType type() const override { return FishStateType::Idle; }
  void Enter() override;
  void Update(float deltaTime) override;

  CountDown standybyCountown;
};

class FishMove final : public FishState {
 public:
  static constexpr std::int32_t SpeedMin = 1;
  static constexpr std::int32_t SpeedMax = 6;
  static constexpr int AnimationMoveState = 1;
  static constexpr float StopDistance = 1.0f;

  FishStateType type() const override { return FishStateType::Move; }
  void Enter() override;
  void Update(float deltaTime) override;

  lv::engine::Vector3 targetPosition;
  float speed = 0;
};

class FishController : public lv::engine::Cloneable<FishController> {
 public:
  static constexpr float turnRate = 8.f;
  static constexpr const char* AnimationStateParam = "State";

  FishController();
  // A pooled copy keeps the template's kind and animator, and has states of its own.
  FishController(const FishController& other);

  FishType type = FishType::Goldfish;
  lv::engine::Ref<lv::engine::Animator> animator;
  FishStateController stateController;
  std::shared_ptr<FishIdle> fishIdleState;
  std::shared_ptr<FishMove> fishMoveState;
  lv::engine::Quaternion quaternionTarget;

  FishType Type() const { return type; }
  const std::string& TemplateName() const { return templateName_; }
  void Initialize(std::string templateName);
  // Turns toward the point about z.
  void LookAt(lv::engine::Vector3 target);
  void SetAnimationState(int state);
  FishStateType CurrentState() const { return current_; }

 protected:
  void Update() override;

 private:
  friend class FishIdle;
  friend class FishMove;
  std::string templateName_;
  FishStateType current_ = FishStateType::Idle;
  // Not copied: a copy registers its own states.
  bool statesRegistered_ = false;
};

// The paper scoop: soaks while in the water and judges the lift.
class FishScoop : public lv::engine::Cloneable<FishScoop> {
 public:
  static constexpr float DRAIN_VALUE = 0.5f;
  static constexpr float MIN_SUCCESS_VALUE = 0.82f;
  static constexpr float MAX_SUCCESS_VALUE = 0.87f;
  static constexpr float START_VALUE = 0.f;

  lv::engine::Ref<lv::engine::Animator> animator;
  float scoopValue = START_VALUE;
  bool isScooping = false;
  std::function<void()> onFinishScooping;
  std::function<void()> onScooperWeakness;
  std::function<void()> onScooperBroken;
  // The soak shown as it changes (the manager's panel's bar).
  std::function<void(float)> onScoopValue;

  void Init(std::function<void()> finishScoop, std::function<void()> weakness, std::function<void()> broken);
  void StartScooping(lv::engine::Vector3 position);
  // While scooping: the weakness callback within the window, otherwise the broken one.
  void StopScooping();
  void PlayAnimation(const std::string& key);
  // The state played last ("" before the first).
  const std::string& LastAnimation() const { return lastAnimation_; }

 protected:
  void Update() override;

 private:
  std::string lastAnimation_;
};

// The catch test: fish with at least RequestContractCount of their colliders in the circle. Its
// buffer, maps and result list are reused, so a lift allocates nothing once they have grown.
class FishScooper {
 public:
  static constexpr std::int32_t RequestContractCount = 7;
  static constexpr const char* TargetTag = "Fish";
  static constexpr std::size_t kBufferSize = 50;

  const std::vector<FishController*>& GetOverlapedFish(lv::engine::Vector3 scoopPoint, float scoopRadius,
                                                        std::uint32_t layerMask);

 private:
  // A fish under the scoop: the parent object its colliders hang from, and how many lie inside.
  struct Overlaped {
    const lv::engine::GameObject* key = nullptr;
    FishController* fish = nullptr;
    std::int32_t contractCount = 0;
  };

  std::array<lv::engine::Collider2D*, kBufferSize> overlapBuffer_{};
  // At most one entry a collider of the buffer; reserved once, cleared each lift.
  std::vector<Overlaped> overlapedFishs_;
  std::vector<FishController*> valideOverlapedFish_;
};

class GoldfishScoopingMainGamePanel
    : public lv::engine::Cloneable<GoldfishScoopingMainGamePanel, ArcadeMainGamePanel> {
 public:
  lv::engine::Vector3 offset;
  lv::engine::Ref<lv::engine::ui::Image> healthImage;
  lv::engine::Ref<lv::engine::ui::Text> scooperCountText;
  lv::engine::Ref<lv::engine::ui::Text> scoreText;
  lv::engine::Ref<lv::engine::ui::Slider> interectBar;
  lv::engine::Ref<lv::engine::Transform> popupContainer;
  lv::engine::Ref<ArcadeBubblePopup> scoreBonusPopupTemplate;

  void SetScore(std::int32_t score);
  // "x " and the count.
  void SetScooperCount(std::int32_t scooperCount);
  void SetInterectBar(float value);
  void SetActiveInterectBar(bool active);
  void SetInterectBarPosition(lv::engine::Vector3 position);
  // The health fill tweened to the value over 1 s.
  void SetHealth(float value);
  void HealthAnimation(float value);
  void CreateScoreBonusPopup(std::int32_t scoreBonus, lv::engine::Vector3 position);
  const std::string& LastBubble() const { return lastBubble_; }

 private:
  std::string lastBubble_;
};

class GoldFishScoopingInfoElement : public lv::engine::Cloneable<GoldFishScoopingInfoElement, ArcadeInfomationElement> {
 protected:
  void Start() override;
};

class FishScoopingGameManager final : public ArcadeExternalGameManager<FishScoopingGameManager> {
 public:
  static constexpr std::int32_t DEFAULT_BEGIN_SCOOPER_COUNT = 2;
  static constexpr float DEFAULT_FISHSCOOP_HEALTH = 2.0f;
  static constexpr float DEFAULT_TIME_REFILL = 2.0f;
  static constexpr float waitAnimation = 0.8f;

  // Spawn counts and points of the two kinds.
  static const std::map<FishType, FishInfo>& fishInfo();

  std::vector<lv::engine::Ref<FishController>> fishTemplates;
  lv::engine::Ref<lv::engine::Transform> centerSpawnPoint;
  lv::engine::Ref<lv::engine::Transform> worldParent;
  lv::engine::Vector2 poolArea;
  float scoopRadius = 1.f;
  std::uint32_t scoopLayer = lv::engine::Physics2D::AllLayers;
  lv::engine::Ref<lv::engine::Camera> gameCamera;
  lv::engine::Ref<FishScoop> scooper;
  std::vector<lv::engine::Ref<FishController>> arrivedFishs;
  FishScooper fishScooper;
  std::int32_t score = 0;
  std::int32_t currentFishScoopCount = 0;
  float currentFishScoopHealth = 0;
  bool isScooping = false;
  bool isPlaying = false;
  CountDown coundownDelayRefillFishScoop;

  std::string SceneKey() override;
  std::string GameId() override { return "ard00005"; }
  std::string TicketId() override { return "mat00443__"; }
  FishScoopingGameManager* module() override { return this; }

  void InitializeEnter() override;
  void IntroductionEnter() override;
  void GamePlayEnter() override;
  void GamePlayExit() override;
  void GameVictoryEnter() override;
  void Quit() override;

  GoldfishScoopingMainGamePanel* MainGamePanel() const;
  ArcadeInfomationElement* Infomation() const;
  // A uniform point of the pool area about its centre (x drawn first, then y).
  lv::engine::Vector3 GetRandomPositionOnArea() const;
  // The pointer's press during play: dips a paper, or lifts the one in the water.
  void Interect(lv::engine::Vector3 position);
  void FinishScooping();
  void CalculateScoopingFish(lv::engine::Vector3 point);
  void OnFishScoopWeakness();
  void OnFishScoopBroken();
  void OnRefillFishScoop();

  // The game's scene, as its content lays it out: the pool, the fish templates, the scoop, the
  // camera and the panels.
  static void RegisterScene(lv::engine::SceneManager& scenes);
  static void BuildScene();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void StartScooping();
  void GenerateFish();
  void CreateFish(const FishController& fishTemplate, std::int32_t count);
  void ReturnAllFish();
  void OnScoopedFish(const std::vector<FishController*>& fishs, lv::engine::Vector3 point);
  void SetScoopShown(bool shown);
  lv::engine::Task<void> DelayAnimation(lv::engine::CancellationToken token);

  std::unique_ptr<lv::engine::CancellationTokenSource> hideScoop_;
};

}  // namespace Lumaville
