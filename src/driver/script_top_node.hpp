#pragma once
// The node of the navigator's top entry, as the answer script's actions wait for their screens.
#include <vector>

#include "ui/navigation/node.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

// The top entry's node; `MainGame` when the stack is empty.
inline Node ScriptTopNode() {
  const std::vector<NodeData*> stack = SceneNavigator::GetNodeStack();
  return stack.empty() || stack.front() == nullptr ? Node::MainGame : stack.front()->node;
}

}  // namespace Lumaville
