/*
 * Declares the numbers that tune the circus run and the types that play it. The manager holds
 * score, meter and track layout, the runner turns physics contacts into calls on the manager, and
 * camera and panel show the result. Three states change separately: the base class's state for the
 * stage of the game, gameState for whether taps and meter count, and the runner's state for how he
 * moves. Scene objects are held through Ref handles that are tested before use, while the manager
 * owns its cancellation source.
 */
#pragma once
// Dazida Duv Eva ("ard00002"): Zav Izi runs right at a constant speed along a circus track of 23
// obstacles (flowers, single and double hoops) and six coins, and a tap anywhere makes him jump.
// Touching an obstacle loses the run at once; reaching the podium wins it two seconds later. Each
// obstacle passed scores 15, each coin 30; a meter counts 100 a second between the start and end
// points. Each run lays out a new track: the obstacle kinds under fixed quotas, the gaps by a rule of
// three phases that grow slowly along the track. Won or lost, the score is claimed. Main thread
// only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/count_down.hpp"
#include "core/mono_singleton.hpp"
#include "core/state_manager.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/tasks.hpp"
#include "games/arcade/arcade_external_game_manager.hpp"
#include "games/arcade/arcade_panels.hpp"

namespace lv::engine {
class Animator;
class SceneManager;
}  // namespace lv::engine

