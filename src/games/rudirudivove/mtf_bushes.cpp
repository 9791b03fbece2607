/*
 * Keeps the hiding bushes of a match: their look, the skill marks on them and how many players are
 * stacked in each. The manager holds one container per bush count and passes calls by index to the
 * set chosen with ActiveBush, while a count of 0 means no set is active. Each bush keeps its marks
 * twice, as flags and as visible objects, so that a mark can be recorded without being shown and
 * revealed later. BuildFromSettings or Initialize has to fill the map before ActiveBush can find a
 * set.
 */
#include "games/rudirudivove/mtf_bushes.hpp"

#include <exception>
#include <utility>

#include "core/pooling.hpp"
#include "engine/animator.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/particle_system.hpp"
#include "engine/physics/collider.hpp"
#include "engine/transform.hpp"
#include "games/arcade/arcade_helpers.hpp"
#include "games/rudirudivove/mtf_scene_view.hpp"

namespace Lumaville::PartyGame::RuDiruDivove {

namespace en = lv::engine;
using en::Debug;

namespace {

void BushSetActive(const en::Ref<en::GameObject>& object, bool value) {
  if (en::GameObject* o = object.Get()) o->SetActive(value);
}

bool BushShows(const en::Ref<en::GameObject>& object) {
  const en::GameObject* o = object.Get();
  return o != nullptr && o->activeSelf();
}

en::GameObject* BushPart(const std::string& name, en::Transform* parent, bool active) {
  en::GameObject* object = en::GameObject::Create(name, parent);
  object->transform()->SetLocalPosition(en::Vector3::zero());
  object->SetActive(active);
  return object;
}

}  // namespace

// ---- one bush

void MTFBush::Active(bool value) { gameObject()->SetActive(value); }

// Touches only the visible objects; the flags keep their values, which lets the two buffer methods
// switch views without losing state.
void MTFBush::SetMarkObjects(bool block, bool spray, bool camera, bool warn) {
  BushSetActive(blockModel, block);
  BushSetActive(splayMdoel, spray);
  BushSetActive(closeCircuitBoxModel, camera);
  BushSetActive(warning, warn);
}

void MTFBush::ResetToNormal() {
  isBlocking = isSplay = isHasCCB = false;
  isAlive = true;
  // Also pushes the zero count to the animator, so the old stack pose does not carry over.
  ResetBushStackCount();
  animIsDead_ = false;
  // The animator is written only once it is initialized; animIsDead_ holds the value either way.
  if (en::Animator* animator = animationPlayer.Get(); animator != nullptr && animator->isInitialized()) {
    animator->SetBool(kIsDead, false);
  }
  if (en::SphereCollider* collider = sphereCollider.Get()) collider->SetEnabled(true);
  BushSetActive(normalModel, true);
  BushSetActive(breakModel, false);
  SetMarkObjects(false, false, false, false);
}

// Turns the collider off along with the look, so a broken bush no longer takes part in trigger
// contacts until ResetToNormal enables it again.
void MTFBush::Break() {
  isAlive = isBlocking = isHasCCB = false;
  if (en::SphereCollider* collider = sphereCollider.Get()) collider->SetEnabled(false);
  animIsDead_ = true;
  if (en::Animator* animator = animationPlayer.Get(); animator != nullptr && animator->isInitialized()) {
    animator->SetBool(kIsDead, true);
  }
  SetMarkObjects(false, false, false, false);
  BushSetActive(breakModel, true);
  BushSetActive(normalModel, false);
}

// With setForBufferOnly the flag is set and the model stays as it was; ShowAllActiveBuffer shows
// it later. Spray, ClosedCircuitBox and ShowWarning follow the same pattern.
void MTFBush::Block(bool setForBufferOnly) {
  isBlocking = true;
  if (!setForBufferOnly) BushSetActive(blockModel, true);
}

void MTFBush::Spray(bool setForBufferOnly) {
  isSplay = true;
  if (!setForBufferOnly) BushSetActive(splayMdoel, true);
}

void MTFBush::ClosedCircuitBox(bool setForBufferOnly) {
  isHasCCB = true;
  if (!setForBufferOnly) BushSetActive(closeCircuitBoxModel, true);
}

void MTFBush::ShowWarning(bool setForBufferOnly) {
  isWarning = true;
  if (!setForBufferOnly) BushSetActive(warning, true);
}

// Leaves isWarning set, so ShowAllActiveBuffer can show the warning again until the round's
// effects are cleared.
void MTFBush::HideWarning() { BushSetActive(warning, false); }

void MTFBush::RunCloseCircruitBox() {
  // Warns only for a living bush with a camera, and does nothing if the warning is already
  // visible.
  if (isAlive && isHasCCB && !BushShows(warning)) ShowWarning(false);
}

void MTFBush::ShowAllActiveBuffer() { SetMarkObjects(isBlocking, isSplay, isHasCCB, isWarning); }

void MTFBush::ShowNormalBuffer() { SetMarkObjects(false, false, false, false); }

// The camera is left alone here, since it lasts for the whole match and is removed by
// ClearSkillEffectPerMatch.
void MTFBush::ClearSkillEffectPerRound() {
  isBlocking = isSplay = isWarning = false;
  BushSetActive(splayMdoel, false);
  BushSetActive(blockModel, false);
  BushSetActive(warning, false);
}

void MTFBush::ClearSkillEffectPerMatch() {
  isHasCCB = false;
  BushSetActive(closeCircuitBoxModel, false);
}

void MTFBush::UpdateStackAnimation() {
  // Without a stackVisible callback the count is shown. When the callback says no, the animator
  // gets 0 while m_stackCount keeps the real number, so hiding loses nothing.
  const bool visible = !stackVisible || stackVisible();
  const std::int32_t count = visible ? m_stackCount : 0;
  // Half a unit per player: 3 stacked players give a value of 1.5 and a count of 3. A change of
  // role shows only at the next call, because visibility is asked for here alone.
  animStackValue_ = static_cast<float>(count) * 0.5f;
  animStackCount_ = count;
  if (en::Animator* animator = animationPlayer.Get(); animator != nullptr && animator->isInitialized()) {
    animator->SetFloat(kStackValue, animStackValue_);
    animator->SetInteger(kStackCount, animStackCount_);
  }
}

void MTFBush::AddStackCount() {
  ++m_stackCount;
  UpdateStackAnimation();
}

void MTFBush::RemoveStackCount() {
  // Stops at zero, because a reset can empty the count while the manager still remembers a player
  // in this bush.
  if (m_stackCount > 0) --m_stackCount;
  UpdateStackAnimation();
}

void MTFBush::ResetBushStackCount() {
  m_stackCount = 0;
  UpdateStackAnimation();
}

bool MTFBush::BlockShown() const { return BushShows(blockModel); }
bool MTFBush::SprayShown() const { return BushShows(splayMdoel); }
bool MTFBush::CameraShown() const { return BushShows(closeCircuitBoxModel); }
bool MTFBush::WarningShown() const { return BushShows(warning); }

// Builds a bush in code with a trigger collider and six child parts, of which only the normal
// model starts active. DressBush comes last, when every part it may need is in place.
MTFBush* MTFBush::Create(en::Transform* parent, en::Vector3 position, float radius, int layer) {
  en::GameObject* object = en::GameObject::Create("Bush", parent);
  object->transform()->SetPosition(position);
  object->SetLayer(layer);
  auto* collider = object->AddComponent<en::SphereCollider>();
  collider->radius = radius;
  collider->isTrigger = true;
  auto* bush = object->AddComponent<MTFBush>();
  bush->sphereCollider = collider;
  en::Transform* at = object->transform();
  bush->normalModel = BushPart("Normal", at, true);
  bush->breakModel = BushPart("Broken", at, false);
  bush->splayMdoel = BushPart("Spray", at, false);
  bush->closeCircuitBoxModel = BushPart("Camera", at, false);
  bush->blockModel = BushPart("Block", at, false);
  bush->warning = BushPart("Warning", at, false);
  mtf_view::DressBush(*bush);
  return bush;
}

// ---- one set

void MTFBushContainer::ShowAll() {
  std::int32_t i = 0;
  for (const en::Ref<MTFBush>& ref : bushs) {
    MTFBush* bush = ref.Get();
    // The counter moves on before the null check, so bushID equals the position that GetBush uses:
    // with the middle of three missing, the ids are 0 and 2.
    const std::int32_t id = i++;
    if (bush == nullptr) continue;
    bush->bushID = id;
    bush->Active(true);
    bush->ResetToNormal();
  }
}

void MTFBushContainer::HideAll() {
  for (const en::Ref<MTFBush>& ref : bushs) {
    if (MTFBush* bush = ref.Get()) bush->Active(false);
  }
}

MTFBush* MTFBushContainer::GetBush(std::int32_t index) const {
  // An index outside the set gives null, which the manager's methods treat as nothing to do.
  if (index < 0 || index >= Count()) return nullptr;
  return bushs[static_cast<std::size_t>(index)].Get();
}

namespace {
// Runs the function on the bushes that still exist and skips dead references.
template <class Fn>
void ForEachBush(const std::vector<en::Ref<MTFBush>>& bushs, Fn&& fn) {
  for (const en::Ref<MTFBush>& ref : bushs) {
    if (MTFBush* bush = ref.Get()) fn(*bush);
  }
}
}  // namespace

void MTFBushContainer::HideAllWarning() { ForEachBush(bushs, [](MTFBush& b) { b.HideWarning(); }); }
void MTFBushContainer::ShowAllActiveBuffer() { ForEachBush(bushs, [](MTFBush& b) { b.ShowAllActiveBuffer(); }); }
void MTFBushContainer::ShowNormalBuffer() { ForEachBush(bushs, [](MTFBush& b) { b.ShowNormalBuffer(); }); }
void MTFBushContainer::ClearBushSkillEffectPerRound() { ForEachBush(bushs, [](MTFBush& b) { b.ClearSkillEffectPerRound(); }); }
void MTFBushContainer::ClearBushSkillEffectPerMatch() { ForEachBush(bushs, [](MTFBush& b) { b.ClearSkillEffectPerMatch(); }); }
void MTFBushContainer::ResetBushStackCount() { ForEachBush(bushs, [](MTFBush& b) { b.ResetBushStackCount(); }); }

// ---- the sets

void MTFBushManager::Initialize() {
  m_bushContainers.clear();
  // Keyed by count, so if two sets share a count the later one wins.
  for (const BushSet& set : bushSets) m_bushContainers[set.count] = set.bushs;
  m_bushStackingDict.clear();
}

// Logs an error when the active count has no set. Code that may run with no set active checks the
// count first or uses GetBush, which stays silent.
MTFBushContainer* MTFBushManager::Current() const {
  const auto it = m_bushContainers.find(m_currentCount);
  MTFBushContainer* container = it == m_bushContainers.end() ? nullptr : it->second.Get();
  if (container == nullptr) Debug::LogError("No bush set of " + std::to_string(m_currentCount) + " bushes");
  return container;
}

bool MTFBushManager::StackVisible() const {
  if (!localRole) return true;
  const std::optional<eMTFPlayerRole> role = localRole();
  // Seekers must not see how many players hide in a bush. A role that is not known yet counts as
  // hidden too, while a manager without a localRole callback shows the stacks.
  return role && *role != eMTFPlayerRole::RoleSeeker;
}

// Does not hide a set that was active before, so HideAll has to come first when changing from one
// count to another.
void MTFBushManager::ActiveBush(std::int32_t count) {
  m_currentCount = count;
  MTFBushContainer* container = Current();
  if (container == nullptr) return;
  for (const en::Ref<MTFBush>& ref : container->bushs) {
    // Installed before ShowAll, whose reset already updates the stack animation and asks this
    // callback.
    if (MTFBush* bush = ref.Get()) bush->stackVisible = [this] { return StackVisible(); };
  }
  container->ShowAll();
}

void MTFBushManager::HideAll() {
  // Returns early with no active set, which keeps Current from logging an error for a count of 0.
  if (m_currentCount == 0) return;
  if (MTFBushContainer* container = Current()) container->HideAll();
  m_currentCount = 0;
}

MTFBush* MTFBushManager::GetBush(std::int32_t index) const {
  const auto it = m_bushContainers.find(m_currentCount);
  MTFBushContainer* container = it == m_bushContainers.end() ? nullptr : it->second.Get();
  return container != nullptr ? container->GetBush(index) : nullptr;
}

void MTFBushManager::BraakBush(std::int32_t index) {
  MTFBush* bush = GetBush(index);
  if (bush == nullptr) return;
  // The bush breaks first, so a missing effect prefab or an empty pool costs only the particles.
  bush->Break();
  const EffectPool* prefab = bushBreakParticlePrefab.Get();
  if (prefab == nullptr) return;
  EffectPool* effect = PoolHelper::GetPool(prefab);
  if (effect == nullptr) return;
  effect->transform()->SetPosition(bush->transform()->position());
  // Given the prefab's name rather than the instance's own.
  effect->Initialize(prefab->gameObject()->name());
  if (auto* particle = effect->GetComponent<en::ParticleSystem>()) particle->Play();
  ++breakEffectsPlayed;
}

void MTFBushManager::BlockBush(std::int32_t index, bool isBufferOnly) {
  if (MTFBush* bush = GetBush(index)) bush->Block(isBufferOnly);
}

void MTFBushManager::SprayBush(std::int32_t index, bool setForBufferOnly) {
  if (MTFBush* bush = GetBush(index)) bush->Spray(setForBufferOnly);
}

void MTFBushManager::AddCloseCircuitBoxBush(std::int32_t index, bool setForBufferOnly) {
  if (MTFBush* bush = GetBush(index)) bush->ClosedCircuitBox(setForBufferOnly);
}

// A player counts in one bush at most: moving from bush 2 to bush 5 lowers 2 by one and raises 5
// by one. With an invalid index the player leaves the old bush and is in none.
void MTFBushManager::AddBushStackCount(const std::string& playerId, std::int32_t index) {
  RemoveBushStackCount(playerId);
  if (MTFBush* bush = GetBush(index)) {
    bush->AddStackCount();
    m_bushStackingDict[playerId] = bush;
  }
}

void MTFBushManager::RemoveBushStackCount(const std::string& playerId) {
  const auto it = m_bushStackingDict.find(playerId);
  if (it == m_bushStackingDict.end()) return;
  // The bush may be gone by now; the player's entry is erased all the same.
  if (MTFBush* bush = it->second.Get()) bush->RemoveStackCount();
  m_bushStackingDict.erase(it);
}

void MTFBushManager::ResetAllBushStackCount() {
  if (MTFBushContainer* container = Current()) container->ResetBushStackCount();
}

void MTFBushManager::ClearBushSkillEffectPerRound() {
  if (MTFBushContainer* container = Current()) container->ClearBushSkillEffectPerRound();
}

void MTFBushManager::ClearBushSkillEffectPerMatch() {
  if (MTFBushContainer* container = Current()) container->ClearBushSkillEffectPerMatch();
}

// Takes the indexes of bushes with someone hiding in them; those without a camera or already
// broken stay quiet.
void MTFBushManager::RunAllCloseCircuitBox(const std::vector<std::int32_t>& hidingBushes) {
  for (std::int32_t index : hidingBushes) {
    if (MTFBush* bush = GetBush(index)) bush->RunCloseCircruitBox();
  }
}

void MTFBushManager::HideAllWarning() {
  if (MTFBushContainer* container = Current()) container->HideAllWarning();
}

void MTFBushManager::ShowAllActiveBufffer() {
  if (MTFBushContainer* container = Current()) container->ShowAllActiveBuffer();
}

void MTFBushManager::ShowNormalBuffer() {
  if (MTFBushContainer* container = Current()) container->ShowNormalBuffer();
}

// Adds the sets listed in the settings, each named by its bush count, so "12" becomes the set for
// a count of 12.
void MTFBushManager::BuildFromSettings(const MTFGameSettings& settings) {
  for (const auto& [name, points] : settings.bushSets) {
    std::int32_t count = 0;
    try {
      count = std::stoi(name);
    } catch (const std::exception&) {
      Debug::LogWarning("A bush set is not named by its count: " + name);
      continue;
    }
    bool built = false;
    // A count already in bushSets is kept as it is, so existing sets take precedence and a second
    // call adds no duplicates.
    for (const BushSet& set : bushSets) built = built || set.count == count;
    if (built) continue;
    en::GameObject* holder = en::GameObject::Create("Bushes " + name, transform());
    auto* container = holder->AddComponent<MTFBushContainer>();
    for (const MTFBushPoint& point : points) {
      MTFBush* bush = MTFBush::Create(holder->transform(), en::Vector3(point.x, 0, point.z), kBushRadius, kBushLayer);
      container->bushs.emplace_back(bush);
    }
    // New sets start hidden and appear when ActiveBush picks their count.
    container->HideAll();
    bushSets.push_back(BushSet{count, container});
  }
  // Rebuilds the map from the full list, since the sets just added cannot be found by count before
  // this.
  Initialize();
}

}  // namespace Lumaville::PartyGame::RuDiruDivove
