/*
 * Opens the splash node with an empty parameter list at start.
 */
#include "ui/navigation/landing_script.hpp"

#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

void LandingScript::Start() { SceneNavigator::Instance()->GoTo(Node::Splash, OpenNodeParameters{}); }

}  // namespace Lumaville
