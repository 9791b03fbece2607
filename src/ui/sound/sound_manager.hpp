#pragma once
// SoundManager: the game's sounds, addressed by clip name. Here, the one-shot effects: a name is
// played once on the manager's own source and forgotten. Main thread.
#include <string>

#include "core/mono_singleton.hpp"

namespace Lumaville {

class SoundManager : public MonoSingleton<SoundManager> {
 public:
  // Plays the effect's clip once; an empty name plays nothing.
  void PlayOneShotSFX(std::string soundName);

 protected:
  void Awake() override;
};

}  // namespace Lumaville