namespace Lumaville {

// Gameplay lasts from the end of the countdown until the last obstacle is passed, and is the one
// value in which the manager's Update does any work.
enum class TaoKaiGameState : std::int32_t { Menu = 0, Gameplay = 1, Reward = 2 };
enum class TaoKaiState : std::int32_t { Idle = 0, Runing = 1, Jumping = 2, Win = 3 };
enum class TaoKaiObstacleType : std::int32_t { Flower = 0, SingleHoop = 1, DoubleHoop = 2 };
// The values double as indexes into the chance tables, so reordering them would change which limit
// belongs to which gap.
enum class TaoKaiObstacleDistance : std::int32_t { Near = 0, Medium = 1, Far = 2 };

// Constants only; the deleted constructor keeps it from being instantiated. Several values depend
// on each other, as noted below.
class CircusGameConfig {
 public:
  CircusGameConfig() = delete;
  static constexpr lv::engine::Vector3 ToakaiStartPosition{-10, -2.8f, 0};
  // Speed added per obstacle once CountToIncreaseSpeed is reached; 0 keeps the run at
  // DefaultSpeed.
  static constexpr float TaokaiSpeedDrain = 0;
  static constexpr float DefaultSpeed = 6;
  static constexpr float DefaultJumpForce = 600;
  static constexpr std::int32_t CountToIncreaseSpeed = 3;
  // With 23 obstacles and six coins, a full run scores 23 * 15 + 6 * 30 = 525.
  static constexpr std::int32_t CoinPoint = 30;
  static constexpr std::int32_t ObstaclePoint = 15;
  static constexpr std::int32_t BeginCoinCreation = 2;
  // Range of the slots between two coins, with the maximum excluded. A larger maximum could push
  // the last coins past the end of the track.
  static constexpr std::int32_t MinDrainCoinCreation = 3;
  static constexpr std::int32_t MaxDrainCoinCreation = 5;
  static const std::vector<float>& ChanceObstaclePhase1();
  static const std::vector<float>& ChanceObstaclePhase2();
  static const std::vector<float>& ChanceObstaclePhase3();
  // Base steps along x between neighbouring obstacles, before the growth by DistanceDrain is
  // added.
  static constexpr lv::engine::Vector3 NearDistanceObstacle{6, 0, 0};
  static constexpr lv::engine::Vector3 MediumDistanceObstacle{8, 0, 0};
  static constexpr lv::engine::Vector3 FarDistanceObstacle{9, 0, 0};
  // The three obstacle quotas add up to 10 + 5 + 8 = 23, the same as ObstaclesCount. Lowering one
  // alone would leave the last slots empty, because no kind would remain to draw from.
  static constexpr std::int32_t SingleHoopMaxCount = 10;
  static constexpr std::int32_t DoubleHoopMaxCount = 5;
  static constexpr std::int32_t FlowerMaxCount = 8;
  static constexpr std::int32_t CoinMaxCount = 6;
  // Number of Near or Medium gaps accepted before CalculateDistance puts in a Far one.
  static constexpr std::int32_t MaxDuplicateObstacle = 3;
  static constexpr float MeterDrian = 100;
  // GenerateObstacle compares the first two with the slot index, so they act as the slots where
  // phases 2 and 3 begin.
  static constexpr std::int32_t ObstaclesInPhase1 = 5;
  static constexpr std::int32_t ObstaclesInPhase2 = 8;
  static constexpr std::int32_t ObstaclesInPhase3 = 10;
  // Passing this many reward areas ends the Gameplay state, so it has to match the number of
  // obstacles really placed.
  static constexpr std::int32_t ObstaclesCount = 23;
  static constexpr std::int32_t MaxPhase = 3;
  // Extra gap for every three slots along the track, added in proportion: slot 3 gets 0.35 and
  // slot 21 gets 2.45.
  static constexpr float DistanceDrain = 0.35f;
  // Compared with the name of the object below the runner, not with a tag.
  static constexpr const char* Ground = "BG - Ground";
  static constexpr const char* ObstacleTag = "CircusObstacle";
  static constexpr const char* FinishLineTag = "CircusWin";
  static constexpr const char* CoinTag = "CircusCoin";
  static constexpr const char* RewardTag = "Reward";
  static constexpr const char* StartPointTag = "CircusStartPoint";
  static constexpr const char* EndPointTag = "CircusEndPoint";
  static constexpr const char* AutoRun = "EndPoint";
  static constexpr const char* JumpPointTag = "JumpPoint";
};

// One slot of the track: where a hoop (and a coin) or a flower stands in it.
class CircusObstacle : public lv::engine::Cloneable<CircusObstacle> {
 public:
  lv::engine::Ref<lv::engine::Transform> hoopPosition;
  lv::engine::Ref<lv::engine::Transform> flowerPosition;
  lv::engine::Vector3 GetPosition(TaoKaiObstacleType type) const;
};

class CircusTaoKaiGameManager;
class CircusToaKaiMainGamePanel;

// Zav Izi: runs with no gravity at a set speed, jumps by a force with gravity, and lands when a
// ray from his foot meets the ground.
class TaoKaiController : public lv::engine::Cloneable<TaoKaiController>, public lv::engine::ICollisionHandler2D {
 public:
  TaoKaiController() = default;
  // Takes only the layer mask from the source; the other members declared here start at their
  // defaults. The handlers set by Init capture this, so a copy needs its own Init call to get
  // working states.
  TaoKaiController(const TaoKaiController& other);

  lv::engine::Ref<lv::engine::Transform> bodyPoint;
  lv::engine::Ref<lv::engine::Transform> footPoint;
  lv::engine::Ref<lv::engine::Rigidbody2D> gameRigidbody;
  // Layers the landing ray can hit. It must include the ground's layer, or a jump would not end.
  std::uint32_t arcadeLayer = lv::engine::Physics2D::AllLayers;
  lv::engine::Ref<lv::engine::Animator> animator;
  CountDown delayStartGame;
  CountDown delayJumping;
  CountDown delayShowReward;
  StateManager<TaoKaiState> state{true};
  // Read when Runing is entered; changing it does not touch the moving body.
  float currentSpeed = 0;
  // Set by the first deciding contact, win or loss, and cleared when the next countdown ends.
  bool isEndgame = false;
  // Set by a loss alone. It blocks the entry handlers for running and jumping, so the body stays
  // at rest.
  bool isDead = false;
  std::string countDownText;
  std::int32_t overObstacleCount = 0;

  CircusTaoKaiGameManager* GameManager() const;
  CircusToaKaiMainGamePanel* MainGamePanel() const;
  // The animation state played last.
  const std::string& LastAnimation() const { return lastAnimation_; }

