#pragma once
// WorkBoard: the panel node WorkBoard with the jobs the player can take and the one running.
#include "ui/navigation/navigation_node.hpp"

namespace Lumaville {

class WorkBoard : public NavigationNode {
 public:
  // The panel's template under its node's address (composition root).
  static void RegisterTemplate();
};

}  // namespace Lumaville
