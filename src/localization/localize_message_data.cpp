/*
 * Picks one text from an array by the language's index; GetText ignores the lookup's result, since
 * a miss already leaves the text empty.
 */
#include "localization/localize_message_data.hpp"

#include "engine/debug.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

std::string BaseLocalizeMessageData::GetText() const {
  std::string text;
  TryGetTextInLangauge(LocalizationSystem::GetCurrentLanguage(), text);
  return text;
}

bool BaseLocalizeMessageData::TryGetTextInLangauge(lv::engine::SystemLanguage language, std::string& text) const {
  const int index = LocalizationSystem::GetLanguageIndex(language);
  // With two texts, indexes 0 and 1 succeed, while -1 or 2 falls through to the warning.
  if (index >= 0 && static_cast<std::size_t>(index) < textArray.size()) {
    text = textArray[static_cast<std::size_t>(index)];
    return true;
  }
  lv::engine::Debug::LogWarning("Localize message in " + std::to_string(index) + " is not found!");
  text.clear();
  return false;
}

}  // namespace Lumaville
