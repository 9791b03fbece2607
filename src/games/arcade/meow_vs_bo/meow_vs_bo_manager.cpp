/*
 * Runs a turn-based throwing match in which Bo follows the player's mouse and Meow acts on random
 * rolls. The game manager picks the side, has the wind rolled and hands the turn to the combat
 * manager, which charges power frame by frame and launches pooled weapons. A weapon's first
 * relevant collision updates health or combo in the status manager, then reports back through
 * callbacks; once enough throws have landed, a short delay ends the turn. Setup must run first,
 * because it binds those callbacks and fills the wind table. Delays are plain float fields counted
 * down in Update, so setting one to zero cancels it.
 */
#include "games/arcade/meow_vs_bo/meow_vs_bo_manager.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "core/pooling.hpp"
#include "data/records/arcade_records.hpp"
#include "engine/animator.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/random.hpp"
#include "engine/transform.hpp"
#include "games/arcade/arcade_town.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Time;
using lv::engine::Vector2;
using lv::engine::Vector3;

namespace {

// The shared instance is held under the base class, hence the cast. The result can be null, so
// callers test it, as they do for the status and combat managers; wind and items come as
// references and need no test.
MeowVsBoGameManager* MvbGame() {
  return dynamic_cast<MeowVsBoGameManager*>(ArcadeExternalGameManager<MeowVsBoGameManager>::Instance());
}
MeowBoStatusManager* MvbStatus() { return MeowBoStatusManager::Instance(); }
MeowBoCombatManager* MvbCombat() { return MeowBoCombatManager::Instance(); }
MeowBoWindManager& MvbWind() { return MeowBoWindManager::Instance(); }
MeowBoItemManager& MvbItems() { return MeowBoItemManager::Instance(); }

void MvbAnimate(MeowBoUnitType unit, std::string_view key) {
  if (MeowBoAnimationManager* animations = MeowBoAnimationManager::Instance()) animations->PlayerAnimation(unit, key);
}

void MvbShowBar(const lv::engine::Ref<FillAmountBar>& bar, bool shown) {
  if (FillAmountBar* b = bar.Get()) b->Active(shown);
}

void MvbFillBar(const lv::engine::Ref<FillAmountBar>& bar, float value, bool animated) {
  if (FillAmountBar* b = bar.Get()) b->UpdateFillAmount(value, animated);
}

MeowBoUnitType MvbOpponent(MeowBoUnitType unit) {
  return unit == MeowBoUnitType::Bo ? MeowBoUnitType::Meow : MeowBoUnitType::Bo;
}

}  // namespace

// OnCollisionEnter2D compares these strings with the names of the objects a weapon touches, so the
// two characters in the scene must carry exactly these names for a hit to register.
std::string_view MeowBoUnitName(MeowBoUnitType unit) {
  switch (unit) {
    case MeowBoUnitType::Meow: return "Meow";
    case MeowBoUnitType::Bo: return "Bo";
  }
  return "";
}

// Gives the limit that RandomHitTarget compares with its 0 to 100 roll: a roll at or below it is a
// miss. Normal wind takes the default branch.
float MeowBoMissChanceDefine::MissChance(MeowBoWindType type) {
  switch (type) {
    case MeowBoWindType::Soft: return MISS_CHANCE_SOFT_WIDE;
    case MeowBoWindType::Strong: return MISS_CHANCE_STRONG_WIDE;
    default: return MISS_CHANCE_NORMAL_WIDE;
  }
}

// ---- items

void MeowBoItemManager::SetDefaultItem() {
  // Each side gets one of every item per game, since GamePlayEnter calls this at the start of
  // play.
  meowItem = MeowBoItem{1, 1, 1};
  boItem = MeowBoItem{1, 1, 1};
  if (MeowVsBoMainGamePanel* panel = MaingamePanel()) panel->SetDefaultItem();
}

// Returns a reference to the stored counts, so DeleteItem changes the real inventory through it.
MeowBoItem& MeowBoItemManager::GetItemCollection(MeowBoUnitType unit) {
  return unit == MeowBoUnitType::Meow ? meowItem : boItem;
}

// None falls into the default branch and is reported as not usable, which is how MeowRandomUseItem
// turns a draw of None into using nothing.
bool MeowBoItemManager::IsUsable(MeowBoUnitType unit, MeowBoItemType item) {
  const MeowBoItem& owned = GetItemCollection(unit);
  switch (item) {
    case MeowBoItemType::DoubleShot: return owned.doubleShot > 0;
    case MeowBoItemType::ExpaneShot: return owned.expaneShot > 0;
    case MeowBoItemType::StopWind: return owned.stopWind > 0;
    default: return false;
  }
}

// Takes one off without testing for zero, so call it after IsUsable has returned true, or the
// count goes negative.
void MeowBoItemManager::DeleteItem(MeowBoUnitType unit, MeowBoItemType item) {
  MeowBoItem& owned = GetItemCollection(unit);
  switch (item) {
    case MeowBoItemType::DoubleShot: --owned.doubleShot; break;
    case MeowBoItemType::ExpaneShot: --owned.expaneShot; break;
    case MeowBoItemType::StopWind: --owned.stopWind; break;
    default: break;
  }
}

MeowVsBoMainGamePanel* MeowBoItemManager::MaingamePanel() { return MeowVsBoGameManager::MaingamePanel(); }

// ---- wind

