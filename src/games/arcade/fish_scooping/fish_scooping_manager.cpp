/*
 * Runs a fish-scooping round in which pooled fish switch between resting and swimming through
 * their own state machines, while the manager turns taps into dips and lifts of one reusable
 * scoop. The scoop times the soak and reports through callbacks wired in InitializeEnter; the
 * manager holds score, paper health and spare count and pushes them to the panel. A lift is judged
 * first, then the fish under the scoop are counted, scored and returned to the pool. A break
 * starts a countdown that ends in a fresh paper or in Victory. arrivedFishs must list the fish
 * still swimming, because ReturnAllFish works from it.
 */
#include "games/arcade/fish_scooping/fish_scooping_manager.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/pooling.hpp"
#include "data/records/arcade_records.hpp"
#include "data/sfx_data.hpp"
#include "engine/animator.hpp"
#include "engine/camera.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/input.hpp"
#include "engine/player_loop.hpp"
#include "engine/random.hpp"
#include "engine/tags.hpp"
#include "engine/transform.hpp"
#include "engine/tween.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "games/arcade/arcade_town.hpp"
#include "localization/localization_system.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Ref;
using lv::engine::Time;
using lv::engine::Transform;
using lv::engine::Vector2;
using lv::engine::Vector3;

namespace {

Pooling& FishPools() { return *ArcadeTown::Pools(); }

void FishPlaySfx(SfxEnum sfx) {
  if (SoundManager* sound = ArcadeTown::Sound()) sound->PlayOneShotSFX(SfxData::GetSfxName(sfx));
}

FishScoopingGameManager* RunningFishGame() {
  return dynamic_cast<FishScoopingGameManager*>(ArcadeExternalGameManager<FishScoopingGameManager>::Instance());
}

}  // namespace

// ---- fish

FishController* FishState::Fish() const { return controller != nullptr ? controller->property() : nullptr; }

// Rests for a random 1 to 2.5 seconds, then hands over to FishMove. The completion handler is set
// before the countdown starts and looks the fish up again when it fires, so a missing owner just
// ends the wait.
void FishIdle::Enter() {
  FishController* fish = Fish();
  if (fish == nullptr) return;
  fish->current_ = FishStateType::Idle;
  standybyCountown.onComplete = [this] {
    standybyCountown.Clear();
    if (FishController* owner = Fish()) owner->stateController.ChangeByType(FishStateType::Move);
  };
  standybyCountown.Start(lv::engine::Random::Range(StandybyTimeMin, StandybyTimeMax));
  fish->SetAnimationState(AnimationIdleState);
}

void FishIdle::Update(float deltaTime) { standybyCountown.Update(deltaTime); }

// Picks a whole-number speed and a random point of the pool, then turns and swims there. Both are
// drawn again on each entry, so successive swims differ.
void FishMove::Enter() {
  FishController* fish = Fish();
  if (fish == nullptr) return;
  fish->current_ = FishStateType::Move;
  speed = static_cast<float>(lv::engine::Random::Range(SpeedMin, SpeedMax));
  const FishScoopingGameManager* game = RunningFishGame();
  // Without a running game the target is the fish's own position, so the next Update finds it
  // already there and goes back to Idle.
  targetPosition = game != nullptr ? game->GetRandomPositionOnArea() : fish->transform()->position();
  fish->LookAt(targetPosition);
  fish->SetAnimationState(AnimationMoveState);
}

// Advances in a straight line by speed times the frame time and returns to Idle once within
// StopDistance of the target. At speed 6 and a frame of 0.5 s the step is 3, so a target 10 away
// is approached by 3/10 of the gap, leaving 7 and another frame to swim.
void FishMove::Update(float deltaTime) {
  FishController* fish = Fish();
  if (fish == nullptr) return;
  Transform* placement = fish->transform();
  const Vector3 at = placement->position();
  const Vector3 toTarget = targetPosition - at;
  const float distance = toTarget.magnitude();
  const float step = speed * deltaTime;
  // Landing on the target when the step covers the gap prevents overshoot, and also keeps a zero
  // distance out of the division.
  placement->SetPosition(distance <= step ? targetPosition : at + toTarget * (step / distance));
  if ((targetPosition - placement->position()).magnitude() <= StopDistance) {
    fish->stateController.ChangeByType(FishStateType::Idle);
  }
}

