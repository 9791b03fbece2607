/*
 * Runs one play of the wheel game, from the level banner to the win or loss. GamePlayEnter resets
 * the counters and starts the banner; when its wait ends, the level is laid out, the wheel gets a
 * speed and taps are let through. An accepted tap takes an arrow from the pool, the arrow's first
 * contact calls back into the manager, and the manager scores it, moves to the next level or ends
 * the run. The lists of arrived objects record what must go back to the pools. Separate
 * cancellation sources bound the banner's wait and the delayed ending.
 */
#include "games/arcade/bunny_hit/bunny_hit_manager.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/pooling.hpp"
#include "data/records/arcade_records.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/random.hpp"
#include "engine/scene_manager.hpp"
#include "engine/shown.hpp"
#include "engine/tags.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "games/arcade/arcade_town.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Ref;
using lv::engine::Task;
using lv::engine::Time;
using lv::engine::Transform;
using lv::engine::Vector3;

namespace {

// Precondition: the town must already hold its pools, because the pointer is dereferenced without
// a check.
Pooling& Pools() { return *ArcadeTown::Pools(); }

// The pool is found by the prefab's name, so an object must go back under the same template it was
// taken with. A null prefab or object is skipped, which lets callers pass references that no
// longer resolve.
void ReturnToPool(const GameObject* prefab, GameObject* object) {
  if (prefab == nullptr || object == nullptr) return;
  Pools().ReturnObject(prefab->name(), object);
}

void SetNumber(const Ref<lv::engine::ui::Text>& label, const std::string& text) {
  if (lv::engine::ui::Text* target = label.Get()) target->SetText(text);
}

}  // namespace

// ---- WheelController

WheelController::WheelController(const WheelController& other)
    : Cloneable(other),
      carrotAttempPoints(other.carrotAttempPoints),
      infos(other.infos),
      velocityTransitionTimeMin(other.velocityTransitionTimeMin),
      velocityTransitionTimeMax(other.velocityTransitionTimeMax),
      velocityTransitionReference(other.velocityTransitionReference) {}

void WheelController::FillInfos() {
  using D = WheelSpineDirection;
  // The order matters: the level tables in Setup pick entries by index. Indices 0 and 1 turn at
  // 45, 2 and 3 at 90, 4 and 5 at 270, with Left before Right in each pair.
  infos = {{D::Left, 45}, {D::Right, 45}, {D::Left, 90}, {D::Right, 90}, {D::Left, 270}, {D::Right, 270}};
}

void WheelController::Start() { FillInfos(); }

void WheelController::Update() {
  if (velocity.z == 0) return;
  Transform* wheel = transform();
  wheel->SetLocalRotation(wheel->localRotation() * lv::engine::Quaternion::Euler(0, 0, velocity.z * Time::DeltaTime()));
}

void WheelController::OnDestroy() {
  // The tween must not outlive the wheel it writes to.
  if (lTDescr) lTDescr->Kill();
  lTDescr.reset();
}

// Clamps the range to the table and draws an index with the upper end excluded: (4, 6) gives entry
// 4 or 5, so 270 to the left or right. An empty range, as before Start has filled the table, gives
// a speed of 0, which brings the wheel to rest.
WheelInfo WheelController::RandomInfo(std::int32_t min, std::int32_t max) const {
  const std::int32_t from = std::max(min, 0);
  const std::int32_t to = std::min(static_cast<std::int32_t>(infos.size()), max);
  if (from >= to) return WheelInfo{};
  return infos[static_cast<std::size_t>(lv::engine::Random::Range(from, to))];
}

void WheelController::RandomInfoAndApply(std::int32_t min, std::int32_t max) { ChangeVelocity(RandomInfo(min, max)); }

// The direction becomes the sign of the rate: Left at 90 is -90, Right at 90 is 90.
void WheelController::ChangeVelocity(const WheelInfo& info) {
  ChangeVelocity(info.spineDirection == WheelSpineDirection::Right ? info.speed : -info.speed);
}

void WheelController::ChangeVelocity(float target) {
  // Stored before the transition starts, because both its duration and its completion step read
  // this field.
  targetVelocity = target;
  StartTransitionVelocity();
}

void WheelController::ChangeVelocityWithoutTransition(float value) {
  // A running transition has to go first, or its next step would overwrite the value set here.
  if (lTDescr) lTDescr->Kill();
  lTDescr.reset();
  velocity.z = value;
  targetVelocity = value;
}

