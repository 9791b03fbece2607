/*
 * Looks for listed words in a text and can overwrite them in place, using separate word lists for
 * English and Thai. ContainsProfanity and CensorString each build a working text and pass it to
 * Find, which compiles each listed word when first needed, keeps it for later searches and records
 * the hits. In the Thai pass, a word's first match is checked against the allow list before its
 * hits are recorded. CensorString also tracks where each UTF-16 unit came from, so that a hit in
 * its cleaned-up text leads back to the sentence. A language needs its word list added before a
 * search, as Find passes over one without a list.
 */
#include "social/chat/wordsift.hpp"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string_view>

#include "base/text.hpp"
#include "engine/debug.hpp"

namespace Lumaville::Wordsift {

namespace {

// These two refuse a match that touches another ASCII letter. The listed word "bad" is not found
// in "badge", but it is found in "bad1", because a digit is not a letter here.
constexpr std::string_view kEnglishBefore = "(?<![a-zA-Z])";
constexpr std::string_view kEnglishAfter = "(?![a-zA-Z])";
// The characters that make a word a pattern rather than plain text.
constexpr std::string_view kPatternCharacters = "\\*+?|{}[]()^$.#";

std::string LanguageName(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::English: return "English";
    case SystemLanguage::Thai: return "Thai";
    default: return std::to_string(static_cast<int>(language));
  }
}

// One match of a word: its text and its place in UTF-16 units.
struct Hit {
  std::string value;
  // Counts in the text that was searched, not in the sentence; Working::origin translates it.
  std::size_t index = 0;
  std::size_t length = 0;
};

}  // namespace

// The text the words are looked for in. With origins, each UTF-16 unit knows the unit of the
// sentence it came from (-1 for the appended space), so a match can be traced back.
struct Wordsift::Working {
  std::string text;
  // When tracked, holds one entry per UTF-16 unit of text, so both must change together; otherwise
  // it stays empty.
  std::vector<std::int32_t> origin;
  bool tracked = false;

  // Takes out every occurrence of `word` (left to right, not overlapping).
  void RemoveAll(const std::string& word) {
    // Copies the stretches between occurrences, and their origins, into new buffers. Removing "ab"
    // from "abcab " with origins 0 1 2 3 4 -1 leaves "c " with origins 2 -1. The word must not be
    // empty: the search would then never move forward.
    std::string kept;
    std::vector<std::int32_t> keptOrigin;
    std::size_t pos = 0;
    // pos counts UTF-8 bytes in text while unit counts UTF-16 units in origin, so the two advance
    // by different amounts for non-ASCII text.
    std::size_t unit = 0;
    const std::size_t wordUnits = lv::Utf16Length(word);
    while (true) {
      const std::size_t hit = text.find(word, pos);
      const std::size_t end = hit == std::string::npos ? text.size() : hit;
      const std::string_view part = std::string_view(text).substr(pos, end - pos);
      const std::size_t units = lv::Utf16Length(part);
      kept.append(part);
      if (tracked) {
        // The bounds are clamped so that the iterators never run past the end of origin.
        const auto from = origin.begin() + static_cast<std::ptrdiff_t>(std::min(unit, origin.size()));
        const auto to = origin.begin() + static_cast<std::ptrdiff_t>(std::min(unit + units, origin.size()));
        keptOrigin.insert(keptOrigin.end(), from, to);
      }
      unit += units;
      if (hit == std::string::npos) break;
      unit += wordUnits;
      pos = hit + word.size();
    }
    text = std::move(kept);
    origin = std::move(keptOrigin);
  }
};

// ---- ProfanityBase --------------------------------------------------------------------------

void ProfanityBase::AddProfanity(WordList profanityList, SystemLanguage language) {
  if (!profanityList) throw std::invalid_argument("Value cannot be null. (Parameter 'profanityList')");
  // One list per language: emplace alone would silently ignore a second one, so the repeat is
  // reported as an exception.
  if (_profanities.contains(language)) {
    throw std::invalid_argument("An item with the same key has already been added. Key: " + LanguageName(language));
  }
  _profanities.emplace(language, std::move(profanityList));
}

// Gives null for a language without a list; Find takes that as nothing to search for.
const std::vector<std::string>* ProfanityBase::WordsOf(SystemLanguage language) const {
  const auto it = _profanities.find(language);
  return it == _profanities.end() ? nullptr : it->second.get();
}