FishController::FishController()
    : fishIdleState(std::make_shared<FishIdle>()), fishMoveState(std::make_shared<FishMove>()) {}

// The copy builds new state objects because a state holds per-fish data, such as the idle
// countdown and the swim target; sharing the template's pointers would make all copies drive the
// same ones. The template name and the registration flag start at their defaults until Initialize
// runs.
FishController::FishController(const FishController& other)
    : Cloneable(other),
      type(other.type),
      animator(other.animator),
      fishIdleState(std::make_shared<FishIdle>()),
      fishMoveState(std::make_shared<FishMove>()) {}

// Readies a new or reused fish. Call it after the fish has been placed and rotated, since the
// current rotation is taken as the turning target.
void FishController::Initialize(std::string templateName) {
  templateName_ = std::move(templateName);
  // A pooled fish keeps the states it registered at its first use.
  if (!statesRegistered_) {
    stateController.SetConten(fishIdleState);
    stateController.SetConten(fishMoveState);
    statesRegistered_ = true;
  }
  // The property has to be set before the change to Idle, because the state's Enter reaches its
  // fish through it and does nothing when it is null.
  stateController.SetProperty(this);
  stateController.ChangeByType(FishStateType::Idle);
  // Idle never calls LookAt, so this makes the fish hold its spawn heading until its first swim
  // instead of turning toward a heading left from an earlier use.
  quaternionTarget = transform()->rotation();
}

// Stores the heading and leaves the turning to Update. The angle is measured from the positive x
// axis: a target 3 right and 3 up gives 45 degrees, and a target equal to the position gives 0.
void FishController::LookAt(Vector3 target) {
  const Vector3 at = transform()->position();
  const float degrees = std::atan2(target.y - at.y, target.x - at.x) * lv::engine::Mathf::Rad2Deg;
  quaternionTarget = lv::engine::Quaternion::Euler(0, 0, degrees);
}

void FishController::SetAnimationState(int state) {
  if (lv::engine::Animator* playing = animator.Get()) playing->SetInteger(AnimationStateParam, state);
}

// The state runs first, so a heading chosen by FishMove::Enter is already used in the same frame.
// The turn covers a fraction of the remaining angle, 8 times the frame time: at 0.02 s that is 16
// percent, quick at first and then easing out.
void FishController::Update() {
  const float delta = Time::DeltaTime();
  stateController.Update(delta);
  transform()->SetRotation(lv::engine::Quaternion::Slerp(transform()->rotation(), quaternionTarget, turnRate * delta));
}

// ---- the scoop

void FishScoop::Init(std::function<void()> finishScoop, std::function<void()> weakness, std::function<void()> broken) {
  onFinishScooping = std::move(finishScoop);
  onScooperWeakness = std::move(weakness);
  onScooperBroken = std::move(broken);
}

// Resets the soak and reports it at once, so the bar does not open showing the previous dip's
// value. The scoop is put on the z = 0 plane whatever z is passed.
void FishScoop::StartScooping(Vector3 position) {
  scoopValue = START_VALUE;
  if (onScoopValue) onScoopValue(scoopValue);
  isScooping = true;
  transform()->SetPosition(Vector3(position.x, position.y, 0));
}

// Fills the soak while the paper is in the water. At 0.5 a second the success window runs from
// 1.64 s to 1.74 s after the dip, and the paper breaks by itself at 2 s.
void FishScoop::Update() {
  if (!isScooping) return;
  scoopValue += DRAIN_VALUE * Time::DeltaTime();
  if (scoopValue >= 1.f) {
    scoopValue = 1.f;
    // Cleared before the callback so that a StopScooping arriving during or after it finds nothing
    // to judge, and one dip cannot break twice.
    isScooping = false;
    if (onScooperBroken) {
      // A local copy keeps the function alive while it runs, even if the callback replaces the
      // member.
      const auto broken = onScooperBroken;
      broken();
    }
  }
  if (onScoopValue) onScoopValue(scoopValue);
}

