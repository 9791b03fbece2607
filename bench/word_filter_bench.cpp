// Costs of the word filter with about 2,000 listed words (1,000 English, 1,000 Thai, some with
// allowed words): masking a 50-character chat line that mixes Thai and English, and the name
// checks of character creation (bad words, prohibited words).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.hpp"
#include "data/text_asset_loader.hpp"
#include "social/chat/profanity_checker.hpp"

namespace {

using Lumaville::ProfanityChecker;

class MemoryAssets final : public Lumaville::ITextAssetLoader {
 public:
  std::optional<std::string> LoadText(std::string_view address) override {
    const auto it = files.find(std::string(address));
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, std::string> files;
};

// Words made from a counter: English of four to seven letters, Thai of two to four consonants
// with a vowel, all distinct.
std::string EnglishWord(int n) {
  std::string word;
  for (int k = 0; k < 4 + n % 4; ++k) {
    word.push_back(static_cast<char>('a' + (n / (k + 1) + k * 7) % 26));
  }
  return word + std::to_string(n);
}

std::string ThaiWord(int n) {
  std::string word;
  for (int k = 0; k < 2 + n % 3; ++k) lv::AppendUtf8(word, static_cast<char32_t>(0x0E01 + (n / (k + 1) + k * 5) % 46));
  lv::AppendUtf8(word, U'\u0E32');
  return word + std::to_string(n);
}

std::string WordList(std::string_view english, std::string_view thai) {
  std::string json = R"({"replacementCharacter": "*", "profanitys": {"English": [)";
  json += english;
  json += R"(], "Thai": [)";
  json += thai;
  json += R"(]}, "allowWordsByBadWord": {"Thai": {"บ้า": ["บ้าน"]}}})";
  return json;
}

void Setup() {
  auto assets = std::make_shared<MemoryAssets>();
  std::string english = R"("idiot", "bad")";
  std::string thai = R"("บ้า", "โง่")";
  for (int i = 0; i < 1000; ++i) {
    english += ",\"" + EnglishWord(i) + "\"";
    thai += ",\"" + ThaiWord(i) + "\"";
  }
  assets->files["Assets/QvResources/Data/ProfanityData.json"] = WordList(english, thai);
  assets->files["Assets/QvResources/Data/ProhibitedWords.json"] = WordList(R"("admin", "gm")", R"("แอดมิน")");
  Lumaville::TextAssets::SetLoader(assets);
  ProfanityChecker::ResetForTests();
  ProfanityChecker::Initialize();
}

// 50 characters: Thai and English, a listed word of each, spaces and punctuation.
const std::string kLine = "You are bad! ไปบ้านกันนะ คนโง่ see you at 8:30 ok?";

void BM_CensoringMixedLine(benchmark::State& state) {
  Setup();
  (void)ProfanityChecker::Censoring(kLine);  // the patterns compile at their first use
  for (auto _ : state) benchmark::DoNotOptimize(ProfanityChecker::Censoring(kLine));
  state.counters["units"] = static_cast<double>(lv::Utf16Length(kLine));
}
BENCHMARK(BM_CensoringMixedLine);

void BM_ContainsProfanityName(benchmark::State& state) {
  Setup();
  const std::string name = "Player123456";
  (void)ProfanityChecker::ContainsProfanity(name);
  for (auto _ : state) benchmark::DoNotOptimize(ProfanityChecker::ContainsProfanity(name));
}
BENCHMARK(BM_ContainsProfanityName);

void BM_ContainsProhibitedWordsName(benchmark::State& state) {
  Setup();
  const std::string name = "ผู้เล่นสายลม";
  (void)ProfanityChecker::ContainsProhibitedWords(name);
  for (auto _ : state) benchmark::DoNotOptimize(ProfanityChecker::ContainsProhibitedWords(name));
}
BENCHMARK(BM_ContainsProhibitedWordsName);

}  // namespace
