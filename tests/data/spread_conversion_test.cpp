// The conversion of a large map of records in runs on the workers: where a text is cut, that the
// record is the one the plain read gives (entries and their order), and that a text with a fault
// fails with the plain read's message and log line, whichever run holds the fault.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/json/json.hpp"
#include "data/base_data_container.hpp"
#include "support/log_capture.hpp"
#include "support/task_fixture.hpp"

namespace Lumaville::SpreadTest {

struct Row {
  std::string name;
  std::int32_t price = 0;
  std::vector<std::int32_t> tags;
  std::optional<lv::OrderedMap<std::string, std::int32_t>> extra;
  bool operator==(const Row&) const = default;
};
LV_JSON_STRUCT(Row, (), (name, price, tags, extra))

}  // namespace Lumaville::SpreadTest

namespace Lumaville {
namespace {

using lv::test::LogCapture;
using SpreadTest::Row;
using RowMap = lv::OrderedMap<std::string, Row>;
namespace Spread = SpreadConversion;

// A member whose value holds what a cut must not be misled by: brackets, braces, commas and
// escaped quotes inside strings, nested objects and arrays, escapes.
std::string Member(int i) {
  const std::string n = std::to_string(i);
  return "\"row" + n + "\": {\"name\": \"a {b} [c], \\\"d\\\\\\\" e\\u00e9 " + n + "\", \"price\": " +
         std::to_string(i * 7 % 1000) + ", \"tags\": [" + n + ", 2], \"extra\": {\"k}\": " + n +
         ", \"l]\": 2}, \"unused\": [{\"x\": \"}\"}, [], {}]}";
}

// An object of `count` members (about 170 bytes each), members separated by `separator`.
std::string Rows(int count, const std::string& separator = ",", int from = 0) {
  std::string text = "{";
  for (int i = from; i < from + count; ++i) {
    if (i != from) text += separator;
    text += Member(i);
  }
  return text + "}";
}

// Enough members for several runs at the size from which a text is cut.
constexpr int kManyRows = 1500;

// Replaces the first occurrence of `what` at or after `from` (so that a fault lands in a chosen
// part of the text).
std::string ReplaceAfter(std::string text, std::size_t from, const std::string& what, const std::string& with) {
  const std::size_t at = text.find(what, from);
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

std::string PlainError(const std::string& text) {
  try {
    (void)lv::json::Parse<std::optional<RowMap>>(text);
  } catch (const lv::json::JsonError& error) {
    return error.what();
  }
  return {};
}

TEST(SpreadConversionTest, SplitCutsBetweenMembersOnly) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t members;
  };
  const std::vector<Case> cases = {
      {"compact", Rows(40), 40},
      {"white space between members", "\xEF\xBB\xBF \n" + Rows(40, " ,\n\t ") + " \r\n", 40},
      {"trailing comma", Rows(40).insert(Rows(40).size() - 1, " ,"), 40},
      {"scalar values", R"({"a": 1, "b": "x,}", "c": null, "d": [1, {"e": "]"}], "f": true})", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::size_t minRun : {std::size_t{1}, std::size_t{500}, std::size_t{1} << 20}) {
      const auto runs = Spread::SplitObjectMembers(c.text, minRun);
      ASSERT_TRUE(runs.has_value());
      std::size_t members = 0;
      RowMap joined;
      boost::json::object whole;
      for (const auto& run : *runs) {
        members += run.count;
        // Every run is an object of its own with exactly its members.
        const boost::json::value part = lv::json::ParseValue(Spread::RunText(run));
        ASSERT_TRUE(part.is_object()) << Spread::RunText(run);
        EXPECT_EQ(part.as_object().size(), run.count);
        for (const auto& kv : part.as_object()) whole[kv.key()] = kv.value();
      }
      EXPECT_EQ(members, c.members);
      EXPECT_EQ(boost::json::value(whole), lv::json::ParseValue(c.text));
      if (minRun == 1) {
        EXPECT_EQ(runs->size(), c.members);
      } else if (minRun == (std::size_t{1} << 20)) {
        EXPECT_EQ(runs->size(), 1u);
      }
    }
  }
}

TEST(SpreadConversionTest, SplitLeavesUncertainTextsWhole) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"not an object", "[1, 2]"},
      {"null", "null"},
      {"empty object", "{ }"},
      {"line comment", "{\"a\": 1, // note\n \"b\": 2}"},
      {"block comment in a value", R"({"a": [1 /* } */], "b": 2})"},
      {"escaped key", R"({"a\u0062": 1, "ab": 2})"},
      {"key beyond ASCII", "{\"\xC3\xA9\": 1, \"b\": 2}"},
      {"control character in a key", "{\"a\tb\": 1, \"c\": 2}"},
      {"key given twice", R"({"a": 1, "b": 2, "a": 3})"},
      {"text after the object", R"({"a": 1} {"b": 2})"},
      {"unclosed string", R"({"a": "x, "b": 2})"},
      {"unclosed object", R"({"a": {"b": 1})"},
      {"no colon", R"({"a" 1, "b": 2})"},
      {"two commas", R"({"a": 1,, "b": 2})"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Spread::SplitObjectMembers(text, 1).has_value());
  }
}

