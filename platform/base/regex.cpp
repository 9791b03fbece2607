// Runs regular expressions of another runtime's dialect on PCRE2. Translator rewrites the pattern,
// and Compile builds the PCRE2 code from it together with a table from public group numbers to
// PCRE2's own. The matching methods share that result as const and bring their own match data,
// with Iterate driving those that visit several matches. Searches work in byte offsets, and
// results carry UTF-16 positions as well. The static forms take compiled patterns from a cache
// guarded by a mutex. The code unit width must be defined before pcre2.h is included.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "base/regex.hpp"

#include <pcre2.h>

#include <algorithm>
#include <list>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "base/text.hpp"

namespace lv {

// What copies of a Regex and the cache share through a shared_ptr to const: Compile fills it once
// and nothing changes it afterwards. It owns the PCRE2 code, hence no copying.
struct Regex::Compiled {
  struct Group {
    // Selects the group's pair in PCRE2's offset vector: its start is at 2 * n and its end at 2 *
    // n + 1.
    std::uint32_t pcreNumber = 0;
    std::string name;
  };
  std::string pattern;
  RegexOptions options = RegexOptions::None;
  pcre2_code* code = nullptr;
  std::vector<Group> groups;  // by the original runtime group number; groups[0] is the whole match
  std::unordered_map<std::string, int> numbers;  // name (and number as text) -> group number

  Compiled() = default;
  Compiled(const Compiled&) = delete;
  Compiled& operator=(const Compiled&) = delete;
  // pcre2_code_free ignores null, which covers a compilation that failed before there was any
  // code.
  ~Compiled() { pcre2_code_free(code); }
};

namespace {

using Compiled = Regex::Compiled;

// the original runtime's \w: letters, nonspacing marks, decimal digits, connector punctuation.
constexpr std::string_view kWordBody = "\\p{L}\\p{Mn}\\p{Nd}\\p{Pc}";

std::string WordClass() { return "[" + std::string(kWordBody) + "]"; }
std::string NonWordClass() { return "[^" + std::string(kWordBody) + "]"; }
// Spelled out with lookarounds so that \b agrees with the translated \w; PCRE2's own \b would go
// by PCRE2's word characters. At the start of "ab" nothing stands behind and a word character
// stands ahead, so the second alternative matches.
std::string Boundary() {
  const std::string w = WordClass();
  return "(?:(?<=" + w + ")(?!" + w + ")|(?<!" + w + ")(?=" + w + "))";
}
// Matches where both neighbours are word characters or neither is, so it also matches in an empty
// text.
std::string NonBoundary() {
  const std::string w = WordClass();
  return "(?:(?<=" + w + ")(?=" + w + ")|(?<!" + w + ")(?!" + w + "))";
}

bool AllDigits(std::string_view s) {
  // An empty text is not a number, so \k<> is not taken for group 0.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::size_t SaturatingNumber(std::string_view digits) {
  std::size_t n = 0;
  // Stops growing at 1,000,000, so a long run of digits cannot overflow; callers compare the
  // result with their group count and treat a larger number as no group. The input must hold ASCII
  // digits alone.
  for (char c : digits) n = std::min<std::size_t>(n * 10 + static_cast<std::size_t>(c - '0'), 1'000'000);
  return n;
}

// The offset counts bytes in the caller's pattern, not in the translated one.
[[noreturn]] void ThrowPattern(std::string_view pattern, std::size_t offset, const std::string& reason) {
  throw RegexError("Invalid pattern '" + std::string(pattern) + "' at offset " + std::to_string(offset) + ": " +
                       reason,
                   std::string(pattern), offset);
}

// Rewrites a pattern written for the original runtime into the PCRE2 pattern that matches the same way (see the
// header). Runs twice: the first pass only collects the capturing groups, so that the second can
// renumber back references into PCRE2's left-to-right numbering.
class Translator {
 public:
  // Keeps a view of the pattern, whose text must outlive the translator.
  Translator(std::string_view pattern, RegexOptions options)
      : p_(pattern),
        extended_(HasFlag(options, RegexOptions::IgnorePatternWhitespace)),
        explicitCapture_(HasFlag(options, RegexOptions::ExplicitCapture)) {}

  // Must be called before the results are read. The first pass runs with emit_ off, so it leaves
  // the output and the marks empty and just fills named_.
  void Run() {
    Pass();
    // the original runtime numbers unnamed groups first, then named ones; PCRE2 numbers all left to right.
    publicToPcre_.assign(1, 0);
    // For (a)(?<n>b)(c), named_ is {false, true, false} and the table becomes {0, 1, 3, 2}: public
    // group 2 is PCRE2's 3, and the named group, public 3, is PCRE2's 2.
    for (std::size_t k = 0; k < named_.size(); ++k) {
      if (!named_[k]) publicToPcre_.push_back(k + 1);
    }
    for (std::size_t k = 0; k < named_.size(); ++k) {
      if (named_[k]) publicToPcre_.push_back(k + 1);
    }
    emit_ = true;
    i_ = 0;
    // The second pass collects the groups again; without clearing, the list would hold each group
    // twice and the comparison in Compile would fail.
    named_.clear();
    Pass();
  }

  const std::string& Output() const { return out_; }
  const std::vector<bool>& Named() const { return named_; }
  // Byte offset in the original pattern for a byte offset in the output.
  std::size_t SourceOffset(std::size_t outOffset) const {
    // The marks rise with the output offset, so the last one at or before outOffset is the piece
    // of pattern that produced it. For \w+ the class fills output bytes 0 to 24: an error at 10 is
    // reported at 0, one at 25 at 2.
    std::size_t best = 0;
    for (auto [out, in] : marks_) {
      if (out > outOffset) break;
      best = in;
    }
    return best;
  }
  bool Renumbered() const { return renumbered_; }