void MeowBoWindManager::Init() {
  // Has to run before RandomWind, which falls back to a power of 0 for a type it can't find in
  // this table.
  windPowerData.clear();
  windPowerData[MeowBoWindType::Normal] = WIND_POWER_NORMAL;
  windPowerData[MeowBoWindType::Soft] = WIND_POWER_SOFT;
  windPowerData[MeowBoWindType::Strong] = WIND_POWER_STRONG;
}

void MeowBoWindManager::SetWindPower(float power, MeowBoWindDirectionType direction, MeowBoWindType type) {
  windPower = power;
  CurrentWindDirection = direction;
  CurrentWindType = type;
}

// Draws a direction first and a strength second. The upper bound given to Range must be exclusive
// here, since the result is used directly as an index.
void MeowBoWindManager::RandomWind() {
  const MeowBoWindDirectionType direction =
      windDirectionTypes[static_cast<std::size_t>(lv::engine::Random::Range(0, static_cast<std::int32_t>(windDirectionTypes.size())))];
  if (direction == MeowBoWindDirectionType::Normal) {
    // A Normal direction forces the Normal type too. GetHitPower depends on the pair agreeing: it
    // returns the calm-weather power when both are Normal.
    SetWindPower(WIND_POWER_NORMAL, direction, MeowBoWindType::Normal);
  } else {
    const MeowBoWindType type =
        windTypes[static_cast<std::size_t>(lv::engine::Random::Range(0, static_cast<std::int32_t>(windTypes.size())))];
    auto power = windPowerData.find(type);
    SetWindPower(power == windPowerData.end() ? 0.f : power->second, direction, type);
  }
  // The panel is told last, so that it is refreshed after the new wind has been stored.
  if (MeowVsBoMainGamePanel* panel = MeowVsBoGameManager::MaingamePanel()) panel->SetWindDisplay();
}

// Looks up the charge at which Meow's throw should land under the current wind. A Normal type
// combined with a Left or Right direction gives 0.
float MeowBoWindManager::GetHitPower() const {
  const bool left = CurrentWindDirection == MeowBoWindDirectionType::Left;
  switch (CurrentWindType) {
    case MeowBoWindType::Soft: return left ? MeowBoPowerDefine::HIT_POWER_SOFT_LEFT : MeowBoPowerDefine::HIT_POWER_SOFT_RIGHT;
    case MeowBoWindType::Strong:
      return left ? MeowBoPowerDefine::HIT_POWER_STRONG_LEFT : MeowBoPowerDefine::HIT_POWER_STRONG_RIGHT;
    default: return CurrentWindDirection == MeowBoWindDirectionType::Normal ? MeowBoPowerDefine::HIT_POWER_NORMAL : 0.f;
  }
}

// Picks the miss table that matches type and direction. Any direction other than Left uses the
// right-hand table for Soft and Strong wind.
const MeowBoPowerDefine::MissPowers& MeowBoWindManager::GetMissPowerData() const {
  const bool left = CurrentWindDirection == MeowBoWindDirectionType::Left;
  switch (CurrentWindType) {
    case MeowBoWindType::Strong: return left ? MeowBoPowerDefine::MissPowerStrong_Left_Data : MeowBoPowerDefine::MissPowerStrong_Right_Data;
    case MeowBoWindType::Soft: return left ? MeowBoPowerDefine::MissPowerSoft_Left_Data : MeowBoPowerDefine::MissPowerSoft_Right_Data;
    default: return MeowBoPowerDefine::MissPower_Normal_Data;
  }
}

// The index is the position of the threshold matched in RandomPower. An index outside the table
// gives 0 instead of reading past its end.
float MeowBoWindManager::GetMissPower(int index) const {
  const MeowBoPowerDefine::MissPowers& data = GetMissPowerData();
  if (index < 0 || index >= static_cast<int>(data.size())) return 0;
  return data[static_cast<std::size_t>(index)];
}

// Turns the wind into a signed change of throw power: a tailwind adds and a headwind subtracts.
// With wind to the right and a stored power of 2, Meow gets +2 and Bo gets -2; to the left the
// signs swap. Without a direction the side stays 1.
float MeowBoWindManager::GetPowerWind(MeowBoUnitType unit) {
  // Meow throws to the right and Bo to the left.
  float side = 1;
  if (CurrentWindDirection == MeowBoWindDirectionType::Right) side = IsBoShot(unit) ? -1.f : 1.f;
  if (CurrentWindDirection == MeowBoWindDirectionType::Left) side = IsBoShot(unit) ? 1.f : -1.f;
  powerDrian = side;
  return windPower * side;
}

// ---- weapons

lv::engine::Rigidbody2D* MeowBoWeapon::Body() { return gameObject()->GetComponent<lv::engine::Rigidbody2D>(); }

// Prepares a pooled weapon for one throw. The thrower is derived from the target, and the hit flag
// and return timer are cleared so that nothing from an earlier throw carries over.
void MeowBoWeapon::Init(MeowBoUnitType targetUnit, Callback<MeowBoUnitType> hit, Callback<MeowBoUnitType> miss,
                        Callback<MeowBoWeapon*> returnPool) {
  target = targetUnit;
  SetOwner();
  onHit = std::move(hit);
  onMiss = std::move(miss);
  onReturnPool = std::move(returnPool);
  isHit = false;
  returnIn_ = 0;
}

void MeowBoWeapon::SetOwner() { owner = MvbOpponent(target); }