TEST(SpreadConversionTest, RunQueueReadsEveryRunOnceAndStopsAfterAFailure) {
  const std::string text = "abcdefghijklmnopqrstuvwxyz";
  for (const bool withPool : {false, true}) {
    SCOPED_TRACE(withPool ? "with a pool" : "this thread alone");
    lv::engine::PlayerLoop loop(std::make_shared<lv::engine::VirtualClock>());
    std::optional<lv::engine::Scheduler> scheduler;
    if (withPool) scheduler.emplace(loop, 4);

    // Every run read once, with its own index, and taken back in order.
    {
      std::vector<std::atomic<int>> reads(text.size());
      std::vector<std::string> seen(text.size());
      Spread::RunQueue queue([&reads, &seen](std::size_t i, const Spread::MemberRun& run) {
        reads[i].fetch_add(1);
        seen[i] = std::string(run.members);
        return run.count == i;
      });
      for (std::size_t i = 0; i < text.size(); ++i) queue.Push(Spread::MemberRun{std::string_view(text).substr(i, 1), i});
      queue.Close();
      for (std::size_t i = 0; i < text.size(); ++i) {
        ASSERT_TRUE(queue.Wait(i));
        EXPECT_EQ(seen[i], text.substr(i, 1));
      }
      EXPECT_FALSE(queue.Wait(text.size())) << "no such run";
      queue.Stop();
      for (const auto& r : reads) EXPECT_EQ(r.load(), 1);
    }

    // A false and a throw both fail the queue: Wait says so, and runs handed in later are not read.
    for (const bool throws : {false, true}) {
      std::atomic<int> reads{0};
      Spread::RunQueue queue([&reads, throws](std::size_t i, const Spread::MemberRun&) -> bool {
        reads.fetch_add(1);
        if (i == 1) {
          if (throws) throw std::runtime_error("bad run");
          return false;
        }
        return true;
      });
      queue.Push(Spread::MemberRun{text, 0});
      queue.Push(Spread::MemberRun{text, 1});
      EXPECT_FALSE(queue.Wait(1));
      const int before = reads.load();
      queue.Push(Spread::MemberRun{text, 2});
      queue.Close();
      EXPECT_FALSE(queue.Wait(2));
      queue.Stop();
      EXPECT_EQ(reads.load(), before);
    }

    // After Stop nothing is read, and Wait gives up.
    std::atomic<int> reads{0};
    Spread::RunQueue queue([&reads](std::size_t, const Spread::MemberRun&) {
      reads.fetch_add(1);
      return true;
    });
    queue.Stop();
    queue.Push(Spread::MemberRun{text, 0});
    EXPECT_FALSE(queue.Wait(0));
    EXPECT_EQ(reads.load(), 0);

    // Without helpers this thread reads every run as it waits for it.
    {
      std::vector<std::thread::id> readers;
      Spread::RunQueue alone(
          [&readers](std::size_t, const Spread::MemberRun&) {
            readers.push_back(std::this_thread::get_id());
            return true;
          },
          0);
      for (std::size_t i = 0; i < 3; ++i) alone.Push(Spread::MemberRun{text, i});
      alone.Close();
      for (std::size_t i = 0; i < 3; ++i) ASSERT_TRUE(alone.Wait(i));
      EXPECT_EQ(readers, std::vector<std::thread::id>(3, std::this_thread::get_id()));
    }
  }
}

// The whole request on large texts, with and without workers: the same record as the plain read,
// or the same failure.
class SpreadRequestTest : public lv::test::TaskFixture {
 protected:
  template <class T>
  static std::optional<T> Convert(const std::string& text, bool& converted) {
    StorageInitializeData<T> request("Static", "Rows", [](T) { return true; });
    request.SetValue(text, "1");
    converted = request.ConvertJson();
    return request.ProcessedData();
  }
};

