/*
 * Runs one game of the circus, from laying out the track to claiming the score. On entry into play
 * the manager rolls a gap and a kind for the obstacle slots, places pooled obstacles and the
 * scene's coins, resets the runner and, after a cancellable wait, starts his countdown. When that
 * ends, taps begin to count and the runner's own state machine moves him by physics. His contacts
 * call back into the manager for score, meter, win and loss. The phase tables must be filled
 * before the layout is rolled. Panels and camera are looked up at each use and may be absent.
 */
#include "games/arcade/circus_tao_kai/circus_tao_kai_manager.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/pooling.hpp"
#include "data/records/arcade_records.hpp"
#include "engine/animator.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/input.hpp"
#include "engine/player_loop.hpp"
#include "engine/random.hpp"
#include "engine/shown.hpp"
#include "engine/tags.hpp"
#include "engine/transform.hpp"
#include "engine/ui/text.hpp"
#include "games/arcade/arcade_town.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Ref;
using lv::engine::Task;
using lv::engine::Time;
using lv::engine::Transform;
using lv::engine::Vector2;
using lv::engine::Vector3;

namespace {

// Largest vertical speed, up or down, at which OnUpdateJumping goes on to look for the ground.
constexpr float kLandedSpeed = 1e-3f;

// A null object simply has no tag, so the collision handlers can pass on what the collider gives
// them.
bool CircusHasTag(const GameObject* object, const char* tag) {
  return object != nullptr && object->CompareTag(lv::engine::Tags::NameToTag(tag));
}

// The cast yields null for a null or differently typed instance, so callers test the result before
// each use.
CircusTaoKaiGameManager* RunningCircusGame() {
  return dynamic_cast<CircusTaoKaiGameManager*>(ArcadeExternalGameManager<CircusTaoKaiGameManager>::Instance());
}

}  // namespace

// The tables hold cumulative limits, not separate chances: RandomDistance takes the first entry
// that is at least its roll of 0 to 99. Here a roll of 0 to 20 means Near, 21 to 50 Medium and 51
// to 99 Far.
const std::vector<float>& CircusGameConfig::ChanceObstaclePhase1() {
  static const std::vector<float> table{20, 50, 100};
  return table;
}
// Rolls of 0 to 30 give Near, 31 to 80 Medium and 81 to 99 Far, so long gaps become rarer than in
// phase 1.
const std::vector<float>& CircusGameConfig::ChanceObstaclePhase2() {
  static const std::vector<float> table{30, 80, 100};
  return table;
}
// The 100 in second place catches each roll above 60, so the last entry is not reached. Far gaps
// in this phase come from CalculateDistance alone, once its run of shorter gaps is used up.
const std::vector<float>& CircusGameConfig::ChanceObstaclePhase3() {
  static const std::vector<float> table{60, 100, 0};
  return table;
}

// Both hoop kinds share one anchor. A slot without the wanted anchor falls back to its own
// position.
Vector3 CircusObstacle::GetPosition(TaoKaiObstacleType type) const {
  const Transform* anchor = type == TaoKaiObstacleType::Flower ? flowerPosition.Get() : hoopPosition.Get();
  return anchor ? anchor->position() : transform()->position();
}

// ---- Zav Izi

TaoKaiController::TaoKaiController(const TaoKaiController& other)
    : Cloneable(other), arcadeLayer(other.arcadeLayer) {}

CircusTaoKaiGameManager* TaoKaiController::GameManager() const { return RunningCircusGame(); }

CircusToaKaiMainGamePanel* TaoKaiController::MainGamePanel() const {
  CircusTaoKaiGameManager* game = GameManager();
  return game ? game->MainGamePanel() : nullptr;
}

// The name is stored even if the animator is absent or not ready, so LastAnimation() tells what
// was asked for, not what is on screen.
void TaoKaiController::Play(const std::string& animation) {
  lastAnimation_ = animation;
  if (lv::engine::Animator* anim = animator.Get(); anim != nullptr && anim->isInitialized()) anim->Play(animation);
}

