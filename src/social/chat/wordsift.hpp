#pragma once
// Wordsift: the word filter behind ProfanityChecker. It finds listed words of a language in a
// text and masks them.
//
// English words are separated by spaces and punctuation, so an English word is found only where no
// Latin letter touches it on either side, in any letter case. Thai is written without spaces, so a
// Thai word is found anywhere, with its letter case; an innocent Thai word that contains a listed
// one can be named in the allow list of that listed word, and a text that holds the innocent word
// is not blamed for the listed one (the innocent word is taken out of the text before the
// following Thai words are looked for).
//
// Every listed word is a regular-expression fragment. A fragment that does not compile, or whose
// match the engine gives up on as too costly, is skipped and logged once; the other words still
// count. A language without a list has no words. Positions and lengths are UTF-16 units.
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/regex.hpp"
#include "engine/system_language.hpp"

namespace Lumaville::Wordsift {

using lv::engine::SystemLanguage;
using WordList = std::shared_ptr<std::vector<std::string>>;

// One match: where it is in the text that was checked, the pattern that matched and the text.
struct ProfanityFoundData {
  std::int32_t index = 0;
  std::int32_t length = 0;
  std::string regexMatch;
  std::string value;

  ProfanityFoundData(std::string value, std::string pattern, std::int32_t index, std::int32_t length)
      : index(index), length(length), regexMatch(std::move(pattern)), value(std::move(value)) {}
  bool operator==(const ProfanityFoundData&) const = default;
};

namespace Interfaces {

class IAllowList {
 public:
  virtual ~IAllowList() = default;
  virtual void Add(WordList wordToAllowlist, std::string badWord, SystemLanguage language) = 0;
  virtual void Clear() = 0;
  virtual bool TryGetPossibleMisJudgeByWord(const std::string& badWord, std::vector<std::string>& allowWords,
                                            SystemLanguage language) const = 0;
};

class IWordsift {
 public:
  virtual ~IWordsift() = default;
  virtual void AddProfanity(WordList profanityList, SystemLanguage language) = 0;
  virtual IAllowList& AllowList() = 0;
  virtual std::string CensorString(const std::string& sentence, char16_t censorCharacter) = 0;
};

}  // namespace Interfaces

// The listed words of each language.
class ProfanityBase {
 public:
  virtual ~ProfanityBase() = default;

  // The list itself is kept, not a copy. A missing list throws std::invalid_argument naming
  // "profanityList"; a second list for a language already present throws std::invalid_argument.
  virtual void AddProfanity(WordList profanityList, SystemLanguage language);
  void Clear() { _profanities.clear(); }
  // The number of languages with a list.
  std::size_t Count() const { return _profanities.size(); }

 protected:
  // The words of a language, or nothing.
  const std::vector<std::string>* WordsOf(SystemLanguage language) const;

  std::map<SystemLanguage, WordList> _profanities;
};

// For each bad word of a language, the allowed words that contain it.
class AllowList final : public Interfaces::IAllowList {
 public:
  // The first list of a language is kept itself; later lists add the words it does not hold yet
  // (exact comparison). Each given word is paired with the bad word by its invariant lower-case
  // form, so a word given with capitals is paired only when its lower-case form is listed too.
  // A missing list throws std::invalid_argument naming "wordToAllowlist".
  void Add(WordList wordToAllowlist, std::string badWord, SystemLanguage language) override;
  // Pairs the bad word with the first position of the allowed word in the language's list;
  // nothing when either is empty or the allowed word is not listed. Pairing twice keeps both.
  void AddPossibleBadWordPair(const std::string& badWord, const std::string& allowWord, SystemLanguage language);
  // The allowed words paired with the bad word (exact comparison), in pairing order; true when
  // there is any. The list is emptied first.
  bool TryGetPossibleMisJudgeByWord(const std::string& badWord, std::vector<std::string>& allowWords,
                                    SystemLanguage language) const override;
  void Clear() override;

 private:
  std::map<SystemLanguage, WordList> _allowList;
  std::map<SystemLanguage, std::map<std::string, std::vector<std::size_t>>> _possibleMisjudgeBadwords;
};

class Wordsift final : public ProfanityBase, public Interfaces::IWordsift {
 public:
  Wordsift();

  void AddProfanity(WordList profanityList, SystemLanguage language) override;
  Interfaces::IAllowList& AllowList() override { return *allowList_; }

  // Whether the text holds a listed word: English words when it holds a Latin letter, Thai words
  // when it holds a Thai character. The matches go to `found` (emptied first); with
  // stopAtFirstMatch the first one ends the search.
  bool ContainsProfanity(const std::string& text, bool stopAtFirstMatch, std::vector<ProfanityFoundData>& found);
  // The sentence as typed (length, letter case, spacing and punctuation) with every character of
  // a listed word replaced by the mask character. The words are looked for in a working copy:
  // trimmed, lower-cased, without characters that are neither word characters nor white space
  // (so "b.a.d" is found, and only its letters are masked), with one space appended.
  std::string CensorString(const std::string& sentence, char16_t censorCharacter) override;

  // A character of the class [a-zA-Z].
  static bool HasEnglishCharacters(const std::string& text);
  // A character from U+0E00 to U+0E7F.
  static bool HasThaiCharacters(const std::string& text);

 private:
  struct Working;
  struct Compiled {
    bool ready = false;
    std::string word;
    std::string pattern;
    std::optional<lv::Regex> regex;  // nothing: the word does not compile
    bool literal = false;            // a Thai word without pattern characters: a plain search
  };

  void Find(Working& working, bool stopAtFirstMatch, std::vector<ProfanityFoundData>& found,
            std::vector<std::int32_t>* maskedSource);
  // The compiled pattern of the language's word at `index` (compiled again when the word there
  // changed).
  const Compiled& CompiledFor(SystemLanguage language, std::size_t index, const std::string& word);
  void WarnOnce(const std::string& pattern, const std::string& reason);

  std::unique_ptr<::Lumaville::Wordsift::AllowList> allowList_;
  // Patterns are compiled at their first use and kept, by language and position in its list.
  std::map<SystemLanguage, std::vector<Compiled>> compiled_;
  std::set<std::string> warned_;
};

}  // namespace Lumaville::Wordsift
