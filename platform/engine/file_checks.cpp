/*
 * Remembers file hashes between runs, keyed by name, with a stamp and the time of hashing to tell
 * whether a hash still applies. HashOf answers from the records and Checked adds a freshly
 * computed hash, both for a stamp such as StampOf takes. The first look-up or change loads the
 * record file; changes then stay in memory until Save.
 */
#include "engine/file_checks.hpp"

#include <algorithm>
#include <exception>
#include <sstream>
#include <utility>

#include <sys/stat.h>
#include <time.h>

#include "engine/file_io.hpp"

namespace lv::engine {

namespace {

std::int64_t Nanoseconds(const ::timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + static_cast<std::int64_t>(t.tv_nsec);
}

}  // namespace

std::optional<FileStamp> StampOf(const std::filesystem::path& path) noexcept {
  struct ::stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                   static_cast<std::int64_t>(st.st_size), Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
}

std::int64_t WallClockNs() noexcept {
  ::timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now);
}

const std::string* FileChecks::HashOf(const std::string& name, const FileStamp& stamp) {
  Load();
  const auto it = entries_.find(name);
  // The newer of the two times counts. With a write at 10 s and a change at 12 s, a hashing at 14
  // s is refused (14 - 12 is not above 2 s) and one at 15 s is accepted.
  if (it == entries_.end() || it->second.stamp != stamp ||
      it->second.checkedNs - std::max(stamp.modifiedNs, stamp.changedNs) <= kSettledNs) {
    return nullptr;
  }
  // Points into the map, so it holds only until this name is recorded again or forgotten.
  return &it->second.hash;
}

void FileChecks::Checked(const std::string& name, const FileStamp& stamp, const std::string& hash) {
  Load();
  const std::int64_t now = WallClockNs();
  // A file time ahead of the clock gives a negative difference and is refused too.
  if (now - std::max(stamp.modifiedNs, stamp.changedNs) <= kSettledNs) {
    Forget(name);
    return;
  }
  entries_.insert_or_assign(name, Entry{stamp, now, hash});
  dirty_ = true;
}

void FileChecks::Forget(const std::string& name) {
  Load();
  if (entries_.erase(name) > 0) dirty_ = true;
}

void FileChecks::Save() {
  // No Load is needed here: dirty_ is set only after one, so the rewrite keeps the records that
  // were read.
  if (!dirty_) return;
  dirty_ = false;
  std::string text;
  for (const auto& [name, e] : entries_) {
    text += name + ' ' + std::to_string(e.stamp.device) + ' ' + std::to_string(e.stamp.inode) + ' ' +
            std::to_string(e.stamp.size) + ' ' + std::to_string(e.stamp.modifiedNs) + ' ' +
            std::to_string(e.stamp.changedNs) + ' ' + std::to_string(e.checkedNs) + ' ' + e.hash + '\n';
  }
  std::filesystem::create_directories(file_.parent_path());
  File::WriteAllText(file_, text);
}

void FileChecks::Load() {
  if (loaded_) return;
  // Set before reading, so a missing or unreadable file is tried only once and the records start
  // empty.
  loaded_ = true;
  if (!File::Exists(file_)) return;
  std::string text;
  try {
    text = File::ReadAllText(file_);
  } catch (const std::exception&) {
    return;  // every file is hashed, and the records are written anew
  }
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string name;
    Entry e;
    if (fields >> name >> e.stamp.device >> e.stamp.inode >> e.stamp.size >> e.stamp.modifiedNs >>
        e.stamp.changedNs >> e.checkedNs >> e.hash) {
      entries_.insert_or_assign(std::move(name), std::move(e));
    }
  }
}

}  // namespace lv::engine