void TaoKaiController::Init() {
  // The handlers are registered once per object, however often Init is called; only the entry into
  // Idle is repeated.
  if (!initialized_) {
    state.AddEnterMessage(TaoKaiState::Idle, [this] { EnterIdle(); });
    state.AddEnterMessage(TaoKaiState::Runing, [this] { EnterRunning(); });
    state.AddEnterMessage(TaoKaiState::Jumping, [this] { EnterJumping(); });
    state.AddProcess(TaoKaiState::Jumping, [this] { OnUpdateJumping(); });
    initialized_ = true;
  }
  // Idle is the state's first value: it is entered even when it is current already.
  state.Change(TaoKaiState::Idle, true);
}

// Asking for the current state does nothing. This is what stops a double jump: a tap in the air
// asks for Jumping again, so EnterJumping does not run and no second force is added.
void TaoKaiController::ChangeState(TaoKaiState next) {
  if (state.Current() != next) state.Change(next);
}

void TaoKaiController::EnterIdle() { Play("Idle"); }

// The speed is set once on entry, not each frame, so a change of currentSpeed takes effect at the
// next entry, after a jump has landed. Gravity goes off because the run needs no vertical
// movement.
void TaoKaiController::EnterRunning() {
  if (isDead) return;
  Play("Run");
  if (lv::engine::Rigidbody2D* body = gameRigidbody.Get()) {
    body->SetVelocity(Vector2(currentSpeed, 0));
    body->gravityScale = 0;
  }
}

void TaoKaiController::EnterJumping() {
  // After a loss the game state can still be Gameplay, so a tap can bring a dead runner here;
  // returning leaves his body untouched.
  if (isDead) return;
  Play("JumpUp");
  // Holds back the landing test for 0.8 seconds. At take-off he is still over the ground with
  // almost no vertical speed, which would otherwise pass for a landing at once.
  delayJumping.Start(0.8f);
  if (lv::engine::Rigidbody2D* body = gameRigidbody.Get()) {
    const Vector3 up = transform()->up();
    // The push follows his own up direction and leaves the horizontal velocity alone, so he keeps
    // moving forward while gravity brings him down.
    body->AddForce(Vector2(up.x, up.y) * CircusGameConfig::DefaultJumpForce, lv::engine::ForceMode2D::Force);
    body->gravityScale = 2.5f;
  }
}

void TaoKaiController::OnUpdateJumping() {
  lv::engine::Rigidbody2D* body = gameRigidbody.Get();
  // Standing on the ground: the contact leaves a vertical speed of a few thousandths of a unit at
  // most (exactly 0 only once the body sleeps, half a second later).
  if (delayJumping.isProcessing || body == nullptr || std::abs(body->velocity().y) > kLandedSpeed) return;
  const Transform* foot = footPoint.Get();
  const Vector3 from = foot ? foot->position() : transform()->position();
  // The ray has no length limit, so a hit tells what lies below him, not that he touches it. The
  // delay and the speed test above are what rule out a runner still in the air.
  const lv::engine::RaycastHit2D hit =
      lv::engine::Physics2D::Raycast(Vector2(from.x, from.y), Vector2(0, -1), std::numeric_limits<float>::infinity(), arcadeLayer);
  // The first thing hit must be the ground object itself. Over anything else he stays in Jumping
  // and the test is repeated next frame; on the ground, Runing restores his speed and switches
  // gravity off.
  if (hit && hit.collider->gameObject()->name() == CircusGameConfig::Ground) ChangeState(TaoKaiState::Runing);
}

// The flags and counters of the last run are reset when the countdown ends, not when it starts.
// The isDead flag must be cleared before the change to Runing, because EnterRunning returns early
// for a dead runner.
void TaoKaiController::StartGame() {
  delayStartGame.onComplete = [this] {
    isEndgame = false;
    isDead = false;
    overObstacleCount = 0;
    currentSpeed = CircusGameConfig::DefaultSpeed;
    // From here on the manager's Update accepts taps and may count the meter.
    if (CircusTaoKaiGameManager* game = GameManager()) game->ChangeState(TaoKaiGameState::Gameplay);
    ChangeState(TaoKaiState::Runing);
    countDownText.clear();
    if (CircusToaKaiMainGamePanel* panel = MainGamePanel()) panel->SetStartDisplay("");
  };
  delayStartGame.Start(3);
}

