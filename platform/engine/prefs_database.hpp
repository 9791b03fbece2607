#pragma once
// Opening the SQLite files of the preference stores (write-ahead log, full sync at each commit, a
// wait while another connection holds the lock), and their errors. Internal to the stores.
#include <SQLiteCpp/SQLiteCpp.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <string_view>

namespace lv::engine::detail {

// Opens or creates `file` (and its folder) and runs `schema` (CREATE ... IF NOT EXISTS
// statements) in one transaction. Throws PrefsError.
std::unique_ptr<SQLite::Database> OpenPrefsDatabase(const std::filesystem::path& file,
                                                    const char* schema);

// Rethrows the current exception (SQLite's, the file system's) as a PrefsError naming the file
// and the action; a PrefsError passes unchanged.
[[noreturn]] void RethrowAsPrefsError(const std::filesystem::path& file, std::string_view action);

}  // namespace lv::engine::detail