// Judges a lift once; a scoop that is not in the water is ignored. Both ends of the window count:
// a soak of 0.85 calls the weakness callback, while 0.5 or 0.9 calls the broken one.
void FishScoop::StopScooping() {
  if (!isScooping) return;
  isScooping = false;
  const bool weakened = MIN_SUCCESS_VALUE <= scoopValue && scoopValue <= MAX_SUCCESS_VALUE;
  const auto judged = weakened ? onScooperWeakness : onScooperBroken;
  if (judged) judged();
}

void FishScoop::PlayAnimation(const std::string& key) {
  lastAnimation_ = key;
  if (lv::engine::Animator* playing = animator.Get()) playing->Play(key);
}

// ---- the catch

const std::vector<FishController*>& FishScooper::GetOverlapedFish(Vector3 scoopPoint, float scoopRadius,
                                                                   std::uint32_t layerMask) {
  // Finds the fish that lie far enough inside the circle by counting colliders per parent object:
  // seven tagged colliders under one parent qualify it, six do not. The returned reference is to a
  // reused member list, so its contents last only until the next call. The buffer limits one query
  // to 50 colliders.
  if (overlapedFishs_.capacity() < kBufferSize) overlapedFishs_.reserve(kBufferSize);
  if (valideOverlapedFish_.capacity() < kBufferSize) valideOverlapedFish_.reserve(kBufferSize);
  overlapedFishs_.clear();
  valideOverlapedFish_.clear();
  const int found = lv::engine::Physics2D::OverlapCircle(Vector2(scoopPoint.x, scoopPoint.y), scoopRadius,
                                                         std::span<lv::engine::Collider2D*>(overlapBuffer_), layerMask);
  const int tag = lv::engine::Tags::NameToTag(TargetTag);
  for (int i = 0; i < found; ++i) {
    const lv::engine::Collider2D* collider = overlapBuffer_[static_cast<std::size_t>(i)];
    // Colliders without the fish tag, and below those without a parent, are left out of the count.
    if (collider == nullptr || !collider->gameObject()->CompareTag(tag)) continue;
    const Transform* parent = collider->transform()->parent();
    if (parent == nullptr) continue;
    const GameObject* key = parent->gameObject();
    auto entry = std::find_if(overlapedFishs_.begin(), overlapedFishs_.end(),
                              [key](const Overlaped& listed) { return listed.key == key; });
    if (entry == overlapedFishs_.end()) {
      // The component is looked up once per parent. A parent without a FishController is still
      // listed with a null fish, and the final pass drops it.
      overlapedFishs_.push_back(Overlaped{key, parent->gameObject()->GetComponent<FishController>(), 0});
      // The push invalidates the end iterator held in entry, so it is pointed at the new last
      // element before the count goes up.
      entry = overlapedFishs_.end() - 1;
    }
    ++entry->contractCount;
  }
  for (const Overlaped& listed : overlapedFishs_) {
    if (listed.fish != nullptr && listed.contractCount >= RequestContractCount) valideOverlapedFish_.push_back(listed.fish);
  }
  return valideOverlapedFish_;
}

// ---- panels

void GoldfishScoopingMainGamePanel::SetScore(std::int32_t score) {
  if (lv::engine::ui::Text* text = scoreText.Get()) text->SetText(std::to_string(score));
}

void GoldfishScoopingMainGamePanel::SetScooperCount(std::int32_t scooperCount) {
  if (lv::engine::ui::Text* text = scooperCountText.Get()) text->SetText("x " + std::to_string(scooperCount));
}

void GoldfishScoopingMainGamePanel::SetInterectBar(float value) {
  if (lv::engine::ui::Slider* bar = interectBar.Get()) bar->SetValue(value);
}

void GoldfishScoopingMainGamePanel::SetActiveInterectBar(bool active) {
  if (lv::engine::ui::Slider* bar = interectBar.Get()) bar->gameObject()->SetActive(active);
}

