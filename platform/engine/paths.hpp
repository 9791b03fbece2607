#pragma once
// The client's data folder, chosen at start-up (--data-dir, else a folder in the user's data
// directory), and the persistent data and temporary cache folders the game reads from it.
#include <filesystem>
#include <optional>
#include <string>

namespace lv::engine {

// $XDG_DATA_HOME/lumaville when XDG_DATA_HOME is set to an absolute path (a relative one is
// ignored, as the XDG rules say), else ~/.local/share/lumaville, with ~ from $HOME or, without
// one, from the user's account. Throws std::runtime_error when there is no home at all.
std::filesystem::path DefaultDataDirectory();

// The data folder in use: the one set last, else DefaultDataDirectory(). Not created here.
std::filesystem::path DataDirectory();
// Chooses the data folder (made absolute against the current directory, so a later change of
// directory does not move it). Used by main for --data-dir and by test fixtures. An empty path
// throws std::invalid_argument. Thread-safe, like every function here.
void SetDataDirectory(const std::filesystem::path& folder);
// Back to DefaultDataDirectory().
void ResetDataDirectory();

// The folder for data kept across runs: the data folder itself, created on demand (a folder that
// cannot be created throws std::filesystem::filesystem_error). UTF-8, without a trailing "/":
// the game appends "/name".
std::string PersistentDataPath();
// The folder for cached files that may go between runs: "cache" in the data folder, created on
// demand. It lives under the data folder so that one --data-dir holds everything of a run.
std::string TemporaryCachePath();

// The value of "--data-dir PATH" or "--data-dir=PATH" on a command line (the last one wins);
// nothing when the option is absent. The option without a value, or with an empty one, throws
// std::invalid_argument.
std::optional<std::filesystem::path> DataDirectoryArgument(int argc, const char* const* argv);

}  // namespace lv::engine