 private:
  void Put(std::string_view s) {
    if (emit_) out_.append(s);
  }
  void Mark() {
    if (emit_) marks_.emplace_back(out_.size(), i_);
  }
  [[noreturn]] void Fail(std::size_t offset, const std::string& reason) const { ThrowPattern(p_, offset, reason); }

  // Copies one whole UTF-8 character.
  void CopyChar() {
    // Moves by at least one byte, so the passes get past malformed text too.
    const std::size_t len = std::max<std::size_t>(1, DecodeUtf8(p_, i_).length);
    Put(p_.substr(i_, len));
    i_ += len;
  }
  // Copies up to and including `close` (or to the end).
  void CopyThrough(char close) {
    const std::size_t end = p_.find(close, i_);
    // A missing close takes the rest of the pattern, which leaves the verdict to PCRE2.
    const std::size_t stop = end == std::string_view::npos ? p_.size() : end + 1;
    Put(p_.substr(i_, stop - i_));
    i_ = stop;
  }
  void CopyQuoted() {  // \Q...\E, as PCRE2 reads it
    // The search starts behind the \Q itself; without \E the quotation runs to the end of the
    // pattern.
    const std::size_t end = p_.find("\\E", i_ + 2);
    const std::size_t stop = end == std::string_view::npos ? p_.size() : end + 2;
    Put(p_.substr(i_, stop - i_));
    i_ = stop;
  }
  void CopyProperty() {  // \p{Name} or \pL
    if (i_ + 2 < p_.size() && p_[i_ + 2] == '{') {
      CopyThrough('}');
    } else {
      // The short form copies the backslash and the letter, then one whole character as the
      // property's name.
      Put(p_.substr(i_, 2));
      i_ += 2;
      if (i_ < p_.size()) CopyChar();
    }
  }
  // \uXXXX at i_ (exactly four hex digits, as the original runtime) as PCRE2's \x{XXXX}; a surrogate pair written
  // as two escapes becomes its one character. False when i_ holds no such escape.
  bool UnicodeEscape(std::string& out) {
    const auto hex4 = [&](std::size_t at, std::uint32_t& v) {
      if (at + 6 > p_.size() || p_[at] != '\\' || p_[at + 1] != 'u') return false;
      v = 0;
      for (std::size_t k = at + 2; k < at + 6; ++k) {
        const char h = p_[k];
        const int d = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
        if (d < 0) return false;
        v = v * 16 + static_cast<std::uint32_t>(d);
      }
      return true;
    };
    std::uint32_t v = 0;
    if (!hex4(i_, v)) return false;
    i_ += 6;
    std::uint32_t low = 0;
    if (v >= 0xD800 && v <= 0xDBFF && hex4(i_, low) && low >= 0xDC00 && low <= 0xDFFF) {
      v = 0x10000 + ((v - 0xD800) << 10) + (low - 0xDC00);
      i_ += 6;
    }
    static const char kHex[] = "0123456789ABCDEF";
    std::string digits;
    for (; v; v >>= 4) digits.insert(digits.begin(), kHex[v & 0xF]);
    out += "\\x{" + (digits.empty() ? std::string("0") : digits) + "}";
    return true;
  }

  // A the original runtime group number in the pattern, written as PCRE2's number.
  void PutGroupRef(std::size_t publicNumber, std::string_view original, bool condition) {
    // During the first pass the table is still empty, so each reference leaves here and
    // renumbered_ stays false.
    if (publicNumber == 0 || publicNumber >= publicToPcre_.size()) {
      Put(original);  // not a group: PCRE2 reads it as it stands (octal escape or error)
      return;
    }
    // In (?<n>a)(b) the unnamed group is public 1 but PCRE2's 2, so \1 is written as \g{2}.
    const std::size_t pcre = publicToPcre_[publicNumber];
    if (pcre != publicNumber) renumbered_ = true;
    // The braces keep a digit that follows apart: \k<1>0 becomes \g{1}0, while \10 would name
    // another group. A condition takes the bare number because it already stands in parentheses.
    Put(condition ? std::to_string(pcre) : "\\g{" + std::to_string(pcre) + "}");
  }

  // Reads one piece of the pattern per turn, and each branch must move i_ forward. Escapes are
  // tested first, so \( and \[ open nothing.
  void Pass() {
    while (i_ < p_.size()) {
      Mark();
      const char c = p_[i_];
      if (c == '\\') {
        Escape();
      } else if (c == '[') {
        Put(Class());
      } else if (c == '(') {
        Group();
      } else if (c == '#' && extended_) {
        // The comment is copied whole so that parentheses in it are not counted as groups. It ends
        // at a line feed, the newline that Compile sets for PCRE2.
        CopyThrough('\n');
      } else {
        CopyChar();
      }
    }
    Mark();  // errors found at the end point at the end of the pattern
  }

