/*
 * Checks the life of a video player: preparing, playing, stopping and reporting errors, along with
 * its audio settings per track. Preparation finishes in a later frame, so tests call Prepare or
 * Play, look at the state, and then Tick to let it complete or fail. Player connects every player
 * it makes to the fixture's shared prepared count and errors list.
 */
#include "engine/video_player.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio.hpp"
#include "engine/file_io.hpp"
#include "engine/game_object.hpp"
#include "support/scene_fixture.hpp"
#include "support/temp_data_dir.hpp"

namespace lv::engine {
namespace {

class VideoPlayerTest : public test::SceneFixture {
 protected:
  // Makes a player on its own new object. Results of all players land in the same two members, so
  // a loop that makes several must reset them on each pass.
  VideoPlayer* Player(std::string url) {
    auto* player = GameObject::Create("Screen")->AddComponent<VideoPlayer>();
    player->SetUrl(std::move(url));
    player->prepareCompleted.Add([this](VideoPlayer*) { ++prepared; });
    player->errorReceived.Add([this](VideoPlayer*, std::string message) { errors.push_back(std::move(message)); });
    return player;
  }

  test::TempDataDir dir;
  int prepared = 0;
  std::vector<std::string> errors;
};

TEST_F(VideoPlayerTest, ALocalFileThatExistsPreparesInTheNextFrame) {
  const std::filesystem::path file = dir.Path() / "clip.mp4";
  File::WriteAllText(file, "video");
  for (const std::string& url : {file.string(), "file://" + file.string()}) {
    prepared = 0;
    VideoPlayer* player = Player(url);
    player->Prepare();
    // Even for a file that exists, Prepare does not finish within the call, which leaves callers
    // time to react to the event.
    EXPECT_FALSE(player->isPrepared()) << url;
    Tick(0.1);
    EXPECT_TRUE(player->isPrepared()) << url;
    EXPECT_EQ(prepared, 1) << url;
    EXPECT_EQ(player->audioTrackCount(), VideoPlayer::kReportedAudioTracks);
    EXPECT_FALSE(player->isPlaying()) << "preparing does not play";
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(VideoPlayerTest, AMissingFileOrAnUnknownSchemeReportsAnError) {
  for (const std::string& url : {(dir.Path() / "none.mp4").string(), std::string("file:///no/such/clip.mp4"),
                                 std::string("rtsp://host/clip"), std::string()}) {
    errors.clear();
    VideoPlayer* player = Player(url);
    // Play alone starts the preparation, so a failure shows up without a call to Prepare.
    player->Play();
    Tick(0.1);
    EXPECT_FALSE(player->isPrepared()) << url;
    EXPECT_FALSE(player->isPlaying()) << url;
    // Stops the test here if the count is wrong; the second Tick then shows that a failed player
    // does not retry and report again.
    ASSERT_EQ(errors.size(), 1u) << url;
    Tick(0.1);
    EXPECT_EQ(errors.size(), 1u) << "reported once: " << url;
  }
  EXPECT_EQ(prepared, 0);
}

TEST_F(VideoPlayerTest, ANetworkAddressPreparesWithoutBeingFetched) {
  VideoPlayer* player = Player("http://127.0.0.1:1/never-served.mp4");
  player->Prepare();
  Tick(0.1);
  // Unlike a local file, a network address is not checked for existence, so this succeeds with
  // nothing serving it.
  EXPECT_TRUE(player->isPrepared());
  EXPECT_TRUE(errors.empty());
}

TEST_F(VideoPlayerTest, PlayRunsTheTimeAndStopRewinds) {
  VideoPlayer* player = Player("https://example.invalid/clip.mp4");
  player->isLooping = true;
  player->Play();
  EXPECT_FALSE(player->isPlaying()) << "not before it is prepared";
  // Play was remembered while preparing. This frame completes the preparation and starts playback
  // but adds no time, so only the next two frames count: 0.5 + 0.5 = 1.0.
  Tick(0.5);
  EXPECT_TRUE(player->isPlaying());
  Tick(0.5);
  Tick(0.5);
  EXPECT_NEAR(player->time(), 1.0, 1e-6);
  player->Stop();
  EXPECT_FALSE(player->isPlaying());
  // Stop also discards the preparation, so the player has to be prepared again before the address
  // change can be tested.
  EXPECT_FALSE(player->isPrepared());
  EXPECT_EQ(player->time(), 0);
  // Another address forgets the preparation of the first.
  player->Prepare();
  Tick(0.1);
  ASSERT_TRUE(player->isPrepared());
  player->SetUrl("https://example.invalid/other.mp4");
  EXPECT_FALSE(player->isPrepared());
}

TEST_F(VideoPlayerTest, TheAudioSettingsAreKeptPerTrack) {
  VideoPlayer* player = Player("https://example.invalid/clip.mp4");
  auto* source = player->gameObject()->AddComponent<AudioSource>();
  player->audioOutputMode = VideoAudioOutputMode::AudioSource;
  // Track settings are accepted before preparation, while the track count is still 0.
  player->SetTargetAudioSource(0, source);
  player->EnableAudioTrack(0, true);
  EXPECT_EQ(player->GetTargetAudioSource(0), source);
  // A track that was never given a source yields null and not an error.
  EXPECT_EQ(player->GetTargetAudioSource(3), nullptr);
  EXPECT_TRUE(player->IsAudioTrackEnabled(0));
  EXPECT_FALSE(player->IsAudioTrackEnabled(1));
  EXPECT_EQ(player->audioTrackCount(), 0) << "no tracks before it is prepared";
  Object::DestroyImmediate(source);
  // The player does not keep the source alive, and once it is destroyed the getter gives null
  // instead of a stale pointer.
  EXPECT_EQ(player->GetTargetAudioSource(0), nullptr);
}

}  // namespace
}  // namespace lv::engine