float WheelController::TransitionDuration(float target) const {
  // A target of 0 takes the longest time and never reaches the division below.
  if (target == 0) return velocityTransitionTimeMax;
  // With the default fields, 45 gives 0.5 + 2 = 2.5 and is cut to 1.8 seconds, 90 gives 1.5, and
  // 270 gives about 0.83. The faster the target, the shorter the change.
  return std::clamp(velocityTransitionTimeMin + velocityTransitionReference / std::abs(target), velocityTransitionTimeMin,
                    velocityTransitionTimeMax);
}

// Replaces any running transition, so that two tweens never write velocity.z at once. The new one
// starts from the current rate, not from the old target, so an interrupted change goes on without
// a jump; from -90 to 90 the wheel slows, passes through 0 and turns the other way.
void WheelController::StartTransitionVelocity() {
  if (lTDescr) lTDescr->Kill();
  velocityTransitionTime = TransitionDuration(targetVelocity);
  // The callbacks hold a Ref and look it up on each call, so they do nothing once the wheel is
  // gone.
  lv::engine::Ref<WheelController> self(this);
  auto tween = lv::engine::Tweens::Value(velocity.z, targetVelocity, velocityTransitionTime, [self](float value) {
    if (WheelController* wheel = self.Get()) wheel->velocity.z = value;
  });
  tween->SetEase(lv::engine::Ease::Linear).SetUpdate(false).SetTarget(this).OnComplete([self] {
    if (WheelController* wheel = self.Get()) wheel->velocity.z = wheel->targetVelocity;
  });
  lTDescr = tween;
}

void WheelController::GenerateCarrotAttempTemp() { remainingCarrotAttempPoints = carrotAttempPoints; }

void WheelController::PushCarrot(GameObject* carrot) {
  if (carrot == nullptr) return;
  if (remainingCarrotAttempPoints.empty()) {
    lv::engine::Debug::LogWarning("The wheel has no free carrot point left: the carrot is not placed");
    return;
  }
  const std::int32_t index = lv::engine::Random::Range(0, static_cast<std::int32_t>(remainingCarrotAttempPoints.size()));
  // Taking the point out of the free list keeps two carrots of one level off the same place. With
  // five points and two carrots, three stay free.
  carrotAttempPoint_ref = remainingCarrotAttempPoints[static_cast<std::size_t>(index)];
  remainingCarrotAttempPoints.erase(remainingCarrotAttempPoints.begin() + index);
  Transform* point = carrotAttempPoint_ref.Get();
  Transform* placement = carrot->transform();
  // The carrot takes the point's current world placement, wherever the wheel has turned it, and
  // only then becomes the wheel's child.
  if (point != nullptr) placement->SetPositionAndRotation(point->position(), point->rotation());
  placement->SetParent(transform());
}

// ---- BunnyArrow

lv::engine::Rigidbody2D* BunnyArrow::Body() { return gameObject()->GetComponent<lv::engine::Rigidbody2D>(); }

void BunnyArrow::Luanch(Vector3 launchVelocity) {
  if (lv::engine::Rigidbody2D* body = Body()) body->SetVelocity(lv::engine::Vector2(launchVelocity.x, launchVelocity.y));
  // Arrows are reused from a pool, so the flag left by the last flight must be cleared or this
  // flight would report no contact.
  impacted = false;
}

void BunnyArrow::SetListener(std::function<void(BunnyArrow&, GameObject*)> onSuccess, std::function<void(BunnyArrow&)> onFail) {
  onSuccessImapctTarget = std::move(onSuccess);
  onFailImapctTarget = std::move(onFail);
}

void BunnyArrow::ClearVelocity() {
  if (lv::engine::Rigidbody2D* body = Body()) {
    body->SetVelocity(lv::engine::Vector2(0, 0));
    body->SetAngularVelocity(0);
  }
}

// Only the first contact of a flight counts, since a bunny may touch the wheel and a carrot almost
// together. The success callback gets null for the wheel and the carrot's object for a carrot; any
// other tag is a miss.
void BunnyArrow::OnCollisionEnter2D(lv::engine::Collider2D& other) {
  if (impacted) return;
  impacted = true;
  GameObject* hit = other.gameObject();
  if (hit->CompareTag(lv::engine::Tags::NameToTag(WheelTag))) {
    if (onSuccessImapctTarget) onSuccessImapctTarget(*this, nullptr);
  } else if (hit->CompareTag(lv::engine::Tags::NameToTag(CarrotTag))) {
    if (onSuccessImapctTarget) onSuccessImapctTarget(*this, hit);
  } else if (onFailImapctTarget) {
    onFailImapctTarget(*this);
  }
}

