#pragma once
// NodeData: the navigator's record of one node. The node table owns one record per node for the
// whole run; the node stack holds pointers to these same records, so a record is never copied and
// may stand in the stack more than once.
#include <string>

#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "services/content/operation_handle.hpp"
#include "ui/navigation/node.hpp"

namespace Lumaville {

class NavigationNode;
class NavigationScene;

class NodeData {
 public:
  // When a panel object is given it is deactivated at once.
  NodeData(Node node, NodeType nodeType, NavigationNode* nodeObject = nullptr, bool isCachePanel = false);
  NodeData(const NodeData&) = delete;
  NodeData& operator=(const NodeData&) = delete;

  // The first component of kind T on the root objects of the loaded scene, in root order; null
  // without a loaded scene, without roots, or when no root carries one.
  template <class T>
  T* GetSceneRootComponent() const {
    if (!sceneInstance.IsValid() || sceneInstance.scene == nullptr) return nullptr;
    for (lv::engine::GameObject* root : sceneInstance.scene->GetRootGameObjects()) {
      if (root == nullptr) continue;
      if (T* component = root->GetComponent<T>()) return component;
    }
    return nullptr;
  }

  // The live panel of a Panel node; null while the panel does not exist.
  NavigationNode* nodeObject = nullptr;
  Node node;
  NodeType nodeType;
  // The loaded scene of an AdditiveScene node and the address it was loaded under.
  lv::services::content::SceneInstance sceneInstance;
  std::string sceneInstancePath;
  // False in every entry; nothing reads it.
  bool isCachePanel = false;
  // The root component of the loaded scene of an AdditiveScene node; null while not loaded.
  NavigationScene* navigationScene = nullptr;
};

}  // namespace Lumaville
