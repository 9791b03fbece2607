/*
 * Resolves the folder that holds a run's data and creates it, or its cache subfolder, when a path
 * is asked for. A folder chosen through SetDataDirectory wins over the one worked out from the
 * environment and the user account; the choice sits in one process-wide state behind a mutex.
 * Reading the command line only returns a path, which the caller has to pass to SetDataDirectory
 * for it to take effect.
 */
#include "engine/paths.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace lv::engine {
namespace {

constexpr const char* kFolderName = "lumaville";

struct PathState {
  std::mutex mutex;
  std::optional<std::filesystem::path> chosen;
};

PathState& PathData() {
  static PathState state;
  return state;
}

std::filesystem::path HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system states no limit, hence the fallback size. The strings in
  // entry point into this buffer, so the folder is copied into the returned path before the buffer
  // goes.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
    return found->pw_dir;
  }
  throw std::runtime_error(
      "no data directory: neither XDG_DATA_HOME nor HOME is set and the user has no home; pass "
      "--data-dir");
}

std::string Created(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);  // throws filesystem_error with the path
  // The trimming below stops at one character, so the root folder stays "/".
  std::string text = folder.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

std::filesystem::path DefaultDataDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / kFolderName;
  }
  return HomeDirectory() / ".local" / "share" / kFolderName;
}

std::filesystem::path DataDirectory() {
  {
    auto& s = PathData();
    std::lock_guard lock(s.mutex);
    if (s.chosen) return *s.chosen;
  }
  return DefaultDataDirectory();
}

void SetDataDirectory(const std::filesystem::path& folder) {
  if (folder.empty()) throw std::invalid_argument("the data directory cannot be empty");
  // Worked out before the lock is taken, so a failure here leaves the earlier choice in place.
  // Normalising is textual: "/a/b/../c" becomes "/a/c" without looking at links on disk.
  auto absolute = std::filesystem::absolute(folder).lexically_normal();
  auto& s = PathData();
  std::lock_guard lock(s.mutex);
  s.chosen = std::move(absolute);
}

void ResetDataDirectory() {
  auto& s = PathData();
  std::lock_guard lock(s.mutex);
  s.chosen.reset();
}

std::string PersistentDataPath() { return Created(DataDirectory()); }

std::string TemporaryCachePath() { return Created(DataDirectory() / "cache"); }

std::optional<std::filesystem::path> DataDirectoryArgument(int argc, const char* const* argv) {
  constexpr std::string_view kOption = "--data-dir";
  std::optional<std::filesystem::path> result;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i] != nullptr ? argv[i] : "";
    std::string_view value;
    if (arg == kOption) {
      if (i + 1 >= argc || argv[i + 1] == nullptr) {
        throw std::invalid_argument("--data-dir needs a folder");
      }
      // The next argument is taken as the folder whatever it looks like, even when it starts with
      // dashes, and the loop then steps past it.
      value = argv[++i];
    } else if (arg.substr(0, kOption.size() + 1) == "--data-dir=") {
      value = arg.substr(kOption.size() + 1);
    } else {
      continue;
    }
    if (value.empty()) throw std::invalid_argument("--data-dir needs a folder");
    result = std::filesystem::path(value);
  }
  return result;
}

}  // namespace lv::engine
