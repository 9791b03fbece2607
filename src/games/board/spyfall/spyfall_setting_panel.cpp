/*
 * Fills the option panel's labels and wires its two buttons, both of which end by closing the
 * panel.
 */
#include "games/board/spyfall/spyfall_setting_panel.hpp"

#include "engine/ui/button.hpp"
#include "games/board/spyfall/spyfall_panel_parts.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

namespace {

using lv::engine::Ref;
using spyfall_parts::PlaySfx;
using spyfall_parts::Write;

}  // namespace

// ---- the option and waiting panels

void SpyfallSettingPanel::Initialize() {
  Write(titleLabel, LocalizationSystem::GetSpyfallLocalized("Option"));
  Write(resumeLabel, LocalizationSystem::GetSpyfallLocalized("Resume"));
  Write(quitLabel, LocalizationSystem::GetSpyfallLocalized("Quit"));
  AddListener();
}

void SpyfallSettingPanel::AddListener() {
  const Ref<SpyfallSettingPanel> self(this);
  if (resumeButton) {
    // Old listeners go first, so calling this again does not make one click act twice.
    resumeButton->onClick.RemoveAllListeners();
    resumeButton->onClick.AddListener([self] {
      if (self) self->Resume();
    });
  }
  if (quitButton) {
    quitButton->onClick.RemoveAllListeners();
    quitButton->onClick.AddListener([self] {
      if (self) self->Quit();
    });
  }
}

void SpyfallSettingPanel::Resume() {
  PlaySfx(SfxEnum::menuTab);
  Close();
}

void SpyfallSettingPanel::Quit() {
  // The handler runs before the panel closes; without a handler, quitting just closes the panel.
  if (onQuit) onQuit();
  Close();
}

}  // namespace Lumaville
