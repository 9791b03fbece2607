/*
 * Sends a message to up to three places in order: the stderr console, the rotating log file, then
 * the listeners, each behind its own gate. The convenience calls pick a type and funnel into
 * Write, while Note goes straight to the file. One LogState built on first use holds the loggers,
 * switches and listeners. Switches, level and file pointer are atomics read without the lock; the
 * mutex guards the listener list and the one-time file setup.
 */
#include "engine/debug.hpp"
#include "engine/log_output.hpp"

#include <spdlog/cfg/env.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <mutex>
#include <utility>
#include <vector>

namespace lv::engine {
namespace {

struct LogState {
  std::atomic<bool> enabled{true};
  std::atomic<bool> console{true};
  // Recursive because Write calls listeners with it held: a listener that logs or removes itself
  // locks it again on the same thread.
  std::recursive_mutex mutex;
  std::vector<std::pair<std::uint64_t, Debug::Listener>> listeners;
  std::uint64_t nextId = 0;
  std::shared_ptr<spdlog::logger> logger;
  // The lowest level the console and the file write (the program's own notes go to the file
  // whatever it is).
  std::atomic<int> level{spdlog::level::trace};
  // The log file's writer, once set: set once and kept for the process's life, so that a line
  // written on another thread never sees it go.
  std::shared_ptr<spdlog::logger> fileHolder;
  // What Write and Note test: null until SetFile has finished configuring the logger that
  // fileHolder owns.
  std::atomic<spdlog::logger*> file{nullptr};

  LogState() {
    logger = spdlog::stderr_color_mt("lumaville");
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    logger->set_level(spdlog::level::trace);
    // Runs after stderr_color_mt has registered the logger, since load_env_levels acts on
    // registered loggers. The result is copied to level so the file follows it too: with
    // SPDLOG_LEVEL=warn both start at warn.
    if (std::getenv("SPDLOG_LEVEL") != nullptr) {
      spdlog::cfg::load_env_levels();
      level = logger->level();
    }
  }
};

LogState& LogData() {
  // A function-local static is initialised once even when threads race, and exists by the first
  // log call, including one made during static initialisation.
  static LogState state;
  return state;
}

spdlog::level::level_enum LevelOf(LogType type) {
  switch (type) {
    case LogType::Log: return spdlog::level::info;
    case LogType::Warning: return spdlog::level::warn;
    case LogType::Error:
    case LogType::Exception: return spdlog::level::err;
  }
  // Reached only by a value outside the enumerators.
  return spdlog::level::info;
}

}  // namespace

void Debug::Write(LogType type, std::string_view message) {
  auto& s = LogData();
  // The console, once asked for (the developer's "--verbose"), stays on whatever the players'
  // switch says: the splash's switch-off must not empty a verbose run.
  if (s.console.load(std::memory_order_relaxed)) s.logger->log(LevelOf(type), "{}", message);
  // The acquire pairs with the release store in SetFile, so a non-null pointer comes with its
  // pattern, level and flush settings in place.
  if (auto* file = s.file.load(std::memory_order_acquire);
      file != nullptr && LevelOf(type) >= s.level.load(std::memory_order_relaxed)) {
    // The message is passed as an argument, not as the format, so braces in it are printed as they
    // are.
    file->log(LevelOf(type), "{}", message);
  }
  // This switch gates the listeners alone; the console and the file have had the line by now.
  if (!s.enabled.load(std::memory_order_relaxed)) return;
  std::lock_guard lock(s.mutex);
  if (s.listeners.empty()) return;
  const std::string text(message);
  // Listeners run from the copy, so adding or removing one inside a callback cannot invalidate the
  // loop. One removed by an earlier listener still gets this line.
  auto listeners = s.listeners;  // a listener may remove itself
  for (auto& [id, fn] : listeners) fn(type, text);
}

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }

void Debug::LogException(const std::exception& error) { Write(LogType::Exception, error.what()); }

void Debug::LogException(std::exception_ptr error) {
  // rethrow_exception requires a non-null pointer, so an empty one logs nothing.
  if (!error) return;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    LogException(e);
  } catch (...) {
    Write(LogType::Exception, "Unknown exception");
  }
}

bool LogOutput::SetLevel(std::string_view name) {
  std::string text(name);
  if (text == "warning") text = "warn";
  const spdlog::level::level_enum level = spdlog::level::from_str(text);
  // from_str answers "off" for a name it does not know.
  if (level == spdlog::level::off && text != "off") return false;
  auto& s = LogData();
  // The console logger filters by its own level, while Write compares the file's lines with
  // s.level, so both must change together.
  s.logger->set_level(level);
  s.level = level;
  return true;
}

void LogOutput::SetFile(const std::string& path, std::size_t maxBytes, std::size_t files) {
  auto& s = LogData();
  std::lock_guard lock(s.mutex);
  if (s.file.load() != nullptr) throw std::runtime_error("The log file is already set");
  try {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent path, and there is no folder to make.
    if (!folder.empty()) std::filesystem::create_directories(folder);
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes, files);
    s.fileHolder = std::make_shared<spdlog::logger>("lumaville-file", std::move(sink));
  } catch (const std::exception& e) {
    throw std::runtime_error("Cannot write the log file " + path + ": " + e.what());
  }
  s.fileHolder->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
  // Left fully open because Write does the filtering; a higher level here would also drop lines
  // from Note.
  s.fileHolder->set_level(spdlog::level::trace);
  // Write and Note use info or above, so each line is flushed as it is logged.
  s.fileHolder->flush_on(spdlog::level::info);
  // Published last: another thread may log through the pointer as soon as it is stored.
  s.file.store(s.fileHolder.get(), std::memory_order_release);
}

void LogOutput::Note(std::string_view message) {
  if (auto* file = LogData().file.load(std::memory_order_acquire)) file->info("{}", message);
}

void Debug::SetLogEnabled(bool enabled) { LogData().enabled = enabled; }
bool Debug::LogEnabled() { return LogData().enabled; }
void Debug::SetConsoleEnabled(bool enabled) { LogData().console = enabled; }

std::uint64_t Debug::AddListener(Listener listener) {
  auto& s = LogData();
  std::lock_guard lock(s.mutex);
  // Ids start at 1 and are not reused after a removal, so 0 can stand for no listener.
  s.listeners.emplace_back(++s.nextId, std::move(listener));
  return s.nextId;
}

void Debug::RemoveListener(std::uint64_t id) {
  auto& s = LogData();
  std::lock_guard lock(s.mutex);
  // An unknown id removes nothing. On return no other thread is still inside the listener, because
  // Write holds the mutex while calling.
  std::erase_if(s.listeners, [id](const auto& p) { return p.first == id; });
}

}  // namespace lv::engine