// ---- slots and panels

void ElementBunnySlot::Awake() {
  // A copied slot may still refer to the template's fill. Only a fill beneath this slot is kept;
  // otherwise the slot looks up its own child by the name "Fill", and without one it has no fill
  // to show or hide.
  if (slotFill && slotFill->transform()->IsChildOf(transform())) return;
  Transform* fill = transform()->Find("Fill");
  slotFill = fill ? fill->gameObject() : nullptr;
}

void ElementBunnySlot::Refill() { lv::engine::SetShown(slotFill, true); }
void ElementBunnySlot::ClearFill() { lv::engine::SetShown(slotFill, false); }
bool ElementBunnySlot::IsFilled() const { return slotFill && slotFill->activeSelf(); }

void BunnyHitMainGamePanel::SetScore(std::int32_t value) { SetNumber(textScore, std::to_string(value)); }
void BunnyHitMainGamePanel::SetBunnyHitCount(std::int32_t hitCount) { SetNumber(textBunnyHitCount, std::to_string(hitCount)); }
void BunnyHitMainGamePanel::SetCarrotHitCount(std::int32_t hitCount) { SetNumber(textCarrotHitCount, std::to_string(hitCount)); }

void BunnyHitMainGamePanel::SetLevelProgress(std::int32_t current, std::int32_t total) {
  SetNumber(textLevelProgress, fmt::format("{0}/{1}", current, total));
}

void BunnyHitMainGamePanel::ShowLevelInfo(std::int32_t level) {
  SetNumber(textLevelInfo, "Level " + std::to_string(level));
  if (ExternalPanel* banner = levelInfoPanel.Get()) banner->Open();
}

void BunnyHitMainGamePanel::HideLevelInfo() {
  if (ExternalPanel* banner = levelInfoPanel.Get()) banner->Close();
}

void BunnyHitMainGamePanel::ClearBunnySlot() {
  // The template supplies the pool's name. The list is emptied even for slots that no longer
  // resolve.
  const GameObject* prefab = bunnySlotTemplate ? bunnySlotTemplate->gameObject() : nullptr;
  for (const Ref<ElementBunnySlot>& slot : activeBunnySlots) {
    if (slot) ReturnToPool(prefab, slot->gameObject());
  }
  activeBunnySlots.clear();
}

void BunnyHitMainGamePanel::GenerateBunnySlot(std::int32_t count) {
  // The last level's slots go back first, so a row of 5 followed by a level of 8 shows 8 slots and
  // not 13.
  ClearBunnySlot();
  if (!bunnySlotTemplate) return;
  for (std::int32_t i = 0; i < count; ++i) {
    ElementBunnySlot* slot = Pools().GetObject(bunnySlotTemplate->gameObject()->name(), bunnySlotTemplate.Get(),
                                               slotContainer.Get());
    if (slot == nullptr) continue;
    slot->gameObject()->SetActive(true);
    // A slot from the pool may have been emptied in an earlier level.
    slot->Refill();
    slot->transform()->SetLocalScale(Vector3::one());
    slot->transform()->SetPosition(Vector3(0, 0, 0));
    activeBunnySlots.emplace_back(slot);
  }
}

void BunnyHitMainGamePanel::ClearBunnySlotFill(std::int32_t index) {
  // An index outside the row is ignored, so the caller need not know how many slots were made.
  if (index < 0 || index >= static_cast<std::int32_t>(activeBunnySlots.size())) return;
  if (ElementBunnySlot* slot = activeBunnySlots[static_cast<std::size_t>(index)].Get()) slot->ClearFill();
}

void BunnyHitMainGamePanel::CreateScoreBonusPopup(std::int32_t scoreBonus, Vector3 position) {
  if (!scoreBonusPopupTemplate) return;
  ArcadeBubblePopup* popup = Pools().GetObject(scoreBonusPopupTemplate->gameObject()->name(), scoreBonusPopupTemplate.Get());
  if (popup == nullptr) return;
  popup->gameObject()->SetActive(true);
  ArcadeBubblePopup::SetupPopup(*scoreBonusPopupTemplate, fmt::format("+{0} pt", scoreBonus), std::string(), position,
                                popupContainer.Get(), *popup);
}

