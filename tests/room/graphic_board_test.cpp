// Boards whose media come from a loopback host: the first showing downloads and caches them, a
// second visit reads the cache, a changed address replaces the file, an expired record loses it,
// and destroying a board while it downloads cancels the download and caches nothing. Videos play
// from the cached file, links open only as http or https.
#include "room/board/graphic_board.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "base/base64.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/interactable_object_data_container.hpp"
#include "data/text_asset_loader.hpp"
#include "engine/application.hpp"
#include "engine/audio.hpp"
#include "engine/file_io.hpp"
#include "engine/material.hpp"
#include "engine/mesh.hpp"
#include "engine/png.hpp"
#include "engine/texture.hpp"
#include "engine/video_player.hpp"
#include "player/local_save_manager.hpp"
#include "services/content/local_content_host.hpp"
#include "support/log_capture.hpp"
#include "tests/data/memory_text_assets.hpp"
#include "tests/room/room_fixture.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

// One board record as a test writes it. The defaults make a live picture record, so a test names
// just the fields it is about.
struct BoardRecord {
  std::string id;
  std::string boardId;
  // 3 is a picture, 1 a video with sound and 2 a video without.
  int type = 3;
  // Written here as plain text; LoadBoards encodes it as Base64, the form the board file uses.
  std::string address;
  std::string link;
  // Far beyond the clock the fixture sets, so a record counts as current unless a test gives an
  // earlier end.
  std::string endAt = "2099-12-31T23:59:59+07:00";
};

// Fixture with a small web host, an in-memory board file and a fixed server time. The host counts
// its requests, which is how the tests tell a download from a read of the cache.
class GraphicBoardTest : public test::RoomFixture {
 protected:
  GraphicBoardTest() {
    // The folder has to exist before the pictures and the clip are written into it.
    std::filesystem::create_directories(hostFolder / "boards");
    // The two pictures differ in size, 2 x 3 and 4 x 4, so the width of a texture tells which one
    // was loaded.
    WritePicture("boards/town.png", 2, 3);
    WritePicture("boards/town_v2.png", 4, 4);
    // The clip is no real video, just 4096 equal bytes. The tests look at the player's state and
    // at the bytes of the file, not at frames.
    lv::engine::File::WriteAllText(hostFolder / "boards" / "clip.mp4", std::string(4096, 'v'));
    host = std::make_unique<lv::services::content::LocalContentHost>(hostFolder);
    files->SetData("Data/InteractableDatas", R"({"Datas": []})");
    files->SetData("Data/InteractAnimationDatas", R"({"Datas": []})");
    // Set before a test calls LoadBoards, whose container reads its texts through this loader.
    TextAssets::SetLoader(files);
    // Expiry is judged against this time: a record ending on 31 May 2026 is over, one with the
    // default end is not.
    TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2026-06-01T12:00:00+07:00"));
    LocalSaveSettings save;
    save.iterations = 1000;
    LocalSaveManager::SetSettings(save);
    LocalSaveManager::Instance().Initialize();
    GraphicBoardConst::ResetForTests();
    // The last part of the command is the board id, so fii00091__ shows the records for B1 and
    // fii00092__ those for B2. The bed has no such command and serves as the piece that gets no
    // board.
    AddItem("fii00091__", ItemSubtype::interactive, 1, 1, 2, false, false, "interact-graphicboard-B1");
    AddItem("fii00092__", ItemSubtype::interactive, 1, 1, 2, false, false, "interact-graphicboard-B2");
    AddItem("fib00001__", ItemSubtype::interactive, 1, 1, 1, false, false, "interact-bed");
    BuildFullGrid();
  }
  void TearDown() override {
    // Loader, clock and board settings are static and would carry over into other tests if they
    // were left set.
    TextAssets::SetLoader(nullptr);
    TimeUtils::ResetForTests();
    GraphicBoardConst::ResetForTests();
    // The host serves files from a folder below dataDir, so it's stopped before the base class
    // tears down.
    host.reset();
    LocalSaveManager::ResetSettings();
    RoomFixture::TearDown();
  }

