// The master-data bundle: packing the shipped seed with the pack tool's code, the packed file opened
// by the cache helper with a matching hash, and folders the packer refuses.
#include "protocol/masterdata_bundle.hpp"

#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "protocol/data_storage_version_helper.hpp"
#include "data/json_conventions.hpp"
#include "engine/clock.hpp"
#include "engine/file_io.hpp"
#include "engine/player_loop.hpp"
#include "engine/tasks/scheduler.hpp"
#include "support/temp_data_dir.hpp"

namespace Lumaville::masterdata_bundle_test {

class MasterdataBundleTest : public ::testing::Test {
 protected:
  MasterdataBundleTest() { MasterdataCipherSettings::Reset(); }

  void Write(const std::filesystem::path& relative, const std::string& text) {
    const std::filesystem::path file = dataDir.Path() / "world" / relative;
    std::filesystem::create_directories(file.parent_path());
    lv::engine::File::WriteAllText(file, text);
  }
  std::filesystem::path World() const { return dataDir.Path() / "world"; }

  lv::test::TempDataDir dataDir;
};

TEST_F(MasterdataBundleTest, PackedSeedOpensWithTheCacheHelper) {
  const std::filesystem::path seed = MasterdataBundle::SourceTreeFolder();
  const std::string output = (dataDir.Path() / "masterdata").string();
  const std::string hash = MasterdataBundle::PackFolder(seed, output);

  const DataStorageVersionHelper helper(output);
  EXPECT_EQ(hash, DataStorageVersionHelper::GetHashOf(std::filesystem::path(output)));
  EXPECT_TRUE(helper.CompareHash(hash));

  const std::optional<lv::Bytes> plain = helper.ReadLocalMasterdata();
  ASSERT_TRUE(plain.has_value());
  const std::optional<std::vector<SubStorageData>> entries = MasterdataBundle::FromBytes(*plain);
  ASSERT_TRUE(entries.has_value());
  EXPECT_EQ(*entries, MasterdataBundle::ReadFolder(seed));

  const auto find = [&](const std::string& collection, const std::string& key) -> const SubStorageData* {
    const auto it = std::find_if(entries->begin(), entries->end(),
                                 [&](const SubStorageData& e) { return e.collection == collection && e.key == key; });
    return it == entries->end() ? nullptr : &*it;
  };
  for (const auto& [collection, key] : std::vector<std::pair<std::string, std::string>>{
           {"Configs", "ServerConfigs"}, {"Static", "TicketFeatures"}, {"Static", "ItemPrototypes"}}) {
    const SubStorageData* entry = find(collection, key);
    ASSERT_NE(entry, nullptr) << collection << "/" << key;
    // The value is the file's JSON as text, compact.
    const std::filesystem::path file = seed / collection / (key + ".json");
    EXPECT_EQ(entry->value, boost::json::serialize(lv::json::ParseValue(lv::engine::File::ReadAllText(file))));
  }
  // Packing the same folder again gives the same file, so the same version.
  EXPECT_EQ(MasterdataBundle::PackFolder(seed, output), hash);
}

TEST_F(MasterdataBundleTest, ReadsCollectionsAndKeysInOrder) {
  Write("Static/Zeta.json", R"({"b": [1, 2]})");
  Write("Static/Alpha.json", "// a comment\n{\"a\": \"x\",}");
  Write("Configs/ServerConfigs.json", "{}");
  Write("Static/README.md", "not packed");
  const std::vector<SubStorageData> expected = {
      {"Configs", "ServerConfigs", "{}"},
      {"Static", "Alpha", R"({"a":"x"})"},
      {"Static", "Zeta", R"({"b":[1,2]})"},
  };
  EXPECT_EQ(MasterdataBundle::ReadFolder(World()), expected);
  EXPECT_EQ(MasterdataBundle::ToJson(expected),
            R"([{"collection":"Configs","key":"ServerConfigs","value":"{}"},)"
            R"({"collection":"Static","key":"Alpha","value":"{\"a\":\"x\"}"},)"
            R"({"collection":"Static","key":"Zeta","value":"{\"b\":[1,2]}"}])");
}

TEST_F(MasterdataBundleTest, RefusesBadFilesAndNames) {
  EXPECT_THROW((void)MasterdataBundle::ReadFolder(World() / "missing"), std::runtime_error);

  Write("Static/Broken.json", R"({"a": )");
  try {
    (void)MasterdataBundle::ReadFolder(World());
    ADD_FAILURE() << "packed a file that is not JSON";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("Broken.json"), std::string::npos) << error.what();
  }
  std::filesystem::remove(World() / "Static" / "Broken.json");
  Write("Static/Bad Name.json", "{}");
  EXPECT_THROW((void)MasterdataBundle::ReadFolder(World()), std::runtime_error);
  std::filesystem::remove(World() / "Static" / "Bad Name.json");
  EXPECT_NO_THROW((void)MasterdataBundle::ReadFolder(World()));

  EXPECT_THROW((void)MasterdataBundle::FromBytes(lv::AsBytes(std::string_view(R"([{"collection":1}])"))),
               lv::json::JsonError);
}

