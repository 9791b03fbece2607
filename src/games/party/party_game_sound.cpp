/*
 * Plays a named effect through the town's sound manager and stays silent when there is none.
 */
#include "games/party/party_game_sound.hpp"

#include "games/party/party_game_town.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville {

void PlayPartyGameSound(const char* soundName) {
  if (SoundManager* sound = PartyGameTown::Sound()) sound->PlayOneShotSFX(soundName);
}

}  // namespace Lumaville
