#pragma once
// Reva Da Vo ("ard00003"): a turn-based throwing duel seen from the side. Bo, the player, stands on
// the right and throws bones to the left; Meow, the computer, stands on the left and throws fish to
// the right. Before each turn a wind is drawn that adds to or takes from the throw's speed; each
// side has one double shot, one enlarged shot and one stop-wind a game. A hit takes 10 of 50
// health; the player scores 60 a hit on Meow and 100 more for every second hit in a row, and the
// score is claimed whether he wins or loses. Main thread only; every wait runs on the frame's time.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/callback.hpp"
#include "core/count_down.hpp"
#include "core/mono_singleton.hpp"
#include "core/singleton.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "games/arcade/arcade_external_game_manager.hpp"
#include "games/arcade/arcade_panels.hpp"

namespace lv::engine {
class Animator;
class SceneManager;
}  // namespace lv::engine

namespace Lumaville {

// The members' names are also the names of the two characters' body objects in the scene.
enum class MeowBoUnitType : std::int32_t { Meow = 0, Bo = 1 };
enum class MeowBoTurnState : std::int32_t { MeowTurn = 0, BoTurn = 1 };
enum class MeowBoItemType : std::int32_t { None = 0, DoubleShot = 1, ExpaneShot = 2, StopWind = 3 };
enum class MeowBoWindType : std::int32_t { Normal = 0, Soft = 1, Strong = 2 };
enum class MeowBoWindDirectionType : std::int32_t { Normal = 0, Left = 1, Right = 2 };

// "Meow" or "Bo"; "" for another value.
std::string_view MeowBoUnitName(MeowBoUnitType unit);

// The computer plans a miss when its draw (0 to 100) is at most the value of the wind's type.
struct MeowBoMissChanceDefine {
  static constexpr float MISS_CHANCE_NORMAL_WIDE = 50;
  static constexpr float MISS_CHANCE_SOFT_WIDE = 65;
  static constexpr float MISS_CHANCE_STRONG_WIDE = 75;
  static float MissChance(MeowBoWindType type);
};

// The charges at which the computer lets go: one hit power a wind, and four misses a wind (close
// to its own side, close to the opponent, beyond the opponent, off the screen).
struct MeowBoPowerDefine {
  using MissPowers = std::array<float, 4>;
  static constexpr float HIT_POWER_NORMAL = 4.7f;
  static constexpr float HIT_POWER_SOFT_LEFT = 4.9f;
  static constexpr float HIT_POWER_SOFT_RIGHT = 2.9f;
  static constexpr float HIT_POWER_STRONG_LEFT = 6.4f;
  static constexpr float HIT_POWER_STRONG_RIGHT = 3.4f;

  static constexpr float MISS_CLOSE_OWN_NORMAL = 2.9f;
  static constexpr float MISS_CLOSE_OPPONENT_NORMAL = 3.6f;
  static constexpr float MISS_FAR_OPPONENT_NORMAL = 5.5f;
  static constexpr float MISS_FAR_SCREEN_NORMAL = 4.8f;
  static constexpr float MISS_CLOSE_OWN_STRONG_LEFT = 3.5f;
  static constexpr float MISS_CLOSE_OPPONENT_STRONG_LEFT = 4.3f;
  static constexpr float MISS_FAR_OPPONENT_STRONG_LEFT = 5.0f;
  static constexpr float MISS_FAR_SCREEN_STRONG_LEFT = 7.6f;
  static constexpr float MISS_CLOSE_OWN_STRONG_RIGHT = 2.1f;
  static constexpr float MISS_CLOSE_OPPONENT_STRONG_RIGHT = 2.8f;
  static constexpr float MISS_FAR_OPPONENT_STRONG_RIGHT = 3.8f;
  static constexpr float MISS_FAR_SCREEN_STRONG_RIGHT = 4.4f;
  static constexpr float MISS_CLOSE_OWN_SOFT_LEFT = 3.7f;
  static constexpr float MISS_CLOSE_OPPONENT_SOFT_LEFT = 4.5f;
  static constexpr float MISS_FAR_OPPONENT_SOFT_LEFT = 5.8f;
  static constexpr float MISS_FAR_SCREEN_SOFT_LEFT = 7.6f;
  static constexpr float MISS_CLOSE_OWN_SOFT_RIGHT = 1.8f;
  static constexpr float MISS_CLOSE_OPPONENT_SOFT_RIGHT = 2.0f;
  static constexpr float MISS_FAR_OPPONENT_SOFT_RIGHT = 4.0f;
  static constexpr float MISS_FAR_SCREEN_SOFT_RIGHT = 4.4f;

