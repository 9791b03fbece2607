#pragma once
// The answer script's selfie action, on the room the player is in:
//   "selfie"   opens the photo mode from the HUD's menu, prints the selfie points and the selfie
//              points in view ("Selfie points: LEFT/CAP, in view: ID (active|inactive|claimed) ..."),
//              takes a photo, waits for its claim and prints it ("Selfie claimed: ID ... rewards
//              ITEM ..., points LEFT/CAP", or "Selfie claimed nothing, points LEFT/CAP"), then
//              closes the photo mode.
//   "photo"    opens the photo mode from the HUD's menu, takes a photo and leaves the mode open
//              on it ("Photo: taken, WIDTHxHEIGHT").
// Gives up after the script's limit. Main thread.
#include <chrono>
#include <string>
#include <vector>

#include "driver/script_print.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

lv::engine::Task<void> RunSelfieAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);
lv::engine::Task<void> RunPhotoAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit);

}  // namespace Lumaville
