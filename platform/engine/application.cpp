/*
 * Keeps the application's process-wide state in one static object and serves it through static
 * methods. The host's pause, focus and quit calls first store the new state and then raise the
 * matching event, so handlers and later polling agree. The lifecycle flags are read and written
 * without a lock and so belong to one thread, while the settings below them go through a mutex or
 * an atomic. Language and memory size come from the platform unless an override is set, which is
 * checked first.
 */
#include "engine/application.hpp"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>
#include <utility>

#include "base/text.hpp"
#include "base/culture.hpp"
#include "engine/debug.hpp"

namespace lv::engine {
namespace {
struct AppState {
  Event<bool> pause;
  Event<bool> focus;
  Event<> quitting;
  bool quitRequested = false;
  int exitCode = 0;
  bool paused = false;
  bool focused = true;

  // Values that other threads may read or write.
  std::mutex mutex;
  // Guarded by the mutex, like the other fields here except the atomic frame rate.
  std::vector<std::string> openedUrls;
  std::atomic<int> targetFrameRate{-1};  // read by the frame loop each frame
  std::string clipboard;
  std::optional<SystemLanguage> languageOverride;
  std::optional<int> memoryOverride;
  // Only a successful read is kept. ResetForTests leaves this and memoryWarned alone, so after one
  // good read the file is not opened again in this process.
  std::optional<int> memoryRead;  // MemTotal once read
  bool memoryWarned = false;
  std::string version;
};
// Inside Application, SystemLanguage names the member function; the enum goes by this name.
using Language = ::lv::engine::SystemLanguage;

// The static is built on the first call, which the language makes thread-safe, so code running
// during static initialisation can already use it.
AppState& App() {
  static AppState s;
  return s;
}
}  // namespace

Event<bool>& Application::PauseChanged() { return App().pause; }
Event<bool>& Application::FocusChanged() { return App().focus; }
Event<>& Application::Quitting() { return App().quitting; }

void Application::SendPause(bool paused) {
  // Stored before the event is raised, so a handler that asks IsPaused sees the new value. Repeats
  // are not filtered: sending the same value twice raises the event twice.
  App().paused = paused;
  App().pause.Invoke(paused);
}
void Application::SendFocus(bool focused) {
  App().focused = focused;
  App().focus.Invoke(focused);
}

void Application::Quit(int exitCode) {
  auto& s = App();
  // The first call wins: Quit(3) followed by Quit(0) leaves an exit code of 3. Because the flag is
  // set before Quitting is raised, a handler that calls Quit again returns here instead of
  // recursing.
  if (s.quitRequested) return;
  s.quitRequested = true;
  s.exitCode = exitCode;
  s.quitting.Invoke();
}
bool Application::IsQuitRequested() { return App().quitRequested; }
int Application::ExitCode() { return App().exitCode; }
bool Application::IsPaused() { return App().paused; }
bool Application::IsFocused() { return App().focused; }

void Application::OpenURL(std::string_view url) {
  std::lock_guard lock(App().mutex);
  App().openedUrls.emplace_back(url);
}

std::vector<std::string> Application::OpenedUrls() {
  std::lock_guard lock(App().mutex);
  // The copy is made while the lock is held, so the caller can walk its list while another thread
  // appends to the original.
  return App().openedUrls;
}

// Relaxed order is enough because the number stands alone: no other data is published along with
// it.
int Application::TargetFrameRate() { return App().targetFrameRate.load(std::memory_order_relaxed); }

void Application::SetTargetFrameRate(int frameRate) {
  App().targetFrameRate.store(frameRate, std::memory_order_relaxed);
}

std::string Application::ClipboardText() {
  std::lock_guard lock(App().mutex);
  return App().clipboard;
}

void Application::SetClipboardText(std::string_view text) {
  std::lock_guard lock(App().mutex);
  App().clipboard = std::string(text);
}

SystemLanguage Application::LanguageFromLocale(std::string_view locale) {
  // With no separator this is npos, and substr(0, npos) then takes the whole name as the language.
  const std::size_t end = locale.find_first_of("_-.@");
  const std::string language = ToLowerAscii(locale.substr(0, end));
  // The region is what lies between the first separator and a following '.' or '@'. For
  // "zh_TW.UTF-8", end is 2 and the dot is at 5, so two characters from 3 give "tw". Without a dot
  // the count is huge and substr cuts it at the end of the text. In "th.UTF-8" the first separator
  // already starts the encoding, so there is no region.
  const std::string region = end == std::string_view::npos || locale[end] == '.' || locale[end] == '@'
                                 ? std::string()
                                 : ToLowerAscii(locale.substr(end + 1, locale.find_first_of(".@", end + 1) - end - 1));
  // Codes must be in lower case, since they are compared with the lowered language. Several codes
  // may share a value, as "iw" and "he" do for Hebrew.
  static const std::pair<const char*, Language> kLanguages[] = {
      {"af", Language::Afrikaans}, {"ar", Language::Arabic},     {"eu", Language::Basque},
      {"be", Language::Belarusian}, {"bg", Language::Bulgarian}, {"ca", Language::Catalan},
      {"cs", Language::Czech},      {"da", Language::Danish},    {"nl", Language::Dutch},
      {"en", Language::English},    {"et", Language::Estonian},  {"fo", Language::Faroese},
      {"fi", Language::Finnish},    {"fr", Language::French},    {"de", Language::German},
      {"el", Language::Greek},      {"he", Language::Hebrew},    {"iw", Language::Hebrew},
      {"hu", Language::Hungarian},  {"is", Language::Icelandic}, {"id", Language::Indonesian},
      {"in", Language::Indonesian}, {"it", Language::Italian},   {"ja", Language::Japanese},
      {"ko", Language::Korean},     {"lv", Language::Latvian},   {"lt", Language::Lithuanian},
      {"no", Language::Norwegian},  {"nb", Language::Norwegian}, {"nn", Language::Norwegian},
      {"pl", Language::Polish},     {"pt", Language::Portuguese}, {"ro", Language::Romanian},
      {"ru", Language::Russian},    {"sh", Language::SerboCroatian}, {"sr", Language::SerboCroatian},
      {"hr", Language::SerboCroatian}, {"bs", Language::SerboCroatian}, {"sk", Language::Slovak},
      {"sl", Language::Slovenian},  {"es", Language::Spanish},   {"sv", Language::Swedish},
      {"th", Language::Thai},       {"tr", Language::Turkish},   {"uk", Language::Ukrainian},
      {"vi", Language::Vietnamese},
  };
  // Chinese is handled apart from the table because the language code alone does not choose
  // between the two scripts. A plain "zh" or an unlisted region gives Simplified.
  if (language == "zh") {
    const bool traditional = region == "tw" || region == "hk" || region == "mo" || region == "hant";
    return traditional ? Language::ChineseTraditional : Language::ChineseSimplified;
  }
  for (const auto& [code, value] : kLanguages) {
    if (language == code) return value;
  }
  return Language::Unknown;
}

SystemLanguage Application::SystemLanguage() {
  {
    std::lock_guard lock(App().mutex);
    if (App().languageOverride) return *App().languageOverride;
  }
  // The first variable that is set and not empty decides, even when its locale gives Unknown: with
  // LC_ALL=C, LANG is not looked at. Nothing is cached, so a changed environment shows at the next
  // call.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return LanguageFromLocale(value);
  }
  return Language::Unknown;
}

