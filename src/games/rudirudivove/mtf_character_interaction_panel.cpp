/*
 * Runs the interaction button from press to answer. Open dresses the button for a role and wires
 * its click to InteractTrigger, which starts a countdown, locks the button and hands over to the
 * coroutine Trigger. Update drives the countdown. Callbacks hold a Ref and look the object up
 * again at each use, as the panel may be gone by then.
 */
#include "games/rudirudivove/mtf_character_interaction_panel.hpp"

#include <utility>

#include "engine/player_loop.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace Lumaville {

namespace ui = lv::engine::ui;
using lv::engine::Ref;
using lv::engine::Task;

// ---- interaction and skills

void MTFCharacterInteractionPanel::Open(eMTFPlayerRole role) {
  MTFPanel::Open();
  Ref<MTFCharacterInteractionPanel> self(this);
  if (ui::Button* button = interactButton.Get()) {
    button->onClick.RemoveAllListeners();
    // Cleared first, so opening the panel again does not make one click trigger twice.
    button->onClick.AddListener([self] {
      if (MTFCharacterInteractionPanel* panel = self.Get()) panel->InteractTrigger();
    });
  }
  std::string path = GraphicButtonImagePath;
  if (role == eMTFPlayerRole::RoleSeeker) path += ButtonSeeker;
  if (role == eMTFPlayerRole::RoleHider) path += ButtonHider;
  if (imageIcon) imageIcon->SetSprite(path);
  if (textLabel) textLabel->SetText(role == eMTFPlayerRole::RoleSeeker ? "Break" : "Hide");
}

void MTFCharacterInteractionPanel::Update() { interactDuration.Update(lv::engine::Time::DeltaTime()); }

void MTFCharacterInteractionPanel::InteractTrigger() {
  // The countdown and the button's lock are separate gates: ResetInteract frees the button but a
  // press is still dropped while the countdown runs.
  if (interactDuration.isProcessing) return;
  if (isActionTriggerable && !isActionTriggerable()) return;
  const Ref<ui::Image> fill = imageDuration;
  interactDuration.onUpdate = [fill](float left) {
    if (ui::Image* image = fill.Get()) image->SetFillAmount(left);
  };
  interactDuration.onComplete = [fill] {
    if (ui::Image* image = fill.Get()) image->SetFillAmount(0);
  };
  interactDuration.Start(1);
  if (interactButton) interactButton->SetInteractable(false);
  Trigger(Ref<MTFCharacterInteractionPanel>(this)).Forget();
}

Task<void> MTFCharacterInteractionPanel::Trigger(Ref<MTFCharacterInteractionPanel> self) {
  // Kept until the button is unlocked, so a failed request cannot leave it locked.
  std::exception_ptr failure;
  try {
    MTFCharacterInteractionPanel* panel = self.Get();
    // An unset action skips the wait and goes straight to unlocking the button.
    if (panel != nullptr && panel->requestTriggerAction) {
      Task<void> request = panel->requestTriggerAction();
      co_await std::move(request);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // Usable again whatever the request's end.
  if (MTFCharacterInteractionPanel* panel = self.Get(); panel != nullptr && panel->interactButton) {
    panel->interactButton->SetInteractable(true);
  }
  if (failure) lv::engine::Debug::LogWarning("The RuDiruDivove action ended with a failure");
}

void MTFCharacterInteractionPanel::ResetInteract() {
  if (interactButton) interactButton->SetInteractable(true);
}

}  // namespace Lumaville
