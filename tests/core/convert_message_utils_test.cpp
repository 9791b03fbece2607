/*
 * Checks how single texts become typed values and how an item id is cut out of a chat-like
 * message. Convert gives no value for an empty text and otherwise follows the rules of the target
 * type. Enumerations, numbers and flags throw on bad input, whereas dates and vectors log an error
 * and return a fallback value, so those tests read the captured log as well as the result. The
 * message functions report a missing item through their result, as an empty optional or an empty
 * text.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/enum.hpp>

#include "base/errors.hpp"
#include "core/convert_utils.hpp"
#include "core/message_utils.hpp"
#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

using lv::engine::LogType;
using lv::engine::Vector3;

// Mood mixes letter cases, has a negative value and a 16-bit base, so that exact names, signed
// numbers and the range can be tested. Plain is left undescribed on purpose of the same test: it
// has no names that could be read at run time.
enum class Mood : std::int16_t { calm = 0, Happy = 1, angry = -3 };
// Has to stand in the same namespace as the enumeration, or Boost.Describe does not find the
// names.
BOOST_DESCRIBE_ENUM(Mood, calm, Happy, angry)
enum class Plain : std::uint8_t { zero, one };

// ---- ConvertUtils ----

TEST(ConvertUtils, EmptyTextGivesNothing) {
  EXPECT_FALSE(ConvertUtils::Convert<int>("").has_value());
  EXPECT_FALSE(ConvertUtils::Convert<Mood>("").has_value());
  // Even for text the result is no value, not an empty string.
  EXPECT_FALSE(ConvertUtils::Convert<std::string>("").has_value());
  EXPECT_FALSE(ConvertUtils::Convert<lv::DateTimeOffset>("").has_value());
}

TEST(ConvertUtils, EnumerationsByExactNameOrNumber) {
  // Blanks around the text are ignored, and a number needs no matching enumerator: 12 is accepted
  // although Mood has none.
  const std::vector<std::pair<std::string, Mood>> good = {
      {"Happy", Mood::Happy}, {"angry", Mood::angry}, {"1", Mood::Happy}, {" calm ", Mood::calm},
      {"-3", Mood::angry},    {"+1", Mood::Happy},    {"12", static_cast<Mood>(12)}};
  for (const auto& [text, value] : good) EXPECT_EQ(ConvertUtils::Convert<Mood>(text), value) << text;
  // Names must match in letter case and cannot be combined with commas. 70000 is a proper number
  // but exceeds 32767, the largest value of the 16-bit base.
  for (const char* bad : {"happy", "sad", "1.5", "70000", "Happy,calm"}) {
    EXPECT_THROW(ConvertUtils::Convert<Mood>(bad), lv::ArgumentError) << bad;
  }
  EXPECT_EQ(ConvertUtils::Convert<Plain>("1"), Plain::one);
  EXPECT_THROW(ConvertUtils::Convert<Plain>("one"), lv::ArgumentError);  // no names to read
  // Out of range for the 8-bit base. For an enumeration this is an ArgumentError, while the same
  // text read as a plain std::uint8_t raises OverflowError.
  EXPECT_THROW(ConvertUtils::Convert<Plain>("256"), lv::ArgumentError);
}

TEST(ConvertUtils, NumbersFlagsAndTexts) {
  EXPECT_EQ(ConvertUtils::Convert<int>(" 42 "), 42);
  EXPECT_EQ(ConvertUtils::Convert<std::int64_t>("-9000000000"), -9000000000);
  EXPECT_EQ(ConvertUtils::Convert<std::uint8_t>("255"), 255);
  // A whole number that does not fit raises OverflowError; a text that is no whole number at all,
  // such as 4.5 for an int, raises FormatError. Callers can tell the two apart.
  EXPECT_THROW(ConvertUtils::Convert<std::uint8_t>("256"), lv::OverflowError);
  EXPECT_THROW(ConvertUtils::Convert<std::uint32_t>("-1"), lv::OverflowError);
  EXPECT_THROW(ConvertUtils::Convert<int>("3000000000"), lv::OverflowError);
  EXPECT_THROW(ConvertUtils::Convert<int>("4.5"), lv::FormatError);
  // Commas are accepted as group separators for floating-point numbers.
  EXPECT_FLOAT_EQ(*ConvertUtils::Convert<float>("1,234.5"), 1234.5f);
  EXPECT_DOUBLE_EQ(*ConvertUtils::Convert<double>("-0.125"), -0.125);
  EXPECT_THROW(ConvertUtils::Convert<double>("abc"), lv::FormatError);
  EXPECT_EQ(ConvertUtils::Convert<bool>("TRUE"), true);
  EXPECT_THROW(ConvertUtils::Convert<bool>("1"), lv::FormatError);
  // Text is passed through with its blanks, unlike numbers and enumerations, which ignore them.
  EXPECT_EQ(ConvertUtils::Convert<std::string>(" as is "), " as is ");
}

TEST(ConvertUtils, DateTimeWithOffsetLogsEitherWay) {
  lv::test::LogCapture log;
  const auto parsed = ConvertUtils::Convert<lv::DateTimeOffset>("2024-01-31T10:00:00+07:00");
  ASSERT_TRUE(parsed.has_value());
  EXPECT_TRUE(parsed->EqualsExact(lv::DateTimeOffset(2024, 1, 31, 10, 0, 0, lv::TimeSpan::FromHours(7))));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].type, LogType::Log);
  EXPECT_TRUE(log.Contains("try parse datetimeOffset exact -> "));
  EXPECT_TRUE(log.Contains(" from 2024-01-31T10:00:00+07:00"));

  // Without this the success line from above would be counted with the error line.
  log.Clear();
  const auto failed = ConvertUtils::Convert<lv::DateTimeOffset>("next tuesday");
  // An unreadable date still yields a value, the smallest date, so has_value does not tell success
  // from failure; only an empty text gives no value.
  ASSERT_TRUE(failed.has_value());
  EXPECT_TRUE(failed->EqualsExact(lv::DateTimeOffset::MinValue()));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].type, LogType::Error);
  EXPECT_EQ(log.Lines()[0].text,
            "try parse datetimeOffset exact -> " + lv::DateTimeOffset::MinValue().ToString() + " from next tuesday");
}

TEST(ConvertUtils, StringToVector3) {
  lv::test::LogCapture log;
  EXPECT_EQ(ConvertUtils::ConvertStringToVector3("(1, 2, 3)"), Vector3(1, 2, 3));
  EXPECT_EQ(ConvertUtils::ConvertStringToVector3("-1.5,0,1e2"), Vector3(-1.5f, 0, 100));
  // Parentheses are dropped wherever they stand, not only around the whole text.
  EXPECT_EQ(ConvertUtils::ConvertStringToVector3("((4),(5),(6))"), Vector3(4, 5, 6));
  EXPECT_TRUE(log.Lines().empty());

  struct Case {
    const char* input;
    const char* reason;
  };
  const std::vector<Case> bad = {
      {"1,2", "Input string must contain 3 values separated by commas."},
      {"", "Input string must contain 3 values separated by commas."},
      {"1,2,3,4", "Input string must contain 3 values separated by commas."},
      {"1,x,3", "x"},
      {"1,,3", ""},
  };
  for (const Case& c : bad) {
    log.Clear();
    // A failure returns the zero vector, the same result as the valid text "0,0,0"; only the log
    // tells them apart.
    EXPECT_EQ(ConvertUtils::ConvertStringToVector3(c.input), Vector3::zero()) << c.input;
    ASSERT_EQ(log.Lines().size(), 1u) << c.input;
    EXPECT_EQ(log.Lines()[0].type, LogType::Error);
    EXPECT_TRUE(log.Lines()[0].text.starts_with("Could not convert string to Vector3: ")) << log.Lines()[0].text;
    EXPECT_TRUE(log.Contains(c.reason)) << log.Lines()[0].text;
  }
  log.Clear();
  ConvertUtils::ConvertStringToVector3("1,2");
  EXPECT_EQ(log.Lines()[0].text,
            "Could not convert string to Vector3: Input string must contain 3 values separated by commas.");
}

// ---- MessageUtils ----

TEST(MessageUtils, ExtractsTheBracketedPart) {
  using Parts = std::array<std::string, 3>;
  struct Case {
    const char* message;
    // The symbols are kept as whole code points because one may take several bytes in the UTF-8
    // message: 「 takes three.
    std::u32string symbols;
    std::optional<Parts> parts;
  };
  // The first opening symbol is found, then the first closing one after it, so [x][y] gives x and
  // leaves [y] behind. An empty pair counts as no item. The symbols must be exactly two, which is
  // why "[" and "[]]" find nothing even in a good message.
  const std::vector<Case> cases = {
      {"[abc]", U"[]", Parts{"", "abc", ""}},
      {"give [cht10001__] now", U"[]", Parts{"give ", "cht10001__", " now"}},
      {"no brackets", U"[]", std::nullopt},
      {"empty [] here", U"[]", std::nullopt},
      {"open [abc", U"[]", Parts{"open ", "abc", ""}},  // no closing symbol: no after part
      {"a]b[c]d", U"[]", Parts{"a]b", "c", "d"}},       // the closing symbol after the opening one
      {"[x][y]", U"[]", Parts{"", "x", "[y]"}},
      {"<tag> rest", U"<>", Parts{"", "tag", " rest"}},
      {"ได้รับ「ไอเทม」แล้ว", U"「」", Parts{"ได้รับ", "ไอเทม", "แล้ว"}},
      {"[abc]", U"[", std::nullopt},
      {"[abc]", U"[]]", std::nullopt},
      {"", U"[]", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MessageUtils::ExtrackItemFromBlock(c.message, c.symbols), c.parts) << c.message;
  }
  // The short form uses square brackets and returns only the middle part, or an empty text when
  // there is none.
  EXPECT_EQ(MessageUtils::ExtrackItemFromMessage("you got [abc]!"), "abc");
  EXPECT_EQ(MessageUtils::ExtrackItemFromMessage("nothing here"), "");
  EXPECT_EQ(MessageUtils::ExtrackItemFromMessage("empty []"), "");
}

}  // namespace
}  // namespace Lumaville
