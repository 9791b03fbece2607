// The word filter: English words bounded by Latin letters, Thai words anywhere unless an allowed
// word holds them, masking that keeps the sentence as typed, and ProfanityChecker over small word
// lists (loaded, missing, broken, with faulty entries) and over the shipped lists.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/text_asset_loader.hpp"
#include "social/chat/profanity_checker.hpp"
#include "social/chat/wordsift.hpp"
#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

using lv::engine::SystemLanguage;
using Wordsift::ProfanityFoundData;
using Words = std::vector<std::string>;

// Wraps the words in a shared vector, so a caller that keeps the pointer can still change the
// words of a filter already holding it.
Wordsift::WordList List(Words words) { return std::make_shared<Words>(std::move(words)); }

// A filter with English words, Thai words and the Thai allowed words of each bad word.
std::unique_ptr<Wordsift::Wordsift> Filter(Words english, Words thai, std::map<std::string, Words> thaiAllowed = {}) {
  auto filter = std::make_unique<Wordsift::Wordsift>();
  // An empty language is left out, so the filter then has no list for it rather than an empty one.
  // Each language is added at most once here, because AddProfanity throws on a second list for the
  // same language.
  if (!english.empty()) filter->AddProfanity(List(std::move(english)), SystemLanguage::English);
  if (!thai.empty()) filter->AddProfanity(List(std::move(thai)), SystemLanguage::Thai);
  for (auto& [bad, allowed] : thaiAllowed) filter->AllowList().Add(List(allowed), bad, SystemLanguage::Thai);
  return filter;
}

TEST(WordsiftFind, EnglishWordsStandApartFromOtherLatinLetters) {
  auto filter = Filter({"bad", "ass"}, {});
  struct Case {
    const char* text;
    bool found;
  };
  // The bounds are the letters a-z and A-Z alone. Digits, brackets and the underscore do not join
  // a word, so "bad_move" and "1bad2" match where a plain \b would refuse them, while the "l"
  // before "ass" keeps "class" out. "b a d" is not found here, though CensorString masks "b.a.d".
  const Case cases[] = {
      {"bad", true},        {"Bad day", true},  {"so BAD!", true},   {"1bad2", true},   {"(bad)", true},
      {"bad_move", true},   {"a bad.", true},   {"badly", false},    {"xbad", false},   {"class", false},
      {"passing", false},   {"b a d", false},   {"", false},
  };
  std::vector<ProfanityFoundData> found;
  for (const Case& c : cases) EXPECT_EQ(filter->ContainsProfanity(c.text, false, found), c.found) << c.text;
}

TEST(WordsiftFind, RecordsEachMatchOrOnlyTheFirst) {
  auto filter = Filter({"bad", "worse"}, {});
  std::vector<ProfanityFoundData> found;
  ASSERT_TRUE(filter->ContainsProfanity("bad, Bad and worse", false, found));
  const std::string pattern = "(?<![a-zA-Z])bad(?![a-zA-Z])";
  // Each entry is the text as typed, the whole pattern, the start and the length. In "bad, Bad and
  // worse" the words start at 0, 5 and 13. Word order and text order agree here, so this check
  // does not tell which of them the entries follow.
  EXPECT_EQ(found, (std::vector<ProfanityFoundData>{{"bad", pattern, 0, 3},
                                                    {"Bad", pattern, 5, 3},
                                                    {"worse", "(?<![a-zA-Z])worse(?![a-zA-Z])", 13, 5}}));
  ASSERT_TRUE(filter->ContainsProfanity("bad, Bad and worse", true, found));
  EXPECT_EQ(found.size(), 1u) << "stop at the first match";
  found.push_back(found.front());
  EXPECT_FALSE(filter->ContainsProfanity("fine", false, found));
  EXPECT_TRUE(found.empty()) << "the list is emptied first";
}