// ---- AllowList ------------------------------------------------------------------------------

void AllowList::Add(WordList wordToAllowlist, std::string badWord, SystemLanguage language) {
  if (!wordToAllowlist) throw std::invalid_argument("Value cannot be null. (Parameter 'wordToAllowlist')");
  const auto held = _allowList.find(language);
  if (held == _allowList.end()) {
    // The list must be in place before the loop, because AddPossibleBadWordPair looks the word up
    // in it. The list is held rather than copied, so words added later for this language go into
    // this same list.
    _allowList.emplace(language, wordToAllowlist);
    for (const std::string& word : *wordToAllowlist) AddPossibleBadWordPair(badWord, lv::ToLower(word), language);
    return;
  }
  // A copy: the given list may be the language's own.
  const std::vector<std::string> given = *wordToAllowlist;
  std::vector<std::string>& words = *held->second;
  for (const std::string& word : given) {
    // A word already listed is not added twice, but it can still be paired with another badWord
    // below.
    if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
    AddPossibleBadWordPair(badWord, lv::ToLower(word), language);
  }
}

// Remembers that a match of badWord may really be part of allowWord. Nothing is stored when either
// is empty, or when allowWord, which Add passes in lower case, is not in the list in exactly that
// form.
void AllowList::AddPossibleBadWordPair(const std::string& badWord, const std::string& allowWord,
                                       SystemLanguage language) {
  if (badWord.empty() || allowWord.empty()) return;
  const auto list = _allowList.find(language);
  if (list == _allowList.end() || !list->second) return;
  const std::vector<std::string>& words = *list->second;
  const auto at = std::find(words.begin(), words.end(), allowWord);
  if (at == words.end()) return;
  // Stores a position rather than the word, so the order of the list must not change afterwards;
  // Add keeps to this by only appending.
  _possibleMisjudgeBadwords[language][badWord].push_back(static_cast<std::size_t>(at - words.begin()));
}

// Looks up the matched text itself, with exact case, and gives the allowed words paired with it.
// The result is true only when allowWords ends up non-empty.
bool AllowList::TryGetPossibleMisJudgeByWord(const std::string& badWord, std::vector<std::string>& allowWords,
                                             SystemLanguage language) const {
  allowWords.clear();
  const auto byLanguage = _possibleMisjudgeBadwords.find(language);
  const auto list = _allowList.find(language);
  if (byLanguage == _possibleMisjudgeBadwords.end() || list == _allowList.end()) return false;
  const auto positions = byLanguage->second.find(badWord);
  if (positions == byLanguage->second.end()) return false;
  for (const std::size_t position : positions->second) {
    // Guards against a list that has become shorter since the position was stored.
    if (position < list->second->size()) allowWords.push_back((*list->second)[position]);
  }
  return !allowWords.empty();
}

void AllowList::Clear() {
  _allowList.clear();
  _possibleMisjudgeBadwords.clear();
}

// ---- Wordsift -------------------------------------------------------------------------------

Wordsift::Wordsift() : allowList_(std::make_unique<::Lumaville::Wordsift::AllowList>()) {}

void Wordsift::AddProfanity(WordList profanityList, SystemLanguage language) {
  ProfanityBase::AddProfanity(std::move(profanityList), language);
}

bool Wordsift::HasEnglishCharacters(const std::string& text) {
  // Checking single bytes is enough, since every byte of a multi-byte UTF-8 character lies outside
  // the ASCII range.
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

bool Wordsift::HasThaiCharacters(const std::string& text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const lv::Utf8Char c = lv::DecodeUtf8(text, pos);
    // The bounds are the Unicode block for Thai.
    if (c.valid && c.codePoint >= 0x0E00 && c.codePoint <= 0x0E7F) return true;
    pos += c.length;
  }
  return false;
}

void Wordsift::WarnOnce(const std::string& pattern, const std::string& reason) {
  // Keyed by the pattern, so a word that fails on every search logs one line, whichever failure
  // came first.
  if (!warned_.insert(pattern).second) return;
  lv::engine::Debug::LogWarning("[Wordsift] The listed word \"" + pattern + "\" is skipped: " + reason);
}

