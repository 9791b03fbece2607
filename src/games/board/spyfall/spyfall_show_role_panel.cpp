/*
 * Shows the outcome of a vote in one of two states: SetInfo fills in the outcast player and shows
 * content, while NoOneOutcast changes the header and hides content. The avatar load started by
 * SetInfo is held in loadAction until the panel closes or is destroyed.
 */
#include "games/board/spyfall/spyfall_show_role_panel.hpp"
#include "games/board/spyfall/spyfall_rules.hpp"

#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "games/board/spyfall/spyfall_panel_parts.hpp"
#include "localization/localization_system.hpp"
#include "social/chat/profanity_checker.hpp"

namespace Lumaville {

namespace {

using lv::engine::Ref;
using spyfall_parts::PlaySfx;
using spyfall_parts::Show;
using spyfall_parts::Write;

}  // namespace

void SpyfallShowRolePanel::SetInfo(const SpyfallPlayerInfo& shown, lv::engine::Color playerColor) {
  playerInfo = shown;
  Write(headerLabel, LocalizationSystem::GetSpyfallLocalized("Player_Outcast"));
  Write(textName, Spyfall::ResultName(shown));
  const bool spy = shown.role == SpyfallPlayerRole::Spy;
  // The role's own name, not a text of the tables.
  Write(textRole, spy ? "Spy" : "villager");
  if (textRole) textRole->SetColor(spy ? spyColorText : villageColorText);
  if (imagePlayerColor) imagePlayerColor->SetColor(playerColor);
  Show(content, true);
  // The panel is reused from vote to vote, so a load left from the previous player is cancelled
  // before the next one starts.
  if (loadAction) {
    loadAction.Cancel();
  } else {
    loadAction.Create();
  }
  LoadAvatar().Forget();
}

lv::engine::Task<void> SpyfallShowRolePanel::LoadAvatar() {
  Show(loadingAvatarUi, true);
  const Ref<SpyfallShowRolePanel> self(this);
  std::function<void()> loaded = [self] {
    // The panel may be gone when the picture arrives, hence the test.
    if (self) Show(self->loadingAvatarUi, false);
  };
  return LoadSpyfallAvatarIcon(Ref<lv::engine::Component>(this), &loadAction, playerInfo.id, playerAvatarUI,
                               std::move(loaded));
}

void SpyfallShowRolePanel::Close() {
  loadAction.Dispose();
  ExternalPanel::Close();
}

// Covers a panel destroyed without having been closed, which would otherwise keep its load.
void SpyfallShowRolePanel::OnDestroy() {
  loadAction.Dispose();
  ExternalPanel::OnDestroy();
}

void SpyfallShowRolePanel::NoOneOutcast() {
  Write(headerLabel, LocalizationSystem::GetSpyfallLocalized("No_One_Outcast"));
  // Hides the name and role left by an earlier SetInfo, which turns content on again.
  Show(content, false);
}

void SpyfallShowRolePanel::Open() {
  PlaySfx(SfxEnum::openMenu);
  ExternalPanel::Open();
}

}  // namespace Lumaville