  void WritePicture(const std::string& path, int width, int height) {
    // Four bytes per pixel, all with the value 200: the 2 x 3 picture takes 2 * 3 * 4 = 24 bytes.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4), 200);
    lv::engine::File::WriteAllBytes(hostFolder / path, lv::engine::Png::Encode(width, height, 4, pixels));
  }
  // The path is appended as it is, so it's given without a leading slash.
  std::string Url(const std::string& path) const { return host->BaseUrl() + path; }

  // The board file with the records, loaded by the container as at start-up.
  void LoadBoards(const std::vector<BoardRecord>& records) {
    // The JSON is put together without escaping, so ids and links must not contain quotes or
    // backslashes.
    std::string json = "[";
    for (const BoardRecord& r : records) {
      // The length is above 1 as soon as a record follows the opening bracket, so the comma comes
      // between records and not before the first.
      if (json.size() > 1) json += ",";
      json += R"({"id": ")" + r.id + R"(", "boardId": ")" + r.boardId + R"(", "type": )" + std::to_string(r.type) +
              R"(, "url": ")" + lv::Base64Encode(std::string_view(r.address)) + R"(", "link": ")" + r.link +
              R"(", "startAt": "2024-01-01T00:00:00+07:00", "endAt": ")" + r.endAt + R"("})";
    }
    json += "]";
    files->SetAddress(std::string(InteractableObjectDataContainer::GraphicBoardDataKey), json);
    // Calling LoadBoards a second time stands for the next start of the game: the container reads
    // the new records while files and entries of the earlier run are still there.
    auto task = GameDatabase::Instance().InteractableObjectDataContainer().InitAsync();
    // An ASSERT in a helper leaves the helper alone; the calling test goes on after the failure.
    ASSERT_TRUE(RunUntilCompleted(task));
    ASSERT_TRUE(task.GetResult());
  }

  GraphicBoard* Board(const std::string& itemId, const std::string& uniqueId) {
    BaseFurnitureObject* piece = PlacePiece(itemId, 4, 4);
    // The id is replaced before the board is attached, so two visits can use different ids for the
    // same item.
    piece->UniqueId = uniqueId;
    // A piece that isn't a board gives null here, because the cast of a null pointer stays null.
    return dynamic_cast<GraphicBoard*>(GraphicBoard::TryAttach(*piece, &roomManager.FurnitureInteractionManager));
  }
  // Frames with a short real pause, for the host's threads.
  template <class Done>
  bool TickUntilReal(Done done, int maxTicks = 5000) {
    // Each pass runs one frame and sleeps at least 1 ms, so the default limit allows 5 seconds or
    // more. The condition is tested once more after the last frame.
    for (int i = 0; i < maxTicks; ++i) {
      if (done()) return true;
      Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  static std::shared_ptr<lv::engine::Texture2D> Picture(const GraphicBoard* board) {
    // Null means that there is no material yet, or that its main texture is missing or of another
    // type.
    return board->_material ? std::dynamic_pointer_cast<lv::engine::Texture2D>(board->_material->mainTexture()) : nullptr;
  }
  static std::filesystem::path CacheFile(const std::string& id, GraphicBoardType type) {
    // The path is used without a check, so this helper is for ids that have a place in the cache.
    return GraphicBoardConst::GetPath(id, type)->file;
  }
  // The saved entry under the record's id holds the address its file was downloaded from, still in
  // Base64.
  static std::optional<std::string> Entry(const std::string& id) { return LocalSaveManager::Instance().LoadString(id); }
  // A loader with one placement, for board B1; a board with another id finds nothing in it.
  static lv::engine::Task<std::optional<std::vector<GraphicBoardTransformData>>> OnePlacement() {
    GraphicBoardTransformData placement;
    placement.Id = "B1";
    placement.Position = {0, 1.5f, -0.25f};
    placement.Scale = {2, 1, 1};
    co_return std::vector<GraphicBoardTransformData>{placement};
  }
  // Destroys the whole piece, and the board, which is a child of it, goes at once. The pointer
  // passed in must not be used afterwards.
  static void DestroyPiece(GraphicBoard* board) { lv::engine::Object::DestroyImmediate(board->Furniture()->gameObject()); }

  std::filesystem::path hostFolder = dataDir.Path() / "host";
  std::unique_ptr<lv::services::content::LocalContentHost> host;
  std::shared_ptr<test::MemoryTextAssets> files = std::make_shared<test::MemoryTextAssets>();
};

TEST_F(GraphicBoardTest, OnlyAGraphicBoardPieceGetsABoardOnItsFirstChild) {
  LoadBoards({});
  GraphicBoard* board = Board("fii00091__", "p1");
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->transform()->parent(), board->Furniture()->transform());
  EXPECT_EQ(board->GetExecuteType(), ExecuteType::OnMouseUpAsButton);
  // Attaching a second time returns the board that is already there and doesn't add another.
  EXPECT_EQ(GraphicBoard::TryAttach(*board->Furniture(), &roomManager.FurnitureInteractionManager), board);
  EXPECT_EQ(GraphicBoard::TryAttach(*PlacePiece("fib00001__", 8, 8), &roomManager.FurnitureInteractionManager), nullptr);
  // A piece without a model of its own: the board is a face with texture coordinates, which its
  // picture covers (without a mesh it would draw as a placeholder tile).
  const auto* face = board->GetComponent<lv::engine::MeshFilter>();
  ASSERT_NE(face, nullptr);
  ASSERT_NE(face->sharedMesh, nullptr);
  EXPECT_GT(face->sharedMesh->triangleCount(), 0);
  EXPECT_EQ(face->sharedMesh->uv().size(), face->sharedMesh->vertices().size());
  // No offered record: hidden, and nothing is asked for.
  EXPECT_FALSE(board->gameObject()->activeSelf());
  EXPECT_FALSE(board->_graphicBoardData.has_value());
  // A few frames, so that a download started by mistake would have reached the host.
  Ticks(5);
  EXPECT_TRUE(host->Requests().empty());
}