// Gives the cached entry for the word at this index of the language's list. The reference points
// into a vector that a later call for the same language may resize, so use it before asking for
// the next word.
const Wordsift::Compiled& Wordsift::CompiledFor(SystemLanguage language, std::size_t index, const std::string& word) {
  std::vector<Compiled>& cache = compiled_[language];
  if (cache.size() <= index) cache.resize(index + 1);
  // The word is compared too, so an entry is rebuilt if the list now holds something else at this
  // index.
  if (cache[index].ready && cache[index].word == word) return cache[index];
  Compiled compiled;
  compiled.ready = true;
  compiled.word = word;
  if (language == SystemLanguage::English) {
    compiled.pattern = std::string(kEnglishBefore) + word + std::string(kEnglishAfter);
  } else {
    compiled.pattern = word;
    compiled.literal = !word.empty() && word.find_first_of(kPatternCharacters) == std::string::npos;
  }
  try {
    const lv::RegexOptions options =
        language == SystemLanguage::English ? lv::RegexOptions::IgnoreCase : lv::RegexOptions::None;
    compiled.regex.emplace(compiled.pattern, options);
  } catch (const lv::RegexError& e) {
    // The entry is still cached as ready, but without a regex, so Find skips the word and it is
    // not compiled again on each search.
    WarnOnce(compiled.pattern, e.what());
  }
  cache[index] = std::move(compiled);
  return cache[index];
}

namespace {

// Calls onHit for each non-empty match from the first, until it returns false or a match is
// empty. A literal word is searched as plain text, which finds what its pattern would.
void Walk(const std::string& text, const std::string& word, bool literal, const lv::Regex& regex,
          const std::function<bool(const Hit&)>& onHit) {
  if (literal) {
    // Literal words are never empty, so each step moves forward. Resuming after the whole word
    // keeps hits from overlapping: "aa" is found once in "aaa".
    const std::size_t units = lv::Utf16Length(word);
    for (std::size_t pos = text.find(word); pos != std::string::npos; pos = text.find(word, pos + word.size())) {
      if (!onHit(Hit{word, lv::ByteOffsetToUtf16Index(text, pos), units})) return;
    }
    return;
  }
  regex.ForEachMatch(text, [&onHit](const lv::RegexMatch& m) {
    if (m.length == 0) return false;
    return onHit(Hit{m.value, m.utf16Index, m.utf16Length});
  });
}

}  // namespace

// Runs the English list, then the Thai one, so with stopAtFirstMatch an English hit is reported
// even if a Thai word stands earlier in the text. Recorded positions refer to the working text at
// that moment, which shrinks when an allowed word is removed.
void Wordsift::Find(Working& working, bool stopAtFirstMatch, std::vector<ProfanityFoundData>& found,
                    std::vector<std::int32_t>* maskedSource) {
  found.clear();
  if (working.text.empty()) return;
  bool stopped = false;
  const auto record = [&](const Hit& hit, const std::string& pattern) {
    found.emplace_back(hit.value, pattern, static_cast<std::int32_t>(hit.index), static_cast<std::int32_t>(hit.length));
    if (maskedSource != nullptr) {
      for (std::size_t unit = hit.index; unit < hit.index + hit.length && unit < working.origin.size(); ++unit) {
        // Must be read now: a later RemoveAll shifts the units, and hit.index would then point at
        // other origins.
        maskedSource->push_back(working.origin[unit]);
      }
    }
    // Returning false ends only the current Walk; the flag lets the loops over the words stop as
    // well.
    stopped = stopAtFirstMatch;
    return !stopped;
  };

  if (const std::vector<std::string>* words = WordsOf(SystemLanguage::English);
      words != nullptr && HasEnglishCharacters(working.text)) {
    for (std::size_t i = 0; i < words->size(); ++i) {
      const std::string& word = (*words)[i];
      const Compiled& compiled = CompiledFor(SystemLanguage::English, i, word);
      if (!compiled.regex) continue;
      try {
        Walk(working.text, word, false, *compiled.regex, [&](const Hit& hit) { return record(hit, compiled.pattern); });
      } catch (const lv::RegexMatchError& e) {
        // Hits recorded before the exception stay in found, and the search goes on with the next
        // word.
        WarnOnce(compiled.pattern, e.what());
      }
      if (stopped) return;
    }
  }

  if (const std::vector<std::string>* words = WordsOf(SystemLanguage::Thai);
      words != nullptr && HasThaiCharacters(working.text)) {
    std::vector<std::string> allowWords;
    for (std::size_t i = 0; i < words->size(); ++i) {
      const std::string& word = (*words)[i];
      const Compiled& compiled = CompiledFor(SystemLanguage::Thai, i, word);
      if (!compiled.regex) continue;
      try {
        std::optional<std::string> first;
        if (compiled.literal) {
          if (working.text.find(word) != std::string::npos) first = word;
        } else if (const lv::RegexMatch m = compiled.regex->Match(working.text); m.success) {
          first = m.value;
        }
        if (!first) continue;
        if (allowList_->TryGetPossibleMisJudgeByWord(*first, allowWords, SystemLanguage::Thai)) {
          const auto present = std::find_if(allowWords.begin(), allowWords.end(), [&working](const std::string& allow) {
            return !allow.empty() && working.text.find(allow) != std::string::npos;
          });
          if (present != allowWords.end()) {
            // The innocent word is not blamed, and later words do not see it.
            working.RemoveAll(*present);
            continue;
          }
        }
        Walk(working.text, word, compiled.literal, *compiled.regex,
             [&](const Hit& hit) { return record(hit, compiled.pattern); });
      } catch (const lv::RegexMatchError& e) {
        WarnOnce(compiled.pattern, e.what());
      }
      if (stopped) return;
    }
  }
}