// Scales from DEFAULT_SIZE rather than from the current scale, so repeated calls don't add up.
// ShootStep also calls it with false, which shrinks a reused weapon that was enlarged for its
// previous throw.
void MeowBoWeapon::ExpaneShot(bool on) {
  const float times = on ? static_cast<float>(EXSPANE_TIMES) : 1.f;
  transform()->SetLocalScale(Vector3(DEFAULT_SIZE.x * times, DEFAULT_SIZE.y * times, DEFAULT_SIZE.z * times));
}

void MeowBoWeapon::ActiveGravity(bool on) {
  if (lv::engine::Rigidbody2D* body = Body()) body->gravityScale = on ? 3.f : 0.f;
}

void MeowBoWeapon::SetVelocity(float x, float y) {
  if (lv::engine::Rigidbody2D* body = Body()) body->SetVelocity(Vector2(x, y));
}

// Sorts a collision into hit, ignored or miss by the name of the object touched. The first hit or
// miss sets isHit, and later contacts during the return delay are dropped, so one throw deals
// damage once and reports to the combat manager once.
void MeowBoWeapon::OnCollisionEnter2D(lv::engine::Collider2D& other) {
  const std::string& name = other.gameObject()->name();
  if (name == MeowBoUnitName(target)) {
    if (isHit) return;
    // Damage comes before the callback because onHit starts the hurt animation, and
    // PlayerAnimation picks its variant from the health left after this hit.
    if (MeowBoStatusManager* status = MvbStatus()) status->TakeDamage(target);
    onHit(target);
  } else if (name == MeowBoUnitName(owner) || isHit) {
    return;  // its own thrower: it flies on
  } else {
    // Anything that is neither character, such as the ground, counts as a miss and ends the
    // thrower's combo.
    if (MeowBoStatusManager* status = MvbStatus()) status->ResetCombo(owner);
    onMiss(target);
  }
  isHit = true;
  ReturnPool();
}

// Starts a countdown that Update finishes, so the weapon stays in the scene for kReturnDelay after
// it lands.
void MeowBoWeapon::ReturnPool() { returnIn_ = kReturnDelay; }

void MeowBoWeapon::Update() {
  if (returnIn_ <= 0) return;
  returnIn_ -= Time::DeltaTime();
  if (returnIn_ > 0) return;
  returnIn_ = 0;
  // Works on a copy because the call hands this object to the pool; if that disables it, OnDisable
  // clears onReturnPool while the callback is still running.
  const Callback<MeowBoWeapon*> back = onReturnPool;
  back(this);
}

// Drops the callbacks and the speed, so an idle pooled weapon can't report to a manager or drift
// when it is reused. ShootStep must therefore activate the weapon before it calls Init.
void MeowBoWeapon::OnDisable() {
  onHit = nullptr;
  onMiss = nullptr;
  onReturnPool = nullptr;
  isHit = false;
  returnIn_ = 0;
  SetVelocity(0, 0);
}

// ---- animations

void MeowBoAnimationController::PlayAnimation(const std::string& key) {
  // Recorded before the checks below, so it holds the last requested key even when the animator is
  // not ready or has no such state.
  played = key;
  lv::engine::Animator* a = animator.Get();
  if (a == nullptr || !a->isInitialized()) return;
  if (!a->HasState(0, lv::engine::Animator::StringToHash(key))) {
    lv::engine::Debug::LogWarning("Reva Da Vo: no animation state \"" + key + "\"");
    return;
  }
  a->Play(key);
}

MeowBoAnimationController* MeowBoAnimationManager::AnimationController(MeowBoUnitType unit) {
  return unit == MeowBoUnitType::Meow ? MeowAnimationController.Get() : boAnimationController.Get();
}

// Adds the HP_50_KEY suffix to the state name when the unit has half its health or less. With a
// maximum of 100, 50 already gets the suffix and 51 does not. The win and lose states are used as
// they are. Without a status manager both values are 0, so the suffix is added.
void MeowBoAnimationManager::PlayerAnimation(MeowBoUnitType unit, std::string_view key) {
  std::string state(key);
  if (key != WIN_KEY && key != LOSE_KEY) {
    const MeowBoStatusManager* status = MvbStatus();
    const float hp = status ? status->GetCurrentHp(unit) : 0.f;
    const float maxHealth = status ? status->MAX_HEALTH : 0.f;
    if (hp <= maxHealth * 0.5f) state += HP_50_KEY;
  }
  if (MeowBoAnimationController* controller = AnimationController(unit)) controller->PlayAnimation(state);
}

// ---- health and score

MeowVsBoMainGamePanel* MeowBoStatusManager::MaingamePanel() { return MeowVsBoGameManager::MaingamePanel(); }

// The bars are set without animation, so a new game begins with full bars instead of visibly
// refilling them from the last one.
void MeowBoStatusManager::SetDefault() {
  damage = BASE_DAMAGE;
  combo = 0;
  meowHealth = MAX_HEALTH;
  boHealth = MAX_HEALTH;
  score = 0;
  if (MeowVsBoMainGamePanel* panel = MaingamePanel()) {
    MvbFillBar(panel->meowHealthBar, 1.f, false);
    MvbFillBar(panel->boHealthBar, 1.f, false);
    panel->SetScore(0);
  }
}

