// The spreadsheet reader and the form sender: request addresses (escaped path segments, the key
// kept out of logs), column letters, the mapping of rows onto records by field name, and real
// exchanges with a local HTTP server on 127.0.0.1 (sheet, error status, a body that is not JSON,
// a refused connection, an owner destroyed mid-request, form posts).
#include "core/google_sheet_manager.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "base/json/json.hpp"
#include "support/engine_fixture.hpp"
#include "support/local_http_server.hpp"
#include "support/log_capture.hpp"
#include "support/scene_fixture.hpp"

namespace Lumaville {
namespace {

using lv::test::LogCapture;

// Long and distinctive, so that finding no match in a log or an error message really shows the key
// is absent. A short key such as "k" would match ordinary words.
constexpr const char* kTestKey = "AIzaTestKey_0123456789-abcdefghijklmno";

// ---- records read from sheets ----

enum class eRarity { Common, Rare };
// Makes the member names known to the reader. A cell may hold the name or the number: both "Rare"
// and "1" read as eRarity::Rare in the conversion test.
LV_JSON_ENUM(eRarity, Common, Rare)

struct SheetBase {
  // Lives in the base so that the tests also cover a column that fills an inherited field.
  std::string id;
};
LV_JSON_STRUCT(SheetBase, (), (id))

struct SheetItem : SheetBase {
  // The defaults of level and speed differ from zero, so a test can tell a field that was left
  // alone (-1, 1.5) from one that was written with zero.
  std::string name;
  std::int32_t level = -1;
  float speed = 1.5f;
  std::vector<std::int32_t> ids;
  std::map<std::string, std::int32_t> extra;
  std::optional<double> weight;
  eRarity rarity = eRarity::Common;
  bool active = false;
};
// The second argument names the base, which is how an "id" column reaches SheetBase::id; the third
// lists the fields a header can match. A field left out of the list would be reported as an
// unknown column.
LV_JSON_STRUCT(SheetItem, (SheetBase), (name, level, speed, ids, extra, weight, rarity, active))

GoogleSheetData Sheet(std::vector<std::vector<std::string>> values) {
  // Builds a sheet as a download would deliver it: values[0] is the header row and the rows after
  // it are records.
  GoogleSheetData data;
  data.range = "Items!A1:Z100";
  data.majorDimension = "ROWS";
  data.values = std::move(values);
  return data;
}

// The manager's settings and debug switches are static, so a test that changes one would affect
// the next. Resetting in both the constructor and the destructor covers a change left by earlier
// code as well as one made by this test. Reset is public and static because fixtures with another
// base class call it too.
class SheetSettingsTest : public ::testing::Test {
 public:
  static void Reset() {
    GoogleSheetManager::ResetSettingsForTests();
    // The switches are set one by one, so each test starts from the same state: downloads and
    // parse errors are on and the other five are off. Tests that look for detail lines have to
    // switch them on first.
    GoogleSheetManager::DebugSetting::downloadData = true;
    GoogleSheetManager::DebugSetting::downloadProgress = false;
    GoogleSheetManager::DebugSetting::downloadDataUrl = false;
    GoogleSheetManager::DebugSetting::deserializeObject = false;
    GoogleSheetManager::DebugSetting::parseDataDetail = false;
    GoogleSheetManager::DebugSetting::parseDataError = true;
    GoogleSheetManager::DebugSetting::parseDataComplete = false;
  }