// This is the gate ThrowBunny checks. It is closed while the level banner shows and after a miss,
// and a panel without a trigger counts as closed.
bool BunnyHitMainGamePanel::TapScreenInteractable() const { return imageScreenTrigger && imageScreenTrigger->enabled(); }

void BunnyHitMainGamePanel::SetTapScreenInteractable(bool interactable) {
  if (ImageTrigger* trigger = imageScreenTrigger.Get()) trigger->SetEnabled(interactable);
}

void BunnyHitMainGamePanel::OnMouseDown(lv::engine::Vector2 position) {
  ArcadeMainGamePanel::OnMouseDown(position);
  // The callback is set only between GamePlayEnter and GamePlayExit; outside a play the tap goes
  // no further than the base class.
  if (onTapScreen) onTapScreen();
}

void BunnyHitInfomation::Start() {
  ArcadeInfomationElement::Start();
  SetHowToPlayInfomation(LocalizationSystem::GetBunnyHitLocalized(ArcadeGameLocalizedKey::HowToPlayInfo));
}

// ---- the manager

std::string BunnyHitManager::SceneKey() { return std::string(ArcadeGameSceneKey::BunnyHit); }

BunnyHitMainGamePanel* BunnyHitManager::MainGamePanel() const {
  return ArcadeExternalUIManager::MainGamePanelAs<BunnyHitMainGamePanel>();
}

// Makes a source if no play has been entered yet, so the caller gets a token that Quit and
// OnDestroy can cancel.
lv::engine::CancellationToken BunnyHitManager::PlayToken() {
  if (!play_) play_ = std::make_unique<lv::engine::CancellationTokenSource>();
  return play_->Token();
}

void BunnyHitManager::Setup() {
  // Index ranges into the wheel's speed table for each level, used in turn. Level 1 stays at 90,
  // level 2 alternates 90 and 270, and level 3 goes 90, 270, 45 and round again.
  wheelRandomInfosDict = {{1, {{2, 4}}}, {2, {{2, 4}, {4, 6}}}, {3, {{2, 4}, {4, 6}, {0, 2}}}};
  // Bunnies, then carrots. Over the three levels that is 24 bunnies and 10 carrots; if ten bunnies
  // each take a carrot, the score is 10 * 30 + 14 * 15 = 510. The keys must cover 1 to TotalLevel.
  levelInfoDict = {{1, {5, 2}}, {2, {8, 3}}, {3, {11, 5}}};
  const auto preload = [](const GameObject* prefab, std::int32_t count) {
    // Pools are keyed by name and filled only once, so a pool that is already loaded is left as it
    // is.
    if (prefab != nullptr && !Pools().CheckPoolIsLoad(prefab->name())) Pools().PreLoad(prefab->name(), prefab, count);
  };
  preload(bunnyArrowTemplate ? bunnyArrowTemplate->gameObject() : nullptr, 3);
  preload(bunnyObstacleTemplate.Get(), 3);
  preload(carrotTemplate.Get(), 5);
  ArcadeExternalGameManager<BunnyHitManager>::Setup();
}

void BunnyHitManager::Update() {
  // The wheel's periodic speed change runs on the frame's time.
  velocityLooperCountdown.Update(Time::DeltaTime());
}

void BunnyHitManager::OnDestroy() {
  if (levelBanner_) levelBanner_->Cancel();
  if (play_) play_->Cancel();
  velocityLooperCountdown.Clear();
  ArcadeExternalGameManager<BunnyHitManager>::OnDestroy();
}

