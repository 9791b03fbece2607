/*
 * Pins down how Regex splits, matches, numbers groups, replaces and reports errors, following the
 * rules of the runtime it imitates. Text is UTF-8, and a match gives its place both in bytes and
 * in UTF-16 units, so inputs with Thai letters and emoji check the two counts apart. Many tests
 * run a table of patterns through one loop. The static forms take the input first and the pattern
 * second and share a cache of compiled patterns, which the last tests resize and use from several
 * threads.
 */
#include "base/regex.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace lv {
namespace {

using Parts = std::vector<std::string>;

// Keeps just the text of each match, in order, so that a result can be compared with a plain list;
// positions and groups are dropped.
std::vector<std::string> Values(const std::vector<RegexMatch>& matches) {
  std::vector<std::string> out;
  for (const auto& m : matches) out.push_back(m.value);
  return out;
}

// ---- Split ---------------------------------------------------------------------------------------

TEST(RegexSplit, KeepsCapturedGroupsAndEmptyPartsLikeRuntime) {
  struct Case {
    const char* pattern;
    const char* input;
    Parts expected;
  };
  // The parts are the text before a match, then its groups, then the text up to the next match. In
  // "item01>=5" the match covers the whole input, so the three groups stand between two empty
  // parts. Without a match the input comes back as the single part.
  const Case cases[] = {
      {"(.*?)([=><]+)([0-9]+)", "item01>=5", {"", "item01", ">=", "5", ""}},
      {"(.*?)([=><]+)([0-9]+)", "level>=10", {"", "level", ">=", "10", ""}},
      {"(.*?)([=><]+)([0-9]+)", "item01", {"item01"}},
      {"(.*?)([=><]+)([0-9]+)", "a>=1b<2", {"", "a", ">=", "1", "", "b", "<", "2", ""}},
      {"(.*?)([=><]+)([0-9]+)", "npc01>=3 tail", {"", "npc01", ">=", "3", " tail"}},
      {"-", "a-b--c", {"a", "b", "", "c"}},
      {"(-)", "a-b", {"a", "-", "b"}},
      // a group that took no part in the match is not inserted
      {"(a)|(b)", "xay", {"x", "a", "y"}},
      {"", "abc", {"", "a", "b", "c", ""}},
      {",", "", {""}},
      // unnamed groups come first, then named ones, as the original runtime numbers them
      {"(?<key>[a-z]+)(=)(?<val>\\d+)", "x=1", {"", "=", "x", "1", ""}},
      {"(,)", "สวัสดี,ครับ", {"สวัสดี", ",", "ครับ"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Regex(c.pattern).Split(c.input), c.expected) << c.pattern << " on " << c.input;
    // The static form must agree with the instance form; note that its arguments are the other way
    // round, input before pattern.
    EXPECT_EQ(Regex::Split(c.input, c.pattern), c.expected) << c.pattern << " on " << c.input;
  }
}

TEST(RegexSplit, ConditionTextGivesItsThreeNonEmptyParts) {
  Parts parts = Regex::Split("item01>=5", "(.*?)([=><]+)([0-9]+)");
  // The empty first and last parts come from the match covering the whole input. Dropping them
  // leaves name, operator and number.
  std::erase_if(parts, [](const std::string& s) { return s.empty(); });
  EXPECT_EQ(parts, (Parts{"item01", ">=", "5"}));
}

// ---- Match and groups --------------------------------------------------------------------------

TEST(RegexMatch, NumberedAndNamedGroupsInRuntimeOrder) {
  const Regex re("(?<year>\\d{4})-(\\d{2})");
  // The count includes group 0, the whole match.
  EXPECT_EQ(re.GroupCount(), 3u);
  EXPECT_EQ(re.GetGroupNames(), (Parts{"0", "1", "year"}));
  // The year group stands first in the pattern but gets 2, because unnamed groups are numbered
  // before named ones.
  EXPECT_EQ(re.GroupNumberFromName("year"), 2);
  EXPECT_EQ(re.GroupNumberFromName("1"), 1);
  EXPECT_EQ(re.GroupNumberFromName("month"), -1);

  const RegexMatch m = re.Match("date 2024-05!");
  ASSERT_TRUE(m.success);
  EXPECT_EQ(m.value, "2024-05");
  // "date " takes 5 bytes, so the match starts at 5; the month follows "2024-", at 10.
  EXPECT_EQ(m.index, 5u);
  EXPECT_EQ(m.length, 7u);
  EXPECT_EQ(m[1].value, "05");
  EXPECT_EQ(m[2].value, "2024");
  EXPECT_EQ(m["year"].value, "2024");
  EXPECT_EQ(m["year"].name, "year");
  EXPECT_EQ(m["2"].value, "2024");
  EXPECT_EQ(m["1"].index, 10u);
  // An unknown name or a number out of range gives an unsuccessful group rather than an exception,
  // so callers can test success directly.
  EXPECT_FALSE(m["nope"].success);
  EXPECT_FALSE(m[9].success);
}

TEST(RegexMatch, FailedMatchHasEmptyValueAndUnsuccessfulGroups) {
  const RegexMatch m = Regex("(?<n>\\d+)").Match("no digits");
  EXPECT_FALSE(m.success);
  EXPECT_EQ(m.value, "");
  EXPECT_FALSE(m["n"].success);
  EXPECT_EQ(m["n"].value, "");
  // A failed match still carries group 0 and the named group, both unsuccessful.
  EXPECT_EQ(m.groups.size(), 2u);
}

TEST(RegexMatch, OptionalGroupThatDidNotTakePartIsUnsuccessful) {
  const RegexMatch m = Regex("a(x)?(b)").Match("ab");
  ASSERT_TRUE(m.success);
  // The skipped group keeps its number, so "b" stays group 2 and does not move down to 1.
  EXPECT_FALSE(m[1].success);
  EXPECT_TRUE(m[2].success);
  EXPECT_EQ(m[2].index, 1u);
}

TEST(RegexMatch, PositionsInBytesAndUtf16Units) {
  // U+1F600 is 4 bytes / 2 UTF-16 units; Thai ko kai is 3 bytes / 1 unit.
  const std::string input = "\xF0\x9F\x98\x80\xE0\xB8\x81 ab";
  const RegexMatch m = Regex("a(b)").Match(input);
  ASSERT_TRUE(m.success);
  // The emoji, the Thai letter and the blank take 4 + 3 + 1 = 8 bytes but 2 + 1 + 1 = 4 UTF-16
  // units.
  EXPECT_EQ(m.index, 8u);
  EXPECT_EQ(m.utf16Index, 4u);
  EXPECT_EQ(m.utf16Length, 2u);
  EXPECT_EQ(m[1].utf16Index, 5u);

  const auto thai = Regex("คำ").Matches("มีคำหยาบคำ");
  ASSERT_EQ(thai.size(), 2u);
  // Two Thai characters come first, giving 2 units or 6 bytes. The second match follows after 2
  // more for the first match and 4 for the letters between, at unit 8.
  EXPECT_EQ(thai[0].utf16Index, 2u);
  EXPECT_EQ(thai[0].utf16Length, 2u);
  EXPECT_EQ(thai[0].index, 6u);
  EXPECT_EQ(thai[1].utf16Index, 8u);
}

TEST(RegexMatch, StartAtKeepsLookbehindContext) {
  const Regex re("(?<=a)b");
  // The search starts at 1, yet the lookbehind still sees the "a" at 0. Cutting the input at the
  // start position would lose it.
  EXPECT_TRUE(re.Match("ab", 1).success);
  EXPECT_FALSE(re.Match("cb", 1).success);
  EXPECT_EQ(re.Match("abab", 2).index, 3u);
  // Position 3 lies beyond the end of a two-byte input, which is an error and not a failed match.
  EXPECT_THROW((void)re.Match("ab", 3), std::out_of_range);
}

TEST(RegexMatch, NumberedBackReferenceUsesRuntimeNumbering) {
  // In the original runtime, \1 is the first unnamed group (\w+), not the named quote group before it.
  const Regex re("(?<q>['\"])(\\w+)\\1");
  // The second group takes "ab" and \1 must repeat it. In the next input a quote follows "ab",
  // which would match only if \1 meant the quote group.
  EXPECT_TRUE(re.IsMatch("'abab"));
  EXPECT_FALSE(re.IsMatch("'ab'"));
  EXPECT_TRUE(Regex("(?<q>['\"])(\\w+)\\k<q>").IsMatch("'ab'"));
  EXPECT_TRUE(Regex("(?<q>x)(y)\\k<1>").IsMatch("xyy"));
  // conditionals by number follow the same numbering
  const Regex cond("(?<n>n)?(u)?(?(1)U|N)");
  // Group 1 is the unnamed (u), so "uU" takes the U branch. In "nN" only the named group took
  // part, so the condition is false and N is needed.
  EXPECT_TRUE(cond.IsMatch("uU"));
  EXPECT_EQ(cond.Match("nN").value, "nN");
}

TEST(RegexMatch, MatchesAndEmptyMatchesLikeRuntime) {
  // After "x" at 0 comes an empty match before "a", then "x" at 2, then an empty match at the end.
  EXPECT_EQ(Values(Regex("x*").Matches("xax")), (Parts{"x", "", "x", ""}));
  EXPECT_EQ(Values(Regex("\\d+").Matches("a1b22c333")), (Parts{"1", "22", "333"}));
  EXPECT_TRUE(Regex("z").Matches("abc").empty());
  // An empty pattern matches at 0, 1 and 2, the end of the input included.
  EXPECT_EQ(Regex("").Matches("ab").size(), 3u);
  // an emoji is stepped over whole after an empty match
  const auto m = Regex("").Matches("\xF0\x9F\x98\x80");
  // The matches lie before and after the emoji, at bytes 0 and 4; one in between would split a
  // character.
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[1].index, 4u);
  EXPECT_EQ(m[1].utf16Index, 2u);
}

TEST(RegexMatch, ForEachMatchStopsWhenAsked) {
  std::vector<std::string> seen;
  Regex("\\d").ForEachMatch("1a2b3", [&](const RegexMatch& m) {
    seen.push_back(m.value);
    // Returning false ends the walk. After the second digit the size is 2, so the "3" is never
    // visited.
    return seen.size() < 2;
  });
  EXPECT_EQ(seen, (Parts{"1", "2"}));
}

// ---- Lookarounds and word characters -----------------------------------------------------------

TEST(RegexLookaround, WordFilterPatternFindsWholeLatinWordsInAnyCase) {
  // The lookarounds exclude Latin letters only, so digits and Thai letters may touch the word.
  // With \b instead, "bad" between Thai letters would be missed, since those are word characters
  // too.
  const std::string pattern = "(?<![a-zA-Z])bad(?![a-zA-Z])";
  struct Case {
    const char* text;
    bool found;
  };
  const Case cases[] = {
      {"bad", true},     {"BAD!", true},    {"1bad2", true},  {"so Bad.", true}, {"badly", false},
      {"xbad", false},   {"b a d", false},  {"ดีbadดี", true}, {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Regex::IsMatch(c.text, pattern, RegexOptions::IgnoreCase), c.found) << c.text;
  }
  const auto matches = Regex(pattern, RegexOptions::IgnoreCase).Matches("bad and BAD, notbad");
  ASSERT_EQ(matches.size(), 2u);
  // "notbad" is rejected because a Latin letter stands before "bad", which leaves the two whole
  // words.
  EXPECT_EQ(matches[1].value, "BAD");
  EXPECT_EQ(matches[1].utf16Index, 8u);
}

TEST(RegexLookaround, LookaheadAndLookbehindOnThai) {
  EXPECT_EQ(Regex("(?<=ส)วั(?=ส)").Match("สวัสดี").index, 3u);
  // The sequence occurs once, right after the excluded letter, so the negative lookbehind leaves
  // nothing to find.
  EXPECT_FALSE(Regex::IsMatch("สวัสดี", "(?<!ส)วั"));
  EXPECT_TRUE(Regex::IsMatch("ครับ", "^(?=.*ร)ค"));
}

TEST(RegexWordCharacters, ThaiMarksAreWordCharactersAsInRuntime) {
  // Thai vowel and tone marks (category Mn) belong to \w.
  EXPECT_EQ(Values(Regex("\\w+").Matches("สวัสดี ครับ")), (Parts{"สวัสดี", "ครับ"}));
  EXPECT_TRUE(Regex::IsMatch("สวัสดี ครับ", "\\bครับ\\b"));
  // Each occurrence of this letter is followed by another Thai letter, so no word boundary comes
  // after it.
  EXPECT_FALSE(Regex::IsMatch("สวัสดี", "ส\\b"));
  EXPECT_TRUE(Regex::IsMatch("ab", "a\\Bb"));
  // the masking working copy: drop what is neither a word character nor white space
  EXPECT_EQ(Regex::Replace("สวัสดี, ครับ! b.a.d_1", "[^\\w\\s]", ""), "สวัสดี ครับ bad_1");
  // Both the hyphen and the blank are outside \w, so each becomes a dot.
  EXPECT_EQ(Regex::Replace("a-b c", "\\W", "."), "a.b.c");
}

TEST(RegexWordCharacters, NegatedWordClassInsideSets) {
  // Inside a set, \W joins the other members instead of standing alone. The two sets are exact
  // opposites, so each character must match one and fail the other.
  const Regex nonWordOrDigit("^[\\W\\d]$");
  const Regex wordButNotDigit("^[^\\W\\d]$");
  struct Case {
    const char* text;
    bool nonWordOrDigit;
  };
  const Case cases[] = {{"!", true}, {"5", true}, {" ", true}, {"a", false}, {"ก", false}, {"_", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(nonWordOrDigit.IsMatch(c.text), c.nonWordOrDigit) << c.text;
    EXPECT_EQ(wordButNotDigit.IsMatch(c.text), !c.nonWordOrDigit) << c.text;
  }
}

TEST(RegexCharacterClasses, RuntimeSyntax) {
  // A set after "-" at the end is subtracted. Without vowels, "hello" leaves "h" and "ll". In the
  // next line, the non-letters less the digits leave "!".
  EXPECT_EQ(Values(Regex("[a-z-[aeiou]]+").Matches("hello")), (Parts{"h", "ll"}));
  EXPECT_EQ(Values(Regex("[^a-z-[0-9]]").Matches("a1!")), (Parts{"!"}));
  EXPECT_TRUE(Regex::IsMatch("๕", "^\\d$"));  // a Thai digit is a decimal digit
  // \d takes decimal digits of any script, while a written range covers just the characters it
  // spans.
  EXPECT_FALSE(Regex::IsMatch("๕", "[0-9]"));
  EXPECT_TRUE(Regex::IsMatch("ก", "^\\u0E01$"));
  EXPECT_TRUE(Regex::IsMatch("สวัสดี", "[\\u0E00-\\u0E7F]"));
  EXPECT_TRUE(Regex::IsMatch("A", "^\\x41$"));
  EXPECT_TRUE(Regex::IsMatch("\xF0\x9F\x98\x80", "^\\x{1F600}$"));
  EXPECT_TRUE(Regex::IsMatch("\xF0\x9F\x98\x80", "^\\uD83D\\uDE00$"));  // UTF-16 pair as written for the original runtime
  EXPECT_TRUE(Regex::IsMatch("ข", "^[\\u0E01-\\u0E2E]$"));
  EXPECT_THROW(Regex("\\u0E0"), RegexError);
  EXPECT_TRUE(Regex::IsMatch("\x0B", "^\\v$"));  // \v is the vertical tab only
  EXPECT_FALSE(Regex::IsMatch("\n", "\\v"));
  EXPECT_TRUE(Regex::IsMatch("[:a:", "^[[:a]+$"));  // '[' in a set is a literal
  // A closing bracket directly after the opening one is a member of the set and does not end it.
  EXPECT_TRUE(Regex::IsMatch("]", "^[]]$"));
  EXPECT_TRUE(Regex::IsMatch("\xE2\x80\x83", "^\\s$"));  // em space
  EXPECT_TRUE(Regex::IsMatch("cht12345", "cht[0-9]{5}"));
}

TEST(RegexGamePatterns, PatternsOfTheGameFindWhatTheyShould) {
  struct Case {
    const char* pattern;
    const char* input;
    const char* value;   // first match, "" for none
    const char* group1;  // its group 1
  };
  // A brace that starts no valid count is a literal, so {player.Name} is found, while {0} fails
  // for lack of a letter. The colour group has an empty alternative, so "shd10001__" matches with
  // group 1 empty, and capitals fail. Patterns without anchors also match inside a word:
  // "active12" is found in "inactive12".
  const Case cases[] = {
      {"{([a-zA-Z].*)}", "Hello {player.Name}!", "{player.Name}", "player.Name"},
      {"{([a-zA-Z].*)}", "Costs {0} coins", "", ""},
      {"([a-z]{3}[0-9]{5}__) is locked", "failed to apply: fob00001__ is locked", "fob00001__ is locked", "fob00001__"},
      {"^[a-z]{3}[0-9]{5}_([a-z0-9]{6}|)_$", "shd10001_ff0000_", "shd10001_ff0000_", "ff0000"},
      {"^[a-z]{3}[0-9]{5}_([a-z0-9]{6}|)_$", "shd10001__", "shd10001__", ""},
      {"^[a-z]{3}[0-9]{5}_([a-z0-9]{6}|)_$", "shd10001_FF0000_", "", ""},
      {"skill[0-9]+", "reward_skill0042", "skill0042", ""},
      {"inactive[0-9]+", "x inactive1700000000 y", "inactive1700000000", ""},
      {"active[0-9]+", "inactive12", "active12", ""},
  };
  for (const auto& c : cases) {
    const RegexMatch m = Regex::Match(c.input, c.pattern);
    // An empty value in the table stands for no match, so a row expecting a successful empty match
    // could not be written this way.
    EXPECT_EQ(m.success, *c.value != '\0') << c.pattern << " on " << c.input;
    EXPECT_EQ(m.value, c.value) << c.pattern << " on " << c.input;
    EXPECT_EQ(m[1].value, c.group1) << c.pattern << " on " << c.input;
  }
}

// ---- Options -------------------------------------------------------------------------------------

TEST(RegexOptionsTest, EachOptionBehavesAsInRuntime) {
  EXPECT_TRUE(Regex::IsMatch("HeLLo", "^hello$", RegexOptions::IgnoreCase));
  EXPECT_FALSE(Regex::IsMatch("HeLLo", "^hello$"));
  EXPECT_EQ(Values(Regex("^\\w+$", RegexOptions::Multiline).Matches("ab\ncd")), (Parts{"ab", "cd"}));
  // With Multiline, ^ also matches after the last line break, so the matches lie at 0 and 2.
  EXPECT_EQ(Regex("^", RegexOptions::Multiline).Matches("a\n").size(), 2u);
  // $ accepts one line break at the very end but not two, as the next line shows.
  EXPECT_TRUE(Regex::IsMatch("abc\n", "abc$"));
  EXPECT_FALSE(Regex::IsMatch("abc\n\n", "abc$"));
  EXPECT_FALSE(Regex::IsMatch("a\nb", "a.b"));
  // The dot leaves out the line feed alone; a carriage return is an ordinary character to it.
  EXPECT_TRUE(Regex::IsMatch("a\rb", "a.b"));
  EXPECT_TRUE(Regex::IsMatch("a\nb", "a.b", RegexOptions::Singleline));
  EXPECT_TRUE(Regex::IsMatch("ab", "a b # letters", RegexOptions::IgnorePatternWhitespace));
  EXPECT_TRUE(Regex::IsMatch("a b", "a[ ]b # a set keeps its blank", RegexOptions::IgnorePatternWhitespace));
  const Regex explicitCapture("(a)(?<n>b)", RegexOptions::ExplicitCapture);
  // ExplicitCapture makes (a) a plain grouping, so Split below inserts just the named "b".
  EXPECT_EQ(explicitCapture.GetGroupNames(), (Parts{"0", "n"}));
  EXPECT_EQ(Regex::Split("xaby", "(a)(?<n>b)", RegexOptions::ExplicitCapture), (Parts{"x", "b", "y"}));
  EXPECT_TRUE(Regex::IsMatch("AB", "(?i)ab"));
  EXPECT_TRUE(
      Regex::IsMatch("X", "x", RegexOptions::IgnoreCase | RegexOptions::CultureInvariant | RegexOptions::Compiled));
}

// ---- Replace -------------------------------------------------------------------------------------

TEST(RegexReplace, SubstitutionsLikeRuntime) {
  struct Case {
    const char* replacement;
    const char* expected;
  };
  // "(\w)-(\w)" matches "b-c" in "ab-cd"
  const Case cases[] = {
      {"$2-$1", "ac-bd"},   {"[$&]", "a[b-c]d"},  {"$$1", "a$1d"},   {"$`", "aad"},
      {"$'", "add"},        {"$+", "acd"},        {"$_", "aab-cdd"}, {"$3", "a$3d"},
      {"${x}", "a${x}d"},   {"$", "a$d"},         {"${2}", "acd"},   {"$10", "a$10d"},
      {"$0", "ab-cd"},      {"x$", "ax$d"},        {"$$", "a$d"},     {"${", "a${d"},
  };
  const Regex re("(\\w)-(\\w)");
  for (const auto& c : cases) EXPECT_EQ(re.Replace("ab-cd", c.replacement), c.expected) << c.replacement;
}

TEST(RegexReplace, NamedGroupsAndNumbering) {
  // The second word is unnamed and so is $1, although it stands after the named group; the next
  // line reaches the named one as $2.
  EXPECT_EQ(Regex::Replace("hello world", "(?<first>\\w+) (\\w+)", "$1 ${first}"), "world hello");
  EXPECT_EQ(Regex::Replace("hello world", "(?<first>\\w+) (\\w+)", "$2|${1}"), "hello|world");
  EXPECT_EQ(Regex::Replace("k=v", "(?<key>\\w)=(?<value>\\w)", "${value}=${key}"), "v=k");
  EXPECT_EQ(Regex::Replace("สวัสดี ครับ", "(\\w+) (\\w+)", "$2 $1"), "ครับ สวัสดี");
}

TEST(RegexReplace, EmptyMatchesAndNoMatch) {
  // x* matches empty at each of the four positions in "abc", so a dash goes before each letter and
  // at the end.
  EXPECT_EQ(Regex::Replace("abc", "x*", "-"), "-a-b-c-");
  EXPECT_EQ(Regex::Replace("abc", "z", "-"), "abc");
  EXPECT_EQ(Regex::Replace("", "^", "start"), "start");
  // The marks fall between whole characters, so the four bytes of the emoji stay together.
  EXPECT_EQ(Regex::Replace("a\xF0\x9F\x98\x80", "", "|"), "|a|\xF0\x9F\x98\x80|");
}

TEST(RegexReplace, Evaluator) {
  std::vector<std::size_t> positions;
  const std::string out = Regex("\\w+").Replace("hi ก there", [&](const RegexMatch& m) {
    // The evaluator runs once for each match, from left to right. The last word starts at unit 5,
    // though at byte 7, since the Thai letter takes three bytes.
    positions.push_back(m.utf16Index);
    return "<" + m.value + ">";
  });
  EXPECT_EQ(out, "<hi> <ก> <there>");
  EXPECT_EQ(positions, (std::vector<std::size_t>{0, 3, 5}));
  EXPECT_EQ(Regex::Replace("a1b2", "\\d", [](const RegexMatch& m) { return m.value + m.value; }), "a11b22");
}

// ---- Errors, escapes, ill-formed input ---------------------------------------------------------

TEST(RegexErrors, InvalidPatternNamesPatternAndReason) {
  // Besides plain syntax errors, the list holds constructs refused here: a balancing group, a
  // number as a group name, a branch reset and a name used twice.
  const char* invalid[] = {"(abc", "[a-", "a{2,1}", "*a", "(?<a-b>x)", "(?<3>x)", "(?|a|b)", "ab\\", "[z-a]",
                           "(?<n>a)(?<n>b)", "a)", "\\p{NoSuchProperty}"};
  for (const char* pattern : invalid) {
    try {
      Regex re(pattern);
      ADD_FAILURE() << "no error for " << pattern;
    } catch (const RegexError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(std::string("'") + pattern + "'"), std::string::npos) << what;
      EXPECT_NE(what.find("Invalid pattern"), std::string::npos) << what;
      // The margin of 30 characters goes beyond the quoted pattern and the fixed words, so a
      // message without a reason would be too short.
      EXPECT_GT(what.size(), std::string(pattern).size() + 30) << "no reason in: " << what;
      EXPECT_EQ(e.Pattern(), pattern);
      EXPECT_LE(e.Offset(), std::string(pattern).size());
    }
  }
  EXPECT_THROW((void)Regex::IsMatch("x", "(x"), RegexError);
  // Catching by std::invalid_argument shows that callers can handle a bad pattern without knowing
  // the regex error type.
  EXPECT_THROW((void)Regex::Split("x", "[x"), std::invalid_argument);
}

TEST(RegexErrors, ErrorOffsetPointsIntoTheOriginalPattern) {
  try {
    Regex re("\\w\\w\\w(");
    FAIL();
  } catch (const RegexError& e) {
    // "\w" is rewritten into a long class; the offset still counts in the pattern as written
    EXPECT_LE(e.Offset(), 7u);
    // The opening parenthesis stands at 6 in a pattern of 7 bytes, so either its own position or
    // the end is accepted.
    EXPECT_GE(e.Offset(), 6u);
  }
}

TEST(RegexErrors, RunawayBacktrackingIsAnErrorNotANoMatch) {
  // A run of 40 letters can be cut into ones and twos in over a hundred million ways, and the "!"
  // makes each fail at $. The engine has to give up, and must throw, since reporting no match
  // would be an answer it never reached.
  const std::string input = std::string(40, 'a') + "!";
  EXPECT_THROW((void)Regex("^(a|aa)+$").IsMatch(input), RegexMatchError);
}

TEST(RegexEscape, EscapedTextMatchesItself) {
  // The blank is escaped as well, and so is "#" in the text below, which keeps the result usable
  // under IgnorePatternWhitespace.
  EXPECT_EQ(Regex::Escape("a.b*c (1)"), "a\\.b\\*c\\ \\(1\\)");
  EXPECT_EQ(Regex::Escape("\t\n"), "\\t\\n");
  const std::string tricky = "1+1=2? [x] {y} $5 ^ | # \\ ครับ";
  EXPECT_TRUE(Regex("^" + Regex::Escape(tricky) + "$").IsMatch(tricky));
  EXPECT_TRUE(Regex("^" + Regex::Escape(tricky) + "$", RegexOptions::IgnorePatternWhitespace).IsMatch(tricky));
}

TEST(RegexInput, IllFormedUtf8NeverFailsAndPassesThrough) {
  const std::string input = "a\xFF" "b,\xC0";
  // The dot matches well-formed characters only, so the stray bytes FF and C0 are stepped over.
  EXPECT_EQ(Values(Regex(".").Matches(input)), (Parts{"a", "b", ","}));
  EXPECT_EQ(Regex::Replace(input, "b", "c"), "a\xFF" "c,\xC0");
  EXPECT_EQ(Regex::Split(input, ","), (Parts{"a\xFF" "b", "\xC0"}));
  // The empty matches lie before and after the stray byte, which is copied unchanged.
  EXPECT_EQ(Regex::Replace("\xFF", "", "-"), "-\xFF-");
}

// ---- Cache and threads ---------------------------------------------------------------------------

TEST(RegexCache, StaticFormsShareCompiledPatternsSafelyAcrossThreads) {
  // The cache size is shared by the whole process, so it is saved here and put back at the end.
  const std::size_t saved = Regex::CacheSize();
  // Three places for the five patterns used below make threads keep pushing out each other's
  // entries.
  Regex::SetCacheSize(3);
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < 200; ++i) {
        // The thread number shifts the cycle, so at the same step different threads ask for
        // different patterns. With k = 2 the pattern is ^a{2}$.
        const int k = (i + t) % 5;
        const std::string pattern = "^a{" + std::to_string(k) + "}$";
        const std::string input(static_cast<std::size_t>(k), 'a');
        // Exactly k letters must match and one more must not, so receiving another thread's
        // pattern from the cache would be counted.
        if (!Regex::IsMatch(input, pattern) || Regex::IsMatch(input + "a", pattern)) ++wrong;
        // One thread shrinks the cache halfway, while the others may still be matching with
        // patterns that this drops.
        if (i == 100 && t == 0) Regex::SetCacheSize(1);
      }
    });
  }
  for (auto& th : threads) th.join();
  // Read after all threads are joined, so the count is final.
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(Regex::CacheSize(), 1u);
  Regex::SetCacheSize(0);
  EXPECT_TRUE(Regex::IsMatch("a", "a"));  // works without a cache too
  Regex::SetCacheSize(saved);
}

TEST(RegexCache, OneRegexUsedFromManyThreads) {
  const Regex re("(?<w>\\w+)@(\\d+)");
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&re, &wrong, t] {
      for (int i = 0; i < 300; ++i) {
        // The input differs for each thread and step, such as "x ครับ2@17", so match data leaking
        // between threads would give a wrong group. The blank keeps "x" out of the word group.
        const std::string input = "x ครับ" + std::to_string(t) + "@" + std::to_string(i);
        const RegexMatch m = re.Match(input);
        // The digits are group 1 although they come second, because the word group is named.
        if (!m.success || m[1].value != std::to_string(i) || m["w"].value != "ครับ" + std::to_string(t)) ++wrong;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace lv