  void Escape() {
    if (i_ + 1 >= p_.size()) {
      // A lone backslash at the end is handed on for PCRE2 to report.
      Put("\\");
      ++i_;
      return;
    }
    const char d = p_[i_ + 1];
    switch (d) {
      case 'w': Put(WordClass()); i_ += 2; return;
      case 'W': Put(NonWordClass()); i_ += 2; return;
      case 'b': Put(Boundary()); i_ += 2; return;
      case 'B': Put(NonBoundary()); i_ += 2; return;
      // In PCRE2 \v stands for all vertical white space; here it means the vertical tab alone.
      case 'v': Put("\\x0B"); i_ += 2; return;
      case 'p':
      case 'P': CopyProperty(); return;
      case 'Q': CopyQuoted(); return;
      case 'u': {
        std::string escape;
        if (UnicodeEscape(escape)) {
          Put(escape);
          return;
        }
        // Without four hex digits the escape is copied unchanged below, and PCRE2 judges it.
        break;
      }
      case 'k': {
        const char open = i_ + 2 < p_.size() ? p_[i_ + 2] : '\0';
        // A reference may be written \k<1>, \k'1' or \k{1}; the closing character follows from the
        // opening one.
        const char close = open == '<' ? '>' : open == '\'' ? '\'' : open == '{' ? '}' : '\0';
        const std::size_t end = close ? p_.find(close, i_ + 3) : std::string_view::npos;
        if (end != std::string_view::npos && AllDigits(p_.substr(i_ + 3, end - i_ - 3))) {
          PutGroupRef(SaturatingNumber(p_.substr(i_ + 3, end - i_ - 3)), p_.substr(i_, end + 1 - i_), false);
          i_ = end + 1;
          return;
        }
        // A reference by name needs no new number: after \k the rest, such as <name>, is copied by
        // Pass as ordinary characters.
        Put("\\k");
        i_ += 2;
        return;
      }
      default: break;
    }
    // Takes all the digits as one number, so \12 means group 12 and never group 1 followed by a 2.
    if (d >= '1' && d <= '9') {
      std::size_t j = i_ + 1;
      while (j < p_.size() && p_[j] >= '0' && p_[j] <= '9') ++j;
      PutGroupRef(SaturatingNumber(p_.substr(i_ + 1, j - i_ - 1)), p_.substr(i_, j - i_), false);
      i_ = j;
      return;
    }
    Put("\\");
    ++i_;
    // Copies the escaped character together with its backslash, so Pass does not see a bracket or
    // parenthesis in it.
    CopyChar();
  }

  void Group() {
    // Reads as a zero character past the end, so the tests below need no length checks.
    const auto at = [&](std::size_t k) { return i_ + k < p_.size() ? p_[i_ + k] : '\0'; };
    if (at(1) == '*') {  // PCRE2 verb
      Put("(*");
      i_ += 2;
      return;
    }
    if (at(1) != '?') {
      // Plain parentheses do not capture under ExplicitCapture; counting them would disagree with
      // the PCRE2_NO_AUTO_CAPTURE flag that Compile sets.
      if (!explicitCapture_) named_.push_back(false);
      Put("(");
      ++i_;
      return;
    }
    const char k = at(2);
    if (k == '#') {
      CopyThrough(')');
      return;
    }
    if (k == '|') Fail(i_, "branch reset groups (?|...) are not supported");
    // The three spellings (?<n>, (?'n' and (?P<n> all come out as (?<n>. The lookbehinds (?<= and
    // (?<! start alike and must not be taken for names.
    if ((k == '<' && at(3) != '=' && at(3) != '!') || k == '\'' || (k == 'P' && at(3) == '<')) {
      const std::size_t nameStart = i_ + (k == 'P' ? 4 : 3);
      const char close = k == '\'' ? '\'' : '>';
      const std::size_t end = p_.find(close, nameStart);
      if (end == std::string_view::npos) {  // let PCRE2 report the unfinished name
        Put(p_.substr(i_));
        i_ = p_.size();
        return;
      }
      const std::string_view name = p_.substr(nameStart, end - nameStart);
      if (name.find('-') != std::string_view::npos) Fail(i_, "balancing groups (?<a-b>...) are not supported");
      if (AllDigits(name)) Fail(i_, "explicitly numbered groups (?<" + std::string(name) + ">...) are not supported");
      named_.push_back(true);
      Put("(?<");
      Put(name);
      Put(">");
      i_ = end + 1;
      return;
    }
    if (k == '(') {  // conditional: (?(1)...), (?(name)...) or (?(?=...)...)
      const char c = at(3);
      // A condition that is itself an assertion falls through to the end: just (? is copied, and
      // Pass then reads (?=...) as a group of its own.
      if (c != '?' && c != '*') {
        const std::size_t end = p_.find(')', i_ + 3);
        if (end != std::string_view::npos) {
          const std::string_view cond = p_.substr(i_ + 3, end - i_ - 3);
          Put("(?(");
          if (AllDigits(cond)) {
            PutGroupRef(SaturatingNumber(cond), cond, true);
          } else {
            // Anything but a number, such as a group name, is copied unchanged.
            Put(cond);
          }
          Put(")");
          i_ = end + 1;
          return;
        }
      }
    }
    Put("(?");  // non-capturing, lookaround, atomic, inline options: the rest is copied as it comes
    i_ += 2;
  }