// Lowers the health of the unit that was struck. Hitting Bo plays the hurt effect, while hitting
// Meow builds the combo and score, since the score belongs to Bo's side. Health may drop below
// zero; IsEndGame tests for zero or less.
void MeowBoStatusManager::TakeDamage(MeowBoUnitType unit) {
  MeowVsBoMainGamePanel* panel = MaingamePanel();
  if (unit == MeowBoUnitType::Bo) {
    boHealth -= damage;
    if (panel != nullptr && panel->boHealthBar) panel->boHealthBar->FillAmountUpdateAnimation(boHealth / MAX_HEALTH);
    if (MeowVsBoGameManager* game = MvbGame()) {
      if (lv::engine::Animator* hurt = game->hurtAnimator.Get(); hurt != nullptr && hurt->isInitialized()) hurt->Play("Hurt");
    }
    return;
  }
  if (unit != MeowBoUnitType::Meow) return;
  meowHealth -= damage;
  if (panel != nullptr && panel->meowHealthBar) panel->meowHealthBar->FillAmountUpdateAnimation(meowHealth / MAX_HEALTH);
  // The combo has to grow before IncreaseScore, which compares the new count with BONUS_COMBO.
  ++combo;
  IncreaseScore();
}

// The hit that completes a combo earns both BONUS_POINT and BASE_POINT and restarts the count at
// 0. With a BONUS_COMBO of 3, hits one and two give base points and the third gives base plus
// bonus.
void MeowBoStatusManager::IncreaseScore() {
  if (combo == BONUS_COMBO) {
    combo = 0;
    score += BONUS_POINT;
  }
  score += BASE_POINT;
  if (MeowVsBoMainGamePanel* panel = MaingamePanel()) panel->SetScore(score);
}

// Meow's misses leave the combo alone, because it counts Bo's hits.
void MeowBoStatusManager::ResetCombo(MeowBoUnitType owner) {
  if (owner == MeowBoUnitType::Bo) combo = 0;
}

// More than a query: it also calls onEndGame with the losing unit. EndTurn calls it between turns,
// so a second weapon from a double shot can still land after health has reached zero.
bool MeowBoStatusManager::IsEndGame() {
  if (meowHealth <= 0) {
    onEndGame(MeowBoUnitType::Meow);
    return true;
  }
  if (boHealth <= 0) {
    onEndGame(MeowBoUnitType::Bo);
    return true;
  }
  return false;
}

float MeowBoStatusManager::GetCurrentHp(MeowBoUnitType unit) const {
  switch (unit) {
    case MeowBoUnitType::Meow: return meowHealth;
    case MeowBoUnitType::Bo: return boHealth;
  }
  return 0;
}

// ---- throws

void MeowBoCombatManager::Init(Callback<> interact, Callback<> triggerTarget) {
  onInterect = std::move(interact);
  onTriggerTarget = std::move(triggerTarget);
  missChanceDict.clear();
  // Each row splits the miss range into four bands, and a band's position selects the entry in the
  // miss power table. The values must rise from left to right, because RandomPower stops at the
  // first one that is not below the roll.
  missChanceDict[MeowBoWindType::Normal] = {12, 25, 38, 50};
  missChanceDict[MeowBoWindType::Soft] = {16.25f, 32.5f, 48.25f, 65};
  missChanceDict[MeowBoWindType::Strong] = {30, 42, 54, 85};
}

void MeowBoCombatManager::ResetItemPotential() {
  // None is one of four entries, so even a turn that passes the item roll may use nothing. It
  // stays in the list for the whole game, while used items are removed.
  meowPotentialItems = {MeowBoItemType::None, MeowBoItemType::DoubleShot, MeowBoItemType::ExpaneShot, MeowBoItemType::StopWind};
}

// Opens Bo's turn with a fresh throw allowance. WaitTriggerCount follows attackCount, so the turn
// waits for as many landings as there are throws; a DoubleShot raises both.
void MeowBoCombatManager::BoStart() {
  IsAttacked = false;
  isExpaneShot = false;
  TurnState = MeowBoTurnState::BoTurn;
  attackCount = BASE_ATTACK_COUNT;
  if (MeowVsBoGameManager* game = MvbGame()) game->WaitTriggerCount = attackCount;
}

// Begins charging on mouse down. IsAttacked blocks a second charge in the same turn after the
// throw has left.
void MeowBoCombatManager::BoAiming() {
  if (IsAttacked) return;
  isCharging = true;
  bonusPower = 0;
  if (MeowVsBoMainGamePanel* panel = MeowVsBoGameManager::MaingamePanel()) MvbShowBar(panel->boChargeBar, true);
  boCharging_ = true;
  MvbAnimate(MeowBoUnitType::Bo, MeowBoAnimationManager::HOLD_KEY);
  // Resets the game's landing counter, so that landings from earlier throws don't count towards
  // this turn.
  onInterect();
}

// Needs a charge in progress, so releasing the mouse without having aimed throws nothing.
void MeowBoCombatManager::BoShooted() {
  if (!isCharging || IsAttacked) return;
  isCharging = false;
  IsAttacked = true;
  boCharging_ = false;
  if (MeowVsBoMainGamePanel* panel = MeowVsBoGameManager::MaingamePanel()) MvbShowBar(panel->boChargeBar, false);
  CreateWeapon(MeowBoUnitType::Bo);
}

