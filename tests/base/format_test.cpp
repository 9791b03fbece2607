#include "base/format.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "base/errors.hpp"
#include "base/text.hpp"

namespace lv {
namespace {

struct Named {
  std::string ToString() const { return "named"; }
};

TEST(Format, PositionalItemsAndArgumentKinds) {
  const auto& en = CultureInfo::EnUs();
  EXPECT_EQ(Format(en, "{0}{1} {2} ", "", 5, "min"), "5 min ");
  EXPECT_EQ(Format(en, "{0}{1} {2} ", "2 hr ", 5, "min"), "2 hr 5 min ");
  EXPECT_EQ(Format(en, "{1}-{0}-{1}", 'a', std::string("b")), "b-a-b");
  EXPECT_EQ(Format(en, "{0} {1} {2}", true, false, std::optional<int>()), "True False ");
  EXPECT_EQ(Format(en, "{0} {1}", std::optional<int>(3), Named{}), "3 named");
  EXPECT_EQ(Format(en, "{0} {1} {2}", 1.5, 0.1f, -7LL), "1.5 0.1 -7");
  EXPECT_EQ(Format(en, "{0}", std::uint64_t{18446744073709551615ULL}), "18446744073709551615");
  EXPECT_EQ(Format(en, "no items"), "no items");
  EXPECT_EQ(Format(en, "{0}", std::string_view("view")), "view");
}

TEST(Format, FormatStringsPerType) {
  const auto& en = CultureInfo::EnUs();
  const TimeSpan span(2, 3, 4, 5);
  EXPECT_EQ(Format(en, "{0:%h} {1} {2:%m} {3}", span, "hr", span, "min"), "3 hr 4 min");
  EXPECT_EQ(Format(en, "{0:%d} {1} {0:%h} {2} {0:%m} {3}", span, "d", "h", "m"), "2 d 3 h 4 m");
  EXPECT_EQ(Format(en, "{0:hh\\:mm\\:ss}", span), "03:04:05");
  EXPECT_EQ(Format(en, "{0}", span), "2.03:04:05");
  EXPECT_EQ(Format(en, "{0:N0} / {1:N2} / {2:D2} / {3:F1}", 1234567, 1234.567, 7, 2.25), "1,234,567 / 1,234.57 / 07 / 2.2");
  EXPECT_EQ(Format(en, "({0:F1} MB/s)", 12.345), "(12.3 MB/s)");
  EXPECT_EQ(Format(en, "{0:0.0} ms ({1:0.} fps)", 16.6666, 60.0024), "16.7 ms (60 fps)");
  EXPECT_EQ(Format(en, "Success : <b>{0: 0}%</b>", 0.5f * 100), "Success : <b> 50%</b>");
  EXPECT_EQ(Format(en, "{0:0000}", 42), "0042");
  const DateTimeOffset t(2024, 3, 10, 23, 59, 30, TimeSpan::FromHours(7));
  EXPECT_EQ(Format(en, "{0:dd/MM}", t), "10/03");
  EXPECT_EQ(Format(CultureInfo::ThTh(), "{0:dd/MM/yy}", t), "10/03/67");
  EXPECT_EQ(Format(en, "{0:yyyy-MM-dd}", DateTime(2024, 1, 2)), "2024-01-02");
  EXPECT_EQ(Format(en, "{0:N2}", "text ignores formats"), "text ignores formats");
}

TEST(Format, AlignmentAndBraces) {
  const auto& en = CultureInfo::EnUs();
  EXPECT_EQ(Format(en, "[{0,5}]", 42), "[   42]");
  EXPECT_EQ(Format(en, "[{0,-5}]", 42), "[42   ]");
  EXPECT_EQ(Format(en, "[{0 , -4 :N0}]", 1000), "[1,000]");
  EXPECT_EQ(Format(en, "[{0,6:F1}]", 3.14159), "[   3.1]");
  EXPECT_EQ(Format(en, "[{0,4}]", "ไทย"), "[ ไทย]");  // width counts characters, not bytes
  EXPECT_EQ(Format(en, "{{{0}}}", 1), "{1}");
  EXPECT_EQ(Format(en, "{{0}} }}{{"), "{0} }{");
  EXPECT_EQ(Utf16Length("a\xF0\x9F\x98\x80"), 3u);  // a surrogate pair counts twice
}

TEST(Format, MalformedPatternsThrow) {
  const auto& en = CultureInfo::EnUs();
  const char* bad[] = {
      "{",      "}",          "a { b",  "a } b", "{0",       "{0,}",   "{0:N2", "{x}",  "{ 0}", "{-1}",
      "{0,-}",  "{0;N2}",     "{5}",    "{0}{2}", "{0:{1}}", "{0,5 x}", "{}",   "{0}}",  "{{0}",
  };
  for (const char* pattern : bad) {
    EXPECT_THROW(Format(en, pattern, 1, 2), FormatError) << pattern;
  }
  EXPECT_THROW(Format(en, "{0}"), FormatError);  // no arguments at all
  // A bad format string of an argument is a format error as well.
  EXPECT_THROW(Format(en, "{0:hh:mm}", TimeSpan(1, 2, 3)), FormatError);
  EXPECT_THROW(Format(en, "{0:D2}", 1.5), FormatError);
  try {
    Format(en, "value {3}", 1);
    FAIL() << "no error";
  } catch (const FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("{3}"), std::string::npos);
  }
}

TEST(Format, CurrentCultureByDefault) {
  const CultureInfo& before = CultureInfo::Current();
  CultureInfo::SetCurrent(CultureInfo::ThTh());
  EXPECT_EQ(Format("{0:yyyy}", DateTime(2024, 5, 1)), "2567");
  CultureInfo::SetCurrent(CultureInfo::EnUs());
  EXPECT_EQ(Format("{0:yyyy}", DateTime(2024, 5, 1)), "2024");
  CultureInfo::SetCurrent(before);
}

}  // namespace
}  // namespace lv
