/*
 * Fills one node record from its arguments; a panel passed in starts hidden, while a null panel is
 * simply stored as null.
 */
#include "ui/navigation/node_data.hpp"

#include "engine/game_object.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace Lumaville {

NodeData::NodeData(Node node, NodeType nodeType, NavigationNode* nodeObject, bool isCachePanel)
    : nodeObject(nodeObject), node(node), nodeType(nodeType), isCachePanel(isCachePanel) {
  if (nodeObject != nullptr && nodeObject->gameObject() != nullptr) nodeObject->gameObject()->SetActive(false);
}

}  // namespace Lumaville
