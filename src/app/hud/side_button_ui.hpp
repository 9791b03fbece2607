#pragma once
// SideButtonUI: the HUD's column of side buttons that are only sometimes there, refreshed after
// each segment load: the club and club-gacha buttons in a club room (the gacha for its members
// only), the manual below level 201, the event menu while an event runs, the ring bell in any
// room, the sticker book from its release. It also runs the tournament button and the button
// groups: a group button opens a small panel of side buttons and its badge lights when a shown
// button inside would. At most one group panel is open. Main thread.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/hud/hud_location.hpp"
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

class HandleNavigatorButton;
class NotiPoint;

class BaseSideButton {
 public:
  BaseSideButton(HandleNavigatorButton* handleNavigatorButton, Node node)
      : handleNavigatorButton(handleNavigatorButton), node(node) {}
  virtual ~BaseSideButton() = default;

  HandleNavigatorButton* handleNavigatorButton;
  Node node;
  lv::engine::Ref<lv::engine::GameObject> buttonObject;

  // Whether the button shows where the player is now.
  virtual void SetupButton(const HudLocation& location) = 0;

  static bool TryGetBaseSideButtonByNode(Node node, HandleNavigatorButton* handleNavigatorButton,
                                         std::unique_ptr<BaseSideButton>& button);
  bool TrySetButtonObject();
  void TrySetupButton(const HudLocation& location);
  void SetActiveButton(bool isActive);
};

struct ButtonGroupMatch {
  lv::engine::Ref<lv::engine::ui::Button> button;
  lv::engine::Ref<NotiPoint> notiPoint;
  lv::engine::Ref<lv::engine::GameObject> groupPanel;
  std::vector<lv::engine::Ref<NotiPoint>> sideButtonNotiPoints;
};

class SideButtonUI {
 public:
  static constexpr Node nodeToInitSideButton[] = {Node::Club,     Node::GachaClub, Node::Manual,
                                                  Node::EventMenu, Node::RingBell, Node::StickerBook};
  static constexpr int kManualMaxLevel = 200;

  lv::engine::Ref<lv::engine::ui::Button> tournamentButton;
  std::vector<ButtonGroupMatch> buttonGroups;
  lv::engine::Ref<lv::engine::ui::Button> overlayButtonGroup;
  HandleNavigatorButton* handleNavigatorButton = nullptr;

  void Initialize();
  void SetSideNavigationButtons(const HudLocation& location);
  void RefreshSideButton(Node node, const HudLocation& location);
  void TryCloseButtonGroupPanel();
  void SetInteractableButtonGroups(bool isInteractable);
  void ToggleGroupPanel(int index);
  void SetActiveAllGroupPanel(bool active, int ignoreIndex);
  BaseSideButton* SideButton(Node node) const;

 private:
  void InitSideButton();
  void SetTournamentButton();
  void SetButtonGroups();
  void SetupOverlay();

  std::map<Node, std::unique_ptr<BaseSideButton>> sideButtons_;
};

}  // namespace Lumaville