  // A character class, from '[' to its ']', as a PCRE2 expression.
  std::string Class() {
    const std::size_t start = i_;
    ++i_;
    bool negated = false;
    if (i_ < p_.size() && p_[i_] == '^') {
      negated = true;
      ++i_;
    }
    std::string body;
    std::string subtraction;
    bool notWord = false;
    bool first = true;
    for (;;) {
      if (i_ >= p_.size()) Fail(start, "unterminated [] set");
      const char c = p_[i_];
      // A ] right after [ or [^ is an ordinary character, so []a] holds ] and a.
      if (c == ']' && !first) {
        ++i_;
        break;
      }
      first = false;
      if (c == ']') {
        body += "\\]";
        ++i_;
      } else if (c == '\\') {
        if (i_ + 1 >= p_.size()) Fail(start, "unterminated [] set");
        const char d = p_[i_ + 1];
        if (d == 'w') {
          body += kWordBody;
          i_ += 2;
        } else if (d == 'W') {
          // \W excludes several properties at once and has no form that fits inside the brackets,
          // so it is remembered and joined to the expression below.
          notWord = true;
          i_ += 2;
        } else if (d == 'v') {
          body += "\\x0B";
          i_ += 2;
        } else if (d == 'u' && UnicodeEscape(body)) {
          // \uXXXX taken
        } else if (d == 'p' || d == 'P' || d == 'Q') {
          const bool wasEmit = emit_;
          const std::size_t from = i_;
          // The copy methods are used here just to move i_. With output off they write nothing,
          // and the text goes into the body instead of landing ahead of its class.
          emit_ = false;
          if (d == 'Q') {
            CopyQuoted();
          } else {
            CopyProperty();
          }
          emit_ = wasEmit;
          body += p_.substr(from, i_ - from);
        } else {
          const std::size_t len = std::max<std::size_t>(1, DecodeUtf8(p_, i_ + 1).length);
          body += p_.substr(i_, 1 + len);
          i_ += 1 + len;
        }
      } else if (c == '-' && i_ + 1 < p_.size() && p_[i_ + 1] == '[' && (!body.empty() || notWord)) {
        // Steps over the hyphen, since Class expects to start at a bracket.
        ++i_;
        subtraction = Class();
        if (i_ >= p_.size() || p_[i_] != ']') {
          Fail(i_, "a subtraction must be the last element in a character class");
        }
        ++i_;
        break;
      } else if (c == '[') {
        body += "\\[";  // literal in the original runtime; PCRE2 would read [: as a POSIX class
        ++i_;
      } else {
        const std::size_t len = std::max<std::size_t>(1, DecodeUtf8(p_, i_).length);
        body += p_.substr(i_, len);
        i_ += len;
      }
    }
    std::string expr;
    if (!notWord) {
      expr = (negated ? "[^" : "[") + body + "]";
    } else if (!negated) {
      // [\Wa] becomes an alternation of the non-word class and [a].
      expr = body.empty() ? NonWordClass() : "(?:" + NonWordClass() + "|[" + body + "])";
    } else {
      // [^\Wa] means neither a non-word character nor a, so it becomes a word character that a
      // lookahead has checked not to be a.
      expr = body.empty() ? WordClass() : "(?:(?![" + body + "])" + WordClass() + ")";
    }
    // [a-z-[aeiou]] becomes (?:(?![aeiou])[a-z]). The lookahead consumes nothing, so one character
    // is still matched, and the outer group lets a following quantifier apply to the whole.
    if (!subtraction.empty()) expr = "(?:(?!" + subtraction + ")" + expr + ")";
    return expr;
  }

  std::string_view p_;
  bool extended_;
  bool explicitCapture_;
  bool emit_ = false;
  std::size_t i_ = 0;
  std::string out_;
  std::vector<bool> named_;  // per capturing group, left to right: named or not
  // Indexed by public group number, giving PCRE2's number; entry 0 is the whole match.
  std::vector<std::size_t> publicToPcre_;
  // Pairs of output offset and pattern offset, in rising order.
  std::vector<std::pair<std::size_t, std::size_t>> marks_;
  // Set once a reference received a different number, which makes Compile verify the group
  // numbering.
  bool renumbered_ = false;
};

std::string Pcre2Message(int code) {
  PCRE2_UCHAR buffer[256];
  const int n = pcre2_get_error_message(code, buffer, sizeof buffer);
  // Negative for an unknown code or a message longer than the buffer; the bare number is given
  // then.
  if (n < 0) return "PCRE2 error " + std::to_string(code);
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
}

// Translates and compiles a pattern, then builds the group tables. Throws RegexError, with an
// offset into the caller's pattern, when the pattern is refused.
std::shared_ptr<const Compiled> Compile(std::string_view pattern, RegexOptions options) {
  Translator translator(pattern, options);
  translator.Run();
  const std::string& source = translator.Output();

  // Malformed UTF-8 in an input is searched around instead of failing the match. ALT_CIRCUMFLEX
  // lets ^ in multiline mode match after a line feed that ends the text as well.
  std::uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF | PCRE2_ALT_CIRCUMFLEX;
  if (HasFlag(options, RegexOptions::IgnoreCase)) flags |= PCRE2_CASELESS;
  if (HasFlag(options, RegexOptions::Multiline)) flags |= PCRE2_MULTILINE;
  if (HasFlag(options, RegexOptions::Singleline)) flags |= PCRE2_DOTALL;
  if (HasFlag(options, RegexOptions::IgnorePatternWhitespace)) flags |= PCRE2_EXTENDED;
  if (HasFlag(options, RegexOptions::ExplicitCapture)) flags |= PCRE2_NO_AUTO_CAPTURE;

  // Needed just while compiling; the unique_ptr also frees it when ThrowPattern leaves the
  // function.
  std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> context(
      pcre2_compile_context_create(nullptr), &pcre2_compile_context_free);
  if (!context) throw std::bad_alloc();
  // Only the line feed ends a line, so the dot matches a carriage return.
  pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);

  auto compiled = std::make_shared<Compiled>();
  compiled->pattern = std::string(pattern);
  compiled->options = options;
  int error = 0;
  PCRE2_SIZE errorOffset = 0;
  compiled->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(), flags, &error,
                                 &errorOffset, context.get());
  // PCRE2's offset counts in the translated text and is mapped back to the caller's pattern.
  if (!compiled->code) ThrowPattern(pattern, translator.SourceOffset(errorOffset), Pcre2Message(error));
  // Patterns run through PCRE2's interpreter: the texts they meet are short (names, chat lines,
  // tokens), where compiling machine code for a pattern costs far more than every match it would
  // speed up.

