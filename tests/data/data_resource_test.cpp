// DataResource over the text-asset loader hook: local data files read blocking and awaited, the
// answers for an empty key, a missing file and a text that is not the record, and the folder
// loader's refusal of addresses that would leave its folder.
#include "data/data_resource.hpp"

#include <gtest/gtest.h>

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
  ~DataResourceTest() override { TextAssets::ResetForTests(); }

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

TEST(DataResource, GetDeseailizeObjectGivesNothingForTextThatIsNotTheRecord) {
  EXPECT_EQ(DataResource::GetDeseailizeObject<Steps>(R"([{"level":3}])"), (Steps{{3, 0, "unset"}}));
  for (const char* text : {"", "[", R"({"level":1})", R"([{"name":5}])"}) {
    EXPECT_FALSE(DataResource::GetDeseailizeObject<Steps>(text).has_value()) << text;
  }
}

}  // namespace Lumaville::data_resource_test