// Meow's power climbs steadily until Update sees it reach powerTarget. Bo's swings back and forth
// between MIN_POWER and MAX_POWER, so the player has to release at the right moment.
void MeowBoCombatManager::ChargePower(MeowBoUnitType unit) {
  const float dt = Time::DeltaTime();
  MeowVsBoMainGamePanel* panel = MeowVsBoGameManager::MaingamePanel();
  if (unit == MeowBoUnitType::Meow) {
    powerDrain = 1;
    bonusPower += dt * DRAIN_VALUE;
    if (panel != nullptr) MvbFillBar(panel->meowChargeBar, bonusPower / MAX_POWER, false);
    return;
  }
  bonusPower += dt * DRAIN_VALUE * powerDrain;
  // The direction is set by which end was reached rather than flipped. If a long frame carries the
  // value well past MAX_POWER, it stays at -1 until the value is back in range instead of toggling
  // each frame.
  if (bonusPower >= MAX_POWER || bonusPower <= MIN_POWER) powerDrain = bonusPower <= MIN_POWER ? 1.f : -1.f;
  if (panel != nullptr) MvbFillBar(panel->boChargeBar, bonusPower / MAX_POWER, false);
}

void MeowBoCombatManager::MeowStartAiming() {
  TurnState = MeowBoTurnState::MeowTurn;
  // Update counts this down and then calls MeowAim. The wait must be above zero, since Update
  // treats 0 as no aim pending.
  meowAimIn_ = waitForMeowAim;
}

// Order matters here. The counters are reset before the item is chosen, because DoubleShot raises
// attackCount and WaitTriggerCount. The item comes before the target, because StopWind changes the
// wind from which the target power is taken.
void MeowBoCombatManager::MeowAim() {
  bonusPower = 0;
  attackCount = BASE_ATTACK_COUNT;
  isExpaneShot = false;
  if (MeowVsBoGameManager* game = MvbGame()) game->WaitTriggerCount = 1;
  MeowRandomUseItem();
  RandomHitTarget();
  if (MeowVsBoMainGamePanel* panel = MeowVsBoGameManager::MaingamePanel()) MvbShowBar(panel->meowChargeBar, true);
  meowCharging_ = true;
  MvbAnimate(MeowBoUnitType::Meow, MeowBoAnimationManager::HOLD_KEY);
  onInterect();
}

void MeowBoCombatManager::MeowShoot() {
  meowCharging_ = false;
  if (MeowVsBoMainGamePanel* panel = MeowVsBoGameManager::MaingamePanel()) MvbShowBar(panel->meowChargeBar, false);
  CreateWeapon(MeowBoUnitType::Meow);
}

bool MeowBoCombatManager::RandomPossibilities(float value) { return value <= RandomPossibilities(); }

// Rolls a whole number from 0 to 100, both included, which makes 101 possible values.
float MeowBoCombatManager::RandomPossibilities() { return static_cast<float>(lv::engine::Random::Range(0, 101)); }

MeowBoItemType MeowBoCombatManager::MeowRandomItem() {
  if (meowPotentialItems.empty()) return MeowBoItemType::None;
  const std::int32_t at = lv::engine::Random::Range(0, static_cast<std::int32_t>(meowPotentialItems.size()));
  return meowPotentialItems[static_cast<std::size_t>(at)];
}

// Rolls 0 to 49 use no item, so 51 of 101 rolls go on to draw one. With the full list of four,
// three of which are real items, that is about a 38 percent chance in the first turn.
void MeowBoCombatManager::MeowRandomUseItem() {
  if (RandomPossibilities() < 50) return;
  const MeowBoItemType item = MeowRandomItem();
  if (!MvbItems().IsUsable(MeowBoUnitType::Meow, item)) return;
  MvbItems().DeleteItem(MeowBoUnitType::Meow, item);
  ActiveItemEffect(item);
  // Reached when the item was really used, so it can't be drawn again before ResetItemPotential
  // refills the list.
  std::erase(meowPotentialItems, item);
}

// One roll decides both whether Meow misses and, passed on as chance, how far off the throw is.
void MeowBoCombatManager::RandomHitTarget() {
  const float missChance = MeowBoMissChanceDefine::MissChance(MvbWind().CurrentWindType);
  const float chance = RandomPossibilities();
  RandomPower(missChance < chance, chance);
}

// Turns the roll into the power at which Meow lets go. For a miss in Normal wind with a roll of
// 30, the thresholds 12 and 25 are too small and 38 fits, so index 2 of the miss table is used. If
// no threshold is large enough, powerTarget keeps its previous value.
void MeowBoCombatManager::RandomPower(bool hit, float chance) {
  if (hit) {
    powerTarget = MvbWind().GetHitPower();
    return;
  }
  auto thresholds = missChanceDict.find(MvbWind().CurrentWindType);
  if (thresholds == missChanceDict.end()) return;
  for (std::size_t i = 0; i < thresholds->second.size(); ++i) {
    if (thresholds->second[i] >= chance) {
      powerTarget = MvbWind().GetMissPower(static_cast<int>(i));
      return;
    }
  }
}

void MeowBoCombatManager::ActiveItemEffect(MeowBoItemType item) {
  MeowVsBoMainGamePanel* panel = MeowVsBoGameManager::MaingamePanel();
  if (panel != nullptr) panel->SetActivateItem(item);
  switch (item) {
    case MeowBoItemType::StopWind:
      // Calm wind is stored as a matching Normal pair, so both the throw and the later lookups of
      // hit and miss power use the calm values.
      MvbWind().SetWindPower(0, MeowBoWindDirectionType::Normal, MeowBoWindType::Normal);
      if (panel != nullptr) panel->SetWindDisplay();
      break;
    case MeowBoItemType::ExpaneShot: isExpaneShot = true; break;
    case MeowBoItemType::DoubleShot:
      ++attackCount;
      if (MeowVsBoGameManager* game = MvbGame()) game->WaitTriggerCount = attackCount;
      break;
    default: break;
  }
}

