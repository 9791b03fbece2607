// The world's board media: the files of the source folder published below "boards/" (not the
// list), and the board records naming them on the host by Base64 addresses; a list the world
// cannot read is refused.
#include "server/board_media.hpp"

#include <filesystem>
#include <stdexcept>
#include <string>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "base/base64.hpp"
#include "engine/file_io.hpp"
#include "support/temp_data_dir.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

std::string Decoded(const json::value& url) {
  const lv::Bytes bytes = lv::Base64Decode(std::string(url.as_string()));
  return std::string(bytes.begin(), bytes.end());
}

TEST(BoardMediaTest, TheShippedMediaArePublishedAndTheRecordsNameThemOnTheHost) {
  lv::test::TempDataDir dir;
  const std::filesystem::path content = dir.Path() / "content";
  BoardMedia::Publish(BoardMedia::SourceTreeFolder(), content);
  EXPECT_TRUE(std::filesystem::exists(content / "boards" / "town.png"));
  EXPECT_TRUE(std::filesystem::exists(content / "boards" / "plaza.mp4"));
  EXPECT_FALSE(std::filesystem::exists(content / "boards" / BoardMedia::kListFile)) << "the list is not served";

  BoardMedia::WriteBoardFile(BoardMedia::SourceTreeFolder(), dir.Path() / "resources", "http://127.0.0.1:4567");
  const json::array records =
      json::parse(lv::engine::File::ReadAllText(dir.Path() / "resources" / "Data" / "GraphicBoardData.json")).as_array();
  ASSERT_GE(records.size(), 2u);
  const json::object& town = records[0].as_object();
  EXPECT_EQ(town.at("id"), "gb_town_square");
  EXPECT_EQ(town.at("boardId"), "board_town_01");
  EXPECT_EQ(Decoded(town.at("url")), "http://127.0.0.1:4567/boards/town.png");
  EXPECT_FALSE(town.contains("media"));
  for (const json::value& record : records) {
    const std::string address = Decoded(record.at("url"));
    const std::string file = address.substr(address.rfind('/') + 1);
    EXPECT_TRUE(std::filesystem::exists(content / "boards" / file)) << file << " is served";
  }
}

TEST(BoardMediaTest, AListTheWorldCannotReadIsRefused) {
  lv::test::TempDataDir dir;
  struct Case {
    const char* name;
    const char* list;
  };
  for (const Case& c : {Case{"not an array", R"({"id": "a"})"}, Case{"a board without media", R"([{"id": "a"}])"},
                        Case{"media that is no text", R"([{"id": "a", "media": 3}])"},
                        Case{"a board that is no object", R"([3])"}}) {
    lv::engine::File::WriteAllText(dir.Path() / BoardMedia::kListFile, c.list);
    EXPECT_THROW(BoardMedia::BoardRecords(dir.Path(), "http://host"), std::runtime_error) << c.name;
  }
}

}  // namespace
}  // namespace Lumaville::Server::test
