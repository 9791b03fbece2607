/*
 * Fills the skill buttons of the local player and turns a tap into one skill request at a time. A
 * tap goes from the button to the slot, which drops it unless isReady agrees, then to the panel,
 * which locks itself and starts Use. Use awaits requestUseSkill and unlocks the panel when the
 * request ends, whether by answer or by exception. Callbacks hold a Ref and look the object up
 * again, since it may be gone by then.
 */
#include "games/rudirudivove/mtf_character_skill_control_panel.hpp"

#include <utility>

#include "engine/ui/button.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "games/rudirudivove/mtf_ui_parts.hpp"

namespace Lumaville {

namespace ui = lv::engine::ui;
using lv::engine::Ref;
using lv::engine::Task;

namespace {

using mtf_ui::MtfText;
using mtf_ui::MtfObjectOf;

}  // namespace

void MTFSkillControlSlot::Initialize(std::function<void(MTFSkillControlSlot&)> trigger) {
  onTrigger = std::move(trigger);
  Ref<MTFSkillControlSlot> self(this);
  if (ui::Button* button = useButton.Get()) {
    // Clearing first keeps a second Initialize from making one tap fire twice.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self] {
      if (MTFSkillControlSlot* slot = self.Get()) slot->OnTrigger();
    });
  }
}

void MTFSkillControlSlot::SetDispaly(const MTFPlayerSkillInfo* info) {
  skillId = info != nullptr ? info->id : std::string();
  const bool ready = info != nullptr && info->isReady;
  if (imageIcon) {
    // The skill id is also the sprite name: skill0001 loads
    // Partygames/MTF/Sprite/UI/Singles/skill0001.
    imageIcon->SetSprite(std::string(GraphicSkillImagePath) + skillId);
    mtf_ui::Active(imageIcon->gameObject(), ready);
  }
  if (textCount) textCount->SetText(ready ? "1" : "0");
  if (textName) textName->SetText(skillId.empty() ? std::string() : MtfText(skillId));
  if (useButton) useButton->SetInteractable(ready);
}

void MTFSkillControlSlot::SetInterctable(bool interactable) {
  // Asks isReady with the skillId that SetDispaly stored, so SetDispaly has to run first; without
  // an isReady callback the button stays off.
  const bool ready = isReady && isReady(skillId);
  if (useButton) useButton->SetInteractable(interactable && ready);
  mtf_ui::Active(MtfObjectOf(interactableMask), !interactable);
}

void MTFSkillControlSlot::OnTrigger() {
  if (!isReady || !isReady(skillId)) return;
  if (onTrigger) onTrigger(*this);
}

void MTFCharacterSkillControlPanel::Initialize() {
  Ref<MTFCharacterSkillControlPanel> self(this);
  for (const Ref<MTFSkillControlSlot>& slot : skillControlSlots) {
    if (!slot) continue;
    slot->Initialize([self](MTFSkillControlSlot& tapped) {
      if (MTFCharacterSkillControlPanel* panel = self.Get()) panel->OnTrigger(tapped);
    });
  }
}

void MTFCharacterSkillControlPanel::SetDisplay(const MTFPlayerRuntimeInfo& info) {
  for (std::size_t k = 0; k < skillControlSlots.size(); ++k) {
    MTFSkillControlSlot* slot = skillControlSlots[k].Get();
    if (slot == nullptr) continue;
    // Slots beyond the player's skills get null: with two skills, slot index 2 shows count 0 and
    // no name.
    slot->SetDispaly(k < info.skills.size() ? info.skills[k].get() : nullptr);
    slot->SetInterctable(true);
  }
}

void MTFCharacterSkillControlPanel::UpdateDisplay(const MTFPlayerRuntimeInfo& info) {
  for (std::size_t k = 0; k < skillControlSlots.size(); ++k) {
    MTFSkillControlSlot* slot = skillControlSlots[k].Get();
    if (slot != nullptr) slot->SetDispaly(k < info.skills.size() ? info.skills[k].get() : nullptr);
  }
}

void MTFCharacterSkillControlPanel::SetInteractableSkillSlot(const std::string& skillId, bool interactable) {
  for (const Ref<MTFSkillControlSlot>& slot : skillControlSlots) {
    if (slot && slot->skillId == skillId) {
      slot->SetInterctable(interactable);
      return;
    }
  }
}

void MTFCharacterSkillControlPanel::OnTrigger(MTFSkillControlSlot& slot) {
  // The whole panel ignores taps while an answer is awaited.
  if (waiting_) return;
  // Set before Use starts: a request that completes at once clears the flag inside Use, and
  // setting it afterwards would leave the panel locked.
  waiting_ = true;
  if (graphicRaycaster) graphicRaycaster->SetEnabled(false);
  Use(Ref<MTFCharacterSkillControlPanel>(this), slot.skillId).Forget();
}

Task<void> MTFCharacterSkillControlPanel::Use(Ref<MTFCharacterSkillControlPanel> self, std::string skillId) {
  std::exception_ptr failure;
  try {
    MTFCharacterSkillControlPanel* panel = self.Get();
    if (panel != nullptr && panel->requestUseSkill) {
      Task<void> request = panel->requestUseSkill(skillId);
      co_await std::move(request);
    }
  } catch (...) {
    // Kept rather than rethrown, so that the unlocking below runs on failure too.
    failure = std::current_exception();
  }
  // Looked up anew because the panel can be destroyed during the await.
  if (MTFCharacterSkillControlPanel* panel = self.Get()) {
    panel->waiting_ = false;
    if (panel->graphicRaycaster) panel->graphicRaycaster->SetEnabled(true);
  }
  if (failure) lv::engine::Debug::LogWarning("The RuDiruDivove skill " + skillId + " ended with a failure");
}

}  // namespace Lumaville