void GoldfishScoopingMainGamePanel::SetInterectBarPosition(Vector3 position) {
  if (lv::engine::ui::Slider* bar = interectBar.Get()) bar->transform()->SetPosition(position + offset);
}

void GoldfishScoopingMainGamePanel::SetHealth(float value) { HealthAnimation(value); }

void GoldfishScoopingMainGamePanel::HealthAnimation(float value) {
  lv::engine::ui::Image* image = healthImage.Get();
  if (image == nullptr) return;
  // A tween still running from an earlier change would keep writing the fill, so it is stopped
  // before the new one starts.
  lv::engine::Tweens::Kill(image);
  lv::engine::Tweens::Fill(image, value, 1.f);
}

// Shows the bonus of one lift at the scoop. The text is recorded before the template is checked,
// so LastBubble reflects the request even when no popup can be shown.
void GoldfishScoopingMainGamePanel::CreateScoreBonusPopup(std::int32_t scoreBonus, Vector3 position) {
  const std::string text = fmt::format("+{0} pt", scoreBonus);
  lastBubble_ = text;
  const ArcadeBubblePopup* popupTemplate = scoreBonusPopupTemplate.Get();
  if (popupTemplate == nullptr) return;
  ArcadeBubblePopup* popup = FishPools().GetObject(popupTemplate->gameObject()->name(), popupTemplate);
  if (popup == nullptr) return;
  popup->gameObject()->SetActive(true);
  ArcadeBubblePopup::SetupPopup(*popupTemplate, text, std::string(), position, popupContainer.Get(), *popup);
}

void GoldFishScoopingInfoElement::Start() {
  // The base Start runs first, and this game's how-to-play text is set after it.
  ArcadeInfomationElement::Start();
  SetHowToPlayInfomation(LocalizationSystem::GetGoldFishScoopingLocaized(ArcadeGameLocalizedKey::HowToPlayInfo));
}

// ---- the manager

const std::map<FishType, FishInfo>& FishScoopingGameManager::fishInfo() {
  // Each entry is the spawn count, then the points per fish: 3 goldfish at 100 and 10 guppies at
  // 20. With one template of each kind a round holds at most 300 + 200 = 500 points.
  static const std::map<FishType, FishInfo> table{{FishType::Goldfish, {3, 100}}, {FishType::Guppyfish, {10, 20}}};
  return table;
}

std::string FishScoopingGameManager::SceneKey() { return std::string(ArcadeGameSceneKey::GoldfishScooping); }

GoldfishScoopingMainGamePanel* FishScoopingGameManager::MainGamePanel() const {
  return ArcadeExternalUIManager::MainGamePanelAs<GoldfishScoopingMainGamePanel>();
}

ArcadeInfomationElement* FishScoopingGameManager::Infomation() const {
  ArcadeExternalUIManager* panels = ArcadeExternalUIManager::Instance();
  return panels ? panels->infomationElement.Get() : nullptr;
}

// poolArea holds half extents: an x of 4 gives points from 4 left to 4 right of the centre, 8
// across. The centre's z is kept, and the origin stands in when no centre is set.
Vector3 FishScoopingGameManager::GetRandomPositionOnArea() const {
  const Transform* centre = centerSpawnPoint.Get();
  const Vector3 at = centre != nullptr ? centre->position() : Vector3(0, 0, 0);
  const float x = at.x + lv::engine::Random::Range(-poolArea.x, poolArea.x);
  const float y = at.y + lv::engine::Random::Range(-poolArea.y, poolArea.y);
  return Vector3(x, y, at.z);
}

void FishScoopingGameManager::SetScoopShown(bool shown) {
  if (FishScoop* scoop = scooper.Get()) scoop->gameObject()->SetActive(shown);
}

