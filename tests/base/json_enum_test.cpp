// Enum name tables and the enum converters: names and numbers both ways, exact before
// case-insensitive matches, renamed members, nested enums and the two lenient converters.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "json_error_of.hpp"

namespace lv::json::enum_test {

enum class eDirection { None, Up, UP, Down = 7, Left = -2 };
LV_JSON_ENUM(eDirection, None, Up, UP, Down, Left)

enum class eDense : std::uint8_t { A, B, C };
LV_JSON_ENUM(eDense, A, B, C)

enum class eAlias : std::uint64_t { First = 1, Same = 1, Huge = 18446744073709551615ull };
LV_JSON_ENUM(eAlias, First, Same, Huge)

// Members whose JSON names are C++ keywords.
enum class eBadge { new_, default_, hot };
LV_JSON_ENUM_NAMES(eBadge, new_, default_, hot)
LV_JSON_RENAME(eBadge, {"new_", "new"}, {"default_", "default"})

class Mailbox {
 public:
  enum class Kind { Gift, Notice };
  LV_JSON_NESTED_ENUM(Kind, Gift, Notice)
  enum class Seal { Open, Closed };
  LV_JSON_NESTED_ENUM_NAMES(Seal, Open, Closed)
  Kind kind = Kind::Notice;
  Seal seal = Seal::Open;
};
LV_JSON_STRUCT(Mailbox, (), (kind, seal))

struct Converted {
  eDirection generic = eDirection::Down;
  eDirection empty = eDirection::Down;
  eDirection named = eDirection::None;
  std::optional<eDirection> maybe;
  std::vector<eDirection> list;
};
LV_JSON_STRUCT(Converted, (), (generic, empty, named, maybe, list))
LV_JSON_CONVERTERS(Converted, ConvertWith<GenericEnumConverter<eDirection>>("generic"),
                   ConvertWith<EmptyStringEnumConverter<eDirection>>("empty"),
                   ConvertWith<EnumNameConverter<eDirection>>("named"),
                   ConvertWith<GenericEnumConverter<eDirection>>("maybe"),
                   ConvertWith<EmptyStringEnumConverter<eDirection>>("list"))

// An enum whose type carries the converter: every member of that type uses it.
enum class eMood { Calm, Angry };
LV_JSON_ENUM(eMood, Calm, Angry)

struct Moods {
  eMood mood = eMood::Angry;
  std::vector<eMood> history;
};
LV_JSON_STRUCT(Moods, (), (mood, history))

}  // namespace lv::json::enum_test

template <>
struct lv::json::JsonConverter<lv::json::enum_test::eMood>
    : lv::json::GenericEnumConverter<lv::json::enum_test::eMood> {};