bool Wordsift::ContainsProfanity(const std::string& text, bool stopAtFirstMatch, std::vector<ProfanityFoundData>& found) {
  Working working;
  // The text is searched as given, without the clean-up CensorString does: "b.a.d" does not match
  // the listed word "bad" here. Origins stay empty because nothing is masked.
  working.text = text;
  Find(working, stopAtFirstMatch, found, nullptr);
  return !found.empty();
}

std::string Wordsift::CensorString(const std::string& sentence, char16_t censorCharacter) {
  if (sentence.empty()) return {};
  // The sentence's characters with their UTF-16 positions.
  struct Character {
    char32_t codePoint;
    std::int32_t unit;
    std::int32_t units;
  };
  std::vector<Character> characters;
  std::int32_t unit = 0;
  for (std::size_t pos = 0; pos < sentence.size();) {
    const lv::Utf8Char c = lv::DecodeUtf8(sentence, pos);
    // These counts are later used as indexes into the result of Utf8ToUtf16. A code point from
    // 0x10000 up takes a surrogate pair, hence two units.
    const std::int32_t units = c.valid && c.codePoint >= 0x10000 ? 2 : 1;
    characters.push_back(Character{c.codePoint, unit, units});
    unit += units;
    pos += c.length;
  }
  std::size_t begin = 0;
  std::size_t end = characters.size();
  while (begin < end && lv::IsWhiteSpace(characters[begin].codePoint)) ++begin;
  while (end > begin && lv::IsWhiteSpace(characters[end - 1].codePoint)) --end;

  Working working;
  working.tracked = true;
  for (std::size_t i = begin; i < end; ++i) {
    const Character& c = characters[i];
    // Dropping punctuation joins letters it separated. "B.a-d!" becomes "bad " with origins 0 2 4
    // -1, so if "bad" is listed and the censor character is '*', the result is "*.*-*!".
    if (!lv::IsWordCharacter(c.codePoint) && !lv::IsWhiteSpace(c.codePoint)) continue;
    const char32_t lower = lv::ToLower(c.codePoint);
    lv::AppendUtf8(working.text, lower);
    const std::int32_t units = lower >= 0x10000 ? 2 : 1;
    // The min keeps the origin inside the source character when its lower-case form has more
    // units.
    for (std::int32_t k = 0; k < units; ++k) working.origin.push_back(c.unit + std::min(k, c.units - 1));
  }
  working.text.push_back(' ');
  working.origin.push_back(-1);

  std::vector<ProfanityFoundData> found;
  std::vector<std::int32_t> masked;
  Find(working, false, found, &masked);

  std::u16string result = lv::Utf8ToUtf16(sentence);
  for (const std::int32_t source : masked) {
    // Skips the appended space, whose origin is -1. Overlapping hits may name a unit twice, which
    // only writes the same character again.
    if (source >= 0 && static_cast<std::size_t>(source) < result.size()) result[static_cast<std::size_t>(source)] = censorCharacter;
  }
  return lv::Utf16ToUtf8(result);
}

}  // namespace Lumaville::Wordsift