  static constexpr MissPowers MissPower_Normal_Data{MISS_CLOSE_OWN_NORMAL, MISS_CLOSE_OPPONENT_NORMAL,
                                                    MISS_FAR_OPPONENT_NORMAL, MISS_FAR_SCREEN_NORMAL};
  static constexpr MissPowers MissPowerStrong_Left_Data{MISS_CLOSE_OWN_STRONG_LEFT, MISS_CLOSE_OPPONENT_STRONG_LEFT,
                                                        MISS_FAR_OPPONENT_STRONG_LEFT, MISS_FAR_SCREEN_STRONG_LEFT};
  static constexpr MissPowers MissPowerStrong_Right_Data{MISS_CLOSE_OWN_STRONG_RIGHT, MISS_CLOSE_OPPONENT_STRONG_RIGHT,
                                                         MISS_FAR_OPPONENT_STRONG_RIGHT, MISS_FAR_SCREEN_STRONG_RIGHT};
  static constexpr MissPowers MissPowerSoft_Left_Data{MISS_CLOSE_OWN_SOFT_LEFT, MISS_CLOSE_OPPONENT_SOFT_LEFT,
                                                      MISS_FAR_OPPONENT_SOFT_LEFT, MISS_FAR_SCREEN_SOFT_LEFT};
  static constexpr MissPowers MissPowerSoft_Right_Data{MISS_CLOSE_OWN_SOFT_RIGHT, MISS_CLOSE_OPPONENT_SOFT_RIGHT,
                                                       MISS_FAR_OPPONENT_SOFT_RIGHT, MISS_FAR_SCREEN_SOFT_RIGHT};
};

class MeowVsBoMainGamePanel;
class MeowVsBoResultPanel;

// One side's items of a game.
struct MeowBoItem {
  std::int32_t doubleShot = 0;
  std::int32_t expaneShot = 0;
  std::int32_t stopWind = 0;
};

class MeowBoItemManager : public Singleton<MeowBoItemManager> {
 public:
  MeowBoItem meowItem;
  MeowBoItem boItem;

  // One of each item a side; the player's three buttons shown.
  void SetDefaultItem();
  // The unit owns one of the item (None and other values: never).
  bool IsUsable(MeowBoUnitType unit, MeowBoItemType item);
  void UseItem(MeowBoUnitType unit, MeowBoItemType item) { DeleteItem(unit, item); }
  void DeleteItem(MeowBoUnitType unit, MeowBoItemType item);
  // Meow's for Meow, Bo's for any other value.
  MeowBoItem& GetItemCollection(MeowBoUnitType unit);
  static MeowVsBoMainGamePanel* MaingamePanel();
};

class MeowBoWindManager : public Singleton<MeowBoWindManager> {
 public:
  static constexpr float WIND_POWER_NORMAL = 0;
  static constexpr float WIND_POWER_SOFT = 1.5f;
  static constexpr float WIND_POWER_STRONG = 2.5f;

  std::map<MeowBoWindType, float> windPowerData;
  std::array<MeowBoWindDirectionType, 3> windDirectionTypes{MeowBoWindDirectionType::Normal, MeowBoWindDirectionType::Left,
                                                            MeowBoWindDirectionType::Right};
  std::array<MeowBoWindType, 2> windTypes{MeowBoWindType::Soft, MeowBoWindType::Strong};
  MeowBoWindDirectionType CurrentWindDirection = MeowBoWindDirectionType::Normal;
  MeowBoWindType CurrentWindType = MeowBoWindType::Normal;
  float windPower = 0;
  // The side factor of the last launch.
  float powerDrian = 1;

  void Init();
  // A direction of three with equal chances; with a direction, a type of two: the display refreshed.
  void RandomWind();
  void SetWindPower(float power, MeowBoWindDirectionType direction, MeowBoWindType type);
  float GetHitPower() const;
  float GetMissPower(int index) const;
  const MeowBoPowerDefine::MissPowers& GetMissPowerData() const;
  // windPower times the side factor: a wind in the thrower's direction adds, against it takes.
  float GetPowerWind(MeowBoUnitType unit);
  static bool IsBoShot(MeowBoUnitType unit) { return unit == MeowBoUnitType::Bo; }
};

// A bar drawn filled to a fraction; health bars run down at `drain` a second.
class FillAmountBar : public lv::engine::Cloneable<FillAmountBar> {
 public:
  static constexpr float drain = 0.5f;
  lv::engine::Ref<lv::engine::ui::Image> imageProcess;