 protected:
  SheetSettingsTest() { Reset(); }
  ~SheetSettingsTest() override { Reset(); }
};

// ---- addresses and column names ----

using SheetAddressTest = SheetSettingsTest;

// Sets no host and so sees the default one. The "!" and ":" of a range stay as they are in the
// path, and the key is the one query parameter.
TEST_F(SheetAddressTest, TheAddressIsHostIdValuesRangeAndTheKeyInThisOrder) {
  GoogleSheetManager::SetApiKey(kTestKey);
  EXPECT_EQ(GoogleSheetManager::host(), "https://sheets.googleapis.com/v4/spreadsheets/");
  EXPECT_EQ(GoogleSheetManager::BuildUrl("1AbC-d_E", "Sheet1!A1:D10"),
            std::string("https://sheets.googleapis.com/v4/spreadsheets/1AbC-d_E/values/Sheet1!A1:D10?key=") + kTestKey);
  EXPECT_EQ(GoogleSheetManager::parameters(), (std::vector<std::string>{std::string("key=") + kTestKey}));
}

// Id and range are taken as raw text, and each must stay within its own path segment. A "/"
// becomes %2F, so "../../drive/v3/files" cannot climb to another path, and "?", "#", "&" and "="
// are escaped, so neither value can end the path or add a query parameter. "Ä" gives its two UTF-8
// bytes, %C3%84, and a "%" becomes %25, so "%20" in the input turns into %2520 and is not taken as
// an escape.
TEST_F(SheetAddressTest, IdAndRangeAreEscapedAsPathSegments) {
  GoogleSheetManager::SetHost("https://sheets.example/v4/spreadsheets/");
  GoogleSheetManager::SetApiKey("k");
  struct Case {
    const char* id;
    const char* range;
    const char* url;
  };
  const Case cases[] = {
      {"abc", "'My Sheet'!A:C", "https://sheets.example/v4/spreadsheets/abc/values/%27My%20Sheet%27!A:C?key=k"},
      {"../../drive/v3/files", "A1", "https://sheets.example/v4/spreadsheets/..%2F..%2Fdrive%2Fv3%2Ffiles/values/A1?key=k"},
      {"abc?key=other#", "x", "https://sheets.example/v4/spreadsheets/abc%3Fkey%3Dother%23/values/x?key=k"},
      {"abc", "A1&key=other", "https://sheets.example/v4/spreadsheets/abc/values/A1%26key%3Dother?key=k"},
      {"abc", "Ä%20", "https://sheets.example/v4/spreadsheets/abc/values/%C3%84%2520?key=k"},
  };
  for (const Case& c : cases) EXPECT_EQ(GoogleSheetManager::BuildUrl(c.id, c.range), c.url) << c.id << " " << c.range;
}

// Letters count from A = 1 with no zero digit, so this is not plain base 26. 28 is 1*26 + 2,
// giving "AB"; 702 is 26*26 + 26, giving "ZZ"; 703 then needs a third letter. Numbers below 1 have
// no column and give an empty text, and the largest 32-bit value must convert without overflow.
TEST(SheetColumnName, SpreadsheetLettersOfColumnNumbers) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {-3, ""}, {0, ""}, {1, "A"}, {2, "B"}, {26, "Z"}, {27, "AA"}, {28, "AB"}, {52, "AZ"},
      {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}, {2147483647, "FXSHRXW"},
  };
  for (const auto& [n, letters] : cases) EXPECT_EQ(GoogleSheetManager::ColumnName(n), letters) << n;
}

// ---- rows onto records ----

using SheetParseTest = SheetSettingsTest;

// The first row decides which field a column fills. The second record has no third cell, so its
// level keeps -1, and the fourth cell of the last record has no header above it and is ignored.
TEST_F(SheetParseTest, ColumnsFillFieldsByNameAndAShortRowLeavesTheRestAtDefaults) {
  const auto items = GoogleSheetManager::ParseData<SheetItem>(Sheet({
      {"id", "name", "level"},
      {"i1", "Lamp", "3"},
      {"i2", "Rug"},
      {"i3", "Vase", "7", "beyond the header"},
  }));
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].id, "i1");
  EXPECT_EQ(items[0].name, "Lamp");
  EXPECT_EQ(items[0].level, 3);
  EXPECT_EQ(items[1].name, "Rug");
  EXPECT_EQ(items[1].level, -1) << "the missing cell leaves the default";
  EXPECT_EQ(items[2].level, 7);
}

// The two number types fail differently. "high" overwrites level with 0, replacing the default -1,
// and logs nothing; "fast" leaves speed at 1.5 and logs one error. The count of exactly one error
// is what proves the int case silent.
TEST_F(SheetParseTest, ABadIntReadsZeroSilentlyAndABadFloatLogsAndKeepsItsDefault) {
  LogCapture log;
  const auto items = GoogleSheetManager::ParseData<SheetItem>(Sheet({{"level", "speed"}, {"high", "fast"}}));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].level, 0);
  EXPECT_FLOAT_EQ(items[0].speed, 1.5f);
  ASSERT_EQ(log.CountOf(lv::engine::LogType::Error), 1);
  EXPECT_TRUE(log.Contains("Could not convert data fast to type float"));
}