  void Init();
  void StartGame();
  void ChangeState(TaoKaiState next);
  void EnterIdle();
  void EnterRunning();
  void EnterJumping();
  void OnUpdateJumping();
  void Win();
  void Lose();
  void OnTriggerCoin(lv::engine::Collider2D& coin);
  void OnTriggerRewardPoint(lv::engine::Collider2D& reward);
  void OnTriggerJumpPoint();
  void OnGameStarting(bool starting);

  void OnCollisionEnter2D(lv::engine::Collider2D& other) override;
  void OnTriggerEnter2D(lv::engine::Collider2D& other) override;

 protected:
  void Update() override;
  void FixedUpdate() override;

 private:
  void Play(const std::string& animation);
  void UpdateStartText();
  bool initialized_ = false;
  std::string lastAnimation_;
};

class CircusTaoKaiCameraManager : public MonoSingletonNonCreation<CircusTaoKaiCameraManager> {
 public:
  static constexpr float MAX_POSITION_X = 220;
  static constexpr float MIN_POSITION_X = 0;
  static constexpr float MAX_POSITION_Y = 1;
  static constexpr float MIN_POSITION_Y = 1;

  // Right edge for the camera, set to the podium's x when a track is laid out.
  float limitPostionX = MAX_POSITION_X;
  // Added to the runner's position; as Scope overrides y and limits x, it is above all its z that
  // carries through.
  lv::engine::Vector3 offset;
  lv::engine::Ref<lv::engine::Transform> gameCamera;
  lv::engine::Ref<lv::engine::Transform> target;

  void Init(lv::engine::Transform* followed);
  void SetLimitFollowX(float x) { limitPostionX = x; }
  void Following();
  void Scope();

 protected:
  void LateUpdate() override;
};

class CircusToaKaiMainGamePanel : public lv::engine::Cloneable<CircusToaKaiMainGamePanel, ArcadeMainGamePanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> meterText;
  lv::engine::Ref<lv::engine::ui::Text> startText;
  lv::engine::Ref<lv::engine::Transform> popupContainer;
  lv::engine::Ref<ArcadeBubblePopup> scoreBonusPopupTemplate;
  // Popups handed out during the current run, kept so that they can go back to the pool when play
  // is left.
  std::vector<lv::engine::Ref<ArcadeBubblePopup>> scorePopups;

  void SetScoreDisplay(std::int32_t score);
  void SetMeterDisplay(float meter);
  void SetStartDisplay(const std::string& text);
  void CreateScoreBonusPopup(std::int32_t scoreBonus, lv::engine::Vector3 position);
  void ClearScoreBonusPopup();
  const std::string& LastBubble() const { return lastBubble_; }

 private:
  std::string lastBubble_;
};

class CircusToaKaiResultPanel : public lv::engine::Cloneable<CircusToaKaiResultPanel, ArcadeGameResultPanel> {};

class CircusToaKaiInfoElement : public lv::engine::Cloneable<CircusToaKaiInfoElement, ArcadeInfomationElement> {
 protected:
  void Start() override;
};