void BunnyHitManager::GamePlayEnter() {
  ArcadeExternalGameManager<BunnyHitManager>::GamePlayEnter();
  // An ending still waiting from the last play is cancelled before the new source replaces it, so
  // it cannot close the new play.
  if (play_) play_->Cancel();
  play_ = std::make_unique<lv::engine::CancellationTokenSource>();
  velocityLooperCountdown.onComplete = Callback<>::Bind(this, &BunnyHitManager::OnVelocityChange);
  // The banner's 1.5 seconds end before this 2 second countdown, and the end of the banner starts
  // it afresh.
  velocityLooperCountdown.Start(changeVelocityLoopDuration);
  score = 0;
  bunnySuccessHitCountPerlevel = 0;
  currentLevel = 1;
  bunnySuccessHitCountTotal = 0;
  carrotSuccessHitCountTotal = 0;
  if (BunnyHitMainGamePanel* panel = MainGamePanel()) {
    panel->SetScore(0);
    panel->SetLevelProgress(1, TotalLevel);
    panel->SetBunnyHitCount(0);
    panel->SetCarrotHitCount(0);
    panel->onTapScreen = [this] { ThrowBunny(); };
  }
  StartLevelBanner();
}

void BunnyHitManager::StartLevelBanner() {
  if (levelBanner_) levelBanner_->Cancel();
  // The source also serves as the flag behind IsLevelBannerShown: it is non-null from here until
  // the wait is over.
  levelBanner_ = std::make_unique<lv::engine::CancellationTokenSource>();
  ShowLevelInfoRountine(levelBanner_->Token()).Forget();
}

Task<void> BunnyHitManager::ShowLevelInfoRountine(lv::engine::CancellationToken token) {
  // The manager may be destroyed during the wait, so the token is taken before it and checked
  // after it, before any member is touched.
  const lv::core::LifetimeToken alive = AliveToken();
  if (BunnyHitMainGamePanel* panel = MainGamePanel()) {
    panel->SetTapScreenInteractable(false);
    panel->ShowLevelInfo(currentLevel);
  }
  co_await lv::engine::Delay(std::chrono::duration<double>(kWaitForShowNextLevelGUI), false, token);
  if (!alive) co_return;
  levelBanner_.reset();
  if (BunnyHitMainGamePanel* panel = MainGamePanel()) {
    panel->HideLevelInfo();
    panel->SetTapScreenInteractable(true);
  }
  // GenerateLevel comes first because it loads the speed ranges and resets the index that
  // ChangeWheelVelocity reads. The direct call gives the wheel its speed at once, not after the
  // first 2 seconds.
  GenerateLevel();
  ChangeWheelVelocity();
  velocityLooperCountdown.Start(changeVelocityLoopDuration);
}

void BunnyHitManager::ReturnEverything() {
  for (const Ref<GameObject>& obstacle : arrivedBunnyObstacles) ReturnToPool(bunnyObstacleTemplate.Get(), obstacle.Get());
  for (const Ref<GameObject>& carrot : arrivedCarrots) ReturnToPool(carrotTemplate.Get(), carrot.Get());
  const GameObject* arrowPrefab = bunnyArrowTemplate ? bunnyArrowTemplate->gameObject() : nullptr;
  for (const Ref<BunnyArrow>& arrow : arrivedArrows) {
    if (BunnyArrow* flying = arrow.Get()) {
      // Speed and callbacks are cleared so that an arrow still in flight goes back to the pool at
      // rest and no longer tied to this play.
      flying->ClearVelocity();
      flying->SetListener(nullptr, nullptr);
      ReturnToPool(arrowPrefab, flying->gameObject());
    }
  }
  arrivedBunnyObstacles.clear();
  arrivedCarrots.clear();
  arrivedArrows.clear();
}

void BunnyHitManager::GenerateLevel() {
  currentWheelRandomInfoIndex = 0;
  wheelRandomInfos = wheelRandomInfosDict[currentLevel];
  levelInfo = levelInfoDict[currentLevel];
  currentBunnyRemainCount = levelInfo.bunnyCount;
  // The last level's stuck bunnies and carrots stay on the wheel through the banner and leave it
  // here, before the points are freed and new carrots are seated.
  ReturnEverything();
  WheelController* wheel = wheelController.Get();
  if (wheel != nullptr) wheel->GenerateCarrotAttempTemp();
  if (BunnyHitMainGamePanel* panel = MainGamePanel()) panel->GenerateBunnySlot(levelInfo.bunnyCount);
  if (!carrotTemplate || wheel == nullptr) return;
  for (std::int32_t i = 0; i < levelInfo.carrotCount; ++i) {
    GameObject* carrot = Pools().GetObject(carrotTemplate->name(), carrotTemplate.Get(), worldParent.Get());
    if (wheel->remainingCarrotAttempPoints.empty()) {
      lv::engine::Debug::LogWarning("Vedav Azu: more carrots than the wheel's points; the rest stay off the wheel");
      ReturnToPool(carrotTemplate.Get(), carrot);
      continue;
    }
    wheel->PushCarrot(carrot);
    arrivedCarrots.emplace_back(carrot);
  }
}

