/*
 * Runs a round of the shooting gallery, from the first spawn to the claim of the score. Two
 * countdowns ticked in Update drive it: one spawns a target and restarts itself, the other ends
 * the round through Victory. A target is taken from a pool, slid along a random rail by a tween,
 * and leaves either by a shot or by finishing its slide; both ways lead through RemoveObject back
 * to the pool. The list of targets in play lets an exit or a quit return the rest. The tables of
 * weights, draw ranges and templates must be filled before the first spawn.
 */
#include "games/arcade/hit_the_duck/hit_the_duck_manager.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/pooling.hpp"
#include "data/records/arcade_records.hpp"
#include "engine/animation.hpp"
#include "engine/camera.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/input.hpp"
#include "engine/player_loop.hpp"
#include "engine/random.hpp"
#include "engine/transform.hpp"
#include "engine/ui/text.hpp"
#include "games/arcade/arcade_town.hpp"
#include "localization/localization_system.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Ref;
using lv::engine::Time;
using lv::engine::Transform;
using lv::engine::Vector3;

namespace {

// The pools must exist by the time a target, an effect or a popup is requested, because the
// pointer is followed unchecked. Sound is optional by contrast: without a sound manager the
// effects are just silent.
Pooling& DuckPools() { return *ArcadeTown::Pools(); }

void DuckPlaySfx(SfxEnum sfx) {
  if (SoundManager* sound = ArcadeTown::Sound()) sound->PlayOneShotSFX(SfxData::GetSfxName(sfx));
}

// A template of the group: the only one, or one at random.
template <class T>
T* DuckPickOne(const std::vector<Ref<T>>& group) {
  if (group.empty()) return nullptr;
  if (group.size() == 1) return group.front().Get();
  // The upper bound is exclusive, so a group of 3 gives the indices 0 to 2 and the size itself is
  // never drawn.
  return group[static_cast<std::size_t>(lv::engine::Random::Range(0, static_cast<std::int32_t>(group.size())))].Get();
}

// An effect of the template's pool under `parent` at `position`.
void DuckShowEffect(const EffectPool* effectTemplate, Transform* parent, Vector3 position) {
  // A missing template is a normal case: the goose is set up without a hit effect.
  if (effectTemplate == nullptr) return;
  const std::string name = effectTemplate->gameObject()->name();
  EffectPool* effect = DuckPools().GetObject(name, effectTemplate, parent);
  if (effect == nullptr) return;
  effect->gameObject()->SetActive(true);
  // The effect receives the same name that served as its pool key.
  effect->Initialize(name);
  effect->transform()->SetPosition(position);
}

}  // namespace

// ---- DuckieObject

void DuckieObject::Initialize(DuckieObjectInfo info, std::string templateName) {
  // The name kept here is the key under which RemoveObject later returns the target, so it has to
  // be the one the target was fetched with.
  info_ = info;
  templateName_ = std::move(templateName);
}

// Replaces both callbacks at once; passing null for both detaches the target, as is done before it
// goes back to the pool.
void DuckieObject::SetListener(std::function<void(DuckieObject&)> hit, std::function<void(DuckieObject&)> moveCompleted) {
  onHit = std::move(hit);
  onMoveToTargetCompleted = std::move(moveCompleted);
}

void DuckieObject::MoveTo(Vector3 target) {
  // Ends a slide still running, so that two tweens never pull on x together.
  if (leaning) leaning->Kill();
  // A speed of 0 or less counts as 1, which avoids a division by zero. At 0.3 the slide takes 1 /
  // 0.3, about 3.3 seconds, whatever the rail's length.
  const float speed = info_.movmentSpeed > 0 ? info_.movmentSpeed : 1.f;
  // The tween may outlive the target, so its callback holds a reference that can be tested instead
  // of a bare pointer.
  Ref<DuckieObject> self(this);
  auto tween = lv::engine::Tweens::MoveX(transform(), target.x, 1.f / speed);
  // Naming this object as the tween's target is what allows OnDisable to find and kill it.
  tween->SetTarget(this).OnComplete([self] {
    DuckieObject* duck = self.Get();
    if (duck == nullptr) return;
    duck->leaning.reset();
    if (duck->onMoveToTargetCompleted) {
      // Called through a copy because the callback ends in RemoveObject, which clears the member;
      // without the copy the function would destroy itself while running.
      const auto completed = duck->onMoveToTargetCompleted;
      completed(*duck);
    }
  });
  leaning = tween;
}

void DuckieObject::Hit() {
  // Position and parent are read first: onHit sends the target back to its pool, after which its
  // place in the scene no longer has to be the spot that was hit.
  const Vector3 at = transform()->position();
  Transform* parent = transform()->parent();
  if (onHit) {
    const auto hit = onHit;
    hit(*this);
  }
  DuckShowEffect(hitEffectTemplate.Get(), parent, at);
}

