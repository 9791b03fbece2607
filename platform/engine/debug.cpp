#include "engine/debug.hpp"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace lv::engine {
namespace {

struct LogState {
  std::atomic<bool> enabled{true};
  std::atomic<bool> console{true};
  std::recursive_mutex mutex;
  std::vector<std::pair<std::uint64_t, Debug::Listener>> listeners;
  std::uint64_t nextId = 0;
  std::shared_ptr<spdlog::logger> logger;

  LogState() {
    logger = spdlog::stderr_color_mt("lumaville");
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    logger->set_level(spdlog::level::trace);
  }
};

LogState& LogData() {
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
  return spdlog::level::info;
}

}  // namespace

void Debug::Write(LogType type, std::string_view message) {
  auto& s = LogData();
  // The console, once asked for (the developer's "--verbose"), stays on whatever the players'
  // switch says: the splash's switch-off must not empty a verbose run.
  if (s.console.load(std::memory_order_relaxed)) s.logger->log(LevelOf(type), "{}", message);
  if (!s.enabled.load(std::memory_order_relaxed)) return;
  std::lock_guard lock(s.mutex);
  if (s.listeners.empty()) return;
  const std::string text(message);
  auto listeners = s.listeners;  // a listener may remove itself
  for (auto& [id, fn] : listeners) fn(type, text);
}

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }

void Debug::LogException(const std::exception& error) { Write(LogType::Exception, error.what()); }

void Debug::LogException(std::exception_ptr error) {
  if (!error) return;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    LogException(e);
  } catch (...) {
    Write(LogType::Exception, "Unknown exception");
  }
}

void Debug::SetLogEnabled(bool enabled) { LogData().enabled = enabled; }
bool Debug::LogEnabled() { return LogData().enabled; }
void Debug::SetConsoleEnabled(bool enabled) { LogData().console = enabled; }

std::uint64_t Debug::AddListener(Listener listener) {
  auto& s = LogData();
  std::lock_guard lock(s.mutex);
  s.listeners.emplace_back(++s.nextId, std::move(listener));
  return s.nextId;
}

void Debug::RemoveListener(std::uint64_t id) {
  auto& s = LogData();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.listeners, [id](const auto& p) { return p.first == id; });
}

}  // namespace lv::engine
