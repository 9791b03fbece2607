#pragma once
// Whole-file reads and writes the game needs (the master-data file, cached downloads). Writes are
// atomic: the content goes to a temporary file beside the target, is synced, then renamed over it,
// so a crash leaves either the old file or the new one, never a torn one.
#include <filesystem>
#include <string>
#include <string_view>

#include "base/bytes.hpp"

namespace lv::engine {

// Who may read and write a file a write creates. OwnerOnly (0600) is for files that hold secrets:
// the file is never readable by others, not even for the moment before a permission change.
enum class FileAccess { Default, OwnerOnly };

// Failures throw std::filesystem::filesystem_error naming the path and the system's reason.
class File {
 public:
  File() = delete;

  // True for a regular file (or a link to one); false for a folder, nothing, or an unreadable
  // place. Never throws.
  static bool Exists(const std::filesystem::path& path) noexcept;

  static Bytes ReadAllBytes(const std::filesystem::path& path);
  // The file's text; a leading UTF-8 byte-order mark is dropped (it is not part of the text).
  static std::string ReadAllText(const std::filesystem::path& path);

  // Creates or replaces the file with exactly these bytes. The folder must exist.
  static void WriteAllBytes(const std::filesystem::path& path, ByteSpan bytes,
                            FileAccess access = FileAccess::Default);
  // Creates or replaces the file with the UTF-8 text, without a byte-order mark.
  static void WriteAllText(const std::filesystem::path& path, std::string_view text,
                           FileAccess access = FileAccess::Default);
  // The same, unless the file holds exactly this text already (then it is left untouched); true
  // when it wrote.
  static bool WriteAllTextIfChanged(const std::filesystem::path& path, std::string_view text,
                                    FileAccess access = FileAccess::Default);

  // Removes the file; true when one was removed, false when there was none. A folder, or a file
  // that cannot be removed, throws.
  static bool Delete(const std::filesystem::path& path);
};

}  // namespace lv::engine