TEST_F(GraphicBoardTest, AFirstShowingDownloadsAndCachesAndASecondVisitReadsTheCache) {
  LoadBoards({{"gb_town", "B1", 3, Url("boards/town.png")}});
  GraphicBoard* board = Board("fii00091__", "p1");
  ASSERT_NE(board, nullptr);
  EXPECT_FALSE(board->gameObject()->activeSelf()) << "hidden until the picture is there";
  EXPECT_EQ(board->_material->GetInt("_Cull"), 2);
  ASSERT_TRUE(TickUntilReal([board] { return board->gameObject()->activeSelf(); }));
  ASSERT_NE(Picture(board), nullptr);
  EXPECT_EQ(Picture(board)->width(), 2);
  EXPECT_EQ(Picture(board)->height(), 3);
  EXPECT_EQ(host->RequestCount("boards/town.png"), 1);
  EXPECT_TRUE(lv::engine::File::Exists(CacheFile("gb_town", GraphicBoardType::image)));
  EXPECT_EQ(Entry("gb_town"), lv::Base64Encode(std::string_view(Url("boards/town.png")))) << "the address as stored";

  // Leaving the room: the picture goes with the board. The next visit reads the file.
  std::weak_ptr<lv::engine::Texture2D> shown = Picture(board);
  DestroyPiece(board);
  EXPECT_TRUE(shown.expired()) << "the picture is released with the board";
  // The second piece has another unique id and still finds the file: the cache goes by the
  // record's id and not by the piece.
  GraphicBoard* again = Board("fii00091__", "p2");
  ASSERT_NE(again, nullptr);
  // 30 frames instead of 5000 are enough, since the file is read from the disk.
  ASSERT_TRUE(TickUntilReal([again] { return again->gameObject()->activeSelf(); }, 30));
  EXPECT_EQ(Picture(again)->width(), 2);
  EXPECT_EQ(host->RequestCount("boards/town.png"), 1) << "no second download";
}

