#pragma once
// A record, kept in a file across runs, of the files whose content was hashed, so that a later run
// takes a file's hash from it instead of reading and hashing the file again. A file counts as the
// one hashed when it has the same stamp (device, inode, size, write and change times) and was
// already older than the hashing by more than the file system's timestamp granularity: a later
// write, even in the same tick as the hashing, then shows in its change time. Anything else (no
// record, another stamp, a damaged record file) is hashed as before.
//
// The record file has a line per file: its name (no white space), device, inode, size, write and
// change times in nanoseconds, the time of the hashing in nanoseconds and the hash. A line that does
// not read so is passed over.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace lv::engine {

// What a stat of a file gives: its identity (device and inode), size and the times of its last
// write and last change.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of a regular file (a link is followed), or nothing for anything else. Never throws.
std::optional<FileStamp> StampOf(const std::filesystem::path& path) noexcept;

// The wall clock, in nanoseconds since the epoch (the clock of the files' times).
std::int64_t WallClockNs() noexcept;

// Not thread-safe: its user serialises the calls.
class FileChecks {
 public:
  // A file changed within this long before its hashing might change again without its times moving.
  static constexpr std::int64_t kSettledNs = 2'000'000'000;

  FileChecks() = default;
  explicit FileChecks(std::filesystem::path file) : file_(std::move(file)) {}

  // The record file; set before the first look-up.
  void SetFile(std::filesystem::path file) { file_ = std::move(file); }

  // The hash recorded for the file of this name when it is still the file hashed, or null. The
  // record file is read at the first call.
  const std::string* HashOf(const std::string& name, const FileStamp& stamp);
  // Whether the file of this name is still the one hashed and held this hash.
  bool Holds(const std::string& name, const FileStamp& stamp, const std::string& hash) {
    const std::string* recorded = HashOf(name, stamp);
    return recorded != nullptr && *recorded == hash;
  }
  // Records that the file was hashed just now (after the stamp was taken) and held this hash, when
  // it is old enough to count; otherwise forgets the file's record.
  void Checked(const std::string& name, const FileStamp& stamp, const std::string& hash);
  void Forget(const std::string& name);
  // Whether the records changed since they were read or last saved.
  bool Dirty() const { return dirty_; }
  // Writes the records when they changed (creating the record file's folder). A failure throws
  // and leaves the records unsaved until a later change: they are only a shortcut.
  void Save();

 private:
  struct Entry {
    FileStamp stamp;
    std::int64_t checkedNs = 0;
    std::string hash;
  };
  void Load();

  std::filesystem::path file_;
  std::map<std::string, Entry> entries_;
  bool loaded_ = false;
  bool dirty_ = false;
};

}  // namespace lv::engine