class CircusTaoKaiGameManager final : public ArcadeExternalGameManager<CircusTaoKaiGameManager> {
 public:
  // Running sum of the gaps while the track is laid out; it holds the position of the obstacle
  // placed last.
  lv::engine::Vector3 currentObstaclePosition;
  lv::engine::Ref<TaoKaiController> taoKai;
  TaoKaiGameState gameState = TaoKaiGameState::Menu;
  lv::engine::Ref<lv::engine::GameObject> doubleHoopTemplate;
  lv::engine::Ref<lv::engine::GameObject> singleHoopTemplate;
  lv::engine::Ref<lv::engine::GameObject> coinTemplate;
  lv::engine::Ref<lv::engine::GameObject> flowerTemplate;
  // Slots in track order, set up in the scene. They are moved for each run, not created, and their
  // number decides how many obstacles are rolled.
  std::vector<lv::engine::Ref<CircusObstacle>> obstacles;
  // Scene coins, placed in list order; if there are fewer than CoinMaxCount, the layout simply
  // uses those.
  std::vector<lv::engine::Ref<lv::engine::GameObject>> coins;
  lv::engine::Ref<lv::engine::Transform> podium;
  // Pooled obstacles on the current track; they must go back through ClearObstacle before a new
  // layout.
  std::vector<lv::engine::Ref<lv::engine::GameObject>> activeObstacle;
  std::map<std::int32_t, std::vector<float>> chanceObstacleInPhaseData;
  std::map<std::int32_t, std::int32_t> obstacleInPhaseData;
  // Kinds whose quota is not yet used up. It is refilled for each track and shrinks as slots are
  // filled.
  std::vector<TaoKaiObstacleType> obstacleIsAbleCreate;
  std::int32_t countCreateSingleHoop = 0;
  std::int32_t countCreatedDoubleHoop = 0;
  std::int32_t countCreatedFlower = 0;
  std::int32_t countCreatedCoin = 0;
  std::int32_t currentPhase = 0;
  // Index of the slot being filled, not a count of finished obstacles; positions and coins are
  // worked out from it.
  std::int32_t createdCount = 0;
  // Slot index that gets the next coin. It is matched by equality, so the slots have to be visited
  // in order.
  std::int32_t coinCreationOrder = 0;
  std::int32_t duplicateCount = 0;
  // Set to Far after a long gap and to a short kind only when a Far roll was replaced, so it is
  // not always the gap placed last.
  TaoKaiObstacleDistance lastDistanceType = TaoKaiObstacleDistance::Near;
  std::int32_t score = 0;
  float meter = 0;
  // Switched on at the start point and off at the end point or on a loss; the meter also needs
  // gameState to be Gameplay.
  bool isAbleMeter = false;
  // The gap kind of each slot of the last track (tests read it).
  std::vector<TaoKaiObstacleDistance> gapsOfTrack;
  // Filled together with gapsOfTrack, so the same index in both describes the same placed
  // obstacle.
  std::vector<TaoKaiObstacleType> typesOfTrack;

  std::string SceneKey() override;
  std::string GameId() override { return "ard00002"; }
  std::string TicketId() override { return "mat00277__"; }
  CircusTaoKaiGameManager* module() override { return this; }

  void InitializeEnter() override;
  void IntroductionEnter() override;
  void GamePlayEnter() override;
  void GamePlayExit() override;
  void GameVictoryEnter() override;
  void GameLoseEnter() override;
  void Quit() override;

  CircusToaKaiMainGamePanel* MainGamePanel() const;
  CircusToaKaiResultPanel* ResultPanel() const;

  void RateObstacle();
  void GenerateObstacle();
  void SetDefaultCoin();
  void SetDefaultData();
  void ClearObstacle();
  void RandomDistance();
  void CheckObstaclesCanCreated();
  TaoKaiObstacleDistance CalculateDistance(TaoKaiObstacleDistance distance);
  void Creating(TaoKaiObstacleDistance distance);
  void CreateObstacle(TaoKaiObstacleType type, TaoKaiObstacleDistance distance);
  const lv::engine::GameObject* GetObstacleTemplate(TaoKaiObstacleType type);
  lv::engine::Vector3 GetObstaclePosition(TaoKaiObstacleDistance distance) const;
  void CreateCoin();
  void TaoKaiScoreIncrease(std::int32_t point);
  void TaoKaiIncreaseMeter(bool able) { isAbleMeter = able; }
  void ChangeState(TaoKaiGameState next) { gameState = next; }

  static void RegisterScene(lv::engine::SceneManager& scenes);
  static void BuildScene();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  lv::engine::Task<void> StartGame(lv::engine::CancellationToken token);
  lv::engine::Task<void> ShowResult();
  lv::engine::CancellationToken PlayToken();

  // One source per run: replaced on entry into play, and cancelled on quitting and on destruction
  // so that a waiting start does not go on.
  std::unique_ptr<lv::engine::CancellationTokenSource> play_;
};

}  // namespace Lumaville