TEST_F(GraphicBoardTest, AChangedAddressReplacesTheCachedFile) {
  LoadBoards({{"gb_town", "B1", 3, Url("boards/town.png")}});
  GraphicBoard* first = Board("fii00091__", "p1");
  ASSERT_TRUE(TickUntilReal([first] { return first->gameObject()->activeSelf(); }));
  DestroyPiece(first);

  // The record keeps its id and changes just its address. The saved entry no longer matches, and
  // that leads to the new download.
  LoadBoards({{"gb_town", "B1", 3, Url("boards/town_v2.png")}});
  GraphicBoard* second = Board("fii00091__", "p2");
  ASSERT_TRUE(TickUntilReal([second] { return second->gameObject()->activeSelf(); }));
  EXPECT_EQ(Picture(second)->width(), 4) << "the new picture";
  EXPECT_EQ(host->RequestCount("boards/town_v2.png"), 1);
  EXPECT_EQ(Entry("gb_town"), lv::Base64Encode(std::string_view(Url("boards/town_v2.png"))));
  // Starts as 1 x 1, so a width of 4 can come from the file alone.
  lv::engine::Texture2D reread(1, 1);
  ASSERT_TRUE(reread.LoadImage(lv::engine::File::ReadAllBytes(CacheFile("gb_town", GraphicBoardType::image))));
  EXPECT_EQ(reread.width(), 4) << "the file holds the new picture";
}

TEST_F(GraphicBoardTest, AFileWithoutItsEntryIsDownloadedAgainAndOverwritten) {
  // A file is put where the cache expects it, but without a saved entry. Such a file isn't used,
  // because nothing tells which address it belongs to.
  const std::filesystem::path file = CacheFile("gb_town", GraphicBoardType::image);
  std::filesystem::create_directories(file.parent_path());
  lv::engine::File::WriteAllText(file, "not a picture of this record");
  LoadBoards({{"gb_town", "B1", 3, Url("boards/town.png")}});
  GraphicBoard* board = Board("fii00091__", "p1");
  ASSERT_TRUE(TickUntilReal([board] { return board->gameObject()->activeSelf(); }));
  EXPECT_EQ(host->RequestCount("boards/town.png"), 1);
  lv::engine::Texture2D reread(1, 1);
  // The text written above can't be decoded as a picture, so a successful load proves that the
  // file was overwritten.
  EXPECT_TRUE(reread.LoadImage(lv::engine::File::ReadAllBytes(file)));
}

TEST_F(GraphicBoardTest, AnExpiredRecordLosesItsFileAndItsBoardStaysHidden) {
  LoadBoards({{"gb_town", "B1", 3, Url("boards/town.png")}});
  GraphicBoard* first = Board("fii00091__", "p1");
  ASSERT_TRUE(TickUntilReal([first] { return first->gameObject()->activeSelf(); }));
  DestroyPiece(first);
  ASSERT_TRUE(lv::engine::File::Exists(CacheFile("gb_town", GraphicBoardType::image)));

  // The record ended at midnight on 31 May and the clock stands at noon on 1 June, so it has been
  // over for 36 hours.
  LoadBoards({{"gb_town", "B1", 3, Url("boards/town.png"), "", "2026-05-31T00:00:00+07:00"}});
  // Checked before any board is made: loading the records is what removes the file.
  EXPECT_FALSE(lv::engine::File::Exists(CacheFile("gb_town", GraphicBoardType::image)));
  GraphicBoard* board = Board("fii00091__", "p2");
  Ticks(20);
  EXPECT_FALSE(board->gameObject()->activeSelf());
  // The one request is from the first visit; an expired record causes none.
  EXPECT_EQ(host->RequestCount("boards/town.png"), 1);
}

TEST_F(GraphicBoardTest, DestroyingABoardWhileItDownloadsCancelsItAndCachesNothing) {
  // 4 KB in 16-byte pieces, a pause after each: the download lasts seconds.
  host->SetThrottle(16, std::chrono::milliseconds(5));
  LoadBoards({{"gb_clip", "B1", 2, Url("boards/clip.mp4")}});
  GraphicBoard* board = Board("fii00091__", "p1");
  // Waits until the host has received the request, so that the board is destroyed during the
  // download and not before it.
  ASSERT_TRUE(TickUntilReal([this] { return host->RequestCount("boards/clip.mp4") == 1; }));
  Ticks(3);
  DestroyPiece(board);
  // Longer than the whole download would last.
  TickUntilReal([] { return false; }, 2000);
  // 4096 bytes in pieces of 16 make 256 pauses of 5 ms, at least 1.28 s, while 2000 passes of the
  // wait take at least 2 s. A file that is absent now isn't merely late.
  EXPECT_FALSE(lv::engine::File::Exists(CacheFile("gb_clip", GraphicBoardType::muteVideo)));
  EXPECT_FALSE(Entry("gb_clip").has_value());
}

