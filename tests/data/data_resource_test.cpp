// DataResource over the text-asset loader hook: local data files read blocking and awaited, the
// answers for an empty key, a missing file and a text that is not the record, the folder loader's
// refusal of addresses that would leave its folder, and files read ahead and taken by a later read.
#include "data/data_resource.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/file_io.hpp"
#include "support/engine_fixture.hpp"

namespace Lumaville::data_resource_test {

struct PopularStep {
  std::int32_t level = 0;
  std::int32_t point = 0;
  std::string name = "unset";
  bool operator==(const PopularStep&) const = default;
};
LV_JSON_STRUCT(PopularStep, (), (level, point, name))

using Steps = std::vector<PopularStep>;

// Counts the loads it is asked for and answers from a fixed text.
class CountingLoader final : public ITextAssetLoader {
 public:
  std::optional<std::string> LoadText(std::string_view address) override {
    addresses.emplace_back(address);
    return text;
  }
  std::vector<std::string> addresses;
  std::optional<std::string> text;
};

class DataResourceTest : public lv::test::EngineFixture {
 protected:
  DataResourceTest() {
    TextAssets::ResetForTests();
    folder = dataDir.Path() / "resources";
    std::filesystem::create_directories(folder / "Data" / "Avatar");
    TextAssets::SetFolder(folder);
    lv::engine::File::WriteAllText(folder / "Data" / "PopularData.json",
                                   R"([{"level":1,"point":0,"name":"Newcomer"},{"level":2,"point":100}])");
    lv::engine::File::WriteAllText(folder / "Data" / "Avatar" / "Broken.json", R"([{"level":"high"}])");
    lv::engine::File::WriteAllText(dataDir.Path() / "secret.json", R"([{"level":9}])");
  }
  ~DataResourceTest() override {
    DataResource::DropReadAhead();
    TextAssets::ResetForTests();
  }