void TaoKaiController::UpdateStartText() {
  if (!delayStartGame.isProcessing) return;
  const int whole = static_cast<int>(delayStartGame.currentDuration());
  // Fractions are cut off, not rounded: 2.4 shows "2", and anything below 1, such as 0.6, shows
  // "Go".
  countDownText = whole >= 1 ? std::to_string(whole) : std::string("Go");
  if (CircusToaKaiMainGamePanel* panel = MainGamePanel()) panel->SetStartDisplay(countDownText);
}

// Stops him at the podium, plays the win animation and reports the victory to the manager two
// seconds later.
void TaoKaiController::Win() {
  if (lv::engine::Rigidbody2D* body = gameRigidbody.Get()) body->SetVelocity(Vector2(0, 0));
  ChangeState(TaoKaiState::Idle);
  // Must come after the change to Idle, whose entry handler plays "Idle" and would replace this
  // animation.
  Play("Win");
  delayShowReward.onComplete = [this] {
    Play("Idle");
    if (CircusTaoKaiGameManager* game = GameManager()) game->Victory();
  };
  delayShowReward.Start(2);
}

// The meter stops and the runner is marked dead before the manager is told, so the lose screen
// starts from a settled state.
void TaoKaiController::Lose() {
  CircusTaoKaiGameManager* game = GameManager();
  if (game != nullptr) game->TaoKaiIncreaseMeter(false);
  isDead = true;
  if (lv::engine::Rigidbody2D* body = gameRigidbody.Get()) body->SetVelocity(Vector2(0, 0));
  if (game != nullptr) game->Lose();
}

void TaoKaiController::OnTriggerCoin(lv::engine::Collider2D& coin) {
  CircusTaoKaiGameManager* game = GameManager();
  if (game != nullptr) game->TaoKaiScoreIncrease(CircusGameConfig::CoinPoint);
  if (CircusToaKaiMainGamePanel* panel = MainGamePanel()) {
    panel->CreateScoreBonusPopup(CircusGameConfig::CoinPoint, coin.transform()->position());
  }
  // The coin is hidden, not destroyed, because it belongs to the scene and SetDefaultCoin shows it
  // again for the next track.
  coin.gameObject()->SetActive(false);
}

// Counts one passed obstacle, pays for it and, at the last one, closes the game to further input.
void TaoKaiController::OnTriggerRewardPoint(lv::engine::Collider2D& reward) {
  ++overObstacleCount;
  // Applies from the third obstacle on. The step is 0 at present, so the speed stays at 6; another
  // value would add up with each obstacle.
  if (overObstacleCount >= CircusGameConfig::CountToIncreaseSpeed) currentSpeed += CircusGameConfig::TaokaiSpeedDrain;
  CircusTaoKaiGameManager* game = GameManager();
  if (game != nullptr) game->TaoKaiScoreIncrease(CircusGameConfig::ObstaclePoint);
  if (CircusToaKaiMainGamePanel* panel = MainGamePanel()) {
    panel->CreateScoreBonusPopup(CircusGameConfig::ObstaclePoint, reward.transform()->position());
  }
  // True at the 23rd obstacle. Reward makes the manager's Update return early, so taps and the
  // meter end before he reaches the podium.
  if (overObstacleCount > CircusGameConfig::ObstaclesCount - 1 && game != nullptr) game->ChangeState(TaoKaiGameState::Reward);
}

void TaoKaiController::OnTriggerJumpPoint() { ChangeState(TaoKaiState::Jumping); }

void TaoKaiController::OnGameStarting(bool starting) {
  if (CircusTaoKaiGameManager* game = GameManager()) game->TaoKaiIncreaseMeter(starting);
}

// Solid contacts decide the run. The isEndgame flag is set before Win or Lose, so of several
// contacts only the first counts, and a win cannot turn into a loss afterwards.
void TaoKaiController::OnCollisionEnter2D(lv::engine::Collider2D& other) {
  const GameObject* hit = other.gameObject();
  if (CircusHasTag(hit, CircusGameConfig::ObstacleTag) && !isEndgame) {
    isEndgame = true;
    Lose();
  } else if (CircusHasTag(hit, CircusGameConfig::FinishLineTag) && !isEndgame) {
    isEndgame = true;
    Win();
  }
}

