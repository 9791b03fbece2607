#include "ui/effects/spawn_particle_on_click.hpp"

#include "engine/ui/event_system.hpp"
#include "ui/effects/ui_particle_factory.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville {

namespace {

// Whether the primary button of the current event system's first pointer is down.
bool PrimaryDown() {
  const lv::engine::ui::EventSystem* events = lv::engine::ui::EventSystem::current();
  if (events == nullptr || !events->IsPointerDown(0)) return false;
  const lv::engine::ui::PointerEventData* pointer = events->Pointer(0);
  return pointer != nullptr && pointer->button == lv::engine::ui::InputButton::Left;
}

}  // namespace

void SpawnParticleOnClick::OnEnable() {
  // A press already held when the component wakes is not a new press.
  wasDown_ = PrimaryDown();
}

void SpawnParticleOnClick::Update() {
  const bool down = PrimaryDown();
  const bool pressed = down && !wasDown_;
  wasDown_ = down;
  if (!pressed) return;
  UIParticleFactory::GenerateUIParticleAtMousePosition(particlePath);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShotSFX(ClickSound);
}

}  // namespace Lumaville
