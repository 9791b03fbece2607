#pragma once
// The answer script's conversation actions: "talk NPC" taps the NPC of the room, waits for its
// conversation and prints what it says ("Dialog NAME: TEXT", a menu or answers as "[1] TEXT");
// "answer N" taps the N-th row of a menu or of answers, "answer next" the next button, and prints
// what follows ("Dialog closed" at the end); "relationship [NPC]" opens the relationship screen on
// the NPC (the first without), prints its pages, the NPC's points against its ladder and the
// ladder's steps, and closes it again; "tracker" prints the HUD's quest tracker (its state and a row
// per running quest: "[1] TITLE (HELD/NEEDED) icon_Quest_STATUS: LOG"), "tracker swap" extends or
// shrinks it, "tracker tap N" taps its N-th row and prints the screen that opens; "quest" prints the
// quest screen (opened on the first running quest unless it is shown): its tabs and rows, "quest row
// N" presses the N-th row's button (a quest ready to hand in opens its NPC's conversation, printed as
// "talk" prints it; another is cancelled after its confirmation); "cutscene" waits for a cutscene to
// play and prints it with the characters it bound ("Cutscene playing: ASSET SCENE with IDS"),
// "cutscene end" waits for the end of its run ("Cutscene ended: ASSET at T of D s"). Each gives up
// after the script's limit. "gift [ITEM [N]]" on the gift screen a conversation's gift row opened:
// prints its points and offered items; with ITEM, gives N of it (the amount slider answered) and
// prints the points once the world has answered. "npc [NPC]" prints the quest icon over each NPC
// of the room ("NPC npc001: icon_Quest_Unlocked"). Main thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> TalkToNpc(ScriptPrint print, std::string npcId, std::chrono::seconds limit);
lv::engine::Task<void> AnswerDialog(ScriptPrint print, std::string answer, std::chrono::seconds limit);
lv::engine::Task<void> ShowRelationship(ScriptPrint print, std::string npcId, std::chrono::seconds limit);
lv::engine::Task<void> UseQuestTracker(ScriptPrint print, std::string what, int row, std::chrono::seconds limit);
lv::engine::Task<void> UseQuestScreen(ScriptPrint print, std::string what, int row, std::chrono::seconds limit);
lv::engine::Task<void> WatchCutscene(ScriptPrint print, std::string what, std::chrono::seconds limit);
lv::engine::Task<void> UseGiftScreen(ScriptPrint print, std::string itemId, std::int32_t amount, std::chrono::seconds limit);
lv::engine::Task<void> ShowNpcQuestIcons(ScriptPrint print, std::string npcId);

}  // namespace Lumaville
