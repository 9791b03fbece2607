/*
 * Keeps one text table per language behind a single mutex and answers key lookups from the table
 * of the current language. SetTable stores a table and then points core's text hook at GetText, so
 * callers of the hook and direct callers read the same data; ResetForTests undoes both.
 */
#include "ui/localization/localization_system.hpp"

#include <map>
#include <mutex>
#include <utility>

#include "core/localization_hooks.hpp"
#include "engine/debug.hpp"

namespace Lumaville {
namespace {

// Tables are written on the main thread; reads may come from worker threads (log texts).
struct Tables {
  std::mutex mutex;
  std::map<lv::engine::SystemLanguage, LocalizationSystem::Table> byLanguage;
};

Tables& AllTables() {
  static Tables tables;
  return tables;
}

}  // namespace

void LocalizationSystem::SetTable(lv::engine::SystemLanguage language, Table table) {
  {
    // The inner scope frees the mutex before InstallHooks runs, so no hook code is called with the
    // lock held.
    Tables& t = AllTables();
    std::lock_guard lock(t.mutex);
    t.byLanguage[language] = std::move(table);
  }
  InstallHooks();
}

void LocalizationSystem::InstallHooks() {
  LocalizationHooks::SetTextLookup([](std::string_view key) { return GetText(key); });
}

std::string LocalizationSystem::GetText(std::string_view key, bool isShowInvalidKey) {
  if (key.empty()) return {};
  const lv::engine::SystemLanguage language = GetCurrentLanguage();
  {
    Tables& t = AllTables();
    std::lock_guard lock(t.mutex);
    const auto table = t.byLanguage.find(language);
    if (table != t.byLanguage.end()) {
      const auto it = table->second.find(std::string(key));
      // The text is copied out while the lock is held, so a later SetTable cannot change what the
      // caller received.
      if (it != table->second.end()) return it->second;
    }
  }
  return isShowInvalidKey ? LocalizationHooks::MissingKeyText(key) : std::string(key);
}

lv::engine::SystemLanguage LocalizationSystem::GetCurrentLanguage() { return LocalizationHooks::GetLanguage(); }

void LocalizationSystem::ResetForTests() {
  {
    Tables& t = AllTables();
    std::lock_guard lock(t.mutex);
    t.byLanguage.clear();
  }
  LocalizationHooks::SetTextLookup(nullptr);
}

void LocalizationSystem::LogBadPattern(std::string_view key, const lv::FormatError& error) {
  lv::engine::Debug::LogError("Localized text of \"" + std::string(key) + "\" is not a valid format: " + error.what());
}

}  // namespace Lumaville