// Fixes the power for the whole sequence: wind is added once, and each throw of a double shot uses
// the same result. The first throw leaves at once, the others from Update.
void MeowBoCombatManager::CreateWeapon(MeowBoUnitType unit) {
  bonusPower = bonusPower * INCREASE_POWER + MvbWind().GetPowerWind(unit);
  shooting_ = true;
  shooter_ = unit;
  shotIndex_ = 0;
  ShootStep();
}

// Performs one step of the sequence. With attackCount 2, the steps are throw, delay, throw, delay,
// then the idle pose, which ends the sequence.
void MeowBoCombatManager::ShootStep() {
  if (shotIndex_ >= attackCount) {
    shooting_ = false;
    MvbAnimate(shooter_, MeowBoAnimationManager::IDLE_KEY);
    return;
  }
  // Counted before the checks that can return early, so the sequence still comes to its end when a
  // weapon can't be created.
  ++shotIndex_;
  nextShotIn_ = waitForEachShootDelay;
  const bool bo = shooter_ == MeowBoUnitType::Bo;
  const MeowBoWeapon* prefab = bo ? bone.Get() : fish.Get();
  lv::engine::Transform* aim = bo ? BoAimPoint.Get() : MeowAimPoint.Get();
  MvbAnimate(shooter_, MeowBoAnimationManager::ATTACK_KEY);
  Pooling* pools = ArcadeTown::Pools();
  if (prefab == nullptr || aim == nullptr || pools == nullptr) {
    lv::engine::Debug::LogWarning("Reva Da Vo: the scene lacks a weapon template or an aim point; nothing is thrown");
    return;
  }
  const std::string poolName = prefab->gameObject()->name();
  MeowBoWeapon* weapon = pools->GetObject(poolName, prefab, worldParent.Get());
  if (weapon == nullptr) return;
  weapon->gameObject()->SetActive(true);
  // Kept as the pool key: ReturnWeapon and ClearAllActivedWeapon use it to give the weapon back to
  // the pool it came from.
  weapon->templateName = poolName;
  weapon->transform()->SetPositionAndRotation(aim->position(), aim->rotation());
  weapon->Init(MvbOpponent(shooter_), Callback<MeowBoUnitType>::Bind(this, &MeowBoCombatManager::OnWeaponHit),
               Callback<MeowBoUnitType>::Bind(this, &MeowBoCombatManager::OnWeaponMiss),
               Callback<MeowBoWeapon*>::Bind(this, &MeowBoCombatManager::ReturnWeapon));
  weapon->ExpaneShot(isExpaneShot);
  weapon->ActiveGravity(true);
  const Vector3 up = aim->up();
  const float speed = bonusPower + BASE_POWER;
  // The aim point's up direction sets the angle of the throw, and the charge sets just its speed.
  weapon->SetVelocity(up.x * speed, up.y * speed);
  activedWeapons.emplace_back(weapon);
}

void MeowBoCombatManager::OnWeaponHit(MeowBoUnitType target) {
  MvbAnimate(target, MeowBoAnimationManager::HURT_KEY);
  onTriggerTarget();
}

void MeowBoCombatManager::OnWeaponMiss(MeowBoUnitType target) {
  MvbAnimate(target, MeowBoAnimationManager::MISS_KEY);
  onTriggerTarget();
}

// Runs when a weapon's return delay is over. It leaves the active list first, so a later
// ClearAllActivedWeapon does not return it twice.
void MeowBoCombatManager::ReturnWeapon(MeowBoWeapon* weapon) {
  if (weapon == nullptr) return;
  std::erase_if(activedWeapons, [weapon](const lv::engine::Ref<MeowBoWeapon>& listed) { return listed.Get() == weapon; });
  if (Pooling* pools = ArcadeTown::Pools()) pools->ReturnObject(weapon->templateName, weapon->gameObject());
}

void MeowBoCombatManager::ClearAllActivedWeapon() {
  // The list is moved into a local one, so a change to activedWeapons while objects are being
  // returned can't disturb the loop.
  std::vector<lv::engine::Ref<MeowBoWeapon>> weapons = std::move(activedWeapons);
  activedWeapons.clear();
  Pooling* pools = ArcadeTown::Pools();
  for (const lv::engine::Ref<MeowBoWeapon>& ref : weapons) {
    if (MeowBoWeapon* weapon = ref.Get(); weapon != nullptr && pools != nullptr) {
      pools->ReturnObject(weapon->templateName, weapon->gameObject());
    }
  }
}

// Ends charging and hides the bars but leaves a running throw sequence and Meow's aim delay
// untouched; StopThrows cancels those as well.
void MeowBoCombatManager::ClearMeowBoAction() {
  if (MeowVsBoMainGamePanel* panel = MeowVsBoGameManager::MaingamePanel()) {
    MvbShowBar(panel->meowChargeBar, false);
    MvbShowBar(panel->boChargeBar, false);
  }
  meowCharging_ = false;
  boCharging_ = false;
}

void MeowBoCombatManager::StopThrows() {
  ClearMeowBoAction();
  meowAimIn_ = 0;
  shooting_ = false;
  isCharging = false;
}