  std::uint32_t captures = 0;
  std::uint32_t nameCount = 0;
  std::uint32_t entrySize = 0;
  PCRE2_SPTR table = nullptr;
  pcre2_pattern_info(compiled->code, PCRE2_INFO_CAPTURECOUNT, &captures);
  pcre2_pattern_info(compiled->code, PCRE2_INFO_NAMECOUNT, &nameCount);
  pcre2_pattern_info(compiled->code, PCRE2_INFO_NAMEENTRYSIZE, &entrySize);
  pcre2_pattern_info(compiled->code, PCRE2_INFO_NAMETABLE, &table);
  // Indexed by PCRE2's group number, with one more entry for group 0; an empty name marks an
  // unnamed group.
  std::vector<std::string> names(captures + 1);
  for (std::uint32_t k = 0; k < nameCount; ++k) {
    const PCRE2_SPTR entry = table + static_cast<std::size_t>(k) * entrySize;
    // An entry starts with its group number in two bytes, high byte first, followed by the
    // zero-terminated name: 0, 3, 'n', 0 names group 3 "n".
    const std::uint32_t number = (static_cast<std::uint32_t>(entry[0]) << 8) | entry[1];
    if (number <= captures) names[number] = reinterpret_cast<const char*>(entry + 2);
  }

  // The back references were renumbered from the translator's view of the groups; it must agree
  // with PCRE2's (an inline (?n) switch, for one, would change which groups capture).
  if (translator.Renumbered()) {
    const auto& named = translator.Named();
    bool agrees = named.size() == captures;
    // named starts with group 1 and names with group 0, hence the k + 1.
    for (std::size_t k = 0; agrees && k < named.size(); ++k) agrees = named[k] == !names[k + 1].empty();
    if (!agrees) {
      ThrowPattern(pattern, 0, "the numbers of its groups could not be worked out for its numbered back references");
    }
  }

  // The order must be that of Translator::Run, unnamed groups before named ones, or translated
  // references and results would mean different groups. For (a)(?<n>b)(c) the names are "0", "1",
  // "2", "n" and the PCRE2 numbers 0, 1, 3, 2.
  compiled->groups.push_back({0, "0"});
  for (std::uint32_t k = 1; k <= captures; ++k) {
    if (names[k].empty()) compiled->groups.push_back({k, std::to_string(compiled->groups.size())});
  }
  for (std::uint32_t k = 1; k <= captures; ++k) {
    if (!names[k].empty()) compiled->groups.push_back({k, names[k]});
  }
  for (std::size_t n = 0; n < compiled->groups.size(); ++n) {
    // emplace keeps an existing entry, so a name that occurs twice leads to its first group. The n
    // of the example is found both as "n" and as "3".
    compiled->numbers.emplace(compiled->groups[n].name, static_cast<int>(n));
    compiled->numbers.emplace(std::to_string(n), static_cast<int>(n));
  }
  return compiled;
}

// ---- matching

struct ThreadMatchContext {
  // One context per thread, made at the thread's first match and freed when the thread ends. If
  // none could be created it stays null, which pcre2_match takes as its defaults.
  pcre2_match_context* context = nullptr;
  ThreadMatchContext() { context = pcre2_match_context_create(nullptr); }
  ~ThreadMatchContext() { pcre2_match_context_free(context); }
  ThreadMatchContext(const ThreadMatchContext&) = delete;
  ThreadMatchContext& operator=(const ThreadMatchContext&) = delete;
};

pcre2_match_context* MatchContext() {
  thread_local ThreadMatchContext ctx;
  return ctx.context;
}

struct MatchDataDeleter {
  void operator()(pcre2_match_data* md) const { pcre2_match_data_free(md); }
};
using MatchData = std::unique_ptr<pcre2_match_data, MatchDataDeleter>;

// Sized from the pattern, so the offset vector has a pair for each of its groups and indexing by
// pcreNumber stays in range.
MatchData NewMatchData(const Compiled& c) {
  MatchData md(pcre2_match_data_create_from_pattern(c.code, nullptr));
  if (!md) throw std::bad_alloc();
  return md;
}

// One search from byte `start`; false when nothing matches.
bool Exec(const Compiled& c, std::string_view input, std::size_t start, pcre2_match_data* md) {
  // An empty view may hold a null pointer, so PCRE2 is given a real address to go with the length
  // 0.
  static const char kEmpty[1] = {0};
  const auto* subject = reinterpret_cast<PCRE2_SPTR>(input.empty() ? kEmpty : input.data());
  // Passes the whole input with a start offset instead of a shortened text, so lookbehinds and \b
  // still see what stands before start.
  const int rc = pcre2_match(c.code, subject, input.size(), start, 0, md, MatchContext());
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  // Any other negative code is a real failure, such as a match limit that was reached, and must
  // not pass for "no match".
  if (rc < 0) {
    throw RegexMatchError("Regex match failed for pattern '" + c.pattern + "': " + Pcre2Message(rc));
  }
  return true;
}

