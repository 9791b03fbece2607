/*
 * Turns a file name into a placed effect object taken from a shared pool, and later decides
 * whether that object goes back to the pool or is destroyed. The shorter spawn forms fill in
 * defaults and end in the full form, which records the object's instance id with its pool name.
 * ReturnParticle reads that record, so an object that did not come through the full form is
 * unknown to it. The record and the set of pending returns are process-wide state without a lock.
 */
#include "ui/effects/particle_factory.hpp"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "content/addressable_helper.hpp"
#include "core/move_text.hpp"
#include "core/pooling.hpp"
#include "engine/debug.hpp"
#include "engine/object.hpp"
#include "engine/particle_system.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace Lumaville {
namespace {

// Spawned objects by instance id: the pool each came from (kept for the process), and the ones
// whose return is pending.
struct Spawned {
  // The value is path + file name, for example "Graphic/vfx/vfx_prefabs/009_level_up". Entries
  // outlive a return, because the pool hands the same object, with the same id, out again.
  std::unordered_map<std::int64_t, std::string> gameObjectPoolPair;
  // An id enters in ReturnParticle and leaves when the pool runs the callback given to it there;
  // in between, further returns of that object are dropped.
  std::unordered_set<std::int64_t> pendingReturns;
};

// A function-local static is built on first use, so callers do not depend on the initialization
// order of other globals.
Spawned& ParticleFactoryState() {
  static Spawned state;
  return state;
}

}  // namespace

lv::engine::GameObject* ParticleFactory::GenerateParticle(const std::string& path, const std::string& fileName,
                                                          lv::engine::Vector3 position, lv::engine::Quaternion rotation,
                                                          lv::engine::Transform* parent, lv::engine::Vector3 scale,
                                                          bool isUI, const lv::engine::GameObject* prefab) {
  if (fileName.empty()) return nullptr;
  const std::string poolName = path + fileName;
  // A caller that already holds the template passes it in, which spares a second load; poolName
  // still has to be that template's address, as it picks the pool.
  if (!prefab) prefab = ResourcesHelper::LoadPrefabGameObject(poolName, "", true);
  if (!prefab) {
    lv::engine::Debug::LogError("GenerateParticle cannot find prefab at " + poolName);
    return nullptr;
  }
  Pooling* pooling = Pooling::Instance();
  lv::engine::GameObject* particle = pooling ? pooling->GetObject(poolName, prefab) : nullptr;
  if (!particle) return nullptr;
  lv::engine::Transform* transform = particle->transform();
  // The parent comes first because the local values below are relative to it. All three are set on
  // each spawn, since a reused object still carries the placement of its previous use.
  transform->SetParent(parent, false);
  transform->SetLocalPosition(position);
  transform->SetLocalRotation(rotation);
  transform->SetLocalScale(scale);
  if (isUI) {
    // Runs after the local position, so on a widget rectangle the anchored position has the last
    // word on x and y.
    if (auto* rect = particle->GetComponent<lv::engine::RectTransform>()) rect->SetAnchoredPosition({position.x, position.y});
  }
  // try_emplace leaves an existing entry alone, so a reused object costs no second record.
  ParticleFactoryState().gameObjectPoolPair.try_emplace(particle->GetInstanceID(), poolName);
  return particle;
}

lv::engine::GameObject* ParticleFactory::GenerateParticle(const std::string& path, const std::string& fileName,
                                                          lv::engine::Vector3 position, lv::engine::Transform* parent,
                                                          lv::engine::Vector3 scale, bool isUI) {
  return GenerateParticle(path, fileName, position, lv::engine::Quaternion::identity(), parent, scale, isUI);
}

lv::engine::GameObject* ParticleFactory::GenerateParticle(const std::string& fileName, lv::engine::Vector3 position,
                                                          lv::engine::Transform* parent, lv::engine::Vector3 scale,
                                                          bool isUI) {
  return GenerateParticle(ParticlePath, fileName, position, parent, scale, isUI);
}

