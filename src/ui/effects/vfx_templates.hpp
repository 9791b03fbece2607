#pragma once
// VfxTemplates: the effect templates the content names (VfxConst, the tap and click effects and
// the floating currency readout), registered as prefab factories under their content addresses,
// so that an effect spawned by file name has a template to copy.
#include <string>
#include <vector>

namespace Lumaville {

class VfxTemplates {
 public:
  VfxTemplates() = delete;

  // The effect on UI taps (TapOverUI), under ParticleFactory::ParticlePath.
  static constexpr const char* TapScreenOverUi = "43_tap_screen_overUI";
  // The effect on presses (SpawnParticleOnClick), under UIParticleFactory::UI_PARTICLE_PATH.
  static constexpr const char* UiClick = "UIClick";

  // Registers every template; registering again replaces them.
  static void Register();
  // The registry addresses of the templates (path + file name).
  static std::vector<std::string> Addresses();
};

}  // namespace Lumaville