void MeowBoCombatManager::Update() {
  const float dt = Time::DeltaTime();
  if (meowAimIn_ > 0) {
    meowAimIn_ -= dt;
    if (meowAimIn_ <= 0) {
      meowAimIn_ = 0;
      MeowAim();
    }
  } else if (meowCharging_) {
    // Tested before charging, so Meow throws in the frame after the target is reached, and the
    // power can exceed powerTarget by up to one frame's gain.
    if (bonusPower >= powerTarget) {
      MeowShoot();
    } else {
      ChargePower(MeowBoUnitType::Meow);
    }
  }
  if (boCharging_) {
    if (isCharging) {
      ChargePower(MeowBoUnitType::Bo);
    } else {
      boCharging_ = false;
    }
  }
  if (shooting_) {
    nextShotIn_ -= dt;
    if (nextShotIn_ <= 0) ShootStep();
  }
}

// ---- the game

std::string MeowVsBoGameManager::SceneKey() { return std::string(ArcadeGameSceneKey::MeowVsBo); }

MeowVsBoMainGamePanel* MeowVsBoGameManager::MaingamePanel() {
  return ArcadeExternalUIManager::MainGamePanelAs<MeowVsBoMainGamePanel>();
}

MeowVsBoResultPanel* MeowVsBoGameManager::ResultPanel() {
  return ArcadeExternalUIManager::ResultPanelAs<MeowVsBoResultPanel>();
}

// Binds the flow of a turn: mouse events lead to aiming and shooting, landed weapons to
// TriggerTarget, a lost game to EndGameState, and an expired countdown to EndTurn. Quit removes
// the two mouse callbacks again.
void MeowVsBoGameManager::Setup() {
  ArcadeExternalGameManager<MeowVsBoGameManager>::Setup();
  if (MeowVsBoMainGamePanel* panel = MaingamePanel()) {
    panel->onMouseDown.push_back(Callback<>::Bind(this, &MeowVsBoGameManager::Aiming));
    panel->onMouseUp.push_back(Callback<>::Bind(this, &MeowVsBoGameManager::Shoot));
  }
  if (MeowBoCombatManager* combat = MvbCombat()) {
    combat->Init(Callback<>::Bind(this, &MeowVsBoGameManager::Interact), Callback<>::Bind(this, &MeowVsBoGameManager::TriggerTarget));
  }
  MvbWind().Init();
  if (MeowBoStatusManager* status = MvbStatus()) status->Init(Callback<MeowBoUnitType>::Bind(this, &MeowVsBoGameManager::EndGameState));
  PoolHelper::InitPool(bone.Get(), 2);
  PoolHelper::InitPool(fish.Get(), 2);
  turnCountdown.onComplete = Callback<>::Bind(this, &MeowVsBoGameManager::EndTurn);
}

void MeowVsBoGameManager::IntroductionEnter() {
  ArcadeExternalGameManager<MeowVsBoGameManager>::IntroductionEnter();
  if (ArcadeExternalUIManager* panels = ArcadeExternalUIManager::Instance()) {
    if (ArcadeInfomationElement* info = panels->infomationElement.Get()) info->SetTotalScore(0);
  }
}

// isGameEnd must be cleared before StartTurn, which returns at once while it is set. Health is
// restored first too, as the idle animations depend on it. The item list can be refilled last
// because Meow draws from it after a delay.
void MeowVsBoGameManager::GamePlayEnter() {
  ArcadeExternalGameManager<MeowVsBoGameManager>::GamePlayEnter();
  isGameEnd = false;
  endTurnIn_ = 0;
  endGameIn_ = 0;
  if (MeowBoStatusManager* status = MvbStatus()) status->SetDefault();
  MvbItems().SetDefaultItem();
  RandomPlayerFirstTurn();
  StartTurn();
  if (MeowBoCombatManager* combat = MvbCombat()) combat->ResetItemPotential();
}

void MeowVsBoGameManager::RandomPlayerFirstTurn() {
  // With whole numbers from 0 to 99, 51 to 99 give Bo the first turn, which is 49 in 100; Meow
  // starts in the other 51.
  turnState = lv::engine::Random::Range(0, 100) > 50 ? MeowBoTurnState::BoTurn : MeowBoTurnState::MeowTurn;
}

void MeowVsBoGameManager::SwitchTurn() {
  turnState = turnState == MeowBoTurnState::MeowTurn ? MeowBoTurnState::BoTurn : MeowBoTurnState::MeowTurn;
}

// Opens a turn for the side in turnState. Bo's turn runs against a countdown, while Meow's begins
// with its aim delay and has no time limit.
void MeowVsBoGameManager::StartTurn() {
  if (isGameEnd) return;
  MeowVsBoMainGamePanel* panel = MaingamePanel();
  if (panel != nullptr) {
    panel->ResetActivateItem();
    panel->ShowCharacterTurn(turnState);
  }
  MvbWind().RandomWind();
  MvbAnimate(MeowBoUnitType::Meow, MeowBoAnimationManager::IDLE_KEY);
  MvbAnimate(MeowBoUnitType::Bo, MeowBoAnimationManager::IDLE_KEY);
  MeowBoCombatManager* combat = MvbCombat();
  if (turnState == MeowBoTurnState::BoTurn) {
    turnCountdown.Start(Turn_Duration);
    if (combat != nullptr) combat->BoStart();
    MvbAnimate(MeowBoUnitType::Bo, MeowBoAnimationManager::IDLE_KEY);
    return;
  }
  if (panel != nullptr) panel->SetActiveTurnAlert(false);
  if (combat != nullptr) combat->MeowStartAiming();
}

