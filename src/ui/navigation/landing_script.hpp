#pragma once
// LandingScript: the one component of the application's first scene. When it starts it asks the
// navigator (making it) to open the splash scene.
#include "engine/component.hpp"

namespace Lumaville {

class LandingScript final : public lv::engine::Behaviour {
 protected:
  void Start() override;
};

}  // namespace Lumaville