// UTF-16 index of byte offsets that mostly move forward.
class Utf16Cursor {
 public:
  explicit Utf16Cursor(std::string_view text) : text_(text) {}
  std::size_t At(std::size_t offset) {
    // The count runs forward only, so an earlier offset starts again from the beginning. Matches
    // visited in order thus cost one walk over the text in total.
    if (offset < byte_) byte_ = units_ = 0;
    while (byte_ < offset) {
      const Utf8Char ch = DecodeUtf8(text_, byte_);
      // An offset inside a character counts up to the start of that character.
      if (byte_ + ch.length > offset) break;
      // A code point from 0x10000 on takes two UTF-16 units: after one ASCII letter and a
      // four-byte character, byte offset 5 is index 3. A malformed sequence counts as one unit.
      units_ += ch.valid && ch.codePoint >= 0x10000 ? 2 : 1;
      byte_ += ch.length;
    }
    return units_;
  }

 private:
  std::string_view text_;
  std::size_t byte_ = 0;
  std::size_t units_ = 0;
};

RegexMatch FailedMatch(const Compiled& c) {
  RegexMatch m;
  // The groups keep their names and order without a match, so they can be looked up as usual;
  // their other fields stay at their defaults.
  for (const auto& g : c.groups) m.groups.push_back(RegexGroup{g.name});
  return m;
}

RegexMatch BuildMatch(const Compiled& c, std::string_view input, const PCRE2_SIZE* ov, Utf16Cursor& cursor) {
  RegexMatch m;
  m.success = true;
  m.groups.reserve(c.groups.size());
  // Fills the groups in public order, reading each one's pair by its PCRE2 number.
  for (const auto& g : c.groups) {
    RegexGroup group{g.name};
    const PCRE2_SIZE s = ov[2 * g.pcreNumber];
    const PCRE2_SIZE e = ov[2 * g.pcreNumber + 1];
    // A group that took no part is unset. The start can also lie behind the end when \K is used in
    // a lookahead; the subtraction below would then wrap around.
    if (s != PCRE2_UNSET && e >= s) {
      group.success = true;
      group.value = std::string(input.substr(s, e - s));
      group.index = s;
      group.length = e - s;
      group.utf16Index = cursor.At(s);
      group.utf16Length = cursor.At(e) - group.utf16Index;
    }
    m.groups.push_back(std::move(group));
  }
  const RegexGroup& whole = m.groups[0];
  m.value = whole.value;
  m.index = whole.index;
  m.length = whole.length;
  m.utf16Index = whole.utf16Index;
  m.utf16Length = whole.utf16Length;
  return m;
}

// Walks the matches as the original runtime does: after an empty match the next search starts one character
// later. `onMatch(ovector)` returns false to stop.
template <class F>
void Iterate(const Compiled& c, std::string_view input, F&& onMatch) {
  // One block serves all the searches, so the offsets passed to onMatch are overwritten by the
  // next search and must be used or copied before it returns.
  MatchData md = NewMatchData(c);
  std::size_t pos = 0;
  // A start equal to the size is allowed, since an empty match may stand at the very end.
  while (pos <= input.size() && Exec(c, input, pos, md.get())) {
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md.get());
    if (!onMatch(ov)) return;
    const std::size_t s = ov[0];
    const std::size_t e = std::max<std::size_t>(ov[0], ov[1]);
    if (e == s) {
      if (e >= input.size()) return;
      // Steps over a whole character so that no search starts inside one. x* on "abc" matches
      // empty at 0, 1, 2 and 3, and the check above then ends the walk.
      pos = e + std::max<std::size_t>(1, DecodeUtf8(input, e).length);
    } else {
      pos = e;
    }
  }
}

// A parsed replacement text.
struct Substitution {
  enum class Kind { Literal, Group, Before, After, LastGroup, Input };
  struct Part {
    Kind kind;
    std::string text;
    std::size_t group = 0;
  };
  std::vector<Part> parts;

  // Parses the text once, so that Append just walks the parts for each match. References are
  // resolved to public group numbers here.
  Substitution(const Compiled& c, std::string_view r) {
    std::string literal;
    const auto flush = [&] {
      if (!literal.empty()) parts.push_back({Kind::Literal, std::move(literal)});
      // A string that was moved from has unspecified contents, so it is emptied before it is used
      // again.
      literal.clear();
    };
    const auto add = [&](Kind kind, std::size_t group = 0) {
      // The literal text gathered so far must go in first to keep the order of the parts.
      flush();
      parts.push_back({kind, {}, group});
    };
    const auto isDigit = [](char ch) { return ch >= '0' && ch <= '9'; };
    std::size_t i = 0;
    while (i < r.size()) {
      if (r[i] != '$' || i + 1 >= r.size()) {
        literal += r[i++];
        continue;
      }
      const char d = r[i + 1];
      if (isDigit(d)) {
        std::size_t j = i + 1;
        while (j < r.size() && isDigit(r[j])) ++j;
        const std::size_t n = SaturatingNumber(r.substr(i + 1, j - i - 1));
        // All the digits count as one number: with three groups, $12 stays the text "$12" and is
        // not read as $1 followed by a 2.
        if (n < c.groups.size()) {
          add(Kind::Group, n);
          i = j;
          continue;
        }
      } else if (d == '{') {
        const std::size_t close = r.find('}', i + 2);
        if (close != std::string_view::npos && close > i + 2) {
          const std::string name(r.substr(i + 2, close - i - 2));
          const bool wordName = std::all_of(name.begin(), name.end(), [](char ch) {
            return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_' ||
                   static_cast<unsigned char>(ch) >= 0x80;
          });
          // The table holds names and numbers alike, so ${name} and ${1} are resolved the same
          // way, and ${1}0 puts a 0 right behind group 1. An unknown name leaves the text as it
          // is.
          const auto it = wordName ? c.numbers.find(name) : c.numbers.end();
          if (it != c.numbers.end()) {
            add(Kind::Group, static_cast<std::size_t>(it->second));
            i = close + 1;
            continue;
          }
        }
      } else {
        switch (d) {
          case '$': literal += '$'; i += 2; continue;
          case '&': add(Kind::Group, 0); i += 2; continue;
          case '`': add(Kind::Before); i += 2; continue;
          case '\'': add(Kind::After); i += 2; continue;
          case '+': add(Kind::LastGroup); i += 2; continue;
          case '_': add(Kind::Input); i += 2; continue;
          default: break;
        }
      }
      literal += r[i++];  // not a substitution: the '$' stands for itself
    }
    flush();
  }

