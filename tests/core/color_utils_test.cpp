/*
 * Covers how ColorUtils turns codes into colours, caches them, and picks text colours by luma and
 * contrast. ParseHtmlColor is strict and leaves the cache alone, while the Get, TryGet and
 * Generate calls share one static cache keyed by the code text. A code that is no colour can be
 * cached as transparent black, so a result may depend on earlier calls, and the fixture empties
 * the cache before and after each test.
 */
#include "core/color_utils.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/errors.hpp"

namespace Lumaville {
namespace {

using lv::engine::Color;
using lv::engine::Color32;

class ColorUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override { ColorUtils::ClearCache(); }
  void TearDown() override { ColorUtils::ClearCache(); }
};

TEST_F(ColorUtilsTest, ParsesHtmlColours) {
  struct Case {
    const char* code;
    std::optional<Color32> color;
  };
  // In the short forms each digit is doubled, so 8 becomes 0x88, which is 136. Three or six digits
  // get alpha 255, while four or eight carry their own: "#ff00" reads as ff, ff, 00 and alpha 00.
  const std::vector<Case> cases = {
      {"#f00", Color32(255, 0, 0, 255)},
      {"#F008", Color32(255, 0, 0, 136)},
      {"#1a2B3c", Color32(0x1a, 0x2b, 0x3c, 255)},
      {"#ff000080", Color32(255, 0, 0, 128)},
      {"#000", Color32(0, 0, 0, 255)},
      {"ff0000", std::nullopt},  // no "#"
      {"#ff00", Color32(255, 255, 0, 0)},  // four digits are RGBA
      {"#12345", std::nullopt},
      {"#1234567", std::nullopt},
      {"#ggg", std::nullopt},
      {"#", std::nullopt},
      {"", std::nullopt},
      {"red", std::nullopt},
      {"#ff0000 ", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<Color> parsed = ColorUtils::ParseHtmlColor(c.code);
    // Stops the test on a mismatch, so that parsed is not dereferenced below while it is empty.
    ASSERT_EQ(parsed.has_value(), c.color.has_value()) << c.code;
    if (c.color) {
      EXPECT_EQ(Color32(*parsed), *c.color) << c.code;
    }
  }
  EXPECT_EQ(ColorUtils::CachedColorCount(), 0u);  // parsing alone caches nothing
}

TEST_F(ColorUtilsTest, TryGetSharesOneCacheEntryWithHash) {
  Color color;
  // A missing "#" is added before the lookup, so both spellings fill one entry, which is stored
  // only under the form with "#".
  EXPECT_TRUE(ColorUtils::TryGetRGBColor("ff0000", color));
  EXPECT_EQ(color, Color::red());
  EXPECT_TRUE(ColorUtils::TryGetRGBColor("#ff0000", color));
  EXPECT_EQ(color, Color::red());
  EXPECT_EQ(ColorUtils::CachedColorCount(), 1u);
  EXPECT_TRUE(ColorUtils::CachedColor("#ff0000").has_value());
  EXPECT_FALSE(ColorUtils::CachedColor("ff0000").has_value());

  // Under six characters the call fails and also overwrites the output with clear; the red from
  // the call above does not survive.
  EXPECT_FALSE(ColorUtils::TryGetRGBColor("f00", color));
  EXPECT_EQ(color, Color::clear());
  EXPECT_FALSE(ColorUtils::TryGetRGBColor("#f00", color));  // a colour, but shorter than 6
  EXPECT_FALSE(ColorUtils::TryGetRGBColor("", color));

  // A six-character non-colour is "found" as transparent black, and cached like any colour.
  color = Color::white();
  EXPECT_TRUE(ColorUtils::TryGetRGBColor("zzzzzz", color));
  EXPECT_EQ(color, Color::clear());
  EXPECT_TRUE(ColorUtils::CachedColor("#zzzzzz").has_value());

  EXPECT_TRUE(ColorUtils::TryGetRGBColor("#00ff0080", color));
  EXPECT_EQ(Color32(color), Color32(0, 255, 0, 128));
  // The three entries are "#ff0000", "#zzzzzz" and "#00ff0080"; the refused short codes added
  // none.
  EXPECT_EQ(ColorUtils::CachedColorCount(), 3u);
}

TEST_F(ColorUtilsTest, GetAndGenerate) {
  EXPECT_EQ(ColorUtils::GetRGBColor(""), Color::clear());
  EXPECT_EQ(ColorUtils::GetRGBColor("0000ff"), Color::blue());
  EXPECT_EQ(ColorUtils::GetRGBColor("#00f"), Color::blue());  // no length test here
  EXPECT_EQ(ColorUtils::GetRGBColor("00f"), Color::clear());  // but no "#" added either
  EXPECT_TRUE(ColorUtils::CachedColor("00f").has_value());

  EXPECT_EQ(ColorUtils::GenerateRGBColor("#abcdef"), Color(Color32(0xab, 0xcd, 0xef, 255)));
  // Generate insists on a new key and throws on one that is already cached, whereas Get returns
  // the stored colour.
  EXPECT_THROW(ColorUtils::GenerateRGBColor("#abcdef"), lv::ArgumentError);
  EXPECT_EQ(ColorUtils::GetRGBColor("abcdef"), Color(Color32(0xab, 0xcd, 0xef, 255)));  // from the cache
}

TEST_F(ColorUtilsTest, CodesLumaAndTextColours) {
  EXPECT_EQ(ColorUtils::GetColorCodeFromColor(Color(1, 0.5f, 0)), "FF8000");
  EXPECT_EQ(ColorUtils::GetColorCodeFromColor(Color(2, -1, 0.2f, 0)), "FF0033");
  EXPECT_EQ(ColorUtils::GetColorCodeFromColor(Color32(0x0a, 0xbc, 0xde, 1)), "0ABCDE");

  EXPECT_FLOAT_EQ(ColorUtils::GetNormalizedLuma(Color::green()), 0.7152f);
  EXPECT_FLOAT_EQ(ColorUtils::GetNormalizedLuma(Color(1, 1, 1, 0)), 1.f);
  const Color32 black(0, 0, 0, 255);
  const Color32 white(255, 255, 255, 255);
  EXPECT_EQ(ColorUtils::BlackColor32, black);
  struct Case {
    const char* what;
    Color color;
    Color32 text;
  };
  const float g = 0.45f;
  // The case "grey at the threshold" needs the weighted sum of three 0.45 channels not to round
  // above the threshold. White text is chosen up to and including it, black only above.
  ASSERT_LE(ColorUtils::GetNormalizedLuma(Color(g, g, g)), ColorUtils::ThresholdLumaChatBoxColor);
  const std::vector<Case> cases = {
      {"pure green", Color::green(), black},
      {"pure blue", Color::blue(), white},
      {"pure red", Color::red(), white},
      {"white", Color::white(), black},
      {"grey at the threshold", Color(g, g, g), white},
      {"grey just above", Color(0.4501f, 0.4501f, 0.4501f), black},
      {"alpha is ignored", Color(1, 1, 1, 0), black},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorUtils::GetBlackOrWhiteByInvertedLuma(c.color), c.text) << c.what;

  EXPECT_EQ(ColorUtils::GetTextColor("ff0000", "hi"), "<color=#ff0000>hi</color>");
  EXPECT_EQ(ColorUtils::GetTextColor("", "hi"), "");  // the text is dropped
}

TEST_F(ColorUtilsTest, ContrastAndAnInkThatReads) {
  const Color black(0, 0, 0), white(1, 1, 1);
  const Color green = *ColorUtils::ParseHtmlColor("#84FF6E"), grey = *ColorUtils::ParseHtmlColor("#8A8A8A");
  // The ratio is (lighter + 0.05) / (darker + 0.05), so white and black give 1.05 / 0.05 = 21 and
  // equal colours give 1.
  EXPECT_NEAR(ColorUtils::ContrastRatio(black, white), 21.f, 0.01f);
  EXPECT_NEAR(ColorUtils::ContrastRatio(white, black), 21.f, 0.01f) << "the order does not matter";
  EXPECT_NEAR(ColorUtils::ContrastRatio(grey, grey), 1.f, 0.001f);
  EXPECT_NEAR(ColorUtils::ContrastRatio(grey, green), 2.71f, 0.02f);
  EXPECT_NEAR(ColorUtils::ContrastRatio(Color(1, 1, 1, 0), black), 21.f, 0.01f) << "alpha is ignored";

  struct Case {
    const char* what;
    Color ink, paper, read;
  };
  const Case cases[] = {
      {"an ink that reads stays", black, green, black},
      {"grey on green gives way to black", grey, green, black},
      {"green on grey gives way to black", green, grey, black},
      {"grey on navy gives way to white", grey, Color(0.13f, 0.15f, 0.23f), white},
  };
  // An ink is kept if its ratio to the paper reaches 4.5. Grey on green has about 2.71, so it is
  // replaced by black or white, whichever suits the paper.
  for (const Case& c : cases) EXPECT_EQ(ColorUtils::ReadableInk(c.ink, c.paper, 4.5f), c.read) << c.what;
}

}  // namespace
}  // namespace Lumaville
