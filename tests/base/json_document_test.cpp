// Documents: invalid texts, the leniencies the readers allow, exact doubles where Boost's own
// conversion is off by one unit, and the monotonic memory of a parsed document.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "base/json/json.hpp"

namespace lv::json {
namespace {

std::string ParseErrorOf(std::string_view text) {
  try {
    (void)ParseValue(text);
  } catch (const JsonError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(JsonDocument, InvalidTextsAreRootErrors) {
  struct Case {
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"", "<root>: invalid JSON (incomplete JSON at line 1, column 1)"},
      {"   ", "<root>: invalid JSON (incomplete JSON at line 1, column 4)"},
      {"{", "<root>: invalid JSON (incomplete JSON at line 1, column 2)"},
      {"[1,,2]", "<root>: invalid JSON (syntax error at line 1, column 4)"},
      {"{\"a\":1}\n x", "<root>: invalid JSON (extra data at line 2, column 2)"},
      {"{\"a\":\n  nul}", "<root>: invalid JSON (syntax error at line 2, column 3)"},
      {"{'a':1}", "<root>: invalid JSON (syntax error at line 1, column 2)"},
      {"[NaN]", "<root>: invalid JSON (syntax error at line 1, column 2)"},
      {"\"a\xff\"", "<root>: invalid JSON (syntax error at line 1, column 3)"},
  };
  for (const Case& c : cases) {
    const std::string what = ParseErrorOf(c.text);
    EXPECT_EQ(what, c.error) << c.text;
  }
}

TEST(JsonDocument, NestingIsLimited) {
  const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_NO_THROW((void)ParseValue(nested(kMaxDepth)));
  EXPECT_TRUE(ParseErrorOf(nested(kMaxDepth + 1)).starts_with("<root>: invalid JSON (too deep")) << ParseErrorOf(nested(kMaxDepth + 1));
}

TEST(JsonDocument, CommentsTrailingCommasAndByteOrderMarkAreAccepted) {
  const auto v = ParseValue("// local data\n{ \"a\": [1, 2, ], /* note */ \"b\": {\"c\": true,}, }");
  EXPECT_EQ(ToText(v), R"({"a":[1,2],"b":{"c":true}})");
  EXPECT_EQ(ToText(ParseValue("\xEF\xBB\xBF[1]")), "[1]");
  EXPECT_TRUE(ParseErrorOf("[1]\xEF\xBB\xBF").starts_with("<root>: invalid JSON (extra data"));
  EXPECT_TRUE(ParseErrorOf("\xEF\xBB\xBF\xEF\xBB\xBF[1]").starts_with("<root>: invalid JSON (syntax error"));
}

TEST(JsonDocument, DoublesAreRoundedExactly) {
  // Literals Boost's own conversion gets one unit wrong, and a sweep of 17-digit texts.
  const char* literals[] = {"0.30000000000000004", "2.2250738585072014e-308", "1.7976931348623157e308",
                            "4.9406564584124654e-324", "9007199254740993", "0.1e-5", "123456789012345.67",
                            "1e23", "8.41e21", "5e-324", "-0.0"};
  for (const char* literal : literals) {
    double expected = 0;
    std::from_chars(literal, literal + std::char_traits<char>::length(literal), expected);
    const auto v = ParseValue(literal);
    ASSERT_TRUE(v.is_number()) << literal;
    EXPECT_EQ(v.to_number<double>(), expected) << literal;
  }
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mantissa(-1e4, 1e4);
  int wrong = 0;
  for (int i = 0; i < 20000; ++i) {
    const double d = std::ldexp(mantissa(rng), static_cast<int>(rng() % 400) - 200);
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 17);
    double expected = 0;
    std::from_chars(buf, r.ptr, expected);
    if (ParseValue(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf))).to_number<double>() != expected) {
      ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(JsonDocument, HugeNumbers) {
  // Integers beyond 64 bits become doubles; exponents beyond the double range become infinities,
  // which no reader accepts as a number.
  EXPECT_EQ(ParseValue("18446744073709551616").to_number<double>(), 18446744073709551616.0);
  EXPECT_TRUE(std::isinf(ParseValue("1e400").get_double()));
  try {
    (void)Parse<double>("1e400");
    FAIL() << "no error";
  } catch (const JsonError& e) {
    EXPECT_STREQ(e.what(), "<root>: expected number in double range, got Infinity");
  }
  EXPECT_EQ(ParseValue("-1e-400").get_double(), 0.0);
}

TEST(JsonDocument, DocumentMemoryIsScopedToTheDocument) {
  const std::string text = R"({"name":"a long enough string to leave the small buffer","list":[1,2,3]})";
  const Document doc(text);
  EXPECT_NE(doc.Root().storage().get(), boost::json::storage_ptr().get());
  EXPECT_TRUE(doc.Root().storage().is_deallocate_trivial());
  EXPECT_EQ(ToText(doc.Root()), text);
  // A value parsed into the default resource.
  EXPECT_EQ(ParseValue(text).storage().get(), boost::json::storage_ptr().get());
}

TEST(JsonDocument, TextOfValues) {
  boost::json::value v = {{"d", 2.5}, {"whole", 3.0}, {"big", 1e300}, {"neg", -1.25e-10}, {"s", "x\"y"},
                          {"a", boost::json::array{}}, {"o", boost::json::object{}}, {"n", nullptr}};
  EXPECT_EQ(ToText(v), R"({"d":2.5,"whole":3.0,"big":1e+300,"neg":-1.25e-10,"s":"x\"y","a":[],"o":{},"n":null})");
  std::string out = "prefix ";
  AppendText(out, boost::json::value(std::nan("")));
  EXPECT_EQ(out, "prefix null");
  EXPECT_EQ(FloatToDouble(0.1f), 0.1);
  EXPECT_EQ(FloatToDouble(3.4028235e38f), 3.4028235e38);
}

}  // namespace
}  // namespace lv::json
