#pragma once
// The two scene components through which a screen declares its sound without code: PlayBGM plays
// a music when it starts (and may stop it when destroyed); PlaySFX plays an effect each time it is
// enabled, a looping one kept by name until it is disabled. Both play through the SoundManager.
#include <string>

#include "engine/component.hpp"

namespace Lumaville {

class PlayBGM : public lv::engine::Cloneable<PlayBGM> {
 public:
  std::string soundName;
  bool playOnStart = false;
  bool stopOnDestroy = false;

 protected:
  void Start() override;
  void OnDestroy() override;
};

class PlaySFX : public lv::engine::Cloneable<PlaySFX> {
 public:
  std::string soundName;
  bool playOnStart = true;
  bool loop = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Lumaville