// Thai is written without spaces between words, so Thai entries match anywhere. The order of the
// list matters: "บ้า" is looked for first and takes its allowed word out of the text, so "าน"
// after it no longer sees the end of "บ้าน".
TEST(WordsiftFind, ThaiWordsInsideLongerWordsUnlessAnAllowedWordHoldsThem) {
  // "บ้า" (crazy) is inside "บ้าน" (house); "าน" only inside the house once "บ้า" is looked for.
  auto filter = Filter({}, {"บ้า", "าน", "โง่"}, {{"บ้า", {"บ้าน", "ชาวบ้าน"}}});
  struct Case {
    const char* text;
    bool found;
    const char* why;
  };
  // In "ไปบ้านบ้า" taking out "บ้าน" leaves "ไปบ้า", yet the standing "บ้า" is not reported, since
  // one allowed word in the text excuses that bad word as a whole. "ทำงาน" holds no allowed word,
  // so its last letters match "าน".
  const Case cases[] = {
      {"บ้า", true, "alone"},
      {"คนบ้าจริง", true, "inside a longer word"},
      {"บ้านฉัน", false, "the allowed word holds it"},
      {"ไปบ้านบ้า", false, "an allowed word in the text clears the bad word everywhere"},
      {"บ้าน", false, "later words are matched without the allowed word"},
      {"ทำงาน", true, "the later word elsewhere"},
      {"บ้านโง่", true, "another bad word beside the allowed word"},
  };
  std::vector<ProfanityFoundData> found;
  for (const Case& c : cases) EXPECT_EQ(filter->ContainsProfanity(c.text, false, found), c.found) << c.why;
  ASSERT_TRUE(filter->ContainsProfanity("บ้านโง่", false, found));
  ASSERT_EQ(found.size(), 1u);
  // Start and length count characters, not UTF-8 bytes: "โง่" is 3 characters in 9 bytes. In the
  // full text it stands at 4, after the four characters of "บ้าน"; with those taken out it stands
  // at 0.
  EXPECT_EQ(found[0], (ProfanityFoundData{"โง่", "โง่", 0, 3})) << "placed in the text without the allowed word";
}

TEST(WordsiftFind, EachListOnlyForTextsWithItsScript) {
  // Words that are digits: English ones count only beside a Latin letter, Thai ones beside Thai.
  auto filter = Filter({"1+"}, {"2"});
  std::vector<ProfanityFoundData> found;
  // Both patterns would match these digits, so a false result shows that neither list was run.
  EXPECT_FALSE(filter->ContainsProfanity("111 222 !!", false, found)) << "digits and punctuation: neither list";
  EXPECT_TRUE(filter->ContainsProfanity("a 111", false, found));
  EXPECT_TRUE(filter->ContainsProfanity("ก 2", false, found));
  ASSERT_TRUE(filter->ContainsProfanity("a 1 ก 2", false, found));
  EXPECT_EQ(found.size(), 2u) << "Latin and Thai letters: both lists";
}

TEST(WordsiftFind, FaultyPatternsAreSkippedAndLoggedOnce) {
  // "(bad" opens a group and "[ก" a character class that are not closed, so neither compiles. A
  // faulty word drops out alone: "ok+" after it in the same list still matches "okk".
  auto filter = Filter({"(bad", "ok+"}, {"[ก"});
  lv::test::LogCapture log;
  std::vector<ProfanityFoundData> found;
  EXPECT_TRUE(filter->ContainsProfanity("okk ก (bad", false, found));
  EXPECT_TRUE(filter->ContainsProfanity("okk ก (bad", false, found));
  EXPECT_EQ(found.size(), 1u);
  // Two checks but one message per pattern: a failed pattern is remembered, not reported again at
  // the next check.
  EXPECT_EQ(log.Count("(bad"), 1);
  EXPECT_EQ(log.Count("\"[ก\""), 1);
}

TEST(WordsiftLists, AddingListsAndAllowedWords) {
  Wordsift::Wordsift filter;
  EXPECT_THROW(filter.AddProfanity(nullptr, SystemLanguage::English), std::invalid_argument);
  Wordsift::WordList english = List({"bad"});
  filter.AddProfanity(english, SystemLanguage::English);
  EXPECT_THROW(filter.AddProfanity(List({"other"}), SystemLanguage::English), std::invalid_argument);
  english->push_back("worse");  // the list itself is kept
  std::vector<ProfanityFoundData> found;
  // "worse" came into the vector after AddProfanity, so the filter must be reading the caller's
  // vector at the check. Count stays at 1 with two words in it, as it counts lists.
  EXPECT_TRUE(filter.ContainsProfanity("worse", false, found));
  EXPECT_EQ(filter.Count(), 1u);
  filter.Clear();
  EXPECT_EQ(filter.Count(), 0u);
  EXPECT_FALSE(filter.ContainsProfanity("bad", false, found));

  Wordsift::AllowList allow;
  EXPECT_THROW(allow.Add(nullptr, "bad", SystemLanguage::Thai), std::invalid_argument);
  std::vector<std::string> words{"stale"};
  // A word given with capitals is paired only through its lower-case form.
  allow.Add(List({"Badge"}), "bad", SystemLanguage::English);
  EXPECT_FALSE(allow.TryGetPossibleMisJudgeByWord("bad", words, SystemLanguage::English));
  EXPECT_TRUE(words.empty());
  allow.Add(List({"Badge", "badge"}), "bad", SystemLanguage::English);
  ASSERT_TRUE(allow.TryGetPossibleMisJudgeByWord("bad", words, SystemLanguage::English));
  EXPECT_EQ(words, (Words{"badge"})) << "\"Badge\" is held already; \"badge\" is added, then paired";
  allow.Add(List({"badge"}), "bad", SystemLanguage::English);
  ASSERT_TRUE(allow.TryGetPossibleMisJudgeByWord("bad", words, SystemLanguage::English));
  EXPECT_EQ(words, (Words{"badge", "badge"})) << "paired twice, held twice";
  EXPECT_FALSE(allow.TryGetPossibleMisJudgeByWord("Bad", words, SystemLanguage::English)) << "exact bad word";
  EXPECT_FALSE(allow.TryGetPossibleMisJudgeByWord("bad", words, SystemLanguage::Thai));
  allow.Clear();
  EXPECT_FALSE(allow.TryGetPossibleMisJudgeByWord("bad", words, SystemLanguage::English));
}