void TaoKaiController::OnTriggerEnter2D(lv::engine::Collider2D& other) {
  const GameObject* area = other.gameObject();
  if (CircusHasTag(area, CircusGameConfig::CoinTag)) {
    OnTriggerCoin(other);
  } else if (CircusHasTag(area, CircusGameConfig::StartPointTag)) {
    OnGameStarting(true);
  } else if (CircusHasTag(area, CircusGameConfig::EndPointTag)) {
    OnGameStarting(false);
  }
  // These two areas are recognised by object name, although the constants are called tags;
  // renaming the objects in the scene would break scoring and the automatic jump. The test stands
  // apart from the tag chain, so one area may match in both.
  if (area->name() == CircusGameConfig::RewardTag) {
    OnTriggerRewardPoint(other);
  } else if (area->name() == CircusGameConfig::JumpPointTag) {
    OnTriggerJumpPoint();
  }
}

// The timers advance before state.Process(), so the landing test works with this frame's value of
// delayJumping.
void TaoKaiController::Update() {
  UpdateStartText();
  const float delta = Time::DeltaTime();
  delayShowReward.Update(delta);
  delayStartGame.Update(delta);
  delayJumping.Update(delta);
  state.Process();
}

// He stays upright: his body turns with no contact.
void TaoKaiController::FixedUpdate() {
  lv::engine::Rigidbody2D* body = gameRigidbody.Get();
  if (body == nullptr) return;
  if (body->angularVelocity() != 0) body->SetAngularVelocity(0);
  // A tilt would also skew the next jump, because EnterJumping pushes along transform()->up().
  if (transform()->eulerAngles().z != 0) transform()->SetRotation(lv::engine::Quaternion::Euler(0, 0, 0));
}

// ---- camera and panels

void CircusTaoKaiCameraManager::Init(Transform* followed) {
  target = followed;
  // Back to the widest range; GenerateObstacle narrows it later to the podium, so Init has to come
  // first.
  limitPostionX = MAX_POSITION_X;
}

void CircusTaoKaiCameraManager::Following() {
  Transform* camera = gameCamera.Get();
  const Transform* followed = target.Get();
  if (camera == nullptr || followed == nullptr) return;
  camera->SetPosition(followed->position() + offset);
}

// Corrects the position Following has just set: x is held within the track, y is fixed and z stays
// as it is. With the runner at -10 and no offset, the camera waits at x 0.
void CircusTaoKaiCameraManager::Scope() {
  Transform* camera = gameCamera.Get();
  if (camera == nullptr) return;
  Vector3 at = camera->position();
  // The inner max keeps the upper bound from falling below the lower one, for which std::clamp is
  // undefined.
  at.x = std::clamp(at.x, MIN_POSITION_X, std::max(MIN_POSITION_X, limitPostionX));
  at.y = MAX_POSITION_Y;
  camera->SetPosition(at);
}

// Runs after the Update calls of the frame, so the camera uses the runner's latest position. Scope
// must follow Following, which overwrites the whole position.
void CircusTaoKaiCameraManager::LateUpdate() {
  if (!target) return;
  Following();
  Scope();
}

// The score is shown on the information element shared through the UI manager, not on a text of
// this panel.
void CircusToaKaiMainGamePanel::SetScoreDisplay(std::int32_t score) {
  ArcadeExternalUIManager* panels = ArcadeExternalUIManager::Instance();
  if (ArcadeInfomationElement* info = panels ? panels->infomationElement.Get() : nullptr) info->SetTotalScore(score);
}

// Shows whole units only: 249.7 appears as "250M".
void CircusToaKaiMainGamePanel::SetMeterDisplay(float meter) {
  if (lv::engine::ui::Text* text = meterText.Get()) text->SetText(fmt::format("{:.0f}M", meter));
}

void CircusToaKaiMainGamePanel::SetStartDisplay(const std::string& text) {
  if (lv::engine::ui::Text* label = startText.Get()) label->SetText(text);
}

// The text is kept in lastBubble_ even when no popup can be made. A popup comes from the pool
// under the prefab's name and stays listed in scorePopups until the run is left.
void CircusToaKaiMainGamePanel::CreateScoreBonusPopup(std::int32_t scoreBonus, Vector3 position) {
  lastBubble_ = fmt::format("+{0} pt", scoreBonus);
  const ArcadeBubblePopup* prefab = scoreBonusPopupTemplate.Get();
  Pooling* pools = ArcadeTown::Pools();
  if (prefab == nullptr || pools == nullptr) return;
  ArcadeBubblePopup* popup = pools->GetObject(prefab->gameObject()->name(), prefab, popupContainer.Get());
  if (popup == nullptr) return;
  ArcadeBubblePopup::SetupPopup(*prefab, lastBubble_, "", position, popupContainer.Get(), *popup);
  scorePopups.emplace_back(popup);
}

