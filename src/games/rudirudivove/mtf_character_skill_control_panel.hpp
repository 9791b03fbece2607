/*
 * Declares a skill slot and the panel that owns the row of slots. The panel hands its own tap
 * handler to the slots, and the slots report back through onTrigger, so a slot knows nothing of
 * requests. isReady and requestUseSkill have to be supplied from outside; without them taps are
 * dropped or end with no request.
 */
#pragma once
// The skill slots.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/rudirudivove/mtf_game_manager.hpp"
#include "games/rudirudivove/mtf_panel.hpp"

namespace lv::engine {
class GameObject;
namespace ui {
class GraphicRaycaster;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

class MTFSkillControlSlot final : public lv::engine::Cloneable<MTFSkillControlSlot> {
 public:
  static constexpr const char* GraphicSkillImagePath = "Partygames/MTF/Sprite/UI/Singles/";
  lv::engine::Ref<lv::engine::ui::Button> useButton;
  lv::engine::Ref<lv::engine::ui::Image> imageIcon;
  lv::engine::Ref<lv::engine::GameObject> interactableMask;
  lv::engine::Ref<lv::engine::ui::Text> textCount;
  lv::engine::Ref<lv::engine::ui::Text> textName;
  // Empty when the slot has no skill; SetInteractableSkillSlot finds its slot by this id and stops
  // at the first match.
  std::string skillId;
  std::function<void(MTFSkillControlSlot&)> onTrigger;
  // Whether the local player's skill of this id is ready.
  std::function<bool(const std::string&)> isReady;

  void Initialize(std::function<void(MTFSkillControlSlot&)> trigger);
  void SetDispaly(const MTFPlayerSkillInfo* info);
  void SetInterctable(bool interactable);
  void OnTrigger();
};

class MTFCharacterSkillControlPanel final : public lv::engine::Cloneable<MTFCharacterSkillControlPanel, MTFPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::GraphicRaycaster> graphicRaycaster;
  std::vector<lv::engine::Ref<MTFSkillControlSlot>> skillControlSlots;
  // The local character's skill request; completes when answered or given up.
  std::function<lv::engine::Task<void>(std::string)> requestUseSkill;

  void Initialize();
  void SetDisplay(const MTFPlayerRuntimeInfo& info);
  void UpdateDisplay(const MTFPlayerRuntimeInfo& info);
  void SetInteractableSkillSlot(const std::string& skillId, bool interactable);
  void OnTrigger(MTFSkillControlSlot& slot);
  bool IsWaiting() const { return waiting_; }

 private:
  // Static, with the Ref and the id taken by value, so the coroutine's frame owns what it needs
  // after the panel is gone.
  static lv::engine::Task<void> Use(lv::engine::Ref<MTFCharacterSkillControlPanel> self, std::string skillId);
  // True from an accepted tap until Use ends; further taps on the panel's slots are ignored
  // meanwhile.
  bool waiting_ = false;
};

}  // namespace Lumaville