// List cells are read leniently: the empty entry in "[1, 2,,3]" is skipped and the quoted "4"
// still counts as an int. "TRUE" shows that the spreadsheet's upper-case spelling is accepted for
// a bool.
TEST_F(SheetParseTest, CellsConvertToTheirFieldTypes) {
  const auto items = GoogleSheetManager::ParseData<SheetItem>(Sheet({
      {"ids", "weight", "rarity", "active", "speed"},
      {"[1, 2,,3]", "2.5", "Rare", "TRUE", "0.25"},
      {"", "", "", "", ""},
      {"[\"4\", 5]", "", "1", "false", ""},
  }));
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].ids, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(items[0].weight, 2.5);
  EXPECT_EQ(items[0].rarity, eRarity::Rare);
  EXPECT_TRUE(items[0].active);
  EXPECT_FLOAT_EQ(items[0].speed, 0.25f);
  EXPECT_TRUE(items[1].ids.empty());
  EXPECT_EQ(items[1].weight, std::nullopt);
  // An empty cell is not the same as a missing one. A cell that is present but empty writes zero
  // over the default 1.5, whereas a row that ends early leaves the field untouched.
  EXPECT_FLOAT_EQ(items[1].speed, 0.0f) << "an empty cell gives the type's default";
  EXPECT_EQ(items[2].ids, (std::vector<std::int32_t>{4, 5}));
  EXPECT_EQ(items[2].rarity, eRarity::Rare);
}

// The warning comes once per data row, so three rows under "bogus" give three. Row numbers count
// as in the spreadsheet, with the header as row 1, which puts the third record in row 4; "bogus"
// is the second column, hence B. The other three headers match no field either, but are on the
// ignored list.
TEST_F(SheetParseTest, UnknownColumnsWarnWithRowAndLettersExceptIgnoredNames) {
  LogCapture log;
  (void)GoogleSheetManager::ParseData<SheetItem>(Sheet({
      {"Timestamp", "bogus", "Remark", "ประทับเวลา"},
      {"t1", "x", "r", "t"},
      {"t2", "y", "r", "t"},
      {"t3", "z", "r", "t"},
  }));
  ASSERT_EQ(log.Count("Not found Field"), 3);
  EXPECT_TRUE(log.Contains("Not found Field at class: SheetItem [row:4 ,col:B] FieldName: bogus"));
  EXPECT_FALSE(log.Contains("Timestamp"));

  // This switch silences the unknown column warnings; the parse itself still runs.
  GoogleSheetManager::DebugSetting::parseDataError = false;
  log.Clear();
  (void)GoogleSheetManager::ParseData<SheetItem>(Sheet({{"bogus"}, {"x"}}));
  EXPECT_EQ(log.Count("Not found Field"), 0);
}

// Covers three outcomes of a cell that cannot be read. A dictionary is logged and its field left
// empty, an unknown enum name throws, and a malformed number is logged while the row goes on.
TEST_F(SheetParseTest, DictionariesAreNotReadAndOtherConversionErrorsEndTheParse) {
  LogCapture log;
  const auto items = GoogleSheetManager::ParseData<SheetItem>(Sheet({{"extra"}, {"{\"a\": 1}"}}));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(items[0].extra.empty());
  EXPECT_TRUE(log.Contains("Not supported dictionary yet.."));

  // The exception leaves ParseData itself, so one bad enum cell costs the caller the whole list,
  // not just that record.
  EXPECT_THROW((void)GoogleSheetManager::ParseData<SheetItem>(Sheet({{"rarity"}, {"Mythic"}})), lv::ArgumentError);
  log.Clear();
  // The bad cell comes first on purpose: level can be 4 only if reading continued to the next
  // column of the same row.
  const auto weighed = GoogleSheetManager::ParseData<SheetItem>(Sheet({{"weight", "level"}, {"heavy", "4"}}));
  ASSERT_EQ(weighed.size(), 1u);
  EXPECT_EQ(weighed[0].weight, std::nullopt);
  EXPECT_EQ(weighed[0].level, 4) << "the parse goes on after a format error";
  EXPECT_TRUE(log.Contains("Could not convert data heavy to type double?"));
}

// The index in a list line counts the raw entries, before empty ones are dropped. In "[7,,8]" the
// 8 is therefore logged at index 2, although it becomes the second element of the result.
TEST_F(SheetParseTest, TheDetailLinesWhenSwitchedOn) {
  GoogleSheetManager::DebugSetting::parseDataDetail = true;
  GoogleSheetManager::DebugSetting::parseDataComplete = true;
  GoogleSheetManager::DebugSetting::deserializeObject = true;
  LogCapture log;
  (void)GoogleSheetManager::ParseData<SheetItem>(Sheet({{"name", "ids"}, {"Lamp", "[7,,8]"}}));
  EXPECT_TRUE(log.Contains("Field: SheetItem [row:2 ,col:A]  name Value: Lamp"));
  EXPECT_TRUE(log.Contains("index: 0 / value = 7"));
  EXPECT_TRUE(log.Contains("index: 2 / value = 8"));
  EXPECT_TRUE(log.Contains("ParseData Complete SheetItem"));
}

