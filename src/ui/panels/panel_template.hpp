#pragma once
// The template of a closable panel node: the root object named after the node with its rect, the
// panel component, and a visible box holding the close cross. The panels the main scene's start
// opens (notice banners, daily tarot, work board) are made from it until their screens grow; its
// frame is a sheet in the middle of the screen with the cross in its corner.
#include <string>

#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "ui/navigation/node.hpp"

namespace Lumaville {

// The panel's frame on the 1920 x 1080 canvas: a sheet in the middle of the screen over the scene,
// the close cross in its upper right corner.
inline constexpr lv::engine::Vector2 kClosablePanelSize{1400, 820};
inline constexpr lv::engine::Vector2 kClosablePanelCloseSize{96, 96};
inline constexpr float kClosablePanelMargin = 24;
inline constexpr lv::engine::Color kClosablePanelSheet{0.13f, 0.15f, 0.22f, 1};

template <class Panel>
lv::engine::GameObject* BuildClosablePanelTemplate(Node node) {
  lv::engine::GameObject* root = lv::engine::GameObject::Create(std::string(NodeName(node)));
  auto* rootRect = root->AddComponent<lv::engine::RectTransform>();
  rootRect->SetAnchorMin({0, 0});
  rootRect->SetAnchorMax({1, 1});
  rootRect->SetSizeDelta({0, 0});
  auto* panel = root->AddComponent<Panel>();
  lv::engine::GameObject* popup = lv::engine::GameObject::Create("Popup");
  auto* popupRect = popup->AddComponent<lv::engine::RectTransform>();
  popupRect->SetParent(rootRect, false);
  popupRect->SetSizeDelta(kClosablePanelSize);
  // The sheet takes the taps over it: they do not reach the world under the panel.
  popup->AddComponent<lv::engine::ui::Image>()->SetColor(kClosablePanelSheet);
  panel->popup = popupRect;
  lv::engine::GameObject* close = lv::engine::GameObject::Create("Close");
  auto* closeRect = close->AddComponent<lv::engine::RectTransform>();
  closeRect->SetParent(popupRect, false);
  closeRect->SetAnchorMin({1, 1});
  closeRect->SetAnchorMax({1, 1});
  closeRect->SetPivot({1, 1});
  closeRect->SetAnchoredPosition({-kClosablePanelMargin, -kClosablePanelMargin});
  closeRect->SetSizeDelta(kClosablePanelCloseSize);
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
