#pragma once
// RuDiruDivove's panels on screen, each in its own header of this folder, which MTFUIManager
// (mtf_ui_manager.hpp) holds on the game scene's canvas. This header brings them all, for the game's
// root, its scene and the views that build or read every panel.
#include "games/rudirudivove/mtf_announcement_panel.hpp"
#include "games/rudirudivove/mtf_character_interaction_panel.hpp"
#include "games/rudirudivove/mtf_character_skill_control_panel.hpp"
#include "games/rudirudivove/mtf_dead_alert_panel.hpp"
#include "games/rudirudivove/mtf_game_play_menu_selection_panel.hpp"
#include "games/rudirudivove/mtf_loading_panel.hpp"
#include "games/rudirudivove/mtf_match_info_panel.hpp"
#include "games/rudirudivove/mtf_match_round_present_panel.hpp"
#include "games/rudirudivove/mtf_option_panel.hpp"
#include "games/rudirudivove/mtf_panel.hpp"
#include "games/rudirudivove/mtf_parse_present_panel.hpp"
#include "games/rudirudivove/mtf_player_display_slot.hpp"
#include "games/rudirudivove/mtf_player_out_panel.hpp"
#include "games/rudirudivove/mtf_player_profile_panel.hpp"
#include "games/rudirudivove/mtf_player_ranking_panel.hpp"
#include "games/rudirudivove/mtf_show_role_panel.hpp"
#include "games/rudirudivove/mtf_ui_manager.hpp"
#include "games/rudirudivove/mtf_wait_for_player_hide_panel.hpp"