void FishScoopingGameManager::InitializeEnter() {
  ArcadeExternalGameManager<FishScoopingGameManager>::InitializeEnter();
  // The countdown set here carries the round forward after a break, so it must be bound before the
  // first paper can break.
  coundownDelayRefillFishScoop.onComplete = Callback<>::Bind(this, &FishScoopingGameManager::OnRefillFishScoop);
  if (FishScoop* scoop = scooper.Get()) {
    scoop->Init([this] { FinishScooping(); }, [this] { OnFishScoopWeakness(); }, [this] { OnFishScoopBroken(); });
    // The panel is looked up on each report rather than captured, so the scoop holds no pointer to
    // it.
    scoop->onScoopValue = [this](float value) {
      if (GoldfishScoopingMainGamePanel* panel = MainGamePanel()) panel->SetInterectBar(value);
    };
  }
}

void FishScoopingGameManager::IntroductionEnter() {
  score = 0;
  if (GoldfishScoopingMainGamePanel* panel = MainGamePanel()) panel->SetScore(0);
  if (ArcadeInfomationElement* info = Infomation()) {
    info->SetTotalScore(0);
    info->SetDisplayTicket(TicketId());
  }
  ArcadeExternalGameManager<FishScoopingGameManager>::IntroductionEnter();
}

// Starts a round from fresh values. The spare count excludes the paper in hand, so a count of 2
// means three papers in all.
void FishScoopingGameManager::GamePlayEnter() {
  FishPlaySfx(SfxEnum::slideOpen);
  ArcadeExternalGameManager<FishScoopingGameManager>::GamePlayEnter();
  isPlaying = true;
  score = 0;
  currentFishScoopCount = DEFAULT_BEGIN_SCOOPER_COUNT;
  currentFishScoopHealth = DEFAULT_FISHSCOOP_HEALTH;
  if (GoldfishScoopingMainGamePanel* panel = MainGamePanel()) {
    panel->SetScooperCount(currentFishScoopCount);
    // Health counts weak lifts from 2 down to 0 and the bar expects 0 to 1, hence the half: 2
    // shows full and 1 shows half.
    panel->SetHealth(currentFishScoopHealth * 0.5f);
    panel->SetScore(0);
    panel->onMouseDown = [this](Vector2 at) { Interect(Vector3(at.x, at.y, 0)); };
  }
  // Fish left from an earlier round go back to the pool first; otherwise the new ones would be
  // added to them.
  ReturnAllFish();
  GenerateFish();
}

void FishScoopingGameManager::GenerateFish() {
  for (const Ref<FishController>& ref : fishTemplates) {
    const FishController* fishTemplate = ref.Get();
    if (fishTemplate == nullptr) continue;
    // A template whose kind has no entry in the table spawns nothing.
    const auto info = fishInfo().find(fishTemplate->Type());
    if (info == fishInfo().end()) continue;
    CreateFish(*fishTemplate, info->second.spawnCount);
  }
}

// The template's name is the pool key. It is also handed to Initialize, because the fish must
// later be returned under the same key.
void FishScoopingGameManager::CreateFish(const FishController& fishTemplate, std::int32_t count) {
  const std::string name = fishTemplate.gameObject()->name();
  for (std::int32_t i = 0; i < count; ++i) {
    FishController* fish = FishPools().GetObject(name, &fishTemplate, worldParent.Get());
    if (fish == nullptr) continue;
    fish->gameObject()->SetActive(true);
    fish->transform()->SetPosition(GetRandomPositionOnArea());
    // The random heading must be set before Initialize, which copies the rotation as its turning
    // target.
    fish->transform()->SetRotation(lv::engine::Quaternion::Euler(0, 0, lv::engine::Random::Range(0.f, 360.f)));
    fish->Initialize(name);
    arrivedFishs.emplace_back(fish);
  }
}

void FishScoopingGameManager::ReturnAllFish() {
  // The list is emptied before the fish are returned, so none stays listed once it is back in the
  // pool. References that no longer resolve are skipped.
  const std::vector<Ref<FishController>> listed = std::move(arrivedFishs);
  arrivedFishs.clear();
  for (const Ref<FishController>& ref : listed) {
    if (FishController* fish = ref.Get()) FishPools().ReturnObject(fish->TemplateName(), fish->gameObject());
  }
}

void FishScoopingGameManager::Update() {
  coundownDelayRefillFishScoop.Update(Time::DeltaTime());
}

