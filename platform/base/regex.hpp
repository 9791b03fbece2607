#pragma once
// Regular expressions over UTF-8 text, on PCRE2 (UTF mode, JIT when available), made to behave like
// the original runtime the game's patterns and data were written for. What is aligned with the original runtime:
//   - \w is [\p{L}\p{Mn}\p{Nd}\p{Pc}] (Thai vowel and tone marks are word characters), \b and \B
//     follow that \w, \d is any Unicode decimal digit, \s Unicode white space, \v the vertical tab;
//   - group numbers: unnamed groups are numbered first, left to right, then named groups in order
//     of appearance (also for \1 back references in the pattern and $1 in replacements);
//   - character class subtraction [a-z-[aeiou]]; \uFFFF escapes, a surrogate pair written as two
//     of them standing for its one character; \xFF (and PCRE2's \x{1F600});
//   - '.' excludes only '\n'; '$' matches at the end or before a final '\n'; with Multiline '^'
//     also matches after a final '\n';
//   - iteration over matches: after an empty match the next search starts one character later;
//   - Replace substitutions $1, ${1}, ${name}, $$, $&, $`, $', $+, $_ (an unknown group stays literal);
//   - Split inserts the text of every group that took part in a match (in group-number order)
//     between the parts, and keeps empty parts: "item01>=5" split by "(.*?)([=><]+)([0-9]+)" gives
//     "", "item01", ">=", "5", "". Callers that want the non-empty parts drop them themselves.
// Not supported (a clear RegexError when compiling): balancing groups (?<a-b>...), explicitly
// numbered groups (?<3>...), branch reset (?|...). RightToLeft and ECMAScript options are absent.
// A group name used twice is an error here (the original runtime merges them). PCRE2-only syntax (possessive
// quantifiers, \K, (*VERB)...) is left as PCRE2 reads it. The rewriting reads '#' comments and
// which groups capture from the options given to the constructor: inline (?x) and (?n) switches
// still work in PCRE2, but a '[' inside an inline-(?x) comment is read as a set, and numbered back
// references combined with (?n) are refused rather than guessed.
//
// Positions: `index` / `length` are byte offsets into the UTF-8 input (for substr); `utf16Index` /
// `utf16Length` are the same positions in UTF-16 code units (the "character" positions the game
// reports). Ill-formed UTF-8 in the input never fails a match: those bytes match no pattern
// character and are copied through by Replace and Split.
//
// A Regex is immutable after construction and may be used from several threads at once; copies
// share the compiled pattern.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lv {