  void Append(std::string& out, const Compiled& c, std::string_view input, const PCRE2_SIZE* ov) const {
    const auto group = [&](std::size_t n) {
      const std::uint32_t k = c.groups[n].pcreNumber;
      // A group that took no part in the match adds nothing.
      if (ov[2 * k] == PCRE2_UNSET || ov[2 * k + 1] < ov[2 * k]) return;
      out.append(input.substr(ov[2 * k], ov[2 * k + 1] - ov[2 * k]));
    };
    for (const Part& part : parts) {
      switch (part.kind) {
        case Kind::Literal: out += part.text; break;
        case Kind::Group: group(part.group); break;
        case Kind::Before: out.append(input.substr(0, ov[0])); break;
        case Kind::After: out.append(input.substr(std::max(ov[0], ov[1]))); break;
        // The last group is the one with the highest public number, so a named group wins over
        // unnamed ones. A pattern without groups gives the whole match.
        case Kind::LastGroup: group(c.groups.size() - 1); break;
        case Kind::Input: out.append(input); break;
      }
    }
  }
};

// ---- cache of compiled patterns for the static forms

struct PatternCache {
  struct Entry {
    std::string pattern;
    // Part of the key, as the same pattern compiles differently under other options.
    RegexOptions options;
    std::shared_ptr<const Compiled> compiled;
  };
  // Guards both the entries and the capacity.
  std::mutex mutex;
  std::list<Entry> entries;  // most recently used first
  // Zero turns the caching off.
  std::size_t capacity = 15;

  // The caller must hold the mutex. Dropping an entry releases just the cache's share; a Regex
  // that uses the compiled pattern keeps it alive.
  void Trim() {
    while (entries.size() > capacity) entries.pop_back();
  }
};

PatternCache& Cache() {
  // Created at the first use; the language makes this happen once even when several threads arrive
  // together.
  static PatternCache cache;
  return cache;
}

}  // namespace

// ---- RegexMatch -----------------------------------------------------------------------------------

const RegexGroup& RegexMatch::operator[](std::size_t number) const {
  // One shared object stands for every missing group, so the returned reference stays valid.
  static const RegexGroup kNone;
  return number < groups.size() ? groups[number] : kNone;
}

const RegexGroup& RegexMatch::operator[](std::string_view name) const {
  for (const auto& g : groups) {
    if (g.name == name) return g;
  }
  // Names are tried first; a named group can also be reached by its number, which is not its name.
  if (AllDigits(name)) return (*this)[SaturatingNumber(name)];
  // This number is always out of range and so yields the shared missing group.
  return (*this)[groups.size() + 1];
}

// ---- Regex ----------------------------------------------------------------------------------------

Regex::Regex(std::string_view pattern, RegexOptions options) : compiled_(Compile(pattern, options)) {}

const std::string& Regex::Pattern() const { return compiled_->pattern; }
RegexOptions Regex::Options() const { return compiled_->options; }
std::size_t Regex::GroupCount() const { return compiled_->groups.size(); }

std::vector<std::string> Regex::GetGroupNames() const {
  std::vector<std::string> names;
  for (const auto& g : compiled_->groups) names.push_back(g.name);
  return names;
}

int Regex::GroupNumberFromName(std::string_view name) const {
  // The table also holds the numbers as text, so "0" gives 0; -1 means there is no such group.
  const auto it = compiled_->numbers.find(std::string(name));
  return it == compiled_->numbers.end() ? -1 : it->second;
}

bool Regex::IsMatch(std::string_view input) const {
  // The match data belongs to this call, so threads that use the same Regex share just the
  // constant compiled pattern.
  MatchData md = NewMatchData(*compiled_);
  return Exec(*compiled_, input, 0, md.get());
}

RegexMatch Regex::Match(std::string_view input, std::size_t startAt) const {
  // A start equal to the size is valid and can still find an empty match. Positions in the result
  // count from the start of the input, not from startAt.
  if (startAt > input.size()) throw std::out_of_range("Regex::Match: start is past the end of the input");
  MatchData md = NewMatchData(*compiled_);
  if (!Exec(*compiled_, input, startAt, md.get())) return FailedMatch(*compiled_);
  Utf16Cursor cursor(input);
  return BuildMatch(*compiled_, input, pcre2_get_ovector_pointer(md.get()), cursor);
}

std::vector<RegexMatch> Regex::Matches(std::string_view input) const {
  std::vector<RegexMatch> matches;
  // One cursor for all the matches, so the UTF-16 positions do not restart from the beginning for
  // each match.
  Utf16Cursor cursor(input);
  Iterate(*compiled_, input, [&](const PCRE2_SIZE* ov) {
    matches.push_back(BuildMatch(*compiled_, input, ov, cursor));
    return true;
  });
  return matches;
}

void Regex::ForEachMatch(std::string_view input, const std::function<bool(const RegexMatch&)>& onMatch) const {
  Utf16Cursor cursor(input);
  // Builds one match at a time, so stopping early saves the work for the rest.
  Iterate(*compiled_, input,
          [&](const PCRE2_SIZE* ov) { return onMatch(BuildMatch(*compiled_, input, ov, cursor)); });
}