TEST(WordsiftCensor, MasksListedWordsKeepingTheSentenceAsTyped) {
  auto filter = Filter({"bad", "idiot"}, {"บ้า", "โง่"}, {{"บ้า", {"บ้าน"}}});
  struct Case {
    const char* sentence;
    const char* masked;
  };
  // One mask character replaces each letter, and signs between the letters stay, so "b.a.d" gives
  // "*.*.*". In "บ้านโง่" the allowed word is kept and the mask falls at the word's place in the
  // typed sentence. The emoji input is split into two literals because a hex escape takes in each
  // hex digit that follows, and b, a and d are hex digits.
  const Case cases[] = {
      {"Bad!", "***!"},
      {"You IDIOT, go", "You *****, go"},
      {"b.a.d", "*.*.*"},
      {"  bad  \t", "  ***  \t"},
      {"badly good", "badly good"},
      {"", ""},
      {"คนบ้า", "คน***"},
      {"บ้านโง่", "บ้าน***"},
      {"ไปบ้านบ้า", "ไปบ้านบ้า"},
      {"bad คนบ้า!", "*** คน***!"},
      {"\xF0\x9F\x98\x80" "bad\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80***\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(filter->CensorString(c.sentence, u'*'), c.masked) << c.sentence;
  EXPECT_EQ(filter->CensorString("so bad", u'#'), "so ###");
}

// A text-asset loader over files held in memory, by address.
class MemoryAssets final : public ITextAssetLoader {
 public:
  std::optional<std::string> LoadText(std::string_view address) override {
    ++loads;
    const auto it = files.find(std::string(address));
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, std::string> files;
  int loads = 0;
};

class ProfanityCheckerTest : public ::testing::Test {
 protected:
  // The checker and the asset loader are shared by the whole process, so both are reset around
  // each test. The filters go first, then the loader is replaced, and no list of an earlier test
  // can answer.
  ProfanityCheckerTest() {
    ProfanityChecker::ResetForTests();
    TextAssets::SetLoader(assets);
  }
  ~ProfanityCheckerTest() override {
    TextAssets::ResetForTests();
    ProfanityChecker::ResetForTests();
  }
  void SetFile(std::string_view key, std::string text) {
    assets->files["Assets/QvResources/" + std::string(key) + ".json"] = std::move(text);
  }

  std::shared_ptr<MemoryAssets> assets = std::make_shared<MemoryAssets>();
  lv::test::LogCapture log;
};

constexpr const char* kBadWords = R"({"replacementCharacter": "#",
  "profanitys": {"English": ["bad"], "Thai": ["บ้า"]},
  "allowWordsByBadWord": {"Thai": {"บ้า": ["บ้าน"]}}})";
constexpr const char* kProhibited = R"({"replacementCharacter": "x",
  "profanitys": {"10": ["admin"], "36": ["แอดมิน"]}})";

TEST_F(ProfanityCheckerTest, ChecksThroughBothLists) {
  SetFile(ProfanityChecker::kProfanityDataKey, kBadWords);
  SetFile(ProfanityChecker::kProhibitedWordsKey, kProhibited);
  ProfanityChecker::Initialize();
  EXPECT_EQ(ProfanityChecker::Censoring("Bad บ้าน"), "xxx บ้าน") << "the prohibited list, read second, names the mask";
  EXPECT_TRUE(ProfanityChecker::ContainsProfanity("คนบ้า"));
  EXPECT_FALSE(ProfanityChecker::ContainsProfanity("บ้านฉัน"));
  EXPECT_FALSE(ProfanityChecker::ContainsProfanity("admin"));
  EXPECT_TRUE(ProfanityChecker::ContainsProhibitedWords("Admin01"));
  EXPECT_TRUE(ProfanityChecker::ContainsProhibitedWords("ฉันแอดมิน"));
  EXPECT_FALSE(ProfanityChecker::ContainsProhibitedWords("bad"));
  const int loads = assets->loads;
  EXPECT_TRUE(ProfanityChecker::ContainsProfanity("bad"));
  EXPECT_EQ(assets->loads, loads) << "loaded filters are kept";
}