void BunnyHitManager::ChangeWheelVelocity() {
  // The list is empty until the first level has been generated, and the modulo below needs a size
  // above 0.
  if (wheelRandomInfos.empty()) return;
  const WheelRandomInfo& pattern = wheelRandomInfos[static_cast<std::size_t>(currentWheelRandomInfoIndex)];
  if (WheelController* wheel = wheelController.Get()) wheel->RandomInfoAndApply(pattern.minIndex, pattern.maxIndex);
  currentWheelRandomInfoIndex = (currentWheelRandomInfoIndex + 1) % static_cast<std::int32_t>(wheelRandomInfos.size());
}

void BunnyHitManager::OnVelocityChange() {
  ChangeWheelVelocity();
  // The countdown runs once per start, so each change has to start the next one.
  velocityLooperCountdown.Start(changeVelocityLoopDuration);
}

void BunnyHitManager::ThrowBunny() {
  BunnyHitMainGamePanel* panel = MainGamePanel();
  if (currentBunnyRemainCount <= 0 || !bunnyArrowTemplate) return;
  if (panel != nullptr && !panel->TapScreenInteractable()) return;
  --currentBunnyRemainCount;
  // The count after the decrement is the slot's index: with 5 bunnies the first throw empties slot
  // 4 and the last one slot 0.
  if (panel != nullptr) panel->ClearBunnySlotFill(currentBunnyRemainCount);
  BunnyArrow* arrow = Pools().GetObject(bunnyArrowTemplate->gameObject()->name(), bunnyArrowTemplate.Get(), worldParent.Get());
  if (arrow == nullptr) return;
  if (Transform* spawn = spawnArrowPoint.Get()) arrow->transform()->SetPositionAndRotation(spawn->position(), spawn->rotation());
  // The listeners are set before the launch, so they are in place for the first contact.
  arrow->SetListener([this](BunnyArrow& hit, GameObject* carrot) { OnArrowImpactSuccess(hit, carrot); },
                     [this](BunnyArrow& hit) { OnArrowImpactFail(hit); });
  arrow->Luanch(Vector3(0, arrowVelocity, 0));
  arrivedArrows.emplace_back(arrow);
}

void BunnyHitManager::OnArrowImpactSuccess(BunnyArrow& arrow, GameObject* hitCarrot) {
  BunnyHitMainGamePanel* panel = MainGamePanel();
  std::int32_t bonus = WheelHitScoreBonus;
  if (hitCarrot != nullptr) {
    ReturnToPool(carrotTemplate.Get(), hitCarrot);
    // A carrot already handed back must leave the list, or ReturnEverything would hand it back a
    // second time.
    std::erase_if(arrivedCarrots, [hitCarrot](const Ref<GameObject>& carrot) { return carrot.Get() == hitCarrot; });
    ++carrotSuccessHitCountTotal;
    bonus = CarrotHitScoreBonus;
    if (panel != nullptr) panel->SetCarrotHitCount(carrotSuccessHitCountTotal);
  }
  score += bonus;
  // Read before ClearBunnyArrow returns the arrow; the popup and the stuck bunny both use this
  // place.
  const Vector3 at = arrow.transform()->position();
  if (panel != nullptr) panel->CreateScoreBonusPopup(bonus, at);
  ++bunnySuccessHitCountPerlevel;
  ++bunnySuccessHitCountTotal;
  if (panel != nullptr) {
    panel->SetScore(score);
    panel->SetBunnyHitCount(bunnySuccessHitCountTotal);
  }
  // A hit on a carrot leaves a stuck bunny too, not only a hit on the wheel. The thrown arrow is
  // swapped for an obstacle parented to the wheel, which turns with it and makes a later throw
  // that strikes it a miss.
  if (bunnyObstacleTemplate) {
    GameObject* stuck = Pools().GetObject(bunnyObstacleTemplate->name(), bunnyObstacleTemplate.Get());
    if (stuck != nullptr) {
      stuck->transform()->SetPositionAndRotation(at, arrow.transform()->rotation());
      if (WheelController* wheel = wheelController.Get()) stuck->transform()->SetParent(wheel->transform());
      arrivedBunnyObstacles.emplace_back(stuck);
    }
  }
  ClearBunnyArrow(arrow);
  // Carrot hits and wheel hits both count, so level 1 is cleared by its fifth successful bunny,
  // whichever of the two it struck.
  if (bunnySuccessHitCountPerlevel == levelInfo.bunnyCount) NextLevel();
}

