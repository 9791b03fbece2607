#pragma once
// Vedav Azu ("ard00001"): a wheel spins in the middle and draws a new speed and direction every two
// seconds, carrots sit on its rim, and each tap throws one bunny straight up. A bunny that strikes
// the wheel sticks and scores 15, one that strikes a carrot takes it and scores 30, one that
// strikes anything else (a bunny already stuck) loses the game. Three levels of more bunnies and
// carrots; clearing the third wins. Won or lost, the score is claimed. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/count_down.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/tasks.hpp"
#include "engine/tween.hpp"
#include "games/arcade/arcade_external_game_manager.hpp"
#include "games/arcade/arcade_panels.hpp"

namespace lv::engine {
class SceneManager;
}

namespace Lumaville {

enum class WheelSpineDirection : std::int32_t { Left = 0, Right = 1 };

struct LevelInfo {
  std::int32_t bunnyCount = 0;
  std::int32_t carrotCount = 0;
};

struct WheelInfo {
  WheelSpineDirection spineDirection = WheelSpineDirection::Left;
  float speed = 0;  // degrees a second
};

// A range [minIndex, maxIndex) of the wheel's speed table.
struct WheelRandomInfo {
  std::int32_t minIndex = 0;
  std::int32_t maxIndex = 0;
};

class WheelController : public lv::engine::Cloneable<WheelController> {
 public:
  std::vector<lv::engine::Ref<lv::engine::Transform>> carrotAttempPoints;
  std::vector<lv::engine::Ref<lv::engine::Transform>> remainingCarrotAttempPoints;
  lv::engine::Ref<lv::engine::Transform> carrotAttempPoint_ref;
  std::vector<WheelInfo> infos;
  // Rotation rates in degrees a second; only z turns.
  lv::engine::Vector3 velocity;
  float targetVelocity = 0;
  float velocityTransitionTime = 1.5f;
  float velocityTransitionTimeMin = 0.5f;
  float velocityTransitionTimeMax = 1.8f;
  float velocityTransitionReference = 90.f;
  std::shared_ptr<lv::engine::Tween> lTDescr;

  WheelController() = default;
  WheelController(const WheelController& other);

  // The speed table: Left and Right of 45, 90 and 270 degrees a second.
  void FillInfos();
  WheelInfo RandomInfo(std::int32_t min, std::int32_t max) const;
  void RandomInfoAndApply(std::int32_t min, std::int32_t max);
  void ChangeVelocity(const WheelInfo& info);
  void ChangeVelocity(float target);
  void ChangeVelocityWithoutTransition(float value);
  // All carrot points free again, in order.
  void GenerateCarrotAttempTemp();
  // Seats the carrot on a random free point; it turns with the wheel.
  void PushCarrot(lv::engine::GameObject* carrot);
  // The transition's length towards a target: 0.5 + 90 / |target|, within 0.5 to 1.8 seconds.
  float TransitionDuration(float target) const;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void StartTransitionVelocity();
};

class BunnyArrow : public lv::engine::Cloneable<BunnyArrow>, public lv::engine::ICollisionHandler2D {
 public:
  static constexpr std::string_view WheelTag = "Wheel";
  static constexpr std::string_view CarrotTag = "Carrot";

  std::function<void(BunnyArrow&, lv::engine::GameObject*)> onSuccessImapctTarget;
  std::function<void(BunnyArrow&)> onFailImapctTarget;
  bool impacted = false;

  void Luanch(lv::engine::Vector3 velocity);
  void SetListener(std::function<void(BunnyArrow&, lv::engine::GameObject*)> onSuccess,
                   std::function<void(BunnyArrow&)> onFail);
  void ClearVelocity();

  void OnCollisionEnter2D(lv::engine::Collider2D& other) override;

 private:
  lv::engine::Rigidbody2D* Body();
};

class ElementBunnySlot : public lv::engine::Cloneable<ElementBunnySlot> {
 public:
  // The child "Fill"; a pooled copy takes its own.
  lv::engine::Ref<lv::engine::GameObject> slotFill;
  void Refill();
  void ClearFill();
  bool IsFilled() const;

 protected:
  void Awake() override;
};

class BunnyHitMainGamePanel : public lv::engine::Cloneable<BunnyHitMainGamePanel, ArcadeMainGamePanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textScore;
  lv::engine::Ref<lv::engine::ui::Text> textLevelProgress;
  lv::engine::Ref<lv::engine::ui::Text> textBunnyHitCount;
  lv::engine::Ref<lv::engine::ui::Text> textCarrotHitCount;
  lv::engine::Ref<lv::engine::ui::Text> textLevelInfo;
  lv::engine::Ref<lv::engine::Transform> slotContainer;
  lv::engine::Ref<ElementBunnySlot> bunnySlotTemplate;
  lv::engine::Ref<lv::engine::Transform> popupContainer;
  lv::engine::Ref<ArcadeBubblePopup> scoreBonusPopupTemplate;
  lv::engine::Ref<ExternalPanel> levelInfoPanel;
  std::vector<lv::engine::Ref<ElementBunnySlot>> activeBunnySlots;
  std::function<void()> onTapScreen;