void CircusToaKaiMainGamePanel::ClearScoreBonusPopup() {
  Pooling* pools = ArcadeTown::Pools();
  for (const Ref<ArcadeBubblePopup>& popup : scorePopups) {
    // Popups destroyed in the meantime are skipped; the list is emptied in either case.
    if (popup && pools != nullptr) pools->ReturnObject(popup->templateName, popup->gameObject());
  }
  scorePopups.clear();
}

void CircusToaKaiInfoElement::Start() {
  ArcadeInfomationElement::Start();
  SetHowToPlayInfomation(LocalizationSystem::GetCircusTaoKaiLocalized(ArcadeGameLocalizedKey::HowToPlayInfo));
}

// ---- the manager

std::string CircusTaoKaiGameManager::SceneKey() { return std::string(ArcadeGameSceneKey::CircusTaoKai); }

CircusToaKaiMainGamePanel* CircusTaoKaiGameManager::MainGamePanel() const {
  return ArcadeExternalUIManager::MainGamePanelAs<CircusToaKaiMainGamePanel>();
}

CircusToaKaiResultPanel* CircusTaoKaiGameManager::ResultPanel() const {
  return ArcadeExternalUIManager::ResultPanelAs<CircusToaKaiResultPanel>();
}

// Creates the source on demand, so a token can be had even before the first run has made one.
lv::engine::CancellationToken CircusTaoKaiGameManager::PlayToken() {
  if (!play_) play_ = std::make_unique<lv::engine::CancellationTokenSource>();
  return play_->Token();
}

// Fills the pools and prepares the runner before any track is laid out, then hands his transform
// to the camera.
void CircusTaoKaiGameManager::InitializeEnter() {
  ArcadeExternalGameManager<CircusTaoKaiGameManager>::InitializeEnter();
  PoolHelper::InitPool(doubleHoopTemplate.Get(), 10);
  PoolHelper::InitPool(singleHoopTemplate.Get(), 4);
  PoolHelper::InitPool(coinTemplate.Get(), 3);
  PoolHelper::InitPool(flowerTemplate.Get(), 3);
  if (TaoKaiController* runner = taoKai.Get()) {
    runner->Init();
    if (CircusTaoKaiCameraManager* camera = CircusTaoKaiCameraManager::Instance()) camera->Init(runner->transform());
  }
}

void CircusTaoKaiGameManager::IntroductionEnter() {
  ArcadeExternalGameManager<CircusTaoKaiGameManager>::IntroductionEnter();
  gameState = TaoKaiGameState::Menu;
}

void CircusTaoKaiGameManager::GamePlayEnter() {
  // Has to come before GenerateObstacle, which reads these maps with operator[]; a missing phase
  // would give an empty table, and no obstacle would be placed.
  RateObstacle();
  GenerateObstacle();
  ArcadeExternalGameManager<CircusTaoKaiGameManager>::GamePlayEnter();
  // Cancels a start still waiting from an earlier run before the new token is made, so two
  // countdowns do not overlap.
  if (play_) play_->Cancel();
  play_ = std::make_unique<lv::engine::CancellationTokenSource>();
  score = 0;
  meter = 0;
  if (CircusToaKaiMainGamePanel* panel = MainGamePanel()) {
    panel->SetScoreDisplay(0);
    panel->SetMeterDisplay(0);
  }
  if (TaoKaiController* runner = taoKai.Get()) {
    runner->ChangeState(TaoKaiState::Idle);
    runner->transform()->SetPosition(CircusGameConfig::ToakaiStartPosition);
    // Without this he could carry the speed and gravity of an interrupted jump into the wait
    // before the countdown.
    if (lv::engine::Rigidbody2D* body = runner->gameRigidbody.Get()) {
      body->SetVelocity(Vector2(0, 0));
      body->gravityScale = 0;
    }
  }
  StartGame(PlayToken()).Forget();
}