TEST_F(ProfanityCheckerTest, UnloadedListsChangeNothingAndLoadAtTheNextCheck) {
  // No file is set yet. A failed load leaves no filter behind, so later checks try the file again;
  // meanwhile Censoring passes the text through unchanged.
  EXPECT_EQ(ProfanityChecker::Censoring("a bad line"), "a bad line");
  EXPECT_FALSE(ProfanityChecker::ContainsProfanity("bad"));
  EXPECT_FALSE(ProfanityChecker::ContainsProhibitedWords("admin"));
  EXPECT_TRUE(log.Contains("Data/ProfanityData"));
  EXPECT_TRUE(log.Contains("Data/ProhibitedWords"));

  SetFile(ProfanityChecker::kProfanityDataKey, "{ not json");
  EXPECT_FALSE(ProfanityChecker::ContainsProfanity("bad")) << "a broken file is no list";
  EXPECT_FALSE(ProfanityChecker::Instance().HasBadWordsFilter());

  SetFile(ProfanityChecker::kProfanityDataKey, kBadWords);
  // Only the bad words are loaded at this point, so their "#" is the mask; with both lists loaded
  // the prohibited list's character replaces it, as in ChecksThroughBothLists.
  EXPECT_EQ(ProfanityChecker::Censoring("a bad line"), "a ### line") << "read again at the next check";
  EXPECT_FALSE(ProfanityChecker::Instance().HasProhibitedFilter());
  SetFile(ProfanityChecker::kProhibitedWordsKey, kProhibited);
  EXPECT_TRUE(ProfanityChecker::ContainsProhibitedWords("admin"));
}

TEST_F(ProfanityCheckerTest, FaultyEntriesOfAListAreSkipped) {
  // Each fault costs only its own part: the "(" that does not compile, the Thai list that is null,
  // the language with no known name and the null allowed words. "bad" beside "(" still works.
  SetFile(ProfanityChecker::kProfanityDataKey, R"({"replacementCharacter": "",
    "profanitys": {"English": ["(", "bad"], "Thai": null, "Klingon": ["qagh"]},
    "allowWordsByBadWord": {"Thai": {"บ้า": null}}})");
  SetFile(ProfanityChecker::kProhibitedWordsKey, R"({"profanitys": {"English": ["admin"]}})");
  EXPECT_EQ(ProfanityChecker::Censoring("so bad คนบ้า"), "so *** คนบ้า") << "empty mask: '*'; no Thai list: no words";
  EXPECT_EQ(ProfanityChecker::Instance().CensoringCharacter(), u'*');
  EXPECT_TRUE(log.Contains("[Wordsift] The listed word \"(?<![a-zA-Z])((?![a-zA-Z])\""));
  EXPECT_TRUE(log.Contains("Klingon"));
  EXPECT_TRUE(ProfanityChecker::ContainsProhibitedWords("admin"));
}

TEST_F(ProfanityCheckerTest, TheShippedLists) {
  TextAssets::SetLoader(nullptr);  // the game's own data files
  ProfanityChecker::Initialize();
  ASSERT_TRUE(ProfanityChecker::Instance().HasBadWordsFilter());
  ASSERT_TRUE(ProfanityChecker::Instance().HasProhibitedFilter());
  EXPECT_EQ(ProfanityChecker::Censoring("You Idiot!"), "You *****!");
  EXPECT_TRUE(ProfanityChecker::ContainsProfanity("ไอ้บ้า"));
  EXPECT_FALSE(ProfanityChecker::ContainsProfanity("กลับบ้าน"));
  EXPECT_FALSE(ProfanityChecker::ContainsProfanity("Lumaville is fun"));
  EXPECT_TRUE(ProfanityChecker::ContainsProhibitedWords("Admin"));
  EXPECT_TRUE(ProfanityChecker::ContainsProhibitedWords("ทีมงาน"));
  EXPECT_FALSE(ProfanityChecker::ContainsProhibitedWords("Player123456"));
  // A pattern is compiled when a check uses it, so this comes last. "Lumaville is fun" and
  // "กลับบ้าน" find nothing and so go through all the bad words of their script.
  EXPECT_FALSE(log.Contains("[Wordsift]")) << "every shipped word compiles";
}

}  // namespace
}  // namespace Lumaville
