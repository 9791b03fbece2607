#pragma once
// Opening the SQLite files of the preference stores (write-ahead log, full sync at each commit, a
// wait while another connection holds the lock), and their errors. Internal to the stores.
#include <SQLiteCpp/SQLiteCpp.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <string_view>

namespace lv::engine::detail {

enum class FileMode { Default, OwnerOnly };

// Opens or creates `file` (and its folder) and runs `schema` (CREATE ... IF NOT EXISTS
// statements) in one transaction. OwnerOnly: the file and its side files ("-wal", "-shm",
// "-journal") are the owner's alone from their creation on. A file that is there but empty (a
// store cut short) opens as an empty store and is logged as an error. Throws PrefsError.
std::unique_ptr<SQLite::Database> OpenPrefsDatabase(const std::filesystem::path& file,
                                                    const char* schema, FileMode mode);

// "<file><suffix>": the store's side files ("-wal", ...) and the files kept beside it.
std::filesystem::path SideFileOf(const std::filesystem::path& file, std::string_view suffix);

// Rethrows the current exception (SQLite's, the file system's) as a PrefsError naming the file
// and the action; a PrefsError passes unchanged.
[[noreturn]] void RethrowAsPrefsError(const std::filesystem::path& file, std::string_view action);

}  // namespace lv::engine::detail
