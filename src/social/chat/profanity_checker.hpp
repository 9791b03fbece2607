#pragma once
// ProfanityChecker: the game's word filter for every text a player writes (chat lines, the
// megaphone, club and profile texts, names). It loads two word lists, the bad words
// ("Data/ProfanityData") and the prohibited words ("Data/ProhibitedWords"), each a data file
// {"replacementCharacter", "profanitys": {language: [word...]}, "allowWordsByBadWord":
// {language: {bad word: [allowed word...]}}} with languages named "English" and "Thai" (or by
// their numbers, 10 and 36).
//
// The lists load at the main scene's service start-up, or at the first check; a list that is
// missing or cannot be read leaves its filter unloaded, logged, and the next check reads both
// files again. An unloaded filter never throws: Censoring gives the text back unchanged and the
// Contains checks find nothing. The mask character is the first character of the files'
// "replacementCharacter" (the prohibited list, read second, decides), "*" when neither names one.
// Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "core/singleton.hpp"

namespace Lumaville {

namespace Wordsift {
class Wordsift;
}

class ProfanityChecker : public Singleton<ProfanityChecker> {
 public:
  static constexpr std::string_view kProfanityDataKey = "Data/ProfanityData";
  static constexpr std::string_view kProhibitedWordsKey = "Data/ProhibitedWords";
  static constexpr char16_t kDefaultCensoringCharacter = u'*';

  ProfanityChecker();
  ~ProfanityChecker();

  // Reads both word lists (again) into new filters.
  static void Initialize();
  // The text with its bad words masked, letter case, spacing and punctuation kept.
  static std::string Censoring(std::string text);
  // Whether the text holds a bad word / a prohibited word (names are refused on either).
  static bool ContainsProfanity(std::string text);
  static bool ContainsProhibitedWords(std::string text);

  // The state of the instance, for tests and the settings' readouts.
  bool HasBadWordsFilter() const { return badWordsFilter != nullptr; }
  bool HasProhibitedFilter() const { return prohibitedFilter != nullptr; }
  char16_t CensoringCharacter() const { return censoringCharacter; }

 private:
  // The file's filter, or nothing when it cannot be read (logged); sets the mask character.
  std::unique_ptr<Wordsift::Wordsift> Load(std::string_view key);
  // Whether the filter (loaded first when absent) finds a word in the text; false while unloaded.
  static bool Contains(std::unique_ptr<Wordsift::Wordsift> ProfanityChecker::*filter, const std::string& text);

  char16_t censoringCharacter = kDefaultCensoringCharacter;
  std::unique_ptr<Wordsift::Wordsift> badWordsFilter;
  std::unique_ptr<Wordsift::Wordsift> prohibitedFilter;
};

}  // namespace Lumaville