// One tap dips and the next lifts. The position passed in is not used; StartScooping reads the
// pointer itself. Taps are ignored while health is 0, which covers the wait between a break and
// the next paper.
void FishScoopingGameManager::Interect(Vector3) {
  if (!isPlaying || currentFishScoopHealth <= 0) return;
  if (isScooping) {
    FinishScooping();
  } else {
    StartScooping();
  }
}

void FishScoopingGameManager::StartScooping() {
  isScooping = true;
  const Vector3 screen = lv::engine::Input::mousePosition();
  const lv::engine::Camera* camera = gameCamera.Get();
  Vector3 world = camera != nullptr ? camera->ScreenToWorldPoint(screen) : screen;
  // The pool is flat, so the depth that comes from the camera conversion is dropped.
  world.z = 0;
  SetScoopShown(true);
  if (FishScoop* scoop = scooper.Get()) {
    scoop->StartScooping(world);
    scoop->PlayAnimation("Scooping");
  }
  if (GoldfishScoopingMainGamePanel* panel = MainGamePanel()) panel->SetActiveInterectBar(true);
  FishPlaySfx(SfxEnum::stepOnWater);
}

// Lifts the paper. StopScooping calls the weakness or broken handler before it returns, so health
// and spare handling come first. The catch is then counted whatever the verdict, which means a
// lift that breaks the paper still scores its fish.
void FishScoopingGameManager::FinishScooping() {
  isScooping = false;
  FishScoop* scoop = scooper.Get();
  if (scoop != nullptr) scoop->StopScooping();
  if (GoldfishScoopingMainGamePanel* panel = MainGamePanel()) panel->SetActiveInterectBar(false);
  if (scoop != nullptr) CalculateScoopingFish(scoop->transform()->position());
}

void FishScoopingGameManager::CalculateScoopingFish(Vector3 point) {
  OnScoopedFish(fishScooper.GetOverlapedFish(point, scoopRadius, scoopLayer), point);
}

// Scores one lift as a whole: a goldfish and two guppies give 100 + 20 + 20 = 140, shown in a
// single popup. An empty catch plays a sound and leaves the score alone. The list belongs to
// fishScooper, so no new overlap query may run inside the loop.
void FishScoopingGameManager::OnScoopedFish(const std::vector<FishController*>& fishs, Vector3 point) {
  if (fishs.empty()) {
    FishPlaySfx(SfxEnum::fishing);
    return;
  }
  std::int32_t bonus = 0;
  for (FishController* fish : fishs) {
    const auto info = fishInfo().find(fish->Type());
    if (info != fishInfo().end()) bonus += info->second.scoreBonus;
    // The fish leaves arrivedFishs before it is returned, or ReturnAllFish would return it a
    // second time at the end of the round.
    std::erase_if(arrivedFishs, [fish](const Ref<FishController>& listed) { return listed.Get() == fish; });
    FishPools().ReturnObject(fish->TemplateName(), fish->gameObject());
  }
  score += bonus;
  FishPlaySfx(SfxEnum::goodNoti);
  if (GoldfishScoopingMainGamePanel* panel = MainGamePanel()) {
    panel->SetScore(score);
    panel->CreateScoreBonusPopup(bonus, point);
  }
  if (ArcadeInfomationElement* info = Infomation()) info->SetTotalScore(score);
}

// Takes one of the paper's two health points. The first weak lift leaves 1, shows the bar at half
// and hides the scoop; the second reaches 0 and is handled as a break.
void FishScoopingGameManager::OnFishScoopWeakness() {
  currentFishScoopHealth -= 1.f;
  if (GoldfishScoopingMainGamePanel* panel = MainGamePanel()) panel->SetHealth(currentFishScoopHealth * 0.5f);
  if (currentFishScoopHealth <= 0) {
    OnFishScoopBroken();
  } else {
    SetScoopShown(false);
  }
}