// The promise is already settled when the call returns, so no frames are needed. The text mixes
// "\n" and "\r\n" between its tokens, and both must be accepted.
TEST_F(SheetParseTest, DeserializeResolvesASheetAndRejectsTextThatIsNotOne) {
  auto sheet = GoogleSheetManager::DeserializeObject(
      "{\n  \"range\": \"Items!A1:B2\",\r\n  \"majorDimension\": \"ROWS\",\n  \"values\": [[\"id\"], [\"i1\"]]\n}");
  ASSERT_EQ(sheet.CurState(), PromiseState::Resolved);
  EXPECT_EQ(sheet.Value().range, "Items!A1:B2");
  EXPECT_EQ(sheet.Value().values.size(), 2u);

  // A parse failure is carried by the promise and not thrown by the call. Rethrowing the stored
  // exception is how the tests check its type.
  auto broken = GoogleSheetManager::DeserializeObject("<html>quota exceeded</html>");
  ASSERT_EQ(broken.CurState(), PromiseState::Rejected);
  EXPECT_THROW(std::rethrow_exception(broken.Error()), lv::json::JsonError);
}

// ---- exchanges with a local server ----

using lv::test::LocalHttpServer;

// The level "x" of the last record takes the unreadable int case through a full download; it has
// to arrive as 0.
constexpr const char* kSheetJson =
    "{\n\"range\": \"Items!A1:C3\",\n\"majorDimension\": \"ROWS\",\n"
    "\"values\": [[\"id\", \"name\", \"level\"], [\"i1\", \"Lamp\", \"3\"], [\"i2\", \"Rug\", \"x\"]]\n}";

// Runs the managers against a real HTTP server while the engine loop is ticked by hand. The server
// member is built before the constructor body runs, so its routes and address can be used there.
class SheetExchangeTest : public lv::test::EngineFixture {
 protected:
  SheetExchangeTest() {
    SheetSettingsTest::Reset();
    auto& s = http.server();
    // The spreadsheet id selects the reply: "missing" gives a 404, "html" a success with a web
    // page, "slow" the sheet after 300 ms, and any other id the sheet at once. The request is
    // recorded first, so failed exchanges are noted as well.
    s.Get(R"(/v4/spreadsheets/([^/]+)/values/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      http.Record(req);
      const std::string id = req.matches[1];
      if (id == "missing") {
        res.status = 404;
        res.set_content("{\"error\": {\"code\": 404}}", "application/json");
      } else if (id == "html") {
        res.set_content("<html><body>Sign in</body></html>", "text/html");
      } else if (id == "slow") {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        res.set_content(kSheetJson, "application/json");
      } else {
        res.set_content(kSheetJson, "application/json");
      }
    });
    s.Post("/forms/submit", [this](const httplib::Request& req, httplib::Response& res) {
      http.Record(req);
      res.set_content("ok", "text/plain");
    });
    s.Post("/forms/broken", [this](const httplib::Request& req, httplib::Response& res) {
      http.Record(req);
      res.status = 500;
    });
    // Has to come after Reset, which would otherwise put the settings back and send the requests
    // to the default host.
    GoogleSheetManager::SetHost(http.Base() + "/v4/spreadsheets/");
    GoogleSheetManager::SetApiKey(kTestKey);
  }
  ~SheetExchangeTest() override { SheetSettingsTest::Reset(); }

  // Ticks frames with a millisecond of real time between them (for the transfer threads) until
  // done() holds; false after about ten seconds.
  bool TickUntilReal(const std::function<bool()>& done) {
    // At most 10000 ticks with a 1 ms pause each give the ten real seconds. Frame time runs
    // faster: 10000 steps of 1/60 s are about 167 s for the engine.
    return lv::test::TickUntil(Loop(), done, 1.0 / 60, 10000, std::chrono::microseconds(1000));
  }
  // True means only that the promise is no longer pending, whether resolved or rejected, so
  // callers check CurState next.
  template <class T>
  bool Settle(const Promise<T>& promise) {
    return TickUntilReal([&promise] { return !promise.IsPending(); });
  }

  LocalHttpServer http;
};