void DuckieObject::OnDisable() {
  // A target that goes inactive in mid-slide must not finish that slide later, or the completion
  // would fire during its next use from the pool.
  lv::engine::Tweens::Kill(this);
  leaning.reset();
}

// ---- Rail

void Rail::Push(DuckieObject& target) {
  const Transform* start = from.Get();
  const Transform* end = to.Get();
  if (start == nullptr || end == nullptr) return;
  Transform* placement = target.transform();
  placement->SetPositionAndRotation(start->position(), start->rotation());
  Vector3 at = placement->position();
  // The depth comes from the target, not the rail: a start at (-3, 2, 0) and a depth of 0.3 give
  // (-3, 2, 0.3). MoveTo changes only x, so height and depth hold for the whole slide.
  at.z = target.depth;
  placement->SetPosition(at);
  target.MoveTo(end->position());
}

// ---- panels

void HitTheDuckMainGamePanel::OnMouseDown(lv::engine::Vector2 position) {
  ArcadeMainGamePanel::OnMouseDown(position);
  if (onTapScreen) {
    // Copied so that a handler which clears onTapScreen does not destroy itself while it runs.
    const auto tap = onTapScreen;
    tap(Vector3(position.x, position.y, 0));
  }
}

void HitTheDuckMainGamePanel::SetScore(std::int32_t score) {
  ArcadeExternalUIManager* panels = ArcadeExternalUIManager::Instance();
  // The running score is shown by the shared information element, not by this panel; with no such
  // element the call does nothing.
  if (ArcadeInfomationElement* info = panels ? panels->infomationElement.Get() : nullptr) info->SetTotalScore(score);
}

void HitTheDuckMainGamePanel::SetPlayTime(float time) {
  // Rounds to the nearest whole second instead of cutting off: 19.6 shows as "20 s." and 0.4 as "0
  // s.".
  if (lv::engine::ui::Text* text = textPlayTime.Get()) text->SetText(fmt::format("{:.0f} s.", time));
}

void HitTheDuckMainGamePanel::CreatePositiveScoreBonusPopup(std::int32_t scoreBonus, Vector3 position) {
  CreateScoreBonusPopup(fmt::format("+{0} pt", scoreBonus), position, scorePositivePopupTemplate.Get());
}

void HitTheDuckMainGamePanel::CreateNagativeScoreBonusePopup(std::int32_t scoreBonus, Vector3 position) {
  // No sign in the format, since the negative number brings its own: -20 gives "-20 pt".
  CreateScoreBonusPopup(fmt::format("{0} pt", scoreBonus), position, scoreNagativePopupTemplate.Get());
}

void HitTheDuckMainGamePanel::CreateScoreBonusPopup(const std::string& text, Vector3 position,
                                                    const ArcadeBubblePopup* popupTemplate) {
  // Stored before the template is checked, so LastBubble reports the text even when no popup can
  // be made.
  lastBubble_ = text;
  if (popupTemplate == nullptr) return;
  ArcadeBubblePopup* popup = DuckPools().GetObject(popupTemplate->gameObject()->name(), popupTemplate);
  if (popup == nullptr) return;
  popup->gameObject()->SetActive(true);
  ArcadeBubblePopup::SetupPopup(*popupTemplate, text, std::string(), position, popupContainer.Get(), *popup);
}

void HitTheDuckInfoElement::Start() {
  ArcadeInfomationElement::Start();
  SetHowToPlayInfomation(LocalizationSystem::GetHitTheDuckLocalized(ArcadeGameLocalizedKey::HowToPlayInfo));
}

// ---- the manager

std::string HitTheDuckGameManager::SceneKey() { return std::string(ArcadeGameSceneKey::HitTheDuckie); }

HitTheDuckMainGamePanel* HitTheDuckGameManager::MainGamePanel() const {
  return ArcadeExternalUIManager::MainGamePanelAs<HitTheDuckMainGamePanel>();
}

ArcadeInfomationElement* HitTheDuckGameManager::Infomation() const {
  ArcadeExternalUIManager* panels = ArcadeExternalUIManager::Instance();
  return panels ? panels->infomationElement.Get() : nullptr;
}

