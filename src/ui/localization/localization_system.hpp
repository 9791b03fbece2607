#pragma once
// LocalizationSystem: the game's texts by key, one default table per language, read in the player's
// language; it installs core's text hook so that lower folders read the same tables.
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/format.hpp"
#include "engine/system_language.hpp"

namespace Lumaville {

class LocalizationSystem {
 public:
  using Table = std::unordered_map<std::string, std::string>;

  // Replaces the default table of a language (and installs the hook).
  static void SetTable(lv::engine::SystemLanguage language, Table table);
  // Points core's text hook at GetText.
  static void InstallHooks();

  // The text of `key` in the current language's table: "" for the empty key; for a key the
  // table lacks, "[" + key + "]" when isShowInvalidKey, else the key itself.
  static std::string GetText(std::string_view key, bool isShowInvalidKey = true);

  // The text of `key` used as a composite format pattern ("{0}" is the first argument). An empty
  // text is returned as it is; a text that is not a valid pattern is logged and returned unfilled.
  template <typename... Args>
  static std::string GetTextFormat(std::string_view key, const Args&... args) {
    std::string text = GetText(key);
    if (text.empty()) return text;
    try {
      return lv::Format(text, args...);
    } catch (const lv::FormatError& error) {
      LogBadPattern(key, error);
      return text;
    }
  }

  // The language chosen in the settings.
  static lv::engine::SystemLanguage GetCurrentLanguage();

  // Drops every table and the hook (tests).
  static void ResetForTests();

 private:
  static void LogBadPattern(std::string_view key, const lv::FormatError& error);
};

}  // namespace Lumaville
