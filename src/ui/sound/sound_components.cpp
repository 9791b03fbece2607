/*
 * Turns the life-cycle events of scene objects into SoundManager calls: starting or enabling
 * requests a sound by name, destroying or disabling may stop it.
 */
#include "ui/sound/sound_components.hpp"

#include "ui/sound/sound_manager.hpp"

namespace Lumaville {

void PlayBGM::Start() {
  if (!playOnStart) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM(soundName);
}

void PlayBGM::OnDestroy() {
  if (!stopOnDestroy) return;
  if (SoundManager* sound = SoundManager::GetExitInstance()) sound->StopBGM();
}

void PlaySFX::OnEnable() {
  if (!playOnStart) return;
  SoundManager* sound = SoundManager::Instance();
  if (sound == nullptr) return;
  if (loop) {
    sound->PlayLoopSFX(soundName);
  } else {
    sound->PlayOneShotSFX(soundName);
  }
}

void PlaySFX::OnDisable() {
  // A one-shot plays to its end; a looping effect is held by name and needs this stop.
  if (!loop) return;
  if (SoundManager* sound = SoundManager::GetExitInstance()) sound->StopLoopSFX(soundName);
}

}  // namespace Lumaville