void BunnyHitManager::ClearBunnyArrow(BunnyArrow& arrow) {
  arrow.ClearVelocity();
  arrow.SetListener(nullptr, nullptr);
  // Unlisted before it goes back, so that ReturnEverything cannot return the same arrow twice.
  std::erase_if(arrivedArrows, [&arrow](const Ref<BunnyArrow>& listed) { return listed.Get() == &arrow; });
  ReturnToPool(bunnyArrowTemplate ? bunnyArrowTemplate->gameObject() : nullptr, arrow.gameObject());
}

void BunnyHitManager::OnArrowImpactFail(BunnyArrow& arrow) {
  static_cast<void>(arrow);  // it stays listed until the wind-down hands it back
  if (BunnyHitMainGamePanel* panel = MainGamePanel()) panel->SetTapScreenInteractable(false);
  if (WheelController* wheel = wheelController.Get()) wheel->ChangeVelocityWithoutTransition(0);
  // The loss waits one second under the play's token, so quitting meanwhile cancels it.
  LoseAfterDelay(PlayToken()).Forget();
}

Task<void> BunnyHitManager::LoseAfterDelay(lv::engine::CancellationToken token) {
  const lv::core::LifetimeToken alive = AliveToken();
  co_await lv::engine::Delay(kEndDelayMs, false, token);
  if (!alive) co_return;
  Lose();
}

Task<void> BunnyHitManager::WinAfterDelay(lv::engine::CancellationToken token) {
  const lv::core::LifetimeToken alive = AliveToken();
  co_await lv::engine::Delay(kEndDelayMs, false, token);
  if (!alive) co_return;
  Victory();
}

void BunnyHitManager::NextLevel() {
  if (currentLevel < TotalLevel) {
    ++currentLevel;
    if (BunnyHitMainGamePanel* panel = MainGamePanel()) panel->SetLevelProgress(currentLevel, TotalLevel);
    // The count is per level; left at 5 from level 1, it would reach level 2's 8 after only three
    // hits.
    bunnySuccessHitCountPerlevel = 0;
    // No new speed is drawn during the banner; the countdown starts again when the banner ends.
    velocityLooperCountdown.Cancel();
    StartLevelBanner();
    return;
  }
  if (WheelController* wheel = wheelController.Get()) wheel->ChangeVelocityWithoutTransition(0);
  WinAfterDelay(PlayToken()).Forget();
}

void BunnyHitManager::GamePlayExit() {
  ArcadeExternalGameManager<BunnyHitManager>::GamePlayExit();
  if (BunnyHitMainGamePanel* panel = MainGamePanel()) panel->onTapScreen = nullptr;
  if (levelBanner_) levelBanner_->Cancel();
  levelBanner_.reset();
  velocityLooperCountdown.Clear();
  // The countdown is cleared above, so no new speed replaces this one. The wheel eases to rest
  // over the longest transition, 1.8 seconds by default, unlike the sudden stop after a miss.
  if (WheelController* wheel = wheelController.Get()) wheel->ChangeVelocity(0.f);
  ReturnEverything();
}

void BunnyHitManager::GameVictoryEnter() {
  ArcadeExternalGameManager<BunnyHitManager>::GameVictoryEnter();
  SetResultInfo().Forget();
}

void BunnyHitManager::GameLoseEnter() {
  ArcadeExternalGameManager<BunnyHitManager>::GameLoseEnter();
  SetResultInfo().Forget();
}

// Uses the score as the play left it; only GamePlayEnter sets it back to 0.
Task<void> BunnyHitManager::SetResultInfo() { co_await GetAndShowReward(score); }

void BunnyHitManager::Quit() {
  // The slots are returned here because ReturnEverything covers only the objects in the world, not
  // the panel's row.
  if (BunnyHitMainGamePanel* panel = MainGamePanel()) panel->ClearBunnySlot();
  if (play_) play_->Cancel();
  ReturnEverything();
  ArcadeExternalGameManager<BunnyHitManager>::Quit();
}

}  // namespace Lumaville