  void Active(bool active);
  void UpdateFillAmount(float value, bool isAnimation);
  void FillAmountUpdateAnimation(float value);
  float DrainValue(float value) const;
  float Fill() const;
  bool IsRunning() const { return running_; }

 protected:
  void Update() override;

 private:
  void SetFill(float value);
  bool running_ = false;
  float target_ = 0;
  float rate_ = 0;
};

class MeowBoItemPanel : public lv::engine::Cloneable<MeowBoItemPanel> {
 public:
  lv::engine::Ref<lv::engine::GameObject> iconDoubleShoot;
  lv::engine::Ref<lv::engine::GameObject> iconExspane;
  lv::engine::Ref<lv::engine::GameObject> iconStopWind;
  lv::engine::Ref<lv::engine::ui::Button> doubleShootButton;
  lv::engine::Ref<lv::engine::ui::Button> exspaneButton;
  lv::engine::Ref<lv::engine::ui::Button> stopWindButton;

  void Addlistener();
  void SetDefaultItem();
  bool IsOwnTurn() const;
  void OnDoubleShoot();
  void OnExspane();
  void OnStopWind();
  void PlayerOnUseItem(MeowBoUnitType unit, MeowBoItemType item, lv::engine::GameObject* button);
  void SetActivateItem(MeowBoItemType item);
  void ResetActivateItem();

 private:
  bool bound_ = false;
};

class MeowBoWindPanel : public lv::engine::Cloneable<MeowBoWindPanel> {
 public:
  lv::engine::Vector3 normalSize{0, 0, 0};
  lv::engine::Vector3 softSize{0.1f, 1, 1};
  lv::engine::Vector3 strongSize{0.3f, 1, 1};
  lv::engine::Ref<lv::engine::GameObject> imageWindDirectionLeft;
  lv::engine::Ref<lv::engine::GameObject> imageWindDirectionRight;
  lv::engine::Ref<lv::engine::GameObject> imagePowerWind;

  void WindPower();
  void ShowWindDisplay();
};

class MeowVsBoMainGamePanel : public lv::engine::Cloneable<MeowVsBoMainGamePanel, ArcadeMainGamePanel> {
 public:
  lv::engine::Ref<MeowBoItemPanel> itemPanel;
  lv::engine::Ref<MeowBoWindPanel> windPanel;
  lv::engine::Ref<lv::engine::GameObject> turnAlertPopup;
  lv::engine::Ref<lv::engine::ui::Text> turnText;
  // Press and release on the screen (the base panel's lists of the same names take the position).
  std::vector<Callback<>> onMouseDown;
  std::vector<Callback<>> onMouseUp;
  lv::engine::Ref<FillAmountBar> meowHealthBar;
  lv::engine::Ref<FillAmountBar> meowChargeBar;
  lv::engine::Ref<FillAmountBar> boHealthBar;
  lv::engine::Ref<FillAmountBar> boChargeBar;
  lv::engine::Ref<lv::engine::GameObject> meowTurn;
  lv::engine::Ref<lv::engine::GameObject> boTurn;

  void OnMouseDown(lv::engine::Vector2 position) override;
  void OnMouseUp(lv::engine::Vector2 position) override;
  void SetScore(std::int32_t score);
  void SetActiveTurnAlert(bool active);
  void SetTurnDisplay(std::int32_t time);
  void ShowCharacterTurn(MeowBoTurnState turn);
  void SetActivateItem(MeowBoItemType item);
  void ResetActivateItem();
  void SetDefaultItem();
  void SetWindDisplay();

 protected:
  void Start() override;
};

class MeowVsBoResultPanel : public lv::engine::Cloneable<MeowVsBoResultPanel, ArcadeGameResultPanel> {
 public:
  lv::engine::Ref<lv::engine::GameObject> imageMeowWin;
  lv::engine::Ref<lv::engine::GameObject> imageBoWin;

  void ClearWinner();
  // The winner's image: Meow's when Bo lost, Bo's when Meow lost.
  void SetWinner(MeowBoUnitType loser);
};

class MeowVsBooInfoElement : public lv::engine::Cloneable<MeowVsBooInfoElement, ArcadeInfomationElement> {
 protected:
  void Start() override;
};

// The bone or fish in flight: a hit on the target's body scores, a touch of its own thrower is
// passed over, anything else is a miss; it goes back to its pool a second after it landed.
class MeowBoWeapon : public lv::engine::Cloneable<MeowBoWeapon>, public lv::engine::ICollisionHandler2D {
 public:
  static constexpr float kReturnDelay = 1.f;
  lv::engine::Vector3 DEFAULT_SIZE{1, 1, 1};
  std::int32_t EXSPANE_TIMES = 3;
  MeowBoUnitType owner = MeowBoUnitType::Bo;
  MeowBoUnitType target = MeowBoUnitType::Meow;
  Callback<MeowBoUnitType> onHit;
  Callback<MeowBoUnitType> onMiss;
  Callback<MeowBoWeapon*> onReturnPool;
  bool isHit = false;
  std::string templateName;

