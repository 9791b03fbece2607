#pragma once
// The answer script's voice-chat actions, at the HUD:
//   "voice join CHANNEL"     logs the player in to voice chat under its name (when not yet) and joins
//                            the channel ("Voice channel joined: CHANNEL").
//   "voice members NAME"     waits until the joined channel's participants include NAME ("-NAME":
//                            until they do not) and prints them ("Voice members: A, B").
//   "voice leave"            leaves the voice channel ("Voice channel left").
// Each gives up after the script's limit. Main thread.
#include <chrono>
#include <string>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> RunVoiceAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);

}  // namespace Lumaville