std::string Regex::Replace(std::string_view input, std::string_view replacement) const {
  const Substitution substitution(*compiled_, replacement);
  std::string out;
  std::size_t last = 0;
  Iterate(*compiled_, input, [&](const PCRE2_SIZE* ov) {
    // Copies the text between the previous match and this one. Replacing \d+ by # in "a1b22" adds
    // "a", "#", "b", "#", and the rest after the last match is empty.
    out.append(input.substr(last, ov[0] - last));
    substitution.Append(out, *compiled_, input, ov);
    last = std::max(ov[0], ov[1]);
    return true;
  });
  out.append(input.substr(last));
  return out;
}

std::string Regex::Replace(std::string_view input, const MatchEvaluator& evaluator) const {
  std::string out;
  std::size_t last = 0;
  Utf16Cursor cursor(input);
  Iterate(*compiled_, input, [&](const PCRE2_SIZE* ov) {
    out.append(input.substr(last, ov[0] - last));
    // The evaluator's text is added as it stands; a $ in it has no special meaning.
    out += evaluator(BuildMatch(*compiled_, input, ov, cursor));
    last = std::max(ov[0], ov[1]);
    return true;
  });
  out.append(input.substr(last));
  return out;
}

std::vector<std::string> Regex::Split(std::string_view input) const {
  std::vector<std::string> parts;
  std::size_t last = 0;
  Iterate(*compiled_, input, [&](const PCRE2_SIZE* ov) {
    // A match at the very start gives an empty first part, and an input without a match comes back
    // whole as the single part.
    parts.emplace_back(input.substr(last, ov[0] - last));
    // Text captured by groups goes between the parts, in public group order: splitting "a-b" by
    // (-) gives "a", "-", "b". Groups that took no part add nothing.
    for (std::size_t n = 1; n < compiled_->groups.size(); ++n) {
      const std::uint32_t k = compiled_->groups[n].pcreNumber;
      if (ov[2 * k] != PCRE2_UNSET && ov[2 * k + 1] >= ov[2 * k]) {
        parts.emplace_back(input.substr(ov[2 * k], ov[2 * k + 1] - ov[2 * k]));
      }
    }
    last = std::max(ov[0], ov[1]);
    return true;
  });
  parts.emplace_back(input.substr(last));
  return parts;
}

// The static forms do the same as the methods, with the Regex taken from the cache or compiled on
// first use, so they too throw RegexError for a bad pattern.
bool Regex::IsMatch(std::string_view input, std::string_view pattern, RegexOptions options) {
  return Cached(pattern, options).IsMatch(input);
}
RegexMatch Regex::Match(std::string_view input, std::string_view pattern, RegexOptions options) {
  return Cached(pattern, options).Match(input);
}
std::vector<RegexMatch> Regex::Matches(std::string_view input, std::string_view pattern, RegexOptions options) {
  return Cached(pattern, options).Matches(input);
}
std::string Regex::Replace(std::string_view input, std::string_view pattern, std::string_view replacement,
                           RegexOptions options) {
  return Cached(pattern, options).Replace(input, replacement);
}
std::string Regex::Replace(std::string_view input, std::string_view pattern, const MatchEvaluator& evaluator,
                           RegexOptions options) {
  return Cached(pattern, options).Replace(input, evaluator);
}
std::vector<std::string> Regex::Split(std::string_view input, std::string_view pattern, RegexOptions options) {
  return Cached(pattern, options).Split(input);
}

std::string Regex::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\': case '*': case '+': case '?': case '|': case '{': case '[': case '(': case ')':
      case '^': case '$': case '.': case '#': case ' ':
        out += '\\';
        out += c;
        break;
      // White space is written as escapes so that IgnorePatternWhitespace does not drop it from
      // the pattern.
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default: out += c; break;
    }
  }
  return out;
}

// Returns a Regex that shares the cached compiled pattern. A pattern that fails to compile throws
// before anything is stored, so it is compiled again on the next call.
Regex Regex::Cached(std::string_view pattern, RegexOptions options) {
  PatternCache& cache = Cache();
  {
    std::lock_guard lock(cache.mutex);
    for (auto it = cache.entries.begin(); it != cache.entries.end(); ++it) {
      if (it->options == options && it->pattern == pattern) {
        // Moves the entry to the front without copying it, and the iterator stays valid for the
        // next line.
        cache.entries.splice(cache.entries.begin(), cache.entries, it);
        return Regex(it->compiled);
      }
    }
  }
  auto compiled = Compile(pattern, options);  // outside the lock: compiling may take a while
  std::lock_guard lock(cache.mutex);
  // Another thread may have added the same pattern while the lock was released. Its entry is used
  // and the one just compiled is dropped, so the cache holds no pattern twice.
  for (auto& entry : cache.entries) {
    if (entry.options == options && entry.pattern == pattern) return Regex(entry.compiled);  // raced
  }
  if (cache.capacity > 0) {
    cache.entries.push_front({std::string(pattern), options, compiled});
    cache.Trim();
  }
  return Regex(std::move(compiled));
}

std::size_t Regex::CacheSize() {
  std::lock_guard lock(Cache().mutex);
  // This is the number of patterns the cache may hold, not how many it holds now.
  return Cache().capacity;
}

void Regex::SetCacheSize(std::size_t size) {
  std::lock_guard lock(Cache().mutex);
  Cache().capacity = size;
  // A smaller size takes effect at once, dropping the patterns that were not used for the longest
  // time.
  Cache().Trim();
}

}  // namespace lv