// Waits before the runner's own countdown. The token is taken by value, so the coroutine keeps its
// own copy while suspended.
Task<void> CircusTaoKaiGameManager::StartGame(lv::engine::CancellationToken token) {
  const lv::core::LifetimeToken alive = AliveToken();
  co_await lv::engine::Delay(1000, false, token);
  // The manager may have been destroyed or have left play during the wait. The alive test comes
  // first because reading state needs a living object.
  if (!alive || state.Current() != ArcadeGameState::Play) co_return;
  if (TaoKaiController* runner = taoKai.Get()) runner->StartGame();
}

void CircusTaoKaiGameManager::GamePlayExit() {
  ArcadeExternalGameManager<CircusTaoKaiGameManager>::GamePlayExit();
  if (CircusToaKaiMainGamePanel* panel = MainGamePanel()) panel->ClearScoreBonusPopup();
}

void CircusTaoKaiGameManager::GameVictoryEnter() {
  ArcadeExternalGameManager<CircusTaoKaiGameManager>::GameVictoryEnter();
  ShowResult().Forget();
}

void CircusTaoKaiGameManager::GameLoseEnter() {
  ArcadeExternalGameManager<CircusTaoKaiGameManager>::GameLoseEnter();
  ShowResult().Forget();
}

Task<void> CircusTaoKaiGameManager::ShowResult() { co_await GetAndShowReward(score); }

// Stops the pending start and the runner's timers and returns the obstacles to their pools before
// the base class shuts the game down.
void CircusTaoKaiGameManager::Quit() {
  if (play_) play_->Cancel();
  if (TaoKaiController* runner = taoKai.Get()) {
    runner->delayStartGame.Clear();
    runner->delayShowReward.Clear();
    runner->delayJumping.Cancel();
  }
  ClearObstacle();
  ArcadeExternalGameManager<CircusTaoKaiGameManager>::Quit();
}

void CircusTaoKaiGameManager::OnDestroy() {
  if (play_) play_->Cancel();
  ArcadeExternalGameManager<CircusTaoKaiGameManager>::OnDestroy();
}

void CircusTaoKaiGameManager::TaoKaiScoreIncrease(std::int32_t point) {
  score += point;
  if (CircusToaKaiMainGamePanel* panel = MainGamePanel()) panel->SetScoreDisplay(score);
}

void CircusTaoKaiGameManager::Update() {
  // Neither the meter nor a tap counts during the menu, the countdown or the final stretch.
  if (gameState != TaoKaiGameState::Gameplay) return;
  if (isAbleMeter) {
    // The meter follows time, not distance run: 12.5 seconds between the start and end points give
    // 1250.
    meter += Time::DeltaTime() * CircusGameConfig::MeterDrian;
    if (CircusToaKaiMainGamePanel* panel = MainGamePanel()) panel->SetMeterDisplay(meter);
  }
  if (lv::engine::Input::GetMouseButtonDown(0)) {
    if (TaoKaiController* runner = taoKai.Get()) runner->ChangeState(TaoKaiState::Jumping);
  }
}

// ---- the track

void CircusTaoKaiGameManager::RateObstacle() {
  // Both maps are keyed by phase number from 1, matching the value SetDefaultData gives
  // currentPhase.
  chanceObstacleInPhaseData.clear();
  obstacleInPhaseData.clear();
  chanceObstacleInPhaseData = {{1, CircusGameConfig::ChanceObstaclePhase1()},
                               {2, CircusGameConfig::ChanceObstaclePhase2()},
                               {3, CircusGameConfig::ChanceObstaclePhase3()}};
  obstacleInPhaseData = {{1, CircusGameConfig::ObstaclesInPhase1},
                         {2, CircusGameConfig::ObstaclesInPhase2},
                         {3, CircusGameConfig::ObstaclesInPhase3}};
}

// Brings back the coins that were hidden when the runner collected them.
void CircusTaoKaiGameManager::SetDefaultCoin() {
  for (const Ref<GameObject>& coin : coins) lv::engine::SetShown(coin, true);
}