lv::engine::GameObject* ParticleFactory::GenerateParticle(const std::string& fileName, lv::engine::Transform* parent,
                                                          bool isUI) {
  if (fileName.empty()) return nullptr;
  // Loaded here rather than in the full form because the template's own placement is needed for
  // the arguments; returning on null here also keeps the full form from logging the miss.
  const lv::engine::GameObject* prefab = ResourcesHelper::LoadPrefabGameObject(ParticlePath + fileName, "", true);
  if (!prefab) return nullptr;
  const lv::engine::Transform* placement = prefab->transform();
  return GenerateParticle(ParticlePath, fileName, placement->localPosition(), placement->localRotation(), parent,
                          placement->localScale(), isUI, prefab);
}

lv::engine::GameObject* ParticleFactory::GenerateWithText(lv::engine::Transform* parent, const std::string& textValue,
                                                          lv::engine::Color textColor, float fontScale, bool isDown) {
  lv::engine::GameObject* particle =
      GenerateParticle(ParticlePath, UpdateCurrencyVfxId, lv::engine::Vector3::zero(), parent, lv::engine::Vector3::one(), true);
  if (!particle) return nullptr;
  if (auto* moveText = particle->GetComponentInChildren<MoveText>(true)) {
    // A pooled copy's label reference still names the template's label: point it at its own.
    lv::engine::ui::Text* label = moveText->moveText.Get();
    if (!label || !label->transform()->IsChildOf(particle->transform())) {
      moveText->moveText = particle->GetComponentInChildren<lv::engine::ui::Text>(true);
    }
    moveText->Init(textValue, textColor, fontScale, isDown);
  } else {
    // The effect is still returned without its text, so a non-null result does not prove that a
    // readout is running.
    lv::engine::Debug::LogWarning("The effect '" + particle->name() + "' has no floating text");
  }
  return particle;
}

void ParticleFactory::ReturnParticle(lv::engine::GameObject* particleObj, float delay,
                                     std::function<void(lv::engine::GameObject*)> onBeforeReturn) {
  if (!particleObj) return;
  Spawned& state = ParticleFactoryState();
  const std::int64_t id = particleObj->GetInstanceID();
  const auto pool = state.gameObjectPoolPair.find(id);
  if (pool == state.gameObjectPoolPair.end()) {
    // Unknown ids end here and never reach the pending set, so repeated calls for such an object
    // are not filtered.
    lv::engine::Object::Destroy(particleObj, delay);
    return;
  }
  Pooling* pooling = Pooling::Instance();
  // Without a pool the test stops before the insert, so the id is not left marked as pending. With
  // one, a failed insert means a return is already under way, and this call's delay and callback
  // are discarded.
  if (!pooling || !state.pendingReturns.insert(id).second) return;
  auto before = [id, callback = std::move(onBeforeReturn)](lv::engine::GameObject* obj) {
    // Cleared before the callback, which therefore sees IsReturnPending as false. If the id stayed
    // in the set, the object's next return after reuse would be ignored.
    ParticleFactoryState().pendingReturns.erase(id);
    if (callback) callback(obj);
  };
  pooling->ReturnObject(pool->second, particleObj, delay, std::move(before));
}

void ParticleFactory::SetParticleSprite(lv::engine::GameObject* particleObj, const std::string& sprite, int spriteIndex) {
  if (!particleObj) return;
  if (auto* system = particleObj->GetComponent<lv::engine::ParticleSystem>()) {
    // The argument order flips here: index first, then sprite.
    system->textureSheetAnimation.SetSprite(spriteIndex, sprite);
  }
}

// Still answers for an object that already lies in its pool, since a return does not remove the
// record.
std::string ParticleFactory::PoolOf(const lv::engine::GameObject* particleObj) {
  if (!particleObj) return {};
  const auto found = ParticleFactoryState().gameObjectPoolPair.find(particleObj->GetInstanceID());
  return found == ParticleFactoryState().gameObjectPoolPair.end() ? std::string() : found->second;
}

bool ParticleFactory::IsReturnPending(const lv::engine::GameObject* particleObj) {
  return particleObj && ParticleFactoryState().pendingReturns.contains(particleObj->GetInstanceID());
}

// Objects spawned before the reset become unknown, so returning one afterwards destroys it instead
// of pooling it.
void ParticleFactory::ResetForTests() { ParticleFactoryState() = Spawned{}; }

}  // namespace Lumaville
