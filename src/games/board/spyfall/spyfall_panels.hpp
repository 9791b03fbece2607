#pragma once
// Spyfall's panels over the frame's three (lobby, main, result) and the statement panels the main
// panel holds, each in its own header of this folder. Every panel is built on the widgets kit; the
// manager fills them and the buttons act through the actions it sets. This header brings them all,
// for the game's manager and scenes, which build and fill every one of them.
#include "games/board/spyfall/spyfall_avatar_load.hpp"
#include "games/board/spyfall/spyfall_countdown_panel.hpp"
#include "games/board/spyfall/spyfall_hint_panel.hpp"
#include "games/board/spyfall/spyfall_hint_voice_panel.hpp"
#include "games/board/spyfall/spyfall_history_panel.hpp"
#include "games/board/spyfall/spyfall_keyword_panel.hpp"
#include "games/board/spyfall/spyfall_lobby_panel.hpp"
#include "games/board/spyfall/spyfall_main_panel.hpp"
#include "games/board/spyfall/spyfall_mission_panel.hpp"
#include "games/board/spyfall/spyfall_outcast_result_panel.hpp"
#include "games/board/spyfall/spyfall_player_panel.hpp"
#include "games/board/spyfall/spyfall_result_panel.hpp"
#include "games/board/spyfall/spyfall_setting_panel.hpp"
#include "games/board/spyfall/spyfall_show_role_panel.hpp"
#include "games/board/spyfall/spyfall_spy_answer_panel.hpp"
#include "games/board/spyfall/spyfall_spy_answer_result_panel.hpp"
#include "games/board/spyfall/spyfall_vote_draw_panel.hpp"
#include "games/board/spyfall/spyfall_waiting_panel.hpp"
