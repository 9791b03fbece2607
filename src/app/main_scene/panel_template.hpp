#pragma once
// The template of a closable panel node: the root object named after the node with its rect, the
// panel component, and a visible box holding the close cross. The panels the main scene's start
// opens (notice banners, daily tarot, work board) are made from it until their screens grow.
#include <string>

#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "ui/navigation/node.hpp"

namespace Lumaville {

template <class Panel>
lv::engine::GameObject* BuildClosablePanelTemplate(Node node) {
  lv::engine::GameObject* root = lv::engine::GameObject::Create(std::string(NodeName(node)));
  auto* rootRect = root->AddComponent<lv::engine::RectTransform>();
  auto* panel = root->AddComponent<Panel>();
  lv::engine::GameObject* popup = lv::engine::GameObject::Create("Popup");
  auto* popupRect = popup->AddComponent<lv::engine::RectTransform>();
  popupRect->SetParent(rootRect, false);
  panel->popup = popupRect;
  lv::engine::GameObject* close = lv::engine::GameObject::Create("Close");
  close->AddComponent<lv::engine::RectTransform>()->SetParent(popupRect, false);
  close->AddComponent<lv::engine::ui::Image>();
  panel->closeButton = close->AddComponent<lv::engine::ui::Button>();
  return root;
}

// Registers the panel's template under the node's address in the engine's prefab registry.
template <class Panel>
void RegisterClosablePanelTemplate(Node node) {
  lv::engine::PrefabRegistry::Register(PanelAddress(node), [node] { return BuildClosablePanelTemplate<Panel>(node); });
}

}  // namespace Lumaville