void HitTheDuckGameManager::FillTables() {
  using T = DuckieObjectType;
  // Each entry holds weight, bonus and speed. The weights add up to 100 to match the draw in
  // SpawnObject: a smaller sum would send the leftover draws to General, and a larger one would
  // put the last ranges partly out of reach.
  objectInfos = {{T::General, {30, 10, 0.3f}}, {T::YelloDuck, {10, 50, 0.3f}}, {T::WhiteDuck, {30, 20, 0.3f}}, {T::Goose, {30, -20, 0.3f}}};
  // These are copies of the groups, so a template added to a group afterwards is not seen until
  // the tables are filled again.
  objectTemplateGroups = {{T::General, generalTemplatesGroup},
                          {T::YelloDuck, yellowDuckTemplatesGroup},
                          {T::WhiteDuck, whiteTemplatesGroup},
                          {T::Goose, gooseTemplatesGroup}};
  std::int32_t sum = 0;
  std::size_t i = 0;
  for (T type : {T::General, T::YelloDuck, T::WhiteDuck, T::Goose}) {
    const std::int32_t weight = objectInfos[type].spawnWeight;
    // Both ends belong to the range, so the next one starts one higher. For the white duck the sum
    // is 40 and the weight 30, which gives 41 to 70.
    randomInfos[i++] = DuckieObjectRanomInfo{type, sum + 1, sum + weight};
    sum += weight;
  }
}

DuckieObjectType HitTheDuckGameManager::TypeOfDraw(std::int32_t draw) const {
  for (const DuckieObjectRanomInfo& range : randomInfos) {
    // The first matching range wins: a draw of 31 misses General's 1 to 30 and lands on the yellow
    // duck.
    if (range.isMatchesWeight(static_cast<float>(draw))) return range.type;
  }
  return DuckieObjectType::General;
}

void HitTheDuckGameManager::InitializeEnter() {
  FillTables();
  playTimeCountdown.onUpdate = [this](float remaining) {
    if (HitTheDuckMainGamePanel* panel = MainGamePanel()) panel->SetPlayTime(remaining);
  };
  playTimeCountdown.onComplete = [this] { Victory(); };
  ArcadeExternalGameManager<HitTheDuckGameManager>::InitializeEnter();
}

void HitTheDuckGameManager::IntroductionEnter() {
  // Clears the last round's score from the display. GamePlayEnter resets it again, so a round
  // starts at 0 by itself.
  score = 0;
  if (HitTheDuckMainGamePanel* panel = MainGamePanel()) panel->SetScore(0);
  if (ArcadeInfomationElement* info = Infomation()) info->SetDisplayTicket(TicketId());
  ArcadeExternalGameManager<HitTheDuckGameManager>::IntroductionEnter();
}

void HitTheDuckGameManager::PlayCurtain(const std::string& clip) {
  if (lv::engine::Animation* curtain = curtainAnimation.Get()) curtain->Play(clip);
}

void HitTheDuckGameManager::StartSpawnCountdown() {
  spawnLooperCountdown.onComplete = Callback<>::Bind(this, &HitTheDuckGameManager::OnSpawnCountdownCompleteted);
  // A new random interval each time. Over 20 seconds, gaps of 0.4 to 0.8 come to roughly 25 to 50
  // targets.
  spawnLooperCountdown.Start(lv::engine::Random::Range(SpawnIntervalMin, SpawnIntervalMax));
}

void HitTheDuckGameManager::GamePlayEnter() {
  ArcadeExternalGameManager<HitTheDuckGameManager>::GamePlayEnter();
  DuckPlaySfx(SfxEnum::slideOpen);
  PlayCurtain(curtainOpenClip);
  score = 0;
  StartSpawnCountdown();
  playTimeCountdown.Start(PlayTime);
  if (HitTheDuckMainGamePanel* panel = MainGamePanel()) {
    panel->SetScore(0);
    // The position passed by the panel is ignored; the shot reads the pointer from the input
    // itself.
    panel->onTapScreen = [this](Vector3) { CheckRaycastHitObject(); };
  }
}

void HitTheDuckGameManager::Update() {
  const float delta = Time::DeltaTime();
  // Spawning is ticked first, so when both countdowns run out in one frame the last target appears
  // before Victory is called.
  spawnLooperCountdown.Update(delta);
  playTimeCountdown.Update(delta);
}

void HitTheDuckGameManager::OnSpawnCountdownCompleteted() {
  SpawnObject();
  // Restarted even when SpawnObject gave up early, so one failed spawn does not stop the flow of
  // targets.
  StartSpawnCountdown();
}

void HitTheDuckGameManager::SpawnObject() {
  // The upper bound is exclusive: the draw is 1 to 100.
  const DuckieObjectType type = TypeOfDraw(lv::engine::Random::Range(1, 101));
  const auto group = objectTemplateGroups.find(type);
  DuckieObject* prefab = group != objectTemplateGroups.end() ? DuckPickOne(group->second) : nullptr;
  Rail* rail = DuckPickOne(railsGroup);
  if (prefab == nullptr || rail == nullptr) {
    lv::engine::Debug::LogWarning("Duz Uda Vireva: no template or rail for a target");
    return;
  }
  const std::string name = prefab->gameObject()->name();
  DuckieObject* target = DuckPools().GetObject(name, prefab, worldParent.Get());
  if (target == nullptr) return;
  target->gameObject()->SetActive(true);
  // Info and listeners must be set before Push, since the slide takes its duration from the info
  // and reports its end through the listener.
  target->Initialize(objectInfos[type], name);
  target->SetListener([this](DuckieObject& hit) { OnHitObject(hit); }, [this](DuckieObject& gone) { RemoveObject(gone); });
  rail->Push(*target);
  arrivedObjects.emplace_back(target);
}

