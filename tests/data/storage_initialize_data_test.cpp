// StorageInitializeData<T>: the version rule of SetValue, conversion into the record, handing it
// to the receiver (and releasing it), and the four log lines.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/base_data_container.hpp"
#include "data/configuration_data.hpp"
#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

using lv::test::LogCapture;

// Every step of a case goes to the same request, so what counts as a new version depends on the
// steps before it. A request starts without a version, which is why a first value that also has
// none is treated as unchanged and is not taken.
TEST(StorageInitializeDataTest, SetValueStoresANewVersionAndEmptiesTheValueOfTheSameOne) {
  struct Step {
    std::string value;
    std::optional<std::string> version;
    // Both expectations describe the request right after this step. The text "a" is new after "A"
    // but not after "a", because versions are compared by exact characters.
    bool updated;
    std::optional<std::string> versionAfter;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"first value without a version is not new", {{"{}", std::nullopt, false, std::nullopt}}},
      {"first value with a version", {{"[1]", "a", true, "a"}}},
      {"same version", {{"[1]", "a", true, "a"}, {"[2]", "a", false, "a"}}},
      {"new version", {{"[1]", "a", true, "a"}, {"[2]", "b", true, "b"}}},
      {"present then absent", {{"[1]", "a", true, "a"}, {"[2]", std::nullopt, true, std::nullopt}}},
      {"ordinal comparison", {{"[1]", "A", true, "A"}, {"[2]", "a", true, "a"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    // The receiver counts through a reference, so calls is declared before the request and
    // outlives it.
    StorageInitializeData<std::vector<int>> request("Static", "Levels", [&calls](std::vector<int>) {
      ++calls;
      return true;
    });
    for (const auto& step : c.steps) {
      request.SetValue(step.value, step.version);
      EXPECT_EQ(request.HasUpdatedValue(), step.updated);
      EXPECT_EQ(request.version(), step.versionAfter);
    }
    // The value is converted only when it was taken: an emptied value does not parse.
    const bool converted = request.ConvertJson();
    // The last step alone decides. In the "same version" case "[1]" was accepted first, but the
    // repeated version then emptied the value, so there is nothing left to parse.
    EXPECT_EQ(converted, c.steps.back().updated);
    if (converted) {
      ASSERT_TRUE(request.ProcessedData().has_value());
      EXPECT_TRUE(request.InitializeContainer());
      EXPECT_EQ(calls, 1);
      // A successful hand-over also releases the record, so it cannot be delivered twice.
      EXPECT_FALSE(request.ProcessedData().has_value());
    }
  }
}

TEST(StorageInitializeDataTest, ConversionAndHandOverWriteTheirLines) {
  LogCapture log;
  // Starts empty, so a receiver that never ran can be told from one that got a record without
  // features.
  std::optional<ConfigurationData> received;
  StorageInitializeData<ConfigurationData> request("Static", "TicketFeatures", [&received](ConfigurationData data) {
    received = std::move(data);
    return true;
  });
  request.SetValue(R"({"features":{"rename-player":{"featureKey":"rename-player","cost":{"amount":5}}}})", "1");
  ASSERT_TRUE(request.ConvertJson());
  EXPECT_TRUE(log.Contains("Convert Json storage successful: Static.TicketFeatures"));
  ASSERT_TRUE(request.InitializeContainer());
  EXPECT_TRUE(log.Contains("Initialize storage successful: Static.TicketFeatures"));
  ASSERT_TRUE(received.has_value());
  ASSERT_EQ(received->features.size(), 1u);
  EXPECT_EQ(received->features.begin()->second.cost->amount, 5);

  // The version has to change here. With "1" again the value would be emptied, and the conversion
  // would not fail on the array standing where an object is expected.
  request.SetValue(R"({"features":[]})", "2");
  EXPECT_FALSE(request.ConvertJson());
  EXPECT_TRUE(log.Contains("Convert Json storage failed: Static.TicketFeatures - features: expected object"));
}

TEST(StorageInitializeDataTest, ReceiverFailuresAreFalseWithTheirMessage) {
  struct Case {
    const char* name;
    bool throws;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"yields false", false, "Initialize storage failed: Static.Npcs - "},
      {"raises", true, "Initialize storage failed: Static.Npcs - npc table broken"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps the lines of one case from satisfying the next.
    LogCapture log;
    const bool throws = c.throws;
    StorageInitializeData<int> request("Static", "Npcs", [throws](int) -> bool {
      if (throws) throw std::runtime_error("npc table broken");
      return false;
    });
    request.SetValue("7", "v");
    ASSERT_TRUE(request.ConvertJson());
    // An exception from the receiver has to come back as false here. If it left the call, it would
    // end the test instead of being logged with its text.
    EXPECT_FALSE(request.InitializeContainer());
    EXPECT_TRUE(log.Contains(c.line));
    // The record is released after a failure too, so a retry needs a new conversion first. That is
    // why the second hand-over below reports a different reason.
    EXPECT_FALSE(request.ProcessedData().has_value());
    // Nothing converted to hand over: a failure, never a call with an empty record.
    EXPECT_FALSE(request.InitializeContainer());
    EXPECT_TRUE(log.Contains("Initialize storage failed: Static.Npcs - no converted record to hand over"));
  }
}

}  // namespace
}  // namespace Lumaville
