// The JSON settings the request executor installs: a date-time with an offset keeps its instant
// (and its offset) through a local save and a request payload; one without keeps its UTC form.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "net/request_road_fixture.hpp"
#include "player/local_save_manager.hpp"
#include "support/temp_data_dir.hpp"
#include "net/network_request_execute.hpp"
#include "net/realtime/network_service.hpp"

namespace Lumaville::json_dates_test {
namespace {

struct Stamp {
  lv::DateTimeOffset at;
  lv::DateTime plain;
};
LV_JSON_STRUCT(Stamp, (), (at, plain))

class JsonDatesTest : public lv::test::RequestRoadFixture {
 protected:
  JsonDatesTest() {
    LocalSaveSettings settings;
    settings.iterations = 1000;
    settings.file = dir.Path() / "saves.db";
    LocalSaveManager::SetSettings(settings);
    LocalSaveManager::Instance().Initialize();
    Executor().InitializeJsonConverter();
  }
  void TearDown() override {
    lv::json::DefaultSettings::Reset();
    LocalSaveManager::ResetSettings();
    RequestRoadFixture::TearDown();
  }

  // The record as written and as read back, against what was written.
  static void ExpectSame(const Stamp& back, const Stamp& sent) {
    EXPECT_EQ(back.at.UtcTicks(), sent.at.UtcTicks());
    EXPECT_EQ(back.at.Offset(), sent.at.Offset());
    EXPECT_EQ(back.plain, sent.plain);
  }

  lv::test::TempDataDir dir;
};

TEST_F(JsonDatesTest, OffsetDatesKeepTheirInstantThroughALocalSaveAndARequestPayload) {
  const char* offsets[] = {"2024-01-31T10:00:00+07:00", "2024-01-31T10:00:00-05:30",
                           "2024-01-31T10:00:00+00:00", "0001-01-01T07:00:00+07:00"};
  for (const char* text : offsets) {
    SCOPED_TRACE(text);
    Stamp sent{lv::DateTimeOffset::Parse(text), lv::DateTime::Parse("2024-01-31T03:04:05.1234567")};

    // A local save.
    LocalSaveManager::Instance().Save("stamp", sent);
    std::optional<std::string> saved = LocalSaveManager::Instance().LoadString("stamp");
    ASSERT_TRUE(saved.has_value());
    ExpectSame(lv::json::Parse<Stamp>(*saved), sent);
    EXPECT_EQ(lv::json::ParseValue(*saved).at("plain").as_string(), "2024-01-31T03:04:05.1234567Z");

    // A request payload, as the server stores it.
    auto write = NetworkService::nakamaService().SaveStorageDataAsync(
        "game", "stamp", lv::json::WriteText(sent), 1, 1);
    ASSERT_TRUE(Drive(write));
    ASSERT_TRUE(write.GetResult());
    auto stored = server.AdminReadStorage({{"game", "stamp", session.UserId}});
    ASSERT_EQ(stored.size(), 1u);
    ExpectSame(lv::json::Parse<Stamp>(stored[0].Value), sent);
  }
}

}  // namespace
}  // namespace Lumaville::json_dates_test