  void SetScore(std::int32_t score);
  void SetBunnyHitCount(std::int32_t hitCount);
  void SetCarrotHitCount(std::int32_t hitCount);
  void SetLevelProgress(std::int32_t current, std::int32_t total);
  void ShowLevelInfo(std::int32_t level);
  void HideLevelInfo();
  void GenerateBunnySlot(std::int32_t count);
  void ClearBunnySlotFill(std::int32_t index);
  void ClearBunnySlot();
  void CreateScoreBonusPopup(std::int32_t scoreBonus, lv::engine::Vector3 position);
  bool TapScreenInteractable() const;
  void SetTapScreenInteractable(bool interactable);

  void OnMouseDown(lv::engine::Vector2 position) override;
};

class BunnyHitInfomation : public lv::engine::Cloneable<BunnyHitInfomation, ArcadeInfomationElement> {
 protected:
  void Start() override;
};

class BunnyHitManager final : public ArcadeExternalGameManager<BunnyHitManager> {
 public:
  static constexpr std::int32_t TotalLevel = 3;
  static constexpr std::int32_t WheelHitScoreBonus = 15;
  static constexpr std::int32_t CarrotHitScoreBonus = 30;
  static constexpr float kWaitForShowNextLevelGUI = 1.5f;
  static constexpr std::int64_t kEndDelayMs = 1000;

  lv::engine::Ref<WheelController> wheelController;
  lv::engine::Ref<BunnyArrow> bunnyArrowTemplate;
  lv::engine::Ref<lv::engine::GameObject> bunnyObstacleTemplate;
  lv::engine::Ref<lv::engine::GameObject> carrotTemplate;
  lv::engine::Ref<lv::engine::Transform> spawnArrowPoint;
  lv::engine::Ref<lv::engine::Transform> worldParent;
  float arrowVelocity = 8.f;

  std::map<std::int32_t, std::vector<WheelRandomInfo>> wheelRandomInfosDict;
  std::map<std::int32_t, LevelInfo> levelInfoDict;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> arrivedBunnyObstacles;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> arrivedCarrots;
  std::vector<lv::engine::Ref<BunnyArrow>> arrivedArrows;
  std::vector<WheelRandomInfo> wheelRandomInfos;
  LevelInfo levelInfo;
  CountDown velocityLooperCountdown;
  std::int32_t currentLevel = 1;
  std::int32_t currentWheelRandomInfoIndex = 0;
  std::int32_t score = 0;
  std::int32_t bunnySuccessHitCountPerlevel = 0;
  std::int32_t bunnySuccessHitCountTotal = 0;
  std::int32_t carrotSuccessHitCountTotal = 0;
  std::int32_t currentBunnyRemainCount = 0;
  float changeVelocityLoopDuration = 2.f;

  std::string SceneKey() override;
  std::string GameId() override { return "ard00001"; }
  std::string TicketId() override { return "mat00277__"; }
  BunnyHitManager* module() override { return this; }

  void Setup() override;
  void GamePlayEnter() override;
  void GamePlayExit() override;
  void GameVictoryEnter() override;
  void GameLoseEnter() override;
  void Quit() override;

  BunnyHitMainGamePanel* MainGamePanel() const;
  void ThrowBunny();
  void OnArrowImpactSuccess(BunnyArrow& arrow, lv::engine::GameObject* hitCarrot);
  void OnArrowImpactFail(BunnyArrow& arrow);
  bool IsLevelBannerShown() const { return levelBanner_ != nullptr; }

  // The game's scene, as its content lays it out: the wheel, the spawn point, the templates and
  // the panels.
  static void RegisterScene(lv::engine::SceneManager& scenes);
  static void BuildScene();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  lv::engine::Task<void> ShowLevelInfoRountine(lv::engine::CancellationToken token);
  lv::engine::Task<void> LoseAfterDelay(lv::engine::CancellationToken token);
  lv::engine::Task<void> WinAfterDelay(lv::engine::CancellationToken token);
  lv::engine::Task<void> SetResultInfo();
  void StartLevelBanner();
  void GenerateLevel();
  void ChangeWheelVelocity();
  void OnVelocityChange();
  void NextLevel();
  void ClearBunnyArrow(BunnyArrow& arrow);
  void ReturnEverything();
  lv::engine::CancellationToken PlayToken();

  std::unique_ptr<lv::engine::CancellationTokenSource> levelBanner_;
  std::unique_ptr<lv::engine::CancellationTokenSource> play_;
};

}  // namespace Lumaville
