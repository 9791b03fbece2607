#include "games/party/party_game_sound.hpp"

#include "ui/sound/sound_manager.hpp"

namespace Lumaville {

void PlayPartyGameSound(const char* soundName) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShotSFX(soundName);
}

}  // namespace Lumaville