  void Init(MeowBoUnitType target, Callback<MeowBoUnitType> onHit, Callback<MeowBoUnitType> onMiss,
            Callback<MeowBoWeapon*> onReturnPool);
  void ExpaneShot(bool on);
  void ActiveGravity(bool on);
  void SetVelocity(float x, float y);
  void SetOwner();
  void ReturnPool();
  bool IsReturning() const { return returnIn_ > 0; }
  lv::engine::Rigidbody2D* Body();

  void OnCollisionEnter2D(lv::engine::Collider2D& other) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  float returnIn_ = 0;
};

class MeowBoAnimationController : public lv::engine::Cloneable<MeowBoAnimationController> {
 public:
  lv::engine::Ref<lv::engine::Animator> animator;
  // The state last asked for (also when the animator lacks it).
  std::string played;
  void PlayAnimation(const std::string& key);
};

class MeowBoAnimationManager : public MonoSingletonNonCreation<MeowBoAnimationManager> {
 public:
  static constexpr std::string_view IDLE_KEY = "Idle";
  static constexpr std::string_view ATTACK_KEY = "Attack";
  static constexpr std::string_view HOLD_KEY = "Hold";
  static constexpr std::string_view HURT_KEY = "Hurt";
  static constexpr std::string_view MISS_KEY = "Miss";
  static constexpr std::string_view WIN_KEY = "Win";
  static constexpr std::string_view LOSE_KEY = "Lose";
  static constexpr std::string_view HP_50_KEY = "_50Hp";

  lv::engine::Ref<MeowBoAnimationController> boAnimationController;
  lv::engine::Ref<MeowBoAnimationController> MeowAnimationController;

  // Keys other than Win and Lose take "_50Hp" once the unit is at half health or below.
  void PlayerAnimation(MeowBoUnitType unit, std::string_view key);
  MeowBoAnimationController* AnimationController(MeowBoUnitType unit);
};

class MeowBoStatusManager : public MonoSingletonNonCreation<MeowBoStatusManager> {
 public:
  static constexpr float BASE_DAMAGE = 10;
  static constexpr std::int32_t BASE_POINT = 60;
  static constexpr std::int32_t BONUS_POINT = 100;
  static constexpr std::int32_t BONUS_COMBO = 2;
  float MAX_HEALTH = 50;

  float meowHealth = 0;
  float boHealth = 0;
  std::int32_t score = 0;
  Callback<MeowBoUnitType> onEndGame;
  float damage = 0;
  // Hits on Meow in a row.
  std::int32_t combo = 0;

  void Init(Callback<MeowBoUnitType> endGame) { onEndGame = std::move(endGame); }
  void SetDefault();
  void TakeDamage(MeowBoUnitType unit);
  void IncreaseScore();
  void ResetCombo(MeowBoUnitType owner);
  // Meow at 0 first, then Bo: the loser handed to onEndGame.
  bool IsEndGame();
  float GetCurrentHp(MeowBoUnitType unit) const;
  static MeowVsBoMainGamePanel* MaingamePanel();
};

class MeowVsBoGameManager;

class MeowBoCombatManager : public MonoSingletonNonCreation<MeowBoCombatManager> {
 public:
  static constexpr float DRAIN_VALUE = 6.5f;
  static constexpr float MIN_POWER = 0;
  static constexpr float MAX_POWER = 8.5f;
  static constexpr float BASE_POWER = 10;
  static constexpr std::int32_t BASE_ATTACK_COUNT = 1;
  static constexpr float INCREASE_POWER = 3;