// Reached when Bo's countdown runs out or the delay after the last landing has passed. The health
// check comes first, so a decided game does not begin another turn.
void MeowVsBoGameManager::EndTurn() {
  MeowBoStatusManager* status = MvbStatus();
  if (status != nullptr && status->IsEndGame()) return;
  SwitchTurn();
  StartTurn();
}

void MeowVsBoGameManager::Aiming() {
  if (turnState != MeowBoTurnState::BoTurn || isGameEnd) return;
  // Once Bo starts to aim, the landed throws end the turn instead of the countdown, so time can't
  // run out while a weapon is in the air.
  turnCountdown.Cancel();
  if (MeowVsBoMainGamePanel* panel = MaingamePanel()) panel->SetActiveTurnAlert(false);
  if (MeowBoCombatManager* combat = MvbCombat()) combat->BoAiming();
}

void MeowVsBoGameManager::Shoot() {
  if (turnState != MeowBoTurnState::BoTurn) return;
  if (MeowBoCombatManager* combat = MvbCombat()) combat->BoShoot();
}

void MeowVsBoGameManager::Interact() { triggerTarget = 0; }

void MeowVsBoGameManager::TriggerTarget() {
  ++triggerTarget;
  WaitEndTurn();
}

// Starts the delay when enough throws have landed. After a DoubleShot, WaitTriggerCount is one
// higher, so the first landing alone is not enough.
void MeowVsBoGameManager::WaitEndTurn() {
  if (triggerTarget >= WaitTriggerCount) endTurnIn_ = waitForEndTurn;
}

// The flag makes this run once per game and also stops StartTurn and Aiming. Showing the outcome
// is left to Update after kEndGameDelay, so the win and lose animations can be seen.
void MeowVsBoGameManager::EndGameState(MeowBoUnitType loser) {
  if (isGameEnd) return;
  isGameEnd = true;
  turnCountdown.Cancel();
  if (MeowBoCombatManager* combat = MvbCombat()) combat->ClearMeowBoAction();
  if (MeowVsBoResultPanel* result = ResultPanel()) result->SetWinner(loser);
  loser_ = loser;
  const bool meowLost = loser == MeowBoUnitType::Meow;
  MvbAnimate(MeowBoUnitType::Meow, meowLost ? MeowBoAnimationManager::LOSE_KEY : MeowBoAnimationManager::WIN_KEY);
  MvbAnimate(MeowBoUnitType::Bo, meowLost ? MeowBoAnimationManager::WIN_KEY : MeowBoAnimationManager::LOSE_KEY);
  endGameIn_ = kEndGameDelay;
}

void MeowVsBoGameManager::Update() {
  const float dt = Time::DeltaTime();
  if (turnCountdown.isProcessing) {
    turnCountdown.Update(dt);
    MeowVsBoMainGamePanel* panel = MaingamePanel();
    // isProcessing is tested again because the countdown may have just finished and called
    // EndTurn, in which case there is no time left to show. The cast drops the fraction, so 2.9
    // seconds is displayed as 2.
    if (turnCountdown.isProcessing && turnCountdown.currentDuration() <= Alert_Duration && panel != nullptr) {
      panel->SetActiveTurnAlert(true);
      panel->SetTurnDisplay(static_cast<std::int32_t>(turnCountdown.currentDuration()));
    }
  }
  if (endTurnIn_ > 0) {
    endTurnIn_ -= dt;
    if (endTurnIn_ <= 0) {
      // Zeroed before the call, so the timer is already idle when EndTurn sets up the next turn or
      // the end of the game.
      endTurnIn_ = 0;
      EndTurn();
    }
  }
  if (endGameIn_ > 0) {
    endGameIn_ -= dt;
    if (endGameIn_ <= 0) {
      endGameIn_ = 0;
      const std::int32_t score = MvbStatus() ? MvbStatus()->score : 0;
      // Meow losing is the player's victory, because the player controls Bo.
      if (loser_ == MeowBoUnitType::Meow) {
        Victory();
      } else {
        Lose();
      }
      // The reward task is started and not waited for, so the frame goes on while it runs.
      GetAndShowReward(score).Forget();
    }
  }
}

void MeowVsBoGameManager::Quit() {
  if (MeowVsBoMainGamePanel* panel = MaingamePanel()) {
    // The entries are found by equality: a callback bound to the same object and method matches
    // the one added in Setup. Left in place, they would be joined by a second pair at the next
    // Setup, and each click would be handled twice.
    std::erase(panel->onMouseDown, Callback<>::Bind(this, &MeowVsBoGameManager::Aiming));
    std::erase(panel->onMouseUp, Callback<>::Bind(this, &MeowVsBoGameManager::Shoot));
  }
  // Nothing of the play goes on after a quit: no turn, no throw and no claim.
  turnCountdown.Clear();
  endTurnIn_ = 0;
  endGameIn_ = 0;
  // Setting this also blocks StartTurn and EndGameState, should a late callback still arrive.
  isGameEnd = true;
  if (MeowBoCombatManager* combat = MvbCombat()) {
    combat->ClearAllActivedWeapon();
    combat->StopThrows();
  }
  ArcadeExternalGameManager<MeowVsBoGameManager>::Quit();
}

// Clears just the timers held by this object and leaves the panels and the combat manager alone,
// unlike Quit.
void MeowVsBoGameManager::OnDestroy() {
  turnCountdown.Clear();
  endTurnIn_ = 0;
  endGameIn_ = 0;
  ArcadeExternalGameManager<MeowVsBoGameManager>::OnDestroy();
}

}  // namespace Lumaville