void CircusTaoKaiGameManager::SetDefaultData() {
  currentPhase = 1;
  coinCreationOrder = CircusGameConfig::BeginCoinCreation;
  countCreateSingleHoop = countCreatedDoubleHoop = countCreatedFlower = countCreatedCoin = 0;
  currentObstaclePosition = Vector3(0, 0, 0);
  obstacleIsAbleCreate = {TaoKaiObstacleType::Flower, TaoKaiObstacleType::SingleHoop, TaoKaiObstacleType::DoubleHoop};
}

void CircusTaoKaiGameManager::ClearObstacle() {
  Pooling* pools = ArcadeTown::Pools();
  // Each object goes back under its own name, which CreateObstacle has set to the prefab's name,
  // the key it was fetched with.
  for (const Ref<GameObject>& placed : activeObstacle) {
    if (placed && pools != nullptr) pools->ReturnObject(placed->name(), placed.Get());
  }
  activeObstacle.clear();
}

// Resets the layout data, returns the old obstacles and then rolls the slots in order. The order
// matters, since each position builds on the one before it.
void CircusTaoKaiGameManager::GenerateObstacle() {
  SetDefaultCoin();
  SetDefaultData();
  ClearObstacle();
  gapsOfTrack.clear();
  typesOfTrack.clear();
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(obstacles.size()); ++i) {
    createdCount = i;
    // The limits are compared with the slot index counted from the start of the track: slots 0 to
    // 4 use phase 1, 5 to 7 phase 2, and 8 onward phase 3.
    if (i >= obstacleInPhaseData[currentPhase] && currentPhase <= 2) ++currentPhase;
    RandomDistance();
  }
  if (CircusTaoKaiCameraManager* camera = CircusTaoKaiCameraManager::Instance()) {
    if (const Transform* finish = podium.Get()) camera->SetLimitFollowX(finish->position().x);
  }
}

// Rolls a gap for the current slot and passes it through CalculateDistance, which may replace it,
// before an obstacle is created.
void CircusTaoKaiGameManager::RandomDistance() {
  const float r = static_cast<float>(lv::engine::Random::Range(0, 100));
  const std::vector<float>& thresholds = chanceObstacleInPhaseData[currentPhase];
  for (std::size_t index = 0; index < thresholds.size(); ++index) {
    // The position of the matching limit is the gap kind itself, so the tables must keep the order
    // of TaoKaiObstacleDistance.
    if (thresholds[index] >= r) {
      CheckObstaclesCanCreated();
      Creating(CalculateDistance(static_cast<TaoKaiObstacleDistance>(index)));
      return;
    }
  }
}

// Takes a kind off the list once its quota is used. This must run before each pick, because
// Creating draws from the list without looking at the counters.
void CircusTaoKaiGameManager::CheckObstaclesCanCreated() {
  const auto drop = [this](TaoKaiObstacleType type) { std::erase(obstacleIsAbleCreate, type); };
  if (countCreatedFlower > CircusGameConfig::FlowerMaxCount - 1) drop(TaoKaiObstacleType::Flower);
  if (countCreateSingleHoop > CircusGameConfig::SingleHoopMaxCount - 1) drop(TaoKaiObstacleType::SingleHoop);
  if (countCreatedDoubleHoop > CircusGameConfig::DoubleHoopMaxCount - 1) drop(TaoKaiObstacleType::DoubleHoop);
}

// Evens out the rolled gaps. After three accepted shorter gaps, the next short roll becomes Far.
// Whenever Far is returned, the counter is 0 and lastDistanceType is Far, so the next call cannot
// return Far again.
TaoKaiObstacleDistance CircusTaoKaiGameManager::CalculateDistance(TaoKaiObstacleDistance distance) {
  using D = TaoKaiObstacleDistance;
  if (distance != D::Far) {
    if (duplicateCount < CircusGameConfig::MaxDuplicateObstacle) {
      ++duplicateCount;
      return distance;
    }
    duplicateCount = 0;
    lastDistanceType = D::Far;
    return D::Far;
  }
  // Shorter gaps accepted above do not update lastDistanceType. Starting from a last type of Near
  // and a count of 0, the rolls Far, Near, Far give Far, Near and then Near or Medium at random.
  if (lastDistanceType == D::Far) {
    lastDistanceType = lv::engine::Random::Range(0, 2) == 0 ? D::Near : D::Medium;
    return lastDistanceType;
  }
  duplicateCount = 0;
  lastDistanceType = D::Far;
  return D::Far;
}

