/*
 * Fills two Wordsift filters from word-list data and answers the game's masking and lookup calls
 * from them. Each public check takes the singleton and looks at the filter it needs; when that
 * filter is absent it runs Initialize, which tries both lists, and then falls back to a harmless
 * answer if the filter is still absent. Load turns one data file into one filter, language by
 * language, skipping entries it cannot use and giving null when the whole file is unusable. Both
 * loads write the same mask character, so their order matters.
 */
#include "social/chat/profanity_checker.hpp"

#include <exception>
#include <map>
#include <optional>
#include <vector>

#include "base/culture.hpp"
#include "base/json/json.hpp"
#include "base/text.hpp"
#include "data/data_resource.hpp"
#include "engine/debug.hpp"
#include "social/chat/wordsift.hpp"

namespace Lumaville {

namespace {

using lv::engine::Debug;
using lv::engine::SystemLanguage;
using WordLists = std::map<std::string, std::optional<std::vector<std::string>>>;

// One word-list file.
struct ProfanityData {
  // UTF-8 text of which only the first UTF-16 unit is used; empty leaves the mask as it was.
  std::string replacementCharacter;
  // Language key to bad words; a language may be present with no list at all.
  WordLists profanitys;
  // Language key, then bad word, then the words allowed in spite of it.
  std::map<std::string, WordLists> allowWordsByBadWord;
};
LV_JSON_STRUCT(ProfanityData, (), (replacementCharacter, profanitys, allowWordsByBadWord))

constexpr const char* kTag = "[ProfanityChecker] ";

// A language key: "English" or "Thai" in any letter case, or a language number.
std::optional<SystemLanguage> LanguageOf(const std::string& key) {
  if (lv::EqualsIgnoreCase(key, "English")) return SystemLanguage::English;
  if (lv::EqualsIgnoreCase(key, "Thai")) return SystemLanguage::Thai;
  // For example "10" parses to 10, lies in the range and is cast to the language with that number;
  // "-1" and unknown names fall through to nullopt, which Load treats as an entry to skip.
  const std::optional<std::int32_t> number = lv::TryParseInt32(key);
  if (number && *number >= 0 && *number <= static_cast<std::int32_t>(SystemLanguage::Unknown)) {
    return static_cast<SystemLanguage>(*number);
  }
  return std::nullopt;
}

// Copies the words into a vector the filter can share, since the parsed data is gone once Load
// returns. An absent list becomes a null pointer, an empty one an empty vector.
Wordsift::WordList ListOf(const std::optional<std::vector<std::string>>& words) {
  return words ? std::make_shared<std::vector<std::string>>(*words) : nullptr;
}

}  // namespace

// Defined here because the header only declares Wordsift, and destroying the unique_ptr members
// needs the complete type.
ProfanityChecker::ProfanityChecker() = default;
ProfanityChecker::~ProfanityChecker() = default;

std::unique_ptr<Wordsift::Wordsift> ProfanityChecker::Load(std::string_view key) {
  std::optional<ProfanityData> data;
  try {
    // Reading can fail in two ways, by an exception or by an empty result; both are logged and end
    // in null, so no read error of a std::exception type reaches a text check.
    data = DataResource::GetData<ProfanityData>(key);
  } catch (const std::exception& e) {
    Debug::LogError(std::string(kTag) + "The word list " + std::string(key) + " could not be read: " + e.what());
    return nullptr;
  }
  if (!data) {
    Debug::LogError(std::string(kTag) + "The word list " + std::string(key) + " is missing or is not a word list");
    return nullptr;
  }
  if (!data->replacementCharacter.empty()) {
    const std::u16string mask = lv::Utf8ToUtf16(data->replacementCharacter);
    const char16_t first = mask.front();
    // A character outside the basic plane takes two units: U+1F600 becomes D83D DE00, and masking
    // with D83D alone would give broken text. Such a file keeps the earlier mask, and its words
    // still load.
    if (first >= 0xD800 && first <= 0xDFFF) {
      Debug::LogWarning(std::string(kTag) + "The mask character of " + std::string(key) + " is not one UTF-16 unit");
    } else {
      censoringCharacter = first;
    }
  }
  auto filter = std::make_unique<Wordsift::Wordsift>();
  const auto warnLanguage = [key](const std::string& language) {
    Debug::LogWarning(std::string(kTag) + "The word list " + std::string(key) + " names an unknown language \"" +
                      language + "\"");
  };
  // An unknown language or a rejected list costs only that entry; the loop goes on with the rest.
  for (const auto& [name, words] : data->profanitys) {
    const std::optional<SystemLanguage> language = LanguageOf(name);
    if (!language) {
      warnLanguage(name);
      continue;
    }
    try {
      filter->AddProfanity(ListOf(words), *language);
    } catch (const std::invalid_argument& e) {
      Debug::LogWarning(std::string(kTag) + "The words of " + name + " in " + std::string(key) + " are skipped: " + e.what());
    }
  }
  for (const auto& [name, byBadWord] : data->allowWordsByBadWord) {
    const std::optional<SystemLanguage> language = LanguageOf(name);
    if (!language) {
      warnLanguage(name);
      continue;
    }
    for (const auto& [badWord, allowed] : byBadWord) {
      try {
        filter->AllowList().Add(ListOf(allowed), badWord, *language);
      } catch (const std::invalid_argument& e) {
        Debug::LogWarning(std::string(kTag) + "The allowed words of \"" + badWord + "\" in " + std::string(key) +
                          " are skipped: " + e.what());
      }
    }
  }
  return filter;
}

void ProfanityChecker::Initialize() {
  ProfanityChecker& self = Instance();
  // A filter is replaced only when its load succeeded, so a failed reload keeps the old words in
  // use. The bad words must stay first, because the second load may overwrite the mask character.
  if (std::unique_ptr<Wordsift::Wordsift> badWords = self.Load(kProfanityDataKey)) self.badWordsFilter = std::move(badWords);
  if (std::unique_ptr<Wordsift::Wordsift> prohibited = self.Load(kProhibitedWordsKey)) {
    self.prohibitedFilter = std::move(prohibited);
  }
}

std::string ProfanityChecker::Censoring(std::string text) {
  ProfanityChecker& self = Instance();
  if (!self.badWordsFilter) Initialize();
  if (!self.badWordsFilter) return text;
  return self.badWordsFilter->CensorString(text, self.censoringCharacter);
}

// The pointer to member lets both public checks share this one path: a missing filter triggers a
// load of both lists, and the member is tested again afterwards.
bool ProfanityChecker::Contains(std::unique_ptr<Wordsift::Wordsift> ProfanityChecker::*filter, const std::string& text) {
  ProfanityChecker& self = Instance();
  if (!(self.*filter)) Initialize();
  if (!(self.*filter)) return false;
  // The call needs somewhere to put its matches; only its yes or no is passed on.
  std::vector<Wordsift::ProfanityFoundData> found;
  return (self.*filter)->ContainsProfanity(text, true, found);
}

bool ProfanityChecker::ContainsProfanity(std::string text) { return Contains(&ProfanityChecker::badWordsFilter, text); }

bool ProfanityChecker::ContainsProhibitedWords(std::string text) {
  return Contains(&ProfanityChecker::prohibitedFilter, text);
}

}  // namespace Lumaville