  std::map<MeowBoWindType, std::array<float, 4>> missChanceDict;
  std::vector<MeowBoItemType> meowPotentialItems;
  lv::engine::Ref<lv::engine::Transform> MeowAimPoint;
  lv::engine::Ref<lv::engine::Transform> BoAimPoint;
  lv::engine::Ref<lv::engine::Transform> worldParent;
  lv::engine::Ref<MeowBoWeapon> bone;
  lv::engine::Ref<MeowBoWeapon> fish;
  MeowBoTurnState TurnState = MeowBoTurnState::MeowTurn;
  float powerTarget = 0;
  float bonusPower = 0;
  float powerDrain = 0;
  std::int32_t attackCount = 0;
  bool isCharging = false;
  bool IsAttacked = false;
  bool isExpaneShot = false;
  Callback<> onInterect;
  Callback<> onTriggerTarget;
  Callback<MeowBoUnitType> poolWeapon;
  std::vector<lv::engine::Ref<MeowBoWeapon>> activedWeapons;
  float waitForEachShootDelay = 1.f;
  float waitForMeowAim = 2.f;

  void Init(Callback<> interact, Callback<> triggerTarget);
  void MeowStartAiming();
  void MeowShoot();
  void BoStart();
  void BoAiming();
  void BoShoot() { BoShooted(); }
  void BoShooted();
  void ChargePower(MeowBoUnitType unit);
  void CreateWeapon(MeowBoUnitType unit);
  void MeowRandomUseItem();
  MeowBoItemType MeowRandomItem();
  static bool RandomPossibilities(float value);
  static float RandomPossibilities();
  void RandomHitTarget();
  // The target charge of a planned hit or miss at the draw `chance`.
  void RandomPower(bool hit, float chance);
  void ActiveItemEffect(MeowBoItemType item);
  void OnWeaponHit(MeowBoUnitType target);
  void OnWeaponMiss(MeowBoUnitType target);
  void ReturnWeapon(MeowBoWeapon* weapon);
  void ClearAllActivedWeapon();
  void ClearMeowBoAction();
  void ResetItemPotential();
  // Every running part of a throw stopped: the computer's wait and charge, the player's charge, the
  // weapons still to leave.
  void StopThrows();

  // The running parts of a throw (tests and the answer script read them).
  bool IsMeowAiming() const { return meowAimIn_ > 0; }
  bool IsMeowCharging() const { return meowCharging_; }
  bool IsShooting() const { return shooting_; }

 protected:
  void Update() override;

 private:
  void MeowAim();
  void ShootStep();

  // The computer's pause before it aims; then its charge each frame.
  float meowAimIn_ = 0;
  bool meowCharging_ = false;
  bool chargeFirstFrame_ = false;
  bool boCharging_ = false;
  // The throw: the weapon next to leave and the wait before it.
  bool shooting_ = false;
  MeowBoUnitType shooter_ = MeowBoUnitType::Bo;
  std::int32_t shotIndex_ = 0;
  float nextShotIn_ = 0;
};

class MeowVsBoGameManager final : public ArcadeExternalGameManager<MeowVsBoGameManager> {
 public:
  static constexpr float Turn_Duration = 7;
  static constexpr float Alert_Duration = 4;
  static constexpr float kEndGameDelay = 1.f;

  float waitForEndTurn = 1.5f;
  MeowBoTurnState turnState = MeowBoTurnState::MeowTurn;
  bool isGameEnd = false;
  std::int32_t WaitTriggerCount = 0;
  std::int32_t triggerTarget = 0;
  lv::engine::Ref<MeowBoWeapon> bone;
  lv::engine::Ref<MeowBoWeapon> fish;
  lv::engine::Ref<lv::engine::Animator> hurtAnimator;
  CountDown turnCountdown;

  std::string SceneKey() override;
  std::string GameId() override { return "ard00003"; }
  std::string TicketId() override { return "mat00277__"; }
  MeowVsBoGameManager* module() override { return this; }

  void Setup() override;
  void IntroductionEnter() override;
  void GamePlayEnter() override;
  void Quit() override;

  void StartTurn();
  void EndTurn();
  void SwitchTurn();
  void RandomPlayerFirstTurn();
  void Aiming();
  void Shoot();
  void Interact();
  void TriggerTarget();
  void EndGameState(MeowBoUnitType loser);
  bool IsEndTurnWaiting() const { return endTurnIn_ > 0; }
  bool IsEndGameWaiting() const { return endGameIn_ > 0; }

  static MeowVsBoMainGamePanel* MaingamePanel();
  static MeowVsBoResultPanel* ResultPanel();

  // The game's scene as its content lays it out: the two characters on the ground, their aim
  // points, the weapon templates, the walls and the panels.
  static void RegisterScene(lv::engine::SceneManager& scenes);
  static void BuildScene();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void WaitEndTurn();
  // The end-of-turn wait, then the end of game's wait before the result.
  float endTurnIn_ = 0;
  float endGameIn_ = 0;
  MeowBoUnitType loser_ = MeowBoUnitType::Bo;
};

}  // namespace Lumaville