TEST_F(SheetExchangeTest, ADownloadResolvesWithTheSheetAndItsRowsParse) {
  LogCapture log;
  auto promise = GoogleSheetManager::Instance()->DownloadData("1AbC", "Items!A1:C3");
  // Must be checked before the first tick, since the ticks in Settle are what let the download
  // finish.
  EXPECT_TRUE(promise.IsPending()) << "returned at once";
  ASSERT_TRUE(Settle(promise));
  ASSERT_EQ(promise.CurState(), PromiseState::Resolved) << promise.ErrorMessage();
  const auto items = GoogleSheetManager::ParseData<SheetItem>(promise.Value());
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].name, "Lamp");
  EXPECT_EQ(items[1].level, 0);

  // Looks at the exchange from the server's side: one request, with the range unescaped where
  // allowed and the key in the query.
  const auto seen = http.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].target, std::string("/v4/spreadsheets/1AbC/values/Items!A1:C3?key=") + kTestKey);
  EXPECT_EQ(seen[0].key, kTestKey);
  EXPECT_TRUE(log.Contains("DownloadData Start Items!A1:C3"));
  EXPECT_TRUE(log.Contains("DownloadData Complete"));
}

// Both switches that could reveal the address are on, and the slow reply leaves time for progress
// lines. The logged address stops after the range, and the key is searched for in everything
// captured, not only in that line.
TEST_F(SheetExchangeTest, TheLoggedAddressNeverHoldsTheKey) {
  GoogleSheetManager::DebugSetting::downloadDataUrl = true;
  GoogleSheetManager::DebugSetting::downloadProgress = true;
  LogCapture log;
  auto promise = GoogleSheetManager::Instance()->DownloadData("slow", "Items");
  ASSERT_TRUE(Settle(promise));
  EXPECT_TRUE(log.Contains("DownloadData " + http.Base() + "/v4/spreadsheets/slow/values/Items"));
  EXPECT_TRUE(log.Contains("Progress "));
  EXPECT_EQ(log.Count(kTestKey), 0);
}

// The 404 reply has a valid JSON body, yet the message is the status line: the status decides
// before the body counts as a sheet.
TEST_F(SheetExchangeTest, AnErrorStatusRejectsWithTheStatusLine) {
  auto promise = GoogleSheetManager::Instance()->DownloadData("missing", "Items");
  ASSERT_TRUE(Settle(promise));
  ASSERT_EQ(promise.CurState(), PromiseState::Rejected);
  EXPECT_EQ(promise.ErrorMessage(), "HTTP/1.1 404 Not Found");
  EXPECT_THROW(std::rethrow_exception(promise.Error()), WebRequestError);
}

// Here the status is a success, so the failure comes from parsing. The exception type lets a
// caller tell this from a transport error, which is a WebRequestError.
TEST_F(SheetExchangeTest, ASuccessBodyThatIsNotJsonRejects) {
  auto promise = GoogleSheetManager::Instance()->DownloadData("html", "Items");
  ASSERT_TRUE(Settle(promise));
  ASSERT_EQ(promise.CurState(), PromiseState::Rejected);
  EXPECT_THROW(std::rethrow_exception(promise.Error()), lv::json::JsonError);
}

// The address is read while the server runs and then the server is stopped, so nothing listens on
// that port any more. The wording comes from curl and is not pinned; it just has to be present and
// free of the key.
TEST_F(SheetExchangeTest, ARefusedConnectionRejectsWithCurlsReason) {
  const std::string closed = http.Base();
  http.Stop();
  GoogleSheetManager::SetHost(closed + "/v4/spreadsheets/");
  auto promise = GoogleSheetManager::Instance()->DownloadData("1AbC", "Items");
  ASSERT_TRUE(Settle(promise));
  ASSERT_EQ(promise.CurState(), PromiseState::Rejected);
  EXPECT_FALSE(promise.ErrorMessage().empty());
  EXPECT_EQ(promise.ErrorMessage().find(kTestKey), std::string::npos);
}

// The slow reply ensures that the request is still open when its owner goes. The promise must be
// rejected even so, or whoever waits on it would wait forever.
TEST_F(SheetExchangeTest, AManagerDestroyedDuringTheRequestRejectsItsPromise) {
  GoogleSheetManager* manager = GoogleSheetManager::Instance();
  auto promise = manager->DownloadData("slow", "Items");
  lv::engine::Object::Destroy(manager->gameObject());
  ASSERT_TRUE(Settle(promise));
  ASSERT_EQ(promise.CurState(), PromiseState::Rejected);
  EXPECT_NE(promise.ErrorMessage().find("destroyed"), std::string::npos);
}

