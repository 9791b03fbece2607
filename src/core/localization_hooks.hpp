#pragma once
// How core reads the localized texts and the player's language: the localization system (ui) and
// the settings (app) sit above core, so they install these hooks at start-up and core calls them.
#include <functional>
#include <string>
#include <string_view>

#include "engine/system_language.hpp"

namespace Lumaville {

class SlotList;

class LocalizationHooks {
 public:
  using TextLookup = std::function<std::string(std::string_view key)>;
  using LanguageGetter = std::function<lv::engine::SystemLanguage()>;
  using LanguageSetter = std::function<void(lv::engine::SystemLanguage)>;

  // Installed on the main thread at start-up; an empty function restores the default.
  static void SetTextLookup(TextLookup lookup);
  static void SetLanguageGetter(LanguageGetter getter);
  // How a language change is stored in the player's settings (installed by the settings).
  static void SetLanguageSetter(LanguageSetter setter);

  // The text of a key in the current language. Without a lookup: "" for the empty key, else
  // "[" + key + "]" (the form of a missing key).
  static std::string GetText(std::string_view key);
  // The player's language; English without a getter.
  static lv::engine::SystemLanguage GetLanguage();
  // Stores the player's language through the installed setter; false when none is installed.
  static bool StoreLanguage(lv::engine::SystemLanguage language);
  // "[" + key + "]": how a key without a text shows.
  static std::string MissingKeyText(std::string_view key);

  // Removes every hook (tests).
  static void ResetForTests();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);
};

}  // namespace Lumaville