void Application::SetSystemLanguageOverride(std::optional<::lv::engine::SystemLanguage> language) {
  std::lock_guard lock(App().mutex);
  App().languageOverride = language;
}

std::optional<int> Application::ParseMemInfoTotalMb(std::string_view meminfo) {
  for (const std::string& line : Split(meminfo, '\n')) {
    if (!StartsWith(line, "MemTotal:")) continue;
    std::string rest = Trim(std::string_view(line).substr(9));
    // The first MemTotal line settles the result. If it is malformed, parsing ends with nothing
    // instead of searching further lines.
    if (!EndsWith(rest, "kB")) return std::nullopt;
    const auto kilobytes = TryParseInt64(std::string_view(rest).substr(0, rest.size() - 2));
    if (!kilobytes || *kilobytes < 0) return std::nullopt;
    // Whole megabytes, rounded down: 16384256 kB gives 16000. The limit below keeps the narrowing
    // to int from overflowing.
    const std::int64_t megabytes = *kilobytes / 1024;
    return megabytes > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                       : static_cast<int>(megabytes);
  }
  return std::nullopt;
}

int Application::SystemMemorySize() {
  auto& s = App();
  {
    // This lock ends with its block so that the file is read without holding the mutex. It also
    // has to be released before the second lock below, as a std::mutex cannot be locked twice by
    // one thread. Two threads may both read the file on first use, and each then stores its own
    // result.
    std::lock_guard lock(s.mutex);
    if (s.memoryOverride) return *s.memoryOverride;
    if (s.memoryRead) return *s.memoryRead;
  }
  std::optional<int> total;
  if (std::ifstream file("/proc/meminfo"); file) {
    std::ostringstream text;
    text << file.rdbuf();
    total = ParseMemInfoTotalMb(text.str());
  }
  std::lock_guard lock(s.mutex);
  if (total) {
    s.memoryRead = total;
    return *total;
  }
  // A failed read is not remembered, so each later call tries the file again, but the warning is
  // logged once per process.
  if (!s.memoryWarned) {
    s.memoryWarned = true;
    Debug::LogWarning("System memory size unknown: /proc/meminfo has no readable MemTotal");
  }
  return 0;
}

void Application::SetSystemMemorySizeOverride(std::optional<int> megabytes) {
  std::lock_guard lock(App().mutex);
  App().memoryOverride = megabytes;
}

std::string Application::Version() {
  std::lock_guard lock(App().mutex);
  return App().version;
}

void Application::SetVersion(std::string_view version) {
  std::lock_guard lock(App().mutex);
  App().version = std::string(version);
}

void Application::ResetForTests() {
  auto& s = App();
  // The lifecycle flags are reset outside the lock, as elsewhere, so this belongs on the thread
  // that drives them. Event subscribers are not removed.
  s.quitRequested = false;
  s.exitCode = 0;
  s.paused = false;
  s.focused = true;
  std::lock_guard lock(s.mutex);
  s.openedUrls.clear();
  s.targetFrameRate = -1;
  s.clipboard.clear();
  s.languageOverride.reset();
  s.memoryOverride.reset();
}

}  // namespace lv::engine