// Form encoding differs from path escaping: a space becomes "+" and not %20. "&", "=" and "/" are
// escaped so that a value cannot start a new field, "ä" is sent as its two UTF-8 bytes, and the
// int 42 as decimal text. Fields keep the order in which they were added.
TEST_F(SheetExchangeTest, AFormPostSendsTheEncodedFieldsAndResolves) {
  WebForm form;
  form.AddField("entry.1001", "Hello World");
  form.AddField("entry.1002", "a&b=c/ä");
  form.AddField("entry.1003", 42);
  Promise<> sent;
  LogCapture log;
  // There are two results to watch: the routine tells when the work has ended, and the promise
  // passed in tells how.
  auto routine = GoogleFormManager::SendFormData(http.Base() + "/forms/submit", form, sent);
  ASSERT_TRUE(TickUntilReal([&routine] { return routine.IsCompleted(); }));
  EXPECT_FALSE(routine.IsFaulted());
  EXPECT_EQ(sent.CurState(), PromiseState::Resolved);
  EXPECT_TRUE(log.Contains("Complete >" + http.Base() + "/forms/submit"));
  const auto seen = http.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(seen[0].body, "entry.1001=Hello+World&entry.1002=a%26b%3Dc%2F%C3%A4&entry.1003=42");
}

TEST_F(SheetExchangeTest, AFailedFormPostRejectsAndLogsTheError) {
  Promise<> sent;
  std::string caught;
  // Registered before the post starts, so the handler is in place when the rejection comes.
  sent.Catch([&caught](const std::exception& e) { caught = e.what(); });
  LogCapture log;
  auto routine = GoogleFormManager::SendFormData(http.Base() + "/forms/broken", WebForm(), sent);
  ASSERT_TRUE(TickUntilReal([&routine] { return routine.IsCompleted(); }));
  EXPECT_EQ(caught, "HTTP/1.1 500 Internal Server Error");
  EXPECT_TRUE(log.Contains("HTTP/1.1 500 Internal Server Error"));
  EXPECT_FALSE(log.Contains("Complete >"));
}

// The route waits 300 ms and the cancel follows directly after the start, so no reply can have
// arrived yet. The frames ticked afterwards let the routine notice the token and end.
TEST_F(SheetExchangeTest, ACancelledFormPostIsAbortedAndRejected) {
  lv::engine::CancellationTokenSource cancel;
  Promise<> sent;
  http.server().Post("/forms/slow", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    res.set_content("ok", "text/plain");
  });
  auto routine = GoogleFormManager::SendFormData(http.Base() + "/forms/slow", WebForm(), sent, cancel.Token());
  cancel.Cancel();
  ASSERT_TRUE(TickUntilReal([&routine] { return routine.IsCompleted(); }));
  EXPECT_EQ(sent.ErrorMessage(), "Request aborted");
}

// Scenes without a task scheduler: the request cannot wait for frames.
class SheetWithoutFramesTest : public lv::test::SceneFixture {
 protected:
  // No routes are set up on this server, because the outcome must not depend on a reply.
  SheetWithoutFramesTest() { SheetSettingsTest::Reset(); }
  ~SheetWithoutFramesTest() override { SheetSettingsTest::Reset(); }
  LocalHttpServer http;
};

// There is no Settle here: without a scheduler nothing would ever resume the request, so the
// promise has to be rejected by the time the call returns. A std::logic_error marks this as a
// wrong setup and not a network failure.
TEST_F(SheetWithoutFramesTest, ARequestThatCannotWaitForFramesRejectsAtOnce) {
  GoogleSheetManager::SetHost(http.Base() + "/v4/spreadsheets/");
  auto promise = GoogleSheetManager::Instance()->DownloadData("1AbC", "Items");
  ASSERT_EQ(promise.CurState(), PromiseState::Rejected);
  EXPECT_THROW(std::rethrow_exception(promise.Error()), std::logic_error);
}

// A null pointer and an empty optional both become "", so the result can be used as text without a
// further check. The cast gives the null its pointer type.
TEST(GoogleFormManagerNoNull, NoneGivesTheEmptyText) {
  EXPECT_EQ(GoogleFormManager::NoNull(static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(GoogleFormManager::NoNull("text"), "text");
  EXPECT_EQ(GoogleFormManager::NoNull(std::optional<std::string>()), "");
  EXPECT_EQ(GoogleFormManager::NoNull(std::optional<std::string>("x")), "x");
}

}  // namespace
}  // namespace Lumaville
