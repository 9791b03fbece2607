#pragma once
// The HUD's feature buttons: each GoToNavigationNodeButton (app/detail) opens its navigation node; the
// HandleNavigatorButton registry finds them by node and locks them (while the player works, while
// a furniture interaction locks the menu, and in the onsen: Costume, WorkBoard, PrivateGameBoard,
// BoardGameCollection), remembering every lock until the next unlock. Main thread.
#include <map>
#include <vector>

#include "app/detail/small_buttons.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "ui/navigation/node.hpp"

namespace lv::engine {
class GameObject;
class Transform;
namespace ui {
class Button;
}
}  // namespace lv::engine

namespace Lumaville {

class SideButtonUI;

class HandleNavigatorButton {
 public:
  static constexpr Node lockOnOnsen[] = {Node::Costume, Node::WorkBoard, Node::PrivateGameBoard,
                                         Node::BoardGameCollection};

  std::vector<lv::engine::Ref<GoToNavigationNodeButton>> featureButtons;
  SideButtonUI* sideButton = nullptr;

  void Initialize();
  // After every match join: the onsen locks, anywhere else every lock is undone.
  void HandleOnChangeMatch(bool isOnsenMode);
  void LockAllButton();
  void UnlockAllLockedButton();
  void LockButton(GoToNavigationNodeButton* button);
  lv::engine::GameObject* GetFirstButtonObjectByNode(Node node) const;
  bool TryGetNavigatorbuttons(Node node, std::vector<GoToNavigationNodeButton*>& buttons) const;
  std::size_t LockedCount() const { return lockedButtons_.size(); }

 private:
  void LockForOnsen();

  std::map<Node, std::vector<lv::engine::Ref<GoToNavigationNodeButton>>> buttonMap_;
  std::vector<lv::engine::Ref<GoToNavigationNodeButton>> lockedButtons_;
};

}  // namespace Lumaville
