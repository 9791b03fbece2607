/*
 * Fills the mission panel's two texts and plays the menu sound as it opens.
 */
#include "games/board/spyfall/spyfall_mission_panel.hpp"

#include <string>

#include "games/board/spyfall/spyfall_panel_parts.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

namespace {

using spyfall_parts::PlaySfx;
using spyfall_parts::Write;

}  // namespace

// ---- the mission, the history and the revealed role

void SpyfallMissionPanel::SetInfo(const std::string& category, const std::string& key) {
  // The category is a localization key and is looked up; the word is written exactly as given, so
  // the caller passes it ready to show.
  Write(textCategory, LocalizationSystem::GetSpyfallLocalized(category));
  Write(textKey, key);
}

void SpyfallMissionPanel::Open() {
  PlaySfx(SfxEnum::openMenu);
  ExternalPanel::Open();
}

}  // namespace Lumaville
