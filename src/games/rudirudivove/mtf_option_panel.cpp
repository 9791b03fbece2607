/*
 * Wires the option panel's buttons and fills in its localized labels. Resume and close both just
 * close the panel, while quit goes through Leave, which also calls the onLeave callback.
 */
#include "games/rudirudivove/mtf_option_panel.hpp"

#include <utility>

#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "games/party/party_game_town.hpp"
#include "localization/localization_system.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville {

namespace ui = lv::engine::ui;
using lv::engine::Ref;

namespace {

void MtfSound(std::string name) {
  if (SoundManager* sound = PartyGameTown::Sound()) sound->PlayOneShotSFX(std::move(name));
}

}  // namespace

void MTFOptionPanel::Initialize() {
  Ref<MTFOptionPanel> self(this);
  if (ui::Button* quit = quitButton.Get()) {
    // Clearing first keeps a repeated Initialize from stacking listeners, which would run Leave
    // several times per click.
    quit->onClick.RemoveAllListeners();
    quit->onClick.AddListener([self] {
      // The reference is checked at click time, so a click does nothing once it no longer
      // resolves.
      if (MTFOptionPanel* panel = self.Get()) panel->Leave();
    });
  }
  for (ui::Button* close : {resumeButton.Get(), closeButton.Get()}) {
    if (close == nullptr) continue;
    close->onClick.RemoveAllListeners();
    close->onClick.AddListener([self] {
      if (MTFOptionPanel* panel = self.Get()) panel->Close();
    });
  }
  if (headerText) headerText->SetText(LocalizationSystem::GetPartyGameLocalized("Option_Header"));
  if (resumeText) resumeText->SetText(LocalizationSystem::GetPartyGameLocalized("Resume"));
  if (quitText) quitText->SetText(LocalizationSystem::GetPartyGameLocalized("Leave"));
}

void MTFOptionPanel::Leave() {
  MtfSound("confirm");
  // The panel is closed before the callback runs, and an empty onLeave leaves it at that.
  Close();
  if (onLeave) onLeave();
}

}  // namespace Lumaville
