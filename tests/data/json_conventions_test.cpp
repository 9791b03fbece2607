// The game's JSON rules outside the records: the reader of object sequences from server storage,
// the plain-settings reader for bytes, the default settings, and the two enum converters as the
// master-data records attach them.
#include "data/json_conventions.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/date_time.hpp"

namespace Lumaville::json_conventions_test {

// A member absent from the JSON keeps its default, so {"id":1} reads as {1, ""}. The defaulted
// equality is what lets whole rows and vectors of rows be compared.
struct Row {
  std::int32_t id = 0;
  std::string name;
  bool operator==(const Row&) const = default;
};
LV_JSON_STRUCT(Row, (), (id, name))

enum class eDirection { none, up, down };
LV_JSON_ENUM(eDirection, none, up, down)

struct Move {
  // Both members start at down, so a test that expects none shows that the converter assigned it
  // and did not merely leave the member alone.
  eDirection generic = eDirection::down;
  eDirection emptyString = eDirection::down;
};
LV_JSON_STRUCT(Move, (), (generic, emptyString))
LV_JSON_CONVERTERS(Move, lv::json::ConvertWith<lv::json::GenericEnumConverter<eDirection>>("generic"),
                   lv::json::ConvertWith<lv::json::EmptyStringEnumConverter<eDirection>>("emptyString"))

struct Stamp {
  lv::DateTime at;
  lv::DateTimeOffset local;
};
LV_JSON_STRUCT(Stamp, (), (at, local))

using Texts = std::vector<std::string>;

TEST(JsonConvertExtension, DeserializeObjectsJoinsTrimsAndWraps) {
  struct Case {
    const char* name;
    Texts texts;
    std::string joined;
    std::vector<Row> rows;
  };
  // The third case traced: joining with a comma gives ,,{"id":1},{"id":2},, and only the outer
  // commas go before the brackets are put round it.
  const std::vector<Case> cases = {
      {"empty sequence", {}, "[]", {}},
      {"two objects keep their order", {R"({"id":2,"name":"b"})", R"({"id":1,"name":"a"})"},
       R"([{"id":2,"name":"b"},{"id":1,"name":"a"}])", {{2, "b"}, {1, "a"}}},
      {"commas at both ends are trimmed", {R"(,,{"id":1})", R"({"id":2},,)"}, R"([{"id":1},{"id":2}])", {{1, ""}, {2, ""}}},
      {"a lone empty text is an empty list", {""}, "[]", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The joined text is checked apart from the rows, so a failure shows whether joining or
    // parsing went wrong.
    EXPECT_EQ(JsonConvertExtension::JoinObjects(c.texts), c.joined);
    EXPECT_EQ(JsonConvertExtension::DeserializeObjects<Row>(c.texts), c.rows);
  }
}

TEST(JsonConvertExtension, InnerEmptyTextsAndInnerTrailingCommasFail) {
  // The first two entries both join to {"id":1},,{"id":2}: trimming reaches only the ends of the
  // whole text, so the doubled comma stays and the array is not valid JSON. The third joins well
  // and fails only when "x" is read into an integer.
  const std::vector<Texts> bad = {
      {R"({"id":1})", "", R"({"id":2})"},   // ",," in the middle
      {R"({"id":1},)", R"({"id":2})"},      // "," at the end of a text other than the last
      {R"({"id":1})", R"({"id":"x"})"},     // a member of the wrong kind
  };
  for (const Texts& texts : bad) {
    EXPECT_THROW((void)JsonConvertExtension::DeserializeObjects<Row>(texts), lv::json::JsonError)
        << JsonConvertExtension::JoinObjects(texts);
  }
}

TEST(JsonBytesUtility, ReadsUtf8BytesWithThePlainSettings) {
  // The first three bytes are a UTF-8 byte order mark, which the reader has to skip. The last
  // three bytes of the name encode one Thai letter and must come through unchanged.
  const std::string text = "\xEF\xBB\xBF{\"id\":7,\"name\":\"Mali \xE0\xB8\x81\"}";
  const std::optional<Row> row = JsonBytesUtility::Deserialize<Row>(lv::AsBytes(text));
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(*row, (Row{7, "Mali \xE0\xB8\x81"}));

  // A JSON null is a valid answer and gives an empty optional. Cut-off text, a byte that UTF-8
  // never uses (0xFF) and an array in place of an object throw instead.
  EXPECT_FALSE(JsonBytesUtility::Deserialize<Row>(lv::AsBytes(std::string_view("null"))).has_value());
  EXPECT_THROW((void)JsonBytesUtility::Deserialize<Row>(lv::AsBytes(std::string_view("{\"id\":"))), lv::json::JsonError);
  EXPECT_THROW((void)JsonBytesUtility::Deserialize<Row>(lv::AsBytes(std::string_view("{\"name\":\"\xFF\"}"))),
               lv::json::JsonError);
  EXPECT_THROW((void)JsonBytesUtility::Deserialize<Row>(lv::AsBytes(std::string_view("[1]"))), lv::json::JsonError);
}

TEST(InitializeJsonConverter, DateTimesReadAsUtcAndOffsetsAreKept) {
  // This changes settings shared by the whole process, so the reads and the write that depend on
  // them must come before the Reset below.
  InitializeJsonConverter();
  EXPECT_EQ(lv::json::DefaultSettings::Instance().read.dateTimeFormat, kJsonDateTimeFormat);
  const Stamp stamp = lv::json::Parse<Stamp>(
      R"({"at":"2024-01-31T03:00:00.0000000Z","local":"2024-01-31T10:00:00+07:00"})");
  const std::string written = lv::json::WriteText(stamp);
  const Stamp shifted = lv::json::Parse<Stamp>(R"({"at":"2024-01-31T10:00:00+07:00"})");
  lv::json::DefaultSettings::Reset();

  EXPECT_EQ(stamp.at, lv::DateTime(2024, 1, 31, 3, 0, 0));
  EXPECT_EQ(shifted.at, lv::DateTime(2024, 1, 31, 3, 0, 0));  // adjusted to UTC
  EXPECT_EQ(stamp.local.Offset(), lv::TimeSpan::FromHours(7));
  // A date-time with offset is written with its own offset: the same instant reads back.
  const Stamp back = lv::json::Parse<Stamp>(written);
  // This value was parsed after the Reset, so the offset has to come from the written text. Equal
  // ticks alone would not prove that: 03:00Z is the same instant as 10:00+07:00.
  EXPECT_EQ(back.local.Offset(), lv::TimeSpan::FromHours(7));
  EXPECT_EQ(back.local.UtcTicks(), stamp.local.UtcTicks());
  EXPECT_EQ(back.at, stamp.at);
}

TEST(EnumConverters, AsTheRecordsAttachThem) {
  const Move read = lv::json::Parse<Move>(R"({"generic":"","emptyString":""})");
  EXPECT_EQ(read.generic, eDirection::none);
  EXPECT_EQ(read.emptyString, eDirection::none);
  // The generic converter ignores case, while the other also takes a number: 1 is up, as none is
  // 0.
  const Move named = lv::json::Parse<Move>(R"({"generic":"UP","emptyString":1})");
  EXPECT_EQ(named.generic, eDirection::up);
  EXPECT_EQ(named.emptyString, eDirection::up);
  // The exception is caught by hand because its message is checked too. The generic converter must
  // refuse the same 1 that the other one accepted.
  try {
    (void)lv::json::Parse<Move>(R"({"generic":1})");
    ADD_FAILURE() << "a JSON number must not convert";
  } catch (const lv::json::JsonError& error) {
    EXPECT_NE(std::string(error.what()).find("Unable to convert 1 to"), std::string::npos) << error.what();
  }
  // Output does not depend on the form that was read: "UP" and 1 both come out as the enumerator's
  // name.
  EXPECT_EQ(lv::json::WriteText(named), R"({"generic":"up","emptyString":"up"})");
}

}  // namespace Lumaville::json_conventions_test
