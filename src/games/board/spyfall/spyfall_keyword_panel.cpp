/*
 * Writes the player's word and the panel's header separately: opening refreshes the header alone,
 * so the word has to be set through SetKeywordDisplay, before or after Open.
 */
#include "games/board/spyfall/spyfall_keyword_panel.hpp"

#include <string>

#include "games/board/spyfall/spyfall_panel_parts.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

namespace {

using spyfall_parts::PlaySfx;
using spyfall_parts::Write;

}  // namespace

// ---- keyword and hint

void SpyfallKeywordPanel::SetKeywordDisplay(const std::string& keyword) { Write(keywordText, keyword); }

void SpyfallKeywordPanel::Open() {
  Write(headerLabel, LocalizationSystem::GetSpyfallLocalized("Keyword"));
  PlaySfx(SfxEnum::openMenu);
  ExternalPanel::Open();
}

}  // namespace Lumaville
