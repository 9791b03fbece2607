/*
 * Places pooled effects in world space, after asking the player's saved settings whether they are
 * wanted. The pointer form resolves to a screen point, the screen form to a world point, and the
 * element form to the element's position; all of them end in GenerateUIParticleAtPosition, the one
 * place that checks the setting and takes an object from the pool. Callers must expect null from
 * each form.
 */
#include "ui/effects/ui_particle_factory.hpp"

#include <exception>
#include <optional>

#include "content/addressable_helper.hpp"
#include "core/pooling.hpp"
#include "engine/camera.hpp"
#include "engine/debug.hpp"
#include "engine/ui/event_system.hpp"
#include "player/local_save_manager.hpp"
#include "player/setting_data.hpp"

namespace Lumaville {

namespace {
// The local-store key of the player's settings.
constexpr const char* kSettingKey = "Setting";
}  // namespace

// Asked again on each spawn, so no copy of the switch is held here. An uninitialized store, an
// absent record and an unreadable one all fall back to the default in SettingData.
bool UIParticleFactory::ShowParticle() {
  LocalSaveManager& store = LocalSaveManager::Instance();
  if (!store.IsInitialized()) return SettingData{}.showParticle;
  try {
    const std::optional<SettingData> settings = store.LoadObject<SettingData>(kSettingKey);
    return settings ? settings->showParticle : SettingData{}.showParticle;
  } catch (const std::exception& error) {
    lv::engine::Debug::LogWarning(std::string("The saved settings cannot be read, UI effects stay on: ") + error.what());
    return SettingData{}.showParticle;
  }
}

lv::engine::GameObject* UIParticleFactory::GenerateUIParticleAtPosition(const std::string& fileName,
                                                                        lv::engine::Vector3 position) {
  // Checked first, so with effects switched off no template is loaded and no object leaves the
  // pool.
  if (!ShowParticle()) return nullptr;
  // Both the content address and the pool name: "UIClick" gives "Prefabs/Particles/UIClick".
  const std::string poolName = UI_PARTICLE_PATH + fileName;
  const lv::engine::GameObject* prefab = ResourcesHelper::LoadPrefabGameObject(poolName, "", true);
  if (!prefab) return nullptr;
  Pooling* pooling = Pooling::Instance();
  lv::engine::GameObject* particle = pooling ? pooling->GetObject(poolName, prefab) : nullptr;
  if (!particle) return nullptr;
  // World position and rotation are both set because a reused object keeps its old ones; parent
  // and scale are not touched here.
  particle->transform()->SetPosition(position);
  particle->transform()->SetRotation(lv::engine::Quaternion::identity());
  return particle;
}

lv::engine::GameObject* UIParticleFactory::GenerateUIParticleAtScreenPosition(const std::string& fileName,
                                                                              lv::engine::Vector2 screenPosition) {
  const lv::engine::Camera* camera = lv::engine::Camera::main();
  const lv::engine::Vector3 world =
      camera ? camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0}) : lv::engine::Vector3::zero();
  return GenerateUIParticleAtPosition(fileName, world);
}

lv::engine::GameObject* UIParticleFactory::GenerateUIParticleAtMousePosition(const std::string& fileName) {
  const lv::engine::ui::EventSystem* events = lv::engine::ui::EventSystem::current();
  const lv::engine::ui::PointerEventData* pointer = events ? events->Pointer(0) : nullptr;
  // This test comes before the settings check, so the warning can appear even when effects are
  // switched off.
  if (pointer == nullptr) {
    lv::engine::Debug::LogWarning("[UIParticleFactory] No pointer to place the effect " + fileName + " at");
    return nullptr;
  }
  return GenerateUIParticleAtScreenPosition(fileName, pointer->position);
}

lv::engine::GameObject* UIParticleFactory::GenerateUIParticleAtUI(const std::string& fileName,
                                                                  const lv::engine::Transform* targetGraphic) {
  if (!targetGraphic) return nullptr;
  // The position is read once and the effect is not parented to the element, so it does not follow
  // later movement.
  return GenerateUIParticleAtPosition(fileName, targetGraphic->position());
}

}  // namespace Lumaville
