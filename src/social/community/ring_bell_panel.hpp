#pragma once
// RingBellPanel: the root of the additive scene of node RingBell, opened from the HUD's ring-bell
// side button in a room, a club house or a marital house. It reads the house the player stands in
// (under the alpha overlay) and shows its info, its log, the bell and compliment buttons and the
// fame-frame button, which opens the house's fame ranks with their rewards (claimed there by the
// owner). HouseFrameButton: that fame-frame button; its red dot shows an unclaimed reached rank.
#include <memory>

#include "core/segment_type.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "ui/navigation/navigation_scene.hpp"

namespace lv::engine {
class SceneManager;
namespace ui {
class Button;
}
}  // namespace lv::engine

namespace Lumaville {

class BaseRingBellInfo;
class HouseInfo;
class HouseLog;
class NotiPoint;

namespace RingBell {
class ComplimentButton;
class RingBellButton;
}  // namespace RingBell

class HouseFrameButton : public lv::engine::Cloneable<HouseFrameButton> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> button;
  lv::engine::Ref<NotiPoint> notiPoint;
  std::shared_ptr<BaseRingBellInfo> info;

  // The tap opens the fame sheet of the house, whose closing runs OnClose; the red dot shows an
  // unclaimed reward.
  void Initialize(std::shared_ptr<BaseRingBellInfo> houseInfo);
  // The red dot follows the claims made on the sheet.
  void OnClose();
};

class RingBellPanel : public NavigationScene {
 public:
  lv::engine::Ref<HouseInfo> houseInfo;
  lv::engine::Ref<HouseLog> houseLog;
  lv::engine::Ref<RingBell::ComplimentButton> complimentButton;
  lv::engine::Ref<RingBell::RingBellButton> ringBellButton;
  lv::engine::Ref<HouseFrameButton> houseFrameButton;
  SegmentType currentSegmentType = SegmentType::System;
  std::shared_ptr<BaseRingBellInfo> info;

  // The house's info and log shown again (the buttons' refresh).
  void RefreshUI();
  // The log list let go, then the scene's closing.
  void OnClose() override;
  // The house was read and every part set up.
  bool IsInitialized() const { return initialized_; }

  // The scene "RingBell": its root with the house info, log and buttons (composition root).
  static void RegisterScene(lv::engine::SceneManager& scenes);

 protected:
  void Initialize() override;

 private:
  static lv::engine::Task<void> InitializeAsync(lv::engine::Ref<RingBellPanel> self);
  void SetButton();

  bool initialized_ = false;
};

}  // namespace Lumaville