// The the original runtime option values, for the options that exist here.
enum class RegexOptions : std::uint32_t {
  None = 0,
  IgnoreCase = 1,
  Multiline = 2,
  ExplicitCapture = 4,  // plain (...) groups do not capture
  Compiled = 8,         // accepted, no effect (patterns are always JIT-compiled when possible)
  Singleline = 16,      // '.' matches '\n' too
  IgnorePatternWhitespace = 32,
  CultureInvariant = 512,  // accepted, no effect (matching is always culture-invariant)
};
constexpr RegexOptions operator|(RegexOptions a, RegexOptions b) {
  return static_cast<RegexOptions>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RegexOptions operator&(RegexOptions a, RegexOptions b) {
  return static_cast<RegexOptions>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(RegexOptions value, RegexOptions flag) {
  return (static_cast<std::uint32_t>(value) & static_cast<std::uint32_t>(flag)) != 0;
}

// An invalid pattern (or an unsupported construct); the message names the pattern, the reason
// and the position.
class RegexError : public std::invalid_argument {
 public:
  RegexError(const std::string& message, std::string pattern, std::size_t offset)
      : std::invalid_argument(message), pattern_(std::move(pattern)), offset_(offset) {}
  const std::string& Pattern() const { return pattern_; }
  // Byte offset in the pattern where the problem was found.
  std::size_t Offset() const { return offset_; }

 private:
  std::string pattern_;
  std::size_t offset_;
};

// A match that could not be completed (the backtracking or memory limit was reached: the pattern
// is too costly for this input). Never reported as "no match".
class RegexMatchError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RegexGroup {
  std::string name;  // the group's name, or its number as text for an unnamed group ("0", "1"...)
  bool success = false;
  std::string value;  // empty when !success
  std::size_t index = 0;
  std::size_t length = 0;
  std::size_t utf16Index = 0;
  std::size_t utf16Length = 0;
};

// One match. groups[0] is the whole match; groups[n] is group n in the original numbering. A failed match
// (success false) has the empty value and one unsuccessful group 0.
struct RegexMatch {
  bool success = false;
  std::string value;
  std::size_t index = 0;
  std::size_t length = 0;
  std::size_t utf16Index = 0;
  std::size_t utf16Length = 0;
  std::vector<RegexGroup> groups;

  // Group by number or name; an unknown one gives an unsuccessful, empty group (as the original runtime).
  const RegexGroup& operator[](std::size_t number) const;
  const RegexGroup& operator[](std::string_view name) const;
};

class Regex {
 public:
  using MatchEvaluator = std::function<std::string(const RegexMatch&)>;

  // Compiles the pattern; throws RegexError when it is invalid.
  explicit Regex(std::string_view pattern, RegexOptions options = RegexOptions::None);

  const std::string& Pattern() const;
  RegexOptions Options() const;
  const std::string& ToString() const { return Pattern(); }

  // Number of capturing groups, group 0 included (so a pattern without groups gives 1).
  std::size_t GroupCount() const;
  // Group names in group-number order ("0", "1", ..., then the named ones).
  std::vector<std::string> GetGroupNames() const;
  // The number of a named group ("2" gives 2 when that group exists), or -1.
  int GroupNumberFromName(std::string_view name) const;

  bool IsMatch(std::string_view input) const;
  // The first match at or after byte offset `startAt` (throws std::out_of_range past the end).
  RegexMatch Match(std::string_view input, std::size_t startAt = 0) const;
  // Every match, left to right.
  std::vector<RegexMatch> Matches(std::string_view input) const;
  // Calls `onMatch` for each match in turn until it returns false; no list is built.
  void ForEachMatch(std::string_view input, const std::function<bool(const RegexMatch&)>& onMatch) const;

  // Every match replaced by the substitution text / the evaluator's result.
  std::string Replace(std::string_view input, std::string_view replacement) const;
  std::string Replace(std::string_view input, const MatchEvaluator& evaluator) const;

  // See the file comment: the parts between matches, with the groups' texts inserted, empty parts
  // kept; no match gives the whole input as the one part.
  std::vector<std::string> Split(std::string_view input) const;

  // Static forms: compile (through a small thread-safe cache of recent patterns) and run.
  static bool IsMatch(std::string_view input, std::string_view pattern, RegexOptions options = RegexOptions::None);
  static RegexMatch Match(std::string_view input, std::string_view pattern, RegexOptions options = RegexOptions::None);
  static std::vector<RegexMatch> Matches(std::string_view input, std::string_view pattern,
                                         RegexOptions options = RegexOptions::None);
  static std::string Replace(std::string_view input, std::string_view pattern, std::string_view replacement,
                             RegexOptions options = RegexOptions::None);
  static std::string Replace(std::string_view input, std::string_view pattern, const MatchEvaluator& evaluator,
                             RegexOptions options = RegexOptions::None);
  static std::vector<std::string> Split(std::string_view input, std::string_view pattern,
                                        RegexOptions options = RegexOptions::None);

  // the original runtime's Regex.Escape: backslash before \ * + ? | { [ ( ) ^ $ . # and blank, and \t \n \f \r
  // for those characters, so that the text matches itself.
  static std::string Escape(std::string_view text);

  // The compiled pattern a static call would use (from the cache, or compiled and added).
  static Regex Cached(std::string_view pattern, RegexOptions options = RegexOptions::None);
  // How many compiled patterns the static forms keep (15 by default, like the original runtime); 0 disables.
  static std::size_t CacheSize();
  static void SetCacheSize(std::size_t size);

  struct Compiled;  // the compiled pattern and its group table (regex.cpp)

 private:
  explicit Regex(std::shared_ptr<const Compiled> compiled) : compiled_(std::move(compiled)) {}
  std::shared_ptr<const Compiled> compiled_;
};

}  // namespace lv