void HitTheDuckGameManager::CheckRaycastHitObject() {
  DuckPlaySfx(SfxEnum::shoot);
  const Vector3 screen = lv::engine::Input::mousePosition();
  const lv::engine::Camera* camera = overlayCamera.Get();
  // Without a camera the screen position is used as the world position unchanged.
  Vector3 world = camera != nullptr ? camera->ScreenToWorldPoint(screen) : screen;
  world.z = 0;
  // With a zero direction the ray does not travel; it asks which collider lies at the tapped
  // point.
  const lv::engine::RaycastHit2D hit =
      lv::engine::Physics2D::Raycast(lv::engine::Vector2(world.x, world.y), lv::engine::Vector2(0, 0), kRayLength, hitLayer);
  // Shown before the result is looked at, so a miss gets its shot effect too.
  DuckShowEffect(clickEffectTemplate.Get(), worldParent.Get(), world);
  if (hit.collider == nullptr) return;
  if (DuckieObject* target = hit.collider->gameObject()->GetComponent<DuckieObject>()) target->Hit();
}

void HitTheDuckGameManager::RemoveObject(DuckieObject& target) {
  // Detached first, so nothing that happens on the way back to the pool can call the manager again
  // for this target.
  target.SetListener(nullptr, nullptr);
  std::erase_if(arrivedObjects, [&target](const Ref<DuckieObject>& listed) { return listed.Get() == &target; });
  DuckPools().ReturnObject(target.TemplateName(), target.gameObject());
}

void HitTheDuckGameManager::OnHitObject(DuckieObject& target) {
  // Everything needed later is copied before RemoveObject gives the target away.
  const Vector3 at = target.transform()->position();
  const DuckieObjectInfo info = target.Info();
  const SfxEnum sound = target.hitSound;
  RemoveObject(target);
  score += info.scoreBonus;
  DuckPlaySfx(sound);
  HitTheDuckMainGamePanel* panel = MainGamePanel();
  if (panel != nullptr) {
    if (info.scoreBonus < 0) {
      panel->CreateNagativeScoreBonusePopup(info.scoreBonus, at);
    } else {
      panel->CreatePositiveScoreBonusPopup(info.scoreBonus, at);
    }
  }
  // Limited after the popup is made: with a score of 10 a goose shows "-20 pt", the sum is -10 and
  // the score becomes 0.
  score = std::max(score, 0);
  if (panel != nullptr) panel->SetScore(score);
}

void HitTheDuckGameManager::RemoveAllObjects() {
  // The list is moved out first, so returning targets cannot change the vector being walked. The
  // clear that follows is needed because a moved-from vector has no guaranteed content.
  const std::vector<Ref<DuckieObject>> listed = std::move(arrivedObjects);
  arrivedObjects.clear();
  for (const Ref<DuckieObject>& ref : listed) {
    if (DuckieObject* target = ref.Get()) {
      target->SetListener(nullptr, nullptr);
      DuckPools().ReturnObject(target->TemplateName(), target->gameObject());
    }
  }
}

void HitTheDuckGameManager::GamePlayExit() {
  PlayCurtain(curtainCloseClip);
  if (HitTheDuckMainGamePanel* panel = MainGamePanel()) panel->onTapScreen = nullptr;
  // Stopped before the targets are removed, so no new one joins an emptied stage.
  spawnLooperCountdown.Clear();
  RemoveAllObjects();
  ArcadeExternalGameManager<HitTheDuckGameManager>::GamePlayExit();
}

void HitTheDuckGameManager::GameVictoryEnter() {
  ArcadeExternalGameManager<HitTheDuckGameManager>::GameVictoryEnter();
  DuckPlaySfx(SfxEnum::positive_5);
  // Started without waiting for its result. The score is still that of the finished round, as
  // GamePlayExit leaves it alone.
  GetAndShowReward(score).Forget();
}

void HitTheDuckGameManager::Quit() {
  spawnLooperCountdown.Clear();
  // Nothing ends the game or claims after a quit.
  playTimeCountdown.Clear();
  RemoveAllObjects();
  ArcadeExternalGameManager<HitTheDuckGameManager>::Quit();
}

void HitTheDuckGameManager::OnDestroy() {
  // The countdowns' callbacks point to this manager, so both are cleared before it goes away.
  spawnLooperCountdown.Clear();
  playTimeCountdown.Clear();
  ArcadeExternalGameManager<HitTheDuckGameManager>::OnDestroy();
}

}  // namespace Lumaville
