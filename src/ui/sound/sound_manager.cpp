#include "ui/sound/sound_manager.hpp"

#include <utility>

#include "engine/audio.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

void SoundManager::Awake() {
  if (!gameObject()->GetComponent<lv::engine::AudioSource>()) {
    auto* source = gameObject()->AddComponent<lv::engine::AudioSource>();
    source->playOnAwake = false;
  }
}

void SoundManager::PlayOneShotSFX(std::string soundName) {
  if (soundName.empty()) return;
  auto* source = gameObject()->GetComponent<lv::engine::AudioSource>();
  if (!source) return;
  source->PlayOneShot(lv::engine::AudioClip::Create(std::move(soundName), 0));
}

}  // namespace Lumaville
