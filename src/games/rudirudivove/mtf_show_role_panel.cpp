/*
 * Fills the role panel by choosing a title word and colour from the local player's role, then sets
 * how long it stays open.
 */
#include "games/rudirudivove/mtf_show_role_panel.hpp"

#include "engine/ui/text.hpp"
#include "games/rudirudivove/mtf_ui_parts.hpp"

namespace Lumaville {

namespace ui = lv::engine::ui;
using lv::engine::Color;

namespace {

using mtf_ui::MtfText;
using mtf_ui::MtfFormat;

}  // namespace

// ---- presentations

void MTFShowRolePanel::SetDisplay(const MTFPlayerRuntimeInfo& localPlayerInfo, float duration) {
  std::string key;
  ui::Text* text = roleText.Get();
  if (localPlayerInfo.role == eMTFPlayerRole::RoleSeeker) {
    key = "role_seeker";
    if (text != nullptr) text->SetColor(Color(1, 0, 0, 1));
  } else if (localPlayerInfo.role == eMTFPlayerRole::RoleHider) {
    key = "role_hider";
    if (text != nullptr) text->SetColor(hiderColor);
  }
  // A role that is neither seeker nor hider leaves the key empty: the title gets an empty name and
  // the text keeps its colour.
  if (text != nullptr) text->SetText(MtfFormat("role_title", key.empty() ? std::string() : MtfText(key)));
  SetCloseDelay(duration);
}

}  // namespace Lumaville
