/*
 * Routes core's text and language calls through three replaceable functions held in one static
 * object. The setters overwrite that shared state and the other calls read it each time, so a hook
 * takes effect from the next call on. Without hooks, reads fall back to the bracketed key and to
 * English, and storing reports false.
 */
#include "core/localization_hooks.hpp"

#include "core/slot_list.hpp"

#include <utility>

namespace Lumaville {
namespace {

struct Hooks {
  LocalizationHooks::TextLookup text;
  LocalizationHooks::LanguageGetter language;
  LocalizationHooks::LanguageSetter store;
};

// Built on first use, so a hook can be installed even from another file's static initialiser.
Hooks& Installed() {
  static Hooks hooks;
  return hooks;
}

}  // namespace

void LocalizationHooks::SetTextLookup(TextLookup lookup) { Installed().text = std::move(lookup); }

void LocalizationHooks::SetLanguageGetter(LanguageGetter getter) { Installed().language = std::move(getter); }

void LocalizationHooks::SetLanguageSetter(LanguageSetter setter) { Installed().store = std::move(setter); }

bool LocalizationHooks::StoreLanguage(lv::engine::SystemLanguage language) {
  const Hooks& hooks = Installed();
  if (!hooks.store) return false;
  hooks.store(language);
  return true;
}

std::string LocalizationHooks::GetText(std::string_view key) {
  const Hooks& hooks = Installed();
  if (hooks.text) return hooks.text(key);
  // Only the default treats the empty key specially; an installed lookup receives it too.
  if (key.empty()) return {};
  return MissingKeyText(key);
}

std::string LocalizationHooks::MissingKeyText(std::string_view key) {
  std::string text;
  text.reserve(key.size() + 2);
  text += '[';
  text += key;
  text += ']';
  return text;
}

lv::engine::SystemLanguage LocalizationHooks::GetLanguage() {
  const Hooks& hooks = Installed();
  return hooks.language ? hooks.language() : lv::engine::SystemLanguage::English;
}

void LocalizationHooks::ResetForTests() { Installed() = Hooks{}; }

void LocalizationHooks::AddSlots(SlotList& list) {
  // The pair counts as filled only when both are installed, and clearing empties both.
  list.Add("`LocalizationHooks` language getter and setter", "core", "`SettingManager::InstallHooks();`",
           [] { return Installed().language && Installed().store; },
           [] { Installed().language = nullptr; Installed().store = nullptr; });
  list.Add("`LocalizationHooks` text lookup", "core", "`LocalizationSystem::InstallHooks();`",
           [] { return static_cast<bool>(Installed().text); }, [] { Installed().text = nullptr; });
}

}  // namespace Lumaville