// Reached by a full soak, a lift outside the window, or a second weak lift. Setting health to 0
// blocks further taps until OnRefillFishScoop restores it.
void FishScoopingGameManager::OnFishScoopBroken() {
  FishPlaySfx(SfxEnum::brokenStick);
  currentFishScoopHealth = 0;
  GoldfishScoopingMainGamePanel* panel = MainGamePanel();
  if (panel != nullptr) panel->SetHealth(0);
  coundownDelayRefillFishScoop.Start(DEFAULT_TIME_REFILL);
  if (FishScoop* scoop = scooper.Get()) scoop->PlayAnimation("Broken");
  if (panel != nullptr) panel->SetActiveInterectBar(false);
  // A full soak arrives here without passing through FinishScooping, so the flag is still set;
  // left so, the first tap on the next paper would count as a lift.
  isScooping = false;
  // A hide still pending from an earlier break is cancelled so that it cannot hide a later scoop.
  // The new one fires after 0.8 s, leaving time for the broken animation and finishing before the
  // refill at 2 s.
  if (hideScoop_) hideScoop_->Cancel();
  hideScoop_ = std::make_unique<lv::engine::CancellationTokenSource>();
  DelayAnimation(hideScoop_->Token()).Forget();
}

lv::engine::Task<void> FishScoopingGameManager::DelayAnimation(lv::engine::CancellationToken token) {
  // The token is taken before the wait because the manager may be destroyed during it; it is
  // checked before any member is touched.
  const lv::core::LifetimeToken alive = AliveToken();
  co_await lv::engine::Delay(std::chrono::duration<double>(waitAnimation), false, token);
  if (!alive) co_return;
  SetScoopShown(false);
}

// Runs 2 s after a break and hands out a spare or ends the game. From a count of 2, the first
// break leaves 1, the second leaves 0, and the third finds none and calls Victory.
void FishScoopingGameManager::OnRefillFishScoop() {
  if (currentFishScoopCount < 1) {
    Victory();
    return;
  }
  SetScoopShown(false);
  --currentFishScoopCount;
  currentFishScoopHealth = DEFAULT_FISHSCOOP_HEALTH;
  if (GoldfishScoopingMainGamePanel* panel = MainGamePanel()) {
    panel->SetScooperCount(currentFishScoopCount);
    panel->SetHealth(1.f);
  }
}

// Ends play but keeps the score, which GameVictoryEnter still needs for the reward.
void FishScoopingGameManager::GamePlayExit() {
  ArcadeExternalGameManager<FishScoopingGameManager>::GamePlayExit();
  isScooping = false;
  isPlaying = false;
  // A paper still in the water is taken out unjudged: nothing breaks or refills after the play.
  if (FishScoop* scoop = scooper.Get()) scoop->isScooping = false;
  coundownDelayRefillFishScoop.Cancel();
  if (GoldfishScoopingMainGamePanel* panel = MainGamePanel()) {
    panel->SetActiveInterectBar(false);
    // The handler captures the manager, so it is removed from the panel once taps no longer apply.
    panel->onMouseDown = nullptr;
  }
  SetScoopShown(false);
  ReturnAllFish();
}

void FishScoopingGameManager::GameVictoryEnter() {
  FishPlaySfx(SfxEnum::positive_5);
  ArcadeExternalGameManager<FishScoopingGameManager>::GameVictoryEnter();
  GetAndShowReward(score).Forget();
}

// The countdown is stopped before anything else because, with no spares left, its completion would
// call Victory and lead on to the reward.
void FishScoopingGameManager::Quit() {
  // Nothing ends the game or claims after a quit.
  coundownDelayRefillFishScoop.Clear();
  if (hideScoop_) hideScoop_->Cancel();
  isPlaying = false;
  ReturnAllFish();
  ArcadeExternalGameManager<FishScoopingGameManager>::Quit();
}

// Stops the countdown and the delayed hide before the base teardown, since both act on this
// manager.
void FishScoopingGameManager::OnDestroy() {
  coundownDelayRefillFishScoop.Clear();
  if (hideScoop_) hideScoop_->Cancel();
  ArcadeExternalGameManager<FishScoopingGameManager>::OnDestroy();
}

}  // namespace Lumaville