TEST_F(GraphicBoardTest, AVideoPlaysFromItsCachedFileAndAMuteOneHasNoSound) {
  // Both records use the same clip, one with sound and one mute, so the differences below come
  // from the type alone.
  LoadBoards({{"gb_clip", "B1", 1, Url("boards/clip.mp4")}, {"gb_quiet", "B2", 2, Url("boards/clip.mp4")}});
  GraphicBoard* loud = Board("fii00091__", "p1");
  // The player doesn't exist until the clip is ready, so the condition tests the reference before
  // it uses it.
  ASSERT_TRUE(TickUntilReal([loud] { return loud->_videoPlayer.Get() != nullptr && loud->_videoPlayer->isPlaying(); }));
  const std::filesystem::path file = CacheFile("gb_clip", GraphicBoardType::video);
  // The player gets the local file and not the address, which keeps a looping clip from using the
  // network.
  EXPECT_EQ(loud->_videoPlayer->url(), "file://" + file.string());
  EXPECT_TRUE(loud->_videoPlayer->isLooping);
  EXPECT_EQ(lv::engine::File::ReadAllText(file), std::string(4096, 'v'));
  EXPECT_TRUE(loud->gameObject()->activeSelf());
  lv::engine::AudioSource* source = loud->_videoPlayer->GetTargetAudioSource(0);
  ASSERT_NE(source, nullptr);
  EXPECT_FLOAT_EQ(source->volume(), GraphicBoard::VideoVolume);
  EXPECT_EQ(loud->_videoPlayer->audioOutputMode, lv::engine::VideoAudioOutputMode::AudioSource);

  GraphicBoard* quiet = Board("fii00092__", "p2");
  ASSERT_TRUE(TickUntilReal([quiet] { return quiet->_videoPlayer.Get() != nullptr && quiet->_videoPlayer->isPlaying(); }));
  EXPECT_EQ(quiet->_videoPlayer->audioOutputMode, lv::engine::VideoAudioOutputMode::None);
  // The mute board doesn't just turn the volume down: it has no audio source at all.
  EXPECT_EQ(quiet->gameObject()->GetComponent<lv::engine::AudioSource>(), nullptr);

}

TEST_F(GraphicBoardTest, AnIdThatIsNoPlainFileNameIsNeverCached) {
  // "../escape" would lead out of its folder and "a/b" into another one, so neither can serve as a
  // file name.
  LoadBoards({{"../escape", "B1", 3, Url("boards/town.png")}, {"a/b", "B2", 1, Url("boards/clip.mp4")}});
  GraphicBoard* picture = Board("fii00091__", "p1");
  ASSERT_TRUE(TickUntilReal([picture] { return picture->gameObject()->activeSelf(); }));
  EXPECT_NE(Picture(picture), nullptr) << "shown all the same";
  EXPECT_FALSE(Entry("../escape").has_value());
  // The path is written out here because CacheFile() needs an id that has a place in the cache.
  EXPECT_FALSE(lv::engine::File::Exists(dataDir.Path() / "cache" / "temp" / "graphicboard" / "escape.png"));

  GraphicBoard* video = Board("fii00092__", "p2");
  ASSERT_TRUE(TickUntilReal([video] { return video->_videoPlayer.Get() != nullptr && video->_videoPlayer->isPlaying(); }));
  // A picture can be shown from memory without being stored, whereas a video is handed to the
  // player by its address.
  EXPECT_EQ(video->_videoPlayer->url(), Url("boards/clip.mp4")) << "streamed";
  EXPECT_EQ(host->RequestCount("boards/clip.mp4"), 0) << "not downloaded";
  EXPECT_FALSE(Entry("a/b").has_value());
}

TEST_F(GraphicBoardTest, AFailedVideoDownloadStreamsTheAddress) {
  // The host has no such file, so the download fails and the address itself goes to the player.
  LoadBoards({{"gb_gone", "B1", 2, Url("boards/missing.mp4")}});
  lv::test::LogCapture log;
  GraphicBoard* board = Board("fii00091__", "p1");
  ASSERT_TRUE(TickUntilReal([board] { return board->_videoPlayer.Get() != nullptr && board->_videoPlayer->isPlaying(); }));
  EXPECT_EQ(board->_videoPlayer->url(), Url("boards/missing.mp4"));
  // The failed download leaves no file behind that a later visit could take for the clip.
  EXPECT_FALSE(lv::engine::File::Exists(CacheFile("gb_gone", GraphicBoardType::muteVideo)));
}