namespace lv::json::enum_test {
namespace {

TEST(JsonEnum, NameTablesBothWays) {
  EXPECT_EQ(EnumName(eDirection::Down), "Down");
  EXPECT_EQ(EnumName(eDirection::Left), "Left");
  EXPECT_EQ(EnumName(static_cast<eDirection>(3)), "");
  EXPECT_EQ(EnumToString(static_cast<eDirection>(3)), "3");
  EXPECT_EQ(EnumToString(eDense::C), "C");
  EXPECT_EQ(EnumToString(static_cast<eDense>(200)), "200");
  EXPECT_EQ(EnumName(eAlias::Same), "First");  // the first declared name of a value
  EXPECT_EQ(EnumName(eAlias::Huge), "Huge");
  EXPECT_EQ(EnumName(eBadge::new_), "new");

  ASSERT_EQ(EnumEntries<eDirection>().size(), 5u);
  EXPECT_EQ(EnumEntries<eDirection>()[4].name, "Left");
  EXPECT_EQ(EnumEntries<eDirection>()[4].value, eDirection::Left);

  struct Case {
    std::string_view text;
    std::optional<eDirection> expected;
  };
  const Case cases[] = {
      {"Up", eDirection::Up},
      {"UP", eDirection::UP},  // an exact match wins over a case-insensitive one
      {"up", eDirection::Up},  // otherwise the first declared match
      {"uP", eDirection::Up},
      {"down", eDirection::Down},
      {"7", eDirection::Down},
      {"-2", eDirection::Left},
      {"+1", eDirection::Up},
      {"123", static_cast<eDirection>(123)},
      {"", std::nullopt},
      {"Sideways", std::nullopt},
      {"1 ", std::nullopt},
      {"0x1", std::nullopt},
      {"++1", std::nullopt},
      {"2147483648", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(TryParseEnum<eDirection>(c.text), c.expected) << c.text;
  EXPECT_EQ(TryParseEnum<eDense>("-1"), std::nullopt);
  EXPECT_EQ(TryParseEnum<eDense>("256"), std::nullopt);
  EXPECT_EQ(TryParseEnum<eAlias>("18446744073709551615"), eAlias::Huge);
  EXPECT_EQ(TryParseEnum<eBadge>("new"), eBadge::new_);
  EXPECT_EQ(TryParseEnum<eBadge>("DEFAULT"), eBadge::default_);
  EXPECT_EQ(TryParseEnum<eBadge>("new_"), std::nullopt);
}

TEST(JsonEnum, RenamedAndNestedEnumsInJson) {
  EXPECT_EQ(WriteText(std::vector<eBadge>{eBadge::new_, eBadge::hot}), R"(["new","hot"])");
  EXPECT_EQ(Parse<std::vector<eBadge>>(R"(["default","New",2])"),
            (std::vector<eBadge>{eBadge::default_, eBadge::new_, eBadge::hot}));

  const Mailbox m = Parse<Mailbox>(R"({"kind":"gift","seal":1})");
  EXPECT_EQ(m.kind, Mailbox::Kind::Gift);
  EXPECT_EQ(m.seal, Mailbox::Seal::Closed);
  EXPECT_EQ(WriteText(m), R"({"kind":0,"seal":"Closed"})");
  EXPECT_EQ(EnumName(Mailbox::Seal::Closed), "Closed");
  EXPECT_EQ(lv::TypeName<Mailbox::Kind>(), "lv::json::enum_test::Mailbox::Kind");
}

TEST(JsonEnum, GenericConverterReadsOnlyTexts) {
  struct Case {
    const char* json;
    std::optional<eDirection> expected;  // nothing: the read fails
    const char* error;
  };
  const Case cases[] = {
      {R"("")", eDirection::None, ""},
      {R"("UP")", eDirection::UP, ""},
      {R"("up")", eDirection::Up, ""},
      {R"("7")", eDirection::Down, ""},
      {R"("9")", static_cast<eDirection>(9), ""},
      {"1", std::nullopt, "generic: Unable to convert 1 to lv::json::enum_test::eDirection"},
      {"null", std::nullopt, "generic: Unable to convert  to lv::json::enum_test::eDirection"},
      {"true", std::nullopt, "generic: Unable to convert true to lv::json::enum_test::eDirection"},
      {R"("Sideways")", std::nullopt, "generic: Unable to convert Sideways to lv::json::enum_test::eDirection"},
  };
  for (const Case& c : cases) {
    const std::string text = std::string(R"({"generic":)") + c.json + "}";
    if (c.expected) {
      EXPECT_EQ(Parse<Converted>(text).generic, *c.expected) << text;
    } else {
      EXPECT_EQ(ErrorOf([&] { (void)Parse<Converted>(text); }), c.error) << text;
    }
  }
  EXPECT_EQ(Parse<Converted>("{}").generic, eDirection::Down);  // a missing member is not null
  try {
    (void)Parse<Converted>(R"({"generic":2})");
  } catch (const JsonError& e) {
    EXPECT_EQ(e.Reason(), "Unable to convert 2 to lv::json::enum_test::eDirection");
  }
}

TEST(JsonEnum, EmptyStringConverterReadsEmptyAsZero) {
  struct Case {
    const char* json;
    eDirection expected;
  };
  const Case cases[] = {
      {R"("")", eDirection::None}, {"null", eDirection::None}, {"1", eDirection::Up},
      {R"("left")", eDirection::Left}, {R"("-2")", eDirection::Left}, {"7.0", eDirection::Down},
  };
  for (const Case& c : cases) {
    const std::string text = std::string(R"({"empty":)") + c.json + "}";
    EXPECT_EQ(Parse<Converted>(text).empty, c.expected) << text;
  }
  EXPECT_EQ(Parse<Converted>("{}").empty, eDirection::Down);
  EXPECT_EQ(ErrorOf([] { (void)Parse<Converted>(R"({"empty":"Sideways"})"); }),
            R"(empty: expected lv::json::enum_test::eDirection name or number, got "Sideways")");
}

TEST(JsonEnum, ConvertersWriteNamesAndApplyThroughOptionalAndVector) {
  Converted c;
  c.generic = static_cast<eDirection>(5);
  c.empty = eDirection::Left;
  c.named = eDirection::UP;
  c.maybe = eDirection::Up;
  c.list = {eDirection::Down, static_cast<eDirection>(4)};
  EXPECT_EQ(WriteText(c), R"({"generic":"5","empty":"Left","named":"UP","maybe":"Up","list":["Down",4]})");

  const Converted back = Parse<Converted>(R"({"maybe":"","list":["",null,"up",3]})");
  EXPECT_EQ(back.maybe, eDirection::None);
  EXPECT_EQ(back.list,
            (std::vector<eDirection>{eDirection::None, eDirection::None, eDirection::Up, static_cast<eDirection>(3)}));
  EXPECT_FALSE(Parse<Converted>(R"({"maybe":null})").maybe.has_value());
  EXPECT_EQ(ErrorOf([] { (void)Parse<Converted>(R"({"maybe":1})"); }),
            "maybe: Unable to convert 1 to lv::json::enum_test::eDirection");
}

TEST(JsonEnum, ConverterAttachedToTheEnumType) {
  const Moods m = Parse<Moods>(R"({"mood":"","history":["angry","CALM"]})");
  EXPECT_EQ(m.mood, eMood::Calm);
  EXPECT_EQ(m.history, (std::vector<eMood>{eMood::Angry, eMood::Calm}));
  EXPECT_EQ(WriteText(m), R"({"mood":"Calm","history":["Angry","Calm"]})");
  EXPECT_EQ(ErrorOf([] { (void)Parse<Moods>(R"({"history":["Calm",1]})"); }),
            "history[1]: Unable to convert 1 to lv::json::enum_test::eMood");
}

}  // namespace
}  // namespace lv::json::enum_test