// Every bundle text reads as the record layer's general rules read it: the published form straight
// into entries, and anything else (nulls, other kinds, repeated members, bad JSON) with the same
// entries or the same error as before.
TEST_F(MasterdataBundleTest, BytesReadAsTheGeneralRulesReadThem) {
  const std::vector<std::string> texts = {
      R"([{"collection":"Static","key":"Npcs","value":"[{\"id\":\"npc01\"}]"}])",
      "\xEF\xBB\xBF" R"([{"key":"A","collection":"Static","value":"{}"} , ])",
      R"([{"collection":"S","extra":{"deep":[1,{"x":null}],"s":"t"},"n":3,"key":"K","value":"\u00e9\n\"q\""}])",
      R"([{"value":"v"},{}])",
      R"(/* a comment */ [{"collection":"S","key":"K","value":"v"}] // done)",
      R"([])",
      R"(null)",
      R"([null,{"collection":"S","key":"K","value":"v"}])",
      R"([{"collection":null,"key":"K","value":"v"}])",
      R"([{"collection":"S","key":"K","value":"v","key":"L"}])",
      R"([{"collection":"S","key":3,"value":"v"}])",
      R"([{"collection":"S","key":"K","value":{"a":1}}])",
      R"(["text"])",
      R"({"collection":"S"})",
      R"([{"collection":"S","key":"K","value":"v"})",
      R"([{"collection":"S","key":"K","value":"v"}] trailing)",
      "[{\"collection\":\"S\",\"key\":\"\xC3\x28\",\"value\":\"v\"}]",
      // Every escape, raw UTF-8, blanks between the tokens, an empty text and a missing member.
      " [ {\n\t\"collection\" : \"S\" ,\r\n \"value\":\"\\b\\f\\n\\r\\t\\/\\\\\\\"\\u0041\\u00e9\\u20ac\xC3\xA9\"} , {\"key\":\"\"} ] ",
      // Surrogate pairs, a lone surrogate, a control character, a bad escape, invalid UTF-8 in a
      // value and a broken sequence next to an escape: read (or refused) as before.
      R"([{"collection":"S","key":"K","value":"\ud83d\ude00"}])",
      R"([{"collection":"S","key":"K","value":"\ud800"}])",
      "[{\"collection\":\"S\",\"key\":\"K\",\"value\":\"a\tb\"}]",
      R"([{"collection":"S","key":"K","value":"\x41"}])",
      R"([{"collection":"S","key":"K","value":"\u00G1"}])",
      "[{\"collection\":\"S\",\"key\":\"K\",\"value\":\"\xFF\"}]",
      "[{\"collection\":\"S\",\"key\":\"K\",\"value\":\"\xC3\\n\"}]",
      // A member name written with an escape, and texts that end early.
      R"([{"k\u0065y":"K","collection":"S","value":"v"}])",
      R"([{"collection":"S","key":"K","value":"v)",
      R"([{"collection":"S","key":"K","value":"v\)",
      R"([{"collection":"S","key":"K","value":"\u00)",
  };
  for (const std::string& text : texts) {
    const lv::ByteSpan bytes = lv::AsBytes(text);
    std::optional<std::vector<SubStorageData>> expected;
    std::string expectedError;
    try {
      expected = JsonBytesUtility::Deserialize<std::vector<SubStorageData>>(bytes);
    } catch (const lv::json::JsonError& error) {
      expectedError = error.what();
    }
    std::optional<std::vector<SubStorageData>> got;
    std::string gotError;
    try {
      got = MasterdataBundle::FromBytes(bytes);
    } catch (const lv::json::JsonError& error) {
      gotError = error.what();
    }
    EXPECT_EQ(got, expected) << text;
    EXPECT_EQ(gotError, expectedError) << text;
  }
}

// A large bundle is scanned in parts on the workers: the entries, and the error of a bundle that
// does not read, are those of one scan from the start, also where a part would start inside a
// value that ends in "},{" (no entry starts there) or where the text breaks in a later part.
TEST_F(MasterdataBundleTest, ALargeBundleReadsInPartsAsInOne) {
  std::vector<SubStorageData> entries;
  for (int i = 0; i < 400; ++i) {
    std::string value = R"({"id":")" + std::to_string(i) + R"(","text":"a \"quoted\" line\n",)" +
                        std::string(static_cast<std::size_t>(200 + i % 7 * 50), 'x') + "}";
    if (i % 3 == 0) value += "},{";
    entries.push_back({"Static", "K" + std::to_string(i), std::move(value)});
  }
  const std::string json = MasterdataBundle::ToJson(entries);
  ASSERT_GT(json.size(), 150u * 1024);
  ASSERT_NE(json.find(R"(},{"},{"collection")"), std::string::npos);
  std::vector<std::string> broken;
  for (const double at : {0.1, 0.5, 0.9}) {
    std::string text = json;
    const std::size_t quote = text.find("\\\"quoted", static_cast<std::size_t>(at * static_cast<double>(text.size())));
    text.replace(quote, 2, "\\q");
    broken.push_back(std::move(text));
  }
  broken.push_back(json + " x");
  const auto read = [](const std::string& text) {
    std::optional<std::vector<SubStorageData>> got;
    std::string error;
    try {
      got = MasterdataBundle::FromBytes(lv::AsBytes(text));
    } catch (const lv::json::JsonError& e) {
      error = e.what();
    }
    return std::make_pair(got, error);
  };
  std::vector<std::pair<std::optional<std::vector<SubStorageData>>, std::string>> inOne;
  for (const std::string& text : broken) inOne.push_back(read(text));

  lv::engine::PlayerLoop loop(std::make_shared<lv::engine::VirtualClock>());
  lv::engine::Scheduler scheduler(loop, 3);
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(MasterdataBundle::FromBytes(lv::AsBytes(json)), entries);
    for (std::size_t b = 0; b < broken.size(); ++b) {
      const auto got = read(broken[b]);
      EXPECT_FALSE(got.first.has_value()) << b;
      EXPECT_FALSE(got.second.empty()) << b;
      EXPECT_EQ(got, inOne[b]) << b;
    }
  }
}

}  // namespace Lumaville::masterdata_bundle_test