// Each kind still on the list is equally likely, however much of its quota is left. With an empty
// list the slot gets nothing.
void CircusTaoKaiGameManager::Creating(TaoKaiObstacleDistance distance) {
  if (obstacleIsAbleCreate.empty()) return;
  const TaoKaiObstacleType type = obstacleIsAbleCreate[static_cast<std::size_t>(
      lv::engine::Random::Range(0, static_cast<std::int32_t>(obstacleIsAbleCreate.size())))];
  CreateObstacle(type, distance);
}

// Also counts the kind against its quota, so it must be called once per obstacle and not just to
// look up a template.
const GameObject* CircusTaoKaiGameManager::GetObstacleTemplate(TaoKaiObstacleType type) {
  switch (type) {
    case TaoKaiObstacleType::Flower: ++countCreatedFlower; return flowerTemplate.Get();
    case TaoKaiObstacleType::SingleHoop: ++countCreateSingleHoop; return singleHoopTemplate.Get();
    case TaoKaiObstacleType::DoubleHoop: ++countCreatedDoubleHoop; return doubleHoopTemplate.Get();
  }
  return nullptr;
}

// Returns the step from the previous obstacle, not a place on the track. The division is in
// floats, so the step grows with each slot: a Near gap at slot 6 is 6 + 6 / 3 * 0.35 = 6.7.
Vector3 CircusTaoKaiGameManager::GetObstaclePosition(TaoKaiObstacleDistance distance) const {
  const Vector3 gap = distance == TaoKaiObstacleDistance::Near     ? CircusGameConfig::NearDistanceObstacle
                      : distance == TaoKaiObstacleDistance::Medium ? CircusGameConfig::MediumDistanceObstacle
                                                                   : CircusGameConfig::FarDistanceObstacle;
  return Vector3(static_cast<float>(createdCount) / 3.f * CircusGameConfig::DistanceDrain, 0, 0) + gap;
}

// Takes an obstacle from the pool and moves the slot to the next position. The slot moves first,
// because the obstacle is placed at one of the slot's anchors.
void CircusTaoKaiGameManager::CreateObstacle(TaoKaiObstacleType type, TaoKaiObstacleDistance distance) {
  const GameObject* prefab = GetObstacleTemplate(type);
  Pooling* pools = ArcadeTown::Pools();
  if (prefab == nullptr || pools == nullptr) return;
  GameObject* instance = pools->GetObject(prefab->name(), prefab);
  if (instance == nullptr) return;
  instance->SetName(prefab->name());
  // Advances only once an instance is in hand, so a failed fetch leaves no hole in the spacing.
  currentObstaclePosition = currentObstaclePosition + GetObstaclePosition(distance);
  CircusObstacle* slot = obstacles[static_cast<std::size_t>(createdCount)].Get();
  if (slot != nullptr) {
    slot->transform()->SetPosition(currentObstaclePosition);
    instance->transform()->SetPosition(slot->GetPosition(type));
  }
  activeObstacle.emplace_back(instance);
  gapsOfTrack.push_back(distance);
  typesOfTrack.push_back(type);
  CreateCoin();
}

// Moves the next scene coin to the hoop anchor of this slot, whatever kind of obstacle stands
// there.
void CircusTaoKaiGameManager::CreateCoin() {
  if (createdCount != coinCreationOrder || countCreatedCoin > CircusGameConfig::CoinMaxCount - 1) return;
  if (static_cast<std::size_t>(countCreatedCoin) >= coins.size()) return;
  const CircusObstacle* slot = obstacles[static_cast<std::size_t>(createdCount)].Get();
  GameObject* coin = coins[static_cast<std::size_t>(countCreatedCoin)].Get();
  if (slot != nullptr && coin != nullptr) coin->transform()->SetPosition(slot->GetPosition(TaoKaiObstacleType::SingleHoop));
  // Adds 3 or 4, as the upper bound is excluded. The first coin is at slot 2 and the sixth at slot
  // 2 + 5 * 4 = 22 at the latest, which is the last of 23 slots.
  coinCreationOrder += lv::engine::Random::Range(CircusGameConfig::MinDrainCoinCreation, CircusGameConfig::MaxDrainCoinCreation);
  ++countCreatedCoin;
}

}  // namespace Lumaville
