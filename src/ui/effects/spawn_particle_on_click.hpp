#pragma once
// SpawnParticleOnClick: a tap effect and the click sound on every press. Once per frame, when the
// primary pointer button of the current event system has gone down since the last frame, it
// spawns its UI effect at the pointer (UIParticleFactory::GenerateUIParticleAtMousePosition) and
// plays the effect sound "UIClick". A press held over several frames counts once; a press released
// within the same frame it began is not seen (the pointer is polled each frame). Main thread.
#include <string>

#include "engine/component.hpp"

namespace Lumaville {

class SpawnParticleOnClick : public lv::engine::Cloneable<SpawnParticleOnClick> {
 public:
  static constexpr const char* ClickSound = "UIClick";

  // The UI effect's file name under UIParticleFactory::UI_PARTICLE_PATH.
  std::string particlePath = "UIClick";

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  bool wasDown_ = false;
};

}  // namespace Lumaville