TEST_F(GraphicBoardTest, APlayerErrorIsLoggedAndTheBoardStaysVisible) {
  LoadBoards({{"gb_ftp", "B1", 2, "ftp://example.invalid/clip.mp4"}});
  lv::test::LogCapture log;
  GraphicBoard* board = Board("fii00091__", "p1");
  // The wait is for the log line, because isPlaying() doesn't become true in this case.
  ASSERT_TRUE(TickUntilReal([&log] { return log.Contains("Video Error: "); }));
  EXPECT_TRUE(board->gameObject()->activeSelf());
  EXPECT_FALSE(board->_videoPlayer->isPlaying());
}

TEST_F(GraphicBoardTest, APlacementRecordPlacesTheBoard) {
  // Set before the boards are created, so the placement is there when they're put in position.
  GraphicBoardConst::SetPlacementLoader(&OnePlacement);
  LoadBoards({{"gb_town", "B1", 3, Url("boards/town.png")}, {"gb_other", "B2", 3, Url("boards/town.png")}});
  GraphicBoard* placed = Board("fii00091__", "p1");
  EXPECT_FLOAT_EQ(placed->transform()->localPosition().y, 1.5f);
  EXPECT_FLOAT_EQ(placed->transform()->localScale().x, 2);
  GraphicBoard* kept = Board("fii00092__", "p2");
  // B2 goes through the same loader, but the list has no record for it, so its position isn't
  // changed.
  EXPECT_FLOAT_EQ(kept->transform()->localPosition().y, 0) << "no placement: where the piece puts it";
}

TEST_F(GraphicBoardTest, OnlyHttpAndHttpsLinksAreOpened) {
  // The result tells whether the link was opened. The scheme alone decides: the three refused
  // links stand for an in-game command, a script and a local file.
  EXPECT_TRUE(GraphicBoard::OpenLink("https://lumaville.example/event"));
  EXPECT_TRUE(GraphicBoard::OpenLink("http://lumaville.example/event"));
  EXPECT_FALSE(GraphicBoard::OpenLink("event:fishing"));
  EXPECT_FALSE(GraphicBoard::OpenLink("javascript:alert(1)"));
  EXPECT_FALSE(GraphicBoard::OpenLink("file:///etc/passwd"));
  // The list holds just the links that were really opened, so a size of 2 shows that the refused
  // ones did not get through.
  const std::vector<std::string> opened = lv::engine::Application::OpenedUrls();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], "https://lumaville.example/event");
}

TEST_F(GraphicBoardTest, ATapOnABoardWithALinkAsksFirst) {
  LoadBoards({{"gb_town", "B1", 3, Url("boards/town.png"), "https://lumaville.example/event"}});
  GraphicBoard* board = Board("fii00091__", "p1");
  ASSERT_TRUE(TickUntilReal([board] { return board->gameObject()->activeSelf(); }));
  // Popups are counted from here, so one shown earlier doesn't pass for the one the tap brings up.
  const std::size_t shown = NavigatorState::AlertPopup().ShowCount();
  board->ExecuteInteraction();
  ASSERT_EQ(NavigatorState::AlertPopup().ShowCount(), shown + 1);
  const UIAlertPopupData& popup = NavigatorState::AlertPopup().alertPopupData();
  EXPECT_EQ(popup.message, LocalizationSystem::GetText("warning_link"));
  EXPECT_TRUE(lv::engine::Application::OpenedUrls().empty()) << "nothing before the answer";
  // Calling an empty std::function would throw, so the callback is checked first.
  ASSERT_TRUE(popup.OnConfirm);
  // Stands for the player's yes; the link is opened from this callback and not by the tap.
  popup.OnConfirm();
  EXPECT_EQ(lv::engine::Application::OpenedUrls(), std::vector<std::string>{"https://lumaville.example/event"});
}

}  // namespace
}  // namespace Lumaville
