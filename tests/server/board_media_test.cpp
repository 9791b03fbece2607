// The world's board media: the files of the source folder published below "boards/" (not the
// list), and the board records naming them on the host by Base64 addresses; a list the world
// cannot read is refused.
#include "server/board_media.hpp"

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "base/base64.hpp"
#include "engine/file_io.hpp"
#include "protocol/masterdata_bundle.hpp"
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

// A start over a folder an earlier start left publishes no medium again: a published file of the
// shipped one's size that is not older than it stays as it is, one of another size or an older
// one is replaced; the banners follow the same rule.
TEST(BoardMediaTest, APublishedMediumIsReplacedOnlyWhenTheShippedOneDiffers) {
  lv::test::TempDataDir dir;
  const std::filesystem::path source = dir.Path() / "shipped";
  const std::filesystem::path content = dir.Path() / "content";
  std::filesystem::create_directories(source);
  lv::engine::File::WriteAllText(source / "a.png", "AAAA");
  lv::engine::File::WriteAllText(source / "b.png", "BBBB");
  lv::engine::File::WriteAllText(source / "c.png", "CCCC");
  const auto shippedTime = std::filesystem::last_write_time(source / "a.png");
  for (const char* name : {"a.png", "b.png", "c.png"}) {
    std::filesystem::last_write_time(source / name, shippedTime);
  }
  const auto publish = [&](const std::string& folder) {
    if (folder == "boards") {
      BoardMedia::Publish(source, content);
    } else {
      BannerMedia::Publish(source, content);
    }
  };
  for (const std::string folder : {"boards", "banners"}) {
    SCOPED_TRACE(folder);
    publish(folder);
    const std::filesystem::path published = content / folder;
    ASSERT_EQ(lv::engine::File::ReadAllText(published / "a.png"), "AAAA");
    // Marks the published files so that a copy over them shows: same size and not older (kept),
    // another size (replaced), older than the shipped file (replaced).
    lv::engine::File::WriteAllText(published / "a.png", "kept");
    std::filesystem::last_write_time(published / "a.png", shippedTime + std::chrono::hours(1));
    lv::engine::File::WriteAllText(published / "b.png", "short");
    std::filesystem::last_write_time(published / "b.png", shippedTime + std::chrono::hours(1));
    lv::engine::File::WriteAllText(published / "c.png", "old!");
    std::filesystem::last_write_time(published / "c.png", shippedTime - std::chrono::hours(1));
    publish(folder);
    EXPECT_EQ(lv::engine::File::ReadAllText(published / "a.png"), "kept");
    EXPECT_EQ(lv::engine::File::ReadAllText(published / "b.png"), "BBBB");
    EXPECT_EQ(lv::engine::File::ReadAllText(published / "c.png"), "CCCC");
  }
}

// The banners' web pictures: the shipped ones published below "banners/", and each "media:FILE"
// address of the master data's banners written as the Base64 of its address on the host; the
// other addresses, and the other master data, are left as they are.
TEST(BoardMediaTest, TheBannersNameTheirWebPicturesOnTheHost) {
  lv::test::TempDataDir dir;
  const std::filesystem::path content = dir.Path() / "content";
  BannerMedia::Publish(BannerMedia::SourceTreeFolder(), content);
  EXPECT_TRUE(std::filesystem::exists(content / "banners" / "club.png"));

  std::vector<SubStorageData> entries{
      {"Static", "Banners",
       R"({"b1": {"id": "b1", "imageUrl": "media:club.png"}, "b2": {"id": "b2", "imageUrl": "banner_welcome.png"}})"},
      {"Static", "Shops", R"({"imageUrl": "media:club.png"})"}};
  const std::string shops = entries[1].value;
  EXPECT_EQ(BannerMedia::AddressBanners(entries, "http://127.0.0.1:4567"), std::vector<std::size_t>{0})
      << "the banners' entry is the one changed";
  const json::object banners = json::parse(entries[0].value).as_object();
  EXPECT_EQ(Decoded(banners.at("b1").at("imageUrl")), "http://127.0.0.1:4567/banners/club.png");
  EXPECT_EQ(banners.at("b2").at("imageUrl"), "banner_welcome.png");
  EXPECT_EQ(entries[1].value, shops);
  EXPECT_TRUE(BannerMedia::AddressBanners(entries, "http://127.0.0.1:4567").empty())
      << "addressed banners are not changed again";

  // The shipped banners: every "media:" address is now a Base64 one.
  std::vector<SubStorageData> shipped = MasterdataBundle::ReadFolder(MasterdataBundle::SourceTreeFolder());
  BannerMedia::AddressBanners(shipped, "http://127.0.0.1:4567");
  int web = 0;
  for (const SubStorageData& entry : shipped) {
    if (entry.collection != "Static" || entry.key != "Banners") continue;
    const json::value parsed = json::parse(entry.value);
    for (const auto& banner : parsed.as_object()) {
      const std::string url(banner.value().at("imageUrl").as_string());
      EXPECT_NE(url.rfind("media:", 0), 0u) << banner.key();
      if (lv::TryBase64Decode(url)) ++web;
    }
  }
  EXPECT_GE(web, 3);

  std::vector<SubStorageData> broken{{"Static", "Banners", "[1, 2]"}};
  EXPECT_THROW(BannerMedia::AddressBanners(broken, "http://127.0.0.1:4567"), std::runtime_error);
}

}  // namespace
}  // namespace Lumaville::Server::test