TEST_F(SpreadRequestTest, LargeMapsReadAsThePlainReadDoes) {
  const std::string compact = Rows(kManyRows);
  ASSERT_GE(compact.size(), Spread::kMinTextSize * 2);
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"compact", compact},
      {"white space, byte-order mark and a trailing comma",
       "\xEF\xBB\xBF\n" + Rows(kManyRows, ",\n  ").insert(Rows(kManyRows, ",\n  ").size() - 1, ",\n")},
      // Texts the cut leaves whole still read.
      {"a comment", ReplaceAfter(compact, compact.size() / 2, ",\"row", ", /* } */ \"row")},
      {"an escaped key", ReplaceAfter(compact, compact.size() / 2, "\"row", "\"r\\u006fw-")},
      // Read whole, the last of the two values is kept.
      {"a key given twice in different runs", ReplaceAfter(compact, compact.size() - 200, "\"row", "\"row0\": {\"price\": 5}, \"row")},
  };
  // The compact text is cut into several runs.
  const auto runs = Spread::SplitObjectMembers(compact, compact.size() / Spread::RunCount(compact.size()));
  ASSERT_TRUE(runs.has_value());
  EXPECT_GT(runs->size(), 2u);
  for (const bool withPool : {true, false}) {
    if (!withPool) scheduler_.reset();
    for (const auto& [name, text] : cases) {
      SCOPED_TRACE(std::string(name) + (withPool ? ", with workers" : ", on this thread"));
      LogCapture log;
      bool converted = false;
      const auto map = Convert<RowMap>(text, converted);
      ASSERT_TRUE(converted);
      ASSERT_TRUE(map.has_value());
      const RowMap plain = lv::json::Parse<RowMap>(text);
      EXPECT_EQ(*map, plain);
      EXPECT_GE(map->size(), static_cast<std::size_t>(kManyRows));
      EXPECT_EQ(map->begin()->first, plain.begin()->first);
      // The index of the joined map finds every entry.
      for (const auto& [key, row] : plain) {
        const Row* found = map->Find(key);
        ASSERT_NE(found, nullptr) << key;
        EXPECT_EQ(*found, row);
      }
      EXPECT_EQ(log.Count("Convert Json storage successful: Static.Rows"), 1);

      const auto optional = Convert<std::optional<RowMap>>(text, converted);
      ASSERT_TRUE(converted);
      ASSERT_TRUE(optional.has_value() && optional->has_value());
      EXPECT_EQ(**optional, plain);
    }
    scheduler_.emplace(loop_);
  }
}

TEST_F(SpreadRequestTest, AFaultAnywhereFailsWithThePlainReadsMessage) {
  const std::string text = Rows(kManyRows);
  const std::size_t mid = text.size() / 2;
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"wrong kind in the first run", ReplaceAfter(text, 0, "\"price\": ", "\"price\": \"x\", \"p\": ")},
      {"wrong kind in the last run", ReplaceAfter(text, text.size() - 400, "\"price\": ", "\"price\": 1.5, \"p\": ")},
      {"two faults: the first in source order", ReplaceAfter(ReplaceAfter(text, mid, "\"tags\": [", "\"tags\": [true, "),
                                                             text.size() - 400, "\"name\": ", "\"name\": 3, \"n\": ")},
      {"bad JSON inside a member", ReplaceAfter(text, mid, "\"tags\": [", "\"tags\": [1 2, ")},
      {"invalid UTF-8 inside a string", ReplaceAfter(text, mid, "\"name\": \"a", "\"name\": \"\xC3(")},
      {"bad JSON between members", ReplaceAfter(text, mid, ",\"row", ",,\"row")},
      {"nested too deep", ReplaceAfter(text, mid, "\"unused\": ", "\"unused\": " + std::string(70, '[') + std::string(70, ']') + ", \"u\": ")},
  };
  for (const bool withPool : {true, false}) {
    if (!withPool) scheduler_.reset();
    for (const auto& [name, faulty] : cases) {
      SCOPED_TRACE(std::string(name) + (withPool ? ", with workers" : ", on this thread"));
      const std::string message = PlainError(faulty);
      ASSERT_FALSE(message.empty());
      LogCapture log;
      StorageInitializeData<std::optional<RowMap>> request("Static", "Rows", [](std::optional<RowMap>) { return true; });
      // A record converted before stays as it was.
      request.SetValue(R"({"kept": {"price": 1}})", "1");
      ASSERT_TRUE(request.ConvertJson());
      request.SetValue(faulty, "2");
      EXPECT_FALSE(request.ConvertJson());
      EXPECT_EQ(log.Count("Convert Json storage failed: "), 1);
      EXPECT_EQ(log.Count("Convert Json storage failed: Static.Rows - " + message), 1) << message;
      EXPECT_EQ(log.Count("Convert Json storage successful: Static.Rows"), 1);
      ASSERT_TRUE(request.ProcessedData().has_value() && request.ProcessedData()->has_value());
      EXPECT_EQ((*request.ProcessedData())->size(), 1u);
      EXPECT_NE((*request.ProcessedData())->Find("kept"), nullptr);
    }
    scheduler_.emplace(loop_);
  }
}

}  // namespace
}  // namespace Lumaville
