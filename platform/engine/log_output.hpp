#pragma once
// Where the engine's debug log (engine/debug.hpp) is written beside its listeners, for the
// programs that set it up: the lowest level written, and a log file of its own.
#include <cstddef>
#include <string>
#include <string_view>

namespace lv::engine::LogOutput {

// The lowest level written to the console and the log file, by spdlog's names ("trace", "debug",
// "info", "warning" or "warn", "error", "critical", "off"); false, and no change, for another name.
// Listeners receive every line whatever the level. The environment's SPDLOG_LEVEL sets it at the
// start ("warn", or "lumaville=warn").
bool SetLevel(std::string_view name);

// Every line from now on is also written to `path`, rotated at maxBytes, keeping `files` older ones
// (path.1 ...); its folder is made. Set once; throws std::runtime_error naming the file when it
// cannot be written or is set already.
void SetFile(const std::string& path, std::size_t maxBytes, std::size_t files);

// A line the program printed itself: written to the log file only, whatever the level.
void Note(std::string_view message);

}  // namespace lv::engine::LogOutput
