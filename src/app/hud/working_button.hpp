#pragma once
// WorkingButton: the HUD's work button, shown while the player works; it reopens the work panel,
// and during auto-working carries the auto badge and a red dot and opens the work board.
// CheatUiButton: the developer strip: a live clock and a switch that hides and shows a set of
// HUD decorations and the floor auras of the scene. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace Lumaville {

class NotiPoint;

class WorkingButton final : public lv::engine::Behaviour {
 public:
  static constexpr int DefaultSortinOrder = 10;
  static constexpr int kShowDelayMs = 1500;

  lv::engine::Ref<lv::engine::ui::Button> button;
  lv::engine::Ref<NotiPoint> notiPoint;
  lv::engine::Ref<lv::engine::ui::Canvas> canvas;
  lv::engine::Ref<lv::engine::GameObject> autoImage;

  lv::engine::GameObject* ButtonObject() const;
  void AddListener(std::function<void()> onClick);
  void RemoveListener();
  // Shows the button 1.5 s later.
  lv::engine::Task<void> Show();
  void Hide();
  bool IsShow() const;
  void SetInteractable(bool isInteractable);
  void SetEnableNotiPoint(bool isEnable);
  void SetSortOrder(int order);
  void SetActiveAutoIcon(bool isActive);
  void SetupOnStartAutoWorking();
  void SetOnEndAutoWorking();
  std::size_t ListenerCount() const { return listeners_; }

  static WorkingButton* Build(lv::engine::Transform* parent);

 private:
  static lv::engine::Task<void> ShowLater(lv::engine::Ref<WorkingButton> self);
  std::size_t listeners_ = 0;
};

class CheatUiButton {
 public:
  static constexpr const char* kAuraTag = "AuraFloor";

  lv::engine::Ref<lv::engine::ui::Text> cheatDateLabel;
  lv::engine::Ref<lv::engine::ui::Button> showUIButton;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> hideObject;

  ~CheatUiButton();

  void SetActiveCheatButton() {}
  void UpdateCheatDate();
  void SetShowUI(bool isActive);
  bool HasKeptAuras() const { return auras_.has_value(); }
  void StopClock();

 private:
  static lv::engine::Task<void> RunClock(lv::engine::Ref<lv::engine::ui::Text> label, lv::engine::CancellationToken token);

  std::unique_ptr<lv::engine::CancellationTokenSource> updateDateTimeCancelSource_;
  std::optional<std::vector<lv::engine::Ref<lv::engine::GameObject>>> auras_;
};

}  // namespace Lumaville
