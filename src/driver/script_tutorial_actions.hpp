#pragma once
// The answer script's tutorial and guide actions:
//   "tutorial"              prints what the tutorial panel shows ("Tutorial Player Status ttrpst0001:
//                           This is you... [next]"), or "Tutorial: none".
//   "tutorial wait [KEY]"   waits until a tutorial step (of KEY) shows and prints it.
//   "tutorial next"         taps the panel's next button once it takes taps (the next-message button
//                           after its skip time, else the next-guide button) and prints the panel.
//   "tutorial skip"         sets the local skip flag: the controller starts no tutorial any more.
//   "guide tap"             taps the element the UI guide points at ("Guide tapped CostumeButton"),
//                           or the piece of furniture the object guide's arrow is over.
// The panel's line names where a location guide leads and the piece an object guide's arrow is over.
// Each gives up after the script's limit. Main thread.
#include <chrono>
#include <string>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> RunTutorialAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);
lv::engine::Task<void> RunGuideAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);

// A tap on the drawn panel's next-message or next-guide button (the panel's own next step when
// nothing is drawn).
void TapTutorialNext();
void TapTutorialNextGuide();
// A tap on the piece the object guide points at: its name, or empty without one.
std::string TapGuidedPiece();

}  // namespace Lumaville
