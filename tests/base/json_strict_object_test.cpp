// StrictObject: each member asked for is there and of its kind, and every fault names the
// member's path, through the caller's own error type.
#include "base/json/strict_object.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include <functional>
#include <stdexcept>
#include <string>

namespace lv::json {
namespace {

// A type of its own lets the test tell a fault raised through the caller's function from a plain
// std::runtime_error.
struct FileDamaged : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// StrictObject passes the member's path and the reason separately, and this joins them, as in
// "damaged: store.n is not a text". It leaves by throwing, so no read continues after a fault.
[[noreturn]] void Damaged(const std::string& path, std::string_view what) {
  throw FileDamaged("damaged: " + path + " " + std::string(what));
}

TEST(StrictObject, ReadsEachKindAndNamesTheMemberOfEveryFault) {
  // The "meta" member is a text that itself contains JSON, which is why its quotes are escaped.
  const boost::json::value doc = boost::json::parse(
      R"({"name":"Ann","n":-3,"big":9223372036854775807,"seq":7,"flag":true,"list":[{"x":1}],
          "state":2,"meta":"{\"a\":1}","null":null})");
  const StrictObject in(doc, "store", &Damaged);
  EXPECT_EQ(in.Str("name"), "Ann");
  EXPECT_EQ(in.Int("n"), -3);
  EXPECT_EQ(in.Int("big"), INT64_MAX);
  EXPECT_EQ(in.Count("seq"), 7u);
  EXPECT_TRUE(in.Bool("flag"));
  EXPECT_EQ(in.IntIn("state", 0, 3), 2);
  EXPECT_EQ(in.JsonObjectText("meta"), R"({"a":1})");
  // Path gives "store.list" and Item adds the index, so faults inside the element are reported
  // under "store.list[0]".
  const StrictObject item(in.Array("list")[0], StrictObject::Item(in.Path("list"), 0), &Damaged);
  EXPECT_EQ(item.Int("x"), 1);

  struct Case {
    std::function<void()> read;
    const char* message;
  };
  // A member that is present but null is a fault of kind, not a missing one. The state is 2, so it
  // passes the range 0 to 3 above and fails 0 to 1 here. The last case faults in the constructor
  // itself.
  const Case cases[] = {
      {[&] { in.Str("absent"); }, "damaged: store.absent is missing"},
      {[&] { in.Str("n"); }, "damaged: store.n is not a text"},
      {[&] { in.Int("name"); }, "damaged: store.name is not a 64-bit integer"},
      {[&] { in.Count("n"); }, "damaged: store.n is not a count"},
      {[&] { in.IntIn("state", 0, 1); }, "damaged: store.state is out of range"},
      {[&] { in.Bool("null"); }, "damaged: store.null is not true or false"},
      {[&] { in.Array("flag"); }, "damaged: store.flag is not a list"},
      {[&] { in.JsonObjectText("name"); }, "damaged: store.name is not a JSON object text"},
      {[&] { item.Str("x"); }, "damaged: store.list[0].x is not a text"},
      {[&] { StrictObject(in.At("list"), "store.list", &Damaged); }, "damaged: store.list is not an object"},
  };
  for (const Case& c : cases) {
    try {
      c.read();
      // Unlike FAIL, this does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << "no fault for " << c.message;
    } catch (const FileDamaged& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(StrictObject, AnObjectTextIsOneWholeJsonObject) {
  struct Case {
    const char* text;
    bool object;
  };
  const Case cases[] = {
      {R"({})", true},
      {R"( {"a":[1,{"b":null}],"c":"\u00e9"} )", true},
      {R"([{"a":1}])", false},
      {R"("{}")", false},
      {"1", false},
      {"null", false},
      {"", false},
      {R"({"a":1)", false},
      {R"({"a":1} {})", false},
      {R"({"a":1},)", false},
      {R"({"a":1,})", false},           // no trailing commas, as the state file is written
      {R"({"a":1 /* note */})", false}, // nor comments
      {"{\"a\":\"\xC0\x80\"}", false},   // not UTF-8
  };
  for (const Case& c : cases) {
    // The document is built in memory and not parsed, so the malformed bytes of the last case get
    // as far as JsonObjectText.
    const boost::json::value doc = boost::json::object{{"t", c.text}};
    const StrictObject in(doc, "root");
    if (c.object) {
      // The text comes back unchanged, including the spaces around the object in the second case.
      EXPECT_EQ(in.JsonObjectText("t"), c.text);
    } else {
      EXPECT_THROW(in.JsonObjectText("t"), std::runtime_error) << c.text;
    }
  }
}

TEST(StrictObject, WithoutAFaultFunctionFaultsAreRuntimeErrors) {
  const boost::json::value doc = boost::json::parse(R"({"a":1})");
  // Without a third argument the message is just the path and the reason, with no prefix.
  const StrictObject in(doc, "root");
  try {
    in.Str("a");
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "root.a is not a text");
  }
}

}  // namespace
}  // namespace lv::json