  std::filesystem::path folder;
};

const Steps kPopular = {{1, 0, "Newcomer"}, {2, 100, "unset"}};

TEST_F(DataResourceTest, ReadsBlockingAndAwaited) {
  EXPECT_EQ(DataResource::GetData<Steps>("Data/PopularData"), kPopular);
  auto task = DataResource::GetDataAsync<Steps>("Data/PopularData");
  ASSERT_TRUE(RunUntilCompleted(task));
  EXPECT_EQ(task.GetResult(), kPopular);
}

TEST_F(DataResourceTest, MissingFileAndWrongTextGiveNothing) {
  for (const char* key : {"Data/NoSuchData", "Data/Avatar/Broken"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(DataResource::GetData<Steps>(key).has_value());
    auto task = DataResource::GetDataAsync<Steps>(key);
    ASSERT_TRUE(RunUntilCompleted(task));
    EXPECT_FALSE(task.GetResult().has_value());
  }
}

TEST_F(DataResourceTest, EmptyKeyLoadsNothing) {
  auto loader = std::make_shared<CountingLoader>();
  loader->text = "[]";
  TextAssets::SetLoader(loader);
  EXPECT_FALSE(DataResource::GetData<Steps>("").has_value());
  auto task = DataResource::GetDataAsync<Steps>("");
  ASSERT_TRUE(RunUntilCompleted(task));
  EXPECT_FALSE(task.GetResult().has_value());
  EXPECT_TRUE(loader->addresses.empty());

  // An installed loader is asked for the full address.
  EXPECT_EQ(DataResource::GetData<Steps>("Data/TutorialData"), Steps{});
  EXPECT_EQ(loader->addresses, std::vector<std::string>{"Assets/QvResources/Data/TutorialData.json"});
  TextAssets::SetLoader(nullptr);
  EXPECT_EQ(DataResource::GetData<Steps>("Data/PopularData"), kPopular);
}

TEST_F(DataResourceTest, AddressesThatLeaveTheFolderAreRefused) {
  const std::vector<std::string> keys = {"../secret", "Data/../../secret", "Data//PopularData", "/etc/passwd",
                                         "Data/./PopularData", "Data\\PopularData", "Data/Popular Data"};
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    EXPECT_THROW((void)DataResource::GetData<Steps>(key), std::invalid_argument);
    auto task = DataResource::GetDataAsync<Steps>(key);
    ASSERT_TRUE(RunUntilCompleted(task));
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW((void)task.GetResult(), std::invalid_argument);
  }
  const FolderTextAssetLoader loader(folder);
  EXPECT_FALSE(loader.FileOf("Other/Data/PopularData.json").has_value());
  EXPECT_EQ(loader.FileOf("Assets/QvResources/Data/Avatar/Broken.json"), folder / "Data" / "Avatar" / "Broken.json");
}

TEST_F(DataResourceTest, DefaultFolderIsTheSourceTreesWorldResources) {
  TextAssets::ResetForTests();
  const std::filesystem::path expected = TextAssets::SourceTreeFolder();
  EXPECT_EQ(TextAssets::Folder(), expected);
  EXPECT_EQ(expected.filename(), "resources");
  EXPECT_EQ(expected.parent_path().filename(), "world");
  EXPECT_TRUE(std::filesystem::exists(expected.parent_path().parent_path() / "localization"));
}

// A result read ahead is what the read would have given at that moment, taken once by a read of the
// same key as the same type, blocking or awaited, without a load of its own.
TEST_F(DataResourceTest, ReadAheadIsTakenOnceBySameKeyAndType) {
  struct Case {
    const char* name;
    bool awaited;
  };
  for (const Case c : {Case{"blocking", false}, Case{"awaited", true}}) {
    SCOPED_TRACE(c.name);
    auto loader = std::make_shared<CountingLoader>();
    loader->text = R"([{"level":7}])";
    TextAssets::SetLoader(loader);
    DataResource::ReadAhead<Steps>("Data/PopularData");
    EXPECT_EQ(loader->addresses.size(), 1u);
    EXPECT_EQ(DataResource::ReadAheadCount(), 1u);
    loader->text = R"([{"level":8}])";
    std::optional<Steps> first;
    if (c.awaited) {
      auto task = DataResource::GetDataAsync<Steps>("Data/PopularData");
      ASSERT_TRUE(RunUntilCompleted(task));
      first = task.GetResult();
    } else {
      first = DataResource::GetData<Steps>("Data/PopularData");
    }
    EXPECT_EQ(first, (Steps{{7, 0, "unset"}}));
    EXPECT_EQ(loader->addresses.size(), 1u);
    EXPECT_EQ(DataResource::ReadAheadCount(), 0u);
    // Taken once: the next read loads the file as it is now.
    EXPECT_EQ(DataResource::GetData<Steps>("Data/PopularData"), (Steps{{8, 0, "unset"}}));
    EXPECT_EQ(loader->addresses.size(), 2u);
  }
  TextAssets::SetLoader(nullptr);
}

TEST_F(DataResourceTest, ReadAheadKeepsNothingFoundAndFaultsAsTheReadWouldGiveThem) {
  // A missing file and a text that is not the record: nothing, taken without a load.
  for (const char* key : {"Data/NoSuchData", "Data/Avatar/Broken"}) {
    SCOPED_TRACE(key);
    DataResource::ReadAhead<Steps>(key);
    EXPECT_EQ(DataResource::ReadAheadCount(), 1u);
    lv::engine::File::WriteAllText(folder / "Data" / "NoSuchData.json", "[]");
    EXPECT_FALSE(DataResource::GetData<Steps>(key).has_value());
    EXPECT_EQ(DataResource::ReadAheadCount(), 0u);
    std::filesystem::remove(folder / "Data" / "NoSuchData.json");
  }
  // A refused address: the fault is kept and thrown by the read that takes it.
  DataResource::ReadAhead<Steps>("../secret");
  EXPECT_THROW((void)DataResource::GetData<Steps>("../secret"), std::invalid_argument);
  DataResource::ReadAhead<Steps>("../secret");
  auto task = DataResource::GetDataAsync<Steps>("../secret");
  ASSERT_TRUE(RunUntilCompleted(task));
  EXPECT_THROW((void)task.GetResult(), std::invalid_argument);
  // An empty key keeps nothing.
  DataResource::ReadAhead<Steps>("");
  EXPECT_EQ(DataResource::ReadAheadCount(), 0u);
}

TEST_F(DataResourceTest, ReadAheadOfAnotherTypeIsNotTakenAndCanBeDropped) {
  auto loader = std::make_shared<CountingLoader>();
  loader->text = R"([{"level":7}])";
  TextAssets::SetLoader(loader);
  DataResource::ReadAhead<Steps>("Data/PopularData");
  // Read as another record: loaded again, and what was read ahead stays.
  EXPECT_EQ(DataResource::GetData<boost::json::value>("Data/PopularData"), boost::json::parse(R"([{"level":7}])"));
  EXPECT_EQ(loader->addresses.size(), 2u);
  EXPECT_EQ(DataResource::ReadAheadCount(), 1u);
  // A second read ahead of the key replaces the first.
  loader->text = R"([{"level":9}])";
  DataResource::ReadAhead<Steps>("Data/PopularData");
  EXPECT_EQ(DataResource::ReadAheadCount(), 1u);
  EXPECT_EQ(DataResource::GetData<Steps>("Data/PopularData"), (Steps{{9, 0, "unset"}}));
  // Dropped: the next read loads.
  DataResource::ReadAhead<Steps>("Data/PopularData");
  DataResource::DropReadAhead();
  EXPECT_EQ(DataResource::ReadAheadCount(), 0u);
  const std::size_t loads = loader->addresses.size();
  EXPECT_TRUE(DataResource::GetData<Steps>("Data/PopularData").has_value());
  EXPECT_EQ(loader->addresses.size(), loads + 1);
  TextAssets::SetLoader(nullptr);
}

// A reader's own value kept ahead: taken once as its own type, never as another.
TEST_F(DataResourceTest, ValueKeptAheadIsTakenOnceAsItsOwnType) {
  DataResource::KeepAhead(std::string("Reader/Tables"), Steps{{4, 5, "kept"}});
  EXPECT_FALSE(DataResource::TakeAhead<std::string>("Reader/Tables").has_value());
  EXPECT_FALSE(DataResource::TakeAhead<Steps>("Reader/Other").has_value());
  EXPECT_EQ(DataResource::TakeAhead<Steps>("Reader/Tables"), (Steps{{4, 5, "kept"}}));
  EXPECT_FALSE(DataResource::TakeAhead<Steps>("Reader/Tables").has_value());
  // A file read ahead is kept as the read's result: nothing for a missing file, taken as such.
  DataResource::ReadAhead<Steps>("Data/NoSuchData");
  const std::optional<std::optional<Steps>> missing = DataResource::TakeAhead<std::optional<Steps>>("Data/NoSuchData");
  ASSERT_TRUE(missing.has_value());
  EXPECT_FALSE(missing->has_value());
}

TEST(DataResource, GetDeseailizeObjectGivesNothingForTextThatIsNotTheRecord) {
  EXPECT_EQ(DataResource::GetDeseailizeObject<Steps>(R"([{"level":3}])"), (Steps{{3, 0, "unset"}}));
  for (const char* text : {"", "[", R"({"level":1})", R"([{"name":5}])"}) {
    EXPECT_FALSE(DataResource::GetDeseailizeObject<Steps>(text).has_value()) << text;
  }
}

}  // namespace Lumaville::data_resource_test
